// TKavAlarmMeldungTestBasis: the fixture of the tests of the value and switching functions and their
// alarm message: the line functions' fixture with the module host's code 62 (removal of an alarm
// message), the line at position 2, the group-title clicks wired as the line passes them on, and
// helpers for rows, choices and the posted messages of one number.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SysUtils.h"
#include "TKavAlarmMeldung.h"
#include "TKavFktTestBasis.h"

namespace KavAlarmTest {

using namespace KavFktTest;

class TAlarmTestBasis : public TKavFktTestBasis
{
protected:
    TAlarmTestBasis()
    {
        DecimalSeparator = '.';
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

    // The grid as the line fills it for its function, with the group-title clicks too.
    void BaueGrid(TFunktionBasisKav* pFunktion)
    {
        Baue(pFunktion);
        Grid.OnGroupTitleClick = [this, pFunktion](TObject* s, TCell& c, int x, int y, int n) {
            // The grid raises every click twice; the line passes on the first of the two.
            if (m_bKlickFilter = !m_bKlickFilter; m_bKlickFilter)
                pFunktion->GridGroupTitleClick(s, c, x, y, n);
        };
    }
    // The row ids of the grid, top to bottom.
    std::vector<int> Zeilen() const { return ZeilenIds(Grid); }
    int Reihe(int nRowId) const
    {
        const int r = ZeileVon(Grid, nRowId);
        if (r < 0)
            ADD_FAILURE() << "no row " << nRowId;
        return r < 0 ? 0 : r;
    }
    TCell& Wertzelle(int nRowId) { return *Grid.GetCell(1, Reihe(nRowId)); }
    // User choices and spins of a row's value cell, each ended by leaving the cell (typing: Tippe).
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

private:
    char m_cSeparator = DecimalSeparator;
    bool m_bKlickFilter = false;
};

} // namespace KavAlarmTest
