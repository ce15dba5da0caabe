// The open index of record places: several entries per key, removal while visiting, growth and
// emptying.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TFlacherIndex.h"

namespace {

using KavConfig::TFlacherIndex;

std::vector<int> Werte(TFlacherIndex<int>& Index, int nSchluessel)
{
    std::vector<int> v;
    Index.Durchlaufen(nSchluessel, [&](int n) {
        v.push_back(n);
        return false;
    });
    std::sort(v.begin(), v.end());
    return v;
}

TEST(TFlacherIndex, KeysHoldSeveralEntriesAndKeepThemThroughGrowthAndRemoval)
{
    TFlacherIndex<int> Index;
    EXPECT_FALSE(Index.Enthaelt(0)) << "an empty index";
    EXPECT_TRUE(Werte(Index, 0).empty());
    // Many keys, negative ones and 0 among them, each with three entries: the table grows several
    // times on the way.
    for (int k = -500; k < 500; ++k)
        for (int n = 0; n < 3; ++n)
            Index.Einfuegen(k * 7, k * 10 + n);
    EXPECT_EQ(Index.size(), 3000u);
    for (int k : {-500, -1, 0, 1, 499})
        EXPECT_EQ(Werte(Index, k * 7), (std::vector<int>{k * 10, k * 10 + 1, k * 10 + 2})) << k;
    EXPECT_FALSE(Index.Enthaelt(3)) << "a key between the others";

    // Removing while visiting takes exactly the entries answered true; removed places are used again.
    for (int k = -500; k < 500; ++k)
        Index.Durchlaufen(k * 7, [&](int n) { return n != k * 10 + 1; });
    EXPECT_EQ(Index.size(), 1000u);
    EXPECT_EQ(Werte(Index, 14), (std::vector<int>{21}));
    for (int k = 0; k < 5000; ++k)
    {
        Index.Einfuegen(1, k);
        Index.Durchlaufen(1, [&](int n) { return n == k; });
    }
    EXPECT_EQ(Index.size(), 1000u);
    EXPECT_EQ(Werte(Index, -7), (std::vector<int>{-9}));

    Index.clear();
    EXPECT_EQ(Index.size(), 0u);
    EXPECT_FALSE(Index.Enthaelt(14));
    Index.reserve(10);
    Index.Einfuegen(14, 5);
    EXPECT_EQ(Werte(Index, 14), (std::vector<int>{5}));
}

} // namespace
