// TPanelTpuart: the simulated panel behind a TP-UART transceiver - the serial protocol a KNX daemon
// speaks to the transceiver (knxd's "tpuart" driver) on one side, the panel on its TP1 line on the
// other, with the state file, fault injection and counters of the panel in process.
//
// Bytes from the host:
//   0x01             reset request        -> 0x03 reset indication
//   0x02             state request        -> 0x07 state indication (no error)
//   0x10..0x17       acknowledge information for a frame we passed up: taken, not needed
//   0x28 hi lo       set address: taken (the panel's address is its own)
//   0x80 | i, b      octet i of a frame (U_L_DataStart i = 0, U_L_DataContinue)
//   0x40 | i, b      last octet i (the checksum) of the frame (U_L_DataEnd): the frame goes out
//   anything else    ignored, as the transceiver ignores services it does not know
// A frame that went out: the line (TTp1Leitung) carries it to the panel through the fault
// injection and the transport layer (TPanelTransport), with the repetitions of a frame nobody
// acknowledged; then 0x8B (L_Data.con positive: acknowledged) or 0x0B (negative), then the frames
// the panel sent back, octet by octet, as the transceiver passes up what it receives. A frame the
// codec refuses (bad checksum, wrong length, a poll frame) is answered 0x0B and reaches neither
// the panel nor its counters; its reason goes to the log. Services the panel does not model reach
// it whole and are answered as a device without them answers (TPanelGeraet). Between frames the
// transport layer's times run (Faellig): a response repeated for want of its T_ACK, T_Disconnect
// at a time-out. While another process's tool holds the panel's connection (TPanelPartner), this
// face's tools meet T_Disconnect.
//
// With bus timing every frame takes its time on a 9600 bit/s line (13 bit times per octet, 76 of
// gap and acknowledgement): the confirmation comes when the frame and its repetitions are through,
// each answer when its own frame is. Without, everything answers at once.
//
// The state file: loaded when the face starts; before a frame it is read again when another process
// changed it. From the first frame on the face holds the file's lock (<file>.lock), so that what
// it has not saved yet cannot be overwritten; it saves and lets go when the connection closes
// (T_Disconnect, after it is counted and before it is confirmed, so that a tool that has seen the
// confirmation finds the file saved), on Leerlauf and on Beenden.
#pragma once

#include "RecPanelZustand.h"
#include "TPanelDatei.h"
#include "TPanelFehlerInjektion.h"
#include "TPanelGeraet.h"
#include "TPanelPartner.h"
#include "TPanelSperre.h"
#include "TPanelTransport.h"
#include "TTp1Leitung.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace PanelSim
{

class TPanelTpuart
{
public:
    static constexpr std::uint8_t bResetInd = 0x03, bStatusInd = 0x07, bConPositiv = 0x8B, bConNegativ = 0x0B;

    // The panel kept in sDatei (EPanelSim when it cannot be read, or another face serves it);
    // empty: a panel in memory (the state z).
    TPanelTpuart(const TNativePath& sDatei, bool bBusTiming, RecPanelZustand z = {});
    ~TPanelTpuart();
    TPanelTpuart(const TPanelTpuart&) = delete;
    TPanelTpuart& operator=(const TPanelTpuart&) = delete;

    // Bytes the host wrote, at time qwJetztUs (of any steady clock).
    void Empfangen(std::span<const std::uint8_t> ab, std::uint64_t qwJetztUs);
    // The bytes due for the host by qwJetztUs, with what the panel's transport layer sends on its
    // own by then (a response sent again for want of its T_ACK, T_Disconnect at a time-out).
    std::vector<std::uint8_t> Faellig(std::uint64_t qwJetztUs);
    // When the next bytes are due, the transport layer's next time included (none: nullopt).
    std::optional<std::uint64_t> NaechsteFaelligkeit() const;
    // The line is idle: the state goes into the file and the lock is let go.
    void Leerlauf();

    // The state as the face holds it.
    const RecPanelZustand& Zustand() const { return m_z; }
    // Every refusal and failure, one line each, when set.
    void SetLog(std::function<void(const std::string&)> fn) { m_fnLog = std::move(fn); }
    // One line per frame on the line ("-> ..." from the tool, "<- ..." from the panel), per
    // reset ("reset") and state request ("state") of the host, and with bus timing before a frame
    // that found the line idle ("idle US", the microseconds it stood idle), when set.
    void SetSpur(std::function<void(const std::string&)> fn);

private:
    void Byte(std::uint8_t b, std::uint64_t qwJetztUs);
    void Rahmen(std::uint64_t qwJetztUs);
    // The panel's clock advanced to qwJetztUs (from the first frame on), and what the transport
    // layer's times send then.
    void Uhr(std::uint64_t qwJetztUs);
    void UhrStellen(std::uint64_t qwJetztUs);
    void Raus(std::vector<std::uint8_t> ab, std::uint64_t qwBitzeiten, std::uint64_t qwJetztUs);
    bool Abgleichen();
    // The state into the file when it changed, then the lock given back; false: it could not be
    // written (the panel is then without power, m_bOhneStrom).
    bool Sichern();
    bool Speichern();

    TNativePath m_sDatei;
    bool m_bBusTiming;
    RecPanelZustand m_z;
    TPanelGeraet m_geraet{m_z};
    TPanelTransport m_transport{m_geraet, m_z};
    TPanelFehlerInjektion m_fehler{m_transport, m_z};
    TTp1Leitung m_leitung{m_z};
    TPanelPartner m_partner;
    TPanelDatei::RecTextCache m_cache;
    std::function<void(const std::string&)> m_fnLog, m_fnSpur;

    // The state file.
    TPanelSperre m_sperre;
    bool m_bGeaendert = false;
    bool m_bOhneStrom = false;   // the file could not be written: no frame is answered until it can
    long long m_nDateiZeitNs = -1;
    unsigned long long m_nDateiInode = 0;

    // Input from the host.
    std::vector<std::uint8_t> m_rahmen;   // the frame's octets so far
    int m_nErwartet = -1;                 // an octet of the frame follows at this index (-1: none)
    bool m_bEnde = false;                 // the octet that follows ends the frame
    int m_nUeberspringen = 0;             // octets of a set-address to pass over

    // Output to the host.
    struct RecAusgabe
    {
        std::uint64_t qwFaelligUs;
        std::vector<std::uint8_t> ab;
    };
    std::deque<RecAusgabe> m_ausgabe;
    std::uint64_t m_qwLinieFreiUs = 0;    // bus timing: the line is busy until then
    std::uint64_t m_qwLetzterUs = 0;      // the last frame's time, for the panel's clock
    bool m_bUhr = false;
};

} // namespace PanelSim
