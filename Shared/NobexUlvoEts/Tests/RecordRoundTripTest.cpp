// Records of every class: the fields as the compiler and the reconstruction read them, and the round
// trip write -> text line -> parse -> InitFromDB -> write, which must give the same lines again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "TEtsObjekt.h"
#include "TGrpAdrOrdner.h"
#include "TGrpAdrOrdnerIntern.h"
#include "TLink.h"
#include "TMemoryTimer.h"
#include "TRegister.h"
#include "TUlvoEtsDevice.h"
#include "TUlvoInternGrpSub.h"
#include "TUlvoObjekt.h"
#include "TVariable.h"
#include "UlvoEtsTestHost.h"

using namespace NobexUlvoEts;
using NobexBasic::TDataBasis;
using UlvoEtsTest::TDatenStruktur;
using UlvoEtsTest::TFakeHostWindow;
using UlvoEtsTest::Zeilen;

namespace {

constexpr int ncSystem = 10;
constexpr int ncParent = 50;
// Side records take the handles that follow, 101 and 102 in the golden lines, so another value
// here changes the expected texts.
constexpr int ncHandle = 100;

// A system object as the panel's derives from the device root.
class TTestDevice : public TUlvoEtsDevice
{
public:
    using TUlvoEtsDevice::TUlvoEtsDevice;
    // The record type of a derived system object; the two values below are not asked for by the
    // tests here.
    int GetTyp() const override { return 109; }
    int ListStyle() const override { return 0; }
    int GetIcon() const override { return 0; }
};

// Writes the object into its record, carries all records through their text into a second host,
// loads a second object from there and writes it again; both writes must give the same lines.
void PruefeRundreise(TFakeHostWindow& Host, TDataBasis& Objekt,
                     const std::function<std::unique_ptr<TDataBasis>(void* pHost)>& fnLade)
{
    TDatenStruktur* pDatensatz = Host.GetDatenSatz(Objekt.GetSystemHandle(), Objekt.GetParentHandle(), Objekt.GetHandle());
    Objekt.Write(*pDatensatz);
    // Holds the lines of the object's record together with those of its chained side records, as
    // the reference for the second write.
    const auto lstErste = Zeilen(Host, *pDatensatz);

    // The second host starts empty and gets its records through the text form alone, so a field
    // that the text drops or garbles shows up as a difference.
    TFakeHostWindow Zweiter;
    UlvoEtsTest::KopiereUeberText(Host, Zweiter);
    // The stored parent is a real handle; -1 leaves it open, so system and handle are enough to
    // find the record.
    TDatenStruktur* pGelesen = Zweiter.Finde(Objekt.GetSystemHandle(), -1, Objekt.GetHandle());
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next line.
    ASSERT_NE(pGelesen, nullptr);
    auto pGeladen = fnLade(Zweiter.Host());
    pGeladen->InitFromDB(*pGelesen);
    // Written into the record it was loaded from, so the object has to reuse the existing side
    // records instead of adding new ones.
    pGeladen->Write(*pGelesen);
    EXPECT_EQ(Zeilen(Zweiter, *pGelesen), lstErste);
    // Equal lines would not reveal side records that hang outside the chain, so the records of the
    // whole host are counted as well.
    EXPECT_EQ(Zweiter.Datensaetze().size(), Host.Datensaetze().size()) << "the second write drew or lost side records";
}

// gtest builds a new fixture for each test, so the host starts without records and the side-record
// handles come out the same whatever ran before.
class RecordTest : public ::testing::Test
{
protected:
    RecordTest()
    {
        // ETS2 accepts every flag.
        Host.SetAntwort(NobexBasic::WM_USER_OBJEKTFLAG, [](WPARAM, LPARAM) { return 1; });
    }

    std::unique_ptr<TEtsObjekt> NeuesEtsObjekt(void* pHost)
    {
        // In order: object id 7001, device object id 8001, object number 5, value A 9001, display
        // order 1005 and value B 1, then kind, type, I/O kind and identifier 3.
        // LoadedEtsObjectKeepsEveryValue reads them back through the getters.
        return std::make_unique<TEtsObjekt>(pHost, ncSystem, ncParent, "Taste 1", 7001, 8001, 5, 9001, 1005, 1,
                                            T_DB_EnumEtsObjekt::eoaEtsObjekt, T_DB_EnumObjektBasis::eot1Bit,
                                            T_DB_EnumObjektBasis::eioBeide, 3, ncHandle);
    }

    // An ETS object with three sub-group links (0x0A05 first) and two internal links.
    std::unique_ptr<TEtsObjekt> EtsObjektMitDreiLinks()
    {
        // The values set from here on are the ones the golden lines spell out, so a change here
        // needs the same change there.
        auto p = NeuesEtsObjekt(Host.Host());
        p->SetPosId(5);
        p->SetParameterId(6001);
        p->SetRamPosition(291, 4);
        p->SetMemory(T_DB_EnumMemoryData::emdEeprom);
        p->SetObjFunctionName("Schalten, EIS 1");
        EXPECT_TRUE(p->SetFlags(true, false, true, true, false, false, true));
        EXPECT_TRUE(p->AddSubGroupLink(11, 0x0A05, false));
        // Added out of order on purpose: the first link (11) stays in front as the sending one and
        // the rest are sorted by address, so 12 (0x0801) comes before 13 (0x0903) in the record.
        EXPECT_TRUE(p->AddSubGroupLink(13, 0x0903, false));
        EXPECT_TRUE(p->AddSubGroupLink(12, 0x0801, false));
        // Internal links keep the order in which they were added: 200 goes into the object record,
        // 201 into the first side record.
        EXPECT_TRUE(p->AddInternGroupLink(200, false));
        EXPECT_TRUE(p->AddInternGroupLink(201, false));
        return p;
    }

    TFakeHostWindow Host;
};

// The first link in the object record, the further ones in side records (one external and one
// internal each), the memory kind in the first side record: the layout the compiler reads.
TEST_F(RecordTest, EtsObjectWithThreeLinksGivesTheGoldenLines)
{
    auto pObjekt = EtsObjektMitDreiLinks();
    TDatenStruktur* pDatensatz = Host.GetDatenSatz(ncSystem, ncParent, ncHandle);
    pObjekt->Write(*pDatensatz);
    // A line holds handle, name, type, parent, system, next handle, Param1 to Param19, ten flags,
    // five strings and the end mark. Addresses are decimal: 2565 is 0x0A05, 2049 is 0x0801, 2307
    // is 0x0903. The comma in the function name is written as %2C because a comma separates
    // fields. The chain runs 100, 101, 102 and ends with next 0; the 3 in Param1 of record 101 is
    // emdEeprom.
    const std::vector<std::string> lstErwartet = {
        "100,Taste 1,806,50,10,101,5,6001,7001,5,9001,2,0,1,3,8001,291,4,-1,11,2565,1005,1,31,200,"
        "0,0,0,1,0,1,1,0,0,0,,Schalten%2C EIS 1,,,,Ende",
        "101,Next from Taste 1 100,2,100,10,102,3,0,0,0,0,0,0,0,0,0,0,0,0,12,2049,0,0,0,201,"
        "0,0,0,0,0,0,0,0,0,0,,,,,,Ende",
        "102,Next from Taste 1 100,2,100,10,0,0,0,0,0,0,0,0,0,0,0,0,0,0,13,2307,0,0,0,0,"
        "0,0,0,0,0,0,0,0,0,0,,,,,,Ende",
    };
    EXPECT_EQ(Zeilen(Host, *pDatensatz), lstErwartet);
}

TEST_F(RecordTest, EtsObjectWithThreeLinksRoundTrips)
{
    auto pObjekt = EtsObjektMitDreiLinks();
    // The loader starts with the same constructor values, so this test mainly proves the links and
    // the values set afterwards; the next test covers the constructor's fields.
    PruefeRundreise(Host, *pObjekt, [this](void* pHost) { return NeuesEtsObjekt(pHost); });
}

TEST_F(RecordTest, LoadedEtsObjectKeepsEveryValue)
{
    auto pObjekt = EtsObjektMitDreiLinks();
    // Hiding must survive the record without touching the object type, which is still expected as
    // eot1Bit below.
    pObjekt->SetHidden(true);
    TDatenStruktur* pDatensatz = Host.GetDatenSatz(ncSystem, ncParent, ncHandle);
    pObjekt->Write(*pDatensatz);

    // Built with -1 and with another type, I/O kind and identifier than the record holds, so a
    // field that InitFromDB misses fails its check. It uses the same host because the further
    // links are read from the side records there.
    TEtsObjekt Geladen(Host.Host(), ncSystem, ncParent, "Taste 1", -1, -1, -1, -1, -1, -1,
                       T_DB_EnumEtsObjekt::eoaEtsObjekt, T_DB_EnumObjektBasis::eotKeinObjekt,
                       T_DB_EnumObjektBasis::eioLesen, 0, ncHandle);
    Geladen.InitFromDB(*pDatensatz);
    EXPECT_EQ(Geladen.GetObjectId(), 7001);
    EXPECT_EQ(Geladen.GetDeviceObjectId(), 8001);
    EXPECT_EQ(Geladen.GetObjektNummer(), 5);
    EXPECT_EQ(Geladen.GetDisplayOrder(), 1005);
    EXPECT_EQ(Geladen.GetWertA(), 9001);
    EXPECT_EQ(Geladen.GetWertB(), 1);
    EXPECT_EQ(Geladen.GetObjektTyp(), T_DB_EnumObjektBasis::eot1Bit);
    EXPECT_EQ(Geladen.GetEtsObjektTyp(), 0);
    EXPECT_EQ(Geladen.GetIdentifier(), 3);
    EXPECT_EQ(Geladen.GetParameterId(), 6001);
    EXPECT_EQ(Geladen.GetMemory(), T_DB_EnumMemoryData::emdEeprom);
    EXPECT_EQ(Geladen.dwRamPosition, 291u);
    EXPECT_EQ(Geladen.bRamBit, 4);
    EXPECT_FALSE(Geladen.IsVisible());
    // The order is part of the check: the sending link 11 first, then ascending addresses.
    const std::vector<TObjektBasis::RecGrpAdrId> lstLinks{{11, 0x0A05}, {12, 0x0801}, {13, 0x0903}};
    EXPECT_EQ(Geladen.vecGrpAdrId, lstLinks);
    EXPECT_EQ(Geladen.vecInternGrp, (std::vector<int>{200, 201}));
    EXPECT_EQ(Geladen.GetObjFunctionName(), "Schalten, EIS 1");
}

// After a link is removed the sending address is the first again, and the chain shrinks: the
// surplus side record is deleted through the host.
TEST_F(RecordTest, RemovingTheSendingLinkRewritesTheChain)
{
    auto pObjekt = EtsObjektMitDreiLinks();
    TDatenStruktur* pDatensatz = Host.GetDatenSatz(ncSystem, ncParent, ncHandle);
    // This first write creates side records 101 and 102, which the second write then has to
    // shorten to one.
    pObjekt->Write(*pDatensatz);
    ASSERT_TRUE(pObjekt->DeleteSubGroupLink(11));
    ASSERT_TRUE(pObjekt->DeleteInternGroupLink(201));
    // Emptied here so that the count at the end covers only messages of the second write.
    Host.ClearNachrichten();
    pObjekt->Write(*pDatensatz);

    // With 11 gone, 12 moves up as sending link because 0x0801 is lower than 0x0903, and 13 moves
    // into the side record.
    EXPECT_EQ(pDatensatz->Param14, 12);
    EXPECT_EQ(pDatensatz->Param15, 0x0801);
    EXPECT_EQ(pDatensatz->Param19, 200);
    EXPECT_EQ(pDatensatz->Next, 101);
    const TDatenStruktur* pSeite = Host.Finde(ncSystem, -1, 101);
    ASSERT_NE(pSeite, nullptr);
    EXPECT_EQ(pSeite->Param14, 13);
    EXPECT_EQ(pSeite->Param15, 0x0903);
    // Internal link 201 was deleted as well, so the side record shows 0 where it stood.
    EXPECT_EQ(pSeite->Param19, 0);
    EXPECT_EQ(pSeite->Next, 0);
    // Two sub-group links need the object record and one side record, so 102 must be gone, removed
    // by exactly one request.
    EXPECT_EQ(Host.Finde(ncSystem, -1, 102), nullptr);
    EXPECT_EQ(Host.Anzahl(NobexBasic::WM_USER_DELETENEXTDATENSATZ), 1);
}

// An object without links still has its first side record: it carries the memory kind.
TEST_F(RecordTest, ObjectWithoutLinksHasOneSideRecord)
{
    TUlvoObjekt Objekt(Host.Host(), ncSystem, ncParent, "Status", true, true, false, false, true, true, 7, 1007, 0,
                       T_DB_EnumObjektBasis::eot1Byte, 9, ncHandle);
    Objekt.SetMemory(T_DB_EnumMemoryData::emdEepromKlein);
    TDatenStruktur* pDatensatz = Host.GetDatenSatz(ncSystem, ncParent, ncHandle);
    Objekt.Write(*pDatensatz);
    EXPECT_EQ(pDatensatz->Typ, 807);
    // 0 in both link fields stands for no sub-group link.
    EXPECT_EQ(pDatensatz->Param14, 0);
    EXPECT_EQ(pDatensatz->Param15, 0);
    EXPECT_EQ(pDatensatz->Param8, 8);
    const TDatenStruktur* pSeite = Host.Finde(ncSystem, -1, pDatensatz->Next);
    ASSERT_NE(pSeite, nullptr);
    EXPECT_EQ(pSeite->Typ, 2);
    EXPECT_EQ(pSeite->Parent, ncHandle);
    // The memory kind emdEepromKlein has the value 4; this field is why the side record exists
    // even without links.
    EXPECT_EQ(pSeite->Param1, 4);
    EXPECT_EQ(pSeite->Next, 0);
    // The loader starts with other flags, number, display order, type and identifier, so equal
    // lines show that these came from the record.
    PruefeRundreise(Host, Objekt, [](void* pHost) {
        return std::make_unique<TUlvoObjekt>(pHost, ncSystem, ncParent, "Status", true, true, true, true, true, true, 0,
                                             0, 0, T_DB_EnumObjektBasis::eot1Bit, 0, ncHandle);
    });
}

TEST_F(RecordTest, OwnObjectWithLinksRoundTrips)
{
    TUlvoObjekt Objekt(Host.Host(), ncSystem, ncParent, "Eigen", false, true, false, true, false, true, 8, 1008, 44,
                       T_DB_EnumObjektBasis::eot2Byte, 12, ncHandle);
    Objekt.SetNumberSelectableGrpAdr(5);
    Objekt.AddInternGroupLink(300, false);  // the first link: internal group sends
    // Added with the higher address first: 0x1000, then 0x0800. No sub group is sending, so none
    // keeps the front place and 22 sorts ahead of 21.
    Objekt.AddSubGroupLink(21, 0x1000, false);
    Objekt.AddSubGroupLink(22, 0x0800, false);
    // With an internal group sending, all sub-group links are ordered by address.
    EXPECT_EQ(Objekt.vecGrpAdrId.front().id, 22);
    TDatenStruktur* pDatensatz = Host.GetDatenSatz(ncSystem, ncParent, ncHandle);
    Objekt.Write(*pDatensatz);
    // Marks that the internal group is the sending link; group 300 itself stands in Param19.
    EXPECT_TRUE(pDatensatz->Bool10);
    EXPECT_EQ(pDatensatz->Param19, 300);
    EXPECT_EQ(pDatensatz->Param13, 5);
    PruefeRundreise(Host, Objekt, [](void* pHost) {
        return std::make_unique<TUlvoObjekt>(pHost, ncSystem, ncParent, "Eigen", true, true, true, true, true, true, 0, 0, 0,
                                             T_DB_EnumObjektBasis::eot1Bit, 0, ncHandle);
    });
}

// A chain that points back to itself ends instead of looping.
TEST_F(RecordTest, LoopingChainEndsTheLoad)
{
    // This reference is used again after the second emplace_back, so the host's container must
    // keep references valid while it grows, which a vector would not.
    TDatenStruktur& Objekt = Host.Datensaetze().emplace_back();
    Objekt.Handle = ncHandle;
    Objekt.Typ = 806;
    Objekt.System = ncSystem;
    Objekt.Parent = ncParent;
    Objekt.Next = 101;
    Objekt.Param14 = 11;
    Objekt.Param15 = 0x0A05;
    TDatenStruktur& Seite = Host.Datensaetze().emplace_back();
    Seite.Handle = 101;
    Seite.Typ = 2;
    Seite.System = ncSystem;
    Seite.Parent = ncHandle;
    // The side record names itself as its successor, the shortest possible loop.
    Seite.Next = 101;
    Seite.Param14 = 12;
    Seite.Param15 = 0x0801;
    auto pGeladen = NeuesEtsObjekt(Host.Host());
    pGeladen->InitFromDB(Objekt);
    // One link from the object record and one from the side record; a second pass through the loop
    // must not add to them.
    EXPECT_EQ(pGeladen->vecGrpAdrId.size(), 2u);
}

TEST_F(RecordTest, InternalGroupRecord)
{
    // 4097 is 0x1001 and needs more than 12 bits, so cutting it to the low 12 would show as 1.
    TUlvoInternGrpSub Gruppe(Host.Host(), ncSystem, ncParent, "Intern", 4097, ncHandle);
    Gruppe.SetPosId(4097);
    Gruppe.SetGroupTyp(7);
    TDatenStruktur* pDatensatz = Host.GetDatenSatz(ncSystem, ncParent, ncHandle);
    Gruppe.Write(*pDatensatz);
    EXPECT_EQ(pDatensatz->Typ, 5006);
    EXPECT_EQ(pDatensatz->Param1, 4097);
    // 0x1001 with bit 15 set, the stored form of number 4097.
    EXPECT_EQ(pDatensatz->Param10, 0x9001);
    EXPECT_EQ(pDatensatz->Param11, 7);

    // Loaded with number 0, as the device instance makes it.
    TUlvoInternGrpSub Geladen(Host.Host(), ncSystem, ncParent, "Intern", 0, ncHandle);
    Geladen.InitFromDB(*pDatensatz);
    EXPECT_EQ(Geladen.GetGrpAddr(), 4097);
    EXPECT_EQ(Geladen.GetGroupTyp(), 7);
    EXPECT_EQ(Geladen.GetKomplettGrpAdrString(0), "int/4097");
    PruefeRundreise(Host, Gruppe, [](void* pHost) {
        return std::make_unique<TUlvoInternGrpSub>(pHost, ncSystem, ncParent, "Intern", 0, ncHandle);
    });
}

// One case of the memory test: the name shown for the case, the expected record type and the maker
// of an empty item. The maker builds both the item under test and the one loaded in the round
// trip.
struct RecSpeicher
{
    const char* pszName;
    int nTyp;
    std::function<std::unique_ptr<TMemoryData>(void*)> fnNeu;
};

// One host per case; the three memory classes run through the same body because their records
// share one layout.
class MemoryRecord : public ::testing::TestWithParam<RecSpeicher>
{
protected:
    TFakeHostWindow Host;
};

// Number, size, memory kind, address, bit, priority, value and the five flags in the fields the
// compiler's register, timer and variable tables read.
TEST_P(MemoryRecord, FieldsAndRoundTrip)
{
    auto pItem = GetParam().fnNeu(Host.Host());
    // In order: number 45, size 22, EEPROM, address 0x230, bit 5, priority 2, five flags and the
    // value 3.
    pItem->SetDefaultValues(45, T_DB_EnumMemoryData::est22Byte, T_DB_EnumMemoryData::emdEeprom, 0x230, 5,
                            T_DB_EnumMemoryData::etpHoch, true, false, true, true, false, 3);
    // Address and bit differ from the defaults just set, so the checks for 0x231 and 6 show that
    // the later call wins.
    pItem->SetMemoryPos(0x231, 6);
    // Only the timer has this field; for register and variable the cast gives null and Param15 is
    // expected to stay 0. 19 differs from the default 4, so a lost value is noticed.
    if (auto* pTimer = dynamic_cast<TMemoryTimer*>(pItem.get()))
        pTimer->bTimerArt = 19;
    TDatenStruktur* pDatensatz = Host.GetDatenSatz(ncSystem, ncParent, ncHandle);
    pItem->Write(*pDatensatz);
    EXPECT_EQ(pDatensatz->Typ, GetParam().nTyp);
    EXPECT_EQ(pDatensatz->Param4, 45);
    EXPECT_EQ(pDatensatz->Param8, 22);
    EXPECT_EQ(pDatensatz->Param10, 3);
    EXPECT_EQ(pDatensatz->Param11, 0x231);
    EXPECT_EQ(pDatensatz->Param12, 6);
    EXPECT_EQ(pDatensatz->Param14, 2);
    EXPECT_EQ(pDatensatz->Param16, 3);
    EXPECT_EQ(pDatensatz->Param15, GetParam().nTyp == 901 ? 19 : 0);
    // Flags 1 to 5: communication, read, write, transmit, status of the firmware's flag byte.
    EXPECT_TRUE(pDatensatz->Bool4);
    // The checks follow the order of the flag arguments, not the field numbers: write is in Bool7
    // and transmit in Bool6.
    EXPECT_FALSE(pDatensatz->Bool5);
    EXPECT_TRUE(pDatensatz->Bool7);
    EXPECT_TRUE(pDatensatz->Bool6);
    EXPECT_FALSE(pDatensatz->Bool3);
    PruefeRundreise(Host, *pItem, GetParam().fnNeu);
}

// The last argument turns the name into the test's suffix, so names must be unique and free of
// spaces. The umlaut in the variable's name carries a character beyond ASCII through the text
// form.
INSTANTIATE_TEST_SUITE_P(
    Classes, MemoryRecord,
    ::testing::Values(
        RecSpeicher{"Register", 900,
                    [](void* p) { return std::make_unique<TRegister>(p, ncSystem, ncParent, "Statusregister", ncHandle); }},
        RecSpeicher{"Timer", 901,
                    [](void* p) { return std::make_unique<TMemoryTimer>(p, ncSystem, ncParent, "Timer Taste 1", ncHandle); }},
        RecSpeicher{"Variable", 902,
                    [](void* p) { return std::make_unique<TVariable>(p, ncSystem, ncParent, Ansi("Zähler"), ncHandle); }}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(MemoryTimerDefault, TimerKindIsFourUntilSet)
{
    TFakeHostWindow Host;
    TMemoryTimer Timer(Host.Host(), ncSystem, ncParent, "t", ncHandle);
    EXPECT_EQ(Timer.bTimerArt, 4);
    TRegister Register(Host.Host(), ncSystem, ncParent, "r", 0);
    // The first argument comes back as the function number, here 7, without a record being
    // involved.
    Register.SetDefaultValues(7, T_DB_EnumMemoryData::est1Byte, T_DB_EnumMemoryData::emdRam, 0, 0,
                              T_DB_EnumMemoryData::etpNiedrig, false, false, false, false, false, 3);
    EXPECT_EQ(Register.GetFunktionsNr(), 7);
}

TEST_F(RecordTest, LinkRecord)
{
    TLink Link(Host.Host(), ncSystem, ncParent, "Link", ncHandle);
    TUlvoObjekt Ziel(Host.Host(), ncSystem, ncParent, "Ziel", true, true, true, true, true, true, 1, 1, 0,
                     T_DB_EnumObjektBasis::eot1Bit, 1, 120);
    // Makes the target known to the host under handle 120, by which the link finds it again.
    Host.Registriere(&Ziel);
    // A link to itself is refused; tried first, while no target is set yet.
    EXPECT_FALSE(Link.SetLink(&Link));
    ASSERT_TRUE(Link.SetLink(&Ziel));
    EXPECT_EQ(Link.GetLinkObjekt(), &Ziel);
    TDatenStruktur* pDatensatz = Host.GetDatenSatz(ncSystem, ncParent, ncHandle);
    Link.Write(*pDatensatz);
    EXPECT_EQ(pDatensatz->Typ, 903);
    // The record keeps the target's handle, not its pointer.
    EXPECT_EQ(pDatensatz->Param4, 120);
    // No target is registered in the second host, so handle 120 must come through loading and
    // writing even when it leads to no object.
    PruefeRundreise(Host, Link,
                    [](void* p) { return std::make_unique<TLink>(p, ncSystem, ncParent, "Link", ncHandle); });
}

TEST_F(RecordTest, FolderRecords)
{
    TGrpAdrOrdner Ordner(Host.Host(), ncSystem, ncParent, "Gruppenadressen", ncHandle);
    // Takes its own handle so that both folders can have records in one host; the second round
    // trip then carries both along.
    TGrpAdrOrdnerIntern Intern(Host.Host(), ncSystem, ncParent, "Interne Gruppen", ncHandle + 1);
    EXPECT_EQ(Ordner.GetTyp(), 203);
    EXPECT_EQ(Intern.GetTyp(), 204);
    PruefeRundreise(Host, Ordner, [](void* p) {
        return std::make_unique<TGrpAdrOrdner>(p, ncSystem, ncParent, "Gruppenadressen", ncHandle);
    });
    PruefeRundreise(Host, Intern, [](void* p) {
        return std::make_unique<TGrpAdrOrdnerIntern>(p, ncSystem, ncParent, "Interne Gruppen", ncHandle + 1);
    });
}

// The device root keeps its device number, counter and address; loading asks the host for the
// current physical address of its device.
TEST_F(RecordTest, DeviceRootRecordAndPhysicalAddress)
{
    TTestDevice Device(Host.Host(), 0, 0, "Panel", 4711, 3, ncHandle);
    Device.SetPhysAdr("01.01.005");
    // A system object is its own system, so the record is asked for with the object's handle in
    // the system place.
    TDatenStruktur* pDatensatz = Host.GetDatenSatz(ncHandle, 0, ncHandle);
    Device.Write(*pDatensatz);
    EXPECT_EQ(pDatensatz->Param4, 4711);
    EXPECT_EQ(pDatensatz->Param5, 3);
    EXPECT_EQ(pDatensatz->System, ncHandle);
    // The second host has no answer set for the address request, so equal lines show that the
    // stored address "01.01.005" is kept.
    PruefeRundreise(Host, Device, [](void* p) { return std::make_unique<TTestDevice>(p, 0, 0, "Panel", 0, 0, ncHandle); });

    WPARAM wGefragt = 0;
    // The host answers by writing the text through the pointer in the second parameter; the first
    // parameter is kept to check which device was asked for.
    Host.SetAntwort(NobexBasic::WM_USER_GETPHYSADR, [&wGefragt](WPARAM w, LPARAM l) {
        wGefragt = w;
        *reinterpret_cast<AnsiString*>(l) = "01.02.007";
        return 1;
    });
    // Built with device number 0, so a request for 4711 shows that InitFromDB reads the number
    // from the record before it asks the host.
    TTestDevice Geladen(Host.Host(), 0, 0, "Panel", 0, 0, ncHandle);
    Geladen.InitFromDB(*pDatensatz);
    EXPECT_EQ(wGefragt, 4711u);
    EXPECT_EQ(Geladen.GetDeviceNr(), 4711);
    // The host's answer replaces the "01.01.005" that the record still holds.
    EXPECT_EQ(Geladen.GetPhysAdr(), "01.02.007");
}

} // namespace
