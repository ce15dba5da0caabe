// Communication objects: the link limit, the sending-address rules, the flag order and the requests
// the objects send to their host (flags, sending address, addresses, drops, grid).
#include <gtest/gtest.h>

#include <memory>

#include "TDrawGridSE.h"
#include "TEtsObjekt.h"
#include "TEtsSubGroup.h"
#include "TScriptedDialogsGTest.h"
#include "TUlvoGrpAdrSub.h"
#include "TUlvoInternGrpSub.h"
#include "TUlvoObjekt.h"
#include "UlvoEtsTestHost.h"

using namespace NobexUlvoEts;
using NobexBasic::tagRecDatenTransport;
using UlvoEtsTest::TDatenStruktur;
using UlvoEtsTest::TFakeHostWindow;

namespace {

using Links = std::vector<TObjektBasis::RecGrpAdrId>;

// The values that the tests find again are 10 and 50 with the handle, which select the data
// record, and 8001, which names the object in the flag and sending-address requests. The object
// works through the host window, so the host has to outlive it.
std::unique_ptr<TEtsObjekt> NeuesEtsObjekt(TFakeHostWindow& Host, int nHandle = 100)
{
    return std::make_unique<TEtsObjekt>(Host.Host(), 10, 50, "Objekt", 7001, 8001, 5, 0, 1005, 1,
                                        T_DB_EnumEtsObjekt::eoaEtsObjekt, T_DB_EnumObjektBasis::eot1Bit,
                                        T_DB_EnumObjektBasis::eioBeide, 3, nHandle);
}

// Starts with all six flags on, so a test that expects a flag off proves that it was really
// cleared. The default handle 110 differs from the 100 of the ETS object, which lets both live on
// one host.
std::unique_ptr<TUlvoObjekt> NeuesEigenesObjekt(TFakeHostWindow& Host, int nHandle = 110)
{
    return std::make_unique<TUlvoObjekt>(Host.Host(), 10, 50, "Eigen", true, true, true, true, true, true, 7, 1007,
                                         0, T_DB_EnumObjektBasis::eot1Bit, 4, nHandle);
}

// --- The link limit --------------------------------------------------------------------------------

struct RecLimit
{
    const char* pszName;
    int nLimit;
    int nSub;
    int nIntern;
    // Whether one more link fits on top of nSub + nIntern. With limit 3, two links leave room (2 <
    // 3), while two and one do not (3 < 3 is false).
    bool bErlaubt;
};

// A refused add shows a warning, so the fixture holds a dialog script next to the host; the rows
// that allow the add script no dialog.
class LinkLimit : public ::testing::TestWithParam<RecLimit>
{
protected:
    TScriptedDialogsGuard Dialogs;
    TFakeHostWindow Host;
};

// Sub-group and internal links count together; a limit of 0 or less is no limit. The check is
// there before any link is made, so a caller can ask before it links in ETS2.
TEST_P(LinkLimit, CheckBeforeAndRefusalOfTheAdd)
{
    const RecLimit& r = GetParam();
    auto pObjekt = NeuesEigenesObjekt(Host);
    // The ids count up from 10 and from 200 and so never meet the 99 and 299 used below. A
    // repeated id would be refused for being a duplicate and would hide what the limit does.
    for (int i = 0; i < r.nSub; ++i)
        ASSERT_TRUE(pObjekt->AddSubGroupLink(10 + i, static_cast<unsigned short>(0x0800 + i), false));
    for (int i = 0; i < r.nIntern; ++i)
        ASSERT_TRUE(pObjekt->AddInternGroupLink(200 + i, false));
    // Set only after the links exist, so the row's limit is judged against a known count and plays
    // no part in building it.
    pObjekt->SetNumberSelectableGrpAdr(r.nLimit);

    // With false the check has to answer without a warning: the expected dialogs are scripted only
    // after this call.
    EXPECT_EQ(pObjekt->CheckAnzahlVerbindungen(false), r.bErlaubt);
    if (!r.bErlaubt)
    {
        // One warning for each refused add, naming the limit.
        Dialogs->Expect(IDOK, "Verbindung Objekt <-> Gruppenadresse", Ansi("höchstens"));
        Dialogs->Expect(IDOK, "Verbindung Objekt <-> Gruppenadresse", Ansi("höchstens"));
    }
    EXPECT_EQ(pObjekt->AddSubGroupLink(99, 0x7000, false), r.bErlaubt);
    // The return value alone is not enough; a refused link must also leave no entry behind.
    EXPECT_EQ(pObjekt->ExistSubGroupId(99), r.bErlaubt);
    if (!r.bErlaubt)
    {
        // The other kind of link meets the same limit. In the row OneTakenBySub a single sub-group
        // link is enough to refuse the internal group. This is the second of the two scripted
        // warnings.
        EXPECT_FALSE(pObjekt->AddInternGroupLink(299, false));
        EXPECT_FALSE(pObjekt->ExistInternGroup(299));
    }
}

// OneTakenBySub and OneTakenByInternal differ only in the kind of the existing link, which shows
// that both kinds use up the same places.
INSTANTIATE_TEST_SUITE_P(Table, LinkLimit,
                         ::testing::Values(RecLimit{"NoLimitMinus1", -1, 6, 2, true},
                                           RecLimit{"NoLimitZero", 0, 3, 0, true},
                                           RecLimit{"OneFree", 1, 0, 0, true},
                                           RecLimit{"OneTakenBySub", 1, 1, 0, false},
                                           RecLimit{"OneTakenByInternal", 1, 0, 1, false},
                                           RecLimit{"ThreeWithTwo", 3, 2, 0, true},
                                           RecLimit{"ThreeWithTwoAndOne", 3, 2, 1, false}),
                         [](const auto& info) { return std::string(info.param.pszName); });

// --- The sending address ---------------------------------------------------------------------------

enum TEnumSchritt
{
    sAdd,
    // Passes true for the sending argument: the new link goes to the front and the former first
    // one is sorted in among the rest.
    sAddSendend,
    sDelete,
    sSetSend,
    sClear
};

// One call on the object. Only the two add steps use wAdresse; deleting and choosing the sender go
// by lId, and clearing uses neither, so the rows fill these with 0.
struct RecSchritt
{
    TEnumSchritt eSchritt;
    long lId;
    unsigned short wAdresse;
};

// A sequence of steps and the complete link list it must leave, with the sending address in front.
struct RecSendeRegel
{
    const char* pszName;
    std::vector<RecSchritt> lstSchritte;
    Links lstErwartet;
};

class SendingAddress : public ::testing::TestWithParam<RecSendeRegel>
{
protected:
    TFakeHostWindow Host;
};

// The first link sends; the others stay ascending by address, whatever the order they came in.
TEST_P(SendingAddress, OrderAfterEachSequence)
{
    auto pObjekt = NeuesEigenesObjekt(Host);
    // The results of the calls are dropped on purpose, because some rows contain a step that is
    // refused or has no effect. What counts is the list at the end.
    for (const RecSchritt& s : GetParam().lstSchritte)
        switch (s.eSchritt)
        {
        case sAdd: pObjekt->AddSubGroupLink(s.lId, s.wAdresse, false); break;
        case sAddSendend: pObjekt->AddSubGroupLink(s.lId, s.wAdresse, true); break;
        case sDelete: pObjekt->DeleteSubGroupLink(s.lId); break;
        case sSetSend: pObjekt->SetGrpAdrSend(s.lId); break;
        case sClear: pObjekt->ClearAllSubGroupLink(); break;
        }
    EXPECT_EQ(pObjekt->vecGrpAdrId, GetParam().lstErwartet);
}

// SetSendMovesOneFrontAndSortsTheFormer, traced: the adds leave 0x0A05 in front, then 0x0801 and
// 0x0903. Choosing id 2 brings 0x0903 to the front, and 0x0A05 goes behind 0x0801. After the
// sender is deleted, the front goes to the lowest address and not to the link added next: id 3
// with 0x0801 comes before id 2.
INSTANTIATE_TEST_SUITE_P(
    Table, SendingAddress,
    ::testing::Values(
        RecSendeRegel{"FirstStaysSendingRestSorted",
                      {{sAdd, 1, 0x0A05}, {sAdd, 2, 0x0903}, {sAdd, 3, 0x0801}},
                      {{1, 0x0A05}, {3, 0x0801}, {2, 0x0903}}},
        RecSendeRegel{"AddedAsSendingGoesFirst",
                      {{sAdd, 1, 0x0A05}, {sAdd, 2, 0x0903}, {sAddSendend, 4, 0x0F00}},
                      {{4, 0x0F00}, {2, 0x0903}, {1, 0x0A05}}},
        RecSendeRegel{"SecondAddOfAnIdIsRefused",
                      {{sAdd, 1, 0x0A05}, {sAdd, 1, 0x0100}},
                      {{1, 0x0A05}}},
        RecSendeRegel{"DeletingTheSendingOneMakesTheLowestSend",
                      {{sAdd, 1, 0x0A05}, {sAdd, 2, 0x0903}, {sAdd, 3, 0x0801}, {sDelete, 1, 0}},
                      {{3, 0x0801}, {2, 0x0903}}},
        RecSendeRegel{"DeletingAnotherKeepsTheSendingOne",
                      {{sAdd, 1, 0x0A05}, {sAdd, 2, 0x0903}, {sAdd, 3, 0x0801}, {sDelete, 3, 0}},
                      {{1, 0x0A05}, {2, 0x0903}}},
        RecSendeRegel{"SetSendMovesOneFrontAndSortsTheFormer",
                      {{sAdd, 1, 0x0A05}, {sAdd, 2, 0x0903}, {sAdd, 3, 0x0801}, {sSetSend, 2, 0}},
                      {{2, 0x0903}, {3, 0x0801}, {1, 0x0A05}}},
        RecSendeRegel{"SetSendOfAnUnknownIdChangesNothing",
                      {{sAdd, 1, 0x0A05}, {sAdd, 2, 0x0903}, {sSetSend, 9, 0}},
                      {{1, 0x0A05}, {2, 0x0903}}},
        RecSendeRegel{"AfterClearTheNextOneSends",
                      {{sAdd, 1, 0x0A05}, {sAdd, 2, 0x0903}, {sClear, 0, 0}, {sAdd, 5, 0x0F00}, {sAdd, 6, 0x0100}},
                      {{5, 0x0F00}, {6, 0x0100}}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// While an internal group sends, every sub-group link is an ordinary one, ordered by address.
TEST(SendingAddressIntern, InternalGroupSendsWhenItCameFirst)
{
    TFakeHostWindow Host;
    auto pObjekt = NeuesEigenesObjekt(Host);
    // Added with false, but as the first link of all it sends anyway.
    pObjekt->AddInternGroupLink(300, false);
    pObjekt->AddSubGroupLink(1, 0x0A05, false);
    pObjekt->AddSubGroupLink(2, 0x0100, false);
    EXPECT_TRUE(pObjekt->IsSendIntern());
    // No sub group sends, so none has a fixed place in front: 0x0100 comes before 0x0A05 although
    // it was added later.
    EXPECT_EQ(pObjekt->vecGrpAdrId, (Links{{2, 0x0100}, {1, 0x0A05}}));
    // Choosing a sub group takes the sending away from the internal group but keeps its link; 300
    // is still in vecInternGrp further down.
    pObjekt->SetGrpAdrSend(1);
    EXPECT_FALSE(pObjekt->IsSendIntern());
    EXPECT_EQ(pObjekt->vecGrpAdrId, (Links{{1, 0x0A05}, {2, 0x0100}}));
    // Adding an internal group as sending takes it back. Id 1 loses its place in front and is
    // sorted in by address again.
    pObjekt->AddInternGroupLink(301, true);
    EXPECT_TRUE(pObjekt->IsSendIntern());
    EXPECT_EQ(pObjekt->vecInternGrp, (std::vector<int>{301, 300}));
    EXPECT_EQ(pObjekt->vecGrpAdrId, (Links{{2, 0x0100}, {1, 0x0A05}}));
    // The sending stays with the internal groups as long as one is left: 300 follows 301.
    pObjekt->DeleteInternGroupLink(301);
    EXPECT_TRUE(pObjekt->IsSendIntern());
    // With the last internal group gone the sub groups take over, and the front of their sorted
    // list, id 2 with 0x0100, becomes the sender.
    pObjekt->DeleteInternGroupLink(300);
    EXPECT_FALSE(pObjekt->IsSendIntern());
    EXPECT_EQ(pObjekt->vecGrpAdrId.front().id, 2);
}

// A conversion or a rebuild puts new links in place of the old: the sending address stays of its
// kind (mended: it was cleared, and an internal group that sent lost the sending to an external
// link, or the other way round).
struct RecErsetzt
{
    const char* pszName;
    bool bInternZuerst;      // the internal group 300 linked before the sub group 1 (0x0A05)
    bool bIntern;            // with an internal group at all
    // The order matters when a sub group sends: the first entry becomes the new sending address
    // and only the rest is sorted.
    Links lstNeu;
    Links lstErwartet;
    bool bSendetIntern;
};

// GoogleTest finds this function through the argument type and prints the row's name for a
// parameter; without it, it would dump the bytes of the struct.
void PrintTo(const RecErsetzt& r, std::ostream* os)
{
    *os << r.pszName;
}

class ReplacedLinks : public ::testing::TestWithParam<RecErsetzt>
{
protected:
    TFakeHostWindow Host;
};

TEST_P(ReplacedLinks, KeepTheKindOfTheSendingAddress)
{
    const RecErsetzt& r = GetParam();
    auto pObjekt = NeuesEigenesObjekt(Host);
    // At most one of the two conditions adds the internal group. Since the first link sends, the
    // order of these calls decides which kind is sending before the replacement.
    if (r.bIntern && r.bInternZuerst)
        pObjekt->AddInternGroupLink(300, false);
    pObjekt->AddSubGroupLink(1, 0x0A05, false);
    if (r.bIntern && !r.bInternZuerst)
        pObjekt->AddInternGroupLink(300, false);
    // Replaces the sub-group links only; the internal group stays linked and, where it sent
    // before, has to go on sending.
    pObjekt->ReplaceSubGroupLinks(r.lstNeu);
    EXPECT_EQ(pObjekt->vecGrpAdrId, r.lstErwartet);
    EXPECT_EQ(pObjekt->IsSendIntern(), r.bSendetIntern);
}

// In the last row the second link of id 7 goes even though its address differs, because the id
// decides. Links with id 0 are told apart by address: the repeated 0x0200 goes and 0x0300 stays.
// With an empty new list there is no external sender left, so the internal group takes over
// although it did not send before.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplacedLinks,
    ::testing::Values(
        RecErsetzt{"InternalSenderSendsOn", true, true, {{7, 0x0A05}, {8, 0x0100}}, {{8, 0x0100}, {7, 0x0A05}}, true},
        RecErsetzt{"ExternalSenderWithAnInternalLinkStaysExternal", false, true, {{7, 0x0A05}, {8, 0x0100}},
                   {{7, 0x0A05}, {8, 0x0100}}, false},
        RecErsetzt{"AnAddressWithoutIdStaysTheSendingOne", false, false, {{0, 0x0A05}, {9, 0x0300}, {8, 0x0100}},
                   {{0, 0x0A05}, {8, 0x0100}, {9, 0x0300}}, false},
        RecErsetzt{"WithoutSubGroupLinksTheInternalOneSends", false, true, {}, {}, true},
        RecErsetzt{"ASecondLinkOfAnIdOrOfAnAddressWithoutIdGoes", false, false,
                   {{7, 0x0A05}, {7, 0x0100}, {0, 0x0200}, {0, 0x0200}, {0, 0x0300}},
                   {{7, 0x0A05}, {0, 0x0200}, {0, 0x0300}}, false}),
    [](const auto& info) { return std::string(info.param.pszName); });

// The limit holds for the new links as for an add: the one beyond it is refused with its warning.
TEST(ReplacedLinksLimit, ALinkBeyondTheLimitIsRefusedWithItsWarning)
{
    TScriptedDialogsGuard Dialogs;
    TFakeHostWindow Host;
    auto pObjekt = NeuesEigenesObjekt(Host);
    pObjekt->AddInternGroupLink(300, false);
    // The internal group already takes one of the two places, so only one new link fits.
    pObjekt->SetNumberSelectableGrpAdr(2);
    Dialogs->Expect(IDOK, "Verbindung Objekt <-> Gruppenadresse", Ansi("höchstens"));
    // The links are taken in the order given, not by address: id 7 gets the last place and id 8 is
    // refused, although 0x0100 is the lower address.
    pObjekt->ReplaceSubGroupLinks({{7, 0x0A05}, {8, 0x0100}});
    EXPECT_EQ(pObjekt->vecGrpAdrId, (Links{{7, 0x0A05}}));
    EXPECT_TRUE(pObjekt->IsSendIntern());
}

// The ETS object tells ETS2 first: reset of the old sending address, then the new one; the model
// changes only when both were answered.
struct RecSendeNachricht
{
    const char* pszName;
    // What the host answers to the reset request; 0 stands for a refusal. nSet does the same for
    // the request that follows.
    LRESULT nReset;
    LRESULT nSet;
    bool bErgebnis;
    long lErsterDanach;
    // How many set requests must arrive: none after a refused reset, because the object then
    // stops.
    int nSets;
};

class EtsSendingAddress : public ::testing::TestWithParam<RecSendeNachricht>
{
};

TEST_P(EtsSendingAddress, ResetOldThenSetNew)
{
    const RecSendeNachricht& r = GetParam();
    TFakeHostWindow Host;
    auto pObjekt = NeuesEtsObjekt(Host);
    pObjekt->AddSubGroupLink(11, 0x0A05, false);
    pObjekt->AddSubGroupLink(12, 0x0801, false);
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> lstGesendet;
    // The handlers are installed after the links were added, so the list holds only what
    // SetGrpAdrSend sends. They record before they answer, so a refused request is counted too.
    Host.SetAntwort(NobexBasic::WM_USER_RESETGRPADRSENDEND, [&](WPARAM w, LPARAM l) {
        lstGesendet.emplace_back(NobexBasic::WM_USER_RESETGRPADRSENDEND, w, l);
        return r.nReset;
    });
    Host.SetAntwort(NobexBasic::WM_USER_SETGRPADRSENDEND, [&](WPARAM w, LPARAM l) {
        lstGesendet.emplace_back(NobexBasic::WM_USER_SETGRPADRSENDEND, w, l);
        return r.nSet;
    });
    // Id 12 is the second link, so this is a real change of sender with an old address to reset.
    EXPECT_EQ(pObjekt->SetGrpAdrSend(12), r.bErgebnis);
    EXPECT_EQ(pObjekt->vecGrpAdrId.front().id, r.lErsterDanach);
    // An ASSERT, because the next line reads the first entry and must not run on an empty list.
    ASSERT_GE(lstGesendet.size(), 1u);
    // wParam carries the id of the sub group that stops sending, lParam the id of the object, 8001
    // from NeuesEtsObjekt.
    EXPECT_EQ(lstGesendet[0], std::make_tuple(NobexBasic::WM_USER_RESETGRPADRSENDEND, WPARAM{11}, LPARAM{8001}));
    ASSERT_EQ(static_cast<int>(lstGesendet.size()), 1 + r.nSets);
    if (r.nSets == 1)
    {
        EXPECT_EQ(lstGesendet[1], std::make_tuple(NobexBasic::WM_USER_SETGRPADRSENDEND, WPARAM{12}, LPARAM{8001}));
    }
}

// In both refused rows id 11 stays in front of the model, whether the object stopped at the first
// request or at the second.
INSTANTIATE_TEST_SUITE_P(Table, EtsSendingAddress,
                         ::testing::Values(RecSendeNachricht{"BothAnswered", 1, 1, true, 12, 1},
                                           RecSendeNachricht{"ResetRefused", 0, 1, false, 11, 0},
                                           RecSendeNachricht{"SetRefused", 1, 0, false, 11, 1}),
                         [](const auto& info) { return std::string(info.param.pszName); });

// A sending address without an id has no association in ETS2: only the new one is set.
TEST(EtsSendingAddressOhneId, OnlyTheNewOneIsSet)
{
    TFakeHostWindow Host;
    auto pObjekt = NeuesEtsObjekt(Host);
    // As the first link it becomes the sending address, although it has no id.
    pObjekt->AddSubGroupLink(0, 0x0A05, false);
    pObjekt->AddSubGroupLink(12, 0x0801, false);
    std::vector<UINT> lstGesendet;
    // The message number is captured by value because each handler outlives its pass through the
    // loop; the list is captured by reference so that both write into the same one.
    for (const UINT nMsg : {NobexBasic::WM_USER_RESETGRPADRSENDEND, NobexBasic::WM_USER_SETGRPADRSENDEND})
        Host.SetAntwort(nMsg, [&lstGesendet, nMsg](WPARAM, LPARAM) {
            lstGesendet.push_back(nMsg);
            return LRESULT{1};
        });
    EXPECT_TRUE(pObjekt->SetGrpAdrSend(12));
    EXPECT_EQ(lstGesendet, (std::vector<UINT>{NobexBasic::WM_USER_SETGRPADRSENDEND}));
    // The former sender stays linked as an ordinary address and only gives up the front.
    EXPECT_EQ(pObjekt->vecGrpAdrId, (Links{{12, 0x0801}, {0, 0x0A05}}));
}

// --- Flags -----------------------------------------------------------------------------------------

struct RecFlag
{
    const char* pszName;
    int nSetIndex;            // argument of SetFlags: communication, read, write, transmit, update, status
    int nGetIndex;            // output of GetFlags: read, write, communication, transmit, update, status
    // Points to the record field that Write must fill for this flag, so one test body serves all
    // the rows.
    bool TDatenStruktur::*pBool;
};

class FlagOrder : public ::testing::TestWithParam<RecFlag>
{
};

// Exactly one flag is on in each run. Two flags swapped on the way in, on the way out or in the
// record then show up as a wrong position, which a test with all flags alike would miss.
TEST_P(FlagOrder, EachFlagGoesToItsOutputAndRecordField)
{
    const RecFlag& r = GetParam();
    TFakeHostWindow Host;
    auto pObjekt = NeuesEigenesObjekt(Host);
    bool ab[6] = {};
    ab[r.nSetIndex] = true;
    ASSERT_TRUE(pObjekt->SetFlags(ab[0], ab[1], ab[2], ab[3], ab[4], ab[5], false));
    bool aus[6];
    pObjekt->GetFlags(aus[0], aus[1], aus[2], aus[3], aus[4], aus[5]);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(aus[i], i == r.nGetIndex) << "GetFlags output " << i;
    // The record is looked up with the same 10, 50 and handle that the object was made with.
    TDatenStruktur* pDatensatz = Host.GetDatenSatz(10, 50, pObjekt->GetHandle());
    pObjekt->Write(*pDatensatz);
    EXPECT_TRUE(pDatensatz->*r.pBool);
    // The bools add up as 0 or 1. A sum of 1, together with the check above, means that none of
    // the other five fields is set.
    const int nGesetzt = pDatensatz->Bool3 + pDatensatz->Bool4 + pDatensatz->Bool5 + pDatensatz->Bool6 +
                         pDatensatz->Bool7 + pDatensatz->Bool8;
    EXPECT_EQ(nGesetzt, 1);
}

// The two orders differ in the first three places: communication goes in at 0 and comes out at 2,
// read goes from 1 to 0 and write from 2 to 1. The last three keep their places.
INSTANTIATE_TEST_SUITE_P(Table, FlagOrder,
                         ::testing::Values(RecFlag{"Communication", 0, 2, &TDatenStruktur::Bool4},
                                           RecFlag{"Read", 1, 0, &TDatenStruktur::Bool5},
                                           RecFlag{"Write", 2, 1, &TDatenStruktur::Bool7},
                                           RecFlag{"Transmit", 3, 3, &TDatenStruktur::Bool6},
                                           RecFlag{"Update", 4, 4, &TDatenStruktur::Bool8},
                                           RecFlag{"Status", 5, 5, &TDatenStruktur::Bool3}),
                         [](const auto& info) { return std::string(info.param.pszName); });

// One flag request, copied into plain values inside the handler, since the message itself carries
// only a pointer to its record.
struct RecFlagAnfrage
{
    WPARAM wParam;
    int nCode;
    int nObjekt;
    int nArt;
    int nWert;
    // Compares all the members, which lets a whole list of requests be checked in one EXPECT_EQ.
    friend bool operator==(const RecFlagAnfrage&, const RecFlagAnfrage&) = default;
};

class FlagRequests : public ::testing::Test
{
protected:
    // Installs one handler for all the tests of the fixture. It looks at fnAntwort on each
    // request, so a test can set or change the answers after the object exists.
    FlagRequests()
    {
        Host.SetAntwort(NobexBasic::WM_USER_OBJEKTFLAG, [this](WPARAM w, LPARAM l) {
            auto* p = reinterpret_cast<tagRecDatenTransport*>(l);
            lstAnfragen.push_back({w, p->bCode, p->nValue(), p->nParam2(), p->nParam3()});
            // An empty std::function would throw when called, so without an answer set by the test
            // each request counts as accepted.
            return fnAntwort ? fnAntwort(p->nParam2()) : LRESULT{1};
        });
    }
    TFakeHostWindow Host;
    std::vector<RecFlagAnfrage> lstAnfragen;
    std::function<LRESULT(int)> fnAntwort;
};

// Setting sends the six kinds in order with wParam 0; a refused flag keeps its old value.
TEST_F(FlagRequests, SetFlagsKeepsOnlyWhatEtsAccepted)
{
    auto pObjekt = NeuesEtsObjekt(Host);
    // Refuses the write flag alone and accepts the other five.
    fnAntwort = [](int nArt) { return nArt == T_DB_EnumObjektBasis::eofSchreiben ? 0 : 1; };
    // One refusal makes the whole call return false, but it does not stop it: the requests for
    // kinds 3 to 5 still follow.
    EXPECT_FALSE(pObjekt->SetFlags(true, true, true, false, true, true, true));
    // Each entry reads wParam, code, object id, kind, value. Kind 3 has value 0 because transmit
    // is the one flag passed as false.
    const std::vector<RecFlagAnfrage> lstErwartet = {
        {0, 0, 8001, 0, 1}, {0, 1, 8001, 1, 1}, {0, 2, 8001, 2, 1},
        {0, 3, 8001, 3, 0}, {0, 4, 8001, 4, 1}, {0, 5, 8001, 5, 1}};
    EXPECT_EQ(lstAnfragen, lstErwartet);
    // Filled in the order of GetFlags, which starts with read and write and has communication
    // third, unlike the arguments of SetFlags.
    bool bL, bS, bK, bU, bA, bSt;
    pObjekt->GetFlags(bL, bS, bK, bU, bA, bSt);
    EXPECT_TRUE(bK);
    EXPECT_TRUE(bL);
    EXPECT_FALSE(bS);
    EXPECT_FALSE(bU);
    EXPECT_TRUE(bA);
    EXPECT_TRUE(bSt);
}

// Reconciling checks the five ETS2 flags (wParam 1) with the own values and takes the other value
// where the check says they differ.
TEST_F(FlagRequests, DatenAbgleichTakesTheOtherValueWhereTheCheckFails)
{
    auto pObjekt = NeuesEtsObjekt(Host);
    ASSERT_TRUE(pObjekt->SetFlags(true, false, true, true, false, false, false));
    // Drops whatever the setup may have sent, so that the list below shows the reconciling alone.
    lstAnfragen.clear();
    // A 0 for the read flag says here that ETS2 holds another value; the remaining flags are
    // reported as equal.
    fnAntwort = [](int nArt) { return nArt == T_DB_EnumObjektBasis::eofLesen ? 0 : 1; };
    EXPECT_TRUE(pObjekt->DatenAbgleich(true, false));
    // The values are the object's own at the time of the check, so read is asked with 0. There is
    // no entry with wParam 0: the object takes over the other value and does not write to ETS2.
    // Kind 5, status, is not among the checks.
    const std::vector<RecFlagAnfrage> lstErwartet = {
        {1, 0, 8001, 0, 1}, {1, 1, 8001, 1, 0}, {1, 2, 8001, 2, 1}, {1, 3, 8001, 3, 1}, {1, 4, 8001, 4, 0}};
    EXPECT_EQ(lstAnfragen, lstErwartet);
    // Read was off before the call and is now on, the opposite of the value the check refused.
    EXPECT_TRUE(pObjekt->GetFlag(T_DB_EnumObjektBasis::eofLesen));
    EXPECT_TRUE(pObjekt->GetFlag(T_DB_EnumObjektBasis::eofKommunikation));
    EXPECT_FALSE(pObjekt->GetFlag(T_DB_EnumObjektBasis::eofAktualisieren));
}

// The own object keeps its flags in the model only.
TEST_F(FlagRequests, OwnObjectSendsNoFlagRequest)
{
    auto pObjekt = NeuesEigenesObjekt(Host);
    // The same last argument true makes the ETS object send its six requests; here the call
    // succeeds without sending one.
    EXPECT_TRUE(pObjekt->SetFlags(false, false, false, false, false, false, true));
    EXPECT_TRUE(pObjekt->DatenAbgleich(true, false));
    EXPECT_TRUE(lstAnfragen.empty());
}

// --- Addresses of the links ------------------------------------------------------------------------

TEST(UpdateAssociatedAddress, RefreshesKnownIdsAndNamesUnknownOnes)
{
    TFakeHostWindow Host;
    // Knows the ids 11 and 13 and writes their address through the pointer in lParam; the 0 for
    // other ids means unknown. Each return names LRESULT because a lambda needs one return type
    // for all its paths.
    Host.SetAntwort(NobexBasic::WM_USER_GETGRPADRNRASZAHL, [](WPARAM w, LPARAM l) {
        if (w == 11)
            *reinterpret_cast<int*>(l) = 0x0100;
        else if (w == 13)
            *reinterpret_cast<int*>(l) = 0x0A05;
        else
            return LRESULT{0};
        return LRESULT{1};
    });
    auto pObjekt = NeuesEtsObjekt(Host);
    pObjekt->AddSubGroupLink(11, 0x0A05, false);
    pObjekt->AddSubGroupLink(12, 0x0801, false);
    pObjekt->AddSubGroupLink(13, 0x0903, false);
    // A link without an id (a sending address whose group the project lacks) is no unknown id.
    pObjekt->AddSubGroupLink(0, 0x0F01, false);
    // Text already in the string must survive, since the messages are appended to it.
    AnsiString sFehler = "vorher\n";
    EXPECT_FALSE(pObjekt->UpdateAssociatedAddress(sFehler));
    // The unknown id 12 makes the call return false, yet 11 and 13 still get their new addresses
    // and 12 keeps its old one. Id 11 stays in front as the sender; the others are ascending.
    EXPECT_EQ(pObjekt->vecGrpAdrId, (Links{{11, 0x0100}, {12, 0x0801}, {13, 0x0A05}, {0, 0x0F01}}));
    EXPECT_EQ(sFehler.Pos("SubGroupId 0 "), 0);
    // Pos counts from 1 and gives 0 when the text is not found, so 1 means that the old text is
    // still at the start.
    EXPECT_EQ(sFehler.Pos("vorher\n"), 1);
    EXPECT_NE(sFehler.Pos("SubGroupId 12"), 0);
    EXPECT_EQ(sFehler.Pos("SubGroupId 11"), 0);
}

// --- Drag and drop ---------------------------------------------------------------------------------

TEST(DragAndDrop, ObjectsAndGroupsAcceptEachOther)
{
    TFakeHostWindow Host;
    auto pEts = NeuesEtsObjekt(Host, 100);
    auto pEigen = NeuesEigenesObjekt(Host, 110);
    // Sub gets a pointer to this group, so the group is declared first and is destroyed after it.
    TEtsSubGroup EtsGruppe(nullptr, 4242, 1, 5, 0x0A05, "Licht");
    TUlvoGrpAdrSub Sub(Host.Host(), 0, 0, "", 1, &EtsGruppe);
    TUlvoInternGrpSub Intern(Host.Host(), 10, 60, "Intern", 7, 120);

    // An object accepts groups and a group accepts objects, in both directions; two of the same
    // side, or no source at all, are refused.
    EXPECT_TRUE(Sub.AllowDrop(pEts.get()));
    EXPECT_TRUE(Sub.AllowDrop(pEigen.get()));
    EXPECT_FALSE(Sub.AllowDrop(&Intern));
    EXPECT_FALSE(Sub.AllowDrop(nullptr));
    EXPECT_TRUE(Intern.AllowDrop(pEts.get()));
    EXPECT_FALSE(Intern.AllowDrop(&Sub));
    EXPECT_TRUE(pEts->AllowDrop(&Sub));
    EXPECT_TRUE(pEts->AllowDrop(&Intern));
    EXPECT_FALSE(pEts->AllowDrop(pEigen.get()));
    EXPECT_FALSE(pEts->AllowDrop(nullptr));

    using N = TFakeHostWindow::TNachricht;
    // It makes no difference which side is dropped on which: wParam names the group and lParam the
    // object's handle. A sub group is named by its ETS id 4242, an internal group by its handle
    // 120.
    Sub.Drop(pEts.get());
    Intern.Drop(pEigen.get());
    pEigen->Drop(&Sub);
    pEts->Drop(&Intern);
    Sub.Drop(&Intern);  // no communication object: nothing
    // The link requests are sent and recorded at once, while the icon updates are posted and
    // arrive only here. That is why all four links stand before the four updates in the expected
    // list.
    Host.Pump();
    // The icon update carries the object's address in wParam, so the expected value is formed from
    // the pointer through an integer type wide enough to hold it.
    const auto Zeiger = [](const void* p) { return static_cast<WPARAM>(reinterpret_cast<std::uintptr_t>(p)); };
    const std::vector<N> lstErwartet = {
        {NobexBasic::WM_USER_LINKTOSUBGROUP, 4242, 100, false},
        {NobexBasic::WM_USER_LINKTOINTERNGROUP, 120, 110, false},
        {NobexBasic::WM_USER_LINKTOSUBGROUP, 4242, 110, false},
        {NobexBasic::WM_USER_LINKTOINTERNGROUP, 120, 100, false},
        {NobexBasic::WM_USER_UPDATEICON, Zeiger(pEts.get()), 0, true},
        {NobexBasic::WM_USER_UPDATEICON, Zeiger(pEigen.get()), 0, true},
        {NobexBasic::WM_USER_UPDATEICON, Zeiger(pEigen.get()), 0, true},
        {NobexBasic::WM_USER_UPDATEICON, Zeiger(pEts.get()), 0, true},
    };
    std::vector<N> lstGesehen;
    // Keeps only the three kinds of message in question, in the order they came, so other traffic
    // on the host does not disturb the comparison.
    for (const N& n : Host.Nachrichten())
        if (n.nMsg == NobexBasic::WM_USER_LINKTOSUBGROUP || n.nMsg == NobexBasic::WM_USER_LINKTOINTERNGROUP ||
            n.nMsg == NobexBasic::WM_USER_UPDATEICON)
            lstGesehen.push_back(n);
    EXPECT_EQ(lstGesehen, lstErwartet);
}

// --- Grid ------------------------------------------------------------------------------------------

class ObjectGrid : public ::testing::Test
{
protected:
    ObjectGrid()
    {
        // Counts all flag requests, but only those that set a flag (wParam 0) get nAntwort. Checks
        // are always confirmed, so a refused change cannot also look like a difference in ETS2.
        Host.SetAntwort(NobexBasic::WM_USER_OBJEKTFLAG, [this](WPARAM w, LPARAM) {
            ++nFlagAnfragen;
            return w == 0 ? nAntwort : LRESULT{1};
        });
        // Supplies the text of id 11 only. For other ids it answers 0, and the object has to form
        // the text from the stored word.
        Host.SetAntwort(NobexBasic::WM_USER_GETGRPADRNR, [](WPARAM w, LPARAM l) {
            if (w != 11)
                return LRESULT{0};
            *reinterpret_cast<AnsiString*>(l) = "1/2/5";
            return LRESULT{1};
        });
    }
    // Finds a row by the id in its value cell, column 1, so the tests do not depend on row
    // positions. Cells may be missing, hence the pointer test; -1 means that no row has the id.
    int ZeileVon(int nRowId)
    {
        for (int r = 0; r < Grid.RowCount(); ++r)
            if (const TCell* p = Grid.GetCell(1, r); p && p->nRowId == nRowId)
                return r;
        return -1;
    }
    TFakeHostWindow Host;
    TDrawGridSE Grid;
    LRESULT nAntwort = 1;
    int nFlagAnfragen = 0;
};

TEST_F(ObjectGrid, RowsFlagsAddressesAndStatusCell)
{
    auto pObjekt = NeuesEtsObjekt(Host);
    TUlvoInternGrpSub Intern(Host.Host(), 10, 60, "Intern", 4097, 120);
    // The object links an internal group by its handle alone, so the host must know the group for
    // its text to appear in the address row.
    Host.Registriere(&Intern);
    pObjekt->AddSubGroupLink(11, 0x0A05, false);
    pObjekt->AddSubGroupLink(12, 0x0801, false);  // unknown to the host: printed from its word
    pObjekt->AddInternGroupLink(120, false);
    pObjekt->BuildInfoWindow(&Grid, nullptr, false, -1, -1);

    const std::vector<std::pair<int, const char*>> lstZeilen = {
        {1, "Name"}, {2, "Objektnummer"}, {3, "Funktion"}, {4, "Objekttyp"}, {5, "Gruppenadressen"},
        {6, "Kommunikation"}, {7, "Lesen"}, {8, "Schreiben"}, {9, "Übertragen"}, {10, "Aktualisieren"},
        {11, "Statusabfrage"}};
    // An ASSERT, because the loop below uses the grid row as an index into lstZeilen.
    ASSERT_EQ(Grid.RowCount(), static_cast<int>(lstZeilen.size()));
    for (int r = 0; r < Grid.RowCount(); ++r)
    {
        ASSERT_NE(Grid.GetCell(0, r), nullptr);
        EXPECT_EQ(Grid.GetCell(0, r)->sText, Ansi(lstZeilen[r].second));
        EXPECT_EQ(Grid.GetCell(1, r)->nRowId, lstZeilen[r].first);
    }
    EXPECT_EQ(Grid.GetCell(1, ZeileVon(4))->sText, "1 Bit");
    const TCell* pAdressen = Grid.GetCell(1, ZeileVon(5));
    EXPECT_EQ(pAdressen->eTyp, TCell::ctEllipsis);
    // Three sources in one cell: the host's text for id 11, the word 0x0801 printed as 1/0/1 for
    // id 12, and the internal group after the sub groups.
    EXPECT_EQ(pAdressen->sText, "1/2/5 1/0/1 int/4097");
    EXPECT_FALSE(Grid.GetCell(1, ZeileVon(6))->bReadOnly);
    // The status cell is locked by default, unlike the communication cell, until
    // EnableCellFlagStatus releases it.
    EXPECT_TRUE(Grid.GetCell(1, ZeileVon(11))->bReadOnly);

    pObjekt->EnableCellFlagStatus(true);
    // The setting is tested on a freshly built grid, so the old rows are cleared before the second
    // build.
    Grid.Reset(2);
    pObjekt->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    EXPECT_FALSE(Grid.GetCell(1, ZeileVon(11))->bReadOnly);
}

// A flag changed in the grid goes to ETS2 first; the record is written only when ETS2 took it.
TEST_F(ObjectGrid, FlagChangeAsksEtsAndWritesTheRecord)
{
    auto pObjekt = NeuesEtsObjekt(Host);
    // Handle 100 is the default of NeuesEtsObjekt, so this is the record that the object itself
    // writes.
    TDatenStruktur* pDatensatz = Host.GetDatenSatz(10, 50, 100);
    pObjekt->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    const int nZeile = ZeileVon(8);  // write flag, off
    Grid.UserSelectCell(1, nZeile);
    Grid.UserSelectComboItem(1);     // "Ein"
    // Only the changed flag is sent, not all six as in SetFlags.
    EXPECT_EQ(nFlagAnfragen, 1);
    EXPECT_TRUE(pObjekt->GetFlag(T_DB_EnumObjektBasis::eofSchreiben));
    EXPECT_TRUE(pDatensatz->Bool7);
    EXPECT_EQ(pDatensatz->Typ, 806);

    // From here on the host refuses each set request, while the write flag is on from the first
    // change.
    nAntwort = 0;
    Grid.Reset(2);
    pObjekt->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    Grid.UserSelectCell(1, ZeileVon(8));
    Grid.UserSelectComboItem(0);     // "Aus", refused by ETS2
    // After the refusal the model and the record both keep the value on, so they still agree with
    // each other.
    EXPECT_TRUE(pObjekt->GetFlag(T_DB_EnumObjektBasis::eofSchreiben));
    EXPECT_TRUE(pDatensatz->Bool7);
    Host.Pump();
    EXPECT_EQ(Host.Anzahl(NobexBasic::WM_USER_AKTUALISIEREANSICHT), 2);
}

TEST_F(ObjectGrid, EllipsisOfTheAddressRowOpensTheLinkDialog)
{
    auto pObjekt = NeuesEigenesObjekt(Host);
    LPARAM lObjekt = 0;
    // Takes the place of the real dialog: it only keeps lParam, which names the object whose links
    // are to be edited.
    Host.SetAntwort(NobexBasic::WM_USER_OPENDLGGRPADRTOOBJECT, [&lObjekt](WPARAM, LPARAM l) {
        lObjekt = l;
        return LRESULT{1};
    });
    pObjekt->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    Grid.UserSelectCell(1, ZeileVon(5));
    Grid.UserClickEllipsis();
    // The message carries the object as an integer, so it is turned back into a pointer to the
    // base class before the comparison.
    EXPECT_EQ(reinterpret_cast<TObjektBasis*>(lObjekt), pObjekt.get());
}

} // namespace
