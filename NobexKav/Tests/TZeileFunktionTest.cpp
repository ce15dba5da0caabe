// Tests of a line's function: the function list, the choice row, creating, replacing and removing a
// function through the host in the order of its codes, failures that bring the old function back,
// paste and finding the function again.
#include "TZeileTestBasis.h"

#include <functional>

#include "E_DataBasis.h"
#include "TMemoryStream.h"
#include "TZeilenFunktionsKatalog.h"

using namespace KavZeileTest;

namespace {

class TZeileFunktionTest : public TZeileTestBasis
{
protected:
    // The line carries a switching test function with its object and register.
    KavTestHost::TKavTestFunktion* MitSchalten()
    {
        WaehleFunktion(5);
        Host.Pump();
        Host.ClearNachrichten();
        return Funktion();
    }
    std::vector<int> CodesSeit(std::size_t nAb) const
    {
        const std::vector<int> lst = Host.Codes();
        return std::vector<int>(lst.begin() + static_cast<std::ptrdiff_t>(std::min(nAb, lst.size())), lst.end());
    }
    int Nummer(int nNummer)
    {
        pZeile->CreateFunction(nNummer);
        return nNummer;
    }
};

} // namespace

TEST_F(TZeileFunktionTest, FunctionListHoldsTheFourteenFunctions)
{
    const std::vector<std::string> lstTexte = {"Keine Funktion", "Datum", "Uhrzeit", "Datum + Uhrzeit", "Wert", "Schalten",
                                               "Helligkeitswert", "Jalousie", "ASCII-Text",
                                               "ASCII-Text mit Rückmeldung", "Lichtszenennebenstelle", "Zwangsführung",
                                               "Menüpunkt", "Zugangskontrolle"};
    const auto& lst = pZeile->GetFunktionsListe();
    ASSERT_EQ(lst.size(), lstTexte.size());
    int n = 0;
    for (const auto& Wert : lst) {
        EXPECT_EQ(AnsiToUtf8(Wert.sText), lstTexte[static_cast<std::size_t>(n)]);
        EXPECT_EQ(Wert.nWert, n);
        EXPECT_EQ(Wert.nZusatz1, -1);
        EXPECT_EQ(Wert.nZusatz2, -1);
        EXPECT_EQ(Wert.nZusatz3, -1);
        ++n;
    }
    const std::vector<int> lstTypen = {0, 6375, 6375, 6375, 6387, 6377, 6376, 6378, 6380, 6380, 6381, 6379, 6383, 6382};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(TZeilenFunktionsKatalog::Finde(i)->nTyp, lstTypen[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(TZeilenFunktionsKatalog::Finde(14), nullptr);
    EXPECT_EQ(TZeilenFunktionsKatalog::Finde(-1), nullptr);
}

TEST_F(TZeileFunktionTest, ChoosingAFunctionCreatesRegistersAndStoresIt)
{
    BaueGrid();
    const int nReihe = Zeile(0);
    WaehleWert(0, 5);
    Host.Pump();

    auto* pFunktion = Funktion();
    ASSERT_NE(pFunktion, nullptr);
    // A line without function has nothing to remove: the check, then the registration.
    EXPECT_EQ(Host.Codes(), (std::vector<int>{47, 0}));
    EXPECT_EQ(Host.UserDeviceAufrufe()[0].nValue1, 5);
    EXPECT_EQ(Host.UserDeviceAufrufe()[1].pData, static_cast<void*>(pFunktion));
    EXPECT_TRUE(Host.IstLebendig(pFunktion));
    EXPECT_EQ(pFunktion->GetName(false), "Schalten");
    EXPECT_EQ(pFunktion->GetParentHandle(), pZeile->GetHandle());
    EXPECT_EQ(pFunktion->nDefaults, 1);
    EXPECT_EQ(pFunktion->nCreateObjects, 1);
    EXPECT_EQ(Host.KommObjekteVon(pZeile->GetHandle()).size(), 1u);
    EXPECT_EQ(Host.RegisterVon(pZeile->GetHandle()).size(), 1u);

    EXPECT_EQ(pZeile->GetFunktionsNr(), 5);
    EXPECT_EQ(Datensatz(pZeile)->Param4, 5);
    EXPECT_EQ(Datensatz(pZeile)->Param5, pFunktion->GetHandle());
    const TDatenStruktur* pFktDatensatz = Host.Finde(nSystem, pZeile->GetHandle(), pFunktion->GetHandle());
    ASSERT_NE(pFktDatensatz, nullptr);
    EXPECT_EQ(pFktDatensatz->Param4, 2); // the defaults were written
    EXPECT_EQ(pFktDatensatz->Param7, 10);
    EXPECT_EQ(pZeile->GetFunctionType(), NobexKavFkt::ncKavFktSchalten);
    EXPECT_EQ(pZeile->GetDrehknopfFunktion(), 2);

    // Refresh messages of a successful change, with the choice cell.
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> lstGepostet;
    for (const auto& n : Host.Nachrichten())
        if (n.bGepostet && n.nMsg != WM_USER_SETMODIFIED && n.nMsg != WM_USER_TREESORT &&
            !(n.nMsg == WM_USER_UPDATETREENAMES && n.lParam == -1)) // the host's own after the objects
            lstGepostet.emplace_back(n.nMsg, n.wParam, n.lParam);
    const std::vector<std::tuple<UINT, WPARAM, LPARAM>> lstErwartet = {
        {WM_USER_ABGLEICHFORMVERW, 1, nReihe},
        {WM_USER_AKTUALISIEREANSICHT, 1, nReihe},
        {WM_USER_UPDATETREENAMES, 0, 0},
        {WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(pZeile)},
    };
    EXPECT_EQ(lstGepostet, lstErwartet);
    // The line's own tree sort, and the function's, name living objects.
    for (const auto& n : Host.Gepostet(WM_USER_TREESORT))
        EXPECT_FALSE(n.bVeraltet);
    EXPECT_EQ(Host.Gepostet(WM_USER_TREESORT).back().pObjekt, pZeile);
}

TEST_F(TZeileFunktionTest, ReplacingAFunctionRemovesTheOldOneBeforeTheNewIsMade)
{
    auto* pAlt = MitSchalten();
    ASSERT_NE(pAlt, nullptr);
    const int nAltHandle = pAlt->GetHandle();
    const std::size_t nVorher = Host.Codes().size();

    WaehleFunktion(4);
    EXPECT_EQ(CodesSeit(nVorher), (std::vector<int>{47, 48, 17, 1, 64, 0}));
    EXPECT_EQ(Host.UserDeviceAufrufe()[nVorher + 2].nValue1, 5); // code 17 names the old number
    EXPECT_EQ(Host.UserDeviceAufrufe()[nVorher + 3].pData, static_cast<void*>(pAlt));
    EXPECT_FALSE(Host.IstLebendig(pAlt));
    EXPECT_EQ(Host.Finde(nSystem, -1, nAltHandle), nullptr);

    auto* pNeu = Funktion();
    ASSERT_NE(pNeu, nullptr);
    EXPECT_EQ(pNeu->GetTyp(), NobexKavFkt::ncKavFktWert);
    EXPECT_EQ(pNeu->GetName(false), "Wert");
    const auto lstObjekte = Host.KommObjekteVon(pZeile->GetHandle());
    ASSERT_EQ(lstObjekte.size(), 1u);
    EXPECT_EQ(lstObjekte[0]->nIdentifier, 12);
    EXPECT_EQ(Host.RegisterVon(pZeile->GetHandle()).size(), 1u);
    EXPECT_EQ(Datensatz(pZeile)->Param4, 4);
    EXPECT_EQ(Datensatz(pZeile)->Param5, pNeu->GetHandle());
}

TEST_F(TZeileFunktionTest, NoFunctionRemovesEverythingBelowTheLine)
{
    auto* pAlt = MitSchalten();
    const std::size_t nVorher = Host.Codes().size();
    WaehleFunktion(0);
    EXPECT_EQ(CodesSeit(nVorher), (std::vector<int>{47, 48, 17, 1, 64}));
    EXPECT_FALSE(Host.IstLebendig(pAlt));
    EXPECT_EQ(Funktion(), nullptr);
    EXPECT_TRUE(Host.KommObjekteVon(pZeile->GetHandle()).empty());
    EXPECT_TRUE(Host.RegisterVon(pZeile->GetHandle()).empty());
    EXPECT_EQ(Datensatz(pZeile)->Param4, 0);
    EXPECT_EQ(Datensatz(pZeile)->Param5, 0);
    EXPECT_EQ(pZeile->GetFunctionType(), -1);
}

TEST_F(TZeileFunktionTest, ChoosingTheSelectedFunctionAgainDoesNothing)
{
    MitSchalten();
    const std::size_t nVorher = Host.Codes().size();
    WaehleFunktion(5);
    Host.Pump();
    EXPECT_EQ(Host.Codes().size(), nVorher);
    EXPECT_EQ(Host.Anzahl(WM_USER_AKTUALISIEREANSICHT), 0);
}

TEST_F(TZeileFunktionTest, RefusalsKeepTheOldFunctionAndRebuildTheGrid)
{
    auto* pAlt = MitSchalten();
    // The host refuses the change (code 47).
    Host.SetUserDeviceHandler(47, [](tagWmUserDevice&) { return LRESULT(0); });
    std::size_t nVorher = Host.Codes().size();
    WaehleFunktion(4);
    Host.Pump();
    EXPECT_EQ(CodesSeit(nVorher), (std::vector<int>{47}));
    EXPECT_EQ(Funktion(), pAlt);
    EXPECT_EQ(Datensatz(pZeile)->Param4, 5);
    EXPECT_EQ(Host.Anzahl(WM_USER_AKTUALISIEREANSICHT), 1);
    EXPECT_EQ(Host.Anzahl(WM_USER_ABGLEICHFORMVERW), 0);
    Host.SetUserDeviceHandler(47, nullptr);

    // The user keeps the group-address links (code 48).
    Host.FindeKommObjekt(pZeile->GetHandle(), pAlt->nIdentifier)->bVerknuepft = true;
    Dialogs->Expect(IDNO, Ansi("Bestätigen"));
    nVorher = Host.Codes().size();
    WaehleFunktion(4);
    EXPECT_EQ(CodesSeit(nVorher), (std::vector<int>{47, 48}));
    EXPECT_EQ(Funktion(), pAlt);
    EXPECT_EQ(pZeile->GetFunktionsNr(), 5);
    EXPECT_EQ(Host.KommObjekteVon(pZeile->GetHandle()).size(), 1u);
    EXPECT_EQ(Host.RegisterVon(pZeile->GetHandle()).size(), 1u);
}

// The old function goes before the new one is made; when the new one fails, the old one is made again
// from its records (a new object with the old number, type and record, without new defaults) and gets
// its objects back.
TEST_F(TZeileFunktionTest, NewFunctionWithoutResourcesBringsTheOldOneBack)
{
    auto* pAlt = MitSchalten();
    const int nAltHandle = pAlt->GetHandle();
    TDatenStruktur AltDatensatz = *Datensatz(pAlt);
    Host.SkriptModifyAntwort(0); // the new function's objects do not fit
    const std::size_t nVorher = Host.Codes().size();
    WaehleFunktion(4);

    // Old one removed, the new one's leftovers removed, the old one registered again.
    EXPECT_EQ(CodesSeit(nVorher), (std::vector<int>{47, 48, 17, 1, 64, 48, 17, 64, 0}));
    EXPECT_FALSE(Host.IstLebendig(pAlt));
    auto* pZurueck = Funktion();
    ASSERT_NE(pZurueck, nullptr);
    EXPECT_TRUE(Host.IstLebendig(pZurueck));
    EXPECT_EQ(pZurueck->GetTyp(), NobexKavFkt::ncKavFktSchalten);
    EXPECT_EQ(pZurueck->GetName(false), "Schalten");
    EXPECT_EQ(pZurueck->nDefaults, 0);
    EXPECT_EQ(pZurueck->nCreateObjects, 1);
    EXPECT_EQ(pZurueck->nRestoreObjects, 1);
    EXPECT_NE(pZurueck->GetHandle(), nAltHandle);
    EXPECT_EQ(pZeile->GetFunktionsNr(), 5);
    EXPECT_EQ(Datensatz(pZeile)->Param4, 5);
    EXPECT_EQ(Datensatz(pZeile)->Param5, pZurueck->GetHandle());
    // Its record as before, apart from the handle.
    TDatenStruktur Neu = *Datensatz(pZurueck);
    AltDatensatz.Handle = Neu.Handle = 0;
    EXPECT_EQ(AnsiToUtf8(Neu.GetDatensatzString()), AnsiToUtf8(AltDatensatz.GetDatensatzString()));
    EXPECT_EQ(Host.Finde(nSystem, -1, nAltHandle), nullptr);
    EXPECT_EQ(Host.AnzahlDatensaetze(NobexKavFkt::ncKavFktSchalten), 1);
    EXPECT_EQ(Host.AnzahlDatensaetze(NobexKavFkt::ncKavFktWert), 0);
    const auto lstObjekte = Host.KommObjekteVon(pZeile->GetHandle());
    ASSERT_EQ(lstObjekte.size(), 1u);
    EXPECT_EQ(lstObjekte[0]->nIdentifier, 11);
    EXPECT_EQ(Host.RegisterVon(pZeile->GetHandle()).size(), 1u);
    EXPECT_EQ(Host.AnzahlObjekte(), 3); // folder, line, the function made again: the new one was destroyed
}

TEST_F(TZeileFunktionTest, NewFunctionThatTheHostDoesNotRegisterBringsTheOldOneBack)
{
    MitSchalten();
    // The host refuses the new function once and takes the old one back.
    int nAnfragen = 0;
    Host.SetUserDeviceHandler(0, [&](tagWmUserDevice& Anfrage) {
        return ++nAnfragen == 1 ? LRESULT(0) : Host.StandardUserDevice(Anfrage);
    });
    const std::size_t nVorher = Host.Codes().size();
    WaehleFunktion(4);
    EXPECT_EQ(CodesSeit(nVorher), (std::vector<int>{47, 48, 17, 1, 64, 0, 48, 17, 64, 0}));
    ASSERT_NE(Funktion(), nullptr);
    EXPECT_EQ(Funktion()->GetTyp(), NobexKavFkt::ncKavFktSchalten);
    EXPECT_EQ(pZeile->GetFunktionsNr(), 5);
    const auto lstObjekte = Host.KommObjekteVon(pZeile->GetHandle());
    ASSERT_EQ(lstObjekte.size(), 1u);
    EXPECT_EQ(lstObjekte[0]->nIdentifier, 11);
    EXPECT_EQ(Host.RegisterVon(pZeile->GetHandle()).size(), 1u);
    EXPECT_EQ(Host.AnzahlObjekte(), 3);
}

TEST_F(TZeileFunktionTest, WhenTheOldFunctionCannotGetItsObjectsBackTheLineEndsWithout)
{
    auto* pAlt = MitSchalten();
    const std::size_t nDatensaetze = Host.Datensaetze().size();
    Host.SkriptModifyAntwort(0); // new function
    Host.SkriptModifyAntwort(0); // and the old one's restore
    const std::size_t nVorher = Host.Codes().size();
    WaehleFunktion(4);
    EXPECT_EQ(CodesSeit(nVorher), (std::vector<int>{47, 48, 17, 1, 64, 48, 17, 64, 0, 48, 17, 1, 64}));
    EXPECT_FALSE(Host.IstLebendig(pAlt));
    EXPECT_EQ(Funktion(), nullptr);
    EXPECT_EQ(pZeile->GetFunktionsNr(), 0);
    EXPECT_EQ(Datensatz(pZeile)->Param4, 0);
    EXPECT_EQ(Datensatz(pZeile)->Param5, 0);
    // Nothing of either function is left: no object, register or record.
    EXPECT_TRUE(Host.KommObjekteVon(pZeile->GetHandle()).empty());
    EXPECT_TRUE(Host.RegisterVon(pZeile->GetHandle()).empty());
    EXPECT_EQ(Host.AnzahlObjekte(), 2);
    EXPECT_EQ(Host.Datensaetze().size(), nDatensaetze - 1);
    EXPECT_EQ(Host.AnzahlDatensaetze(NobexKavFkt::ncKavFktSchalten), 0);
}

TEST_F(TZeileFunktionTest, FirstFunctionWithoutResourcesLeavesNoFunction)
{
    const std::size_t nDatensaetze = Host.Datensaetze().size();
    Host.SkriptModifyAntwort(0);
    WaehleFunktion(5);
    // Only what the new function made below the line is removed.
    EXPECT_EQ(Host.Codes(), (std::vector<int>{47, 48, 17, 64}));
    EXPECT_EQ(Funktion(), nullptr);
    EXPECT_EQ(pZeile->GetFunktionsNr(), 0);
    EXPECT_EQ(Host.AnzahlObjekte(), 2);
    EXPECT_EQ(Host.Datensaetze().size(), nDatensaetze);
}

// A new function that the host does not take gives its handle back, on every road of a refused
// change: the device holds as many handles afterwards as before.
TEST_F(TZeileFunktionTest, ARefusedNewFunctionGivesItsHandleBack)
{
    struct TFall
    {
        const char* sName;
        bool bMitAlter;                      // the line carries the switching function first
        std::function<void()> fnVorbereiten; // what the host refuses
        int nNummer;
    };
    const std::vector<TFall> lstFaelle = {
        {"FirstWithoutResources", false, [&] { Host.SkriptModifyAntwort(0); }, 5},
        {"FirstNotRegistered", false,
         [&] { Host.SetUserDeviceHandler(0, [](tagWmUserDevice&) { return LRESULT(0); }); }, 5},
        {"ReplacementWithoutResources", true, [&] { Host.SkriptModifyAntwort(0); }, 4},
        {"OldOneNotRemoved", true,
         [&] { Host.SetUserDeviceHandler(48, [](tagWmUserDevice&) { return LRESULT(0); }); }, 4},
        {"ClassOfAnotherType", true, [&] { Dialogs->Expect(IDOK, "Fehler"); }, 7},
    };
    // Number 7 made as a class of another type: refused after it was made.
    TKavFktTestRegistrierung Falsch(7, TestErzeuger(NobexKavFkt::ncKavFktWert, 12));
    for (const TFall& f : lstFaelle)
    {
        SCOPED_TRACE(f.sName);
        if (f.bMitAlter)
            MitSchalten();
        const int nVorher = Host.HandleManager().GetAnzahl();
        f.fnVorbereiten();
        WaehleFunktion(f.nNummer);
        Host.SetUserDeviceHandler(0, nullptr);
        Host.SetUserDeviceHandler(48, nullptr);
        Host.Pump();
        Dialogs.Check();
        EXPECT_EQ(Host.HandleManager().GetAnzahl(), nVorher);
        EXPECT_EQ(pZeile->GetFunktionsNr(), f.bMitAlter ? 5 : 0);
        // Back to a line without function for the next case.
        WaehleFunktion(0);
        Host.Pump();
        ASSERT_EQ(Funktion(), nullptr);
    }
}

TEST_F(TZeileFunktionTest, FunctionClassNotInThisBuildIsReportedAndNothingChanges)
{
    // The blind function as a class this build lacks: its creator is taken away for this test.
    KavTestHost::TKavFktTestRegistrierung Ohne(7, nullptr);
    auto* pAlt = MitSchalten();
    Dialogs->Expect(IDOK, "Fehler", "Jalousie");
    const std::size_t nVorher = Host.Codes().size();
    WaehleFunktion(7);
    const auto lstBoxen = Dialogs->Shown();
    ASSERT_EQ(lstBoxen.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(lstBoxen[0].sText), "Die Zeilenfunktion \"Jalousie\" (Typ 6378) ist in diesem Programm nicht verfügbar.");
    EXPECT_EQ(CodesSeit(nVorher), (std::vector<int>{47}));
    EXPECT_EQ(Funktion(), pAlt);
    EXPECT_EQ(pZeile->GetFunktionsNr(), 5);
}

TEST_F(TZeileFunktionTest, UnknownNumberIsReportedAndTheOldNumberKept)
{
    auto* pAlt = MitSchalten();
    Dialogs->Expect(IDOK, "Fehler", "unbekannte Funktion");
    EXPECT_EQ(Nummer(99), 5);
    EXPECT_EQ(Funktion(), pAlt);
}

TEST_F(TZeileFunktionTest, NegativeNumberFromTheRecordIsReportedAndBecomesNoFunction)
{
    TDatenStruktur Geladen = *Datensatz(pZeile);
    Geladen.Param4 = -1;
    pZeile->InitFromDB(Geladen);
    Dialogs->Expect(IDOK, "Fehler");
    BaueGrid();
    const auto lstBoxen = Dialogs->Shown();
    ASSERT_EQ(lstBoxen.size(), 1u);
    EXPECT_EQ(lstBoxen[0].sText, "Ausgew\xE4hlte Zeilenfunktion kann nicht angezeigt werden.\nUnbekannte Zeilenfunktion: -1\n"
                                 "Erzeuge Funktion:Keine Funktion");
    EXPECT_EQ(lstBoxen[0].nFlags & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(pZeile->GetFunktionsNr(), 0);
    EXPECT_EQ(Grid.GetCell(1, Zeile(0))->sText, "Keine Funktion");
}

// A line whose function list is empty (no function can be offered): a negative number is reported
// without the "Erzeuge Funktion" part, no function is made and neither the choice row nor the
// active cell follows.
TEST_F(TZeileFunktionTest, NegativeNumberWithAnEmptyFunctionListShowsNoChoiceRow)
{
    struct TLeereZeile : TZeile
    {
        using TZeile::TZeile;
        void LeereListe() { m_lstFunktionen.clear(); }
    };
    auto* pLeer = Host.Uebernehme(std::make_unique<TLeereZeile>(Host.Host(), nSystem, pOrdner->GetHandle(), "Zeile", 0));
    Host.SchreibeDatensatz(pLeer);
    pLeer->LeereListe();
    TDatenStruktur Geladen = *Datensatz(pLeer);
    Geladen.Param4 = -1;
    pLeer->InitFromDB(Geladen);
    Host.Pump();
    Host.ClearNachrichten();
    const std::size_t nCodes = Host.Codes().size();

    Dialogs->Expect(IDOK, "Fehler");
    Grid.Reset(2);
    pLeer->BuildInfoWindow(&Grid, &ListView, false, 1, 2);
    const auto lstBoxen = Dialogs->Shown();
    ASSERT_EQ(lstBoxen.size(), 1u);
    EXPECT_EQ(lstBoxen[0].sText, "Ausgew\xE4hlte Zeilenfunktion kann nicht angezeigt werden.\nUnbekannte Zeilenfunktion: -1");
    EXPECT_EQ(lstBoxen[0].nFlags & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 8, 9})); // the line's rows, no choice row
    EXPECT_EQ(pLeer->GetFunktionsNr(), -1);
    EXPECT_EQ(Host.Codes().size(), nCodes); // no function was asked for
    EXPECT_EQ(Host.Anzahl(WM_USER_SETACTIVECELL), 0);
}

// Deregistering the function object (user-device code 1): refused, the line keeps its function;
// accepted, the line has none and writes handle 0.
TEST_F(TZeileFunktionTest, DeregisteringTheFunctionKeepsItWhenTheHostRefuses)
{
    auto* pFunktion = MitSchalten();
    EXPECT_TRUE(pZeile->GetFunktionHandle() != 0);
    Host.SetUserDeviceHandler(1, [](tagWmUserDevice&) { return LRESULT(0); });
    EXPECT_FALSE(pZeile->TFunktionsContainerKav::DeleteFunction());
    EXPECT_EQ(pZeile->GetFunktionObjekt(), pFunktion);
    EXPECT_EQ(pZeile->GetFunktionHandle(), pFunktion->GetHandle());
    EXPECT_TRUE(Host.IstLebendig(pFunktion));

    void* pGesendet = nullptr;
    Host.SetUserDeviceHandler(1, [&pGesendet](tagWmUserDevice& d) {
        pGesendet = d.pData;
        return LRESULT(1);
    });
    EXPECT_TRUE(pZeile->TFunktionsContainerKav::DeleteFunction());
    EXPECT_EQ(pGesendet, static_cast<void*>(static_cast<NobexKavFkt::TFunktionBasisKav*>(pFunktion)));
    EXPECT_EQ(pZeile->GetFunktionObjekt(), nullptr);
    EXPECT_EQ(pZeile->GetFunctionType(), -1);
    TDatenStruktur d;
    pZeile->Write(d);
    EXPECT_EQ(d.Param5, 0);
    // Without a function there is nothing to deregister.
    EXPECT_TRUE(pZeile->TFunktionsContainerKav::DeleteFunction());
}

TEST_F(TZeileFunktionTest, FunctionRowsFollowTheChoiceAndTheirEventsReachTheFunction)
{
    auto* pFunktion = MitSchalten();
    BaueGrid();
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 8, 9, 0, 20}));
    Grid.UserSelectCell(1, Zeile(20));
    Grid.UserEditText("17");
    EXPECT_EQ(pFunktion->nEditChange, 1);
    EXPECT_EQ(Host.Finde(nSystem, pZeile->GetHandle(), pFunktion->GetHandle())->Param10, 17);
    // The line's own text rows stay with the line.
    Grid.UserSelectCell(1, Zeile(3));
    Grid.UserEditText("x");
    EXPECT_EQ(pFunktion->nEditChange, 1);
    EXPECT_EQ(pZeile->GetIcon(), 33);
    pFunktion->bAlarm = true;
    EXPECT_EQ(pZeile->GetIcon(), 66);
}

TEST_F(TZeileFunktionTest, LoadedLineFindsItsFunctionAgain)
{
    auto* pFunktion = MitSchalten();
    TZeile Geladen(Host.Host(), nSystem, pOrdner->GetHandle(), "Zeile", pZeile->GetHandle() + 1000);
    TDatenStruktur Datensatz = *this->Datensatz(pZeile);
    Geladen.InitFromDB(Datensatz);
    EXPECT_EQ(Geladen.GetFunktionObjekt(), nullptr);
    EXPECT_TRUE(Geladen.DatenAbgleich(false, false));
    EXPECT_EQ(Geladen.GetFunktionObjekt(), pFunktion);
    EXPECT_EQ(Geladen.GetFunctionType(), NobexKavFkt::ncKavFktSchalten);

    // A handle the host does not know keeps what was found; one of a non-function object drops it.
    Datensatz.Param5 = 4444;
    Geladen.InitFromDB(Datensatz);
    EXPECT_FALSE(Geladen.DatenAbgleich(false, false));
    EXPECT_EQ(Geladen.GetFunktionObjekt(), pFunktion);
    Datensatz.Param5 = pOrdner->GetHandle();
    Geladen.InitFromDB(Datensatz);
    EXPECT_FALSE(Geladen.DatenAbgleich(false, false));
    EXPECT_EQ(Geladen.GetFunktionObjekt(), nullptr);

    AnsiString sText = "t";
    int nPos = 3;
    EXPECT_FALSE(Geladen.GetDisplayText(sText, nPos));
    EXPECT_EQ(sText, "t");
    EXPECT_FALSE(Geladen.NeedFunction(5));
    EXPECT_FALSE(Geladen.ChangeFunction(5));
}

TEST_F(TZeileFunktionTest, PasteCreatesTheClipboardsFunctionAndStoresItsNumber)
{
    MitSchalten();
    TMemoryStream Stream;
    TDatenManager<TDatenStruktur> Ablage(&Stream);
    TDatenStruktur Kopie;
    Kopie.Typ = 6335;
    Kopie.Param4 = 4;
    Ablage.AddDatensatz(&Kopie);
    AnsiString sText;
    EXPECT_TRUE(pZeile->Paste(&Ablage, sText));
    ASSERT_NE(Funktion(), nullptr);
    EXPECT_EQ(Funktion()->GetTyp(), NobexKavFkt::ncKavFktWert);
    EXPECT_EQ(pZeile->GetFunktionsNr(), 4);

    // A refused paste stores the number of the function that stays.
    Host.SetUserDeviceHandler(47, [](tagWmUserDevice&) { return LRESULT(0); });
    Ablage.GetFirst()->Param4 = 5;
    EXPECT_FALSE(pZeile->Paste(&Ablage, sText));
    EXPECT_EQ(pZeile->GetFunktionsNr(), 4);
}

TEST_F(TZeileFunktionTest, PasteWithoutLineDataThrowsAndChangesNothing)
{
    auto* pAlt = MitSchalten();
    TMemoryStream Stream;
    TDatenManager<TDatenStruktur> Ablage(&Stream);
    TDatenStruktur Fremd;
    Fremd.Typ = 6336;
    Ablage.AddDatensatz(&Fremd);
    AnsiString sText;
    try {
        pZeile->Paste(&Ablage, sText);
        FAIL() << "no exception";
    } catch (const E_DataBasis& e) {
        EXPECT_EQ(e.GetErrorNr(), 3);
        EXPECT_EQ(AnsiToUtf8(e.GetKommentar()), "[1] Zeile:\nEs wurden keine gültigen Daten gefunden.");
    }
    try {
        pZeile->Paste(nullptr, sText);
        FAIL() << "no exception";
    } catch (const E_DataBasis& e) {
        EXPECT_EQ(AnsiToUtf8(e.GetKommentar()), "[1] Zeile:\nDatenquelle für den Import wurde nicht gefunden.");
    }
    EXPECT_EQ(Funktion(), pAlt);
}
