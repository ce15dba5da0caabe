// TPanelTransport: the panel's transport layer on a real line - the one connection, its partner's
// address and both 4-bit sequence numbers - between the line (through the fault injection) and the
// panel (TPanelGeraet), which knows only whether it is connected.
//
// In process the tool's bus and the panel share one line and nothing else talks on it; behind a
// daemon any address can send anything, so this layer keeps the standard's rules:
//   T_Connect from A          not connected or connected to A: connected to A, both numbers 0;
//                             connected to another: answered by T_Disconnect to A
//   T_Disconnect from A       from the partner: closed; else ignored
//   connected data from A     not connected, or A is not the partner: T_Disconnect to A, not taken;
//                             number expected: taken, T_ACK(n), the expected number advances;
//                             the number before (a repetition): T_ACK(n) again, not taken twice;
//                             any other: T_NAK(n), not taken
//   T_ACK from the partner    for the response sent last: its number advances; any other: closed
//                             with T_Disconnect
//   T_NAK from the partner    for the response sent last: the response again; any other: closed
// A connected response of the panel carries the panel's number; the answers go from the panel's
// address to the sender's. A restart of the panel (A_Restart, a reset) closes the connection.
// Time (Fristen, on the panel's clock): a response without its T_ACK is sent again after
// qwQuittungUs, up to nWiederholungen times, then the connection is closed with T_Disconnect; a
// partner silent for qwZeitueberschreitungUs without a response pending gets T_Disconnect too (the
// standard's connection time-out: a tool that ended without T_Disconnect does not lock out the
// next one).
// The connection's state is not part of the state file: the face's start finds none.
#pragma once

#include "RecPanelZustand.h"
#include "RecTelegramm.h"

#include <optional>
#include <vector>

namespace PanelSim
{

class TPanelTransport : public ITp1Teilnehmer
{
public:
    static constexpr std::uint64_t qwZeitueberschreitungUs = 6000000;
    static constexpr std::uint64_t qwQuittungUs = 3000000;
    static constexpr int nWiederholungen = 3;

    TPanelTransport(ITp1Teilnehmer& innen, RecPanelZustand& z) : m_innen(innen), m_z(z) {}

    RecEmpfang Empfang(const RecTelegramm& t) override;
    void Zuruecksetzen() override;
    // Called by the face when the panel's clock reaches NaechsteFrist (or later): what the layer
    // sends on its own then - the response again, or T_Disconnect to the partner.
    std::vector<RecTelegramm> Fristen();
    // When the layer next sends on its own (the panel's clock); nullopt while not connected.
    std::optional<std::uint64_t> NaechsteFrist() const;

private:
    bool Verbunden() const { return m_bPartner && m_z.bVerbunden; }
    // The link-layer acknowledgement alone, and with one answer of the transport layer.
    static RecEmpfang Quittiert();
    RecEmpfang Nur(TEnumTp1Dienst::TEnum e, const RecTelegramm& an, std::uint8_t bSequenz = 0) const;
    RecTelegramm An(TEnumTp1Dienst::TEnum e, std::uint16_t wZiel, std::uint8_t bSequenz = 0) const;
    void Offen(const RecTelegramm& a);
    void Schliessen();

    ITp1Teilnehmer& m_innen;
    RecPanelZustand& m_z;
    bool m_bPartner = false;
    std::uint16_t m_wPartner = 0;
    std::uint8_t m_bEmpfangen = 0;   // number of the next connected telegram expected
    std::uint8_t m_bSenden = 0;      // number of the panel's next connected response
    std::optional<RecTelegramm> m_offen;   // the response sent last, until its T_ACK
    std::uint64_t m_qwLetzteUs = 0;        // the partner's last telegram (panel clock)
    std::uint64_t m_qwGesendetUs = 0;      // the pending response's last sending (panel clock)
    int m_nWiederholt = 0;                 // how often it was sent again
};

} // namespace PanelSim
