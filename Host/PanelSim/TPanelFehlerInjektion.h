// TPanelFehlerInjektion: armed faults around a participant of the line; the panel itself knows
// nothing of them.
//
// A fault is due when its counter reaches k: the line's telegram number (trigger "telegram") or
// the count of calls of one kind (trigger a call kind). A telegram fault hits one transmission of
// the tool (once) or every later one (always); a call fault hits every transmission of that call
// (once) or of every later call of the kind (always). What a hit does:
//   timeout   no acknowledgement, the panel does not see the telegram
//   busy      BUSY acknowledgement, not taken
//   corrupt   NAK, not taken
//   linklost  the bus interface loses the line: nothing goes out
//   reset     the telegram is taken and answered, then the coupler restarts (a call fault: after
//             the first telegram of the call)
//   badsum    the checksum the panel answers is off by one: the page word read back at 0xFFC00+n,
//             or the answer at 0xFFD00 of the 'D' that was hit (when it comes; an echo AA 44 is
//             passed on unchanged)
// The faults and their state live in the panel's RecPanelZustand, so they persist in its file.
#pragma once

#include "RecPanelZustand.h"
#include "RecTelegramm.h"

namespace PanelSim
{

class TPanelFehlerInjektion : public ITp1Teilnehmer
{
public:
    TPanelFehlerInjektion(ITp1Teilnehmer& innen, RecPanelZustand& z) : m_innen(innen), m_z(z) {}

    RecEmpfang Empfang(const RecTelegramm& t) override;
    void Zuruecksetzen() override { m_innen.Zuruecksetzen(); }

private:
    bool Trifft(RecFehler& f, const RecTelegramm& t) const;
    static bool IstSummenAntwort(const RecTelegramm& antwort);

    ITp1Teilnehmer& m_innen;
    RecPanelZustand& m_z;
};

} // namespace PanelSim
