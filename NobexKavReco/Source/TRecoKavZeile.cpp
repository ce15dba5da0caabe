/*
 * Rebuilds one display line of level 1 or 2 from the flash. RecoParameter reads the line's
 * eight-byte entry, makes the line record and a side record for the second text, then picks a
 * function builder by the mode in the entry. A data point line needs two further readers first: a
 * descriptor found by searching a table, and a block addressed by the data point number. The
 * builders shown here rely on m_pEintrag and m_pZeile, so they work only once RecoParameter has
 * set them. A menu item of mode 0 goes on to rebuild the level 2 page below the line.
 */
#include "TRecoKavZeile.h"

#include "MessageBox.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "SysUtils.h"
#include "TDatenStruktur.h"
#include "TMemoryStream.h"
#include "TRecoDataManagament.h"
#include "TRecoErrors.h"
#include "TRecoKavDisplayEbene2.h"
#include "TUlvoDatenbank.h"

namespace NobexKavReco {

namespace {

// Highest column a text can start in, counted from 1.
constexpr int nMaxPosition = 22;

// Display flash: line entries, line texts and data point blocks.
constexpr std::uint32_t dwEintragEbene1 = 0x10C49;
// Lies 96 bytes after the level 1 entries, which is room for 12 entries of 8 bytes; each level 2
// page takes the same 96 bytes.
constexpr std::uint32_t dwEintragEbene2 = 0x10CA9;
constexpr std::uint32_t dwText1Ebene1 = 0x12858;
// Lies 264 bytes after the level 1 texts, which is 12 texts of 22 bytes; the second language is
// laid out the same way.
constexpr std::uint32_t dwText1Ebene2 = 0x12960;
constexpr std::uint32_t dwText2Ebene1 = 0x14258;
constexpr std::uint32_t dwText2Ebene2 = 0x14360;
constexpr std::uint32_t dwDatenpunkte = 0x113A9;
constexpr std::uint32_t nDatenpunktGroesse = 26;
// Bus-side memory: line data descriptors.
constexpr std::uint32_t dwDescriptoren = 0x7B46;
// Bounds the descriptor search: the last descriptor starts at 0x7B46 + 8 * 158 = 0x8036.
constexpr int nDescriptoren = 159;

// The function codes of the line record (Param4).
enum : int
{
    // These are not the mode numbers of the line entry: mode 2 gives nFktUhrzeit (2), but mode 3
    // gives nFktDatum (1).
    nFktKeine = 0,
    nFktDatum = 1,
    nFktUhrzeit = 2,
    nFktDatumUhrzeit = 3,
    nFktWert = 4,
    nFktSchalten = 5,
    nFktHelligkeit = 6,
    nFktJalousie = 7,
    nFktText = 8,
    nFktTextRueckmeldung = 9,
    nFktLichtszene = 10,
    nFktZwangsfuehrung = 11,
    nFktMenuepunkt = 12,
    nFktZugangskontrolle = 13
};

// True means the level is invalid and the user has been told; the caller then returns at once.
// Level 1 is passed as 0 and level 2 as 1.
bool UnbekannteEbene(int nEbene)
{
    if (nEbene == 0 || nEbene == 1)
        return false;
    MessageBox(nullptr, "Unbekannte Display-Ebene!", "Fehler", MB_OK);
    return true;
}

} // namespace

TRecoKavZeile::TRecoKavZeile(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                             const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                             TRecoDataManagament* pBereich3, TRecoDataManagament* pBereich4, int nParent,
                             int nZeile, TEnumDisplayEbene eEbene, int nByteOrderAsStored, int nSeite, void* hHost)
    : TRecoKavTeil(pBereich1, pBereich2, pDb, sGruppe, pFehler, pObjekte), m_pBereich3(pBereich3),
      m_pBereich4(pBereich4), m_nParent(nParent), m_nZeile(nZeile), m_nByteOrderAsStored(nByteOrderAsStored),
      m_sFehlerKontext("Display-Ebene 1: " + sGruppe + " " + AnsiString(nZeile)), m_eEbene(eEbene),
      m_nSeite(nSeite), m_hHost(hHost)
{
}

// Defined here, where TMemoryStream and TRecoDataManagament are complete types, because destroying
// the unique_ptr members needs them.
TRecoKavZeile::~TRecoKavZeile() = default;

// --- Addresses -------------------------------------------------------------------------------------

std::uint32_t TRecoKavZeile::GetStartAddressParameterDisplayZeile(int nZeile, int nSeite, int nEbene)
{
    if (UnbekannteEbene(nEbene))
        return 0;
    if (nEbene == 0)
        return dwEintragEbene1 + 8u * (nZeile - 1);
    return dwEintragEbene2 + 96u * (nSeite - 1) + 8u * (nZeile - 1);
}

void TRecoKavZeile::GetStartAddressTexteDisplay(int nZeile, int nSeite, int nEbene, std::uint32_t& dwText1,
                                                std::uint32_t& dwText2)
{
    // Both addresses stay untouched for an unknown level, so the caller sets them beforehand.
    if (UnbekannteEbene(nEbene))
        return;
    if (nEbene == 0)
    {
        dwText1 = dwText1Ebene1 + 22u * (nZeile - 1);
        dwText2 = dwText2Ebene1 + 22u * (nZeile - 1);
        return;
    }
    dwText1 = dwText1Ebene2 + 264u * (nSeite - 1) + 22u * (nZeile - 1);
    dwText2 = dwText2Ebene2 + 264u * (nSeite - 1) + 22u * (nZeile - 1);
}

int TRecoKavZeile::GetZeilenIndex(int nZeile, int nSeite, int nEbene)
{
    if (UnbekannteEbene(nEbene))
        return 0;
    return nEbene == 0 ? nZeile + 3 : 12 * (nSeite - 1) + nZeile + 15;
}

// --- Readers ---------------------------------------------------------------------------------------

bool TRecoKavZeile::Leser(TRecoDataManagament* pQuelle, std::uint32_t dwAdresse, std::uint32_t nLaenge,
                          std::unique_ptr<TMemoryStream>& pStream, std::unique_ptr<TRecoDataManagament>& pLeser)
{
    // The old reader goes first because it was built on the old stream, which the next line
    // destroys. After a failed read pLeser stays null.
    pLeser.reset();
    pStream = std::make_unique<TMemoryStream>();
    if (!pQuelle || !pQuelle->GetMemoryBlock(dwAdresse, nLaenge, pStream.get()))
        return false;
    // The reader keeps the absolute addresses of the block, and its end address is inclusive: 8
    // bytes at 0x10C59 end at 0x10C60.
    pLeser = std::make_unique<TRecoDataManagament>(pStream.get(), dwAdresse, dwAdresse + nLaenge - 1, 0,
                                                   m_nByteOrderAsStored != 0);
    return true;
}

bool TRecoKavZeile::CreateDatenmanagerParameterDisplayZeile(std::uint32_t dwAdresse)
{
    return Leser(m_pBereich, dwAdresse, 8, m_pEintragStream, m_pEintrag);
}

bool TRecoKavZeile::CreateDatenmanagerZeilenDatenpunktDescriptor()
{
    if (!m_pUserSoftware)
        return false;
    const int nIndex = GetZeilenIndex(m_nZeile, m_nSeite, m_eEbene);
    for (int i = 0; i < nDescriptoren; ++i)
    {
        // Byte 1 of a descriptor holds the line index it belongs to. The first match wins; a
        // failed read or no match gives false, which fails the whole line.
        std::uint8_t b = 0;
        if (!m_pUserSoftware->GetByteFromAddr(dwDescriptoren + 8u * i + 1, b))
            return false;
        if (b == nIndex)
            return Leser(m_pUserSoftware, dwDescriptoren + 8u * i, 8, m_pDescriptorStream, m_pDescriptor);
    }
    return false;
}

bool TRecoKavZeile::CreateDatenmanagerParameterDatenpunkt(std::uint8_t bDatenpunkt)
{
    // Data points count from 1, and 0 would wrap in the unsigned subtraction below. Number 3 lies
    // at 0x113A9 + 52 = 0x113DD.
    if (bDatenpunkt == 0)
        return false;
    return Leser(m_pBereich, dwDatenpunkte + nDatenpunktGroesse * (bDatenpunkt - 1u), nDatenpunktGroesse,
                 m_pDatenpunktStream, m_pDatenpunkt);
}

// --- Common pieces ---------------------------------------------------------------------------------

bool TRecoKavZeile::GetTexteZeilenFunktion(std::uint32_t dwAdresse, int nAnzahl, std::vector<AnsiString>& Texte)
{
    if (!m_pBereich)
        return false;
    // The texts lie one after another, each closed by a 0 byte, so dwAdresse simply runs on from
    // one to the next. Empty texts are kept as entries, so an index still matches its text. Texts
    // is appended to, not cleared; on a failed read the texts already complete stay in it.
    for (int n = 0; n < nAnzahl; ++n)
    {
        std::string s;
        for (std::uint8_t b = 0;;)
        {
            if (!m_pBereich->GetByteFromAddr(dwAdresse++, b))
                return false;
            if (b == 0)
                break;
            s += static_cast<char>(b);
        }
        Texte.emplace_back(std::move(s));
    }
    return true;
}

bool TRecoKavZeile::FunktionsTexte(int nAnzahl, std::vector<AnsiString>& Texte)
{
    std::uint32_t dw = 0;
    if (!m_pDatenpunkt || !m_pDatenpunkt->GetDWord(1, dw))
        return false;
    // Only the low 24 bits are the address of the first text: 0x05012858 gives 0x012858.
    return GetTexteZeilenFunktion(dw & 0x00FFFFFF, nAnzahl, Texte);
}

void TRecoKavZeile::Fehler(const AnsiString& sParameter, const char* sStandardUtf8)
{
    // Reports under the line's own context, which includes the line number, where Standardwert
    // would give only the group.
    if (m_pFehler)
        m_pFehler->ErrorDefaultParam(m_sFehlerKontext, sParameter, Ansi(sStandardUtf8), "");
}

bool TRecoKavZeile::Position(std::uint32_t nByte, int& nZiel, const AnsiString& sParameter, int nStandard,
                             const char* sStandard, bool bInGebrauch)
{
    std::uint8_t b = 0;
    if (!m_pEintrag || !m_pEintrag->GetByte(nByte, b))
        return false;
    // The image counts columns from 0: 21 becomes 22 and is accepted, while 22 becomes 23 and
    // takes the default. The sum is kept in eight bits, so 255 becomes 0 and is stored as such.
    const std::uint8_t bPos = static_cast<std::uint8_t>(b + 1);
    if (bPos > nMaxPosition)
    {
        nZiel = nStandard;
        // A position that is not in use takes its default without an error line. False is returned
        // only when the entry cannot be read.
        if (bInGebrauch)
            Fehler(sParameter, sStandard);
    }
    else
        nZiel = bPos;
    return true;
}

TDatenStruktur* TRecoKavZeile::FunktionsSatz(int nTyp, const char* sNameUtf8, TDatenStruktur** ppSeite)
{
    TDatenStruktur* p = NeuerSatz(nTyp, m_nZeilenHandle);
    if (!p)
        return nullptr;
    p->Name = Ansi(sNameUtf8);
    // The side record is made only when the caller asks for it. If that fails the result is null,
    // though the function record already exists.
    if (ppSeite)
    {
        // Side records are named after their owner, as the model names them.
        TDatenStruktur* s = NeuerSatz(2, p->Handle);
        if (!s)
            return nullptr;
        s->Name = "Next from " + p->Name + " " + AnsiString(p->Handle);
        p->Next = s->Handle;
        *ppSeite = s;
    }
    return p;
}

bool TRecoKavZeile::RecoObjektZeile(const AnsiString& sObjekt, int nTyp, int nOffset, std::uint16_t wObjekt)
{
    // An unused object is a normal setting, so it counts as success and creates nothing.
    if (wObjekt == wKeinObjekt)
        return true;
    // The object bears the line's name, so z->Name must be final before a function builder runs.
    const AnsiString sZeile = m_pZeile ? m_pZeile->Name : m_sGruppe;
    return RecoObjekt(m_nZeilenHandle, sZeile, sObjekt, nTyp, nOffset, wObjekt);
}

bool TRecoKavZeile::RecoRegister(const AnsiString& sName, int nRegister, int nGroesse, int nRichtung,
                                 int nPrioritaet, bool b3, bool b4, bool b5, bool b6, bool b7, int nParam16)
{
    // The parent is m_nZeilenHandle, so this may be called only after the line record exists.
    return Zeilenregister(m_nZeilenHandle, sName, nRegister, nGroesse, nRichtung, nPrioritaet, b3, b4, b5, b6, b7,
                          nParam16);
}

int TRecoKavZeile::GetAbgleichZeilenBezeichnungSprache()
{
    return ZeilenBezeichnungSprache(m_hHost, m_pZeile);
}

// --- The line ----------------------------------------------------------------------------------------

bool TRecoKavZeile::RecoParameter()
{
    // The third and fourth areas are handed on only to the level 2 page, but are required for
    // every line. m_pBereich is tested in Leser.
    if (!m_pDb || !m_pUserSoftware || !m_pObjekte || !m_pBereich3 || !m_pBereich4)
        return false;
    if (!CreateDatenmanagerParameterDisplayZeile(GetStartAddressParameterDisplayZeile(m_nZeile, m_nSeite, m_eEbene)))
        return false;
    std::uint8_t bArt = 0;
    if (!m_pEintrag->GetBits(1, 5, 2, bArt))
        return false;
    // A line of kind 0 is not in use: that is success, and no record is made.
    if (bArt == 0)
        return true;

    TDatenStruktur* z = NeuerSatz(6335, m_nParent);
    if (!z)
        return false;
    z->Name = m_sGruppe;
    // The function builders hang their records below this handle and test m_pZeile, so both are
    // set before the dispatch below.
    m_nZeilenHandle = z->Handle;
    m_pZeile = z;

    z->Param8 = 0;
    z->String4 = "Zeile";
    z->Param12 = m_eEbene;
    z->Bool4 = true;
    z->Param1 = z->Param9 = m_nZeile;
    AnsiString sText2 = "Line";

    std::uint32_t dwText1 = 0, dwText2 = 0;
    GetStartAddressTexteDisplay(m_nZeile, m_nSeite, m_eEbene, dwText1, dwText2);
    AnsiString s;
    // Only a failed read leaves the default in place and adds an error line. A text that starts
    // with a 0 byte is read successfully and replaces the default with an empty text.
    if (GetText(m_pBereich, dwText1, s))
        z->String4 = s;
    else
        Fehler("Text (Sprache 1)", "Zeile");
    if (GetText(m_pBereich, dwText2, s))
        sText2 = s;
    else
        Fehler("Text (Sprache 2)", "Line");

    switch (GetAbgleichZeilenBezeichnungSprache())
    {
    case 1: z->Name = z->String4; break;
    case 2: z->Name = sText2; break;
    default: z->Name = m_sGruppe + " " + AnsiString(m_nZeile); break;
    }

    // The side record is named after the line, so it is made once the name is known.
    TDatenStruktur* pSeite = NeuerSatz(2, z->Handle);
    if (!pSeite)
        return false;
    pSeite->Name = "Next from " + z->Name + " " + AnsiString(z->Handle);
    pSeite->String4 = sText2;
    z->Next = pSeite->Handle;

    if (!Position(3, z->Param6, Format("X-Position des Textes (1..%d)", nMaxPosition), 1, "1"))
        return false;
    // Kind 2 is a service line and kind 1 is not. Kind 3 has no meaning here, so it is reported
    // and treated as not a service line.
    z->Bool5 = bArt == 2;
    if (bArt == 3)
        Fehler("Service-Zeile", "Nein");
    std::uint8_t b = 0;
    if (!m_pEintrag->GetBits(1, 4, 1, b))
        return false;
    z->Bool6 = b != 0;

    std::uint8_t bModus = 0;
    // The mode takes six bits, so it ranges from 0 to 63.
    if (!m_pEintrag->GetBits(0, 2, 6, bModus))
        return false;
    int nFunktion = 0;
    bool bOk = true;
    int nFkt = nFktKeine;
    switch (bModus)
    {
    case 0:
        // A jump into the level below: only a line of level 1 opens a page.
        if (m_eEbene == NobexKav::T_DB_EnumZeile::edeDisplayEbene1)
        {
            nFkt = nFktMenuepunkt;
            bOk = RecoParameterFunktionMenuepunkt(m_nZeilenHandle, bModus, nFunktion);
        }
        else
            Fehler("Zeilenfunktion", "Keine Funktion");
        break;
    case 1:
    {
        // Number 0 stands for no data point, which a line of mode 1 cannot do without, so the line
        // fails.
        if (!m_pEintrag->GetByte(2, m_bDatenpunkt) || m_bDatenpunkt == 0)
            return false;
        // Both readers are made before the dispatch: the descriptor's first byte selects the
        // function, and FunktionsTexte reads through the data point block.
        if (!CreateDatenmanagerZeilenDatenpunktDescriptor() || !CreateDatenmanagerParameterDatenpunkt(m_bDatenpunkt))
            return false;
        std::uint8_t bDp = 0;
        if (!m_pDescriptor->GetByte(0, bDp))
            return false;
        using R = NobexKavFkt::T_DB_EnumKavFktAscii;
        // The comma joins both assignments into one statement, which the unbraced else-if chain
        // needs. Types 4 to 12 are values; 21 and anything below 4 or above 26 fail the line.
        if (bDp >= 4 && bDp <= 12)
            bOk = RecoParameterFunktionWert(m_nZeilenHandle, bDp, nFunktion), nFkt = nFktWert;
        else if (bDp == 13)
            bOk = RecoParameterFunktionSchalten(m_nZeilenHandle, nFunktion), nFkt = nFktSchalten;
        else if (bDp == 14)
            bOk = RecoParameterFunktionHelligkeitswert(m_nZeilenHandle, nFunktion), nFkt = nFktHelligkeit;
        else if (bDp == 15)
            bOk = RecoParameterFunktionJalousie(m_nZeilenHandle, nFunktion), nFkt = nFktJalousie;
        else if (bDp == 16)
            bOk = RecoParameterFunktionAsciiText(m_nZeilenHandle, nFunktion, false, R::eraNichtInvertiert),
            nFkt = nFktText;
        else if (bDp == 17 || bDp == 18)
            bOk = RecoParameterFunktionAsciiText(m_nZeilenHandle, nFunktion, true,
                                                 bDp == 17 ? R::eraInvertiert : R::eraNichtInvertiert),
            nFkt = nFktTextRueckmeldung;
        else if (bDp == 19)
            bOk = RecoParameterFunktionLichtszenenNebenstelle(m_nZeilenHandle, nFunktion), nFkt = nFktLichtszene;
        else if (bDp == 20)
            bOk = RecoParameterFunktionZwangsfuehrung(m_nZeilenHandle, nFunktion), nFkt = nFktZwangsfuehrung;
        else if (bDp >= 22 && bDp <= 26)
            bOk = RecoParameterFunktionZugangskontrolle(m_nZeilenHandle, bDp, nFunktion),
            nFkt = nFktZugangskontrolle;
        else
            return false;
        break;
    }
    case 2:
    case 3:
    case 4:
    {
        using D = NobexKavFkt::T_DB_EnumKavFktDatumUhrzeit;
        const TEnumArtZeilenFunktion eArt = bModus == 2 ? D::eazfUhrzeit : bModus == 3 ? D::eazfDatum : D::eazfDatumUhrzeit;
        nFkt = bModus == 2 ? nFktUhrzeit : bModus == 3 ? nFktDatum : nFktDatumUhrzeit;
        bOk = RecoParameterFunktionDatumUhrzeit(m_nZeilenHandle, eArt, nMaxPosition, nFunktion);
        break;
    }
    case 5:
    case 7:
    case 8:
        nFkt = nFktMenuepunkt;
        bOk = RecoParameterFunktionMenuepunkt(m_nZeilenHandle, bModus, nFunktion);
        break;
    // Mode 63, with all six bits set, means no function and is accepted silently; an unlisted mode
    // such as 6 ends the same way but adds an error line.
    case 63:
        break;
    default:
        Fehler("Zeilenfunktion", "Keine Funktion");
        break;
    }
    // The function code is written even when the builder failed, the handle in Param5 only after
    // success.
    z->Param4 = nFkt;
    if (!bOk)
        return false;
    z->Param5 = nFunktion;
    // From here on RecoObjektZeile would name objects after the group instead of the line.
    m_pZeile = nullptr;
    return true;
}

// --- Date and time, menu item --------------------------------------------------------------------------

bool TRecoKavZeile::RecoParameterFunktionDatumUhrzeit(int nZeile, TEnumArtZeilenFunktion eArt, int nMaxPos,
                                                      int& nHandle)
{
    using D = NobexKavFkt::T_DB_EnumKavFktDatumUhrzeit;
    // nZeile in the builders is the handle of the line record, not the line number; RecoParameter
    // passes m_nZeilenHandle.
    const char* sName = eArt == D::eazfDatum ? "Datum" : eArt == D::eazfUhrzeit ? "Uhrzeit" : "Datum + Uhrzeit";
    if (!m_pDb || !m_pZeile || eArt > D::eazfDatumUhrzeit)
        return false;
    TDatenStruktur* p = NeuerSatz(6375, nZeile);
    if (!p)
        return false;
    p->Name = Ansi(sName);
    p->Param6 = eArt;
    // Both positions start at 1, so the one that the chosen kind does not show keeps that value.
    p->Param9 = 1;
    p->Param8 = 1;
    auto pos = [&](std::uint32_t nByte, int& nZiel, const char* sParameter) {
        std::uint8_t b = 0;
        if (!m_pEintrag->GetByte(nByte, b))
            return false;
        const std::uint8_t bPos = static_cast<std::uint8_t>(b + 1);
        if (bPos > nMaxPos)
        {
            nZiel = 1;
            Fehler(Ansi(sParameter), "1");
        }
        else
            nZiel = bPos;
        return true;
    };
    // Byte 4 holds the position of whatever comes alone. When both are shown, byte 4 is the time
    // and the date moves to byte 7.
    if (eArt != D::eazfUhrzeit && !pos(eArt == D::eazfDatum ? 4 : 7, p->Param9, "X-Position des Datums"))
        return false;
    if (eArt != D::eazfDatum && !pos(4, p->Param8, "X-Position der Uhrzeit"))
        return false;
    nHandle = p->Handle;
    return true;
}

bool TRecoKavZeile::RecoParameterFunktionMenuepunkt(int nZeile, std::uint8_t bZeilenModus, int& nHandle)
{
    if (!m_pDb || !m_pZeile)
        return false;
    TDatenStruktur* p = NeuerSatz(6383, nZeile);
    if (!p)
        return false;
    p->Name = Ansi("Menüpunkt");
    p->Param4 = 0;
    // Modes 7 and 8 read no heading, so they keep these presets: heading on, column 3.
    p->Bool4 = true;
    p->Param7 = 3;
    // The entry's mode maps to Param4 as 0 to 3, 5 to 5, 7 to 4 and 8 to 6.
    switch (bZeilenModus)
    {
    case 0:
        // A jump into the level below: its page is rebuilt at once, before the heading is read.
        p->Param4 = 3;
        // A page that cannot be rebuilt fails the menu item and with it the whole line; the
        // records made so far remain.
        if (!RecoParameterDisplayEbene2(nZeile))
            return false;
        break;
    case 5: p->Param4 = 5; break;
    case 7: p->Param4 = 4; break;
    case 8: p->Param4 = 6; break;
    default: return false;
    }
    // The heading (its flag, then its column when set) is read for modes 0 and 5 only.
    if (bZeilenModus == 0 || bZeilenModus == 5)
    {
        std::uint8_t b = 0;
        if (!m_pEintrag->GetBits(1, 0, 1, b))
            return false;
        p->Bool4 = b != 0;
        if (p->Bool4 &&
            !Position(4, p->Param7, Ansi(Format("X-Position der Überschrift (1..%d)", nMaxPosition).c_str()), 3, "3"))
            return false;
    }
    nHandle = p->Handle;
    return true;
}

bool TRecoKavZeile::RecoParameterDisplayEbene2(int nZeile)
{
    // Pages hang below lines of level 1 only.
    if (m_eEbene != NobexKav::T_DB_EnumZeile::edeDisplayEbene1)
        return false;
    TRecoKavDisplayEbene2 e(m_pUserSoftware, m_pBereich, m_pDb, "Display-Ebene 2-" + AnsiString(m_nZeile), m_pFehler,
                            m_pObjekte, m_pBereich3, m_pBereich4, nZeile, m_nZeile, m_nByteOrderAsStored, m_hHost);
    return e.RecoParameter();
}

} // namespace NobexKavReco
