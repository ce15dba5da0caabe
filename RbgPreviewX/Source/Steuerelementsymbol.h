// The control's icon picture: the window icon of its editor dialogs.
#pragma once

#include <QIcon>

namespace RbgPreviewX {

// A small picture of the panel (body, lit display, knob); the same icon object on every call.
const QIcon& Steuerelementsymbol();

} // namespace RbgPreviewX
