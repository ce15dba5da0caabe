// TCursorHourGlass: the program's scoped wait cursor is the class library's one (the libraries below
// the program show the same screen cursor).
#pragma once

#include "../../../Platform/Vcl/TCursorHourGlass.h"

namespace KavConfig {
using ::TCursorHourGlass;
} // namespace KavConfig
