// TPanelGeraet: the simulated panel as a state machine behind ITp1Teilnehmer - its bus coupler
// (memory 0x100-0x1FF, mask, restart, physical address, transport connection) and the bootloader
// of its two processors (command mailbox 0xFFB00, page words 0xFFC00+n, answers 0xFFD00, flash and
// EEPROM of the selected device).
//
// States of the application: running --'A'--> stopped --'B', 'M', watchdog ('C' t s without a
// command), coupler restart--> running. While it runs only '@' 'A' 'B' 'C' 'M' 'N' are served;
// every other command and every memory access is refused. A stopped application serves all; 'E'
// opens a download window [a, a+s) until 'F', 'A', 'B', 'M' or a restart.
//
// Services it does not model (TEnumTp1Dienst::Sonstiger) it answers as a device without them: a
// descriptor read of another type with type 0x3F, a property read with 0 elements, a
// connectionless descriptor read without connection; the rest only with the transport layer's
// T_ACK. A read of more bytes than a standard frame carries answers count 0.
//
// The panel keeps no state of its own: everything lives in the RecPanelZustand it is given, whose
// clock (qwZeitUs) the line advances before each telegram.
#pragma once

#include "RecPanelZustand.h"
#include "RecTelegramm.h"

namespace PanelSim
{

class TPanelGeraet : public ITp1Teilnehmer
{
public:
    // Device-side time of the bootloader's 16-bit sum per byte ('D').
    static constexpr std::uint64_t qwSummeUsProByte = 1;
    // The most bytes one read answers: what a standard frame carries.
    static constexpr std::size_t nMaxSpeicherAntwort = 12, nMaxUserAntwort = 11;

    explicit TPanelGeraet(RecPanelZustand& z) : m_z(z) {}

    RecEmpfang Empfang(const RecTelegramm& t) override;
    // Coupler restart: the connection is dropped, the application restarts.
    void Zuruecksetzen() override;
    // Application restart ('M', watchdog): window closed, selection cleared, application running,
    // firmware id taken again.
    void Neustart();

private:
    bool Adressiert(const RecTelegramm& t) const;
    // The answer to a descriptor read of any type (bTpci 0x00 without connection, 0x40 in one).
    RecTelegramm Deskriptor(const RecTelegramm& anfrage, std::uint8_t bTpci) const;
    // false: refused.
    bool KopplerLesen(std::uint32_t dwAdr, std::size_t n, std::vector<std::uint8_t>& d) const;
    bool KopplerSchreiben(std::uint32_t dwAdr, const std::vector<std::uint8_t>& d);
    bool UserLesen(std::uint32_t dwAdr, std::size_t n, std::vector<std::uint8_t>& d);
    bool UserSchreiben(std::uint32_t dwAdr, const std::vector<std::uint8_t>& d);
    bool Befehl(const std::vector<std::uint8_t>& d);
    void WatchdogPruefen();

    RecPanelZustand& m_z;
};

} // namespace PanelSim
