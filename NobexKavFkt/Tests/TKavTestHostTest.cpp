// Tests of the test host: what the device instance and the main window do for the panel objects.
// The real host must pass the same behaviour.
#include <gtest/gtest.h>

#include <list>
#include <memory>

#include "KavDatenTypen.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "TKavTestFunktion.h"
#include "TKavTestHost.h"
#include "TKavTestZeile.h"
#include "TScriptedDialogsGTest.h"

using namespace NobexBasic;
using namespace NobexKavFkt;
using KavTestHost::TKavTestFunktion;
using KavTestHost::TKavTestHost;
using KavTestHost::TKavTestZeile;

namespace {

constexpr int nSystem = 7;

// Builds one object entry for Modify. bNeu true asks for creation and false for removal; bAbfrage
// makes the host ask before a removal that would delete associations.
tagRecModifyE2iData Objekt(int nOwner, int nIdentifier, bool bNeu, bool bAbfrage = false, std::uint8_t eTyp = 1)
{
    tagRecModifyE2iData e;
    e.bArt = ncModifyArtObjekt;
    e.recObjekt.nParentHandle = nOwner;
    e.recObjekt.eIdentifier = nIdentifier;
    e.recObjekt.eObjektTyp = eTyp;
    e.recObjekt.fNeu = bNeu;
    e.recObjekt.fAbfrage = bAbfrage;
    e.recObjekt.sName = "Zeile";
    return e;
}

// The register counterpart of Objekt, with the same meaning of bNeu. Both kinds may stand in one
// list.
tagRecModifyE2iData Register(int nOwner, int nNummer, bool bNeu)
{
    tagRecModifyE2iData e;
    e.bArt = ncModifyArtRegister;
    e.recRegister.nParentHandle = nOwner;
    e.recRegister.nFunktionsNr = nNummer;
    e.recRegister.sName = "Zeilenregister: Test";
    e.recRegister.fNeu = bNeu;
    return e;
}

// Gives each test a host holding one line, and short forms for the three ways to ask it: a plain
// message, a modify list and a device code with its request structure.
class TKavTestHostTest : public ::testing::Test
{
protected:
    TKavTestHostTest()
    {
        // The host owns the line from here on; pZeile only points to it. Writing it afterwards
        // gives the line a record as well as an object.
        pZeile = Host.Uebernehme(std::make_unique<TKavTestZeile>(Host.Host(), nSystem, 3, "Zeile", 0));
        Host.SchreibeDatensatz(pZeile);
    }

    // SendMessage returns the host's answer directly. Messages the host posts in the course of it
    // are handled only by Pump.
    LRESULT Sende(UINT nMsg, WPARAM wParam, LPARAM lParam) { return SendMessage(Host.Handle(), nMsg, wParam, lParam); }
    // The list is taken by value because the message carries just its address; the copy lives
    // until the host has answered.
    LRESULT Modify(std::list<tagRecModifyE2iData> lst)
    {
        return Sende(WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lst));
    }
    // pData depends on the code: code 0 and code 1 expect an object in it, code 66 an int to be
    // filled. Without a sender the handle is 0.
    LRESULT Code(std::uint8_t bCode, TDataBasis* pSender, void* pData = nullptr, std::uint8_t bValue = 0)
    {
        tagWmUserDevice Anfrage;
        Anfrage.nHandle = pSender != nullptr ? pSender->GetHandle() : 0;
        Anfrage.bCode = bCode;
        Anfrage.pObject = pSender;
        Anfrage.pData = pData;
        Anfrage.bValue = bValue;
        return Sende(WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage));
    }

    // Declared before the host, so the scripted dialogs are in place first and outlive it.
    TScriptedDialogsGuard Dialogs;
    TKavTestHost Host;
    TKavTestZeile* pZeile = nullptr;
};

} // namespace

TEST_F(TKavTestHostTest, RecordRequestsFindOrInsertAndChainsAreDeletedFromTheEnd)
{
    // No record 41 exists yet under owner 40, so the request itself creates it with that parent
    // and system.
    auto* pNeu = reinterpret_cast<TDatenStruktur*>(Sende(WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(40, nSystem), 41));
    ASSERT_NE(pNeu, nullptr);
    EXPECT_EQ(pNeu->Parent, 40);
    EXPECT_EQ(pNeu->System, nSystem);
    // Same handle under another parent is another record; 0xFFFF is any parent.
    EXPECT_NE(reinterpret_cast<TDatenStruktur*>(Sende(WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(50, nSystem), 41)), pNeu);
    // By now there are two records 41, under 40 and under 50. Asked for any parent, the host gives
    // the one created first.
    EXPECT_EQ(reinterpret_cast<TDatenStruktur*>(Sende(WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(0xFFFF, nSystem), 41)), pNeu);
    auto* pByHandle = reinterpret_cast<TDatenStruktur*>(Sende(WM_USER_GETDATENSATZBYHANDLE, nSystem, 99));
    ASSERT_NE(pByHandle, nullptr);
    // A record created by handle alone has no known owner, which is stored as -1.
    EXPECT_EQ(pByHandle->Parent, -1);

    // Owner 40 with the chain 41 -> 42 -> 43; 44 of another owner stays.
    for (int h : {42, 43, 44}) {
        TDatenStruktur& d = Host.Datensaetze().emplace_back();
        d.System = nSystem;
        d.Parent = h == 44 ? 60 : 40;
        d.Handle = h;
        d.Typ = 2;
        // Records added directly bypass the handle manager. Without this mark the check below that
        // 42 was released would pass even if nothing had been released.
        Host.HandleManager().SetUsed(h);
    }
    Host.Finde(nSystem, 40, 41)->Next = 42;
    Host.Finde(nSystem, 40, 42)->Next = 43;
    Host.Finde(nSystem, 40, 43)->Next = 44; // leads to another owner's record: not followed
    // Starts at 41 and follows Next while the records belong to owner 40. So 41, 42 and 43 go, and
    // the walk ends before 44, whose parent is 60.
    Sende(WM_USER_DELETENEXTDATENSATZ, MAKEWPARAM(40, nSystem), 41);
    EXPECT_EQ(Host.Finde(nSystem, 40, 41), nullptr);
    EXPECT_EQ(Host.Finde(nSystem, 40, 42), nullptr);
    EXPECT_EQ(Host.Finde(nSystem, 40, 43), nullptr);
    EXPECT_NE(Host.Finde(nSystem, 60, 44), nullptr);
    // Deleting a record also gives its handle back; the surviving record 44 keeps its own.
    EXPECT_FALSE(Host.HandleManager().IsUsed(42));
    EXPECT_TRUE(Host.HandleManager().IsUsed(44));
}

// The line exists and its handle is valid, so the zeros come from the missing device and not from
// a bad request.
TEST_F(TKavTestHostTest, WithoutDeviceRecordAndObjectRequestsAnswerZero)
{
    Host.OhneDevice();
    EXPECT_EQ(Sende(WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(1, nSystem), 2), 0);
    EXPECT_EQ(Sende(WM_USER_GETDATAPOINTER, static_cast<WPARAM>(pZeile->GetHandle()), 0), 0);
    EXPECT_EQ(Sende(WM_USER_GETHANDLEMANAGER, 0, 0), 0);
    EXPECT_EQ(Code(0, pZeile), 0);
}

TEST_F(TKavTestHostTest, Code0AdoptsAndWritesTheObjectCode1RemovesOnlyListedObjects)
{
    auto pFunktion = std::make_unique<TKavTestFunktion>(Host.Host(), nSystem, pZeile->GetHandle(), "Schalten", 0);
    TKavTestFunktion* p = pFunktion.get();
    // Taken while the object lives, since p cannot be asked for it after code 1.
    const int nHandle = p->GetHandle();
    // pFunktion still owns the object here. Were the host to destroy it, the release below would
    // hand over a dead pointer.
    EXPECT_EQ(Code(1, pZeile, p), 0); // not listed: neither touched nor destroyed
    // Ownership passes to the host with release, so nothing here may delete the function any more.
    ASSERT_EQ(Code(0, pZeile, pFunktion.release()), 1);
    EXPECT_EQ(Sende(WM_USER_GETDATAPOINTER, static_cast<WPARAM>(p->GetHandle()), 0), reinterpret_cast<LRESULT>(p));
    // Adopting also writes the object: its record now stands under the line.
    const TDatenStruktur* pDatensatz = Host.Finde(nSystem, pZeile->GetHandle(), p->GetHandle());
    ASSERT_NE(pDatensatz, nullptr);
    EXPECT_EQ(pDatensatz->Typ, 6377);

    TDatenStruktur& Neben = Host.Datensaetze().emplace_back();
    Neben.System = nSystem;
    Neben.Parent = p->GetHandle();
    Neben.Handle = 500;
    // Hangs a side record on the function, so that the removal has to clear the chain too. The
    // parent -1 means any owner.
    Host.Finde(nSystem, -1, p->GetHandle())->Next = 500;

    EXPECT_EQ(Code(1, pZeile, p), 1); // p is gone now
    EXPECT_EQ(Host.Objekt(nHandle), nullptr);
    EXPECT_EQ(Host.FindeHandle(500), nullptr);
    EXPECT_EQ(Host.Finde(nSystem, -1, nHandle), nullptr);
}

TEST_F(TKavTestHostTest, ModifyCreatesDropsDuplicatesAndAnnouncesTheChange)
{
    const int h = pZeile->GetHandle();
    ASSERT_EQ(Modify({Objekt(h, 15, true), Register(h, -1, true)}), 1);
    ASSERT_EQ(Host.KommObjekteVon(h).size(), 1u);
    ASSERT_EQ(Host.RegisterVon(h).size(), 1u);
    EXPECT_EQ(Host.RegisterVon(h).front()->nFunktionsNr, -1); // stored as given; the compiler numbers it
    // The same object again is dropped; a removal of a missing object too.
    EXPECT_EQ(Modify({Objekt(h, 15, true), Objekt(h, 39, false)}), 1);
    EXPECT_EQ(Host.KommObjekteVon(h).size(), 1u);

    // FINDOBJECT compares the low byte of the identifier.
    EXPECT_NE(Sende(WM_USER_FINDOBJECT, 15 + 0x100, h), 0);
    EXPECT_EQ(Sende(WM_USER_FINDOBJECT, 16, h), 0);
    EXPECT_EQ(Sende(WM_USER_FINDOBJECT, 15, h + 1), 0);

    Host.Pump();
    const auto lstSort = Host.Gepostet(WM_USER_TREESORT);
    // Two lists were accepted, so there are two sorts and two name updates, even though the second
    // list changed nothing.
    ASSERT_EQ(lstSort.size(), 2u);
    EXPECT_EQ(lstSort[0].wParam, 1u);
    EXPECT_EQ(Host.Gepostet(WM_USER_UPDATETREENAMES).size(), 2u);
    EXPECT_EQ(Host.ModifyAufrufe().size(), 2u);
    // The recorded call keeps the entries as they were sent, including those the host dropped.
    EXPECT_EQ(Host.ModifyAufrufe()[1].lstEintraege.size(), 2u);
}

TEST_F(TKavTestHostTest, ModifyRefusedForResourcesOrScriptChangesNothing)
{
    const int h = pZeile->GetHandle();
    // Places the object directly in the host without a modify request, so it leaves no recorded
    // call or message.
    Host.NeuesKommObjekt(h, 1, 1);
    Host.SetMaxKommObjekte(2);
    // Removing one and creating three would need three objects at once; the limit is two.
    EXPECT_EQ(Modify({Objekt(h, 1, false), Objekt(h, 2, true), Objekt(h, 3, true), Objekt(h, 4, true)}), 0);
    EXPECT_NE(Host.FindeKommObjekt(h, 1), nullptr);
    EXPECT_EQ(Host.KommObjekte().size(), 1u);
    // One minus one plus two gives exactly two. The removal in the same list makes room for the
    // creations.
    EXPECT_EQ(Modify({Objekt(h, 1, false), Objekt(h, 2, true), Objekt(h, 3, true)}), 1);
    EXPECT_EQ(Host.KommObjekte().size(), 2u);

    Host.SkriptModifyAntwort(0);
    EXPECT_EQ(Modify({Objekt(h, 9, true)}), 0);
    EXPECT_EQ(Host.FindeKommObjekt(h, 9), nullptr);
    Host.Pump();
    EXPECT_EQ(Host.Anzahl(WM_USER_TREESORT), 1); // only the list that was carried out
}

TEST_F(TKavTestHostTest, RemovingLinkedObjectsAsksOnceWhenConfirmIsSet)
{
    const int h = pZeile->GetHandle();
    Host.NeuesKommObjekt(h, 1, 1, true);
    Host.NeuesKommObjekt(h, 2, 1, true);
    // Only one answer is scripted for two linked objects, as the question is put once per list.
    // With No the list is dropped as a whole and both objects stay.
    Dialogs->Expect(IDNO, Ansi("Bestätigen"), Ansi("Dieser Vorgang wird Assoziationen löschen."));
    EXPECT_EQ(Modify({Objekt(h, 1, false, true), Objekt(h, 2, false, true)}), 0);
    EXPECT_EQ(Host.KommObjekte().size(), 2u);
    Dialogs->Expect(IDYES, Ansi("Bestätigen"));
    EXPECT_EQ(Modify({Objekt(h, 1, false, true), Objekt(h, 2, false, true)}), 1);
    EXPECT_TRUE(Host.KommObjekte().empty());
    // Without the confirm flag nothing is asked.
    Host.NeuesKommObjekt(h, 3, 1, true);
    // The object is linked like the others, but no dialog is scripted here because none may
    // appear.
    EXPECT_EQ(Modify({Objekt(h, 3, false)}), 1);
}

// An owner the host does not know is an error with a message box, unlike a refusal for resources,
// which only answers 0.
TEST_F(TKavTestHostTest, ModifyForAnUnknownOwnerReportsAndStops)
{
    Dialogs->Expect(IDOK, "Fehler", "Parent not found");
    EXPECT_EQ(Modify({Objekt(4711, 1, true)}), 0);
    EXPECT_TRUE(Host.KommObjekte().empty());
}

TEST_F(TKavTestHostTest, LineCodesRemoveObjectsRegistersAndAlarmMessages)
{
    const int h = pZeile->GetHandle();
    auto* pFunktion = Host.Uebernehme(std::make_unique<TKavTestFunktion>(Host.Host(), nSystem, h, "Schalten", 0));
    ASSERT_TRUE(pFunktion->CreateObjects());
    Host.NeuesKommObjekt(99, 1, 1); // another owner's object stays

    // Code 17 goes to the line and reaches the functions below it; the test function counts the
    // calls.
    EXPECT_EQ(Code(17, pZeile), 1);
    EXPECT_EQ(pFunktion->nDeleteAlarm, 1);
    // Linking the object makes code 48 ask first. No leaves it in place, Yes removes the line's
    // objects.
    Host.FindeKommObjekt(h, pFunktion->nIdentifier)->bVerknuepft = true;
    Dialogs->Expect(IDNO, Ansi("Bestätigen"));
    EXPECT_EQ(Code(48, pZeile), 0);
    EXPECT_EQ(Host.KommObjekteVon(h).size(), 1u);
    Dialogs->Expect(IDYES, Ansi("Bestätigen"));
    EXPECT_EQ(Code(48, pZeile), 1);
    EXPECT_TRUE(Host.KommObjekteVon(h).empty());
    // The remaining object is that of owner 99: code 48 clears only what belongs to the sender.
    EXPECT_EQ(Host.KommObjekte().size(), 1u);
    EXPECT_EQ(Code(64, pZeile), 1);
    EXPECT_TRUE(Host.RegisterVon(h).empty());

    // The line codes belong to lines only.
    EXPECT_EQ(Code(48, pFunktion), 0);
    EXPECT_EQ(Code(47, pFunktion), 0);
    EXPECT_EQ(Code(47, pZeile), 1);
    EXPECT_EQ(Code(13, pFunktion), 0);
}

// Eleven messages leave room for the twelfth, so the answer is 1; once twelve exist it is 0.
TEST_F(TKavTestHostTest, Code63AllowsTwelveAlarmMessagesPerSystem)
{
    for (int i = 0; i < 11; ++i) {
        TDatenStruktur& d = Host.Datensaetze().emplace_back();
        d.System = nSystem;
        d.Typ = ncKavAlarmMeldung;
    }
    EXPECT_EQ(Code(63, pZeile), 1);
    Host.Datensaetze().emplace_back().Typ = ncKavAlarmMeldung; // another system's
    Host.Datensaetze().back().System = nSystem + 1;
    // There are twelve messages in all now, but only eleven in the sender's system, so one more is
    // still allowed.
    EXPECT_EQ(Code(63, pZeile), 1);
    Host.Datensaetze().emplace_back().Typ = ncKavAlarmMeldung;
    Host.Datensaetze().back().System = nSystem;
    EXPECT_EQ(Code(63, pZeile), 0);
}

TEST_F(TKavTestHostTest, Code66GivesTheLanguageOnlyWhileTheOptionIsOn)
{
    int nSprache = 0;
    // With the option off the answer is 0 and the caller's variable is left as it was, so the
    // answer has to be checked before the value is used.
    EXPECT_EQ(Code(66, pZeile, &nSprache), 0);
    EXPECT_EQ(nSprache, 0);
    Host.SetTextFolgtBezeichnung(2);
    EXPECT_EQ(Code(66, pZeile, &nSprache), 1);
    EXPECT_EQ(nSprache, 2);
}

TEST_F(TKavTestHostTest, DataTransport15GivesTheStandardNames)
{
    TDatenStruktur Ordner1, Ordner2;
    Ordner1.Typ = ncKavDisplayEbene1;
    Ordner2.Typ = ncKavDisplayEbene2;
    AnsiString sName = "alt";
    tagRecDatenTransport Anfrage;
    Anfrage.bCode = 15;
    Anfrage.pDatensatz = &Ordner1;
    Anfrage.pData = &sName;
    EXPECT_EQ(Sende(WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&Anfrage)), 1);
    EXPECT_EQ(sName, "Display-Ebene 1");
    sName = "alt";
    Anfrage.pDatensatz = &Ordner2;
    // The second folder type has no standard name here. The answer is 0 and the caller's text
    // stays untouched.
    EXPECT_EQ(Sende(WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&Anfrage)), 0);
    EXPECT_EQ(sName, "alt");
}

TEST_F(TKavTestHostTest, PostedObjectPointerIsUsedOnlyWhileTheObjectLives)
{
    auto* pFunktion = Host.Uebernehme(std::make_unique<TKavTestFunktion>(Host.Host(), nSystem, pZeile->GetHandle(), "F", 0));
    // Both messages only wait in the queue with a raw address in lParam. The second address no
    // longer belongs to a living object when Pump reaches it.
    PostMessage(Host.Handle(), WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(pZeile));
    PostMessage(Host.Handle(), WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(pFunktion));
    ASSERT_EQ(Code(1, pZeile, pFunktion), 1); // gone before the messages are handled
    Host.Pump();
    const auto lst = Host.Gepostet(WM_USER_TREESORT);
    ASSERT_EQ(lst.size(), 2u);
    EXPECT_EQ(lst[0].pObjekt, pZeile);
    EXPECT_FALSE(lst[0].bVeraltet);
    // For the removed function the host records no pointer and marks the message as outdated. The
    // message itself is still listed, in its original place.
    EXPECT_EQ(lst[1].pObjekt, nullptr);
    EXPECT_TRUE(lst[1].bVeraltet);
}
