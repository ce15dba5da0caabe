/*
 * Gives folder objects their fixed answers: no help offset, list style 0, no children accepted and
 * a name without its position. The constructor and Write pass straight on to TDataBasis.
 * DatenAbgleich asks the host for a name, and BuildInfoWindow branches on the printing flag of the
 * base.
 */
#include "TOrdner.h"

#include "NobexLogFkt.h"
#include "TDrawGridSE.h"

namespace NobexBasic {

TOrdner::TOrdner(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TOrdner::TOrdner");
}

TOrdner::~TOrdner()
{
    LOGFKT("TOrdner::~TOrdner");
}

int TOrdner::GetQuickHelpIndexOffset() const
{
    LOGFKT("TOrdner::GetQuickHelpIndexOffset");
    return 0;
}

int TOrdner::ListStyle() const
{
    LOGFKT("TOrdner::ListStyle");
    return 0;
}

bool TOrdner::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TOrdner::AllowChild");
    return false;
}

AnsiString TOrdner::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TOrdner::GetName");
    return TDataBasis::GetName(false);
}

void TOrdner::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TOrdner::Write");
    TDataBasis::Write(rDatensatz);
}

bool TOrdner::DatenAbgleich(bool /*bParameter1*/, bool /*bParameter2*/)
{
    LOGFKT("TOrdner::DatenAbgleich");
    AnsiString sName;
    // The request and the name it points to are locals, so the host has to fill in the name before
    // SendToHost returns.
    tagRecDatenTransport Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = 15;
    Anfrage.pObject = this;
    Anfrage.pData = &sName;
    if (SendToHost(WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&Anfrage)) != 0)
        SetName(sName);
    return true;
}

void TOrdner::BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                              int nZeile)
{
    LOGFKT("TOrdner::BuildInfoWindow");
    // Returns before the base call, so the list view keeps its rows while printing.
    if (m_bPrinting) {
        if (pGrid != nullptr) {
            pGrid->Clear();
            pGrid->Tag = -1;
        }
        return;
    }
    TDataBasis::BuildInfoWindow(pGrid, pListView, bErsteZeileAnhaengen, nSpalte, nZeile);
}

} // namespace NobexBasic
