// TPanelSperre: the lock file beside a panel's state file (<file>.lock), which every process that
// reads or writes the panel holds exclusively (flock) for one call, so that they take turns.
//
// Order: construct (opens the lock file, creating it when needed) -> Sperren / Entsperren as often
// as needed -> destruction (lets go and closes). Verwerfen removes a lock file that this object
// created, for a panel that turned out missing or unreadable, so that a failed call leaves nothing
// behind. Beanspruchen claims the panel for the object's whole life (the TP-UART face): a second
// face on the same file is refused, while the calls of other processes go on taking turns.
#pragma once

#include "TNativePath.h"

#include <functional>
#include <string>

namespace PanelSim
{

class TPanelSperre
{
public:
    // sDatei: the state file; empty: a panel in memory (every operation does nothing). A lock
    // file that cannot be opened leaves the object without lock (Fehler() says why).
    explicit TPanelSperre(const TNativePath& sDatei);
    ~TPanelSperre();
    TPanelSperre(const TPanelSperre&) = delete;
    TPanelSperre& operator=(const TPanelSperre&) = delete;

    // fnWarten is called once, before the wait, when another process holds the lock.
    void Sperren(const std::function<void()>& fnWarten = {});
    void Entsperren();
    bool Gesperrt() const { return m_bGesperrt; }
    // Why the lock file could not be opened; empty when it is open (or there is none to open).
    const std::string& Fehler() const { return m_sFehler; }
    // Removes the lock file when this object created it (and closes it).
    void Verwerfen();
    // Claims the panel for this process until destruction; EPanelSim when another process holds
    // the claim.
    void Beanspruchen();

private:
    std::string m_sPfad;
    std::string m_sFehler;
    int m_fd = -1;
    bool m_bGesperrt = false;
    bool m_bErzeugt = false;
};

} // namespace PanelSim
