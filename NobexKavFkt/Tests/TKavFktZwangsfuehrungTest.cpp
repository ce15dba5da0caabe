// Tests of the forced-operation line function: the new function with its objects, register and
// three records, the side records on every write and on loading, the grid rows, the edits, the
// display-length check, paste and the shared parameters into another device's records.
#include "TKavFktTestBasis.h"

#include <memory>
#include <string>
#include <vector>

#include "TDrawGridSEEdit.h"
#include "TKavFktZwangsfuehrung.h"
#include "TMemoryStream.h"

namespace {

using namespace KavFktTest;

// Collects the texts in enum order, so index i of the result lines up with index i of lstStandard.
// The conversion to UTF-8 lets both be compared as plain std::string.
std::vector<std::string> Texte(const TKavFktZwangsfuehrung& f)
{
    std::vector<std::string> lst;
    for (int i = 0; i < TKavFktZwangsfuehrung::etAnzahl; ++i)
        lst.push_back(AnsiToUtf8(f.GetText(static_cast<TKavFktZwangsfuehrung::TText>(i))));
    return lst;
}

// Default texts in the order of TText, as pairs of language 1 and language 2. The same order gives
// the grid rows, where the row id is 18 plus the index: "UM" has index 8 and is edited in row 26.
// A change of order here touches the record layout, the loading and the global parameter tests
// alike.
const std::vector<std::string> lstStandard = {"Zw. EIN", "Force ON", "Zw. AUS", "Force OFF", "EIN",     "ON",
                                              "AUS",     "OFF",      "UM",      "TOGGLE",    "Zw. aus", "Force off"};

class TKavFktZwangsfuehrungTest : public TKavFktTestBasis
{
protected:
    // A new function as the line's factory makes it (number 11), registered with the host.
    TKavFktZwangsfuehrung* Neu() { return NeuVonFabrik<TKavFktZwangsfuehrung>(11, Ansi("Zwangsführung")); }

    // Counts side records by their parent instead of following Next. A record that has dropped out
    // of the chain but was not deleted still counts, which is how a leftover after a write would
    // show up.
    int AnzahlNeben(const TDataBasis* p)
    {
        int n = 0;
        for (const auto& d : Host.Datensaetze())
            n += d.Typ == ncNebenDatensatz && d.Parent == p->GetHandle() ? 1 : 0;
        return n;
    }
};

} // namespace

// Follows one creation through the host: first the single modify request with its three entries,
// then what the host made of it, then the stored records. The two objects come first in the list
// and the register last, and the indexes below rely on that order.
TEST_F(TKavFktZwangsfuehrungTest, NewFunctionHasTwoObjectsARegisterAndItsTextsInThreeRecords)
{
    TKavFktZwangsfuehrung* p = Neu();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(Host.ModifyAufrufe().size(), 1u);
    const auto& lst = Host.ModifyAufrufe()[0].lstEintraege;
    ASSERT_EQ(lst.size(), 3u);
    struct TObjektErwartet
    {
        int nIdentifier;
        int eTyp;
        const char* pszFunktion;
    };
    const TObjektErwartet aErwartet[2] = {{3, 1, "Schalten, EIS 8"}, {18, 2, "Zwangsführung, EIS 8"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const tagRecModifyObject& o = lst[i].recObjekt;
        EXPECT_EQ(lst[i].bArt, ncModifyArtObjekt);
        // Owner of the objects is the line, not the function, so they have to be looked up later
        // under the line's handle.
        EXPECT_EQ(o.nParentHandle, pZeile->GetHandle());
        EXPECT_EQ(o.pParent, pZeile);
        EXPECT_EQ(o.eIdentifier, aErwartet[i].nIdentifier);
        EXPECT_EQ(o.eObjektTyp, aErwartet[i].eTyp);
        EXPECT_EQ(AnsiToUtf8(o.sFunktionsName), aErwartet[i].pszFunktion);
        EXPECT_EQ(o.nPosOffset, -10);
        EXPECT_EQ(o.sName, "Zeile 1");
        // Comparing the flags as one vector shows the whole pattern in a failure message. fNeu is
        // true because the entry asks for creation; the same entry with false would ask for
        // removal.
        EXPECT_EQ((std::vector<bool>{o.fUebertragen, o.fKommunikation, o.fLesen, o.fSchreiben, o.fAktualisieren,
                                     o.fStatusabfrage, o.fNeu, o.fAbfrage}),
                  (std::vector<bool>{true, true, false, true, false, false, true, false}));
    }
    const tagRecModifyRegister& r = lst[2].recRegister;
    EXPECT_EQ(lst[2].bArt, ncModifyArtRegister);
    EXPECT_EQ(AnsiToUtf8(r.sName), "Zeilenregister:Zwangsführung, EIS 8");
    EXPECT_EQ(r.eSizeType, 1);
    // The function passes -1 instead of a number of its own, and the host stores the value as
    // given.
    EXPECT_EQ(r.nFunktionsNr, -1);
    EXPECT_EQ(r.ePrioritaet, 3);
    EXPECT_EQ(r.nWert, 3);
    EXPECT_EQ((std::vector<bool>{r.fSpeicherFlag1, r.fSpeicherFlag2, r.fSpeicherFlag3, r.fSpeicherFlag4,
                                 r.fSpeicherFlag5}),
              (std::vector<bool>{true, false, true, true, false}));
    // The entries above only show what was asked for. These counts show that the host carried the
    // list out.
    EXPECT_EQ(Host.KommObjekteVon(pZeile->GetHandle()).size(), 2u);
    EXPECT_EQ(Host.RegisterVon(pZeile->GetHandle()).size(), 1u);

    const TDatenStruktur* d = Datensatz(p);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Typ, ncKavFktZwangsfuehrung);
    // Param4 holds the knob action and Param7 the column of the value; 2 and 3 are the defaults of
    // a new function.
    EXPECT_EQ(d->Param4, 2);
    EXPECT_EQ(d->Param7, 3);
    // The chain runs from the main record through Next to side record 1 and on to side record 2.
    // Each link is asserted before it is followed, since the next step dereferences it.
    const TDatenStruktur* n1 = Host.FindeHandle(d->Next);
    ASSERT_NE(n1, nullptr);
    const TDatenStruktur* n2 = Host.FindeHandle(n1->Next);
    ASSERT_NE(n2, nullptr);
    EXPECT_EQ(n1->Typ, ncNebenDatensatz);
    EXPECT_EQ(n2->Typ, ncNebenDatensatz);
    // Both side records name the function as parent. The second does not hang under the first;
    // only Next connects them.
    EXPECT_EQ(n1->Parent, p->GetHandle());
    EXPECT_EQ(n2->Parent, p->GetHandle());
    EXPECT_EQ(n2->Next, 0);
    // The twelve texts are spread over three records, four in each. The main record starts at
    // String2, the side records at String1, so index 3 ("Force OFF") is String5 of the main record
    // and index 9 ("TOGGLE") is String2 of side record 2.
    const std::vector<std::string> lstFelder = {
        AnsiToUtf8(d->String2),  AnsiToUtf8(d->String3),  AnsiToUtf8(d->String4),  AnsiToUtf8(d->String5),
        AnsiToUtf8(n1->String1), AnsiToUtf8(n1->String2), AnsiToUtf8(n1->String3), AnsiToUtf8(n1->String4),
        AnsiToUtf8(n2->String1), AnsiToUtf8(n2->String2), AnsiToUtf8(n2->String3), AnsiToUtf8(n2->String4)};
    EXPECT_EQ(lstFelder, lstStandard);
    // String1 of the main record and String5 of a side record lie outside the text layout and stay
    // empty.
    EXPECT_TRUE(d->String1.IsEmpty());
    EXPECT_TRUE(n1->String5.IsEmpty());
}

// Without its line the function shows the detail box and asks the host for nothing; objects the
// host refuses answer false with no tree sort.
TEST_F(TKavFktZwangsfuehrungTest, CreateObjectsWithoutTheLineOrRefusedAnswersFalse)
{
    // Handle 4711 belongs to no line in this host, so the function cannot find its parent.
    TKavFktZwangsfuehrung Waise(Host.Host(), nSystem, 4711, Ansi("Zwangsführung"), 0);
    Waise.SetDefaultFunctionValues();
    // The answer has to be queued before the call, because the box is shown while CreateObjects is
    // still running.
    Dialogs->Expect(IDOK, "Fehler", "Fehler: Objekt konnte nicht erstellt werden.");
    EXPECT_FALSE(Waise.CreateObjects());
    EXPECT_TRUE(Host.ModifyAufrufe().empty());
    PruefeBoxOhneZeile("KavFktZwangsfuehrung", "TKavFktZwangsfuehrung::CreateObjects");

    TKavFktZwangsfuehrung Funktion(Host.Host(), nSystem, pZeile->GetHandle(), Ansi("Zwangsführung"), 0);
    Funktion.SetDefaultFunctionValues();
    // Scripts a refusal for the next modify request. The request is still recorded, which is why
    // one call is counted below although nothing was created.
    Host.SkriptModifyAntwort(0);
    EXPECT_FALSE(Funktion.CreateObjects());
    EXPECT_EQ(Host.ModifyAufrufe().size(), 1u);
    // The sort would arrive as a posted message, so the queue is emptied first; a count of 0
    // before that would prove little.
    Host.Pump();
    EXPECT_EQ(Host.Anzahl(WM_USER_TREESORT), 0);
    EXPECT_TRUE(Host.KommObjekteVon(pZeile->GetHandle()).empty());
}

// A write does not update the side records in place. It has the old chain deleted and builds a new
// one, so pointers and handles of side records taken before a write must not be used after it.
TEST_F(TKavFktZwangsfuehrungTest, EveryWriteReplacesBothSideRecords)
{
    TKavFktZwangsfuehrung* p = Neu();
    TDatenStruktur* d = Datensatz(p);
    // Kept before the write, because Write puts the start of the new chain into d->Next.
    const int nErster = d->Next;
    Host.ClearNachrichten();
    p->Write(*d);
    ASSERT_EQ(Host.Anzahl(WM_USER_DELETENEXTDATENSATZ), 1);
    for (const auto& n : Host.Nachrichten())
        if (n.nMsg == WM_USER_DELETENEXTDATENSATZ) {
            // The owner's handle is in the low word and the system in the high word; lParam names
            // the first record of the chain to delete.
            EXPECT_EQ(n.wParam, MAKEWPARAM(p->GetHandle(), nSystem));
            EXPECT_EQ(n.lParam, nErster);
        }
    // Still two and not four: the old pair is gone and the new pair is in place.
    EXPECT_EQ(AnzahlNeben(p), 2);
    const TDatenStruktur* n1 = Host.FindeHandle(d->Next);
    ASSERT_NE(n1, nullptr);
    const TDatenStruktur* n2 = Host.FindeHandle(n1->Next);
    ASSERT_NE(n2, nullptr);
    EXPECT_EQ(n2->String2, "TOGGLE");

    // Without a device no side record is answered: the main record is written alone.
    Host.OhneDevice();
    // A free-standing record that the host does not hold. Next staying 0 shows that no chain was
    // begun, while String5 shows that all the main record's own texts up to the last were filled
    // in.
    TDatenStruktur Allein;
    p->Write(Allein);
    EXPECT_EQ(Allein.Next, 0);
    EXPECT_EQ(Allein.String5, "Force OFF");
}

// Loads the same main record four times with a different chain behind it: one side record, both,
// an unknown handle and no device. Each step changes what the previous one left behind, so the
// order of the blocks matters.
TEST_F(TKavFktZwangsfuehrungTest, LoadingFollowsTheChainAsFarAsItGoes)
{
    TDatenStruktur& n1 = Host.Datensaetze().emplace_back();
    n1.Handle = 61;
    n1.Typ = ncNebenDatensatz;
    // Has to equal the handle of the main record below. The host looks side records up by owner
    // and handle, and for a pair it does not know it answers a new empty record.
    n1.Parent = 60;
    n1.System = nSystem;
    n1.String1 = "an";
    n1.String2 = "on";
    n1.String3 = "ab";
    n1.String4 = "off";
    TDatenStruktur Haupt;
    Haupt.Handle = 60;
    Haupt.Typ = ncKavFktZwangsfuehrung;
    Haupt.Parent = pZeile->GetHandle();
    Haupt.System = nSystem;
    Haupt.Next = 61;
    Haupt.Param4 = 0;
    Haupt.Param7 = 5;
    Haupt.String2 = "Z an";
    Haupt.String3 = "F on";
    Haupt.String4 = "Z ab";
    Haupt.String5 = "F off";

    // Only side record 1: toggle and forced-operation-off texts stay as they were.
    TKavFktZwangsfuehrung Geladen(Host.Host(), nSystem, Haupt.Parent, "Z", 60);
    // Sets the defaults before loading, so that a text the chain does not supply can be recognised
    // by its default value. Voll below does without this call because all twelve texts come from
    // the records.
    Geladen.SetDefaultFunctionValues();
    Geladen.InitFromDB(Haupt);
    EXPECT_EQ(Texte(Geladen), (std::vector<std::string>{"Z an", "F on", "Z ab", "F off", "an", "on", "ab", "off", "UM",
                                                        "TOGGLE", "Zw. aus", "Force off"}));
    // Param7 = 5 comes back as the column and Param4 = 0 as the knob action "none", both from the
    // main record alone.
    EXPECT_EQ(Geladen.GetXPositionDesWertes(), 5);
    EXPECT_EQ(Geladen.GetDrehknopfFunktion(), T_DB_EnumFunktionBasisKav::efdKeineFunktion);

    TDatenStruktur& n2 = Host.Datensaetze().emplace_back();
    n2.Handle = 62;
    n2.Typ = ncNebenDatensatz;
    n2.Parent = 60;
    n2.System = nSystem;
    n2.String1 = "um";
    n2.String2 = "toggle";
    n2.String3 = "z aus";
    n2.String4 = "f off";
    // Closes the chain 60 -> 61 -> 62; until now record 62 was present but not reachable.
    Host.FindeHandle(61)->Next = 62;
    TKavFktZwangsfuehrung Voll(Host.Host(), nSystem, Haupt.Parent, "Z", 63);
    Voll.InitFromDB(Haupt);
    EXPECT_EQ(Texte(Voll), (std::vector<std::string>{"Z an", "F on", "Z ab", "F off", "an", "on", "ab", "off", "um",
                                                     "toggle", "z aus", "f off"}));

    // A Next that names no record: the host answers an empty record (Next 0), so the on and off texts
    // become empty and side record 2 is not asked for.
    Haupt.Next = 99;
    TKavFktZwangsfuehrung Unbekannt(Host.Host(), nSystem, Haupt.Parent, "Z", 64);
    Unbekannt.SetDefaultFunctionValues();
    Unbekannt.InitFromDB(Haupt);
    EXPECT_EQ(Texte(Unbekannt), (std::vector<std::string>{"Z an", "F on", "Z ab", "F off", "", "", "", "", "UM",
                                                          "TOGGLE", "Zw. aus", "Force off"}));

    // Without a device no record is answered: the texts of the side records stay as they were.
    Host.OhneDevice();
    TKavFktZwangsfuehrung OhneDevice(Host.Host(), nSystem, Haupt.Parent, "Z", 65);
    OhneDevice.SetDefaultFunctionValues();
    // Haupt.Next is still 99. With a device that gave empty on and off texts, without one they
    // keep their defaults: an empty record is taken over, a missing one is not.
    OhneDevice.InitFromDB(Haupt);
    EXPECT_EQ(Texte(OhneDevice), (std::vector<std::string>{"Z an", "F on", "Z ab", "F off", "EIN", "ON", "AUS", "OFF",
                                                           "UM", "TOGGLE", "Zw. aus", "Force off"}));
}

// Checks which rows are built in which state of the line and of the group. Baue is called again
// after each change, since the ids are read from the grid as last built.
TEST_F(TKavFktZwangsfuehrungTest, RowsAndCaptions)
{
    TKavFktZwangsfuehrung* p = Neu();
    Baue(p);
    // The title row 15 comes first, then the twelve texts 18 to 29, then the value column 17 and
    // last the knob action 16. The ids are therefore not in display order, and cells have to be
    // found through ZeileVon.
    EXPECT_EQ(ZeilenIds(Grid), (std::vector<int>{15, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 17, 16}));
    // The caption of row 27 lacks its closing parenthesis, as the users know it.
    EXPECT_EQ(AnsiToUtf8(Grid.GetCell(0, ZeileVon(Grid, 27))->sText),
              "Abbildungstext für 'Nicht zwangsgeführt UM' (Sprache 2");
    EXPECT_EQ(AnsiToUtf8(Grid.GetCell(0, ZeileVon(Grid, 28))->sText),
              "Abbildungstext für 'Zwangsführung aus' (Sprache 1)");
    const TCell* pText = Grid.GetCell(1, ZeileVon(Grid, 29));
    EXPECT_EQ(pText->sText, "Force off");
    // The cell takes up to 22 characters whatever the column of the value is. Whether a text fits
    // the display line is a separate question, answered by CheckDisplayLength.
    EXPECT_EQ(pText->nMaxLength, 22);
    EXPECT_EQ(pText->nHelpIndex, 1689);
    EXPECT_EQ(Grid.GetCell(1, ZeileVon(Grid, 17))->nSpinWert, 3);
    EXPECT_EQ(Grid.GetCell(1, ZeileVon(Grid, 16))->lstComboWerte.size(), 2u);

    // Without knob selection on the line there is no knob row (and never a selection row).
    pZeile->bAnwahlUeberDrehknopf = false;
    Host.SchreibeDatensatz(pZeile);
    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), (std::vector<int>{15, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 17}));

    TCell Titel;
    Titel.nRowId = 15;
    // A click on the title folds the group, which leaves only row 15. The row id is the one field
    // of the cell that is set for this.
    p->GridGroupTitleClick(&Grid, Titel, 0, 0, 2);
    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), (std::vector<int>{15}));
    // Printing shows the group in full although it is still folded. The 14 rows are the title,
    // twelve texts and the value column; the knob row stays away because the line setting is still
    // off.
    p->BeginPrinting();
    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid).size(), 14u);
}

TEST_F(TKavFktZwangsfuehrungTest, EditsGoIntoTheirRecordAndAreReportedWithTheLine)
{
    TKavFktZwangsfuehrung* p = Neu();
    Baue(p);
    // Row 26 has text index 8, the first text of side record 2, so this edit has to travel the
    // whole chain to be stored.
    Grid.UserSelectCell(1, ZeileVon(Grid, 26));
    Grid.UserEditText("Wechsel");
    // The chain is followed afresh from the main record, because the edit has written the function
    // and thereby replaced both side records.
    const TDatenStruktur* n1 = Host.FindeHandle(Datensatz(p)->Next);
    ASSERT_NE(n1, nullptr);
    const TDatenStruktur* n2 = Host.FindeHandle(n1->Next);
    ASSERT_NE(n2, nullptr);
    EXPECT_EQ(n2->String1, "Wechsel");
    // Typing only asks the other views to refresh. The changed resources are reported once the
    // cell is left, so that it does not happen on every keystroke.
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
    Host.ClearNachrichten();
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_RESSOURCENCHANGED}));
    // The message carries the line and not the function that was edited.
    EXPECT_EQ(Host.Gepostet(WM_USER_RESSOURCENCHANGED)[0].pObjekt, pZeile);

    // The same text again changes no record and only refreshes the view.
    Host.ClearNachrichten();
    // Calls the handler directly with a cell of its own; only the row id is needed to choose the
    // text.
    TDrawGridSEEdit Edit;
    Edit.SetText("Wechsel");
    TCell Cell;
    Cell.nRowId = 26;
    p->GridEditChange(&Edit, Cell, 1, 9);
    // A write would ask the host for new side records, so a count of 0 means the function was not
    // written at all.
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));

    // Knob action and value column.
    Host.ClearNachrichten();
    Grid.UserSelectCell(1, ZeileVon(Grid, 16));
    // Item 0 of the combo box stores 0, replacing the default 2.
    Grid.UserSelectComboItem(0);
    EXPECT_EQ(Datensatz(p)->Param4, 0);
    Grid.UserSelectCell(1, ZeileVon(Grid, 17));
    Grid.UserSetSpinValue(7);
    EXPECT_EQ(Datensatz(p)->Param7, 7);
    Grid.UserLeaveCell();
    // The messages of both edits in the order of posting. Each edit gives one refresh message
    // followed by one resource message; the knob action refreshes the view, the column the other
    // views.
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT, WM_USER_RESSOURCENCHANGED,
                                             WM_USER_AKTUALISIEREANDERE, WM_USER_RESSOURCENCHANGED}));
}

// Finds the limit from both sides with the value in column 3: 20 characters pass and 21 fail. Both
// lengths are below the cell's own limit of 22, so only the length check can catch the longer one.
TEST_F(TKavFktZwangsfuehrungTest, AtTheDefaultColumnTextsOfTwentyCharactersFit)
{
    TKavFktZwangsfuehrung* p = Neu();
    TDrawGridSEEdit Edit;
    TCell Cell;
    Cell.nRowId = 25;
    Edit.SetText(AnsiString(std::string(20, 'x')));
    p->GridEditChange(&Edit, Cell, 1, 1);
    EXPECT_TRUE(p->CheckDisplayLength(p->GetXPositionDesWertes()));
    Edit.SetText(AnsiString(std::string(21, 'x')));
    p->GridEditChange(&Edit, Cell, 1, 1);
    Dialogs->Expect(IDOK, "Fehler", Ansi("Die maximale Zeilenlänge wurde überschritten."));
    // 3 is the default column, the same value that GetXPositionDesWertes gave above. The edit
    // itself accepted the 21 characters; the box appears only with this check.
    EXPECT_FALSE(p->CheckDisplayLength(3));
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].nFlags, MB_OK);
}

TEST_F(TKavFktZwangsfuehrungTest, PasteNeedsARecordOfItsType)
{
    TKavFktZwangsfuehrung* p = Neu();
    EXPECT_FALSE(p->GlobalParameterEnabled());
    std::map<int, TDatenStruktur> mapKopie;
    // A copy holding only another function type is refused, and the caller learns it from the
    // answer alone.
    mapKopie[1].Typ = ncKavFktJalousie;
    EXPECT_FALSE(p->Einfuegen(mapKopie));
    mapKopie[2].Typ = ncKavFktZwangsfuehrung;
    mapKopie[2].Name = "Kopie";
    // The foreign record is still in the map. It does not block the paste; the record of the
    // matching type is found next to it and its name is taken over.
    EXPECT_TRUE(p->Einfuegen(mapKopie));
    EXPECT_EQ(p->GetName(false), "Kopie");
}

// Another device's records of a forced-operation function in a record table.
class TKavFktZwangsfuehrungGlobalTest : public TKavFktZwangsfuehrungTest
{
protected:
    TKavFktZwangsfuehrungGlobalTest() : Tabelle(&Stream) {}

    // Adds one record to the foreign table. Every string starts as "alt", so a field that was not
    // written can be told from one that was.
    void Fuege(int nHandle, int nTyp, int nParent, int nNext)
    {
        TDatenStruktur d;
        d.Handle = nHandle;
        d.Typ = static_cast<short>(nTyp);
        d.Parent = nParent;
        d.System = 90;
        d.Next = nNext;
        d.String1 = d.String2 = d.String3 = d.String4 = d.String5 = "alt";
        Tabelle.AddDatensatz(&d);
    }
    // Searches from the start on each call. GetFirst and GetNext keep their position in the table,
    // so this must not be called from inside another walk over the same table.
    TDatenStruktur* Satz(int nHandle)
    {
        for (TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr; p = Tabelle.GetNext())
            if (p->Handle == nHandle)
                return p;
        return nullptr;
    }
    // Marks the knob action (16), the value column (17) and the twelve texts (18 to 29) for
    // transfer; the title row 15 is no parameter. A failed ASSERT leaves only this helper, not the
    // test that called it.
    void MarkiereAlle(TKavFktZwangsfuehrung* p)
    {
        for (int nId = 16; nId <= 29; ++nId)
            ASSERT_TRUE(p->SetGlobalParameterValue(nId, egpUebertragen)) << nId;
    }

    // Has to stay declared before Tabelle: members are constructed in this order, and the table is
    // given the address of the stream.
    TMemoryStream Stream;
    TDatenManager<TDatenStruktur> Tabelle;
};

TEST_F(TKavFktZwangsfuehrungGlobalTest, AllTwelveTextsGoIntoTheThreeRecords)
{
    TKavFktZwangsfuehrung* p = Neu();
    MarkiereAlle(p);
    Fuege(80, ncKavFktZwangsfuehrung, 70, 81);
    Fuege(81, ncNebenDatensatz, 80, 82);
    Fuege(82, ncNebenDatensatz, 80, 0);
    // Starts with a text so that the test can see the call clear it on success.
    AnsiString sMeldung = "alt";
    // 4 is the answer when everything was written. It does not count the parameters, of which 14
    // are marked; a missing side record gives 0 and a missing argument -9.
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, Satz(80), sMeldung), 4);
    EXPECT_TRUE(sMeldung.IsEmpty());
    const TDatenStruktur* d = Satz(80);
    const TDatenStruktur* n1 = Satz(81);
    const TDatenStruktur* n2 = Satz(82);
    EXPECT_EQ(d->Param4, 2);
    EXPECT_EQ(d->Param7, 3);
    const std::vector<std::string> lstFelder = {
        AnsiToUtf8(d->String2),  AnsiToUtf8(d->String3),  AnsiToUtf8(d->String4),  AnsiToUtf8(d->String5),
        AnsiToUtf8(n1->String1), AnsiToUtf8(n1->String2), AnsiToUtf8(n1->String3), AnsiToUtf8(n1->String4),
        AnsiToUtf8(n2->String1), AnsiToUtf8(n2->String2), AnsiToUtf8(n2->String3), AnsiToUtf8(n2->String4)};
    EXPECT_EQ(lstFelder, lstStandard);
    // No parameter belongs to these two fields, so the other device's contents have to survive the
    // transfer.
    EXPECT_EQ(d->String1, "alt");
    EXPECT_EQ(n2->String5, "alt");
}

TEST_F(TKavFktZwangsfuehrungGlobalTest, MissingSideRecordNamesItsPosition)
{
    TKavFktZwangsfuehrung* p = Neu();
    MarkiereAlle(p);
    // Only side record 1: ids 16 to 25 are written, then position 2 is missing.
    Fuege(80, ncKavFktZwangsfuehrung, 70, 81);
    Fuege(81, ncNebenDatensatz, 80, 0);
    AnsiString sMeldung;
    // The transfer stops at the first missing record and does not take back what it has written,
    // so a caller that gets 0 has a partly changed target.
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, Satz(80), sMeldung), 0);
    // The message names the target record and the position in the chain, counted from 1, not the
    // handle of a side record.
    EXPECT_EQ(sMeldung, "Handle: 80; Index: 2");
    EXPECT_EQ(Satz(80)->String2, "Zw. EIN");
    EXPECT_EQ(Satz(81)->String4, "OFF");

    // No side record at all (the record below the target is not named by its Next).
    Fuege(90, ncKavFktZwangsfuehrung, 70, 0);
    Fuege(91, ncNebenDatensatz, 90, 0);
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, Satz(90), sMeldung), 0);
    EXPECT_EQ(sMeldung, "Handle: 90; Index: 1");
    // String5 is the last text in the main record. It is written although the very first side
    // record is missing.
    EXPECT_EQ(Satz(90)->String5, "Force OFF");

    EXPECT_EQ(p->WriteGlobalParameter(nullptr, Satz(80), sMeldung), -9);
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, nullptr, sMeldung), -9);
}
