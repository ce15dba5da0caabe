// Object-table changes through the engineering-tool stand-in: modify lists, multi-type objects,
// deleting, flags and names in the tool.
#include <gtest/gtest.h>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "TEts2ProzessTest.h"
#include "SysUtils.h"
#include "TDonToMultiTypeObject.h"
#include "TEtsObjekt.h"
#include "TKavSystem.h"
#include "TMemoryTimer.h"
#include "TOrdnerSoftwareModul.h"
#include "TRegister.h"
#include "TUlvoInternGrpSub.h"
#include "TVariable.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::tagRecModifyE2iData;

class TObjektTabelleTest : public TEts2Test
{
protected:
    void SetUp() override
    {
        TEts2Test::SetUp();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
        pSystem = pInstanz->GetDevice();
    }

    tagRecModifyE2iData Objekt(int nIdentifier, std::uint8_t eTyp, bool bNeu, const char* sName = "Objekt")
    {
        tagRecModifyE2iData Rec;
        Rec.bArt = NobexBasic::ncModifyArtObjekt;
        Rec.recObjekt.nParentHandle = pSystem->GetHandle();
        Rec.recObjekt.pParent = pSystem;
        Rec.recObjekt.eIdentifier = nIdentifier;
        Rec.recObjekt.eObjektTyp = eTyp;
        Rec.recObjekt.sName = sName;
        Rec.recObjekt.fNeu = bNeu;
        Rec.recObjekt.fKommunikation = true;
        Rec.recObjekt.fSchreiben = true;
        return Rec;
    }

    std::vector<Ets2::RecDeviceObject> EtsObjekte()
    {
        std::vector<Ets2::RecDeviceObject> lst;
        Ets2::RecDalFilter f;
        f.aFilter[0] = nDevice;
        Ets2::RecDeviceObject Rec;
        for (std::int64_t nNach = 0; pDb->FindDeviceObject(f, nNach, Rec); nNach = Rec.nId)
            lst.push_back(Rec);
        return lst;
    }

    bool Modify(std::list<tagRecModifyE2iData> lst)
    {
        return SendMessage(Main.GetHandle(), NobexBasic::WM_USER_MODIFYE2IMEMORYDATA, 0,
                           reinterpret_cast<LPARAM>(&lst)) != 0;
    }

    NobexBasic::TDataBasis* pSystem = nullptr;
};

TEST_F(TObjektTabelleTest, ModifyListCreatesToolObjectsAndModelObjects)
{
    ASSERT_TRUE(Modify({Objekt(30, 1, true, "Alarm"), Objekt(31, 8, true, "Wert")}));
    const auto lstEts = EtsObjekte();
    ASSERT_EQ(lstEts.size(), 2u);
    EXPECT_EQ(lstEts[0].nNumber, 0);
    EXPECT_EQ(lstEts[0].nSizeCode, 0) << "type 1 is size code 0";
    EXPECT_EQ(lstEts[0].sName, AnsiString("Alarm")) << "the name reached the tool";
    EXPECT_EQ(lstEts[1].nNumber, 1);
    EXPECT_EQ(lstEts[1].nSizeCode, 7);

    auto* p = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(pInstanz->FindObject(31, pSystem->GetHandle()));
    ASSERT_NE(p, nullptr);
    const NobexBasic::TDatenStruktur& d = *pInstanz->GetDatenSatz(p);
    EXPECT_EQ(d.Typ, 806);
    EXPECT_EQ(d.Param4, 1);
    EXPECT_EQ(d.Param16, 1001);
    EXPECT_EQ(d.Param17, 8);
    EXPECT_EQ(d.Param10, lstEts[1].nId);
    Main.Pump();
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_TREESORT), 1);
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_UPDATETREENAMES), 1);
}

TEST_F(TObjektTabelleTest, ExistingObjectOfTheSameTypeIsNotCreatedAgainAndMissingOneNotDeleted)
{
    ASSERT_TRUE(Modify({Objekt(30, 1, true)}));
    ASSERT_TRUE(Modify({Objekt(30, 1, true), Objekt(40, 0, false)}));
    EXPECT_EQ(EtsObjekte().size(), 1u);
}

TEST_F(TObjektTabelleTest, UnknownKindRefusesTheWholeList)
{
    tagRecModifyE2iData Falsch;
    Falsch.bArt = 4;
    EXPECT_FALSE(Modify({Objekt(30, 1, true), Falsch}));
    EXPECT_TRUE(EtsObjekte().empty());
    EXPECT_EQ(pInstanz->FindObject(30, pSystem->GetHandle()), nullptr);
}

TEST_F(TObjektTabelleTest, DeletionRemovesTheObjectHereAndInTheTool)
{
    ASSERT_TRUE(Modify({Objekt(30, 1, true), Objekt(31, 1, true)}));
    ASSERT_TRUE(Modify({Objekt(30, 0, false)}));
    EXPECT_EQ(pInstanz->FindObject(30, pSystem->GetHandle()), nullptr);
    ASSERT_EQ(EtsObjekte().size(), 1u);
    EXPECT_EQ(EtsObjekte()[0].nNumber, 1);
    // The number becomes free again and is given first.
    ASSERT_TRUE(Modify({Objekt(32, 4, true)}));
    EXPECT_EQ(dynamic_cast<NobexUlvoEts::TObjektBasis*>(pInstanz->FindObject(32, pSystem->GetHandle()))->nObjektNummer, 0);
}

// Mended: the literal deletion answered true whatever happened to the object.
TEST_F(TObjektTabelleTest, DeletionThatLeavesTheObjectAnswersFalse)
{
    auto* p = new NobexUlvoEts::TEtsObjekt(Main.GetHandle(), pSystem->GetSystemHandle(), pSystem->GetHandle(), "fremd",
                                           0, 0, 7, 0, 5000, 0, NobexUlvoEts::TEnumEtsObjektArt(0),
                                           NobexUlvoEts::TEnumObjectType(1), NobexUlvoEts::TEnumIOTyp(2), 44, 0);
    pInstanz->SetPointer2List(p);
    EXPECT_FALSE(Modify({Objekt(44, 0, false)})) << "display order 5000 has no parameter: the object stays";
    EXPECT_NE(pInstanz->FindObject(44, pSystem->GetHandle()), nullptr);
    EXPECT_FALSE(pInstanz->DeleteAllEtsObjectsFromParent(pSystem, false));
}

TEST_F(TObjektTabelleTest, LinkedObjectAsksOnceAndNoKeepsIt)
{
    tagRecModifyE2iData a = Objekt(30, 1, true);
    tagRecModifyE2iData b = Objekt(31, 1, true);
    ASSERT_TRUE(Modify({a, b}));
    auto* pA = pInstanz->FindObject(30, pSystem->GetHandle());
    auto* pB = pInstanz->FindObject(31, pSystem->GetHandle());
    ASSERT_TRUE(pInstanz->CreateInternGrpAdr(5, "Gruppe", false, false));
    const int nGruppe = pInstanz->CreateInternGrpAdr(5, "Gruppe", false, false)->GetHandle();
    ASSERT_TRUE(pInstanz->LinkToInternGroup(nGruppe, pA->GetHandle()));
    ASSERT_TRUE(pInstanz->LinkToInternGroup(nGruppe, pB->GetHandle()));
    tagRecModifyE2iData wegA = Objekt(30, 0, false);
    tagRecModifyE2iData wegB = Objekt(31, 0, false);
    wegA.recObjekt.fAbfrage = wegB.recObjekt.fAbfrage = true;

    Dialogs->Expect(IDNO, "Best", "Dieser Vorgang wird Assoziationen l");
    EXPECT_FALSE(Modify({wegA, wegB}));
    EXPECT_NE(pInstanz->FindObject(30, pSystem->GetHandle()), nullptr);

    Dialogs->Expect(IDYES, "Best", "Dieser Vorgang wird Assoziationen l");
    EXPECT_TRUE(Modify({wegA, wegB}));
    EXPECT_EQ(pInstanz->FindObject(30, pSystem->GetHandle()), nullptr);
    EXPECT_EQ(pInstanz->FindObject(31, pSystem->GetHandle()), nullptr);
    EXPECT_TRUE(EtsObjekte().empty());
}

TEST_F(TObjektTabelleTest, MemoryItemsAreCreatedAndFoundByTheirNumber)
{
    tagRecModifyE2iData Reg;
    Reg.bArt = NobexBasic::ncModifyArtRegister;
    Reg.recRegister.pParent = pSystem;
    Reg.recRegister.nParentHandle = pSystem->GetHandle();
    Reg.recRegister.sName = "Helligkeit";
    Reg.recRegister.nFunktionsNr = 4;
    Reg.recRegister.fNeu = true;
    tagRecModifyE2iData Var = Reg;
    Var.bArt = NobexBasic::ncModifyArtVariable;
    Var.recVariable.pParent = pSystem;
    Var.recVariable.nParentHandle = pSystem->GetHandle();
    Var.recVariable.nFunktionsNr = 2;
    Var.recVariable.fNeu = true;
    ASSERT_TRUE(Modify({Reg, Var}));
    ASSERT_NE(pInstanz->GetRegister(pSystem->GetHandle(), 4), nullptr);

    // A register that the owner lacks is dropped; a variable is not, and its deletion fails.
    Reg.recRegister.fNeu = false;
    Reg.recRegister.nFunktionsNr = 9;
    EXPECT_TRUE(Modify({Reg}));
    Var.recVariable.fNeu = false;
    Var.recVariable.nFunktionsNr = 9;
    Dialogs->Expect(IDOK, "Fehler", "Fehler beim L");
    EXPECT_FALSE(Modify({Var}));
    Var.recVariable.nFunktionsNr = 2;
    EXPECT_TRUE(Modify({Var}));
}

TEST_F(TObjektTabelleTest, MovesOfTheOptimisationAreApplied)
{
    ASSERT_TRUE(Modify({Objekt(30, 1, true)}));
    auto* p = dynamic_cast<NobexUlvoEts::TObjektBasis*>(pInstanz->FindObject(30, pSystem->GetHandle()));
    EXPECT_TRUE(pInstanz->ModifyDatensatz({}));
    ASSERT_TRUE(pInstanz->ModifyDatensatz({{p->GetHandle(), 12, 3}}));
    EXPECT_EQ(p->dwRamPosition, 12u);
    EXPECT_EQ(p->bRamBit, 3);
    EXPECT_EQ(pInstanz->GetDatenSatz(p)->Param11, 12);
    // Mended: the literal walk applied the moves before a faulty entry, leaving items half moved.
    Dialogs->Expect(IDOK, "Fehler", "Bei der Bearbeitung sind Fehler aufgetreten.");
    EXPECT_FALSE(pInstanz->ModifyDatensatz({{p->GetHandle(), 20, 0}, {999, 1, 0}}));
    EXPECT_EQ(p->dwRamPosition, 12u) << "no move of a faulty list is applied";
    const auto lstBoxen = Dialogs->Shown();
    EXPECT_NE(lstBoxen.back().sDetail.str().find("Datensatz wurde nicht gefunden.\n\rHandle: 999"), std::string::npos);
}

// Mended: the literal name request waited 1 ms and answered true; its late reply met the link's
// next call. Now the reply is awaited and answered.
TEST_F(TObjektTabelleTest, NameRequestWaitsForTheToolsReply)
{
    ASSERT_TRUE(Modify({Objekt(30, 1, true, "Alarm")}));
    auto* p = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(pInstanz->FindObject(30, pSystem->GetHandle()));
    p->SetName("Neuer Name");
    EXPECT_TRUE(pInstanz->SetObjectNameInETS3(p));
    EXPECT_EQ(EtsObjekte()[0].sName, AnsiString("Neuer Name"));
    EXPECT_EQ(pInstanz->GetPhysAdr(nDevice), AnsiString("01.01.005")) << "the next call gets its own reply";
    p->SetDeviceObjectId(99999);
    EXPECT_FALSE(pInstanz->SetObjectNameInETS3(p)) << "the tool answers 0 for an unknown object";
}

// A name the tool refuses makes the answer false; the objects after it are renamed all the same.
TEST_F(TObjektTabelleTest, AllNamesGoOnAfterARefusedOne)
{
    ASSERT_TRUE(Modify({Objekt(30, 1, true, "A"), Objekt(31, 1, true, "B"), Objekt(32, 1, true, "C")}));
    for (int nId : {30, 31, 32}) {
        auto* p = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(pInstanz->FindObject(nId, pSystem->GetHandle()));
        ASSERT_NE(p, nullptr);
        p->SetName(AnsiString("Neu ") + IntToStr(nId));
        if (nId == 30)
            p->SetDeviceObjectId(99999);
    }
    EXPECT_FALSE(pInstanz->UpdateAllEtsObjectName());
    std::vector<std::string> lstNamen;
    for (const auto& Rec : EtsObjekte())
        lstNamen.push_back(Rec.sName.c_str());
    EXPECT_EQ(lstNamen, (std::vector<std::string>{"A", "[1] Neu 31", "[2] Neu 32"}));
}

// The objects of a parameter's info list: the function text in brackets after the name, the position
// from the number and the offset; without a tree node hidden, but registered and written.
TEST_F(TObjektTabelleTest, ObjectsFromInfosAreNamedPlacedAndWritten)
{
    // Two objects that ETS2 makes for two multi-type parameters; the first gets a function text.
    std::list<tagDAL_OBJECT_INFO> lstInfos, lstZweites;
    ASSERT_EQ(pInstanz->GetEtsDeviceParam()->SetDeviceParamData(1004, 1, lstInfos), 0);
    ASSERT_EQ(pInstanz->GetEtsDeviceParam()->SetDeviceParamData(1005, 8, lstZweites), 0);
    ASSERT_EQ(lstInfos.size(), 1u);
    ASSERT_EQ(lstZweites.size(), 1u);
    lstInfos.splice(lstInfos.end(), lstZweites);
    lstInfos.front().sObjectName = "Licht";
    lstInfos.front().sFunctionText = "Schalten";
    lstInfos.back().sObjectName = "Wert";
    lstInfos.back().sFunctionText = "";
    const long lGeraeteObjekt = lstInfos.front().lDeviceObjectId;
    const int nNummer = lstInfos.front().wObjectNumber;
    const int nTyp = lstInfos.back().bObjectType + 1;
    std::list<tagDAL_OBJECT_INFO> lstLeer;
    EXPECT_EQ(pInstanz->CreateObjects(lstLeer, 10, pSystem, 1234, false), nullptr);

    auto* pLetztes = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(pInstanz->CreateObjects(lstInfos, 10, pSystem, 1234, false));
    ASSERT_NE(pLetztes, nullptr);
    auto* pErstes = pInstanz->GetObjectFromDeviceObjectId(lGeraeteObjekt);
    ASSERT_NE(pErstes, nullptr);
    EXPECT_EQ(pErstes->GetName(false), AnsiString("Licht [Schalten]"));
    EXPECT_EQ(pLetztes->GetName(false), AnsiString("Wert"));
    EXPECT_EQ(pErstes->GetPosId(), nNummer + 10);
    EXPECT_EQ(pLetztes->nDisplayOrder, 1234);
    EXPECT_EQ(pLetztes->GetObjektTyp(), nTyp) << "the info's type code + 1";
    for (NobexUlvoEts::TEtsObjekt* p : {pErstes, pLetztes}) {
        EXPECT_FALSE(p->IsVisible());
        EXPECT_EQ(p->GetParentHandle(), pSystem->GetHandle());
        ASSERT_NE(pInstanz->GetDatenSatz(p), nullptr);
        EXPECT_EQ(pInstanz->GetDatenSatz(p)->Name, p->GetName(false));
    }
}

TEST_F(TObjektTabelleTest, FlagRequestsOfAnObjectReachTheTool)
{
    ASSERT_TRUE(Modify({Objekt(30, 1, true)}));
    auto* p = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(pInstanz->FindObject(30, pSystem->GetHandle()));
    EXPECT_TRUE(p->ChangeFlag(NobexUlvoEts::TObjektBasis::TEnumObjektFlag(2), false));
    EXPECT_EQ(EtsObjekte()[0].nWriteFlag, 0);
    EXPECT_NE(p->SendFlagRequest(NobexUlvoEts::TObjektBasis::TEnumObjektFlag(2), false, true), 0);
    EXPECT_EQ(p->SendFlagRequest(NobexUlvoEts::TObjektBasis::TEnumObjektFlag(2), true, true), 0);
    Dialogs->Expect(IDOK, "CheckObjektFlag", "unknown flag: 5");
    Dialogs->Expect(IDOK, "Fehler", "unknown flag: 5");
    EXPECT_EQ(p->SendFlagRequest(NobexUlvoEts::TObjektBasis::TEnumObjektFlag(5), true, true), 0);
}

// The status request is no flag of the tool: setting it answers yes without asking. A device object
// the tool does not have: the check names DAL_END and the object keeps its value; setting a flag of
// it is refused with the kind.
TEST_F(TObjektTabelleTest, FlagOfAMissingDeviceObjectIsRefusedAndNamed)
{
    using TFlag = NobexUlvoEts::TObjektBasis::TEnumObjektFlag;
    ASSERT_TRUE(Modify({Objekt(30, 1, true)}));
    auto* p = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(pInstanz->FindObject(30, pSystem->GetHandle()));
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->SendFlagRequest(TFlag(5), true, false), 0);
    EXPECT_TRUE(Dialogs->Shown().empty());

    p->SetDeviceObjectId(987654);
    Dialogs->Expect(IDOK, "Error: TDeviceInstanz::CheckObjektFlag", "DAL_END: DalGetDeviceObjectData");
    Dialogs->Expect(IDOK, "Fehler", "Error DAL_END at DalGetDeviceObjectData");
    EXPECT_EQ(p->SendFlagRequest(TFlag(1), true, true), 0);
    Dialogs->Expect(IDOK, "Error: TDeviceInstanz::ChangeObjektFlag", "Setting flag: 2");
    EXPECT_FALSE(p->ChangeFlag(TFlag(2), false));
    bool bL = false, bS = false, bK = false, bU = false, bA = false, bStatus = false;
    p->GetFlags(bL, bS, bK, bU, bA, bStatus);
    EXPECT_TRUE(bS) << "a refused flag keeps the object's value";
    EXPECT_FALSE(pInstanz->SetObjFktToData(999999, 1)) << "an unknown handle forwards nothing";
}

TEST_F(TObjektTabelleTest, MultiTypeTableChangesTheVariantOfAnObjectNumber)
{
    KavConfig::TDonToMultiTypeObject& Tabelle = *pInstanz->GetDonToMultiTypeObject();
    for (int nVariante = 1; nVariante <= 2; ++nVariante)
    {
        tagRecModifyE2iData Zeile = Objekt(60 + nVariante, nVariante == 1 ? 1 : 8, false);
        Zeile.recObjekt.wEtsObjektNr = 31000; // a block the module table does not use
        Zeile.recObjekt.nFunktion = nVariante;
        Tabelle.AddZeile(Zeile);
    }
    std::list<tagRecModifyE2iData> lst;
    ASSERT_TRUE(Tabelle.GetModifyDataList(&lst, pSystem->GetHandle(), 31000, 2, true));
    ASSERT_EQ(lst.size(), 2u);
    EXPECT_FALSE(lst.front().recObjekt.fNeu);
    EXPECT_TRUE(lst.back().recObjekt.fNeu);
    EXPECT_TRUE(lst.back().recObjekt.fAbfrage);
    EXPECT_FALSE(Tabelle.GetModifyDataList(nullptr, 0, 31000, 2, true));

    NobexBasic::tagWmUserDevice Anfrage;
    Anfrage.bCode = 3;
    Anfrage.pObject = pSystem;
    Anfrage.nHandle2 = pSystem->GetHandle();
    Anfrage.nValue1 = 1;
    Anfrage.nValue2 = 31000;
    ASSERT_NE(SendMessage(Main.GetHandle(), NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)), 0);
    EXPECT_NE(pInstanz->FindObject(61, pSystem->GetHandle()), nullptr);
    Anfrage.nValue1 = 2;
    ASSERT_NE(SendMessage(Main.GetHandle(), NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)), 0);
    EXPECT_EQ(pInstanz->FindObject(61, pSystem->GetHandle()), nullptr);
    EXPECT_NE(pInstanz->FindObject(62, pSystem->GetHandle()), nullptr);
    ASSERT_EQ(EtsObjekte().size(), 1u);
    EXPECT_EQ(EtsObjekte()[0].nSizeCode, 7);

    Anfrage.nValue2 = 31555; // an object number without variants
    EXPECT_EQ(SendMessage(Main.GetHandle(), NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)), 0);
    EXPECT_FALSE(pInstanz->CheckIfDeleteMultiTypeObjectsAllowed({}));
    EXPECT_TRUE(pInstanz->CheckIfDeleteMultiTypeObjectsAllowed({31000}));
}

// Codes 3, 25 and 30 take their ask flag (25 and 30: search below the sender's children too) from
// the low byte of nParam4; a sender that sets only bFlag, or higher bytes of nParam4, asks nothing.
TEST_F(TObjektTabelleTest, AskFlagOfTheVariantAndDeleteCodesIsTheLowByteOfParam4)
{
    auto* pOrdner = new NobexKav::TOrdnerSoftwareModul(Main.GetHandle(), pSystem->GetSystemHandle(),
                                                       pSystem->GetHandle(), "Ordner", 0);
    pOrdner->Write(*pInstanz->GetDatenSatz(pOrdner));
    pInstanz->SetPointer2List(pOrdner);
    KavConfig::TDonToMultiTypeObject& Tabelle = *pInstanz->GetDonToMultiTypeObject();
    for (int nVariante = 1; nVariante <= 2; ++nVariante)
    {
        tagRecModifyE2iData Zeile = Objekt(60 + nVariante, 1, false);
        Zeile.recObjekt.wEtsObjektNr = 31000;
        Zeile.recObjekt.nFunktion = nVariante;
        Tabelle.AddZeile(Zeile);
    }
    const auto Sende = [&](std::uint8_t bCode, NobexBasic::TDataBasis* pSender, int nVariante, std::int32_t nParam4,
                           std::uint8_t bFlag) {
        std::list<std::uint8_t> lstIdents{61};
        NobexBasic::tagWmUserDevice Anfrage;
        Anfrage.bCode = bCode;
        Anfrage.pObject = pSender;
        Anfrage.nHandle2 = pOrdner->GetHandle();
        Anfrage.nValue1 = nVariante;
        Anfrage.nValue2 = 31000;
        Anfrage.nValue4 = nParam4;
        Anfrage.bValue = bFlag;
        Anfrage.pData = &lstIdents;
        return SendMessage(Main.GetHandle(), NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage));
    };
    // Variant 1 below the folder, linked to an internal group.
    ASSERT_NE(Sende(3, pSystem, 1, 0, 0), 0);
    auto* p61 = pInstanz->FindObject(61, pOrdner->GetHandle());
    ASSERT_NE(p61, nullptr);
    const int nGruppe = pInstanz->CreateInternGrpAdr(5, "Gruppe", false, false)->GetHandle();
    ASSERT_TRUE(pInstanz->LinkToInternGroup(nGruppe, p61->GetHandle()));

    for (std::uint8_t bCode : {25, 30, 3})
    {
        SCOPED_TRACE("code " + std::to_string(bCode));
        Dialogs->Expect(IDNO, "Best", "Dieser Vorgang wird Assoziationen l");
        EXPECT_EQ(Sende(bCode, pSystem, 2, 1, 0), 0) << "asked, and No refuses";
        EXPECT_EQ(Sende(bCode, pSystem, 2, 0x100, 1), 1) << "no flag in the low byte: nothing asked";
    }
    EXPECT_EQ(pInstanz->FindObject(61, pOrdner->GetHandle()), nullptr) << "the last code 3 changed the variant";
    EXPECT_NE(pInstanz->FindObject(62, pOrdner->GetHandle()), nullptr);
}

// A variant change with the question: two linked objects of the old variant ask once, and after the
// Yes they go without a further question.
TEST_F(TObjektTabelleTest, VariantChangeAsksOnceForAllLinkedObjects)
{
    KavConfig::TDonToMultiTypeObject& Tabelle = *pInstanz->GetDonToMultiTypeObject();
    for (const auto& [nIdentifier, nSchluessel] : {std::pair{61, 1}, {62, 1}, {63, 2}})
    {
        tagRecModifyE2iData Zeile = Objekt(nIdentifier, 1, false);
        Zeile.recObjekt.wEtsObjektNr = 31000;
        Zeile.recObjekt.nFunktion = nSchluessel;
        Tabelle.AddZeile(Zeile);
    }
    const auto Waehle = [&](int nSchluessel) {
        NobexBasic::tagWmUserDevice Anfrage;
        Anfrage.bCode = 3;
        Anfrage.pObject = pSystem;
        Anfrage.nHandle2 = pSystem->GetHandle();
        Anfrage.nValue1 = nSchluessel;
        Anfrage.nValue2 = 31000;
        Anfrage.nValue4 = 1; // ask before linked objects change
        return SendMessage(Main.GetHandle(), NobexBasic::WM_USER_USERDEVICEMESSAGE, 0,
                           reinterpret_cast<LPARAM>(&Anfrage));
    };
    ASSERT_EQ(Waehle(1), 1) << "nothing linked yet: no question";
    const int nGruppe = pInstanz->CreateInternGrpAdr(5, "Gruppe", false, false)->GetHandle();
    for (int nIdentifier : {61, 62})
    {
        auto* p = pInstanz->FindObject(static_cast<std::uint8_t>(nIdentifier), pSystem->GetHandle());
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(pInstanz->LinkToInternGroup(nGruppe, p->GetHandle()));
    }
    EXPECT_TRUE(Dialogs->Shown().empty());

    Dialogs->Expect(IDYES, "Best", "Dieser Vorgang wird Assoziationen l");
    EXPECT_EQ(Waehle(2), 1);
    EXPECT_EQ(Dialogs->Shown().size(), 1u) << "one question for both objects";
    EXPECT_EQ(pInstanz->FindObject(61, pSystem->GetHandle()), nullptr);
    EXPECT_EQ(pInstanz->FindObject(62, pSystem->GetHandle()), nullptr);
    EXPECT_NE(pInstanz->FindObject(63, pSystem->GetHandle()), nullptr);
}

// A creation that finds no place has the memory packed, applies the moves and asks once more; a
// second failure names both reasons. A parent that is not there ends before the manager is asked.
TEST_F(TObjektTabelleTest, CreationWithoutPlacePacksTheMemoryAndTriesOnceMore)
{
    const auto Variable = [&](std::uint8_t eGroesse, std::uint8_t emdMemory, int nNummer) {
        tagRecModifyE2iData Rec;
        Rec.bArt = NobexBasic::ncModifyArtVariable;
        Rec.emdMemory = emdMemory;
        Rec.recVariable.pParent = pSystem;
        Rec.recVariable.nParentHandle = pSystem->GetHandle();
        Rec.recVariable.sName = AnsiString("Var") + IntToStr(nNummer);
        Rec.recVariable.nFunktionsNr = nNummer;
        Rec.recVariable.eSizeType = eGroesse;
        Rec.recVariable.fNeu = true;
        return Rec;
    };
    const auto Finde = [&](int nNummer) -> NobexUlvoEts::TVariable* {
        for (const auto& [nHandle, p] : pInstanz->GetPointerList())
            if (auto* pVar = dynamic_cast<NobexUlvoEts::TVariable*>(p.get());
                pVar != nullptr && pVar->GetNummer() == nNummer)
                return pVar;
        return nullptr;
    };

    // One EEPROM byte at 3500 leaves no room for 14 bytes behind it; packed, it goes to byte 0.
    ASSERT_TRUE(Modify({Variable(1, 3, 1)}));
    NobexUlvoEts::TVariable* pEins = Finde(1);
    ASSERT_NE(pEins, nullptr);
    ASSERT_TRUE(pInstanz->ModifyDatensatz({{pEins->GetHandle(), 3500, 0}}));
    tagRecModifyE2iData Gross = Objekt(30, 15, true);
    Gross.emdMemory = 3;
    ASSERT_TRUE(Modify({Gross}));
    EXPECT_TRUE(Dialogs->Shown().empty()) << "the retry succeeded: no box";
    EXPECT_EQ(pEins->dwAdresse, 0u);
    EXPECT_EQ(pInstanz->GetDatenSatz(pEins)->Param11, 0) << "the move reached the record";
    auto* pObjekt = dynamic_cast<NobexUlvoEts::TObjektBasis*>(pInstanz->FindObject(30, pSystem->GetHandle()));
    ASSERT_NE(pObjekt, nullptr);
    EXPECT_EQ(pObjekt->dwRamPosition, 1u);

    // Two 33-byte variables of the small area with gaps of 7 bytes: packed, 14 bytes are free, not 22.
    ASSERT_TRUE(Modify({Variable(33, 4, 2), Variable(33, 4, 3)}));
    ASSERT_TRUE(pInstanz->ModifyDatensatz({{Finde(3)->GetHandle(), 40, 0}}));
    tagRecModifyE2iData Zuviel = Variable(22, 4, 4);
    Dialogs->Expect(IDOK, "Fehler", "Fehler beim Anlegen der Variablen.");
    EXPECT_FALSE(pInstanz->ModifyVariable(&Zuviel.recVariable, 4));
    EXPECT_EQ(Dialogs->Shown().back().sDetail,
              AnsiString("Der gesammte Speicher wurde optimiert.\n\r"
                         "Fehler beim Ermitteln der ben\xF6tigten Speicher Position."));
    EXPECT_EQ(Finde(3)->dwAdresse, 33u) << "the moves were applied before the retry";
    EXPECT_EQ(Finde(4), nullptr);

    tagRecModifyE2iData Waise = Variable(1, 0, 5);
    Waise.recVariable.pParent = nullptr;
    Waise.recVariable.nParentHandle = 4242;
    Dialogs->Expect(IDOK, "Fehler", "Fehler beim Anlegen der Variablen.");
    EXPECT_FALSE(pInstanz->ModifyVariable(&Waise.recVariable, 0));
    EXPECT_EQ(Dialogs->Shown().back().sDetail, AnsiString("Parent not found \n"));
    tagRecModifyE2iData WaisesObjekt = Objekt(31, 1, true);
    WaisesObjekt.recObjekt.pParent = nullptr;
    WaisesObjekt.recObjekt.nParentHandle = 4242;
    bool bGefragt = false;
    Dialogs->Expect(IDOK, "Fehler", "Fehler beim Anlegen des Objekts.");
    EXPECT_FALSE(pInstanz->ModifyObject(&WaisesObjekt.recObjekt, 0, &bGefragt));
    EXPECT_EQ(Dialogs->Shown().back().sDetail, AnsiString("Parent not found \n"));
}

// --- Objects of display orders, their deletion and the child lists -----------------------------------

class TAnzeigeOrdnungTest : public TObjektTabelleTest
{
protected:
    using TEtsObjekt = NobexUlvoEts::TEtsObjekt;

    TEtsObjekt* Setze(short nOrdnung, long lWert, NobexBasic::TDataBasis* pParent = nullptr, int nOffset = 0)
    {
        return dynamic_cast<TEtsObjekt*>(
            pInstanz->AddEtsObjectByDisplayOrder(nOrdnung, lWert, nOffset, pParent ? pParent : pSystem, false, true));
    }
    // The model's ETS objects in handle order.
    std::vector<TEtsObjekt*> ModellObjekte()
    {
        std::vector<TEtsObjekt*> lst;
        for (const auto& [nHandle, p] : pInstanz->GetPointerList())
            if (auto* pEts = dynamic_cast<TEtsObjekt*>(p.get()))
                lst.push_back(pEts);
        return lst;
    }
    NobexBasic::TDataBasis* Ordner(NobexBasic::TDataBasis* pParent, const char* pszName)
    {
        auto* p = new NobexKav::TOrdnerSoftwareModul(Main.GetHandle(), pSystem->GetSystemHandle(), pParent->GetHandle(),
                                                     pszName, 0);
        p->Write(*pInstanz->GetDatenSatz(p));
        pInstanz->SetPointer2List(p);
        return p;
    }
    void Verbinde(NobexBasic::TDataBasis* p)
    {
        ASSERT_TRUE(pInstanz->LinkToInternGroup(pInstanz->CreateInternGrpAdr(5, "Gruppe", false, false)->GetHandle(),
                                                p->GetHandle()));
    }
    bool HatSatz(NobexBasic::TDataBasis* p, int nParent)
    {
        return pInstanz->FindDatenSatz(pSystem->GetSystemHandle(), nParent, p->GetHandle()) != nullptr;
    }
};

// Setting a display order's parameter replaces the model objects of its old value by those of the
// new one, each with its tree node and position; a value that carries no object leaves none, and
// the parameter is set. The status bar shows the object data while ETS2 is asked.
TEST_F(TAnzeigeOrdnungTest, ParameterReplacesItsObjectsAndAValueWithoutObjectsLeavesNone)
{
    TEtsObjekt* pEin = Setze(1004, 1, pSystem, 10);
    ASSERT_NE(pEin, nullptr);
    const int nEin = pEin->GetHandle();
    EXPECT_EQ(pEin->nObjektNummer, 4);
    EXPECT_EQ(pEin->nDisplayOrder, 1004);
    EXPECT_EQ(pEin->GetPosId(), 14) << "object number + offset";
    EXPECT_TRUE(pEin->IsVisible());
    EXPECT_EQ(pInstanz->GetDatenSatz(pEin)->Param16, 1004) << "written into its record";
    EXPECT_EQ(Main.FormVerw.lstChildNode, std::vector<int>{nEin});
    EXPECT_EQ(Main.lstStatusBar, (std::vector<AnsiString>{"2,1,", "2,0,", "2,1,", "2,0,"}));

    TEtsObjekt* pAcht = Setze(1004, 8);
    ASSERT_NE(pAcht, nullptr);
    EXPECT_EQ(pAcht->GetObjektTyp(), 8);
    EXPECT_EQ(ModellObjekte(), std::vector<TEtsObjekt*>{pAcht}) << "the old value's object went";
    EXPECT_EQ(Main.FormVerw.lstDeleteNode, std::vector<int>{nEin});
    ASSERT_EQ(EtsObjekte().size(), 1u);
    EXPECT_EQ(EtsObjekte()[0].nSizeCode, 7);

    EXPECT_EQ(Setze(1004, 0), nullptr);
    EXPECT_TRUE(ModellObjekte().empty());
    EXPECT_TRUE(EtsObjekte().empty());
    long lWert = -1;
    ASSERT_TRUE(pInstanz->GetEtsObjectByDisplayOrder(1004, lWert, nullptr));
    EXPECT_EQ(lWert, 0) << "the parameter is set";
}

// Listing appends to what the list holds; deleting sets the parameter to 0; a display order
// without a parameter refuses all three silently. The type of an object by identifier and parent.
TEST_F(TAnzeigeOrdnungTest, ListingAppendsDeletingSetsZeroAndTypesAreFoundBelowTheirParent)
{
    TEtsObjekt* pA = Setze(1004, 1);
    TEtsObjekt* pB = Setze(1005, 8);
    std::list<TEtsObjekt*> lst{pB};
    long lWert = -1;
    ASSERT_TRUE(pInstanz->GetEtsObjectByDisplayOrder(1004, lWert, &lst));
    EXPECT_EQ(lWert, 1);
    EXPECT_EQ(lst, (std::list<TEtsObjekt*>{pB, pA}));

    EXPECT_TRUE(pInstanz->DeleteEtsObjectByDisplayOrder(1005, false));
    EXPECT_EQ(ModellObjekte(), std::vector<TEtsObjekt*>{pA});
    ASSERT_TRUE(pInstanz->GetEtsObjectByDisplayOrder(1005, lWert, nullptr));
    EXPECT_EQ(lWert, 0);
    EXPECT_EQ(EtsObjekte().size(), 1u);

    EXPECT_FALSE(pInstanz->GetEtsObjectByDisplayOrder(4999, lWert, &lst));
    EXPECT_FALSE(pInstanz->DeleteEtsObjectByDisplayOrder(4999, false));
    EXPECT_EQ(Setze(4999, 1), nullptr);
    EXPECT_TRUE(Dialogs->Shown().empty());

    ASSERT_TRUE(Modify({Objekt(30, 8, true)}));
    EXPECT_EQ(pInstanz->GetObjectType(30, pSystem->GetHandle()), 8);
    EXPECT_EQ(pInstanz->GetObjectType(31, pSystem->GetHandle()), 0) << "no object of that identifier";
    EXPECT_EQ(pInstanz->GetObjectType(30, pA->GetHandle()), 0) << "none below that parent";
}

// ETS2 makes two device objects for a multi-type object's parameter: the model takes the first,
// hidden without a tree node, with the record's name, identifier, offset and flags.
TEST_F(TAnzeigeOrdnungTest, MultiTypeObjectOfTwoDeviceObjectsIsMadeOfTheFirst)
{
    Ets2::RecCommObject Zweites;
    Zweites.nProductId = Ets2::ncPanelProduktId;
    Zweites.nParameterId = PanelParameterId(*pDb, 10);
    ASSERT_NE(Zweites.nParameterId, 0);
    Zweites.nParameterValue = 1;
    Zweites.nNumber = 200;
    Zweites.sName = "Zweites";
    ASSERT_NE(pDb->AddCommObject(Zweites), 0);

    NobexBasic::tagRecModifyObject Rec = Objekt(77, 1, true, "Mehrfach").recObjekt;
    Rec.wEtsObjektNr = 1010;
    Rec.nFunktion = 1;
    Rec.nPosOffset = 100;
    Rec.fLesen = true;
    Rec.fStatusabfrage = true;
    auto* p = dynamic_cast<TEtsObjekt*>(pInstanz->CreateMultiTypeObject(&Rec, false));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(EtsObjekte().size(), 2u) << "ETS2 made both";
    EXPECT_EQ(ModellObjekte(), std::vector<TEtsObjekt*>{p});
    EXPECT_EQ(p->nObjektNummer, 10);
    EXPECT_EQ(p->GetName(false), AnsiString("Mehrfach"));
    EXPECT_EQ(pInstanz->FindObject(77, pSystem->GetHandle()), p);
    EXPECT_EQ(p->GetPosId(), 110);
    EXPECT_FALSE(p->IsVisible());
    EXPECT_TRUE(Main.FormVerw.lstChildNode.empty());
    bool bL = false, bS = false, bK = false, bU = false, bA = true, bStatus = false;
    p->GetFlags(bL, bS, bK, bU, bA, bStatus);
    EXPECT_TRUE(bL && bS && bK && bStatus);
    EXPECT_FALSE(bU || bA);
    EXPECT_EQ(pInstanz->GetDatenSatz(p)->Param16, 1010);

    Rec.nFunktion = 0;  // a value that carries no object
    EXPECT_EQ(pInstanz->CreateMultiTypeObject(&Rec, false), nullptr);
}

// The objects of a parameter's infos go with their links, nodes and records after one question; an
// info without a model object is skipped; No keeps every object; without the ask mark or in a bulk
// operation nothing is asked. The device objects stay in ETS2 (the parameter takes them).
TEST_F(TAnzeigeOrdnungTest, DeletingTheObjectsOfInfosAsksOnceAndNoKeepsThemAll)
{
    struct TFall
    {
        const char* sName;
        int nAntwort;  // 0: no question
        bool bAsk, bBulk, bErgebnis;
    };
    for (const TFall& Fall : {TFall{"No", IDNO, true, false, false}, TFall{"Yes", IDYES, true, false, true},
                              TFall{"without the ask mark", 0, false, false, true},
                              TFall{"in a bulk operation", 0, true, true, true}})
    {
        SCOPED_TRACE(Fall.sName);
        std::vector<TEtsObjekt*> lstObjekte;
        std::list<tagDAL_OBJECT_INFO> lstInfos(1);
        lstInfos.front().lDeviceObjectId = 987654;  // no model object
        for (short nOrdnung : {1001, 1002, 1003})
        {
            lstObjekte.push_back(Setze(nOrdnung, 1));
            ASSERT_NE(lstObjekte.back(), nullptr);
            long lWert = 0;
            ASSERT_EQ(pInstanz->GetEtsDeviceParam()->GetDeviceParamData(nOrdnung, lWert, lstInfos), 0);
        }
        Verbinde(lstObjekte[1]);
        Verbinde(lstObjekte[2]);
        std::vector<int> lstHandles;
        for (TEtsObjekt* p : lstObjekte)
            lstHandles.push_back(p->GetHandle());
        Main.FormVerw.lstDeleteNode.clear();
        const std::size_t nBoxen = Dialogs->Shown().size();
        pInstanz->bAskAssociations = Fall.bAsk;
        pInstanz->bBulkOperation = Fall.bBulk;
        if (Fall.nAntwort != 0)
            Dialogs->Expect(Fall.nAntwort, Ansi("Bestätigen"), Ansi("Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"));
        EXPECT_EQ(pInstanz->DeleteObjektInstanzen(lstInfos), Fall.bErgebnis);
        EXPECT_EQ(Dialogs->Shown().size() - nBoxen, Fall.nAntwort != 0 ? 1u : 0u);
        EXPECT_EQ(EtsObjekte().size(), 3u);
        if (Fall.bErgebnis)
        {
            EXPECT_TRUE(ModellObjekte().empty());
            EXPECT_EQ(Main.FormVerw.lstDeleteNode, lstHandles) << "in list order";
            int nSaetze = 0;
            for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
                for (const auto& [nParent, d] : *pMap)
                    nSaetze += d.Typ == TEtsObjekt::ncTyp ? 1 : 0;
            EXPECT_EQ(nSaetze, 0) << "their records went";
        }
        else
        {
            EXPECT_EQ(ModellObjekte(), lstObjekte) << "also the one before the linked one";
            EXPECT_TRUE(Main.FormVerw.lstDeleteNode.empty());
            EXPECT_FALSE(lstObjekte[1]->vecInternGrp.empty()) << "the links stay";
            EXPECT_TRUE(HatSatz(lstObjekte[0], pSystem->GetHandle()));
        }
        // The next case starts without objects and parameters.
        pInstanz->bAskAssociations = true;
        pInstanz->bBulkOperation = true;
        for (short nOrdnung : {1001, 1002, 1003})
            ASSERT_TRUE(pInstanz->DeleteEtsObjectByDisplayOrder(nOrdnung, false));
        pInstanz->bBulkOperation = false;
    }
}

// The link fails while a parameter's old objects go: once while their sub group is unlinked in ETS2
// (an add that asks nothing), once on the first read of the parameter. The association question
// stands again afterwards and the indicator "Lade Objektdaten..." is off.
TEST_F(TAnzeigeOrdnungTest, LinkThatThrowsWhileOldObjectsGoLeavesTheQuestionAndNoIndicatorOn)
{
    TEtsObjekt* pAlt = Setze(1001, 1);
    ASSERT_NE(pAlt, nullptr);
    ASSERT_TRUE(pInstanz->LinkToSubGroup(nSub123, pAlt->GetHandle(), true));
    ASSERT_FALSE(pAlt->vecGrpAdrId.empty());

    // After the read of the parameter's objects: the next call, DalGetSubgroupToObjectData, throws.
    Main.fnBeiStatusBar = [this](const AnsiString& s) {
        if (s == AnsiString("2,0,"))
            LinkFaellt();
    };
    Main.lstStatusBar.clear();
    EXPECT_THROW(Setze(1001, 8), Exception);
    Main.fnBeiStatusBar = nullptr;
    EXPECT_TRUE(pInstanz->bAskAssociations);
    EXPECT_EQ(Main.lstStatusBar, (std::vector<AnsiString>{"2,1,", "2,0,"}));
    EXPECT_FALSE(pAlt->vecGrpAdrId.empty()) << "the link the tool did not remove stays";

    // The link still fails: the read itself throws.
    Main.lstStatusBar.clear();
    EXPECT_THROW(Setze(1002, 1), Exception);
    EXPECT_EQ(Main.lstStatusBar, (std::vector<AnsiString>{"2,1,", "2,0,"}));

    LinkZurueck();
    std::list<tagDAL_OBJECT_INFO> lstInfos(1);
    lstInfos.front().lDeviceObjectId = pAlt->GetDeviceObjectId();
    Dialogs->Expect(IDNO, Ansi("Bestätigen"), Ansi("Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"));
    EXPECT_FALSE(pInstanz->DeleteObjektInstanzen(lstInfos));
    EXPECT_EQ(Dialogs->Shown().size(), 1u);
}

// The question before display orders change: only for a linked object among them, never in a bulk
// operation, and nothing is deleted.
TEST_F(TAnzeigeOrdnungTest, QuestionBeforeDisplayOrdersChangeDeletesNothing)
{
    Setze(1001, 1);
    Verbinde(Setze(1002, 1));
    EXPECT_TRUE(pInstanz->CheckIfDeleteObjectsAllowed({}));
    EXPECT_TRUE(pInstanz->CheckIfDeleteObjectsAllowed({1001, 4999}));
    EXPECT_TRUE(Dialogs->Shown().empty());
    Dialogs->Expect(IDNO, Ansi("Bestätigen"), "Assoziationen");
    EXPECT_FALSE(pInstanz->CheckIfDeleteObjectsAllowed({4999, 1001, 1002}));
    Dialogs->Expect(IDYES, Ansi("Bestätigen"), "Assoziationen");
    EXPECT_TRUE(pInstanz->CheckIfDeleteObjectsAllowed({1002}));
    pInstanz->bBulkOperation = true;
    EXPECT_TRUE(pInstanz->CheckIfDeleteObjectsAllowed({1002}));
    EXPECT_EQ(Dialogs->Shown().size(), 2u);
    EXPECT_EQ(ModellObjekte().size(), 2u);
    EXPECT_EQ(EtsObjekte().size(), 2u);
}

// A folder with an ETS object A, an ETS object B below A and a folder holding ETS object C: the
// handles of the communication objects stop at A (B is not listed), and the question before a
// deletion comes for a linked one among them.
TEST_F(TAnzeigeOrdnungTest, HandlesOfCommunicationObjectsDoNotGoBelowOne)
{
    NobexBasic::TDataBasis* pOrdner = Ordner(pSystem, "Ordner");
    TEtsObjekt* pA = Setze(1001, 1, pOrdner);
    TEtsObjekt* pB = Setze(1002, 1, pA);
    NobexBasic::TDataBasis* pUnter = Ordner(pOrdner, "Unter");
    TEtsObjekt* pC = Setze(1003, 1, pUnter);
    ASSERT_TRUE(pA && pB && pC);
    std::list<int> lst;
    ASSERT_TRUE(pInstanz->GetAllObjectHandleFromParent(&lst, pOrdner, true));
    EXPECT_EQ(lst, (std::list<int>{pA->GetHandle(), pC->GetHandle()}));
    lst.clear();
    ASSERT_TRUE(pInstanz->GetAllObjectHandleFromParent(&lst, pOrdner, false));
    EXPECT_EQ(lst, (std::list<int>{pA->GetHandle()}));
    EXPECT_FALSE(pInstanz->GetAllObjectHandleFromParent(&lst, nullptr, true));

    Verbinde(pB);
    EXPECT_TRUE(pInstanz->CheckUlvoObjectsForDelete(pOrdner, true)) << "B is not looked at";
    EXPECT_TRUE(pInstanz->CheckUlvoObjectsForDelete(nullptr, true));
    Verbinde(pC);
    EXPECT_TRUE(pInstanz->CheckUlvoObjectsForDelete(pOrdner, false)) << "C lies below the sub folder";
    EXPECT_TRUE(Dialogs->Shown().empty());
    Dialogs->Expect(IDNO, Ansi("Bestätigen"), "Assoziationen");
    EXPECT_FALSE(pInstanz->CheckUlvoObjectsForDelete(pOrdner, true));
    Dialogs->Expect(IDYES, Ansi("Bestätigen"), "Assoziationen");
    EXPECT_TRUE(pInstanz->CheckUlvoObjectsForDelete(pOrdner, true));
    EXPECT_EQ(ModellObjekte().size(), 3u) << "the question deletes nothing";
}

// Deleting an owner asks before its linked ETS objects go; No keeps the owner, its node, its record
// and the object with its link; Yes takes them and sets the object's parameter to 0 in ETS2.
TEST_F(TAnzeigeOrdnungTest, DeletingAnOwnerOfLinkedObjectsAsksAndNoKeepsEverything)
{
    NobexBasic::TDataBasis* pOrdner = Ordner(pSystem, "Ordner");
    TEtsObjekt* pObjekt = Setze(1004, 1, pOrdner);
    ASSERT_NE(pObjekt, nullptr);
    Verbinde(pObjekt);
    Main.FormVerw.lstDeleteNode.clear();
    Dialogs->Expect(IDNO, Ansi("Bestätigen"), "Assoziationen");
    EXPECT_FALSE(pInstanz->DeleteInstanz(pOrdner, true));
    EXPECT_EQ(pInstanz->FindHandle(pOrdner->GetHandle()), pOrdner);
    EXPECT_TRUE(HatSatz(pOrdner, pSystem->GetHandle()));
    EXPECT_TRUE(Main.FormVerw.lstDeleteNode.empty());
    EXPECT_EQ(ModellObjekte(), std::vector<TEtsObjekt*>{pObjekt});
    EXPECT_FALSE(pObjekt->vecInternGrp.empty());

    const int nOrdner = pOrdner->GetHandle();
    const int nObjekt = pObjekt->GetHandle();
    Dialogs->Expect(IDYES, Ansi("Bestätigen"), "Assoziationen");
    EXPECT_TRUE(pInstanz->DeleteInstanz(pOrdner, true));
    EXPECT_EQ(pInstanz->FindHandle(nOrdner), nullptr);
    EXPECT_EQ(pInstanz->FindDatenSatz(pSystem->GetSystemHandle(), pSystem->GetHandle(), nOrdner), nullptr);
    EXPECT_EQ(Main.FormVerw.lstDeleteNode, (std::vector<int>{nObjekt, nOrdner}));
    EXPECT_TRUE(ModellObjekte().empty());
    EXPECT_TRUE(EtsObjekte().empty());
}

// Renaming the ETS objects of an owner: in the model, their records and ETS2; the owner's other
// children and other owners' objects keep their names.
TEST_F(TAnzeigeOrdnungTest, RenamingTheChildrenReachesRecordsAndTheTool)
{
    NobexBasic::TDataBasis* pOrdner = Ordner(pSystem, "Ordner");
    TEtsObjekt* pA = Setze(1001, 1, pOrdner);
    TEtsObjekt* pB = Setze(1002, 1, pOrdner);
    TEtsObjekt* pFremd = Setze(1003, 1);
    const AnsiString sFremd = pFremd->GetName(false);
    EXPECT_TRUE(pInstanz->UpdateObjNameFromAllChildObj(pOrdner, "Licht"));
    for (TEtsObjekt* p : {pA, pB})
    {
        EXPECT_EQ(p->GetName(false), AnsiString("Licht"));
        EXPECT_EQ(pInstanz->GetDatenSatz(p)->Name, AnsiString("Licht"));
    }
    EXPECT_EQ(pOrdner->GetName(false), AnsiString("Ordner"));
    EXPECT_EQ(pFremd->GetName(false), sFremd);
    std::vector<std::string> lstNamen;
    for (const auto& Rec : EtsObjekte())
        lstNamen.push_back(Rec.sName.c_str());
    EXPECT_EQ(lstNamen, (std::vector<std::string>{"[1] Licht", "[2] Licht", sFremd.c_str()}));
    EXPECT_FALSE(pInstanz->UpdateObjNameFromAllChildObj(nullptr, "Licht"));
}

// A timer takes the record's timer kind (a register has none); the number, area, position and bit
// reach the item. Deleting by a number no child carries deletes nothing.
TEST_F(TAnzeigeOrdnungTest, TimerTakesItsKindAndAnUnknownNumberDeletesNothing)
{
    NobexBasic::tagRecModifyTimer Rec;
    Rec.pParent = pSystem;
    Rec.nParentHandle = pSystem->GetHandle();
    Rec.sName = "Uhr";
    Rec.nFunktionsNr = 3;
    Rec.bTimerArt = 2;
    NobexUlvoEts::TMemoryTimer* pTimer = pInstanz->CreateMemoryTimer(&Rec, 3, 40, 5);
    ASSERT_NE(pTimer, nullptr);
    EXPECT_EQ(pTimer->bTimerArt, 2);
    EXPECT_EQ(pTimer->nNummer, 3);
    EXPECT_EQ(pTimer->eMemoryDirection, 3);
    EXPECT_EQ(pTimer->dwAdresse, 40u);
    EXPECT_EQ(pTimer->bBit, 5);
    EXPECT_EQ(pTimer->GetName(false), AnsiString("Uhr"));
    EXPECT_EQ(pInstanz->FindHandle(pTimer->GetHandle()), pTimer);
    EXPECT_TRUE(HatSatz(pTimer, pSystem->GetHandle()));
    EXPECT_EQ(NobexUlvoEts::TMemoryTimer(Main.GetHandle(), 1, 1, "x", 0).bTimerArt, 4) << "the default kind";

    const int nTimer = pTimer->GetHandle();
    Rec.nFunktionsNr = 9;
    EXPECT_FALSE(pInstanz->DeleteMemoryTimer(&Rec));
    EXPECT_EQ(pInstanz->FindHandle(nTimer), pTimer);
    Rec.pParent = nullptr;
    Rec.nFunktionsNr = 3;
    EXPECT_FALSE(pInstanz->DeleteMemoryTimer(&Rec));
    Rec.pParent = pSystem;
    EXPECT_TRUE(pInstanz->DeleteMemoryTimer(&Rec));
    EXPECT_EQ(pInstanz->FindHandle(nTimer), nullptr);
    EXPECT_EQ(pInstanz->FindDatenSatz(pSystem->GetSystemHandle(), pSystem->GetHandle(), nTimer), nullptr);
}

// The tool refuses to set the object's parameter, so it makes no object: the plain box, and the list
// ends with false.
class TObjektTabelleProzessTest : public TEts2ProzessTest
{
};

TEST_F(TObjektTabelleProzessTest, ObjectTheToolDoesNotMakeEndsTheList)
{
    ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    NobexBasic::TDataBasis* pSystem = pInstanz->GetDevice();
    Sql("CREATE TRIGGER kein_objekt BEFORE UPDATE ON device_parameter BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");
    tagRecModifyE2iData Rec;
    Rec.bArt = NobexBasic::ncModifyArtObjekt;
    Rec.recObjekt.nParentHandle = pSystem->GetHandle();
    Rec.recObjekt.pParent = pSystem;
    Rec.recObjekt.eIdentifier = 30;
    Rec.recObjekt.eObjektTyp = 1;
    Rec.recObjekt.sName = "Objekt";
    Rec.recObjekt.fNeu = true;
    std::list<tagRecModifyE2iData> lst{Rec};
    Dialogs->Expect(IDOK, "Fehler", "Objekt konnte nicht erzeugt werden.");
    EXPECT_EQ(SendMessage(Main.GetHandle(), NobexBasic::WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lst)),
              0);
    ASSERT_FALSE(Dialogs->Shown().empty());
    EXPECT_EQ(Dialogs->Shown().back().sText, AnsiString("Objekt konnte nicht erzeugt werden."));
    EXPECT_EQ(Dialogs->Shown().back().sCaption, AnsiString("Fehler"));
    EXPECT_EQ(Dialogs->Shown().back().nFlags, static_cast<UINT>(MB_OK));
    EXPECT_EQ(pInstanz->FindObject(30, pSystem->GetHandle()), nullptr);
}

} // namespace
