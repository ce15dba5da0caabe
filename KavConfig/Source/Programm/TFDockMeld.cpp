#include "TFDockMeld.h"

#include "KavTexte.h"
#include "NobexLogFkt.h"
#include "TFormVerwKav.h"

namespace KavConfig {

TFDockMeld::TFDockMeld(int nBildschirmBreite) : Caption(GetKavText(9038)), Left(nBildschirmBreite + 10)
{
    LOGFKT("TFDockMeld::TFDockMeld");
}

void TFDockMeld::FormEndDock(TFormVerwKav* pFormVerw, bool bSchwebendJetzt, int nPanelLinks, int nPanelOben,
                             int nPanelBreite, int nPanelHoehe)
{
    LOGFKT("TFDockMeld::FormEndDock");
    bSchwebend = bSchwebendJetzt;
    if (!pFormVerw)
        return;
    if (bSchwebend)
    {
        pFormVerw->aMeldDockRect[0] = nPanelLinks;
        pFormVerw->aMeldDockRect[1] = nPanelOben;
        pFormVerw->aMeldDockRect[2] = nPanelLinks + nPanelBreite;
        pFormVerw->aMeldDockRect[3] = nPanelOben + nPanelHoehe;
    }
    pFormVerw->MeldeFensterSchwebt(bSchwebend);
}

void TFDockMeld::FormClose(TFormVerwKav* pFormVerw)
{
    LOGFKT("TFDockMeld::FormClose");
    Visible = false;
    if (pFormVerw)
        pFormVerw->MeldeFensterGeschlossen();
}

void TFDockMeld::FormDeactivate()
{
    LOGFKT("TFDockMeld::FormDeactivate");
}

} // namespace KavConfig
