// The screen cursor's face: handed each change of the screen cursor once, in order, the cursor of
// now when it is installed.
#include "TCursorHourGlass.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

std::vector<int> g_lstGezeigt;
void Merke(int nCursor) { g_lstGezeigt.push_back(nCursor); }

} // namespace

TEST(TCursorHourGlassTest, TheFaceSeesEveryChangeOnceAlsoWhenAnExceptionEndsTheScope)
{
    g_lstGezeigt.clear();
    const TCursorHourGlass::TScreenFace fnVorher = TCursorHourGlass::SetScreenFace(&Merke);
    constexpr int D = TCursorHourGlass::crDefault, H = TCursorHourGlass::crHourGlass;
    {
        TCursorHourGlass Aussen;
        TCursorHourGlass Innen; // already the hourglass: nothing new to show
    }
    try
    {
        TCursorHourGlass Sanduhr;
        throw std::runtime_error("x");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(g_lstGezeigt, (std::vector<int>{D, H, D, H, D}));
    EXPECT_EQ(TCursorHourGlass::SetScreenFace(fnVorher), &Merke);
}
