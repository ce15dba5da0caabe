// KavModulHost: what the module editing host does for the panel's display model, on top of the test
// host, for tests that use the real classes: the level-2 menu of a line (user-device codes 51 and 52),
// the building of a new panel's display tree, the call system and the room temperature measurement,
// the removal of an object with everything below it; and record images for comparing records.
//
// Calling order as the host builds a new panel: NeuesDisplay (with display level 0 and the lines of
// its arrangement), CreateDisplayEbene1 (with its first line), CreateRaumtemperaturMessung,
// CreateRufsystem (with its five messages). Every object gets the test host as host window; the test
// host owns the objects and records.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "KavDatenTypen.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "SysUtils.h"
#include "TDisplay.h"
#include "TDisplayEbene0.h"
#include "TDisplayEbene1.h"
#include "TDisplayEbene2.h"
#include "TKavTestHost.h"
#include "TRaumtemperaturMessung.h"
#include "TRufsystem.h"
#include "TRufsystemMeldung.h"
#include "TZeile.h"
#include "TZeileDisplayEbene0.h"

namespace KavModulHost {

using namespace NobexBasic;
using namespace NobexKav;
using KavTestHost::TKavTestHost;

class TKavModulHost
{
public:
    TKavModulHost(TKavTestHost& Host, int nSystem) : m_Host(Host), m_nSystem(nSystem)
    {
        // 51: a level-2 folder "Display-Ebene 2-<line number>" below the line with a first line,
        // unless the line has one.
        m_Host.SetUserDeviceHandler(51, [this](tagWmUserDevice& Anfrage) -> LRESULT {
            auto* pLinie = dynamic_cast<TZeile*>(Anfrage.pObject);
            if (pLinie == nullptr || Ebene2(pLinie) != nullptr)
                return 0;
            auto* pEbene2 = Neu<TDisplayEbene2>(pLinie->GetHandle(),
                                                "Display-Ebene 2-" + IntToStr(pLinie->GetZeilenNummer()), 1);
            return CreateZeile(pEbene2) != nullptr ? 1 : 0;
        });
        // 52: after asking, the level-2 folder goes with its lines and their functions.
        m_Host.SetUserDeviceHandler(52, [this](tagWmUserDevice& Anfrage) -> LRESULT {
            auto* pLinie = dynamic_cast<TZeile*>(Anfrage.pObject);
            TDataBasis* pEbene2 = pLinie != nullptr ? Ebene2(pLinie) : nullptr;
            if (pEbene2 == nullptr)
                return 0;
            if (MessageBox(nullptr, Ansi("Soll die Display-Ebene 2 und alle untergeordneten Zeilen gelöscht werden?"),
                           AnsiString("Hinweis"), MB_YESNO | MB_ICONQUESTION) != IDYES)
                return 0;
            Entferne(pEbene2);
            PostMessage(m_Host.Handle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
            return 1;
        });
    }
    ~TKavModulHost()
    {
        m_Host.SetUserDeviceHandler(51, nullptr);
        m_Host.SetUserDeviceHandler(52, nullptr);
    }
    TKavModulHost(const TKavModulHost&) = delete;
    TKavModulHost& operator=(const TKavModulHost&) = delete;

    // A new object as the host makes one: constructed with handle 0, listed, position id, record
    // fetched and written.
    template <class T>
    T* Neu(int nParent, const AnsiString& sName, int nPosId)
    {
        T* p = m_Host.Uebernehme(std::make_unique<T>(m_Host.Host(), m_nSystem, nParent, sName, 0));
        p->SetPosId(nPosId);
        m_Host.SchreibeDatensatz(p);
        return p;
    }

    // New display: record, CreateObjects, record again, then display level 0 with its lines.
    TDisplay* NeuesDisplay(int nPanel)
    {
        auto* pDisplay = Neu<TDisplay>(nPanel, "Display", 1);
        pDisplay->CreateObjects();
        m_Host.SchreibeDatensatz(pDisplay);
        NeueDisplayEbene0(pDisplay);
        return pDisplay;
    }

    // Display level 0: record, CreateObjects, then the lines of its arrangement.
    TDisplayEbene0* NeueDisplayEbene0(TDisplay* pDisplay)
    {
        auto* pEbene0 = Neu<TDisplayEbene0>(pDisplay->GetHandle(), "Display-Ebene 0", 1);
        pEbene0->CreateObjects();
        for (const auto& Zeile : Anordnung(pEbene0->GetDarstellungDerZeilen()))
            NeueZeileEbene0(pEbene0, Zeile.nNummer, Zeile.eHoehe, Zeile.eFunktion);
        return pEbene0;
    }

    TZeileDisplayEbene0* NeueZeileEbene0(TDisplayEbene0* pEbene0, int nNummer, TZeileDisplayEbene0::TEnumZeilenHoehe eHoehe,
                                         TZeileDisplayEbene0::TEnumZeilenFunktion eFunktion)
    {
        auto* pZeile = m_Host.Uebernehme(
            std::make_unique<TZeileDisplayEbene0>(m_Host.Host(), m_nSystem, pEbene0->GetHandle(), "Zeile", 0));
        pZeile->SetPosId(nNummer);
        pZeile->SetZeilenNummer(nNummer);
        pZeile->SetZeilenHoehe(eHoehe);
        m_Host.SchreibeDatensatz(pZeile);
        pZeile->SetZeilenfunktion(eFunktion);
        m_Host.SchreibeDatensatz(pZeile);
        return pZeile;
    }

    // The level-1 folder below the display (none when there is one), with its first line.
    TDisplayEbene1* CreateDisplayEbene1(TDisplay* pDisplay)
    {
        if (Kind(pDisplay->GetHandle(), NobexKavFkt::ncKavDisplayEbene1) != nullptr)
            return nullptr;
        auto* pEbene1 = Neu<TDisplayEbene1>(pDisplay->GetHandle(), "Display-Ebene 1", 2);
        CreateZeile(pEbene1);
        return pEbene1;
    }

    // The next line of a level folder; null (after the host's note) at 12 lines.
    TZeile* CreateZeile(TDataBasis* pOrdner)
    {
        const auto lstZeilen = Zeilen(pOrdner);
        if (lstZeilen.size() >= 12) {
            MessageBox(nullptr, AnsiString("Maximale Anzahl an Zeilen ist erreicht."), AnsiString("Hinweis"), MB_OK);
            return nullptr;
        }
        const int n = static_cast<int>(lstZeilen.size()) + 1;
        auto* pZeile = m_Host.Uebernehme(
            std::make_unique<TZeile>(m_Host.Host(), pOrdner->GetSystemHandle(), pOrdner->GetHandle(), "Zeile", 0));
        pZeile->SetPosId(n);
        pZeile->SetZeilenNummer(n);
        pZeile->SetBezeichnungZeile("Zeile");
        pZeile->SetDisplayEbene(pOrdner->GetTyp() == NobexKavFkt::ncKavDisplayEbene1 ? T_DB_EnumZeile::edeDisplayEbene1
                                                                                    : T_DB_EnumZeile::edeDisplayEbene2);
        m_Host.SchreibeDatensatz(pZeile);
        return pZeile;
    }

    TRaumtemperaturMessung* CreateRaumtemperaturMessung(int nPanel)
    {
        if (Kind(nPanel, NobexKavFkt::ncKavRaumtemperaturMessung) != nullptr)
            return nullptr;
        auto* p = Neu<TRaumtemperaturMessung>(nPanel, "Raumtemperaturmessung", 3);
        p->CreateObjects();
        return p;
    }

    TRufsystem* CreateRufsystem(int nPanel)
    {
        if (Kind(nPanel, NobexKavFkt::ncKavRufsystem) != nullptr)
            return nullptr;
        auto* p = Neu<TRufsystem>(nPanel, "Rufsystem", 6);
        p->CreateObjects();
        for (int i = 0; i < 5; ++i)
            CreateRufsystemMeldung(p);
        return p;
    }

    // The next message at the lowest free position id; null (after the host's note) at five.
    TRufsystemMeldung* CreateRufsystemMeldung(TRufsystem* pRufsystem)
    {
        std::vector<int> lstPos;
        for (TDataBasis* pKind : m_Host.KinderVon(pRufsystem->GetHandle()))
            if (pKind->GetTyp() == NobexKavFkt::ncKavRufsystemMeldung)
                lstPos.push_back(pKind->GetPosId());
        if (lstPos.size() >= 5) {
            MessageBox(nullptr, AnsiString("Maximale Anzahl an Meldungen ist erreicht."), AnsiString("Hinweis"), MB_OK);
            return nullptr;
        }
        int nPos = 1;
        while (std::find(lstPos.begin(), lstPos.end(), nPos) != lstPos.end())
            ++nPos;
        return Neu<TRufsystemMeldung>(pRufsystem->GetHandle(), "Meldung", nPos);
    }

    // The line's level-2 folder; null when there is none.
    TDisplayEbene2* Ebene2(const TDataBasis* pZeile) const
    {
        return dynamic_cast<TDisplayEbene2*>(Kind(pZeile->GetHandle(), NobexKavFkt::ncKavDisplayEbene2));
    }

    // The lines of a level folder in line-number order.
    std::vector<TZeile*> Zeilen(const TDataBasis* pOrdner) const
    {
        std::vector<TZeile*> lst;
        for (TDataBasis* pKind : m_Host.KinderVon(pOrdner->GetHandle()))
            if (auto* p = dynamic_cast<TZeile*>(pKind))
                lst.push_back(p);
        std::sort(lst.begin(), lst.end(), [](const TZeile* a, const TZeile* b) { return a->GetZeilenNummer() < b->GetZeilenNummer(); });
        return lst;
    }

    TDataBasis* Kind(int nParent, int nTyp) const
    {
        for (TDataBasis* pKind : m_Host.KinderVon(nParent))
            if (pKind->GetTyp() == nTyp)
                return pKind;
        return nullptr;
    }

    // The host's removal of an object: everything below it first, its communication objects and
    // registers, then the object with its records (code 1).
    void Entferne(TDataBasis* pObjekt)
    {
        for (TDataBasis* pKind : m_Host.KinderVon(pObjekt->GetHandle()))
            if (m_Host.IstLebendig(pKind))
                Entferne(pKind);
        std::vector<int> lstIds;
        for (const auto* pKomm : m_Host.KommObjekteVon(pObjekt->GetHandle()))
            lstIds.push_back(pKomm->nIdentifier);
        for (int nId : lstIds)
            m_Host.EntferneKommObjekt(pObjekt->GetHandle(), nId);
        tagWmUserDevice Register;
        Register.nHandle = pObjekt->GetHandle();
        Register.bCode = 64;
        Register.pObject = pObjekt;
        if (pObjekt->GetTyp() == NobexKavFkt::ncKavZeileDisplayEbene1)
            m_Host.StandardUserDevice(Register);
        tagWmUserDevice Weg;
        Weg.bCode = 1;
        Weg.pData = pObjekt;
        m_Host.StandardUserDevice(Weg);
    }

private:
    struct TZeileEbene0
    {
        int nNummer;
        TZeileDisplayEbene0::TEnumZeilenHoehe eHoehe;
        TZeileDisplayEbene0::TEnumZeilenFunktion eFunktion;
    };

    // The lines of an arrangement of display level 0: number, height, initial function.
    static std::vector<TZeileEbene0> Anordnung(int nAnordnung)
    {
        using Z = TZeileDisplayEbene0;
        const auto e1 = Z::ezhEinzeilig, e2 = Z::ezhZweizeilig, e4 = Z::ezhVierzeilig;
        const auto fKeine = Z::ezfKeineFunktion, fDatumUhrzeit = Z::ezfDatumUhrzeit;
        switch (nAnordnung) {
        case 0: return {{1, e1, fDatumUhrzeit}, {2, e1, fDatumUhrzeit}, {3, e1, fDatumUhrzeit}, {4, e1, fDatumUhrzeit}};
        case 1: return {{1, e2, fKeine}, {2, e2, fKeine}};
        case 2: return {{1, e4, fKeine}};
        case 3: return {{1, e2, fKeine}, {2, e1, fDatumUhrzeit}, {3, e1, fDatumUhrzeit}};
        case 4: return {{1, e1, fDatumUhrzeit}, {2, e1, fDatumUhrzeit}, {3, e2, fKeine}};
        case 5: return {{1, e1, fDatumUhrzeit}, {2, e2, fKeine}, {3, e1, fDatumUhrzeit}};
        default: return {};
        }
    }

    TKavTestHost& m_Host;
    int m_nSystem;
};

// --- Record images -----------------------------------------------------------------------------------

// The records of an object in the host's store: its own record and its side records in chain order.
inline std::vector<const TDatenStruktur*> Kette(TKavTestHost& Host, int nSystem, int nHandle)
{
    std::vector<const TDatenStruktur*> lst;
    const TDatenStruktur* p = Host.Finde(nSystem, -1, nHandle);
    while (p != nullptr && lst.size() < 64 && std::find(lst.begin(), lst.end(), p) == lst.end()) {
        lst.push_back(p);
        p = p->Next != 0 ? Host.Finde(nSystem, nHandle, p->Next) : nullptr;
    }
    return lst;
}

// The object's records as text lines without what a rewrite may change: the handles (own, Next) of
// every record, and the side records' Parent and Name (they name the owner's handle).
inline std::vector<std::string> Abbild(TKavTestHost& Host, int nSystem, int nHandle)
{
    std::vector<std::string> lst;
    for (const TDatenStruktur* p : Kette(Host, nSystem, nHandle)) {
        TDatenStruktur d = *p;
        d.Handle = 0;
        d.Next = 0;
        if (d.Typ == NobexKavFkt::ncNebenDatensatz) {
            d.Parent = 0;
            d.Name = "";
        }
        lst.push_back(AnsiToUtf8(d.GetDatensatzString()));
    }
    return lst;
}

// The communication objects and registers of an owner as sorted lines (identifier, type and name;
// register name, size type, and the number unless the device numbered it).
inline std::vector<std::string> ObjekteUndRegister(const TKavTestHost& Host, int nOwner)
{
    std::vector<std::string> lst;
    for (const auto* p : Host.KommObjekteVon(nOwner))
        lst.push_back("objekt " + std::to_string(p->nIdentifier) + " typ " + std::to_string(p->eObjektTyp) + " '" +
                      AnsiToUtf8(p->sName) + "' '" + AnsiToUtf8(p->sFunktionsName) + "'");
    for (const auto* p : Host.RegisterVon(nOwner))
        lst.push_back("register '" + AnsiToUtf8(p->sName) + "' typ " + std::to_string(p->eSizeType) +
                      (p->nFunktionsNr < 1000 ? " nr " + std::to_string(p->nFunktionsNr) : std::string()));
    std::sort(lst.begin(), lst.end());
    return lst;
}

} // namespace KavModulHost
