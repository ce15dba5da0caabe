// TGlobalParameterDialogeQt: the Qt drawings of the global-parameter tool's three dialogs - the grid
// of marks (TDlgGlobalParameter), the device selection (TDlgSelectDevice) and the report
// (TDlgGlobalParameterStatus). Each shows its request's model and hands every click to its handlers.
#pragma once

#include "TQtDialogFace.h"

namespace KavFenster {

int ZeichneDlgGlobalParameter(TUserDialogRequest& r, QWidget* pParent);
int ZeichneDlgSelectDevice(TUserDialogRequest& r, QWidget* pParent);
int ZeichneDlgGlobalParameterStatus(TUserDialogRequest& r, QWidget* pParent);
void RegistriereGlobalParameterDialoge(WinQt::TQtDialogFace& Face);

} // namespace KavFenster
