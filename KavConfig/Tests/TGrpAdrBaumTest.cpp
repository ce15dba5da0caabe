// The group-address tree of a device: the proposal of the next address, the conversion of an address
// into its ETS id, nodes made on demand and new addresses through the stand-in, internal groups.
#include <gtest/gtest.h>

#include "SysUtils.h"

#include <ostream>
#include <set>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "TEts2ProzessTest.h"
#include "TEtsGruppenAdressen.h"
#include "TEtsObjekt.h"
#include "TGrpAdrOrdnerIntern.h"
#include "TUlvoGrpAdrMain.h"
#include "TUlvoGrpAdrMiddle.h"
#include "TUlvoGrpAdrSub.h"
#include "TUlvoInternGrpSub.h"
#include "TUlvoObjekt.h"

namespace {

using namespace KavConfigTest;
using NobexUlvoEts::TUlvoGrpAdrSub;

// An instance whose group map the test fills with sub groups of its own (no engineering tool).
class TInstanzMitGruppen : public KavConfig::TDeviceInstanzKav
{
public:
    using TDeviceInstanzKav::TDeviceInstanzKav;
    // Adds a sub group record and the node that refers to it. The record stays in m_lstGruppen and
    // the node goes into the instance's map under the same id, so the returned pointer is borrowed
    // and valid until the map drops the node.
    TUlvoGrpAdrSub* NeueGruppe(std::uint16_t wAdresse, int nTyp)
    {
        // The list never shrinks, so its size gives a fresh id each time: 100, 101 and so on.
        const long lId = 100 + static_cast<long>(m_lstGruppen.size());
        m_lstGruppen.push_back(std::make_unique<TEtsSubGroup>(nullptr, lId, 1, wAdresse & 0xFF, wAdresse, "G", nTyp));
        auto p = std::make_unique<TUlvoGrpAdrSub>(nullptr, 0, 0, AnsiString(), 1, m_lstGruppen.back().get());
        p->SetSubAdrTyp(nTyp);
        // The raw pointer has to be taken before the move in the next line, which leaves p empty.
        TUlvoGrpAdrSub* pSub = p.get();
        m_mapMidSubGrp[static_cast<int>(lId)] = std::move(p);
        return pSub;
    }
    // The map belongs to the base class and would be destroyed after m_lstGruppen. Clearing it
    // here removes the nodes while the records they point to still exist.
    ~TInstanzMitGruppen() override { m_mapMidSubGrp.clear(); }

private:
    // Owns the records. Holding them by unique_ptr keeps their addresses stable when the vector
    // grows, which the nodes rely on.
    std::vector<std::unique_ptr<TEtsSubGroup>> m_lstGruppen;
};

// Runs the address logic on an instance filled by hand through NeueGruppe, with no group read from
// a project.
class TGruppenSeamTest : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        // The character set file is put into the temporary folder before the instance is built.
        Schreibe(Ordner.Pfad() / "CharSetPertano.nft", Zeichensatz());
        pInstanz = std::make_unique<TInstanzMitGruppen>(&Main, Geraet(4711), &Main.FormVerw);
        Main.pInstanz = pInstanz.get();
    }
    void TearDown() override
    {
        // The main form holds only a plain pointer, so it is cleared before the instance it refers
        // to is destroyed.
        Main.pInstanz = nullptr;
        pInstanz.reset();
    }
    // The order of these members matters: Main is built from Ordner, and the instance gets a
    // pointer to Main. Destruction runs in reverse, so the folder goes last.
    TTempOrdner Ordner;
    TFakeFormMain Main{Ordner};
    std::unique_ptr<TInstanzMitGruppen> pInstanz;
};

// The addresses already taken and the proposal expected for them, with an empty text meaning no
// proposal.
struct TVorschlagFall
{
    const char* sName;
    std::set<std::uint16_t> setBelegt;
    const char* sVorschlag;
};

void PrintTo(const TVorschlagFall& f, std::ostream* os) { *os << f.sName << " -> \"" << f.sVorschlag << "\""; }

// Builds the set of all addresses from wVon to wBis, both included, plus the single address wDazu.
// The counter is wider than 16 bits, so an upper bound of 0xFFFF would still end the loop.
std::set<std::uint16_t> Bereich(std::uint16_t wVon, std::uint16_t wBis, std::uint16_t wDazu)
{
    std::set<std::uint16_t> s{wDazu};
    for (unsigned w = wVon; w <= wBis; ++w)
        s.insert(static_cast<std::uint16_t>(w));
    return s;
}

class TVorschlagTest : public TGruppenSeamTest, public ::testing::WithParamInterface<TVorschlagFall>
{
};

// Starts the flag at the opposite of the expected value, so the test also proves that the call
// sets it.
TEST_P(TVorschlagTest, NextFreeAddress)
{
    for (std::uint16_t w : GetParam().setBelegt)
        pInstanz->NeueGruppe(w, -1);
    bool bDreiStufig = false;
    EXPECT_EQ(pInstanz->GetNextHighestAndFreeGrpAdr(bDreiStufig), AnsiString(GetParam().sVorschlag));
    EXPECT_TRUE(bDreiStufig);
}

// The proposal is normally the highest address plus one: 0x7FFE gives 0x7FFF, printed as 15/7/255.
// When 0x7FFF itself is taken, the lowest free address is used instead, so 1 to 5 taken gives
// 0/0/6. With 1 to 4095 taken as well, the result is empty.
INSTANTIATE_TEST_SUITE_P(Adressen, TVorschlagTest,
                         ::testing::Values(TVorschlagFall{"LeeresProjekt", {}, "0/0/1"},
                                           TVorschlagFall{"Hoechste7FFE", {0x0A03, 0x7FFE}, "15/7/255"},
                                           TVorschlagFall{"Oben7FFFUndEinsBisFuenf", Bereich(1, 5, 0x7FFF), "0/0/6"},
                                           TVorschlagFall{"Oben7FFFUndAllesBis4095", Bereich(1, 0xFFF, 0x7FFF), ""}),
                         [](const auto& info) { return std::string(info.param.sName); });

// 0x0A05 is 1/517 in two levels, so the next address is 1/518. The flag starts as true because
// false is expected here.
TEST_F(TGruppenSeamTest, ProposalInTwoLevels)
{
    Main.DM().nGrpAdrStufen = 2;
    pInstanz->NeueGruppe(0x0A05, -1);
    bool bDreiStufig = true;
    EXPECT_EQ(pInstanz->GetNextHighestAndFreeGrpAdr(bDreiStufig), AnsiString("1/518"));
    EXPECT_FALSE(bDreiStufig);
}

// Describes a request to turn an address into an ETS id. nTypPlusEins is the wanted type shifted
// by one, so 4 matches a group of type 3 and 0 stands for type -1.
struct TKonvertFall
{
    const char* sName;
    int nGruppenTyp;      // size type of the sub group 1/2/3
    std::uint16_t wAdresse;
    int nTypPlusEins;
    bool bOk;
    const char* sMeldung;
};

void PrintTo(const TKonvertFall& f, std::ostream* os) { *os << f.sName; }

class TKonvertTest : public TGruppenSeamTest, public ::testing::WithParamInterface<TKonvertFall>
{
};

// The project holds one group, at 0x0A03, whose type comes from the case. The result has three
// parts, which are checked separately: the return value, the message and the id.
TEST_P(TKonvertTest, AddressIntoEtsId)
{
    TUlvoGrpAdrSub* pGruppe = pInstanz->NeueGruppe(0x0A03, GetParam().nGruppenTyp);
    long lId = 0;
    AnsiString sMeldung;
    EXPECT_EQ(pInstanz->KonvertEtsGAId(lId, static_cast<short>(GetParam().wAdresse), GetParam().nTypPlusEins, sMeldung),
              GetParam().bOk);
    EXPECT_EQ(sMeldung, AnsiString(GetParam().sMeldung));
    // For the missing address 0x0A04 there is no group to compare with, so the id is left
    // unchecked.
    if (GetParam().wAdresse == 0x0A03) {
        EXPECT_EQ(lId, pGruppe->GetEtsId()) << "the id is given with a type that does not fit as well";
    }
}

// A group of type -1 accepts any requested type, while a typed group needs its own type plus one.
// The two failures have different messages: a type conflict names the address found, a missing
// address names the one searched for.
INSTANTIATE_TEST_SUITE_P(
    Adressen, TKonvertTest,
    ::testing::Values(TKonvertFall{"FreieGruppePasstZuJedemTyp", -1, 0x0A03, 9, true, ""},
                      TKonvertFall{"FreieGruppePasstZuTypNull", -1, 0x0A03, 0, true, ""},
                      TKonvertFall{"GleicherTyp", 3, 0x0A03, 4, true, ""},
                      TKonvertFall{"TypNullGegenDrei", 3, 0x0A03, 0, false,
                                   "Gruppenadresse konnte nicht konvertiert werden.\n1/2/3\nDer Typ der Gruppenadresse "
                                   "kann nicht dem Objekt zugewiesen werden."},
                      TKonvertFall{"AdresseFehlt", -1, 0x0A04, 1, false,
                                   "Gruppenadresse nicht gefunden.\nGruppenadresse: 1/2/4"}),
    [](const auto& info) { return std::string(info.param.sName); });

// --- Internal groups ----------------------------------------------------------------------------

class TInterneGruppenTest : public TInstanzTest
{
protected:
    // The base class has to provide pInstanz before the empty device can be loaded into it. A
    // fatal failure in SetUp makes gtest skip the test body.
    void SetUp() override
    {
        TInstanzTest::SetUp();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    }
};

TEST_F(TInterneGruppenTest, NumbersOutOfRangeAreRefusedAndTheNextOneFollowsTheHighest)
{
    EXPECT_EQ(pInstanz->GetNextHighestAndFreeInternGrp(), AnsiString("1"));
    // Zero and 32768 lie just outside the range 1 to 32767. Each refusal shows its own box, so the
    // answer is queued inside the loop.
    for (int nFalsch : {0, -5, 32768})
    {
        Dialogs->Expect(IDOK, "Fehler", "Ung\xFCltige Eingabe.\nBitte geben Sie eine Zahl zwischen 1 und 32767 ein.");
        EXPECT_EQ(pInstanz->CreateInternGrpAdr(nFalsch, "x", false, false), nullptr) << nFalsch;
    }
    for (int n : {1, 2, 7})
        ASSERT_NE(pInstanz->CreateInternGrpAdr(n, "g", false, false), nullptr);
    // After 1, 2 and 7 the proposal is 8: the gap at 3 is not filled.
    EXPECT_EQ(pInstanz->GetNextHighestAndFreeInternGrp(), AnsiString("8"));
}

TEST_F(TInterneGruppenTest, DeletingAGroupWithoutLinksAsksOnceAndRemovesItsRecord)
{
    auto* pGruppe = pInstanz->CreateInternGrpAdr(4, "Licht", false, false);
    // The handle is kept because the group must not be touched once it is deleted, and the later
    // lookups need it.
    const int nHandle = pGruppe->GetHandle();
    Dialogs->Expect(IDNO, "Best\xE4tigen", "Interne Gruppe wirklich l\xF6schen?\n[4] Licht");
    EXPECT_FALSE(pInstanz->DeleteInternGrpAdr(pGruppe, true));
    EXPECT_NE(pInstanz->FindHandle(nHandle), nullptr);
    Dialogs->Expect(IDYES, "Best\xE4tigen", "Interne Gruppe wirklich l\xF6schen?");
    EXPECT_TRUE(pInstanz->DeleteInternGrpAdr(pGruppe, true)) << "no association question without links";
    EXPECT_EQ(pInstanz->FindHandle(nHandle), nullptr);
    // Removing the node is not enough: its data record under the folder of internal groups has to
    // go too.
    EXPECT_EQ(pInstanz->FindDatenSatz(pInstanz->GetGrpAdrOrdnerIntern()->GetSystemHandle(), -1, nHandle), nullptr);
    // Two delete calls were made, but the one answered with No must not tell the tree to remove a
    // node.
    EXPECT_EQ(Main.FormVerw.nDeleteNode, 1);
}

// Covers both ways to link an object to an internal group, by direct call and by window message,
// and then the two questions that stand before deleting a linked group.
TEST_F(TInterneGruppenTest, LinkedGroupIsDeletedOnlyAfterTheAssociationQuestion)
{
    NobexBasic::TDataBasis* pSystem = pInstanz->GetDevice();
    auto* pObjekt = new NobexUlvoEts::TUlvoObjekt(Main.GetHandle(), pSystem->GetSystemHandle(), pSystem->GetHandle(),
                                                  "eigen", true, false, true, true, false, false, 0, 1020, 0,
                                                  NobexUlvoEts::TEnumObjectType(1), 60, 0);
    // Registers the object with the instance, so that the calls below can find it by its handle.
    pInstanz->SetPointer2List(pObjekt);
    ASSERT_TRUE(pInstanz->CreateAndLinkInternGrpAdr(pObjekt, 9, "Neun"));
    // The object stores handles rather than pointers, so the new group is resolved through the
    // instance. at(0) throws if no link was made, instead of reading past the end.
    auto* pGruppe = dynamic_cast<NobexUlvoEts::TUlvoInternGrpSub*>(pInstanz->FindHandle(pObjekt->vecInternGrp.at(0)));
    ASSERT_NE(pGruppe, nullptr);
    EXPECT_EQ(pGruppe->GetGrpAddr(), 9);
    // The object was made with type 1 and the group reports 0: the group counts its size one
    // lower.
    EXPECT_EQ(pGruppe->GetGroupTyp(), 0) << "the group takes the object's size";
    // The drop of an object on an internal group reaches the same link.
    auto* pZweite = pInstanz->CreateInternGrpAdr(10, "Zehn", false, false);
    // The group handle travels in wParam and the object handle in lParam. A result of 1 reports
    // the link as made.
    EXPECT_EQ(SendMessage(Main.GetHandle(), NobexBasic::WM_USER_LINKTOINTERNGROUP, pZweite->GetHandle(),
                          pObjekt->GetHandle()),
              1);
    EXPECT_TRUE(pObjekt->ExistInternGroup(pZweite->GetHandle()));

    // The questions are queued in the order in which they appear. Yes to the first and No to the
    // second must leave the link in place.
    Dialogs->Expect(IDYES, "Best\xE4tigen", "Interne Gruppe wirklich l\xF6schen?");
    Dialogs->Expect(IDNO, "Best\xE4tigen", "Dieser Vorgang wird Assoziationen l\xF6schen.");
    EXPECT_FALSE(pInstanz->DeleteInternGrpAdr(pGruppe, true));
    EXPECT_TRUE(pObjekt->ExistInternGroup(pGruppe->GetHandle()));
    // With false as second argument only the deletion itself is confirmed; the links are then
    // removed without the association question.
    Dialogs->Expect(IDYES, "Best\xE4tigen", "Interne Gruppe wirklich l\xF6schen?");
    const int nHandle = pGruppe->GetHandle();
    EXPECT_TRUE(pInstanz->DeleteInternGrpAdr(pGruppe, false));
    EXPECT_FALSE(pObjekt->ExistInternGroup(nHandle));
    EXPECT_EQ(pInstanz->FindHandle(nHandle), nullptr);
}

// --- The tree through the stand-in in its own process -------------------------------------------

class TGrpAdrBaumTest : public TEts2ProzessTest
{
protected:
    void SetUp() override
    {
        TEts2ProzessTest::SetUp();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    }
    // Counts the nodes of one type. Middle and sub nodes share one map, so its size alone would
    // not tell them apart.
    int Anzahl(int nTyp) const
    {
        int n = 0;
        for (const auto& [nId, p] : pInstanz->GetMidSubGrpMap())
            n += p->GetTyp() == nTyp ? 1 : 0;
        return n;
    }
};

// The tree is read level by level: null loads the main groups, a main node its middle groups, a
// middle node its sub groups. The checks after each step make sure that no deeper level is loaded
// early.
TEST_F(TGrpAdrBaumTest, OpeningMainAndMiddleNodesMakesTheirChildren)
{
    ASSERT_NE(pInstanz->LoadGrpAdr(nullptr), nullptr);
    // Has to be a fatal check, because the next line dereferences begin().
    ASSERT_EQ(pInstanz->GetMainGrpMap().size(), 1u);
    NobexBasic::TDataBasis* pMain = pInstanz->GetMainGrpMap().begin()->second.get();
    EXPECT_EQ(pMain->GetPosId(), 1);
    EXPECT_TRUE(pInstanz->GetMidSubGrpMap().empty()) << "nothing below the main groups is read yet";

    pInstanz->LoadGrpAdr(pMain);
    ASSERT_EQ(Anzahl(NobexUlvoEts::TUlvoGrpAdrMiddle::ncTyp), 1);
    ASSERT_EQ(Anzahl(TUlvoGrpAdrSub::ncTyp), 0);
    NobexBasic::TDataBasis* pMiddle = pInstanz->GetMidSubGrpMap().begin()->second.get();
    EXPECT_EQ(pMiddle->GetPosId(), 2);

    pInstanz->LoadGrpAdr(pMiddle);
    NobexUlvoEts::TUlvoGrpAdrBasis* pKnoten = nullptr;
    // From here on the node is looked up by its ETS id rather than by its place in the map, whose
    // order mixes both types.
    ASSERT_TRUE(pInstanz->GetGrpAdrDataPointer(nSub123, pKnoten));
    EXPECT_EQ(pKnoten->GetPosId(), 3);
    EXPECT_EQ(pKnoten->GetKomplettGrpAdr(0), 0x0A03);
    EXPECT_EQ(dynamic_cast<TUlvoGrpAdrSub*>(pKnoten)->GetSubAdrTyp(), -1);

    // InitNewGrpAdr walks the whole project again, so repeated calls must recognise the nodes that
    // exist and leave the map at the same size.
    const std::size_t nVorher = pInstanz->GetMidSubGrpMap().size();
    pInstanz->InitNewGrpAdr();
    pInstanz->InitNewGrpAdr();
    EXPECT_EQ(pInstanz->GetMidSubGrpMap().size(), nVorher) << "no node is made twice";
    EXPECT_FALSE(pInstanz->GetGrpAdrDataPointer(99999, pKnoten));
}

// The first LoadGrpAdr call is a precondition for creating addresses: the same call that returns
// null before it succeeds afterwards.
TEST_F(TGrpAdrBaumTest, NewAddressIsCreatedInTheProjectWithItsNodes)
{
    EXPECT_EQ(pInstanz->CreateGrpAddr(2, 3, 4, "Neu"), nullptr) << "no reader yet: nothing is created";
    pInstanz->LoadGrpAdr(nullptr);
    EXPECT_EQ(pInstanz->CreateGrpAddr(-1, 3, 4, "Neu"), nullptr);
    TUlvoGrpAdrSub* pSub = pInstanz->CreateGrpAddr(2, 3, 4, "Neu");
    ASSERT_NE(pSub, nullptr);
    // 2 * 2048 + 3 * 256 + 4 = 4868, or 0x1304.
    EXPECT_EQ(pSub->GetKomplettGrpAdr(0), (2 << 11) | (3 << 8) | 4);
    EXPECT_EQ(pSub->GetPosId(), 4);
    EXPECT_EQ(Anzahl(NobexUlvoEts::TUlvoGrpAdrMiddle::ncTyp), 1);
    EXPECT_EQ(pInstanz->GetMainGrpMap().size(), 2u) << "main group 2 is new in the project";
    // Reads the group back from the project's database by its id, which proves that more than the
    // node in memory was made.
    Ets2::RecDalFilter f;
    Ets2::RecSubGroup Rec;
    f.nId = pSub->GetEtsId();
    ASSERT_TRUE(pDb->FindSubGroup(f, 0, Rec));
    EXPECT_EQ(Rec.sName, AnsiString("Neu"));
    // An address the project has already is given as it is.
    EXPECT_EQ(pInstanz->CreateGrpAddr(2, 3, 4, "anders"), pSub);
    // ETS2 refuses 0/0/0: silently null.
    EXPECT_EQ(pInstanz->CreateGrpAddr(0, 0, 0, "x"), nullptr);

    // 2/3/4 is now the highest address in the project, so the proposal is the one after it.
    bool bDreiStufig = false;
    EXPECT_EQ(pInstanz->GetNextHighestAndFreeGrpAdr(bDreiStufig), AnsiString("2/3/5"));
}

// In two levels the middle argument is 0 and the sub number takes eleven bits: 517 = 2 * 256 + 5,
// so 1 * 2048 + 517 is 0x0A05. The node keeps 517 as its position instead of the low byte 5.
TEST_F(TGrpAdrBaumTest, TwoLevelsGiveTheElevenBitPositionAndNoMiddleNodeFromTheInsert)
{
    Main.DM().nGrpAdrStufen = 2;
    pInstanz->LoadGrpAdr(nullptr);
    TUlvoGrpAdrSub* pSub = pInstanz->CreateGrpAddr(1, 0, 517, "Zwei");
    ASSERT_NE(pSub, nullptr);
    EXPECT_EQ(pSub->GetKomplettGrpAdr(0), 0x0A05);
    EXPECT_EQ(pSub->GetPosId(), 517);
    EXPECT_EQ(Anzahl(NobexUlvoEts::TUlvoGrpAdrMiddle::ncTyp), 0);
    pInstanz->InitNewGrpAdr();
    EXPECT_EQ(Anzahl(NobexUlvoEts::TUlvoGrpAdrMiddle::ncTyp), 1) << "the walk of the main groups still makes them";
}

TEST_F(TGrpAdrBaumTest, ObjectLinkedToANewAddress)
{
    auto* pObjekt = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(
        pInstanz->AddEtsObjectByDisplayOrder(1000 + 3, 1, 0, pInstanz->GetDevice(), false, true));
    ASSERT_NE(pObjekt, nullptr);
    // Without this call no address can be created, and the link below would have nothing to refer
    // to.
    pInstanz->LoadGrpAdr(nullptr);
    pInstanz->LinkObjectToGrpAddr(pObjekt, 3, 1, 7, "Flur");
    ASSERT_EQ(pObjekt->vecGrpAdrId.size(), 1u);
    // 3 * 2048 + 1 * 256 + 7 = 6407, the word for 3/1/7.
    EXPECT_EQ(pObjekt->vecGrpAdrId.front().address, (3 << 11) | (1 << 8) | 7);
    // The link has to exist on both sides, in the object's own list and as an association in the
    // project, and both must name the same sub group id.
    const auto lst = Assoziationen(static_cast<std::int32_t>(pObjekt->GetDeviceObjectId()));
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst.front().nSubGroupId, pObjekt->vecGrpAdrId.front().id);
    // Handles the waiting messages first, so that the counts below include them. One link should
    // cause one refresh of the view and one update of the tree names.
    Main.Pump();
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_AKTUALISIEREANSICHT), 1);
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_UPDATETREENAMES), 1);
}

} // namespace
