// TZeileTestBasis: the fixture of the menu-line tests: a test host with a level-1 folder and one new
// line in it, two registered test functions (5 "Schalten", 4 "Wert"; a fixture that works with the
// real function classes passes false) and grid helpers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KavDatenTypen.h"
#include "NobexHostMessages.h"
#include "TDisplayEbene1.h"
#include "TDrawGridSE.h"
#include "TKavFktTestRegistrierung.h"
#include "TKavTestFunktion.h"
#include "TKavTestHost.h"
#include "TListViewModel.h"
#include "TScriptedDialogsGTest.h"
#include "TZeile.h"

namespace KavZeileTest {

using namespace NobexBasic;
using namespace NobexKav;
using KavTestHost::TKavFktTestRegistrierung;
using KavTestHost::TKavTestFunktion;
using KavTestHost::TKavTestHost;

constexpr int nSystem = 9;

// A creator of a test function of the given type and object identifier.
inline NobexKavFkt::TKavFktRegister::TErzeuger TestErzeuger(int nTyp, int nIdentifier)
{
    return [nTyp, nIdentifier](const NobexKavFkt::TKavFktRegister::TErzeugung& e) {
        auto p = std::make_unique<TKavTestFunktion>(e.pMainHandle, e.nSystemHandle, e.nParentHandle, e.sName, 0, nTyp);
        p->nIdentifier = nIdentifier;
        return std::unique_ptr<NobexKavFkt::TFunktionBasisKav>(std::move(p));
    };
}

// The two test functions registered for the length of a test.
struct TKavTestFktRegistrierungen
{
    TKavFktTestRegistrierung Schalten{5, TestErzeuger(NobexKavFkt::ncKavFktSchalten, 11)};
    TKavFktTestRegistrierung Wert{4, TestErzeuger(NobexKavFkt::ncKavFktWert, 12)};
};

class TZeileTestBasis : public ::testing::Test
{
protected:
    explicit TZeileTestBasis(bool bTestFunktionen = true)
    {
        if (bTestFunktionen)
            Registrierungen.emplace();
        pOrdner = Host.Uebernehme(std::make_unique<TDisplayEbene1>(Host.Host(), nSystem, 20, "Display-Ebene 1", 0));
        Host.SchreibeDatensatz(pOrdner);
        pZeile = NeueZeile(1);
        Host.Pump();
        Host.ClearNachrichten();
    }

    // A new line as the module host makes it.
    TZeile* NeueZeile(int n)
    {
        TZeile* p = Host.Uebernehme(std::make_unique<TZeile>(Host.Host(), nSystem, pOrdner->GetHandle(), "Zeile", 0));
        p->SetPosId(n);
        p->SetZeilenNummer(n);
        p->SetBezeichnungZeile("Zeile");
        p->SetDisplayEbene(T_DB_EnumZeile::edeDisplayEbene1);
        Host.SchreibeDatensatz(p);
        return p;
    }

    TDatenStruktur* Datensatz(TDataBasis* p) { return Host.Finde(nSystem, -1, p->GetHandle()); }

    KavTestHost::TKavTestFunktion* Funktion() const
    {
        return dynamic_cast<KavTestHost::TKavTestFunktion*>(pZeile->GetFunktionObjekt());
    }

    void BaueGrid(bool bAnhaengen = false)
    {
        Grid.Reset(2);
        pZeile->BuildInfoWindow(&Grid, &ListView, bAnhaengen, -1, -1);
    }

    // The grid row whose caption cell carries the row id; -1 when none.
    int Zeile(int nRowId) const
    {
        for (int r = 0; r < Grid.RowCount(); ++r)
            if (const TCell* p = Grid.GetCell(0, r); p != nullptr && p->nRowId == nRowId)
                return r;
        return -1;
    }

    std::vector<int> RowIds() const
    {
        std::vector<int> lst;
        for (int r = 0; r < Grid.RowCount(); ++r)
            if (const TCell* p = Grid.GetCell(0, r))
                lst.push_back(p->nRowId);
        return lst;
    }

    // Chooses the combo item with that value in the row of that id.
    void WaehleWert(int nRowId, int nWert)
    {
        const int r = Zeile(nRowId);
        ASSERT_GE(r, 0) << "row id " << nRowId;
        Grid.UserSelectCell(1, r);
        const TCell* pCell = Grid.GetCell(1, r);
        ASSERT_NE(pCell, nullptr);
        for (std::size_t i = 0; i < pCell->lstComboWerte.size(); ++i)
            if (pCell->lstComboWerte[i].nWert == nWert) {
                Grid.UserSelectComboItem(static_cast<int>(i));
                return;
            }
        FAIL() << "no choice " << nWert << " in row id " << nRowId;
    }

    // Picks a line function in the choice row, as the user would.
    void WaehleFunktion(int nNummer)
    {
        BaueGrid();
        WaehleWert(0, nNummer);
        Grid.UserLeaveCell();
    }

    std::vector<UINT> Gepostet() const { return Host.Nummern(true); }

    TScriptedDialogsGuard Dialogs;
    std::optional<TKavTestFktRegistrierungen> Registrierungen;
    TKavTestHost Host;
    TDrawGridSE Grid;
    TListView ListView;
    TDisplayEbene1* pOrdner = nullptr;
    TZeile* pZeile = nullptr;
};

} // namespace KavZeileTest
