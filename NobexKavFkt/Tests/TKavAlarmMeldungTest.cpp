// Tests of the alarm message: record and side record, its object list, grid rows by display style,
// the edits and their refresh messages, the format of its owner and the global parameters.
#include "TKavAlarmMeldungTestBasis.h"

#include "TDatenManager.h"
#include "TMemoryStream.h"

using namespace KavAlarmTest;

namespace {

// The alarm message is created through NeuerAlarm and then belongs to the host, so the tests keep
// only a raw pointer. That pointer is valid until the host removes the object, which the test of
// code 62 does on purpose.
class TKavAlarmMeldungTest : public TAlarmTestBasis
{
protected:
    // A new alarm message below the line, listed and written as the owner has the host do it.
    TKavAlarmMeldung* NeuerAlarm(TKavAlarmMeldung::TEnumAlarmAnzeigeStyle eStyle = TKavAlarmMeldung::eaaObjektwert,
                                 bool bLogLeeren = true)
    {
        // Handle 0 stands for a message without a record yet; the loading test passes 60 for an
        // existing one. The unique_ptr keeps ownership until Uebernehme, so a failed expectation
        // in between leaks nothing.
        auto p = std::make_unique<TKavAlarmMeldung>(Host.Host(), nSystem, pZeile->GetHandle(), "AlarmMeldung-Schalten", 0);
        // The style decides which condition rows the grid shows later, and the bounds 0 and 255
        // are what the limit value test runs into with 256.
        p->SetFormat(eStyle, T_DB_EnumFunktionWert::eisEis14Unsigned, "0", "255", 0.0, 1.0);
        p->SetDefaultFunctionValues();
        EXPECT_TRUE(p->CreateObjects());
        TKavAlarmMeldung* pRoh = Host.Uebernehme(std::move(p));
        // Posted messages are handled by the pump before the log is cleared; in the reverse order,
        // late messages of the creation would turn up in the counts of a test.
        Host.SchreibeDatensatz(pRoh);
        Host.Pump();
        if (bLogLeeren)
            Host.ClearNachrichten();
        return pRoh;
    }
};

TEST_F(TKavAlarmMeldungTest, NewAlarmMessageWritesItsDefaultsAndSideRecord)
{
    TKavAlarmMeldung* pAlarm = NeuerAlarm();
    const TDatenStruktur* d = Datensatz(pAlarm);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Typ, ncKavAlarmMeldung);
    EXPECT_EQ(d->Parent, pZeile->GetHandle());
    EXPECT_EQ(d->Name, "AlarmMeldung-Schalten");
    const std::vector<int> lstParams = {d->Param10, d->Param11, d->Param12, d->Param13, d->Param14, d->Param15, d->Param16};
    // The list compares Param10 to Param16 in order, so 31 is Param14 and the single 0 is Param13,
    // the field that row 42 sets to 1.
    EXPECT_EQ(lstParams, (std::vector<int>{1, 1, 1, 0, 31, 1, 1}));
    EXPECT_EQ(d->String3, "Alarmmeldung");
    EXPECT_EQ(d->String4, "Alarmmessage");
    EXPECT_EQ(d->String5, "0");
    const TDatenStruktur* s = Neben(pAlarm);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Typ, ncNebenDatensatz);
    EXPECT_EQ(s->Param7, 0);
    EXPECT_EQ(s->String2, "Quittieren");
    EXPECT_EQ(s->String3, "Confirm");
    EXPECT_EQ(pAlarm->GetName(true), "AlarmMeldung-Schalten");
}

TEST_F(TKavAlarmMeldungTest, LoadsFromRecordAndWritesTheSameFieldsWithANewSideRecord)
{
    // The side record is filled completely before the next record is appended, so this reference
    // is not used again once the container has grown.
    TDatenStruktur& Seite = Host.Datensaetze().emplace_back();
    Seite.Handle = 61;
    Seite.Typ = ncNebenDatensatz;
    Seite.System = nSystem;
    Seite.Parent = 60;
    Seite.Param7 = 1;
    Seite.String2 = "Ok";
    Seite.String3 = "Ack";
    TDatenStruktur& Satz = Host.Datensaetze().emplace_back();
    Satz.Handle = 60;
    Satz.Typ = ncKavAlarmMeldung;
    Satz.System = nSystem;
    Satz.Parent = pZeile->GetHandle();
    // Both directions of the link are set: Next names the side record 61, and the side record
    // names 60 as its parent.
    Satz.Next = 61;
    Satz.Param10 = 12;
    Satz.Param11 = 0x102; // only the low byte is read
    Satz.Param12 = 3;
    Satz.Param13 = 1;
    Satz.Param14 = 36;
    Satz.Param15 = 0;
    Satz.Param16 = 0;
    Satz.String3 = "Frost";
    Satz.String4 = "Frost!";
    Satz.String5 = "-5";
    auto* pAlarm = Host.Uebernehme(
        std::make_unique<TKavAlarmMeldung>(Host.Host(), nSystem, pZeile->GetHandle(), "AlarmMeldung-Schalten", 60));
    pAlarm->InitFromDB(Satz);
    // 0x102 is 258; its low byte 0x02 gives the 2 expected here, and the write below stores 2
    // instead of 0x102.
    EXPECT_EQ(pAlarm->GetLcdBeleuchtung(), 2);
    // The expected 1 is the value that the side record holds in Param7, so loading has to follow
    // Next and not stop at the main record.
    EXPECT_EQ(pAlarm->GetVergleich(), 1);

    // Writing an unchanged message still replaces its side record, which is why the texts and
    // Param7 are checked again on the new one.
    Host.SchreibeDatensatz(pAlarm);
    const TDatenStruktur* d = Datensatz(pAlarm);
    const std::vector<int> lstParams = {d->Param10, d->Param11, d->Param12, d->Param13, d->Param14, d->Param15, d->Param16};
    EXPECT_EQ(lstParams, (std::vector<int>{12, 2, 3, 1, 36, 0, 0}));
    EXPECT_EQ(d->String5, "-5");
    // The old side record went (WM_USER+105 with its handle); Next names the new one.
    ASSERT_EQ(Host.Anzahl(WM_USER_DELETENEXTDATENSATZ), 1);
    for (const auto& n : Host.Nachrichten())
        if (n.nMsg == WM_USER_DELETENEXTDATENSATZ) {
            // The low word carries the handle of the main record and the high word the system,
            // while lParam carries the handle of the side record to delete.
            EXPECT_EQ(n.wParam, MAKEWPARAM(60, nSystem));
            EXPECT_EQ(n.lParam, 61);
        }
    const TDatenStruktur* s = Neben(pAlarm);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Param7, 1);
    EXPECT_EQ(s->String2, "Ok");
    EXPECT_EQ(s->String3, "Ack");
    // A count of 1 shows that the old side record is really gone; without the deletion each write
    // would leave one more behind.
    EXPECT_EQ(Host.AnzahlDatensaetze(ncNebenDatensatz), 1);
}

TEST_F(TKavAlarmMeldungTest, ObjectsAreOneListOfAcknowledgementObjectAndRegister)
{
    // The log is kept here because the tree sort posted during creation is checked further down.
    TKavAlarmMeldung* pAlarm = NeuerAlarm(TKavAlarmMeldung::eaaObjektwert, false);
    ASSERT_EQ(Host.ModifyAufrufe().size(), 1u);
    const auto& lst = Host.ModifyAufrufe()[0].lstEintraege;
    ASSERT_EQ(lst.size(), 2u);
    // o and r refer into the first recorded call and are used only before the removal below adds
    // another one.
    const auto& o = lst[0].recObjekt;
    EXPECT_EQ(lst[0].bArt, ncModifyArtObjekt);
    EXPECT_EQ(o.nParentHandle, pZeile->GetHandle());
    EXPECT_EQ(o.pParent, pZeile);
    EXPECT_EQ(o.nPosOffset, -10);
    EXPECT_EQ(o.sName, "Zeile 1");
    EXPECT_EQ(o.sFunktionsName, "Quittierung, EIS 1");
    EXPECT_EQ(o.eObjektTyp, 1);
    EXPECT_EQ(o.eIdentifier, 24);
    // Compared in the order listed: transmit, communication, write and the create flag are on,
    // while read, update, status query and the confirm flag are off.
    EXPECT_EQ(std::vector<bool>({o.fUebertragen, o.fKommunikation, o.fLesen, o.fSchreiben, o.fAktualisieren,
                                 o.fStatusabfrage, o.fNeu, o.fAbfrage}),
              std::vector<bool>({true, true, false, true, false, false, true, false}));
    const auto& r = lst[1].recRegister;
    EXPECT_EQ(lst[1].bArt, ncModifyArtRegister);
    // The [2] matches the position id that the fixture gives the line, whereas "Zeile 1" is the
    // line's name; the two numbers are independent.
    EXPECT_EQ(r.sName, "Zeilenregister: Alarmmeldung[2] Zeile 1");
    EXPECT_EQ(r.eSizeType, 1);
    EXPECT_EQ(r.nFunktionsNr, -2);
    EXPECT_TRUE(r.fNeu);
    EXPECT_EQ(r.ePrioritaet, 3);
    EXPECT_EQ(r.nWert, 3);
    EXPECT_EQ(std::vector<bool>({r.fSpeicherFlag1, r.fSpeicherFlag2, r.fSpeicherFlag3, r.fSpeicherFlag4, r.fSpeicherFlag5}),
              std::vector<bool>({true, false, true, true, false}));
    EXPECT_NE(Host.FindeKommObjekt(pZeile->GetHandle(), 24), nullptr);
    // The tree sort names the alarm message itself.
    EXPECT_EQ(Host.Gepostet(WM_USER_TREESORT).back().pObjekt, pAlarm); // after the host's own (1, 0)
    Host.ClearNachrichten();

    // Removal through code 62: the same list with the create flags clear and the confirm flag given.
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = pAlarm->GetHandle();
    Anfrage.bCode = 62;
    Anfrage.pObject = pAlarm;
    // The fixture's handler passes this value to DeleteObjects as the confirm flag, which comes
    // back as fAbfrage in the object entry.
    Anfrage.bValue = 1;
    // SendMessage returns only after the handler has run, so objects, register and record can be
    // checked at once. From here on pAlarm points to a removed object and must not be
    // dereferenced.
    ASSERT_EQ(SendMessage(Host.Handle(), WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)), 1);
    const auto& lstWeg = Host.ModifyAufrufe().back().lstEintraege;
    EXPECT_FALSE(lstWeg[0].recObjekt.fNeu);
    EXPECT_TRUE(lstWeg[0].recObjekt.fAbfrage);
    EXPECT_FALSE(lstWeg[1].recRegister.fNeu);
    EXPECT_TRUE(Host.KommObjekteVon(pZeile->GetHandle()).empty());
    EXPECT_TRUE(Host.RegisterVon(pZeile->GetHandle()).empty());
    EXPECT_EQ(Host.AnzahlDatensaetze(ncKavAlarmMeldung), 0);
    // The tree sort of the removal names the alarm message too; it is gone when the sort is handled,
    // and the host sorts only objects it still holds.
    const auto lstSort = Gepostet(WM_USER_TREESORT);
    std::vector<LPARAM> lstGenannt;
    // Entries with lParam 0 are the host's own sorts and name no object, so they are passed over
    // and only named objects are collected.
    for (const auto& n : lstSort) {
        if (n.lParam == 0)
            continue;
        lstGenannt.push_back(n.lParam);
        // The message was posted while the object still existed but handled after its removal,
        // hence the stale mark and the null object.
        EXPECT_TRUE(n.bVeraltet);
        EXPECT_EQ(n.pObjekt, nullptr);
    }
    // Only the address is compared, as a number; that is all that may still be done with pAlarm
    // here.
    EXPECT_EQ(lstGenannt, std::vector<LPARAM>{reinterpret_cast<LPARAM>(pAlarm)});
}

TEST_F(TKavAlarmMeldungTest, RefusedOrLinelessObjectListsAnswerFalseWithoutTreeSort)
{
    // No line has the handle 4711, so CreateObjects finds no parent, reports it and returns before
    // the host gets a modify call.
    TKavAlarmMeldung Waise(Host.Host(), nSystem, 4711, "AlarmMeldung-Schalten", 0);
    Dialogs->Expect(IDOK, "Fehler", "Objekt konnte nicht erstellt werden.");
    EXPECT_FALSE(Waise.CreateObjects());
    EXPECT_EQ(Dialogs->Shown().at(0).sDetail, "Parent not found. Handle: 4711");
    EXPECT_TRUE(Host.ModifyAufrufe().empty());

    TKavAlarmMeldung Alarm(Host.Host(), nSystem, pZeile->GetHandle(), "AlarmMeldung-Schalten", 0);
    // The host is scripted to answer the next modify call with 0. The line exists this time, so
    // the refusal alone makes CreateObjects return false, and no tree sort may follow.
    Host.SkriptModifyAntwort(0);
    EXPECT_FALSE(Alarm.CreateObjects());
    EXPECT_TRUE(Gepostet(WM_USER_TREESORT).empty());
}

// One display style with the row ids expected for it. The style is a plain int that the test casts
// to the enum, and a non-zero nWiedervorlage has row 42 switched on first.
struct TStyleFall
{
    const char* pszName;
    int nStyle;
    int nWiedervorlage;
    std::vector<int> lstZeilen;
};

class TKavAlarmMeldungRowsTest : public TKavAlarmMeldungTest, public ::testing::WithParamInterface<TStyleFall>
{
};

TEST_P(TKavAlarmMeldungRowsTest, ConditionRowsFollowTheDisplayStyle)
{
    TKavAlarmMeldung* pAlarm = NeuerAlarm(static_cast<TKavAlarmMeldung::TEnumAlarmAnzeigeStyle>(GetParam().nStyle));
    // Row 42 can be chosen only in a grid that is already filled, and row 43 appears only when the
    // rows are built again, so this case builds the grid twice.
    if (GetParam().nWiedervorlage != 0) {
        BaueGrid(pAlarm);
        Waehle(42, 1);
    }
    BaueGrid(pAlarm);
    // The owner's rows come first; the alarm message appends every row of its own.
    EXPECT_EQ(Zeilen(), GetParam().lstZeilen);
    // Row 0 is left out; from row 1 on the help index follows the row id, for example 1937 for row
    // 37.
    for (int r = 1; r < Grid.RowCount(); ++r)
        EXPECT_EQ(Grid.GetCell(1, r)->nHelpIndex, 1900 + Grid.GetCell(1, r)->nRowId);
}

// Rows 37 to 42 and the closing 46 are common to the styles. Style 0 puts 44 before 46, style 1
// puts 49 and then 45 there, and style 2 adds neither. Choosing 1 in row 42 inserts 43 directly
// after it. The order counts, as whole vectors are compared.
INSTANTIATE_TEST_SUITE_P(
    Style, TKavAlarmMeldungRowsTest,
    ::testing::Values(TStyleFall{"Objektwert", 0, 0, {37, 38, 39, 40, 41, 42, 44, 46}},
                      TStyleFall{"Grenzwert", 1, 0, {37, 38, 39, 40, 41, 42, 49, 45, 46}},
                      TStyleFall{"Unbekannt", 2, 0, {37, 38, 39, 40, 41, 42, 46}},
                      TStyleFall{"MitWiedervorlage", 0, 1, {37, 38, 39, 40, 41, 42, 43, 44, 46}}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TKavAlarmMeldungTest, ListChangesWriteAndRefreshAndTheLcdReactionMarksResources)
{
    TKavAlarmMeldung* pAlarm = NeuerAlarm();
    BaueGrid(pAlarm);

    // Row 42 shows or hides row 43: the whole grid with the edited cell.
    const int nReihe42 = Reihe(42);
    Waehle(42, 1);
    auto lstAnsicht = Gepostet(WM_USER_AKTUALISIEREANSICHT);
    ASSERT_EQ(lstAnsicht.size(), 1u);
    // wParam is the column of the edited value cell and lParam its grid row, which was read before
    // the choice.
    EXPECT_EQ(lstAnsicht[0].wParam, 1u);
    EXPECT_EQ(lstAnsicht[0].lParam, nReihe42);
    EXPECT_EQ(Datensatz(pAlarm)->Param13, 1);
    EXPECT_TRUE(Gepostet(WM_USER_RESSOURCENCHANGED).empty());

    Host.ClearNachrichten();
    // Row 46 controls no other row, so the change posts the lighter refresh and leaves the grid as
    // it is.
    Waehle(46, 0);
    EXPECT_EQ(Gepostet(WM_USER_AKTUALISIEREANDERE).size(), 1u);
    EXPECT_TRUE(Gepostet(WM_USER_AKTUALISIEREANSICHT).empty());
    EXPECT_EQ(Datensatz(pAlarm)->Param16, 0);

    // The LCD reaction is told to the host once, when its cell is left, with the line.
    Host.ClearNachrichten();
    Waehle(40, 2);
    auto lstRessourcen = Gepostet(WM_USER_RESSOURCENCHANGED);
    ASSERT_EQ(lstRessourcen.size(), 1u);
    EXPECT_EQ(lstRessourcen[0].pObjekt, pZeile);
    EXPECT_EQ(Datensatz(pAlarm)->Param11, 2);
    Host.ClearNachrichten();
    // Selecting and leaving the cell without a change must post nothing: the first report has used
    // up the pending mark.
    Grid.UserSelectCell(1, Reihe(40));
    Grid.UserLeaveCell();
    EXPECT_TRUE(Gepostet(WM_USER_RESSOURCENCHANGED).empty());
}

TEST_F(TKavAlarmMeldungTest, TextsAndPriorityAreStoredFromTheirEditors)
{
    TKavAlarmMeldung* pAlarm = NeuerAlarm();
    BaueGrid(pAlarm);
    EXPECT_EQ(Wertzelle(37).nMaxLength, 22);
    // The editor stops at 22 characters.
    Tippe(37, "Sehr lange Alarmmeldung mit Rest");
    // The typed text has 32 characters; the first 22 end within "Alarmmeldung", so its last letter
    // is missing.
    EXPECT_EQ(pAlarm->GetMeldungstext(1), "Sehr lange Alarmmeldun");
    EXPECT_EQ(Datensatz(pAlarm)->String3, "Sehr lange Alarmmeldun");
    Drehe(39, 13);
    EXPECT_EQ(pAlarm->GetPrioritaet(), 12); // the spin's limit
    EXPECT_EQ(Datensatz(pAlarm)->Param10, 12);
    // 0 lies below the spin's range and ends at 1, just as 13 above ended at 12.
    Drehe(39, 0);
    EXPECT_EQ(pAlarm->GetPrioritaet(), 1);
}

TEST_F(TKavAlarmMeldungTest, InvalidLimitValueIsReportedAndTheCellShowsThePreviousText)
{
    // Row 49 exists only in the limit value style, so the default style would not do here.
    TKavAlarmMeldung* pAlarm = NeuerAlarm(TKavAlarmMeldung::eaaGrenzwert);
    BaueGrid(pAlarm);
    // A valid value other than the default "0" is stored first, so that falling back to the
    // previous text can be told from falling back to the default.
    Tippe(49, "200");
    EXPECT_EQ(pAlarm->GetWert(), "200");
    EXPECT_EQ(Datensatz(pAlarm)->String5, "200");

    Dialogs->Expect(IDOK, "Fehler", Ansi("Wert ist zu groß."));
    // 256 is one above the upper bound of 255. The check runs when the cell is left, so the
    // expected dialog has to be registered before these steps.
    Grid.UserSelectCell(1, Reihe(49));
    Grid.UserEditText("256");
    Grid.UserLeaveCell();
    EXPECT_EQ(pAlarm->GetWert(), "200");
    EXPECT_EQ(Wertzelle(49).sText, "200");
    EXPECT_EQ(Datensatz(pAlarm)->String5, "200");
}

TEST_F(TKavAlarmMeldungTest, NewFormatMovesAnOutOfRangeLimitToTheBoundAndReportsIt)
{
    TKavAlarmMeldung* pAlarm = NeuerAlarm(TKavAlarmMeldung::eaaGrenzwert);
    BaueGrid(pAlarm);
    // 200 fits 0..255 but not the signed range set below, whose upper bound is 127.
    Tippe(49, "200");
    Host.ClearNachrichten();

    Dialogs->Expect(IDOK, "Verletzung des Wertebereichs");
    // SetFormat checks the stored limit itself: it reports the violation, moves 200 to the nearer
    // bound 127, writes the record and posts a refresh.
    pAlarm->SetFormat(TKavAlarmMeldung::eaaGrenzwert, T_DB_EnumFunktionWert::eisEis14Signed, "-128", "127", 0.0, 1.0);
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(AnsiToUtf8(Dialogs->Shown()[0].sText),
              "Folgendes Problem ist beim Grenzwert aufgetreten:\n\nWert ist zu groß.\nGültiger Wertebereich: "
              "-128..127\n\nDer Grenzwert wird angepasst.");
    EXPECT_EQ(pAlarm->GetWert(), "127");
    EXPECT_EQ(Datensatz(pAlarm)->String5, "127");
    const auto lst = Gepostet(WM_USER_AKTUALISIEREANSICHT);
    ASSERT_EQ(lst.size(), 1u);
    // No cell was edited, so the refresh carries -1 in place of a grid row.
    EXPECT_EQ(lst[0].lParam, -1);

    // A limit in range passes silently.
    pAlarm->SetFormat(TKavAlarmMeldung::eaaGrenzwert, T_DB_EnumFunktionWert::eisEis5, "0", "1", 0.0, 1.0);
    EXPECT_EQ(pAlarm->GetWert(), "127");
    EXPECT_EQ(Dialogs->Shown().size(), 1u);
}

TEST_F(TKavAlarmMeldungTest, GlobalParametersCopyOnlyTheMarkedFields)
{
    TKavAlarmMeldung* pAlarm = NeuerAlarm();
    AnsiString sMeldung = "x";
    TMemoryStream Leer;
    // The table stays empty; it is needed only as a non-null argument.
    TDatenManager<TDatenStruktur> Tabelle(&Leer);
    TDatenStruktur Ziel;
    // Both start values differ from those of the alarm message, 1 and 31, so a copied field can be
    // told from an untouched one.
    Ziel.Param10 = 5;
    Ziel.Param14 = 27;
    EXPECT_EQ(pAlarm->WriteGlobalParameter(nullptr, &Ziel, sMeldung), -9);
    EXPECT_EQ(pAlarm->WriteGlobalParameter(&Tabelle, nullptr, sMeldung), -9);
    // The early return on a null argument leaves the text alone, while the successful call below
    // empties it.
    EXPECT_EQ(sMeldung, "x");

    // Ids 45 (comparison) and 49 (limit value) are not offered.
    EXPECT_FALSE(pAlarm->SetGlobalParameterValue(45, egpUebertragen));
    EXPECT_FALSE(pAlarm->SetGlobalParameterValue(49, egpUebertragen));
    EXPECT_TRUE(pAlarm->SetGlobalParameterValue(39, egpUebertragen));
    EXPECT_EQ(pAlarm->WriteGlobalParameter(&Tabelle, &Ziel, sMeldung), 4);
    EXPECT_EQ(sMeldung, "");
    // Only id 39 was marked, so Param10 goes from 5 to 1 and Param14 keeps 27 although the alarm
    // message holds 31.
    EXPECT_EQ(Ziel.Param10, 1);
    EXPECT_EQ(Ziel.Param14, 27);
}

} // namespace
