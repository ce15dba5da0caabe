// TKavFktTestBasis: the fixture that the tests of the line functions share: a test host with one menu
// line ("Zeile 1" below the folder handle 3, its record written), the scripted dialogs, a property grid
// wired to a function as the line wires it, and helpers for records, rows and posted messages.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KavDatenTypen.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "TCell.h"
#include "TDrawGridSE.h"
#include "TFunktionBasisKav.h"
#include "TKavFktRegister.h"
#include "TKavTestHost.h"
#include "TKavTestZeile.h"
#include "TScriptedDialogsGTest.h"

namespace KavFktTest {

using namespace NobexBasic;
using namespace NobexKavFkt;
using KavTestHost::TKavTestHost;
using KavTestHost::TKavTestZeile;

constexpr int nSystem = 7;

// The row ids of the grid, top to bottom.
inline std::vector<int> ZeilenIds(const TDrawGridSE& Grid)
{
    std::vector<int> lst;
    for (int r = 0; r < Grid.RowCount(); ++r)
        if (const TCell* p = Grid.GetCell(0, r))
            lst.push_back(p->nRowId);
    return lst;
}

// The grid row of that row id, -1 when the grid has none.
inline int ZeileVon(const TDrawGridSE& Grid, int nRowId)
{
    for (int r = 0; r < Grid.RowCount(); ++r)
        if (const TCell* p = Grid.GetCell(0, r); p != nullptr && p->nRowId == nRowId)
            return r;
    return -1;
}

class TKavFktTestBasis : public ::testing::Test
{
protected:
    TKavFktTestBasis()
    {
        pZeile = Host.Uebernehme(std::make_unique<TKavTestZeile>(Host.Host(), nSystem, 3, "Zeile 1", 0));
        Host.SchreibeDatensatz(pZeile);
    }

    // A new function as the line's factory makes it for the number: the registered class, its
    // defaults, its objects, then registration with the host. Null when any step fails.
    template <class T>
    T* NeuVonFabrik(int nNummer, const AnsiString& sName)
    {
        const TKavFktRegister::TErzeuger* pErzeuger = TKavFktRegister::Finde(nNummer);
        if (pErzeuger == nullptr)
            return nullptr;
        auto pNeu = (*pErzeuger)({Host.Host(), nSystem, pZeile->GetHandle(), sName});
        auto* p = dynamic_cast<T*>(pNeu.get());
        if (p == nullptr)
            return nullptr;
        p->SetDefaultFunctionValues();
        if (!p->CreateObjects())
            return nullptr;
        Host.Uebernehme(std::move(pNeu));
        Host.SchreibeDatensatz(p);
        Host.Pump();
        Host.ClearNachrichten();
        return p;
    }

    TDatenStruktur* Datensatz(const TDataBasis* p) { return Host.Finde(nSystem, -1, p->GetHandle()); }
    // The side record that the object's record names, null when there is none.
    TDatenStruktur* Neben(const TDataBasis* p)
    {
        const TDatenStruktur* pHaupt = Datensatz(p);
        return pHaupt != nullptr && pHaupt->Next != 0 ? Host.Finde(nSystem, p->GetHandle(), pHaupt->Next) : nullptr;
    }

    // The grid as the line fills it for its function: rows, then the function's change and exit
    // handlers on the grid's events.
    void Baue(TFunktionBasisKav* p)
    {
        Grid.Reset(2);
        p->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
        Grid.OnComboChange = [p](TObject* e, TCell& c, int x, int y) { p->GridComboBoxChange(e, c, x, y); };
        Grid.OnEditChange = [p](TObject* e, TCell& c, int x, int y) { p->GridEditChange(e, c, x, y); };
        Grid.OnSpinChange = [p](TObject* e, TCell& c, int x, int y) { p->GridSpinEditChange(e, c, x, y); };
        Grid.OnExitCell = [p](TDrawGridSE* g, TObject* e, TCell& c, int x, int y) { p->GridExitCell(g, e, c, x, y); };
    }

    // Types the text into the row and leaves the cell.
    void Tippe(int nRowId, const AnsiString& sText)
    {
        Grid.UserSelectCell(1, ZeileVon(Grid, nRowId));
        Grid.UserEditText(sText);
        Grid.UserLeaveCell();
    }

    // Chooses the combo item with that value in the row of that id (the cell stays active).
    void Waehle(int nRowId, int nWert)
    {
        const int r = ZeileVon(Grid, nRowId);
        ASSERT_GE(r, 0) << "row id " << nRowId;
        Grid.UserSelectCell(1, r);
        const auto& lstWerte = Grid.GetCell(1, r)->lstComboWerte;
        for (std::size_t i = 0; i < lstWerte.size(); ++i)
            if (lstWerte[i].nWert == nWert) {
                Grid.UserSelectComboItem(static_cast<int>(i));
                return;
            }
        FAIL() << "no choice " << nWert << " in row id " << nRowId;
    }

    // The fetches of the function's own record, one per record write (a side record is fetched too).
    int Schreibvorgaenge(const TDataBasis* p) const
    {
        int n = 0;
        for (const auto& Nachricht : Host.Nachrichten())
            n += Nachricht.nMsg == WM_USER_GETNEBENDATENSATZ && Nachricht.lParam == p->GetHandle() ? 1 : 0;
        return n;
    }

    // The posted messages other than the modified mark, after pumping.
    std::vector<UINT> Gepostet()
    {
        Host.Pump();
        std::vector<UINT> lst;
        for (UINT n : Host.Nummern(true))
            if (n != WM_USER_SETMODIFIED)
                lst.push_back(n);
        return lst;
    }

    // The one box shown so far is the detail box of a function whose line (handle 4711) is missing,
    // from that source file and method.
    void PruefeBoxOhneZeile(const char* pszQuelle, const char* pszMethode)
    {
        const auto lstBoxen = Dialogs->Shown();
        ASSERT_EQ(lstBoxen.size(), 1u);
        EXPECT_EQ(lstBoxen[0].eKind, TUserDialogKind::DetailBox);
        EXPECT_EQ(lstBoxen[0].sDetail, "Parent not found. Handle: 4711");
        EXPECT_EQ(lstBoxen[0].Field(UserDialogField::SourceFile), pszQuelle);
        EXPECT_EQ(lstBoxen[0].Field(UserDialogField::Function), pszMethode);
        EXPECT_EQ(lstBoxen[0].nFlags & MB_ICONMASK, MB_ICONWARNING);
    }

    TScriptedDialogsGuard Dialogs;
    TKavTestHost Host;
    TKavTestZeile* pZeile = nullptr;
    TDrawGridSE Grid;
};

} // namespace KavFktTest
