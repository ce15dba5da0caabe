/*
 * Keeps the process-wide cursor value and the face showing it; constructor, destructor and
 * SetScreenCursor all go through Setze, which calls the face only on a real change.
 */
#include "TCursorHourGlass.h"

namespace {
int g_nScreenCursor = TCursorHourGlass::crDefault;
TCursorHourGlass::TScreenFace g_fnFace = nullptr;

void Setze(int nCursor)
{
    const bool bNeu = nCursor != g_nScreenCursor;
    // Stored before the face is called, so a face that asks GetScreenCursor gets the new value.
    g_nScreenCursor = nCursor;
    if (bNeu && g_fnFace != nullptr)
        g_fnFace(nCursor);
}
} // namespace

TCursorHourGlass::TCursorHourGlass() : m_nGespeichert(g_nScreenCursor)
{
    Setze(crHourGlass);
}

TCursorHourGlass::~TCursorHourGlass()
{
    Setze(m_nGespeichert);
}

int TCursorHourGlass::GetScreenCursor()
{
    return g_nScreenCursor;
}

void TCursorHourGlass::SetScreenCursor(int nCursor)
{
    Setze(nCursor);
}

TCursorHourGlass::TScreenFace TCursorHourGlass::SetScreenFace(TScreenFace fnFace)
{
    const TScreenFace fnAlt = g_fnFace;
    g_fnFace = fnFace;
    if (g_fnFace != nullptr)
        g_fnFace(g_nScreenCursor);
    return fnAlt;
}
