/*
 * Shows what an EIS 12 access-control telegram reports on one panel line, either as the code
 * number or as one status bit turned into one of two texts per language. The grid handlers pass an
 * edit to the Modify methods, which adjust texts, column and line register, and then have the
 * result written to the record. Texts and column depend on each other through the 22-character
 * line, so a change of bit may move the column. The display kind also decides the size of the
 * register held by the host, so a new kind is stored only after the host has accepted its
 * register. Write and InitFromDB are mirror images, with language 2 kept in a side record.
 */
#include "TKavFktZugangskontrolle.h"

#include <list>
#include <memory>

#include "DetailMessageBox.h"
#include "KavDatenTypen.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TKavFktRegister.h"
#include "TNobSpinEdit.h"

namespace NobexKavFkt {

using namespace NobexBasic;

namespace {

// Source unit named in the detail error boxes of this class.
constexpr const char* pszQuelle = "KavFktZugangskontrolle";

// Row ids of the grid, also the ids of the shared parameters.
constexpr int nRowGruppe = 15;
// The handlers recognise a row by these numbers and not by its place in the grid, so rows may be
// reordered in BuildInfoWindow, but a changed number also changes the id under which
// SetGlobalParameter and WriteGlobalParameter know the value.
constexpr int nRowXPosition = 16;
constexpr int nRowStatusByte = 17;
constexpr int nRowText0Sprache1 = 18;
constexpr int nRowText1Sprache1 = 19;
constexpr int nRowText0Sprache2 = 20;
constexpr int nRowText1Sprache2 = 21;
constexpr int nRowAnzeigeArt = 22;

// Goes into the name of the line register as well as into the entry for the communication object,
// so a change here shows in both.
constexpr const char* pszObjekt = "Zugangskontrolle, EIS 12";

// The texts of a status bit for 0 and 1, in language 1 and language 2 (UTF-8).
struct TBitTexte
{
    const char* pszText0Sprache1;
    const char* pszText1Sprache1;
    const char* pszText0Sprache2;
    const char* pszText1Sprache2;
};

// Gives the default texts of a status bit, or null for a bit without any, which ModifyStatusByte
// takes as the order to keep the present texts.
const TBitTexte* TexteVonBit(int nBit)
{
    // The position in the table is the bit number minus 4, so the rows must stay in bit order
    // without gaps.
    static const TBitTexte aTexte[] = {
        {"Normal", "Verschlüsselt", "Normal", "Encoded"},              // 4 encryption
        {"L->R", "R->L", "L->R", "R->L"},                              // 5 reading direction
        {"Nicht akzeptiert", "Akzeptiert", "Not accepted", "Accepted"}, // 6 authorisation
        {"Ok", "Fehler", "Ok", "Error"},                               // 7 error status
    };
    // These limits must match the table: a fifth row needs a higher upper bound, and a removed one
    // a lower bound, or the index below runs past the end.
    if (nBit < 4 || nBit > 7)
        return nullptr;
    // Bit 6 gives index 2, the row with "Nicht akzeptiert" and "Akzeptiert".
    return &aTexte[nBit - 4];
}

// The constant exists for the sake of its initialiser, which enters the factory for line function
// 13 while static objects are set up. A function made this way starts with handle 0.
const bool bRegistriert = TKavFktRegister::Registriere(13, [](const TKavFktRegister::TErzeugung& e) {
    return std::make_unique<TKavFktZugangskontrolle>(e.pMainHandle, e.nSystemHandle, e.nParentHandle, e.sName, 0);
});

} // namespace

TKavFktZugangskontrolle::TKavFktZugangskontrolle(void* pMainHandle, int nSystemHandle, int nParentHandle,
                                                 AnsiString sName, int nHandle)
    : TFunktionBasisKav(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TKavFktZugangskontrolle::TKavFktZugangskontrolle");
    SetGlobalParameter();
}

TKavFktZugangskontrolle::~TKavFktZugangskontrolle()
{
    LOGFKT("TKavFktZugangskontrolle::~TKavFktZugangskontrolle");
}

// The result refers to one of the four members and therefore changes when that text is assigned.
// For the texts of bit 6 the lengths are 16, 10, 12 and 8, so it refers to the text for 0 in
// language 1.
const AnsiString& TKavFktZugangskontrolle::LaengsterText() const
{
    LOGFKT("TKavFktZugangskontrolle::LaengsterText");
    const AnsiString* pLaengster = &m_sText0Sprache1;
    for (const AnsiString* p : {&m_sText1Sprache1, &m_sText0Sprache2, &m_sText1Sprache2})
        if (p->Length() > pLaengster->Length())
            pLaengster = p;
    return *pLaengster;
}

bool TKavFktZugangskontrolle::CheckAbbTextLength(const AnsiString& sText) const
{
    LOGFKT("TKavFktZugangskontrolle::CheckAbbTextLength");
    // The start column counts in full: 16 characters fit at column 6 (22) but not at column 7
    // (23), and a text of 22 characters fits at no column, since 22 + 1 is already 23.
    return sText.Length() + m_nXPositionDesWertes <= m_nMaxXPosition;
}

// Tests a column that is not stored yet. Measuring the longest text covers both bit values and
// both languages, so no later change of value or language can need more room.
bool TKavFktZugangskontrolle::CheckXPosition(int nX) const
{
    LOGFKT("TKavFktZugangskontrolle::CheckXPosition");
    return LaengsterText().Length() + nX <= m_nMaxXPosition;
}

// Works on texts and column only. The bit itself is stored by the caller, and ModifyAnzeigeArt
// also calls this with the bit already stored, to bring back its default texts.
bool TKavFktZugangskontrolle::ModifyStatusByte(TEnumStatusByte eBit)
{
    LOGFKT("TKavFktZugangskontrolle::ModifyStatusByte");
    if (const TBitTexte* pTexte = TexteVonBit(eBit)) {
        // The conversion has to come before the length is measured: "Verschlüsselt" has 13
        // characters but takes 14 bytes in UTF-8, and Length() counts bytes.
        m_sText0Sprache1 = Ansi(pTexte->pszText0Sprache1);
        m_sText1Sprache1 = Ansi(pTexte->pszText1Sprache1);
        m_sText0Sprache2 = Ansi(pTexte->pszText0Sprache2);
        m_sText1Sprache2 = Ansi(pTexte->pszText1Sprache2);
    }
    // A copy, because the member behind the reference may be emptied below. One measurement is
    // enough, as the loop changes only the column until it gives up.
    const AnsiString sLaengster = LaengsterText();
    const int nAlteXPosition = m_nXPositionDesWertes;
    // Moves left one column at a time and never to the right. With the 4 characters of "L->R" at
    // column 20 the sums are 24, 23 and 22, so it stops at 18; a column that already fits stays
    // where it is.
    while (!CheckAbbTextLength(sLaengster)) {
        --m_nXPositionDesWertes;
        if (m_nXPositionDesWertes <= 0) {
            // Not even column 1 holds the text: the texts go, the column stays.
            m_nXPositionDesWertes = nAlteXPosition;
            m_sText0Sprache1 = "";
            m_sText1Sprache1 = "";
            m_sText0Sprache2 = "";
            m_sText1Sprache2 = "";
            break;
        }
    }
    return true;
}

bool TKavFktZugangskontrolle::ModifyAnzeigeArt(TEnumAnzeigeArt eArt)
{
    LOGFKT("TKavFktZugangskontrolle::ModifyAnzeigeArt");
    // An unknown kind is turned away before anything is changed, so this exit needs no restoring.
    if (eArt != eaaCodenummer && eArt != eaaStatusByte)
        return false;
    // Taken back when the host refuses the register, so that column and texts match the stored kind.
    const int nAlteXPosition = m_nXPositionDesWertes;
    const AnsiString asAlt[4] = {m_sText0Sprache1, m_sText1Sprache1, m_sText0Sprache2, m_sText1Sprache2};
    // Must come before ModifyStatusByte, which fits the texts starting from the current column.
    // From column 1 the longest default text gives 16 + 1 = 17, so the column stays at 1.
    m_nXPositionDesWertes = 1;
    // Replaces texts the user has edited by the defaults of the stored bit. For the code number
    // the four texts remain as they are, although they are not shown.
    if (eArt == eaaStatusByte)
        ModifyStatusByte(m_eStatusByte);
    // The new kind is handed over as an argument because m_eAnzeigeArt still holds the old one
    // until the caller has seen success.
    if (CreateRegister(eArt))
        return true;
    m_nXPositionDesWertes = nAlteXPosition;
    m_sText0Sprache1 = asAlt[0];
    m_sText1Sprache1 = asAlt[1];
    m_sText0Sprache2 = asAlt[2];
    m_sText1Sprache2 = asAlt[3];
    return false;
}

bool TKavFktZugangskontrolle::CreateRegister(TEnumAnzeigeArt eArt)
{
    LOGFKT("TKavFktZugangskontrolle::CreateRegister");
    // The line is looked up by its handle on every call, so no pointer to it is kept between
    // calls.
    TDataBasis* pZeile = GetDataPointerFromHandle(m_nParentHandle);
    if (pZeile == nullptr) {
        _ShowDetailMessageBox(AnsiString("Fehler: Register konnte nicht erstellt werden."), AnsiString("Fehler"),
                              "Parent not found. Handle: " + IntToStr(m_nParentHandle), AnsiString(pszQuelle),
                              IntToStr(__LINE__), AnsiString("TKavFktZugangskontrolle::CreateRegister"),
                              MB_ICONWARNING);
        return false;
    }
    // Filled once and then put into the list twice; the two entries differ only in fNeu.
    tagRecModifyE2iData Register;
    Register.bArt = ncModifyArtRegister;
    Register.emdMemory = 0;
    tagRecModifyRegister& r = Register.recRegister;
    r.nParentHandle = m_nParentHandle;
    r.pParent = pZeile;
    r.sName = AnsiString("Zeilenregister:") + pszObjekt;
    r.eSizeType = eArt == eaaCodenummer ? 4 : 1; // the code number takes 4 bytes, a status bit 1
    r.nFunktionsNr = -1;
    r.fNeu = true;
    r.ePrioritaet = 3;
    r.nWert = 3;
    r.fSpeicherFlag1 = true;
    r.fSpeicherFlag4 = true;

    // The pair create, remove: the host removes before it creates, so the old register of the line
    // makes room for the new one; a line without a register yet has nothing to remove.
    std::list<tagRecModifyE2iData> lstEintraege{Register, Register};
    // Turns the second copy into the removal. Everything else must stay equal to the first entry,
    // including the new size type.
    lstEintraege.back().recRegister.fNeu = false;
    // The host receives the address of a local list, so it has to be finished with it when this
    // call returns; a posted message would arrive after the list is gone. Zero means the host
    // refused.
    return SendToHost(WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lstEintraege)) != 0;
}

void TKavFktZugangskontrolle::SetGlobalParameter()
{
    LOGFKT("TKavFktZugangskontrolle::SetGlobalParameter");
    // Emptying the map first lets this be called again without leftovers from an earlier call. The
    // group title, row 15, holds no value and is not entered.
    ClearGlobalParameterMap();
    for (const int nId : {nRowAnzeigeArt, nRowStatusByte, nRowText0Sprache1, nRowText1Sprache1, nRowText0Sprache2,
                          nRowText1Sprache2, nRowXPosition})
        InsertGlobalParameter(nId);
}

int TKavFktZugangskontrolle::GetQuickHelpIndexOffset() const
{
    LOGFKT("TKavFktZugangskontrolle::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

int TKavFktZugangskontrolle::GetTyp() const
{
    LOGFKT("TKavFktZugangskontrolle::GetTyp");
    return ncKavFktZugangskontrolle;
}

int TKavFktZugangskontrolle::ListStyle() const
{
    LOGFKT("TKavFktZugangskontrolle::ListStyle");
    return 1;
}

int TKavFktZugangskontrolle::GetIcon() const
{
    LOGFKT("TKavFktZugangskontrolle::GetIcon");
    return 0;
}

bool TKavFktZugangskontrolle::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TKavFktZugangskontrolle::AllowChild");
    return false;
}

void TKavFktZugangskontrolle::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktZugangskontrolle::Write");
    // Read before the base class writes its fields, so that the old side record can still be found
    // and replaced whatever the base does with Next.
    const int nAltNext = rDatensatz.Next;
    TFunktionBasisKav::Write(rDatensatz);
    // Stored through a signed byte; InitFromDB takes the low byte back, so the two must be changed
    // together.
    rDatensatz.Param9 = static_cast<std::int8_t>(m_eAnzeigeArt);
    rDatensatz.Param10 = static_cast<std::int8_t>(m_eStatusByte);
    rDatensatz.String4 = m_sText0Sprache1;
    rDatensatz.String5 = m_sText1Sprache1;
    if (TDatenStruktur* pNeben = ErneuereNebenDatensatz(rDatensatz, nAltNext)) {
        // The side record uses the same two fields for language 2 as the main record does for
        // language 1.
        pNeben->String4 = m_sText0Sprache2;
        pNeben->String5 = m_sText1Sprache2;
    }
}

bool TKavFktZugangskontrolle::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktZugangskontrolle::AllowDrop");
    return false;
}

void TKavFktZugangskontrolle::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktZugangskontrolle::Drop");
}

void TKavFktZugangskontrolle::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                              int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TKavFktZugangskontrolle::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    // A false result ends the build here, and none of the parameter rows below is added.
    if (!AddRowFunktionsparameter(pGrid, m_eGroupTitleState, bErsteZeileAnhaengen))
        return;
    // The number given with an entry is the enum value itself, which GridComboBoxChange casts
    // straight back, so the order of the entries is free.
    const std::list<TComboWert> lstArt = {TComboWert("Codenummer", eaaCodenummer, -1, -1, -1),
                                          TComboWert("Status-Byte", eaaStatusByte, -1, -1, -1)};
    AddRowComboBox(pGrid, "Anzeige", nRowAnzeigeArt, lstArt, m_eAnzeigeArt, 0, true);
    // The bit and its texts have rows only while a status bit is shown, which is why a change of
    // the display kind must rebuild the grid.
    if (m_eAnzeigeArt == eaaStatusByte) {
        const std::list<TComboWert> lstBits = {
            TComboWert(Ansi("Verschlüsselungsinfo"), esbVerschluesselungsinfo, -1, -1, -1),
            TComboWert("Leserichtung", esbLeserichtung, -1, -1, -1),
            TComboWert("Berechtigung", esbBerechtigung, -1, -1, -1),
            TComboWert("Fehlerstatus", esbFehlerstatus, -1, -1, -1)};
        AddRowComboBox(pGrid, "Anzuzeigendes Bit des Status-Byte", nRowStatusByte, lstBits, m_eStatusByte, 0, true);
        AddRowEditFeld(pGrid, Ansi("Abbildungstext für '0' (Sprache 1)"), nRowText0Sprache1, m_sText0Sprache1, 0, true,
                       m_nMaxXPosition);
        AddRowEditFeld(pGrid, Ansi("Abbildungstext für '0' (Sprache 2)"), nRowText0Sprache2, m_sText0Sprache2, 0, true,
                       m_nMaxXPosition);
        AddRowEditFeld(pGrid, Ansi("Abbildungstext für '1' (Sprache 1)"), nRowText1Sprache1, m_sText1Sprache1, 0, true,
                       m_nMaxXPosition);
        AddRowEditFeld(pGrid, Ansi("Abbildungstext für '1' (Sprache 2)"), nRowText1Sprache2, m_sText1Sprache2, 0, true,
                       m_nMaxXPosition);
    }
    AddRowSpinEdit(pGrid, Format("X-Position des Wertes (1..%d)", m_nMaxXPosition), nRowXPosition, m_nMaxXPosition, 1,
                   1, m_nXPositionDesWertes, 0, true);
}

void TKavFktZugangskontrolle::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktZugangskontrolle::InitFromDB");
    TFunktionBasisKav::InitFromDB(rDatensatz);
    m_eAnzeigeArt = static_cast<TEnumAnzeigeArt>(LOBYTE(rDatensatz.Param9));
    m_eStatusByte = static_cast<TEnumStatusByte>(LOBYTE(rDatensatz.Param10));
    // The texts are taken as stored and not derived from the bit through ModifyStatusByte, which
    // would overwrite texts the user has edited.
    m_sText0Sprache1 = rDatensatz.String4;
    m_sText1Sprache1 = rDatensatz.String5;
    if (const TDatenStruktur* pNeben = GetGeladenenNebenDatensatz(rDatensatz.Next)) {
        m_sText0Sprache2 = pNeben->String4;
        m_sText1Sprache2 = pNeben->String5;
    }
}

bool TKavFktZugangskontrolle::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TKavFktZugangskontrolle::Einfuegen");
    return EinfuegenEigenenTyp(mapDatensaetze);
}

bool TKavFktZugangskontrolle::GlobalParameterEnabled() const
{
    LOGFKT("TKavFktZugangskontrolle::GlobalParameterEnabled");
    return false;
}

int TKavFktZugangskontrolle::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle,
                                                  TDatenStruktur* pDatensatz, AnsiString& sMeldung)
{
    LOGFKT("TKavFktZugangskontrolle::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    // The id in the last argument ties the value to its mark in the parameter map, so it must
    // belong to the same value as the record field beside it.
    WriteParameter(pDatensatz->Param7, m_nXPositionDesWertes, nRowXPosition);
    WriteParameter(pDatensatz->Param9, m_eAnzeigeArt, nRowAnzeigeArt);
    WriteParameter(pDatensatz->Param10, m_eStatusByte, nRowStatusByte);
    WriteParameter(pDatensatz->String4, m_sText0Sprache1, nRowText0Sprache1);
    WriteParameter(pDatensatz->String5, m_sText1Sprache1, nRowText1Sprache1);

    // The target's side record: the record below the target that its Next names. The filtered copy
    // writes its change back into the table when it is deleted.
    std::unique_ptr<TDatenManager<TDatenStruktur>> pKinder = KinderDesZiels(*pTabelle, *pDatensatz);
    if (!pKinder)
        return -9;
    TDatenStruktur* pNeben = ErsterNebenDatensatz(*pKinder, pDatensatz->Next);
    if (pNeben == nullptr)
        return FehlenderNebenDatensatz(*pDatensatz, 1, sMeldung);
    // pNeben was found through the filtered copy, so it may be used only while pKinder lives.
    WriteParameter(pNeben->String4, m_sText0Sprache2, nRowText0Sprache2);
    WriteParameter(pNeben->String5, m_sText1Sprache2, nRowText1Sprache2);
    sMeldung = "";
    return 4;
}

void TKavFktZugangskontrolle::SetDefaultFunctionValues()
{
    LOGFKT("TKavFktZugangskontrolle::SetDefaultFunctionValues");
    m_eAnzeigeArt = eaaCodenummer;
    m_eStatusByte = esbBerechtigung;
    m_eFktDrueckenDesDrehknopfes = efdKeineFunktion;
    // Sets the texts even though the code number is shown first. A fresh object stands at column
    // 18, where "Nicht akzeptiert" would need 16 + 18 = 34, so the column moves down to 6.
    ModifyStatusByte(esbBerechtigung);
    m_nMaxXPosition = 22;
}

// --- Grid handlers ----------------------------------------------------------------------------------

AnsiString* TKavFktZugangskontrolle::TextVonZeile(int nRowId)
{
    LOGFKT("TKavFktZugangskontrolle::TextVonZeile");
    switch (nRowId) {
    case nRowText0Sprache1:
        return &m_sText0Sprache1;
    case nRowText1Sprache1:
        return &m_sText1Sprache1;
    case nRowText0Sprache2:
        return &m_sText0Sprache2;
    case nRowText1Sprache2:
        return &m_sText1Sprache2;
    default:
        return nullptr;
    }
}

void TKavFktZugangskontrolle::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktZugangskontrolle::GridComboBoxChange");
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    int nWert = -1;
    if (pCombo == nullptr || !pCombo->ItemValue(nWert))
        return;
    TGridAenderung Aenderung;
    // Choosing the bit that is already stored does nothing; otherwise it would reset edited texts
    // to the defaults.
    if (Cell.nRowId == nRowStatusByte && nWert != m_eStatusByte) {
        const auto eBit = static_cast<TEnumStatusByte>(nWert);
        ModifyStatusByte(eBit);
        m_eStatusByte = eBit;
        m_bGeaendert = true;
        Aenderung.bWrite = true;
        // The rebuild is needed because the new bit also changes the text rows and perhaps the
        // column row.
        Aenderung.bAnsicht = true;
    } else if (Cell.nRowId == nRowAnzeigeArt && nWert != m_eAnzeigeArt) {
        const auto eArt = static_cast<TEnumAnzeigeArt>(nWert);
        if (ModifyAnzeigeArt(eArt)) {
            // Stored only after success, so a refusal leaves the old kind in the member and
            // nothing is written.
            m_eAnzeigeArt = eArt;
            m_bGeaendert = true;
            Aenderung.bWrite = true;
        }
        // Also after a refusal: the grid shows the stored kind again.
        Aenderung.bAnsicht = true;
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktZugangskontrolle::GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktZugangskontrolle::GridEditChange");
    const auto* pEdit = dynamic_cast<const TDrawGridSEEdit*>(pSender);
    if (pEdit == nullptr)
        return;
    TGridAenderung Aenderung;
    AnsiString* pText = TextVonZeile(Cell.nRowId);
    // A display text is at most one line long, whatever the editor let through.
    const AnsiString sNeu = pEdit->Text().SubString(1, m_nMaxXPosition);
    // TextVonZeile gives null for a row that is not one of the four texts, and such a row changes
    // nothing. No rebuild is asked for, as only the edited cell differs.
    if (pText != nullptr && sNeu != *pText) {
        *pText = sNeu;
        m_bGeaendert = true;
        Aenderung.bWrite = true;
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktZugangskontrolle::GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktZugangskontrolle::GridSpinEditChange");
    auto* pSpin = dynamic_cast<TNobSpinEdit*>(pSender);
    if (pSpin == nullptr || Cell.nRowId != nRowXPosition)
        return;
    TGridAenderung Aenderung;
    // The pending flag and the change record are handed over to be filled in. When the value is
    // not taken, the editor is set back to the stored column, so the display and the member agree.
    if (!UebernimmXPosition(pSpin->Value(), m_bGeaendert, Aenderung))
        pSpin->SetValue(m_nXPositionDesWertes);
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktZugangskontrolle::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& /*Cell*/, int /*nCol*/,
                                           int /*nRow*/)
{
    LOGFKT("TKavFktZugangskontrolle::GridExitCell");
    // A pending refresh of the other windows goes out first, then the resources' change.
    if (GetAktualisiereAndere())
    {
        // Cleared before the message is posted, so one request leads to one refresh and the next
        // cell exit does not repeat it.
        SetAktualisiereAndere(false);
        PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
    }
    ZelleVerlassen(pGrid, pSender, m_bGeaendert);
}

void TKavFktZugangskontrolle::GridGroupTitleClick(TObject* /*pSender*/, TCell& Cell, int nCol, int nRow,
                                                  int /*nState*/)
{
    LOGFKT("TKavFktZugangskontrolle::GridGroupTitleClick");
    if (Cell.nRowId == nRowGruppe)
        KlappeGruppe(m_eGroupTitleState, nCol, nRow);
}

void TKavFktZugangskontrolle::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktZugangskontrolle::GridEllipseClick");
}

void TKavFktZugangskontrolle::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                       int /*nRow*/)
{
    LOGFKT("TKavFktZugangskontrolle::GridExit");
}

void TKavFktZugangskontrolle::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                                   int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktZugangskontrolle::GridSpinEditOverflow");
}

void TKavFktZugangskontrolle::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                                    int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktZugangskontrolle::GridSpinEditUnderflow");
}

// --- Objects ----------------------------------------------------------------------------------------

bool TKavFktZugangskontrolle::CreateObjects()
{
    LOGFKT("TKavFktZugangskontrolle::CreateObjects");
    TDataBasis* pZeile = GetZeileFuerObjekte(pszQuelle, "TKavFktZugangskontrolle::CreateObjects", __LINE__);
    if (pZeile == nullptr)
        return false;
    // The register comes first, and a refusal ends the method before the object is requested. It
    // is built for the stored display kind, so that kind must be set beforehand, by
    // SetDefaultFunctionValues or InitFromDB for instance.
    if (!CreateRegister(m_eAnzeigeArt)) {
        _ShowDetailMessageBox(AnsiString("Fehler: Register konnte nicht erstellt werden."), AnsiString("Fehler"),
                              AnsiString(), AnsiString(pszQuelle), IntToStr(__LINE__),
                              AnsiString("TKavFktZugangskontrolle::CreateObjects"), MB_ICONWARNING);
        return false;
    }

    // 4 bytes, without the transmit flag.
    std::list<tagRecModifyE2iData> lstEintraege = {ObjektEintrag(pZeile, pszObjekt, 11, 40, -10, false)};
    return SendeEintraege(lstEintraege, this);
}

} // namespace NobexKavFkt
