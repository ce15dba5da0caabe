// Fensterwunsch: whether a program shows windows, as the main program decides it from its
// environment; also said by the engineering-tool stand-in of a program it starts (which inherits
// that environment).
#pragma once

// KAV_WINDOWS=1 or 0 decides; otherwise windows are shown when a display is there (DISPLAY or
// WAYLAND_DISPLAY) and Qt is not told to run offscreen (QT_QPA_PLATFORM offscreen or minimal).
bool FensterGewuenscht();
