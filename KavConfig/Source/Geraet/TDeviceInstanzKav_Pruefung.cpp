// The panel's checks of its data as a whole, the memory optimisation, and the named memory items of
// every module after a reconstruction.
#include "TDeviceInstanzKav.h"

#include <set>

#include "DetailMessageBox.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCursorHourGlass.h"
#include "TDataBasis.h"
#include "TFormMain.h"
#include "TFunktionBasisKav.h"
#include "TFunktionsContainerKav.h"
#include "TKavRaumbediengeraet.h"
#include "TRegister.h"

namespace KavConfig {

namespace {

// Checks the consistency of a panel's data, reorganises its memory and recreates the named memory
// items of its modules. The structure check runs the base class check and then the line register
// check, and both append to one report string that is shown only when a fault was found. The
// memory optimisation obtains a list of moves from the resource manager and applies it to the
// records. The recreation walks from the device to the panel, the software modules and the
// hardware modules, and stops at the first step that fails. The checks return true for no fault,
// the other two return 1 for success and 0 for failure.
constexpr const char* ncUnit = "TDeviceInstanzKav_Pruefung.cpp";
constexpr int ncTypZeile = 6335;
constexpr int ncTypRaumbediengeraet = 6331;
constexpr int ncTypSoftwareModulOrdner = 6390;
constexpr int ncTypHardwareModulOrdner = 6391;
constexpr int ncTypReglerFunktion = 6342;
constexpr int ncTypVerknuepfungsKontroller = 6346;
constexpr int ncTypTastsensorHardwareModul = 6353;
constexpr int ncHoechsteFunktionsNr = 13;

// Line functions that keep their value in a register below the line: value, switching, blind, the
// two texts, light scene, forced operation, access control.
bool BrauchtRegister(int nFunktion)
{
    // Numbers not listed here, such as 6 or 12, count as needing no register, so a new function
    // that stores a value must be added or its missing register goes unreported.
    switch (nFunktion)
    {
    case 4: case 5: case 7: case 8: case 9: case 10: case 11: case 13: return true;
    default: return false;
    }
}

} // namespace

bool TDeviceInstanzKav::CheckDatenstruktur(AnsiString* pBericht)
{
    LOGFKT("TDeviceInstanzKav::CheckDatenstruktur");
    AnsiString sLokal;
    // A local string stands in when the caller passes null, so the code below can append without
    // testing the pointer. With a caller's string, everything is added to that string.
    AnsiString& sBericht = pBericht != nullptr ? *pBericht : sLokal;
    TCursorHourGlass Sanduhr;
    TFormMain* pMain = GetFormMain();
    bool bFehler = false;
    if (pMain != nullptr)
        pMain->SetStatusBar(7, 1, Ansi("Überprüfen der Datenstrukur..."));
    if (!TDeviceInstanz::CheckDatenstruktur(&sBericht))
        bFehler = true;
    if (pMain != nullptr)
        pMain->SetStatusBar(7, 1, Ansi("Überprüfe Datenkonsistenz..."));
    // Runs even if the base check has failed, so a single report covers both.
    if (!CheckDisplayFunktionRegister(&sBericht))
        bFehler = true;
    if (bFehler)
    {
        sBericht += "\n\n";
        _ShowDetailMessageBox(sBericht, Ansi("Pertano:Datenstruktur überprüfen"),
                              "Physikalische Adresse: " + GetPhysAdr(GetEtsDeviceId()) + "\n" + DetailTextDatenstruktur(),
                              AnsiString(ncUnit), IntToStr(__LINE__), AnsiString("TDeviceInstanzKav::CheckDatenstruktur"),
                              48);
    }
    if (pMain != nullptr)
        pMain->SetStatusBar(7, 0, AnsiString());
    // One meaning for every check: true when no fault was found.
    return !bFehler;
}

// Returns true if each line whose function needs a register has one. A device without any line
// fails at once.
bool TDeviceInstanzKav::CheckDisplayFunktionRegister(AnsiString* pBericht)
{
    LOGFKT("TDeviceInstanzKav::CheckDisplayFunktionRegister");
    AnsiString sLokal;
    AnsiString& sBericht = pBericht != nullptr ? *pBericht : sLokal;
    std::list<TDataBasis*> lstZeilen;
    {
        // The lines and everything below them; the lines are picked from that list.
        std::list<TDataBasis*> lstAlle;
        GetAllPointerFromParentWithDatentyp(ncTypZeile, &lstAlle, GetDevice(), true);
        // If a line with handle 40 is delivered twice, the second insert returns false and the
        // line is checked and reported once.
        std::set<int> setGesehen;  // a line counts once, however many records point to it
        for (TDataBasis* p : lstAlle)
            if (p->GetTyp() == ncTypZeile && setGesehen.insert(p->GetHandle()).second)
                lstZeilen.push_back(p);
    }
    if (lstZeilen.empty())
    {
        sBericht += "Datensatz wurde nicht gefunden.";
        return false;
    }
    AnsiString sEintraege;
    for (TDataBasis* p : lstZeilen)
    {
        auto* pZeile = dynamic_cast<NobexKav::TFunktionsContainerKav*>(p);
        if (pZeile == nullptr)
            continue;
        const int nFunktion = static_cast<int>(pZeile->GetFunktionsNr());
        // Function number 14 or higher brings up a message and the line is skipped. It adds no
        // entry to the report.
        if (nFunktion > ncHoechsteFunktionsNr)
        {
            MessageBox(MainHandle(), "unbekannte Funktionsnr:" + IntToStr(nFunktion),
                       AnsiString("TDeviceInstanzKav::CheckDisplayFunktionRegister"), MB_OK);
            continue;
        }
        if (!BrauchtRegister(nFunktion))
            continue;
        std::list<TDataBasis*> lstRegister;
        // Only the return value counts here: true means a register was found below the line, and
        // the list itself is not read.
        if (GetAllPointerFromParentWithDatentyp(NobexUlvoEts::TRegister::ncTyp, &lstRegister, pZeile, false))
            continue;
        TDataBasis* pParent = FindHandle(pZeile->GetParentHandle());
        // An entry reads parent/line/function. A missing parent or function object leaves its part
        // empty, but the slashes stay.
        sEintraege += "\n" + (pParent != nullptr ? pParent->GetName(true) : AnsiString()) + "/" + pZeile->GetName(true) +
                      "/" + (pZeile->GetFunktionObjekt() != nullptr ? pZeile->GetFunktionObjekt()->GetName(false)
                                                                     : AnsiString());
    }
    if (sEintraege.IsEmpty())
        return true;
    sBericht += Ansi("\n\nFolgende Zeilenfunktionen sind nicht in Ordnung:\n") + sEintraege +
                Ansi("\n\nBitte löschen Sie die Funktionen der aufgelisteten Zeilen und legen die Funktionen neu an.");
    return false;
}

// Returns 1 only after both steps have succeeded. Each failure shows its own message and returns
// 0.
int TDeviceInstanzKav::OptimizeMemory()
{
    LOGFKT("TDeviceInstanzKav::OptimizeMemory");
    TCursorHourGlass Sanduhr;
    const AnsiString sCaption = "TDeviceInstanzKav::OptimizeMemory";
    TRessourcenManager* pManager = GetPointerRessourcenManager();
    if (pManager == nullptr)
    {
        MessageBox(MainHandle(), AnsiString("Fehler beim Erstellen des Resourcenmanagers"), sCaption, MB_OK | MB_ICONSTOP);
        return 0;
    }
    std::list<tagRecModifiedMemoryPos> lstMoves;
    if (!pManager->OptimizeMemory(&lstMoves))
    {
        MessageBox(MainHandle(), AnsiString("Neuorganisation des Speichers fehlgeschlagen"), sCaption, MB_OK | MB_ICONSTOP);
        return 0;
    }
    // The records are touched only once the manager has reported success, because the list of
    // moves is its result.
    if (!ModifyDatensatz(lstMoves))
    {
        MessageBox(MainHandle(), AnsiString("Zuweisen der Speicheradressen fehlgeschlagen"), sCaption, MB_OK | MB_ICONSTOP);
        return 0;
    }
    return 1;
}

// Returns 1 also when there is no device or a module is absent, since nothing has to be created
// then. The first creation that fails ends the run with 0, and later modules are not handled.
int TDeviceInstanzKav::CreateDsRegisterVariablenAndTimerAfterReco()
{
    LOGFKT("TDeviceInstanzKav::CreateDsRegisterVariablenAndTimerAfterReco");
    TDataBasis* pSystem = GetDevice();
    if (pSystem == nullptr)
        return 1;
    // The cast yields null both for a missing panel and for an object of another class, and either
    // way the block is skipped.
    if (auto* pPanel = dynamic_cast<NobexKav::TKavRaumbediengeraet*>(GetPointerFromDatenTyp(pSystem, ncTypRaumbediengeraet)))
    {
        const int n = pPanel->GetHandle();
        if (!CreateRaumbediengeraetRegister(n, pPanel) || !CreateRaumbediengeraetVariablen(n, pPanel) ||
            !CreateRaumbediengeraetTimer(n, pPanel))
            return 0;
    }
    if (TDataBasis* pOrdner = GetPointerFromDatenTyp(pSystem, ncTypSoftwareModulOrdner))
    {
        const std::list<TDataBasis*> lstKinder = GetChildObjects(pOrdner);
        for (TDataBasis* p : lstKinder)
            if (p->GetTyp() == ncTypReglerFunktion &&
                (!CreateReglerVariablen(p->GetHandle(), p) || !CreateReglerTimer(p->GetHandle(), p)))
                return 0;
        // A second pass over the same children, so all controllers have their variables and timers
        // before the first of these objects is handled.
        for (TDataBasis* p : lstKinder)
            if (p->GetTyp() == ncTypVerknuepfungsKontroller && !CreateVerknuepfungsKontrollerVariablen(p->GetHandle(), p))
                return 0;
    }
    if (TDataBasis* pOrdner = GetPointerFromDatenTyp(pSystem, ncTypHardwareModulOrdner))
        for (TDataBasis* p : GetChildObjects(pOrdner))
            if (p->GetTyp() == ncTypTastsensorHardwareModul &&
                (!CreateTastsensorRegister(p->GetHandle(), p) || !CreateTastsensorVariablen(p->GetHandle(), p) ||
                 !CreateTastsensorTimer(p->GetHandle(), p)))
                return 0;
    return 1;
}

} // namespace KavConfig
