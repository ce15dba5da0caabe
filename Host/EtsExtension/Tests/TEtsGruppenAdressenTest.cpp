// The group reader against the engineering-tool stand-in: loading on demand, walks, address words and
// their printed forms, size types, and creating group addresses.
#include "Ets2TestProjekt.h"
#include "TEtsGruppenAdressen.h"

namespace {

using EtsExtensionTest::Ets2TestProjekt;

// Shared helpers that turn a walk into a list of texts, so that one comparison checks the order,
// the count and the names together.
class GruppenAdressen : public Ets2TestProjekt
{
protected:
    // GetMainGroupNext takes no argument, so the reader itself keeps the position, and each call
    // here starts a new walk with GetMainGroupFirst. A group without a name gives its number and a
    // trailing blank, as in "4 ".
    std::vector<std::string> MainWalk(TEtsGruppenAdressen& Reader)
    {
        std::vector<std::string> lst;
        for (TEtsMainGroup* p = Reader.GetMainGroupFirst(); p; p = Reader.GetMainGroupNext())
            lst.push_back(std::to_string(p->GetNummer()) + " " + p->GetName().str());
        return lst;
    }
    // Prints with three levels whatever the reader's own level switch says, so the expected texts
    // do not depend on bDreiStufig.
    std::vector<std::string> SubWalk(TEtsGruppenAdressen& Reader, TEtsMiddleGroup* pMiddle)
    {
        std::vector<std::string> lst;
        for (TEtsSubGroup* p = Reader.GetSubGroupFirst(pMiddle); p; p = Reader.GetSubGroupNext(pMiddle))
            lst.push_back(TEtsGruppenAdressen::AddressText(p->GetGrpAddr(), true).str() + " " + p->GetName().str());
        return lst;
    }
};

// The project enters middle group 2 before 0 and sub group 5 before 3, so the ascending walks
// below show an order by number and not by creation.
TEST_F(GruppenAdressen, LoadsLevelByLevel)
{
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    ASSERT_TRUE(Reader.LoadAllMainGroups(nDevice));
    // Only the device's project, ascending by number.
    EXPECT_EQ(MainWalk(Reader), (std::vector<std::string>{"1 Licht", "3 Heizung"}));
    TEtsMainGroup* pLicht = Reader.FindMainGroup(nMain1);
    ASSERT_NE(pLicht, nullptr);
    // Loading the main groups brings nothing below them: the walk stays empty until
    // LoadMiddleGroups runs for this group.
    EXPECT_EQ(Reader.GetMiddleGroupFirst(pLicht), nullptr);

    ASSERT_TRUE(Reader.LoadMiddleGroups(nMain1));
    std::vector<std::string> lstMittel;
    // The last digit of each entry is the comparison with nMain1, so the "1" in "0 Keller 1" says
    // that the group knows its parent.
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
    // 1/2/5 is 1 * 2048 + 2 * 256 + 5 = 2565, which is 0x0A05.
    EXPECT_EQ(pFlur->GetGrpAddr(), 0x0A05);
    EXPECT_EQ(pFlur->GetParentId(), nMiddle12);
    EXPECT_EQ(pFlur->GetNummer(), 5);

    // Loading again adds nothing and keeps the objects.
    ASSERT_TRUE(Reader.LoadSubGroups(nMiddle12));
    // Comparing the pointers matters as much as the count: a caller may hold a sub group across a
    // second load, which must not replace the object.
    EXPECT_EQ(Reader.FindSubGroup(nSub125), pFlur);
    EXPECT_EQ(SubWalk(Reader, pEg).size(), 2u);
}

// A level loads only below a parent the reader already holds. The ids nMain1 and nMiddle12 exist
// in the project, yet both calls answer false here because nothing was loaded above them.
TEST_F(GruppenAdressen, UnknownParentsLoadNothing)
{
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    EXPECT_FALSE(Reader.LoadAllMainGroups(99999));
    EXPECT_EQ(Reader.GetMainGroupFirst(), nullptr);
    EXPECT_FALSE(Reader.LoadMiddleGroups(nMain1));   // main group not loaded yet
    EXPECT_FALSE(Reader.LoadSubGroups(nMiddle12));
}

TEST_F(GruppenAdressen, LoadMidSubGroupsSkipsOtherProjects)
{
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    ASSERT_TRUE(Reader.LoadAllMainGroups(nDevice));
    // Fills both lower levels below the main groups already held, so LoadAllMainGroups comes
    // first.
    ASSERT_TRUE(Reader.LoadMidSubGroups());
    EXPECT_NE(Reader.FindSubGroup(nSub101), nullptr);
    EXPECT_NE(Reader.FindSubGroup(nSub37255), nullptr);
    // The other project has a main group 1 as well; its 1/1/1 must not slip in below "Licht"
    // through the equal number.
    EXPECT_EQ(Reader.FindSubGroup(nSubFremd), nullptr);
    EXPECT_EQ(SubWalk(Reader, Reader.FindMiddleGroup(nMiddle37)), (std::vector<std::string>{"3/7/255 Max"}));
}

// One sub group with its expected forms: pszDrei with three levels, pszZwei with two, and the
// address word, which is the same for both.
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
    // Nothing was loaded before, so this first call has to fetch the sub group by its id; the
    // calls after it can use what is then held.
    EXPECT_EQ(Reader.GetAddrFromSubId(anId[r.nWelche]), r.wWort);
    EXPECT_EQ(Reader.GetGrpAddr(anId[r.nWelche]), r.wWort);
    EXPECT_EQ(Reader.GrpAddrString(anId[r.nWelche]), r.pszDrei);
    Reader.bDreiStufig = false;
    // The two-level number joins middle and sub group: 2 * 256 + 5 = 517 gives "1/517", and 7 *
    // 256 + 255 = 2047 gives "3/2047".
    EXPECT_EQ(Reader.GrpAddrString(anId[r.nWelche]), r.pszZwei);
    // The main group is held although no load of main groups was asked for: fetching the sub group
    // brought its parents along.
    EXPECT_NE(Reader.FindMainGroup(r.nWelche == 1 ? nMain3 : nMain1), nullptr);
}

// The rows cover an ordinary address, the highest middle and sub number (3 * 2048 + 2047 = 0x1FFF)
// and middle group 0, where the two-level form is just the sub number. GoogleTest allows no slash
// in a test name, so the rows are named after the word.
INSTANTIATE_TEST_SUITE_P(Table, GruppenAdressText,
                         ::testing::Values(RecText{"w0A05", 0, "1/2/5", "1/517", 0x0A05},
                                           RecText{"w1FFF", 1, "3/7/255", "3/2047", 0x1FFF},
                                           RecText{"w0801", 2, "1/0/1", "1/1", 0x0801}),
                         [](const auto& info) { return std::string(info.param.pszName); });

// The word 0 can stand for "no address" because 0/0/0 is refused as a group address (see the rows
// "null" and "null2" below).
TEST_F(GruppenAdressen, UnknownSubGroupHasNoAddress)
{
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    EXPECT_EQ(Reader.GetAddrFromSubId(987654), 0);
    EXPECT_EQ(Reader.GrpAddrString(987654), "");
    EXPECT_EQ(Reader.GetSubGroup(0), nullptr);
}

// The project links the object with size code 3 to 1/2/5 and nothing to 1/2/3. Code 0 is a real
// size, that of the 1-bit object, so a free group needs -1.
TEST_F(GruppenAdressen, SizeTypeComesFromTheLinkedObject)
{
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    EXPECT_EQ(Reader.GetSubGroup(nSub125)->GetSizeType(), 3);
    EXPECT_EQ(Reader.GetSubGroup(nSub123)->GetSizeType(), -1);
}

// The size type is part of the sub-group record: reading it starts no walk of ETS2's associations,
// so a walk of the caller goes on where it was; reading the record again brings a new size.
TEST_F(GruppenAdressen, SizeTypeComesWithTheSubGroupRecord)
{
    // Gives the object a second association, so that the walk started below has a next entry to
    // lose.
    ASSERT_EQ(pLink->CoLinkObjectToSubGroup(nDimmer, nSub123, -1, false, false, false), 1);
    EtsBridge::DAL_SUB_TO_OBJECT Assoc;
    ASSERT_EQ(pLink->DalGetSubgroupToObjectData(EtsBridge::DAL_MODE_FIRST, -1, -1, nDimmer, &Assoc), EtsBridge::DAL_OK);
    EXPECT_EQ(Assoc.lSubGroupId, nSub125);

    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    // Reads a size between FIRST and NEXT of the caller's walk. Had the reader walked the
    // associations itself, the NEXT below would no longer be sure to give nSub123.
    EXPECT_EQ(Reader.GetSubGroup(nSub123)->GetSizeType(), 3);
    ASSERT_EQ(pLink->DalGetSubgroupToObjectData(EtsBridge::DAL_MODE_NEXT, -1, -1, nDimmer, &Assoc), EtsBridge::DAL_OK);
    EXPECT_EQ(Assoc.lSubGroupId, nSub123);

    TEtsSubGroup* pFlur = Reader.GetSubGroup(nSub125);
    ASSERT_TRUE(pLink->CoUnlinkObjectFromSubGroup(nDimmer, nSub125, false));
    EXPECT_EQ(pFlur->GetSizeType(), 3) << "kept until the record is read again";
    // Reading the record again writes the new size into the object already held, so pFlur sees -1
    // without being fetched anew.
    ASSERT_TRUE(Reader.LoadSubGroups(nMiddle12));
    EXPECT_EQ(pFlur->GetSizeType(), -1);
    EXPECT_EQ(Reader.FindSubGroup(nSub125), pFlur);
}

// A created address is entered with new main and middle groups into what is loaded, and a reader
// that loads afresh finds it with its name.
TEST_F(GruppenAdressen, CreatedAddressIsEnteredAndFoundByAFreshLoad)
{
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    ASSERT_TRUE(Reader.LoadAllMainGroups(nDevice));
    ASSERT_TRUE(Reader.LoadMidSubGroups());

    TEtsSubGroup* pNeu = nullptr;
    // Neither main group 4 nor its middle group 1 exists yet, so one call has to make all three
    // levels and enter them in the reader.
    ASSERT_TRUE(Reader.CreateGroupAddress(pNeu, 4, 1, 7, "Garten"));
    ASSERT_NE(pNeu, nullptr);
    EXPECT_GT(pNeu->GetEtsId(), 0);
    EXPECT_EQ(pNeu->GetGrpAddr(), 4 * 2048 + 1 * 256 + 7);
    EXPECT_EQ(pNeu->GetName(), "Garten");
    EXPECT_EQ(pNeu->GetSizeType(), -1);
    EXPECT_EQ(Reader.FindSubGroup(pNeu->GetEtsId()), pNeu);
    // The name goes to the sub group only; the main group made on the way has none, hence "4 ".
    EXPECT_EQ(MainWalk(Reader), (std::vector<std::string>{"1 Licht", "3 Heizung", "4 "}));
    TEtsMiddleGroup* pMitte = Reader.FindMiddleGroup(pNeu->GetParentId());
    ASSERT_NE(pMitte, nullptr);
    EXPECT_EQ(pMitte->GetNummer(), 1);
    EXPECT_EQ(Reader.FindMainGroup(pMitte->GetMainGroupId())->GetNummer(), 4);
    EXPECT_EQ(SubWalk(Reader, pMitte), (std::vector<std::string>{"4/1/7 Garten"}));

    // Below a loaded middle group it takes its place in the walk.
    TEtsSubGroup* pFlurWc = nullptr;
    ASSERT_TRUE(Reader.CreateGroupAddress(pFlurWc, 1, 2, 4, Ansi("Flur WC Lüftung")));
    // Number 4 lies between the loaded 3 and 5, so appending the new sub group at the end would
    // fail here.
    EXPECT_EQ(SubWalk(Reader, Reader.FindMiddleGroup(nMiddle12)),
              (std::vector<std::string>{"1/2/3 Bad", Ansi("1/2/4 Flur WC Lüftung").str(), "1/2/5 Flur"}));

    // A second reader shares no loaded groups with the first, so what it finds must have reached
    // the project.
    TEtsGruppenAdressen Frisch(pLink.get(), nDevice);
    ASSERT_TRUE(Frisch.LoadAllMainGroups(nDevice));
    ASSERT_TRUE(Frisch.LoadMidSubGroups());
    ASSERT_NE(Frisch.FindSubGroup(pNeu->GetEtsId()), nullptr);
    EXPECT_EQ(Frisch.GrpAddrString(pNeu->GetEtsId()), "4/1/7");
    EXPECT_EQ(Frisch.FindSubGroup(pNeu->GetEtsId())->GetName(), "Garten");
    EXPECT_EQ(Frisch.FindSubGroup(pFlurWc->GetEtsId())->GetName(), Ansi("Flur WC Lüftung"));
    EXPECT_EQ(MainWalk(Frisch), MainWalk(Reader));
}

// Creating an address the project has gives its sub group, the same object when it was loaded,
// and keeps its name.
TEST_F(GruppenAdressen, SecondCreateGivesTheSameSubGroup)
{
    // Nothing is loaded first, so the reader holds only what the create calls enter.
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    TEtsSubGroup* pErst = nullptr;
    TEtsSubGroup* pZweit = nullptr;
    ASSERT_TRUE(Reader.CreateGroupAddress(pErst, 2, 0, 9, "Rollo"));
    ASSERT_TRUE(Reader.CreateGroupAddress(pZweit, 2, 0, 9, "Anders"));
    // The pointer handed out by the first call stays valid and is the one given again; a second
    // object for one ETS id would split later changes between the two.
    EXPECT_EQ(pZweit, pErst);
    EXPECT_EQ(pZweit->GetName(), "Rollo");

    TEtsSubGroup* pBad = nullptr;
    // Here the address exists in the project but was not held by this reader, so the call has to
    // enter the existing sub group under its own id.
    ASSERT_TRUE(Reader.CreateGroupAddress(pBad, 1, 2, 3, "Umbenannt"));
    EXPECT_EQ(pBad->GetEtsId(), nSub123);
    EXPECT_EQ(pBad, Reader.FindSubGroup(nSub123));

    TEtsGruppenAdressen Frisch(pLink.get(), nDevice);
    // Read by a fresh reader, since the first one could not show whether the project itself was
    // renamed.
    EXPECT_EQ(Frisch.GetSubGroup(nSub123)->GetName(), "Bad");
    EXPECT_EQ(Frisch.GetSubGroup(pErst->GetEtsId())->GetName(), "Rollo");
}

// With two levels the sub number carries the middle group.
TEST_F(GruppenAdressen, TwoLevelNumbersNameTheSameAddresses)
{
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    Reader.bDreiStufig = false;
    TEtsSubGroup* pSub = nullptr;
    // The middle number is passed as 0 and 517 is split into 2 * 256 + 5, so this names 1/2/5,
    // which the project already has.
    ASSERT_TRUE(Reader.CreateGroupAddress(pSub, 1, 0, 517, ""));
    EXPECT_EQ(pSub->GetEtsId(), nSub125);
    ASSERT_TRUE(Reader.CreateGroupAddress(pSub, 3, 0, 2047, ""));
    EXPECT_EQ(pSub->GetEtsId(), nSub37255);
    ASSERT_TRUE(Reader.CreateGroupAddress(pSub, 5, 0, 1000, "Neu"));
    EXPECT_EQ(pSub->GetGrpAddr(), 5 * 2048 + 1000);
    EXPECT_EQ(Reader.GrpAddrString(pSub->GetEtsId()), "5/1000");
    // 1000 is 3 * 256 + 232, so a middle group 3 is made above the sub group even with two levels.
    EXPECT_EQ(Reader.FindMiddleGroup(pSub->GetParentId())->GetNummer(), 3);
}

// One refused address and the level switch it is tried with.
struct RecAbgelehnt
{
    const char* pszName;
    short nMain, nMiddle, nSub;
    bool bDreiStufig;
};

class GruppenAdresseAbgelehnt : public GruppenAdressen, public ::testing::WithParamInterface<RecAbgelehnt>
{
};

// A refused address gives false and no sub group, and the project and what is loaded stay as they were.
TEST_P(GruppenAdresseAbgelehnt, GivesNothingAndChangesNothing)
{
    const RecAbgelehnt& r = GetParam();
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    Reader.bDreiStufig = r.bDreiStufig;
    // Everything is loaded beforehand, so a group entered by mistake would show up against
    // lstVorher.
    ASSERT_TRUE(Reader.LoadAllMainGroups(nDevice));
    ASSERT_TRUE(Reader.LoadMidSubGroups());
    const std::vector<std::string> lstVorher = MainWalk(Reader);

    // Starts as a value other than null, so the check below proves that the refusal itself clears
    // the pointer. It is only compared, never dereferenced.
    TEtsSubGroup* pSub = reinterpret_cast<TEtsSubGroup*>(1);
    EXPECT_FALSE(Reader.CreateGroupAddress(pSub, r.nMain, r.nMiddle, r.nSub, "Falsch"));
    EXPECT_EQ(pSub, nullptr);
    EXPECT_EQ(MainWalk(Reader), lstVorher);

    TEtsGruppenAdressen Frisch(pLink.get(), nDevice);
    ASSERT_TRUE(Frisch.LoadAllMainGroups(nDevice));
    ASSERT_TRUE(Frisch.LoadMidSubGroups());
    EXPECT_EQ(MainWalk(Frisch), lstVorher);
    // The main walk would miss an address made below an existing main group, as in the row
    // "sub256", so the sub groups are counted too: 1/0/1, 1/2/3, 1/2/5 and 3/7/255 make 4.
    std::size_t nSubs = 0;
    for (TEtsMainGroup* pMain = Frisch.GetMainGroupFirst(); pMain; pMain = Frisch.GetMainGroupNext())
        for (TEtsMiddleGroup* pMiddle : pMain->MiddleGroups())
            nSubs += pMiddle->SubGroups().size();
    EXPECT_EQ(nSubs, 4u);
}

// Most rows go one past what a field of the word holds: middle 8 is 8 * 256 = 2048 and would spill
// into the main group, sub 256 into the middle group, and sub 2048 with two levels into the main
// group again. The zero address is tried with both level settings.
INSTANTIATE_TEST_SUITE_P(Table, GruppenAdresseAbgelehnt,
                         ::testing::Values(RecAbgelehnt{"main16", 16, 0, 1, true},
                                           RecAbgelehnt{"middle8", 1, 8, 0, true},
                                           RecAbgelehnt{"sub256", 1, 2, 256, true},
                                           RecAbgelehnt{"null", 0, 0, 0, true},
                                           RecAbgelehnt{"null2", 0, 0, 0, false},
                                           RecAbgelehnt{"sub2048", 1, 0, 2048, false},
                                           RecAbgelehnt{"negativ", -1, 2, 3, true}),
                         [](const auto& info) { return std::string(info.param.pszName); });

// Device 99999 is not in the project database, so there is no project to create the address in.
// The second reader has a valid device but no link, and must refuse as well.
TEST_F(GruppenAdressen, CreateForADeviceOutsideTheProjectIsRefused)
{
    TEtsGruppenAdressen Reader(pLink.get(), 99999);
    TEtsSubGroup* pSub = nullptr;
    EXPECT_FALSE(Reader.CreateGroupAddress(pSub, 1, 2, 4, "Neu"));
    EXPECT_EQ(pSub, nullptr);
    TEtsGruppenAdressen Ohne(nullptr, nDevice);
    EXPECT_FALSE(Ohne.CreateGroupAddress(pSub, 1, 2, 4, "Neu"));
}

} // namespace
