// Win: the stand-in for the original platform's window, message, profile, dialog and shell calls.
#pragma once

#include "IniFile.h"
#include "MessageBox.h"
#include "Messages.h"
#include "Paths.h"
#include "Process.h"
#include "TClock.h"
#include "TConsoleDialogFace.h"
#include "TUserDialog.h"
#include "TWindowManager.h"
#include "Timers.h"
#include "WindowPos.h"
#include "WinTypes.h"
