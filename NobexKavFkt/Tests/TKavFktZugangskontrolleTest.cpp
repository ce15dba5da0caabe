// Tests of the access-control line function: the new function with its register and object, the record
// with its side record, the display kind and its register (a refused register keeps the old kind), the
// status bit with its texts and the column that makes them fit, the edits with their reports and the
// shared parameters.
#include "TKavFktTestBasis.h"

#include <memory>
#include <string>
#include <vector>

#include "TKavFktZugangskontrolle.h"
#include "TMemoryStream.h"
#include "TNobSpinEdit.h"

namespace {

using namespace KavFktTest;
using TZk = TKavFktZugangskontrolle;

// The four texts in the order text 0 and 1 of language 1, then of language 2 (UTF-8).
std::vector<std::string> Texte(const TZk& f)
{
    return {AnsiToUtf8(f.GetText0Sprache1()), AnsiToUtf8(f.GetText1Sprache1()), AnsiToUtf8(f.GetText0Sprache2()),
            AnsiToUtf8(f.GetText1Sprache2())};
}

class TKavFktZugangskontrolleTest : public TKavFktTestBasis
{
protected:
    // A new function as the line's factory makes it (number 13), registered with the host.
    TZk* Neu() { return NeuVonFabrik<TZk>(13, "Zugangskontrolle"); }

    // Runs and forgets the messages so far.
    void Ruhe()
    {
        Host.Pump();
        Host.ClearNachrichten();
    }

    // Switches the function to the status bit through the grid, as the user does.
    void AlsStatusByte(TZk* p)
    {
        Baue(p);
        Waehle(22, TZk::eaaStatusByte);
        Grid.UserLeaveCell();
        Ruhe();
    }

    // Sizes of the line's registers.
    std::vector<int> RegisterGroessen() const
    {
        std::vector<int> lst;
        for (const auto* r : Host.RegisterVon(pZeile->GetHandle()))
            lst.push_back(r->eSizeType);
        return lst;
    }
};

TEST_F(TKavFktZugangskontrolleTest, NewFunctionAsksForRegisterThenObjectAndShowsTheCodeNumber)
{
    TZk* p = Neu();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(Host.ModifyAufrufe().size(), 2u);
    const auto& lstRegister = Host.ModifyAufrufe()[0].lstEintraege;
    // The pair: create, then remove (the host has nothing to remove below a new line).
    ASSERT_EQ(lstRegister.size(), 2u);
    EXPECT_TRUE(lstRegister[0].recRegister.fNeu);
    EXPECT_FALSE(lstRegister[1].recRegister.fNeu);
    const tagRecModifyRegister& r = lstRegister[0].recRegister;
    EXPECT_EQ(lstRegister[0].bArt, ncModifyArtRegister);
    EXPECT_EQ(lstRegister[0].emdMemory, 0);
    EXPECT_EQ(r.nParentHandle, pZeile->GetHandle());
    EXPECT_EQ(r.pParent, pZeile);
    EXPECT_EQ(r.sName, "Zeilenregister:Zugangskontrolle, EIS 12");
    EXPECT_EQ(r.eSizeType, 4);
    EXPECT_EQ(r.nFunktionsNr, -1);
    EXPECT_TRUE(r.fNeu);
    EXPECT_EQ(r.ePrioritaet, 3);
    EXPECT_EQ(r.nWert, 3);
    EXPECT_EQ((std::vector<bool>{r.fSpeicherFlag1, r.fSpeicherFlag2, r.fSpeicherFlag3, r.fSpeicherFlag4,
                                 r.fSpeicherFlag5}),
              (std::vector<bool>{true, false, false, true, false}));
    const auto& lstObjekt = Host.ModifyAufrufe()[1].lstEintraege;
    ASSERT_EQ(lstObjekt.size(), 1u);
    const tagRecModifyObject& o = lstObjekt[0].recObjekt;
    EXPECT_EQ(lstObjekt[0].bArt, ncModifyArtObjekt);
    EXPECT_EQ(o.sName, "Zeile 1");
    EXPECT_EQ(o.sFunktionsName, "Zugangskontrolle, EIS 12");
    EXPECT_EQ(o.eObjektTyp, 11);
    EXPECT_EQ(o.eIdentifier, 40);
    EXPECT_EQ(o.nPosOffset, -10);
    EXPECT_EQ((std::vector<bool>{o.fUebertragen, o.fKommunikation, o.fLesen, o.fSchreiben, o.fAktualisieren,
                                 o.fStatusabfrage, o.fNeu, o.fAbfrage}),
              (std::vector<bool>{false, true, false, true, false, false, true, false}));
    EXPECT_EQ(RegisterGroessen(), (std::vector<int>{4}));
    EXPECT_NE(Host.FindeKommObjekt(pZeile->GetHandle(), 40), nullptr);

    EXPECT_EQ(p->GetAnzeigeArt(), TZk::eaaCodenummer);
    EXPECT_EQ(p->GetStatusByte(), TZk::esbBerechtigung);
    EXPECT_EQ(Texte(*p), (std::vector<std::string>{"Nicht akzeptiert", "Akzeptiert", "Not accepted", "Accepted"}));
    const TDatenStruktur* d = Datensatz(p);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Typ, ncKavFktZugangskontrolle);
    EXPECT_EQ(d->Param4, 0);
    EXPECT_EQ(d->Param7, 6); // the longest text, 16 characters, fits from column 6
    EXPECT_EQ(d->Param9, 0);
    EXPECT_EQ(d->Param10, 6);
    EXPECT_EQ(d->String4, "Nicht akzeptiert");
    EXPECT_EQ(d->String5, "Akzeptiert");
    ASSERT_NE(Neben(p), nullptr);
    EXPECT_EQ(Neben(p)->String4, "Not accepted");
    EXPECT_EQ(Neben(p)->String5, "Accepted");

    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), (std::vector<int>{15, 22, 16}));
}

TEST_F(TKavFktZugangskontrolleTest, StatusByteKindReplacesTheRegisterAndShowsTheBitRows)
{
    TZk* p = Neu();
    Baue(p);
    Waehle(22, TZk::eaaStatusByte);
    EXPECT_EQ(p->GetAnzeigeArt(), TZk::eaaStatusByte);
    EXPECT_EQ(p->GetXPositionDesWertes(), 1);
    ASSERT_EQ(Host.ModifyAufrufe().size(), 3u);
    const auto& lst = Host.ModifyAufrufe()[2].lstEintraege;
    ASSERT_EQ(lst.size(), 2u);
    EXPECT_TRUE(lst[0].recRegister.fNeu);
    EXPECT_FALSE(lst[1].recRegister.fNeu);
    for (const auto& e : lst) {
        EXPECT_EQ(e.bArt, ncModifyArtRegister);
        EXPECT_EQ(e.recRegister.eSizeType, 1);
        EXPECT_EQ(e.recRegister.sName, "Zeilenregister:Zugangskontrolle, EIS 12");
    }
    EXPECT_EQ(RegisterGroessen(), (std::vector<int>{1}));
    EXPECT_EQ(Datensatz(p)->Param9, 1);
    EXPECT_EQ(Datensatz(p)->Param7, 1);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_TREESORT, WM_USER_UPDATETREENAMES, WM_USER_AKTUALISIEREANSICHT}));
    Host.ClearNachrichten();
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_RESSOURCENCHANGED}));
    EXPECT_EQ(Host.Gepostet(WM_USER_RESSOURCENCHANGED)[0].pObjekt, pZeile);

    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), (std::vector<int>{15, 22, 17, 18, 20, 19, 21, 16}));
    EXPECT_EQ(AnsiToUtf8(Grid.GetCell(0, ZeileVon(Grid, 20))->sText), "Abbildungstext für '0' (Sprache 2)");
    EXPECT_EQ(Grid.GetCell(1, ZeileVon(Grid, 20))->sText, "Not accepted");
    EXPECT_EQ(Grid.GetCell(1, ZeileVon(Grid, 20))->nMaxLength, 22);
    EXPECT_EQ(Grid.GetCell(1, ZeileVon(Grid, 20))->nHelpIndex, 1620);
    EXPECT_EQ(Grid.GetCell(1, ZeileVon(Grid, 17))->lstComboWerte.size(), 4u);
    EXPECT_EQ(Grid.GetCell(1, ZeileVon(Grid, 17))->sText, "Berechtigung");

    // And back: the register of 4 bytes again, still one.
    Waehle(22, TZk::eaaCodenummer);
    EXPECT_EQ(RegisterGroessen(), (std::vector<int>{4}));
}

TEST_F(TKavFktZugangskontrolleTest, RefusedRegisterKeepsKindColumnAndTexts)
{
    TZk* p = Neu();
    Baue(p);
    Host.SkriptModifyAntwort(0);
    Waehle(22, TZk::eaaStatusByte);
    EXPECT_EQ(p->GetAnzeigeArt(), TZk::eaaCodenummer);
    EXPECT_EQ(p->GetXPositionDesWertes(), 6);
    EXPECT_EQ(Schreibvorgaenge(p), 0);
    EXPECT_EQ(Datensatz(p)->Param9, 0);
    EXPECT_EQ(RegisterGroessen(), (std::vector<int>{4}));
    // The grid is rebuilt so that it shows the stored kind; nothing to report at the exit.
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    Host.ClearNachrichten();
    Grid.UserLeaveCell();
    EXPECT_TRUE(Gepostet().empty());

    // From the status bit with edited texts back to the code number, refused: the texts stay too.
    ASSERT_TRUE(p->ModifyAnzeigeArt(TZk::eaaStatusByte));
    TDatenStruktur d = *Datensatz(p);
    d.Param9 = TZk::eaaStatusByte;
    d.Param7 = 4;
    d.String4 = "Abgewiesen";
    p->InitFromDB(d);
    Host.SkriptModifyAntwort(0);
    EXPECT_FALSE(p->ModifyAnzeigeArt(TZk::eaaCodenummer));
    EXPECT_EQ(p->GetXPositionDesWertes(), 4);
    EXPECT_EQ(AnsiToUtf8(p->GetText0Sprache1()), "Abgewiesen");
    // An unknown kind is no kind to store.
    EXPECT_FALSE(p->ModifyAnzeigeArt(static_cast<TZk::TEnumAnzeigeArt>(2)));
    EXPECT_EQ(p->GetXPositionDesWertes(), 4);
}

struct TBitFall
{
    const char* pszName;
    int nBit;
    int nXVorher;
    const char* pszText0Sprache1; // stored before, for a bit without texts of its own
    int nXNachher;
    std::vector<std::string> lstTexte;
};

class TKavFktZugangskontrolleBitTest : public TKavFktZugangskontrolleTest,
                                        public ::testing::WithParamInterface<TBitFall>
{
};

TEST_P(TKavFktZugangskontrolleBitTest, BitSetsItsTextsAndTheColumnFitsTheLongest)
{
    const TBitFall& Fall = GetParam();
    TZk Funktion(Host.Host(), nSystem, pZeile->GetHandle(), "Zugangskontrolle", 0);
    TDatenStruktur d;
    d.Param7 = Fall.nXVorher;
    d.String4 = Utf8ToAnsi(Fall.pszText0Sprache1);
    Funktion.InitFromDB(d);
    EXPECT_TRUE(Funktion.ModifyStatusByte(static_cast<TZk::TEnumStatusByte>(Fall.nBit)));
    EXPECT_EQ(Funktion.GetXPositionDesWertes(), Fall.nXNachher);
    EXPECT_EQ(Texte(Funktion), Fall.lstTexte);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, TKavFktZugangskontrolleBitTest,
    ::testing::Values(
        TBitFall{"Fehlerstatus", 7, 18, "", 16, {"Ok", "Fehler", "Ok", "Error"}},
        TBitFall{"Verschluesselung", 4, 18, "", 9, {"Normal", "Verschlüsselt", "Normal", "Encoded"}},
        TBitFall{"LeserichtungPasst", 5, 3, "", 3, {"L->R", "R->L", "L->R", "R->L"}},
        TBitFall{"Berechtigung", 6, 22, "", 6, {"Nicht akzeptiert", "Akzeptiert", "Not accepted", "Accepted"}},
        TBitFall{"UnbekanntesBitBehaeltTexte", 3, 10, "Zwoelf Zeich", 10, {"Zwoelf Zeich", "", "", ""}},
        TBitFall{"UnbekanntesBitRueckt", 3, 15, "Zwoelf Zeich", 10, {"Zwoelf Zeich", "", "", ""}},
        // 22 characters fit from no column (length + x <= 22): the texts go, the column stays.
        TBitFall{"NichtsPasst", 0, 5, "1234567890123456789012", 5, {"", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TKavFktZugangskontrolleTest, BitChoiceResetsItsTextsAndIsReported)
{
    TZk* p = Neu();
    AlsStatusByte(p);
    TDatenStruktur d = *Datensatz(p);
    d.Param7 = 18;
    p->InitFromDB(d);
    Baue(p);
    Waehle(17, TZk::esbFehlerstatus);
    EXPECT_EQ(p->GetStatusByte(), TZk::esbFehlerstatus);
    EXPECT_EQ(p->GetXPositionDesWertes(), 16);
    EXPECT_EQ(Datensatz(p)->Param10, 7);
    EXPECT_EQ(Datensatz(p)->String5, "Fehler");
    EXPECT_EQ(Neben(p)->String5, "Error");
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    Host.ClearNachrichten();
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_RESSOURCENCHANGED}));
}

TEST_F(TKavFktZugangskontrolleTest, TextEditsAreWrittenAtOnceUncutAndReportedAtCellExit)
{
    TZk* p = Neu();
    AlsStatusByte(p);
    Baue(p);
    Grid.UserSelectCell(1, ZeileVon(Grid, 21));
    Grid.UserEditText("Zutritt genehmigt 1");
    Grid.UserEditText("Zutritt genehmigt 12"); // 20 characters from column 1: no check, no cut
    EXPECT_EQ(p->GetText1Sprache2(), "Zutritt genehmigt 12");
    EXPECT_EQ(Neben(p)->String5, "Zutritt genehmigt 12");
    EXPECT_EQ(Schreibvorgaenge(p), 2);
    EXPECT_TRUE(Gepostet().empty());
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_RESSOURCENCHANGED}));
    Host.ClearNachrichten();
    Grid.UserSelectCell(1, ZeileVon(Grid, 18));
    Grid.UserLeaveCell();
    EXPECT_TRUE(Gepostet().empty());
}

TEST_F(TKavFktZugangskontrolleTest, ColumnSpinWritesOnlyAChangedValue)
{
    TZk* p = Neu();
    TNobSpinEdit Spin;
    Spin.SetLimits(1, 22);
    TCell Cell;
    Cell.nRowId = 16;
    Spin.SetValue(6);
    p->GridSpinEditChange(&Spin, Cell, 1, 2);
    EXPECT_EQ(Spin.Value(), 6);
    EXPECT_EQ(Schreibvorgaenge(p), 0);
    EXPECT_TRUE(Gepostet().empty());

    Spin.SetValue(2);
    p->GridSpinEditChange(&Spin, Cell, 1, 2);
    EXPECT_EQ(Datensatz(p)->Param7, 2);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
    Host.ClearNachrichten();
    p->GridExitCell(&Grid, &Spin, Cell, 1, 2);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_RESSOURCENCHANGED}));
}

// Leaving a cell sends a pending refresh of the other windows once and clears it, before the
// resources' change; without the change mark only the refresh goes.
TEST_F(TKavFktZugangskontrolleTest, CellExitSendsAPendingRefreshOnce)
{
    TZk* p = Neu();
    TNobSpinEdit Spin;
    TCell Cell;
    Cell.nRowId = 16;
    Spin.SetLimits(1, 22);
    Spin.SetValue(2);
    p->GridSpinEditChange(&Spin, Cell, 1, 2);
    p->SetAktualisiereAndere(true);
    Gepostet(); // the change's own refresh, delivered before the count starts
    Host.ClearNachrichten();
    p->GridExitCell(&Grid, &Spin, Cell, 1, 2);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_RESSOURCENCHANGED}));
    EXPECT_FALSE(p->GetAktualisiereAndere());
    Host.ClearNachrichten();
    p->SetAktualisiereAndere(true);
    p->GridExitCell(&Grid, &Spin, Cell, 1, 2);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
    Host.ClearNachrichten();
    p->GridExitCell(&Grid, &Spin, Cell, 1, 2);
    EXPECT_TRUE(Gepostet().empty());
}

TEST_F(TKavFktZugangskontrolleTest, CreateObjectsFailuresEachStopBeforeTheNextRequest)
{
    // Without the line: a box, nothing asked for.
    TZk Waise(Host.Host(), nSystem, 4711, "Zugangskontrolle", 0);
    Dialogs->Expect(IDOK, "Fehler", "Fehler: Objekt konnte nicht erstellt werden.");
    EXPECT_FALSE(Waise.CreateObjects());
    EXPECT_EQ(Dialogs->Shown().back().sDetail, "Parent not found. Handle: 4711");
    EXPECT_TRUE(Host.ModifyAufrufe().empty());

    // Register refused: its box, and the object is not asked for.
    TZk Funktion(Host.Host(), nSystem, pZeile->GetHandle(), "Zugangskontrolle", 0);
    Funktion.SetDefaultFunctionValues();
    Host.SkriptModifyAntwort(0);
    Dialogs->Expect(IDOK, "Fehler", "Fehler: Register konnte nicht erstellt werden.");
    EXPECT_FALSE(Funktion.CreateObjects());
    EXPECT_EQ(Dialogs->Shown().back().Field(UserDialogField::Function), "TKavFktZugangskontrolle::CreateObjects");
    EXPECT_EQ(Host.ModifyAufrufe().size(), 1u);

    // Object refused: false without a box and without the tree sort.
    Host.SkriptModifyAntwort(1);
    Host.SkriptModifyAntwort(0);
    EXPECT_FALSE(Funktion.CreateObjects());
    Host.Pump();
    EXPECT_EQ(Host.ModifyAufrufe().size(), 3u);
    for (const auto& n : Host.Gepostet(WM_USER_TREESORT))
        EXPECT_EQ(n.lParam, 0); // only the host's own sorts after the register
    EXPECT_EQ(Dialogs->Shown().size(), 2u);
}

TEST_F(TKavFktZugangskontrolleTest, SharedParametersReachTheTargetAndItsSideRecord)
{
    TZk* p = Neu();
    EXPECT_FALSE(p->GlobalParameterEnabled());
    AlsStatusByte(p);
    for (int nId : {16, 17, 18, 19, 20, 21, 22})
        ASSERT_TRUE(p->SetGlobalParameterValue(nId, egpUebertragen));

    TMemoryStream Stream;
    TDatenManager<TDatenStruktur> Tabelle(&Stream);
    TDatenStruktur Ziel;
    Ziel.Handle = 50;
    Ziel.Parent = 40;
    Ziel.Next = 51;
    TDatenStruktur ZielNeben;
    ZielNeben.Handle = 51;
    ZielNeben.Typ = ncNebenDatensatz;
    ZielNeben.Parent = 50;
    Tabelle.AddDatensatz(&Ziel);
    Tabelle.AddDatensatz(&ZielNeben);
    TDatenStruktur* pZiel = Tabelle.GetFirst();
    AnsiString sMeldung = "alt";
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, pZiel, sMeldung), 4);
    EXPECT_TRUE(sMeldung.IsEmpty());
    EXPECT_EQ(pZiel->Param7, 1);
    EXPECT_EQ(pZiel->Param9, 1);
    EXPECT_EQ(pZiel->Param10, 6);
    EXPECT_EQ(pZiel->String4, "Nicht akzeptiert");
    EXPECT_EQ(pZiel->String5, "Akzeptiert");
    TDatenStruktur Geschrieben;
    ASSERT_TRUE(Tabelle.Find<int>("Handle", 51, Geschrieben));
    EXPECT_EQ(Geschrieben.String4, "Not accepted");
    EXPECT_EQ(Geschrieben.String5, "Accepted");

    // A target without side record takes 16 to 19 and 22; the answer is 0 and names it.
    TDatenStruktur Allein;
    Allein.Handle = 60;
    TDatenStruktur Darunter; // below the target, but not named by its Next
    Darunter.Handle = 61;
    Darunter.Typ = ncNebenDatensatz;
    Darunter.Parent = 60;
    Tabelle.AddDatensatz(&Darunter);
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, &Allein, sMeldung), 0);
    EXPECT_EQ(sMeldung, "Handle: 60; Index: 1");
    EXPECT_EQ(Allein.Param7, 1);
    EXPECT_EQ(Allein.Param9, 1);
    EXPECT_EQ(Allein.Param10, 6);
    EXPECT_EQ(Allein.String5, "Akzeptiert");
    EXPECT_EQ(p->WriteGlobalParameter(nullptr, &Allein, sMeldung), -9);

    std::map<int, TDatenStruktur> mapKopie;
    mapKopie[1].Typ = ncKavFktMenuepunkt;
    EXPECT_FALSE(p->Einfuegen(mapKopie));
    mapKopie[2].Typ = ncKavFktZugangskontrolle;
    mapKopie[2].Name = "Kopie";
    EXPECT_TRUE(p->Einfuegen(mapKopie));
}

} // namespace
