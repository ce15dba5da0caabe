// The control's icon picture: the window icon of its editor dialogs.
#pragma once

#include <QIcon>

namespace RbgPreviewX {

// A small picture of the panel (body, lit display, knob). Drawn on each call: no picture outlives
// the application.
QIcon Steuerelementsymbol();

} // namespace RbgPreviewX
