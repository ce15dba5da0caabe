/*
 * Reports success for any non-empty path, without touching the file.
 */
#include "LogInit.h"

bool LogInit(const TPathArg& sPfad)
{
    return !sPfad.IsEmpty();
}
