// Tests of the menu-item line function against a stand-in line: the defaults by display level, the
// requests for the level-2 menu (codes 51 and 52) by old and new knob action, the grid rows, the edits
// with their reports, the record and the shared parameters.
#include "TKavFktTestBasis.h"

#include <memory>
#include <string>
#include <vector>

#include "TKavFktMenuepunkt.h"
#include "TMemoryStream.h"

namespace {

using namespace KavFktTest;
using TM = TKavFktMenuepunkt;

// Adds the host's answers to codes 51 and 52 to the shared fixture. The handlers read nAntwort51
// and nAntwort52 when a request arrives, so a test can change an answer between two calls on the
// same function.
class TKavFktMenuepunktTest : public TKavFktTestBasis
{
protected:
    TKavFktMenuepunktTest()
    {
        // The host's level-2 menu, reduced to its answers: 51 creates it, 52 deletes it.
        for (const std::uint8_t bCode : {std::uint8_t(51), std::uint8_t(52)})
            Host.SetUserDeviceHandler(bCode, [this, bCode](tagWmUserDevice& Anfrage) -> LRESULT {
                // The request must name the line, by object and by handle, and not the function
                // that sends it.
                EXPECT_EQ(Anfrage.pObject, pZeile);
                EXPECT_EQ(Anfrage.nHandle, pZeile->GetHandle());
                return bCode == 51 ? nAntwort51 : nAntwort52;
            });
    }

    // nDisplayEbene counts from 0, so 1 is level 2. Call this before Neu, because the function
    // picks its default action by the line's level while it is being created.
    void AufEbene2()
    {
        pZeile->nDisplayEbene = 1;
        Host.SchreibeDatensatz(pZeile);
    }

    // A new function as the line's factory makes it (number 12), registered with the host.
    TM* Neu()
    {
        // Null when a creation step fails, for instance when nAntwort51 is 0. Ruhe runs in that
        // case too, so each caller has to check the pointer itself.
        TM* p = NeuVonFabrik<TM>(12, Ansi("Menüpunkt"));
        Ruhe();
        return p;
    }

    // Puts the function to a knob action and heading flag as a loaded record would.
    void Setze(TM* p, int nKnopf, bool bUeberschrift = true)
    {
        // Starts from a copy of the present record, so that fields other than Param4 and Bool4
        // keep their values. The record is written back afterwards to agree with the object, and
        // Ruhe keeps the traffic of this setup out of CodesSeit.
        TDatenStruktur d = *Datensatz(p);
        d.Param4 = nKnopf;
        d.Bool4 = bUeberschrift;
        p->InitFromDB(d);
        Host.SchreibeDatensatz(p);
        Ruhe();
    }

    // Runs and forgets the messages so far; CodesSeit counts the user-device codes from here.
    void Ruhe()
    {
        // The order matters: pumping first delivers what is still queued, and taking the code
        // count last puts requests raised by that delivery before the mark.
        Host.Pump();
        Host.ClearNachrichten();
        nCodesAb = Host.Codes().size();
    }

    std::vector<int> CodesSeit() const
    {
        // The local copy makes begin and end belong to one vector. With codes {50, 51} at the mark
        // and 52 sent afterwards, nCodesAb is 2 and the result is {52}.
        const std::vector<int> lst = Host.Codes();
        return std::vector<int>(lst.begin() + static_cast<std::ptrdiff_t>(nCodesAb), lst.end());
    }

    // 1 is the host's consent and 0 its refusal. Consent is the default because Neu cannot succeed
    // on level 1 without it.
    LRESULT nAntwort51 = 1;
    LRESULT nAntwort52 = 1;
    std::size_t nCodesAb = 0;
};

TEST_F(TKavFktMenuepunktTest, OnLevelOneTheNewMenuItemJumpsIntoItsNewLevelTwoMenu)
{
    // Built directly instead of through Neu, so that the defaults and CreateObjects can be checked
    // as separate steps.
    TM Funktion(Host.Host(), nSystem, pZeile->GetHandle(), Ansi("Menüpunkt"), 0);
    EXPECT_EQ(Funktion.GetXPositionDesWertes(), 3);
    Funktion.SetDefaultFunctionValues();
    EXPECT_EQ(Funktion.GetDrehknopfFunktion(), TM::efdSprungInUnterebene);
    // Choosing the defaults sends 50 alone. The menu is requested by CreateObjects, which adds 51
    // and needs no communication objects from the host.
    EXPECT_EQ(Host.Codes(), (std::vector<int>{50}));
    EXPECT_TRUE(Funktion.CreateObjects());
    EXPECT_EQ(Host.Codes(), (std::vector<int>{50, 51}));
    EXPECT_TRUE(Host.ModifyAufrufe().empty());

    TDatenStruktur* d = Host.SchreibeDatensatz(&Funktion);
    EXPECT_EQ(d->Typ, ncKavFktMenuepunkt);
    // Param4 holds the knob action (3 is the jump into the sub level), Param7 the heading's column
    // and Bool4 the heading flag. Next is 0 because this function has no side record.
    EXPECT_EQ(d->Param4, 3);
    EXPECT_EQ(d->Param7, 3);
    EXPECT_TRUE(d->Bool4);
    EXPECT_EQ(d->Next, 0);

    // A host that cannot make the level-2 menu refuses the function.
    nAntwort51 = 0;
    EXPECT_FALSE(Funktion.CreateObjects());
}

TEST_F(TKavFktMenuepunktTest, OnLevelTwoTheNewMenuItemHasNoActionAndAsksForNoMenu)
{
    AufEbene2();
    TM* p = Neu();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetDrehknopfFunktion(), TM::efdKeineFunktion);
    EXPECT_EQ(Datensatz(p)->Param4, 0);
    // Goes through all recorded calls, since Neu has already moved the mark and CodesSeit would
    // miss the requests made during creation.
    for (const auto& Aufruf : Host.UserDeviceAufrufe())
        EXPECT_NE(Aufruf.bCode, 51);
}

// One change of the knob action from nAlt to nNeu, with the codes the host should then receive and
// the result ModifyDisplayEbene2 should give.
struct TEbeneFall
{
    const char* pszName;
    int nAlt;
    int nNeu;
    LRESULT nAntwort; // of the host to 51 or 52
    std::vector<int> lstCodes;
    bool bErgebnis;
};

class TKavFktMenuepunktEbeneTest : public TKavFktMenuepunktTest, public ::testing::WithParamInterface<TEbeneFall>
{
};

TEST_P(TKavFktMenuepunktEbeneTest, LevelTwoMenuFollowsTheOldAndTheNewAction)
{
    const TEbeneFall& Fall = GetParam();
    TM* p = Neu();
    ASSERT_NE(p, nullptr);
    Setze(p, Fall.nAlt);
    // Set after Neu, which needs consent to 51. One value serves both codes because no case sends
    // more than one of them.
    nAntwort51 = nAntwort52 = Fall.nAntwort;
    EXPECT_EQ(p->ModifyDisplayEbene2(static_cast<TM::TEnumFktDrueckenDesDrehknopfes>(Fall.nNeu)), Fall.bErgebnis);
    EXPECT_EQ(CodesSeit(), Fall.lstCodes);
    EXPECT_EQ(p->GetDrehknopfFunktion(), Fall.nAlt); // the caller stores the action
}

// Leaving action 3 asks 52, and choosing 3 asks 51 even when it was 3 before; the host's answer is
// then the result. Without 3 on either side nothing is asked, so 4 to 6 succeeds although the
// answer is set to 0.
INSTANTIATE_TEST_SUITE_P(Faelle, TKavFktMenuepunktEbeneTest,
                         ::testing::Values(TEbeneFall{"WegVonUnterebene", 3, 0, 1, {52}, true},
                                           TEbeneFall{"WegAbgelehnt", 3, 4, 0, {52}, false},
                                           TEbeneFall{"ZurUnterebene", 5, 3, 1, {51}, true},
                                           TEbeneFall{"SchonDa", 0, 3, 0, {51}, false},
                                           TEbeneFall{"UnterebeneBleibt", 3, 3, 1, {51}, true},
                                           TEbeneFall{"ZwischenSprungzielen", 4, 6, 0, {}, true},
                                           TEbeneFall{"KeineFunktion", 0, 0, 0, {}, true}),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TKavFktMenuepunktTest, WithoutItsLineTheMenuItemReportsAndAsksNothing)
{
    TM Waise(Host.Host(), nSystem, 4711, Ansi("Menüpunkt"), 0);
    // The box has to be scripted before the call that shows it. No object has the handle 4711, so
    // the lookup of the line fails and no code reaches the host.
    Dialogs->Expect(IDOK, "Fehler", "Vorgang wurde durch einen Fehler abgebrochen.");
    EXPECT_FALSE(Waise.ModifyDisplayEbene2(TM::efdSprungInUnterebene));
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].sDetail, "Parent not found. Handle: 4711");
    EXPECT_EQ(Dialogs->Shown()[0].Field(UserDialogField::SourceFile), "KavFktMenuepunkt");
    EXPECT_EQ(Dialogs->Shown()[0].Field(UserDialogField::Function), "TKavFktMenuepunkt::ModifyDisplayEbene2");
    EXPECT_TRUE(Host.Codes().empty());
}

struct TZeilenFall
{
    const char* pszName;
    bool bEbene1;
    bool bAnwahl; // the line allows selection by the knob
    int nKnopf;
    bool bUeberschrift;
    std::vector<int> lstZeilen;
    std::vector<int> lstKnopfWerte; // the choices of row 16
};

class TKavFktMenuepunktZeilenTest : public TKavFktMenuepunktTest, public ::testing::WithParamInterface<TZeilenFall>
{
};

TEST_P(TKavFktMenuepunktZeilenTest, RowsFollowLineActionAndHeading)
{
    const TZeilenFall& Fall = GetParam();
    TM* p = Neu();
    ASSERT_NE(p, nullptr);
    // The function is created and loaded while the line still has its initial settings. The line
    // changes afterwards, which shows that the rows follow its state at the time the grid is
    // built.
    Setze(p, Fall.nKnopf, Fall.bUeberschrift);
    pZeile->nDisplayEbene = Fall.bEbene1 ? 0 : 1;
    pZeile->bAnwahlUeberDrehknopf = Fall.bAnwahl;
    Host.SchreibeDatensatz(pZeile);
    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), Fall.lstZeilen);
    std::vector<int> lstWerte;
    // Without row 16 the list stays empty, which is what the case without knob selection expects.
    if (const int r = ZeileVon(Grid, 16); r >= 0)
        for (const auto& Wert : Grid.GetCell(1, r)->lstComboWerte)
            lstWerte.push_back(Wert.nWert);
    EXPECT_EQ(lstWerte, Fall.lstKnopfWerte);
}

// Row 18 appears for actions 3 and 5 but not for 4, and row 17 needs the heading flag as well.
// Level 2 drops choice 3 because there is no further level to jump to, and a line without knob
// selection shows no rows at all.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TKavFktMenuepunktZeilenTest,
    ::testing::Values(TZeilenFall{"Unterebene", true, true, 3, true, {15, 16, 18, 17}, {0, 3, 4, 5, 6}},
                      TZeilenFall{"LichtszenenseiteOhneUeberschrift", true, true, 5, false, {15, 16, 18}, {0, 3, 4, 5, 6}},
                      TZeilenFall{"Alarmseite", true, true, 4, true, {15, 16}, {0, 3, 4, 5, 6}},
                      TZeilenFall{"Ebene2", false, true, 5, true, {15, 16, 18, 17}, {0, 4, 5, 6}},
                      TZeilenFall{"ZeileOhneDrehknopf", true, false, 3, true, {}, {}}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TKavFktMenuepunktTest, RowsCarryCaptionsAndHelpIndexes)
{
    TM* p = Neu();
    Baue(p);
    // Looks the row up at each call, so it stays right after a rebuild. The id must be in the
    // grid, as a result of -1 would go straight into GetCell.
    const auto Zelle = [&](int nRowId, int nSpalte) { return Grid.GetCell(nSpalte, ZeileVon(Grid, nRowId)); };
    EXPECT_EQ(Zelle(15, 0)->sText, "Funktionsparameter");
    EXPECT_EQ(AnsiToUtf8(Zelle(16, 0)->sText), "Funktion bei Drücken des Drehknopfes");
    EXPECT_EQ(Zelle(16, 1)->sText, "Sprung in Unterebene");
    EXPECT_EQ(AnsiToUtf8(Zelle(16, 1)->lstComboWerte.back().sText), "Sprung 'Zurück'");
    EXPECT_EQ(Zelle(16, 1)->nHelpIndex, 1706);
    EXPECT_EQ(AnsiToUtf8(Zelle(18, 0)->sText), "Zeilentext als Überschrift");
    EXPECT_EQ(Zelle(18, 1)->sText, "Ja");
    EXPECT_EQ(AnsiToUtf8(Zelle(17, 0)->sText), "X-Position der Überschrift (1..22)");
    EXPECT_EQ(Zelle(17, 1)->nSpinMin, 1);
    EXPECT_EQ(Zelle(17, 1)->nSpinMax, 22);
    EXPECT_EQ(Zelle(17, 1)->nSpinWert, 3);
    EXPECT_EQ(Zelle(17, 1)->nHelpIndex, 1707);

    TCell Titel;
    Titel.nRowId = 15;
    // Baue connects no title click, so the handler is called directly. It posts a refresh; the
    // rows disappear with the next Baue.
    p->GridGroupTitleClick(&Grid, Titel, 0, 2, 2);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), (std::vector<int>{15}));
}

TEST_F(TKavFktMenuepunktTest, ActionAwayFromTheSubLevelDeletesTheMenuOnlyWithConsent)
{
    TM* p = Neu();
    Baue(p);
    const int nZeile = ZeileVon(Grid, 16);

    // The user keeps the level-2 menu: nothing stored, the grid shows the old action again.
    nAntwort52 = 0;
    Waehle(16, TM::efdSprungZurAlarmseite);
    EXPECT_EQ(p->GetDrehknopfFunktion(), TM::efdSprungInUnterebene);
    // Each record write fetches the side record with this message, so a count of 0 proves that
    // nothing was written.
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    Grid.UserLeaveCell();
    Ruhe();

    nAntwort52 = 1;
    Baue(p);
    Waehle(16, TM::efdSprungZurAlarmseite);
    // 49 and 50 also occur in the change between jump targets at the end of this test; 52 is what
    // leaving the sub level adds.
    EXPECT_EQ(CodesSeit(), (std::vector<int>{49, 50, 52}));
    EXPECT_EQ(p->GetDrehknopfFunktion(), TM::efdSprungZurAlarmseite);
    EXPECT_EQ(Datensatz(p)->Param4, 4);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
    const auto lstAbgleich = Host.Gepostet(WM_USER_ABGLEICHFORMVERW);
    EXPECT_EQ(lstAbgleich[0].wParam, 1u);
    EXPECT_EQ(lstAbgleich[0].lParam, nZeile);
    Host.ClearNachrichten();
    Grid.UserLeaveCell();
    // The line's resource change is held back until the cell is left, so it is missing from the
    // list checked just before.
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_RESSOURCENCHANGED}));
    EXPECT_EQ(Host.Gepostet(WM_USER_RESSOURCENCHANGED)[0].pObjekt, pZeile);

    // Between the jump targets no menu is asked for.
    Ruhe();
    Baue(p);
    Waehle(16, TM::efdSprungZurueck);
    EXPECT_EQ(Datensatz(p)->Param4, 6);
    EXPECT_EQ(CodesSeit(), (std::vector<int>{49, 50}));
}

TEST_F(TKavFktMenuepunktTest, HeadingChoiceAndItsColumnAreStoredAndReported)
{
    TM* p = Neu();
    Baue(p);
    Waehle(18, 0);
    EXPECT_FALSE(p->GetZeilentextAlsUeberschrift());
    EXPECT_FALSE(Datensatz(p)->Bool4);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    Host.ClearNachrichten();
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_RESSOURCENCHANGED}));

    // Turns the heading on again, because row 17 does not exist without it.
    Setze(p, TM::efdSprungInUnterebene, true);
    Baue(p);
    Grid.UserSelectCell(1, ZeileVon(Grid, 17));
    // UserSpin takes a step and not a target: 3 + 5 gives 8, within the limits 1 to 22.
    Grid.UserSpin(5);
    EXPECT_EQ(p->GetXPositionDesWertes(), 3); // taken when the cell is left
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);
    Grid.UserLeaveCell();
    EXPECT_EQ(p->GetXPositionDesWertes(), 8);
    EXPECT_EQ(Datensatz(p)->Param7, 8);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_RESSOURCENCHANGED}));
}

TEST_F(TKavFktMenuepunktTest, PasteAndSharedParameters)
{
    TM* p = Neu();
    EXPECT_FALSE(p->GlobalParameterEnabled());
    EXPECT_TRUE(Host.ModifyAufrufe().empty());
    std::map<int, TDatenStruktur> mapKopie;
    mapKopie[1].Typ = ncKavFktZugangskontrolle;
    EXPECT_FALSE(p->Einfuegen(mapKopie));
    mapKopie[2].Typ = ncKavFktMenuepunkt;
    mapKopie[2].Name = "Kopie";
    // The foreign entry 1 is still in the map, so the paste has to find the entry of its own type
    // among others.
    EXPECT_TRUE(p->Einfuegen(mapKopie));
    p->SetPosId(2);
    EXPECT_EQ(p->GetName(true), "Kopie");

    TMemoryStream Stream;
    TDatenManager<TDatenStruktur> Tabelle(&Stream);
    TDatenStruktur Ziel;
    Ziel.Param7 = 9;
    Ziel.Bool4 = false;
    // Starts with an old text so that the check for an empty message after the successful call
    // means something.
    AnsiString sMeldung = "alt";
    EXPECT_EQ(p->WriteGlobalParameter(nullptr, &Ziel, sMeldung), -9);
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, nullptr, sMeldung), -9);
    ASSERT_TRUE(p->SetGlobalParameterValue(18, egpUebertragen));
    EXPECT_FALSE(p->SetGlobalParameterValue(16, egpUebertragen)); // the knob action is the line's
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, &Ziel, sMeldung), 4);
    EXPECT_TRUE(sMeldung.IsEmpty());
    // Row 18 is marked, so the target's flag changes from false to true, while the unmarked column
    // keeps its 9.
    EXPECT_TRUE(Ziel.Bool4);
    EXPECT_EQ(Ziel.Param7, 9); // 17 not marked
}

} // namespace
