// Tests of the rocker status: the status object under its DON number, the LED choice and its undo.

#include <gtest/gtest.h>

#include "E_DataBasis.h"
#include "TTsWippe.h"
#include "TTsWippeStatus.h"
#include "WippenTestHilfe.h"

namespace WippenTest {
namespace {

using NobexBasic::WM_USER_AKTUALISIEREANSICHT;
using NobexModulTs::TTsWippe;
using NobexModulTs::TTsWippeStatus;

// Fixture for the status tests; the helpers hand back plain pointers to objects that were passed
// on as unique_ptr.
class WippeStatus : public TWippenFixture
{
protected:
    // A rocker and its new status object, as the host creates them (record written, CreateObjects).
    TTsWippeStatus* NeuerStatus(int nWippe)
    {
        // The rocker must exist first, because the status object takes the rocker's handle as its
        // parent.
        TTsWippe* pWippe = Neu(std::make_unique<TTsWippe>(Host.Host(), ncSystem, 400, "Wippe", nWippe, 0));
        TTsWippeStatus* p = Neu(std::make_unique<TTsWippeStatus>(Host.Host(), ncSystem, pWippe->GetHandle(),
                                                                 "Status Wippe", nWippe, 0));
        p->SetPosId(1);
        Host.Kav().SchreibeDatensatz(p);
        EXPECT_TRUE(p->CreateObjects());
        // Forgets the calls of the creation, so that the first request a test finds is its own.
        Vergiss();
        return p;
    }
    int Variante(const TTsWippeStatus* p, int nDon) const { return Host.VarianteVon(p->GetHandle(), nDon); }
};

TEST_F(WippeStatus, EachRockerHasItsOwnStatusDon)
{
    for (int nWippe = 1; nWippe <= 4; ++nWippe) {
        TTsWippe* pWippe = Neu(std::make_unique<TTsWippe>(Host.Host(), ncSystem, 400, "Wippe", nWippe, 0));
        TTsWippeStatus* p =
            Neu(std::make_unique<TTsWippeStatus>(Host.Host(), ncSystem, pWippe->GetHandle(), "Status Wippe", nWippe, 0));
        Host.ClearAufrufe();
        EXPECT_TRUE(p->CreateObjects());
        // at(0) throws if no request was sent, which fails the test instead of reading past the
        // end.
        const auto a = Host.Aufrufe(3).at(0);
        EXPECT_EQ(a.nValue1, 1);
        // The DON numbers lie 10 apart from 1700 on: rocker 3 gives 1700 + 10 * 2 = 1720, the same
        // as 1690 + 10 * 3 in the last check.
        EXPECT_EQ(a.nValue2, 1700 + 10 * (nWippe - 1));
        EXPECT_EQ(a.nValue3, 10);
        EXPECT_EQ(a.nValue4, 0);
        EXPECT_EQ(a.nHandle2, p->GetHandle());
        EXPECT_EQ(Variante(p, 1690 + 10 * nWippe), 1);
    }
}

// One change of the LED choice. Choices 6 (always on) and 7 (always off) need no status object and
// send variant 0; the other targets in the table send 1.
struct TWechsel
{
    int nVon;
    int nNach;
    int nVariante; // sent with the change
};

const TWechsel g_aWechsel[] = {
    {2, 6, 0}, // always on: the object goes
    {6, 0, 1}, // back to a status display: it comes again
    {0, 4, 1}, // the object stays; the request is made all the same
    {1, 7, 0},
    {7, 6, 0},
};

// Lets gtest show a row as "2->6" in its messages.
void PrintTo(const TWechsel& w, std::ostream* os)
{
    *os << w.nVon << "->" << w.nNach;
}

class WippeStatusWechsel : public WippeStatus, public ::testing::WithParamInterface<TWechsel>
{
};

TEST_P(WippeStatusWechsel, AsksTheHostAndWritesTheChoice)
{
    const TWechsel& w = GetParam();
    TTsWippeStatus* p = NeuerStatus(1);
    Baue(p);
    // Brings the object to the starting choice first. For nVon 0 this changes nothing, as a new
    // status object already has that choice.
    Waehle(0, w.nVon);
    Baue(p);
    Vergiss();
    // Read before the choice, since the refresh message has to name the row that was changed.
    const int nZeile = Zeile(0);
    Waehle(0, w.nNach);

    const auto a = Host.Aufrufe(3).at(0);
    EXPECT_EQ(a.nValue1, w.nVariante);
    EXPECT_EQ(a.nValue2, 1700);
    EXPECT_EQ(a.nValue3, 10);
    // A change by the user sends 1 here, while CreateObjects and DeleteObjects send 0 and so
    // remove without a question.
    EXPECT_EQ(a.nValue4, 1);
    EXPECT_EQ(Datensatz(p)->Param3, w.nNach);
    EXPECT_EQ(Variante(p, 1700), w.nVariante);
    EXPECT_EQ(Parameter(WM_USER_AKTUALISIEREANSICHT), (std::vector<std::pair<WPARAM, LPARAM>>{{1, nZeile}}));
    EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT});
}

INSTANTIATE_TEST_SUITE_P(, WippeStatusWechsel, ::testing::ValuesIn(g_aWechsel));

TEST_F(WippeStatus, RefusedRemovalKeepsTheChoiceAndTheRecord)
{
    TTsWippeStatus* p = NeuerStatus(2);
    // The linked object is what brings up the question; the answer IDNO refuses the removal that
    // "always off" requires.
    Host.Kav().FindeKommObjekt(p->GetHandle(), 32)->bVerknuepft = true;
    Baue(p);
    Dialogs->Expect(IDNO);
    Waehle(0, "Linke und rechte LED immer AUS");

    EXPECT_EQ(p->GetStatusObjektAnzeigenUeber(), TTsWippeStatus::esoaLinksUndRechts);
    EXPECT_EQ(Datensatz(p)->Param3, 0);
    EXPECT_EQ(Variante(p, 1710), 1);
    // The refresh is posted although nothing changed, so that the grid returns from the refused
    // choice to the valid one.
    EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT});
    Baue(p);
    EXPECT_EQ(Wert(0).sText, "Linke und rechte Status-LED");

    // The same choice again does nothing.
    Vergiss();
    Waehle(0, "Linke und rechte Status-LED");
    EXPECT_TRUE(Host.Aufrufe().empty());
    EXPECT_TRUE(Gepostet().empty());
}

// The first pass deletes with choice "always on", where the object is already gone, and the
// request is sent all the same. Choosing the right LED then brings the object back for the second
// pass. After that pass the same choice is set again, which does nothing, so the variant ends at
// 0.
TEST_F(WippeStatus, DeleteObjectsRemovesWithoutAskingWhateverTheChoice)
{
    TTsWippeStatus* p = NeuerStatus(3);
    Baue(p);
    Waehle(0, "Linke und rechte LED immer EIN");
    for (int i = 0; i < 2; ++i) {
        Host.ClearAufrufe();
        EXPECT_TRUE(p->DeleteObjects());
        const auto a = Host.Aufrufe(3).at(0);
        EXPECT_EQ(a.nValue1, 0);
        EXPECT_EQ(a.nValue2, 1720);
        EXPECT_EQ(a.nValue4, 0);
        Waehle(0, "Rechte Status-LED");
    }
    EXPECT_EQ(Variante(p, 1720), 0);
}

TEST_F(WippeStatus, RockerNumberComesFromTheRockerWhenNotGiven)
{
    TTsWippe* pWippe = Neu(std::make_unique<TTsWippe>(Host.Host(), ncSystem, 400, "Wippe", 4, 0));
    TTsWippeStatus* p =
        Neu(std::make_unique<TTsWippeStatus>(Host.Host(), ncSystem, pWippe->GetHandle(), "Status Wippe", 0, 0));
    // The constructor got 0, so the 4 comes from the rocker found through the parent handle.
    EXPECT_EQ(p->GetWippenNummer(), 4);
    p->SetPosId(1);
    EXPECT_EQ(p->GetName(true), "Status Wippe 4");
    EXPECT_EQ(p->GetName(false), "Status Wippe 4");

    // Without a rocker above it the number stays 0: nothing is sent and every change counts as done.
    TTsWippeStatus* pOhne = Neu(std::make_unique<TTsWippeStatus>(Host.Host(), ncSystem, 333, "Status Wippe", 0, 0));
    Vergiss();
    EXPECT_TRUE(pOhne->CreateObjects());
    EXPECT_TRUE(pOhne->DeleteObjects());
    Baue(pOhne);
    Waehle(0, "Linke und rechte LED immer AUS");
    EXPECT_TRUE(Host.Aufrufe().empty());
    // Choice 7, "always off", is stored even though no request could be made for it.
    EXPECT_EQ(Datensatz(pOhne)->Param3, 7);
}

TEST_F(WippeStatus, RowRecordPasteAndDefaultName)
{
    TTsWippeStatus* p = NeuerStatus(1);
    Grid.Reset(2);
    p->BuildInfoWindow(&Grid, nullptr, false, 1, 0);
    EXPECT_EQ(Grid.RowCount(), 1); // the grid's last row was filled
    EXPECT_EQ(Caption(0).sText, Ansi("Statusobjekt anzeigen über"));
    EXPECT_EQ(Wert(0).nHelpIndex, 1220);
    EXPECT_EQ(Auswahl(0).size(), 8u);
    EXPECT_EQ(Parameter(NobexBasic::WM_USER_SETACTIVECELL), (std::vector<std::pair<WPARAM, LPARAM>>{{1, 0}}));
    // With true the build leaves a further row for whoever fills the grid next; with false, as
    // above, it ends with its own.
    p->BuildInfoWindow(&Grid, nullptr, true, -1, -1);
    EXPECT_EQ(Grid.RowCount(), 2);

    TDatenStruktur d = Satz(6373);
    // The bit above the low byte is dropped: 0x105 is written back as 5.
    d.Param3 = 0x105;
    p->InitFromDB(d);
    EXPECT_EQ(Geschrieben(*p).Param3, 5);
    EXPECT_EQ(Geschrieben(*p).Typ, 6373);

    TDatenStruktur Quelle = Satz(6373);
    Quelle.Param3 = 6;
    // The foreign 6366 record stands first, so Paste has to search for the 6373 one; a table
    // without it raises the error below.
    TTabelle Tabelle({Satz(6366), Quelle});
    AnsiString sText;
    Vergiss();
    EXPECT_TRUE(p->Paste(Tabelle.Zeiger(), sText));
    EXPECT_EQ(p->GetStatusObjektAnzeigenUeber(), TTsWippeStatus::esoaImmerEin);
    EXPECT_TRUE(Host.Aufrufe(3).empty()); // the object is not touched
    TTabelle Fremd({Satz(6366)});
    EXPECT_THROW(p->Paste(Fremd.Zeiger(), sText), NobexBasic::E_DataBasis);

    // The host has no default name for 6373: the name stays.
    EXPECT_FALSE(p->DatenAbgleich(false, false));
    EXPECT_EQ(p->GetName(false), "Status Wippe 1");
    Host.SetStandardName(6373, "Status");
    // The new name is the default name plus the rocker number, "Status" and 1.
    EXPECT_TRUE(p->DatenAbgleich(false, false));
    EXPECT_EQ(p->GetName(false), "Status 1");
}

} // namespace
} // namespace WippenTest
