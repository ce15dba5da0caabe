// Tests of the call system and its messages: records and side records, the two objects, the grid
// rows, the group titles and the transfer into other devices.
#include "TDisplayTestBasis.h"

#include "TRufsystem.h"
#include "TRufsystemMeldung.h"

using namespace KavDisplayTest;
using namespace NobexKav;

namespace {

// pRuf stands at position 6 below nPanel. The messages of its creation are dropped, so a test can
// demand an empty list.
class TRufsystemTest : public TDisplayTestBasis
{
protected:
    TRufsystemTest()
    {
        pRuf = Neu<TRufsystem>(nPanel, "Rufsystem", 6);
        Vergiss();
    }

    TRufsystem* pRuf = nullptr;
};

} // namespace

TEST_F(TRufsystemTest, RecordInBothDirections)
{
    const std::string h = std::to_string(pRuf->GetHandle());
    EXPECT_EQ(AnsiToUtf8(Datensatz(pRuf)->GetDatensatzString()),
              h + ",Rufsystem,6340,40,7,0,6,0,0,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende");
    // A copy, so the changed fields reach the second object without touching the host's record.
    TDatenStruktur d = *Datensatz(pRuf);
    d.Param4 = 2;
    d.Param5 = 3;
    TRufsystem Geladen(Host.Host(), d.System, d.Parent, d.Name, d.Handle);
    Geladen.InitFromDB(d);
    EXPECT_EQ(Geladen.GetLcdBeleuchtung(), 2);
    EXPECT_EQ(Geladen.GetAkustischesSignal(), 3);
    // The grid is built for the loaded object, not for pRuf, so the texts prove that Param4 = 2
    // becomes "Blinken" and Param5 = 3 becomes "Signal 3".
    BaueGrid(&Geladen);
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Wert(1).sText, "Blinken");
    EXPECT_EQ(Wert(2).sText, "Signal 3");
    EXPECT_EQ(Wert(2).nHelpIndex, 352);
    TDatenStruktur Neu;
    Geladen.Write(Neu);
    EXPECT_EQ(Neu, d);
}

TEST_F(TRufsystemTest, ObjectsCarryTheCallSystemsName)
{
    // The name has to be set before CreateObjects, which writes the current one into both entries.
    pRuf->SetName("Ruf Flur");
    ASSERT_TRUE(pRuf->CreateObjects());
    const std::string sOwner = " owner=" + std::to_string(pRuf->GetHandle());
    EXPECT_EQ(LetzteListe(), (std::vector<std::string>{
                                 "art=0 mem=0" + sOwner + " 'Ruf Flur' 'Meldungsnummer, EIS 6' typ=8 id=144 pos=-1500 K-S--- neu",
                                 "art=0 mem=0" + sOwner + " 'Ruf Flur' 'Text, EIS 15' typ=15 id=145 pos=-1000 K-S--- neu"}));
    EXPECT_EQ(Host.Anzahl(WM_USER_FINDOBJECT), 0); // no question whether they exist
    const auto lstSort = GepostetNr(WM_USER_TREESORT);
    ASSERT_FALSE(lstSort.empty());
    EXPECT_EQ(lstSort.back().pObjekt, pRuf);
    // The second call sends its request again although the objects were granted before; only the
    // host's answer 0 makes it fail.
    Host.SkriptModifyAntwort(0);
    EXPECT_FALSE(pRuf->CreateObjects());
}

TEST_F(TRufsystemTest, ComboChangeWritesAtOnceAndAnUnchangedValueDoesNothing)
{
    BaueGrid(pRuf);
    // Row 2 holds 1 already. Choosing it again must neither fetch the record nor post a message.
    WaehleWert(2, 1); // the stored value
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);
    EXPECT_TRUE(Gepostet().empty());
    WaehleWert(1, 0);
    EXPECT_EQ(Datensatz(pRuf)->Param4, 0);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_SETMODIFIED, WM_USER_AKTUALISIEREANDERE}));
}

TEST_F(TRufsystemTest, GlobalParameters)
{
    pRuf->BeginGlobalParameter();
    BaueGrid(pRuf);
    EXPECT_EQ(Grid.ColCount(), 3);
    EXPECT_NE(Grid.GetCell(2, Zeile(1)), nullptr);
    EXPECT_NE(Grid.GetCell(2, Zeile(2)), nullptr);
    TFremdeTabelle Fremd;
    TDatenStruktur Ziel;
    Ziel.Handle = 900;
    Ziel.Typ = 6340;
    Fremd.Neu(Ziel);
    pRuf->SetAkustischesSignal(3);
    // Only row 2 is marked. Param4 of the target therefore stays 0, although the call system holds
    // 1 there.
    pRuf->SetGlobalParameterValue(2, egpUebertragen);
    AnsiString sMeldung = "x";
    EXPECT_EQ(pRuf->WriteGlobalParameter(&Fremd.Tabelle, Fremd.Finde(900), sMeldung), 4);
    EXPECT_EQ(sMeldung, "");
    EXPECT_EQ(Fremd.Finde(900)->Param5, 3);
    EXPECT_EQ(Fremd.Finde(900)->Param4, 0);
    // A missing table gives -9 even though the target record is valid.
    EXPECT_EQ(pRuf->WriteGlobalParameter(nullptr, Fremd.Finde(900), sMeldung), -9);
    pRuf->EndGlobalParameter();
}

TEST_F(TRufsystemTest, FixedAnswers)
{
    EXPECT_EQ(pRuf->GetTyp(), 6340);
    EXPECT_EQ(pRuf->GetIcon(), 38);
    EXPECT_TRUE(pRuf->IsVisible());
    EXPECT_EQ(pRuf->GetName(true), "Rufsystem");
    pRuf->SetName("x");
    // Returns true because the host has a default name, which then replaces "x".
    EXPECT_TRUE(pRuf->DatenAbgleich(false, false));
    EXPECT_EQ(pRuf->GetName(false), "Rufsystem");
}

// --- Messages ---------------------------------------------------------------------------------------

namespace {

// A message at position 3 below a call system that exists only as a parent handle. The position
// matters, because it is part of the name and decides the icon.
class TRufsystemMeldungTest : public TDisplayTestBasis
{
protected:
    TRufsystemMeldungTest()
    {
        pMeldung = Neu<TRufsystemMeldung>(nRufsystem, "Meldung", 3);
        Vergiss();
    }

    static constexpr int nRufsystem = 45;
    TRufsystemMeldung* pMeldung = nullptr;
};

} // namespace

// The four lines of language 1 lie in String2 to String5 of the message's own record, those of
// language 2 in the same fields of a side record. Next holds the handle of that side record.
TEST_F(TRufsystemMeldungTest, RecordAndSideRecordInBothDirections)
{
    const std::string h = std::to_string(pMeldung->GetHandle());
    const auto lstKette = Kette(pMeldung);
    // The index below needs this one entry, so the test stops here without it.
    ASSERT_EQ(lstKette.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(Datensatz(pMeldung)->GetDatensatzString()),
              h + ",Meldung,6341,45,7," + std::to_string(lstKette[0]->Handle) +
                  ",3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,Zeile 1,Zeile 2,Zeile 3,Zeile 4,Ende");
    EXPECT_EQ(lstKette[0]->Typ, 2);
    EXPECT_EQ(lstKette[0]->String2, "Line 1");
    EXPECT_EQ(lstKette[0]->String5, "Line 4");
    EXPECT_EQ(lstKette[0]->String1, "");

    TDatenStruktur d = *Datensatz(pMeldung);
    d.String3 = "Feuer";
    // Written straight into the host's side record, while d is a copy. InitFromDB has to follow
    // d.Next to the host to find "Fire".
    lstKette[0]->String4 = "Fire";
    TRufsystemMeldung Geladen(Host.Host(), d.System, d.Parent, d.Name, d.Handle);
    Geladen.InitFromDB(d);
    EXPECT_EQ(Geladen.GetZeile(1, 2), "Feuer");
    EXPECT_EQ(Geladen.GetZeile(2, 3), "Fire");
    EXPECT_EQ(Geladen.GetZeile(2, 1), "Line 1");

    // Without a side record the language-2 lines keep their values.
    d.Next = 0;
    TRufsystemMeldung Ohne(Host.Host(), d.System, d.Parent, d.Name, d.Handle);
    Ohne.InitFromDB(d);
    EXPECT_EQ(Ohne.GetZeile(2, 3), "Line 3");
    EXPECT_THROW(Ohne.GetZeile(3, 1), ERangeError);
}

TEST_F(TRufsystemMeldungTest, NameAndIconByPosition)
{
    const struct
    {
        int nPos;
        const char* pszName;
        // Positions 1 to 5 give 39 + position, so 3 gives 42. Outside that range the icon is -1
        // and the name ends after the blank, without a number.
        int nIcon;
    } aFaelle[] = {{1, "Meldung 1", 40}, {3, "Meldung 3", 42}, {5, "Meldung 5", 44}, {0, "Meldung ", -1}, {6, "Meldung ", -1}};
    for (const auto& f : aFaelle) {
        pMeldung->SetPosId(f.nPos);
        EXPECT_EQ(pMeldung->GetName(true), f.pszName) << f.nPos;
        EXPECT_EQ(pMeldung->GetName(false), f.pszName) << f.nPos;
        EXPECT_EQ(pMeldung->GetIcon(), f.nIcon) << f.nPos;
    }
}

TEST_F(TRufsystemMeldungTest, LeavingALineCellWritesOnlyAChangedText)
{
    BaueGrid(pMeldung);
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 3, 4, 5, 6, 2, 7, 8, 9, 10}));
    EXPECT_EQ(Wert(9).nMaxLength, 22);
    EXPECT_EQ(Wert(9).nHelpIndex, 369);
    Grid.UserSelectCell(1, Zeile(4));
    Grid.UserLeaveCell();
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);

    // Read before the edit, because writing replaces the side record and Next then names the new
    // one.
    const int nAltNext = Datensatz(pMeldung)->Next;
    Tippe(9, "Bitte kommen");
    Grid.UserLeaveCell();
    EXPECT_EQ(pMeldung->GetZeile(2, 3), "Bitte kommen");
    // The new side record takes the place of the old one; a chain that grew with every edit would
    // show here.
    EXPECT_EQ(AnzahlNebenDatensaetze(pMeldung), 1);
    EXPECT_EQ(Kette(pMeldung)[0]->String4, "Bitte kommen");
    const auto& lst = Host.Nachrichten();
    const auto itLoeschen = std::find_if(lst.begin(), lst.end(), [](const auto& n) {
        return n.nMsg == WM_USER_DELETENEXTDATENSATZ;
    });
    ASSERT_NE(itLoeschen, lst.end());
    // The order to delete names the old side record by its handle.
    EXPECT_EQ(itLoeschen->lParam, nAltNext);
    EXPECT_EQ(GepostetNr(WM_USER_AKTUALISIEREANDERE).size(), 1u);
}

// Open or closed is kept in the message and not in the grid, so it outlasts every rebuild. A click
// changes only the state, and the rows follow when the grid is built again.
TEST_F(TRufsystemMeldungTest, GroupTitlesOpenAndCloseTheirLines)
{
    BaueGrid(pMeldung);
    Grid.UserClickGroupTitle(Zeile(2));
    EXPECT_EQ(pMeldung->GetGroupState(2), TCell::gtsZu);
    EXPECT_EQ(GepostetNr(WM_USER_AKTUALISIEREANSICHT).size(), 1u);
    BaueGrid(pMeldung);
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 3, 4, 5, 6, 2}));
    Grid.UserClickGroupTitle(Zeile(1));
    BaueGrid(pMeldung);
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2}));
    // Printing shows all ten rows although both groups are closed.
    pMeldung->BeginPrinting();
    BaueGrid(pMeldung);
    EXPECT_EQ(RowIds().size(), 10u);
    pMeldung->EndPrinting();
    // Opens the group, which proves that printing left the closed state in place.
    Grid.UserClickGroupTitle(Zeile(1));
    EXPECT_EQ(pMeldung->GetGroupState(1), TCell::gtsOffen);
}

TEST_F(TRufsystemMeldungTest, GlobalParameters)
{
    TFremdeTabelle Fremd;
    TDatenStruktur Ziel;
    Ziel.Handle = 900;
    Ziel.Typ = 6341;
    // Next and Neben.Parent tie the two records together. The transfer needs this link to find the
    // lines of language 2.
    Ziel.Next = 901;
    Fremd.Neu(Ziel);
    TDatenStruktur Neben;
    Neben.Handle = 901;
    Neben.Typ = 2;
    Neben.Parent = 900;
    Fremd.Neu(Neben);
    pMeldung->SetZeile(1, 1, "Hilfe");
    pMeldung->SetZeile(2, 4, "Help");
    Markiere(*pMeldung, {3, 10});
    AnsiString sMeldung = "x";
    EXPECT_EQ(pMeldung->WriteGlobalParameter(&Fremd.Tabelle, Fremd.Finde(900), sMeldung), 4);
    EXPECT_EQ(sMeldung, "");
    EXPECT_EQ(Fremd.Finde(900)->String2, "Hilfe");
    EXPECT_EQ(Fremd.Finde(900)->String3, "");
    EXPECT_EQ(Fremd.Finde(901)->String5, "Help");
    EXPECT_EQ(Fremd.Finde(901)->String2, "");

    // Without a side record (a record below the target that its Next does not name): the language-1
    // lines are written, the result is 0.
    TDatenStruktur Ohne;
    Ohne.Handle = 910;
    Ohne.Typ = 6341;
    Fremd.Neu(Ohne);
    Neben.Handle = 911;
    // The record hangs below 910, but Next of 910 is still 0. The lookup finds something and yet
    // no side record that belongs to the target.
    Neben.Parent = 910;
    Fremd.Neu(Neben);
    EXPECT_EQ(pMeldung->WriteGlobalParameter(&Fremd.Tabelle, Fremd.Finde(910), sMeldung), 0);
    EXPECT_EQ(sMeldung, "Handle: 910; Index: 1");
    // A result other than 4 does not mean an untouched target: language 1 is written before the
    // side record is looked for.
    EXPECT_EQ(Fremd.Finde(910)->String2, "Hilfe");
    // With no record below the target the lookup is missing: -9, the language-1 lines written before it.
    Ohne.Handle = 920;
    Fremd.Neu(Ohne);
    sMeldung = "x";
    EXPECT_EQ(pMeldung->WriteGlobalParameter(&Fremd.Tabelle, Fremd.Finde(920), sMeldung), -9);
    // With -9 the message text is left as the caller passed it, while the result 0 above fills it.
    EXPECT_EQ(sMeldung, "x");
    EXPECT_EQ(Fremd.Finde(920)->String2, "Hilfe");
    EXPECT_EQ(pMeldung->WriteGlobalParameter(nullptr, Fremd.Finde(910), sMeldung), -9);
    pMeldung->EndGlobalParameter();
}

TEST_F(TRufsystemMeldungTest, FixedAnswers)
{
    EXPECT_EQ(pMeldung->GetTyp(), 6341);
    EXPECT_EQ(pMeldung->GetQuickHelpIndexOffset(), 360);
    // Succeeds without a request, because a message has no objects of its own.
    EXPECT_TRUE(pMeldung->CreateObjects());
    EXPECT_TRUE(Host.ModifyAufrufe().empty());
    pMeldung->SetName("x");
    EXPECT_TRUE(pMeldung->DatenAbgleich(false, false));
    EXPECT_EQ(pMeldung->GetName(false), "Meldung 3");
    // Without a default name from the host the message keeps its own.
    Host.SetDatenTransportHandler(15, [](tagRecDatenTransport&) { return LRESULT{0}; });
    pMeldung->SetName("y");
    EXPECT_FALSE(pMeldung->DatenAbgleich(false, false));
    // The position is added when the name is read, so the stored "y" comes out as "y 3".
    EXPECT_EQ(pMeldung->GetName(false), "y 3");
}

TEST_F(TRufsystemMeldungTest, PasteTakesTheNameOnlyFromAMessageRecord)
{
    std::map<int, TDatenStruktur> mapKopie;
    // A record of the call system, whose type does not fit. The paste returns false and the name
    // stays.
    mapKopie[1].Typ = 6340;
    mapKopie[1].Name = "Rufsystem";
    EXPECT_FALSE(pMeldung->Einfuegen(mapKopie));
    EXPECT_EQ(pMeldung->GetName(false), "Meldung 3");
    // The map now holds both records, so the paste has to pass over the first and take the name
    // from the one with type 6341.
    mapKopie[2].Typ = 6341;
    mapKopie[2].Name = "Kopie";
    EXPECT_TRUE(pMeldung->Einfuegen(mapKopie));
    EXPECT_EQ(pMeldung->GetName(false), "Kopie 3");
}
