// Tests of the switching line function: defaults, record and side record, its objects, the grid rows,
// the edits and their refresh messages, the alarm message, restoring the objects and the global
// parameters; and that both value-family functions are registered for the line's factory.
#include "TKavAlarmMeldungTestBasis.h"

#include <functional>
#include <tuple>

#include "TDatenManager.h"
#include "TKavFktRegister.h"
#include "TKavFktSchalten.h"
#include "TKavFktWert.h"
#include "TMemoryStream.h"

using namespace KavAlarmTest;

namespace {

// Every test starts with a switching function already created on the line and reaches it through
// pSchalten. Tests that need an alarm message call AlarmEin first, which leaves the message list
// empty for their own checks.
class TKavFktSchaltenTest : public TAlarmTestBasis
{
protected:
    TKavFktSchaltenTest() { pSchalten = NeueFunktion<TKavFktSchalten>("Schalten"); }

    void AlarmEin()
    {
        // Switches the alarm on through row 25, as a user would, so the grid has to be built
        // first.
        BaueGrid(pSchalten);
        Waehle(25, 1);
        // A failed ASSERT leaves this helper but not the test that called it; the caller then goes
        // on without an alarm message.
        ASSERT_NE(pSchalten->GetAlarmMeldung(), nullptr);
        Host.Pump();
        Host.ClearNachrichten();
    }

    TKavFktSchalten* pSchalten = nullptr;
};

TEST_F(TKavFktSchaltenTest, NewFunctionWritesItsTextsIntoRecordAndSideRecord)
{
    EXPECT_EQ(pSchalten->GetXPositionDesWertes(), 18);
    EXPECT_EQ(pSchalten->GetDrehknopfFunktion(), T_DB_EnumFunktionBasisKav::efdAuswahlmenue);
    const TDatenStruktur* d = Datensatz(pSchalten);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Typ, ncKavFktSchalten);
    // Param4 is the knob action (2 is the selection menu) and Param7 the column of the value.
    // Param10 is the alarm setting and Param11 the handle of the alarm message, both 0 until an
    // alarm is switched on.
    EXPECT_EQ(std::vector<int>({d->Param4, d->Param7, d->Param10, d->Param11}), std::vector<int>({2, 18, 0, 0}));
    EXPECT_EQ(d->String3, "Ein");
    EXPECT_EQ(d->String4, "Aus");
    const TDatenStruktur* s = Neben(pSchalten);
    ASSERT_NE(s, nullptr);
    // The main record holds the first pair of texts and the side record the second, in the same
    // two fields.
    EXPECT_EQ(s->String3, "On");
    EXPECT_EQ(s->String4, "Off");

    // Object and register go to the host in one call, the object first, so the host accepts or
    // refuses them together.
    ASSERT_EQ(Host.ModifyAufrufe().size(), 1u);
    const auto& lst = Host.ModifyAufrufe()[0].lstEintraege;
    ASSERT_EQ(lst.size(), 2u);
    const auto& o = lst[0].recObjekt;
    EXPECT_EQ(o.sFunktionsName, "Schalten, EIS 1");
    EXPECT_EQ(o.eObjektTyp, 1);
    EXPECT_EQ(o.eIdentifier, 3);
    EXPECT_EQ(o.nPosOffset, -10);
    // Comparing the flags as one vector shows all of them when one differs. Both lists must keep
    // the same order.
    EXPECT_EQ(std::vector<bool>({o.fUebertragen, o.fKommunikation, o.fLesen, o.fSchreiben, o.fAktualisieren,
                                 o.fStatusabfrage, o.fNeu, o.fAbfrage}),
              std::vector<bool>({true, true, false, true, false, false, true, false}));
    const auto& r = lst[1].recRegister;
    EXPECT_EQ(r.sName, "Zeilenregister:Schalten, EIS 1");
    EXPECT_EQ(std::vector<int>({r.eSizeType, r.nFunktionsNr, r.ePrioritaet, r.nWert, r.fSpeicherFlag1,
                                r.fSpeicherFlag2, r.fSpeicherFlag3, r.fSpeicherFlag4, r.fSpeicherFlag5}),
              std::vector<int>({1, -1, 3, 3, 1, 0, 1, 1, 0}));

    // Writing again replaces the side record.
    const int nErsterNext = d->Next;
    Host.SchreibeDatensatz(pSchalten);
    EXPECT_EQ(Host.Finde(nSystem, -1, nErsterNext), nullptr);
    EXPECT_EQ(Neben(pSchalten)->String4, "Off");
    EXPECT_EQ(Host.AnzahlDatensaetze(ncNebenDatensatz), 1);
}

TEST_F(TKavFktSchaltenTest, LineWithoutResourcesOrWithoutLineGetsNoFunction)
{
    // The first function has a handle that names no line and fails with a box. The second has a
    // line, but the host refuses its objects, which fails without a box and without a tree sort.
    TKavFktSchalten Waise(Host.Host(), nSystem, 4711, "Schalten", 0);
    Dialogs->Expect(IDOK, "Fehler", "Objekt konnte nicht erstellt werden.");
    EXPECT_FALSE(Waise.CreateObjects());
    EXPECT_EQ(Dialogs->Shown().at(0).Field(UserDialogField::Function), "TKavFktSchalten::CreateObjects");

    TKavFktSchalten Neu(Host.Host(), nSystem, pZeile->GetHandle(), "Schalten", 0);
    Host.SkriptModifyAntwort(0);
    EXPECT_FALSE(Neu.CreateObjects());
    EXPECT_TRUE(Gepostet(WM_USER_TREESORT).empty());
}

TEST_F(TKavFktSchaltenTest, RowsOfBothGroupsAndTheKnobRowOnlyWhenTheLineAllowsIt)
{
    BaueGrid(pSchalten);
    // 15 and 26 are the group titles. Row 16 is the knob action, the one row that goes when the
    // line does not allow selection by the knob.
    EXPECT_EQ(Zeilen(), (std::vector<int>{15, 23, 24, 21, 22, 20, 16, 26, 25}));
    EXPECT_EQ(Wertzelle(23).nMaxLength, 22);
    EXPECT_EQ(Wertzelle(20).nHelpIndex, 1530);
    EXPECT_EQ(AnsiToUtf8(Grid.GetCell(0, Reihe(20))->sText), "X-Position des Wertes (1..22)");

    pZeile->bAnwahlUeberDrehknopf = false;
    Host.SchreibeDatensatz(pZeile);
    BaueGrid(pSchalten);
    EXPECT_EQ(Zeilen(), (std::vector<int>{15, 23, 24, 21, 22, 20, 26, 25}));

    // Closing the first group hides its rows and refreshes the view.
    Grid.UserClickGroupTitle(Reihe(15));
    EXPECT_EQ(Gepostet(WM_USER_AKTUALISIEREANSICHT).size(), 1u);
    BaueGrid(pSchalten);
    EXPECT_EQ(Zeilen(), (std::vector<int>{15, 26, 25}));
    // Printing lists the rows whatever the group state.
    pSchalten->BeginPrinting();
    BaueGrid(pSchalten);
    // Eight and not nine, because the line still forbids knob selection: printing brings back the
    // closed group's 23, 24, 21, 22 and 20 but not 16.
    EXPECT_EQ(Zeilen().size(), 8u);
}

TEST_F(TKavFktSchaltenTest, AlarmRowIsLockedOnlyWithoutAlarmWhenTheDeviceIsFull)
{
    // Fills the device with twelve alarm messages, so this function, which has none yet, cannot
    // add another.
    ZwoelfAlarme();
    BaueGrid(pSchalten);
    EXPECT_EQ(Wertzelle(25).eTyp, TCell::ctText);
    EXPECT_EQ(Wertzelle(25).sText, "Gesperrt");

    // Takes out the twelve filler records, handles 900 to 911, to make room for the function's own
    // alarm message.
    Host.Datensaetze().remove_if([](const TDatenStruktur& d) { return d.Handle >= 900 && d.Handle < 912; });
    AlarmEin();
    ZwoelfAlarme();
    BaueGrid(pSchalten);
    // With an alarm of its own the row stays a choice on a full device; otherwise the user could
    // not switch that alarm off again.
    EXPECT_EQ(Wertzelle(25).eTyp, TCell::ctComboBox);
    // The alarm message's rows follow, with its condition on the 1-bit value.
    const std::vector<int> lst = Zeilen();
    // The row list is kept in a variable because both iterators must come from the same vector.
    // The last nine rows are the alarm switch 25 and the eight rows of the alarm message.
    EXPECT_EQ(std::vector<int>(lst.end() - 9, lst.end()), (std::vector<int>{25, 37, 38, 39, 40, 41, 42, 44, 46}));
}

TEST_F(TKavFktSchaltenTest, TextEditIsToldToTheHostOnceWhenTheCellIsLeft)
{
    BaueGrid(pSchalten);
    Tippe(21, "An");
    EXPECT_EQ(Datensatz(pSchalten)->String3, "An");
    EXPECT_EQ(Gepostet(WM_USER_AKTUALISIEREANDERE).size(), 1u);
    auto lst = Gepostet(WM_USER_RESSOURCENCHANGED);
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst[0].pObjekt, pZeile);

    // Entering and leaving the cell without typing must post nothing, which also shows that the
    // earlier edit is no longer pending.
    Host.ClearNachrichten();
    Grid.UserSelectCell(1, Reihe(21));
    Grid.UserLeaveCell();
    EXPECT_TRUE(Gepostet(WM_USER_RESSOURCENCHANGED).empty());

    // Here the number is the new column and not a step: the value goes from 18 to 3.
    Drehe(20, 3);
    EXPECT_EQ(Datensatz(pSchalten)->Param7, 3);
    Waehle(16, 0);
    EXPECT_EQ(Datensatz(pSchalten)->Param4, 0);
    // One message for the column and one for the knob action, counted since the last clearing.
    EXPECT_EQ(Gepostet(WM_USER_RESSOURCENCHANGED).size(), 2u);
}

TEST_F(TKavFktSchaltenTest, PositionMustLeaveRoomForTheLongestText)
{
    EXPECT_TRUE(pSchalten->CheckXPosition(5));
    // The longest text has 3 characters and 20 + 3 = 23 is beyond the 22 columns.
    EXPECT_FALSE(pSchalten->CheckXPosition(20));
    EXPECT_TRUE(pSchalten->CheckXPosition(19)); // "Ein", "Aus", "Off": 3 + 19 = 22
    // The text check uses the present column 18: "Ein!" ends at 18 + 4 = 22 and fits, while
    // "Fünf!" would end at 23. Ansi turns the umlaut into a single byte, so the length really is
    // 5.
    EXPECT_TRUE(pSchalten->CheckAbbTextLength("Ein!"));
    EXPECT_FALSE(pSchalten->CheckAbbTextLength(Ansi("Fünf!")));
}

TEST_F(TKavFktSchaltenTest, AlarmMessageIsCreatedWithTheSwitchingFormatAndRemovedThroughTheHost)
{
    AlarmEin();
    TKavAlarmMeldung* pAlarm = pSchalten->GetAlarmMeldung();
    EXPECT_TRUE(pSchalten->HaveAlarm());
    EXPECT_EQ(pAlarm->GetAnzeigeStyle(), TKavAlarmMeldung::eaaObjektwert);
    EXPECT_EQ(pAlarm->GetMaxWert(), "1");
    EXPECT_EQ(Datensatz(pSchalten)->Param10, 1);
    EXPECT_EQ(Datensatz(pSchalten)->Param11, pAlarm->GetHandle());
    // The alarm message hangs below the line, beside the function. Param11 is what ties the two
    // together.
    EXPECT_EQ(Datensatz(pAlarm)->Parent, pZeile->GetHandle());

    // A linked acknowledgement object is removed only when the user agrees.
    Host.FindeKommObjekt(pZeile->GetHandle(), 24)->bVerknuepft = true;
    BaueGrid(pSchalten);
    Dialogs->Expect(IDNO, Ansi("Bestätigen"));
    Waehle(25, 0);
    EXPECT_TRUE(Host.IstLebendig(pAlarm));
    // After the refusal the setting must still be 1, so that function, record and living alarm
    // message agree.
    EXPECT_EQ(pSchalten->GetAlarmfunktion(), 1);

    BaueGrid(pSchalten);
    Dialogs->Expect(IDYES, Ansi("Bestätigen"));
    Waehle(25, 0);
    EXPECT_FALSE(Host.IstLebendig(pAlarm));
    EXPECT_FALSE(pSchalten->HaveAlarm());
    EXPECT_EQ(Datensatz(pSchalten)->Param10, 0);
    EXPECT_EQ(Datensatz(pSchalten)->Param11, 0);
    EXPECT_EQ(Host.FindeKommObjekt(pZeile->GetHandle(), 24), nullptr);
    EXPECT_EQ(Gepostet(WM_USER_ABGLEICHFORMVERW).size(), 1u);
}

// A refused registration, or refused objects, must not leave the alarm message's object, register,
// records or handle behind.
TEST_F(TKavFktSchaltenTest, RefusedAlarmMessageLeavesNothingBehind)
{
    // Two ways to fail: the host refuses to register the new alarm message, or it refuses the
    // message's objects.
    struct TFall
    {
        const char* sName;
        std::function<void()> fnVerweigern;
    };
    for (const TFall& f : {TFall{"Registration", [&] { Host.SetUserDeviceHandler(0, [](tagWmUserDevice&) { return LRESULT(0); }); }},
                           TFall{"Objects", [&] { Host.SkriptModifyAntwort(0); }}})
    {
        SCOPED_TRACE(f.sName);
        // Counted anew in each pass and before the refusal is set up, so a handle lost in the
        // attempt shows up as a difference.
        const int nHandles = Host.HandleManager().GetAnzahl();
        f.fnVerweigern();
        BaueGrid(pSchalten);
        Waehle(25, 1);
        // Removes the refusing handler, so that the second pass gets past registration and fails
        // at the objects instead.
        Host.SetUserDeviceHandler(0, nullptr);
        EXPECT_FALSE(pSchalten->HaveAlarm());
        EXPECT_EQ(pSchalten->GetAlarmfunktion(), 0);
        EXPECT_EQ(Host.FindeKommObjekt(pZeile->GetHandle(), 24), nullptr);
        // The one register left is the switching function's own.
        EXPECT_EQ(Host.RegisterVon(pZeile->GetHandle()).size(), 1u);
        EXPECT_EQ(Host.AnzahlDatensaetze(ncKavAlarmMeldung), 0);
        EXPECT_EQ(Host.HandleManager().GetAnzahl(), nHandles);
        // A tree sort that names the discarded alarm message finds it gone and sorts nothing: no
        // sort reaches a freed object.
        for (const auto& n : Gepostet(WM_USER_TREESORT))
            EXPECT_TRUE(n.lParam == 0 || n.pObjekt == pZeile || (n.bVeraltet && n.pObjekt == nullptr));
    }
}

TEST_F(TKavFktSchaltenTest, LoadedFunctionFindsItsAlarmAndDeletesItWithTheLine)
{
    AlarmEin();
    TKavAlarmMeldung* pAlarm = pSchalten->GetAlarmMeldung();
    // A second object with the handle of the existing function, not handed over to the host. It
    // stands for the function as it is after loading a project.
    TKavFktSchalten Geladen(Host.Host(), nSystem, pZeile->GetHandle(), "Schalten", pSchalten->GetHandle());
    Geladen.InitFromDB(*Datensatz(pSchalten));
    EXPECT_EQ(Geladen.GetText0(2), "Off");
    // InitFromDB takes over the handle in Param11; DatenAbgleich then turns it into the pointer
    // that GetAlarmMeldung returns.
    EXPECT_TRUE(Geladen.DatenAbgleich(false, false));
    EXPECT_EQ(Geladen.GetAlarmMeldung(), pAlarm);

    // A handle that names no alarm message finds nothing.
    TDatenStruktur Anders = *Datensatz(pSchalten);
    // The line's handle is a valid one but belongs to another type, so the check is on the type
    // and not just on whether the handle exists.
    Anders.Param11 = pZeile->GetHandle();
    Geladen.InitFromDB(Anders);
    Geladen.DatenAbgleich(false, false);
    EXPECT_FALSE(Geladen.HaveAlarm());

    // Code 17 of the line: the host deletes the alarm message object (code 1).
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = pZeile->GetHandle();
    Anfrage.bCode = 17;
    Anfrage.pObject = pZeile;
    // Sent and not posted, so the alarm message is already gone when the call returns.
    ASSERT_EQ(SendMessage(Host.Handle(), WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)), 1);
    EXPECT_FALSE(Host.IstLebendig(pAlarm));
    EXPECT_FALSE(pSchalten->HaveAlarm());
    EXPECT_EQ(pSchalten->GetAlarmfunktion(), 1); // the setting keeps its value
}

TEST_F(TKavFktSchaltenTest, RestoreObjectsBringsBackTheAlarmMessagesObjectsToo)
{
    AlarmEin();
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = pZeile->GetHandle();
    Anfrage.pObject = pZeile;
    for (std::uint8_t bCode : {48, 64}) {
        Anfrage.bCode = bCode;
        ASSERT_EQ(Host.StandardUserDevice(Anfrage), 1);
    }
    EXPECT_TRUE(pSchalten->RestoreObjects());
    EXPECT_NE(Host.FindeKommObjekt(pZeile->GetHandle(), 3), nullptr);
    EXPECT_NE(Host.FindeKommObjekt(pZeile->GetHandle(), 24), nullptr);
    // One register belongs to the function and one to its alarm message, just as object 3 is the
    // function's and 24 the alarm's.
    EXPECT_EQ(Host.RegisterVon(pZeile->GetHandle()).size(), 2u);
}

TEST_F(TKavFktSchaltenTest, GlobalParametersReachRecordSideRecordAndTheTargetsAlarm)
{
    AlarmEin();
    BaueGrid(pSchalten);
    // Row 22 edits the first text of the side record; its counterpart in the main record is row
    // 21.
    Tippe(22, "An");
    TMemoryStream Leer;
    TDatenManager<TDatenStruktur> Tabelle(&Leer);
    for (const auto& [nHandle, nTyp, nParent, nNext] :
         std::initializer_list<std::tuple<int, int, int, int>>{{500, ncKavFktSchalten, 400, 501},
                                                               {501, ncNebenDatensatz, 500, 0},
                                                               {502, ncKavAlarmMeldung, 400, 0}}) {
        TDatenStruktur d;
        d.Handle = nHandle;
        d.Typ = static_cast<short>(nTyp);
        d.Parent = nParent;
        d.Next = nNext;
        Tabelle.AddDatensatz(&d);
    }
    // Searches the whole table at each call and gives null for an unknown handle. The checks below
    // use the result directly, so they need handles that were added above.
    auto Satz = [&](int nHandle) {
        for (TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr; p = Tabelle.GetNext())
            if (p->Handle == nHandle)
                return p;
        return static_cast<TDatenStruktur*>(nullptr);
    };
    EXPECT_TRUE(pSchalten->SetGlobalParameterValue(22, egpUebertragen));
    EXPECT_TRUE(pSchalten->SetGlobalParameterValue(37, egpUebertragen)); // the alarm message's
    // The alarm switch itself cannot be shared; accepting it would ask for an alarm message to be
    // created or removed in the target.
    EXPECT_FALSE(pSchalten->SetGlobalParameterValue(25, egpUebertragen));
    EXPECT_TRUE(pSchalten->ChangeGlobalParameter());
    AnsiString sMeldung;
    EXPECT_EQ(pSchalten->WriteGlobalParameter(&Tabelle, Satz(500), sMeldung), 4);
    EXPECT_EQ(Satz(501)->String3, "An");
    // Row 21 was not marked, so the target's main record keeps its empty text although the side
    // record next to it was changed.
    EXPECT_EQ(Satz(500)->String3, "");
    EXPECT_EQ(Satz(502)->String3, "Alarmmeldung");

    // The global-parameter mode reaches the alarm message's rows as a third column.
    pSchalten->BeginGlobalParameter();
    BaueGrid(pSchalten);
    EXPECT_EQ(Grid.ColCount(), 3);
    EXPECT_NE(Grid.GetCell(2, Reihe(37)), nullptr);
    pSchalten->EndGlobalParameter();
    EXPECT_FALSE(pSchalten->GetAlarmMeldung()->IsGlobalParameter());
}

TEST_F(TKavFktSchaltenTest, TargetWithoutRecordsBelowItIsAMissingLookupNotAMissingSideRecord)
{
    TMemoryStream Leer;
    TDatenManager<TDatenStruktur> Tabelle(&Leer);
    // 600 has nothing below it; 610 has a record below it, but not the one its Next names.
    for (const auto& [nHandle, nParent, nNext] :
         std::initializer_list<std::tuple<int, int, int>>{{600, 400, 0}, {610, 400, 0}, {611, 610, 0}}) {
        TDatenStruktur d;
        d.Handle = nHandle;
        // 611 is a side record below 610, but 610 has Next 0 and so does not name it.
        d.Typ = static_cast<short>(nHandle == 611 ? ncNebenDatensatz : ncKavFktSchalten);
        d.Parent = nParent;
        d.Next = nNext;
        Tabelle.AddDatensatz(&d);
    }
    auto Satz = [&](int nHandle) {
        for (TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr; p = Tabelle.GetNext())
            if (p->Handle == nHandle)
                return p;
        return static_cast<TDatenStruktur*>(nullptr);
    };
    ASSERT_TRUE(pSchalten->SetGlobalParameterValue(21, egpUebertragen));
    AnsiString sMeldung;
    // Nothing lies below 600, so the lookup itself fails with -9 and the message stays empty. For
    // 610 the lookup finds something but not the side record, which gives 0 and a message with the
    // target's handle.
    EXPECT_EQ(pSchalten->WriteGlobalParameter(&Tabelle, Satz(600), sMeldung), -9);
    EXPECT_EQ(sMeldung, "");
    EXPECT_EQ(Satz(600)->String3, "Ein"); // the main record's fields are written before the lookup
    EXPECT_EQ(pSchalten->WriteGlobalParameter(&Tabelle, Satz(610), sMeldung), 0);
    EXPECT_EQ(sMeldung, "Handle: 610; Index: 1");
}

// Pasting takes the name of a record of the object's own type only: the switching function's and
// its alarm message's.
TEST_F(TKavFktSchaltenTest, PasteOfTheFunctionAndOfItsAlarmNeedsARecordOfTheirType)
{
    AlarmEin();
    // Both objects are handled through their common base, so the same steps check the function and
    // the alarm message.
    const struct {
        TDataBasis* pObjekt;
        int nTyp;
    } aFaelle[] = {{pSchalten, ncKavFktSchalten}, {pSchalten->GetAlarmMeldung(), ncKavAlarmMeldung}};
    for (const auto& f : aFaelle) {
        const AnsiString sVorher = f.pObjekt->GetName(false);
        std::map<int, TDatenStruktur> mapKopie;
        mapKopie[1].Typ = ncKavFktWert;
        mapKopie[1].Name = "Wert";
        EXPECT_FALSE(f.pObjekt->Einfuegen(mapKopie)) << f.nTyp;
        EXPECT_EQ(f.pObjekt->GetName(false), sVorher) << f.nTyp;
        // The foreign entry stays in the map, so a paste that simply took the first record would
        // give the name "Wert" and fail here.
        mapKopie[2].Typ = f.nTyp;
        mapKopie[2].Name = "Kopie";
        EXPECT_TRUE(f.pObjekt->Einfuegen(mapKopie)) << f.nTyp;
        EXPECT_EQ(f.pObjekt->GetName(false), "Kopie") << f.nTyp;
    }
}

// Uses no fixture, only a host and a line of its own, because nothing but the registry's entries 4
// and 5 is checked.
TEST(TKavFktRegisterWert, TheLinesFactoryFindsBothFunctions)
{
    TKavTestHost Host;
    TKavTestZeile Zeile(Host.Host(), nSystem, 3, "Zeile", 0);
    for (const auto& [nNummer, nTyp] : {std::pair{4, ncKavFktWert}, std::pair{5, ncKavFktSchalten}}) {
        const TKavFktRegister::TErzeuger* pErzeuger = TKavFktRegister::Finde(nNummer);
        ASSERT_NE(pErzeuger, nullptr) << nNummer;
        // The result owns the new function, which is destroyed at the end of each pass, before the
        // line and the host it was built on.
        const auto pFunktion = (*pErzeuger)({Host.Host(), nSystem, Zeile.GetHandle(), "Neu"});
        ASSERT_NE(pFunktion, nullptr);
        EXPECT_EQ(pFunktion->GetTyp(), nTyp);
        EXPECT_EQ(pFunktion->GetParentHandle(), Zeile.GetHandle());
        EXPECT_EQ(pFunktion->GetName(false), "Neu");
    }
}

} // namespace
