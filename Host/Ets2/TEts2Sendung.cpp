#include "TEts2Sendung.h"

#include "CrossProcessConnection.h"
#include "Ets2Dateiart.h"
#include "Ets2Protocol.h"
#include "Fensterwunsch.h"
#include "Messages.h"
#include "RecEts2Einstellungen.h"
#include "TClock.h"
#include "TEts2BusSchalter.h"
#include "TEts2GeraeteSperre.h"
#include "TEts2Kommandozeile.h"
#include "TEts2ProjektImport.h"
#include "TEts2Server.h"
#include "TEts2StopSignale.h"
#include "VclFileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <stdexcept>

namespace Ets2
{

namespace P = EtsBridge;

// The target of a request that is one unit (RecEts2Anfrage::bEinheit) as it was before the request;
// put back when it goes out of scope unless Behalten() kept the request, with the group addresses
// the request made through the link and the file it laid into the work folder removed. A sending
// gives it up only after its program has ended, so nothing of the program writes into the device
// afterwards.
class TGeraetZuruecksetzen
{
public:
    TGeraetZuruecksetzen(TEts2Datenbank& db, std::ostream& err) : m_db(db), m_err(err) {}
    ~TGeraetZuruecksetzen()
    {
        if (!m_Vorher)
            return;
        std::string sFehler;
        try
        {
            m_db.StelleGeraetHer(Gemerkt());
        }
        catch (const std::exception& e)
        {
            sFehler = e.what();
        }
        // The request's transaction was rolled back first: where writing fails (a full disk), the
        // device may be back all the same, which only reading tells.
        bool bZurueck = sFehler.empty();
        try
        {
            bZurueck = bZurueck || m_db.GeraetWie(*m_Vorher);
        }
        catch (const std::exception&)
        {
        }
        // Not put back, the state stays kept in the device's lock, which this stand-in leaves as a
        // gone holder's: the next start on the database tries again.
        if (bZurueck)
            m_err << "kav-ets2: device " << m_Vorher->nDeviceId << " was put back as it was before the request\n";
        else
            m_err << "kav-ets2: device " << m_Vorher->nDeviceId << " could not be put back: " << sFehler
                  << "; the next kav-ets2 command tries again\n";
        // The copy goes with the import it belongs to; a device not put back keeps it.
        if (bZurueck && m_Vorher->Ablage)
            RaeumeAblageWeg(*m_Vorher->Ablage, m_err);
    }
    TGeraetZuruecksetzen(const TGeraetZuruecksetzen&) = delete;
    TGeraetZuruecksetzen& operator=(const TGeraetZuruecksetzen&) = delete;
    // Kept in the device's lock as well, so that the next start puts it back should this process
    // die before the request ended; an edit's with the program's settings file sProgrammIni, which
    // that start looks at to say whether the program keeps the device as not closed.
    void Sichern(std::int32_t nDevice, const std::string& sProgrammIni)
    {
        m_Vorher = m_db.SichereGeraet(nDevice);
        m_Vorher->sProgrammIni = sProgrammIni;
        m_db.MerkeStand(*m_Vorher);
    }
    // Keeps what the request changed: the kept state is forgotten in the request's transaction
    // and committed with it, so that both happen or neither (a full disk). An edit has none: its
    // changes are in the database already, and forgetting the state keeps them.
    void Behalten(TEts2Datenbank::TAenderung* pAenderung)
    {
        if (m_Vorher)
            m_db.VergissStand(m_Vorher->nDeviceId);
        if (pAenderung)
            pAenderung->Bestaetigen();
        m_Vorher.reset();
    }
    bool Gesichert() const { return m_Vorher.has_value(); }
    // The file the request lays into the work folder, kept with the state before it has its name;
    // OhneAblage: it never got the name (the copy failed), there is nothing to remove.
    void MerkeAblage(const RecAblage& Ablage)
    {
        *m_Vorher = Gemerkt();
        m_Vorher->Ablage = Ablage;
        m_db.MerkeStand(*m_Vorher);
    }
    void OhneAblage()
    {
        if (m_Vorher)
            m_Vorher->Ablage.reset();
    }

private:
    // The state as the lock keeps it now: with the group addresses made through the link meanwhile
    // (those of a request's transaction that was rolled back are gone from the lock with it).
    RecGeraetStand Gemerkt() const
    {
        RecGeraetStand Stand = *m_Vorher;
        try
        {
            if (const std::optional<RecGeraetStand> Lock = m_db.GemerkterStand(Stand.nDeviceId))
                Stand.NeueGruppen = Lock->NeueGruppen;
        }
        catch (const std::exception&)
        {
        }
        return Stand;
    }

    TEts2Datenbank& m_db;
    std::ostream& m_err;
    std::optional<RecGeraetStand> m_Vorher;
};

namespace
{

// How a program that send started ended, as every message of send says it: "with exit code 2",
// "by signal 9 (SIGKILL)". The exit code 137 of a program is no signal.
std::string ProgrammEnde(const TProcess& program, int nExit)
{
    if (const int nSignal = program.EndSignal(); nSignal != 0)
    {
        const char* pszName = ::sigabbrev_np(nSignal);
        return "by signal " + std::to_string(nSignal) + (pszName ? " (SIG" + std::string(pszName) + ")" : std::string());
    }
    return "with exit code " + std::to_string(nExit);
}

// A file of the program's folder: its settings and its lock lie beside the program file,
// KAV_PROGRAM_FILE as the program is given it, or the program itself, named as it with pszExt.
std::string ProgrammOrdnerDatei(const std::string& sProgram, const char* pszExt)
{
    const char* pszProgrammDatei = std::getenv("KAV_PROGRAM_FILE");
    std::filesystem::path p = pszProgrammDatei && *pszProgrammDatei ? pszProgrammDatei : sProgram;
    p.replace_extension(pszExt);
    return p.string();
}

// Whether the program keeps the device as not closed.
bool ProgrammHaeltOffen(const std::string& sProgram, std::int32_t nDevice)
{
    return TEts2Kommandozeile::NichtGeschlossen(TNativePath(ProgrammOrdnerDatei(sProgram, ".ini")), nDevice);
}

// A device that the program keeps as not closed, said once the program has ended: sWie, how the
// request left it so, then the question that its next opening asks first, and how a headless
// program answers it without a user script (the console's default, Yes).
void SageNichtGeschlossen(std::ostream& err, std::int32_t nDevice, const std::string& sWie)
{
    err << "kav-ets2: " << sWie << "\n"
        << "kav-ets2: the next opening of device " << nDevice
        << " asks \"Sollen die Daten der letzten automatischen Sicherung wiederhergestellt werden?\" (caption "
           "\"Bestätigen\"); a user script answers it first: answer No \"Bestätigen\" (or answer Yes "
           "\"Bestätigen\" to restore the copy); without a user script (KAV_USER_SCRIPT) the console answers it "
           "with its default, Yes, which restores the copy\n";
}

// The user script that the program is to read (KAV_USER_SCRIPT, unless unset or empty) must be a
// regular file that can be read: the program would wait on a FIFO for a writer that never comes,
// and end at a missing file or a folder, and send would wait in vain for its connect. Refused before
// anything is started, naming it. Opened without blocking (a FIFO answers the open at once) and
// looked at through the open file.
void PruefeBenutzerSkript()
{
    const char* pszSkript = std::getenv("KAV_USER_SCRIPT");
    if (!pszSkript || !*pszSkript)
        return;
    const std::string sName = std::string("the user script '") + pszSkript + "' (KAV_USER_SCRIPT) ";
    const VclFileIo::TFd fd(::open(pszSkript, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const int nErrno = errno;
    struct stat st{};
    // A socket cannot be opened: stat says what it is.
    const bool bStat = fd.Get() >= 0 ? ::fstat(fd.Get(), &st) == 0 : nErrno == ENXIO && ::stat(pszSkript, &st) == 0;
    if (bStat && !S_ISREG(st.st_mode))
        throw std::runtime_error(sName + "is not a regular file (" + Dateiart(st.st_mode) + "); nothing was started");
    if (fd.Get() < 0)
        throw std::runtime_error(sName
                       + (nErrno == ENOENT || nErrno == ENOTDIR ? std::string("does not exist")
                                                                 : "cannot be read: " + std::string(std::strerror(nErrno)))
                       + "; nothing was started");
}

// How long send waits for another process to give the program's folder free.
constexpr unsigned int nOrdnerWarteS = 20;
// After how long a wait for another send's program start is said.
constexpr std::uint64_t nOrdnerSagenMs = 5000;

} // namespace

// From before it looks at the program's folder until its program has connected (and so holds the
// folder, which it takes first), a send holds the folder itself (an flock on the folder, which the
// program never takes): two sends at once start their programs one after the other, and the second
// waits for the first one's program instead of starting one beside it that refuses every request.
class TProgrammStart
{
public:
    TProgrammStart(const std::string& sOrdner, std::ostream& err)
        : m_fd(::open(sOrdner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        bool bGesagt = false;
        const std::uint64_t nStart = GetTickCount64();
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        {
            if (TEts2StopSignale::Gestoppt())
                throw std::runtime_error(std::string("send stopped by ") + TEts2StopSignale::Signal()
                               + " while it waited for the program folder");
            if (GetTickCount64() - nStart >= nOrdnerWarteS * 1000)
                throw std::runtime_error("another send still starts its program on the program folder '" + sOrdner + "' after "
                               + std::to_string(nOrdnerWarteS) + " s; try again when it has");
            // A start takes a moment: only a wait that lasts is news (and noise on standard error otherwise).
            if (!bGesagt && GetTickCount64() - nStart >= nOrdnerSagenMs)
            {
                err << "kav-ets2: another send starts its program on the program folder '" << sOrdner
                    << "'; waiting for it" << std::endl;
                bGesagt = true;
            }
            ::usleep(20000);
        }
    }
    ~TProgrammStart() { Freigeben(); }
    TProgrammStart(const TProgrammStart&) = delete;
    TProgrammStart& operator=(const TProgrammStart&) = delete;
    void Freigeben()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// While its request runs (from its program's connect until the answer came or was given up), a send
// holds a read lock of its own open file description on the first byte of the program folder, apart
// from the flock of TProgrammStart: a send that finds the folder held so tells the program of a
// request that is running from one that is still ending.
class TAnfrageLaeuft
{
public:
    explicit TAnfrageLaeuft(const std::string& sOrdner) : m_fd(::open(sOrdner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        struct flock l = Byte(F_RDLCK);
        if (m_fd.Get() >= 0 && ::fcntl(m_fd.Get(), F_OFD_SETLK, &l) != 0)
            Ende();
    }
    void Ende() { m_fd.Reset(-1); }
    // Whether a send's request runs on the program folder sOrdner.
    static bool Laeuft(const std::string& sOrdner)
    {
        const VclFileIo::TFd fd(::open(sOrdner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.Get() < 0)
            return false;
        struct flock l = Byte(F_WRLCK);
        return ::fcntl(fd.Get(), F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    }

private:
    static struct flock Byte(short nTyp)
    {
        struct flock l{};
        l.l_type = nTyp;
        l.l_whence = SEEK_SET;
        l.l_start = 0;
        l.l_len = 1;
        return l;
    }
    VclFileIo::TFd m_fd;
};

namespace
{

// The program holds its folder (an flock on its lock file, which names the holder) while it runs,
// and a second one refuses every request ("Das Programm läuft bereits ..."). After a send that was
// killed its program goes on until it notices, some seconds: the next send waits for the folder,
// saying so, and is refused when it is still held after nOrdnerWarteS.
void WarteAufProgrammOrdner(const std::string& sProgram, std::ostream& err)
{
    const std::string sSperre = ProgrammOrdnerDatei(sProgram, ".lock");
    const int fd = ::open(sSperre.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st{};
    // A shared probe, given back at once: it fails only while a program holds the folder.
    const auto Frei = [fd] {
        if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
            return false;
        ::flock(fd, LOCK_UN);
        return true;
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || Frei())
    {
        ::close(fd);
        return;
    }
    char aPid[24] = {};
    const ssize_t n = ::pread(fd, aPid, sizeof aPid - 1, 0);
    std::string sHalter(aPid, n > 0 ? static_cast<std::size_t>(n) : 0);
    sHalter.erase(std::min(sHalter.find_first_not_of("0123456789"), sHalter.size()));
    const std::string sWer = sHalter.empty() ? std::string("another process") : "process " + sHalter;
    const std::string sOrdner = std::filesystem::path(sSperre).parent_path().string();
    err << "kav-ets2: " << sWer << " holds the program folder '" << sOrdner << "' ("
        << (TAnfrageLaeuft::Laeuft(sOrdner.empty() ? std::string(".") : sOrdner)
                ? "the program of another send's request, which is running"
                : "a program of an earlier request that is still ending")
        << "); waiting up to " << nOrdnerWarteS << " s for it to end" << std::endl;
    const std::uint64_t nStart = GetTickCount64();
    bool bFrei = false;
    while (!(bFrei = Frei()) && !TEts2StopSignale::Gestoppt() && GetTickCount64() - nStart < nOrdnerWarteS * 1000)
        ::usleep(50000);
    ::close(fd);
    if (TEts2StopSignale::Gestoppt())
        throw std::runtime_error(std::string("send stopped by ") + TEts2StopSignale::Signal()
                       + " while it waited for the program folder");
    if (!bFrei)
        throw std::runtime_error(sWer + " still holds the program folder '" + sOrdner + "' after " + std::to_string(nOrdnerWarteS)
                       + " s; its program would refuse every request: try again when it has ended");
    err << "kav-ets2: the program folder is free; the program is started" << std::endl;
}

} // namespace

// A runtime folder of the program's own (XDG_RUNTIME_DIR) while this process has none: a program
// without a screen would make one itself, and one that a signal ends (as a stopped send ends it)
// leaves it behind. Made private (0700) in the system's temp folder; removed, with whatever the
// program left in it, once the program has ended. A send that is killed cannot remove it: the folder
// is locked (an flock) by the send and by its program, which inherits the lock, for as long as either
// runs, and the next kav-ets2 command removes it once nobody holds it (RaeumeVerwaisteWeg).
class TLaufzeitordner
{
public:
    TLaufzeitordner()
    {
        if (const char* pszOrdner = std::getenv("XDG_RUNTIME_DIR"); pszOrdner && *pszOrdner)
            return;
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        for (int nVersuch = 0; !ec && nVersuch < 10 && m_sOrdner.empty(); ++nVersuch)
        {
            std::string sVorlage = (temp / (std::string(pszVorsilbe) + "XXXXXX")).string();
            if (::mkdtemp(sVorlage.data()) == nullptr)
                return;
            // Not closed at the program's exec: the program holds the lock with it.
            VclFileIo::TFd fd(::open(sVorlage.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
            // Another command may have taken the new folder for a gone one's before it was locked.
            struct stat stOffen{}, stName{};
            if (fd.Get() >= 0 && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(fd.Get(), &stOffen) == 0 &&
                ::lstat(sVorlage.c_str(), &stName) == 0 && stOffen.st_dev == stName.st_dev &&
                stOffen.st_ino == stName.st_ino)
            {
                m_sOrdner = sVorlage;
                m_fd = std::move(fd);
            }
        }
    }
    ~TLaufzeitordner()
    {
        std::error_code ec;
        if (!m_sOrdner.empty())
            std::filesystem::remove_all(m_sOrdner, ec);
    }
    TLaufzeitordner(const TLaufzeitordner&) = delete;
    TLaufzeitordner& operator=(const TLaufzeitordner&) = delete;
    // Into the program's environment, if one was made.
    void Umgebung(std::map<std::string, std::string>& mapUmgebung) const
    {
        if (!m_sOrdner.empty())
            mapUmgebung["XDG_RUNTIME_DIR"] = m_sOrdner;
    }
    // The runtime folders in the temp folder that no send and no program holds any more (of a send
    // that was killed, after its program ended): this user's own folders of that name, never
    // anything a link leads to.
    static void RaeumeVerwaisteWeg()
    {
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (ec)
            return;
        std::vector<std::filesystem::path> vOrdner;
        for (const auto& e : std::filesystem::directory_iterator(temp, ec))
            if (e.path().filename().string().starts_with(pszVorsilbe))
                vOrdner.push_back(e.path());
        for (const std::filesystem::path& p : vOrdner)
        {
            struct stat st{};
            const VclFileIo::TFd fd(::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (fd.Get() >= 0 && ::fstat(fd.Get(), &st) == 0 && st.st_uid == ::geteuid() &&
                ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
                std::filesystem::remove_all(p, ec);
        }
    }

private:
    static constexpr const char* pszVorsilbe = "kav-runtime-";

    std::string m_sOrdner;
    VclFileIo::TFd m_fd;
};

namespace
{

// A WaitFor that forgets the program's pid once it has been reaped.
bool Ended(TProcess& program, int& nExit)
{
    if (!program.WaitFor(0, nExit))
        return false;
    TEts2StopSignale::Programm(0);
    return true;
}

} // namespace

TEts2Sendung::TEts2Sendung(TEts2Datenbank& db, const RecEts2Einstellungen& settings, TEts2Server& server,
                           TEts2BusSchalter& bus, RecEts2Anfrage anfrage, RecEts2SendOptionen optionen,
                           std::ostream& out, std::ostream& err)
    : m_db(db), m_settings(settings), m_server(server), m_bus(bus), m_anfrage(std::move(anfrage)),
      m_optionen(std::move(optionen)), m_out(out), m_err(err)
{
}

TEts2Sendung::~TEts2Sendung() = default;

void TEts2Sendung::SageOffenNachVerwaist(std::ostream& err, const RecGeraetSperre& r)
{
    if (r.Stand && !r.Stand->sProgrammIni.empty() &&
        TEts2Kommandozeile::NichtGeschlossen(TNativePath(r.Stand->sProgrammIni), r.nDeviceId))
        SageNichtGeschlossen(err, r.nDeviceId,
                             "the edit of device " + std::to_string(r.nDeviceId)
                                 + " was not saved, and the program keeps the device as not closed");
}

void TEts2Sendung::RaeumeVerwaisteLaufzeitordnerWeg()
{
    TLaufzeitordner::RaeumeVerwaisteWeg();
}

void TEts2Sendung::Entpacken(const std::function<void()>& fn) const
{
    try
    {
        fn();
    }
    catch (const std::runtime_error& e)
    {
        throw std::runtime_error(std::string("--unpack: ") + e.what());
    }
}

bool TEts2Sendung::Entpackt() const
{
    return m_anfrage.nFkt == P::FKT_CdiImportDevice && m_optionen.sEntpacken.has_value();
}

bool TEts2Sendung::Fenster() const
{
    return m_anfrage.nFkt == P::FKT_CdiEditParameters || m_anfrage.nFkt == P::FKT_CdiEditObject;
}

std::int32_t TEts2Sendung::Ziel() const
{
    return m_anfrage.vDevices.empty() ? 0 : m_anfrage.vDevices.front();
}

void TEts2Sendung::Pruefen()
{
    for (std::int32_t nDevice : m_anfrage.vDevices)
    {
        RecDevice d;
        if (!m_db.FindDevice(RecDalFilter{nDevice, {-1, -1, -1, -1}}, -1, d))
            throw std::runtime_error("no device with id " + std::to_string(nDevice));
    }
    PruefeBenutzerSkript();
    // The tool's project import before the request: its refusals name --unpack.
    if (Entpackt())
        Entpacken([&] {
            PruefeProjektImport(m_db, m_settings.sWorkFolder, m_anfrage.vDevices.front(),
                                TNativePath(*m_optionen.sEntpacken),
                                m_optionen.nFormer);
        });
}

void TEts2Sendung::Sperren()
{
    const std::filesystem::path ordner = std::filesystem::path(ProgrammOrdnerDatei(m_optionen.sProgramm, ".lock"))
                                             .parent_path();
    m_sProgrammOrdner = ordner.empty() ? std::string(".") : ordner.string();
    // A device that another request has open (an edit, which lasts as long as its user) is refused
    // at once, naming that request: from the same program folder, whose program holds the folder
    // while it works, the waits below would end only to name the folder.
    TEts2GeraeteSperre::PruefeFrei(m_db, m_anfrage.vDevices);
    m_pStart = std::make_unique<TProgrammStart>(m_sProgrammOrdner, m_err);
    WarteAufProgrammOrdner(m_optionen.sProgramm, m_err);
    // The devices stay locked until the program has ended: no other stand-in's program edits them
    // meanwhile.
    m_pSperre = std::make_unique<TEts2GeraeteSperre>(m_db, m_anfrage.vDevices, m_settings.sWorkFolder,
                                                     Utf8ToAnsi(m_optionen.sAnfrage), m_err,
                                                     [this](const RecGeraetSperre& r) { SageOffenNachVerwaist(m_err, r); });
    // A create, copy, import, edit, unlink or reconstruction into the device that the program does
    // not answer with 1 leaves its target as it was: what the tool gave it beforehand (a copy's
    // source parameters and the objects they carry) is taken back, and so is what the program
    // changed of it through the link before it failed, discarded the edit or was stopped.
    m_pZiel = std::make_unique<TGeraetZuruecksetzen>(m_db, m_err);
    if (m_anfrage.bEinheit)
        m_pZiel->Sichern(m_anfrage.vDevices.front(),
                         m_anfrage.bBearbeitung ? ProgrammOrdnerDatei(m_optionen.sProgramm, ".ini") : std::string());
    // The import's copy of its file, known to the kept state before it has its name: a put-back
    // removes it, so that the import can be tried again.
    if (Entpackt())
        Entpacken([&] {
            try
            {
                LegeProjektImportAb(m_settings.sWorkFolder, TNativePath(*m_optionen.sEntpacken), m_optionen.nFormer,
                                    [&](const RecAblage& Ablage) {
                                        m_pZiel->MerkeAblage(Ablage);
                                        m_sKopie = Ablage.sDatei;
                                    });
            }
            catch (...)
            {
                m_pZiel->OhneAblage();
                throw;
            }
        });
    // What such a request changes (the tool's part before, the program's through the link) is one
    // transaction: a reader of the database sees the target before or after, never half made, and a
    // death of this process takes it all back. Not an edit, which lasts as long as its user: the
    // database stays free for other devices meanwhile, and the kept state alone puts the target back.
    if (m_pZiel->Gesichert() && !m_anfrage.bBearbeitung)
        m_Aenderung.emplace(m_db);
    // The tool made the new device as a copy of the source: it has the source's parameters.
    if (m_anfrage.nFkt == P::FKT_CdiCopyDevice)
        UebernimmParameter(m_db, m_anfrage.vDevices.at(1), m_anfrage.vDevices.at(0));
    if (Entpackt())
        Entpacken([&] { UebernimmProjektImport(m_db, m_anfrage.vDevices.front(), m_optionen.nFormer); });
}

// An edit that ends other than saved (answered 0, not answered, its program or send ended before the
// answer) may leave the device marked as not closed in the program's settings; said once the program
// has ended, with the question that the device's next opening asks.
void TEts2Sendung::SageOffen(const std::string& sWie) const
{
    if (Ziel() != 0 && ProgrammHaeltOffen(m_optionen.sProgramm, Ziel()))
        SageNichtGeschlossen(m_err, Ziel(), sWie);
}

void TEts2Sendung::SageOffenNachStopp() const
{
    if (Fenster())
        SageOffen("the edit of device " + std::to_string(Ziel()) + " was not saved (send was stopped by "
                  + TEts2StopSignale::Signal() + "), and the program keeps the device as not closed");
}

// After SIGINT / SIGTERM: the program was sent SIGTERM by the signal handler; it gets the grace
// period to end and is killed after it. fnBeendet is said once it has ended. The caller's server
// removes the socket.
int TEts2Sendung::Gestoppt(void (TEts2Sendung::*fnBeendet)() const)
{
    m_programm.Terminate();
    int nExit = 0;
    if (!m_programm.WaitFor((TEts2StopSignale::nGraceS + 1) * 1000, nExit))
    {
        m_programm.Kill();
        m_programm.Wait();
    }
    TEts2StopSignale::Programm(0);
    m_err << "kav-ets2: send stopped by " << TEts2StopSignale::Signal() << "; the program it started was ended\n";
    if (fnBeendet)
        (this->*fnBeendet)();
    return TEts2Kommandozeile::nExitFailed;
}

std::optional<int> TEts2Sendung::Starten()
{
    const DWORD dwConnectMs = m_optionen.dwVerbindenMs;
    if (TEts2StopSignale::Gestoppt())
    {
        m_err << "kav-ets2: send stopped before the program was started\n";
        return TEts2Kommandozeile::nExitFailed;
    }
    // Made before the program and removed after it has ended.
    m_pLaufzeit = std::make_unique<TLaufzeitordner>();
    std::map<std::string, std::string> mapUmgebung = {{KAV_ETS2_SOCKET_ENV, m_server.GetSocketPath()}};
    m_pLaufzeit->Umgebung(mapUmgebung);
    m_programm = TProcess::Start({m_optionen.sProgramm, AnsiToUtf8(m_settings.sModulName)}, mapUmgebung);
    TEts2StopSignale::Programm(m_programm.Pid());
    if (TEts2StopSignale::Gestoppt())
        return Gestoppt(&TEts2Sendung::SageOffenNachStopp);
    const std::uint64_t nStart = GetTickCount64();
    while (!m_server.WaitForClient(50))
    {
        if (TEts2StopSignale::Gestoppt())
            return Gestoppt(&TEts2Sendung::SageOffenNachStopp);
        if (Ended(m_programm, m_nExit))
        {
            m_err << "kav-ets2: the program ended " << ProgrammEnde(m_programm, m_nExit) << " before it connected\n";
            return TEts2Kommandozeile::nExitFailed;
        }
        if (GetTickCount64() - nStart >= dwConnectMs)
        {
            m_err << "kav-ets2: the program did not connect within " << dwConnectMs << " ms\n";
            m_programm.Terminate();
            m_programm.Wait();
            TEts2StopSignale::Programm(0);
            return TEts2Kommandozeile::nExitFailed;
        }
    }
    m_pLaeuft = std::make_unique<TAnfrageLaeuft>(m_sProgrammOrdner);
    m_pStart->Freigeben();
    return std::nullopt;
}

std::optional<int> TEts2Sendung::Fragen()
{
    const DWORD dwTimeoutMs = m_optionen.dwAntwortMs;
    m_nRc = TEts2Kommandozeile::nExitOk;
    m_nFehlerVorher = m_server.GetFailedCount();
    if (m_anfrage.nFkt != 0)
    {
        // An edit is answered once the program's editing window is closed: by its user, or by a
        // user script. A headless program without a script has no user, and the wait runs out; one
        // with windows (its environment, which it has from send, says so) waits for its user there.
        const char* pszSkript = std::getenv("KAV_USER_SCRIPT");
        const bool bOhneSkript = !pszSkript || !*pszSkript;
        const bool bMitFenstern = FensterGewuenscht();
        if (Fenster() && bOhneSkript)
            m_err << "kav-ets2: waiting up to " << dwTimeoutMs << " ms for the answer to '" << m_optionen.sAnfrage
                  << "', which the program gives once its editing window is closed: by its user"
                  << (bMitFenstern ? ", in the program's windows" : "") << " (KAV_USER_SCRIPT is "
                  << (pszSkript ? "empty" : "not set")
                  << (bMitFenstern ? ", so no script closes it)" : ", so a headless program has none and the wait runs out)")
                  << std::endl;
        const std::size_t nBusVorher = m_bus.Aufrufe();
        const std::uint64_t nAnfrage = GetTickCount64();
        int nResult = 0;
        AnsiString sError;
        const bool bAnswered = m_server.SendRequest(m_anfrage.nFkt, m_anfrage.block, dwTimeoutMs, nResult, sError);
        m_pLaeuft->Ende();
        if (TEts2StopSignale::Gestoppt())
            return Gestoppt(&TEts2Sendung::SageOffenNachStopp);
        std::string sNichtBehalten;
        if (bAnswered && nResult == 1 && m_pZiel->Gesichert())
        {
            try
            {
                m_pZiel->Behalten(m_Aenderung ? &*m_Aenderung : nullptr);
            }
            catch (const std::exception& e)
            {
                sNichtBehalten = e.what();
            }
        }
        if (bAnswered)
        {
            // What the program answered, unless the tool could not keep it: then the request failed.
            m_out << "result " << (sNichtBehalten.empty() ? nResult : 0) << "\n";
            m_bVollendet = nResult == 1 && sNichtBehalten.empty();
            // 0 is the program's "no": the request was refused or failed (said once the program has
            // ended, when it is known whether it kept the device as not closed).
            if (nResult == 0)
            {
                m_bNull = true;
                m_nRc = TEts2Kommandozeile::nExitFailed;
            }
            else if (!sNichtBehalten.empty())
            {
                m_err << "kav-ets2: the program answered " << nResult << ", but the " << m_optionen.sAnfrage
                      << " could not be kept: " << sNichtBehalten << "\n";
                m_nRc = TEts2Kommandozeile::nExitFailed;
            }
            else if (m_pZiel->Gesichert() && nResult != 1)
            {
                // Only 1 completes such a request: any other answer puts the target back.
                m_err << "kav-ets2: the program answered " << nResult << ", not 1: the " << m_optionen.sAnfrage
                      << " did not complete\n";
                m_nRc = TEts2Kommandozeile::nExitFailed;
            }
            if (m_anfrage.nFkt == P::FKT_CdiExportDevice)
            {
                const std::string sFiles = AnsiToUtf8(m_server.GetExportFiles());
                std::size_t nPos = 0;
                while (nPos < sFiles.size())
                {
                    const std::size_t nEnd = sFiles.find(P::BLOCK_CDI_EXPORT_FILES::kSeparator, nPos);
                    const std::string sFile = sFiles.substr(nPos, nEnd == std::string::npos ? nEnd : nEnd - nPos);
                    if (!sFile.empty())
                        m_out << "file " << sFile << "\n";
                    nPos = nEnd == std::string::npos ? sFiles.size() : nEnd + 1;
                }
            }
            m_out.flush();
        }
        else
        {
            // Given up: the program is stopped next, and what it still does must not reach the bus
            // (a download would go on writing the panel until it ended).
            m_bus.Abschalten();
            m_bUnbeantwortet = true;
            // No answer is the request's failure, as the program's 0 is.
            m_out << "result 0\n";
            m_out.flush();
            m_err << "kav-ets2: " << AnsiToUtf8(sError) << "\n";
            m_bZeitUm = GetTickCount64() - nAnfrage >= dwTimeoutMs;
            if (Fenster() && m_bZeitUm)
                m_err << "kav-ets2: the program's editing window was not closed in that time"
                      << (!bOhneSkript   ? ""
                          : bMitFenstern ? " (the program showed its windows, and without a user script, KAV_USER_SCRIPT, "
                                           "only its user closes it)"
                                         : " (without a user script, KAV_USER_SCRIPT, a headless program waits for a user "
                                           "who does not come)")
                      << "; a message box of the program above, if it showed one, says why\n";
            // Only a request that used the bus has bus access to lose.
            if (m_bus.Aufrufe() != nBusVorher)
                m_err << "kav-ets2: the program's bus access was cut off; the program is being stopped\n";
            else
                m_err << "kav-ets2: the program is being stopped\n";
            m_nRc = TEts2Kommandozeile::nExitFailed;
        }
    }
    m_pLaeuft->Ende();
    return std::nullopt;
}

// The answer 0, said once the program has ended.
void TEts2Sendung::SageNull() const
{
    if (!m_bNull)
        return;
    const bool bOffen = Ziel() != 0 && ProgrammHaeltOffen(m_optionen.sProgramm, Ziel());
    if (Fenster() && bOffen)
        SageNichtGeschlossen(m_err, Ziel(),
                             "the program answered 0: it closed device " + std::to_string(Ziel())
                                 + " without saving it (discarded with AVerwerfen, or its save failed) and keeps it "
                                   "as not closed");
    else
    {
        m_err << "kav-ets2: the program answered 0: the request was refused or failed\n";
        // Not this request's doing: an edit before it was not saved.
        if (bOffen)
            m_err << "kav-ets2: device " << Ziel()
                  << " is still marked as not closed in the program, from an earlier edit that was not saved\n";
    }
}

// An edit not answered, said once the program has ended (after how it ended).
void TEts2Sendung::SageUnbeantwortet() const
{
    if (m_bUnbeantwortet && Fenster())
        SageOffen("the edit of device " + std::to_string(Ziel()) + " was not saved (the program "
                  + (m_bZeitUm ? "was stopped" : "ended") + " before it answered), and the program keeps the device "
                  "as not closed");
}

// The program's messages name the import's copy in the work folder, which it read: the user's file is
// named beside it.
void TEts2Sendung::SageKopie() const
{
    if (!m_sKopie.empty() && !m_bVollendet)
        m_err << "kav-ets2: '" << m_sKopie << "', where the program reads the import, is the import's copy of the "
              << "--unpack file '" << *m_optionen.sEntpacken << "'\n";
}

// The program is told that a call failed in the tool (a full disk), not why, and its message says no
// more. Named for a request that failed.
void TEts2Sendung::SageAbgelehnt() const
{
    const int nFehler = m_server.GetFailedCount() - m_nFehlerVorher;
    if (nFehler > 0)
        m_err << "kav-ets2: " << nFehler << " of the program's calls failed in the tool meanwhile (the program is "
              << "told no reason); the last: " << AnsiToUtf8(m_server.GetLastFailure()) << "\n";
}

void TEts2Sendung::SageAusgang() const
{
    SageNull();
    SageUnbeantwortet();
    SageKopie();
}

int TEts2Sendung::Beenden()
{
    // Stop the program and give it time to end; the link goes on being served meanwhile.
    m_server.SendStop();
    const std::uint64_t nStop = GetTickCount64();
    while (!Ended(m_programm, m_nExit))
    {
        if (TEts2StopSignale::Gestoppt())
            return Gestoppt(&TEts2Sendung::SageAusgang);
        if (GetTickCount64() - nStop >= 10000)
        {
            m_err << "kav-ets2: the program did not end after the stop message; terminated\n";
            m_programm.Kill();
            m_programm.Wait();
            TEts2StopSignale::Programm(0);
            SageAusgang();
            SageAbgelehnt();
            return m_nRc == TEts2Kommandozeile::nExitOk ? TEts2Kommandozeile::nExitFailed : m_nRc;
        }
        ProcessMessages();
        WaitMessageFor(10);
    }
    SageNull();
    if (m_nExit != 0)
        m_err << "kav-ets2: the program ended " << ProgrammEnde(m_programm, m_nExit)
              << (m_bUnbeantwortet ? " before it answered; if it wrote anything above, that says why" : "") << "\n";
    SageUnbeantwortet();
    SageKopie();
    if (m_nRc != TEts2Kommandozeile::nExitOk)
        SageAbgelehnt();
    return m_nRc;
}

} // namespace Ets2
