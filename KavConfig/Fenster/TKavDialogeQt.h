// TKavDialogeQt: the Qt drawings of the program's custom dialogs, registered by name with the Qt
// dialog face: TDlgMyInputQuery, TDlgJumpToObj, TDlgLinkToGrpAdr, TDlgLinkToInternpAdr,
// TDlgDarstellungZeilen, TFDlgSysText, TFDlgImport, the picture list TFDlgImage, the language dialog
// TDlgSpracheinstellung and the about box TDlgInfoEx, and those of TGrpAdrDialogeQt. Each drawing shows its request's fields as the dialog's
// controls, runs modally and writes the controls' texts back into the fields; the dialog classes of
// the core check the answers.
#pragma once

#include "TQtDialogFace.h"

namespace KavFenster {

void RegistriereKavDialoge(WinQt::TQtDialogFace& Face);

} // namespace KavFenster
