// Tests of the actuation: one row per pair, the key-position lookup, the pair change through the host.

#include <gtest/gtest.h>

#include "E_DataBasis.h"
#include "TTsBetaetigung.h"
#include "WippenTestHilfe.h"

namespace WippenTest {
namespace {

using NobexBasic::WM_USER_ABGLEICHFORMVERW;
using NobexBasic::WM_USER_AKTUALISIEREANSICHT;
using NobexBasic::WM_USER_SETACTIVECELL;
using NobexBasic::WM_USER_UPDATETREENAMES;
using NobexModulTs::TTsBetaetigung;
using TCode = TTsBetaetigung::TEnumTsWippenOderTastenFkt;

// Checks the node that stores, for each pair of keys, whether it works as keys, as a rocker or not
// at all. Neue creates it with a given number of keys; the tests then set pairs directly, through
// a grid edit, a record or a paste. A grid edit is the path that asks the host, and a refusal puts
// the old code back. Pairs count from 1 and grid rows from 0, so row 1 belongs to pair 2, whose
// keys are at positions 3 and 4.
constexpr int ncSensor = 300;

class Betaetigung : public TWippenFixture
{
protected:
    // The position is set before the record is written so that the record holds it. Vergiss then
    // clears messages and host calls, which makes the first call a test causes the one at index 0.
    TTsBetaetigung* Neue(int nTasten)
    {
        TTsBetaetigung* p = Neu(std::make_unique<TTsBetaetigung>(Host.Host(), ncSystem, ncSensor, Ansi("Betätigung"),
                                                                 nTasten, 0));
        p->SetPosId(2);
        Host.Kav().SchreibeDatensatz(p);
        Vergiss();
        return p;
    }
};

TEST_F(Betaetigung, OneRowPerPairOfKeys)
{
    // The number of rows is keys / 2 rounded down, so 3 keys still give one row. Counts below 2 or
    // above 8 give none.
    const std::pair<int, std::vector<int>> aFaelle[] = {
        {2, {0}}, {3, {0}}, {4, {0, 1}}, {8, {0, 1, 2, 3}}, {0, {}}, {1, {}}, {10, {}}};
    for (const auto& [nTasten, lstRows] : aFaelle) {
        TTsBetaetigung* p = Neue(nTasten);
        Baue(p, 1, 0);
        EXPECT_EQ(RowIds(), lstRows) << nTasten << " keys";
        const bool bZeilen = !lstRows.empty();
        // The cell to select is passed in every case, but the message must not go out when the
        // grid has no rows.
        EXPECT_EQ(Gepostet(), bZeilen ? std::vector<UINT>{WM_USER_SETACTIVECELL} : std::vector<UINT>{})
            << nTasten << " keys";
    }
    Baue(Neue(8));
    EXPECT_EQ(Grid.RowCount(), 4);
    EXPECT_EQ(Caption(2).sText, "Wippe 3: Wippen- oder Tastenfunktion");
    // The list order matches the stored codes: 0 without function, 1 keys, 2 rocker.
    EXPECT_EQ(Auswahl(3), (std::vector<std::string>{"Ohne Funktion", "Tasten", "Wippe"}));
    EXPECT_EQ(Wert(3).sText, "Tasten");
    EXPECT_EQ(Wert(3).nHelpIndex, 1038);
}

// One lookup by key position: the number of keys to set first, the position counted from 1, and
// the expected result, code and number. For a rocker the number is that of the pair, otherwise the
// position itself.
struct TPosition
{
    int nTasten;
    int nPosition;
    bool bErgebnis;
    TCode eCode;
    int nNummer;
};

TEST_F(Betaetigung, KeyPositionGivesItsKeyOrRocker)
{
    TTsBetaetigung* p = Neue(8);
    // Pair 2 covers positions 3 and 4, so both answer with rocker 2, as (3 + 1) / 2 = 2 and (4 +
    // 1) / 2 = 2. Pair 4 covers 7 and 8 and has no function, yet position 8 still gets its own
    // number, 8.
    p->SetPaar(2, TTsBetaetigung::ewtfWippe);
    p->SetPaar(4, TTsBetaetigung::ewtfOhneFunktion);
    const TPosition aFaelle[] = {
        {8, 3, true, TTsBetaetigung::ewtfWippe, 2},     {8, 4, true, TTsBetaetigung::ewtfWippe, 2},
        {8, 1, true, TTsBetaetigung::ewtfTasten, 1},    {8, 6, true, TTsBetaetigung::ewtfTasten, 6},
        {8, 8, true, TTsBetaetigung::ewtfOhneFunktion, 8}, {8, 9, false, TTsBetaetigung::ewtfTasten, -7},
        {8, 0, false, TTsBetaetigung::ewtfTasten, -7},  {4, 5, false, TTsBetaetigung::ewtfTasten, -7},
        {5, 5, false, TTsBetaetigung::ewtfTasten, -7}, // an odd key has no pair to answer from
    };
    for (const TPosition& f : aFaelle) {
        p->SetAnzahlTasten(f.nTasten);
        // Both outputs are preset anew in each round, so a failed lookup that wrote to them would
        // show: code keys and number -7 must survive.
        TCode eCode = TTsBetaetigung::ewtfTasten;
        int nNummer = -7;
        EXPECT_EQ(p->GetTastenWippenNummer(f.nPosition, eCode, nNummer), f.bErgebnis) << f.nPosition;
        EXPECT_EQ(eCode, f.eCode) << f.nPosition;
        EXPECT_EQ(nNummer, f.nNummer) << f.nPosition;
    }

    p->SetAnzahlTasten(4);
    TCode eCode = TTsBetaetigung::ewtfOhneFunktion;
    // Four keys leave two pairs, so pair 3 is refused. Pair 2 still has the rocker code set at the
    // start; changing the number of keys doesn't clear the codes.
    EXPECT_FALSE(p->GetTsWippenOderTastenFkt(3, eCode));
    EXPECT_TRUE(p->GetTsWippenOderTastenFkt(2, eCode));
    EXPECT_EQ(eCode, TTsBetaetigung::ewtfWippe);
    // A negative count is ignored and the 4 stays, whereas 0 is accepted and leaves no pair to ask
    // for and no row to show.
    p->SetAnzahlTasten(-2);
    EXPECT_EQ(p->GetAnzahlTasten(), 4);
    p->SetAnzahlTasten(0);
    EXPECT_FALSE(p->GetTsWippenOderTastenFkt(1, eCode));
    Baue(p);
    EXPECT_TRUE(RowIds().empty());
}

TEST_F(Betaetigung, PairChangeGoesToTheHostAndIsUndoneWhenRefused)
{
    TTsBetaetigung* p = Neue(4);
    Baue(p);
    const int nZeile = Zeile(0);
    Waehle(0, "Wippe");
    // Request 41 carries the pair counted from 1 and the new code: row 0 becomes pair 1, and
    // rocker is 2. Param3 in the record belongs to pair 1, Param4 to pair 2.
    const auto a = Host.Aufrufe(41).at(0);
    EXPECT_EQ(a.nValue1, 1);
    EXPECT_EQ(a.nValue2, 2);
    EXPECT_EQ(a.pObject, p);
    EXPECT_EQ(Datensatz(p)->Param3, 2);
    // The edited cell goes with the tree and view refresh, so that the rebuilt grid selects it again.
    const std::vector<std::pair<WPARAM, LPARAM>> lstZelle = {{1, nZeile}};
    EXPECT_EQ(Parameter(WM_USER_ABGLEICHFORMVERW), lstZelle);
    EXPECT_EQ(Parameter(WM_USER_AKTUALISIEREANSICHT), lstZelle);
    EXPECT_EQ(Parameter(WM_USER_UPDATETREENAMES), (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}}));
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT,
                                             WM_USER_UPDATETREENAMES}));

    Host.SkriptUserDevice(41, 0);
    Baue(p);
    Waehle(1, "Ohne Funktion");
    // The log still holds the accepted request, so the refused one is at index 1.
    EXPECT_EQ(Host.Aufrufe(41).at(1).nValue1, 2);
    EXPECT_EQ(Datensatz(p)->Param4, 1);
    EXPECT_EQ(p->GetPaar(2), TTsBetaetigung::ewtfTasten);
    // The messages are the same as for an accepted change; the refresh is what puts the old choice
    // back on screen.
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT,
                                             WM_USER_UPDATETREENAMES}));
    Baue(p);
    EXPECT_EQ(Wert(1).sText, "Tasten");

    Vergiss();
    // Choosing the value already shown ends before the host is asked.
    Waehle(1, "Tasten");
    EXPECT_TRUE(Host.Aufrufe().empty());
    EXPECT_TRUE(Gepostet().empty());
}

TEST_F(Betaetigung, RefusedRockerForPairOneShowsKeysAgain)
{
    TTsBetaetigung* p = Neue(4);
    // A full copy, because the edit may rewrite the stored record. The request must still carry
    // the new code 2, while node and record end with the old one.
    const TDatenStruktur Vorher = *Datensatz(p);
    Host.SkriptUserDevice(41, 0);
    Baue(p);
    Waehle(0, "Wippe");
    const auto a = Host.Aufrufe(41).at(0);
    EXPECT_EQ((std::vector<int>{a.nValue1, a.nValue2}), (std::vector<int>{1, 2}));
    EXPECT_EQ(p->GetPaar(1), TTsBetaetigung::ewtfTasten);
    EXPECT_EQ(*Datensatz(p), Vorher);
    Baue(p);
    EXPECT_EQ(Wert(0).sText, "Tasten");
}

TEST_F(Betaetigung, RecordNamePasteAndDefaultName)
{
    TTsBetaetigung* p = Neue(8);
    TDatenStruktur d = Satz(6355);
    d.Param1 = 2;
    // The code is read as one byte: 0x100 is 256, whose low byte is 0, and 0 is what Write
    // returns.
    d.Param3 = 0x100;  // low byte 0
    d.Param4 = 2;
    d.Param5 = 1;
    d.Param6 = 2;
    p->InitFromDB(d);
    const TDatenStruktur w = Geschrieben(*p);
    EXPECT_EQ(w.Typ, 6355);
    EXPECT_EQ(w.Param1, 2);
    EXPECT_EQ(w.Param3, 0);
    EXPECT_EQ(w.Param4, 2);
    EXPECT_EQ(w.Param5, 1);
    EXPECT_EQ(w.Param6, 2);
    EXPECT_EQ(p->GetAnzahlTasten(), 8); // not from the record
    EXPECT_EQ(p->GetName(true), Ansi("Betätigung"));
    EXPECT_EQ(p->GetIcon(), 62);

    TDatenStruktur Quelle = Satz(6355);
    Quelle.Param3 = 2;
    Quelle.Param4 = 2;
    TTabelle Tabelle({Quelle});
    AnsiString sText;
    Vergiss();
    // Paste sets the codes in the node without a request to the host. Pair 3 gets "without
    // function" because Param5 was left at 0 in the source.
    EXPECT_TRUE(p->Paste(Tabelle.Zeiger(), sText));
    EXPECT_EQ(p->GetPaar(1), TTsBetaetigung::ewtfWippe);
    EXPECT_EQ(p->GetPaar(3), TTsBetaetigung::ewtfOhneFunktion);
    EXPECT_TRUE(Host.Aufrufe().empty()); // keys and rockers stay as they are
    // A table with no record of type 6355 makes Paste throw, with the node's name at the head of
    // the message. ADD_FAILURE is reached if nothing was thrown.
    TTabelle Fremd({Satz(6354)});
    try {
        p->Paste(Fremd.Zeiger(), sText);
        ADD_FAILURE() << "no E_DataBasis";
    } catch (const NobexBasic::E_DataBasis& e) {
        EXPECT_EQ(e.Message, Ansi("Betätigung:\nEs wurden keine gültigen Daten gefunden."));
    }

    p->SetName("alt");
    // The changed name is replaced by the default one, and the result reports success.
    EXPECT_TRUE(p->DatenAbgleich(false, false));
    EXPECT_EQ(p->GetName(false), Ansi("Betätigung"));
}

} // namespace
} // namespace WippenTest
