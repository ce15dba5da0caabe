// TGrpAdrDialogeQt: the Qt drawings of the group-address selection (TDlgSelGrpAddr), the check
// (TFDlgGaCheck) and its change dialog (TFDlgGrpAddrChange). Each shows its request's model, hands
// every click and key to the model's handlers and then shows the model again; a drawing decides
// nothing.
#pragma once

#include "TQtDialogFace.h"

namespace KavFenster {

void RegistriereGrpAdrDialoge(WinQt::TQtDialogFace& Face);

} // namespace KavFenster
