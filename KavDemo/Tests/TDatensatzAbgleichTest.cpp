// The record matcher on small record sets: pairs found by type and key across other handles, handle
// fields compared through the pairs, differences named by record and field, exceptions counted.
#include "TDatensatzAbgleich.h"

#include <gtest/gtest.h>

namespace {

using namespace KavDemo;
using NobexBasic::TDatenStruktur;

TDatenStruktur Satz(int h, const char* pszName, short nTyp, int nParent, int nParam1, int nNext = 0)
{
    TDatenStruktur d;
    d.Handle = h;
    d.Name = pszName;
    d.Typ = nTyp;
    d.Parent = nParent;
    d.System = nParent ? 1 : 0;
    d.Param1 = nParam1;
    d.Next = nNext;
    return d;
}

// A device, a panel with two lines (one with a side record and a menu page), an object and a
// register; the rebuilt set holds the same under other handles and in another order.
struct TFixture
{
    std::vector<TDatenStruktur> a, b;
    TFixture()
    {
        a = {Satz(1, "Panel", 109, 0, 1), Satz(2, "Display", 6332, 1, 1), Satz(3, "Zeile 1", 6335, 2, 1, 4),
             Satz(4, "Next from Zeile 1 3", 2, 3, 0), Satz(5, "Zeile 2", 6335, 2, 2), Satz(6, "Objekt", 806, 1, -1500),
             Satz(7, "Statusregister", 900, 1, 0)};
        a[2].Param5 = 5;      // the line's page
        a[5].Param4 = 12;     // object number
        b = {Satz(1, "Panel", 109, 0, 1), Satz(20, "Display", 6332, 1, 1), Satz(30, "Zeile 2", 6335, 20, 2),
             Satz(31, "Zeile 1", 6335, 20, 1, 32), Satz(32, "Next from Zeile 1 31", 2, 31, 0),
             Satz(40, "Objekt", 806, 1, -1000), Satz(41, "Statusregister", 900, 1, 3)};
        b[3].Param5 = 30;
        b[5].Param4 = 12;
        b[4].System = b[2].System = b[3].System = 1;
    }
};

TEST(TDatensatzAbgleichTest, PairsByTypeAndKeyAndComparesHandlesThroughThePairs)
{
    TFixture f;
    const RecAbgleich r = TDatensatzAbgleich::Vergleiche(
        f.a, f.b, {{6335, "Name"}, {2, "Name", 6335}, {806, "Param1"}, {900, "Param1"}});
    EXPECT_EQ(r.nOriginal, 7u);
    EXPECT_EQ(r.nGepaart, 7u);
    EXPECT_EQ(r.Handles, (std::map<int, int>{{1, 1}, {2, 20}, {3, 31}, {4, 32}, {5, 30}, {6, 40}, {7, 41}}));
    EXPECT_EQ(r.Unterschiede, std::vector<std::string>{}) << ::testing::PrintToString(r.Unterschiede);
    // A side record's name carries its owner's handle, which compares through the pairs; the
    // object's and register's first parameter are excepted.
    EXPECT_EQ(r.NichtGetragen, (std::map<std::string, std::size_t>{{"806 Param1", 1}, {"900 Param1", 1}}));
}

TEST(TDatensatzAbgleichTest, NamesEveryDifferenceByRecordAndField)
{
    TFixture f;
    f.b[3].Param5 = 31;              // the page points at the wrong line
    f.b[6].Bool4 = true;             // a flag not carried
    f.b.erase(f.b.begin() + 4);      // the side record lost
    f.b[3].Next = 0;
    f.b.push_back(Satz(50, "Regler", 6342, 1, 1));
    const RecAbgleich r = TDatensatzAbgleich::Vergleiche(f.a, f.b, {{806, "Param1"}, {900, "Param1"}, {6335, "Name"}});
    EXPECT_EQ(r.nGepaart, 6u);
    EXPECT_EQ(r.Unterschiede,
              (std::vector<std::string>{"record 6335 'Zeile 1' (handle 3): Next 4 (rebuilt none), rebuilt 0",
                                        "record 6335 'Zeile 1' (handle 3): Param5 5 (rebuilt 30), rebuilt 31",
                                        "record 2 'Next from Zeile 1 3' (handle 4): not rebuilt",
                                        "record 900 'Statusregister' (handle 7): Bool4 0, rebuilt 1",
                                        "rebuilt record 6342 'Regler' (handle 50): rebuilt without an original"}))
        << ::testing::PrintToString(r.Unterschiede);
}

TEST(TDatensatzAbgleichTest, WholeRecordExceptionsCountMissingRecordsAndTheirFields)
{
    TFixture f;
    f.b.erase(f.b.begin() + 5);      // the object not rebuilt
    f.b[5].Param1 = 0;
    const RecAbgleich r = TDatensatzAbgleich::Vergleiche(f.a, f.b, {{806, "*"}, {6335, "Name"}, {2, "Name", 6335}});
    EXPECT_EQ(r.Unterschiede, std::vector<std::string>{}) << ::testing::PrintToString(r.Unterschiede);
    EXPECT_EQ(r.nGepaart, 6u);
    EXPECT_EQ(r.NichtGetragen, (std::map<std::string, std::size_t>{{"806 *", 1}}));
}

} // namespace
