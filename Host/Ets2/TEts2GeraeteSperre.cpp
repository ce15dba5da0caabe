#include "TEts2GeraeteSperre.h"

#include "EEts2Fehler.h"
#include "TEts2ProjektImport.h"
#include "TEts2Server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

namespace Ets2
{

namespace
{

// A process as /proc/PID/stat shows it: its state (field 3: 'R', 'S', ..., 'Z' for one that has
// ended and waits for its parent to reap it) and its start time in clock ticks after boot (field 22).
struct RecProzess
{
    char cZustand = 0;
    std::int64_t nStart = 0;
};

// None when the process does not exist.
std::optional<RecProzess> Prozess(std::int64_t nPid)
{
    std::ifstream in("/proc/" + std::to_string(nPid) + "/stat");
    std::string s;
    if (!std::getline(in, s))
        return std::nullopt;
    // The command name (field 2) stands in parentheses and may hold blanks and parentheses.
    const std::size_t nZu = s.rfind(')');
    if (nZu == std::string::npos)
        return std::nullopt;
    std::istringstream felder(s.substr(nZu + 1));
    RecProzess p;
    std::string sFeld;
    for (int i = 3; i <= 22 && felder >> sFeld; ++i)
        if (i == 3)
            p.cZustand = sFeld.empty() ? char(0) : sFeld.front();
        else if (i == 22)
        {
            p.nStart = std::stoll(sFeld);
            return p;
        }
    return std::nullopt;
}

AnsiString HostName()
{
    char a[256] = {};
    if (::gethostname(a, sizeof a - 1) != 0)
        return AnsiString();
    return Utf8ToAnsi(a);
}

std::string Inhaber(const RecGeraetSperre& r)
{
    return "kav-ets2 (pid " + std::to_string(r.nPid) + (r.sHost.IsEmpty() ? std::string() : " on " + AnsiToUtf8(r.sHost))
           + ", '" + AnsiToUtf8(r.sAnfrage) + "'"
           + (r.sOrdner.IsEmpty() ? std::string() : " with the work folder '" + AnsiToUtf8(r.sOrdner) + "'") + ")";
}

// A pending put-back that cannot be done because nothing can be written (sWarum, UTF-8, says why).
void SageNichtZurueck(std::ostream& err, const RecGeraetSperre& r, const std::string& sWarum)
{
    const std::string sAnfrage = AnsiToUtf8(r.sAnfrage);
    err << "kav-ets2: device " << r.nDeviceId << " could not be put back as it was before the '" << sAnfrage
        << "' of " << Inhaber(r) << ": " << sWarum << "; "
        << (TEts2GeraeteSperre::Bearbeitung(r) ? std::string("the edit was not saved")
                                               : "the '" + sAnfrage + "' was not kept")
        << ", and the device is put back as it was when the project can be written\n";
}

// The word a holder leaves when its request ended without its put-back and without giving its locks
// back (TEts2GeraeteSperre.h).
std::string AufgabeMarke(std::int64_t nPid, std::int64_t nStart)
{
    return TEts2Server::DefaultSocketFolder() + "/kav-ets2-" + std::to_string(nPid) + "-" + std::to_string(nStart)
           + ".given-up";
}

bool HatAufgegeben(const RecGeraetSperre& r)
{
    struct stat st{};
    return ::lstat(AufgabeMarke(r.nPid, r.nStart).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// The refusal of a device that the live holder r has open.
EEts2GeraetBelegt BelegtDurch(const RecGeraetSperre& r)
{
    return EEts2GeraetBelegt("device " + std::to_string(r.nDeviceId) + " is open in another program: " + Inhaber(r)
                             + " works on it; try again when that request has ended");
}

} // namespace

RecGeraetSperre TEts2GeraeteSperre::Ich()
{
    RecGeraetSperre r;
    r.nPid = ::getpid();
    const std::optional<RecProzess> p = Prozess(r.nPid);
    r.nStart = p ? p->nStart : 0;
    r.sHost = HostName();
    return r;
}

bool TEts2GeraeteSperre::Bearbeitung(const RecGeraetSperre& Sperre)
{
    return Sperre.sAnfrage == "edit" || Sperre.sAnfrage == "edit-object";
}

bool TEts2GeraeteSperre::Verwaist(const RecGeraetSperre& Sperre)
{
    if (Sperre.sHost != HostName())
        return false;
    if (Sperre.Aufgegeben())
        return true;
    // A process that has ended holds nothing, also while its parent has not reaped it yet (a zombie,
    // 'Z'; 'X' on its way out): its pid and start time stay until then.
    if (const std::optional<RecProzess> p = Prozess(Sperre.nPid))
        return p->nStart != Sperre.nStart || p->cZustand == 'Z' || p->cZustand == 'X';
    // Without /proc: only a pid that no process has any more.
    return ::kill(static_cast<pid_t>(Sperre.nPid), 0) != 0 && errno == ESRCH;
}

void TEts2GeraeteSperre::Melde(const std::vector<RecGeraetSperre>& vHergestellt, std::ostream& err,
                               const TFnZurueck& fnZurueck)
{
    for (const RecGeraetSperre& r : vHergestellt)
        if (r.Stand && r.bNichtSchreibbar)
            SageNichtZurueck(err, r, AnsiToUtf8(r.sZurueckFehler));
        else if (r.Stand && !r.sZurueckFehler.IsEmpty())
            err << "kav-ets2: device " << r.nDeviceId << " could not be put back as it was before the '"
                << AnsiToUtf8(r.sAnfrage) << "' of " << Inhaber(r) << ": " << AnsiToUtf8(r.sZurueckFehler)
                << "; the next kav-ets2 command tries again\n";
        else if (r.Stand)
        {
            const bool bAufgegeben = r.Aufgegeben() || HatAufgegeben(r);
            err << "kav-ets2: device " << r.nDeviceId << " was put back as it was before the '"
                << AnsiToUtf8(r.sAnfrage) << "' that " << Inhaber(r)
                << (bAufgegeben ? " could not put back when its request ended\n"
                                : " did not finish: that stand-in ended before the request did\n");
            ::unlink(AufgabeMarke(r.nPid, r.nStart).c_str());
            if (r.Stand->Ablage)
                RaeumeAblageWeg(*r.Stand->Ablage, err);
            if (fnZurueck)
                fnZurueck(r);
        }
        else
            err << "kav-ets2: " << AnsiToUtf8(r.sStandFehler) << " (the '" << AnsiToUtf8(r.sAnfrage) << "' of "
                << Inhaber(r) << " did not finish; the device stays as that request left it)\n";
}

void TEts2GeraeteSperre::Aufraeumen(TEts2Datenbank& db, std::ostream& err, const TFnZurueck& fnZurueck)
{
    std::vector<RecGeraetSperre> vHergestellt;
    try
    {
        vHergestellt = db.RaeumeVerwaisteSperren(&Verwaist);
    }
    catch (const EEts2NichtSchreibbar& e)
    {
        // The put-backs' commit found no room: none was done.
        MeldeAusstehende(db, err, AnsiToUtf8(e.Message));
        return;
    }
    Melde(vHergestellt, err, fnZurueck);
}

std::map<std::int32_t, RecGeraetSperre> TEts2GeraeteSperre::Ausstehende(TEts2Datenbank& db)
{
    std::map<std::int32_t, RecGeraetSperre> map;
    for (RecGeraetSperre& r : db.Sperren())
        if (r.Stand && Verwaist(r))
            map.emplace(r.nDeviceId, std::move(r));
    return map;
}

void TEts2GeraeteSperre::MeldeAusstehende(TEts2Datenbank& db, std::ostream& err, const std::string& sWarum)
{
    for (const auto& [nDevice, r] : Ausstehende(db))
        SageNichtZurueck(err, r, sWarum);
}

TEts2GeraeteSperre::TEts2GeraeteSperre(TEts2Datenbank& db, std::vector<std::int32_t> vDevices,
                                       const TSystemPathArg& sOrdner, const AnsiString& sAnfrage, std::ostream& err,
                                       const TFnZurueck& fnZurueck)
    : m_db(db), m_vDevices(std::move(vDevices)), m_Ich(Ich()), m_err(err)
{
    m_Ich.sOrdner = sOrdner;
    m_Ich.sAnfrage = sAnfrage;
    if (m_vDevices.empty())
        return;
    std::vector<RecGeraetSperre> vHergestellt;
    const std::optional<RecGeraetSperre> Belegt = m_db.SperreGeraete(m_vDevices, m_Ich, &Verwaist, vHergestellt);
    Melde(vHergestellt, err, fnZurueck);
    if (Belegt)
    {
        m_vDevices.clear();
        throw BelegtDurch(*Belegt);
    }
}

void TEts2GeraeteSperre::PruefeFrei(TEts2Datenbank& db, const std::vector<std::int32_t>& vDevices)
{
    if (vDevices.empty())
        return;
    for (const RecGeraetSperre& r : db.Sperren())
        if (std::find(vDevices.begin(), vDevices.end(), r.nDeviceId) != vDevices.end() && !Verwaist(r))
            throw BelegtDurch(r);
}

TEts2GeraeteSperre::~TEts2GeraeteSperre()
{
    if (m_vDevices.empty())
        return;
    try
    {
        m_db.GibGeraeteFrei(m_vDevices, m_Ich);
    }
    catch (const std::exception& e)
    {
        m_err << "kav-ets2: the locks of the request could not be given back: " << e.what() << "\n";
        // A state still kept is put back by the next start, which is told that this request could not
        // put it back when it ended (a lock given up says so itself, which could not be written).
        try
        {
            bool bGemerkt = false;
            for (const std::int32_t nDevice : m_vDevices)
                bGemerkt = bGemerkt || m_db.GemerkterStand(nDevice).has_value();
            const int fd = bGemerkt ? ::open(AufgabeMarke(m_Ich.nPid, m_Ich.nStart).c_str(),
                                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
                                    : -1;
            if (fd >= 0)
                ::close(fd);
        }
        catch (const std::exception&)
        {
        }
    }
}

} // namespace Ets2
