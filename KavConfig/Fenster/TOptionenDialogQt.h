// TOptionenDialogQt: the Qt drawings of the options dialog TDlgOptionen (three pages over its model;
// every change goes into the model's control and its handler, then the pages show the model again)
// and of the colour dialog "TColorDialog" (QColorDialog preset with the field "Color" and the custom
// colours of "CustomColors"; the chosen colour goes back as 0x00BBGGRR in decimal).
#pragma once

#include "TQtDialogFace.h"

namespace KavFenster {

void RegistriereOptionenDialog(WinQt::TQtDialogFace& Face);

} // namespace KavFenster
