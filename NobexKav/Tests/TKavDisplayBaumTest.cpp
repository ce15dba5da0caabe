// The display tree of a new room panel, built as the module editing host builds it, against its golden
// record text (every record line of the tree, then the modify lists that the parts' CreateObjects sent);
// and a scripted session on its first menu line: a menu item with its level-2 menu, the knob action
// kept when the user keeps the level-2 menu, and the menu item replaced by a date-and-time function.
//
// The golden text is tests/data/KavDisplayBaum.txt (Windows-1252, CR LF). After a reviewed change of a
// record layout, KAV_GOLDEN_UPDATE=1 writes the text that the build makes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "KavModulHost.h"
#include "KavTestHilfe.h"
#include "TDrawGridSE.h"
#include "TKavFktMenuepunkt.h"
#include "TKavRaumbediengeraet.h"
#include "TListViewModel.h"
#include "TScriptedDialogsGTest.h"

using namespace KavModulHost;
using NobexKavFkt::TKavFktMenuepunkt;

namespace {

constexpr int nSystem = 3;

std::filesystem::path GoldenPfad()
{
    // The test data of this program live beside its sources, in Tests/data.
    return std::filesystem::path(KAV_TEST_DATA_DIR) / "KavDisplayBaum.txt";
}

class TKavDisplayBaumTest : public ::testing::Test
{
protected:
    TKavDisplayBaumTest()
    {
        // The system handle is no object handle.
        Host.HandleManager().SetUsed(nSystem);
        pPanel = Host.Uebernehme(std::make_unique<TKavRaumbediengeraet>(Host.Host(), nSystem, nSystem, Ansi("Raumbediengerät"), 0));
    }

    // A new panel's display tree in the host's order, with the modify lists of each step.
    void BaueBaum()
    {
        auto Schritt = [&](const char* pszName, auto fnSchritt) {
            const std::size_t nAb = Host.ModifyAufrufe().size();
            fnSchritt();
            lstAnforderungen.push_back("## " + std::string(pszName));
            for (std::size_t i = nAb; i < Host.ModifyAufrufe().size(); ++i) {
                lstAnforderungen.push_back("# Liste " + std::to_string(i - nAb + 1) + ", Antwort " +
                                           std::to_string(Host.ModifyAufrufe()[i].nAntwort));
                for (const auto& e : Host.ModifyAufrufe()[i].lstEintraege)
                    lstAnforderungen.push_back(KavTest::Beschreibe(e));
            }
        };
        Schritt("Display, Display-Ebene 0 und ihre Zeilen", [&] { pDisplay = Modul.NeuesDisplay(pPanel->GetHandle()); });
        Schritt("Display-Ebene 1 und ihre Zeile", [&] { pEbene1 = Modul.CreateDisplayEbene1(pDisplay); });
        Schritt("Raumtemperaturmessung", [&] { Modul.CreateRaumtemperaturMessung(pPanel->GetHandle()); });
        Schritt("Rufsystem und seine Meldungen", [&] { Modul.CreateRufsystem(pPanel->GetHandle()); });
        Host.Pump();
        Host.ClearNachrichten();
    }

    // The golden text: the records in the host's order, then the modify lists.
    std::string Text()
    {
        std::string s = "# Datensaetze\r\n";
        for (const auto& d : Host.Datensaetze())
            s += d.GetDatensatzString().str() + "\r\n";
        s += "# Anforderungen\r\n";
        for (const auto& sZeile : lstAnforderungen)
            s += Utf8ToAnsi(sZeile).str() + "\r\n";
        return s;
    }

    static std::vector<std::string> Zeilen(const std::string& s)
    {
        std::vector<std::string> lst;
        std::istringstream is(s);
        for (std::string z; std::getline(is, z);)
            lst.push_back(AnsiToUtf8(AnsiString(z)));
        return lst;
    }

    TZeile* ErsteZeile() const { return Modul.Zeilen(pEbene1).at(0); }

    void BaueGrid(TDataBasis* p)
    {
        Grid.Reset(2);
        p->BuildInfoWindow(&Grid, &ListView, false, -1, -1);
    }

    int Reihe(int nRowId) const
    {
        for (int r = 0; r < Grid.RowCount(); ++r)
            if (const TCell* p = Grid.GetCell(0, r); p != nullptr && p->nRowId == nRowId)
                return r;
        return -1;
    }

    // Chooses the combo item with that value in the row of that id and leaves the cell.
    void Waehle(int nRowId, int nWert)
    {
        const int r = Reihe(nRowId);
        ASSERT_GE(r, 0) << "row id " << nRowId;
        Grid.UserSelectCell(1, r);
        const TCell* pCell = Grid.GetCell(1, r);
        ASSERT_NE(pCell, nullptr);
        for (std::size_t i = 0; i < pCell->lstComboWerte.size(); ++i)
            if (pCell->lstComboWerte[i].nWert == nWert) {
                Grid.UserSelectComboItem(static_cast<int>(i));
                Grid.UserLeaveCell();
                return;
            }
        FAIL() << "no choice " << nWert << " in row id " << nRowId;
    }

    // The user-device codes sent while the action runs (building the grid not included).
    template <class F>
    std::vector<int> Codes(F fnAktion)
    {
        const std::size_t nAb = Host.Codes().size();
        fnAktion();
        const std::vector<int> lst = Host.Codes();
        return std::vector<int>(lst.begin() + static_cast<std::ptrdiff_t>(nAb), lst.end());
    }

    TScriptedDialogsGuard Dialogs;
    TKavTestHost Host;
    TKavModulHost Modul{Host, nSystem};
    TDrawGridSE Grid;
    TListView ListView;
    TDataBasis* pPanel = nullptr;
    TDisplay* pDisplay = nullptr;
    TDisplayEbene1* pEbene1 = nullptr;
    std::vector<std::string> lstAnforderungen;
};

} // namespace

TEST_F(TKavDisplayBaumTest, NewPanelTreeMatchesTheGoldenRecords)
{
    BaueBaum();
    // The parts, before the text: what a reader of the golden file finds in it.
    const std::pair<int, int> aAnzahl[] = {{NobexKavFkt::ncKavDisplay, 1},          {NobexKavFkt::ncKavDisplayEbene0, 1},
                                           {NobexKavFkt::ncKavZeileDisplayEbene0, 4}, {NobexKavFkt::ncKavDisplayEbene1, 1},
                                           {NobexKavFkt::ncKavZeileDisplayEbene1, 1}, {NobexKavFkt::ncKavRaumtemperaturMessung, 1},
                                           {NobexKavFkt::ncKavRufsystem, 1},          {NobexKavFkt::ncKavRufsystemMeldung, 5}};
    for (const auto& [nTyp, nAnzahl] : aAnzahl)
        EXPECT_EQ(Host.AnzahlDatensaetze(nTyp), nAnzahl) << "type " << nTyp;
    // Display A to E, one side record per level-0 line, menu line and message.
    EXPECT_EQ(Host.AnzahlDatensaetze(NobexKavFkt::ncNebenDatensatz), 5 + 4 + 1 + 5);
    const auto lstMessung = Host.KommObjekteVon(Modul.Kind(pPanel->GetHandle(), NobexKavFkt::ncKavRaumtemperaturMessung)->GetHandle());
    ASSERT_EQ(lstMessung.size(), 1u);
    EXPECT_EQ(lstMessung[0]->nIdentifier, 72);

    const std::string sIst = Text();
    if (std::getenv("KAV_GOLDEN_UPDATE") != nullptr) {
        std::ofstream(GoldenPfad(), std::ios::binary) << sIst;
        GTEST_SKIP() << "written: " << GoldenPfad();
    }
    std::ifstream Datei(GoldenPfad(), std::ios::binary);
    ASSERT_TRUE(Datei) << "missing " << GoldenPfad();
    const std::string sSoll((std::istreambuf_iterator<char>(Datei)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Zeilen(sIst), Zeilen(sSoll));
    EXPECT_EQ(sIst, sSoll); // CR LF and bytes as well
}

// A scripted session on the first menu line of display level 1.
TEST_F(TKavDisplayBaumTest, MenuItemSessionOnTheFirstLevelOneLine)
{
    BaueBaum();
    TZeile* pZeile = ErsteZeile();
    ASSERT_EQ(pZeile->GetZeilenNummer(), 1);

    // Choosing "Menüpunkt" on a line without function: the check (47), the menu item's level
    // question (50), its level-2 menu (51), registration (0); nothing to remove.
    BaueGrid(pZeile);
    EXPECT_EQ(Codes([&] { Waehle(0, 12); }), (std::vector<int>{47, 50, 51, 0}));
    auto* pMenue = dynamic_cast<TKavFktMenuepunkt*>(pZeile->GetFunktionObjekt());
    ASSERT_NE(pMenue, nullptr);
    EXPECT_EQ(pZeile->GetFunktionsNr(), 12);
    EXPECT_EQ(pMenue->GetDrehknopfFunktion(), TKavFktMenuepunkt::efdSprungInUnterebene);
    TDisplayEbene2* pEbene2 = Modul.Ebene2(pZeile);
    ASSERT_NE(pEbene2, nullptr);
    EXPECT_EQ(pEbene2->GetTyp(), 6384);
    EXPECT_EQ(AnsiToUtf8(pEbene2->GetName(false)), "Display-Ebene 2-1");
    ASSERT_EQ(Modul.Zeilen(pEbene2).size(), 1u);
    EXPECT_EQ(Modul.Zeilen(pEbene2)[0]->GetDisplayEbene(), T_DB_EnumZeile::edeDisplayEbene2);
    EXPECT_EQ(Host.Finde(nSystem, -1, pEbene2->GetHandle())->Typ, 6384);
    Host.Pump();

    // Knob action 4 would remove the level-2 menu: the user keeps it, the action stays 3.
    const AnsiString sFrage = Ansi("Soll die Display-Ebene 2 und alle untergeordneten Zeilen gelöscht werden?");
    Dialogs->Expect(IDNO, "Hinweis", sFrage);
    BaueGrid(pZeile);
    EXPECT_EQ(Codes([&] { Waehle(16, TKavFktMenuepunkt::efdSprungZurAlarmseite); }), std::vector<int>{52});
    EXPECT_EQ(pMenue->GetDrehknopfFunktion(), TKavFktMenuepunkt::efdSprungInUnterebene);
    EXPECT_EQ(Host.Finde(nSystem, -1, pMenue->GetHandle())->Param4, 3);
    EXPECT_EQ(Modul.Ebene2(pZeile), pEbene2);

    // Replacing the menu item by "Datum + Uhrzeit": the level-2 menu goes after the question (47
    // with 52 inside), then the old function, then the new one registers.
    Dialogs->Expect(IDYES, "Hinweis", sFrage);
    const int nEbene2 = pEbene2->GetHandle();
    const int nMenue = pMenue->GetHandle();
    BaueGrid(pZeile);
    EXPECT_EQ(Codes([&] { Waehle(0, 3); }), (std::vector<int>{47, 52, 48, 17, 1, 64, 0}));
    EXPECT_EQ(Modul.Ebene2(pZeile), nullptr);
    EXPECT_EQ(Host.Objekt(nEbene2), nullptr);
    EXPECT_EQ(Host.Objekt(nMenue), nullptr);
    EXPECT_EQ(Host.AnzahlDatensaetze(6384), 0);
    EXPECT_EQ(Host.AnzahlDatensaetze(6383), 0);
    ASSERT_NE(pZeile->GetFunktionObjekt(), nullptr);
    const int nFkt = pZeile->GetFunktionHandle();
    const TDatenStruktur* pFkt = Host.Finde(nSystem, -1, nFkt);
    ASSERT_NE(pFkt, nullptr);
    // Base fields, knob 0, variant 2, value column 18, time column 15, date column 1; no side record.
    EXPECT_EQ(AnsiToUtf8(pFkt->GetDatensatzString()),
              std::to_string(nFkt) + ",Datum + Uhrzeit,6375," + std::to_string(pZeile->GetHandle()) + "," +
                  std::to_string(nSystem) + ",0,0,0,0,0,0,2,18,15,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende");
    EXPECT_EQ(Host.Finde(nSystem, -1, pZeile->GetHandle())->Param4, 3);
    EXPECT_EQ(Host.Finde(nSystem, -1, pZeile->GetHandle())->Param5, nFkt);
    EXPECT_TRUE(Host.KommObjekteVon(pZeile->GetHandle()).empty());
    EXPECT_TRUE(Host.RegisterVon(pZeile->GetHandle()).empty());
}
