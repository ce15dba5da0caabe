// TCursorHourGlass: the scoped wait cursor - the screen shows the hourglass while an object lives and
// the cursor it replaced afterwards; nested objects restore in reverse order, also when an exception
// leaves the scope.
//
// The screen cursor is one value of the process, as the class library's screen object keeps it. A
// window face shows it by installing a screen face (SetScreenFace): every change of the value is
// handed to it at once, so the cursor is on the screen while the work that set it runs. Without a
// face the value is only kept. GUI thread only.
#pragma once

class TCursorHourGlass
{
public:
    static constexpr int crDefault = 0;
    static constexpr int crHourGlass = -11;

    // Called with the new screen cursor each time it changes.
    using TScreenFace = void (*)(int nCursor);

    TCursorHourGlass();
    ~TCursorHourGlass();
    TCursorHourGlass(const TCursorHourGlass&) = delete;
    TCursorHourGlass& operator=(const TCursorHourGlass&) = delete;

    // The cursor the screen shows now.
    static int GetScreenCursor();
    // Sets the screen cursor (an operation that ends early hands the default cursor back); a living
    // object still restores its saved cursor when it ends.
    static void SetScreenCursor(int nCursor);
    // Installs the face that shows the screen cursor (null: none) and hands it the cursor of now;
    // answers the face installed before.
    static TScreenFace SetScreenFace(TScreenFace fnFace);

private:
    int m_nGespeichert;
};
