// TMenuItem: binding an item to its action.
#include "TMenuItem.h"

#include "NobexLogFkt.h"
#include "TAction.h"

namespace KavConfig {

void TMenuItem::Binde(const TAction& Aktion)
{
    LOGFKT("TMenuItem::Binde");
    sAktion = Aktion.sName;
    sCaption = Aktion.sCaption;
    sShortCut = Aktion.sShortCut;
    nImageIndex = Aktion.nImageIndex;
    bChecked = Aktion.bChecked;
    bEnabled = Aktion.bEnabled;
    bVisible = Aktion.bVisible;
}

} // namespace KavConfig
