// The decorations of the control's editor windows (the bitmap editor and the window "Character
// set"): a normal border with its caption, the system menu with its close box, the minimise and
// maximise buttons. Qt gives a customised window a close button only by its own hint.
#pragma once

#include <Qt>

namespace RbgPreviewX {

inline constexpr Qt::WindowFlags flEditorfenster = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                                   Qt::WindowMinMaxButtonsHint;

} // namespace RbgPreviewX
