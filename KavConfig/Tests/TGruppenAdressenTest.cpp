// Group-address texts, internal groups, links and their removal, the fixed links of a new panel, the
// rows of a group's info list.
#include <gtest/gtest.h>

#include <ostream>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "NobexHostMessages.h"
#include "RecObjektData.h"
#include "TEtsObjekt.h"
#include "TGrpAdrOrdnerIntern.h"
#include "TUlvoGrpAdrSub.h"
#include "TUlvoInternGrpSub.h"
#include "TUlvoObjekt.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::tagRecModifyE2iData;

// An address word, the number of levels and the text expected for them.
struct TAdressFall
{
    std::uint16_t wAdresse;
    bool bDreiStufig;
    const char* sText;
};

void PrintTo(const TAdressFall& f, std::ostream* os) { *os << std::hex << f.wAdresse << (f.bDreiStufig ? " 3" : " 2"); }

class TAdressTextTest : public ::testing::TestWithParam<TAdressFall>
{
};

// The word is passed as a signed short. The highest address, 0x7FFF, still fits without turning
// negative.
TEST_P(TAdressTextTest, TextOfTheAddressWord)
{
    EXPECT_EQ(KavConfig::TDeviceInstanz::GetGroupAddressString(static_cast<short>(GetParam().wAdresse),
                                                               GetParam().bDreiStufig),
              AnsiString(GetParam().sText));
}

// The same word reads differently by level: 0x0A05 is 1/2/5, or 1/517 because 2 * 256 + 5 = 517.
// Zero is printed as 0/0/0 here, whereas TGrpAddrText::GrpAddrString gives an empty text for it.
INSTANTIATE_TEST_SUITE_P(Adressen, TAdressTextTest,
                         ::testing::Values(TAdressFall{0x0A05, true, "1/2/5"}, TAdressFall{0x0A05, false, "1/517"},
                                           TAdressFall{0x0000, true, "0/0/0"}, TAdressFall{0x7FFF, true, "15/7/255"},
                                           TAdressFall{0x7FFF, false, "15/2047"}),
                         [](const auto& info) {
                             // The level suffix keeps the names unique, since the same word occurs
                             // with both level counts: 0x0A05 gives A2565Drei and A2565Zwei.
                             return "A" + std::to_string(info.param.wAdresse) + (info.param.bDreiStufig ? "Drei" : "Zwei");
                         });

// Works against both the model in pInstanz and the tool's database in pDb. The tests set up links
// on each side themselves and then check that the two stay in step.
class TGruppenTest : public TEts2Test
{
protected:
    void SetUp() override
    {
        TEts2Test::SetUp();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
        // Fetched only after loading, since the device comes from the loaded data. It serves as
        // parent for the objects of the tests.
        pSystem = pInstanz->GetDevice();
    }

    // Creates an object by way of the instance's own change list: one record marked as new is
    // applied, and the result is then found by identifier and parent. The identifier is cut to
    // eight bits for the lookup, so it must stay below 256. In these tests type 1 is the one-bit
    // object and type 8 the one-byte object.
    NobexUlvoEts::TObjektBasis* NeuesObjekt(int nIdentifier, std::uint8_t eTyp)
    {
        std::list<tagRecModifyE2iData> lst(1);
        auto& o = lst.front().recObjekt;
        o.nParentHandle = pSystem->GetHandle();
        o.pParent = pSystem;
        o.eIdentifier = nIdentifier;
        o.eObjektTyp = eTyp;
        o.sName = "Objekt";
        o.fNeu = true;
        EXPECT_TRUE(pInstanz->ModifyE2IMemoryData(&lst));
        return pInstanz->FindObject(static_cast<std::uint8_t>(nIdentifier), pSystem->GetHandle());
    }

    // Borrowed from the instance; the fixture does not delete it.
    NobexBasic::TDataBasis* pSystem = nullptr;
};

// The lookup goes by the id of the sub group, not by its address. An unknown id is reported to the
// user in a box and returns false.
TEST_F(TGruppenTest, SubGroupAddressComesFromTheToolsDatabase)
{
    int nAdresse = 0;
    EXPECT_TRUE(pInstanz->GetGrpAdrNrAsZahl(nSub123, &nAdresse));
    EXPECT_EQ(nAdresse, 0x0A03);
    AnsiString sText;
    EXPECT_TRUE(pInstanz->GetGrpAdrNr(nSub123, &sText));
    EXPECT_EQ(sText, AnsiString("1/2/3"));
    Dialogs->Expect(IDOK, "Pertano", "Beim Laden der Gruppenadressen ist ein Fehler aufgetreten.");
    EXPECT_FALSE(pInstanz->GetGrpAdrNrAsZahl(99999, &nAdresse));
}

TEST_F(TGruppenTest, InternalGroupsAreMadeOnceAndRefuseBadNumbers)
{
    auto* pGruppe = pInstanz->CreateInternGrpAdr(5, "Licht", false, false);
    ASSERT_NE(pGruppe, nullptr);
    EXPECT_EQ(pGruppe->GetPosId(), 5);
    EXPECT_EQ(pGruppe->GetParentHandle(), pInstanz->GetGrpAdrOrdnerIntern()->GetHandle());
    Dialogs->Expect(IDOK, "Interne Gruppe erstellen", "Die interne Gruppe ist schon vorhanden.");
    // Asking for a number that exists returns the group already there, not null. The last argument
    // is true here, and the box about the duplicate is expected with it.
    EXPECT_EQ(pInstanz->CreateInternGrpAdr(5, "anders", false, true), pGruppe);
    for (int nFalsch : {0, 32768})
    {
        Dialogs->Expect(IDOK, "Fehler", "zwischen 1 und 32767");
        EXPECT_EQ(pInstanz->CreateInternGrpAdr(nFalsch, "x", false, false), nullptr);
    }
}

// An internal group starts without a type, takes that of its first object and from then on refuses
// objects of other types. It becomes free again when its last link goes.
TEST_F(TGruppenTest, LinkToAnInternalGroupTakesTheObjectsTypeAndRefusesAnother)
{
    auto* pBit = NeuesObjekt(30, 1);
    auto* pByte = NeuesObjekt(31, 8);
    auto* pGruppe = pInstanz->CreateInternGrpAdr(5, "Licht", false, false);
    ASSERT_TRUE(pInstanz->LinkToInternGroup(pGruppe->GetHandle(), pBit->GetHandle()));
    EXPECT_EQ(pGruppe->GetGroupTyp(), pBit->GetEtsObjektTyp());
    EXPECT_TRUE(pInstanz->CheckObjectVerbunden(pBit)) << "an internal link counts";
    Dialogs->Expect(IDOK, "Verbindung Objekt <-> Gruppenadresse", "Objekt hat den falschen Typ.");
    EXPECT_FALSE(pInstanz->LinkToInternGroup(pGruppe->GetHandle(), pByte->GetHandle()));
    // Repeating an existing link informs the user but still returns true, because the wanted state
    // is already there. A wrong type returns false.
    Dialogs->Expect(IDOK, "Verbindung Objekt <-> Gruppenadresse", "schon mit einer Gruppenadresse verbunden");
    EXPECT_TRUE(pInstanz->LinkToInternGroup(pGruppe->GetHandle(), pBit->GetHandle()));

    EXPECT_TRUE(pInstanz->UnLinkAllInternGroups(pBit));
    EXPECT_FALSE(pInstanz->CheckObjectVerbunden(pBit));
    EXPECT_EQ(pGruppe->GetGroupTyp(), -1) << "no object left: the group is free again";
    // The device itself is not a communication object, so the check throws instead of answering
    // false.
    EXPECT_THROW(pInstanz->CheckObjectVerbunden(pSystem), Exception);
}

TEST_F(TGruppenTest, UnlinkingRemovesTheAssociationInTheTool)
{
    auto* pObjekt = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(NeuesObjekt(30, 1));
    // The association is made in the database first and then entered in the model by hand, because
    // the direct database call bypasses the model.
    ASSERT_EQ(pDb->LinkObjectToSubGroup(pObjekt->GetDeviceObjectId(), nSub123, -1), 1);
    pObjekt->AddSubGroupLink(nSub123, 0x0A03, false);
    std::list<int> lstIds;
    pInstanz->GetUsedGaIds(lstIds, 806);
    // The link appears once, under the id of the sub group.
    EXPECT_EQ(lstIds, std::list<int>{nSub123});
    ASSERT_TRUE(pInstanz->UnLinkAllSubGroups(pObjekt));
    EXPECT_TRUE(pObjekt->vecGrpAdrId.empty());
    Ets2::RecDalFilter f;
    // This filter slot selects by device object, so the search covers every association of the
    // object and not just the one to 1/2/3.
    f.aFilter[1] = pObjekt->GetDeviceObjectId();
    Ets2::RecSubToObject Rec;
    EXPECT_FALSE(pDb->FindSubToObject(f, 0, Rec)) << "no association left in the tool";
}

// Own objects share the association of an ETS object, so it may only be removed with the last of
// them. Here two own objects use one association: unlinking the first keeps it, unlinking the
// second deletes it and also clears the link of the ETS object.
TEST_F(TGruppenTest, OwnObjectsLeaveTheToolsLinkToTheLastOneThatUsesIt)
{
    auto* pEts = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(NeuesObjekt(30, 1));
    ASSERT_EQ(pDb->LinkObjectToSubGroup(pEts->GetDeviceObjectId(), nSub123, -1), 1);
    pEts->AddSubGroupLink(nSub123, 0x0A03, false);
    std::vector<NobexUlvoEts::TUlvoObjekt*> lstEigene;
    for (int i = 0; i < 2; ++i)
    {
        // Passing the display order of the ETS object ties both own objects to it. They differ in
        // the number 50 + i.
        auto* p = new NobexUlvoEts::TUlvoObjekt(Main.GetHandle(), pSystem->GetSystemHandle(), pSystem->GetHandle(),
                                                "eigen", true, false, true, true, false, false, 0, pEts->nDisplayOrder, 0,
                                                NobexUlvoEts::TEnumObjectType(1), 50 + i, 0);
        pInstanz->SetPointer2List(p);
        p->AddSubGroupLink(nSub123, 0x0A03, false);
        lstEigene.push_back(p);
    }
    Ets2::RecDalFilter f;
    f.aFilter[1] = pEts->GetDeviceObjectId();
    Ets2::RecSubToObject Rec;
    ASSERT_TRUE(pInstanz->UnLinkAllSubGroups(lstEigene[0]));
    EXPECT_TRUE(lstEigene[0]->vecGrpAdrId.empty());
    EXPECT_TRUE(pDb->FindSubToObject(f, 0, Rec)) << "the other own object still uses the sub group";
    ASSERT_TRUE(pInstanz->UnLinkAllSubGroups(lstEigene[1]));
    EXPECT_FALSE(pDb->FindSubToObject(f, 0, Rec));
    EXPECT_TRUE(pEts->vecGrpAdrId.empty());
}

// Only one pair of objects exists. AutoLink still links it, although the return value is false
// because the other pairs are missing, so false does not mean that nothing was changed.
TEST_F(TGruppenTest, AutoLinkLinksThePairsItFinds)
{
    auto* pIst = NeuesObjekt(72, 8);
    auto* pAnzeige = NeuesObjekt(143, 8);
    EXPECT_FALSE(pInstanz->AutoLink()) << "two of the three pairs are missing";
    // The fallback -1 avoids calling front() on an empty list, so a missing link shows up as a
    // failed check and not as undefined behaviour.
    EXPECT_TRUE(pIst->ExistInternGroup(pAnzeige->vecInternGrp.empty() ? -1 : pAnzeige->vecInternGrp.front()));
    int nGruppen = 0;
    // Goes through all objects of the instance to prove that exactly one group was made for the
    // pair, not one for each object.
    for (const auto& [h, p] : pInstanz->GetPointerList())
        if (p->GetTyp() == 5006)
        {
            ++nGruppen;
            EXPECT_EQ(p->GetName(false), AnsiString("Ist-Temperatur"));
        }
    EXPECT_EQ(nGruppen, 1);
}

// The list of identifiers limits the question. With an empty list nothing is asked and the answer
// is true, even though object 30 is linked; with 30 in the list the question comes, and No gives
// false.
TEST_F(TGruppenTest, QuestionWithIdentifiersAsksOnlyForLinkedObjectsOfThem)
{
    auto* pObjekt = NeuesObjekt(30, 1);
    auto* pGruppe = pInstanz->CreateInternGrpAdr(5, "Licht", false, false);
    pInstanz->LinkToInternGroup(pGruppe->GetHandle(), pObjekt->GetHandle());
    std::list<std::uint8_t> lstKeine;
    EXPECT_TRUE(pInstanz->CheckUlvoObjectsForDeleteWithIdentifier(pSystem, true, &lstKeine));
    std::list<std::uint8_t> lstMit = {30};
    Dialogs->Expect(IDNO, "Best", "Assoziationen");
    EXPECT_FALSE(pInstanz->CheckUlvoObjectsForDeleteWithIdentifier(pSystem, true, &lstMit));
    // A null list is accepted and gives false, just as a plan without matching records does.
    EXPECT_FALSE(pInstanz->DoDonRessourcenCheck(pSystem, nullptr));
    std::list<NobexBasic::tagRecModifyObject> lstPlan(1);
    lstPlan.front().wEtsObjektNr = 4711;
    EXPECT_FALSE(pInstanz->DoDonRessourcenCheck(pSystem, &lstPlan)) << "the table yields no records";
}

// --- Rows of a group's info list ---------------------------------------------------------------

// A neighbour device 1.1.6 with one object, and objects of this device, all linked to 1/2/3.
class TInfoZeilenTest : public TGruppenTest
{
protected:
    void SetUp() override
    {
        TGruppenTest::SetUp();
        Ets2::RecDevice Panel;
        // The panel's record supplies the project id for new addresses and the line id for the
        // neighbour.
        ASSERT_TRUE(pDb->FindDevice(Ets2::RecDalFilter{nDevice, {-1, -1, -1, -1}}, 0, Panel));
        // Its address word is 1 * 2048 + 2 * 256 + 5 = 0x0A05, the value entered in the model
        // further down.
        nSub125 = pDb->GetOrCreateGroupAddress(Panel.nProjectId, 1, 2, 5, Ansi("Küche"));
        Ets2::RecCommObject Comm;
        Comm.nProductId = 77;
        Comm.nNumber = 4;
        Comm.nSizeCode = 0;
        Comm.sName = "Helligkeit";
        Comm.sFunction = "Wert";
        Comm.nCommFlag = 1;
        Comm.nReadFlag = 1;
        Comm.nWriteFlag = 0;
        Comm.nTransFlag = 1;
        Comm.nUpdateFlag = 0;
        // The object has to belong to product 77 before a device of that product is created,
        // because the device's object is looked up right afterwards.
        pDb->AddCommObject(Comm);
        const auto nNachbar = pDb->CreateDevice(Panel.nLineId, 6, 77, "Nachbar", "Wand");
        Ets2::RecDalFilter f;
        f.aFilter[0] = nNachbar;
        Ets2::RecDeviceObject Fremd;
        ASSERT_TRUE(pDb->FindDeviceObject(f, 0, Fremd));
        // The neighbour is linked in the database alone. It has no object in the model, so its row
        // can only come from the tool.
        ASSERT_EQ(pDb->LinkObjectToSubGroup(Fremd.nId, nSub123, -1), 1);
        ASSERT_EQ(pDb->LinkObjectToSubGroup(Fremd.nId, nSub125, -1), 1);

        // This device's object, linked in ETS2 and in the model to both addresses and to int/5.
        pEigen = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(NeuesObjekt(30, 1));
        ASSERT_NE(pEigen, nullptr);
        ASSERT_EQ(pDb->LinkObjectToSubGroup(pEigen->GetDeviceObjectId(), nSub123, -1), 1);
        ASSERT_EQ(pDb->LinkObjectToSubGroup(pEigen->GetDeviceObjectId(), nSub125, -1), 1);
        // Repeats the two associations from the database in the model, since the rows of this
        // device's objects are built from the model.
        pEigen->AddSubGroupLink(nSub123, 0x0A03, false);
        pEigen->AddSubGroupLink(nSub125, 0x0A05, false);
        pGruppe = pInstanz->CreateInternGrpAdr(5, "Licht", false, false);
        ASSERT_TRUE(pInstanz->LinkToInternGroup(pGruppe->GetHandle(), pEigen->GetHandle()));
        // A hidden object with the same links is not listed.
        auto* pVersteckt = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(NeuesObjekt(31, 1));
        ASSERT_NE(pVersteckt, nullptr);
        pVersteckt->AddSubGroupLink(nSub123, 0x0A03, false);
        ASSERT_TRUE(pInstanz->LinkToInternGroup(pGruppe->GetHandle(), pVersteckt->GetHandle()));
        // Hidden only after both links are made, so visibility is the one reason for leaving it
        // out of the lists.
        pVersteckt->SetHidden(true);
        // An own object (807) linked to 1/2/3 alone.
        pEigen807 = new NobexUlvoEts::TUlvoObjekt(Main.GetHandle(), pSystem->GetSystemHandle(), pSystem->GetHandle(),
                                                  "eigen", true, false, true, true, false, false, 0,
                                                  pEigen->nDisplayOrder, 0, NobexUlvoEts::TEnumObjectType(1), 50, 0);
        pInstanz->SetPointer2List(pEigen807);
        pEigen807->AddSubGroupLink(nSub123, 0x0A03, false);
    }

    // The rows the node's info list asks for, through the main window as the node asks.
    std::vector<NobexUlvoEts::RecObjektData> Zeilen(NobexBasic::TDataBasis* pKnoten, std::uint8_t bCode)
    {
        // The receiver fills this local list through the pointer in the transport record. That
        // works because SendMessage returns only after the message has been handled; a posted
        // message would find the list gone.
        std::list<NobexUlvoEts::RecObjektData> lst;
        NobexBasic::tagRecDatenTransport a;
        a.nHandle = pKnoten->GetHandle();
        a.bCode = bCode;
        a.pObject = pKnoten;
        a.pData = &lst;
        EXPECT_EQ(SendMessage(Main.GetHandle(), NobexBasic::WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&a)), 1);
        // Copied into a vector so that the tests can reach the rows by index.
        return {lst.begin(), lst.end()};
    }
    // Finds the node of 1/2/3 by its id, without the test opening the tree first. A failed lookup
    // is reported and returns null.
    NobexBasic::TDataBasis* SubGruppe()
    {
        NobexUlvoEts::TUlvoGrpAdrBasis* pKnoten = nullptr;
        EXPECT_TRUE(pInstanz->GetGrpAdrDataPointer(nSub123, pKnoten));
        return pKnoten;
    }
    // Fixes the order as communication, read, write, transmit, update. All expected values in the
    // tests below follow it.
    static std::vector<bool> Flags(const NobexUlvoEts::RecObjektData& z)
    {
        return {z.bKommunikation, z.bLesen, z.bSchreiben, z.bUebertragen, z.bAktualisieren};
    }
    // Checks the columns that both kinds of own object share. Name, function and addresses differ
    // by list and are left to the caller.
    void ErwarteEigeneZeile(const NobexUlvoEts::RecObjektData& z, const NobexUlvoEts::TObjektBasis* p)
    {
        EXPECT_EQ(z.sPhysAdr, AnsiString("01.01.005"));
        EXPECT_EQ(z.sGeraetName, AnsiString("Panel"));
        EXPECT_EQ(z.sGeraetText2, AnsiString("Flur"));
        EXPECT_EQ(z.nObjektNr, p->nObjektNummer);
        EXPECT_EQ(z.sObjektTyp, AnsiString("1 Bit"));
        EXPECT_EQ(z.nImageIndex, p->GetIcon());
        // A foreign row carries -1 as its image index, so an own row must have a real icon.
        EXPECT_NE(z.nImageIndex, -1);
        bool b[6] = {};
        // GetFlags hands out read and write before communication. The indexes put the values into
        // the order that Flags uses, and the sixth value is fetched but not compared.
        p->GetFlags(b[1], b[2], b[0], b[3], b[4], b[5]);
        EXPECT_EQ(Flags(z), (std::vector<bool>{b[0], b[1], b[2], b[3], b[4]}));
    }

    // Id of 1/2/5, the second address of both the neighbour's object and pEigen.
    std::int32_t nSub125 = 0;
    NobexUlvoEts::TEtsObjekt* pEigen = nullptr;
    NobexUlvoEts::TUlvoObjekt* pEigen807 = nullptr;
    NobexUlvoEts::TUlvoInternGrpSub* pGruppe = nullptr;
};

// The rows come from two sources. Objects of other devices are read from the tool and listed
// first, then those of this device from the model, without the hidden one.
TEST_F(TInfoZeilenTest, SubGroupListsForeignObjectsFromTheToolAndVisibleOwnObjectsFromTheModel)
{
    const auto lst = Zeilen(SubGruppe(), 6);
    ASSERT_EQ(lst.size(), 3u) << "the neighbour's object, then this device's two visible objects";
    const auto& Fremd = lst[0];
    EXPECT_EQ(Fremd.sPhysAdr, AnsiString("01.01.006"));
    EXPECT_EQ(Fremd.nObjektNr, 4);
    EXPECT_EQ(Fremd.sGeraetName, AnsiString("Nachbar"));
    EXPECT_EQ(Fremd.sGeraetText2, AnsiString("Wand"));
    EXPECT_EQ(Fremd.sFrei, AnsiString());
    EXPECT_EQ(Fremd.sObjektName, AnsiString("Helligkeit"));
    EXPECT_EQ(Fremd.sFunktion, AnsiString("Wert"));
    EXPECT_EQ(Fremd.sObjektTyp, AnsiString("1 Bit"));
    // Matches the values given to the communication object in SetUp, where only write and update
    // are 0.
    EXPECT_EQ(Flags(Fremd), (std::vector<bool>{true, true, false, true, false}));
    // The text for a foreign object has no blank at its end, unlike the rows of own objects.
    EXPECT_EQ(Fremd.sGruppenAdressen, AnsiString("1/2/3 1/2/5"));
    EXPECT_EQ(Fremd.nImageIndex, -1);

    // Every address of the object, sub groups and then internal groups, each followed by a blank.
    ErwarteEigeneZeile(lst[1], pEigen);
    EXPECT_EQ(lst[1].sObjektName, pEigen->GetName(false));
    EXPECT_EQ(lst[1].sFunktion, pEigen->GetObjFunctionName());
    EXPECT_EQ(lst[1].sGruppenAdressen, AnsiString("1/2/3 1/2/5 int/5 "));
    ErwarteEigeneZeile(lst[2], pEigen807);
    EXPECT_EQ(lst[2].sObjektName, AnsiString("eigen"));
    EXPECT_EQ(lst[2].sGruppenAdressen, AnsiString("1/2/3 "));

    // With two address levels the tool's two-level text and this device's two-level addresses.
    Main.DM().nGrpAdrStufen = 2;
    const auto lst2 = Zeilen(SubGruppe(), 6);
    ASSERT_EQ(lst2.size(), 3u);
    // The lower eleven bits are now printed as one number: 2 * 256 + 3 = 515 and 2 * 256 + 5 =
    // 517. The internal address int/5 does not depend on the level count.
    EXPECT_EQ(lst2[0].sGruppenAdressen, AnsiString("1/515 1/517"));
    EXPECT_EQ(lst2[1].sGruppenAdressen, AnsiString("1/515 1/517 int/5 "));
}

// This list differs from that of a sub group in more than its selection: the name comes from
// GetName(true), the function stays empty and the internal addresses are placed before the sub
// groups.
TEST_F(TInfoZeilenTest, InternalGroupListsTheVisibleOwnObjectsWithInternalGroupsFirst)
{
    const auto lst = Zeilen(pGruppe, 13);
    ASSERT_EQ(lst.size(), 1u) << "the hidden object and the object of 1/2/3 alone are not listed";
    ErwarteEigeneZeile(lst[0], pEigen);
    EXPECT_EQ(lst[0].sObjektName, pEigen->GetName(true));
    EXPECT_EQ(lst[0].sFunktion, AnsiString());
    EXPECT_EQ(lst[0].sGruppenAdressen, AnsiString("int/5 1/2/3 1/2/5 "));
}

// The type text of a foreign object comes from its size code, one below the model's type number.
TEST_F(TInfoZeilenTest, ForeignObjectsAreListedWithTheTextOfTheirSizeCode)
{
    Ets2::RecDevice Panel;
    ASSERT_TRUE(pDb->FindDevice(Ets2::RecDalFilter{nDevice, {-1, -1, -1, -1}}, 0, Panel));
    // The rows cover the last named codes, the first unknown one and -1 for free. Code 7 belongs
    // to the one-byte object, which has type 8 in the model.
    const std::vector<std::pair<int, const char*>> aCodes{
        {13, "10 Byte"}, {14, "14 Byte"}, {15, "VARDATA"},
        {16, "unbekannter Objekttyp 16"}, {-1, "Frei"}, {7, "1 Byte"}};
    int nNummer = 0;
    for (const auto& [nCode, sText] : aCodes)
    {
        Ets2::RecCommObject Comm;
        Comm.nProductId = 78;
        // The object number equals the index into aCodes, which is how the loop below finds the
        // expected text again.
        Comm.nNumber = nNummer++;
        Comm.nSizeCode = nCode;
        Comm.sName = "Wert";
        pDb->AddCommObject(Comm);
    }
    const auto nNachbar = pDb->CreateDevice(Panel.nLineId, 7, 78, "Zweiter", "Keller");
    // Each object on a group of its own: the tool links only objects of one size to a group.
    Ets2::RecDalFilter f;
    f.aFilter[0] = nNachbar;
    Ets2::RecDeviceObject Rec;
    std::size_t nGeprueft = 0;
    // Steps through the device's objects by passing the last id found as the new starting point.
    // Counter and starting point move on together after each pass.
    for (std::int64_t nNach = 0; pDb->FindDeviceObject(f, nNach, Rec); nNach = Rec.nId, ++nGeprueft)
    {
        // The object number is used as the sub number, so every object gets an address of its own:
        // 1/3/0, 1/3/1 and so on.
        const auto nSub = pDb->GetOrCreateGroupAddress(Panel.nProjectId, 1, 3, Rec.nNumber, "Typ");
        ASSERT_EQ(pDb->LinkObjectToSubGroup(Rec.nId, nSub, -1), 1);
        NobexUlvoEts::TUlvoGrpAdrBasis* pKnoten = nullptr;
        ASSERT_TRUE(pInstanz->GetGrpAdrDataPointer(nSub, pKnoten));
        const auto lst = Zeilen(pKnoten, 6);
        ASSERT_EQ(lst.size(), 1u);
        // Must be fatal, as the number is used as an index in the next line.
        ASSERT_LT(Rec.nNumber, static_cast<int>(aCodes.size()));
        EXPECT_EQ(lst[0].sObjektTyp, AnsiString(aCodes[static_cast<std::size_t>(Rec.nNumber)].second))
            << "size code " << aCodes[static_cast<std::size_t>(Rec.nNumber)].first;
    }
    // If the search found no objects, the loop would not run and nothing would be checked. This
    // count makes that a failure.
    EXPECT_EQ(nGeprueft, aCodes.size());
}

// The objects of this device that a sub group links, in handle order, hidden ones included; the
// neighbour's object is not one of them.
TEST_F(TInfoZeilenTest, ObjectsLinkedToASubGroupAreTheModelsOwn)
{
    std::list<NobexUlvoEts::TObjektBasis*> lst;
    pInstanz->GetUlvoObjWithLinkedSubGrp(nSub123, &lst);
    ASSERT_EQ(lst.size(), 3u);
    EXPECT_EQ(lst.front(), pEigen);
    // The handles rise in the order of creation in SetUp: pEigen, then the hidden object, then
    // pEigen807.
    EXPECT_TRUE(lst.front()->GetHandle() < (*std::next(lst.begin()))->GetHandle());
    EXPECT_FALSE((*std::next(lst.begin()))->IsVisible()) << "the hidden object";
    EXPECT_EQ(lst.back(), pEigen807);
    lst.clear();
    pInstanz->GetUlvoObjWithLinkedSubGrp(nSub125, &lst);
    // The hidden object and pEigen807 are linked to 1/2/3 but not to 1/2/5, so one object remains.
    EXPECT_EQ(lst, std::list<NobexUlvoEts::TObjektBasis*>{pEigen});
}

} // namespace
