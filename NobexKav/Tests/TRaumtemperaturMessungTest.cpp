// Tests of the room temperature measurement: its record, its two objects for each sensor choice, the
// grid rows and edits, the access mode and the transfer into other devices.
#include "TDisplayTestBasis.h"

#include "TRaumtemperaturMessung.h"

using namespace KavDisplayTest;
using namespace NobexKav;

namespace {

// The constructor leaves a registered measurement at position 3 below nPanel and an empty message
// list, so a test sees only what it causes itself.
class TRaumtemperaturMessungTest : public TDisplayTestBasis
{
protected:
    TRaumtemperaturMessungTest()
    {
        pMessung = Neu<TRaumtemperaturMessung>(nPanel, "Raumtemperaturmessung", 3);
        // Drops the messages that creating the measurement caused. Several tests compare the whole
        // list of posted messages and would fail with these in it.
        Vergiss();
    }

    // The handle is given out at creation, so the expected entries are put together with it. The
    // leading space joins it to "mem=0".
    std::string Owner() const { return " owner=" + std::to_string(pMessung->GetHandle()); }

    // Makes a full edit: the grid is built for the current settings, the row is found by its id,
    // and leaving the cell ends the edit. After the call the grid may still show the old rows.
    void Waehle(int nRowId, int nWert)
    {
        BaueGrid(pMessung);
        WaehleWert(nRowId, nWert);
        Grid.UserLeaveCell();
    }

    TRaumtemperaturMessung* pMessung = nullptr;
};

} // namespace

TEST_F(TRaumtemperaturMessungTest, RecordInBothDirections)
{
    // The defaults sit in Param3 to Param9: sensor choice 0, weighting 4, both adjustments and the
    // query time 0, send on change 3, cyclic sending 15.
    const std::string h = std::to_string(pMessung->GetHandle());
    EXPECT_EQ(AnsiToUtf8(Datensatz(pMessung)->GetDatensatzString()),
              h + ",Raumtemperaturmessung,6336,40,7,0,3,0,0,4,0,0,0,3,15,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende");
    pMessung->SetTemperaturErfassung(2);
    pMessung->SetMesswertbildung(8);
    // -128, 127 and 255 fill a signed or an unsigned byte, so a field that loses its sign or is
    // cut short would show.
    pMessung->SetAbgleichIntern(-128);
    pMessung->SetAbgleichExtern(127);
    pMessung->SetAbfragezeitExtern(255);
    pMessung->SetSendenBeiAenderung(0);
    pMessung->SetZyklischesSenden(60);
    // The setters change only the object; the host's record follows with this call.
    Host.SchreibeDatensatz(pMessung);
    const TDatenStruktur& d = *Datensatz(pMessung);
    EXPECT_EQ(AnsiToUtf8(d.GetDatensatzString()),
              h + ",Raumtemperaturmessung,6336,40,7,0,3,0,2,8,-128,127,255,0,60,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende");
    // Loading works on a copy, so the host's record stays untouched as the measure for the
    // comparison below.
    TDatenStruktur Kopie = d;
    TRaumtemperaturMessung Geladen(Host.Host(), d.System, d.Parent, d.Name, d.Handle);
    Geladen.InitFromDB(Kopie);
    TDatenStruktur Neu;
    Geladen.Write(Neu);
    EXPECT_EQ(Neu, d);
    EXPECT_TRUE(Host.KommObjekteVon(pMessung->GetHandle()).empty()); // loading requests no objects
}

TEST_F(TRaumtemperaturMessungTest, NewMeasurementGetsTheActualTemperatureObject)
{
    ASSERT_TRUE(pMessung->CreateObjects());
    ASSERT_EQ(Host.ModifyAufrufe().size(), 1u); // nothing to do for object 73: no request
    EXPECT_EQ(LetzteListe(), (std::vector<std::string>{"art=0 mem=0" + Owner() +
                                                       " 'Ist-Temperatur' 'Temperaturwert, EIS 5' typ=9 id=72 pos=10 KL-U-- neu"}));
    const auto lstSort = GepostetNr(WM_USER_TREESORT);
    ASSERT_FALSE(lstSort.empty());
    EXPECT_EQ(lstSort.back().pObjekt, pMessung);
    // Both exist afterwards; removing goes 73 first, without asking.
    pMessung->SetTemperaturErfassung(1);
    // Object 72 is there already, so this call adds a request for 73 alone.
    ASSERT_TRUE(pMessung->CreateObjects());
    EXPECT_EQ(Objekte(pMessung), (std::vector<int>{72, 73}));
    ASSERT_TRUE(pMessung->DeleteObjects());
    EXPECT_TRUE(Objekte(pMessung).empty());
    // Two requests from creating and two from removing. Index 2 is therefore the first removal.
    EXPECT_EQ(Host.ModifyAufrufe().size(), 4u);
    EXPECT_EQ(Host.ModifyAufrufe()[2].lstEintraege[0].recObjekt.eIdentifier, 73);
    EXPECT_FALSE(Host.ModifyAufrufe()[2].lstEintraege[0].recObjekt.fAbfrage);
}

TEST_F(TRaumtemperaturMessungTest, SensorChoiceBringsObject73AndTheRows)
{
    // Object 72 exists from the start, so the requests counted below concern object 73 alone.
    Host.NeuesKommObjekt(pMessung->GetHandle(), 72, 9);
    struct
    {
        int nWahl;
        std::vector<int> lstObjekte;
        std::size_t nAnfragen; // modify requests so far
        // Row 1, the weighting, needs both sensors and shows only with choice 2. Row 2 adjusts the
        // internal sensor and is missing with choice 1; rows 3 and 4 are missing with choice 0.
        std::vector<int> lstRows;
    } const aSchritte[] = {
        {1, {72, 73}, 1, {0, 3, 4, 5, 6}},
        {2, {72, 73}, 1, {0, 1, 2, 3, 4, 5, 6}}, // the object exists: no request
        {0, {72}, 2, {0, 2, 5, 6}},
    };
    for (const auto& s : aSchritte) {
        // Clears the messages but not the list of modify requests, which is why nAnfragen counts
        // on through the steps: 1, 1, 2.
        Vergiss();
        Waehle(0, s.nWahl);
        EXPECT_EQ(Objekte(pMessung), s.lstObjekte) << s.nWahl;
        EXPECT_EQ(Host.ModifyAufrufe().size(), s.nAnfragen) << s.nWahl;
        EXPECT_EQ(Datensatz(pMessung)->Param3, s.nWahl);
        const auto lst = Gepostet();
        // The place of this message in the list is left open; only the refresh of the view must
        // come last.
        EXPECT_NE(std::find(lst.begin(), lst.end(), WM_USER_ABGLEICHFORMVERW), lst.end());
        EXPECT_EQ(lst.back(), WM_USER_AKTUALISIEREANSICHT);
        // The number and kind of rows depend on the choice just made, so the grid is built again
        // before they are read.
        BaueGrid(pMessung);
        EXPECT_EQ(RowIds(), s.lstRows) << s.nWahl;
    }
    // The request asks before a linked object goes.
    EXPECT_EQ(LetzteListe(), (std::vector<std::string>{"art=0 mem=0" + Owner() + " '' '' typ=0 id=73 pos=20 K-SU-- weg fragen"}));
}

TEST_F(TRaumtemperaturMessungTest, RefusedSensorChangeKeepsTheOldChoice)
{
    Host.SkriptModifyAntwort(0);
    Waehle(0, 1);
    EXPECT_EQ(pMessung->GetTemperaturErfassung(), 0);
    EXPECT_EQ(Datensatz(pMessung)->Param3, 0);
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);
    // Only the view is refreshed, which puts the old choice back into the cell. Nothing is marked
    // as modified.
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
}

TEST_F(TRaumtemperaturMessungTest, WeightingAndSpinRows)
{
    // The weighting row is there only with sensor choice 2.
    pMessung->SetTemperaturErfassung(2);
    BaueGrid(pMessung);
    EXPECT_EQ(Wert(1).lstComboWerte.size(), 9u);
    EXPECT_EQ(Wert(1).lstComboWerte.front().sText, "10% zu 90%");
    EXPECT_EQ(Wert(1).lstComboWerte.back().sText, "90% zu 10%");
    // Entry i stands for (i + 1) * 10% against the rest: the default 4 gives 50% zu 50%, and the 3
    // chosen below is 40% zu 60%.
    EXPECT_EQ(Wert(1).sText, "50% zu 50%");
    EXPECT_EQ(Wert(2).nSpinMin, -128);
    EXPECT_EQ(Wert(6).nHelpIndex, 2106);
    Vergiss();
    WaehleWert(1, 3);
    EXPECT_EQ(Datensatz(pMessung)->Param4, 3);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_SETMODIFIED, WM_USER_AKTUALISIEREANSICHT}));

    Vergiss();
    // Moving on to row 5 leaves this cell and stores the -20. Row 5 keeps its 3, so the record is
    // fetched once and not twice.
    SetzeSpin(2, -20);
    SetzeSpin(5, 3); // the stored value: leaving this cell writes nothing
    Grid.UserLeaveCell();
    EXPECT_EQ(Datensatz(pMessung)->Param5, -20);
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 1);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_SETMODIFIED, WM_USER_AKTUALISIEREANDERE}));
}

TEST_F(TRaumtemperaturMessungTest, VisibleOnlyWithFullAccess)
{
    EXPECT_TRUE(pMessung->IsVisible());
    // Replaces the host's answer after the first question. The second result changes with it, so
    // the measurement asks each time and keeps no answer of its own.
    Host.SetAntwort(WM_USER_GETHIGHACCESS, [](WPARAM, LPARAM) { return LRESULT{0}; });
    EXPECT_FALSE(pMessung->IsVisible());
}

TEST_F(TRaumtemperaturMessungTest, GlobalParameters)
{
    pMessung->BeginGlobalParameter();
    BaueGrid(pMessung);
    // The mode adds a third column, and a row that can be transferred gets a cell there.
    EXPECT_EQ(Grid.ColCount(), 3);
    EXPECT_EQ(Grid.GetCell(2, Zeile(0)), nullptr); // the sensor choice is never transferred
    EXPECT_NE(Grid.GetCell(2, Zeile(6)), nullptr);
    pMessung->EndGlobalParameter();

    TFremdeTabelle Fremd;
    TDatenStruktur Ziel;
    Ziel.Handle = 900;
    Ziel.Typ = 6336;
    Ziel.Param3 = 1;
    Fremd.Neu(Ziel);
    pMessung->SetAbgleichIntern(-5);
    pMessung->SetZyklischesSenden(30);
    // Row 0 is marked on purpose: the target must keep its sensor choice 1 although the
    // measurement has 0.
    Markiere(*pMessung, {2, 6, 0});
    // The "x" shows that a successful transfer empties the message.
    AnsiString sMeldung = "x";
    EXPECT_EQ(pMessung->WriteGlobalParameter(&Fremd.Tabelle, Fremd.Finde(900), sMeldung), 4);
    EXPECT_EQ(sMeldung, "");
    EXPECT_EQ(Fremd.Finde(900)->Param5, -5);
    EXPECT_EQ(Fremd.Finde(900)->Param9, 30);
    // Send on change was not marked, so the target keeps 0 while the measurement holds 3.
    EXPECT_EQ(Fremd.Finde(900)->Param8, 0);
    EXPECT_EQ(Fremd.Finde(900)->Param3, 1);
    EXPECT_EQ(pMessung->WriteGlobalParameter(&Fremd.Tabelle, nullptr, sMeldung), -9);
    pMessung->EndGlobalParameter();
}

TEST_F(TRaumtemperaturMessungTest, FixedAnswers)
{
    EXPECT_EQ(pMessung->GetTyp(), 6336);
    EXPECT_EQ(pMessung->GetIcon(), 34);
    EXPECT_EQ(pMessung->GetName(true), "Raumtemperaturmessung");
    pMessung->SetName("x");
    // Fetches the default name from the host and overwrites "x".
    EXPECT_TRUE(pMessung->DatenAbgleich(false, false));
    EXPECT_EQ(pMessung->GetName(false), "Raumtemperaturmessung");
    // An answer of 0 means that there is no default name. The call then returns false and the name
    // stays as it was.
    Host.SetDatenTransportHandler(15, [](tagRecDatenTransport&) { return LRESULT{0}; });
    pMessung->SetName("y");
    EXPECT_FALSE(pMessung->DatenAbgleich(false, false));
    EXPECT_EQ(pMessung->GetName(false), "y");
}
