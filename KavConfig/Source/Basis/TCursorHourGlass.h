// TCursorHourGlass: the scoped wait cursor - the screen shows the hourglass while an object lives and
// the cursor it replaced afterwards; nested objects restore in reverse order.
//
// The screen cursor is a value of the program (the Qt program shows it); GUI thread only.
#pragma once

namespace KavConfig {

class TCursorHourGlass
{
public:
    static constexpr int crDefault = 0;
    static constexpr int crHourGlass = -11;

    TCursorHourGlass();
    ~TCursorHourGlass();
    TCursorHourGlass(const TCursorHourGlass&) = delete;
    TCursorHourGlass& operator=(const TCursorHourGlass&) = delete;

    // The cursor the screen shows now.
    static int GetScreenCursor();
    // Sets the screen cursor (an operation that ends early hands the default cursor back); a living
    // object still restores its saved cursor when it ends.
    static void SetScreenCursor(int nCursor);

private:
    int m_nGespeichert;
};

} // namespace KavConfig
