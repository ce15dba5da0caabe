// The group-address nodes over the groups of the ETS extension library (loaded from the engineering-
// tool stand-in), and the info list they ask the host for.
#include <gtest/gtest.h>

#include "Ets2TestProjekt.h"
#include "TDrawGridSE.h"
#include "TEtsGruppenAdressen.h"
#include "TUlvoGrpAdrMain.h"
#include "TUlvoGrpAdrMiddle.h"
#include "TUlvoGrpAdrSub.h"
#include "TUlvoInternGrpSub.h"
#include "UlvoEtsTestHost.h"

using namespace NobexUlvoEts;
using NobexBasic::tagRecDatenTransport;
using UlvoEtsTest::TFakeHostWindow;

namespace {

class GruppenKnoten : public EtsExtensionTest::Ets2TestProjekt
{
protected:
    TFakeHostWindow Host;
};

// Own numbers for the tree, full words for the addresses; another sub group's word comes through
// the group reader, which loads it when needed.
TEST_F(GruppenKnoten, NumbersWordsAndTexts)
{
    TEtsGruppenAdressen Reader(pLink.get(), nDevice);
    ASSERT_TRUE(Reader.LoadAllMainGroups(nDevice));
    ASSERT_TRUE(Reader.LoadMiddleGroups(nMain1));
    ASSERT_TRUE(Reader.LoadSubGroups(nMiddle12));

    TUlvoGrpAdrMain Main(Host.Host(), 0, 0, "", 1, Reader.FindMainGroup(nMain1));
    TUlvoGrpAdrMiddle Middle(Host.Host(), 0, 0, "", 1, Reader.FindMiddleGroup(nMiddle12));
    TUlvoGrpAdrSub Sub(Host.Host(), 0, 0, "", 1, Reader.FindSubGroup(nSub125));
    EXPECT_EQ(Main.GetTyp(), 5001);
    EXPECT_EQ(Middle.GetTyp(), 5002);
    EXPECT_EQ(Sub.GetTyp(), 5003);
    EXPECT_EQ(Main.GetEtsId(), nMain1);
    EXPECT_EQ(Middle.GetEtsId(), nMiddle12);
    EXPECT_EQ(Sub.GetEtsId(), nSub125);
    EXPECT_EQ(Main.GetGrpAddr(), 1);
    EXPECT_EQ(Middle.GetGrpAddr(), 2);
    EXPECT_EQ(Sub.GetGrpAddr(), 5);
    EXPECT_EQ(Sub.GetKomplettGrpAdr(0), 0x0A05);
    EXPECT_EQ(Sub.GetKomplettGrpAdr(nSub125), 0x0A05);
    EXPECT_EQ(Sub.GetKomplettGrpAdr(nSub37255), 0x1FFF);
    EXPECT_EQ(Sub.GetKomplettGrpAdr(987654), 0xFFFF);
    EXPECT_EQ(Sub.GetKomplettGrpAdrString(0), "1/2/5");
    Reader.bDreiStufig = false;
    EXPECT_EQ(Sub.GetKomplettGrpAdrString(0), "1/517");

    // A node made without a name shows its ETS2 group's name.
    Sub.SetPosId(5);
    EXPECT_EQ(Sub.GetName(false), "Flur");
    EXPECT_EQ(Sub.GetName(true), "[5] Flur");
    EXPECT_EQ(Main.GetName(false), "Licht");
    TUlvoGrpAdrSub Benannt(Host.Host(), 0, 0, "Eigener Name", 1, Reader.FindSubGroup(nSub123));
    EXPECT_EQ(Benannt.GetName(false), "Eigener Name");

    EXPECT_EQ(Sub.GetSubAdrTyp(), -1);
    EXPECT_EQ(Sub.GetIcon(), TUlvoGrpAdrSub::ncIcon);
    Sub.nSubAdrTyp = Reader.FindSubGroup(nSub125)->GetSizeType();
    EXPECT_EQ(Sub.GetSubAdrTyp(), 3);
    EXPECT_EQ(Sub.GetIcon(), TUlvoGrpAdrSub::ncIconBelegt);
}

TEST(GruppenKnotenOhneGruppe, AnswerNone)
{
    TFakeHostWindow Host;
    TUlvoGrpAdrMain Main(Host.Host(), 0, 0, "", 1, nullptr);
    TUlvoGrpAdrMiddle Middle(Host.Host(), 0, 0, "", 1, nullptr);
    TUlvoGrpAdrSub Sub(Host.Host(), 0, 0, "", 1, nullptr);
    for (const TUlvoGrpAdrBasis* p : {static_cast<TUlvoGrpAdrBasis*>(&Main), static_cast<TUlvoGrpAdrBasis*>(&Middle),
                                      static_cast<TUlvoGrpAdrBasis*>(&Sub)})
    {
        EXPECT_EQ(p->GetEtsId(), 0);
        EXPECT_EQ(p->GetGrpAddr(), 0xFFFF);
        EXPECT_EQ(p->GetKomplettGrpAdr(0), 0xFFFF);
        EXPECT_EQ(p->GetKomplettGrpAdrString(0), "");
        EXPECT_EQ(p->GetName(true), "");
    }
    EXPECT_EQ(Main.GetGroup(), nullptr);
}

// The info list: the node asks the host (data-transport code 6 for a sub group, 13 for an internal
// group) and lists the rows it gets.
TEST(GruppenKnotenInfoListe, RowsFromTheHost)
{
    TFakeHostWindow Host;
    std::vector<std::pair<int, int>> lstAnfragen;   // (code, sender handle)
    Host.SetAntwort(NobexBasic::WM_USER_DATENTRANSPORT, [&lstAnfragen](WPARAM, LPARAM l) {
        auto* p = reinterpret_cast<tagRecDatenTransport*>(l);
        lstAnfragen.emplace_back(p->bCode, p->nHandle);
        auto* pZeilen = static_cast<std::list<RecObjektData>*>(p->pData);
        RecObjektData Zeile;
        Zeile.sObjektName = "Taste 1";
        Zeile.nObjektNr = 3;
        Zeile.sGruppenAdressen = "1/2/5 ";
        Zeile.nImageIndex = 41;
        pZeilen->push_back(Zeile);
        return LRESULT{1};
    });
    TEtsSubGroup EtsGruppe(nullptr, 4242, 1, 5, 0x0A05, "Flur");
    TUlvoGrpAdrSub Sub(Host.Host(), 0, 0, "", 1, &EtsGruppe);
    TUlvoInternGrpSub Intern(Host.Host(), 10, 60, "Intern", 7, 120);
    TDrawGridSE Grid;
    TListView Liste;
    Sub.BuildInfoWindow(&Grid, &Liste, false, -1, -1);
    ASSERT_EQ(Liste.Count(), 1);
    EXPECT_EQ(Liste.Item(0)->sCaption, "Taste 1");
    EXPECT_EQ(Liste.Item(0)->nImageIndex, 41);
    EXPECT_EQ(Liste.Item(0)->lstSubItems.front(), "3");
    Intern.BuildInfoWindow(&Grid, &Liste, false, -1, -1);
    EXPECT_EQ(Liste.Count(), 1);
    EXPECT_EQ(lstAnfragen, (std::vector<std::pair<int, int>>{{6, 1}, {13, 120}}));
}

} // namespace
