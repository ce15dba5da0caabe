// TDemoAblauf: the demo - a panel created, compiled and downloaded through the real programs, then
// changed by a user script and downloaded again as a difference download, with the summary.
//
// Order: setup (kav-ets2 init, an area, a line, the panel device with parameter 61 = 4, the
// simulated panel, the synthetic files) -> step 1 create (1100) -> step 2 download (1501, mode 2) ->
// step 3 edit (1201) with a user script: select "Display", set "Kontrast", ABeenden -> step 4
// download (mode 2) -> step 5 read-out (1700, mode 0) into FOLDER/readout -> step 6 reconstruction
// (1700, mode 2) from that file, its records matched against those before step 5 -> step 7 download
// (1501, mode 2) of the rebuilt device, its blocks step 4's but for the memory the import re-packed
// -> step 8 export (1102) -> step 9 copy (1605). Each step is one "kav-ets2 send", which starts KavConfig
// as its child and must print "result 1"; after each download the simulated panel's memory must equal
// the compiled images, after the read-out every section of the read-out file the panel's memory of its
// window.
// The first failure ends the run naming its step.
#pragma once

#include "RecDemoOrdner.h"
#include "TDemoBeschreibung.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

namespace KavDemo {

struct RecDemoOptionen
{
    std::filesystem::path Ordner;       // empty: a new temporary folder, removed after success
    std::filesystem::path Programme;    // the folder of kav-ets2 and KavConfig
    // A fault armed in the simulated panel before step 4 ("KIND TRIGGER K once|always" as
    // "kav-ets2 panel fault" takes it); empty: none.
    std::string sFehlerSchritt4;
    // The same before step 5 (the read-out).
    std::string sFehlerSchritt5;
    // The bus of the requests ("knxnetip://HOST:PORT"): the programs reach the panel through it
    // instead of through --panel FILE; empty: the simulated panel in the stand-in's process.
    std::string sBus;
    // Called after the set-up (sSchritt "setup", bNachher true) and before and after every request:
    // what serves the panel on that bus (the knxd road) starts, waits and checks there.
    std::function<void(const std::string& sSchritt, bool bNachher)> fnSchritt;
};

// What a download cost on the simulated line (counter differences).
struct RecDemoKosten
{
    std::uint64_t nTelegramme = 0;
    std::uint64_t nOktette = 0;
    std::uint64_t nBitzeiten = 0;
    std::uint64_t nFenster = 0;          // download windows opened ('E')
    std::uint64_t BuszeitUs() const { return nBitzeiten * 625 / 6; }

    // The counters' difference between two states of the panel: the firmware windows' share
    // apart (in Firmware), the rest here.
    static RecDemoKosten Zwischen(const PanelSim::RecPanelZustand& Vorher, const PanelSim::RecPanelZustand& Nachher,
                                  RecDemoKosten* pFirmware = nullptr);
};

class TDemoAblauf
{
public:
    static constexpr const char* pszDisplayTyp = "6332";
    static constexpr const char* pszKontrastNeu = "Hoch";

    // Runs the demo; the exit code (0 only when every step succeeded).
    static int Lauf(const RecDemoOptionen& Optionen, std::ostream& out, std::ostream& err);

    // The user script of step 3.
    static std::string EditSkript();
    // The summary's number formats: "41,216", "48.3 s".
    static std::string Tausender(std::uint64_t n);
    static std::string Sekunden(std::uint64_t nUs);
    // "NAME: 163 telegrams, 3.8 s bus time, 1,822 bytes": a line of the summary's costs.
    static std::string Kostenzeile(const std::string& sName, const RecDemoKosten& k);
    // The summary lines after both downloads; each download's own read-out (firmware apart) is
    // shown on its own as well, then the read-out of step 5 when one is given. pPruefungen: the
    // difference download's required checks (after reconnecting; the watchdog and the selections
    // before each segment), shown on their own line and left out of the ratio to the floor with its
    // read-out.
    static std::string Zusammenfassung(const TDemoBeschreibung& Erste, const TDemoBeschreibung& Zweite,
                                       const RecDemoKosten& Firmware, const RecDemoKosten& Voll,
                                       const RecDemoKosten& Differenz, std::uint16_t wFirmware,
                                       const RecDemoKosten& AuslesenVoll, const RecDemoKosten& AuslesenDifferenz,
                                       const RecDemoKosten* pAuslesung = nullptr,
                                       const RecDemoKosten* pPruefungen = nullptr);
};

} // namespace KavDemo
