// TReglerTestModul: one controller module in the module test host, made as the module editing host
// makes a new one, with the controller module's answers to the codes 42, 44, 57 and 58 added to the
// test host (which answers them with 1 and does nothing), and helpers for records and the grid.
//
// The controller function hangs below a folder handle that names no object; its three children below
// it. The host owns the four objects; the pointers stay valid for the fixture's life.
#pragma once

#include <functional>
#include <vector>

#include "ModulGridBedienung.h"
#include "NobexHostMessages.h"
#include "TDatenStruktur.h"
#include "TDrawGridSE.h"
#include "TModulTestHost.h"
#include "TReglerFunktion.h"
#include "TReglerFunktionalitaet.h"
#include "TReglerSollwerte.h"
#include "TReglerStellgroessenStatusAusgabe.h"

namespace RtrTest {

using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;
using NobexModulRtr::TReglerFunktion;
using NobexModulRtr::TReglerFunktionalitaet;
using NobexModulRtr::TReglerSollwerte;
using NobexModulRtr::TReglerStellgroessenStatusAusgabe;

class TReglerTestModul
{
public:
    static constexpr int ncSystem = 1;
    static constexpr int ncOrdner = 0x7000; // the software folder above the controller function

    TReglerTestModul();

    ModulTestHost::TModulTestHost Host;
    TReglerFunktion* Regler = nullptr;
    TReglerSollwerte* Sollwerte = nullptr;
    TReglerFunktionalitaet* Funktionalitaet = nullptr;
    TReglerStellgroessenStatusAusgabe* Ausgabe = nullptr;

    // A new module as the panel's host creates it: each object constructed with handle 0 and the
    // host's position id (controller 3; set points 1, functionality 2, outputs 3), its record written,
    // registered, CreateObjects; the output also switches its heating message on and writes its record
    // again. Requests and messages logged so far are cleared.
    void Erzeuge();

    // The object's own record in the host's store (null when there is none).
    TDatenStruktur* Datensatz(const TDataBasis& Objekt);
    // The records that the record's Next chain names, in chain order.
    std::vector<TDatenStruktur*> Kette(const TDatenStruktur& Datensatz);
    // The records of Typ 2 below an owner, in store order.
    std::vector<TDatenStruktur*> Nebendatensaetze(int nOwner);

    // Changes the stored records of an object and reads them in again (InitFromDB); the objects of
    // the device are not touched. For the controller function fnAendern gets the main record and its
    // three side records, for the others the main record and, for the set points, the side record.
    void SetzeRegler(const std::function<void(TDatenStruktur&, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&)>& fn);
    void Setze(TDataBasis& Objekt, const std::function<void(TDatenStruktur&)>& fn);
    void SetzeSollwerte(const std::function<void(TDatenStruktur&, TDatenStruktur&)>& fn);

    // The variant that the object's communication objects of a DON number have (0 none, -1 mixed).
    int Variante(const TDataBasis& Objekt, int nDon) const;

    // Runs the posted messages and answers the posted ones among WM_USER_ABGLEICHFORMVERW,
    // WM_USER_AKTUALISIEREANSICHT, WM_USER_AKTUALISIEREANDERE and WM_USER_SETACTIVECELL, in order.
    std::vector<UINT> Refreshs();
    // Forgets the logged messages and requests.
    void Vergiss();
};

// Reading and user input of the grid, shared by the module tests.
using ModulTestHost::RowIds;
using ModulTestHost::Tippe;
using ModulTestHost::Waehle;
using ModulTestHost::Wertzelle;
using ModulTestHost::Zeile;

} // namespace RtrTest
