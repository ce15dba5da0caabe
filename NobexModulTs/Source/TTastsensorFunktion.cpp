/*
 * Keeps the parameters of one push-button sensor module, shows them in the property grid and keeps
 * the host's alarm object in line with them. A grid edit arrives in GridComboBoxChange or
 * GridExitCell, is put into the member, and where objects depend on it the host is asked first and
 * the old value restored on refusal. The handler then collects flags in a TFolge, and Folge writes
 * the record and posts the refreshes. The rocker code and the key count describe the same thing,
 * and Write makes the key count follow the rockers.
 */
#include "TTastsensorFunktion.h"

#include <list>

#include "NobexLogFkt.h"
#include "TCell.h"
#include "TComboBox.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TNobSpinEdit.h"
#include "TsTexte.h"

namespace NobexModulTs {

using namespace NobexBasic;

// The key count starts at -1 while the rocker code already stands for four rockers. The two agree
// only after a setter, a load or the first Write has run.
TTastsensorFunktion::TTastsensorFunktion(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                         int nHandle, bool bExtern)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle), m_bExtern(bExtern)
{
    LOGFKT("TTastsensorFunktion::TTastsensorFunktion");
}

TTastsensorFunktion::~TTastsensorFunktion()
{
    LOGFKT("TTastsensorFunktion::~TTastsensorFunktion");
}

int TTastsensorFunktion::GetQuickHelpIndexOffset() const
{
    LOGFKT("TTastsensorFunktion::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

AnsiString TTastsensorFunktion::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TTastsensorFunktion::GetName");
    return TDataBasis::GetName(m_bExtern);
}

int TTastsensorFunktion::GetTyp() const
{
    LOGFKT("TTastsensorFunktion::GetTyp");
    return m_bExtern ? ncTypExtern : ncTyp;
}

int TTastsensorFunktion::ListStyle() const
{
    LOGFKT("TTastsensorFunktion::ListStyle");
    return 1;
}

int TTastsensorFunktion::GetIcon() const
{
    LOGFKT("TTastsensorFunktion::GetIcon");
    return 59;
}

bool TTastsensorFunktion::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TTastsensorFunktion::AllowChild");
    return false;
}

bool TTastsensorFunktion::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TTastsensorFunktion::AllowDrop");
    return false;
}

void TTastsensorFunktion::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TTastsensorFunktion::Drop");
}

bool TTastsensorFunktion::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TTastsensorFunktion::Einfuegen");
    return TDataBasis::Einfuegen(mapDatensaetze);
}

// Changes the object as well as the record, because the key count is recalculated on the way. The
// rocker code has no slot of its own; it survives only as the key count in Param6, from which
// InitFromDB derives it again. Code 3 is stored as 8 keys and comes back as 8 / 2 - 1 = 3.
void TTastsensorFunktion::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastsensorFunktion::Write");
    TDataBasis::Write(rDatensatz);
    // The number of keys always follows the number of rockers in the record.
    m_nAnzahlTasten = GetAnzahlTastenFromWippen(m_eAnzahlWippen);
    rDatensatz.Param3 = m_eDatenformat;
    rDatensatz.Param4 = m_nWert;
    rDatensatz.Param5 = m_eLeuchtdauer;
    rDatensatz.Param6 = m_nAnzahlTasten;
    rDatensatz.Bool3 = m_bAlarmfunktion != 0;
    rDatensatz.Bool4 = m_bSchaltwert != 0;
    rDatensatz.Bool5 = m_bWertZuruecksetzen != 0;
    rDatensatz.Bool6 = m_bBetriebsLed != 0;
    rDatensatz.String2 = m_sZusatzText;
}

void TTastsensorFunktion::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastsensorFunktion::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    // Only the low byte of the parameter is kept, because the field is a signed 8-bit value. A low
    // byte above 127 would come out negative.
    m_eDatenformat = static_cast<std::int8_t>(rDatensatz.Param3 & 0xFF);
    m_nWert = rDatensatz.Param4;
    m_eLeuchtdauer = static_cast<std::int8_t>(rDatensatz.Param5 & 0xFF);
    m_nAnzahlTasten = rDatensatz.Param6;
    m_bAlarmfunktion = rDatensatz.Bool3 ? 1 : 0;
    m_bSchaltwert = rDatensatz.Bool4 ? 1 : 0;
    m_bWertZuruecksetzen = rDatensatz.Bool5 ? 1 : 0;
    m_bBetriebsLed = rDatensatz.Bool6 ? 1 : 0;
    m_sZusatzText = rDatensatz.String2;
    // The key count above is taken as stored, but the rocker code is always a valid one. With
    // Param6 = 0 the object holds 0 keys and rocker code 0 until the next Write turns the count
    // into 2.
    m_eAnzahlWippen = static_cast<std::int8_t>(GetWippenFromAnzahlTasten(rDatensatz.Param6));
}

bool TTastsensorFunktion::DatenAbgleich(bool /*bParameter1*/, bool /*bParameter2*/)
{
    LOGFKT("TTastsensorFunktion::DatenAbgleich");
    return FrageStandardName();
}

// --- Rockers and keys -------------------------------------------------------------------------------

int TTastsensorFunktion::GetAnzahlTastenFromWippen(int eAnzahlWippen) const
{
    LOGFKT("TTastsensorFunktion::GetAnzahlTastenFromWippen");
    // The result -1 is the marker for an unknown code; SetAnzahlTastenFromWippen relies on it
    // being no positive number.
    if (eAnzahlWippen < eawEineWippe || eAnzahlWippen > eawVierWippen)
        return -1;
    // The code is one less than the number of rockers, and each rocker covers two keys: code 0
    // gives 2 keys, code 1 gives 4 and code 3 gives 8.
    return 2 * (eAnzahlWippen + 1);
}

void TTastsensorFunktion::SetAnzahlTastenFromWippen(int eAnzahlWippen)
{
    LOGFKT("TTastsensorFunktion::SetAnzahlTastenFromWippen");
    const int nTasten = GetAnzahlTastenFromWippen(eAnzahlWippen);
    if (nTasten > 0)
        m_nAnzahlTasten = nTasten;
}

int TTastsensorFunktion::GetWippenFromAnzahlTasten(int nAnzahlTasten) const
{
    LOGFKT("TTastsensorFunktion::GetWippenFromAnzahlTasten");
    switch (nAnzahlTasten) {
    case 2:
    case 4:
    case 6:
    case 8:
        // Inverse of GetAnzahlTastenFromWippen: 6 keys give 6 / 2 - 1 = 2, the code for three
        // rockers.
        return nAnzahlTasten / 2 - 1;
    default:
        return eawEineWippe;
    }
}

void TTastsensorFunktion::SetWippenFromAnzahlTasten(int nAnzahlTasten)
{
    LOGFKT("TTastsensorFunktion::SetWippenFromAnzahlTasten");
    // The count is tested here as well because GetWippenFromAnzahlTasten answers 0 both for 2 keys
    // and for an unknown count. Without the test, an unknown count would silently select one
    // rocker.
    if (nAnzahlTasten == 2 || nAnzahlTasten == 4 || nAnzahlTasten == 6 || nAnzahlTasten == 8)
        m_eAnzahlWippen = static_cast<std::int8_t>(GetWippenFromAnzahlTasten(nAnzahlTasten));
}

void TTastsensorFunktion::SetAnzahlTasten(int nAnzahlTasten)
{
    LOGFKT("TTastsensorFunktion::SetAnzahlTasten");
    // An equal count returns before the rocker code is touched, so calling this again does not
    // bring a differing code back in line.
    if (nAnzahlTasten == m_nAnzahlTasten)
        return;
    m_nAnzahlTasten = nAnzahlTasten;
    // A count outside the table is kept but gives one rocker. After SetAnzahlTasten(5) the object
    // reports 5 keys with code 0, and the next Write replaces the 5 by 2.
    m_eAnzahlWippen = static_cast<std::int8_t>(GetWippenFromAnzahlTasten(nAnzahlTasten));
}

bool TTastsensorFunktion::Wippe3IsPresent() const
{
    // This answer only removes the choice from the grid list. The conversions still know three
    // rockers, so a record with 6 keys loads as code 2.
    LOGFKT("TTastsensorFunktion::Wippe3IsPresent");
    return false;
}

// --- Communication objects --------------------------------------------------------------------------

bool TTastsensorFunktion::CreateObjects()
{
    LOGFKT("TTastsensorFunktion::CreateObjects");
    return ModifyAlarmmeldungObjekt(false, false);
}

bool TTastsensorFunktion::DeleteObjects()
{
    LOGFKT("TTastsensorFunktion::DeleteObjects");
    return ModifyAlarmmeldungObjekt(true, false);
}

// Changing the object means deleting and creating it anew, never altering it in place. If it
// exists and the alarm is on, the list holds a deletion and then a creation; if only one of the
// two is true, it holds that one request; if neither, it stays empty. The members must already
// carry the new values when this is called, because the alarm flag and the data format are read
// from them.
bool TTastsensorFunktion::ModifyAlarmmeldungObjekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TTastsensorFunktion::ModifyAlarmmeldungObjekt");
    // Builds the part shared by both requests; bNeu tells the host whether to create or delete.
    // The function name and the object type are filled in afterwards for the creation only.
    auto Anfrage = [&](bool bNeu) {
        tagRecModifyE2iData e;
        e.bArt = ncModifyArtObjekt;
        e.emdMemory = 0;
        tagRecModifyObject& o = e.recObjekt;
        o.nParentHandle = m_nHandle;
        o.pParent = this;
        o.pObjekt = nullptr;
        o.wEtsObjektNr = static_cast<std::int16_t>(0xFFFF);  // no entry of the host's table
        o.nFunktion = -1;
        o.nPosOffset = -1000;
        o.sName = GetTsText(12141);
        o.eIdentifier = ncAlarmObjektNr;
        o.fUebertragen = true;
        o.fKommunikation = true;
        o.fLesen = false;
        o.fSchreiben = true;
        o.fAktualisieren = false;
        o.fStatusabfrage = false;
        o.fNeu = bNeu;
        o.fAbfrage = bAbfrage;
        return e;
    };

    std::list<tagRecModifyE2iData> lstAnfragen;
    // The host is asked for the object by its number and this node's handle; any result other than
    // 0 counts as found. The deletion goes in first, so the number is free before the new object
    // claims it.
    if (SendToHost(WM_USER_FINDOBJECT, ncAlarmObjektNr, m_nHandle) != 0)
        lstAnfragen.push_back(Anfrage(false));
    if (!bLoeschen && m_bAlarmfunktion != 0) {
        tagRecModifyE2iData Neu = Anfrage(true);
        // The text and the object type are chosen as a pair from the data format, so the object
        // always matches the telegram the user picked. This is why a change of format has to go
        // through this method too.
        if (m_eDatenformat == edfWertetelegramm1Byte) {
            Neu.recObjekt.sFunktionsName = GetTsText(12103);
            Neu.recObjekt.eObjektTyp = 8;
        } else {
            Neu.recObjekt.sFunktionsName = GetTsText(12102);
            Neu.recObjekt.eObjektTyp = 1;
        }
        lstAnfragen.push_back(Neu);
    }
    // Nothing to delete and nothing to create counts as success, and neither the modify message
    // nor the tree sort is sent.
    if (lstAnfragen.empty())
        return true;
    // The message carries the address of a local list, which is valid only until this method
    // returns. It must therefore be sent and answered at once and must not be posted.
    if (SendToHost(WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lstAnfragen)) == 0)
        return false;
    // The pointer is turned into TDataBasis* before it becomes a number, because the class has two
    // bases and the receiver can only cast back to the type that was put in. The message is
    // handled later, so the node has to exist until then.
    PostToHost(WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(static_cast<TDataBasis*>(this)));
    return true;
}

bool TTastsensorFunktion::CallModifyTastsensorFunktion()
{
    LOGFKT("TTastsensorFunktion::CallModifyTastsensorFunktion");
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = 65;
    Anfrage.pObject = this;
    // Half the key count is the number of rockers, not the code: code 3 gives 8 / 2 = 4. The
    // caller must have set m_eAnzahlWippen to the wanted code beforehand.
    Anfrage.nValue1 = GetAnzahlTastenFromWippen(m_eAnzahlWippen) / 2;
    return SendToHost(WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)) != 0;
}

// --- Property grid ----------------------------------------------------------------------------------

void TTastsensorFunktion::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                          int nSpalte, int nZeile)
{
    LOGFKT("TTastsensorFunktion::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(2);
    // The handlers capture this as a plain pointer. The node must therefore live as long as the
    // grid can call them, or until another node binds its own.
    pGrid->OnComboChange = [this](TObject* p, TCell& c, int nCol, int nRow) { GridComboBoxChange(p, c, nCol, nRow); };
    pGrid->OnEditChange = [this](TObject* p, TCell& c, int nCol, int nRow) { GridEditChange(p, c, nCol, nRow); };
    pGrid->OnEllipsisClick = [this](TObject* p, TCell& c, int nCol, int nRow) { GridEllipseClick(p, c, nCol, nRow); };
    pGrid->OnExit = [this](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow) { GridExit(g, p, c, nCol, nRow); };
    pGrid->OnExitCell = [this](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow) {
        GridExitCell(g, p, c, nCol, nRow);
    };
    pGrid->OnSpinChange = [this](TObject* p, TCell& c, int nCol, int nRow) { GridSpinEditChange(p, c, nCol, nRow); };
    pGrid->OnSpinOverflow = [this](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow, double d) {
        GridSpinEditOverflow(g, p, c, nCol, nRow, d);
    };
    pGrid->OnSpinUnderflow = [this](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow, double d) {
        GridSpinEditUnderflow(g, p, c, nCol, nRow, d);
    };

    // Only this first row follows bErsteZeileAnhaengen; the rows after it pass true. The number
    // after the label is the row id by which the handlers recognise the row, independent of its
    // place in the grid.
    AddRowEditFeld(pGrid, GetTsText(12193), 8, m_sName, 0, bErsteZeileAnhaengen, 0);
    if (m_bExtern) {
        std::list<TComboWert> lstWippen{{AnsiString("1"), eawEineWippe}, {AnsiString("2"), eawZweiWippen}};
        if (Wippe3IsPresent())
            lstWippen.emplace_back(AnsiString("3"), eawDreiWippen);
        lstWippen.emplace_back(AnsiString("4"), eawVierWippen);
        AddRowComboBox(pGrid, GetTsText(12188), 7, lstWippen, m_eAnzahlWippen, 0, true);
        AddRowComboBoxEnable(pGrid, GetTsText(12006), 0, m_bAlarmfunktion, 0, true);
        // These rows describe the alarm message and exist only while it is on. The format then
        // picks either the switch value row or the value row, so an edit of row 0 or 1 needs the
        // whole view rebuilt.
        if (m_bAlarmfunktion != 0) {
            AddRowComboBox(pGrid, GetTsText(12007), 1,
                           {{GetTsText(12076), edfSchalttelegramm1Bit}, {GetTsText(12085), edfWertetelegramm1Byte}},
                           m_eDatenformat, 0, true);
            if (m_eDatenformat == edfSchalttelegramm1Bit)
                AddRowComboBoxOn(pGrid, GetTsText(12032), 2, m_bSchaltwert, 0, true);
            if (m_eDatenformat == edfWertetelegramm1Byte) {
                // With the reset enabled, the label changes and the lower limit rises from 0 to 1.
                // GridComboBoxChange keeps to the same rule by replacing a stored 0 when the reset
                // is switched on.
                const bool bAbEins = m_bWertZuruecksetzen != 0;
                AddRowSpinEdit(pGrid, GetTsText(bAbEins ? 12140 : 12046), 3, 255, bAbEins ? 1 : 0, 1, m_nWert, 0, true);
            }
            AddRowComboBoxYes(pGrid, GetTsText(12052), 4, m_bWertZuruecksetzen, 0, true);
        }
        AddRowComboBoxOn(pGrid, GetTsText(12014), 5, m_bBetriebsLed, 0, true);
    }
    AddRowComboBox(pGrid, GetTsText(12013), 6,
                   {{GetTsText(12146), eld1s}, {GetTsText(12149), eld2s}, {GetTsText(12151), eld3s}}, m_eLeuchtdauer, 0,
                   true);
    // One coordinate of 0 or more is enough to ask for a cell; with both negative the selection is
    // left alone. The request is posted, so it is handled after the grid has been built.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

// The record is written before any message goes out, so a receiver that reads it finds the new
// values. The posts keep their order in the queue, whichever flags are set.
void TTastsensorFunktion::Folge(const TFolge& f, int nCol, int nRow)
{
    LOGFKT("TTastsensorFunktion::Folge");
    if (f.bSchreiben)
        SchreibeEigenenDatensatz();
    if (f.bAbgleich)
        PostToHost(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nCol), nRow);
    if (f.bAnsicht)
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
    if (f.bAndere)
        PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
    if (f.bTreeNames)
        PostToHost(WM_USER_UPDATETREENAMES, 0, 0);
    if (f.bPreview)
        PostToHost(WM_USER_PREVIEWMESSAGE, 0, 0);
}

void TTastsensorFunktion::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTastsensorFunktion::GridComboBoxChange");
    int nNeu = -1;
    // The first switch only fetches the new value, in the way the row's list provides it; the
    // second applies it. A new list row needs an entry in both, since an unknown id returns here.
    switch (Cell.nRowId) {
    case 0: case 2: case 4: case 5: { // two-choice rows: the choice's position is the value
        const auto* pCombo = dynamic_cast<const TComboBox*>(pSender);
        if (pCombo == nullptr || pCombo->ItemIndex() < 0)
            return;
        nNeu = pCombo->ItemIndex();
        break;
    }
    case 1: case 6: case 7: {
        const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
        // These lists carry a value beside each text, and that value is used instead of the
        // position. In the rocker list, which leaves out three, the entry "4" is at position 2 but
        // has code 3.
        if (pCombo == nullptr || !pCombo->ItemValue(nNeu))
            return;
        break;
    }
    default:
        return;
    }

    TFolge f;
    switch (Cell.nRowId) {
    case 0:
    case 1: {
        std::int8_t& rFeld = Cell.nRowId == 0 ? m_bAlarmfunktion : m_eDatenformat;
        const std::int8_t nAlt = rFeld;
        if (nAlt == nNeu)
            return;
        // The field is set before the host is asked because ModifyAlarmmeldungObjekt builds its
        // requests from the members. The old value is kept in nAlt for the case of a refusal.
        rFeld = static_cast<std::int8_t>(nNeu);
        if (ModifyAlarmmeldungObjekt(false, true)) {
            f.bSchreiben = f.bAbgleich = f.bAnsicht = true;
        } else {
            // After a refusal the record is not written. The view is still refreshed, because the
            // list on screen shows the rejected choice.
            rFeld = nAlt;
            f.bAnsicht = true;
        }
        break;
    }
    case 2:
    case 5:
    case 6: {
        // None of these three fields affects an object or the set of rows, so there is no question
        // to the host and no rebuild of this view, only the record and the other views.
        std::int8_t& rFeld = Cell.nRowId == 2 ? m_bSchaltwert : (Cell.nRowId == 5 ? m_bBetriebsLed : m_eLeuchtdauer);
        if (rFeld == nNeu)
            return;
        rFeld = static_cast<std::int8_t>(nNeu);
        f.bSchreiben = f.bAndere = true;
        break;
    }
    case 4:
        if (m_bWertZuruecksetzen == nNeu)
            return;
        m_bWertZuruecksetzen = static_cast<std::int8_t>(nNeu);
        // A reset value needs a value of 1 or more.
        if (m_bWertZuruecksetzen != 0 && m_nWert == 0)
            m_nWert = 255;
        // The view is rebuilt because the label and lower limit of the value row depend on this
        // choice, and the value itself may just have changed.
        f.bSchreiben = f.bAnsicht = true;
        break;
    case 7: {
        const std::int8_t nAlt = m_eAnzahlWippen;
        if (nAlt == nNeu)
            return;
        // The new code must be in the member before the call, which reads it from there. On
        // refusal it is put back; the key count has not been touched by then and needs no
        // restoring.
        m_eAnzahlWippen = static_cast<std::int8_t>(nNeu);
        if (CallModifyTastsensorFunktion()) {
            // The host may have set a smaller number of rockers while it worked.
            SetAnzahlTastenFromWippen(m_eAnzahlWippen);
            f.bSchreiben = f.bAbgleich = f.bAnsicht = f.bPreview = true;
        } else {
            m_eAnzahlWippen = nAlt;
            f.bAnsicht = f.bPreview = true;
        }
        break;
    }
    default:
        return;
    }
    Folge(f, nCol, nRow);
}

// Takes over the name (row 8) and the value (row 3) once the user leaves the cell. An unchanged
// entry returns early, so merely moving through the grid writes no record. The value needs no
// request to the host, since the alarm object is built without it; a new name also refreshes the
// tree.
void TTastsensorFunktion::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTastsensorFunktion::GridExitCell");
    if (pGrid == nullptr || pSender == nullptr)
        return;
    TFolge f;
    if (Cell.nRowId == 8) {
        const auto* pEdit = dynamic_cast<const TDrawGridSEEdit*>(pSender);
        if (pEdit == nullptr || pEdit->Text() == m_sName)
            return;
        SetName(pEdit->Text());
        f.bSchreiben = f.bAndere = f.bTreeNames = true;
    } else if (Cell.nRowId == 3) {
        const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pSender);
        if (pSpin == nullptr || pSpin->Value() == m_nWert)
            return;
        m_nWert = pSpin->Value();
        f.bSchreiben = f.bAndere = true;
    } else {
        return;
    }
    Folge(f, nCol, nRow);
}

// This and the other empty handlers are bound by BuildInfoWindow but take nothing over. Text and
// numbers are accepted as a whole in GridExitCell, so half-typed entries never reach the members.
void TTastsensorFunktion::GridEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TTastsensorFunktion::GridEditChange");
}

void TTastsensorFunktion::GridEllipseClick(TObject*, TCell&, int, int)
{
    LOGFKT("TTastsensorFunktion::GridEllipseClick");
}

void TTastsensorFunktion::GridExit(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TTastsensorFunktion::GridExit");
}

void TTastsensorFunktion::GridSpinEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TTastsensorFunktion::GridSpinEditChange");
}

void TTastsensorFunktion::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TTastsensorFunktion::GridSpinEditOverflow");
}

void TTastsensorFunktion::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TTastsensorFunktion::GridSpinEditUnderflow");
}

} // namespace NobexModulTs
