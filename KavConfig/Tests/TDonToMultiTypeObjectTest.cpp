// The communication-object table: the built table against the reviewed golden listing
// Tests/data/DonToMultiTypeObject.txt (UTF-8, one row per line, every column), the queries on it, and
// the model tests' copy of it (TModulTestHost) against the real one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "TDonToMultiTypeObject.h"
#include "TModulTestHost.h"

namespace {

using KavConfig::TDonToMultiTypeObject;
using NobexBasic::tagRecModifyE2iData;
using NobexBasic::tagRecModifyObject;

// Flattens one record into the tab-separated column order of the golden listing, so that a
// difference shows as two readable rows. The model host test compares through it too, so a field
// left out here goes unchecked in both.
std::string Zeile(const tagRecModifyE2iData& d)
{
    const tagRecModifyObject& o = d.recObjekt;
    std::ostringstream s;
    // The int casts print these fields as numbers whatever their declared type. The two pointers
    // are reduced to null/set and 0/1, because an address could not match a stored listing. The
    // six flags from fKommunikation to fStatusabfrage share one column, separated by spaces.
    s << o.wEtsObjektNr << '\t' << o.nFunktion << '\t' << int(d.bArt) << '\t' << int(d.emdMemory) << '\t'
      << o.nParentHandle << '\t' << (o.pParent == nullptr ? "null" : "set") << '\t' << (o.pObjekt == nullptr ? 0 : 1)
      << '\t' << o.wEtsObjektNr << '\t' << o.eIdentifier << '\t' << int(o.eObjektTyp) << '\t' << o.fKommunikation
      << ' ' << o.fLesen << ' ' << o.fSchreiben << ' ' << o.fUebertragen << ' ' << o.fAktualisieren << ' '
      << o.fStatusabfrage << '\t' << int(o.bReserve) << '\t' << o.fNeu << '\t' << o.fAbfrage << '\t' << o.nIndex
      << '\t' << o.nPosOffset << '\t' << AnsiToUtf8(o.sName) << '\t' << AnsiToUtf8(o.sFunktionsName);
    return s.str();
}

std::vector<std::string> Golden()
{
    // Binary mode passes line ends through unchanged, so a carriage return in the file would stay
    // in the row and fail the comparison. If the file can't be opened, the list stays empty and
    // the caller's row count check reports it.
    std::ifstream f(std::filesystem::path(KAV_TEST_DATA_DIR) / "DonToMultiTypeObject.txt", std::ios::binary);
    std::vector<std::string> lst;
    std::string s;
    while (std::getline(f, s))
        if (!s.empty() && s[0] != '#')
            lst.push_back(s);
    return lst;
}

TEST(TDonToMultiTypeObjectTest, BuiltTableEqualsTheGoldenListing)
{
    const TDonToMultiTypeObject Tabelle;
    std::vector<std::string> lstDump;
    // The dump follows the iteration order of the two nested containers, so the golden file must
    // list its rows in that same order.
    for (const auto& [nDon, mapZeilen] : Tabelle.GetTabelle())
        for (const auto& [lAuswahl, d] : mapZeilen)
            lstDump.push_back(Zeile(d));
    EXPECT_EQ(Tabelle.GetTabelle().size(), 48u);
    const std::vector<std::string> lstGolden = Golden();
    ASSERT_EQ(lstGolden.size(), 217u);
    // Must be an ASSERT: the loop below indexes both lists with one counter and would run past the
    // shorter one.
    ASSERT_EQ(lstDump.size(), lstGolden.size());
    for (std::size_t i = 0; i < lstDump.size(); ++i)
        EXPECT_EQ(lstDump[i], lstGolden[i]) << "row " << i;
}

struct TAnfrage
{
    const char* pszName;
    short nDon;
    long lAuswahl;
    std::vector<int> lstIdents;      // every row's identifier, in order
    std::vector<int> lstNeu;         // the identifiers marked for creation, in order
};

class TDonAbfrageTest : public testing::TestWithParam<TAnfrage>
{
};

TEST_P(TDonAbfrageTest, RowsOfTheDonWithTheSelectionMarked)
{
    const TAnfrage& a = GetParam();
    TDonToMultiTypeObject Tabelle;
    std::list<tagRecModifyE2iData> lst;
    lst.emplace_back(); // what the list held before stays in front
    ASSERT_TRUE(Tabelle.GetModifyDataList(&lst, 4711, a.nDon, a.lAuswahl, true));
    // Drops the placeholder put in above. Had the query cleared the list or put its rows in front,
    // the identifiers compared below would be wrong.
    lst.pop_front();
    std::vector<int> lstIdents, lstNeu;
    for (const tagRecModifyE2iData& d : lst)
    {
        lstIdents.push_back(d.recObjekt.eIdentifier);
        if (d.recObjekt.fNeu)
            lstNeu.push_back(d.recObjekt.eIdentifier);
        EXPECT_EQ(d.recObjekt.nParentHandle, 4711);
        EXPECT_TRUE(d.recObjekt.fAbfrage);
    }
    EXPECT_EQ(lstIdents, a.lstIdents);
    EXPECT_EQ(lstNeu, a.lstNeu);
}

// The selection only marks rows, it does not filter them: for 300 with selection 2 all twelve rows
// come back and just 31 and 8 carry fNeu, while 2200 with selection 10 returns eleven rows and
// marks none. An unknown number still answers true and adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, TDonAbfrageTest,
    testing::Values(TAnfrage{"Key3Dimmen", 300, 2, {3, 31, 8, 11, 12, 9, 20, 19, 33, 35, 32, 78}, {31, 8}},
                    TAnfrage{"Rocker2WithoutSelection10", 2200, 10, {3, 31, 8, 11, 12, 9, 20, 19, 33, 35, 32}, {}},
                    TAnfrage{"ModeObjects1Bit", 3050, 2, {78, 80, 81, 82, 83}, {80, 81, 82, 83}},
                    TAnfrage{"HeatingCircuit1Continuous", 3160, 3,
                             {96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107}, {98}},
                    TAnfrage{"LockObject", 1810, 1, {25}, {25}},
                    TAnfrage{"UnknownDon", 4242, 1, {}, {}}),
    [](const testing::TestParamInfo<TAnfrage>& i) { return std::string(i.param.pszName); });

TEST(TDonToMultiTypeObjectTest, DeletionCheckRowsAndNullList)
{
    TDonToMultiTypeObject Tabelle;
    TDonToMultiTypeObject::TMuMapMultiTypeObjectData map;
    Tabelle.GetObjectList(0, 100, map, 0, 0);
    ASSERT_EQ(map.size(), 12u);
    for (const auto& [l, d] : map)
        EXPECT_FALSE(d.recObjekt.fNeu || d.recObjekt.fAbfrage);
    // The map still holds the twelve rows of the call before, so finding it empty shows that a
    // query discards old content even when it finds nothing.
    Tabelle.GetObjectList(0, 4242, map, 0, 1);
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(Tabelle.GetModifyDataList(nullptr, 0, 100, 1, false));
    // Queries work on copies: the table is unchanged.
    Tabelle.GetObjectList(7, 100, map, 1, 1);
    EXPECT_FALSE(Tabelle.GetTabelle().at(100).begin()->second.recObjekt.fNeu);
}

// The model tests' host carries a copy of the table (without slots): it must answer like the real one.
TEST(TDonToMultiTypeObjectTest, ModelTestHostCopyAnswersAsTheTable)
{
    ModulTestHost::TModulTestHost Host;
    const TDonToMultiTypeObject Tabelle;
    for (const auto& [nDon, mapZeilen] : Tabelle.GetTabelle())
        for (long lAuswahl : {1L, 2L, 3L})
        {
            std::list<tagRecModifyE2iData> lstReal;
            ASSERT_TRUE(const_cast<TDonToMultiTypeObject&>(Tabelle).GetModifyDataList(&lstReal, 5, nDon, lAuswahl, true));
            const std::list<tagRecModifyE2iData> lstKopie = Host.GetObjectList(5, nullptr, nDon, lAuswahl, true);
            ASSERT_EQ(lstKopie.size(), lstReal.size()) << nDon;
            auto it = lstKopie.begin();
            // Taken by value, because nIndex and pParent are overwritten with the copy's own
            // values before the comparison. That leaves these two columns unchecked; every other
            // column must match, in the same row order.
            for (tagRecModifyE2iData d : lstReal)
            {
                d.recObjekt.nIndex = it->recObjekt.nIndex;
                d.recObjekt.pParent = it->recObjekt.pParent;
                EXPECT_EQ(Zeile(*it), Zeile(d)) << nDon;
                ++it;
            }
        }
}

} // namespace
