#include "TEts2GeraeteSperre.h"

#include "TEts2ProjektImport.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

namespace Ets2
{

namespace
{

// The process's start time in clock ticks after boot (field 22 of /proc/PID/stat); none when the
// process does not exist.
std::optional<std::int64_t> StartZeit(std::int64_t nPid)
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
    std::string sFeld;
    for (int i = 3; i <= 22 && felder >> sFeld; ++i)
        if (i == 22)
            return std::stoll(sFeld);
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

} // namespace

RecGeraetSperre TEts2GeraeteSperre::Ich()
{
    RecGeraetSperre r;
    r.nPid = ::getpid();
    r.nStart = StartZeit(r.nPid).value_or(0);
    r.sHost = HostName();
    return r;
}

bool TEts2GeraeteSperre::Verwaist(const RecGeraetSperre& Sperre)
{
    if (Sperre.sHost != HostName())
        return false;
    if (Sperre.Aufgegeben())
        return true;
    if (const std::optional<std::int64_t> nStart = StartZeit(Sperre.nPid))
        return *nStart != Sperre.nStart;
    // Without /proc: only a pid that no process has any more.
    return ::kill(static_cast<pid_t>(Sperre.nPid), 0) != 0 && errno == ESRCH;
}

void TEts2GeraeteSperre::Melde(const std::vector<RecGeraetSperre>& vHergestellt, std::ostream& err,
                               const TFnZurueck& fnZurueck)
{
    for (const RecGeraetSperre& r : vHergestellt)
        if (r.Stand && !r.sZurueckFehler.IsEmpty())
            err << "kav-ets2: device " << r.nDeviceId << " could not be put back as it was before the '"
                << AnsiToUtf8(r.sAnfrage) << "' of " << Inhaber(r) << ": " << AnsiToUtf8(r.sZurueckFehler)
                << "; the next kav-ets2 command tries again\n";
        else if (r.Stand)
        {
            err << "kav-ets2: device " << r.nDeviceId << " was put back as it was before the '"
                << AnsiToUtf8(r.sAnfrage) << "' that " << Inhaber(r)
                << (r.Aufgegeben() ? " could not put back when its request ended\n"
                                   : " did not finish: that stand-in ended before the request did\n");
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
    Melde(db.RaeumeVerwaisteSperren(&Verwaist), err, fnZurueck);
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
        throw EEts2GeraetBelegt("device " + std::to_string(Belegt->nDeviceId) + " is open in another program: "
                                + Inhaber(*Belegt) + " works on it; try again when that request has ended");
    }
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
    }
}

} // namespace Ets2
