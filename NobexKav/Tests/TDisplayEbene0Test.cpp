// Tests of display level 0: its record, the master object, the arrangement and image dialogs of the
// host, the grid rows and the transfer into other devices.
#include "TDisplayTestBasis.h"

#include "TDisplayEbene0.h"

using namespace KavDisplayTest;
using namespace NobexKav;

namespace {

// Checks display level 0 against a simulated host: each test sets values on pEbene or plays a
// user's grid action, then reads the stored record, the group objects and the posted messages. The
// constructor calls Vergiss after creating the object, so a test sees only what it causes itself.
// A grid reflects the settings at the moment BaueGrid runs, hence the rebuild before a choice on a
// row that an earlier choice brought in. Refusals are scripted in the host before the action that
// shall meet them.
class TDisplayEbene0Test : public TDisplayTestBasis
{
protected:
    TDisplayEbene0Test()
    {
        pEbene = Neu<TDisplayEbene0>(nDisplay, "Display-Ebene 0", 1);
        Vergiss();
    }

    static constexpr int nDisplay = 50;
    TDisplayEbene0* pEbene = nullptr;
};

} // namespace

// The expected text fixes the position of each field: arrangement 4 is Param4, format 1 is Param8,
// master value 77 is Param9. The ten flags before the strings hold query, master, switching value,
// house, inside and outside from the fourth on, so 1,1,0,1,0,1. The image name is the third
// string.
TEST_F(TDisplayEbene0Test, RecordInBothDirections)
{
    pEbene->SetDarstellungDerZeilen(4);
    pEbene->SetHintergrundbild("bild.bmp");
    pEbene->SetPasswortabfrage(true);
    pEbene->SetMasterFunktion(true);
    pEbene->SetDatenformatMaster(1);
    pEbene->SetSchaltwertMaster(false);
    pEbene->SetWertMaster(77);
    pEbene->SetSymbolHaus(true);
    pEbene->SetSymbolInnenTemperatur(false);
    pEbene->SetSymbolAussenTemperatur(true);
    Host.SchreibeDatensatz(pEbene);
    const TDatenStruktur& d = *Datensatz(pEbene);
    EXPECT_EQ(AnsiToUtf8(d.GetDatensatzString()),
              std::to_string(pEbene->GetHandle()) + ",Display-Ebene 0,6333,50,7,0,1,0,0,4,0,0,0,1,77,0,0,0,0,0,0,0,0,0,0,"
                                                    "0,0,0,1,1,0,1,0,1,0,,,bild.bmp,,,Ende");

    TDatenStruktur Kopie = d;
    TDisplayEbene0 Geladen(Host.Host(), d.System, d.Parent, d.Name, d.Handle);
    Geladen.InitFromDB(Kopie);
    // Inside this test the local name hides the fixture's Neu template, so no further object can
    // be made with it below.
    TDatenStruktur Neu;
    Geladen.Write(Neu);
    EXPECT_EQ(Neu, d);
}

TEST_F(TDisplayEbene0Test, ArrangementText)
{
    // The text number is the value plus one, so 0 gives 1 and 5 gives 6. Values from 6 on have no
    // text and must yield an empty one, up to 255.
    const std::pair<int, const char*> aFaelle[] = {{0, "Zeilenanordnung 1"}, {5, "Zeilenanordnung 6"}, {6, ""}, {255, ""}};
    for (const auto& [n, psz] : aFaelle) {
        pEbene->SetDarstellungDerZeilen(n);
        EXPECT_EQ(pEbene->GetTextDarstellungDerZeilen(), psz) << n;
    }
    pEbene->SetDarstellungDerZeilen(6);
    BaueGrid(pEbene);
    EXPECT_EQ(Wert(1).sText, "");
}

TEST_F(TDisplayEbene0Test, RowsAndCells)
{
    BaueGrid(pEbene);
    // Rows 5 to 7 depend on the master function. While it is on, row 5 appears together with one
    // value row: row 6 for format 0, row 7 for format 1.
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 8, 9, 10}));
    EXPECT_EQ(Wert(1).eTyp, TCell::ctEllipsis);
    EXPECT_EQ(Wert(1).sText, "Zeilenanordnung 1");
    EXPECT_EQ(Wert(2).eTyp, TCell::ctEllipsis);
    EXPECT_EQ(Grid.GetCell(0, Zeile(3))->sText, "Passwortabfrage beim Verlassen ");
    EXPECT_EQ(Wert(8).lstComboWerte.front().sText, "Aus");
    // The help index is the offset of the object plus the row id, here 1370 + 10.
    EXPECT_EQ(Wert(10).nHelpIndex, 1380);

    pEbene->SetMasterFunktion(true);
    BaueGrid(pEbene);
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 9, 10}));
    EXPECT_EQ(Wert(6).sText, "Ein");
    pEbene->SetDatenformatMaster(1);
    BaueGrid(pEbene);
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 9, 10}));
    EXPECT_EQ(Wert(7).nSpinWert, 255);

    // In this mode the grid gets a third column for the marks. Row 3 has a cell there because the
    // password query can be transferred; row 4 has none because the master function cannot.
    pEbene->BeginGlobalParameter();
    BaueGrid(pEbene);
    EXPECT_EQ(Grid.ColCount(), 3);
    EXPECT_NE(Grid.GetCell(2, Zeile(3)), nullptr);
    EXPECT_EQ(Grid.GetCell(2, Zeile(4)), nullptr);
    pEbene->EndGlobalParameter();
}

TEST_F(TDisplayEbene0Test, MasterFunctionCreatesAndReplacesObject62)
{
    // Format 1 first, then the function on: a 1-byte value object.
    pEbene->SetDatenformatMaster(1);
    BaueGrid(pEbene);
    WaehleWert(4, 1);
    EXPECT_TRUE(pEbene->GetMasterFunktion());
    EXPECT_TRUE(Datensatz(pEbene)->Bool5);
    const std::string sOwner = " owner=" + std::to_string(pEbene->GetHandle());
    EXPECT_EQ(LetzteListe(), (std::vector<std::string>{"art=0 mem=0" + sOwner +
                                                       " 'Master-Funktion' 'Wert, EIS 6' typ=8 id=62 pos=-1000 K--U-- neu fragen"}));

    // A format change while on replaces the object in one list, delete first.
    BaueGrid(pEbene);
    // The delete entry already carries the text and type of the new format, although the object in
    // the host still has type 8. The host must therefore find it by owner and id 62, and the order
    // matters because both entries name the same id.
    WaehleWert(5, 0);
    EXPECT_EQ(LetzteListe(), (std::vector<std::string>{
                                 "art=0 mem=0" + sOwner + " 'Master-Funktion' 'Schalten, EIS 1' typ=1 id=62 pos=-1000 K--U-- weg fragen",
                                 "art=0 mem=0" + sOwner + " 'Master-Funktion' 'Schalten, EIS 1' typ=1 id=62 pos=-1000 K--U-- neu fragen"}));
    ASSERT_EQ(Host.KommObjekteVon(pEbene->GetHandle()).size(), 1u);
    EXPECT_EQ(Host.KommObjekteVon(pEbene->GetHandle())[0]->eObjektTyp, 1);

    // Off removes it.
    BaueGrid(pEbene);
    WaehleWert(4, 0);
    EXPECT_TRUE(Host.KommObjekteVon(pEbene->GetHandle()).empty());
    EXPECT_FALSE(Datensatz(pEbene)->Bool5);
}

TEST_F(TDisplayEbene0Test, RefusedMasterChanges)
{
    // Answer 0 makes the host refuse the next modify request. The choice must then leave the value
    // and the record alone and post nothing but a rebuild, which puts the old value back into the
    // cell.
    Host.SkriptModifyAntwort(0);
    BaueGrid(pEbene);
    Vergiss();
    WaehleWert(4, 1);
    EXPECT_FALSE(pEbene->GetMasterFunktion());
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));

    // On row 5 the old format comes back, and the record is written and the grid rebuilt anyway.
    pEbene->SetMasterFunktion(true);
    // Scripted after the master function is set, so that the choice on row 5 is what meets the
    // refusal.
    Host.SkriptModifyAntwort(0);
    BaueGrid(pEbene);
    Vergiss();
    WaehleWert(5, 1);
    EXPECT_EQ(pEbene->GetDatenformatMaster(), 0);
    EXPECT_EQ(Datensatz(pEbene)->Param8, 0);
    // This is the sign that the record was written: Param8 is 0 with or without a write, but the
    // function was switched on through the setter after the first choice had been refused.
    EXPECT_TRUE(Datensatz(pEbene)->Bool5);
    const auto lst = Gepostet();
    EXPECT_NE(std::find(lst.begin(), lst.end(), WM_USER_ABGLEICHFORMVERW), lst.end());
    EXPECT_NE(std::find(lst.begin(), lst.end(), WM_USER_AKTUALISIEREANSICHT), lst.end());
}

TEST_F(TDisplayEbene0Test, CreateObjectsFollowsTheMasterFunction)
{
    EXPECT_TRUE(pEbene->CreateObjects());
    EXPECT_TRUE(Host.KommObjekteVon(pEbene->GetHandle()).empty());
    pEbene->SetMasterFunktion(true);
    EXPECT_TRUE(pEbene->CreateObjects());
    EXPECT_EQ(Host.KommObjekteVon(pEbene->GetHandle()).size(), 1u);
}

TEST_F(TDisplayEbene0Test, ArrangementDialogOfTheHost)
{
    int nGezeigt = -1;
    // The host's dialog gets the current value in nValue1 and returns the new one in the same
    // field. Result 1 means accepted, 0 cancelled.
    Host.SetUserDeviceHandler(46, [&](tagWmUserDevice& a) {
        nGezeigt = a.nValue1;
        a.nValue1 = 3;
        return LRESULT{1};
    });
    pEbene->SetDarstellungDerZeilen(2);
    BaueGrid(pEbene);
    Grid.UserSelectCell(1, Zeile(1));
    Grid.UserClickEllipsis();
    EXPECT_EQ(nGezeigt, 2);
    ASSERT_FALSE(Host.UserDeviceAufrufe().empty());
    EXPECT_EQ(Host.UserDeviceAufrufe().back().pObject, pEbene);
    EXPECT_EQ(Host.UserDeviceAufrufe().back().nHandle, pEbene->GetHandle());
    EXPECT_EQ(pEbene->GetDarstellungDerZeilen(), 3);
    EXPECT_EQ(Datensatz(pEbene)->Param4, 3);
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_SETMODIFIED, WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT,
                                             WM_USER_RESSOURCENCHANGED}));

    // Cancelled: the value comes back unchanged and nothing happens.
    Host.SetUserDeviceHandler(46, [](tagWmUserDevice&) { return LRESULT{0}; });
    BaueGrid(pEbene);
    Vergiss();
    Grid.UserSelectCell(1, Zeile(1));
    Grid.UserClickEllipsis();
    Grid.UserLeaveCell();
    EXPECT_EQ(pEbene->GetDarstellungDerZeilen(), 3);
    EXPECT_TRUE(Gepostet().empty());
}

TEST_F(TDisplayEbene0Test, ImageDialogEditsTheNameInPlace)
{
    // Here pData points to the image name itself, which the handler overwrites; the result still
    // decides whether the record is written.
    Host.SetUserDeviceHandler(12, [](tagWmUserDevice& a) {
        *static_cast<AnsiString*>(a.pData) = "neu.bmp";
        return LRESULT{1};
    });
    BaueGrid(pEbene);
    Grid.UserSelectCell(1, Zeile(2));
    Grid.UserClickEllipsis();
    EXPECT_EQ(pEbene->GetHintergrundbild(), "neu.bmp");
    EXPECT_EQ(Datensatz(pEbene)->String3, "neu.bmp");
    Grid.UserLeaveCell();
    const auto lstRes = GepostetNr(WM_USER_RESSOURCENCHANGED);
    ASSERT_EQ(lstRes.size(), 1u);
    EXPECT_EQ(lstRes[0].lParam, 0); // the parent display is not listed in this host: no object

    Host.SetUserDeviceHandler(12, [](tagWmUserDevice&) { return LRESULT{0}; });
    Vergiss();
    BaueGrid(pEbene);
    Grid.UserSelectCell(1, Zeile(2));
    Grid.UserClickEllipsis();
    Grid.UserLeaveCell();
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);
}

TEST_F(TDisplayEbene0Test, PlainChoicesAndTheMasterValue)
{
    BaueGrid(pEbene);
    WaehleWert(3, 1);
    Grid.UserLeaveCell();
    EXPECT_TRUE(Datensatz(pEbene)->Bool4);
    EXPECT_EQ(GepostetNr(WM_USER_RESSOURCENCHANGED).size(), 1u);
    Vergiss();
    BaueGrid(pEbene);
    WaehleWert(9, 1);
    Grid.UserLeaveCell();
    EXPECT_TRUE(Datensatz(pEbene)->Bool8);
    // The temperature symbol needs neither a new tree nor a resource mark, unlike the password
    // query above, so the whole list is compared.
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_SETMODIFIED, WM_USER_AKTUALISIEREANDERE}));

    pEbene->SetMasterFunktion(true);
    // Row 7 is in the grid only with the master function on and format 1.
    pEbene->SetDatenformatMaster(1);
    BaueGrid(pEbene);
    SetzeSpin(7, 12);
    Grid.UserLeaveCell();
    EXPECT_EQ(Datensatz(pEbene)->Param9, 12);
}

TEST_F(TDisplayEbene0Test, TransferTouchesOnlyTheQueryAndTheSymbols)
{
    TFremdeTabelle Fremd;
    TDatenStruktur Ziel;
    Ziel.Handle = 900;
    Ziel.Typ = 6333;
    Ziel.Param4 = 5;
    Ziel.String3 = "alt.bmp";
    Fremd.Neu(Ziel);
    pEbene->SetPasswortabfrage(true);
    pEbene->SetSymbolHaus(true);
    pEbene->SetSymbolAussenTemperatur(true);
    pEbene->SetMasterFunktion(true);
    // Rows 4, 1 and 2 are marked as well, to show that a mark alone does not transfer them: the
    // target keeps its arrangement 5, its image and its master function off.
    Markiere(*pEbene, {3, 8, 9, 10, 4, 1, 2});
    // Starts non-empty so that the check below proves the call clears it. Result 4 means success,
    // -9 an unusable argument.
    AnsiString sMeldung = "x";
    EXPECT_EQ(pEbene->WriteGlobalParameter(&Fremd.Tabelle, Fremd.Finde(900), sMeldung), 4);
    EXPECT_EQ(sMeldung, "");
    const TDatenStruktur& z = *Fremd.Finde(900);
    EXPECT_TRUE(z.Bool4);
    EXPECT_TRUE(z.Bool7);
    EXPECT_FALSE(z.Bool8);
    EXPECT_TRUE(z.Bool9);
    EXPECT_FALSE(z.Bool5);
    EXPECT_EQ(z.Param4, 5);
    EXPECT_EQ(z.String3, "alt.bmp");
    EXPECT_EQ(pEbene->WriteGlobalParameter(nullptr, Fremd.Finde(900), sMeldung), -9);
    pEbene->EndGlobalParameter();
}

TEST_F(TDisplayEbene0Test, FixedAnswers)
{
    EXPECT_EQ(pEbene->GetTyp(), 6333);
    EXPECT_EQ(pEbene->GetIcon(), 32);
    EXPECT_EQ(pEbene->GetQuickHelpIndexOffset(), 1370);
    EXPECT_EQ(pEbene->GetName(true), "Display-Ebene 0");
    pEbene->SetName("x");
    // The comparison with the host replaces a name set by hand with the default name.
    EXPECT_TRUE(pEbene->DatenAbgleich(false, false));
    EXPECT_EQ(pEbene->GetName(false), "Display-Ebene 0");
}
