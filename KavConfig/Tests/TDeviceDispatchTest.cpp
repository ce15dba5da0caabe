// The dispatch of the model objects' requests: codes the instance answers itself, the module
// handlers in their order, the module that answers each sender type and code on a new device, and
// the answers the panel's test host gives alike.
#include <gtest/gtest.h>

#include <ostream>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "TBeobachteteInstanz.h"
#include "TEtsDeviceParam.h"
#include "TKavTestHost.h"
#include "TOrdnerSoftwareModul.h"
#include "TUlvoGrpAdrSub.h"
#include "TUlvoInternGrpSub.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::tagRecDatenTransport;
using NobexBasic::tagWmUserDevice;

// The panel instance with module handlers that log their calls; one of them may claim the code.
class TProtokollInstanz : public KavConfig::TDeviceInstanzKav
{
public:
    using TDeviceInstanzKav::TDeviceInstanzKav;

    // The handlers append their names here in the order they are called, so a test can compare the
    // whole course of a dispatch.
    std::vector<std::string> lstAufrufe;
    std::string sAnnimmt;      // the handler that answers 1
    std::string sBehandeltNull; // the handler that handles the code and answers 0

// The overrides replace the module handlers without calling them, so a test sees the dispatch
// without any effect of the modules. The flag and the result are set separately: a name in
// sAnnimmt gives true and 1, one in sBehandeltNull gives true and 0, and otherwise it is false and
// 0.
#define KAV_HANDLER(NAME, TREC)                                                                                   \
    int NAME(HWND, TREC*, bool* pBehandelt) override                                                              \
    {                                                                                                             \
        lstAufrufe.push_back(#NAME);                                                                              \
        const bool b = sAnnimmt == #NAME;                                                                         \
        *pBehandelt = b || sBehandeltNull == #NAME;                                                               \
        return b ? 1 : 0;                                                                                         \
    }
    // The order of these lines has no effect on the order of the calls. That comes from the
    // dispatch in the base class and is what the tests compare.
    KAV_HANDLER(UserDeviceMessage_System, tagWmUserDevice)
    KAV_HANDLER(UserDeviceMessage_Raumbediengeraet, tagWmUserDevice)
    KAV_HANDLER(UserDeviceMessage_ModulTastsensorFunktion, tagWmUserDevice)
    KAV_HANDLER(UserDeviceMessage_VerknuepfungsKontroller, tagWmUserDevice)
    KAV_HANDLER(UserDeviceMessage_ModulReglerFunktion, tagWmUserDevice)
    KAV_HANDLER(UserDeviceMessage_ModulSzenenFunktion, tagWmUserDevice)
    KAV_HANDLER(WmUserDatenTransport_System, tagRecDatenTransport)
    KAV_HANDLER(WmUserDatenTransport_Raumbediengeraet, tagRecDatenTransport)
    KAV_HANDLER(WmUserDatenTransport_ModulTastsensorFunktion, tagRecDatenTransport)
    KAV_HANDLER(WmUserDatenTransport_VerknuepfungsKontroller, tagRecDatenTransport)
    KAV_HANDLER(WmUserDatenTransport_ModulReglerFunktion, tagRecDatenTransport)
    KAV_HANDLER(WmUserDatenTransport_ModulSzenenFunktion, tagRecDatenTransport)
#undef KAV_HANDLER
};

// Sends requests to the main window the way the model objects do and checks who answers. SetUp
// builds an instance with logging handlers on an empty device, plus one software-module folder.
class TDispatchTest : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        // The file has to be there before the device is loaded: a load that finds neither a
        // CharSet section nor this file opens an error box.
        Schreibe(Ordner.Pfad() / "CharSetPertano.nft", Zeichensatz());
        pInstanz = std::make_unique<TProtokollInstanz>(&Main, Geraet(4711), &Main.FormVerw);
        // The window answers requests through this pointer, so it is set before the load, during
        // which objects may already send some.
        Main.pInstanz = pInstanz.get();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
        pSystem = pInstanz->GetDevice();
        // A software-module folder below the system object.
        auto* pOrdner = new NobexKav::TOrdnerSoftwareModul(Main.GetHandle(), pSystem->GetSystemHandle(),
                                                            pSystem->GetHandle(), "Software-Module", 0);
        pOrdner->SetPosId(40);
        // An object made by hand needs both steps: its data are written into a record of the
        // instance, and SetPointer2List makes the object itself known there. The test does not
        // delete it afterwards.
        pOrdner->Write(*pInstanz->GetDatenSatz(pOrdner));
        pInstanz->SetPointer2List(pOrdner);
        // Loading and building may already have asked the handlers; the log starts empty for the
        // test itself.
        pInstanz->lstAufrufe.clear();
    }
    void TearDown() override
    {
        // The window lets go of the instance first, so that no message is passed to an object that
        // is being destroyed.
        Main.pInstanz = nullptr;
        pInstanz.reset();
    }
    // The request travels as an address in LPARAM. That works with a local variable because
    // SendMessage returns only after the message has been handled.
    LRESULT User(tagWmUserDevice& a)
    {
        return SendMessage(Main.GetHandle(), NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&a));
    }
    LRESULT Daten(tagRecDatenTransport& a)
    {
        return SendMessage(Main.GetHandle(), NobexBasic::WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&a));
    }

    // The order of these members matters: Main is built on the folder and the instance on Main,
    // and destruction runs in reverse.
    TTempOrdner Ordner;
    TFakeFormMain Main{Ordner};
    std::unique_ptr<TProtokollInstanz> pInstanz;
    NobexBasic::TDataBasis* pSystem = nullptr;
};

// The order in which the dispatch asks the modules. Tests also use parts of it, so inserting a
// name shifts the positions they count on.
const std::vector<std::string> alleUser = {
    "UserDeviceMessage_System",
    "UserDeviceMessage_Raumbediengeraet",
    "UserDeviceMessage_ModulTastsensorFunktion",
    "UserDeviceMessage_VerknuepfungsKontroller",
    "UserDeviceMessage_ModulReglerFunktion",
    "UserDeviceMessage_ModulSzenenFunktion"};

TEST_F(TDispatchTest, UnknownCodeAsksEveryModuleInOrderAndAnswersZero)
{
    tagWmUserDevice a;
    // A code that neither the instance nor a handler claims, so the search runs through the
    // complete list.
    a.bCode = 200;
    EXPECT_EQ(User(a), 0) << "the preset result does not count";
    EXPECT_EQ(pInstanz->lstAufrufe, alleUser);
}

TEST_F(TDispatchTest, FirstModuleThatAnswersEndsTheSearchWithOne)
{
    pInstanz->sAnnimmt = "UserDeviceMessage_VerknuepfungsKontroller";
    tagWmUserDevice a;
    a.bCode = 53;
    a.pObject = pSystem;
    EXPECT_EQ(User(a), 1);
    // VerknuepfungsKontroller is the fourth name, so the log has to end there; the two modules
    // behind it are not asked any more.
    EXPECT_EQ(pInstanz->lstAufrufe, std::vector<std::string>(alleUser.begin(), alleUser.begin() + 4));
}

// A module that handles the code with 0 passes it on: the later modules are asked, and 0 ends as 0.
TEST_F(TDispatchTest, ModuleThatHandlesWithZeroPassesTheCodeToTheLaterModules)
{
    // The second module handles with 0 and the last one claims the code. The answer 1 and the full
    // log together show that the 0 did not end the search.
    pInstanz->sBehandeltNull = "UserDeviceMessage_Raumbediengeraet";
    pInstanz->sAnnimmt = "UserDeviceMessage_ModulSzenenFunktion";
    tagWmUserDevice a;
    a.bCode = 66;
    a.pObject = pSystem;
    EXPECT_EQ(User(a), 1);
    EXPECT_EQ(pInstanz->lstAufrufe, alleUser);

    // Handled with 0 and no later module takes it: 0 for the sender.
    pInstanz->lstAufrufe.clear();
    pInstanz->sAnnimmt.clear();
    EXPECT_EQ(User(a), 0);
    EXPECT_EQ(pInstanz->lstAufrufe, alleUser);

    // The same rule for the data requests: the third handler passes the code on and the fifth
    // claims it, so five calls are logged and the sixth handler stays out.
    pInstanz->lstAufrufe.clear();
    pInstanz->sBehandeltNull = "WmUserDatenTransport_ModulTastsensorFunktion";
    pInstanz->sAnnimmt = "WmUserDatenTransport_ModulReglerFunktion";
    tagRecDatenTransport d;
    d.bCode = 200;
    d.pObject = pSystem;
    EXPECT_EQ(Daten(d), 1);
    EXPECT_EQ(pInstanz->lstAufrufe.size(), 5u);
}

// Three codes that the instance answers itself, with the same request structure refilled each
// time. The log is checked once at the end and has to be empty for the three together.
TEST_F(TDispatchTest, OwnUserDeviceCodesReachNoModule)
{
    tagWmUserDevice a;
    a.bCode = 38; // renumbering answers true whatever happens
    a.pObject = nullptr;
    EXPECT_EQ(User(a), 1);
    a.bCode = 25; // no linked object below: deleting may go on
    a.pObject = pSystem;
    EXPECT_EQ(User(a), 1);
    a.bCode = 3; // an object number without variants
    a.nValue2 = 77;
    EXPECT_EQ(User(a), 0);
    EXPECT_TRUE(pInstanz->lstAufrufe.empty());
    // A request without a structure is answered with 0.
    EXPECT_EQ(SendMessage(Main.GetHandle(), NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, 0), 0);
}

struct TDatenFall
{
    const char* sName;
    int nSenderTyp;      // 0: the system object, 5003 sub group, 5006 internal group, -1 none
    std::uint8_t bCode;
    LRESULT nAntwort;
    bool bModule;        // the module handlers were asked
};

void PrintTo(const TDatenFall& f, std::ostream* os) { *os << f.sName << " (code " << int(f.bCode) << ")"; }

// Runs on the fixture with the logging handlers, so a row can tell an answer of the instance
// itself from one that went through the modules.
class TDatenTransportTabelle : public TDispatchTest, public ::testing::WithParamInterface<TDatenFall>
{
};

TEST_P(TDatenTransportTabelle, AnswersByCodeAndSenderType)
{
    const TDatenFall& f = GetParam();
    // The two group objects live on the stack and are not registered in the instance. They serve
    // as senders whose type the dispatch looks at.
    NobexUlvoEts::TUlvoGrpAdrSub Sub(Main.GetHandle(), 0, 0, "1/2/3", 1, nullptr);
    NobexUlvoEts::TUlvoInternGrpSub Intern(Main.GetHandle(), pSystem->GetHandle(), 0, "int", 9, 0);
    std::list<NobexUlvoEts::RecObjektData> lstZeilen;
    AnsiString sName;
    std::list<int> lstNummern = {1};
    tagRecDatenTransport a;
    a.bCode = f.bCode;
    // The casts to the common base are needed because the branches of a conditional expression
    // must agree on one type. The value -1 falls through to null.
    a.pObject = f.nSenderTyp == 5003 ? static_cast<NobexBasic::TDataBasis*>(&Sub)
                : f.nSenderTyp == 5006 ? static_cast<NobexBasic::TDataBasis*>(&Intern)
                : f.nSenderTyp == 0    ? pSystem
                                       : nullptr;
    // pData carries no type, so the test has to supply what the code expects: a string for 15, a
    // list of numbers for 10 and 17, the list of rows otherwise. A wrong pairing would be read as
    // the wrong type.
    a.pData = f.bCode == 15 ? static_cast<void*>(&sName) : f.bCode == 10 || f.bCode == 17 ? static_cast<void*>(&lstNummern)
                                                                                       : static_cast<void*>(&lstZeilen);
    EXPECT_EQ(Daten(a), f.nAntwort);
    // Tells only whether any module was asked, not which one.
    EXPECT_EQ(!pInstanz->lstAufrufe.empty(), f.bModule);
}

// Sender and code decide together. Code 18 gives 0 without a sender but 1 from the system object,
// even with no objects to work on. Code 13 is answered with 1 for the internal group, while from
// the system object it goes to the modules, none of which claims it.
INSTANTIATE_TEST_SUITE_P(
    Codes, TDatenTransportTabelle,
    ::testing::Values(TDatenFall{"OhneSender", -1, 18, 0, false},
                      TDatenFall{"SubGroupCode8", 5003, 8, 0, false},
                      TDatenFall{"SubGroupCode6", 5003, 6, 1, false},
                      TDatenFall{"InternCode13", 5006, 13, 1, false},
                      TDatenFall{"InternCode8", 5006, 8, 0, false},
                      TDatenFall{"Code13VomSystem", 0, 13, 0, true},
                      TDatenFall{"Code16", 0, 16, 0, false},
                      TDatenFall{"Code15OhneStandardname", 0, 15, 0, false},
                      TDatenFall{"Code18OhneObjekte", 0, 18, 1, false},
                      TDatenFall{"Code12", 0, 12, 0, false},
                      TDatenFall{"Code17OhneVarianten", 0, 17, 0, false},
                      TDatenFall{"Code10OhneObjekte", 0, 10, 1, false},
                      TDatenFall{"Code5", 0, 5, 0, true},
                      TDatenFall{"Code19", 0, 19, 0, true}),
    [](const auto& info) { return std::string(info.param.sName); });

TEST_F(TDispatchTest, SenderRecordStandsForAMissingSender)
{
    NobexBasic::TDatenStruktur d;
    d.Typ = 6390;
    AnsiString sName;
    tagRecDatenTransport a;
    a.bCode = 15;
    // Just the record is passed here and pObject stays empty, so the type is known but there is no
    // object to ask for a name.
    a.pDatensatz = &d;
    a.pData = &sName;
    // GetDefaultName needs the object itself: the record only gives the type.
    EXPECT_EQ(Daten(a), 0);
    // This folder is not registered in the instance either; passing it as pObject is enough for
    // the name to be found.
    NobexKav::TOrdnerSoftwareModul Ordner2(Main.GetHandle(), 1, 0, "x", 999);
    a.pObject = &Ordner2;
    EXPECT_EQ(Daten(a), 1);
    EXPECT_EQ(sName, AnsiString("Software-Module"));
}

TEST_F(TDispatchTest, TypedSearchIsDepthFirstInRecordOrder)
{
    // Without a start object there is nothing to search, and the answer is null.
    EXPECT_EQ(pInstanz->GetPointerFromDatenTyp(nullptr, 204), nullptr);
    NobexBasic::TDataBasis* pOrdner = pInstanz->GetPointerFromDatenTyp(pSystem, 6390);
    ASSERT_NE(pOrdner, nullptr);
    // One folder goes below the existing one and a later one beside it, directly under the system
    // object. The later one must not turn up in a search that starts at the first folder.
    auto* pTief = new NobexKav::TOrdnerSoftwareModul(Main.GetHandle(), pSystem->GetSystemHandle(), pOrdner->GetHandle(),
                                                      "tief", 0);
    pTief->Write(*pInstanz->GetDatenSatz(pTief));
    pInstanz->SetPointer2List(pTief);
    auto* pSpaeter = new NobexKav::TOrdnerSoftwareModul(Main.GetHandle(), pSystem->GetSystemHandle(), pSystem->GetHandle(),
                                                         "spaeter", 0);
    pSpaeter->Write(*pInstanz->GetDatenSatz(pSpaeter));
    pInstanz->SetPointer2List(pSpaeter);
    // The start object is not a match for itself: pOrdner has the type 6390, yet the answer is the
    // folder below it. Starting at that inner folder gives null, so the search does not move on to
    // siblings or parents.
    EXPECT_EQ(pInstanz->GetPointerFromDatenTyp(pOrdner, 6390), pTief);
    EXPECT_EQ(pInstanz->GetPointerFromDatenTyp(pTief, 6390), nullptr);
    // An internal group below the folder's first child wins over one that is the folder's later child.
    auto Gruppe = [&](NobexBasic::TDataBasis* pParent, const char* sName) {
        auto* p = new NobexUlvoEts::TUlvoInternGrpSub(Main.GetHandle(), pSystem->GetSystemHandle(),
                                                      pParent->GetHandle(), sName, 1, 0);
        p->Write(*pInstanz->GetDatenSatz(p));
        pInstanz->SetPointer2List(p);
        return p;
    };
    // The tree is now folder, then "tief" with "Enkel" below it, then "Kind" directly in the
    // folder. Depth first meets "Enkel" before "Kind"; a search level by level would return
    // "Kind".
    NobexBasic::TDataBasis* pEnkel = Gruppe(pTief, "Enkel");
    Gruppe(pOrdner, "Kind");
    EXPECT_EQ(pInstanz->GetPointerFromDatenTyp(pOrdner, 5006), pEnkel);
    // With handle 0, with no object, and with a folder that has no linked objects, these checks
    // raise no objection.
    EXPECT_FALSE(pInstanz->CheckForDeleteGlobalDeviceObjects(0));
    EXPECT_EQ(pInstanz->CheckObjVerbundenMessageBox(nullptr), 0);
    EXPECT_EQ(pInstanz->CheckObjVerbundenMessageBox(pOrdner), 0);
}

// The panel's test host stands in for the instance in the model libraries' tests: both answer the
// record, find, default-name and rename requests alike.
TEST_F(TDispatchTest, TestHostAndInstanceAnswerAlike)
{
    KavTestHost::TKavTestHost Host;
    // The system handle is taken from the instance and used for the test host too, so both get the
    // same numbers.
    const int nSystem = pSystem->GetSystemHandle();
    for (HWND h : {Main.GetHandle(), Host.Handle()})
    {
        SCOPED_TRACE(h == Main.GetHandle() ? "instance" : "test host");
        // A side record: asked with handle 0, found under the handle written into it.
        auto* pNeben = reinterpret_cast<NobexBasic::TDatenStruktur*>(
            SendMessage(h, NobexBasic::WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(700, nSystem), 0));
        ASSERT_NE(pNeben, nullptr);
        // The low word of WPARAM is the parent and the high word the system handle; asked for
        // handle 0, the receiver makes a new record with that parent.
        EXPECT_EQ(pNeben->Parent, 700);
        pNeben->Handle = 701;
        pNeben->Next = 702;
        // This request creates record 702, so that the chain from 701 to 702 really exists before
        // it is deleted below.
        SendMessage(h, NobexBasic::WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(700, nSystem), 702);
        // Asking for 701 has to give the same address as before: the record is found by the handle
        // written into it, and making 702 did not move it.
        EXPECT_EQ(reinterpret_cast<NobexBasic::TDatenStruktur*>(
                      SendMessage(h, NobexBasic::WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(700, nSystem), 701)),
                  pNeben);
        // This request names no parent. For the unknown handle 703 a record is still made, with
        // Parent -1 to show that none was given.
        auto* pIrgendwo = reinterpret_cast<NobexBasic::TDatenStruktur*>(
            SendMessage(h, NobexBasic::WM_USER_GETDATENSATZ, nSystem, 703));
        ASSERT_NE(pIrgendwo, nullptr);
        EXPECT_EQ(pIrgendwo->Parent, -1);
        // A side record can also be found without its parent, by system and handle alone.
        EXPECT_EQ(reinterpret_cast<NobexBasic::TDatenStruktur*>(
                      SendMessage(h, NobexBasic::WM_USER_GETDATENSATZ, nSystem, 701)),
                  pNeben);
        // The chain 701 -> 702 goes.
        SendMessage(h, NobexBasic::WM_USER_DELETENEXTDATENSATZ, MAKEWPARAM(700, nSystem), 701);
        auto* pWieder = reinterpret_cast<NobexBasic::TDatenStruktur*>(
            SendMessage(h, NobexBasic::WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(0xFFFF, nSystem), 702));
        EXPECT_EQ(pWieder->Next, 0) << "702 was deleted and is made anew";
        // The number 700 occurs only as a parent in the records; no object was made for it, so
        // none is found.
        EXPECT_EQ(SendMessage(h, NobexBasic::WM_USER_FINDOBJECT, 15, 700), 0);

        NobexKav::TOrdnerSoftwareModul Ordner2(h, nSystem, 0, "x", 990);
        AnsiString sName;
        tagRecDatenTransport a;
        a.nHandle = 990;
        a.bCode = 15;
        a.pObject = &Ordner2;
        a.pData = &sName;
        EXPECT_EQ(SendMessage(h, NobexBasic::WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&a)), 1);
        EXPECT_EQ(sName, AnsiString("Software-Module"));
        // The same request is reused with the rename code. The name in pData plays no part in the
        // expected answer.
        a.bCode = 18;
        a.sText = "neu";
        EXPECT_EQ(SendMessage(h, NobexBasic::WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&a)), 1)
            << "no objects to rename: done";
        EXPECT_NE(SendMessage(h, NobexBasic::WM_USER_GETHANDLEMANAGER, 0, 0), 0);

        // A register is made; removing one the owner lacks is dropped, and the list still succeeds.
        NobexBasic::TDataBasis* pOwner = pSystem;
        // The test host does not hold the system object of the instance, so it gets an owner of
        // its own. Uebernehme takes over the ownership and returns the plain pointer for the
        // request.
        if (h == Host.Handle())
            pOwner = Host.Uebernehme(std::make_unique<NobexKav::TOrdnerSoftwareModul>(h, nSystem, 0, "Owner", 995));
        std::list<NobexBasic::tagRecModifyE2iData> lst(1);
        lst.front().bArt = NobexBasic::ncModifyArtRegister;
        // A reference into the list: the changes below alter the entry that the next message
        // sends, so one list serves for the three requests.
        auto& r = lst.front().recRegister;
        r.pParent = pOwner;
        r.nParentHandle = pOwner->GetHandle();
        r.sName = "Register";
        r.nFunktionsNr = 3;
        // With fNeu true, register 3 is made for the owner; with false, the register of the given
        // number is removed. The second request names number 8, which was not made, and is still
        // answered with 1.
        r.fNeu = true;
        EXPECT_EQ(SendMessage(h, NobexBasic::WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lst)), 1);
        r.fNeu = false;
        r.nFunktionsNr = 8;
        EXPECT_EQ(SendMessage(h, NobexBasic::WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lst)), 1);
        r.nFunktionsNr = 3;
        EXPECT_EQ(SendMessage(h, NobexBasic::WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lst)), 1);
    }
    // The three answers are 1 in any case, so it takes this look at the stored registers to show
    // that the last request removed number 3 on both sides.
    EXPECT_EQ(pInstanz->GetRegister(pSystem->GetHandle(), 3), nullptr);
    EXPECT_TRUE(Host.Register().empty());
}

// --- Which module answers: sender type x code on a new device -----------------------------------------

// The real instance, noting the module whose handler ended the dispatch.
class TModulNotierendeInstanz : public TBeobachteteInstanz
{
public:
    using TBeobachteteInstanz::TBeobachteteInstanz;
    // "none" stands for a request that no module ended. It is also the expected value where the
    // instance answers by itself.
    std::string sModul = "none";

// Calls the real handler and passes its flag and result on unchanged, so the dispatch runs as
// usual. The name is noted only for a result other than 0, which is the result that ends the
// search.
#define KAV_NOTIERE(NAME)                                                                                         \
    int UserDeviceMessage_##NAME(HWND h, tagWmUserDevice* p, bool* pErgebnis) override                         \
    {                                                                                                             \
        const int n = TBeobachteteInstanz::UserDeviceMessage_##NAME(h, p, pErgebnis);                             \
        if (n != 0)                                                                                               \
            sModul = #NAME;                                                                                       \
        return n;                                                                                                 \
    }
    KAV_NOTIERE(System)
    KAV_NOTIERE(Raumbediengeraet)
    KAV_NOTIERE(ModulTastsensorFunktion)
    KAV_NOTIERE(VerknuepfungsKontroller)
    KAV_NOTIERE(ModulReglerFunktion)
    KAV_NOTIERE(ModulSzenenFunktion)
#undef KAV_NOTIERE
};

struct TModulFall
{
    const char* pszName;
    int nSenderTyp; // 0: no sender object nor record
    std::uint8_t bCode;
    int nDon;       // code 54: the list's DON (selection 1, 3050 selection 2), 0 no list
    const char* pszModul;
    LRESULT nAntwort;
};

class TModulTabelleTest : public TEts2Test
{
protected:
    // The noting instance has to be in place before the new device is built, so that the device
    // belongs to it. The pointer is kept separately because sModul is not known to the base type.
    void SetUp() override
    {
        TEts2Test::SetUp();
        pNotierend = NeueInstanz<TModulNotierendeInstanz>();
        ASSERT_NE(pNotierend, nullptr);
        ASSERT_TRUE(NeuesGeraet());
    }
    // Goes through the records of all systems and takes the lowest handle of the type, so the
    // result does not depend on the order in the maps. The 0 means that none was found yet;
    // without a match FindHandle is asked for 0, and callers check the result for null.
    NobexBasic::TDataBasis* Erstes(int nTyp) const
    {
        int nHandle = 0;
        for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
            for (const auto& [nP, r] : *pMap)
                if (r.Typ == nTyp && (nHandle == 0 || r.Handle < nHandle))
                    nHandle = r.Handle;
        return pInstanz->FindHandle(nHandle);
    }
    TModulNotierendeInstanz* pNotierend = nullptr;
};

// One new device for the whole table (building one costs seconds); no row changes the device.
TEST_F(TModulTabelleTest, SenderTypeAndCodeReachTheirModule)
{
    // Some rows differ in one point only: type 6356 with code 54 reaches its module with a list
    // but ends at "none" without one. In the last row "none" goes with the answer 1, because the
    // instance answers code 38 before it asks the modules.
    const TModulFall aFaelle[] = {
        {"LineRegisters", 6335, 64, 0, "Raumbediengeraet", 1},
        {"NoSenderAlarmCount", 0, 63, 0, "Raumbediengeraet", 1},
        {"SensorAlarmCount", 6352, 63, 0, "Raumbediengeraet", 1},
        {"NoSenderLanguageOff", 0, 66, 0, "none", 0},
        {"KeyCheck", 6356, 54, 100, "ModulTastsensorFunktion", 1},
        {"ControllerCheck", 6342, 54, 3050, "ModulReglerFunktion", 1},
        {"OutputsCheck", 6345, 54, 3050, "ModulReglerFunktion", 1},
        {"KeyCheckWithoutList", 6356, 54, 0, "none", 0},
        {"SetPointsCheckWithoutList", 6343, 54, 0, "none", 0},
        {"SensorIsNoActuation", 6352, 41, 0, "none", 0},
        {"GateFolderClaimsNothing", 6346, 54, 100, "none", 0},
        {"KeyFunctionMayBeMade", 6356, 5, 0, "ModulTastsensorFunktion", 1},
        {"InstancesOwnCodeBeforeTheModules", 6342, 38, 0, "none", 1},
    };
    for (const TModulFall& f : aFaelle)
    {
        SCOPED_TRACE(f.pszName);
        // A new request for each row, so that sender and list of the row before do not carry over.
        tagWmUserDevice a;
        a.bCode = f.bCode;
        if (f.nSenderTyp != 0)
        {
            a.pObject = Erstes(f.nSenderTyp);
            ASSERT_NE(a.pObject, nullptr) << f.nSenderTyp;
        }
        // The list is filled in any case but attached only for a DON other than 0. It is declared
        // outside the condition because it has to live until SendMessage returns.
        std::list<NobexBasic::tagRecModifyObject> lstListe(1);
        lstListe.front().wEtsObjektNr = static_cast<std::int16_t>(f.nDon);
        lstListe.front().nFunktion = f.nDon == 3050 ? 2 : 1;
        if (f.nDon != 0)
            a.pData = &lstListe;
        // A handler writes sModul only when it claims the code, so without this reset a row that
        // expects "none" would still show the module of the row before.
        pNotierend->sModul = "none";
        EXPECT_EQ(SendMessage(Main.GetHandle(), NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&a)),
                  f.nAntwort);
        EXPECT_EQ(pNotierend->sModul, f.pszModul);
    }

    // The handlers that claim no sender type clear the flag and answer 0, whatever the sender.
    using KavConfig::TDeviceInstanzKav;
    tagWmUserDevice u;
    u.bCode = 54;
    u.pObject = Erstes(6346);
    tagRecDatenTransport d;
    d.bCode = 54;
    d.pObject = Erstes(6342);
    // The handlers are called directly, past the dispatch, so that their flag and result can be
    // seen. The calls through these member pointers are virtual and run the overrides of the
    // noting instance where there are any.
    for (auto fn : {&TDeviceInstanzKav::UserDeviceMessage_System, &TDeviceInstanzKav::UserDeviceMessage_VerknuepfungsKontroller})
    {
        // Starts as true, so that the check below proves that the handler itself cleared it.
        bool bBehandelt = true;
        EXPECT_EQ((pInstanz.get()->*fn)(Main.GetHandle(), &u, &bBehandelt), 0);
        EXPECT_FALSE(bBehandelt);
    }
    // All six data handlers are on this list, but only two of the user-device handlers are on the
    // one above; the table shows the other modules claiming codes.
    for (auto fn : {&TDeviceInstanzKav::WmUserDatenTransport_System, &TDeviceInstanzKav::WmUserDatenTransport_Raumbediengeraet,
                    &TDeviceInstanzKav::WmUserDatenTransport_ModulTastsensorFunktion,
                    &TDeviceInstanzKav::WmUserDatenTransport_VerknuepfungsKontroller,
                    &TDeviceInstanzKav::WmUserDatenTransport_ModulReglerFunktion,
                    &TDeviceInstanzKav::WmUserDatenTransport_ModulSzenenFunktion})
    {
        bool bBehandelt = true;
        EXPECT_EQ((pInstanz.get()->*fn)(Main.GetHandle(), &d, &bBehandelt), 0);
        EXPECT_FALSE(bBehandelt);
    }
}

} // namespace
