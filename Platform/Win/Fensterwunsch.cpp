/*
 * Decides from environment variables alone whether to show windows; the first rule that applies
 * wins.
 */
#include "Fensterwunsch.h"

#include <cstdlib>
#include <cstring>

namespace
{

bool Gesetzt(const char* pszName)
{
    const char* s = std::getenv(pszName);
    return s && *s;
}

} // namespace

bool FensterGewuenscht()
{
    // An empty value counts as unset; otherwise only exactly "0" means no, so "00" still shows
    // windows.
    if (const char* s = std::getenv("KAV_WINDOWS"); s && *s)
        return std::strcmp(s, "0") != 0;
    // Only the prefix counts, so "minimalegl" matches too.
    if (const char* s = std::getenv("QT_QPA_PLATFORM"); s && (std::strncmp(s, "offscreen", 9) == 0 ||
                                                             std::strncmp(s, "minimal", 7) == 0))
        return false;
    return Gesetzt("DISPLAY") || Gesetzt("WAYLAND_DISPLAY");
}
