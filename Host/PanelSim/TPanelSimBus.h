// TPanelSimBus: the stand-in's bus access to one simulated panel on a simulated TP1 line - the
// TEts2BusInterface that TEts2Server calls for the program's Eib... requests.
//
// Each call: (file) lock and reload the state file when another process changed it, advance the
// panel's clock by the one clock's time since the last call, count the call by its kind, turn it
// into telegrams (TTp1Zugang, the tool's side) on the line (TTp1Leitung) to the panel (TPanelGeraet)
// through the fault injection (TPanelFehlerInjektion), and save the state (temporary file, rename).
// A state file that has become malformed is left as it is: the call answers as a missing bus
// interface does and the log sink names the line.
//
// As the tool's bus interface (ITp1Schnittstelle) the simulated line hands back what the panel
// answers at once: Empfangen takes it from a queue, in order, and never waits. It numbers the
// panel's connected telegrams as a device's transport layer does (T_ACK with the number it
// acknowledges, responses with the panel's own counter from T_Connect on).
#pragma once

#include "AnsiString.h"
#include "RecPanelZustand.h"
#include "TEts2BusInterface.h"
#include "TPanelDatei.h"
#include "TPanelFehlerInjektion.h"
#include "TPanelGeraet.h"
#include "TPanelPartner.h"
#include "TTp1Leitung.h"
#include "TTp1Zugang.h"

#include <deque>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace PanelSim
{

class TPanelSimBus : public Ets2::TEts2BusInterface, private ITp1Schnittstelle
{
public:
    static constexpr std::int16_t nLibLeitungWeg = TTp1Zugang::nLibLeitungWeg;
    static constexpr std::int16_t nLibUnquittiert = TTp1Zugang::nLibUnquittiert;
    static constexpr std::int16_t nLibBesetzt = TTp1Zugang::nLibBesetzt;
    static constexpr std::int16_t nLibAbgelehnt = TTp1Zugang::nLibAbgelehnt;
    static constexpr std::int16_t nTreiberKeineVerbindung = TTp1Zugang::nTreiberKeineVerbindung;
    static constexpr std::int16_t nTreiberSchreibfehler = TTp1Zugang::nTreiberSchreibfehler;
    static constexpr std::int16_t nTreiberKeinProgMode = TTp1Zugang::nTreiberKeinProgMode;
    static constexpr std::int16_t nTreiberLeitungWeg = TTp1Zugang::nTreiberLeitungWeg;
    static constexpr std::int16_t nTreiberHersteller = TTp1Zugang::nTreiberHersteller;
    static constexpr std::int16_t nTreiberVergleich = TTp1Zugang::nTreiberVergleich;

    // The panel kept in sDatei (loaded now; EPanelSim when it cannot be read or is malformed).
    // bModulHersteller: the manufacturer code of the module ETS2 has for the device.
    TPanelSimBus(const TNativePath& sDatei, std::uint8_t bModulHersteller);
    // A panel in memory only.
    TPanelSimBus(RecPanelZustand zustand, std::uint8_t bModulHersteller);

    // The call kinds that are counted and can trigger a fault: the library and driver calls by name,
    // a command write by its letter ("@" ... "O"), a procedure by what it writes ("Seite",
    // "Koppler").
    static const std::vector<std::string>& Aufrufarten();
    // The first three characters of a module name as a decimal number, low 8 bits (317 -> 0x3D).
    static std::uint8_t HerstellerAusModul(const std::string& sModul);
    // Creates a new panel file (EPanelSim when it exists or cannot be written).
    static void NeuesPanel(const TNativePath& sDatei, std::uint8_t bHersteller, std::uint16_t wPhysAddr);

    // The state as it stands in the file (or memory).
    RecPanelZustand GetZustand();
    // Changes the state and saves it; EPanelSim when the file is malformed or the change cannot
    // be saved (a full disk), and then nothing is changed.
    void Aendern(const std::function<void(RecPanelZustand&)>& fn);
    // EPanelSim when sAusloeser is neither "telegram" nor a call kind, or k is 0.
    static void FehlerPruefen(const std::string& sAusloeser, std::uint64_t k);
    // Arms a fault at the k-th (k >= 1, counted from now) telegram or call of sAusloeser.
    void FehlerSetzen(TEnumFehlerArt::TEnum eArt, const std::string& sAusloeser, std::uint64_t k, bool bImmer);

    void SetLogSink(std::function<void(const AnsiString&)> fn) { m_fnLog = std::move(fn); }
    // A line per telegram on the bus ("-> ..." from the tool, "<- ..." from the panel).
    void SetSpur(std::function<void(const std::string&)> fn) { m_leitung.SetSpur(std::move(fn)); }

    std::int16_t StartComm() override;
    std::int16_t StopComm() override;
    std::int16_t SetAddress(std::uint16_t wFirst, std::uint16_t wPhysAdr) override;
    std::int16_t GetRomMask(std::uint16_t& wMask) override;
    std::int16_t ResetBcu(std::uint16_t wPhysAdr) override;
    std::int16_t ReadMemBlock(std::uint16_t wStart, std::uint16_t wEnd, std::vector<std::uint8_t>& data) override;
    std::int16_t WriteMemBlock(std::uint16_t wStart, std::uint16_t wEnd, const std::vector<std::uint8_t>& data,
                               const std::vector<std::uint8_t>& mask) override;
    std::int16_t ReadUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, std::vector<std::uint8_t>& data) override;
    std::int16_t WriteUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, const std::vector<std::uint8_t>& data,
                                   const std::vector<std::uint8_t>& mask) override;
    std::int16_t ExecuteProcedure(std::uint16_t wWindow, std::uint16_t wPhysAdr, bool bLocal,
                                  const std::vector<std::uint8_t>& procedure,
                                  const std::vector<Ets2::RecEts2Segment>& segments) override;
    std::int16_t DbDoDownload2(std::uint16_t wWindow, std::int32_t nDeviceId, std::uint16_t wNewPhysAdr,
                               std::uint16_t wOldPhysAdr, const std::array<std::uint8_t, 12>& programming,
                               std::uint16_t wMode) override;

private:
    struct RecDateiStand
    {
        unsigned long long nGeraet = 0, nInode = 0, nGroesse = 0;
        long long nZeitNs = 0;
        bool operator==(const RecDateiStand&) const = default;
    };

    template <class F>
    std::int16_t Aufruf(const std::string& sArt, std::int16_t nOhneLeitung, F fn);
    bool Abgleichen();
    // false: the file could not be written (said once for a run of failures).
    bool Sichern();
    RecDateiStand Stand() const;

    // ITp1Schnittstelle: the simulated line.
    RecEmpfang Senden(const RecTelegramm& t) override;
    std::optional<RecTelegramm> Empfangen(std::uint32_t nMs) override;

    TNativePath m_sDatei;                 // empty: memory only
    std::uint8_t m_bModulHersteller;
    RecPanelZustand m_z;
    TPanelGeraet m_geraet{m_z};
    TPanelFehlerInjektion m_fehler{m_geraet, m_z};
    TTp1Leitung m_leitung{m_z};
    RecDateiStand m_stand;
    TPanelDatei::RecTextCache m_cache;
    bool m_bSichernGescheitert = false;   // the last save failed: the next failure is not reported again
    std::mutex m_mutex;
    std::function<void(const AnsiString&)> m_fnLog;

    TTp1Zugang m_zugang{*this, m_bModulHersteller};
    std::deque<RecTelegramm> m_eingang;   // the panel's answers, not yet taken
    std::uint8_t m_bPanelSeq = 0;         // number of the panel's next connected telegram
    bool m_bUhr = false;
    std::uint64_t m_qwUhrMs = 0;

    // The call under way.
    std::string m_sArt;
    TPanelPartner m_partner;              // this bus as the panel's partner
    std::uint64_t m_nArt = 0;
};

} // namespace PanelSim
