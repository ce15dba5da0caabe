// Tests of the resource manager: numbers and limits, the group-address budget, sizes and placement,
// the flag bytes and the RAM check, the optimisation, the resource check and figures, and random
// changes that must never leave items lying over each other.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

#include "E_DetailMsgBox.h"
#include "SysUtils.h"
#include "TRessourcenManager.h"
#include "TRessourcenTestGeraet.h"
#include "TScriptedDialogsGTest.h"

namespace {

using namespace KavConfig;
using NobexUlvoEts::TMemoryData;
using NobexUlvoEts::TObjektBasis;
using RessourcenTest::TRessourcenTestGeraet;

// Checks how the resource manager numbers, places and counts objects, timers, registers and
// variables in a panel's limited memory. A test device holds the items; the manager is refreshed
// from it before a query, and the answer is compared with figures worked out by hand. Areas are
// given by code: 0 is the RAM, 3 the EEPROM and 4 a small area of 80 bytes. The flag tables take
// the end of the RAM, so the space for items shrinks as object numbers and registers grow. A
// closing random run follows the protocol of asking, applying moves and asking again, and looks
// for overlaps after each change.
constexpr int ncObjekt = TRessourcenManager::ncEtsObjekt;
constexpr int ncRegister = TRessourcenManager::ncRegister;
constexpr int ncTimer = TRessourcenManager::ncMemoryTimer;
constexpr int ncVariable = TRessourcenManager::ncVariable;

// Gives each test a fresh device and manager together with scripted dialogs, so a message box can
// be expected and its text and details read back.
class RessourcenManager : public TScriptedDialogsTest
{
protected:
    // The panel's limits, as the device instance gives them.
    TRessourcenManager Manager{102, 200, 112, 1280, 3504, 80, 80};
    TRessourcenTestGeraet Geraet;

    // Hands the device's present contents to the manager before each query. Items added after the
    // last refresh would otherwise be missing from the answer, so tests call this anew after a
    // change instead of keeping the reference.
    TRessourcenManager& M() { return Geraet.Aktualisiere(Manager); }

    // The last box's text and details.
    AnsiString LetzterText() { return Dialogs->Shown().empty() ? AnsiString() : Dialogs->Shown().back().sText; }
    AnsiString LetzteDetails() { return Dialogs->Shown().empty() ? AnsiString() : Dialogs->Shown().back().sDetail; }
};

// --- Numbers ----------------------------------------------------------------------------------------

struct TNummernFall
{
    const char* pszName;
    std::list<long> lstNummern;
    long nFrei;
};

void PrintTo(const TNummernFall& f, std::ostream* os)
{
    *os << f.pszName;
}

class NaechsteFreieNummer : public testing::TestWithParam<TNummernFall>
{
};

// Numbers below the lowest in use come back (the firmware's object table holds 0 to 119).
TEST_P(NaechsteFreieNummer, IsTheLowestFreeNumberFromZero)
{
    // Works on the bare list, without a device. The list may be unsorted and hold duplicates: {3,
    // 1, 0} gives 2, and {0, 0, 1, 1} also gives 2.
    EXPECT_EQ(TRessourcenManager::GetNextFreeObjectNr(GetParam().lstNummern), GetParam().nFrei);
}

const TNummernFall aNummern[] = {
    {"Empty", {}, 0},
    {"Dense012", {0, 1, 2}, 3},
    {"Gap013", {0, 1, 3}, 2},
    {"Unsorted310", {3, 1, 0}, 2},
    {"FreeZeroBelow12", {1, 2}, 0},
    {"FreeZeroBelow23", {2, 3}, 0},
    {"FreeZeroBelow5", {5}, 0},
    {"Duplicates", {0, 0, 1, 1}, 2},
};
INSTANTIATE_TEST_SUITE_P(Tabelle, NaechsteFreieNummer, testing::ValuesIn(aNummern),
                         [](const testing::TestParamInfo<TNummernFall>& i) { return std::string(i.param.pszName); });

// With the objects 1 and 2 and the timer 3 in use, both counters still answer 0. Once object 0
// exists as well, the next object number is 3, the first one behind the closed row.
TEST_F(RessourcenManager, ObjectAndTimerNumbersReuseNumbersBelowTheLowestInUse)
{
    EXPECT_EQ(M().GetNextFreeObjectNumber(), 0);
    EXPECT_EQ(M().GetNextFreeTimerNumber(), 0);
    Geraet.Objekt(1, 8);
    Geraet.Objekt(2, 8);
    Geraet.Item(ncTimer, 2, 0, 0, 3);
    EXPECT_EQ(M().GetNextFreeObjectNumber(), 0);
    EXPECT_EQ(M().GetNextFreeTimerNumber(), 0);
    Geraet.Objekt(0, 8);
    EXPECT_EQ(M().GetNextFreeObjectNumber(), 3);
}

// The two methods draw the limit one apart. With 102 objects (0 to 101) GetNextFreeObjectNumber
// still gives 102, while CheckObjectNumber refuses one more, as 102 + 1 is above 102. Its second
// argument counts removed objects, so replacing one passes. With 103 objects the number call shows
// a box and answers -1.
TEST_F(RessourcenManager, ObjectLimitGivesANumberAt102AndRefusesAt103)
{
    for (int i = 0; i < 102; ++i)
        Geraet.NurDatensatz(ncObjekt, i, 8);
    EXPECT_EQ(M().GetNextFreeObjectNumber(), 102);
    EXPECT_FALSE(M().CheckObjectNumber(1, 0));
    EXPECT_TRUE(M().CheckObjectNumber(1, 1));
    Geraet.NurDatensatz(ncObjekt, 102, 8);
    Dialogs->Expect(IDOK, "Fehler", "Maximale Anzahl der Objekte erreicht.");
    EXPECT_EQ(M().GetNextFreeObjectNumber(), -1);
    EXPECT_EQ(LetzteDetails(), AnsiString());
}

// For timers both methods agree: with 79 in use the number 79 is given and one more passes the
// check; with 80 the check refuses and the number call shows its box and answers -1.
TEST_F(RessourcenManager, TimerLimitGivesANumberAt79AndRefusesAt80)
{
    for (int i = 0; i < 79; ++i)
        Geraet.NurDatensatz(ncTimer, i, 2);
    EXPECT_EQ(M().GetNextFreeTimerNumber(), 79);
    EXPECT_TRUE(M().CheckTimerNumber(1, 0));
    Geraet.NurDatensatz(ncTimer, 79, 2);
    EXPECT_FALSE(M().CheckTimerNumber(1, 0));
    Dialogs->Expect(IDOK, "Fehler", "Maximale Anzahl der Timer erreicht.");
    EXPECT_EQ(M().GetNextFreeTimerNumber(), -1);
}

TEST_F(RessourcenManager, HighestObjectNumberAndRegisterCount)
{
    Geraet.NurDatensatz(ncVariable, 7, 1);
    // A variable numbered 7 does not count as an object, and -1 stands for no object at all.
    EXPECT_EQ(M().GetHighestUsedObjectNumber(), -1);
    EXPECT_EQ(M().GetUsedNumberRegister(), 0);
    for (int n : {0, 5, 9})
        Geraet.Item(ncRegister, 1, 0, n, n);
    Geraet.NurDatensatz(ncObjekt, 17, 1);
    Geraet.NurDatensatz(ncObjekt, 4, 1);
    EXPECT_EQ(M().GetHighestUsedObjectNumber(), 17);
    // Registers are counted, not measured by their highest number: 0, 5 and 9 make three. For
    // objects the highest number counts, whatever the order in which they were added.
    EXPECT_EQ(M().GetUsedNumberRegister(), 3);
}

// --- Group-address budget ---------------------------------------------------------------------------

TEST_F(RessourcenManager, LinksCountAsAssociationsAndDistinctSubGroupsAsGroupAddresses)
{
    // Three links make three associations. The two to the same subgroup share one group address,
    // and the internal link needs none.
    Geraet.Objekt(0, 1).AddSubGroupLink(500, 0x0801, false);
    Geraet.Objekt(1, 1).AddSubGroupLink(500, 0x0801, false);
    Geraet.Objekt(2, 1).AddInternGroupLink(77, false);
    tagRecRessourcenStatus s;
    EXPECT_TRUE(M().GetRessourcenDataStatusBar(s));
    EXPECT_EQ(s.nAssoziationen, 3);
    EXPECT_EQ(s.nGruppenAdressen, 1);
    EXPECT_EQ(s.nObjekte, 3);

    // Links without an id (addresses the project lacks) count by their address.
    Geraet.Objekt(3, 1).ReplaceSubGroupLinks({{0, 0x0A07}, {500, 0x0801}, {0, 0x0B01}});
    // Four more links give seven associations. The distinct addresses are the subgroup with id 500
    // and the two known by address alone, 0x0A07 and 0x0B01; the second link to 0x0A07 adds
    // nothing, hence three.
    Geraet.Objekt(4, 1).ReplaceSubGroupLinks({{0, 0x0A07}});
    EXPECT_TRUE(M().GetRessourcenDataStatusBar(s));
    EXPECT_EQ(s.nAssoziationen, 7);
    EXPECT_EQ(s.nGruppenAdressen, 3);
}

// A link has to pass two limits: 200 associations in all, and 112 group addresses if its address
// is not in use yet. An address already in use costs one association and no address.
TEST_F(RessourcenManager, CheckVerbindungKeepsToTheAssociationAndGroupAddressLimits)
{
    // 111 distinct group addresses on 111 objects (the setting 112).
    for (int i = 0; i < 111; ++i)
        Geraet.Objekt(i % 100, 1).AddSubGroupLink(1000 + i, static_cast<unsigned short>(i), false);
    EXPECT_TRUE(M().CheckVerbindung(1000));   // linked already: one association more, no address
    EXPECT_TRUE(M().CheckVerbindung(5000));   // the 112th address
    Geraet.Objekt(0, 1).AddSubGroupLink(5000, 0x7000, false);
    EXPECT_TRUE(M().CheckVerbindung(1000));
    EXPECT_FALSE(M().CheckVerbindung(5001));  // the 113th address
    // Internal links fill the associations up to 200; then no link fits, even to a known address.
    TObjektBasis& Objekt = Geraet.Objekt(101, 1);
    // 112 associations exist here and the loop adds 87, which makes 199. One more link still fits;
    // the internal link after it brings the total to 200 and closes the budget.
    for (int i = 0; i < 200 - 112 - 1; ++i)
        Objekt.AddInternGroupLink(i + 1, false);
    EXPECT_TRUE(M().CheckVerbindung(1000));
    Objekt.AddInternGroupLink(999, false);
    EXPECT_FALSE(M().CheckVerbindung(1000));
}

// --- Sizes ------------------------------------------------------------------------------------------

TEST_F(RessourcenManager, ObjectSizesByTypeCode)
{
    // Codes 1 to 7 are sizes in bits and equal their bit count. From 8 on they are byte sizes that
    // do not follow the code, such as 12 for 6 bytes and 15 for 14 bytes. The unused part of the
    // result must be set to 0, since g is used again from one code to the next.
    const std::vector<std::pair<int, int>> aBytes{{8, 1}, {9, 2}, {10, 3}, {11, 4}, {12, 6}, {13, 8}, {14, 10}, {15, 14}};
    tagRecMemorySize g;
    for (int nBits = 1; nBits <= 7; ++nBits)
    {
        ASSERT_TRUE(Manager.GetObjectMemorySize(static_cast<unsigned char>(nBits), g));
        EXPECT_EQ(g.nBytes, 0);
        EXPECT_EQ(g.bBits, nBits);
    }
    for (const auto& [nCode, nBytes] : aBytes)
    {
        ASSERT_TRUE(Manager.GetObjectMemorySize(static_cast<unsigned char>(nCode), g));
        EXPECT_EQ(g.nBytes, nBytes) << nCode;
        EXPECT_EQ(g.bBits, 0);
    }
}

// 0 and 16 lie just outside the valid codes 1 to 15. The method shows the box and also throws, so
// a caller that has to go on must catch the exception.
TEST_F(RessourcenManager, ObjectTypesWithoutSizeShowABoxAndThrow)
{
    for (int nCode : {0, 16})
    {
        const AnsiString sText = AnsiString("unknown '_eotObjType = ") + IntToStr(nCode) + "'";
        Dialogs->Expect(IDOK, "Fehler", sText);
        tagRecMemorySize g;
        EXPECT_THROW(Manager.GetObjectMemorySize(static_cast<unsigned char>(nCode), g), E_DetailMsgBox);
        EXPECT_EQ(Dialogs->Shown().back().Field("Function"), AnsiString("TRessourcenManager::GetObjectRamSize()"));
    }
}

// For memory items the size code is the number of bytes, unlike the type codes of objects: 33
// gives 33. A null item and a code of 0 both count as 0 bytes.
TEST_F(RessourcenManager, MemoryDataSizeOfItems)
{
    EXPECT_EQ(Manager.GetMemoryDataSize(nullptr), 0);
    EXPECT_EQ(Manager.GetMemoryDataSize(&Geraet.Item(ncRegister, 33)), 33);
    EXPECT_EQ(Manager.GetMemoryDataSize(&Geraet.Item(ncTimer, 0)), 0);
    TMemoryData& Falsch = Geraet.Variable(15);
    try
    {
        Manager.GetMemoryDataSize(&Falsch);
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        // AnsiString counts from 1, and these 36 characters end with the start of the item's name.
        // The handle further on is not fixed, so the rest is searched piece by piece; Pos answers
        // 0 for a text that is not found.
        EXPECT_EQ(e.Message.SubString(1, 36), AnsiString("Unknown TEnumSizeType: 15\n\nName: Var"));
        EXPECT_NE(e.Message.Pos("\nDatenTyp: 902\nHandle: "), 0);
        EXPECT_NE(e.Message.Pos("\nFunction: TRessourcenManager::GetMemoryDataSize"), 0);
    }
}

// A size before the step, the step itself and the size expected after it. In the results the bits
// stay below 8, with full groups of eight carried into the bytes.
struct TSummenFall
{
    const char* pszName;
    tagRecMemorySize Vorher;
    bool bAddieren;
    int nBytes;
    unsigned char bBits;
    tagRecMemorySize Nachher;
};

void PrintTo(const TSummenFall& f, std::ostream* os)
{
    *os << f.pszName;
}

class Speichersumme : public testing::TestWithParam<TSummenFall>
{
};

TEST_P(Speichersumme, AddsAndTakesAway)
{
    tagRecMemorySize s = GetParam().Vorher;
    TRessourcenManager::CalculateMemorySize(s, GetParam().bAddieren, GetParam().nBytes, GetParam().bBits);
    EXPECT_EQ(s.nBytes, GetParam().Nachher.nBytes);
    EXPECT_EQ(s.bBits, GetParam().Nachher.bBits);
}

// Worked examples: 7 bits plus 2 are 9, so one byte and one bit. One byte and one bit less 3 bits
// is 9 - 3 = 6 bits, which borrows the byte. Taking a bit from an empty sum leaves it empty and
// does not go negative.
const TSummenFall aSummen[] = {
    {"AddBytes", {3, 2}, true, 4, 0, {7, 2}},
    {"AddBitsCarry", {0, 7}, true, 0, 2, {1, 1}},
    {"AddBitsToEight", {0, 4}, true, 0, 4, {1, 0}},
    {"TakeBitFromWholeByte", {1, 0}, false, 0, 1, {0, 7}},
    {"TakeBitsBorrow", {1, 1}, false, 0, 3, {0, 6}},
    {"TakeBitsPlain", {2, 5}, false, 0, 3, {2, 2}},
    {"TakeBytes", {5, 3}, false, 2, 0, {3, 3}},
    {"TakeBitsFromNothingStays", {0, 0}, false, 0, 1, {0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Tabelle, Speichersumme, testing::ValuesIn(aSummen),
                         [](const testing::TestParamInfo<TSummenFall>& i) { return std::string(i.param.pszName); });

// --- Placement --------------------------------------------------------------------------------------

struct TPlatzFall
{
    const char* pszName;
    std::list<TElement> lstBelegt;
    tagRecMemorySize Groesse;
    int nHoechste;
    bool bGefunden;
    int nPosition;
    unsigned char bBit;
};

void PrintTo(const TPlatzFall& f, std::ostream* os)
{
    *os << f.pszName;
}

class Platzierung : public testing::TestWithParam<TPlatzFall>
{
};

// The search has two stages: a free piece of exactly the wanted size wins, otherwise the smallest
// one that is larger. Position and bit are compared only on success, as no place means there is
// nothing to compare.
TEST_P(Platzierung, FirstExactFitElseSmallestLargerPiece)
{
    const TPlatzFall& f = GetParam();
    // Start values that no row expects, so a search that reports success without setting its
    // results is noticed.
    int nPosition = -1;
    unsigned char bBit = 99;
    ASSERT_EQ(TRessourcenManager::GetMemoryPosition(nPosition, bBit, f.Groesse, f.lstBelegt, f.nHoechste), f.bGefunden);
    if (f.bGefunden)
    {
        EXPECT_EQ(nPosition, f.nPosition);
        EXPECT_EQ(bBit, f.bBit);
    }
}

// With items at bytes 0-1 and 4-5, the free pieces are 2-3 and 6-9. Two bytes fit the first
// exactly, and one byte takes it too, as the smaller piece. Whole bytes in front of the first item
// are not offered: with byte 5 taken, the place is 6. Bits may share a partly used byte but not
// cross into the next, so three bits find no place where byte 0 has two left and byte 1 is full.
const TPlatzFall aPlaetze[] = {
    {"EmptyArea", {}, {4, 0}, 10, true, 0, 0},
    {"BitBesideBit", {{0, 0, 0, 1}}, {0, 1}, 10, true, 0, 1},
    {"SevenBitsExactRestOfByte", {{0, 0, 0, 1}}, {0, 7}, 10, true, 0, 1},
    {"TwoBytesExactInGap", {{0, 0, 2, 0}, {4, 0, 2, 0}}, {2, 0}, 10, true, 2, 0},
    {"OneByteSmallestLargerGap", {{0, 0, 2, 0}, {4, 0, 2, 0}}, {1, 0}, 10, true, 2, 0},
    {"NothingInFrontOfFirst", {{5, 0, 1, 0}}, {1, 0}, 10, true, 6, 0},
    {"Full", {{0, 0, 10, 0}}, {1, 0}, 10, false, 0, 0},
    {"BitsNeverCrossAByte", {{0, 0, 0, 6}, {1, 0, 1, 0}}, {0, 3}, 2, false, 0, 0},
    {"BitsInFrontOfABitObject", {{0, 0, 1, 0}, {1, 3, 0, 2}}, {0, 3}, 2, true, 1, 0},
    {"BitsBetweenBitsOfOneByte", {{3, 0, 0, 1}, {3, 4, 0, 4}}, {0, 3}, 4, true, 3, 1},
    {"ByteNotIntoBits", {{0, 0, 0, 1}}, {1, 0}, 2, true, 1, 0},
    {"UnsortedInput", {{4, 0, 2, 0}, {0, 0, 2, 0}}, {2, 0}, 10, true, 2, 0},
    {"ZeroSizeItemOccupiesNothing", {{5, 0, 2, 0}, {5, 0, 0, 0}}, {1, 0}, 10, true, 7, 0},
};
INSTANTIATE_TEST_SUITE_P(Tabelle, Platzierung, testing::ValuesIn(aPlaetze),
                         [](const testing::TestParamInfo<TPlatzFall>& i) { return std::string(i.param.pszName); });

// A device described by its highest object number and its count of registers, with the flag bytes
// these two must cost.
struct TFlagFall
{
    const char* pszName;
    int nHoechsteNummer; // -1 none
    int nRegister;
    int nFlagBytes;
};

void PrintTo(const TFlagFall& f, std::ostream* os)
{
    *os << f.pszName;
}

// Has its own dialogs, device and manager, because the parameterised test cannot use the fixture
// of the plain tests.
class FlagBytes : public testing::TestWithParam<TFlagFall>
{
protected:
    TScriptedDialogsGuard Dialogs;
    TRessourcenTestGeraet Geraet;
    TRessourcenManager Manager{102, 200, 112, 1280, 3504, 80, 80};
};

TEST_P(FlagBytes, HalfAByteForEveryObjectNumberAndRegister)
{
    const TFlagFall& f = GetParam();
    if (f.nHoechsteNummer >= 0)
        Geraet.NurDatensatz(ncObjekt, f.nHoechsteNummer, 8);
    for (int i = 0; i < f.nRegister; ++i)
        Geraet.NurDatensatz(ncRegister, i, 1);
    TRessourcenManager& M = Geraet.Aktualisiere(Manager);
    EXPECT_EQ(M.GetRamSizeObjRegRamFlags(-1, -1), f.nFlagBytes);
    // The combined figure must equal the sum of the two parts. Each part is rounded up by itself,
    // so one object and one register take two bytes, not one.
    EXPECT_EQ(M.GetRamSizeObjectFlags() + M.GetRamSizeRegisterFlags(), f.nFlagBytes);
}

// Objects cost (highest number + 2) / 2 and registers (count + 1) / 2, in whole numbers. Highest
// number 18 gives 10, one register gives 1, together 11. Gaps below the highest number are paid
// for too, because the table is indexed by number.
const TFlagFall aFlags[] = {
    {"NoObjectNoRegister", -1, 0, 0}, {"Highest0", 0, 0, 1},   {"Highest1", 1, 0, 1},
    {"Highest2", 2, 0, 2},            {"ThreeRegisters", -1, 3, 2}, {"Highest18OneRegister", 18, 1, 11},
};
INSTANTIATE_TEST_SUITE_P(Tabelle, FlagBytes, testing::ValuesIn(aFlags),
                         [](const testing::TestParamInfo<TFlagFall>& i) { return std::string(i.param.pszName); });

TEST_F(RessourcenManager, FlagBytesForAnotherObjectNumberOrMoreRegisters)
{
    Geraet.NurDatensatz(ncObjekt, 4, 8);
    Geraet.NurDatensatz(ncRegister, 0, 1);
    EXPECT_EQ(M().GetRamSizeObjRegRamFlags(-1, -1), 3 + 1);
    EXPECT_EQ(M().GetRamSizeObjRegRamFlags(2, -1), 3 + 1);   // the larger number counts
    // The first argument is a planned object number and the second a number of additional
    // registers. Number 6 costs (6 + 2) / 2 = 4, and one register more makes two, which still fit
    // in one byte.
    EXPECT_EQ(M().GetRamSizeObjRegRamFlags(6, 1), 4 + 1);
    // Two additional registers make three, and (3 + 1) / 2 = 2 bytes. -1 means that nothing is
    // planned for that argument.
    EXPECT_EQ(M().GetRamSizeObjRegRamFlags(-1, 2), 3 + 2);
}

TEST_F(RessourcenManager, AUsedElementPerObjectAndItemOfTheKind)
{
    // The arguments are number, type code, area, byte and bit: a three-bit object in RAM at byte 2
    // from bit 4. It comes back as {2, 4, 0, 3}.
    Geraet.Objekt(0, 3, 0, 2, 4);
    Geraet.Objekt(1, 9, 3, 7);
    Geraet.Item(ncTimer, 2, 0, 10);
    Geraet.Variable(4, 0, 12);
    Geraet.Item(ncRegister, 1, 3, 0);
    Geraet.NurDatensatz(ncVariable, 0, 5);   // no model object: skipped
    std::list<TElement> lstRam;
    ASSERT_TRUE(M().GetUsedElements(0, lstRam));
    std::vector<std::tuple<int, int, int, int>> aRam;
    for (const TElement& e : lstRam)
        aRam.emplace_back(e.nStartByte, e.bStartBit, e.nLaengeByte, e.bLaengeBit);
    EXPECT_EQ(aRam, (std::vector<std::tuple<int, int, int, int>>{{2, 4, 0, 3}, {10, 0, 2, 0}, {12, 0, 4, 0}}));
    std::list<TElement> lstEeprom;
    ASSERT_TRUE(M().GetUsedElements(3, lstEeprom));
    // The two-byte object and the register lie in area 3. The call sorts out the area asked for
    // and leaves the RAM items aside.
    EXPECT_EQ(lstEeprom.size(), 2u);
}

// A bit object's byte is used: the flag tables must not begin inside it.
TEST_F(RessourcenManager, HighestUsedRamCountsTheByteOfABitObject)
{
    TRessourcenManager Klein(102, 200, 112, 16, 3504, 80, 80);
    Geraet.Objekt(0, 1, 0, 15, 0);   // one flag byte: the items may use bytes 0 to 14
    Geraet.Aktualisiere(Klein);
    // Despite its single bit the object at byte 15 ends at 16, the first position behind its byte.
    // Adding the one flag byte gives 17, more than the 16 bytes of this small RAM, so the check
    // fails.
    EXPECT_EQ(Klein.GetHighestFreeRamPos(), 16u);
    EXPECT_FALSE(Klein.CheckRamSize(-1, -1));
    Geraet.Variable(2, 0, 20);
    Geraet.Aktualisiere(Klein);
    // The position is not cut at the size of the RAM: two bytes from byte 20 end at 22, so an
    // overrun stays visible to the caller.
    EXPECT_EQ(Klein.GetHighestFreeRamPos(), 22u);
}

// One bit and seven bits add up to a whole byte, which with the 33-byte variable makes 34 bytes
// and no bits. The EEPROM holds 14 bytes of the object and 3 of the timer, plus 5 bits. Position
// and overlap play no part in these sums, and flag bytes are not included.
TEST_F(RessourcenManager, UsedMemoryPerArea)
{
    Geraet.Objekt(0, 1, 0, 0, 0);
    Geraet.Objekt(1, 7, 0, 0, 1);
    Geraet.Objekt(2, 15, 3);
    Geraet.Objekt(3, 5, 3);
    Geraet.Variable(33, 0);
    Geraet.Item(ncRegister, 2, 4);
    Geraet.Item(ncTimer, 3, 3);
    tagRecMemorySize Ram, Eeprom, Klein;
    M().GetUsedRamEepromSize(Ram, Eeprom, Klein);
    EXPECT_EQ(Ram.nBytes, 34);
    EXPECT_EQ(Ram.bBits, 0);
    EXPECT_EQ(Eeprom.nBytes, 17);
    EXPECT_EQ(Eeprom.bBits, 5);
    EXPECT_EQ(Klein.nBytes, 2);
}

// The method has no return value, so a bad area code shows up in the box alone. It does not throw,
// and the 3 bytes of the first variable stay in the sum.
TEST_F(RessourcenManager, UnknownKindOfAnItemIsReportedAndTheSumsKeepWhatWasAdded)
{
    Geraet.Variable(3, 0);
    Geraet.Variable(2, 5);
    Dialogs->Expect(IDOK, "Fehler", "Im Ressourcen-Manager ist ein Fehler aufgetreten.");
    tagRecMemorySize Ram, Eeprom, Klein;
    M().GetUsedRamEepromSize(Ram, Eeprom, Klein);
    EXPECT_EQ(LetzteDetails(), AnsiString("Unbekannter Enum-Typ\n _emdMemory == 5"));
    EXPECT_EQ(Ram.nBytes, 3);
}

// --- The four placement calls -----------------------------------------------------------------------

TEST_F(RessourcenManager, NewObjectGetsNumberAndPlaceInAnEmptyArea)
{
    NobexBasic::tagRecModifyObject Anfrage;
    Anfrage.eObjektTyp = 9;
    int nPosition = -1, nNummer = -1;
    unsigned char bBit = 9;
    std::list<tagRecModifiedMemoryPos> lstMoves;
    // The results start with wrong values on purpose of the check: a successful call has to clear
    // the flag and the old message itself.
    bool bOptimiert = true;
    AnsiString sMeldung = "alt";
    ASSERT_TRUE(M().GetObjNrAndMemoryPos(&Anfrage, 3, nPosition, bBit, nNummer, &lstMoves, bOptimiert, sMeldung));
    EXPECT_EQ(nPosition, 0);
    EXPECT_EQ(bBit, 0);
    EXPECT_EQ(nNummer, 0);
    EXPECT_FALSE(bOptimiert);
    EXPECT_EQ(sMeldung, AnsiString());

    Geraet.Objekt(0, 9, 3, 0);
    Geraet.Item(ncTimer, 1, 0, 0, 0);
    NobexBasic::tagRecModifyTimer Timer;
    Timer.eSizeType = 2;
    ASSERT_TRUE(M().GetTimerNrAndMemoryPos(&Timer, 0, nPosition, bBit, nNummer, &lstMoves, bOptimiert, sMeldung));
    // The byte at 0 in RAM belongs to timer 0, so the two-byte timer goes to 1. The object does
    // not matter for it: it lies in the EEPROM and is numbered separately.
    EXPECT_EQ(nPosition, 1);
    EXPECT_EQ(nNummer, 1);
}

// Unlike the summing method, a placement call shows no box and hands the text back. bOptimiert
// stays false, which tells the caller that there are no moves to apply and that asking again is
// pointless.
TEST_F(RessourcenManager, UnknownKindIsTheCallersMessage)
{
    NobexBasic::tagRecModifyVariable Anfrage;
    Anfrage.eSizeType = 1;
    int nPosition = 0;
    unsigned char bBit = 0;
    std::list<tagRecModifiedMemoryPos> lstMoves;
    bool bOptimiert = false;
    AnsiString sMeldung;
    EXPECT_FALSE(M().GetVariableMemoryPos(&Anfrage, 5, nPosition, bBit, &lstMoves, bOptimiert, sMeldung));
    EXPECT_EQ(sMeldung, AnsiString("Unbekannter Enum-Typ\n _emdMemory == 5"));
    EXPECT_FALSE(bOptimiert);
}

// Shows the contract of the placement calls. False with bOptimiert set means: apply the moves,
// refresh the manager and ask again. False with the failure text means that there is no place even
// after packing.
TEST_F(RessourcenManager, NoPlaceOptimisesOnceThenGivesUp)
{
    TRessourcenManager Klein(102, 200, 112, 8, 3504, 80, 80);
    Geraet.Variable(3, 0, 5);   // bytes 0 to 4 are never offered in front of it
    NobexBasic::tagRecModifyRegister Anfrage;
    Anfrage.eSizeType = 3;
    int nPosition = 0;
    unsigned char bBit = 0;
    std::list<tagRecModifiedMemoryPos> lstMoves;
    bool bOptimiert = false;
    AnsiString sMeldung;
    Geraet.Aktualisiere(Klein);
    EXPECT_FALSE(Klein.GetRegisterMemoryPos(&Anfrage, 0, nPosition, bBit, &lstMoves, bOptimiert, sMeldung));
    EXPECT_EQ(sMeldung, AnsiString("Der gesammte Speicher wurde optimiert."));
    EXPECT_TRUE(bOptimiert);
    ASSERT_EQ(lstMoves.size(), 1u);
    // The variable filled bytes 5 to 7 of 8, and the new register also needs a flag byte. Moving
    // the variable to 0 frees bytes 3 to 6 for the three bytes asked for.
    EXPECT_EQ(lstMoves.front().nPosition, 0);
    Geraet.Anwenden(lstMoves);
    Geraet.Aktualisiere(Klein);
    ASSERT_TRUE(Klein.GetRegisterMemoryPos(&Anfrage, 0, nPosition, bBit, &lstMoves, bOptimiert, sMeldung));
    EXPECT_EQ(nPosition, 3);   // the new register's flag byte takes byte 7
    EXPECT_FALSE(bOptimiert);

    Geraet.Item(ncRegister, 3, 0, 3);
    Geraet.Aktualisiere(Klein);
    lstMoves.clear();
    // Six of the seven bytes left beside the flags are taken now, so another three cannot fit. The
    // first call still offers an optimisation; the second one, after the moves were applied, gives
    // up.
    EXPECT_FALSE(Klein.GetRegisterMemoryPos(&Anfrage, 0, nPosition, bBit, &lstMoves, bOptimiert, sMeldung));
    EXPECT_TRUE(bOptimiert);
    Geraet.Anwenden(lstMoves);
    Geraet.Aktualisiere(Klein);
    EXPECT_FALSE(Klein.GetRegisterMemoryPos(&Anfrage, 0, nPosition, bBit, &lstMoves, bOptimiert, sMeldung));
    EXPECT_EQ(sMeldung, AnsiString("Fehler beim Ermitteln der ben\xF6tigten Speicher Position."));
}

// A new object's number may need another flag byte: the item must stay below it.
TEST_F(RessourcenManager, NewObjectStaysBelowTheFlagByteOfItsOwnNumber)
{
    TRessourcenManager Klein(102, 200, 112, 8, 3504, 80, 80);
    Geraet.Objekt(0, 8, 0, 0);   // flags (0 + 2) / 2 = 1: bytes 0 to 6 for items
    Geraet.Objekt(1, 8, 0, 1);
    Geraet.Variable(4, 0, 2);    // bytes 2 to 5; byte 6 is free
    NobexBasic::tagRecModifyObject Anfrage;
    Anfrage.eObjektTyp = 8;
    int nPosition = 0, nNummer = 0;
    unsigned char bBit = 0;
    std::list<tagRecModifiedMemoryPos> lstMoves;
    bool bOptimiert = false;
    AnsiString sMeldung;
    Geraet.Aktualisiere(Klein);
    // Number 2 makes two flag bytes (6 and 7): byte 6 is no place any more.
    EXPECT_FALSE(Klein.GetObjNrAndMemoryPos(&Anfrage, 0, nPosition, bBit, nNummer, &lstMoves, bOptimiert, sMeldung));
    EXPECT_TRUE(bOptimiert);
}

// --- Optimisation -----------------------------------------------------------------------------------

// The moves as (handle, position, bit).
std::vector<std::tuple<int, int, int>> Moves(const std::list<tagRecModifiedMemoryPos>& lst)
{
    // Turned into tuples so that whole lists can be compared at once and a failure prints the
    // values.
    std::vector<std::tuple<int, int, int>> v;
    for (const tagRecModifiedMemoryPos& m : lst)
        v.emplace_back(m.nHandle, m.nPosition, m.bBit);
    return v;
}

TEST_F(RessourcenManager, OptimisationPacksEachAreaFromByteZero)
{
    const int a = Geraet.Variable(1, 0, 5).GetHandle();
    const int b = Geraet.Variable(1, 0, 9).GetHandle();
    std::list<tagRecModifiedMemoryPos> lstMoves;
    ASSERT_TRUE(M().OptimizeMemory(&lstMoves));
    // Items of equal size keep their order here: the variable from byte 5 goes to 0 and the one
    // from byte 9 to 1.
    EXPECT_EQ(Moves(lstMoves), (std::vector<std::tuple<int, int, int>>{{a, 0, 0}, {b, 1, 0}}));
}

TEST_F(RessourcenManager, OptimisationPlacesLargeItemsFirstObjectsBeforeItemsAndBitsLast)
{
    // The items are created in mixed order, so the expected list shows the sorting and not the
    // order of creation.
    const int nBit1 = Geraet.Objekt(0, 1, 0, 40, 0).GetHandle();
    const int nVar = Geraet.Variable(2, 0, 30).GetHandle();
    const int nObj = Geraet.Objekt(1, 9, 0, 20).GetHandle();
    const int nBit2 = Geraet.Objekt(2, 1, 0, 41, 3).GetHandle();
    const int nBit3 = Geraet.Objekt(3, 1, 0, 42, 0).GetHandle();
    const int nGross = Geraet.Variable(33, 0, 100).GetHandle();
    const int nEeprom = Geraet.Variable(4, 3, 50).GetHandle();
    const int nKlein = Geraet.Variable(8, 4, 16).GetHandle();
    std::list<tagRecModifiedMemoryPos> lstMoves;
    ASSERT_TRUE(M().OptimizeMemory(&lstMoves));
    // In RAM the 33-byte variable takes 0 to 32, the two-byte object 33 and 34, and the variable
    // of equal size 35 and 36. The three bits then share byte 37. EEPROM and small area each start
    // again at 0, so the same position may appear in several areas.
    EXPECT_EQ(Moves(lstMoves), (std::vector<std::tuple<int, int, int>>{{nGross, 0, 0},
                                                                        {nObj, 33, 0},
                                                                        {nVar, 35, 0},
                                                                        {nBit1, 37, 0},
                                                                        {nBit2, 37, 1},
                                                                        {nBit3, 37, 2},
                                                                        {nEeprom, 0, 0},
                                                                        {nKlein, 0, 0}}));
}

// Without larger items in front of them the bits have to start at byte 0 and use its bits 0, 1 and
// 2, not a byte each.
TEST_F(RessourcenManager, ThreeBitObjectsAloneShareByteZero)
{
    for (int i = 0; i < 3; ++i)
        Geraet.Objekt(i, 1, 0, 10 + i);
    std::list<tagRecModifiedMemoryPos> lstMoves;
    ASSERT_TRUE(M().OptimizeMemory(&lstMoves));
    std::vector<std::pair<int, int>> aPlaetze;
    for (const tagRecModifiedMemoryPos& m : lstMoves)
        aPlaetze.emplace_back(m.nPosition, m.bBit);
    EXPECT_EQ(aPlaetze, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
}

// A failed optimisation hands out no move: applying some of them would lay the moved items over items
// not yet moved.
TEST_F(RessourcenManager, FailedOptimisationHandsOutNoMove)
{
    TRessourcenManager Klein(102, 200, 112, 16, 3504, 80, 80);
    Geraet.Variable(8, 0, 8);
    Geraet.Variable(8, 0, 0);
    Geraet.NurDatensatz(ncObjekt, 5, 8);   // three flag bytes: 13 bytes for 16 bytes of items
    Geraet.Aktualisiere(Klein);
    // Filled in advance with an entry of its own, so the test can tell that a failure leaves the
    // caller's list as it was, neither emptied nor extended.
    std::list<tagRecModifiedMemoryPos> lstMoves{{1, 2, 3}};
    EXPECT_FALSE(Klein.OptimizeMemory(&lstMoves));
    EXPECT_EQ(Moves(lstMoves), (std::vector<std::tuple<int, int, int>>{{1, 2, 3}}));

    // The placement call then gives up at once instead of asking for the moves to be applied.
    NobexBasic::tagRecModifyVariable Anfrage;
    Anfrage.eSizeType = 1;
    int nPosition = 0;
    unsigned char bBit = 0;
    bool bOptimiert = false;
    AnsiString sMeldung;
    lstMoves.clear();
    EXPECT_FALSE(Klein.GetVariableMemoryPos(&Anfrage, 0, nPosition, bBit, &lstMoves, bOptimiert, sMeldung));
    // With 13 bytes for 16 bytes of items the packing itself fails. The flag must stay false then;
    // a caller that saw true would apply an empty list and ask again for nothing.
    EXPECT_FALSE(bOptimiert);
    EXPECT_TRUE(lstMoves.empty());
    EXPECT_EQ(sMeldung, AnsiString("Fehler beim Ermitteln der ben\xF6tigten Speicher Position."));
}

// Items of every size in the small area are placed anew, not only the 8-byte ones.
TEST_F(RessourcenManager, OptimisationOfTheSmallAreaPlacesItemsOfEverySize)
{
    const int nEins = Geraet.Variable(1, 4, 0).GetHandle();
    const int nAcht = Geraet.Variable(8, 4, 1).GetHandle();
    std::list<tagRecModifiedMemoryPos> lstMoves;
    ASSERT_TRUE(M().OptimizeMemory(&lstMoves));
    // The larger item goes first here too: eight bytes from 0, then the single byte at 8, although
    // the single byte came first before.
    EXPECT_EQ(Moves(lstMoves), (std::vector<std::tuple<int, int, int>>{{nAcht, 0, 0}, {nEins, 8, 0}}));
}

// The single step reports a bad area itself, with a box and the answer false. The code 1 is as
// unknown to it as 5 is to the other calls.
TEST_F(RessourcenManager, OptimisationStepReportsAnUnknownKind)
{
    std::list<TElement> lstPlatziert;
    Dialogs->Expect(IDOK, "Fehler", "Im Ressourcen-Manager ist ein Fehler aufgetreten.");
    EXPECT_FALSE(M().FindTypeAndSaveNewMemoryPos(1, 8, 1, lstPlatziert, nullptr));
    EXPECT_EQ(LetzteDetails(), AnsiString("Unbekannter Enum-Typ\n _emdMemory == 1"));
}

// --- Resource check and figures ---------------------------------------------------------------------

TEST_F(RessourcenManager, EmptyChangePassesAndAnObjectBeyondTheLimitFails)
{
    // The arguments come as pairs of added and removed entries: objects, then memory items, then
    // timers. An entry holds a type or size code and an area code.
    EXPECT_TRUE(M().CheckSystemRessourcen({}, {}, {}, {}, {}, {}));
    for (int i = 0; i < 102; ++i)
        Geraet.NurDatensatz(ncObjekt, i, 8);
    EXPECT_TRUE(M().CheckSystemRessourcen({}, {}, {{1, 0}}, {}, {}, {}));
    Dialogs->Expect(IDOK, "Fehler", "Nicht gen\xFCgend System-Resourcen vorhanden.");
    EXPECT_FALSE(M().CheckSystemRessourcen({{8, 0}}, {}, {}, {}, {}, {}));
    // The text shows the state before the planned change. The 102 bare records have no model
    // object and so occupy no item memory; the 51 bytes of RAM are flags alone, (101 + 2) / 2 in
    // whole numbers.
    EXPECT_EQ(LetzteDetails(), AnsiString("Objekte: Max = 102 Used = 102\r\n"
                                          "Timer: Max = 80 Used = 0\r\n"
                                          "RAM: Max = 1280 Used = 51\r\n"
                                          "EEPROM: Max = 3504 Used = 0"));
    // Replacing an object keeps the count.
    EXPECT_TRUE(M().CheckSystemRessourcen({{8, 0}}, {{8, 0}}, {}, {}, {}, {}));
}

// Bad planned entries refuse the change with a box instead of throwing out of the check.
TEST_F(RessourcenManager, UnknownKindOrTypeInAPlannedChangeIsARefusal)
{
    Dialogs->Expect(IDOK, "Fehler", "Im Ressourcen-Manager ist ein Fehler aufgetreten.");
    EXPECT_FALSE(M().CheckSystemRessourcen({}, {}, {{2, 5}}, {}, {}, {}));
    EXPECT_EQ(LetzteDetails(), AnsiString("Unbekannter Enum-Typ\n _emdMemory == 5"));
    Dialogs->Expect(IDOK, "Fehler", "unknown '_eotObjType = 16'");
    EXPECT_FALSE(M().CheckSystemRessourcen({{16, 0}}, {}, {}, {}, {}, {}));
    EXPECT_EQ(Dialogs->Shown().size(), 2u);
}

// The added timer would be number 81 of 80. Taking one away in the same change keeps the count at
// 80 and passes.
TEST_F(RessourcenManager, TimersBeyondTheLimitFail)
{
    for (int i = 0; i < 80; ++i)
        Geraet.NurDatensatz(ncTimer, i, 2);
    Dialogs->Expect(IDOK, "Fehler", "Nicht gen\xFCgend System-Resourcen vorhanden.");
    EXPECT_FALSE(M().CheckSystemRessourcen({}, {}, {}, {}, {{2, 0}}, {}));
    EXPECT_TRUE(M().CheckSystemRessourcen({}, {}, {}, {}, {{2, 0}}, {{2, 0}}));
}

// RAM used 1270 bytes and 3 bits with 10 flag bytes: bits beyond the available bytes do not fit.
TEST_F(RessourcenManager, RamCheckCountsBitsBeyondTheAvailableBytes)
{
    // These objects lie in the EEPROM, so in the RAM they cost nothing but their share of the
    // flags.
    for (int i = 0; i < 15; ++i)
        Geraet.Objekt(i, 8, 3);                 // numbers 0 to 14
    for (int i = 15; i < 18; ++i)
        Geraet.Objekt(i, 1, 0, 0, i - 15);      // highest number 17: 9 flag bytes
    // 38 variables of 33 bytes are 1254; with the 14-byte variable and the two-byte register the
    // items reach 1270.
    for (int i = 0; i < 38; ++i)
        Geraet.Variable(33, 0);
    Geraet.Variable(14, 0);
    Geraet.Item(ncRegister, 2, 0);              // one register: 10 flag bytes, 1270 bytes and 3 bits
    tagRecRessourcenStatus s;
    ASSERT_TRUE(M().GetRessourcenDataStatusBar(s));
    EXPECT_EQ(s.nRamBytes, 1270 + 10);
    EXPECT_EQ(s.nRamBits, 3);
    Dialogs->Expect(IDOK, "Fehler", "Nicht gen\xFCgend System-Resourcen vorhanden.");
    EXPECT_FALSE(M().CheckSystemRessourcen({}, {}, {}, {}, {}, {}));
    // Without the bits it fits exactly.
    EXPECT_TRUE(M().CheckSystemRessourcen({}, {{1, 0}, {1, 0}, {1, 0}}, {}, {}, {}, {}));
    // Two objects more than removed take the numbers 18 and 19, whose flags need one byte more.
    Dialogs->Expect(IDOK, "Fehler", "Nicht gen\xFCgend System-Resourcen vorhanden.");
    // Five objects come and three go, which raises the highest number from 17 to 19. (19 + 2) / 2
    // gives 10 object flag bytes, plus 1 for the register, so 1270 + 11 = 1281 is one byte too
    // many. The new objects themselves lie in the EEPROM.
    EXPECT_FALSE(M().CheckSystemRessourcen({{8, 3}, {8, 3}, {8, 3}, {8, 3}, {8, 3}}, {{1, 0}, {1, 0}, {1, 0}}, {}, {},
                                           {}, {}));
}

TEST_F(RessourcenManager, StatusFiguresAndDetailText)
{
    Geraet.Objekt(0, 2, 0).AddSubGroupLink(7, 0x0101, false);
    Geraet.Objekt(3, 9, 3).AddInternGroupLink(40, false);
    Geraet.Variable(5, 4);
    Geraet.Item(ncTimer, 2, 3);
    Geraet.Item(ncRegister, 1, 0);
    tagRecRessourcenStatus s;
    ASSERT_TRUE(M().GetRessourcenDataStatusBar(s));
    EXPECT_EQ(s.nGruppenAdressen, 1);
    EXPECT_EQ(s.nAssoziationen, 2);
    // Two objects, although the highest number is 3: the count follows the objects, while the flag
    // bytes follow the number.
    EXPECT_EQ(s.nObjekte, 2);
    EXPECT_EQ(s.nTimer, 1);
    EXPECT_EQ(s.nRamBytes, 1 + 2 + 1);   // the register, flags for number 3 and one register
    EXPECT_EQ(s.nRamBits, 2);
    // The object and the timer in area 3 take 2 bytes each, and the 5 bytes of the small area are
    // shown as EEPROM too.
    EXPECT_EQ(s.nEepromBytes, 2 + 2 + 5);
    EXPECT_EQ(s.nEepromBits, 0);
    AnsiString sText;
    // The method fills the caller's string and returns a reference to that same string, not to a
    // copy. The text gives whole bytes and leaves out the 2 bits of RAM in use.
    EXPECT_EQ(&M().GetRessourcenDetailText(sText), &sText);
    EXPECT_EQ(sText, AnsiString("Objekte: Max = 102 Used = 2\r\nTimer: Max = 80 Used = 1\r\n"
                                "RAM: Max = 1280 Used = 4\r\nEEPROM: Max = 3504 Used = 9"));
}

// --- Random changes ---------------------------------------------------------------------------------

// Every item of every area as a range of bits; true when none overlaps another or lies beyond the end
// of its area (for the RAM, below the flag tables).
testing::AssertionResult KeineUeberlappung(const TRessourcenTestGeraet& Geraet, TRessourcenManager& M)
{
    // Taken from the present state, so the end of the RAM moves with the highest object number and
    // the count of registers.
    const int nFlags = M.GetRamSizeObjRegRamFlags(-1, -1);
    std::map<int, std::vector<std::tuple<int, int, int>>> mapBereiche; // kind -> (first bit, end bit, handle)
    for (const auto& [nHandle, p] : Geraet.Objekte())
    {
        int nArt = 0, nStart = 0, nLaenge = 0;
        if (auto* pObjekt = dynamic_cast<TObjektBasis*>(p.get()))
        {
            tagRecMemorySize g;
            M.GetObjectMemorySize(pObjekt->GetObjektTyp(), g);
            nArt = pObjekt->bMemory;
            // Positions are turned into bits, with the end exclusive: a three-bit object at byte
            // 2, bit 4 covers 20 to 22 and is stored as 20 and 23. Bits and bytes can then be
            // compared in one scale.
            nStart = static_cast<int>(pObjekt->dwRamPosition) * 8 + pObjekt->bRamBit;
            nLaenge = g.nBytes * 8 + g.bBits;
            // Looked at separately, because an object that runs over a byte border need not
            // overlap anything.
            if (g.bBits != 0 && pObjekt->bRamBit + g.bBits > 8)
                return testing::AssertionFailure() << "bit object " << nHandle << " crosses a byte";
        }
        else if (auto* pItem = dynamic_cast<TMemoryData*>(p.get()))
        {
            nArt = pItem->eMemoryDirection;
            nStart = static_cast<int>(pItem->dwAdresse) * 8 + pItem->bBit;
            nLaenge = M.GetMemoryDataSize(pItem) * 8;
        }
        mapBereiche[nArt].emplace_back(nStart, nStart + nLaenge, nHandle);
    }
    // Ends in bits for the three known areas. The lookup with at() throws for another code, so a
    // new area has to be entered here.
    const std::map<int, int> mapEnde{{0, (1280 - nFlags) * 8}, {3, 3504 * 8}, {4, 80 * 8}};
    for (auto& [nArt, v] : mapBereiche)
    {
        // Once sorted by start, comparing neighbours is enough: if each range starts at or after
        // the end of the one before, no two ranges can overlap.
        std::sort(v.begin(), v.end());
        for (std::size_t i = 0; i < v.size(); ++i)
        {
            if (std::get<1>(v[i]) > mapEnde.at(nArt))
                return testing::AssertionFailure() << "item " << std::get<2>(v[i]) << " of kind " << nArt
                                                   << " ends at bit " << std::get<1>(v[i]);
            if (i > 0 && std::get<0>(v[i]) < std::get<1>(v[i - 1]))
                return testing::AssertionFailure() << "items " << std::get<2>(v[i - 1]) << " and "
                                                   << std::get<2>(v[i]) << " overlap in kind " << nArt;
        }
    }
    return testing::AssertionSuccess();
}

// Creates and removes items for 1000 steps and checks the layout after each creation and each
// optimisation. Removals leave the gaps that the placement has to fill again.
TEST(RessourcenManagerZufall, NoItemsOverlapAfterRandomChangesAndAnOptimisation)
{
    TScriptedDialogsGuard Dialogs;
    TRessourcenTestGeraet Geraet;
    TRessourcenManager Manager{102, 200, 112, 1280, 3504, 80, 80};
    // A fixed seed makes a failing step repeatable. The numbers are taken with a plain remainder,
    // since the standard fixes the sequence of mt19937 but not the results of its distributions.
    std::mt19937 Zufall(20261217);
    // Only size codes that the manager knows; a value such as 15 would make it throw. There are 18
    // entries, which the draw further down relies on.
    const std::vector<int> aGroessen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 22, 23, 24, 33};
    // RAM stands twice, so about half of the items go there and its limit is reached sooner.
    const std::vector<int> aArten{0, 0, 3, 4};
    auto Waehle = [&](int n) { return static_cast<int>(Zufall() % static_cast<unsigned>(n)); };
    int nOptimiert = 0;
    int nAbgelehnt = 0;
    for (int nSchritt = 0; nSchritt < 1000; ++nSchritt)
    {
        const int nWas = Waehle(10);
        // A draw of 0 to 2 removes a random item. On an empty device the same draw falls through
        // and creates an object, so the run cannot stall.
        if (nWas < 3 && !Geraet.Objekte().empty())
        {
            auto it = Geraet.Objekte().begin();
            std::advance(it, Waehle(static_cast<int>(Geraet.Objekte().size())));
            Geraet.Entferne(it->first);
            continue;
        }
        const int nArt = aArten[static_cast<std::size_t>(Waehle(4))];
        int nPosition = 0, nNummer = -1;
        unsigned char bBit = 0;
        std::list<tagRecModifiedMemoryPos> lstMoves;
        bool bOptimiert = false;
        AnsiString sMeldung;
        NobexBasic::tagRecModifyObject Objekt;
        NobexBasic::tagRecModifyVariable Item;
        Objekt.eObjektTyp = static_cast<std::uint8_t>(1 + Waehle(15));
        Item.eSizeType = static_cast<std::uint8_t>(aGroessen[static_cast<std::size_t>(Waehle(18))]);
        // Draws below 6 create an object, 6 a register, 7 a timer, and 8 and 9 a variable.
        const int nItemTyp = nWas < 6 ? ncObjekt : (nWas == 6 ? ncRegister : (nWas == 7 ? ncTimer : ncVariable));
        // The resource check before a creation keeps to the counts.
        TRessourcenManager& Vorher = Geraet.Aktualisiere(Manager);
        // Needed because the number call alone would still hand out a number with 102 objects in
        // place, as the limit test shows. A step refused here is skipped and does not count as a
        // rejection.
        if ((nItemTyp == ncObjekt && !Vorher.CheckObjectNumber(1, 0)) ||
            (nItemTyp == ncTimer && !Vorher.CheckTimerNumber(1, 0)))
            continue;
        auto Frage = [&]() {
            // Refreshed within the function, so the second question sees the items at their new
            // places after the moves.
            TRessourcenManager& M = Geraet.Aktualisiere(Manager);
            if (nItemTyp == ncObjekt)
                return M.GetObjNrAndMemoryPos(&Objekt, nArt, nPosition, bBit, nNummer, &lstMoves, bOptimiert, sMeldung);
            if (nItemTyp == ncTimer)
            {
                NobexBasic::tagRecModifyTimer Timer;
                Timer.eSizeType = Item.eSizeType;
                return M.GetTimerNrAndMemoryPos(&Timer, nArt, nPosition, bBit, nNummer, &lstMoves, bOptimiert, sMeldung);
            }
            if (nItemTyp == ncRegister)
            {
                NobexBasic::tagRecModifyRegister Register;
                Register.eSizeType = Item.eSizeType;
                return M.GetRegisterMemoryPos(&Register, nArt, nPosition, bBit, &lstMoves, bOptimiert, sMeldung);
            }
            return M.GetVariableMemoryPos(&Item, nArt, nPosition, bBit, &lstMoves, bOptimiert, sMeldung);
        };
        // The caller's protocol: apply the moves of an optimisation and ask once more.
        bool bOk = Frage();
        if (!bOk && bOptimiert)
        {
            ++nOptimiert;
            Geraet.Anwenden(lstMoves);
            // The layout must be sound right after the moves, before the new item is added; an
            // error of the packing is then not blamed on the placement.
            ASSERT_TRUE(KeineUeberlappung(Geraet, Geraet.Aktualisiere(Manager))) << "after optimisation, step " << nSchritt;
            // Emptied so that the second question starts without the moves already applied.
            lstMoves.clear();
            bOk = Frage();
        }
        if (!bOk)
        {
            // Counts a request that found no place, either at once or after the memory was packed.
            ++nAbgelehnt;
            continue;
        }
        if (nItemTyp == ncObjekt)
            Geraet.Objekt(nNummer, Objekt.eObjektTyp, nArt, nPosition, bBit);
        else
            Geraet.Item(nItemTyp, Item.eSizeType, nArt, nPosition, nNummer < 0 ? 0 : nNummer);
        ASSERT_TRUE(KeineUeberlappung(Geraet, Geraet.Aktualisiere(Manager))) << "step " << nSchritt;
    }
    // The run reached the limits and reorganised the memory on the way.
    EXPECT_GT(nOptimiert, 0);
    // Without these two conditions a run that never filled the memory would pass without having
    // tried packing or refusal.
    EXPECT_GT(nAbgelehnt, 0);

    std::list<tagRecModifiedMemoryPos> lstMoves;
    // Whatever the run left behind must fit when packed, so here the optimisation has to succeed
    // and not merely avoid overlaps.
    ASSERT_TRUE(Geraet.Aktualisiere(Manager).OptimizeMemory(&lstMoves));
    Geraet.Anwenden(lstMoves);
    EXPECT_TRUE(KeineUeberlappung(Geraet, Geraet.Aktualisiere(Manager)));

    // Object numbers stay unique and inside the firmware's object table.
    std::set<int> setNummern;
    for (const auto& [nHandle, p] : Geraet.Objekte())
        if (auto* pObjekt = dynamic_cast<TObjektBasis*>(p.get()))
        {
            // insert reports false for a number that is already in the set, so a number given
            // twice fails here.
            EXPECT_TRUE(setNummern.insert(pObjekt->GetObjektNummer()).second);
            EXPECT_LT(pObjekt->GetObjektNummer(), 120);
        }
}

} // namespace
