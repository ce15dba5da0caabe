// TTp1Leitung: the TP1 line at 9600 bit/s between the tool's bus interface and the panel: sends a
// telegram of the tool with up to three repetitions, counts and times every transmission and
// every telegram the panel sends back, and advances the panel's clock by the bus time.
//
// A telegram of N octets costs 13 N + 76 bit times (11-bit characters and 2 bit pause per octet,
// 50 bit times of free line before, 15 before the 11-bit acknowledgement). NAK, BUSY or no
// acknowledgement repeats the telegram up to three times at full cost.
#pragma once

#include "RecPanelZustand.h"
#include "RecTelegramm.h"

#include <functional>
#include <string>

namespace PanelSim
{

class TTp1Leitung
{
public:
    static constexpr int nWiederholungen = 3;

    explicit TTp1Leitung(RecPanelZustand& z) : m_z(z) {}

    // The last acknowledgement and what the participant sent back.
    RecEmpfang Senden(ITp1Teilnehmer& teilnehmer, RecTelegramm t);
    // A telegram the panel sends on its own (a repeat, a time-out's T_Disconnect): counted and
    // timed as its answers are.
    void Ausgeben(const RecTelegramm& t);

    // One line per transmission ("-> ..." from the tool, "<- ..." from the panel), when set.
    void SetSpur(std::function<void(const std::string&)> fn) { m_fnSpur = std::move(fn); }
    static std::string Text(const RecTelegramm& t);

private:
    void Zaehlen(const RecTelegramm& t, bool bWiederholung);

    RecPanelZustand& m_z;
    std::function<void(const std::string&)> m_fnSpur;
};

} // namespace PanelSim
