// The model libraries' scripted sessions on the real device instance: the model objects are driven
// through their property grids as in the model tests, and the requests they send (codes and fields),
// the modify lists the instance makes of them and the refreshes the model posts are compared with
// what the model tests expect of their test host. Sessions: a key's and a rocker's function change,
// the lock behaviour, the rocker status, pair 1 to "Wippe" refused, the controller from "Heizen" to
// "Kühlen", and more rockers than the memory takes.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "KavConfigTestUmgebung.h"
#include "ModulGridBedienung.h"
#include "NobexHostMessages.h"
#include "SysUtils.h"
#include "TBeobachteteInstanz.h"
#include "TDonToMultiTypeObject.h"
#include "TDrawGridSE.h"
#include "TEtsDeviceParam.h"
#include "TEtsObjekt.h"
#include "TModulTestHost.h"
#include "TReglerFunktion.h"
#include "TReglerStellgroessenStatusAusgabe.h"
#include "TTastsensorFunktion.h"
#include "TTsBetaetigung.h"
#include "TTsSperrverhalten.h"
#include "TTsTaste.h"
#include "TTsWippe.h"
#include "TTsWippeStatus.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;
using NobexBasic::tagRecModifyE2iData;
using NobexModulTs::T_DB_EnumTsBetaetigung;
using NobexModulTs::T_DB_EnumTsSperrverhalten;

const char* const ncFrageAssoziationen = "Dieser Vorgang wird Assoziationen l\xF6schen.\nFortfahren?";
const char* const ncKnapp = "Nicht gen\xFCgend System-Resourcen vorhanden.";

// One posted message as the model tests look at it.
using TPost = std::tuple<UINT, LPARAM, LPARAM>;

class TModulSitzungTest : public TEts2Test
{
protected:
    void SetUp() override
    {
        TEts2Test::SetUp();
        pGeraet = NeueInstanz<TBeobachteteInstanz>();
        ASSERT_NE(pGeraet, nullptr);
    }

    NobexModulTs::TTsBetaetigung* Betaetigung() const { return Erstes<NobexModulTs::TTsBetaetigung>(6355); }

    std::vector<int> PosIds(int nTyp, int nParent) const
    {
        std::vector<int> lst;
        for (const TDatenStruktur& d : VomTyp(nTyp, nParent))
            lst.push_back(d.Param1);
        std::sort(lst.begin(), lst.end());
        return lst;
    }

    // Starts watching: requests, modify lists and messages so far are forgotten.
    void Beobachte()
    {
        Main.Pump();
        Main.lstNachrichten.clear();
        pGeraet->Vergiss();
    }

    // What the model posted since Beobachte, as its tests filter it: without WM_USER_SETMODIFIED
    // and without what a modify list posts itself (WM_USER_TREESORT (1, 0), WM_USER_UPDATETREENAMES
    // (-1, -1)); the instance's messages sent meanwhile are no posts.
    std::vector<TPost> Posts()
    {
        const std::size_t nGesendet = Main.lstNachrichten.size();
        Main.Pump();
        std::vector<TPost> lst;
        for (std::size_t i = nGesendet; i < Main.lstNachrichten.size(); ++i)
        {
            const auto& n = Main.lstNachrichten[i];
            const bool bVonListe = n.nMsg == NobexBasic::WM_USER_TREESORT ||
                                   (n.nMsg == NobexBasic::WM_USER_UPDATETREENAMES && n.wParam == static_cast<WPARAM>(-1));
            if (n.nMsg != NobexBasic::WM_USER_SETMODIFIED && !bVonListe)
                lst.emplace_back(n.nMsg, static_cast<LPARAM>(n.wParam), n.lParam);
        }
        return lst;
    }

    // The object's grid as the project window builds it.
    void Baue(TDataBasis* p)
    {
        Grid.Reset(2);
        p->BuildInfoWindow(&Grid, nullptr, true, -1, -1);
    }

    // The selection of the DON whose rows the owner holds as communication objects: 0 none of them,
    // -1 what it holds is no single selection.
    int Variante(const TDataBasis* pOwner, int nDon) const
    {
        auto* pTabelle = pInstanz->GetDonToMultiTypeObject();
        std::set<int> setDa;
        std::list<tagRecModifyE2iData> lstAlle;
        pTabelle->GetModifyDataList(&lstAlle, pOwner->GetHandle(), static_cast<short>(nDon), 0, false);
        for (const tagRecModifyE2iData& d : lstAlle)
            if (pInstanz->FindObjectByIdentifier(static_cast<std::uint8_t>(d.recObjekt.eIdentifier),
                                                 pOwner->GetHandle()) != nullptr)
                setDa.insert(d.recObjekt.eIdentifier);
        if (setDa.empty())
            return 0;
        for (int v = 1; v <= 32; ++v)
        {
            std::list<tagRecModifyE2iData> lst;
            pTabelle->GetModifyDataList(&lst, pOwner->GetHandle(), static_cast<short>(nDon), v, false);
            std::set<int> setVariante;
            for (const tagRecModifyE2iData& d : lst)
                if (d.recObjekt.fNeu)
                    setVariante.insert(d.recObjekt.eIdentifier);
            if (setVariante == setDa)
                return v;
        }
        return -1;
    }

    // A modify list as the model tests compare it: per row the kind, owner, DON, identifier, type,
    // create flag and names.
    using TListenZeile = std::tuple<int, int, int, int, int, bool, std::string, std::string>;
    static std::vector<TListenZeile> Zeilen(const std::vector<tagRecModifyE2iData>& lst)
    {
        std::vector<TListenZeile> lstZeilen;
        for (const tagRecModifyE2iData& d : lst)
        {
            const auto& o = d.recObjekt;
            lstZeilen.emplace_back(d.bArt, o.nParentHandle, o.wEtsObjektNr, o.eIdentifier, o.eObjektTyp, o.fNeu,
                                   AnsiToUtf8(o.sName), AnsiToUtf8(o.sFunktionsName));
        }
        return lstZeilen;
    }

    // The list the model tests' host makes of a code-3 request.
    std::vector<TListenZeile> ListeDesTestHosts(const TDataBasis* pOwner, int nDon, int nVariante)
    {
        const auto lst = Modell.GetObjectList(pOwner->GetHandle(), nullptr, nDon, nVariante, false);
        return Zeilen(std::vector<tagRecModifyE2iData>(lst.begin(), lst.end()));
    }

    // The code-3 requests logged since Beobachte, with the modify lists that followed them in order.
    void VergleicheCode3MitTestHost(const std::vector<std::tuple<int, int>>& lstErwartet)
    {
        std::vector<std::tuple<int, int>> lstCode3;
        for (const auto& a : pGeraet->lstAnfragen)
            if (a.bCode == 3)
                lstCode3.emplace_back(a.nValue1, a.nValue2);
        ASSERT_EQ(lstCode3, lstErwartet);
        ASSERT_EQ(pGeraet->lstListen.size(), lstCode3.size()) << "one modify list per code 3";
        std::size_t i = 0;
        for (const auto& a : pGeraet->lstAnfragen)
            if (a.bCode == 3)
            {
                SCOPED_TRACE("code 3 for DON " + std::to_string(a.nValue2));
                // Both ask before they carry the list out, so its rows no longer ask.
                for (const tagRecModifyE2iData& d : pGeraet->lstListen[i])
                    EXPECT_FALSE(d.recObjekt.fAbfrage);
                EXPECT_EQ(Zeilen(pGeraet->lstListen[i]), ListeDesTestHosts(a.pObject, a.nValue2, a.nValue1));
                ++i;
            }
    }

    TBeobachteteInstanz* pGeraet = nullptr;
    TDrawGridSE Grid{nullptr};
    ModulTestHost::TModulTestHost Modell; // for its copy of the object table only
};

// --- A key's and a rocker's function change ------------------------------------------------------

struct TWechselFall
{
    const char* pszName;
    bool bWippe;
    int nVon;
    int nNach;
    int nDon;
    std::vector<int> lstCodes;
    std::vector<std::tuple<int, int>> lstCode3; // (selection, DON)
    int nNeuerTyp;
    int nNeueVariante;
};

void PrintTo(const TWechselFall& f, std::ostream* os)
{
    *os << f.pszName;
}

const TWechselFall g_aWechsel[] = {
    {"KeyDimmenToJalousie", false, 2, 3, 100, {54, 3, 1, 3, 0}, {{0, 100}, {3, 100}}, 6361, 3},
    // "Keine Funktion" of a rocker has no objects: no request for the new function's objects.
    {"RockerSchaltenToKeineFunktion", true, 1, 0, 2100, {54, 3, 1, 0}, {{0, 2100}}, 6367, 0},
};

class TFunktionsWechselTest : public TModulSitzungTest, public ::testing::WithParamInterface<TWechselFall>
{
};

TEST_P(TFunktionsWechselTest, ChoiceInTheGridSendsTheModelsStepsAndTheInstanceCarriesThemOut)
{
    const TWechselFall& f = GetParam();
    ASSERT_TRUE(NeuesGeraet(4));
    NobexModulTs::TTsBetaetigung* pBetaetigung = Betaetigung();
    ASSERT_NE(pBetaetigung, nullptr);
    NobexModulTs::TFunktionsContainer* p = nullptr;
    if (f.bWippe)
    {
        pBetaetigung->SetPaar(1, T_DB_EnumTsBetaetigung::ewtfWippe);
        ASSERT_TRUE(pBetaetigung->CallModifyBetaetigung(1, T_DB_EnumTsBetaetigung::ewtfWippe));
        p = pInstanz->GetTsWippe(pBetaetigung, 1);
    }
    else
        p = pInstanz->GetTsTaste(pBetaetigung, 1);
    ASSERT_NE(p, nullptr);
    if (p->GetFunktionsNummer() != f.nVon)
    {
        Baue(p);
        ModulTestHost::Waehle(Grid, 1, f.nVon);
    }
    ASSERT_EQ(p->GetFunktionsNummer(), f.nVon);
    const void* pAlt = p->GetFunktionObjekt();
    Baue(p);
    const int nZeile = ModulTestHost::Zeile(Grid, 1);
    Beobachte();

    ModulTestHost::Waehle(Grid, 1, f.nNach);

    EXPECT_EQ(pGeraet->Codes(), f.lstCodes);
    for (const auto& a : pGeraet->lstAnfragen)
    {
        SCOPED_TRACE("code " + std::to_string(a.bCode));
        EXPECT_EQ(a.pObject, p);
        if (a.bCode == 54)
        {
            ASSERT_EQ(a.lstObjekte.size(), 1u);
            EXPECT_EQ(a.lstObjekte[0].wEtsObjektNr, f.nDon);
            EXPECT_EQ(a.lstObjekte[0].nFunktion, f.nNach == 0 ? -1 : f.nNach);
        }
        else if (a.bCode == 1)
            EXPECT_EQ(a.pData, pAlt);
        else if (a.bCode == 0)
            EXPECT_EQ(a.pData, p->GetFunktionObjekt());
        else if (a.bCode == 3)
        {
            EXPECT_EQ(a.nHandle2, p->GetHandle());
            // Removing asks, creating does not; the companion value is not read.
            EXPECT_EQ(a.nValue4, a.nValue1 == 0 ? 1 : 0);
            EXPECT_EQ(a.nValue3, a.nValue1 == 0 ? 0 : -1000);
        }
    }
    VergleicheCode3MitTestHost(f.lstCode3);
    EXPECT_EQ(Posts(), (std::vector<TPost>{{NobexBasic::WM_USER_ABGLEICHFORMVERW, 1, nZeile},
                                           {NobexBasic::WM_USER_AKTUALISIEREANSICHT, 1, nZeile},
                                           {NobexBasic::WM_USER_UPDATETREENAMES, 0, 0}}));

    ASSERT_NE(p->GetFunktionObjekt(), nullptr);
    EXPECT_EQ(p->GetFunktionObjekt()->GetTyp(), f.nNeuerTyp);
    EXPECT_EQ(p->GetFunktionsNummer(), f.nNach);
    EXPECT_EQ(Variante(p, f.nDon), f.nNeueVariante);
    EXPECT_EQ(pInstanz->GetDatenSatz(p)->Param3, p->GetFunktionObjekt()->GetHandle());
    EXPECT_EQ(pInstanz->GetDatenSatz(p)->Param4, f.nNach);
    EXPECT_EQ(VomTyp(p->GetFunktionObjekt()->GetTyp(), p->GetHandle()).size(), 1u) << "the old function's record is gone";
}

INSTANTIATE_TEST_SUITE_P(, TFunktionsWechselTest, ::testing::ValuesIn(g_aWechsel),
                         [](const auto& info) { return std::string(info.param.pszName); });

// --- Lock behaviour and rocker status --------------------------------------------------------------

// The lock object (DON 1810) comes with "Einzelne Wippe gesperrt"; a linked one is kept when the user
// says No (the behaviour stays), and goes with Yes.
TEST_F(TModulSitzungTest, LockBehaviourKeepsTheLockObjectInStep)
{
    ASSERT_TRUE(NeuesGeraet(4));
    auto* pSperre = Erstes<NobexModulTs::TTsSperrverhalten>(6354);
    ASSERT_NE(pSperre, nullptr);
    EXPECT_EQ(Variante(pSperre, 1810), 0);
    Baue(pSperre);
    const int nZeile = ModulTestHost::Zeile(Grid, 1);
    Beobachte();
    ModulTestHost::Waehle(Grid, 1, T_DB_EnumTsSperrverhalten::esvEinzelneWippe);
    ASSERT_EQ(pGeraet->Codes(), (std::vector<int>{3}));
    const auto& a = pGeraet->lstAnfragen[0];
    EXPECT_EQ((std::vector<int>{a.nValue1, a.nValue2, a.nValue3, a.nValue4}), (std::vector<int>{1, 1810, 1, 1}));
    VergleicheCode3MitTestHost({{1, 1810}});
    EXPECT_EQ(Variante(pSperre, 1810), 1);
    EXPECT_EQ(pInstanz->GetDatenSatz(pSperre)->Param3, 0);
    EXPECT_EQ(Posts(), (std::vector<TPost>{{NobexBasic::WM_USER_ABGLEICHFORMVERW, 1, nZeile},
                                           {NobexBasic::WM_USER_AKTUALISIEREANSICHT, 1, nZeile}}));

    std::list<NobexUlvoEts::TEtsObjekt*> lst;
    pInstanz->GetAllObjektPointer(&lst, pSperre);
    ASSERT_EQ(lst.size(), 1u);
    lst.front()->vecGrpAdrId.push_back({});
    Baue(pSperre);
    Dialogs->Expect(IDNO, "Best\xE4tigen", ncFrageAssoziationen);
    ModulTestHost::Waehle(Grid, 1, T_DB_EnumTsSperrverhalten::esvNichtGesperrt);
    EXPECT_EQ(pSperre->GetSperrverhalten(), T_DB_EnumTsSperrverhalten::esvEinzelneWippe);
    EXPECT_EQ(pInstanz->GetDatenSatz(pSperre)->Param3, 0);
    EXPECT_EQ(Variante(pSperre, 1810), 1);

    Baue(pSperre);
    Dialogs->Expect(IDYES, "Best\xE4tigen", ncFrageAssoziationen);
    ModulTestHost::Waehle(Grid, 1, T_DB_EnumTsSperrverhalten::esvNichtGesperrt);
    EXPECT_EQ(pInstanz->GetDatenSatz(pSperre)->Param3, 2);
    EXPECT_EQ(Variante(pSperre, 1810), 0);
}

struct TStatusFall
{
    int nVon;
    int nNach;
    int nVariante; // sent with the change, and the objects' selection afterwards
};

void PrintTo(const TStatusFall& f, std::ostream* os)
{
    *os << f.nVon << "->" << f.nNach;
}

class TWippeStatusTest : public TModulSitzungTest, public ::testing::WithParamInterface<TStatusFall>
{
};

// The model tests' rows: always on takes the status object away, a status display brings it back.
TEST_P(TWippeStatusTest, ChoiceAsksTheInstanceAndWritesIt)
{
    const TStatusFall& f = GetParam();
    ASSERT_TRUE(NeuesGeraet(4));
    ASSERT_TRUE(pInstanz->ModifyTsBetaetigung(Main.GetHandle(), Betaetigung(), false, 2, 1));
    NobexModulTs::TTsWippe* pWippe = pInstanz->GetTsWippe(Betaetigung(), 1);
    ASSERT_NE(pWippe, nullptr);
    auto* pStatus = Erstes<NobexModulTs::TTsWippeStatus>(6373, pWippe->GetHandle());
    ASSERT_NE(pStatus, nullptr);
    Baue(pStatus);
    ModulTestHost::Waehle(Grid, 0, f.nVon);
    Baue(pStatus);
    const int nZeile = ModulTestHost::Zeile(Grid, 0);
    Beobachte();
    ModulTestHost::Waehle(Grid, 0, f.nNach);
    ASSERT_EQ(pGeraet->Codes(), (std::vector<int>{3}));
    const auto& a = pGeraet->lstAnfragen[0];
    EXPECT_EQ((std::vector<int>{a.nValue1, a.nValue2, a.nValue3, a.nValue4}),
              (std::vector<int>{f.nVariante, 1700, 10, 1}));
    VergleicheCode3MitTestHost({{f.nVariante, 1700}});
    EXPECT_EQ(pInstanz->GetDatenSatz(pStatus)->Param3, f.nNach);
    EXPECT_EQ(Variante(pStatus, 1700), f.nVariante);
    EXPECT_EQ(Posts(), (std::vector<TPost>{{NobexBasic::WM_USER_AKTUALISIEREANSICHT, 1, nZeile}}));
}

INSTANTIATE_TEST_SUITE_P(, TWippeStatusTest,
                         ::testing::Values(TStatusFall{2, 6, 0}, TStatusFall{6, 0, 1}, TStatusFall{0, 4, 1},
                                           TStatusFall{1, 7, 0}, TStatusFall{7, 6, 0}),
                         [](const auto& info) {
                             return "From" + std::to_string(info.param.nVon) + "To" + std::to_string(info.param.nNach);
                         });

// --- Pair 1 to "Wippe" refused ---------------------------------------------------------------------

// The user keeps key 1's linked object: the instance answers code 41 with 0, the actuation shows its
// keys again and its record is as before.
TEST_F(TModulSitzungTest, PairOneToRockerRefusedShowsTheKeysAgain)
{
    ASSERT_TRUE(NeuesGeraet(4));
    NobexModulTs::TTsBetaetigung* pBetaetigung = Betaetigung();
    ASSERT_NE(pBetaetigung, nullptr);
    std::list<NobexUlvoEts::TEtsObjekt*> lst;
    pInstanz->GetAllObjektPointer(&lst, pInstanz->GetTsTaste(pBetaetigung, 1));
    ASSERT_FALSE(lst.empty());
    lst.front()->vecGrpAdrId.push_back({});
    const TDatenStruktur Vorher = *pInstanz->GetDatenSatz(pBetaetigung);
    Baue(pBetaetigung);
    Beobachte();
    Dialogs->Expect(IDNO, "Best\xE4tigen", ncFrageAssoziationen);
    ModulTestHost::Waehle(Grid, 0, T_DB_EnumTsBetaetigung::ewtfWippe);

    ASSERT_FALSE(pGeraet->lstAnfragen.empty());
    const auto& a = pGeraet->lstAnfragen[0];
    EXPECT_EQ((std::vector<int>{a.bCode, a.nValue1, a.nValue2}), (std::vector<int>{41, 1, 2}));
    EXPECT_EQ(pGeraet->Codes(), (std::vector<int>{41})) << "nothing deleted or made";
    EXPECT_EQ(pBetaetigung->GetPaar(1), T_DB_EnumTsBetaetigung::ewtfTasten);
    EXPECT_EQ(*pInstanz->GetDatenSatz(pBetaetigung), Vorher);
    EXPECT_EQ(PosIds(6356, pBetaetigung->GetHandle()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(VomTyp(6366).empty());
    Baue(pBetaetigung);
    EXPECT_EQ(AnsiToUtf8(ModulTestHost::Wertzelle(Grid, 0).sText), "Tasten");
}

// --- Controller: "Heizen" to "Kühlen" --------------------------------------------------------------

// The model test's request order and objects afterwards; the instance answers code 44 itself (the
// outputs in line, the heating message off), after the controller's own requests.
TEST_F(TModulSitzungTest, ControllerFromHeatingToCoolingSwapsTheObjects)
{
    ASSERT_TRUE(NeuesGeraet(4));
    auto* pRegler = Erstes<NobexModulRtr::TReglerFunktion>(6342);
    auto* pAusgabe = Erstes<NobexModulRtr::TReglerStellgroessenStatusAusgabe>(6345);
    ASSERT_NE(pRegler, nullptr);
    ASSERT_NE(pAusgabe, nullptr);
    ASSERT_EQ(Variante(pAusgabe, 3110), 1);
    TDatenStruktur d = *pInstanz->GetDatenSatz(pRegler);
    d.Param4 = 1;
    pRegler->InitFromDB(d);
    Beobachte();

    // Unlike the model test's, the new device links some of the controller's objects internally, so
    // the change asks once before links go.
    std::list<NobexUlvoEts::TEtsObjekt*> lstObjekte;
    pInstanz->GetAllObjektPointer(&lstObjekte, pRegler);
    ASSERT_TRUE(std::any_of(lstObjekte.begin(), lstObjekte.end(),
                            [](const auto* o) { return !o->vecInternGrp.empty() || !o->vecGrpAdrId.empty(); }));
    Dialogs->Expect(IDYES, "Best\xE4tigen", ncFrageAssoziationen);
    ASSERT_TRUE(pRegler->ModifyReglerBetriebsart(true));

    ASSERT_FALSE(pGeraet->lstAnfragen.empty());
    // The output object follows once the controller's objects stand: code 44 after its last request.
    std::vector<int> lstDons;
    int nLetzteRegler = -1, nCode44 = -1, i = 0;
    for (const auto& a : pGeraet->lstAnfragen)
    {
        if (a.bCode == 3 && a.pObject == pRegler)
        {
            lstDons.push_back(a.nValue2);
            nLetzteRegler = i;
        }
        if (a.bCode == 44 && nCode44 < 0)
            nCode44 = i;
        ++i;
    }
    EXPECT_GT(nCode44, nLetzteRegler);
    EXPECT_EQ(lstDons, (std::vector<int>{3150, 3160, 3200, 3170, 3210, 3180, 3220, 3190, 3230, 3090}));
    std::map<int, int> mapVarianten;
    for (int nDon : {3050, 3060, 3080, 3090, 3130, 3140, 3150, 3160, 3170, 3180, 3190, 3200, 3210, 3220, 3230, 3265})
        if (const int n = Variante(pRegler, nDon); n != 0)
            mapVarianten[nDon] = n;
    EXPECT_EQ(mapVarianten, (std::map<int, int>{{3050, 1}, {3060, 1}, {3080, 1}, {3180, 3}, {3265, 1}}));
    EXPECT_EQ(Variante(pAusgabe, 3110), 0);
    EXPECT_FALSE(pInstanz->GetDatenSatz(pAusgabe)->Bool4);
}

// --- More rockers than the memory takes -----------------------------------------------------------

// A plugged-on module, down to one rocker and then asked for four through its grid with room for the
// objects of two more pairs: pairs 2 and 3 come, pair 4 is refused, pair 3 goes again (a third rocker
// is never kept alone), the box says so, and the module shows two rockers. From two rockers under the
// same shortage the module stays at two, without the box.
TEST_F(TModulSitzungTest, FourRockersWithRoomForThreeEndWithTwo)
{
    ASSERT_TRUE(NeuesGeraet(4));
    ASSERT_TRUE(pInstanz->AddData(pInstanz->GetDevice(), 6353));
    auto* pModul = Erstes<NobexModulTs::TTastsensorFunktion>(6353);
    ASSERT_NE(pModul, nullptr);
    auto* pBetaetigung = Erstes<NobexModulTs::TTsBetaetigung>(6355, pModul->GetHandle());
    ASSERT_NE(pBetaetigung, nullptr);
    Baue(pModul);
    Dialogs->Expect(IDYES, "Hinweis", "Der folgende Vorgang entfernt Tasten bzw. Wippen");
    ModulTestHost::Waehle(Grid, 7, 0);
    ASSERT_EQ(PosIds(6356, pBetaetigung->GetHandle()), (std::vector<int>{1, 2}));

    pGeraet->Begrenze(4);
    Baue(pModul);
    Beobachte();
    Dialogs->Expect(IDOK, "Fehler", ncKnapp); // the resource manager's own box, and no second one
    Dialogs->Expect(IDOK, "Hinweis", "Auf Grund unzureichenden Ger\xE4tespeichers konnten nicht alle");
    ModulTestHost::Waehle(Grid, 7, 3);
    ASSERT_FALSE(pGeraet->lstAnfragen.empty());
    EXPECT_EQ((std::vector<int>{pGeraet->lstAnfragen[0].bCode, pGeraet->lstAnfragen[0].nValue1}),
              (std::vector<int>{65, 4}));
    EXPECT_EQ(PosIds(6356, pBetaetigung->GetHandle()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(pBetaetigung->GetAnzahlTasten(), 4);
    EXPECT_EQ(pInstanz->GetDatenSatz(pModul)->Param6, 4) << "the module writes the count the instance reached";
    EXPECT_EQ(Posts(), (std::vector<TPost>{{NobexBasic::WM_USER_ABGLEICHFORMVERW, 1, ModulTestHost::Zeile(Grid, 7)},
                                           {NobexBasic::WM_USER_AKTUALISIEREANSICHT, 1, ModulTestHost::Zeile(Grid, 7)},
                                           {NobexBasic::WM_USER_PREVIEWMESSAGE, 0, 0}}));

    // Two rockers now; room for one more pair only.
    pGeraet->Begrenze(2);
    Baue(pModul);
    Dialogs->Expect(IDOK, "Fehler", ncKnapp); // the resource manager's own box, and no second one
    ModulTestHost::Waehle(Grid, 7, 3);
    EXPECT_EQ(PosIds(6356, pBetaetigung->GetHandle()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(pInstanz->GetDatenSatz(pModul)->Param6, 4);
}

} // namespace
