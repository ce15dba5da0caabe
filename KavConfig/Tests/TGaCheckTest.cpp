// The group-address check of an import and its change dialog, on a fixture record table against the
// engineering-tool stand-in's project (the device instance's group maps).
#include <gtest/gtest.h>

#include "KavConfigTestUmgebung.h"
#include "TDlgMyInputQuery.h"
#include "TFDlgGaCheck.h"
#include "TFDlgGrpAddrChange.h"
#include "TUlvoGrpAdrMain.h"
#include "TUlvoGrpAdrSub.h"

namespace {

using namespace KavConfigTest;
using KavConfig::RecNewGroupAddr;
using KavConfig::TFDlgGaCheck;
using KavConfig::TFDlgGrpAddrChange;
using KavConfig::TRecGroupAddrInfo;
using NobexBasic::TDatenStruktur;

// Packs a three-level address into 16 bits: 5 for the main group, 3 for the middle and 8 for the
// sub group. 1/2/3 gives 2048 + 512 + 3 = 2563. Nothing is masked, so a middle group above 7 or a
// sub group above 255 would spill into the field above it.
constexpr std::uint16_t Adr(int nMain, int nMiddle, int nSub) { return static_cast<std::uint16_t>(nMain << 11 | nMiddle << 8 | nSub); }

// Answers the check dialog by its name with a fixed result. None of its buttons is operated, so
// the record table stays as the check built it, unlike with ExpectPlay, where a lambda works on
// the dialog.
TScriptedDialogFace::TAnswer GaCheckAntwort(int nAntwort)
{
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = nAntwort;
    a.eKind = TUserDialogKind::Custom;
    a.sName = TFDlgGaCheck::pszDialogName;
    return a;
}

class TGaCheckTest : public TEts2Test
{
protected:
    // The groups must be in the project before LoadGrpAdrAll, because the maps handed to the
    // dialogs are read from the instance after that load. The type of 1/2/4 is set last, on the
    // loaded object.
    void SetUp() override
    {
        TEts2Test::SetUp();
        Ets2::RecDalFilter f;
        f.nId = nDevice;
        Ets2::RecDevice Geraet;
        // The device record supplies the project id under which the groups are created, so a
        // failed lookup has to end the set-up here.
        ASSERT_TRUE(pDb->FindDevice(f, 0, Geraet));
        // 1/2/3 "Bad" is free; 1/2/4 takes 1-bit objects; 1/3/0 is free.
        nSub124 = pDb->GetOrCreateGroupAddress(Geraet.nProjectId, 1, 2, 4, "Licht");
        pDb->GetOrCreateGroupAddress(Geraet.nProjectId, 1, 3, 0, "Jalousie");
        ASSERT_NE(pInstanz->LoadGrpAdrAll(), nullptr);
        // The map is keyed by the database id of the sub group, not by its address. It holds a
        // base type, hence the cast before the type can be set.
        auto* pSub = dynamic_cast<NobexUlvoEts::TUlvoGrpAdrSub*>(pInstanz->GetMidSubGrpMap().at(nSub124).get());
        ASSERT_NE(pSub, nullptr);
        // Sub groups count types from 0, while the objects' codes count from 1. Type 0 here
        // therefore fits an object of code 1 (1 bit) and clashes with code 8 (1 byte).
        pSub->SetSubAdrTyp(0);
    }

    // A communication object (type code = KNX code + 1) and, with wWeitere, a further link record.
    void Objekt(int nHandle, int nNummer, const char* pszName, int nCode, std::uint16_t wAdresse, std::uint16_t wWeitere = 0)
    {
        // The check reads an object from a record of type 806, with the object number in Param4,
        // the type code in Param8 and the group address in Param15.
        TDatenStruktur d;
        d.Typ = 806;
        d.Handle = nHandle;
        d.Name = pszName;
        d.Param4 = nNummer;
        d.Param8 = nCode;
        d.Param15 = wAdresse;
        Tabelle.AddDatensatz(&d);
        // 0 means that there is no further link, so this helper cannot link an object to the
        // address 0/0/0.
        if (wWeitere != 0)
        {
            TDatenStruktur k;
            k.Typ = 807;
            // The link record hangs under its object through Parent. The offset of 1000 keeps its
            // handle apart from the object handles, which run from 10 to 21 in these tests.
            k.Handle = nHandle + 1000;
            k.Parent = nHandle;
            k.Param15 = wWeitere;
            Tabelle.AddDatensatz(&k);
        }
    }
    // Four objects that use four different addresses and cover each status. 1/2/3 is shared by
    // objects 4 and 9 and is fine, 1/2/4 has the wrong type, 1/2/9 (used only through object 4's
    // link record) and 3/1/1 are missing.
    void Fixture()
    {
        Objekt(10, 4, "Licht", 1, Adr(1, 2, 3), Adr(1, 2, 9));
        Objekt(11, 7, "Wert", 8, Adr(1, 2, 4));
        Objekt(12, 9, "Dimmen", 1, Adr(1, 2, 3));
        Objekt(13, 2, "Szene", 8, Adr(3, 1, 1));
    }

    // The dialog gets pointers to lstNeu and mapTabelle and works on them directly, so a test can
    // read both after the dialog is gone. A test that runs several checks has to clear them itself
    // where leftovers matter.
    std::unique_ptr<TFDlgGaCheck> Pruefung(bool bDreiStufig = true)
    {
        return std::make_unique<TFDlgGaCheck>(&lstNeu, &mapTabelle, bDreiStufig, pInstanz->GetMidSubGrpMap(),
                                              pInstanz->GetMainGrpMap());
    }

    // Writes one line per table entry: address in use, type code, type text, status, status text,
    // linked objects, new address. A new address of 0 comes out as empty text, which is why some
    // expected lines end in a bare separator.
    std::string TabellenText() const
    {
        std::string s;
        for (const auto& [nKey, i] : mapTabelle)
            s += TFDlgGaCheck::GetGroupAddressString(i.dwIstAdresse, true).str() + "|" + std::to_string(i.nObjektTyp) + "|" +
                 i.sObjektTypText.str() + "|" + std::to_string(i.byStatus) + "|" + i.sStatusText.str() + "|" +
                 i.sVerknuepfteObjekte.str() + "|" + TFDlgGaCheck::GetGroupAddressString(i.dwSollAdresse, true).str() + "\n";
        return s;
    }
    // Writes the creation list as "address name type;" in list order, so a duplicate or a changed
    // order shows up in one comparison. The type is the one of the sub group, counted from 0.
    std::string NeuText() const
    {
        std::string s;
        for (const RecNewGroupAddr& r : lstNeu)
            s += TFDlgGaCheck::GetGroupAddressString(static_cast<std::uint32_t>(r.nAdresse), true).str() + " " + r.sName.str() +
                 " " + std::to_string(r.nTyp) + ";";
        return s;
    }

    // Has to stay declared before Tabelle: members are initialized in the order of declaration,
    // and the record table is constructed from this empty stream.
    TMemoryStream Leer;
    NobexBasic::TDatenManager<TDatenStruktur> Tabelle{&Leer};
    std::list<RecNewGroupAddr> lstNeu;
    TFDlgGaCheck::MKonvertierung mapTabelle;
    std::int32_t nSub124 = 0;
};

// Plays the dialog over the full fixture. The second click on the create button must find nothing
// left to create; otherwise 1/2/9 and 3/1/1 would stand twice in the list.
TEST_F(TGaCheckTest, TableListsEveryUseAndCreatingTheMissingTwiceListsEachOnce)
{
    Fixture();
    auto pDlg = Pruefung();
    std::string sTabelle;
    Dialogs->ExpectPlay(TFDlgGaCheck::pszDialogName, [&](TUserDialogRequest& r) {
        auto& Dlg = *dynamic_cast<TFDlgGaCheck*>(r.pModel);
        // The text is taken before the first click, because creating the missing groups changes
        // the new addresses in this same table.
        sTabelle = TabellenText();
        EXPECT_EQ(Dlg.ListView().Count(), 4);
        // The first row is 1/2/3, which two objects use, so the tip has to carry both object lines
        // and not just one.
        EXPECT_EQ(Dlg.ListViewInfoTip(Dlg.ListView().Item(0)), mapTabelle.at(Adr(1, 2, 3)).sVerknuepfteObjekte);
        Dlg.ButtonCreateFailedGaClick();
        Dlg.ButtonCreateFailedGaClick();
        return Dlg.PressOk();
    });
    EXPECT_EQ(pDlg->CheckGaConsistence(&Tabelle), TFDlgGaCheck::mrOk);
    // Missing and wrong-type entries keep new address 0 until they are created or replaced.
    EXPECT_EQ(sTabelle, Ansi("1/2/3|1|1 Bit|0|Ok|Im Gerät verknüpfte Objekte:\r\nObjekt4: Licht\r\nObjekt9: Dimmen|1/2/3\n"
                             "1/2/4|8|1 Byte|1|falscher Typ|Im Gerät verknüpfte Objekte:\r\nObjekt7: Wert|\n"
                             "1/2/9|1|1 Bit|2|fehlt|Im Gerät verknüpfte Objekte:\r\nObjekt4: Licht|\n"
                             "3/1/1|8|1 Byte|2|fehlt|Im Gerät verknüpfte Objekte:\r\nObjekt2: Szene|\n")
                            .str());
    // The object's code less one becomes the type of the new group: code 1 gives 0 for 1/2/9, and
    // code 8 gives 7 for 3/1/1. 1/2/4 exists and is therefore not in the list.
    EXPECT_EQ(NeuText(), "1/2/9 Neue Untergruppe 0;3/1/1 Neue Untergruppe 7;");
    EXPECT_EQ(mapTabelle.at(Adr(1, 2, 9)).dwSollAdresse, Adr(1, 2, 9));
    EXPECT_EQ(mapTabelle.at(Adr(1, 2, 4)).dwSollAdresse, 0u) << "a wrong type is not created";
}

// Starts with two 1-bit objects on 1/2/3 and 1/2/4, both present with a fitting type, so the check
// has to return without opening its dialog. A missing address added later forces the dialog open.
TEST_F(TGaCheckTest, AllOkOrNoRecordsPassWithoutDialogAndTheResultsAreOkAbortAndClose)
{
    Objekt(10, 4, "Licht", 1, Adr(1, 2, 3));
    Objekt(11, 5, "Schalten", 1, Adr(1, 2, 4));
    EXPECT_EQ(Pruefung()->CheckGaConsistence(&Tabelle), 1);
    // An entry that is in order gets its own address as the new one even though no dialog ran, so
    // the links are kept.
    EXPECT_EQ(mapTabelle.at(Adr(1, 2, 4)).dwSollAdresse, Adr(1, 2, 4));
    EXPECT_TRUE(Dialogs->Shown().empty());
    EXPECT_EQ(Pruefung()->CheckGaConsistence(nullptr), 1) << "no record table passes";

    // No group 5/5/5 exists in the project, so from here on the check has something to ask about.
    Objekt(12, 6, "Neu", 1, Adr(5, 5, 5));
    for (int nAntwort : {TFDlgGaCheck::mrOk, TFDlgGaCheck::mrAbort, TFDlgGaCheck::mrCancel})
    {
        // The table belongs to the fixture and outlives each dialog. Clearing it gives the next
        // answer a table built afresh.
        mapTabelle.clear();
        Dialogs->Expect(GaCheckAntwort(nAntwort));
        EXPECT_EQ(Pruefung()->CheckGaConsistence(&Tabelle), nAntwort);
    }
    EXPECT_EQ(mapTabelle.at(Adr(5, 5, 5)).dwSollAdresse, 0u) << "OK as opened drops the missing link";
}

// Equal keys compare as equal: the order among them is the one they had, in both directions.
TEST_F(TGaCheckTest, SortingByAColumnOfEqualValuesKeepsTheirOrderBothWays)
{
    // Together with the two objects that follow there are four 1-bit rows (1/2/3, 1/2/9, 2/0/1,
    // 2/0/2) and two 1-byte rows (1/2/4, 3/1/1), enough to see the order within equal values.
    Fixture();
    Objekt(20, 1, "Eins", 1, Adr(2, 0, 1));
    Objekt(21, 3, "Drei", 1, Adr(2, 0, 2));
    std::vector<std::string> lstReihen;
    std::vector<AnsiString> lstSpalten;
    Dialogs->ExpectPlay(TFDlgGaCheck::pszDialogName, [&](TUserDialogRequest& r) {
        auto& Dlg = *dynamic_cast<TFDlgGaCheck*>(r.pModel);
        const auto Reihe = [&Dlg] {
            std::string s;
            for (int i = 0; i < Dlg.ListView().Count(); ++i)
                s += Dlg.ListView().Item(i)->sCaption.str() + " ";
            return s;
        };
        Dlg.ListViewColumnClick(2);
        lstReihen.push_back(Reihe());
        // The second click on the same column turns the direction. Only the two blocks change
        // places: reversing the finished list instead would put 3/1/1 before 1/2/4.
        Dlg.ListViewColumnClick(2);
        lstReihen.push_back(Reihe());
        lstSpalten = Dlg.Spalten();
        // A rebuild lists the rows in key order under the star of the first column; the stored
        // sort (type, descending) stays, so the next click on the type sorts it ascending.
        Dlg.ButtonCreateFailedGaClick();
        lstReihen.push_back(Reihe());
        // The headings after the rebuild are appended to those from before it, so the expected
        // list holds two sets of four: the star first on the type, then on the first column.
        for (const AnsiString& s : Dlg.Spalten())
            lstSpalten.push_back(s);
        Dlg.ListViewColumnClick(2);
        lstReihen.push_back(Reihe());
        return TFDlgGaCheck::mrAbort;
    });
    EXPECT_EQ(Pruefung()->CheckGaConsistence(&Tabelle), TFDlgGaCheck::mrAbort);
    EXPECT_EQ(lstReihen, (std::vector<std::string>{"1/2/3 1/2/9 2/0/1 2/0/2 1/2/4 3/1/1 ",
                                                   "1/2/4 3/1/1 1/2/3 1/2/9 2/0/1 2/0/2 ",
                                                   "1/2/3 1/2/4 1/2/9 2/0/1 2/0/2 3/1/1 ",
                                                   "1/2/3 1/2/9 2/0/1 2/0/2 1/2/4 3/1/1 "}));
    EXPECT_EQ(lstSpalten, (std::vector<AnsiString>{"Ist-Adresse", "Soll-Adresse", "Typ *", "Status", "Ist-Adresse *",
                                                   "Soll-Adresse", "Typ", "Status"}));
}

// --- The change dialog -------------------------------------------------------------------------------

class TGrpAddrChangeTest : public TGaCheckTest
{
protected:
    // Builds the table entry that the change dialog is opened for. The status text is fixed, and
    // wNeu is the address already proposed, with 0 for none.
    TRecGroupAddrInfo Eintrag(std::uint16_t wAlt, int nCode, std::uint16_t wNeu = 0)
    {
        TRecGroupAddrInfo i;
        i.dwIstAdresse = wAlt;
        i.nObjektTyp = nCode;
        i.sObjektTypText = TFDlgGaCheck::GetObjTypText(nCode);
        i.sStatusText = "fehlt";
        i.dwSollAdresse = wNeu;
        return i;
    }
    // Queues the two dialogs that creating a typed address brings up, in their order: Yes to the
    // question, then the prompt with the name filled in. It must be called before the key press or
    // click that starts the search.
    void Name(const char* pszName)
    {
        Dialogs->Expect(IDYES, "Hinweis", "wurde nicht gefunden");
        TScriptedDialogFace::TAnswer a;
        a.nAnswer = 1;
        a.eKind = TUserDialogKind::Custom;
        a.sName = KavConfig::TDlgMyInputQuery::pszDialogName;
        a.Results["EditText"] = pszName;
        Dialogs->Expect(a);
    }
    // Starts at -1, which no test expects as a result, so that a chosen "no address" (0) can be
    // told from a dialog that wrote nothing.
    int nErgebnis = -1;
};

// Two sources fill the tree: the project's maps and the creation list. 4/1/7 exists only in the
// list, so a main and a middle group with default names are shown above it.
TEST_F(TGrpAddrChangeTest, TreeShowsTheProjectAndTheWaitingAddressesInThreeLevels)
{
    lstNeu.push_back(RecNewGroupAddr{Adr(4, 1, 7), "Warten", 0});
    const TRecGroupAddrInfo e = Eintrag(Adr(9, 0, 1), 1, Adr(1, 2, 4));
    TFDlgGrpAddrChange Dlg(nullptr, &e, pInstanz->GetMainGrpMap(), pInstanz->GetMidSubGrpMap(), true, &lstNeu, &nErgebnis);
    Dlg.FormActivate();
    Dlg.FormActivate();   // a second activation does not fill the tree again
    // The project's groups carry their names with position ("[1] " before an empty name).
    EXPECT_EQ(Dlg.Umriss(), "Gruppenadressen\r\n-[1] \r\n--[2] \r\n---[3] Bad\r\n---[4] Licht <\r\n--[3] \r\n"
                            "---Jalousie\r\n-[4] Neue Hauptgruppe\r\n--[1] Neue Mittelgruppe\r\n---[7]Warten\r\n");
    EXPECT_TRUE(Dlg.OkEnabled()) << "1/2/4 takes 1-bit objects";
    EXPECT_EQ(Dlg.LabelIstAdresse(), "Adresse: 9/0/1");
    EXPECT_EQ(Dlg.LabelTyp(), "Adresse (Typ: 1 Bit):");
}

// The project keeps sub groups under middle groups; in two levels they hang under the main group.
TEST_F(TGrpAddrChangeTest, TwoLevelTreeHangsSubGroupsUnderTheirMainGroup)
{
    // The entry is a 1-byte one without a proposed address. The 1-bit group Licht therefore gets
    // the mark "!" in the outline, and the input field has the focus.
    const TRecGroupAddrInfo e = Eintrag(Adr(9, 0, 1), 8);
    TFDlgGrpAddrChange Dlg(nullptr, &e, pInstanz->GetMainGrpMap(), pInstanz->GetMidSubGrpMap(), false, &lstNeu, &nErgebnis);
    Dlg.FormActivate();
    EXPECT_EQ(Dlg.Umriss(), "Gruppenadressen\r\n-[1] \r\n--[3] Bad\r\n--[4] Licht !\r\n--Jalousie\r\n");
    EXPECT_TRUE(Dlg.EditFocused());

    // 1/1000 created: under main group 1 with the whole sub number, 1 * 2048 + 1000 in the list.
    Dlg.EditSollGaChange("1/1000");
    Name("Tausend");
    Dlg.EditSollGaKeyPress('\r');
    ASSERT_EQ(lstNeu.size(), 1u);
    EXPECT_EQ(lstNeu.front().nAdresse, 3048);
    // The new group takes its type from the entry: code 8 less one.
    EXPECT_EQ(lstNeu.front().nTyp, 7);
    EXPECT_EQ(Dlg.TreeView().Selected()->Text(), "[1000]Tausend");
    // The && matters here: PressOk runs first and writes nErgebnis, which the second half then
    // reads.
    EXPECT_TRUE(Dlg.PressOk() == TFDlgGrpAddrChange::mrOk && nErgebnis == 3048);
}

TEST_F(TGrpAddrChangeTest, ZeroIsRefusedNoAddressGivesZeroAndTheRootKeepsTheDialogOpen)
{
    const TRecGroupAddrInfo e = Eintrag(Adr(9, 0, 1), 8, Adr(1, 2, 3));
    TFDlgGrpAddrChange Dlg(nullptr, &e, pInstanz->GetMainGrpMap(), pInstanz->GetMidSubGrpMap(), true, &lstNeu, &nErgebnis);
    Dlg.FormActivate();
    // The error box opens inside the key press, so its answer has to be queued beforehand.
    Dialogs->Expect(IDOK, "Fehler", Ansi("Ungültige Gruppenadresse"));
    Dlg.EditSollGaChange("0/0/0");
    EXPECT_FALSE(Dlg.EditSollGaKeyPress('\r'));
    EXPECT_TRUE(lstNeu.empty());

    // An existing address of another type is selected with OK disabled.
    Dlg.EditSollGaChange("1/2/4");
    Dlg.EditSollGaKeyPress('\r');
    EXPECT_EQ(Dlg.TreeView().Selected()->Text(), "[4] Licht");
    EXPECT_FALSE(Dlg.OkEnabled());
    // Choosing "no address" lifts the block that the wrong type of 1/2/4 had put on OK, and the
    // accepted result becomes 0.
    Dlg.btnNoGroupAddrClick();
    EXPECT_TRUE(Dlg.OkEnabled());
    EXPECT_EQ(Dlg.PressOk(), TFDlgGrpAddrChange::mrOk);
    EXPECT_EQ(nErgebnis, 0);

    // A value no step here would produce, to show that OK on the root node leaves the caller's
    // result untouched and does not merely write the old one again.
    nErgebnis = 77;
    Dlg.TreeViewSelect(Dlg.TreeView().Items().GetFirstNode());
    EXPECT_EQ(Dlg.PressOk(), 0) << "the root carries no group";
    EXPECT_EQ(nErgebnis, 77);
    // The dialog cannot work without a table entry, so the constructor throws instead of opening
    // an empty dialog.
    EXPECT_THROW(TFDlgGrpAddrChange(nullptr, nullptr, pInstanz->GetMainGrpMap(), pInstanz->GetMidSubGrpMap(), true,
                                    &lstNeu, &nErgebnis),
                 Exception);
}

// A typed address the tree lacks: "No" to the question or a cancelled name prompt disable "&Ok" and
// create nothing; a name given creates the sub group, under a new main and middle group where the
// project has none, and an empty name becomes "Neue Untergruppe".
TEST_F(TGrpAddrChangeTest, CreatingATypedAddressAsksTwiceAndAddsTheMissingGroups)
{
    // The outline of the untouched project, to which the cases just append their new lines. That
    // works because main group 1 is the last one and 1/3/0 its last entry, so both a new main
    // group 5 and a new middle group 1/5 land at the end.
    const std::string sProjekt = "Gruppenadressen\r\n-[1] \r\n--[2] \r\n---[3] Bad\r\n---[4] Licht\r\n--[3] \r\n"
                                 "---Jalousie\r\n";
    struct TFall
    {
        const char* sName;
        const char* sAdresse;
        int nFrage;              // the answer to "... wurde nicht gefunden!"
        int nPrompt;             // the name prompt's result (0: not asked)
        const char* sEingabe;    // the name typed
        const char* sNeu;        // the creation list afterwards
        std::string sUmriss;     // the tree afterwards
        bool bOk;
    };
    const TFall aFaelle[] = {
        {"No", "5/3/9", IDNO, 0, "", "", sProjekt, false},
        {"NamePromptCancelled", "5/3/9", IDYES, KavConfig::TDlgMyInputQuery::mrCancel, "Flur", "", sProjekt, false},
        {"EmptyNameUnderNewMainAndMiddle", "5/3/9", IDYES, KavConfig::TDlgMyInputQuery::mrOk, "", "5/3/9 Neue Untergruppe 0;",
         sProjekt + "-[5] Neue Hauptgruppe\r\n--[3] Neue Mittelgruppe\r\n---[9]Neue Untergruppe <\r\n", true},
        {"NewMiddleUnderTheProjectsMain", "1/5/2", IDYES, KavConfig::TDlgMyInputQuery::mrOk, "Flur", "1/5/2 Flur 0;",
         sProjekt + "--[5] Neue Mittelgruppe\r\n---[2]Flur <\r\n", true},
    };
    for (const TFall& f : aFaelle)
    {
        SCOPED_TRACE(f.sName);
        // Addresses left from the case before would be shown in the tree as waiting ones and break
        // the comparison with the bare project.
        lstNeu.clear();
        const TRecGroupAddrInfo e = Eintrag(Adr(9, 0, 1), 1);
        TFDlgGrpAddrChange Dlg(nullptr, &e, pInstanz->GetMainGrpMap(), pInstanz->GetMidSubGrpMap(), true, &lstNeu,
                               &nErgebnis);
        Dlg.FormActivate();
        ASSERT_EQ(Dlg.Umriss().str(), sProjekt);
        ASSERT_TRUE(Dlg.OkEnabled());
        // The log of shown dialogs runs on through all cases, so only the difference to this count
        // says what the current case opened.
        const std::size_t nVorher = Dialogs->Shown().size();
        Dialogs->Expect(f.nFrage, "Hinweis", Ansi("Die Gruppenadresse [") + f.sAdresse + "] wurde nicht gefunden!");
        // The prompt is queued only where the question is answered with Yes. After No it must not
        // open at all, and the count further down checks that.
        if (f.nPrompt != 0)
        {
            TScriptedDialogFace::TAnswer a;
            a.nAnswer = f.nPrompt;
            a.eKind = TUserDialogKind::Custom;
            a.sName = KavConfig::TDlgMyInputQuery::pszDialogName;
            a.sCaptionPart = "Gruppenadresse anlegen";
            a.Results["EditText"] = f.sEingabe;
            Dialogs->Expect(a);
        }
        Dlg.EditSollGaChange(f.sAdresse);
        Dlg.btnSearchAddClick();
        EXPECT_EQ(Dialogs->Shown().size(), nVorher + (f.nPrompt != 0 ? 2 : 1)) << "the question, then the prompt";
        EXPECT_EQ(NeuText(), f.sNeu);
        EXPECT_EQ(Dlg.OkEnabled(), f.bOk);
        EXPECT_EQ(Dlg.Umriss().str(), f.sUmriss);
        if (f.bOk)
        {
            EXPECT_EQ(Dlg.PressOk(), TFDlgGrpAddrChange::mrOk);
            // The result is the packed address of the group just created, for example 5/3/9 as
            // 10240 + 768 + 9 = 11017.
            EXPECT_EQ(nErgebnis, lstNeu.back().nAdresse);
        }
        // Called within the loop, while the trace still names the case it belongs to.
        Dialogs.Check();
    }
}

// A main group without its ETS group: the tree stays empty, a typed address of the project finds
// no root and asks nothing, and only the address 0 can be chosen.
TEST_F(TGrpAddrChangeTest, AGroupWithoutItsEtsGroupLeavesOnlyNoAddress)
{
    TFDlgGrpAddrChange::MGrpAdr mapMain;
    // The first argument, the ETS group, is null. The map is therefore not empty, yet its only
    // entry gives the tree nothing to show.
    mapMain[100] = std::make_unique<NobexUlvoEts::TUlvoGrpAdrMain>(nullptr, 0, 0, AnsiString("Ohne"), 60000, nullptr);
    const TRecGroupAddrInfo e = Eintrag(Adr(9, 0, 1), 1, Adr(1, 2, 3));
    TFDlgGrpAddrChange Dlg(nullptr, &e, mapMain, pInstanz->GetMidSubGrpMap(), true, &lstNeu, &nErgebnis);
    Dlg.FormActivate();
    EXPECT_EQ(Dlg.Umriss(), "");
    // 1/2/3 is in the project; without a root it is neither found nor offered for creation.
    Dlg.EditSollGaChange("1/2/3");
    // No answer is queued for a question or a prompt, in line with the expectation that this
    // search opens neither.
    Dlg.EditSollGaKeyPress('\r');
    EXPECT_TRUE(lstNeu.empty());
    EXPECT_EQ(Dlg.Umriss(), "");
    EXPECT_EQ(Dlg.TreeView().Selected(), nullptr);
    nErgebnis = 77;
    Dlg.btnNoGroupAddrClick();
    EXPECT_TRUE(Dlg.OkEnabled());
    EXPECT_EQ(Dlg.PressOk(), TFDlgGrpAddrChange::mrOk);
    EXPECT_EQ(nErgebnis, 0);
}

} // namespace
