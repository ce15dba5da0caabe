// TPanelPartner: whose tool holds the panel's one transport connection, across the processes that
// share a panel file (stand-ins with --panel, the TP-UART face). The state file records the partner
// ("PID.N") and the time of its last telegram; while another partner that is alive holds the
// connection and has sent within qwZeitueberschreitungMs, this one's T_Connect and connected
// telegrams are acknowledged and answered by T_Disconnect, and nothing of them reaches the panel
// (its T_Disconnect neither), as a device connected to one partner does.
//
// Order per telegram: Betrifft and Anderer decide whether Besetzt() stands in for the panel; after
// a telegram the panel took, Merken records this partner (or clears a closed connection).
#pragma once

#include "RecPanelZustand.h"
#include "RecTelegramm.h"

#include <string>

namespace PanelSim
{

class TPanelPartner
{
public:
    static constexpr std::uint64_t qwZeitueberschreitungMs = 6000;

    TPanelPartner();
    const std::string& Name() const { return m_sName; }

    // A telegram to the panel that its one connection decides on: T_Connect, T_Disconnect and the
    // connected services.
    static bool Betrifft(const RecTelegramm& t, std::uint16_t wPanel);
    // The panel is connected to another partner that is alive and sent within the time-out (the
    // one clock's milliseconds).
    bool Anderer(const RecPanelZustand& z) const;
    // After a telegram to the panel that it took: this partner recorded with the time, or the
    // partner cleared when the connection is closed.
    void Merken(RecPanelZustand& z) const;
    // Stands in for the panel while another partner holds it.
    ITp1Teilnehmer& Besetzt() { return m_besetzt; }

private:
    class TBesetzt : public ITp1Teilnehmer
    {
    public:
        RecEmpfang Empfang(const RecTelegramm& t) override;
        void Zuruecksetzen() override {}
    };

    std::string m_sName;
    TBesetzt m_besetzt;
};

} // namespace PanelSim
