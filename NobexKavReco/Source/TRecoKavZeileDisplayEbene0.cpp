/*
 * Rebuilds one line of the panel's basic display from its 8-byte entry in the display flash and
 * writes it into a main record and a side record. RecoParameter() drives everything: it makes the
 * records, decodes the height first because the column limits depend on it, then reads the texts
 * and the text column and branches by function code. The function methods fill further fields of
 * the same record; a value line also searches the bus-side descriptors for its object number. A
 * stored value out of range is replaced by a default and reported through Fehler() while the work
 * goes on, whereas a failed read or a missing descriptor ends it with false, leaving the records
 * already made in place.
 */
#include "TRecoKavZeileDisplayEbene0.h"

#include "Messages.h"
#include "NobexHostMessages.h"
#include "TDatenStruktur.h"
#include "TMemoryStream.h"
#include "TRecoDataManagament.h"
#include "TRecoErrors.h"
#include "TUlvoDatenbank.h"

namespace NobexKavReco {

namespace {

constexpr std::uint32_t dwZeilenEbene0 = 0x10C29;
constexpr std::uint32_t dwTexte1 = 0x12800;
constexpr std::uint32_t dwTexte2 = 0x14200;
constexpr std::uint32_t dwDescriptoren = 0x7B46;
// Upper bound of the descriptor search; the entries are 8 bytes apart.
constexpr std::uint32_t nDescriptoren = 159;

// The model names a line after its height too (its side record carries that name).
const char* HoehenName(int nHoehe)
{
    static const char* const a[] = {"einzeilig", "zweizeilig", "vierzeilig"};
    // A height outside 0 to 2 falls back to the first name, so the index stays inside the table.
    return a[nHoehe >= 0 && nHoehe <= 2 ? nHoehe : 0];
}

} // namespace

TRecoKavZeileDisplayEbene0::TRecoKavZeileDisplayEbene0(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2,
                                                       TUlvoDatenbank* pDb, const AnsiString& sGruppe,
                                                       TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                                                       TRecoDataManagament* pBereich3, TRecoDataManagament* pBereich4,
                                                       int nParent, int nZeile, void* hHost, bool bByteOrderAsStored)
    : TRecoKavTeil(pBereich1, pBereich2, pDb, sGruppe, pFehler, pObjekte), m_pBereich3(pBereich3),
      m_pBereich4(pBereich4), m_nParent(nParent), m_nZeile(nZeile), m_hHost(hHost),
      m_bByteOrderAsStored(bByteOrderAsStored),
      m_sKontext(AnsiString("Display-Ebene 0") + ": " + sGruppe + " " + AnsiString(nZeile))
{
}

// Defined here and not in the header, which only forward-declares TMemoryStream; the unique_ptr
// members need the complete type to delete it.
TRecoKavZeileDisplayEbene0::~TRecoKavZeileDisplayEbene0() = default;

void TRecoKavZeileDisplayEbene0::Fehler(const AnsiString& sParameter, const char* sStandard)
{
    if (m_pFehler)
        m_pFehler->ErrorDefaultParam(m_sKontext, sParameter, Ansi(sStandard), "");
}

bool TRecoKavZeileDisplayEbene0::RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9,
                                            int nPosBasis, std::uint16_t wObjekt)
{
    // The object goes under this line's record, so m_nHandle must already have been set by
    // RecoParameter().
    return TRecoKavTeil::RecoObjekt(m_nHandle, sName, sFunktion, nP9, nPosBasis, wObjekt);
}

bool TRecoKavZeileDisplayEbene0::Spalte(std::uint8_t b, int& nSpalte) const
{
    // Computed in 8 bits, as the panel does: a stored 0xFF gives column 0.
    nSpalte = (b / m_nFaktor + 1) & 0xFF;
    // With factor 2 and maximum 11, byte 6 gives column 4, byte 7 is refused as no multiple and
    // byte 22 is refused as column 12. nSpalte is overwritten even on a refusal, which is why
    // callers set their default afterwards.
    return b % m_nFaktor == 0 && nSpalte <= m_nMax;
}

bool TRecoKavZeileDisplayEbene0::RecoParameter()
{
    // m_pUserSoftware is not checked here, because only a value line needs it; the descriptor
    // search tests it itself.
    if (!m_pDb || !m_pObjekte || !m_pBereich3 || !m_pBereich4 || !m_pBereich)
        return false;
    TDatenStruktur* p = NeuerSatz(6334, m_nParent);
    if (!p)
        return false;
    p->Name = m_sGruppe;
    // Kept for the object and the label lookup, which both find the record through this handle.
    m_nHandle = p->Handle;
    TDatenStruktur* pNeben = Folgesatz(p, p);
    if (!pNeben)
        return false;
    p->Param1 = p->Param9 = m_nZeile;
    // The model's values for the fields the line's function does not use.
    p->Param4 = 1;
    p->Param6 = 0;
    p->Param7 = 1;
    p->Param10 = 1;
    p->Param11 = 1;
    p->Param12 = 3;
    p->Param13 = 1;
    const std::uint32_t dwEintrag = dwZeilenEbene0 + 8u * static_cast<std::uint32_t>(m_nZeile - 1);

    std::uint8_t bHoehe = 0;
    if (!m_pBereich->GetBitsFromAddr(dwEintrag, 0, 2, bHoehe))
        return false;
    // Code 3 is taken as 0 (one line) throughout, the function's choice included.
    if (bHoehe == 3)
        bHoehe = 0;
    // Both tables are indexed by the height code, so code 3 has to be mapped to 0 before this
    // point. Taller lines hold fewer columns: 22 / 4 leaves 5 whole ones.
    static constexpr int anMax[3] = {22, 11, 5};
    static constexpr int anFaktor[3] = {1, 2, 4};
    p->Param8 = bHoehe;
    m_nMax = anMax[bHoehe];
    m_nFaktor = anFaktor[bHoehe];

    const std::uint32_t nText = 22u * static_cast<std::uint32_t>(m_nZeile - 1);
    AnsiString s1 = "Zeile", s2 = "Line";
    if (!GetText(m_pBereich, dwTexte1 + nText, s1))
    {
        // Set again so that the default does not depend on what the failed GetText() left in the
        // string.
        s1 = "Zeile";
        Fehler("Text (Sprache 1)", "Zeile");
    }
    if (!GetText(m_pBereich, dwTexte2 + nText, s2))
    {
        s2 = "Line";
        Fehler("Text (Sprache 2)", "Line");
    }
    p->String4 = s1;
    pNeben->String4 = s2;
    switch (GetAbgleichZeilenBezeichnungSprache())
    {
    case 1: p->Name = s1; break;
    case 2: p->Name = s2; break;
    default: p->Name = m_sGruppe + " " + AnsiString(m_nZeile);
    }
    // Built only after the switch, since it contains the final name of the main record.
    pNeben->Name = "Next from " + p->Name + " - " + HoehenName(p->Param8) + " " + AnsiString(p->Handle);

    std::uint8_t b = 0;
    if (!m_pBereich->GetByteFromAddr(dwEintrag + 3, b))
        return false;
    if (!Spalte(b, p->Param4))
    {
        p->Param4 = 1;
        Fehler(AnsiString().sprintf("X-Position des Textes (1..%d)", m_nMax), "1");
    }

    std::uint8_t bCode = 0;
    if (!m_pBereich->GetBitsFromAddr(dwEintrag, 2, 6, bCode))
        return false;
    // The stored code and Param5 are numbered differently: code 2 is the time but Param5 = 3, code
    // 3 the date but Param5 = 2.
    switch (bCode)
    {
    case 1: p->Param5 = 1; return RecoParameterFunktionWert(p, dwEintrag, m_nMax);
    case 2: p->Param5 = 3; return RecoParameterFunktionUhrzeit(p, dwEintrag, m_nMax);
    case 3: p->Param5 = 2; return RecoParameterFunktionDatum(p, dwEintrag, false, m_nMax);
    case 63: p->Param5 = 0; return true;
    default: break;
    }
    // Date and time together are accepted only at the lowest height; with a taller line code 4
    // drops to the defaults below.
    if (bCode == 4 && bHoehe == 0)
    {
        p->Param5 = 4;
        return RecoParameterFunktionDatum(p, dwEintrag, true, m_nMax) &&
               RecoParameterFunktionUhrzeit(p, dwEintrag, m_nMax);
    }
    if (bHoehe == 0)
    {
        // The columns of date and time are not read on this path and keep the 1 preset above.
        p->Param5 = 4;
        Fehler("Zeilenfunktion", "Datum + Uhrzeit");
    }
    else
    {
        p->Param5 = 0;
        Fehler("Zeilenfunktion", "Keine Funktion");
    }
    return true;
}

bool TRecoKavZeileDisplayEbene0::RecoParameterFunktionWert(TDatenStruktur* p, std::uint32_t dwEintrag, int nMax)
{
    std::uint8_t a = 0, bNach = 0;
    if (!m_pBereich->GetByteFromAddr(dwEintrag + 6, a) || !m_pBereich->GetByteFromAddr(dwEintrag + 7, bNach))
        return false;
    // The digits before the point are derived from both bytes, so one byte out of range puts both
    // fields on their defaults.
    if (a > 22 || bNach > 2)
    {
        p->Param12 = 3;
        Fehler("Vorkommastellen (1..8)", "3");
        p->Param13 = 1;
        Fehler("Nachkommastellen (0..2)", "1");
    }
    else
    {
        // The stored width counts the decimal point, which exists only with decimals. Width 5 with
        // 1 decimal gives 5 - 1 - 1 = 3 digits before the point.
        if (bNach > 0)
            --a;
        // A width too small for its decimals wraps around in 8 bits and fails the range check:
        // width 1 with 2 decimals gives 254.
        const std::uint8_t c = static_cast<std::uint8_t>(a - bNach);
        if (c >= 1 && c <= 8)
            p->Param12 = c;
        else
        {
            p->Param12 = 3;
            Fehler("Vorkommastellen (1..8)", "3");
        }
        p->Param13 = bNach;
    }

    std::uint8_t b = 0;
    if (!m_pBereich->GetByteFromAddr(dwEintrag + 4, b))
        return false;
    if (!Spalte(b, p->Param7))
    {
        p->Param7 = 1;
        Fehler(AnsiString().sprintf("X-Position des Wertes (1..%d)", nMax), "1");
    }

    if (!m_pBereich->GetByteFromAddr(dwEintrag + 2, b) || !CreateDatenmanagerZeilenDatenpunktDescriptor())
        return false;
    std::uint16_t wObjekt = 0;
    if (!m_pDescriptor->GetWord(4, wObjekt))
        return false;
    // A line without an object number gets no object but still its register.
    if (wObjekt != wKeinObjekt && !RecoObjekt(p->Name, "Wert, EIS 5", 19, -10, wObjekt))
        return false;
    return RecoRegister(p->Handle, 4, 0, 3, false, true, false, true, true, 3);
}

bool TRecoKavZeileDisplayEbene0::RecoParameterFunktionDatum(TDatenStruktur* p, std::uint32_t dwEintrag,
                                                            bool bMitUhrzeit, int)
{
    std::uint8_t b = 0;
    // In a combined line byte 4 holds the time's column, so the date's column moves to byte 7.
    if (!m_pBereich->GetByteFromAddr(dwEintrag + (bMitUhrzeit ? 7 : 4), b))
        return false;
    if (!Spalte(b, p->Param11))
    {
        p->Param11 = 1;
        Fehler("X-Position des Datums", "1");
    }
    return true;
}

bool TRecoKavZeileDisplayEbene0::RecoParameterFunktionUhrzeit(TDatenStruktur* p, std::uint32_t dwEintrag, int)
{
    std::uint8_t b = 0;
    if (!m_pBereich->GetByteFromAddr(dwEintrag + 4, b))
        return false;
    if (!Spalte(b, p->Param10))
    {
        p->Param10 = 1;
        Fehler("X-Position der Uhrzeit", "1");
    }
    return true;
}

bool TRecoKavZeileDisplayEbene0::CreateDatenmanagerZeilenDatenpunktDescriptor()
{
    if (!m_pUserSoftware)
        return false;
    const int nIndex = m_nZeile - 1;
    for (std::uint32_t i = 0; i < nDescriptoren; ++i)
    {
        const std::uint32_t dwAdresse = dwDescriptoren + 8 * i;
        std::uint8_t b = 0;
        if (!m_pUserSoftware->GetByteFromAddr(dwAdresse + 1, b))
            return false;
        // Byte 1 of a descriptor is the line index counted from 0; the first match wins.
        if (b != nIndex)
            continue;
        m_pDescriptorStream = std::make_unique<TMemoryStream>();
        if (!m_pUserSoftware->GetMemoryBlock(dwAdresse, 8, m_pDescriptorStream.get()))
            return false;
        // The reader works on the stream's copy of the 8 bytes, so the stream is kept as a member
        // beside it.
        m_pDescriptor = std::make_unique<TRecoDataManagament>(m_pDescriptorStream.get(), dwAdresse, dwAdresse + 7, 0,
                                                              m_bByteOrderAsStored);
        return true;
    }
    // No descriptor names this line, which makes the whole value line fail.
    return false;
}

int TRecoKavZeileDisplayEbene0::GetAbgleichZeilenBezeichnungSprache()
{
    return ZeilenBezeichnungSprache(m_hHost, m_pDb ? m_pDb->GetByHandle(m_nHandle) : nullptr);
}

bool TRecoKavZeileDisplayEbene0::RecoRegister(int nParent, int eSize, int eRichtung, int ePrioritaet, bool b3,
                                              bool b4, bool b5, bool b6, bool b7, int nWert)
{
    return Zeilenregister(nParent, "Wert, EIS 5", -1, eSize, eRichtung, ePrioritaet, b3, b4, b5, b6, b7, nWert);
}

} // namespace NobexKavReco
