// The line functions of TRecoKavZeile that show or send a value: switching, brightness, blind, text,
// light scene, forced operation and access control (the value line and the alarm message are in
// TRecoKavZeileWert.cpp).
#include "TRecoKavZeile.h"

#include "SysUtils.h"
#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"

#include <cmath>
#include <cstring>

namespace NobexKavReco {

namespace {

// The register of a line function: number -1 (the compiler numbers it), direction 0, priority 3.
constexpr int nRegisterNummer = -1;

// The knob-press selector: 0 = the function's own action, 1 = none.
bool EigeneAktion(TRecoDataManagament& Eintrag, bool& bEigene)
{
    // The arguments read as byte 1, bit 1, one bit. When the read fails, bEigene keeps the
    // caller's value, so callers must leave on false before they use it.
    std::uint8_t b = 0;
    if (!Eintrag.GetBits(1, 1, 1, b))
        return false;
    bEigene = b == 0;
    return true;
}

} // namespace

// Fills the switching record in a fixed order: presets, texts, position, knob action, object,
// register, alarm. A failing read ends it with false at that point, and nHandle is written only at
// the very end, so a caller may use it only after true.
bool TRecoKavZeile::RecoParameterFunktionSchalten(int /*nZeile*/, int& nHandle)
{
    // Only these two pointers are tested here. m_pEintrag and m_pDescriptor are used below without
    // a test, so they must be set up before any line function is called.
    if (!m_pDb || !m_pZeile)
        return false;
    TDatenStruktur* s = nullptr;
    // Only p is tested afterwards, while s is dereferenced at once. The code thus counts on
    // FunktionsSatz filling the side record whenever it returns a main record.
    TDatenStruktur* p = FunktionsSatz(6377, "Schalten", &s);
    if (!p)
        return false;
    p->String4 = "Aus";
    p->String3 = "Ein";
    s->String4 = "Off";
    s->String3 = "On";
    p->Param10 = 0;
    p->Param11 = 0;
    p->Param7 = 1;
    std::vector<AnsiString> t;
    // The texts come in pairs, first language for the main record and second for the side record,
    // and the off text comes before the on text. At least four entries must be there, as t[0] to
    // t[3] are indexed without a check.
    if (!FunktionsTexte(4, t))
        return false;
    p->String4 = t[0];
    s->String4 = t[1];
    p->String3 = t[2];
    s->String3 = t[3];
    if (!Position(4, p->Param7, Format("X-Position des Wertes (1..%d)", 22), 1, "1"))
        return false;
    bool bEigene = false;
    if (!EigeneAktion(*m_pEintrag, bEigene))
        return false;
    // An own action is 2 here and 0 means none. The brightness function stores 1 for its own
    // action instead, so the numbers can't be shared between functions.
    p->Param4 = bEigene ? 2 : 0;
    std::uint16_t w = 0;
    if (!m_pDescriptor->GetWord(4, w) || !RecoObjektZeile("Schalten, EIS 1", 3, -10, w))
        return false;
    if (!RecoRegister("Schalten, EIS 1", nRegisterNummer, 1, 0, 3, false, true, false, true, true, 3))
        return false;
    bool bAlarm = false;
    int nAlarm = 0;
    using W = NobexKavFkt::T_DB_EnumFunktionWert;
    // The result has three values: 0 alarm found, 1 no alarm, 2 failure. With 1 the presets of
    // Param10 and Param11 stay at 0. The last two arguments matter only for a limit-value alarm,
    // so for switching they have no effect.
    const std::uint8_t r = RecoParameterAlarmfunktion(m_pZeile, NobexKavFkt::T_DB_EnumKavAlarmMeldung::eaaObjektwert,
                                                      bAlarm, nAlarm, W::eisEis5, W::ef0bis100Prozent);
    if (r == 2)
        return false;
    if (r == 0)
    {
        p->Param10 = bAlarm ? 1 : 0;
        p->Param11 = nAlarm;
    }
    nHandle = p->Handle;
    return true;
}

bool TRecoKavZeile::RecoParameterFunktionHelligkeitswert(int /*nZeile*/, int& nHandle)
{
    if (!m_pDb || !m_pZeile)
        return false;
    // No side record is asked for, because this function has no texts in a second language.
    TDatenStruktur* p = FunktionsSatz(6376, "Helligkeitswert", nullptr);
    if (!p)
        return false;
    p->String3 = "0";
    p->String4 = "100";
    p->String5 = "1";
    p->Param7 = 1;
    if (!Position(4, p->Param7, Format("X-Position des Wertes (1..%d)", 22), 1, "1"))
        return false;
    bool bEigene = false;
    if (!EigeneAktion(*m_pEintrag, bEigene))
        return false;
    p->Param4 = bEigene ? 1 : 0;
    // The limits and the step belong to the own action (editing) only: without it the presets stand.
    if (bEigene)
    {
        std::uint32_t dwMin = 0, dwMax = 0, dwSchritt = 0;
        if (!m_pDatenpunkt->GetDWord(1, dwMin) || !m_pDatenpunkt->GetDWord(5, dwMax) ||
            !m_pDatenpunkt->GetDWord(18, dwSchritt))
            return false;
        // Scales a raw byte value to whole percent: 128 gives 50.2 and becomes 50, 255 gives 100.
        const auto Prozent = [](std::uint32_t v) { return static_cast<long>(std::lround(v * 100.0 / 255.0)); };
        const long nMin = Prozent(dwMin), nMax = Prozent(dwMax);
        // Limits are compared after rounding, so two different raw values can still be refused: 0
        // and 1 both become 0 percent. Minimum and maximum are then replaced together, which keeps
        // the pair consistent.
        if (dwMin <= 255 && dwMax <= 255 && nMax > nMin && nMax <= 100)
        {
            p->String3 = AnsiString(static_cast<int>(nMin));
            p->String4 = AnsiString(static_cast<int>(nMax));
        }
        else
        {
            p->String3 = "0";
            Fehler("Minimalwert", "0");
            p->String4 = "100";
            Fehler("Maximalwert", "100");
        }
        float fSchritt = 0;
        // The step is stored as the bit pattern of a float, not as a whole number: 0x41200000 is
        // 10.0. A NaN fails both comparisons below and so ends at the default 1 as well.
        std::memcpy(&fSchritt, &dwSchritt, 4);
        if (fSchritt > 0 && fSchritt <= 50)
            p->String5 = FloatTextAllgemein(dwSchritt);
        else
        {
            p->String5 = "1";
            Fehler("Schrittweite", "1");
        }
    }
    std::uint16_t w = 0;
    if (!m_pDescriptor->GetWord(4, w) || !RecoObjektZeile("Helligkeitswert, EIS 6", 9, -10, w))
        return false;
    if (!RecoRegister("Helligkeitswert, EIS 6", nRegisterNummer, 1, 0, 3, false, true, false, true, true, 3))
        return false;
    nHandle = p->Handle;
    return true;
}

bool TRecoKavZeile::RecoParameterFunktionJalousie(int /*nZeile*/, int& nHandle)
{
    if (!m_pDb || !m_pZeile)
        return false;
    TDatenStruktur* s = nullptr;
    TDatenStruktur* p = FunktionsSatz(6378, "Jalousie", &s);
    if (!p)
        return false;
    p->String3 = "Auf";
    p->String4 = "Ab";
    p->String5 = "Stop";
    s->String3 = "Up";
    s->String4 = "Down";
    s->String5 = "Stop";
    p->Param7 = 1;
    std::vector<AnsiString> t;
    // Six texts in the order up, down, stop, each as a pair for the two languages. The order has
    // to match the assignments below, because nothing in the texts themselves tells them apart.
    if (!FunktionsTexte(6, t))
        return false;
    p->String3 = t[0];
    s->String3 = t[1];
    p->String4 = t[2];
    s->String4 = t[3];
    p->String5 = t[4];
    s->String5 = t[5];
    if (!Position(4, p->Param7, Format("X-Position des Wertes (1..%d)", 22), 1, "1"))
        return false;
    bool bEigene = false;
    if (!EigeneAktion(*m_pEintrag, bEigene))
        return false;
    p->Param4 = bEigene ? 2 : 0;
    p->Param10 = 0;
    // The compiler places the step object (a value object) in word 4 and the move object (a status
    // object) in word 6.
    std::uint16_t wSchritt = 0, wFahren = 0;
    if (!m_pDescriptor->GetWord(4, wSchritt) || !RecoObjektZeile("Step, EIS 7", 11, -1000, wSchritt))
        return false;
    if (!m_pDescriptor->GetWord(6, wFahren) || !RecoObjektZeile("Move, EIS 7", 12, -1500, wFahren))
        return false;
    // The model names this register with a blank after the colon.
    if (!RecoRegister(" Jalousie", nRegisterNummer, 1, 0, 3, false, true, false, true, true, 3))
        return false;
    nHandle = p->Handle;
    return true;
}

// Serves the text line with and without feedback. The flag decides the record's name, Param8 and
// whether a second object is created; eRueckmeldeArt is ignored when the flag is false. No knob
// action is read here, and Param4 isn't touched.
bool TRecoKavZeile::RecoParameterFunktionAsciiText(int /*nZeile*/, int& nHandle, bool bMitRueckmeldung,
                                                   TEnumRueckmeldeArt eRueckmeldeArt)
{
    if (!m_pDb || !m_pZeile)
        return false;
    // The model writes a side record for this function too, with nothing in it.
    TDatenStruktur* s = nullptr;
    TDatenStruktur* p = FunktionsSatz(6380, bMitRueckmeldung ? "ASCII-Text mit Rückmeldung" : "ASCII-Text", &s);
    if (!p)
        return false;
    p->Param8 = bMitRueckmeldung ? 1 : 0;
    if (bMitRueckmeldung)
        p->Param10 = eRueckmeldeArt;
    p->Param7 = 1;
    std::uint8_t bLaenge = 0;
    if (!m_pEintrag->GetByte(6, bLaenge))
        return false;
    // A stored length of 0 or above 22 is replaced by 14 and reported, and the read-out goes on.
    // Only a failed read of the byte ends the function.
    if (bLaenge >= 1 && bLaenge <= 22)
        p->Param9 = bLaenge;
    else
    {
        p->Param9 = 14;
        Fehler(Ansi("Länge des ASCII-Textes (1..14)"), "14");
    }
    if (!Position(4, p->Param7, Format("X-Position des Wertes (1..%d)", 22), 1, "1"))
        return false;
    std::uint16_t w = 0;
    if (!m_pDescriptor->GetWord(4, w) || !RecoObjektZeile("Text, EIS 15", 15, -10, w))
        return false;
    // The short-circuit keeps word 6 from being read when there is no feedback. Reusing w is fine,
    // as the text object has already been created from it.
    if (bMitRueckmeldung &&
        (!m_pDescriptor->GetWord(6, w) || !RecoObjektZeile(Ansi("Rückmeldung, EIS 1"), 39, -9, w)))
        return false;
    // The register size is 23 here, where the other functions pass 1 or, for one kind of access
    // control, 4.
    if (!RecoRegister("Text, EIS 15", nRegisterNummer, 23, 0, 3, false, true, false, true, true, 3))
        return false;
    nHandle = p->Handle;
    return true;
}

bool TRecoKavZeile::RecoParameterFunktionLichtszenenNebenstelle(int /*nZeile*/, int& nHandle)
{
    if (!m_pDb || !m_pZeile)
        return false;
    TDatenStruktur* s = nullptr;
    TDatenStruktur* p = FunktionsSatz(6381, "Lichtszenennebenstelle", &s);
    if (!p)
        return false;
    p->String4 = "Abrufen";
    p->String5 = "Speichern";
    s->String4 = "Call";
    s->String5 = "Store";
    p->Param10 = 0;
    p->Param4 = 2;
    p->Param7 = 1;
    std::vector<AnsiString> t;
    if (!FunktionsTexte(4, t))
        return false;
    p->String4 = t[0];
    s->String4 = t[1];
    p->String5 = t[2];
    s->String5 = t[3];
    std::uint16_t wSzene = 0;
    if (!m_pDescriptor->GetWord(2, wSzene))
        return false;
    // The image counts scenes from 0 and the model from 1, so 0 to 63 become 1 to 64. The cast
    // makes 0xFFFF wrap to 0, which the lower bound then refuses.
    const std::uint16_t wNummer = static_cast<std::uint16_t>(wSzene + 1);
    if (wNummer >= 1 && wNummer <= 64)
        p->Param9 = wNummer;
    else
    {
        p->Param9 = 1;
        Fehler("Lichtszenennummer (1..64)", "1");
    }
    if (!Position(4, p->Param7, Format("X-Position des Wertes (1..%d)", 22), 1, "1"))
        return false;
    bool bEigene = false;
    if (!EigeneAktion(*m_pEintrag, bEigene))
        return false;
    p->Param4 = bEigene ? 2 : 0;
    // The selection (call only, or call and store) belongs to the own action (the selection menu).
    if (bEigene)
    {
        // The selection is read only for a line with its own action; otherwise Param10 keeps its
        // preset 0. Values above 1 also become 0 and are reported.
        std::uint8_t bAuswahl = 0;
        if (!m_pDatenpunkt->GetByte(4, bAuswahl))
            return false;
        if (bAuswahl <= 1)
            p->Param10 = bAuswahl;
        else
        {
            p->Param10 = 0;
            Fehler("Auswahlfunktionen", "Abrufen");
        }
    }
    std::uint16_t w = 0;
    if (!m_pDescriptor->GetWord(4, w) || !RecoObjektZeile("Lichtszenennebenestelle, EIS 6", 16, -10, w))
        return false;
    if (!RecoRegister("Lichtszenennebenestelle, EIS 6", nRegisterNummer, 1, 0, 3, false, true, false, true, true, 3))
        return false;
    nHandle = p->Handle;
    return true;
}

// Twelve texts don't fit into one main and one side record, so this function builds a chain of
// three. Presets are written to all three before the texts are read.
bool TRecoKavZeile::RecoParameterFunktionZwangsfuehrung(int /*nZeile*/, int& nHandle)
{
    if (!m_pDb || !m_pZeile)
        return false;
    TDatenStruktur* s1 = nullptr;
    TDatenStruktur* p = FunktionsSatz(6379, "Zwangsführung", &s1);
    if (!p)
        return false;
    // The second side record hangs behind the first and is owned like it; it is named after the
    // record it continues (the first side record's handle), as every record of a chain is.
    TDatenStruktur* s2 = NeuerSatz(2, p->Handle);
    if (!s2)
        return false;
    s2->Name = "Next from " + p->Name + " " + AnsiString(s1->Handle);
    // Links the chain by handle. Without this line the second side record would exist but couldn't
    // be reached from the first.
    s1->Next = s2->Handle;
    p->String2 = "Zw. EIN";
    p->String3 = "Force ON";
    p->String4 = "Zw. AUS";
    p->String5 = "Force OFF";
    s1->String1 = "EIN";
    s1->String2 = "ON";
    s1->String3 = "AUS";
    s1->String4 = "OFF";
    s2->String1 = "UM";
    s2->String2 = "TOGGLE";
    s2->String3 = "Zw. aus";
    s2->String4 = "Force off";
    p->Param7 = 1;
    std::vector<AnsiString> t;
    if (!FunktionsTexte(12, t))
        return false;
    // The array fixes which text goes where: four for the main record, then four for each side
    // record. For example t[5] lands in String2 of the first side record. Reordering it would mix
    // up languages and states.
    AnsiString* aFelder[12] = {&p->String2,  &p->String3,  &p->String4,  &p->String5,  &s1->String1, &s1->String2,
                               &s1->String3, &s1->String4, &s2->String1, &s2->String2, &s2->String3, &s2->String4};
    for (int i = 0; i < 12; ++i)
        *aFelder[i] = t[static_cast<std::size_t>(i)];
    if (!Position(4, p->Param7, Format("X-Position des Wertes (1..%d)", 22), 1, "1"))
        return false;
    bool bEigene = false;
    if (!EigeneAktion(*m_pEintrag, bEigene))
        return false;
    p->Param4 = bEigene ? 2 : 0;
    std::uint16_t wSchalten = 0, wZwang = 0;
    // Both words are read before the first object is created, so a failing second read leaves
    // neither object behind.
    if (!m_pDescriptor->GetWord(4, wSchalten) || !m_pDescriptor->GetWord(6, wZwang))
        return false;
    if (!RecoObjektZeile("Schalten, EIS 8", 3, -10, wSchalten) ||
        !RecoObjektZeile(Ansi("Zwangsführung, EIS 8"), 18, -10, wZwang))
        return false;
    if (!RecoRegister(Ansi("Zwangsführung, EIS 8"), nRegisterNummer, 1, 0, 3, false, true, false, true, true, 3))
        return false;
    nHandle = p->Handle;
    return true;
}

bool TRecoKavZeile::RecoParameterFunktionZugangskontrolle(int /*nZeile*/, std::uint8_t bDatenpunktArt, int& nHandle)
{
    if (!m_pDb || !m_pZeile)
        return false;
    TDatenStruktur* s = nullptr;
    TDatenStruktur* p = FunktionsSatz(6382, "Zugangskontrolle", &s);
    if (!p)
        return false;
    p->Param9 = 0;
    p->Param10 = 6;
    p->Param7 = 1;
    int nGroesse = 1;
    // Kind 22 is the one with a four-byte register. Kinds 23 to 26 share Param9 = 1 and keep the
    // size 1, and their Param10 is the kind minus 19, so 25 gives 6. An unknown kind ends the
    // function instead of falling back to a default.
    switch (bDatenpunktArt)
    {
    case 22: p->Param9 = 0, p->Param10 = 6, nGroesse = 4; break;
    case 23: p->Param9 = 1, p->Param10 = 4; break;
    case 24: p->Param9 = 1, p->Param10 = 5; break;
    case 25: p->Param9 = 1, p->Param10 = 6; break;
    case 26: p->Param9 = 1, p->Param10 = 7; break;
    default: return false;
    }
    // Only kinds 23 to 26 carry texts; for kind 22 the text fields aren't written here.
    if (p->Param9 == 1)
    {
        std::vector<AnsiString> t;
        if (!FunktionsTexte(4, t))
            return false;
        p->String4 = t[0];
        s->String4 = t[1];
        p->String5 = t[2];
        s->String5 = t[3];
    }
    if (!Position(4, p->Param7, Format("X-Position des Wertes (1..%d)", 22), 1, "1"))
        return false;
    std::uint16_t w = 0;
    if (!m_pDescriptor->GetWord(4, w) || !RecoObjektZeile("Zugangskontrolle, EIS 12", 40, -10, w))
        return false;
    // The last flag before the closing 3 is false here, while the other functions of this group
    // pass true.
    if (!RecoRegister("Zugangskontrolle, EIS 12", nRegisterNummer, nGroesse, 0, 3, false, true, false, true, false, 3))
        return false;
    nHandle = p->Handle;
    return true;
}

} // namespace NobexKavReco
