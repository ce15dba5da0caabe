/*
 * Keeps the alarm settings and the host's object "Alarmmeldung" in step. Edits of the alarm switch
 * or the data format change what that object must be, so GridComboBoxChange first has
 * ModifyAlarmmeldungObjekt ask the host, and writes the record only when the host agrees; a
 * refusal puts both members back. The other settings leave the object alone and are written
 * straight away. Which rows BuildInfoWindow shows depends on the switch and the format, so both
 * outcomes rebuild the view.
 */
#include "TKavSystem.h"

#include <algorithm>
#include <list>

#include "Messages.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "TDrawGridSE.h"
#include "TNobSpinEdit.h"
#include "TObjektBasis.h"
#include "T_DB_EnumMemoryData.h"
#include "T_DB_EnumObjektBasis.h"

using namespace NobexBasic;

namespace NobexKav {

namespace {

using NobexUlvoEts::T_DB_EnumObjektBasis;

std::list<TComboWert> DatenformatListe()
{
    return {{"Schalttelegramm, 1 Bit", 0}, {"Wertetelegramm, 1 Byte, EIS 6", 1}};
}

} // namespace

TKavSystem::TKavSystem(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                       long lEtsDeviceId, long lObjektCounter, int nHandle)
    : TUlvoEtsDevice(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), lEtsDeviceId, lObjektCounter,
                     nHandle)
{
    LOGFKT("TKavSystem::TKavSystem");
}

TKavSystem::~TKavSystem()
{
    LOGFKT("TKavSystem::~TKavSystem");
}

int TKavSystem::GetTyp() const
{
    LOGFKT("TKavSystem::GetTyp");
    return ncKavSystem;
}

int TKavSystem::ListStyle() const
{
    LOGFKT("TKavSystem::ListStyle");
    return 1;
}

int TKavSystem::GetIcon() const
{
    LOGFKT("TKavSystem::GetIcon");
    return 30;
}

int TKavSystem::GetQuickHelpIndexOffset() const
{
    LOGFKT("TKavSystem::GetQuickHelpIndexOffset");
    return 0;
}

bool TKavSystem::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TKavSystem::AllowChild");
    return false;
}

void TKavSystem::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavSystem::Write");
    TUlvoEtsDevice::Write(rDatensatz);
    rDatensatz.Bool3 = m_bAlarmFunktion;
    // The record holds the format as one bit: anything but eadSchalttelegramm is saved as true and
    // loaded as eadWertetelegramm, so a third format would not survive.
    rDatensatz.Bool4 = m_eAlarmDatenformat != eadSchalttelegramm;
    // Switch value and byte value are both saved whatever the format, so changing the format back
    // finds the former value.
    rDatensatz.Bool5 = m_bSchaltwert;
    rDatensatz.Param7 = m_nAlarmWert;
    rDatensatz.Bool6 = m_bWertZuruecksetzen;
}

void TKavSystem::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavSystem::InitFromDB");
    TUlvoEtsDevice::InitFromDB(rDatensatz);
    m_bAlarmFunktion = rDatensatz.Bool3;
    m_eAlarmDatenformat = rDatensatz.Bool4 ? eadWertetelegramm : eadSchalttelegramm;
    m_bSchaltwert = rDatensatz.Bool5;
    m_nAlarmWert = rDatensatz.Param7;
    m_bWertZuruecksetzen = rDatensatz.Bool6;
}

bool TKavSystem::CreateObjects()
{
    LOGFKT("TKavSystem::CreateObjects");
    // With the alarm function off and no object present this sends nothing and still returns true.
    return ModifyAlarmmeldungObjekt(false, false);
}

bool TKavSystem::ModifyAlarmmeldungObjekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TKavSystem::ModifyAlarmmeldungObjekt");
    // The new state is taken from the members, so a caller must set them before the call and
    // restore them if it returns false.
    const bool bWert = m_eAlarmDatenformat == eadWertetelegramm;
    // Removal and creation use the same entry; they differ in fNeu, the function name and the
    // object type.
    auto Eintrag = [&](bool bNeu, const AnsiString& sFunktion, int eObjektTyp) {
        tagRecModifyE2iData Daten;
        Daten.bArt = ncModifyArtObjekt;
        // The panel keeps the alarm object in EEPROM, so that it works without the user module; the
        // reconstruction rebuilds it there.
        Daten.emdMemory = NobexUlvoEts::T_DB_EnumMemoryData::emdEeprom;
        tagRecModifyObject& Objekt = Daten.recObjekt;
        Objekt.nParentHandle = m_nHandle;
        Objekt.pParent = this;
        Objekt.wEtsObjektNr = -1; // no row of the host's object table; the host numbers the object
        Objekt.nFunktion = -1;
        Objekt.nPosOffset = -1000;
        Objekt.sName = "Alarmmeldung";
        Objekt.sFunktionsName = sFunktion;
        Objekt.eObjektTyp = static_cast<std::uint8_t>(eObjektTyp);
        Objekt.eIdentifier = nIdentifierAlarmmeldung;
        Objekt.fUebertragen = true;
        Objekt.fKommunikation = true;
        Objekt.fSchreiben = true;
        Objekt.fNeu = bNeu;
        Objekt.fAbfrage = bAbfrage;
        return Daten;
    };
    const AnsiString sFunktion = bWert ? "Wert, EIS 6" : "Schalten, EIS 1";
    const int eObjektTyp = bWert ? T_DB_EnumObjektBasis::eot1Byte : T_DB_EnumObjektBasis::eot1Bit;

    std::list<tagRecModifyE2iData> lstDaten;
    // The answer is zero for no object, otherwise the object's address, used below as a TDataBasis
    // pointer.
    const LRESULT nObjekt = SendToHost(WM_USER_FINDOBJECT, nIdentifierAlarmmeldung, m_nHandle);
    if (nObjekt != 0) {
        // The removal names the object as it is, so that the host frees the right resources.
        const auto* pObjekt = dynamic_cast<const NobexUlvoEts::TObjektBasis*>(reinterpret_cast<TDataBasis*>(nObjekt));
        // An answer that is no TObjektBasis is removed under the wanted name and type instead.
        if (pObjekt != nullptr)
            lstDaten.push_back(Eintrag(false, pObjekt->GetObjFunctionName(), pObjekt->GetObjektTyp()));
        else
            lstDaten.push_back(Eintrag(false, sFunktion, eObjektTyp));
    }
    // The removal stands before the creation in the list. Going from switch to byte telegram with
    // the alarm on sends both, first removing the 1-bit object, then creating the 1-byte one; with
    // the alarm off only the removal is sent.
    if (!bLoeschen && m_bAlarmFunktion)
        lstDaten.push_back(Eintrag(true, sFunktion, eObjektTyp));
    // Nothing to remove and nothing to create counts as success, so the caller goes on to save its
    // settings.
    if (lstDaten.empty())
        return true;
    if (SendToHost(WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lstDaten)) == 0)
        return false;
    PostToHost(WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(static_cast<TDataBasis*>(this)));
    return true;
}

void TKavSystem::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen, int nSpalte,
                                 int nZeile)
{
    LOGFKT("TKavSystem::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(2);
    pGrid->OnComboChange = [this](TObject* pEditor, TCell& Cell, int nCol, int nRow) {
        GridComboBoxChange(pEditor, Cell, nCol, nRow);
    };
    pGrid->OnExitCell = [this](TDrawGridSE* pG, TObject* pEditor, TCell& Cell, int nCol, int nRow) {
        GridExitCell(pG, pEditor, Cell, nCol, nRow);
    };

    AddRowComboBoxYesList(pGrid, "Alarmfunktion nach Abziehen des Anwendermoduls", rowAlarmfunktion,
                          m_bAlarmFunktion ? 1 : 0, 0, bErsteZeileAnhaengen);
    if (m_bAlarmFunktion) {
        // The format decides which single value row follows: a number for the byte telegram,
        // on/off for the switch telegram.
        AddRowComboBox(pGrid, "Datenformat", rowDatenformat, DatenformatListe(), m_eAlarmDatenformat, 0, true);
        if (m_eAlarmDatenformat == eadWertetelegramm)
            AddRowSpinEdit(pGrid, "Wert (0..255)", rowWert, 255, 0, 1, m_nAlarmWert, 0, true);
        else
            AddRowComboBoxOnList(pGrid, "Schaltwert", rowSchaltwert, m_bSchaltwert ? 1 : 0, 0, true);
        AddRowComboBoxYesList(pGrid, Ansi("Wert zurücksetzen"), rowWertZuruecksetzen, m_bWertZuruecksetzen ? 1 : 0,
                              0, true);
    }
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TKavSystem::GridComboBoxChange(TObject* /*pEditor*/, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TKavSystem::GridComboBoxChange");
    int nWert = 0;
    if (!Cell.ComboValue(nWert))
        return;
    switch (Cell.nRowId) {
    case rowAlarmfunktion:
    case rowDatenformat: {
        // Both old values are kept, though one edit changes only one of them, so that a single
        // path can undo either.
        const bool bAlarm = m_bAlarmFunktion;
        const int eFormat = m_eAlarmDatenformat;
        if (Cell.nRowId == rowAlarmfunktion)
            m_bAlarmFunktion = nWert != 0;
        else
            m_eAlarmDatenformat = nWert;
        // Without this exit an unchanged choice would have the host remove and recreate the
        // object.
        if (m_bAlarmFunktion == bAlarm && m_eAlarmDatenformat == eFormat)
            return;
        // The host comes first: the record must not describe an object that was refused.
        if (ModifyAlarmmeldungObjekt(false, true)) {
            SchreibeEigenenDatensatz();
            PostToHost(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nSpalte), nZeile);
        } else {
            // The host keeps the object as it was: so does the setting.
            m_bAlarmFunktion = bAlarm;
            m_eAlarmDatenformat = eFormat;
        }
        // Posted after a refusal too, because the combo box still shows the choice that was just
        // undone.
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
        return;
    }
    case rowSchaltwert:
        if ((nWert != 0) == m_bSchaltwert)
            return;
        m_bSchaltwert = nWert != 0;
        break;
    case rowWertZuruecksetzen:
        if ((nWert != 0) == m_bWertZuruecksetzen)
            return;
        m_bWertZuruecksetzen = nWert != 0;
        break;
    // The byte value is a spin row and is taken in GridExitCell.
    default:
        return;
    }
    SchreibeEigenenDatensatz();
    PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TKavSystem::GridExitCell(TDrawGridSE* pGrid, TObject* pEditor, TCell& Cell, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TKavSystem::GridExitCell");
    const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pEditor);
    if (pGrid == nullptr || pSpin == nullptr || Cell.nRowId != rowWert)
        return;
    // The range of one byte, matching the limits of the grid row: 300 becomes 255.
    const int nWert = std::clamp<int>(pSpin->Value(), 0, 255);
    if (nWert == m_nAlarmWert)
        return;
    m_nAlarmWert = nWert;
    SchreibeEigenenDatensatz();
    PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
}

} // namespace NobexKav
