// The group reader against the engineering-tool stand-in: loading on demand, walks, address words and
// their printed forms, size types, and what it cannot create.
#include "Ets2TestProjekt.h"
#include "TEtsGruppenAdressen.h"

namespace {

using EtsExtensionTest::Ets2TestProjekt;

// Turns the First/Next walks of the reader into lists of strings, so one comparison checks order,
// number and name together.
class GruppenAdressen : public Ets2TestProjekt
{
protected:
    std::vector<std::string> MainWalk(TEtsGruppenAdressen& Reader)
    {
        std::vector<std::string> lst;
        // GetMainGroupNext() takes no position, so the reader keeps it; a second walk over the
        // main groups inside this loop would disturb the first.
        for (TEtsMainGroup* p = Reader.GetMainGroupFirst(); p; p = Reader.GetMainGroupNext())
            lst.push_back(std::to_string(p->GetNummer()) + " " + p->GetName().str());
        return lst;
    }
    std::vector<std::string> SubWalk(TEtsGruppenAdressen& Reader, TEtsMiddleGroup* pMiddle)
    {
        std::vector<std::string> lst;
        for (TEtsSubGroup* p = Reader.GetSubGroupFirst(pMiddle); p; p = Reader.GetSubGroupNext(pMiddle))
            lst.push_back(TEtsGruppenAdressen::AddressText(p->GetGrpAddr(), true).str() + " " + p->GetName().str());
        return lst;
    }
};

// Goes down one level at a time, because each load call fills only the level below a group that is
// already there.
TEST_F(GruppenAdressen, LoadsLevelByLevel)
{
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    ASSERT_TRUE(Reader.LoadAllMainGroups(nDevice));
    // Only the device's project, ascending by number.
    EXPECT_EQ(MainWalk(Reader), (std::vector<std::string>{"1 Licht", "3 Heizung"}));
    TEtsMainGroup* pLicht = Reader.FindMainGroup(nMain1);
    ASSERT_NE(pLicht, nullptr);
    // Loading the main groups does not bring their middle groups along.
    EXPECT_EQ(Reader.GetMiddleGroupFirst(pLicht), nullptr);

    ASSERT_TRUE(Reader.LoadMiddleGroups(nMain1));
    std::vector<std::string> lstMittel;
    // The last figure is 1 if the middle group names nMain1 as its parent: "0 Keller 1" is number
    // 0, name Keller, parent correct.
    for (TEtsMiddleGroup* p = Reader.GetMiddleGroupFirst(pLicht); p; p = Reader.GetMiddleGroupNext(pLicht))
        lstMittel.push_back(std::to_string(p->GetNummer()) + " " + p->GetName().str() + " " +
                            std::to_string(p->GetMainGroupId() == nMain1));
    EXPECT_EQ(lstMittel, (std::vector<std::string>{"0 Keller 1", "2 Erdgeschoss 1"}));

    TEtsMiddleGroup* pEg = Reader.FindMiddleGroup(nMiddle12);
    ASSERT_NE(pEg, nullptr);
    ASSERT_TRUE(Reader.LoadSubGroups(nMiddle12));
    EXPECT_EQ(SubWalk(Reader, pEg), (std::vector<std::string>{"1/2/3 Bad", "1/2/5 Flur"}));
    TEtsSubGroup* pFlur = Reader.FindSubGroup(nSub125);
    ASSERT_NE(pFlur, nullptr);
    // The word for 1/2/5 is 1 * 2048 + 2 * 256 + 5 = 2565, which is 0x0A05.
    EXPECT_EQ(pFlur->GetGrpAddr(), 0x0A05);
    EXPECT_EQ(pFlur->GetParentId(), nMiddle12);
    EXPECT_EQ(pFlur->GetNummer(), 5);

    // Loading again adds nothing and keeps the objects.
    ASSERT_TRUE(Reader.LoadSubGroups(nMiddle12));
    // Compares pointers, not contents: a caller may keep a sub group across a repeated load.
    EXPECT_EQ(Reader.FindSubGroup(nSub125), pFlur);
    EXPECT_EQ(SubWalk(Reader, pEg).size(), 2u);
}

TEST_F(GruppenAdressen, UnknownParentsLoadNothing)
{
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    // The failed load leaves the reader empty, which the following calls depend on: nMain1 and
    // nMiddle12 exist in the project, yet cannot be loaded without their parents.
    EXPECT_FALSE(Reader.LoadAllMainGroups(99999));
    EXPECT_EQ(Reader.GetMainGroupFirst(), nullptr);
    EXPECT_FALSE(Reader.LoadMiddleGroups(nMain1));   // main group not loaded yet
    EXPECT_FALSE(Reader.LoadSubGroups(nMiddle12));
}

TEST_F(GruppenAdressen, LoadMidSubGroupsSkipsOtherProjects)
{
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    ASSERT_TRUE(Reader.LoadAllMainGroups(nDevice));
    // One call fills both lower levels, but only below the main groups loaded before; nSubFremd
    // therefore stays unknown.
    ASSERT_TRUE(Reader.LoadMidSubGroups());
    EXPECT_NE(Reader.FindSubGroup(nSub101), nullptr);
    EXPECT_NE(Reader.FindSubGroup(nSub37255), nullptr);
    EXPECT_EQ(Reader.FindSubGroup(nSubFremd), nullptr);
    EXPECT_EQ(SubWalk(Reader, Reader.FindMiddleGroup(nMiddle37)), (std::vector<std::string>{"3/7/255 Max"}));
}

// One row per address. pszName becomes part of the test name, so it may hold only letters, digits
// and underscores. pszDrei is expected with bDreiStufig on, pszZwei with it off.
struct RecText
{
    const char* pszName;
    int nWelche;   // 0 1/2/5, 1 3/7/255, 2 1/0/1
    const char* pszDrei;
    const char* pszZwei;
    std::uint16_t wWort;
};

class GruppenAdressText : public GruppenAdressen, public ::testing::WithParamInterface<RecText>
{
};

// A sub group that is not loaded is read with the groups above it; the printed form follows the
// level switch, the word never does.
TEST_P(GruppenAdressText, OnDemandLoadAndPrintedForm)
{
    const RecText& r = GetParam();
    // The order must match the numbers of nWelche, which index this array.
    const std::int32_t anId[] = {nSub125, nSub37255, nSub101};
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    // Nothing has been loaded here, so this first call has to fetch the sub group itself.
    EXPECT_EQ(Reader.GetAddrFromSubId(anId[r.nWelche]), r.wWort);
    EXPECT_EQ(Reader.GetGrpAddr(anId[r.nWelche]), r.wWort);
    EXPECT_EQ(Reader.GrpAddrString(anId[r.nWelche]), r.pszDrei);
    // The texts above rely on the switch being on in a new reader. Turning it off changes the text
    // of a sub group that is already loaded.
    Reader.bDreiStufig = false;
    EXPECT_EQ(Reader.GrpAddrString(anId[r.nWelche]), r.pszZwei);
    // Shows that the main group was read along with the sub group; only 3/7/255 lies under nMain3.
    EXPECT_NE(Reader.FindMainGroup(r.nWelche == 1 ? nMain3 : nMain1), nullptr);
}

// The two-level form joins middle and sub number into one: 1/2/5 gives 2 * 256 + 5 = 517, and
// 3/7/255 gives 7 * 256 + 255 = 2047, the highest value of those 11 bits.
INSTANTIATE_TEST_SUITE_P(Table, GruppenAdressText,
                         ::testing::Values(RecText{"w0A05", 0, "1/2/5", "1/517", 0x0A05},
                                           RecText{"w1FFF", 1, "3/7/255", "3/2047", 0x1FFF},
                                           RecText{"w0801", 2, "1/0/1", "1/1", 0x0801}),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(GruppenAdressen, UnknownSubGroupHasNoAddress)
{
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    // An unknown id answers 0 and an empty text instead of failing, so callers must treat 0 as no
    // address.
    EXPECT_EQ(Reader.GetAddrFromSubId(987654), 0);
    EXPECT_EQ(Reader.GrpAddrString(987654), "");
    EXPECT_EQ(Reader.GetSubGroup(0), nullptr);
}

TEST_F(GruppenAdressen, SizeTypeComesFromTheLinkedObject)
{
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    EXPECT_EQ(Reader.GetSubGroup(nSub125)->GetSizeType(), 3);
    // For 1/2/3 the answer is -1, so callers must expect a negative size type.
    EXPECT_EQ(Reader.GetSubGroup(nSub123)->GetSizeType(), -1);
}

TEST_F(GruppenAdressen, CreateGivesAnExistingAddressOnly)
{
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    ASSERT_TRUE(Reader.LoadAllMainGroups(nDevice));
    TEtsSubGroup* pSub = nullptr;
    // Only the main groups are loaded at this point; the call finds the middle and sub group below
    // them by itself.
    EXPECT_TRUE(Reader.CreateGroupAddress(pSub, 1, 2, 3, "Bad"));
    ASSERT_NE(pSub, nullptr);
    EXPECT_EQ(pSub->GetEtsId(), nSub123);
    // The link has no call that creates a group address.
    EXPECT_FALSE(Reader.CreateGroupAddress(pSub, 1, 2, 4, "Neu"));
    // pSub still pointed to 1/2/3 from the call before, so this proves that a refused call clears
    // it.
    EXPECT_EQ(pSub, nullptr);
    EXPECT_FALSE(Reader.CreateGroupAddress(pSub, -1, 2, 3, "Neu"));
}

} // namespace
