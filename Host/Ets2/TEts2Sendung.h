// TEts2Sendung: one request of "kav-ets2 send", from its check to what is said once its program has
// ended.
//
// Order (the command line's send), each step after the one before:
//   Pruefen   the request checked: its devices exist, the user script can be read, an import's file
//             can be laid into the work folder
//   Sperren   a device that another request has open refused at once, the program folder held
//             (another send's program start and an earlier program waited for), the devices
//             locked, the target's state kept (a request that is one unit), the import's copy laid
//             down, the request's transaction begun, the tool's part done
//   Starten   the program started and connected
//   Fragen    the request sent and answered or given up; an answer 1 keeps what the request changed
//   Beenden   the program stopped and ended; what is said of how the request ended
// Starten and Fragen answer the exit code where the sequence ends early (the program did not
// connect, send was stopped), and nothing else after them is called. Whatever step ended it (an
// exception too), the destructor comes after the program has ended: it puts the target back unless
// its answer was kept, removes the program's runtime folder, gives the locks and the program folder
// back.
#pragma once

#include "Process.h"
#include "TEts2Datenbank.h"
#include "WinTypes.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ets2
{

class TEts2BusSchalter;
class TEts2GeraeteSperre;
class TEts2Server;
struct RecEts2Einstellungen;
class TAnfrageLaeuft;
class TGeraetZuruecksetzen;
class TLaufzeitordner;
class TProgrammStart;

// A request as the link sends it, and what it does to the devices it names.
struct RecEts2Anfrage
{
    unsigned int nFkt = 0;       // 0: the stop message
    std::vector<std::uint8_t> block;
    std::vector<std::int32_t> vDevices; // devices the request names; each must exist
    // What the request changes of its target (vDevices.front()) is one unit, kept only when the
    // program answers 1, else put back.
    bool bEinheit = false;
    // The unit is an edit, which lasts as long as its user edits: no transaction is held for it (other
    // devices stay free meanwhile); the target's saved state, kept in its lock, puts it back.
    bool bBearbeitung = false;
};

// What send was told besides the request (paths of this machine, UTF-8).
struct RecEts2SendOptionen
{
    std::string sAnfrage;                   // the request as typed: "edit", "import", ...
    std::string sProgramm;                  // --program
    std::optional<std::string> sEntpacken;  // --unpack FILE (an import)
    std::int32_t nFormer = 1;               // --former-id
    DWORD dwAntwortMs = 120000;             // --timeout-ms: how long the answer is waited for
    DWORD dwVerbindenMs = 30000;            // --connect-timeout-ms: how long its connect is waited for
};

class TEts2Sendung
{
public:
    TEts2Sendung(TEts2Datenbank& db, const RecEts2Einstellungen& settings, TEts2Server& server, TEts2BusSchalter& bus,
                 RecEts2Anfrage anfrage, RecEts2SendOptionen optionen, std::ostream& out, std::ostream& err);
    ~TEts2Sendung();
    TEts2Sendung(const TEts2Sendung&) = delete;
    TEts2Sendung& operator=(const TEts2Sendung&) = delete;

    // Refusals throw std::exception naming what is wrong: Pruefen's before anything is locked or
    // started, Sperren's once locks are taken (the destructor then puts back and gives back).
    void Pruefen();
    void Sperren();
    // The exit code when the sequence ends here.
    std::optional<int> Starten();
    std::optional<int> Fragen();
    // The exit code.
    int Beenden();

    // A device put back by the state kept in a gone holder's lock (a stand-in killed in the middle
    // of an edit): said when that edit's program keeps the device as not closed.
    static void SageOffenNachVerwaist(std::ostream& err, const RecGeraetSperre& r);
    // Removes the runtime folders of programs of sends that were killed, once those programs have
    // ended too (a send that ends removes its program's own).
    static void RaeumeVerwaisteLaufzeitordnerWeg();

private:
    // The import's refusals name --unpack.
    void Entpacken(const std::function<void()>& fn) const;
    bool Entpackt() const;
    // Whether the request edits in the program's editing window.
    bool Fenster() const;
    // The device the request is on; 0 for none.
    std::int32_t Ziel() const;
    // Said once the program has ended, for a target that the program keeps as not closed.
    void SageOffen(const std::string& sWie) const;
    void SageOffenNachStopp() const;
    void SageNull() const;
    void SageUnbeantwortet() const;
    void SageKopie() const;
    void SageAbgelehnt() const;
    void SageAusgang() const;
    // After SIGINT / SIGTERM: the program ended (killed after the grace period), fnBeendet said.
    int Gestoppt(void (TEts2Sendung::*fnBeendet)() const = nullptr);

    TEts2Datenbank& m_db;
    const RecEts2Einstellungen& m_settings;
    TEts2Server& m_server;
    TEts2BusSchalter& m_bus;
    const RecEts2Anfrage m_anfrage;
    const RecEts2SendOptionen m_optionen;
    std::ostream& m_out;
    std::ostream& m_err;
    std::string m_sProgrammOrdner;

    // Given up in the reverse order: the request's flag on the program folder, the program (ended by
    // then), its runtime folder, the request's transaction (rolled back unless kept), the target's
    // put-back, the locks, the program folder.
    std::unique_ptr<TProgrammStart> m_pStart;
    std::unique_ptr<TEts2GeraeteSperre> m_pSperre;
    std::unique_ptr<TGeraetZuruecksetzen> m_pZiel;
    std::string m_sKopie;
    std::optional<TEts2Datenbank::TAenderung> m_Aenderung;
    std::unique_ptr<TLaufzeitordner> m_pLaufzeit;
    TProcess m_programm;
    std::unique_ptr<TAnfrageLaeuft> m_pLaeuft;

    int m_nExit = 0;
    int m_nRc = 0;
    bool m_bNull = false;
    bool m_bUnbeantwortet = false;
    bool m_bZeitUm = false;
    bool m_bVollendet = false;
    int m_nFehlerVorher = 0;
};

} // namespace Ets2
