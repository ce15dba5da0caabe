// Helpers of the key tests: a module test host with scripted dialogs, a property grid driven as the
// user drives it, and short looks at the posted messages and records.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Messages.h"
#include "SysUtils.h"
#include "NobexHostMessages.h"
#include "TCell.h"
#include "TDataBasis.h"
#include "TDatenStruktur.h"
#include "TDrawGridSE.h"
#include "TModulTestHost.h"
#include "TScriptedDialogsGTest.h"

namespace TsTest {

using namespace NobexBasic;

constexpr int nSystem = 1;

// The grid row (index) whose caption carries the row id; -1 when there is none.
inline int GridZeile(const TDrawGridSE& Grid, int nRowId)
{
    for (int r = 0; r < Grid.RowCount(); ++r)
        if (const TCell* p = Grid.GetCell(0, r); p != nullptr && p->eTyp != TCell::ctLeer && p->nRowId == nRowId)
            return r;
    return -1;
}

// The row ids of the grid in order.
inline std::vector<int> RowIds(const TDrawGridSE& Grid)
{
    std::vector<int> lst;
    for (int r = 0; r < Grid.RowCount(); ++r)
        if (const TCell* p = Grid.GetCell(0, r); p != nullptr && p->eTyp != TCell::ctLeer)
            lst.push_back(p->nRowId);
    return lst;
}

// The value cell of a row id; fails the test when missing.
inline TCell& Wert(const TDrawGridSE& Grid, int nRowId)
{
    const int r = GridZeile(Grid, nRowId);
    EXPECT_GE(r, 0) << "row id " << nRowId;
    TCell* p = r >= 0 ? Grid.GetCell(1, r) : nullptr;
    if (p == nullptr)
        throw std::runtime_error("no value cell for row id " + std::to_string(nRowId));
    return *p;
}

inline AnsiString Caption(const TDrawGridSE& Grid, int nRowId)
{
    const int r = GridZeile(Grid, nRowId);
    return r >= 0 && Grid.GetCell(0, r) != nullptr ? Grid.GetCell(0, r)->sText : AnsiString();
}

// The values the combo of a row offers, in order.
inline std::vector<int> ComboWerte(const TDrawGridSE& Grid, int nRowId)
{
    std::vector<int> lst;
    for (const auto& w : Wert(Grid, nRowId).lstComboWerte)
        lst.push_back(w.nWert);
    return lst;
}

// The user picks the choice of that value in the row's combo.
inline void WaehleWert(TDrawGridSE& Grid, int nRowId, int nWert)
{
    const int r = GridZeile(Grid, nRowId);
    ASSERT_GE(r, 0) << "row id " << nRowId;
    const auto& lst = Grid.GetCell(1, r)->lstComboWerte;
    const auto it = std::find_if(lst.begin(), lst.end(), [&](const TComboWert& w) { return w.nWert == nWert; });
    ASSERT_NE(it, lst.end()) << "value " << nWert << " in row id " << nRowId;
    const int nIndex = static_cast<int>(it - lst.begin());
    Grid.UserSelectCell(1, r);
    Grid.UserSelectComboItem(nIndex);
}

// The user types a value into the row's spin cell and leaves it.
inline void SetzeSpin(TDrawGridSE& Grid, int nRowId, double dWert)
{
    const int r = GridZeile(Grid, nRowId);
    ASSERT_GE(r, 0) << "row id " << nRowId;
    Grid.UserSelectCell(1, r);
    Grid.UserSetSpinValue(dWert);
    Grid.UserLeaveCell();
}

// The user types a text into the row's edit cell and leaves it.
inline void SetzeText(TDrawGridSE& Grid, int nRowId, const AnsiString& sText)
{
    const int r = GridZeile(Grid, nRowId);
    ASSERT_GE(r, 0) << "row id " << nRowId;
    Grid.UserSelectCell(1, r);
    Grid.UserEditText(sText);
    Grid.UserLeaveCell();
}

// A number field of a record by name (Param1 to Param19, Typ excluded); "Bool3" sets that flag.
inline void SetzeFeld(TDatenStruktur& d, const std::string& sFeld, int nWert)
{
    int* apParam[] = {&d.Param1,  &d.Param2,  &d.Param3,  &d.Param4,  &d.Param5,  &d.Param6,  &d.Param7,
                      &d.Param8,  &d.Param9,  &d.Param10, &d.Param11, &d.Param12, &d.Param13, &d.Param14,
                      &d.Param15, &d.Param16, &d.Param17, &d.Param18, &d.Param19};
    if (sFeld == "Bool3") {
        d.Bool3 = nWert != 0;
        return;
    }
    if (sFeld.rfind("Param", 0) != 0)
        throw std::invalid_argument("no number field: " + sFeld);
    const int n = std::stoi(sFeld.substr(5));
    if (n < 1 || n > 19)
        throw std::invalid_argument("no number field: " + sFeld);
    *apParam[n - 1] = nWert;
}

inline int LeseFeld(const TDatenStruktur& d, const std::string& sFeld)
{
    return sFeld == "Bool3" ? (d.Bool3 ? 1 : 0) : d.GetFieldInt(sFeld.c_str());
}

// Sets the decimal separator for the length of a test.
class TDezimaltrenner
{
public:
    explicit TDezimaltrenner(char c) : m_cAlt(DecimalSeparator) { DecimalSeparator = c; }
    ~TDezimaltrenner() { DecimalSeparator = m_cAlt; }

private:
    char m_cAlt;
};

class TModulTest : public ::testing::Test
{
protected:
    // The posted messages since the last call, without WM_USER_SETMODIFIED (every Write posts it).
    std::vector<UINT> Gepostet()
    {
        Host.Pump();
        std::vector<UINT> lst;
        for (const auto& n : Host.Kav().Nachrichten())
            if (n.bGepostet && n.nMsg != WM_USER_SETMODIFIED)
                lst.push_back(n.nMsg);
        Host.Kav().ClearNachrichten();
        return lst;
    }
    // The posted messages of one number with their parameters since the last Gepostet().
    std::vector<KavTestHost::TKavTestHost::TNachricht> Gepostet(UINT nMsg)
    {
        Host.Pump();
        return Host.Kav().Gepostet(nMsg);
    }
    // The record of a handle; null when there is none.
    TDatenStruktur* Datensatz(int nHandle) { return Host.Kav().FindeHandle(nHandle); }
    void Leeren()
    {
        Host.Pump();
        Host.Kav().ClearNachrichten();
        Host.ClearAufrufe();
    }

    TScriptedDialogsGuard Dialogs;
    ModulTestHost::TModulTestHost Host;
    TDrawGridSE Grid;
};

} // namespace TsTest
