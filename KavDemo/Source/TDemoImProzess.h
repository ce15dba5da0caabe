// TDemoImProzess: the demo panel in one process - the stand-in's server with the simulated panel
// (in memory) and the main window with its data module on one thread, under a test clock so that
// the target system's pauses cost nothing. The requests are the main window's handlers, called as
// the link's hand-over calls them on the GUI thread. For the benchmarks and the tests of the
// download and reconstruct requests on the simulated panel.
//
// Members are made in this order and go in the reverse one: clock, folder and files, database with
// the panel device, panel, server, data module, main window.
#pragma once

#include "RecDemoOrdner.h"
#include "TDemoBeschreibung.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class TTestClock;

namespace Ets2 {
class TEts2Datenbank;
class TEts2Fortschritt;
class TEts2Server;
struct RecEts2Einstellungen;
} // namespace Ets2
namespace PanelSim {
class TPanelSimBus;
struct RecPanelZustand;
}
namespace KavConfig {
class TDMKav;
class TFormMainKav;
} // namespace KavConfig

namespace KavDemo {

struct RecDemoKosten;

class TDemoImProzess
{
public:
    TDemoImProzess();
    ~TDemoImProzess();
    TDemoImProzess(const TDemoImProzess&) = delete;
    TDemoImProzess& operator=(const TDemoImProzess&) = delete;

    // The requests' answers (nResult).
    int Create();
    int Download(std::uint16_t wMode);
    // The reconstruct request (1700). Mode 0: the panel read out into the folder of Pfad (the image
    // named after the panel's address, "ItRecoCommunicationData.txt" beside it). Mode 2: the device
    // rebuilt from the image Pfad and its blob written.
    int Auslesen(const std::filesystem::path& Pfad) { return Reconstruct(0, Pfad); }
    int Rekonstruieren(const std::filesystem::path& Bild) { return Reconstruct(2, Bild); }
    int Reconstruct(long lMode, const std::filesystem::path& Pfad);
    // The one-parameter change of the demo, through the user script's grid steps on the current
    // device; its blob is written as the close of the editing window writes it.
    void AendereKontrast();
    // A user script (select, set, action) run on the device, made current first; its blob written
    // as AendereKontrast writes it. std::runtime_error naming the script when a line fails.
    void Skript(const std::filesystem::path& Datei);
    // The read-out of a download request run on a copy of a panel as it stood before the request
    // (the in-process panel takes its state): what it costs on the simulated line, the firmware
    // windows' share apart in pFirmware. The read-out sends what the panel's state and the demo's
    // settings decide, so the copy costs what the request's read-out cost. std::runtime_error when
    // the read-out fails. pPruefungen: then what the download's checks after the read-out's
    // disconnect cost on the copy - the wait for the coupler (its probe) that the download's first
    // bootloader operation makes, and its connect's check of mask version and manufacturer - and,
    // given the panel after the request (pNachAnfrage), the watchdog retriggers and the device and
    // memory selections the download made beyond its read-out (one of each before every segment,
    // also one that sends nothing), sent as many times on the copy.
    RecDemoKosten AuslesenAuf(const PanelSim::RecPanelZustand& Panel, RecDemoKosten* pFirmware = nullptr,
                              RecDemoKosten* pPruefungen = nullptr,
                              const PanelSim::RecPanelZustand* pNachAnfrage = nullptr);

    PanelSim::TPanelSimBus& Bus() { return *m_pBus; }
    KavConfig::TFormMainKav& Form() { return *m_pForm; }
    const RecDemoOrdner& Ordner() const { return m_o; }
    std::int32_t Device() const { return m_nDevice; }
    // The device's blob in the project database.
    std::vector<std::uint8_t> Blob() const;
    // The last download description the compiler wrote.
    TDemoBeschreibung Beschreibung() const { return TDemoBeschreibung::AusDatei(m_o.Beschreibung()); }

private:
    std::unique_ptr<TTestClock> m_pUhr;
    RecDemoOrdner m_o;
    std::unique_ptr<Ets2::TEts2Datenbank> m_pDb;
    std::int32_t m_nDevice = 0;
    std::unique_ptr<Ets2::RecEts2Einstellungen> m_pEinstellungen;
    std::unique_ptr<PanelSim::TPanelSimBus> m_pBus;
    std::unique_ptr<Ets2::TEts2Fortschritt> m_pMeter;
    std::unique_ptr<Ets2::TEts2Server> m_pServer;
    std::unique_ptr<KavConfig::TDMKav> m_pDM;
    std::unique_ptr<KavConfig::TFormMainKav> m_pForm;
};

} // namespace KavDemo
