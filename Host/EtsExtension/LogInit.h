// LogInit: called by each log of the target system and the compiler with the full path of its log
// file before its first line is written.
#pragma once

#include "TNativePath.h"

// Answers whether a path was given; it prepares nothing else (the logs open their files themselves).
bool LogInit(const TPathArg& sPfad);
