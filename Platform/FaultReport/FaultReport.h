// FaultReport: the detailed error box and the exception that follows it.
#pragma once

#include "DetailMessageBox.h"
#include "E_DetailMsgBox.h"
