// TRessourcenTestGeraet: a device for the resource manager's tests and benchmark - records of
// communication objects, registers, timers and variables with their model objects, and a host window
// that answers WM_USER_GETDATAPOINTER for them, as the device instance does.
//
// Header only, so that the benchmark can use it without linking the test program.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "Messages.h"
#include "NobexHostMessages.h"
#include "TDatenManager.h"
#include "TEtsObjekt.h"
#include "TMemoryData.h"
#include "TMemoryStream.h"
#include "TMemoryTimer.h"
#include "TRegister.h"
#include "TRessourcenManager.h"
#include "TVariable.h"
#include "TWindowManager.h"

namespace RessourcenTest {

using KavConfig::TRessourcenManager;
using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;
using NobexUlvoEts::TEtsObjekt;
using NobexUlvoEts::TMemoryData;
using NobexUlvoEts::TObjektBasis;

class TRessourcenTestGeraet
{
public:
    TRessourcenTestGeraet()
    {
        m_hHost = CreateStandInWindow(
            [this](HWND, UINT nMsg, WPARAM wParam, LPARAM) -> LRESULT {
                if (nMsg != NobexBasic::WM_USER_GETDATAPOINTER)
                    return 0;
                const auto it = m_mapObjekte.find(static_cast<int>(wParam));
                return it == m_mapObjekte.end() ? 0 : reinterpret_cast<LRESULT>(it->second.get());
            },
            "TRessourcenTestGeraet");
    }
    ~TRessourcenTestGeraet()
    {
        m_mapObjekte.clear();
        DestroyWindow(m_hHost);
    }
    TRessourcenTestGeraet(const TRessourcenTestGeraet&) = delete;
    TRessourcenTestGeraet& operator=(const TRessourcenTestGeraet&) = delete;

    HWND Host() const { return m_hHost; }

    // A communication object (record 806) with its number, type code, memory kind and place.
    TEtsObjekt& Objekt(int nNummer, int eTyp, int nArt = 0, int nPosition = 0, int nBit = 0)
    {
        const int nHandle = NeuerHandle();
        auto p = std::make_unique<TEtsObjekt>(m_hHost, 1, 1, AnsiString("Objekt"), 0, 0, nNummer, 0, 1000 + nNummer, 0,
                                              NobexUlvoEts::T_DB_EnumEtsObjekt::eoaEtsObjekt,
                                              static_cast<NobexUlvoEts::TEnumObjectType>(eTyp),
                                              NobexUlvoEts::T_DB_EnumObjektBasis::eioBeide, 0, nHandle);
        p->SetObjektNummer(nNummer);
        p->SetMemory(static_cast<unsigned char>(nArt));
        p->SetRamPosition(static_cast<unsigned long>(nPosition), static_cast<unsigned char>(nBit));
        TEtsObjekt& r = *p;
        Eintragen(std::move(p), TRessourcenManager::ncEtsObjekt, nNummer, eTyp);
        return r;
    }

    // A register (900), timer (901) or variable (902) of a size type in a memory kind at a place.
    TMemoryData& Item(int nTyp, int nSize, int nArt = 0, int nPosition = 0, int nNummer = 0)
    {
        const int nHandle = NeuerHandle();
        std::unique_ptr<TMemoryData> p;
        if (nTyp == TRessourcenManager::ncRegister)
            p = std::make_unique<NobexUlvoEts::TRegister>(m_hHost, 1, 1, AnsiString("Register"), nHandle);
        else if (nTyp == TRessourcenManager::ncMemoryTimer)
            p = std::make_unique<NobexUlvoEts::TMemoryTimer>(m_hHost, 1, 1, AnsiString("Timer"), nHandle);
        else
            p = std::make_unique<NobexUlvoEts::TVariable>(m_hHost, 1, 1, AnsiString("Variable"), nHandle);
        p->SetDefaultValues(nNummer, static_cast<NobexUlvoEts::TEnumSizeType>(nSize),
                            static_cast<NobexUlvoEts::TEnumMemoryDirection>(nArt), static_cast<unsigned long>(nPosition),
                            0, NobexUlvoEts::T_DB_EnumMemoryData::etpNiedrig, false, false, false, false, false, 0);
        TMemoryData& r = *p;
        Eintragen(std::move(p), nTyp, nNummer, nSize);
        return r;
    }
    TMemoryData& Variable(int nSize, int nArt = 0, int nPosition = 0)
    {
        return Item(TRessourcenManager::ncVariable, nSize, nArt, nPosition);
    }

    // A record without a model object (the manager skips it in every walk but counts it).
    void NurDatensatz(int nTyp, int nNummer, int nParam8)
    {
        TDatenStruktur d;
        d.Handle = NeuerHandle();
        d.Typ = static_cast<short>(nTyp);
        d.Param4 = nNummer;
        d.Param8 = nParam8;
        m_vecDatensaetze.push_back(d);
    }

    void Entferne(int nHandle)
    {
        m_mapObjekte.erase(nHandle);
        std::erase_if(m_vecDatensaetze, [nHandle](const TDatenStruktur& d) { return d.Handle == nHandle; });
    }

    TDataBasis* Finde(int nHandle) const
    {
        const auto it = m_mapObjekte.find(nHandle);
        return it == m_mapObjekte.end() ? nullptr : it->second.get();
    }

    const std::map<int, std::unique_ptr<TDataBasis>>& Objekte() const { return m_mapObjekte; }

    // Hands the records to the manager, as the device instance does before every use.
    TRessourcenManager& Aktualisiere(TRessourcenManager& Manager) const
    {
        TMemoryStream Leer;
        NobexBasic::TDatenManager<TDatenStruktur> Tabelle(&Leer);
        for (const TDatenStruktur& d : m_vecDatensaetze)
            Tabelle.AddDatensatz(&d);
        Manager.SetUpdatedDmData(&Tabelle, m_hHost);
        return Manager;
    }

    // Applies the moves of an optimisation to the model objects.
    void Anwenden(const std::list<KavConfig::tagRecModifiedMemoryPos>& lstMoves)
    {
        for (const KavConfig::tagRecModifiedMemoryPos& m : lstMoves)
        {
            TDataBasis* p = Finde(m.nHandle);
            if (auto* pObjekt = dynamic_cast<TObjektBasis*>(p))
                pObjekt->SetRamPosition(static_cast<unsigned long>(m.nPosition), m.bBit);
            else if (auto* pItem = dynamic_cast<TMemoryData*>(p))
                pItem->SetMemoryPos(static_cast<unsigned long>(m.nPosition), m.bBit);
        }
    }

private:
    int NeuerHandle() { return m_nNaechsterHandle++; }

    void Eintragen(std::unique_ptr<TDataBasis> p, int nTyp, int nNummer, int nParam8)
    {
        TDatenStruktur d;
        d.Handle = p->GetHandle();
        d.Typ = static_cast<short>(nTyp);
        d.Param4 = nNummer;
        d.Param8 = nParam8;
        m_vecDatensaetze.push_back(d);
        m_mapObjekte.emplace(d.Handle, std::move(p));
    }

    HWND m_hHost = nullptr;
    int m_nNaechsterHandle = 100;
    std::map<int, std::unique_ptr<TDataBasis>> m_mapObjekte;
    std::vector<TDatenStruktur> m_vecDatensaetze; // record order
};

} // namespace RessourcenTest
