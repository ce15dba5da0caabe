/*
 * Supplies what a group node answers when its class has nothing more specific, and fills the list
 * view with the objects linked to a group. The two address methods ignore the id and return the
 * no-address values, so a class with a full address has to override both. FillObjektListe is the
 * second half of BuildInfoWindow in sub and internal groups: the caller passes its transport code,
 * the host fills a local row list, and each row becomes one list item.
 */
#include "TUlvoGrpAdrBasis.h"

#include "NobexLogFkt.h"
#include "TDrawGridSE.h"

namespace NobexUlvoEts {

using namespace NobexBasic;

TUlvoGrpAdrBasis::TUlvoGrpAdrBasis(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                   int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TUlvoGrpAdrBasis::TUlvoGrpAdrBasis");
}

TUlvoGrpAdrBasis::~TUlvoGrpAdrBasis()
{
    LOGFKT("TUlvoGrpAdrBasis::~TUlvoGrpAdrBasis");
}

std::uint16_t TUlvoGrpAdrBasis::GetKomplettGrpAdr(long /*lId*/) const
{
    LOGFKT("TUlvoGrpAdrBasis::GetKomplettGrpAdr");
    return ncKeineAdresse;
}

AnsiString TUlvoGrpAdrBasis::GetKomplettGrpAdrString(long /*lId*/) const
{
    LOGFKT("TUlvoGrpAdrBasis::GetKomplettGrpAdrString");
    return AnsiString();
}

int TUlvoGrpAdrBasis::ListStyle() const
{
    LOGFKT("TUlvoGrpAdrBasis::ListStyle");
    return 0;
}

void TUlvoGrpAdrBasis::FillObjektListe(TListView* pListView, int nCode)
{
    LOGFKT("TUlvoGrpAdrBasis::FillObjektListe");
    if (!pListView)
        return;
    // Cleared before the request, so a host that adds no rows leaves an empty list and not the
    // rows of the node shown before.
    pListView->Clear();
    std::list<RecObjektData> lstZeilen;
    tagRecDatenTransport Anfrage;
    Anfrage.nHandle = GetHandle();
    // The code travels as one byte, so it must stay within 0 to 255; the callers pass 6 and 13.
    Anfrage.bCode = static_cast<std::uint8_t>(nCode);
    Anfrage.pObject = this;
    Anfrage.pData = &lstZeilen;
    // Request and row list are locals, and the rows are read right after this call, so the message
    // must be sent; a posted one could arrive when both are gone.
    SendToHost(WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&Anfrage));
    const auto Flag = [](bool b) { return AnsiString(b ? "X" : ""); };
    pListView->BeginUpdate();
    for (const RecObjektData& Zeile : lstZeilen)
    {
        TListItem* pItem = pListView->Add();
        pItem->sCaption = Zeile.sObjektName;
        pItem->nImageIndex = Zeile.nImageIndex;
        pItem->lstSubItems = {AnsiString(Zeile.nObjektNr), Zeile.sFunktion, Zeile.sObjektTyp, Zeile.sPhysAdr,
                              Zeile.sGeraetName, Flag(Zeile.bKommunikation), Flag(Zeile.bLesen),
                              Flag(Zeile.bSchreiben), Flag(Zeile.bUebertragen), Flag(Zeile.bAktualisieren),
                              Zeile.sGruppenAdressen};
    }
    pListView->EndUpdate();
}

} // namespace NobexUlvoEts
