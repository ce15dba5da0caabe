// The gate's inputs and output, the two twins, through one table of their differences: names, icons,
// grid, behaviour, renaming with the object's name, communication object, global parameters, paste
// and the record read back as written.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "Messages.h"
#include "TDatenManager.h"
#include "TMemoryStream.h"
#include "TScriptedDialogsGTest.h"
#include "TVkTestModul.h"

namespace {

using namespace VkTest;
using NobexModulVk::TLogikgatterAnschluss;
using NobexBasic::WM_USER_ABGLEICHFORMVERW;
using NobexBasic::WM_USER_AKTUALISIEREANDERE;
using NobexBasic::WM_USER_DATENTRANSPORT;
using NobexBasic::WM_USER_GETNEBENDATENSATZ;
using NobexBasic::WM_USER_TREESORT;
using NobexBasic::WM_USER_UPDATETREENAMES;

// Expected values for one twin. The test bodies compare against these fields instead of branching,
// so a new difference needs a field here and a value in both rows.
struct TZwilling
{
    const char* pszName;
    bool bEingang;
    int nTyp;
    const char* pszObjektName;
    // Expected Param1. The output has 9, past the positions of the up to eight inputs.
    int nPosId;
    int nSpeicher;
    const char* pszNameMitPosition;
    const char* pszCaption;
    // Each value is the twin's help offset plus the row id: 1310 + 2 = 1312 for the input's name
    // row.
    std::vector<int> lstHelp; // rows 2 and 1
    // The -1 entries belong to 0 and 3, which are no behaviour codes.
    std::vector<int> lstIcons; // behaviour 1, 2, 0, 3
    int nIdentifier;
    const char* pszFunktion;
    // The order is that of the vector in the first test: fUebertragen, fKommunikation, fLesen,
    // fSchreiben, fAktualisieren, fStatusabfrage.
    std::vector<bool> lstFlags; // U K L S A St
};

// gtest finds this by argument-dependent lookup and prints the twin's name in a failure instead of
// the bytes of the struct.
void PrintTo(const TZwilling& z, std::ostream* os)
{
    *os << z.pszName;
}

const TZwilling aZwillinge[] = {
    {"Eingang", true, 6349, "Eingang", 1, 1, "[1] Eingang", "Verhalten Eingang", {1312, 1311}, {54, 55, -1, -1}, 26,
     "Logikgatter-Eingang", {false, true, false, true, false, false}},
    {"Ausgang", false, 6350, "Ausgang", 9, 1, "Ausgang", "Verhalten Ausgang", {1317, 1316}, {56, 57, -1, -1}, 27,
     "Logikgatter-Ausgang", {true, true, true, true, false, false}},
};

// Gives each test its own module with one gate and takes the gate's first input or its output as
// the object under test. Tests drive pObjekt directly or through Grid, then compare the stored
// record and the messages the host recorded.
class Zwilling : public testing::TestWithParam<TZwilling>
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use pObjekt
    // without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(Modul.CreateVerknuepfungsKontroller(TVkTestModul::ncSoftwareOrdner));
        ASSERT_TRUE(Modul.CreateLogikgatter(Modul.Ordner()));
        TLogikgatter* pGatter = Modul.Gatter().at(0);
        if (GetParam().bEingang)
            pObjekt = Modul.Eingaenge(*pGatter).at(0);
        else
            pObjekt = Modul.Ausgang(*pGatter);
        ASSERT_NE(pObjekt, nullptr);
        // Forgets what was recorded while the gate was built, so a test sees only the messages it
        // causes itself.
        Modul.Vergiss();
    }

    // Column and row -1 name no cell to activate.
    void Baue()
    {
        Grid.Reset(1);
        pObjekt->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    }
    TDatenStruktur& Haupt() { return *Modul.Datensatz(*pObjekt); }
    // Changes the stored record first and then reads it in, because the object does not notice a
    // change to the record until InitFromDB.
    void Setze(const std::function<void(TDatenStruktur&)>& fn)
    {
        fn(Haupt());
        pObjekt->InitFromDB(Haupt());
    }
    // Searches anew at each call and gives null when the host has no such object, so tests see the
    // current state after a rename or removal.
    const KavTestHost::TKavTestHost::TKommObjekt* Objekt()
    {
        return Modul.Host.Kav().FindeKommObjekt(pObjekt->GetHandle(), GetParam().nIdentifier);
    }

    TScriptedDialogsGuard Dialogs;
    TVkTestModul Modul;
    TLogikgatterAnschluss* pObjekt = nullptr;
    TDrawGridSE Grid;
};

TEST_P(Zwilling, NewObjectRecordNameAndCommunicationObject)
{
    const TZwilling& z = GetParam();
    const TDatenStruktur& d = Haupt();
    EXPECT_EQ(d.Typ, z.nTyp);
    EXPECT_EQ(AnsiToUtf8(d.Name), z.pszObjektName);
    // Param1 is the position id, Param4 the memory position and Param5 the behaviour, 1 being
    // normal.
    EXPECT_EQ((std::vector<int>{d.Param1, d.Param4, d.Param5, d.Next}), (std::vector<int>{z.nPosId, z.nSpeicher, 1, 0}));
    EXPECT_EQ(AnsiToUtf8(pObjekt->GetName(true)), z.pszNameMitPosition);
    EXPECT_EQ(pObjekt->ListStyle(), 1);

    const auto* pKomm = Objekt();
    ASSERT_NE(pKomm, nullptr);
    EXPECT_EQ(AnsiToUtf8(pKomm->sName), z.pszObjektName);
    EXPECT_EQ(AnsiToUtf8(pKomm->sFunktionsName), z.pszFunktion);
    EXPECT_EQ(pKomm->eObjektTyp, 1);
    // Follows from the position offset -10 in the request: object number 12 would get position id
    // 2.
    EXPECT_EQ(pKomm->nPosId, pKomm->nObjektNr - 10);
    EXPECT_EQ((std::vector<bool>{pKomm->fUebertragen, pKomm->fKommunikation, pKomm->fLesen, pKomm->fSchreiben,
                                 pKomm->fAktualisieren, pKomm->fStatusabfrage}),
              z.lstFlags);
}

TEST_P(Zwilling, IconFollowsTheBehaviour)
{
    const int aVerhalten[] = {1, 2, 0, 3};
    std::vector<int> lstIcons;
    for (const int n : aVerhalten) {
        Setze([&](TDatenStruktur& d) { d.Param5 = n; });
        lstIcons.push_back(pObjekt->GetIcon());
    }
    EXPECT_EQ(lstIcons, GetParam().lstIcons);
    // The loop ended with behaviour 3, so the grid is built from a value that its list does not
    // contain.
    Baue();
    EXPECT_EQ(Wertzelle(Grid, 1).nComboIndex, -1) << "behaviour 3 shows no choice";
}

TEST_P(Zwilling, GridHasNameThenBehaviour)
{
    const TZwilling& z = GetParam();
    Baue();
    // Row ids are not places: here the name has id 2 and stands first, while in the gate's own
    // grid the name has id 1.
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{2, 1}));
    EXPECT_EQ(Grid.RowCount(), 2);
    EXPECT_EQ(AnsiToUtf8(Grid.GetCell(0, 0)->sText), "Bezeichnung");
    EXPECT_EQ(AnsiToUtf8(Grid.GetCell(0, 1)->sText), z.pszCaption);
    EXPECT_EQ((std::vector<int>{Wertzelle(Grid, 2).nHelpIndex, Wertzelle(Grid, 1).nHelpIndex}), z.lstHelp);
    // 0 means no length limit; the gate's name row has 33 instead.
    EXPECT_EQ(Wertzelle(Grid, 2).nMaxLength, 0);
    const auto& lst = Wertzelle(Grid, 1).lstComboWerte;
    ASSERT_EQ(lst.size(), 2u);
    EXPECT_EQ(AnsiToUtf8(lst[0].sText) + "=" + std::to_string(lst[0].nWert) + " " + AnsiToUtf8(lst[1].sText) + "=" +
                  std::to_string(lst[1].nWert),
              "Normal=1 Invertiert=2");
    EXPECT_EQ(Wertzelle(Grid, 1).nComboIndex, 0);

    // Between these two calls the grid gains a third column for the transfer marks.
    pObjekt->BeginGlobalParameter();
    Baue();
    pObjekt->EndGlobalParameter();
    EXPECT_EQ(Grid.ColCount(), 3);
}

TEST_P(Zwilling, BehaviourChangeWritesTheRecordAndRefreshesTheIcon)
{
    Baue();
    // Behaviour 1 is already set, so choosing it must send nothing.
    Waehle(Grid, 1, 1);
    EXPECT_TRUE(Modul.Refreshs().empty());
    Waehle(Grid, 1, 2);
    EXPECT_EQ(Haupt().Param5, 2);
    EXPECT_EQ(pObjekt->GetIcon(), GetParam().lstIcons[1]);
    // Comparing the vectors fixes the order of the messages as well as their presence.
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANDERE, WM_USER_UPDATETREENAMES}));
}

// Covers three cases: an unchanged name, an accepted rename and one the host refuses. The host is
// asked before the record is written, but its answer does not decide whether the record is
// written.
TEST_P(Zwilling, RenamingRenamesTheObjectFirst)
{
    Baue();
    Tippe(Grid, 2, AnsiString(GetParam().pszObjektName));
    EXPECT_TRUE(Modul.Host.Aufrufe().empty()) << "the same name: no rename request";
    EXPECT_TRUE(Modul.Refreshs().empty());

    Modul.Vergiss();
    // 37 characters, more than the 33 bytes a gate's name is cut to.
    const AnsiString sNeu = Ansi("Fensterkontakt Küche, Nordseite links");
    Tippe(Grid, 2, sNeu);
    ASSERT_EQ(Modul.Host.Aufrufe().size(), 1u);
    const auto& a = Modul.Host.Aufrufe()[0];
    EXPECT_TRUE(a.bDatenTransport);
    EXPECT_EQ(a.bCode, 18);
    EXPECT_EQ(a.nHandle, pObjekt->GetHandle());
    EXPECT_EQ(a.pObject, pObjekt);
    EXPECT_EQ(a.sText, sNeu);
    EXPECT_EQ(Objekt()->sName, sNeu);
    EXPECT_EQ(Haupt().Name, sNeu) << "no length limit";
    const auto lstNummern = Modul.Host.Kav().Nummern();
    // Each search finds the first occurrence; a rename request that was never sent would give
    // end() and fail the comparison.
    const auto itRename = std::find(lstNummern.begin(), lstNummern.end(), WM_USER_DATENTRANSPORT);
    const auto itRecord = std::find(lstNummern.begin(), lstNummern.end(), WM_USER_GETNEBENDATENSATZ);
    EXPECT_LT(itRename, itRecord) << "rename request before the record update";
    // Unlike a change of behaviour, a rename sends no WM_USER_ABGLEICHFORMVERW.
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_UPDATETREENAMES}));

    // A refused rename is shown once; the new name is written all the same.
    Modul.Vergiss();
    // Scripts the answer 0, a refusal, for transport code 18. The expected dialog has to be
    // registered before the edit that opens it.
    Modul.Host.SkriptDatenTransport(18, 0);
    Dialogs->Expect(IDOK, "Fehler", "Das Objekt konnte nicht umbenannt werden.");
    Tippe(Grid, 2, AnsiString("Neu"));
    EXPECT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(AnsiToUtf8(Haupt().Name), "Neu");
    // After a refusal the two names differ: the record holds "Neu", the communication object the
    // earlier name.
    EXPECT_EQ(Objekt()->sName, sNeu);
}

TEST_P(Zwilling, RefusedObjectIsReportedWithoutTreeSort)
{
    // The scripted refusal answers one request only; the second CreateObjects below succeeds
    // without further setup.
    Modul.Host.Kav().SkriptModifyAntwort(0);
    // Removes the object made along with the gate, so the later success really has to create it.
    Modul.Host.Kav().EntferneKommObjekt(pObjekt->GetHandle(), GetParam().nIdentifier);
    EXPECT_FALSE(pObjekt->CreateObjects());
    // The tree sort is posted, not sent, so the queue must be pumped before its absence means
    // anything.
    Modul.Host.Pump();
    EXPECT_TRUE(Modul.Host.Kav().Gepostet(WM_USER_TREESORT).empty());
    EXPECT_TRUE(pObjekt->CreateObjects());
    Modul.Host.Pump();
    const auto lstSort = Modul.Host.Kav().Gepostet(WM_USER_TREESORT);
    ASSERT_FALSE(lstSort.empty());
    // The last entry is checked because the host posts a sort of its own before the object's.
    EXPECT_EQ(lstSort.back().pObjekt, pObjekt);
    const auto& e = Modul.Host.Kav().ModifyAufrufe().back().lstEintraege.at(0).recObjekt;
    EXPECT_EQ(static_cast<std::uint16_t>(e.wEtsObjektNr), 0xFFFF);
    EXPECT_EQ(e.nFunktion, 0);
    EXPECT_EQ(e.nPosOffset, -10);
    EXPECT_TRUE(e.fNeu);
    EXPECT_TRUE(e.fAbfrage);
}

TEST_P(Zwilling, GlobalParametersNameAndBehaviour)
{
    TMemoryStream Strom;
    NobexBasic::TDatenManager<TDatenStruktur> Tabelle(&Strom);
    AnsiString sMeldung("alt");
    TDatenStruktur Ziel;
    // Either pointer being null gives -9.
    EXPECT_EQ(pObjekt->WriteGlobalParameter(&Tabelle, nullptr, sMeldung), -9);
    EXPECT_EQ(pObjekt->WriteGlobalParameter(nullptr, &Ziel, sMeldung), -9);

    pObjekt->SetName(AnsiString("Quelle"));
    Setze([](TDatenStruktur& d) { d.Param5 = 2; });
    // Each case lists the marked row ids, then the expected name and behaviour. With {2} only the
    // name is copied: "Quelle" and the target's own 1.
    const std::pair<std::vector<int>, std::pair<const char*, int>> aFaelle[] = {
        {{}, {"Ziel", 1}}, {{2}, {"Quelle", 1}}, {{1}, {"Ziel", 2}}, {{1, 2}, {"Quelle", 2}}};
    for (const auto& [lstMarkiert, Erwartet] : aFaelle) {
        // The object keeps its marks between cases, so both are reset before the case sets its
        // own.
        for (const int nId : {1, 2})
            pObjekt->SetGlobalParameterValue(nId, NobexBasic::egpBeibehalten);
        for (const int nId : lstMarkiert)
            pObjekt->SetGlobalParameterValue(nId, NobexBasic::egpUebertragen);
        TDatenStruktur d;
        d.Name = AnsiString("Ziel");
        d.Param5 = 1;
        // The answer is 4 even when no field is marked and nothing is copied.
        EXPECT_EQ(pObjekt->WriteGlobalParameter(&Tabelle, &d, sMeldung), 4);
        EXPECT_EQ(sMeldung, AnsiString());
        EXPECT_EQ(AnsiToUtf8(d.Name), Erwartet.first);
        EXPECT_EQ(d.Param5, Erwartet.second);
    }
}

TEST_P(Zwilling, PasteAndRecordRoundTrip)
{
    const TZwilling& z = GetParam();
    std::map<int, TDatenStruktur> map;
    map[1].Typ = 6347;
    map[1].Name = AnsiString("Gatter");
    // The map holds just a gate record so far, which fits neither twin, so the name stays as it
    // was.
    EXPECT_FALSE(pObjekt->Einfuegen(map));
    map[2].Typ = static_cast<short>(z.nTyp);
    map[2].Name = AnsiString("Erstes");
    map[3].Typ = static_cast<short>(z.nTyp);
    map[3].Name = AnsiString("Zweites");
    EXPECT_TRUE(pObjekt->Einfuegen(map));
    // The map is ordered by key, so the match under key 2 comes before the one under key 3.
    EXPECT_EQ(AnsiToUtf8(pObjekt->GetName(false)), "Erstes");

    TDatenStruktur x = Haupt();
    x.Name = Ansi("Eingang Süd");
    x.Param1 = 7;
    x.Param4 = 9; // {2..8} in use gives 9: stored as it is
    x.Param5 = 2;
    x.Param3 = 5;
    x.Next = 0;
    pObjekt->SetName(x.Name); // the loader constructs the object with the record's name
    pObjekt->InitFromDB(x);
    TDatenStruktur y = x;
    pObjekt->Write(y);
    // y began as a copy of x, so a difference can only come from a field that Write set to another
    // value.
    EXPECT_EQ(y, x);
    EXPECT_EQ(pObjekt->GetSpeicherPosition(), 9);

    // An older record's Next is read without a request: no empty record appears in the device.
    const auto nVorher = Modul.Host.Kav().Datensaetze().size();
    x.Next = 0x5001;
    x.Param5 = 0x201;
    pObjekt->InitFromDB(x);
    EXPECT_EQ(Modul.Host.Kav().Datensaetze().size(), nVorher);
    // 0x201 is read by its low byte, 1, which is the normal behaviour.
    EXPECT_EQ(pObjekt->GetVerhalten(), 1);
}

// The generator names each case after its twin; gtest accepts only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(EingangUndAusgang, Zwilling, testing::ValuesIn(aZwillinge),
                         [](const testing::TestParamInfo<TZwilling>& i) { return std::string(i.param.pszName); });

} // namespace
