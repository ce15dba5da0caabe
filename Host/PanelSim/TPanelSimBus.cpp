#include "TPanelSimBus.h"

#include "EPanelSim.h"
#include "TClock.h"
#include "TPanelDatei.h"
#include "TPanelSperre.h"

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PanelSim
{

namespace
{

// Looks at the first byte of each complete 16-byte record after the first record; one 0x09 or 0x0A
// makes the call a "Koppler". With 40 bytes only offset 16 is tested, since the record at 32 is
// cut short. An empty or single-record procedure is a "Seite".
std::string ProzedurArt(const std::vector<std::uint8_t>& procedure)
{
    for (std::size_t i = 16; i + 16 <= procedure.size(); i += 16)
        if (procedure[i] == 0x09 || procedure[i] == 0x0A)
            return "Koppler";
    return "Seite";
}

// Names a write after the command it carries: 0xAA 0x41 at dwAdrBefehl counts as "A". Writes
// elsewhere, shorter ones and unlisted letters count as "WriteUserMemBlock".
std::string SchreibArt(std::uint32_t dwStart, const std::vector<std::uint8_t>& data)
{
    // strchr also finds the terminating zero of its string, so a second byte of 0 has to be
    // excluded separately.
    if (dwStart == RecPanelZustand::dwAdrBefehl && data.size() >= 2 && data[0] == 0xAA
        && std::strchr("@ABCDEFIJMNO", data[1]) && data[1] != 0)
        return std::string(1, static_cast<char>(data[1]));
    return "WriteUserMemBlock";
}

} // namespace

// m_z is loaded from m_sDatei, so m_sDatei has to stay declared before m_z in the class.
TPanelSimBus::TPanelSimBus(const TNativePath& sDatei, std::uint8_t bModulHersteller)
    : m_sDatei(TPanelDatei::Ziel(sDatei)), m_bModulHersteller(bModulHersteller), m_z(TPanelDatei::Laden(m_sDatei))
{
    m_stand = Stand();
}

// A panel without a file: m_sDatei stays empty, Abgleichen and Sichern then succeed at once, and
// the state lives only in m_z.
TPanelSimBus::TPanelSimBus(RecPanelZustand zustand, std::uint8_t bModulHersteller)
    : m_bModulHersteller(bModulHersteller), m_z(std::move(zustand))
{
}

// The names a fault trigger may have besides "telegram". A kind passed to Aufruf has to be listed
// here too, otherwise FehlerPruefen refuses faults for it; the letters match those in SchreibArt.
const std::vector<std::string>& TPanelSimBus::Aufrufarten()
{
    static const std::vector<std::string> v = {
        "StartComm", "StopComm", "SetAddress", "GetRomMask", "ResetBcu", "ReadMemBlock", "WriteMemBlock",
        "ReadUserMemBlock", "WriteUserMemBlock", "@", "A", "B", "C", "D", "E", "F", "I", "J", "M", "N", "O",
        "Seite", "Koppler", "DbDoDownload2"};
    return v;
}

std::uint8_t TPanelSimBus::HerstellerAusModul(const std::string& sModul)
{
    if (sModul.size() < 3 || !std::all_of(sModul.begin(), sModul.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }))
        throw EPanelSim(AnsiString("module name '" + sModul + "' does not begin with a three-digit manufacturer number"));
    // Only the low byte of the number is kept: "317_ID" gives 317 = 0x13D and so 0x3D.
    return static_cast<std::uint8_t>(std::stoi(sModul.substr(0, 3)));
}

void TPanelSimBus::NeuesPanel(const TNativePath& Datei, std::uint8_t bHersteller, std::uint16_t wPhysAddr)
{
    const std::string& sDatei = Datei.str();
    struct stat st{};
    if (::stat(sDatei.c_str(), &st) == 0)
        throw EPanelSim(AnsiString("panel file '" + sDatei + "' exists already"));
    // A link that names nothing would be replaced by the new file and lost.
    if (::lstat(sDatei.c_str(), &st) == 0)
        throw EPanelSim(AnsiString("panel file '" + sDatei + "' exists already (a link to nothing)"));
    RecPanelZustand z = RecPanelZustand::Neu(bHersteller);
    z.SetPhysAddr(wPhysAddr);
    TPanelDatei::Speichern(Datei, z);
}

// Fingerprint of the file by device, inode, size and modification time in nanoseconds. Abgleichen
// compares it with m_stand to see whether another process has written. Without a file the fields
// keep their defaults.
TPanelSimBus::RecDateiStand TPanelSimBus::Stand() const
{
    RecDateiStand s;
    struct stat st{};
    if (!m_sDatei.empty() && ::stat(m_sDatei.c_str(), &st) == 0)
    {
        s.nGeraet = st.st_dev;
        s.nInode = st.st_ino;
        s.nGroesse = static_cast<unsigned long long>(st.st_size);
        s.nZeitNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return s;
}

// Reads the file again only when its fingerprint differs from m_stand. On failure m_z and m_stand
// stay as they were, so the next call tries again. The caller must hold the locks.
bool TPanelSimBus::Abgleichen()
{
    if (m_sDatei.empty())
        return true;
    // Taken before loading, so that a change during the load would still show as a difference at
    // the next call.
    const RecDateiStand s = Stand();
    if (s == m_stand)
        return true;
    try
    {
        m_z = TPanelDatei::Laden(m_sDatei);
        m_stand = s;
        return true;
    }
    catch (const EPanelSim& e)
    {
        if (m_fnLog)
            m_fnLog("simulated panel: " + e.Message + "; the call is answered as without bus interface");
        return false;
    }
}

bool TPanelSimBus::Sichern()
{
    if (m_sDatei.empty())
        return true;
    try
    {
        TPanelDatei::Speichern(m_sDatei, m_z, &m_cache);
        // The own write changes the fingerprint too; without renewing it here the next call would
        // load the state it has just saved.
        m_stand = Stand();
        m_bSichernGescheitert = false;
        return true;
    }
    catch (const EPanelSim& e)
    {
        // A full disk fails every call of a download: one report for the whole run of failures.
        if (m_fnLog && !m_bSichernGescheitert)
            m_fnLog("simulated panel: " + e.Message + "; the panel keeps nothing of the call, which fails as without bus interface");
        m_bSichernGescheitert = true;
        return false;
    }
}

// Frame of every interface call: fn runs with both locks held and the state up to date.
// nOhneLeitung is returned when the file cannot be loaded, in which case fn does not run, or
// cannot be saved, in which case its result is dropped.
template <class F>
std::int16_t TPanelSimBus::Aufruf(const std::string& sArt, std::int16_t nOhneLeitung, F fn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    TPanelSperre sperre(m_sDatei);
    // A wait for another process's call is said, so that a silent pause has its reason.
    sperre.Sperren([&] {
        if (m_fnLog)
            m_fnLog(AnsiString("simulated panel: panel file '" + m_sDatei.str() +
                               "' is in use by another process (a stand-in's or face's call); waiting for it"));
    });
    if (!Abgleichen())
    {
        sperre.Verwerfen();
        return nOhneLeitung;
    }
    const std::uint64_t qwJetzt = GetTickCount64();
    // The first call only sets the starting point. Later ones add the time since the previous
    // call, so 250 ms between two calls move the panel's clock by 250000 µs. The comparison also
    // keeps the unsigned difference from wrapping.
    if (m_bUhr && qwJetzt > m_qwUhrMs)
        m_z.qwZeitUs += (qwJetzt - m_qwUhrMs) * 1000;
    m_bUhr = true;
    m_qwUhrMs = qwJetzt;
    ++m_z.zaehler.nAufrufe;
    m_sArt = sArt;
    // Counted before fn runs, so the telegrams of the first call of a kind carry number 1, the
    // same count that FehlerSetzen builds on.
    m_nArt = ++m_z.zaehler.mapAufrufe[sArt];
    // Answers left unread by the previous call must not be taken for answers to this one.
    m_eingang.clear();
    const std::int16_t n = fn();
    if (!Sichern())
    {
        // A panel that cannot keep what it received must not pass for one that took it: the call
        // fails, and the panel is what its file holds (the next call reads it again), as a panel
        // whose power failed.
        m_stand = RecDateiStand{};
        return nOhneLeitung;
    }
    return n;
}

// Returns a copy, which later calls do not change. If the file cannot be read, it is the last
// state that was loaded or saved.
RecPanelZustand TPanelSimBus::GetZustand()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    TPanelSperre sperre(m_sDatei);
    sperre.Sperren();
    if (!Abgleichen())
        sperre.Verwerfen();
    return m_z;
}

// fn runs with m_mutex held, so it must not call back into GetZustand, Aendern or an interface
// call: the mutex is not recursive and would block. Unlike Aufruf, failures are thrown.
void TPanelSimBus::Aendern(const std::function<void(RecPanelZustand&)>& fn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    TPanelSperre sperre(m_sDatei);
    sperre.Sperren();
    if (!Abgleichen())
    {
        sperre.Verwerfen();
        throw EPanelSim(AnsiString("panel file '" + m_sDatei.str() + "' is malformed; nothing changed"));
    }
    if (m_sDatei.empty())
    {
        fn(m_z);
        return;
    }
    // A change that cannot be saved is not made: the caller hears of it.
    RecPanelZustand neu = m_z;
    // fn works on a copy that replaces m_z only after Speichern returns; if fn or Speichern
    // throws, m_z is untouched.
    fn(neu);
    TPanelDatei::Speichern(m_sDatei, neu, &m_cache);
    m_z = std::move(neu);
    m_stand = Stand();
    m_bSichernGescheitert = false;
}

void TPanelSimBus::FehlerPruefen(const std::string& sAusloeser, std::uint64_t k)
{
    const auto& v = Aufrufarten();
    if (sAusloeser != "telegram" && std::find(v.begin(), v.end(), sAusloeser) == v.end())
        throw EPanelSim(AnsiString("unknown fault trigger '" + sAusloeser + "' (telegram or a call kind)"));
    if (k == 0)
        throw EPanelSim(AnsiString("k counts from 1"));
}

void TPanelSimBus::FehlerSetzen(TEnumFehlerArt::TEnum eArt, const std::string& sAusloeser, std::uint64_t k, bool bImmer)
{
    FehlerPruefen(sAusloeser, k);
    Aendern([&](RecPanelZustand& z) {
        RecFehler f;
        f.eArt = eArt;
        f.sAusloeser = sAusloeser;
        // Turns "k-th from now" into an absolute count: with 40 telegrams counted, k = 3 gives 43.
        // This happens inside Aendern, so the counters include the calls of other processes.
        f.nAb = k + (sAusloeser == "telegram" ? z.zaehler.nTelegramme : z.zaehler.Aufrufe(sAusloeser));
        f.bImmer = bImmer;
        z.vFehler.push_back(f);
    });
}

RecEmpfang TPanelSimBus::Senden(const RecTelegramm& telegramm)
{
    RecTelegramm t = telegramm;
    t.sAufrufArt = m_sArt;
    t.nAufrufDerArt = m_nArt;
    t.nAufruf = m_z.zaehler.nAufrufe;
    // Read before sending, because the telegram itself may change the panel's address.
    const std::uint16_t wPanel = m_z.PhysAddr();
    // The panel connected to another stand-in answers this one's T_Connect and connected telegrams
    // with T_Disconnect and takes none of them (its T_Disconnect neither), as a device connected to
    // one partner does.
    const bool bBetrifft = TPanelPartner::Betrifft(telegramm, wPanel);
    const bool bBesetzt = bBetrifft && m_partner.Anderer(m_z);
    RecEmpfang e = m_leitung.Senden(bBesetzt ? m_partner.Besetzt() : m_fehler, std::move(t));
    if (bBetrifft && !bBesetzt)
        m_partner.Merken(m_z);
    // Numbering of the panel's connected telegrams starts at 0 with each acknowledged connect.
    if (telegramm.eDienst == TEnumTp1Dienst::TConnect && e.eQuittung == TEnumTp1Quittung::Ack)
        m_bPanelSeq = 0;
    for (RecTelegramm& a : e.antworten)
    {
        // An answer without a source gets the address it was asked under; a broadcast has none, so
        // the panel's own is used.
        if (a.wQuelle == 0)
            a.wQuelle = telegramm.bBroadcast ? wPanel : telegramm.wZiel;
        // An acknowledgement repeats the number of the telegram it confirms and uses up none of
        // its own. Other connected answers count 0 to 15 and then start at 0 again.
        if (a.eDienst == TEnumTp1Dienst::TAck)
            a.bSequenz = telegramm.bSequenz;
        else if (a.IstVerbunden())
        {
            a.bSequenz = m_bPanelSeq;
            m_bPanelSeq = (m_bPanelSeq + 1) & 0x0F;
        }
        m_eingang.push_back(std::move(a));
    }
    e.antworten.clear();
    return e;
}

// The waiting time is ignored: the answers are already queued when Senden returns, so an empty
// queue means that none will come.
std::optional<RecTelegramm> TPanelSimBus::Empfangen(std::uint32_t)
{
    if (m_eingang.empty())
        return std::nullopt;
    RecTelegramm a = std::move(m_eingang.front());
    m_eingang.pop_front();
    return a;
}

std::int16_t TPanelSimBus::StartComm()
{
    return Aufruf("StartComm", nLibLeitungWeg, [&] { return m_zugang.StartComm(); });
}

std::int16_t TPanelSimBus::StopComm()
{
    return Aufruf("StopComm", nLibLeitungWeg, [&] { return m_zugang.StopComm(); });
}

std::int16_t TPanelSimBus::SetAddress(std::uint16_t wFirst, std::uint16_t wPhysAdr)
{
    return Aufruf("SetAddress", nLibLeitungWeg, [&] { return m_zugang.SetAddress(wFirst, wPhysAdr); });
}

std::int16_t TPanelSimBus::GetRomMask(std::uint16_t& wMask)
{
    // Set before Aufruf, so that a call refused for an unreadable file does not leave the caller's
    // old value looking like a mask.
    wMask = 0;
    return Aufruf("GetRomMask", nLibLeitungWeg, [&] { return m_zugang.GetRomMask(wMask); });
}

std::int16_t TPanelSimBus::ResetBcu(std::uint16_t wPhysAdr)
{
    return Aufruf("ResetBcu", nLibLeitungWeg, [&] { return m_zugang.ResetBcu(wPhysAdr); });
}

std::int16_t TPanelSimBus::ReadMemBlock(std::uint16_t wStart, std::uint16_t wEnd, std::vector<std::uint8_t>& data)
{
    // Emptied first for the same reason as the mask: when Aufruf returns before reaching m_zugang,
    // the caller finds no bytes from an earlier read.
    data.clear();
    return Aufruf("ReadMemBlock", nLibLeitungWeg, [&] { return m_zugang.ReadMemBlock(wStart, wEnd, data); });
}

std::int16_t TPanelSimBus::WriteMemBlock(std::uint16_t wStart, std::uint16_t wEnd, const std::vector<std::uint8_t>& data,
                                         const std::vector<std::uint8_t>& mask)
{
    return Aufruf("WriteMemBlock", nLibLeitungWeg, [&] { return m_zugang.WriteMemBlock(wStart, wEnd, data, mask); });
}

std::int16_t TPanelSimBus::ReadUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, std::vector<std::uint8_t>& data)
{
    data.clear();
    return Aufruf("ReadUserMemBlock", nLibLeitungWeg, [&] { return m_zugang.ReadUserMemBlock(dwStart, dwEnd, data); });
}

std::int16_t TPanelSimBus::WriteUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd,
                                             const std::vector<std::uint8_t>& data, const std::vector<std::uint8_t>& mask)
{
    // The kind depends on the content, so a command is counted and can trigger a fault under its
    // letter instead of under the method's name.
    return Aufruf(SchreibArt(dwStart, data), nLibLeitungWeg,
                  [&] { return m_zugang.WriteUserMemBlock(dwStart, dwEnd, data, mask); });
}

std::int16_t TPanelSimBus::ExecuteProcedure(std::uint16_t wWindow, std::uint16_t wPhysAdr, bool bLocal,
                                            const std::vector<std::uint8_t>& procedure,
                                            const std::vector<Ets2::RecEts2Segment>& segments)
{
    // This call and DbDoDownload2 report a file that cannot be loaded or saved with
    // nTreiberLeitungWeg, where the others use nLibLeitungWeg.
    return Aufruf(ProzedurArt(procedure), nTreiberLeitungWeg,
                  [&] { return m_zugang.ExecuteProcedure(wWindow, wPhysAdr, bLocal, procedure, segments); });
}

std::int16_t TPanelSimBus::DbDoDownload2(std::uint16_t wWindow, std::int32_t nDeviceId, std::uint16_t wNewPhysAdr,
                                         std::uint16_t wOldPhysAdr, const std::array<std::uint8_t, 12>& programming,
                                         std::uint16_t wMode)
{
    return Aufruf("DbDoDownload2", nTreiberLeitungWeg, [&] {
        return m_zugang.DbDoDownload2(wWindow, nDeviceId, wNewPhysAdr, wOldPhysAdr, programming, wMode);
    });
}

} // namespace PanelSim
