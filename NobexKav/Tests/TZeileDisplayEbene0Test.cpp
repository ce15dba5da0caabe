// Tests of a line of display level 0: record and side record, height and text lengths, the value
// object and register, the grid rows and edits, the rename and the transfer into other devices.
#include "TDisplayTestBasis.h"

#include "MessageBox.h"
#include "TZeileDisplayEbene0.h"

using namespace KavDisplayTest;
using namespace NobexKav;

namespace {

// Fixture holding one stored single-line line without a function. The host takes the line over
// through Uebernehme, so pZeile is a plain pointer that the fixture does not delete.
class TZeileDisplayEbene0Test : public TDisplayTestBasis
{
protected:
    TZeileDisplayEbene0Test()
    {
        // Storing the line and setting its function can leave messages behind. Vergiss drops them,
        // because several tests compare the whole list from Gepostet().
        pZeile = NeueZeile(1, TZeileDisplayEbene0::ezhEinzeilig, TZeileDisplayEbene0::ezfKeineFunktion);
        Vergiss();
    }

    // A line as the module host makes it for an arrangement.
    TZeileDisplayEbene0* NeueZeile(int n, TZeileDisplayEbene0::TEnumZeilenHoehe eHoehe,
                                   TZeileDisplayEbene0::TEnumZeilenFunktion eFunktion)
    {
        // The last argument is the handle. It is 0 here for a new line, while the round-trip test
        // below passes a stored handle to reach an existing record.
        auto* p = Host.Uebernehme(std::make_unique<TZeileDisplayEbene0>(Host.Host(), nSystem, nEbene0, "Zeile", 0));
        p->SetPosId(n);
        p->SetZeilenNummer(n);
        p->SetZeilenHoehe(eHoehe);
        Host.SchreibeDatensatz(p);
        // The function is set once the record with number and height exists, because setting it
        // makes the host change objects and registers for this line. The second write then stores
        // the outcome.
        p->SetZeilenfunktion(eFunktion);
        Host.SchreibeDatensatz(p);
        return p;
    }

    // The leading blank belongs to the fragment: it is pasted between "mem=0" and the object's
    // name in the expected description.
    std::string Owner() const { return " owner=" + std::to_string(pZeile->GetHandle()); }

    static constexpr int nEbene0 = 60;
    TZeileDisplayEbene0* pZeile = nullptr;
};

} // namespace

TEST_F(TZeileDisplayEbene0Test, RecordAndSideRecordInBothDirections)
{
    pZeile->SetName("Temperatur");
    pZeile->SetText1("Innen");
    pZeile->SetText2("Inside");
    pZeile->SetXPosText(2);
    pZeile->SetArtDesWertes(9);
    pZeile->SetXPosWert(3);
    pZeile->SetZeilenNummer(4);
    pZeile->SetXPosUhrzeit(5);
    pZeile->SetXPosDatum(6);
    pZeile->SetVorkommastellen(7);
    pZeile->SetNachkommastellen(2);
    pZeile->SetPosId(4);
    Host.SchreibeDatensatz(pZeile);
    const TDatenStruktur& d = *Datensatz(pZeile);
    const auto lstKette = Kette(pZeile);
    ASSERT_EQ(lstKette.size(), 1u);
    const std::string h = std::to_string(pZeile->GetHandle());
    // After the side record's handle come the parameters in order: Param1 is the position id 4,
    // Param4 the text column 2, Param5 the function 0, Param6 the value kind 9, Param7 its column
    // 3, Param8 the height 0, Param9 the line number 4, then 5 and 6 for the time and date
    // columns, and 7 and 2 for the digits. Text 1 stands in String4, and text 2 is held by the
    // side record.
    EXPECT_EQ(AnsiToUtf8(d.GetDatensatzString()), h + ",Temperatur,6334,60,7," + std::to_string(lstKette[0]->Handle) +
                                                      ",4,0,0,2,0,9,3,0,4,5,6,7,2,0,0,0,0,0,0,"
                                                      "0,0,0,0,0,0,0,0,0,0,,,,Innen,,Ende");
    EXPECT_EQ(lstKette[0]->Typ, 2);
    EXPECT_EQ(lstKette[0]->String4, "Inside");
    EXPECT_EQ(AnzahlNebenDatensaetze(pZeile), 1); // the side record of the earlier writes is gone

    TDatenStruktur Kopie = d;
    // The second object gets the stored handle, so writing it hits the same record instead of
    // adding one.
    TZeileDisplayEbene0 Geladen(Host.Host(), d.System, d.Parent, d.Name, d.Handle);
    Geladen.InitFromDB(Kopie);
    EXPECT_EQ(Geladen.GetText2(), "Inside");
    EXPECT_EQ(Geladen.GetArtDesWertes(), 9);
    EXPECT_EQ(Geladen.GetZeilenNummer(), 4);
    // d refers to the host's own record, which the next write changes. The content is therefore
    // copied out first; comparing with d afterwards would compare the record with itself.
    const std::string sVorher = Inhalt(d);
    Host.SchreibeDatensatz(&Geladen);
    EXPECT_EQ(Inhalt(*Datensatz(pZeile)), sVorher);
    EXPECT_EQ(Kette(pZeile)[0]->String4, "Inside");
}

TEST_F(TZeileDisplayEbene0Test, HeightFixesTheTextLengthAndTheName)
{
    // Exactly 22 characters, the full width of a single-line line. The larger heights leave less:
    // 11 characters for two lines and 5 for four, which is 22 divided by the line count and
    // rounded down.
    pZeile->SetText1("1234567890123456789012");
    pZeile->SetText2("abcdefghij");
    EXPECT_EQ(pZeile->GetName(false), "Zeile - einzeilig");
    pZeile->SetZeilenHoehe(TZeileDisplayEbene0::ezhVierzeilig);
    EXPECT_EQ(pZeile->GetMaxLength(), 5);
    EXPECT_EQ(pZeile->GetText1(), "12345");
    EXPECT_EQ(pZeile->GetText2(), "abcde");
    EXPECT_EQ(pZeile->GetName(false), "Zeile - vierzeilig");
    pZeile->SetPosId(2);
    EXPECT_EQ(pZeile->GetName(true), "[2] Zeile - vierzeilig");
    pZeile->SetZeilenHoehe(TZeileDisplayEbene0::ezhZweizeilig);
    EXPECT_EQ(pZeile->GetMaxLength(), 11);
    EXPECT_EQ(pZeile->GetText1(), "12345"); // cut texts stay cut
    EXPECT_EQ(pZeile->GetName(false), "Zeile - zweizeilig");

    // Length limit, label and spin range are read from a grid built after the height change, so
    // the grid is built again for each height that is checked.
    BaueGrid(pZeile);
    EXPECT_EQ(Wert(2).nMaxLength, 11);
    EXPECT_EQ(Grid.GetCell(0, Zeile(4))->sText, "X-Position des Textes (1..11)");
    EXPECT_EQ(Wert(4).nSpinMax, 11);
    EXPECT_EQ(Wert(5).lstComboWerte.size(), 4u); // no "Datum + Uhrzeit" on a two-line line
    pZeile->SetZeilenHoehe(TZeileDisplayEbene0::ezhEinzeilig);
    BaueGrid(pZeile);
    // The combined entry needs the full width: its time starts at column 15, which a line of 11
    // columns does not have.
    EXPECT_EQ(Wert(5).lstComboWerte.size(), 5u);
    EXPECT_EQ(Wert(5).lstComboWerte.back().sText, "Datum + Uhrzeit");
}

TEST_F(TZeileDisplayEbene0Test, RowsFollowTheFunction)
{
    // Pairs of function number and expected row ids in display order. Rows 1 to 5 are common to
    // all cases; function 1 adds 10, 11 and 7, the date brings row 8, the time row 9, and function
    // 4 has both.
    const std::pair<int, std::vector<int>> aFaelle[] = {{0, {1, 2, 3, 4, 5}},
                                                        {1, {1, 2, 3, 4, 5, 10, 11, 7}},
                                                        {2, {1, 2, 3, 4, 5, 8}},
                                                        {3, {1, 2, 3, 4, 5, 9}},
                                                        {4, {1, 2, 3, 4, 5, 8, 9}}};
    for (const auto& [nFunktion, lstRows] : aFaelle) {
        pZeile->SetZeilenfunktion(static_cast<TZeileDisplayEbene0::TEnumZeilenFunktion>(nFunktion));
        BaueGrid(pZeile);
        EXPECT_EQ(RowIds(), lstRows) << nFunktion;
    }
    // The loop ends with function 4, so the date and time rows are both present in the grid here.
    EXPECT_EQ(Grid.GetCell(0, Zeile(8))->sText, "X-Position des Datums");
    EXPECT_EQ(Wert(9).nSpinMax, 22);
    // The help index is the line's quick help offset plus the row id: 1390 + 9 = 1399.
    EXPECT_EQ(Wert(9).nHelpIndex, 1399);
}

TEST_F(TZeileDisplayEbene0Test, ValueFunctionOwnsObjectAndRegisterInOneList)
{
    pZeile->SetName("Wert");
    // Making the line may already have called the host, so calls are counted from here.
    const std::size_t nVorher = Host.ModifyAufrufe().size();
    ASSERT_TRUE(pZeile->SetZeilenfunktion(TZeileDisplayEbene0::ezfWert));
    // One call carries object and register together, so a single answer of the host decides on
    // both and neither can be made without the other.
    ASSERT_EQ(Host.ModifyAufrufe().size(), nVorher + 1);
    const auto& lst = Host.ModifyAufrufe().back().lstEintraege;
    ASSERT_EQ(lst.size(), 2u);
    EXPECT_EQ(KavTest::Beschreibe(lst.front()), "art=0 mem=0" + Owner() + " 'Wert' 'Wert, EIS 5' typ=9 id=19 pos=-10 K-S--- neu fragen");
    const tagRecModifyRegister& r = lst.back().recRegister;
    // bArt tells which half of the entry counts: 0 for recObjekt, 1 for recRegister.
    EXPECT_EQ(lst.back().bArt, 1);
    EXPECT_EQ(r.nParentHandle, pZeile->GetHandle());
    EXPECT_EQ(r.pParent, pZeile);
    EXPECT_EQ(r.sName, "Zeilenregister:Wert, EIS 5");
    EXPECT_EQ(r.eSizeType, 4);
    EXPECT_EQ(r.nFunktionsNr, -1);
    EXPECT_TRUE(r.fNeu);
    EXPECT_EQ(r.ePrioritaet, 3);
    EXPECT_EQ(r.nWert, 3);
    // The five flags are compared as one vector, so a failure shows the whole pattern at once.
    EXPECT_EQ((std::vector<bool>{r.fSpeicherFlag1, r.fSpeicherFlag2, r.fSpeicherFlag3, r.fSpeicherFlag4, r.fSpeicherFlag5}),
              (std::vector<bool>{true, false, true, true, false}));
    EXPECT_EQ(Host.KommObjekteVon(pZeile->GetHandle()).size(), 1u);
    EXPECT_EQ(Host.RegisterVon(pZeile->GetHandle()).size(), 1u);
    EXPECT_EQ(pZeile->GetVorkommastellen(), 3);
    EXPECT_EQ(pZeile->GetNachkommastellen(), 1);

    // Another function removes both, delete entries first.
    ASSERT_TRUE(pZeile->SetZeilenfunktion(TZeileDisplayEbene0::ezfUhrzeit));
    const auto& lstWeg = Host.ModifyAufrufe().back().lstEintraege;
    ASSERT_EQ(lstWeg.size(), 2u);
    // In a list entry fNeu separates making from removing: true creates, false deletes.
    EXPECT_FALSE(lstWeg.front().recObjekt.fNeu);
    EXPECT_EQ(lstWeg.back().bArt, 1);
    EXPECT_FALSE(lstWeg.back().recRegister.fNeu);
    EXPECT_TRUE(Host.KommObjekteVon(pZeile->GetHandle()).empty());
    EXPECT_TRUE(Host.RegisterVon(pZeile->GetHandle()).empty());
    // Without an object no delete entries: an empty list.
    ASSERT_TRUE(pZeile->SetZeilenfunktion(TZeileDisplayEbene0::ezfDatum));
    // The call before this one had two entries, so an empty list at the end proves that the host
    // was asked again although there was nothing to remove.
    EXPECT_TRUE(Host.ModifyAufrufe().back().lstEintraege.empty());
}

TEST_F(TZeileDisplayEbene0Test, DateAndTimeSetsTheirColumns)
{
    // Both columns start at 7, a value the function does not use, so the 1 and 15 below can only
    // come from the change of function.
    pZeile->SetXPosDatum(7);
    pZeile->SetXPosUhrzeit(7);
    EXPECT_TRUE(pZeile->SetZeilenfunktion(TZeileDisplayEbene0::ezfDatumUhrzeit));
    EXPECT_EQ(pZeile->GetXPosDatum(), 1);
    EXPECT_EQ(pZeile->GetXPosUhrzeit(), 15);

    // A refused change keeps the function and its columns: nothing the user set is lost.
    pZeile->SetXPosUhrzeit(3);
    // The scripted answer 0 makes the host refuse one modify call, here the one that would create
    // the value object.
    Host.SkriptModifyAntwort(0);
    EXPECT_FALSE(pZeile->SetZeilenfunktion(TZeileDisplayEbene0::ezfWert));
    EXPECT_EQ(pZeile->GetZeilenfunktion(), TZeileDisplayEbene0::ezfDatumUhrzeit);
    EXPECT_EQ(pZeile->GetXPosUhrzeit(), 3);
    EXPECT_EQ(pZeile->GetXPosDatum(), 1);
}

TEST_F(TZeileDisplayEbene0Test, FunctionChoiceInTheGrid)
{
    BaueGrid(pZeile);
    WaehleWert(5, 1);
    EXPECT_EQ(Datensatz(pZeile)->Param5, 1);
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_TREESORT, WM_USER_UPDATETREENAMES, WM_USER_TREESORT, WM_USER_SETMODIFIED,
                                             WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT,
                                             WM_USER_RESSOURCENCHANGED}));

    // Leaving function 1 needs the host to delete its object and register, so a refusal can also
    // block the way back to 0.
    Host.SkriptModifyAntwort(0);
    BaueGrid(pZeile);
    Vergiss();
    WaehleWert(5, 0);
    Grid.UserLeaveCell();
    EXPECT_EQ(pZeile->GetZeilenfunktion(), 1);
    // No WM_USER_SETMODIFIED, since nothing was stored. The single view refresh lets the grid show
    // the kept function again instead of the refused choice.
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
}

TEST_F(TZeileDisplayEbene0Test, EditsAreStoredAtOnceASpinRefreshesTheOthersAtOnceTheRestWhenTheCellIsLeft)
{
    BaueGrid(pZeile);
    Tippe(2, "Hal");
    Tippe(2, "Hallo");
    EXPECT_EQ(Datensatz(pZeile)->String4, "Hallo");
    // Leaves the text cell: its pending refresh goes now; the spin's step refreshes the other windows
    // at once, its resources wait for the cell's end.
    SetzeSpin(4, 3);
    // In order: one modified message for each of the two text edits, the two refreshes held back
    // until the text cell was left, then the spin's own modified message and its refresh of the
    // other windows.
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_SETMODIFIED, WM_USER_SETMODIFIED, WM_USER_AKTUALISIEREANDERE,
                                             WM_USER_RESSOURCENCHANGED, WM_USER_SETMODIFIED,
                                             WM_USER_AKTUALISIEREANDERE}));
    EXPECT_EQ(Datensatz(pZeile)->Param4, 3);
    Vergiss();
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_RESSOURCENCHANGED}));
    Vergiss();
    BaueGrid(pZeile);
    // Entering and leaving a cell without an edit must post nothing, otherwise merely clicking
    // through the grid would trigger refreshes.
    Grid.UserSelectCell(1, Zeile(3));
    Grid.UserLeaveCell();
    EXPECT_TRUE(Gepostet().empty());
}

TEST_F(TZeileDisplayEbene0Test, RenameWhenTheDesignationCellIsLeft)
{
    // The object is put into the host directly, without choosing the value function, so the rename
    // has something to act on while the line stays at function 0.
    Host.NeuesKommObjekt(pZeile->GetHandle(), 19, 9);
    // The option names the text that follows the designation: 1 for text 1, 2 for text 2, and 0
    // for neither.
    Host.SetTextFolgtBezeichnung(2);
    BaueGrid(pZeile);
    Tippe(1, "Aussentemperatur");
    Grid.UserLeaveCell();
    EXPECT_EQ(pZeile->GetName(false), "Aussentemperatur - einzeilig");
    EXPECT_EQ(Host.KommObjekteVon(pZeile->GetHandle())[0]->sName, "Aussentemperatur"); // code 18
    EXPECT_EQ(pZeile->GetText2(), "Aussentemperatur");                                   // code 66, language 2
    EXPECT_EQ(Datensatz(pZeile)->Name, "Aussentemperatur");
    EXPECT_EQ(Kette(pZeile)[0]->String4, "Aussentemperatur");
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_SETMODIFIED, WM_USER_AKTUALISIEREANSICHT, WM_USER_AKTUALISIEREANDERE,
                                             WM_USER_UPDATETREENAMES, WM_USER_RESSOURCENCHANGED}));

    // The host cannot rename: the name stays changed and the user is told; without the option the
    // texts stay. A name longer than the line is cut into the text.
    Host.SetTextFolgtBezeichnung(1);
    // Answering 0 to code 18 stands for a failed rename. The handler stays in place until it is
    // reset with nullptr further down.
    Host.SetDatenTransportHandler(18, [](tagRecDatenTransport&) { return LRESULT{0}; });
    Dialogs->Expect(IDOK, "Fehler", "Das Objekt konnte nicht umbenannt werden.");
    BaueGrid(pZeile);
    Tippe(1, "Eine sehr lange Bezeichnung");
    Grid.UserLeaveCell();
    EXPECT_EQ(pZeile->GetName(false), "Eine sehr lange Bezeichnung - einzeilig");
    // The designation has 27 characters and the line takes 22, so the last five are missing from
    // the text while the name keeps them all.
    EXPECT_EQ(pZeile->GetText1(), "Eine sehr lange Bezeic");
    Host.SetTextFolgtBezeichnung(0);
    // With the standard answer back, the third rename succeeds and raises no message box, so no
    // further dialog is expected.
    Host.SetDatenTransportHandler(18, nullptr);
    BaueGrid(pZeile);
    Tippe(1, "Dritte");
    Grid.UserLeaveCell();
    EXPECT_EQ(pZeile->GetText1(), "Eine sehr lange Bezeic");
}

TEST_F(TZeileDisplayEbene0Test, CheckDisplayLength)
{
    const AnsiString s10 = "1234567890";
    const AnsiString s12 = "123456789012";
    int nNeuX = 0;
    // The longer of the two texts decides, whichever comes first. With 12 characters from column
    // 11 the last one lands on 11 + 12 - 1 = 22 and just fits; from column 12 it would need 23.
    EXPECT_TRUE(TZeileDisplayEbene0::CheckDisplayLength(s10, s12, 11, 22, &nNeuX));
    EXPECT_EQ(nNeuX, 11);
    EXPECT_FALSE(TZeileDisplayEbene0::CheckDisplayLength(s10, s12, 12, 22, &nNeuX));
    // Now the longer text is the first argument and the width is 12, so column 1 is the last one
    // that fits. The pointer for the column may be null.
    EXPECT_TRUE(TZeileDisplayEbene0::CheckDisplayLength(s12, s10, 1, 12, nullptr));
    EXPECT_FALSE(TZeileDisplayEbene0::CheckDisplayLength(s12, s10, 2, 12, nullptr));
}

TEST_F(TZeileDisplayEbene0Test, TransferOnlyIntoALineOfTheSameHeight)
{
    TFremdeTabelle Fremd;
    TDatenStruktur Ziel;
    Ziel.Handle = 700;
    Ziel.Typ = 6334;
    Ziel.Name = "Ziel";
    // Param8 is the height. 1 differs from the single-line source, whose value is 0, so the first
    // transfer must leave this record alone.
    Ziel.Param8 = 1;
    // Next leads to the side record, where the transfer has to store text 2.
    Ziel.Next = 701;
    Fremd.Neu(Ziel);
    TDatenStruktur Neben;
    Neben.Handle = 701;
    Neben.Typ = 2;
    Neben.Parent = 700;
    Neben.String4 = "alt";
    Fremd.Neu(Neben);
    pZeile->SetText2("neu");
    pZeile->SetXPosDatum(4);
    // Marks rows 1, 3 and 8: the designation, text 2 and the date column.
    Markiere(*pZeile, {1, 3, 8});

    AnsiString sMeldung = "x";
    // A line of another height is passed over rather than reported: the result is 0 and the
    // message text keeps its old content.
    EXPECT_EQ(pZeile->WriteGlobalParameter(&Fremd.Tabelle, Fremd.Finde(700), sMeldung), 0);
    EXPECT_EQ(sMeldung, "x");
    EXPECT_EQ(Fremd.Finde(700)->Name, "Ziel");

    Fremd.Finde(700)->Param8 = 0;
    EXPECT_EQ(pZeile->WriteGlobalParameter(&Fremd.Tabelle, Fremd.Finde(700), sMeldung), 4);
    EXPECT_EQ(sMeldung, "");
    EXPECT_EQ(Fremd.Finde(700)->Name, "Zeile");
    EXPECT_EQ(Fremd.Finde(700)->Param11, 4);
    EXPECT_EQ(Fremd.Finde(700)->Param4, 0); // id 4 not marked
    EXPECT_EQ(Fremd.Finde(701)->String4, "neu");

    // Without the link there is no side record to take the marked text 2. The result is 0 again,
    // but this time the message names the target handle, which sets it apart from a skipped line.
    Fremd.Finde(700)->Next = 0;
    EXPECT_EQ(pZeile->WriteGlobalParameter(&Fremd.Tabelle, Fremd.Finde(700), sMeldung), 0);
    EXPECT_EQ(sMeldung, "Handle: 700; Index: 1");
    // A null target record is answered with -9, so the caller can tell it from a transfer that
    // wrote nothing.
    EXPECT_EQ(pZeile->WriteGlobalParameter(&Fremd.Tabelle, nullptr, sMeldung), -9);
    pZeile->EndGlobalParameter();
}

TEST_F(TZeileDisplayEbene0Test, FixedAnswers)
{
    EXPECT_EQ(pZeile->GetTyp(), 6334);
    EXPECT_EQ(pZeile->GetIcon(), 33);
    EXPECT_EQ(pZeile->GetQuickHelpIndexOffset(), 1390);
    EXPECT_FALSE(pZeile->AllowDrop(pZeile));
    EXPECT_TRUE(pZeile->GlobalParameterEnabled());
    EXPECT_TRUE(pZeile->SetZeilenfunktion(TZeileDisplayEbene0::ezfWert));
    // DeleteObjects removes what the host holds but not the chosen function, which is what lets
    // CreateObjects build the object again without a new choice.
    EXPECT_TRUE(pZeile->DeleteObjects());
    EXPECT_TRUE(Host.KommObjekteVon(pZeile->GetHandle()).empty());
    EXPECT_EQ(pZeile->GetZeilenfunktion(), TZeileDisplayEbene0::ezfWert); // DeleteObjects keeps the setting
    EXPECT_TRUE(pZeile->CreateObjects());
    EXPECT_EQ(Host.KommObjekteVon(pZeile->GetHandle()).size(), 1u);
}
