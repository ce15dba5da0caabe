// Tests of the rocker: its factory, the requests for the function's communication objects, the order
// of a function change and what a refusal at each step leaves behind.

#include <gtest/gtest.h>

#include "SysUtils.h"
#include "TTsWippe.h"
#include "TWippenFunktionReglerBedienung.h"
#include "TWippenFunktionUniversalwertgeber.h"
#include "WippenTestHilfe.h"

namespace WippenTest {
namespace {

using NobexBasic::WM_USER_ABGLEICHFORMVERW;
using NobexBasic::WM_USER_AKTUALISIEREANSICHT;
using NobexBasic::WM_USER_UPDATETREENAMES;
using NobexModulTs::TFunktionBasis;
using NobexModulTs::TTsWippe;

constexpr int ncBetaetigung = 400; // handle of the actuation the rockers hang below

// The tests start from a rocker that is bare (NeueWippe), has a fresh "Schalten" (SchaltWippe) or
// is loaded with an existing function (GeladeneWippe). They then compare what it sent to the host
// with what host and rocker hold afterwards. The codes are 54 for the resource check, 3 for making
// or removing objects, 0 for registering a function and 1 for taking it out.
class Wippe : public TWippenFixture
{
protected:
    TTsWippe* NeueWippe(int nNummer)
    {
        return Neu(std::make_unique<TTsWippe>(Host.Host(), ncSystem, ncBetaetigung, "Wippe " + IntToStr(nNummer),
                                              nNummer, 0));
    }
    // A rocker with "Schalten", its objects and records, as the host makes a new one.
    TTsWippe* SchaltWippe(int nNummer = 1)
    {
        TTsWippe* p = NeueWippe(nNummer);
        EXPECT_TRUE(p->CreateFunction(1));
        Host.Kav().SchreibeDatensatz(p);
        // Drops the calls of the set-up, so that Host.Codes() later lists just what the test
        // itself caused. The records stay.
        Vergiss();
        return p;
    }
    // The function objects the host holds below the rocker.
    std::vector<TFunktionBasis*> Funktionen(const TTsWippe* p) const
    {
        std::vector<TFunktionBasis*> lst;
        // Goes by the host's list and not by the rocker's pointer, so a function left behind or
        // registered twice shows up as a wrong count. Children of other kinds fail the cast and
        // are skipped.
        for (TDataBasis* pKind : Host.Kav().KinderVon(p->GetHandle()))
            if (auto* pFunktion = dynamic_cast<TFunktionBasis*>(pKind))
                lst.push_back(pFunktion);
        return lst;
    }
    // A loaded rocker whose stored function is pFunktion (already below it in the host).
    TTsWippe* GeladeneWippe(TFunktionBasis* pFunktion, int nNummer, int nHandle)
    {
        // nNummer is the function number (Param4); the rocker number is fixed at 1 through Param5.
        // nHandle has to be the parent handle pFunktion was built with (both callers use 700), or
        // Funktionen() would not find the function below the rocker.
        TTsWippe* p = Neu(std::make_unique<TTsWippe>(Host.Host(), ncSystem, ncBetaetigung, "Wippe", 0, nHandle));
        TDatenStruktur d = Satz(6366, "Wippe");
        d.Param3 = pFunktion->GetHandle();
        d.Param4 = nNummer;
        d.Param5 = 1;
        p->InitFromDB(d);
        EXPECT_TRUE(p->DatenAbgleich(false, false));
        Vergiss();
        return p;
    }
};

TEST_F(Wippe, NewFunctionGetsItsObjectsUnderTheRockersDonNumber)
{
    TTsWippe* p = NeueWippe(2);
    ASSERT_TRUE(p->CreateFunction(2));

    EXPECT_EQ(Host.Codes(), (std::vector<int>{54, 3, 0}));
    const auto Check = Host.Aufrufe(54).at(0);
    ASSERT_EQ(Check.lstObjekte.size(), 1u);
    // The object number follows from the rocker number: rocker 2 gives 2200 here, rocker 1 gives
    // 2100 in the tests below.
    EXPECT_EQ(Check.lstObjekte[0].wEtsObjektNr, 2200);
    EXPECT_EQ(Check.lstObjekte[0].nFunktion, 2);
    EXPECT_EQ(Check.pObject, p);
    const auto Anlegen = Host.Aufrufe(3).at(0);
    EXPECT_EQ(Anlegen.nValue1, 2);
    EXPECT_EQ(Anlegen.nValue2, 2200);
    EXPECT_EQ(Anlegen.nValue3, -1000);
    EXPECT_EQ(Anlegen.nValue4, 0);
    // Both handles are the rocker's. The objects hang below the rocker and not below its function,
    // so a function change has to remove and make them with calls of its own.
    EXPECT_EQ(Anlegen.nHandle, p->GetHandle());
    EXPECT_EQ(Anlegen.nHandle2, p->GetHandle());
    EXPECT_EQ(Host.VarianteVon(p->GetHandle(), 2200), 2);

    ASSERT_EQ(Funktionen(p).size(), 1u);
    TFunktionBasis* f = Funktionen(p)[0];
    EXPECT_EQ(f->GetTyp(), 6369);
    EXPECT_EQ(f->GetName(false), "Dimmen");
    EXPECT_EQ(f->GetTastenSeite(), -1); // rockers have no side
    EXPECT_EQ(Datensatz(f)->Param9, 4); // registered with its defaults
    EXPECT_EQ(p->GetFunktionsNummer(), 2);
    EXPECT_EQ(p->GetFunktionHandle(), f->GetHandle());
    EXPECT_EQ(p->GetName(false), "Wippe 2 [Dimmen]");
}

// Number 4 is checked with variant -1, yet the rocker ends up with type 6367 and function number
// 0, so the number passed in and GetFunktionsNummer() differ afterwards.
TEST_F(Wippe, NumberFourIsCheckedAsControllerOperationAndMadeNoFunction)
{
    TTsWippe* p = NeueWippe(1);
    ASSERT_TRUE(p->CreateFunction(4));
    const auto Check = Host.Aufrufe(54).at(0).lstObjekte;
    ASSERT_EQ(Check.size(), 1u);
    EXPECT_EQ(Check[0].nFunktion, -1); // the variant of 6371
    EXPECT_EQ(p->GetFunctionType(), 6367);
    EXPECT_EQ(p->GetFunktionsNummer(), 0);
    EXPECT_EQ(Funktionen(p).at(0)->GetName(false), "Keine Funktion");
    EXPECT_TRUE(Host.Aufrufe(3).empty());
}

// Starts from a rocker with "Schalten" to show that the old function stays. Not even a 54 is sent,
// so these numbers are turned down before the resource check.
TEST_F(Wippe, NumbersWithoutTypeFailSilently)
{
    TTsWippe* p = SchaltWippe();
    for (int nNummer : {-1, 5, 7, 8}) {
        EXPECT_FALSE(p->CreateFunction(nNummer)) << nNummer;
    }
    EXPECT_TRUE(Host.Codes().empty());
    EXPECT_EQ(p->GetFunctionType(), 6368);
}

TEST_F(Wippe, LoadedControllerOperationCanBeReplacedWithoutObjectRemoval)
{
    auto* pRegler = Neu(std::make_unique<NobexModulTs::TWippenFunktionReglerBedienung>(Host.Host(), ncSystem, 700,
                                                                                        "Regler", 0));
    TTsWippe* p = GeladeneWippe(pRegler, 4, 700);
    EXPECT_EQ(p->GetFunctionType(), 6371);
    EXPECT_EQ(p->GetWippenNummer(), 1);

    ASSERT_TRUE(p->CreateFunction(2));
    // A change from "Schalten" begins with 54, 3, 1 because its objects go first. Type 6371 has
    // none to remove, so the 1 follows the check directly and the single 3 belongs to "Dimmen".
    EXPECT_EQ(Host.Codes(), (std::vector<int>{54, 1, 3, 0}));
    ASSERT_EQ(Host.Aufrufe(3).size(), 1u);
    EXPECT_EQ(Host.Aufrufe(3)[0].nValue1, 2); // only the new objects
    EXPECT_EQ(p->GetFunctionType(), 6369);
}

TEST_F(Wippe, LoadedUniversalValueTransmitterCannotBeReplaced)
{
    auto* pUniversal = Neu(std::make_unique<NobexModulTs::TWippenFunktionUniversalwertgeber>(
        Host.Host(), ncSystem, 700, "Universal", 0));
    TTsWippe* p = GeladeneWippe(pUniversal, 1, 700);
    Dialogs->Expect(IDOK, "Fehler", "unbekannte Funktion");
    EXPECT_FALSE(p->CreateFunction(3));
    // The refusal comes after the resource check but before a 3 or a 1, so nothing has been taken
    // away and nothing has to be restored.
    EXPECT_EQ(Host.Codes(), (std::vector<int>{54}));
    EXPECT_EQ(p->GetFunctionType(), 6372);
    EXPECT_EQ(Funktionen(p).size(), 1u);
    EXPECT_EQ(Host.Kav().AnzahlDatensaetze(6370), 0);

    // Its type has no variant: the lookup says so and refuses.
    NobexBasic::tagRecModifyObject Objekt;
    Dialogs->Expect(IDOK, "Error", "Unknown function");
    EXPECT_FALSE(p->GetDONObjectDataFromFktType(6372, Objekt));
    // Making its objects finds no variant either: the rocker answers true and sends nothing.
    Vergiss();
    Dialogs->Expect(IDOK, "Error", "Unknown function");
    EXPECT_TRUE(p->CreateObjects(false));
    EXPECT_TRUE(Host.Codes().empty());
}

// --- Refusals --------------------------------------------------------------------------------------

struct TAblehnung
{
    // Serves as the gtest name suffix, so it must be unique and made of letters, digits or
    // underscores. The test also compares it as text to choose the host's answers, so renaming a
    // case means changing that comparison too.
    const char* pszName;
    std::vector<int> lstCodes; // what the rocker sends until it gives up
};

// After the old function went, a refusal removes the new objects (3, variant 0), registers the old
// function again (0) and makes its objects (3).
const TAblehnung g_aAblehnungen[] = {
    {"Ressourcen", {54}},
    {"NeinZumLoeschen", {54, 3}},
    {"AlteFunktionBleibt", {54, 3, 1, 3}},
    {"NeueObjekte", {54, 3, 1, 3, 3, 0, 3}},
    {"Registrierung", {54, 3, 1, 3, 0, 3, 0, 3}},
};

void PrintTo(const TAblehnung& a, std::ostream* os)
{
    *os << a.pszName;
}

class WippeAblehnung : public Wippe, public ::testing::WithParamInterface<TAblehnung>
{
};

// The code lists read as steps. "Registrierung" is 54 check, 3 old objects out, 1 old function
// out, 3 new objects made, 0 refused, and then the way back: 3 new objects out, 0 old function
// registered, 3 old objects made. In "AlteFunktionBleibt" the 1 is refused, so one more 3 brings
// the old objects back.
TEST_P(WippeAblehnung, KeepsTheOldFunctionItsObjectsAndRecords)
{
    const TAblehnung& a = GetParam();
    TTsWippe* p = SchaltWippe();
    // The old function with values of its own, so that they have to come back from its record.
    TFunktionBasis* pAlt = Funktionen(p).at(0);
    // The handle and copies of the records are taken before the change, and pAlt is not touched
    // after it: in the later cases the old function has been out of the host and was registered
    // again.
    const int nAltHandle = pAlt->GetHandle();
    pAlt->SetName("Schalten Flur");
    pAlt->SetPosId(3);
    TDatenStruktur Eigen = *Datensatz(pAlt);
    // A new "Schalten" writes Param3 as 2 as well, but Bool3 as false. It is Bool3, the name and
    // the position that tell the restored function from one rebuilt with its defaults.
    Eigen.Param3 = 2;
    Eigen.Bool3 = true;
    pAlt->InitFromDB(Eigen);
    Host.Kav().SchreibeDatensatz(pAlt);
    const TDatenStruktur FunktionVorher = *Datensatz(pAlt);
    ASSERT_TRUE(FunktionVorher.Bool3);
    const TDatenStruktur WippeVorher = *Datensatz(p);
    // The handle count has to come out the same, or the refused function would have kept a handle.
    const int nHandles = Host.Kav().HandleManager().GetAnzahl();
    const std::string sFall = a.pszName;
    if (sFall == "Ressourcen")
        Host.SkriptUserDevice(54, 0);
    if (sFall == "NeinZumLoeschen") {
        // A linked object makes the rocker ask before it is deleted. The answer IDNO then ends the
        // change after the first 3.
        for (const auto* k : Host.Kav().KommObjekteVon(p->GetHandle()))
            Host.Kav().FindeKommObjekt(p->GetHandle(), k->nIdentifier)->bVerknuepft = true;
        Dialogs->Expect(IDNO);
    }
    if (sFall == "NeueObjekte") {
        // Answers scripted for one code are used up in order, so the first 3 succeeds and the
        // second fails. The two later ones, which remove the new objects and remake the old, are
        // not scripted and go through.
        Host.SkriptUserDevice(3, 1); // the old objects go
        Host.SkriptUserDevice(3, 0); // the new ones are refused
    }
    if (sFall == "Registrierung")
        Host.SkriptUserDevice(0, 0);
    if (sFall == "AlteFunktionBleibt")
        Host.SkriptUserDevice(1, 0);

    EXPECT_FALSE(p->CreateFunction(2));
    EXPECT_EQ(Host.Codes(), a.lstCodes);
    const std::vector<TFunktionBasis*> lstFunktionen = Funktionen(p);
    ASSERT_EQ(lstFunktionen.size(), 1u);
    EXPECT_EQ(lstFunktionen[0], p->GetFunktionObjekt());
    EXPECT_EQ(p->GetFunctionType(), 6368);
    // The old function must return under its old handle, because the rocker's record points to it
    // with Param3.
    EXPECT_EQ(p->GetFunktionHandle(), nAltHandle);
    EXPECT_EQ(p->GetFunktionsNummer(), 1);
    EXPECT_EQ(p->GetName(false), "Wippe 1 [Schalten Flur]");
    EXPECT_EQ(Host.VarianteVon(p->GetHandle(), 2100), 1);
    EXPECT_EQ(Host.Kav().AnzahlDatensaetze(6369), 0);
    ASSERT_NE(Datensatz(p->GetFunktionObjekt()), nullptr);
    EXPECT_EQ(*Datensatz(p->GetFunktionObjekt()), FunktionVorher);
    EXPECT_EQ(*Datensatz(p), WippeVorher);
    EXPECT_EQ(Host.Kav().HandleManager().GetAnzahl(), nHandles);
}

INSTANTIATE_TEST_SUITE_P(, WippeAblehnung, ::testing::ValuesIn(g_aAblehnungen),
                         [](const auto& info) { return std::string(info.param.pszName); });

// --- Grid and record -------------------------------------------------------------------------------

TEST_F(Wippe, GridShowsTheRockersFunctionListAndChangesTheFunction)
{
    TTsWippe* p = SchaltWippe();
    Baue(p);
    EXPECT_EQ(RowIds(), (std::vector<int>{0, 1, 6}));
    EXPECT_EQ(Caption(1).sText, "Funktion der Wippe");
    EXPECT_EQ(Auswahl(1), (std::vector<std::string>{"Keine Funktion", "Schalten", "Dimmen", "Jalousie"}));
    EXPECT_EQ(Wert(1).sText, "Schalten");
    EXPECT_EQ(Wert(1).nHelpIndex, 1046);

    // One choice runs the whole function change. The record then carries the new function number
    // and handle, and object 2100 has gone from variant 1 to 3.
    Waehle(1, "Jalousie");
    const TDatenStruktur* d = Datensatz(p);
    EXPECT_EQ(d->Param4, 3);
    EXPECT_EQ(d->Param3, Funktionen(p).at(0)->GetHandle());
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT,
                                             WM_USER_UPDATETREENAMES}));
    EXPECT_EQ(Host.VarianteVon(p->GetHandle(), 2100), 3);

    // The function's rows follow and take the grid's events through the rocker.
    Baue(p);
    EXPECT_EQ(RowIds(), (std::vector<int>{0, 1, 6, 8, 9, 10, 11, 12}));
    Waehle(6, "Move-Step");
    EXPECT_EQ(Datensatz(Funktionen(p).at(0))->Param3, 0);

    // With the resource check refused, the record keeps function 3 and only the view refresh is
    // posted. The messages for the form comparison and the tree names belong to a change that went
    // through.
    Host.SkriptUserDevice(54, 0);
    Baue(p);
    Vergiss();
    Waehle(1, "Dimmen");
    EXPECT_EQ(Datensatz(p)->Param4, 3);
    EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT});
}

TEST_F(Wippe, RecordCarriesTheRockerNumber)
{
    TTsWippe* p = SchaltWippe(2);
    p->SetPosId(3);
    const TDatenStruktur d = Geschrieben(*p);
    EXPECT_EQ(d.Typ, 6366);
    EXPECT_EQ(d.Parent, ncBetaetigung);
    EXPECT_EQ(d.Param1, 3);
    EXPECT_EQ(d.Param3, p->GetFunktionHandle());
    EXPECT_EQ(d.Param4, 1);
    EXPECT_EQ(d.Param5, 2);
    EXPECT_EQ(p->GetIcon(), 64);
    EXPECT_EQ(p->GetDonNummer(), 2200);

    TTsWippe Geladen(Host.Host(), ncSystem, ncBetaetigung, "Wippe", 0, 900);
    TDatenStruktur s = Satz(6366);
    s.Param5 = 3;
    s.Param4 = 2;
    Geladen.InitFromDB(s);
    EXPECT_EQ(Geladen.GetWippenNummer(), 3);
    EXPECT_EQ(Geladen.GetFunktionsNummer(), 2);
    // The function number is read from the record, while the type needs a linked function object.
    // Without one it is -1, although the number says 2.
    EXPECT_EQ(Geladen.GetFunctionType(), -1);
}

TEST_F(Wippe, DeleteFunctionRemovesObjectsThenTheFunction)
{
    TTsWippe* pLeer = NeueWippe(3);
    Vergiss();
    EXPECT_FALSE(pLeer->DeleteFunction(true));
    EXPECT_TRUE(pLeer->DeleteObjects(true));
    EXPECT_FALSE(pLeer->CreateObjects(true));
    EXPECT_TRUE(Host.Codes().empty());

    TTsWippe* p = SchaltWippe();
    // The host keeps the function object: its objects come back.
    Host.SkriptUserDevice(1, 0);
    EXPECT_FALSE(p->DeleteFunction(false));
    // The objects go first, the host then refuses the 1, and the second 3 makes the objects again
    // with variant 1. The scripted refusal is now used up, so the next call succeeds.
    EXPECT_EQ(Host.Codes(), (std::vector<int>{3, 1, 3}));
    EXPECT_EQ(Host.VarianteVon(p->GetHandle(), 2100), 1);
    EXPECT_EQ(p->GetFunctionType(), 6368);

    Vergiss();
    EXPECT_TRUE(p->DeleteFunction(false));
    EXPECT_EQ(Host.Codes(), (std::vector<int>{3, 1}));
    EXPECT_EQ(Host.Aufrufe(3).at(0).nValue4, 0);
    EXPECT_EQ(Host.VarianteVon(p->GetHandle(), 2100), 0);
    EXPECT_EQ(p->GetFunctionType(), -1);
    EXPECT_TRUE(Funktionen(p).empty());
}

TEST_F(Wippe, CheckCreateFunctionAsksTheHost)
{
    TTsWippe* p = NeueWippe(1);
    EXPECT_TRUE(p->CallCheckCreateFunction(3));
    ASSERT_EQ(Host.Aufrufe(5).size(), 1u);
    EXPECT_EQ(Host.Aufrufe(5)[0].nValue1, 3);
    Host.SkriptUserDevice(5, 0);
    EXPECT_FALSE(p->CallCheckCreateFunction(3));
}

} // namespace
} // namespace WippenTest
