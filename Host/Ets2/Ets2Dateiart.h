// Ets2Dateiart: what a file that is not a regular file is, as a message names it.
#pragma once

#include <sys/stat.h>

namespace Ets2
{

// "a FIFO", "a folder", "a character device", ...; nullptr for a regular file.
inline const char* Dateiart(mode_t nMode)
{
    if (S_ISREG(nMode))
        return nullptr;
    if (S_ISDIR(nMode))
        return "a folder";
    if (S_ISFIFO(nMode))
        return "a FIFO";
    if (S_ISCHR(nMode))
        return "a character device";
    if (S_ISBLK(nMode))
        return "a block device";
    if (S_ISSOCK(nMode))
        return "a socket";
    return "no regular file";
}

} // namespace Ets2
