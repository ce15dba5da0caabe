/*
 * Keeps the lock settings of a push-button sensor in its record and lets the user edit them in the
 * property grid, with the host's lock object following the chosen behaviour. A combo change
 * reaches GridComboBoxChange, which alters one field, writes the record and posts a refresh. A
 * change of the lock behaviour goes through ModifySperrObjekt first, and a refusal there restores
 * the old value before anything is written. BuildInfoWindow and the change handler share the row
 * ids, so these must be changed in both places together. Loading and pasting both fill the fields
 * through LeseParameter.
 */
#include "TTsSperrverhalten.h"

#include <list>
#include <memory>

#include "BasisTexte.h"
#include "E_DataBasis.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCell.h"
#include "TComboBox.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TsGridEreignisse.h"
#include "TsTexte.h"

namespace NobexModulTs {

using namespace NobexBasic;

// The number of keys is taken over unchecked; BuildInfoWindow is where an unsuitable number leads
// to an empty grid.
TTsSperrverhalten::TTsSperrverhalten(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                     int nAnzahlTasten, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle), m_nAnzahlTasten(nAnzahlTasten)
{
    LOGFKT("TTsSperrverhalten::TTsSperrverhalten");
    m_nHelpOffset = 1025;
}

TTsSperrverhalten::~TTsSperrverhalten()
{
    LOGFKT("TTsSperrverhalten::~TTsSperrverhalten");
}

int TTsSperrverhalten::GetQuickHelpIndexOffset() const
{
    LOGFKT("TTsSperrverhalten::GetQuickHelpIndexOffset");
    return m_nHelpOffset;
}

AnsiString TTsSperrverhalten::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TTsSperrverhalten::GetName");
    return TDataBasis::GetName(false);
}

int TTsSperrverhalten::GetTyp() const
{
    LOGFKT("TTsSperrverhalten::GetTyp");
    return ncKavTsSperrverhalten;
}

int TTsSperrverhalten::ListStyle() const
{
    LOGFKT("TTsSperrverhalten::ListStyle");
    return 1;
}

int TTsSperrverhalten::GetIcon() const
{
    LOGFKT("TTsSperrverhalten::GetIcon");
    // The behaviour code can come unchecked from a record, so codes outside 0 to 3 are possible
    // here and get -1.
    return m_eSperrverhalten >= esvEinzelneWippe && m_eSperrverhalten <= esvWieWippe ? 60 : -1;
}

bool TTsSperrverhalten::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TTsSperrverhalten::AllowChild");
    return false;
}

void TTsSperrverhalten::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTsSperrverhalten::Write");
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param3 = m_eSperrverhalten;
    rDatensatz.Param4 = m_eVerhaltenWieWippe;
    // Polarity is stored as a flag: code 0 becomes false, any other code true. LeseParameter turns
    // it back into 0 or 1.
    rDatensatz.Bool3 = m_ePolaritaet != 0;
    rDatensatz.Bool4 = m_abWippeGesperrt[0];
    rDatensatz.Bool5 = m_abWippeGesperrt[1];
    rDatensatz.Bool6 = m_abWippeGesperrt[2];
    rDatensatz.Bool7 = m_abWippeGesperrt[3];
}

void TTsSperrverhalten::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTsSperrverhalten::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    LeseParameter(rDatensatz);
}

void TTsSperrverhalten::LeseParameter(const TDatenStruktur& rDatensatz)
{
    LOGFKT("TTsSperrverhalten::LeseParameter");
    // Only the low byte counts and it is read as signed: 3 stays 3, while 255 becomes -1. No range
    // check follows.
    m_eSperrverhalten = static_cast<std::int8_t>(rDatensatz.Param3 & 0xFF);
    m_eVerhaltenWieWippe = static_cast<std::int8_t>(rDatensatz.Param4 & 0xFF);
    m_ePolaritaet = rDatensatz.Bool3 ? 1 : 0;
    // The order must match Write: Bool4 belongs to rocker 1 at index 0, Bool7 to rocker 4 at index
    // 3.
    m_abWippeGesperrt = {rDatensatz.Bool4, rDatensatz.Bool5, rDatensatz.Bool6, rDatensatz.Bool7};
}

bool TTsSperrverhalten::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TTsSperrverhalten::DatenAbgleich");
    // The base class's answer is dropped; the result depends on the default name alone.
    TDataBasis::DatenAbgleich(bParameter1, bParameter2);
    return FrageStandardName();
}

bool TTsSperrverhalten::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TTsSperrverhalten::AllowDrop");
    return false;
}

void TTsSperrverhalten::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TTsSperrverhalten::Drop");
}

bool TTsSperrverhalten::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TTsSperrverhalten::Einfuegen");
    return TDataBasis::Einfuegen(mapDatensaetze);
}

bool TTsSperrverhalten::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TTsSperrverhalten::Paste");
    // The source record is copied before the base class pastes, so the parameters come from the
    // table as it was before that call. They are taken over even when the base class reports
    // failure.
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TDataBasis::Paste(pTabelle, sText);
    LeseParameter(Quelle);
    return bErgebnis;
}

// --- Lock object ------------------------------------------------------------------------------------

bool TTsSperrverhalten::CreateObjects()
{
    LOGFKT("TTsSperrverhalten::CreateObjects");
    return ModifySperrObjekt(false, false);
}

bool TTsSperrverhalten::DeleteObjects()
{
    LOGFKT("TTsSperrverhalten::DeleteObjects");
    return ModifySperrObjekt(true, false);
}

bool TTsSperrverhalten::ModifySperrObjekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TTsSperrverhalten::ModifySperrObjekt");
    // The variant is derived from the current field, so a new behaviour must be stored before this
    // is called. Behaviour 0 gives variant 1, behaviour 2 gives 0, and bLoeschen gives 0 whatever
    // the behaviour is.
    const int nVariante = !bLoeschen && m_eSperrverhalten != esvNichtGesperrt ? 1 : 0;
    return CallModifyDonToMultiTypeObject(nVariante, ncDonSperrObjekt, 1, bAbfrage);
}

void TTsSperrverhalten::SetTastenanzahl(int nAnzahlTasten)
{
    LOGFKT("TTsSperrverhalten::SetTastenanzahl");
    if (nAnzahlTasten >= 0)
        m_nAnzahlTasten = nAnzahlTasten;
}

bool TTsSperrverhalten::GetWippeGesperrt(int nWippe) const
{
    LOGFKT("TTsSperrverhalten::GetWippeGesperrt");
    // The range test stands first because it guards the array index; rocker 4 reads index 3.
    return nWippe >= 1 && nWippe <= 4 && m_abWippeGesperrt[nWippe - 1];
}

void TTsSperrverhalten::SetWippeGesperrt(int nWippe, bool bGesperrt)
{
    LOGFKT("TTsSperrverhalten::SetWippeGesperrt");
    if (nWippe >= 1 && nWippe <= 4)
        m_abWippeGesperrt[nWippe - 1] = bGesperrt;
}

// --- Property grid ----------------------------------------------------------------------------------
//
// Rows in this order:  1 "Sperrverhalten" (always; fills the grid's last row)
//                      2 to 5 "Wippe n gesperrt?" (behaviour 0, one per rocker)
//                      6 "Verhalten wie Wippe" (behaviour 3)
//                      0 "Polarität Sperrobjekt" (behaviour not 2)

void TTsSperrverhalten::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool /*bErsteZeileAnhaengen*/,
                                        int nSpalte, int nZeile)
{
    LOGFKT("TTsSperrverhalten::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(2);
    // Columns and handlers are set before the rocker count is tested, so they are in place even
    // when no row follows.
    BindeGridEreignisse(pGrid, this);
    // An odd last key forms no rocker: 7 keys give 3 rockers, 1 key gives 0 and thus no rows.
    const int nWippen = m_nAnzahlTasten / 2;
    if (nWippen < 1 || nWippen > 4)
        return;

    std::list<TComboWert> lstVerhalten = {{Ansi("Einzelne Wippe gesperrt"), esvEinzelneWippe},
                                          {Ansi("Tastsensor gesperrt"), esvTastsensorGesperrt},
                                          {Ansi("Tastsensor nicht gesperrt"), esvNichtGesperrt}};
    // Following another rocker needs at least two of them, so a sensor with one rocker is not
    // offered this choice.
    if (nWippen >= 2)
        lstVerhalten.emplace_back(Format(Ansi("Verhalten aller Wippen wie Wippe 1..%d?"), nWippen), esvWieWippe);
    AddRowComboBox(pGrid, Ansi("Sperrverhalten"), 1, lstVerhalten, m_eSperrverhalten, 0, false);

    // The row id is 1 + rocker number, so rockers 1 to 4 get ids 2 to 5. The change handler
    // subtracts 2 to reach the array index.
    if (m_eSperrverhalten == esvEinzelneWippe)
        for (int nWippe = 1; nWippe <= nWippen; ++nWippe)
            AddRowComboBoxYes(pGrid, Format(Ansi("Wippe %d gesperrt?"), nWippe), 1 + nWippe,
                              m_abWippeGesperrt[nWippe - 1] ? 1 : 0, 0, true);
    if (m_eSperrverhalten == esvWieWippe) {
        std::list<TComboWert> lstWippen;
        // The stored code is the rocker number less one: "Wippe 1" carries 0, "Wippe 4" carries 3.
        for (int nWippe = 1; nWippe <= nWippen; ++nWippe)
            lstWippen.emplace_back(Format(Ansi("Wippe %d"), nWippe), nWippe - 1);
        AddRowComboBox(pGrid, Ansi("Verhalten wie Wippe"), 6, lstWippen, m_eVerhaltenWieWippe, 0, true);
    }
    if (m_eSperrverhalten != esvNichtGesperrt) {
        const std::list<TComboWert> lstPolaritaet = {{Ansi("Invertiert (Sperren = 0)"), epInvertiert},
                                                     {Ansi("Nicht invertiert (Sperren = 1)"), epNichtInvertiert}};
        AddRowComboBox(pGrid, Ansi("Polarität Sperrobjekt"), 0, lstPolaritaet, m_ePolaritaet, 0, true);
    }
    // With both column and row negative there is no cell to activate and nothing is posted.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TTsSperrverhalten::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTsSperrverhalten::GridComboBoxChange");
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    if (pCombo == nullptr)
        return;
    int nNeu = -1;
    // The row id decides, not nRow: the polarity row follows directly on the first row for
    // behaviour 1, but comes after the rocker rows for behaviour 0.
    const int nRowId = Cell.nRowId;
    if (nRowId >= 2 && nRowId <= 5) {
        // yes/no rows: the position of the chosen entry
        nNeu = pCombo->ItemIndex();
        // No selection (-1) or an unchanged answer ends here, so neither a write nor a refresh is
        // triggered.
        if (nNeu < 0 || (nNeu != 0) == m_abWippeGesperrt[nRowId - 2])
            return;
        m_abWippeGesperrt[nRowId - 2] = nNeu != 0;
    } else {
        std::int8_t* pFeld = nRowId == 0 ? &m_ePolaritaet
                             : nRowId == 1 ? &m_eSperrverhalten
                             : nRowId == 6 ? &m_eVerhaltenWieWippe
                                           : nullptr;
        // The order matters: the null test protects *pFeld, and ItemValue must fill nNeu before it
        // is compared.
        if (pFeld == nullptr || !pCombo->ItemValue(nNeu) || static_cast<std::int8_t>(nNeu) == *pFeld)
            return;
        const std::int8_t eAlt = *pFeld;
        *pFeld = static_cast<std::int8_t>(nNeu);
        if (nRowId == 1) {
            // The new value is already in the field because ModifySperrObjekt reads it there to
            // choose the variant. Going from 2 to 0 thus asks for variant 1.
            if (!ModifySperrObjekt(false, true)) {
                *pFeld = eAlt;
                // After a refusal the grid still shows the rejected choice; the refresh brings
                // back the restored one. The record was not touched.
                PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
                return;
            }
            // The record is written before the messages are posted, so it already holds the new
            // behaviour when they are handled.
            SchreibeEigenenDatensatz();
            PostToHost(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nCol), nRow);
            PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
            return;
        }
    }
    // Rocker, polarity and "wie Wippe" changes arrive here; they leave the lock object alone and
    // need no consent from the host.
    SchreibeEigenenDatensatz();
    PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
}

// The grid's rows are all combo boxes, so this handler and the ones below have nothing to take
// over.
void TTsSperrverhalten::GridEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TTsSperrverhalten::GridEditChange");
}

void TTsSperrverhalten::GridEllipseClick(TObject*, TCell&, int, int)
{
    LOGFKT("TTsSperrverhalten::GridEllipseClick");
}

void TTsSperrverhalten::GridExit(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TTsSperrverhalten::GridExit");
}

void TTsSperrverhalten::GridExitCell(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TTsSperrverhalten::GridExitCell");
}

void TTsSperrverhalten::GridSpinEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TTsSperrverhalten::GridSpinEditChange");
}

void TTsSperrverhalten::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TTsSperrverhalten::GridSpinEditOverflow");
}

void TTsSperrverhalten::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TTsSperrverhalten::GridSpinEditUnderflow");
}

} // namespace NobexModulTs
