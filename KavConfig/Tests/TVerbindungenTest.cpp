// Links of communication objects to group addresses through the stand-in in its own process: drops,
// the sending address, own objects, unlinking, deleting the own objects of an owner, the link dialog;
// names, associations and update flags in ETS2.
#include <gtest/gtest.h>

#include <algorithm>

#include "TDlgSelGrpAddr.h"

#include "E_InstVerw.h"
#include "SysUtils.h"
#include "TCursorHourGlass.h"

#include "LeeresGeraet.h"
#include "TEts2PanelProdukt.h"
#include "TEts2ProzessTest.h"
#include "TDrawGridSE.h"
#include "TEtsObjekt.h"
#include "TGrpAdrOrdnerIntern.h"
#include "TOrdnerSoftwareModul.h"
#include "TUlvoGrpAdrSub.h"
#include "TUlvoInternGrpSub.h"
#include "TUlvoObjekt.h"
#include "TGruppenAdresse.h"

namespace {

using namespace KavConfigTest;
using NobexUlvoEts::TEtsObjekt;
using NobexUlvoEts::TUlvoObjekt;

// Caption of the boxes a refused drop shows. The tests match it against what the device code
// displays, so a change to that caption must be repeated here.
constexpr const char* ncVerbindung = "Verbindung Objekt <-> Gruppenadresse";

// Most tests compare two sides after each step: ETS2's associations, read from its database, and
// the links the model object holds. A link that exists on one side but not on the other is what
// they are meant to catch.
class TVerbindungenTest : public TEts2ProzessTest
{
protected:
    // The base set-up has to run first, because it provides pInstanz, pDb and nProjekt used below.
    // A failed ASSERT leaves just this function, so a derived fixture must ask HasFatalFailure
    // before it uses pSystem.
    void SetUp() override
    {
        TEts2ProzessTest::SetUp();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
        pSystem = pInstanz->GetDevice();
        // 1/2/4 gets the name "Flur", which the link dialog test gives to 1/2/6 as well, so that
        // sorting by name meets a tie. The umlaut in "Küche" goes through Ansi so that it compares
        // equal to the model's text.
        nSub124 = pDb->GetOrCreateGroupAddress(nProjekt, 1, 2, 4, "Flur");
        nSub125 = pDb->GetOrCreateGroupAddress(nProjekt, 1, 2, 5, Ansi("Küche"));
    }

    // ETS object n of the panel product with type nTyp (size code nTyp - 1), made through ETS2.
    TEtsObjekt* EtsObjekt(int n, int nTyp)
    {
        // The panel product's parameters start at display order 1000, so n = 3 asks for 1003. The
        // cast gives null when the result is no ETS object; tests that rely on the pointer at once
        // check it or fail at the first drop.
        return dynamic_cast<TEtsObjekt*>(pInstanz->AddEtsObjectByDisplayOrder(static_cast<short>(1000 + n), nTyp, 0,
                                                                               pSystem, false, true));
    }
    // Puts an own object directly under the device. It exists in the model alone: the device
    // object in ETS2 that carries its links is found by display order, and is made at the first
    // drop if the parameter has none yet.
    TUlvoObjekt* EigenesObjekt(long nDisplayOrder, int nTyp = 1)
    {
        auto* p = new TUlvoObjekt(Main.GetHandle(), pSystem->GetSystemHandle(), pSystem->GetHandle(), "eigen", true,
                                  false, true, true, false, false, 0, nDisplayOrder, 0,
                                  NobexUlvoEts::TEnumObjectType(nTyp), 60, 0);
        pInstanz->SetPointer2List(p);
        return p;
    }
    // Goes through the main window's message as a mouse drop does, with the group's ETS2 id in
    // WPARAM and the handle of the object, not its pointer, in LPARAM. A result other than 0 means
    // that the link was made.
    bool Drop(long lSub, NobexBasic::TDataBasis* p)
    {
        return SendMessage(Main.GetHandle(), NobexBasic::WM_USER_LINKTOSUBGROUP, static_cast<WPARAM>(lSub), p->GetHandle()) != 0;
    }
    std::int32_t Id(const TEtsObjekt* p) const { return static_cast<std::int32_t>(p->GetDeviceObjectId()); }
    // Keeps the order of the list, because the sending address stands in front and several tests
    // check exactly that. An address the project lacks appears as id 0.
    std::vector<long> Links(const NobexUlvoEts::TObjektBasis* p) const
    {
        std::vector<long> v;
        for (const auto& l : p->vecGrpAdrId)
            v.push_back(l.id);
        return v;
    }

    // Node of the device, parent of the objects the helpers create. It belongs to the current
    // pInstanz, so a test that builds a new instance must fetch it again.
    NobexBasic::TDataBasis* pSystem = nullptr;
    // ETS2 ids of 1/2/4 and 1/2/5. They are database keys, not address words: the word for 1/2/4
    // is 0x0A04.
    std::int32_t nSub124 = 0;
    std::int32_t nSub125 = 0;
};

// One drop has to leave its trace in four places: the association in ETS2, the link in the model,
// the size of the group node and the object's record.
TEST_F(TVerbindungenTest, DropMakesTheAssociationTheLinkAndTheGroupsSizeAndASecondDropSendsNothing)
{
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    ASSERT_NE(pObjekt, nullptr);
    ASSERT_TRUE(Drop(nSub123, pObjekt));
    auto lst = Assoziationen(Id(pObjekt));
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst.front().nSubGroupId, nSub123);
    ASSERT_EQ(pObjekt->vecGrpAdrId.size(), 1u);
    // The address word packs main group, middle group and sub group: 1 * 2048 + 2 * 256 + 3 =
    // 0x0A03.
    EXPECT_EQ(pObjekt->vecGrpAdrId.front().address, 0x0A03);
    NobexUlvoEts::TUlvoGrpAdrBasis* pKnoten = nullptr;
    ASSERT_TRUE(pInstanz->GetGrpAdrDataPointer(nSub123, pKnoten));
    // The group had no size of its own and takes it from the first object linked. Type 1 has size
    // code 1 - 1 = 0.
    EXPECT_EQ(dynamic_cast<NobexUlvoEts::TUlvoGrpAdrSub*>(pKnoten)->GetSubAdrTyp(), 0);
    EXPECT_EQ(pInstanz->GetDatenSatz(pObjekt)->Param14, nSub123) << "the record holds the link";

    // The second drop: the message, ETS2 keeps its one association (the stand-in would answer 1).
    pDb->UnlinkObjectFromSubGroup(Id(pObjekt), nSub123);
    // A caller's wait cursor is handed back as the default cursor.
    Dialogs->Expect(IDOK, ncVerbindung, "Objekt ist schon mit einer Gruppenadresse verbunden.");
    {
        // The cursor is read while this object still lives, so the default cursor seen below comes
        // from the message box and not from the end of the scope.
        TCursorHourGlass Warten;
        EXPECT_FALSE(Drop(nSub123, pObjekt));
        EXPECT_EQ(TCursorHourGlass::GetScreenCursor(), TCursorHourGlass::crDefault);
    }
    // The association was taken out of ETS2 directly, so a drop that got through to ETS2 would
    // have made a new one. An empty list therefore proves that the model's own link stopped it.
    EXPECT_TRUE(Assoziationen(Id(pObjekt)).empty()) << "nothing was sent to ETS2";

    // Two further refusals: an id that names no group, and then a handle that does exist but
    // belongs to the device node, which is no communication object.
    Dialogs->Expect(IDOK, "LinkToSubGroup", "Group Address not found.\nAbort function");
    EXPECT_FALSE(Drop(99999, pObjekt));
    Dialogs->Expect(IDOK, "LinkToSubGroup", "Invalid DataPointer");
    EXPECT_FALSE(Drop(nSub123, pSystem));
}

// The first link fixes the size of 1/2/3 to code 0 (1 bit). The byte object has code 8 - 1 = 7, so
// the drop is refused, and neither ETS2 nor the model may keep a trace of it.
TEST_F(TVerbindungenTest, WrongTypeNamesObjectAndGroup)
{
    TEtsObjekt* pBit = EtsObjekt(3, 1);
    TEtsObjekt* pByte = EtsObjekt(4, 8);
    ASSERT_TRUE(Drop(nSub123, pBit));
    // The expected text is a part of the shown one and stops after "Gruppenadressen: ", so the
    // group's own name behind it is not compared here.
    Dialogs->Expect(IDOK, ncVerbindung,
                    Ansi("Herstellen der Verbindung nicht möglich.\n Objekt hat den falschen Typ.\n\nObjekt: ") +
                        pByte->GetName(false) + "\nGruppenadressen: ");
    EXPECT_FALSE(Drop(nSub123, pByte));
    EXPECT_TRUE(pByte->vecGrpAdrId.empty());
    EXPECT_TRUE(Assoziationen(Id(pByte)).empty());
}

// The mark lives in ETS2 as a flag of the association and in the model as the position in the
// list. Both have to move together.
TEST_F(TVerbindungenTest, SendingMarkMovesWithTheObjectsSendingAddress)
{
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    ASSERT_TRUE(Drop(nSub123, pObjekt));
    ASSERT_TRUE(Drop(nSub124, pObjekt));
    // Gives the sub group id of the first association with the mark, or 0 when there is none. Zero
    // serves as "none" because the real groups here have ids other than 0.
    auto Sendend = [&] {
        for (const auto& a : Assoziationen(Id(pObjekt)))
            if (a.bSending)
                return a.nSubGroupId;
        return 0;
    };
    // The address linked first became the sending one without being asked for; the second drop did
    // not take the mark away from it.
    EXPECT_EQ(Sendend(), nSub123);
    // The object sends NobexBasic::WM_USER_RESETGRPADRSENDEND for 1/2/3, then NobexBasic::WM_USER_SETGRPADRSENDEND for 1/2/4.
    ASSERT_TRUE(pObjekt->SetGrpAdrSend(nSub124));
    EXPECT_EQ(Sendend(), nSub124);
    // The model shows the new sending address by moving it to the front: 1/2/3, 1/2/4 turns into
    // 1/2/4, 1/2/3.
    EXPECT_EQ(Links(pObjekt), (std::vector<long>{nSub124, nSub123}));
    EXPECT_EQ(Assoziationen(Id(pObjekt)).size(), 2u);
    // Taking the mark away clears it in ETS2.
    EXPECT_TRUE(pInstanz->GrpAdrSendend(nSub124, Id(pObjekt), false));
    EXPECT_EQ(Sendend(), 0);
    // 1/2/5 exists as a group but was never linked to this object, so there is no association that
    // could take the mark.
    EXPECT_FALSE(pInstanz->GrpAdrSendend(nSub125, Id(pObjekt), true)) << "no such association";
}

// ETS2 refusing to take the sending mark away: the box names the group address's id, the mark stays.
TEST_F(TVerbindungenTest, SendingMarkThatEtsRefusesToClearEndsWithTheBox)
{
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    ASSERT_TRUE(Drop(nSub123, pObjekt));
    const auto Sendend = [&] {
        for (const auto& a : Assoziationen(Id(pObjekt)))
            if (a.bSending)
                return a.nSubGroupId;
        return 0;
    };
    ASSERT_EQ(Sendend(), nSub123);
    // The trigger aborts updates of associations and nothing else, so the lambda above can still
    // read the mark after the refusal.
    Sql("CREATE TRIGGER halte_marke BEFORE UPDATE ON association BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");
    // Position of the next box. Counting from here shows below that the refusal brought exactly
    // one box and not a second one from a caller.
    const std::size_t nAb = Dialogs->Shown().size();
    Dialogs->Expect(IDOK, "Error: TDeviceInstanz::GrpAdrSendend", "SubGroupId " + std::to_string(nSub123));
    EXPECT_FALSE(pInstanz->GrpAdrSendend(nSub123, Id(pObjekt), false));
    ASSERT_EQ(Dialogs->Shown().size(), nAb + 1);
    const TUserDialogRequest r = Dialogs->Shown().back();
    // Expect compares parts of the texts. Here caption, text and flags are compared whole, which
    // also catches an added word or another icon.
    EXPECT_EQ(r.sCaption.str() + " | " + r.sText.str() + " | " + std::to_string(r.nFlags),
              "Error: TDeviceInstanz::GrpAdrSendend | SubGroupId " + std::to_string(nSub123) + " | " +
                  std::to_string(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(Sendend(), nSub123) << "the mark stays as ETS2 has it";
}

// An own object has no association itself. The drop sets the parameter of its display order to 1,
// which brings the ETS object into being, and links that one; the own object then holds the same
// link in the model.
TEST_F(TVerbindungenTest, OwnObjectWithoutEtsObjectHasItMadeWithValueOneAndLinked)
{
    TUlvoObjekt* pEigen = EigenesObjekt(1000 + 20);
    ASSERT_TRUE(Drop(nSub123, pEigen));
    long lWert = 0;
    std::list<TEtsObjekt*> lstEts;
    // Gives the parameter's value in lWert and the ETS objects of that display order in the list.
    // The value 1 shows that the drop switched the parameter on.
    ASSERT_TRUE(pInstanz->GetEtsObjectByDisplayOrder(1000 + 20, lWert, &lstEts));
    EXPECT_EQ(lWert, 1);
    ASSERT_EQ(lstEts.size(), 1u);
    EXPECT_EQ(Links(lstEts.front()), std::vector<long>{nSub123});
    EXPECT_EQ(Assoziationen(Id(lstEts.front())).size(), 1u);
    EXPECT_EQ(Links(pEigen), std::vector<long>{nSub123});
    Dialogs->Expect(IDOK, ncVerbindung, "Objekt ist schon mit einer Gruppenadresse verbunden.");
    {
        TCursorHourGlass Warten;
        EXPECT_FALSE(Drop(nSub123, pEigen));
        EXPECT_EQ(TCursorHourGlass::GetScreenCursor(), TCursorHourGlass::crDefault);
    }
    // A second own object of the same display order uses the ETS object's association.
    TUlvoObjekt* pZweites = EigenesObjekt(1000 + 20);
    // The drop succeeds because this own object did not hold the link yet, while the number of
    // associations stays at one: both own objects share the device object of display order 1020.
    EXPECT_TRUE(Drop(nSub123, pZweites));
    EXPECT_EQ(Assoziationen(Id(lstEts.front())).size(), 1u);
}

// Declared here because the unlinking test below already plays the dialog; the definition stands
// with the tests of the link dialog.
void Spiele(TScriptedDialogsGuard& Dialogs, std::function<int(KavConfig::TDlgSelGrpAddr&)> fn);

// The name query's answer: OK with the text given.
TScriptedDialogFace::TAnswer NamensAntwort(const char* sText)
{
    // An empty text is a valid answer too: the group is then created under a default name, as the
    // test for "int/9" shows.
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = 1;
    a.eKind = TUserDialogKind::Custom;
    a.sName = "TDlgMyInputQuery";
    a.Results["EditText"] = sText;
    return a;
}

// The boxes shown from position nAb on, as the user reads them: caption | text | detail | flags.
std::vector<std::string> Gezeigt(const std::vector<TUserDialogRequest>& lst, std::size_t nAb)
{
    // Boxes from before nAb are left out so that a test can look at the step in question alone.
    // Other dialogs are listed by name, which keeps their place in the order of events visible.
    std::vector<std::string> v;
    for (std::size_t n = nAb; n < lst.size(); ++n)
        if (lst[n].eKind == TUserDialogKind::MessageBox || lst[n].eKind == TUserDialogKind::DetailBox)
            v.push_back(lst[n].sCaption.str() + " | " + lst[n].sText.str() + " | " + lst[n].sDetail.str() + " | " +
                        std::to_string(lst[n].nFlags));
        else
            v.push_back(lst[n].sName.str());
    return v;
}

// A drop whose object is gone (its handle names no object) ends with the box; ETS2 is not asked.
TEST_F(TVerbindungenTest, DropOfAnObjectThatIsGoneEndsWithTheBox)
{
    // A live object stands by to show that the drop with the dead handle does not end up on some
    // other object.
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    ASSERT_NE(pObjekt, nullptr);
    const int nFrei = 0xFFF0;
    // The handle has to be free, or the message would link whatever object happens to own it.
    ASSERT_EQ(pInstanz->FindHandle(nFrei), nullptr);
    const std::size_t nAb = Dialogs->Shown().size();
    Dialogs->Expect(IDOK, "Error: TDeviceInstanz::LinkToSubGroup", "Object not found.\nAbort function");
    // Sent by hand because Drop takes the handle from an object, and here there is none.
    EXPECT_EQ(SendMessage(Main.GetHandle(), NobexBasic::WM_USER_LINKTOSUBGROUP, static_cast<WPARAM>(nSub123), nFrei), 0);
    EXPECT_EQ(Gezeigt(Dialogs->Shown(), nAb),
              (std::vector<std::string>{"Error: TDeviceInstanz::LinkToSubGroup | Object not found.\nAbort function |  | " +
                                        std::to_string(MB_OK)}));
    EXPECT_TRUE(Assoziationen(Id(pObjekt)).empty());
    EXPECT_TRUE(pObjekt->vecGrpAdrId.empty());
}

// An own object whose display order the device does not know: the detail box names the display
// order, the object and its number; nothing is linked, in ETS2 or in the model.
TEST_F(TVerbindungenTest, OwnObjectOfAnUnknownDisplayOrderIsNotLinked)
{
    // Display order 5000 belongs to no parameter of the panel product, unlike 1020 in the tests
    // above, where the parameter exists and merely has to be switched on.
    TUlvoObjekt* pEigen = EigenesObjekt(5000);
    long lWert = 0;
    ASSERT_FALSE(pInstanz->GetEtsObjectByDisplayOrder(5000, lWert, nullptr)) << "no such device parameter";
    const std::size_t nAb = Dialogs->Shown().size();
    Dialogs->Expect(IDOK, "Fehler", "Objekt nicht gefunden.");
    EXPECT_FALSE(Drop(nSub123, pEigen));
    // The detail has three lines: display order, name and number. They are compared in full
    // because they are what lets the user find the object.
    EXPECT_EQ(Gezeigt(Dialogs->Shown(), nAb),
              (std::vector<std::string>{"Fehler | Objekt nicht gefunden. | DisplOrdNr: 5000\nName: " +
                                        pEigen->GetName(true).str() + "\nNr: " + std::to_string(pEigen->nObjektNummer) +
                                        " | " + std::to_string(MB_OK)}));
    EXPECT_TRUE(Links(pEigen).empty());
    // Param14 holds the first link of a record. It has to stay 0, or the refused link would come
    // back from the record.
    EXPECT_EQ(pInstanz->GetDatenSatz(pEigen)->Param14, 0) << "the record holds no link";
}

// ETS2 took away the device object that carried an own object's link (its parameter went back to
// 0). Removing the address in the link dialog then shows "Objekt nicht gefunden." and the own object
// keeps its link.
TEST_F(TVerbindungenTest, UnlinkingAnOwnObjectWhoseDeviceObjectIsGoneKeepsItsLink)
{
    // The parameter is known here but switched off, so this is a different case from the unknown
    // display order above, although the box has the same text.
    TUlvoObjekt* pEigen = EigenesObjekt(1000 + 21);
    ASSERT_TRUE(Drop(nSub123, pEigen));
    ASSERT_EQ(Links(pEigen), std::vector<long>{nSub123});
    // Finding the value to reset takes two steps: the product's parameter with display order 1021
    // gives the parameter id, and the device's parameter list gives the row that holds the value
    // for it.
    Ets2::RecDalFilter f;
    f.aFilter[0] = Ets2::ncPanelProduktId;
    f.aFilter[1] = 1000 + 21;
    Ets2::RecParameter Parameter;
    ASSERT_TRUE(pDb->FindParameter(f, 0, Parameter));
    Ets2::RecDalFilter g;
    g.aFilter[0] = nDevice;
    Ets2::RecDeviceParam Rec;
    // Each call finds the next row behind the id nNach. The walk starts at 0, goes on from the row
    // just found and ends when the call finds no more.
    for (std::int64_t nNach = 0; pDb->FindDeviceParam(g, nNach, Rec); nNach = Rec.nId)
        if (Rec.nParameterId == Parameter.nId)
        {
            // Written straight into the database, past the model, so the own object does not learn
            // that its device object has gone.
            ASSERT_EQ(pDb->SetDeviceParameterValue(Rec.nId, 0), 1);
        }
    std::list<TEtsObjekt*> lstEts;
    long lWert = -1;
    // The call still succeeds, since the parameter exists. Its value 0 and the empty list are what
    // tells the state apart; lWert starts at -1 so that the 0 must have been written.
    ASSERT_TRUE(pInstanz->GetEtsObjectByDisplayOrder(1000 + 21, lWert, &lstEts));
    ASSERT_EQ(lWert, 0);
    ASSERT_TRUE(lstEts.empty());

    const std::size_t nAb = Dialogs->Shown().size();
    // A double click in the right list moves the row to the left one, that is, it takes the
    // address away from the object. OK then hands the new choice to the device.
    Spiele(Dialogs, [](KavConfig::TDlgSelGrpAddr& Dlg) {
        KavConfig::TDlgSelGrpAddr::Auswaehlen(Dlg.Dest(), 0);
        Dlg.ListDblClick(Dlg.Dest());
        return Dlg.PressOk();
    });
    Dialogs->Expect(IDOK, "Fehler", "Objekt nicht gefunden.");
    // This message carries the object's pointer in LPARAM, whereas the drop message carries a
    // handle. The result is still true although the unlink was refused, so the box is what tells
    // the user.
    EXPECT_TRUE(SendMessage(Main.GetHandle(), NobexBasic::WM_USER_OPENDLGGRPADRTOOBJECT, 0, reinterpret_cast<LPARAM>(pEigen)));
    // The dialog comes first and the box after it. The detail is empty here, unlike the box for a
    // drop on an unknown display order.
    EXPECT_EQ(Gezeigt(Dialogs->Shown(), nAb),
              (std::vector<std::string>{KavConfig::TDlgSelGrpAddr::pszDialogName,
                                        "Fehler | Objekt nicht gefunden. |  | " + std::to_string(MB_OK)}));
    EXPECT_EQ(Links(pEigen), std::vector<long>{nSub123});
    // The record has to agree with the model, which still holds the link.
    EXPECT_EQ(pInstanz->GetDatenSatz(pEigen)->Param14, nSub123);
}

// An association that is already gone counts as removed. Were it an error, a link left over in the
// model could never be taken away.
TEST_F(TVerbindungenTest, UnlinkingAnAssociationThatEtsLacksStillRemovesTheModelLink)
{
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    // Adds the link in the model alone; ETS2 gets no association from this call.
    pObjekt->AddSubGroupLink(nSub123, 0x0A03, false);
    EXPECT_TRUE(pInstanz->UnLinkFromSubGroup(nSub123, pObjekt->GetDeviceObjectId()));
    EXPECT_TRUE(pObjekt->vecGrpAdrId.empty());
}

// --- The own objects of an owner (data-transport code 14) ---------------------------------------

class TEigeneLoeschenTest : public TVerbindungenTest
{
protected:
    // After a fatal failure in the base set-up pSystem may still be null, and the owner below is
    // built from its handles. Hence the check before going on.
    void SetUp() override
    {
        TVerbindungenTest::SetUp();
        if (HasFatalFailure())
            return;
        // The folder whose own objects are to be deleted. Objects under the device itself serve as
        // the ones that must survive.
        pOrdner = new NobexKav::TOrdnerSoftwareModul(Main.GetHandle(), pSystem->GetSystemHandle(), pSystem->GetHandle(),
                                                     "Besitzer", 0);
        // The record is filled from the node before the node is registered, so the comparison of
        // all records later sees a complete one.
        pOrdner->Write(*pInstanz->GetDatenSatz(pOrdner));
        ASSERT_TRUE(pInstanz->SetPointer2List(pOrdner));
    }

    // Differs from EigenesObjekt in two ways: the parent can be chosen, and the object is written
    // into its record. The tests here follow the records, so these must hold the object's real
    // data.
    TUlvoObjekt* Eigenes(NobexBasic::TDataBasis* pParent, long nDisplayOrder)
    {
        auto* p = new TUlvoObjekt(Main.GetHandle(), pParent->GetSystemHandle(), pParent->GetHandle(), "eigen", true,
                                  false, true, true, false, false, 0, nDisplayOrder, 0, NobexUlvoEts::TEnumObjectType(1),
                                  60, 0);
        p->Write(*pInstanz->GetDatenSatz(p));
        EXPECT_TRUE(pInstanz->SetPointer2List(p));
        return p;
    }
    // bFlag 1 asks before links are lost, 0 deletes without a question. The result is 1 when the
    // deletion is done and 0 when the user said No. The structure may live on the stack because
    // SendMessage returns after the message has been handled.
    LRESULT Code14(std::uint8_t bFlag)
    {
        NobexBasic::tagRecDatenTransport a;
        a.bCode = 14;
        a.nHandle = pOrdner->GetHandle();
        a.pObject = pOrdner;
        a.bValue = bFlag;
        return SendMessage(Main.GetHandle(), NobexBasic::WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&a));
    }
    // Every record of the device, in store order.
    std::vector<NobexBasic::TDatenStruktur> Datensaetze() const
    {
        // Copies the records out of the two nested maps, system first and then parent. Copies are
        // needed because the list is kept as the state before the deletion and compared with a
        // later one.
        std::vector<NobexBasic::TDatenStruktur> lst;
        for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
            for (const auto& [nParent, d] : *pMap)
                lst.push_back(d);
        return lst;
    }
    // Sorted, since these tests ask which groups an object is linked to and not which one sends.
    std::vector<long> Ids(std::int32_t nDeviceObjectId)
    {
        std::vector<long> v;
        for (const auto& a : Assoziationen(nDeviceObjectId))
            v.push_back(a.nSubGroupId);
        std::sort(v.begin(), v.end());
        return v;
    }

    // Owner of the objects that code 14 deletes; set in SetUp after the device has been loaded.
    NobexBasic::TDataBasis* pOrdner = nullptr;
};

// The question comes at the first linked own object; No leaves everything as it was, Yes deletes each
// own object of the owner with its links (ETS2's association too when no other own object holds it),
// its internal link, its node and its records. The owner's ETS object and another owner's own object stay.
TEST_F(TEigeneLoeschenTest, AskedFirstThenEachOwnObjectGoesWithLinksNodeAndRecords)
{
    // This one has no links and comes before the linked one in child order. After No it must still
    // be there, which shows that nothing is deleted ahead of the question.
    TUlvoObjekt* pFrei = Eigenes(pOrdner, 1000 + 21);
    TUlvoObjekt* pVerbunden = Eigenes(pOrdner, 1000 + 20);
    // Has the display order of pVerbunden but another parent. Both hang on the same device object
    // in ETS2, so the deletion has to tell their associations apart.
    TUlvoObjekt* pAnderswo = Eigenes(pSystem, 1000 + 20);
    // An ETS object below the same owner. It must survive, because code 14 is about own objects
    // and not about all children.
    auto* pEts = dynamic_cast<TEtsObjekt*>(pInstanz->AddEtsObjectByDisplayOrder(1000 + 3, 1, 0, pOrdner, false, true));
    ASSERT_NE(pEts, nullptr);
    ASSERT_TRUE(Drop(nSub123, pVerbunden));
    ASSERT_TRUE(Drop(nSub124, pVerbunden));
    ASSERT_TRUE(Drop(nSub125, pAnderswo));
    auto* pIntern = pInstanz->CreateInternGrpAdr(5, "Intern", false, false);
    ASSERT_NE(pIntern, nullptr);
    ASSERT_TRUE(pInstanz->LinkToInternGroup(pIntern->GetHandle(), pVerbunden->GetHandle()));
    ASSERT_NE(pIntern->GetGroupTyp(), -1) << "the link gives the group its type";
    // The record has room for the first link in Param14. The second one needs a side record
    // reached through Next, and that has to go with the object as well.
    ASSERT_NE(pInstanz->GetDatenSatz(pVerbunden)->Next, 0) << "the second link lies in a side record";
    std::list<TEtsObjekt*> lstTraeger;
    long lWert = 0;
    ASSERT_TRUE(pInstanz->GetEtsObjectByDisplayOrder(1000 + 20, lWert, &lstTraeger));
    const std::int32_t nTraeger = Id(lstTraeger.front());
    // All three groups sit on one device object: two held by pVerbunden and one by pAnderswo.
    ASSERT_EQ(Ids(nTraeger), (std::vector<long>{nSub123, nSub124, nSub125}));
    // The handles are noted now because the pointers must not be used once the objects have been
    // deleted.
    const std::vector<int> lstEigene{pFrei->GetHandle(), pVerbunden->GetHandle()};

    // State before the question, against which the result of No is compared record by record.
    const auto lstVorher = Datensaetze();
    Dialogs->Expect(IDNO, Ansi("Bestätigen"), Ansi("Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"));
    EXPECT_EQ(Code14(1), 0);
    EXPECT_EQ(Dialogs->Shown().back().nFlags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_TRUE(Datensaetze() == lstVorher) << "no record changed";
    EXPECT_EQ(pInstanz->FindHandle(lstEigene[0]), pFrei);
    EXPECT_EQ(pInstanz->FindHandle(lstEigene[1]), pVerbunden);
    EXPECT_EQ(Links(pVerbunden), (std::vector<long>{nSub123, nSub124}));
    EXPECT_EQ(pVerbunden->vecInternGrp, std::vector<int>{pIntern->GetHandle()});
    EXPECT_EQ(Ids(nTraeger), (std::vector<long>{nSub123, nSub124, nSub125}));

    // Emptied so that the list below contains the nodes of this deletion and no others.
    Main.FormVerw.lstDeleteNode.clear();
    const int nStatusVorher = Main.nUpdateStatusBar;
    Dialogs->Expect(IDYES, Ansi("Bestätigen"), Ansi("Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"));
    EXPECT_EQ(Code14(1), 1);
    EXPECT_EQ(Main.FormVerw.lstDeleteNode, lstEigene) << "their nodes, in child order";
    for (int nHandle : lstEigene)
        EXPECT_EQ(pInstanz->FindHandle(nHandle), nullptr);
    for (const auto& d : Datensaetze())
    {
        // Two checks per record: its own handle finds the records of the objects themselves, its
        // parent finds the side records that were hung below them.
        EXPECT_EQ(std::count(lstEigene.begin(), lstEigene.end(), d.Handle), 0) << "record " << d.Handle;
        EXPECT_EQ(std::count(lstEigene.begin(), lstEigene.end(), d.Parent), 0) << "side record " << d.Handle;
    }
    // 1/2/3 and 1/2/4 had no other own object behind them and are gone from ETS2. 1/2/5 stays
    // because pAnderswo still holds it.
    EXPECT_EQ(Ids(nTraeger), std::vector<long>{nSub125}) << "what the other own object holds stays";
    EXPECT_EQ(Links(pAnderswo), std::vector<long>{nSub125});
    EXPECT_EQ(pInstanz->FindHandle(pEts->GetHandle()), pEts) << "an ETS object is not an own object";
    // The deleted object was the last one linked to the internal group. The group falls back to
    // -1, no type, and its record follows, so an object of another size can use it again.
    EXPECT_EQ(pIntern->GetGroupTyp(), -1) << "nobody links the internal group any more";
    EXPECT_EQ(pInstanz->GetDatenSatz(pIntern)->Param11, -1);
    EXPECT_GT(Main.nUpdateStatusBar, nStatusVorher);
}

// Without the flag a linked own object goes without a question; an owner without own objects is done
// at once; a null owner is refused by the child walk.
TEST_F(TEigeneLoeschenTest, WithoutTheFlagNoQuestion)
{
    // No box is expected in this test, so a question asked despite flag 0 would have no answer
    // prepared.
    TUlvoObjekt* pVerbunden = Eigenes(pOrdner, 1000 + 20);
    ASSERT_TRUE(Drop(nSub123, pVerbunden));
    const int nHandle = pVerbunden->GetHandle();
    std::list<TEtsObjekt*> lstTraeger;
    long lWert = 0;
    // Fetched before the deletion. The ETS object outlives the own object, so its id can still be
    // used afterwards to look for associations.
    ASSERT_TRUE(pInstanz->GetEtsObjectByDisplayOrder(1000 + 20, lWert, &lstTraeger));
    EXPECT_EQ(Code14(0), 1);
    EXPECT_EQ(pInstanz->FindHandle(nHandle), nullptr);
    EXPECT_TRUE(Assoziationen(Id(lstTraeger.front())).empty());
    const int nStatusVorher = Main.nUpdateStatusBar;
    EXPECT_EQ(Code14(1), 1) << "nothing left to delete, nothing to ask";
    EXPECT_EQ(Main.nUpdateStatusBar, nStatusVorher + 1) << "the status bar is refreshed once at the end";
    // Called directly because Code14 passes pOrdner and cannot send a null owner.
    EXPECT_THROW(pInstanz->DeleteAllUlvoObjectsFromParent(nullptr, true), KavConfig::E_InstVerw);
}

// --- Mended faults -----------------------------------------------------------------------------

// An object that says it is an ETS object (806) but is none: unlinking all its sub groups ends with
// the box of the single unlink, and nothing is changed.
TEST_F(TVerbindungenTest, UnlinkingAllOfAnObjectThatIsNoEtsObjectEndsWithTheBox)
{
    class TKeinEtsObjekt : public TUlvoObjekt
    {
    public:
        using TUlvoObjekt::TUlvoObjekt;
        // Claims the type of an ETS object while the class derives from TUlvoObjekt. Code that
        // trusts the type number runs into a failed cast, and that is the case tested here.
        int GetTyp() const override { return TEtsObjekt::ncTyp; }
    };
    auto* p = new TKeinEtsObjekt(Main.GetHandle(), pSystem->GetSystemHandle(), pSystem->GetHandle(), "falsch", true,
                                 false, true, true, false, false, 0, 1000 + 20, 0, NobexUlvoEts::TEnumObjectType(1), 60, 0);
    ASSERT_TRUE(pInstanz->SetPointer2List(p));
    p->AddSubGroupLink(nSub123, 0x0A03, false);
    // Both ways of unlinking must report the same fault, each under its own method name, so the
    // loop runs them on one object. That works because neither changes the links.
    for (const char* pszMethode : {"TDeviceInstanz::UnLinkAllSubGroups", "TDeviceInstanz::UnLinkFromSubGroup"})
    {
        SCOPED_TRACE(pszMethode);
        const std::size_t nAb = Dialogs->Shown().size();
        Dialogs->Expect(IDOK, "Fehler", Ansi("Beim Löschen der Gruppenadresse ist ein Fehler aufgetrreten."));
        // The name in the loop chooses the call. UnLinkFromSubGroup is used here in the form that
        // takes the object, while other tests pass the id of the device object.
        EXPECT_FALSE(std::string(pszMethode) == "TDeviceInstanz::UnLinkAllSubGroups" ? pInstanz->UnLinkAllSubGroups(p)
                                                                                    : pInstanz->UnLinkFromSubGroup(nSub123, p));
        ASSERT_EQ(Dialogs->Shown().size(), nAb + 1);
        const TUserDialogRequest r = Dialogs->Shown().back();
        EXPECT_EQ(r.sDetail, Ansi("Das übergebene Objekt konnte nicht auf TEtsObjekt gecastet werden"));
        EXPECT_EQ(r.Field(UserDialogField::Function), AnsiString(pszMethode));
        // MB_OK is 0, so the icon alone is the whole flag value.
        EXPECT_EQ(r.nFlags, static_cast<UINT>(MB_ICONWARNING));
        EXPECT_EQ(Links(p), std::vector<long>{nSub123});
    }
}

// The object's own limit has to be checked before ETS2 makes the association. In the other order
// ETS2 would keep an association that the object then refuses to take.
TEST_F(TVerbindungenTest, LinkBeyondTheObjectsLimitIsRefusedBeforeEtsIsAsked)
{
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    pObjekt->SetNumberSelectableGrpAdr(1);
    ASSERT_TRUE(Drop(nSub123, pObjekt));
    // The literal is split after \xF6 because a hex escape takes in all hex digits that follow,
    // and the "c" of "chstens" would become part of it.
    Dialogs->Expect(IDOK, ncVerbindung, "mit h\xF6" "chstens 1 Gruppenadressen");
    EXPECT_FALSE(Drop(nSub124, pObjekt));
    EXPECT_EQ(Assoziationen(Id(pObjekt)).size(), 1u) << "ETS2 has no association the object lacks";
    EXPECT_EQ(Links(pObjekt), std::vector<long>{nSub123});
}

// ETS2 lets one of the two links go and keeps the other. The own object, the ETS object and the
// association must all end with the same single link.
TEST_F(TVerbindungenTest, OwnObjectKeepsTheLinksEtsRefusedToRemove)
{
    TUlvoObjekt* pEigen = EigenesObjekt(1000 + 20);
    ASSERT_TRUE(Drop(nSub123, pEigen));
    ASSERT_TRUE(Drop(nSub124, pEigen));
    std::list<TEtsObjekt*> lstEts;
    long lWert = 0;
    ASSERT_TRUE(pInstanz->GetEtsObjectByDisplayOrder(1000 + 20, lWert, &lstEts));
    TEtsObjekt* pEts = lstEts.front();
    // ETS2 refuses to remove the association of 1/2/3.
    Sql("CREATE TRIGGER halte BEFORE DELETE ON association WHEN OLD.sub_group_id = " + std::to_string(nSub123) +
        " BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");
    // The trigger stops the removal of 1/2/3 alone. 1/2/4 is removed all the same, so one refusal
    // does not end the walk over the other links, and the false result tells that something
    // stayed.
    EXPECT_FALSE(pInstanz->UnLinkAllSubGroups(pEigen));
    EXPECT_EQ(Links(pEigen), std::vector<long>{nSub123});
    EXPECT_EQ(Links(pEts), std::vector<long>{nSub123});
    const auto lst = Assoziationen(Id(pEts));
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst.front().nSubGroupId, nSub123);
}

// Changing the sending address takes the association away and makes it anew. If making it fails,
// ETS2 has lost the link, and the model has to give it up as well.
TEST_F(TVerbindungenTest, SendingAddressThatCannotBeMadeAgainLeavesBothSidesAgreeing)
{
    TEtsObjekt* pErstes = EtsObjekt(3, 1);
    TEtsObjekt* pObjekt = EtsObjekt(4, 1);
    ASSERT_TRUE(Drop(nSub123, pObjekt));
    // pErstes is linked to 1/2/4 before pObjekt, so the group has size code 0 from an object that
    // keeps its size throughout the test.
    ASSERT_TRUE(Drop(nSub124, pErstes));
    ASSERT_TRUE(Drop(nSub124, pObjekt));
    // 1/2/3 is the sending address, so asking for 1/2/4 below is a real change.
    ASSERT_EQ(Links(pObjekt).front(), nSub123);
    // The object's size changes in ETS2: 1/2/4 (sized by the first object) no longer takes it.
    Sql("UPDATE device_object SET size_code = 7 WHERE id = " + std::to_string(Id(pObjekt)));
    Dialogs->Expect(IDOK, ncVerbindung, "Objekt hat den falschen Typ.");
    // The group still has size code 0 while ETS2 now gives the object code 7, so the new
    // association is refused just as a drop of the wrong type would be.
    EXPECT_FALSE(pObjekt->SetGrpAdrSend(nSub124));
    EXPECT_EQ(Links(pObjekt), std::vector<long>{nSub123}) << "the model lost the link ETS2 lost";
    const auto lst = Assoziationen(Id(pObjekt));
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst.front().nSubGroupId, nSub123);
}

// ETS2 refuses its part: a refused association (-1), the refused removal of a sending association,
// and the refused removal of an association the model lacks. Each ends with its box and false, and
// the model keeps what ETS2 keeps.
TEST_F(TVerbindungenTest, RefusalsOfTheToolEndWithTheirBoxes)
{
    // The boxes of this test are also collected from its start and compared at the end, so a box
    // added at any step shows up there.
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    ASSERT_TRUE(Drop(nSub123, pObjekt));
    Sql("CREATE TRIGGER kein_neuer BEFORE INSERT ON association BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");
    Dialogs->Expect(IDOK, ncVerbindung, "Herstellen der Verbindung fehlgeschlagen.");
    EXPECT_FALSE(Drop(nSub124, pObjekt));
    EXPECT_EQ(Links(pObjekt), std::vector<long>{nSub123});
    // Has to go before the next part, which makes an association in ETS2 itself and would be
    // stopped by it.
    Sql("DROP TRIGGER kein_neuer;");

    Sql("CREATE TRIGGER halte BEFORE DELETE ON association BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");
    Dialogs->Expect(IDOK, "Fehler", "Unlink geht nicht");
    // Setting the mark removes the association first, so a trigger on DELETE is enough to make it
    // fail. The existing association stays as it was.
    EXPECT_FALSE(pInstanz->GrpAdrSendend(nSub123, Id(pObjekt), true));
    EXPECT_EQ(Dialogs->Shown().back().nFlags, static_cast<UINT>(MB_OK));

    // 1/2/5 in ETS2 only: the object's unlink reports first, then the import's own box.
    ASSERT_EQ(pDb->LinkObjectToSubGroup(Id(pObjekt), nSub125, -1), 1);
    // Two boxes in this order: the inner unlink reports its failure, then the caller names the
    // object. The script must list both, in the order they appear.
    Dialogs->Expect(IDOK, "Fehler", "Abbinden der Gruppenadresse vom Objekt fehlgeschlagen!");
    Dialogs->Expect(IDOK, "Fehler", Ansi("Verbindung konnte nicht gelöscht werden.\n") + pObjekt->GetName(true));
    EXPECT_FALSE(pInstanz->UnlinkUnknownGA(pObjekt));
    // 1/2/3, and 1/2/5 whose removal was refused. The model did not take 1/2/5 over merely because
    // ETS2 kept it.
    EXPECT_EQ(Assoziationen(Id(pObjekt)).size(), 2u);
    EXPECT_EQ(Links(pObjekt), std::vector<long>{nSub123});

    // The boxes as the user reads them, whole.
    std::vector<std::string> lstGezeigt;
    for (const auto& r : Dialogs->Shown())
        lstGezeigt.push_back(r.sCaption.str() + " | " + r.sText.str() + " | " + r.sDetail.str());
    EXPECT_EQ(lstGezeigt, (std::vector<std::string>{
                              std::string(ncVerbindung) + " | Herstellen der Verbindung fehlgeschlagen. | ",
                              "Fehler | Unlink geht nicht | ",
                              "Fehler | Abbinden der Gruppenadresse vom Objekt fehlgeschlagen! | Aufruf UnlinkFromSubGroup "
                              "fehlerhaft",
                              Ansi("Fehler | Verbindung konnte nicht gelöscht werden.\n").str() + pObjekt->GetName(true).str() +
                                  " | ",
                          }));
}

// An own object's surplus association lives on the device object of its display order: it is removed
// there, while what another own object of that display order holds stays.
TEST_F(TVerbindungenTest, SurplusAssociationOfAnOwnObjectIsRemovedFromItsDeviceObject)
{
    // pEigen holds 1/2/3 and pZweites 1/2/4, both through the device object of display order 1020.
    // Seen from pEigen alone, 1/2/4 would look like a surplus as well.
    TUlvoObjekt* pEigen = EigenesObjekt(1000 + 20);
    ASSERT_TRUE(Drop(nSub123, pEigen));
    TUlvoObjekt* pZweites = EigenesObjekt(1000 + 20);
    ASSERT_TRUE(Drop(nSub124, pZweites));
    std::list<TEtsObjekt*> lstEts;
    long lWert = 0;
    ASSERT_TRUE(pInstanz->GetEtsObjectByDisplayOrder(1000 + 20, lWert, &lstEts));
    const std::int32_t nId = Id(lstEts.front());
    // 1/2/5 in ETS2 only: no model object holds it.
    ASSERT_EQ(pDb->LinkObjectToSubGroup(nId, nSub125, -1), 1);
    // Two associations held by own objects and one that belongs to nobody; this is the state the
    // call has to clear up.
    ASSERT_EQ(Assoziationen(nId).size(), 3u);

    // Called for pEigen, yet it must look at the links of pZweites too before it decides that an
    // association is surplus.
    EXPECT_TRUE(pInstanz->UnlinkUnknownGA(pEigen));
    std::vector<long> lstNachher;
    for (const auto& a : Assoziationen(nId))
        lstNachher.push_back(a.nSubGroupId);
    std::sort(lstNachher.begin(), lstNachher.end());
    EXPECT_EQ(lstNachher, (std::vector<long>{nSub123, nSub124}));
    EXPECT_EQ(Links(pEigen), std::vector<long>{nSub123});
    EXPECT_EQ(Links(pZweites), std::vector<long>{nSub124});
}

// The device's limit of group addresses (the setting AnzGrpAdr) reached: the drop is refused with the
// hint before ETS2 is asked.
TEST_F(TVerbindungenTest, LinkBeyondTheGroupAddressLimitIsRefusedWithTheHint)
{
    // Set before a new instance is made, because the instance from SetUp was built under the old
    // limit.
    Main.DM().nAnzGrpAdr = 1;
    // The assignment below destroys the instance from SetUp. Main must not point to it any longer,
    // so the pointer is cleared first and set again afterwards.
    Main.pInstanz = nullptr;
    EtsBridge::DAL_DEVICE d;
    ASSERT_EQ(pLink->DalGetDeviceData(3, nDevice, -1, -1, -1, -1, &d), 0);
    pInstanz = std::make_unique<KavConfig::TDeviceInstanzKav>(&Main, d, &Main.FormVerw);
    Main.pInstanz = pInstanz.get();
    ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    // The old node went with the old instance, and the helpers build their objects from pSystem.
    pSystem = pInstanz->GetDevice();
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    ASSERT_TRUE(Drop(nSub123, pObjekt));
    Dialogs->Expect(IDOK, "Hinweis", "Maximale Anzahl an Gruppenadressen und Verbindungen ist erreicht");
    // With a limit of 1 the first drop uses up all there is, and the second is refused although
    // group and object would fit.
    EXPECT_FALSE(Drop(nSub124, pObjekt));
    EXPECT_EQ(Dialogs->Shown().back().sText, AnsiString("Maximale Anzahl an Gruppenadressen und Verbindungen ist erreicht"));
    EXPECT_EQ(Dialogs->Shown().back().sCaption, AnsiString("Hinweis"));
    EXPECT_EQ(Dialogs->Shown().back().nFlags, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(Assoziationen(Id(pObjekt)).size(), 1u);
    // With false as second argument the check still answers no but shows no box. No box is
    // expected here, so one that came would be unanswered.
    EXPECT_FALSE(pInstanz->DeviceRessourceCheckVerbindungen(nSub124, false)) << "silent without the message";
}

// --- The link dialog -----------------------------------------------------------------------------

// The selection dialog as a user plays it: fn on the dialog, then its result.
void Spiele(TScriptedDialogsGuard& Dialogs, std::function<int(KavConfig::TDlgSelGrpAddr&)> fn)
{
    // fn is copied into the script because the dialog runs later, when the device opens it.
    // Variables that a test's lambda takes by reference must therefore live until that call. The
    // value fn returns becomes the dialog's result.
    Dialogs->ExpectPlay(KavConfig::TDlgSelGrpAddr::pszDialogName, [fn](TUserDialogRequest& r) {
        return fn(*dynamic_cast<KavConfig::TDlgSelGrpAddr*>(r.pModel));
    });
}

// One row reads "1/2/3 Bad;". A group without a name still gives the blank, as in "1/2/7 ;", so
// the expected texts have to contain it.
std::string Liste(const TListViewModel& l)
{
    std::string s;
    for (int i = 0; i < l.Count(); ++i)
        s += l.Item(i)->sCaption.str() + " " + l.Item(i)->lstSubItems.at(0).str() + ";";
    return s;
}

// Looks the row up by its address, since positions shift whenever rows are moved or sorted. Gives
// -1 when the address is not in the list.
int Zeile(const TListViewModel& l, const char* pszAdresse)
{
    for (int i = 0; i < l.Count(); ++i)
        if (l.Item(i)->sCaption == pszAdresse)
            return i;
    return -1;
}

// Three rounds with one object: cancel, a changed choice, and OK without a change. What one round
// leaves is the starting point of the next.
TEST_F(TVerbindungenTest, LinkDialogLinksAndUnlinksWhatTheUserChose)
{
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    ASSERT_TRUE(Drop(nSub123, pObjekt));
    auto* pIntern = pInstanz->CreateInternGrpAdr(5, "Intern", false, false);
    auto* pByteGruppe = pInstanz->CreateInternGrpAdr(6, "Byte", false, false);
    // Size code 7 stands for 1 byte here, and the object has code 0. The group must therefore not
    // be offered in the left list.
    pByteGruppe->SetGroupTyp(7);

    const std::int32_t nSub126 = pDb->GetOrCreateGroupAddress(nProjekt, 1, 2, 6, "Flur");
    ASSERT_NE(nSub126, 0);

    // Cancel after moving leaves the links. Equal names keep their order in both directions.
    std::string sLinks, sRechts;
    std::vector<std::string> lstNamen;
    Spiele(Dialogs, [&](KavConfig::TDlgSelGrpAddr& Dlg) {
        sLinks = Liste(Dlg.Source());
        sRechts = Liste(Dlg.Dest());
        // The first click on the column sorts by name upwards, the second downwards.
        for (int i = 0; i < 2; ++i)
        {
            Dlg.ListColumnClick(Dlg.Source(), 1);
            lstNamen.push_back(Liste(Dlg.Source()));
        }
        Dlg.btnIncludeAllClick();
        return KavConfig::TDlgSelGrpAddr::mrAbort;
    });
    EXPECT_FALSE(SendMessage(Main.GetHandle(), NobexBasic::WM_USER_OPENDLGGRPADRTOOBJECT, 0, reinterpret_cast<LPARAM>(pObjekt)));
    EXPECT_EQ(Links(pObjekt), std::vector<long>{nSub123});
    EXPECT_EQ(sLinks, Ansi("1/2/4 Flur;1/2/5 Küche;1/2/6 Flur;int/5 Intern;").str())
        << "a group of another size is not offered";
    EXPECT_EQ(sRechts, "1/2/3 Bad;");
    // Downwards is not just the first row of names read backwards: 1/2/4 stays ahead of 1/2/6 both
    // times because they share the name "Flur".
    EXPECT_EQ(lstNamen, (std::vector<std::string>{Ansi("1/2/4 Flur;1/2/6 Flur;int/5 Intern;1/2/5 Küche;").str(),
                                                  Ansi("1/2/5 Küche;int/5 Intern;1/2/4 Flur;1/2/6 Flur;").str()}));

    Spiele(Dialogs, [](KavConfig::TDlgSelGrpAddr& Dlg) {
        // Takes 1/2/3 away from the object and then gives it 1/2/4 and the internal group 5.
        KavConfig::TDlgSelGrpAddr::Auswaehlen(Dlg.Dest(), 0);
        Dlg.ListDblClick(Dlg.Dest());
        KavConfig::TDlgSelGrpAddr::Auswaehlen(Dlg.Source(), Zeile(Dlg.Source(), "1/2/4"));
        Dlg.btnIncludeClick();
        KavConfig::TDlgSelGrpAddr::Auswaehlen(Dlg.Source(), Zeile(Dlg.Source(), "int/5"));
        Dlg.btnIncludeClick();
        // The internal group typed again is added once more and chosen too: the link takes it once.
        Dlg.edtGrpAddrChange("int/5");
        Dlg.btnSearchAddClick();
        KavConfig::TDlgSelGrpAddr::Auswaehlen(Dlg.Source(), Zeile(Dlg.Source(), "int/5"));
        Dlg.btnIncludeClick();
        const std::string sRechts = Liste(Dlg.Dest());
        // The first and the last occurrence differ, so the row really stands there twice. Without
        // this, the check for a single link further down would prove nothing.
        EXPECT_NE(sRechts.find("int/5"), sRechts.rfind("int/5")) << "twice on the right: " << sRechts;
        return Dlg.PressOk();
    });
    // These answers are queued after the dialog because the question and the name query come up
    // while it is being played. The order of the script has to be the order of appearance.
    TScriptedDialogFace::TAnswer Name = NamensAntwort("");
    Dialogs->Expect(IDYES, "Hinweis", "Die Gruppenadresse [int/5] wurde nicht gefunden!");
    Dialogs->Expect(Name);
    EXPECT_TRUE(pInstanz->OpenDlgGrpAdrToObject(pObjekt));
    EXPECT_EQ(Links(pObjekt), std::vector<long>{nSub124});
    // Two equal rows were chosen but the object holds the group once, so the link step leaves out
    // what is already there.
    EXPECT_EQ(pObjekt->vecInternGrp, std::vector<int>{pIntern->GetHandle()});
    const auto lst = Assoziationen(Id(pObjekt));
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst.front().nSubGroupId, nSub124);

    // OK as the dialog opened keeps the links.
    Dialogs->Expect(IDOK);
    EXPECT_TRUE(pInstanz->OpenDlgGrpAdrToObject(pObjekt));
    EXPECT_EQ(Links(pObjekt), std::vector<long>{nSub124});
}

// Id 0 marks an address that the object knows but the project does not. Such links cannot be in
// ETS2, and the dialog must neither drop them nor try to create them there.
TEST_F(TVerbindungenTest, LinkDialogKeepsLinksWithoutIdUntilTheUserRemovesThem)
{
    using TLink = NobexUlvoEts::TObjektBasis::RecGrpAdrId;
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    ASSERT_TRUE(Drop(nSub123, pObjekt));
    // The words are 0x0A07 for 1/2/7 and 0x0B01 for 1/3/1 (1 * 2048 + 3 * 256 + 1).
    const std::uint16_t w127 = NobexUlvoEts::TGruppenAdresse::Wort(1, 2, 7);
    const std::uint16_t w131 = NobexUlvoEts::TGruppenAdresse::Wort(1, 3, 1);
    const TLink Bad{nSub123, NobexUlvoEts::TGruppenAdresse::Wort(1, 2, 3)};
    // The sending address and a further one are addresses the project lacks.
    pObjekt->ReplaceSubGroupLinks({TLink{0, w127}, Bad, TLink{0, w131}});
    // 1/2/7 stands in front and is therefore the sending address, although it has no id.
    ASSERT_EQ(pObjekt->vecGrpAdrId, (std::vector<TLink>{TLink{0, w127}, Bad, TLink{0, w131}}));

    std::string sRechts;
    Spiele(Dialogs, [&](KavConfig::TDlgSelGrpAddr& Dlg) {
        sRechts = Liste(Dlg.Dest());
        return Dlg.PressOk();
    });
    EXPECT_TRUE(pInstanz->OpenDlgGrpAdrToObject(pObjekt));
    // The dialog sorts by address, so 1/2/3 is shown ahead of the sending 1/2/7. OK must not take
    // the order of the rows for the order of the links.
    EXPECT_EQ(sRechts, "1/2/3 Bad;1/2/7 ;1/3/1 ;") << "shown assigned by their address";
    EXPECT_EQ(pObjekt->vecGrpAdrId, (std::vector<TLink>{TLink{0, w127}, Bad, TLink{0, w131}}))
        << "OK as opened keeps them, the sending one in front";
    // Just 1/2/3 is known to ETS2; the two links without an id made no association.
    EXPECT_EQ(Assoziationen(Id(pObjekt)).size(), 1u);

    // Removing the other one leaves the sending one; removing that makes the group of the project send.
    for (const char* pszAdresse : {"1/3/1", "1/2/7"})
        Spiele(Dialogs, [pszAdresse](KavConfig::TDlgSelGrpAddr& Dlg) {
            // Both plays are queued by the loop and used up by the two openings below: the first
            // removes 1/3/1, the second 1/2/7.
            KavConfig::TDlgSelGrpAddr::Auswaehlen(Dlg.Dest(), Zeile(Dlg.Dest(), pszAdresse));
            Dlg.btnExcludeClick();
            return Dlg.PressOk();
        });
    EXPECT_TRUE(pInstanz->OpenDlgGrpAdrToObject(pObjekt));
    EXPECT_EQ(pObjekt->vecGrpAdrId, (std::vector<TLink>{TLink{0, w127}, Bad}));
    // ETS2's mark on 1/2/3 is cleared by hand. If it is set at the end, the second opening of the
    // dialog must have set it.
    ASSERT_TRUE(pInstanz->GrpAdrSendend(nSub123, Id(pObjekt), false));
    EXPECT_TRUE(pInstanz->OpenDlgGrpAdrToObject(pObjekt));
    // With 1/2/7 gone, 1/2/3 moves up to the front and so becomes the sending address of the
    // model.
    EXPECT_EQ(pObjekt->vecGrpAdrId, std::vector<TLink>{Bad});
    const auto lst = Assoziationen(Id(pObjekt));
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst.front().nSubGroupId, nSub123);
    EXPECT_TRUE(lst.front().bSending) << "ETS2 is told the new sending address";
}

// A link without an id is shown by its address, in the grid and in the rows of the object's groups,
// without asking ETS2 for it (which would end with the box of an unknown group address).
TEST_F(TVerbindungenTest, LinkWithoutIdIsShownByItsAddressWithoutABox)
{
    using TLink = NobexUlvoEts::TObjektBasis::RecGrpAdrId;
    // No box is expected in this test, so asking ETS2 for the unknown id 0 would end in a box
    // without an answer.
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    ASSERT_TRUE(Drop(nSub123, pObjekt));
    auto* pIntern = pInstanz->CreateInternGrpAdr(5, "Intern", false, false);
    ASSERT_NE(pIntern, nullptr);
    ASSERT_TRUE(pInstanz->LinkToInternGroup(pIntern->GetHandle(), pObjekt->GetHandle()));
    pObjekt->ReplaceSubGroupLinks(
        {TLink{0, NobexUlvoEts::TGruppenAdresse::Wort(1, 2, 7)}, TLink{nSub123, NobexUlvoEts::TGruppenAdresse::Wort(1, 2, 3)}});

    TDrawGridSE Grid;
    pObjekt->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    ASSERT_NE(Grid.GetCell(1, 4), nullptr);
    // The sending address comes first and the internal groups stand behind the ETS addresses.
    EXPECT_EQ(Grid.GetCell(1, 4)->sText, "1/2/7 1/2/3 int/5");

    std::list<NobexUlvoEts::RecObjektData> lstIntern;
    EXPECT_TRUE(pInstanz->GetObjektDataFromInternGroup(pIntern, &lstIntern));
    ASSERT_EQ(lstIntern.size(), 1u);
    // The row made for an internal group begins with the internal address, and unlike the grid
    // cell it ends with a blank.
    EXPECT_EQ(lstIntern.front().sGruppenAdressen, "int/5 1/2/7 1/2/3 ");

    pInstanz->LoadGrpAdrAll();
    NobexUlvoEts::TUlvoGrpAdrSub* pGruppe = nullptr;
    // The cast skips entries of the map that are no sub groups; the one wanted is then recognised
    // by its ETS2 id.
    for (const auto& [nId, pKnoten] : pInstanz->GetMidSubGrpMap())
        if (auto* p = dynamic_cast<NobexUlvoEts::TUlvoGrpAdrSub*>(pKnoten.get()); p && p->GetEtsId() == nSub123)
            pGruppe = p;
    ASSERT_NE(pGruppe, nullptr);
    std::list<NobexUlvoEts::RecObjektData> lstGruppe;
    EXPECT_TRUE(pInstanz->GetObjektDataFromSubGroup(pGruppe, &lstGruppe));
    ASSERT_EQ(lstGruppe.size(), 1u);
    EXPECT_EQ(lstGruppe.front().sGruppenAdressen, "1/2/7 1/2/3 int/5 ");
}

// One long play covers sorting, the focus mark and three searches. The results go into lists that
// are compared after the dialog has closed.
TEST_F(TVerbindungenTest, SelectionOffersFittingAddressesSortsSearchesAndCreates)
{
    ASSERT_TRUE(Drop(nSub124, EtsObjekt(3, 1)));   // 1/2/4 takes 1-bit objects now
    ASSERT_TRUE(Drop(nSub125, EtsObjekt(4, 8)));   // 1/2/5 1-byte objects
    TEtsObjekt* pObjekt = EtsObjekt(5, 8);
    std::vector<std::string> lstReihen;
    std::vector<AnsiString> lstSpalten;
    std::vector<std::string> lstFokus;
    std::vector<int> lstZeiger;   // the screen cursor in the unsuitable box and after its search
    // The caption of the item with the focus mark, "-" for none.
    const auto Fokus = [](KavConfig::TDlgSelGrpAddr& Dlg, TListViewModel& l) {
        const int n = Dlg.ItemFocused(l);
        return n < 0 ? std::string("-") : l.Item(n)->sCaption.str();
    };
    Spiele(Dialogs, [&](KavConfig::TDlgSelGrpAddr& Dlg) {
        lstReihen.push_back(Liste(Dlg.Source()));
        // No star before a column is clicked; the first item carries the focus mark.
        lstSpalten = Dlg.Spalten(Dlg.Source());
        lstFokus.push_back(Fokus(Dlg, Dlg.Source()));
        lstFokus.push_back(Fokus(Dlg, Dlg.Dest()));
        // The first entries of lstSpalten are the plain headings; each click then adds the heading
        // of the name column, which has the star for both directions.
        for (int i = 0; i < 2; ++i)
        {
            Dlg.ListColumnClick(Dlg.Source(), 1);
            lstReihen.push_back(Liste(Dlg.Source()));
            lstSpalten.push_back(Dlg.Spalten(Dlg.Source())[1]);
        }
        // Back to sorting by address, so that the rows have a known order again for the searches.
        Dlg.ListColumnClick(Dlg.Source(), 0);
        // In the left list: selected.
        Dlg.edtGrpAddrChange("1.2 3");
        EXPECT_FALSE(Dlg.edtGrpAddrKeyPress('\r'));
        // Dot and blank are accepted as separators in place of the slash, and the search does not
        // rewrite what the user typed.
        EXPECT_EQ(Dlg.EditGrpAddr(), "1.2 3");
        EXPECT_EQ(Dlg.Source().Selected() ? Dlg.Source().Selected()->sCaption : AnsiString(), "1/2/3");
        lstFokus.push_back(Fokus(Dlg, Dlg.Source()));
        EXPECT_TRUE(Dlg.IncludeEnabled());
        // In the right list: not suitable here.
        KavConfig::TDlgSelGrpAddr::Auswaehlen(Dlg.Source(), Zeile(Dlg.Source(), "1/2/5"));
        Dlg.btnIncludeClick();
        lstFokus.push_back(Fokus(Dlg, Dlg.Dest()));
        Dlg.edtGrpAddrChange("1/2/5");
        Dlg.SetEditFocused(false);
        Dlg.btnSearchAddClick();
        lstZeiger.push_back(TCursorHourGlass::GetScreenCursor());
        // Missing: asked, named and created, last in the left list.
        Dlg.edtGrpAddrChange(" 1/2/9 ");
        Dlg.btnSearchAddClick();
        // The group's address was typed with blanks around it but is asked for and listed as
        // "1/2/9". It comes last because new rows are appended.
        lstReihen.push_back(Liste(Dlg.Source()));
        lstFokus.push_back(Fokus(Dlg, Dlg.Source()));
        return Dlg.PressOk();
    });
    // The search runs under the hourglass, its boxes too; it goes with the search.
    TScriptedDialogFace::TAnswer Ungeeignet;
    // Filled by hand because the cursor has to be read while the box is open, and that is what
    // Play allows.
    Ungeeignet.nAnswer = IDOK;
    Ungeeignet.sCaptionPart = "Hinweis";
    Ungeeignet.sTextPart = "Die Gruppenadresse [1/2/5] ist fuer diesen Objekt-Typ nicht geeignet!";
    Ungeeignet.Play = [&](TUserDialogRequest&) {
        lstZeiger.push_back(TCursorHourGlass::GetScreenCursor());
        return IDOK;
    };
    Dialogs->Expect(Ungeeignet);
    Dialogs->Expect(IDYES, "Hinweis", "Die Gruppenadresse [1/2/9] wurde nicht gefunden!\n\nSoll diese angelegt werden?");
    TScriptedDialogFace::TAnswer Name = NamensAntwort("Neu");
    Dialogs->Expect(Name);
    EXPECT_TRUE(pInstanz->OpenDlgGrpAdrToObject(pObjekt));
    // A 1-byte object: 1/2/5 of its size and the free 1/2/3, not 1/2/4.
    EXPECT_EQ(lstReihen, (std::vector<std::string>{Ansi("1/2/3 Bad;1/2/5 Küche;").str(), Ansi("1/2/3 Bad;1/2/5 Küche;").str(),
                                                   Ansi("1/2/5 Küche;1/2/3 Bad;").str(), "1/2/3 Bad;1/2/9 Neu;"}));
    EXPECT_EQ(lstSpalten, (std::vector<AnsiString>{"Adresse", "Name", "Name *", "Name *"}));
    EXPECT_EQ(lstFokus, (std::vector<std::string>{"1/2/3", "-", "1/2/3", "1/2/5", "1/2/9"}));
    // Hourglass while the box is open, default cursor once the search has returned.
    EXPECT_EQ(lstZeiger, (std::vector<int>{TCursorHourGlass::crHourGlass, TCursorHourGlass::crDefault}));
    // The call would create the group if it were not there, so its result alone proves nothing.
    // The instance's map below shows that the dialog had created it.
    const std::int32_t nSub129 = pDb->GetOrCreateGroupAddress(nProjekt, 1, 2, 9, "anders");
    // 1/2/9 was created but left in the left list, so it is not linked.
    EXPECT_EQ(Links(pObjekt), std::vector<long>{nSub125});
    EXPECT_NE(nSub129, 0);
    EXPECT_TRUE(pInstanz->GetMidSubGrpMap().count(nSub129) == 1) << "created through ETS2";
}

// "int/9", Yes and an empty name create the internal group 9 "Neue interne Gruppe", added last to
// the left list and selected; an ETS address that ETS2 refuses to create shows the box with the
// question icon, adds nothing and leaves the edit focused with its text.
TEST_F(TVerbindungenTest, SelectionCreatesAnInternalGroupAndReportsARefusedCreation)
{
    // The dialog is cancelled at the end, which separates two things: creating a group takes
    // effect at once, linking waits for OK.
    TEtsObjekt* pObjekt = EtsObjekt(5, 8);
    const auto Interne = [this](int nNummer) { return KavConfigTest::InterneGruppe(*pInstanz, nNummer); };
    // Group 9 must not exist yet, or the search would find it and not ask.
    ASSERT_EQ(Interne(9), nullptr);
    std::string sNachInt, sNachAbgelehnt, sGewaehlt;
    bool bEditFokus = false;
    AnsiString sEdit;
    Spiele(Dialogs, [&](KavConfig::TDlgSelGrpAddr& Dlg) {
        Dlg.edtGrpAddrChange("int/9");
        Dlg.btnSearchAddClick();
        sNachInt = Liste(Dlg.Source());
        sGewaehlt = Dlg.Source().Selected() != nullptr ? Dlg.Source().Selected()->sCaption.str() : "-";
        EXPECT_EQ(Dlg.Source().Selected(), Dlg.Source().Item(Dlg.Source().Count() - 1));
        // Set up during the play, after the internal group has been made. It stops new sub groups
        // in ETS2, so the next search gets as far as the name and then fails.
        Sql("CREATE TRIGGER keine_neue BEFORE INSERT ON sub_group BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");
        Dlg.SetEditFocused(false);
        Dlg.edtGrpAddrChange("1/2/10");
        Dlg.btnSearchAddClick();
        sNachAbgelehnt = Liste(Dlg.Source());
        bEditFokus = Dlg.EditFocused();
        sEdit = Dlg.EditGrpAddr();
        // 2 is the value of IDCANCEL, so the dialog ends as if cancelled.
        return 2;
    });
    TScriptedDialogFace::TAnswer Name = NamensAntwort("");
    Dialogs->Expect(IDYES, "Hinweis", "Die Gruppenadresse [int/9] wurde nicht gefunden!");
    Dialogs->Expect(Name);
    Dialogs->Expect(IDYES, "Hinweis", "Die Gruppenadresse [1/2/10] wurde nicht gefunden!");
    // The same answer is changed and queued a second time. The entry queued first has to keep its
    // empty text, since the name "Neue interne Gruppe" below depends on it.
    Name.Results["EditText"] = "Abgelehnt";
    Dialogs->Expect(Name);
    Dialogs->Expect(IDOK, "Hinweis", "Gruppenadresse [1/2/10] konnte nicht angelegt werden!");
    EXPECT_FALSE(pInstanz->OpenDlgGrpAdrToObject(pObjekt)) << "Cancel links nothing";

    NobexUlvoEts::TUlvoInternGrpSub* pNeu = Interne(9);
    ASSERT_NE(pNeu, nullptr) << "created in the device";
    EXPECT_EQ(pNeu->GetName(false), AnsiString("Neue interne Gruppe"));
    EXPECT_TRUE(sNachInt.ends_with("int/9 Neue interne Gruppe;")) << sNachInt;
    EXPECT_EQ(sGewaehlt, "int/9");
    EXPECT_EQ(sNachAbgelehnt, sNachInt) << "nothing added";
    EXPECT_TRUE(bEditFokus);
    EXPECT_EQ(sEdit, AnsiString("1/2/10"));
    const auto lst = Dialogs->Shown();
    const auto it = std::find_if(lst.begin(), lst.end(), [](const TUserDialogRequest& r) {
        // Pos counts from 1 and gives 0 when the text is not found.
        return r.sText.Pos("konnte nicht angelegt werden") != 0;
    });
    ASSERT_NE(it, lst.end());
    // Icon and buttons are compared separately through their masks: a question icon, yet only an
    // OK button.
    EXPECT_EQ(it->nFlags & MB_ICONMASK, static_cast<UINT>(MB_ICONQUESTION));
    EXPECT_EQ(it->nFlags & MB_TYPEMASK, static_cast<UINT>(MB_OK));
}

// The limit is already reached when the dialog opens. The buttons are disabled, but a double click
// does not go through them and needs its own check with a box.
TEST_F(TVerbindungenTest, LinkDialogKeepsTheObjectsLimit)
{
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    pObjekt->SetNumberSelectableGrpAdr(1);
    ASSERT_TRUE(Drop(nSub123, pObjekt));
    bool bEin = true, bAlle = true;
    std::string sLinks;
    Spiele(Dialogs, [&](KavConfig::TDlgSelGrpAddr& Dlg) {
        KavConfig::TDlgSelGrpAddr::Auswaehlen(Dlg.Source(), 0);
        // The state of the buttons follows the selection, so the click is reported before they are
        // read.
        Dlg.ListClick();
        bEin = Dlg.IncludeEnabled();
        bAlle = Dlg.IncludeAllEnabled();
        Dlg.ListDblClick(Dlg.Source());
        sLinks = Liste(Dlg.Source());
        return Dlg.PressOk();
    });
    Dialogs->Expect(IDOK, "Achtung", "Die maximale Anzahl an zuweisbaren\nGruppenadressen ist erreicht!");
    EXPECT_TRUE(pInstanz->OpenDlgGrpAdrToObject(pObjekt));
    EXPECT_FALSE(bEin);
    EXPECT_FALSE(bAlle);
    EXPECT_EQ(sLinks, Ansi("1/2/4 Flur;1/2/5 Küche;").str()) << "nothing moved";
    // OK after the refused move leaves the one link that was there.
    EXPECT_EQ(Links(pObjekt), std::vector<long>{nSub123});
}

// --- Names, associations and update flags ------------------------------------------------------

TEST(TNamensBlockTest, FiveLetterNameGivesFiftyNineBytes)
{
    // Two values of the constructor can be found again in the block: the name and 0x01020304.
    TEtsObjekt Objekt(nullptr, 1, 1, "Licht", 0, 0x01020304, 7, 0, 1007, 0, NobexUlvoEts::TEnumEtsObjektArt(0),
                      NobexUlvoEts::TEnumObjectType(1), NobexUlvoEts::TEnumIOTyp(2), 0, 9);
    // Starts as zeros, so the comparison also demands a zero in each byte that is not set below.
    std::vector<std::uint8_t> aErwartet(59, 0);
    aErwartet[0] = 7;
    // The 32-bit value lies with its lowest byte first.
    aErwartet[4] = 0x04, aErwartet[5] = 0x03, aErwartet[6] = 0x02, aErwartet[7] = 0x01;
    aErwartet[24 + 8] = 6;
    const std::string s = "Licht";
    // The name starts at byte 48. "Licht" fills 48 to 52, and 53 to 58 stay zero, which gives the
    // 59 bytes.
    std::copy(s.begin(), s.end(), aErwartet.begin() + 48);
    EXPECT_EQ(KavConfig::TDeviceInstanz::NamensBlock(Objekt), aErwartet);
}

// Every object's name, also after the first (the walk asks for the ETS2 information once).
TEST_F(TVerbindungenTest, NameReachesTheProject)
{
    // Two objects, because a walk that handled just the first one would pass with a single object.
    TEtsObjekt* pLicht = EtsObjekt(3, 1);
    pLicht->SetName("Licht");
    TEtsObjekt* pFlur = EtsObjekt(4, 1);
    pFlur->SetName("Flur");
    EXPECT_TRUE(pInstanz->UpdateAllEtsObjectName());
    for (TEtsObjekt* pObjekt : {pLicht, pFlur})
    {
        // Read back from the database by id, so the check does not rely on what the model believes
        // it has written.
        Ets2::RecDalFilter f;
        f.nId = Id(pObjekt);
        Ets2::RecDeviceObject Rec;
        ASSERT_TRUE(pDb->FindDeviceObject(f, 0, Rec));
        EXPECT_EQ(Rec.sName, pObjekt->GetName(true));
    }
}

TEST_F(TVerbindungenTest, AssociationTableHasTheSendingOneFirstAndReplacesTheLinks)
{
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    // Linked in ETS2 directly, so the model object has no links until the update further down.
    for (std::int32_t nSub : {nSub123, nSub124, nSub125})
        ASSERT_EQ(pDb->LinkObjectToSubGroup(Id(pObjekt), nSub, -1), 1);
    // Index 1 is the second association, 1/2/4. Marking one that is not already in front makes the
    // reordering visible.
    ASSERT_EQ(pDb->SetSubGroupToObjectSendFlag(Assoziationen(Id(pObjekt))[1].nId, true), 1);
    std::list<KavConfig::RecGroupAddress> Tabelle;
    AnsiString sFehler;
    ASSERT_TRUE(pInstanz->GetEtsAssociationTable(Id(pObjekt), Tabelle, sFehler));
    // The marked 1/2/4 moves to the front and the other two keep their order behind it.
    EXPECT_EQ(Tabelle, (std::list<KavConfig::RecGroupAddress>{{nSub124, 0x0A04}, {nSub123, 0x0A03}, {nSub125, 0x0A05}}));

    // A link that ETS2 does not have. The update must replace the list, not add to it, so 4242 has
    // to disappear.
    pObjekt->AddSubGroupLink(4242, 0x1111, false);
    ASSERT_TRUE(pInstanz->UpdateObjectAssociations());
    EXPECT_EQ(Links(pObjekt), (std::vector<long>{nSub124, nSub123, nSub125}));
}

// The compiler's table reads the same associations without touching the objects: every sub group of
// every ETS object once (two objects on one address give one entry), own objects skipped without a box.
TEST_F(TVerbindungenTest, CompilerTableHoldsEverySubGroupOnceAndLeavesTheObjectsAlone)
{
    // Placed ahead of the ETS objects on purpose: the updating form without a map stops at such an
    // object, as the next test shows.
    EigenesObjekt(1000 + 20);
    TEtsObjekt* pLicht = EtsObjekt(3, 1);
    TEtsObjekt* pFlur = EtsObjekt(4, 1);
    for (std::int32_t nSub : {nSub123, nSub124})
        ASSERT_EQ(pDb->LinkObjectToSubGroup(Id(pLicht), nSub, -1), 1);
    // 1/2/4 now hangs on both objects, so four associations have to give three entries.
    ASSERT_EQ(pDb->LinkObjectToSubGroup(Id(pFlur), nSub124, -1), 1);
    ASSERT_EQ(pDb->LinkObjectToSubGroup(Id(pFlur), nSub125, -1), 1);
    // A link unknown to ETS2 serves as a marker: if it is still there afterwards, the call did not
    // touch the object.
    pFlur->AddSubGroupLink(4242, 0x1111, false);

    std::map<std::uint32_t, std::uint16_t> mapAdressen;
    EXPECT_TRUE(pInstanz->UpdateObjectAssociations(mapAdressen));
    EXPECT_EQ(mapAdressen, (std::map<std::uint32_t, std::uint16_t>{{static_cast<std::uint32_t>(nSub123), 0x0A03},
                                                                   {static_cast<std::uint32_t>(nSub124), 0x0A04},
                                                                   {static_cast<std::uint32_t>(nSub125), 0x0A05}}));
    EXPECT_TRUE(Dialogs->Shown().empty()) << "an own object is no error for the compiler";
    EXPECT_EQ(Links(pFlur), (std::vector<long>{4242})) << "the objects keep their links";
    // ETS2 has two associations for this object, yet reading the table did not bring them into the
    // model.
    EXPECT_TRUE(pLicht->vecGrpAdrId.empty());
}

TEST_F(TVerbindungenTest, OwnObjectBeforeTheFirstEtsObjectStopsTheAssociationUpdate)
{
    // Created first so that the walk meets it before the ETS object behind it.
    EigenesObjekt(1000 + 20);
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    ASSERT_EQ(pDb->LinkObjectToSubGroup(Id(pObjekt), nSub123, -1), 1);
    Dialogs->Expect(IDOK, "Pertano", "Beim Laden der Gruppenadressen ist ein Fehler aufgetreten.");
    EXPECT_FALSE(pInstanz->UpdateObjectAssociations());
    EXPECT_TRUE(pObjekt->vecGrpAdrId.empty()) << "objects after the own one keep their links";
    EXPECT_NE(Dialogs->Shown().back().sDetail.Pos("internal objects (type = ncUlvoObjekt)"), 0);
}

// Mended: an association walk that the project ended with an error was taken as the whole list, so
// the compile went on without the associations behind it. The read fails naming the object, and the
// compiler's table with it. Objects whose device object cannot be read at all are named in the box
// before a download or an edit, the first ten of them, the rest counted.
TEST_F(TVerbindungenTest, UnreadableAssociationsAndObjectsFailTheirReads)
{
    // Eleven objects, one more than the box names, so that the counting of the rest is tested as
    // well.
    std::vector<TEtsObjekt*> lstObjekte;
    for (int n = 0; n < 11; ++n)
        lstObjekte.push_back(EtsObjekt(n, 1));
    ASSERT_EQ(pDb->LinkObjectToSubGroup(Id(lstObjekte[0]), nSub123, -1), 1);
    // Without its association table the stand-in fails the walks and the objects' address texts.
    Sql("DROP TABLE association");

    std::list<KavConfig::RecGroupAddress> Tabelle;
    AnsiString sFehler;
    EXPECT_FALSE(pInstanz->GetEtsAssociationTable(Id(lstObjekte[0]), Tabelle, sFehler));
    // A failed read leaves the list empty and the reason in sFehler, so a caller can tell it from
    // an object without associations by the result.
    EXPECT_TRUE(Tabelle.empty());
    EXPECT_EQ(sFehler, "DeviceObjectId " + IntToStr(Id(lstObjekte[0])) + ": DAL_ERR: DalGetSubgroupToObjectData\n");

    std::map<std::uint32_t, std::uint16_t> mapAdressen;
    Dialogs->Expect(IDOK, "Pertano", "Beim Laden der Gruppenadressen ist ein Fehler aufgetreten.");
    EXPECT_FALSE(pInstanz->UpdateObjectAssociations(mapAdressen));
    // The last object is named too. The walk therefore goes on after the first failure and
    // collects a line for each object it cannot read.
    EXPECT_NE(Dialogs->Shown().back().sDetail.Pos("DeviceObjectId " + IntToStr(Id(lstObjekte[10])) +
                                                  ": DAL_ERR: DalGetSubgroupToObjectData\n"),
              0);

    AnsiString sErwartet = Ansi("Gerät: 01.01.005 Panel");
    // Objects 0 to 9 are written out; the eleventh is covered by "1 weiteres Objekt" below.
    for (int n = 0; n < 10; ++n)
        sErwartet += "\nFehler beim Zugriff auf die Ets Datenbank. (DAL_ERR: DalGetDeviceObjectData)\nObjekt Nr.:" +
                     IntToStr(lstObjekte[static_cast<std::size_t>(n)]->GetObjektNummer()) + " " +
                     lstObjekte[static_cast<std::size_t>(n)]->GetName(false);
    sErwartet += Ansi("\n... und 1 weiteres Objekt\n\nDie Datenbank konnte nicht repariert werden.\nBitte löschen "
                      "Sie das Gerät und legen Sie es neu an.");
    // Only the caption is given to the script. The long text is compared as a whole after the
    // call.
    Dialogs->Expect(IDOK, "Fehler");
    EXPECT_FALSE(pInstanz->CheckEtsObjekteVorhanden());
    EXPECT_EQ(Dialogs->Shown().back().sText, sErwartet);
}

TEST_F(TVerbindungenTest, UpdateFlagIsClearedAndTheOthersStay)
{
    TEtsObjekt* pObjekt = EtsObjekt(3, 1);
    ASSERT_TRUE(pObjekt->SetFlags(true, true, false, true, true, false, true));
    pInstanz->ResetAllObjectUpdateFlag();
    // Each variable starts with the opposite of what is expected below, so a flag that GetFlags
    // failed to fill in would be noticed.
    bool bL = false, bS = true, bK = false, bU = false, bA = true, bStatus = true;
    pObjekt->GetFlags(bL, bS, bK, bU, bA, bStatus);
    EXPECT_TRUE(bK);
    EXPECT_TRUE(bL);
    EXPECT_FALSE(bS);
    EXPECT_TRUE(bU);
    EXPECT_FALSE(bA);
    EXPECT_FALSE(bStatus);
    // The row in ETS2 is read as well, since the reset has to reach the project and not just the
    // model object.
    Ets2::RecDalFilter f;
    f.nId = Id(pObjekt);
    Ets2::RecDeviceObject Rec;
    ASSERT_TRUE(pDb->FindDeviceObject(f, 0, Rec));
    EXPECT_EQ(Rec.nUpdateFlag, 0);
    EXPECT_EQ(Rec.nReadFlag, 1);
    EXPECT_EQ(Rec.nWriteFlag, 0);
}

} // namespace
