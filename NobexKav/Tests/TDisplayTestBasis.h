// TDisplayTestBasis: the fixture of the tests of the display, display level 0 and its lines, the room
// temperature measurement and the call system: a test host, scripted dialogs, a grid and helpers that
// act on the grid as a user does and read back the requests the host received.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KavDatenTypen.h"
#include "KavTestHilfe.h"
#include "NobexHostMessages.h"
#include "TDrawGridSE.h"
#include "TKavTestHost.h"
#include "TListViewModel.h"
#include "TMemoryStream.h"
#include "TScriptedDialogsGTest.h"

namespace KavDisplayTest {

using namespace NobexBasic;
using KavTestHost::TKavTestHost;

constexpr int nSystem = 7;
constexpr int nPanel = 40; // handle of the room panel the parts hang below

class TDisplayTestBasis : public ::testing::Test
{
protected:
    // The object as the module host makes a new one: listed, position id, record written.
    template <class T>
    T* Neu(int nParent, const AnsiString& sName, int nPosId)
    {
        T* p = Host.Uebernehme(std::make_unique<T>(Host.Host(), nSystem, nParent, sName, 0));
        p->SetPosId(nPosId);
        Host.SchreibeDatensatz(p);
        return p;
    }

    TDatenStruktur* Datensatz(const TDataBasis* p) { return Host.Finde(nSystem, -1, p->GetHandle()); }

    // The side records of an object in chain order, from its record's Next.
    std::vector<TDatenStruktur*> Kette(const TDataBasis* p)
    {
        std::vector<TDatenStruktur*> lst;
        const TDatenStruktur* pDs = Datensatz(p);
        for (int h = pDs != nullptr ? pDs->Next : 0; h != 0 && lst.size() < 10;) {
            TDatenStruktur* pNeben = Host.Finde(nSystem, p->GetHandle(), h);
            if (pNeben == nullptr)
                break;
            lst.push_back(pNeben);
            h = pNeben->Next;
        }
        return lst;
    }

    int AnzahlNebenDatensaetze(const TDataBasis* p)
    {
        int n = 0;
        for (const auto& d : Host.Datensaetze())
            n += d.Typ == NobexKavFkt::ncNebenDatensatz && d.Parent == p->GetHandle() ? 1 : 0;
        return n;
    }

    // Identifiers of the communication objects of an owner, in creation order.
    std::vector<int> Objekte(const TDataBasis* p) const
    {
        std::vector<int> lst;
        for (const auto* pObjekt : Host.KommObjekteVon(p->GetHandle()))
            lst.push_back(pObjekt->nIdentifier);
        return lst;
    }

    // The entries of the last modify list, one line each (KavTest::Beschreibe).
    std::vector<std::string> LetzteListe() const
    {
        std::vector<std::string> lst;
        if (!Host.ModifyAufrufe().empty())
            for (const auto& e : Host.ModifyAufrufe().back().lstEintraege)
                lst.push_back(KavTest::Beschreibe(e));
        return lst;
    }

    void BaueGrid(TDataBasis* p, bool bAnhaengen = false)
    {
        Grid.Reset(2);
        p->BuildInfoWindow(&Grid, &ListView, bAnhaengen, -1, -1);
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

    const TCell& Wert(int nRowId) const
    {
        const TCell* p = Grid.GetCell(1, Zeile(nRowId));
        if (p == nullptr)
            throw std::runtime_error("no value cell for row id " + std::to_string(nRowId));
        return *p;
    }

    // Chooses the combo item with that value in the row of that id (the cell stays active).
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

    void Tippe(int nRowId, const AnsiString& sText)
    {
        const int r = Zeile(nRowId);
        ASSERT_GE(r, 0) << "row id " << nRowId;
        int c = -1, a = -1;
        if (!Grid.GetActiveCell(c, a) || a != r || c != 1)
            Grid.UserSelectCell(1, r);
        Grid.UserEditText(sText);
    }

    void SetzeSpin(int nRowId, double dWert)
    {
        const int r = Zeile(nRowId);
        ASSERT_GE(r, 0) << "row id " << nRowId;
        Grid.UserSelectCell(1, r);
        Grid.UserSetSpinValue(dWert);
    }

    // The posted messages since the last ClearNachrichten, in order.
    std::vector<UINT> Gepostet()
    {
        Host.Pump();
        return Host.Nummern(true);
    }

    // The posted messages of one number (pumped first).
    std::vector<TKavTestHost::TNachricht> GepostetNr(UINT nMsg)
    {
        Host.Pump();
        return Host.Gepostet(nMsg);
    }

    // A record's line from Param1 on (without handle, name, type, parent, system and Next).
    static std::string Inhalt(const TDatenStruktur& d)
    {
        const std::string s = AnsiToUtf8(d.GetDatensatzString());
        std::size_t n = 0;
        for (int i = 0; i < 6 && n != std::string::npos; ++i)
            n = s.find(',', n + (i > 0 ? 1 : 0));
        return n == std::string::npos ? s : s.substr(n + 1);
    }

    void Vergiss()
    {
        Host.Pump();
        Host.ClearNachrichten();
    }

    TScriptedDialogsGuard Dialogs;
    TKavTestHost Host;
    TDrawGridSE Grid;
    TListView ListView;
};

// A record table of another device for WriteGlobalParameter, with its records by handle.
class TFremdeTabelle
{
public:
    TFremdeTabelle() : Tabelle(&Stream) {}
    TDatenStruktur* Neu(const TDatenStruktur& d)
    {
        Tabelle.AddDatensatz(&d);
        return Finde(d.Handle);
    }
    TDatenStruktur* Finde(int nHandle)
    {
        for (TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr; p = Tabelle.GetNext())
            if (p->Handle == nHandle)
                return p;
        return nullptr;
    }

    TMemoryStream Stream;
    TDatenManager<TDatenStruktur> Tabelle;
};

// Marks the ids for transfer as the global-parameter dialog does.
inline void Markiere(TDataBasis& Objekt, std::initializer_list<int> lstIds)
{
    Objekt.BeginGlobalParameter();
    for (int nId : lstIds)
        Objekt.SetGlobalParameterValue(nId, egpUebertragen);
}

} // namespace KavDisplayTest
