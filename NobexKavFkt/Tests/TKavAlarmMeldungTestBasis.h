// TKavAlarmMeldungTestBasis: the fixture of the tests of the value and switching functions and their
// alarm message: a test host with one menu line, the module host's code 62 (removal of an alarm
// message), a property grid wired to a function as the line wires it, and record helpers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KavDatenTypen.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "SysUtils.h"
#include "TCell.h"
#include "TDrawGridSE.h"
#include "TFunktionBasisKav.h"
#include "TKavAlarmMeldung.h"
#include "TKavTestHost.h"
#include "TKavTestZeile.h"
#include "TScriptedDialogsGTest.h"

namespace KavAlarmTest {

using namespace NobexBasic;
using namespace NobexKavFkt;
using KavTestHost::TKavTestHost;
using KavTestHost::TKavTestZeile;

constexpr int nSystem = 7;

class TAlarmTestBasis : public ::testing::Test
{
protected:
    TAlarmTestBasis()
    {
        DecimalSeparator = '.';
        pZeile = Host.Uebernehme(std::make_unique<TKavTestZeile>(Host.Host(), nSystem, 3, "Zeile 1", 0));
        pZeile->SetPosId(2);
        Host.SchreibeDatensatz(pZeile);
        Host.SetUserDeviceHandler(62, [this](tagWmUserDevice& Anfrage) { return EntferneAlarm(Anfrage); });
        Host.Pump();
        Host.ClearNachrichten();
    }
    ~TAlarmTestBasis() override { DecimalSeparator = m_cSeparator; }

    // The module host's code 62: the alarm message removes its objects, then the host removes the
    // object with its records.
    LRESULT EntferneAlarm(tagWmUserDevice& Anfrage)
    {
        auto* pAlarm = dynamic_cast<TKavAlarmMeldung*>(Anfrage.pObject);
        if (pAlarm == nullptr || !pAlarm->DeleteObjects(Anfrage.bValue != 0))
            return 0;
        tagWmUserDevice Weg;
        Weg.nHandle = pZeile->GetHandle();
        Weg.bCode = 1;
        Weg.pObject = pZeile;
        Weg.pData = pAlarm;
        if (Host.StandardUserDevice(Weg) == 0)
            return 0;
        PostMessage(Host.Handle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
        return 1;
    }

    // A new function as the line's factory makes it: defaults, objects, registration (code 0).
    template <class T>
    T* NeueFunktion(const char* pszName)
    {
        auto p = std::make_unique<T>(Host.Host(), nSystem, pZeile->GetHandle(), pszName, 0);
        p->SetDefaultFunctionValues();
        EXPECT_TRUE(p->CreateObjects());
        T* pRoh = Host.Uebernehme(std::move(p));
        Host.SchreibeDatensatz(pRoh);
        Host.Pump();
        Host.ClearNachrichten();
        return pRoh;
    }

    TDatenStruktur* Datensatz(const TDataBasis* p) { return Host.Finde(nSystem, -1, p->GetHandle()); }
    TDatenStruktur* Neben(const TDataBasis* p)
    {
        const TDatenStruktur* pHaupt = Datensatz(p);
        return pHaupt != nullptr && pHaupt->Next != 0 ? Host.Finde(nSystem, p->GetHandle(), pHaupt->Next) : nullptr;
    }

    // The grid as the line fills it for its function: the function's handlers on the grid's events.
    void BaueGrid(TFunktionBasisKav* pFunktion)
    {
        Grid.Reset(2);
        Grid.OnComboChange = [pFunktion](TObject* s, TCell& c, int x, int y) { pFunktion->GridComboBoxChange(s, c, x, y); };
        Grid.OnEditChange = [pFunktion](TObject* s, TCell& c, int x, int y) { pFunktion->GridEditChange(s, c, x, y); };
        Grid.OnSpinChange = [pFunktion](TObject* s, TCell& c, int x, int y) { pFunktion->GridSpinEditChange(s, c, x, y); };
        Grid.OnExitCell = [pFunktion](TDrawGridSE* g, TObject* s, TCell& c, int x, int y) {
            pFunktion->GridExitCell(g, s, c, x, y);
        };
        Grid.OnGroupTitleClick = [this, pFunktion](TObject* s, TCell& c, int x, int y, int n) {
            // The grid raises every click twice; the line passes on the first of the two.
            if (m_bKlickFilter = !m_bKlickFilter; m_bKlickFilter)
                pFunktion->GridGroupTitleClick(s, c, x, y, n);
        };
        pFunktion->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    }
    // The row ids of the grid, top to bottom.
    std::vector<int> Zeilen() const
    {
        std::vector<int> lst;
        for (int r = 0; r < Grid.RowCount(); ++r)
            if (const TCell* p = Grid.GetCell(0, r))
                lst.push_back(p->nRowId);
        return lst;
    }
    int Reihe(int nRowId) const
    {
        for (int r = 0; r < Grid.RowCount(); ++r)
            if (const TCell* p = Grid.GetCell(0, r); p != nullptr && p->nRowId == nRowId)
                return r;
        ADD_FAILURE() << "no row " << nRowId;
        return 0;
    }
    TCell& Wertzelle(int nRowId) { return *Grid.GetCell(1, Reihe(nRowId)); }
    // User edits of a row's value cell, each ended by leaving the cell.
    void Tippe(int nRowId, const AnsiString& sText)
    {
        Grid.UserSelectCell(1, Reihe(nRowId));
        Grid.UserEditText(sText);
        Grid.UserLeaveCell();
    }
    void Waehle(int nRowId, int nWert)
    {
        Grid.UserSelectCell(1, Reihe(nRowId));
        const auto& lst = Wertzelle(nRowId).lstComboWerte;
        for (std::size_t i = 0; i < lst.size(); ++i)
            if (lst[i].nWert == nWert)
                Grid.UserSelectComboItem(static_cast<int>(i));
        Grid.UserLeaveCell();
    }
    void Drehe(int nRowId, int nWert)
    {
        Grid.UserSelectCell(1, Reihe(nRowId));
        Grid.UserSetSpinValue(nWert);
        Grid.UserLeaveCell();
    }

    // The posted messages of one number since the last ClearNachrichten.
    std::vector<TKavTestHost::TNachricht> Gepostet(UINT nMsg)
    {
        Host.Pump();
        return Host.Gepostet(nMsg);
    }
    // Fills the device with alarm message records up to the limit of 12.
    void ZwoelfAlarme()
    {
        for (int i = 0; i < 12; ++i) {
            TDatenStruktur& d = Host.Datensaetze().emplace_back();
            d.Typ = static_cast<short>(ncKavAlarmMeldung);
            d.System = nSystem;
            d.Handle = 900 + i;
            d.Parent = 800 + i;
        }
    }

    TScriptedDialogsGuard Dialogs;
    TKavTestHost Host;
    TKavTestZeile* pZeile = nullptr;
    TDrawGridSE Grid;

private:
    char m_cSeparator = DecimalSeparator;
    bool m_bKlickFilter = false;
};

} // namespace KavAlarmTest
