#include "TFDockMeld.h"
#include "NobexLogFkt.h"

#include "KavTexte.h"
#include "TFormVerwKav.h"
#include "NobexLogFkt.h"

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
        aDockRect[0] = nPanelLinks;
        aDockRect[1] = nPanelOben;
        aDockRect[2] = nPanelLinks + nPanelBreite;
        aDockRect[3] = nPanelOben + nPanelHoehe;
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

} // namespace KavConfig
