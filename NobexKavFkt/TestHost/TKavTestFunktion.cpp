/*
 * Keeps one parameter, nParam10, and moves it between its grid row, its record and the copy to
 * another record. CreateObjects bundles an object and a register into one request, so one answer
 * from the host decides over both, and the tree sort is posted only after a success. The counters
 * rise before the work is done, so a failed creation is counted as well.
 */
#include "TKavTestFunktion.h"

#include <list>

#include "NobexHostMessages.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEEdit.h"

namespace KavTestHost {

using namespace NobexBasic;

TKavTestFunktion::TKavTestFunktion(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                   int nHandle, int nTyp)
    : TFunktionBasisKav(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle), m_nTyp(nTyp)
{
    // The id 20 ties four places together: this entry, the row from BuildInfoWindow, the check in
    // GridEditChange and the copy in WriteGlobalParameter. When one changes, the others must
    // follow.
    auto* pEintrag = new TGlobalParameter;
    pEintrag->bFlag = true;
    pEintrag->nId = 20;
    InsertGlobalParameterDataIntoMap(20, pEintrag);
}

void TKavTestFunktion::SetDefaultFunctionValues()
{
    ++nDefaults;
    m_eFktDrueckenDesDrehknopfes = efdAuswahlmenue;
    m_nXPositionDesWertes = 10;
}

bool TKavTestFunktion::CreateObjects()
{
    ++nCreateObjects;
    TDataBasis* pZeile = GetDataPointerFromHandle(m_nParentHandle);
    // Two entries from the start: the front one becomes the object, the back one the register.
    // Fields not set below keep their defaults.
    std::list<tagRecModifyE2iData> lstEintraege(2);
    auto& Objekt = lstEintraege.front();
    Objekt.bArt = ncModifyArtObjekt;
    Objekt.recObjekt.nParentHandle = m_nParentHandle;
    Objekt.recObjekt.pParent = pZeile;
    Objekt.recObjekt.sName = pZeile != nullptr ? pZeile->GetName(false) : AnsiString();
    Objekt.recObjekt.sFunktionsName = "Test, EIS 1";
    Objekt.recObjekt.eObjektTyp = 1;
    Objekt.recObjekt.eIdentifier = nIdentifier;
    Objekt.recObjekt.fKommunikation = true;
    Objekt.recObjekt.fSchreiben = true;
    Objekt.recObjekt.fNeu = true;
    auto& Reg = lstEintraege.back();
    Reg.bArt = ncModifyArtRegister;
    Reg.recRegister.nParentHandle = m_nParentHandle;
    Reg.recRegister.pParent = pZeile;
    Reg.recRegister.sName = "Zeilenregister: Test";
    Reg.recRegister.eSizeType = 1;
    Reg.recRegister.nFunktionsNr = -1;
    Reg.recRegister.fNeu = true;
    Reg.recRegister.ePrioritaet = 3;
    Reg.recRegister.nWert = 3;
    Reg.recRegister.fSpeicherFlag1 = true;
    Reg.recRegister.fSpeicherFlag3 = true;
    Reg.recRegister.fSpeicherFlag4 = true;
    // The list is local, so it has to be sent and not posted: the host must be done with it before
    // this method returns.
    if (SendToHost(WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lstEintraege)) == 0)
        return false;
    PostToHost(WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(this));
    return true;
}

bool TKavTestFunktion::RestoreObjects()
{
    ++nRestoreObjects;
    return TFunktionBasisKav::RestoreObjects();
}

bool TKavTestFunktion::DeleteAlarmMeldung()
{
    ++nDeleteAlarm;
    return true;
}

void TKavTestFunktion::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bAnhaengen, int /*nSpalte*/,
                                       int /*nZeile*/)
{
    AddRowEditFeld(pGrid, "Testwert", 20, AnsiString(nParam10), 0, bAnhaengen);
}

void TKavTestFunktion::GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    if (pSender == nullptr)
        return;
    ++nEditChange;
    TGridAenderung Aenderung;
    if (Cell.nRowId == 20) {
        // Text that is no number is stored as 0. For any other row Aenderung keeps its defaults,
        // and the common tail still runs.
        nParam10 = Cell.sText.ToIntDef(0);
        Aenderung.bWrite = true;
        Aenderung.bAndere = true;
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

int TKavTestFunktion::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                           AnsiString& sMeldung)
{
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    WriteParameter(pDatensatz->Param10, nParam10, 20);
    sMeldung = "";
    return 4;
}

void TKavTestFunktion::Write(TDatenStruktur& rDatensatz)
{
    // The base writes first, so Param10 ends up with this value whatever the base put there.
    TFunktionBasisKav::Write(rDatensatz);
    rDatensatz.Param10 = nParam10;
}

} // namespace KavTestHost
