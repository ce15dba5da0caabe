// TGrpAdrDialogeQt: the Qt drawings of the group-address check (TFDlgGaCheck) and its change dialog
// (TFDlgGrpAddrChange). Each shows its request's model and hands every click and key to the model's
// handlers, then shows the model again; the drawing decides nothing.
#pragma once

#include "TQtDialogFace.h"

namespace KavFenster {

void RegistriereGrpAdrDialoge(WinQt::TQtDialogFace& Face);

} // namespace KavFenster
