/*
 * Keeps the screen cursor in one file-wide value that each object saves on construction, replaces
 * with the hourglass and puts back on destruction.
 */
#include "TCursorHourGlass.h"

namespace KavConfig {

namespace {
int g_nScreenCursor = TCursorHourGlass::crDefault;
}

TCursorHourGlass::TCursorHourGlass() : m_nGespeichert(g_nScreenCursor)
{
    g_nScreenCursor = crHourGlass;
}

TCursorHourGlass::~TCursorHourGlass()
{
    g_nScreenCursor = m_nGespeichert;
}

int TCursorHourGlass::GetScreenCursor()
{
    return g_nScreenCursor;
}

void TCursorHourGlass::SetScreenCursor(int nCursor)
{
    g_nScreenCursor = nCursor;
}

} // namespace KavConfig
