/*
 * Keeps the LED choice of a rocker in step with the one status object that the choice may need.
 * The choice arrives from a record, a paste or the combo box, and ModifyStatusObjekt derives the
 * wanted variant from it and asks the host for it. Only the combo box path also writes the record,
 * and it does so after the host has agreed. Loading and pasting just set the choice, so the object
 * has to be requested separately.
 */
#include "TTsWippeStatus.h"

#include <list>
#include <memory>

#include "BasisTexte.h"
#include "E_DataBasis.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCell.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TTsWippe.h"
#include "TsGridEreignisse.h"
#include "TsTexte.h"

namespace NobexModulTs {

using namespace NobexBasic;

TTsWippeStatus::TTsWippeStatus(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                               int nWippenNummer, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle), m_nWippenNummer(nWippenNummer)
{
    LOGFKT("TTsWippeStatus::TTsWippeStatus");
    m_nHelpOffset = 1220;
    m_eStatusObjektAnzeigenUeber = esoaLinksUndRechts;
    // The number is copied once, here. A parent that is no rocker, or a rocker whose own number is
    // still 0, leaves it at 0 or less, and ModifyStatusObjekt then sends nothing.
    if (m_nWippenNummer <= 0) {
        const auto* pWippe = dynamic_cast<const TTsWippe*>(GetDataPointerFromHandle(nParentHandle));
        if (pWippe != nullptr)
            m_nWippenNummer = pWippe->GetWippenNummer();
    }
}

TTsWippeStatus::~TTsWippeStatus()
{
    LOGFKT("TTsWippeStatus::~TTsWippeStatus");
}

int TTsWippeStatus::GetQuickHelpIndexOffset() const
{
    LOGFKT("TTsWippeStatus::GetQuickHelpIndexOffset");
    return m_nHelpOffset;
}

AnsiString TTsWippeStatus::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TTsWippeStatus::GetName");
    // The base name is always requested without position, so rocker 3 gives the base name followed
    // by " 3".
    return TDataBasis::GetName(false) + " " + IntToStr(m_nWippenNummer);
}

int TTsWippeStatus::GetTyp() const
{
    LOGFKT("TTsWippeStatus::GetTyp");
    return ncTs2WippeStatus;
}

int TTsWippeStatus::ListStyle() const
{
    LOGFKT("TTsWippeStatus::ListStyle");
    return 1;
}

int TTsWippeStatus::GetIcon() const
{
    LOGFKT("TTsWippeStatus::GetIcon");
    return 65;
}

bool TTsWippeStatus::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TTsWippeStatus::AllowChild");
    return false;
}

void TTsWippeStatus::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTsWippeStatus::Write");
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param3 = m_eStatusObjektAnzeigenUeber;
}

void TTsWippeStatus::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTsWippeStatus::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    // Only the low byte counts and it is read as signed: 5 stays 5, 0x105 also gives 5, and 0xFF
    // gives -1.
    m_eStatusObjektAnzeigenUeber = static_cast<std::int8_t>(rDatensatz.Param3 & 0xFF);
}

bool TTsWippeStatus::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TTsWippeStatus::DatenAbgleich");
    TDataBasis::DatenAbgleich(bParameter1, bParameter2);
    // The base class runs first, but its result is not used; the answer tells only whether a
    // default name was found.
    return FrageStandardName();
}

bool TTsWippeStatus::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TTsWippeStatus::AllowDrop");
    return false;
}

// Has nothing to do, since AllowDrop refuses every object.
void TTsWippeStatus::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TTsWippeStatus::Drop");
}

bool TTsWippeStatus::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TTsWippeStatus::Einfuegen");
    return TDataBasis::Einfuegen(mapDatensaetze);
}

bool TTsWippeStatus::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TTsWippeStatus::Paste");
    // Copied before the base class works on the table, so the choice does not depend on what Paste
    // leaves there. The choice is taken over even when the base class answers false.
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TDataBasis::Paste(pTabelle, sText);
    m_eStatusObjektAnzeigenUeber = static_cast<std::int8_t>(Quelle.Param3 & 0xFF);
    return bErgebnis;
}

// --- Status object ----------------------------------------------------------------------------------

bool TTsWippeStatus::CreateObjects()
{
    LOGFKT("TTsWippeStatus::CreateObjects");
    return ModifyStatusObjekt(false, false);
}

bool TTsWippeStatus::DeleteObjects()
{
    LOGFKT("TTsWippeStatus::DeleteObjects");
    return ModifyStatusObjekt(true, false);
}

bool TTsWippeStatus::ModifyStatusObjekt(bool bEntfernen, bool bAbfrage)
{
    LOGFKT("TTsWippeStatus::ModifyStatusObjekt");
    // The two fixed settings show no object value, so they need no status object; the other
    // choices do.
    const bool bBenoetigt =
        m_eStatusObjektAnzeigenUeber != esoaImmerEin && m_eStatusObjektAnzeigenUeber != esoaImmerAus;
    // Variant 1 needs both conditions, no removal and a choice that uses the object. esoaLinks
    // gives 1, esoaImmerAus gives 0, and with bEntfernen the result is 0 for every choice.
    const int nVariante = !bEntfernen && bBenoetigt ? 1 : 0;
    // Number 0 would lead to DON number 1690, below the first rocker's. True is answered so that
    // callers do not take the missing rocker for a refusal.
    if (m_nWippenNummer <= 0)
        return true;
    // Rocker 1 has DON number 1700, rocker 3 has 1720.
    return CallModifyDonToMultiTypeObject(nVariante, 1700 + 10 * (m_nWippenNummer - 1), 10, bAbfrage);
}

// --- Property grid ----------------------------------------------------------------------------------

void TTsWippeStatus::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bNeueZeile, int nSpalte,
                                     int nZeile)
{
    LOGFKT("TTsWippeStatus::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(2);
    BindeGridEreignisse(pGrid, this);
    // Each text carries its enum value, and that value is what gets stored, so the order of the
    // entries can change without touching existing records.
    const std::list<TComboWert> lstAuswahl = {
        {GetTsText(12092), esoaLinksUndRechts},           {GetTsText(12093), esoaLinks},
        {GetTsText(12113), esoaRechts},                   {GetTsText(12087), esoaInvertiertLinksUndRechts},
        {GetTsText(12088), esoaInvertiertLinks},          {GetTsText(12089), esoaInvertiertRechts},
        {GetTsText(12091), esoaImmerEin},                 {GetTsText(12090), esoaImmerAus},
    };
    // GridComboBoxChange acts on row id 0 only, so this row and that test belong together.
    AddRowComboBox(pGrid, GetTsText(12036), 0, lstAuswahl, m_eStatusObjektAnzeigenUeber, 0, bNeueZeile);
    // With both values negative the active cell is left alone; one value of 0 or more is enough to
    // send the pair.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TTsWippeStatus::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTsWippeStatus::GridComboBoxChange");
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    int nNeu = -1;
    if (Cell.nRowId != 0 || pCombo == nullptr || !pCombo->ItemValue(nNeu))
        return;
    const std::int8_t eAlt = m_eStatusObjektAnzeigenUeber;
    // Choosing the present value again causes no request, no record and no refresh.
    if (static_cast<std::int8_t>(nNeu) == eAlt)
        return;
    // Has to be set before the request, because ModifyStatusObjekt reads the member. Going from
    // esoaLinks to esoaImmerAus asks for variant 0; if that is refused, esoaLinks comes back and
    // the record stays as it was.
    m_eStatusObjektAnzeigenUeber = static_cast<std::int8_t>(nNeu);
    if (ModifyStatusObjekt(false, true))
        SchreibeEigenenDatensatz();
    else
        m_eStatusObjektAnzeigenUeber = eAlt;
    // Requested after a refusal too, so that the view can show the choice that was kept.
    PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
}

// This handler and those below stay empty: the grid's only row is a combo box, which
// GridComboBoxChange serves.
void TTsWippeStatus::GridEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TTsWippeStatus::GridEditChange");
}

void TTsWippeStatus::GridEllipseClick(TObject*, TCell&, int, int)
{
    LOGFKT("TTsWippeStatus::GridEllipseClick");
}

// Leaving the grid needs no saving, since an accepted choice was already written when it changed.
void TTsWippeStatus::GridExit(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TTsWippeStatus::GridExit");
}

void TTsWippeStatus::GridExitCell(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TTsWippeStatus::GridExitCell");
}

void TTsWippeStatus::GridSpinEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TTsWippeStatus::GridSpinEditChange");
}

void TTsWippeStatus::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TTsWippeStatus::GridSpinEditOverflow");
}

void TTsWippeStatus::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TTsWippeStatus::GridSpinEditUnderflow");
}

} // namespace NobexModulTs
