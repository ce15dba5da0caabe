/*
 * Rebuilds the light-scene function from the top down: its own record, then two side records for
 * each of the twelve outputs, the extension input and the eight scenes. RecoParameter stores the
 * new record's handle in m_nHandle first, because the objects and scenes attach to it.
 * RecoSzeneAusgang combines the bus-side block, which gives type bit and object number, with the
 * flash, which gives texts and value type. TRecoSzene calls the static Datentyp and WerteTyp too,
 * so both classes judge an output by the same rules. A failed read stops the run, but a missing
 * output name only brings a default.
 */
#include "TRecoSzenenFunktion.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"
#include "TRecoErrors.h"
#include "TRecoSzene.h"

namespace NobexKavReco {

namespace {

// The data point of output 1; one point is 26 bytes (type, text address, ..., factor at 13).
constexpr std::uint32_t dwDatenpunktAusgang1 = 0x122B1;
constexpr std::uint32_t nDatenpunktGroesse = 26;
constexpr std::uint32_t dwFaktorEins = 0x3F800000; // 1.0 as a single-precision number

// Outputs count from 1: the data point of output 2 lies at 0x122B1 + 26 = 0x122CB.
std::uint32_t Datenpunkt(int nAusgang) { return dwDatenpunktAusgang1 + nDatenpunktGroesse * (nAusgang - 1); }

} // namespace

TRecoSzenenFunktion::TRecoSzenenFunktion(TRecoDataManagament* pBereich1, TRecoDataManagament* pFlash,
                                         TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                         TRecoObjectManagement* pObjekte, TRecoDataManagament* pSzenen,
                                         TRecoDataManagament* pEeprom, int nParent, int nByteOrderAsStored)
    : TRecoKavTeil(pBereich1, pFlash, pDb, sGruppe, pFehler, pObjekte), m_pSzenen(pSzenen), m_pEeprom(pEeprom),
      m_nParent(nParent), m_nByteOrderAsStored(nByteOrderAsStored)
{
}

void TRecoSzenenFunktion::GetStartAddressTexteLichtszenenAusgang(int nAusgang, std::uint32_t& dwSprache1,
                                                                 std::uint32_t& dwSprache2)
{
    dwSprache1 = 0x136B2 + 22 * (nAusgang - 1);
    dwSprache2 = 0x150B2 + 22 * (nAusgang - 1);
}

bool TRecoSzenenFunktion::GetEnumTextSzenenFunktion(std::uint32_t dwAdresse, int nAnzahl,
                                                    std::vector<AnsiString>& Texte)
{
    Texte.clear();
    if (!m_pBereich)
        return false;
    for (int i = 0; i < nAnzahl; ++i)
    {
        std::string s;
        // The 0 byte ends a text without being appended, and dwAdresse has already moved past it,
        // so the next text starts right there. A 0 byte at the start of a text gives an empty one.
        for (std::uint8_t b = 0;; s += static_cast<char>(b))
            if (!m_pBereich->GetByteFromAddr(dwAdresse++, b))
                return false;
            else if (b == 0)
                break;
        Texte.emplace_back(std::move(s));
    }
    return true;
}

bool TRecoSzenenFunktion::RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosBasis,
                                     std::uint16_t wObjekt)
{
    return TRecoKavTeil::RecoObjekt(m_nHandle, sName, sFunktion, nP9, nPosBasis, wObjekt);
}

bool TRecoSzenenFunktion::Datentyp(TRecoDataManagament* pSzenen, TRecoDataManagament* pFlash, int nAusgang, int& nTyp)
{
    std::uint8_t bWert = 0, bPunkt = 0;
    const bool bErstes = nAusgang <= 8;
    // Outputs 1 to 8 use bits 0 to 7 of byte 2, outputs 9 to 12 bits 0 to 3 of byte 3.
    if (!pSzenen || !pSzenen->GetBits(bErstes ? 2 : 3, static_cast<std::uint8_t>(bErstes ? nAusgang - 1 : nAusgang - 9),
                                      1, bWert))
        return false;
    // The type bit follows the output's object: without one the data point still tells a value.
    if (!bWert && pFlash && !pFlash->GetByteFromAddr(Datenpunkt(nAusgang), bPunkt))
        return false;
    // The whole || expression is the condition: a set bit or a data point of type 1 gives 2.
    // Without pFlash, bPunkt stays 0 and the bit alone decides.
    nTyp = bWert || bPunkt == 1 ? 2 : 1;
    return true;
}

bool TRecoSzenenFunktion::WerteTyp(TRecoDataManagament* pFlash, int nAusgang, int& nTyp)
{
    std::uint32_t dwFaktor = 0;
    if (!pFlash || !pFlash->GetDWordFromAddr(Datenpunkt(nAusgang) + 13, dwFaktor))
        return false;
    // The bit patterns are compared, not the numbers, so a factor merely close to 1.0 gives type
    // 1.
    nTyp = dwFaktor == dwFaktorEins ? 2 : 1;
    return true;
}

bool TRecoSzenenFunktion::RecoParameter()
{
    if (!m_pDb || !m_pObjekte || !m_pSzenen)
        return false;
    TDatenStruktur* p = NeuerSatz(6385, m_nParent);
    if (!p)
        return false;
    p->Name = m_sGruppe;
    p->Param1 = 4;
    p->Bool4 = false;
    p->Param3 = 0;
    m_nHandle = p->Handle;

    std::uint16_t w = 0;
    std::uint8_t b = 0;
    if (!m_pSzenen->GetWord(4, w) || !m_pSzenen->GetByte(0, b))
        return false;
    p->Bool4 = w != wKeinObjekt;
    p->Param3 = b;

    TDatenStruktur* pVor = p;
    // The chain runs A1, B1, A2, B2 and so on: each side record is requested with the one before
    // it as its predecessor.
    for (int n = 1; n <= 12; ++n)
    {
        TDatenStruktur* pA = Nebensatz(p, pVor);
        TDatenStruktur* pB = pA ? Nebensatz(p, pA) : nullptr;
        if (!pB || !RecoSzeneAusgang(pA, pB, n))
            return false;
        pVor = pB;
    }
    // The extension input's word follows the twelve output words (4 to 26) and the eight scene
    // words (28 to 42).
    if (!m_pSzenen->GetWord(44, w))
        return false;
    if (w != wKeinObjekt && !RecoObjekt("Lichtszenennebenstellen-Eingang", "Wert, EIS 6", 20, -1000, w))
        return false;
    for (int k = 1; k <= 8; ++k)
        if (!RecoParameterSzene(m_nHandle, k))
            return false;
    return true;
}

bool TRecoSzenenFunktion::RecoSzeneAusgang(TDatenStruktur* pA, TDatenStruktur* pB, int n)
{
    if (!pA || !pB || !m_pBereich)
        return false;
    const AnsiString sAusgang = "Ausgang " + AnsiString(n);
    auto Fehler = [this](const AnsiString& sGruppe, const char* sParameter, const AnsiString& sStandard) {
        if (m_pFehler)
            m_pFehler->ErrorDefaultParam(sGruppe, Ansi(sParameter), sStandard, "");
    };
    // A switching output's value type is not in the image: 2 (0..255), as for a raw value output.
    pA->Param4 = 1;
    pA->Param5 = 2;
    pA->String2 = pA->String3 = "";
    pB->String2 = "Aus";
    pB->String3 = "Off";
    pB->String4 = "Ein";
    pB->String5 = "On";

    int nTyp = 1;
    if (!Datentyp(m_pSzenen, m_pBereich, n, nTyp))
        return false;
    // Switching outputs get kinds 147 to 158, value outputs 160 to 171; output 3 gets 149 or 162.
    int nKind = 146 + n;
    const char* sFunktion = "Schalten, EIS 1";
    if (nTyp == 2)
    {
        pA->Param4 = 2;
        if (!WerteTyp(m_pBereich, n, pA->Param5))
            return false;
        nKind = 159 + n;
        sFunktion = "Wertgeber, EIS 6";
    }

    std::uint32_t dw1 = 0, dw2 = 0;
    GetStartAddressTexteLichtszenenAusgang(n, dw1, dw2);
    if (!GetText(m_pBereich, dw1, pA->String2))
    {
        pA->String2 = sAusgang;
        Fehler(m_sGruppe, "Text (Sprache 1)", sAusgang);
    }
    if (!GetText(m_pBereich, dw2, pA->String3))
    {
        pA->String3 = "Port " + AnsiString(n);
        Fehler(m_sGruppe, "Text (Sprache 2)", pA->String3);
    }

    if (pA->Param4 == 1)
    {
        std::uint32_t dwText = 0;
        // The low three bytes of this dword are the address of the value texts, so the top byte is
        // masked off. Address 0 names no texts and leaves the Aus/Off/Ein/On defaults in place.
        if (!m_pBereich->GetDWordFromAddr(Datenpunkt(n) + 1, dwText))
            return false;
        dwText &= 0xFFFFFF;
        if (dwText != 0)
        {
            std::vector<AnsiString> Texte;
            if (!GetEnumTextSzenenFunktion(dwText, 4, Texte))
                return false;
            // The flash holds the off text and then the on text, each in both languages, which is
            // the order of String2 to String5.
            AnsiString* apZiel[4] = {&pB->String2, &pB->String3, &pB->String4, &pB->String5};
            for (int i = 0; i < 4; ++i)
                *apZiel[i] = Texte[i];
        }
    }

    std::uint16_t w = 0;
    if (!m_pSzenen->GetWord(4 + 2 * (n - 1), w))
        return false;
    // An output without an object is still a success: its side records stay and no object record
    // is made.
    return w == wKeinObjekt || RecoObjekt("Lichtszenen-Ausgang " + AnsiString(n), sFunktion, nKind, -2000, w);
}

bool TRecoSzenenFunktion::RecoParameterSzene(int nHandle, int nSzene)
{
    TRecoSzene s(m_pUserSoftware, m_pBereich, m_pDb, "Lichtszene " + AnsiString(nSzene), m_pFehler, m_pObjekte,
                 m_pSzenen, m_pEeprom, nHandle, nSzene, m_nByteOrderAsStored);
    return s.RecoParameter();
}

} // namespace NobexKavReco
