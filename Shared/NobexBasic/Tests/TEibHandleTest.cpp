// The handle manager: issuing, exhausting, reusing, never a handle in use, conversion.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "TEibHandle.h"

namespace {

using NobexBasic::TEibHandle;

TEST(TEibHandle, IssuesAboveTheHighestHandleInUse)
{
    TEibHandle Leer;
    EXPECT_EQ(Leer.GetNew(), 1);
    EXPECT_EQ(Leer.GetNew(), 2);

    // Values outside the handle space are no handles: 0, negatives, 0xFFFF and beyond.
    TEibHandle Geladen({5, 9, 9, 0, -3, 0xFFFF, 70000});
    EXPECT_EQ(Geladen.GetAnzahl(), 2);
    EXPECT_TRUE(Geladen.IsUsed(5));
    EXPECT_FALSE(Geladen.IsUsed(0xFFFF));
    EXPECT_EQ(Geladen.GetNew(), 10);

    // A record inserted later with its own handle raises the top as well.
    EXPECT_TRUE(Geladen.SetUsed(40));
    EXPECT_FALSE(Geladen.SetUsed(0xFFFF));
    EXPECT_EQ(Geladen.GetNew(), 41);

    // A freed handle below the top does not come back while the top can still rise.
    EXPECT_TRUE(Geladen.FreeHandle(5));
    EXPECT_FALSE(Geladen.FreeHandle(5));
    EXPECT_EQ(Geladen.GetNew(), 42);

    // BuildNewTable starts again from the constructor's handles.
    Geladen.BuildNewTable();
    EXPECT_EQ(Geladen.GetAnzahl(), 2);
    EXPECT_EQ(Geladen.GetNew(), 10);
}

TEST(TEibHandle, ExhaustsAfterEveryHandleOnceAndReusesFreedOnes)
{
    TEibHandle Tabelle;
    std::vector<bool> abGesehen(0x10000, false);
    for (int i = 0; i < 0xFFFE; ++i) {
        const int nHandle = Tabelle.GetNew();
        ASSERT_GE(nHandle, 1);
        ASSERT_LE(nHandle, 0xFFFE);
        ASSERT_FALSE(abGesehen[nHandle]) << nHandle;
        abGesehen[nHandle] = true;
    }
    EXPECT_EQ(Tabelle.GetNew(), -1);
    EXPECT_EQ(Tabelle.GetAnzahl(), 0xFFFE);

    // Freed handles come back lowest first, and only those.
    Tabelle.FreeHandle(700);
    Tabelle.FreeHandle(5);
    Tabelle.FreeHandle(0xFFFE);
    EXPECT_EQ(Tabelle.GetNew(), 5);
    EXPECT_EQ(Tabelle.GetNew(), 700);
    EXPECT_EQ(Tabelle.GetNew(), 0xFFFE);
    EXPECT_EQ(Tabelle.GetNew(), -1);
}

TEST(TEibHandle, LoadedTopHandleMakesItFillTheGaps)
{
    TEibHandle Tabelle({1, 2, 3, 5, 0xFFFE});
    EXPECT_EQ(Tabelle.GetNew(), 4);
    EXPECT_EQ(Tabelle.GetNew(), 6);
    Tabelle.SetUsed(7);
    EXPECT_EQ(Tabelle.GetNew(), 8);
}

// Random mixtures of drawing, freeing and marking against a plain set: a drawn handle is never in use,
// and -1 comes only when every handle is.
TEST(TEibHandle, NeverIssuesAHandleInUse)
{
    std::mt19937 Zufall(4711);
    // Start near the top, so that the gap search is exercised as much as the rising top.
    std::list<int> lstStart;
    for (int h = 0xFF00; h <= 0xFFFE; ++h)
        lstStart.push_back(h);
    TEibHandle Tabelle(lstStart);
    std::set<int> setBelegt(lstStart.begin(), lstStart.end());
    std::uniform_int_distribution<int> Handle(1, 0xFFFE);
    std::uniform_int_distribution<int> Art(0, 9);
    for (int i = 0; i < 200000; ++i) {
        const int nArt = Art(Zufall);
        if (nArt < 6) {
            const int nNeu = Tabelle.GetNew();
            if (nNeu < 0) {
                ASSERT_EQ(setBelegt.size(), 0xFFFEu);
            } else {
                ASSERT_TRUE(setBelegt.insert(nNeu).second) << "handle in use issued: " << nNeu;
            }
        } else if (nArt < 9 && !setBelegt.empty()) {
            const int nFrei = Handle(Zufall);
            ASSERT_EQ(Tabelle.FreeHandle(nFrei), setBelegt.erase(nFrei) == 1);
        } else {
            const int nMarke = Handle(Zufall);
            Tabelle.SetUsed(nMarke);
            setBelegt.insert(nMarke);
        }
        ASSERT_EQ(Tabelle.GetAnzahl(), static_cast<int>(setBelegt.size()));
    }
}

TEST(TEibHandle, ConvertsOldHandlesIntoNewOnes)
{
    TEibHandle Tabelle({1, 2, 3});
    const int nNeu = Tabelle.Konvert(100);
    EXPECT_EQ(nNeu, 4);
    EXPECT_TRUE(Tabelle.IsUsed(4));
    EXPECT_EQ(Tabelle.Get(100), 4);
    EXPECT_EQ(Tabelle.Get(101), -1);

    // A second conversion of the same old handle draws a handle but keeps the first entry.
    EXPECT_EQ(Tabelle.Konvert(100), 5);
    EXPECT_EQ(Tabelle.Get(100), 4);

    Tabelle.ClearKonvertListe();
    EXPECT_EQ(Tabelle.Get(100), -1);
    EXPECT_TRUE(Tabelle.IsUsed(4));
}

} // namespace
