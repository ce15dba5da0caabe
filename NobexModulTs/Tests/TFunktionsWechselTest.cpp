// Tests of a function change of a key and of a rocker as a whole: the messages it sends and posts, in
// order and with their fields, and what is left when the host refuses the new function and then the
// old one as well.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TEibHandle.h"
#include "TFunktionBasisTestHilfe.h"
#include "TTsTaste.h"
#include "TTsWippe.h"

using namespace TsTest;
using namespace NobexModulTs;

namespace {

constexpr int nBetaetigung = 800; // parent of the keys and rockers

// What the host receives, per request. Zeiger: which object the pointer field names.
enum class TZeiger { Kein, Liste, AlteFunktion, NeueFunktion };

struct TAnfrage
{
    int nCode;
    TZeiger eZeiger;
    int nWert1 = 0; // code 3: variant; code 54: the list's DON number
    int nWert2 = 0; // code 3: DON number; code 54: the list's variant
    int nWert3 = 0; // code 3: companion value
    int nAbfrage = 0;
};

struct TGoldFall
{
    const char* pszName;
    bool bWippe;
    int nNummer; // key or rocker number
    int nVon;
    int nNach;
    std::vector<TAnfrage> lstAnfragen;
    int nNeuerTyp;
    int nDon;
    int nNeueVariante; // of the objects afterwards (0: none)
    const char* pszNeuerName;
};

const TGoldFall g_aGold[] = {
    {"KeyDimmenToJalousie", false, 1, 2, 3,
     {{54, TZeiger::Liste, 100, 3},
      {3, TZeiger::Kein, 0, 100, 0, 1},
      {1, TZeiger::AlteFunktion},
      {3, TZeiger::Kein, 3, 100, -1000, 0},
      {0, TZeiger::NeueFunktion}},
     6361, 100, 3, "Jalousie"},
    // "Keine Funktion" of a rocker has no objects: no request for the new function's objects.
    {"RockerSchaltenToKeineFunktion", true, 1, 1, 0,
     {{54, TZeiger::Liste, 2100, -1},
      {3, TZeiger::Kein, 0, 2100, 0, 1},
      {1, TZeiger::AlteFunktion},
      {0, TZeiger::NeueFunktion}},
     6367, 2100, 0, "Keine Funktion"},
};

void PrintTo(const TGoldFall& f, std::ostream* os)
{
    *os << f.pszName;
}

class TFunktionsWechselTest : public TModulTest
{
protected:
    TFunktionsContainer* Neuer(bool bWippe, int nNummer, int nFunktion)
    {
        TFunktionsContainer* p = nullptr;
        if (bWippe)
            p = Host.Kav().Uebernehme(std::make_unique<TTsWippe>(Host.Host(), nSystem, nBetaetigung,
                                                                 "Wippe " + std::to_string(nNummer), nNummer, 0));
        else
            p = Host.Kav().Uebernehme(std::make_unique<TTsTaste>(Host.Host(), nSystem, nBetaetigung,
                                                                 "Taste " + std::to_string(nNummer), nNummer, 0));
        EXPECT_TRUE(p->CreateFunction(nFunktion));
        Host.Kav().SchreibeDatensatz(p);
        Leeren();
        return p;
    }
    void Baue(TFunktionsContainer* p, int nSpalte = -1, int nZeile = -1)
    {
        Grid.Reset(2);
        p->BuildInfoWindow(&Grid, nullptr, true, nSpalte, nZeile);
    }
    // What the model posted, without WM_USER_SETMODIFIED and without what the test host posts itself
    // after a modify list (WM_USER_TREESORT (1, 0), WM_USER_UPDATETREENAMES (-1, -1)).
    std::vector<KavTestHost::TKavTestHost::TNachricht> VomModell()
    {
        Host.Pump();
        std::vector<KavTestHost::TKavTestHost::TNachricht> lst;
        for (const auto& n : Host.Kav().Nachrichten()) {
            const bool bVomHost = n.nMsg == WM_USER_TREESORT ||
                                  (n.nMsg == WM_USER_UPDATETREENAMES && n.wParam == static_cast<WPARAM>(-1));
            if (n.bGepostet && n.nMsg != WM_USER_SETMODIFIED && !bVomHost)
                lst.push_back(n);
        }
        Host.Kav().ClearNachrichten();
        return lst;
    }
};

class TGoldTest : public TFunktionsWechselTest, public ::testing::WithParamInterface<TGoldFall>
{
};

TEST_P(TGoldTest, ChoiceInTheGridSendsTheStepsInOrderAndRefreshes)
{
    const TGoldFall& f = GetParam();
    TFunktionsContainer* p = Neuer(f.bWippe, f.nNummer, f.nVon);
    const void* pAlt = p->GetFunktionObjekt();
    const int nAltTyp = p->GetFunctionType();
    Baue(p, 1, 1);
    VomModell();
    Leeren();

    WaehleWert(Grid, 1, f.nNach);

    const auto& lstAufrufe = Host.Aufrufe();
    ASSERT_EQ(lstAufrufe.size(), f.lstAnfragen.size()) << ::testing::PrintToString(Host.Codes());
    for (std::size_t i = 0; i < lstAufrufe.size(); ++i) {
        const auto& a = lstAufrufe[i];
        const TAnfrage& e = f.lstAnfragen[i];
        SCOPED_TRACE("request " + std::to_string(i) + ", code " + std::to_string(e.nCode));
        EXPECT_FALSE(a.bDatenTransport);
        EXPECT_EQ(a.bCode, e.nCode);
        EXPECT_EQ(a.pObject, p);
        EXPECT_EQ(a.nHandle, p->GetHandle());
        switch (e.eZeiger) {
        case TZeiger::Liste:
            ASSERT_EQ(a.lstObjekte.size(), 1u);
            EXPECT_EQ(a.lstObjekte[0].wEtsObjektNr, e.nWert1);
            EXPECT_EQ(a.lstObjekte[0].nFunktion, e.nWert2);
            break;
        case TZeiger::AlteFunktion:
            EXPECT_EQ(a.pData, pAlt);
            break;
        case TZeiger::NeueFunktion:
            EXPECT_EQ(a.pData, p->GetFunktionObjekt());
            break;
        case TZeiger::Kein:
            EXPECT_EQ(a.pData, nullptr);
            EXPECT_EQ(a.nHandle2, p->GetHandle());
            // The ask flag in nParam4's low byte and in the flag byte.
            EXPECT_EQ((std::vector<int>{a.nValue1, a.nValue2, a.nValue3, a.nValue4, a.bValue}),
                      (std::vector<int>{e.nWert1, e.nWert2, e.nWert3, e.nAbfrage, e.nAbfrage}));
            break;
        }
    }

    const auto lstPost = VomModell();
    ASSERT_EQ(lstPost.size(), 3u);
    EXPECT_EQ(lstPost[0].nMsg, WM_USER_ABGLEICHFORMVERW);
    EXPECT_EQ(lstPost[1].nMsg, WM_USER_AKTUALISIEREANSICHT);
    EXPECT_EQ(lstPost[2].nMsg, WM_USER_UPDATETREENAMES);
    EXPECT_EQ((std::vector<LPARAM>{static_cast<LPARAM>(lstPost[0].wParam), lstPost[0].lParam,
                                   static_cast<LPARAM>(lstPost[1].wParam), lstPost[1].lParam,
                                   static_cast<LPARAM>(lstPost[2].wParam), lstPost[2].lParam}),
              (std::vector<LPARAM>{1, GridZeile(Grid, 1), 1, GridZeile(Grid, 1), 0, 0}));

    // The new function, its objects and both records; the old function's record is gone.
    TFunktionBasis* pNeu = p->GetFunktionObjekt();
    ASSERT_NE(pNeu, nullptr);
    EXPECT_EQ(pNeu->GetTyp(), f.nNeuerTyp);
    EXPECT_EQ(pNeu->GetName(false), Ansi(f.pszNeuerName));
    EXPECT_EQ(pNeu->GetTastenSeite(), f.bWippe ? -1 : 0);
    EXPECT_EQ(p->GetFunktionsNummer(), f.nNach);
    EXPECT_EQ(p->GetFunktionHandle(), pNeu->GetHandle());
    EXPECT_EQ(Host.VarianteVon(p->GetHandle(), f.nDon), f.nNeueVariante);
    EXPECT_EQ(Host.Kav().AnzahlDatensaetze(nAltTyp), 0);
    const TDatenStruktur* pFunktion = Datensatz(pNeu->GetHandle());
    ASSERT_NE(pFunktion, nullptr);
    EXPECT_EQ(pFunktion->Typ, f.nNeuerTyp);
    EXPECT_EQ(pFunktion->Parent, p->GetHandle());
    const TDatenStruktur* pContainer = Datensatz(p->GetHandle());
    EXPECT_EQ(pContainer->Param3, pNeu->GetHandle());
    EXPECT_EQ(pContainer->Param4, f.nNach);
}

INSTANTIATE_TEST_SUITE_P(, TGoldTest, ::testing::ValuesIn(g_aGold),
                         [](const auto& info) { return std::string(info.param.pszName); });

// --- The old function cannot come back either --------------------------------------------------------

struct TDoppelFall
{
    const char* pszName;
    std::vector<LRESULT> lstAntworten3; // scripted answers to code 3, in order
    std::vector<int> lstCodes;
};

const TDoppelFall g_aDoppel[] = {
    // The new and then the old function object are refused.
    {"RegistrationOfBoth", {}, {54, 3, 1, 3, 0, 3, 0}},
    // The old function is registered again, but its objects are refused: it goes again.
    {"ObjectsOfTheOldFunction", {1, 1, 1, 0}, {54, 3, 1, 3, 0, 3, 0, 3, 3, 1}},
};

void PrintTo(const TDoppelFall& f, std::ostream* os)
{
    *os << f.pszName;
}

class TDoppelTest : public TFunktionsWechselTest, public ::testing::WithParamInterface<TDoppelFall>
{
};

TEST_P(TDoppelTest, KeyIsLeftWithoutFunctionAndTheGridRepairsIt)
{
    const TDoppelFall& f = GetParam();
    TFunktionsContainer* p = Neuer(false, 1, 2);
    const int nHandles = Host.Kav().HandleManager().GetAnzahl();
    for (const LRESULT n : f.lstAntworten3)
        Host.SkriptUserDevice(3, n);
    Host.SkriptUserDevice(0, 0);
    if (f.lstAntworten3.empty())
        Host.SkriptUserDevice(0, 0);

    Baue(p);
    Leeren();
    WaehleWert(Grid, 1, 3);

    EXPECT_EQ(Host.Codes(), f.lstCodes);
    // No function, no objects, and the key's record says so.
    EXPECT_EQ(p->GetFunktionObjekt(), nullptr);
    EXPECT_EQ(p->GetFunktionHandle(), 0);
    EXPECT_EQ(p->GetFunktionsNummer(), -1);
    EXPECT_EQ(Host.VarianteVon(p->GetHandle(), 100), 0);
    EXPECT_EQ(Host.Kav().AnzahlDatensaetze(6360), 0);
    EXPECT_EQ(Host.Kav().AnzahlDatensaetze(6361), 0);
    EXPECT_EQ(Datensatz(p->GetHandle())->Param3, 0);
    EXPECT_EQ(Datensatz(p->GetHandle())->Param4, -1);
    EXPECT_EQ(Host.Kav().HandleManager().GetAnzahl(), nHandles - 1);
    const auto lstPost = VomModell();
    ASSERT_EQ(lstPost.size(), 1u);
    EXPECT_EQ(lstPost[0].nMsg, WM_USER_AKTUALISIEREANSICHT);

    // The rebuilt grid reports the missing function and makes "Keine Funktion".
    Dialogs->Expect(IDOK, "Fehler", "Fehler: Keine gültige Funktionsnummer!"_ansi);
    Dialogs->Expect(IDOK, "Fehler", "Unbekannte Tastenfunktion: -1\nErzeuge TastenfunktionKeine Funktion"_ansi);
    Baue(p);
    EXPECT_EQ(p->GetFunctionType(), 6358);
    EXPECT_EQ(p->GetFunktionsNummer(), 0);
    EXPECT_EQ(Host.VarianteVon(p->GetHandle(), 100), 9);
    // The key's record names the repaired function.
    EXPECT_EQ(Datensatz(p->GetHandle())->Param3, p->GetFunktionHandle());
    EXPECT_EQ(Datensatz(p->GetHandle())->Param4, 0);
}

INSTANTIATE_TEST_SUITE_P(, TDoppelTest, ::testing::ValuesIn(g_aDoppel),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TFunktionsWechselTest, OldFunctionWhoseHandleWasTakenComesBackUnderANewOne)
{
    TFunktionsContainer* p = Neuer(false, 1, 2);
    const int nAlt = p->GetFunktionHandle();
    TDatenStruktur AltVorher = *Datensatz(nAlt);
    // While the old function is away, another object takes its handle.
    Host.SetUserDeviceHandler(1, [&](tagWmUserDevice& a) {
        const LRESULT n = Host.StandardUserDevice(a);
        Host.Kav().HandleManager().SetUsed(nAlt);
        return n;
    });
    Host.SkriptUserDevice(0, 0);

    EXPECT_FALSE(p->CreateFunction(3));

    EXPECT_EQ(Host.Codes(), (std::vector<int>{54, 3, 1, 3, 0, 3, 0, 3}));
    const int nNeu = p->GetFunktionHandle();
    EXPECT_NE(nNeu, nAlt);
    ASSERT_NE(p->GetFunktionObjekt(), nullptr);
    EXPECT_EQ(p->GetFunktionObjekt()->GetHandle(), nNeu);
    EXPECT_EQ(p->GetFunctionType(), 6360);
    EXPECT_EQ(Host.VarianteVon(p->GetHandle(), 100), 2);
    EXPECT_EQ(Datensatz(nAlt), nullptr);
    ASSERT_NE(Datensatz(nNeu), nullptr);
    AltVorher.Handle = nNeu;
    EXPECT_EQ(*Datensatz(nNeu), AltVorher);
    // The key's record names the function under its new handle.
    EXPECT_EQ(Datensatz(p->GetHandle())->Param3, nNeu);
    EXPECT_EQ(Datensatz(p->GetHandle())->Param4, 2);
}

} // namespace
