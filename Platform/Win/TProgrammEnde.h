// TProgrammEnde: waits in a test until no program holds a program folder any more - for test programs
// only. A running program holds its folder's lock file ("KavConfig.lock") with an exclusive flock; the
// wait takes that lock itself and lets it go again at once. Header only, like TTestDateiGrenze.h.
#pragma once

#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// True once the lock file Sperre can be taken (no program holds it) within nMs.
inline bool WarteAufProgrammEnde(const std::filesystem::path& Sperre, int nMs)
{
    for (int i = 0; i < nMs / 20; ++i)
    {
        const int fd = ::open(Sperre.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0)
        {
            const bool bFrei = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            ::close(fd);
            if (bFrei)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
