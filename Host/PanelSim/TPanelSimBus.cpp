#include "TPanelSimBus.h"

#include "EPanelSim.h"
#include "TClock.h"
#include "TPanelDatei.h"

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PanelSim
{

namespace
{

const std::uint8_t abKopf[16] = {0xE0, 0xAD, 0x08, 0xA7, 0x6F, 0xC7, 0xD3, 0x11,
                                 0xB2, 0x61, 0x00, 0x10, 0x4B, 0x09, 0x1E, 0x6B};

// An exclusive lock on <file>.lock for one call, so that two processes on one panel file take
// turns; nothing for a panel in memory.
class TDateiSperre
{
public:
    explicit TDateiSperre(const std::string& sDatei)
    {
        if (sDatei.empty())
            return;
        m_fd = ::open((sDatei + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~TDateiSperre()
    {
        if (m_fd >= 0)
        {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
    }
    TDateiSperre(const TDateiSperre&) = delete;
    TDateiSperre& operator=(const TDateiSperre&) = delete;

private:
    int m_fd = -1;
};

std::string ProzedurArt(const std::vector<std::uint8_t>& procedure)
{
    for (std::size_t i = 16; i + 16 <= procedure.size(); i += 16)
        if (procedure[i] == 0x09 || procedure[i] == 0x0A)
            return "Koppler";
    return "Seite";
}

std::string SchreibArt(std::uint32_t dwStart, const std::vector<std::uint8_t>& data)
{
    if (dwStart == RecPanelZustand::dwAdrBefehl && data.size() >= 2 && data[0] == 0xAA
        && std::strchr("@ABCDEFIJMNO", data[1]) && data[1] != 0)
        return std::string(1, static_cast<char>(data[1]));
    return "WriteUserMemBlock";
}

} // namespace

TPanelSimBus::TPanelSimBus(std::string sDatei, std::uint8_t bModulHersteller)
    : m_sDatei(std::move(sDatei)), m_bModulHersteller(bModulHersteller), m_z(TPanelDatei::Laden(m_sDatei))
{
    m_stand = Stand();
}

TPanelSimBus::TPanelSimBus(RecPanelZustand zustand, std::uint8_t bModulHersteller)
    : m_bModulHersteller(bModulHersteller), m_z(std::move(zustand))
{
}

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
    return static_cast<std::uint8_t>(std::stoi(sModul.substr(0, 3)));
}

void TPanelSimBus::NeuesPanel(const std::string& sDatei, std::uint8_t bHersteller, std::uint16_t wPhysAddr)
{
    struct stat st{};
    if (::stat(sDatei.c_str(), &st) == 0)
        throw EPanelSim(AnsiString("panel file '" + sDatei + "' exists already"));
    RecPanelZustand z = RecPanelZustand::Neu(bHersteller);
    z.SetPhysAddr(wPhysAddr);
    TPanelDatei::Speichern(sDatei, z);
}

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

bool TPanelSimBus::Abgleichen()
{
    if (m_sDatei.empty())
        return true;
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

void TPanelSimBus::Sichern()
{
    if (m_sDatei.empty())
        return;
    try
    {
        TPanelDatei::Speichern(m_sDatei, m_z, &m_cache);
        m_stand = Stand();
        m_bSichernGescheitert = false;
    }
    catch (const EPanelSim& e)
    {
        // A full disk fails every call of a download: one report for the whole run of failures;
        // the state stays in memory and goes into the file with the next save that succeeds.
        if (m_fnLog && !m_bSichernGescheitert)
            m_fnLog("simulated panel: " + e.Message);
        m_bSichernGescheitert = true;
    }
}

template <class F>
std::int16_t TPanelSimBus::Aufruf(const std::string& sArt, std::int16_t nOhneLeitung, F fn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    TDateiSperre sperre(m_sDatei);
    if (!Abgleichen())
        return nOhneLeitung;
    const std::uint64_t qwJetzt = GetTickCount64();
    if (m_bUhr && qwJetzt > m_qwUhrMs)
        m_z.qwZeitUs += (qwJetzt - m_qwUhrMs) * 1000;
    m_bUhr = true;
    m_qwUhrMs = qwJetzt;
    ++m_z.zaehler.nAufrufe;
    m_sArt = sArt;
    m_nArt = ++m_z.zaehler.mapAufrufe[sArt];
    const std::int16_t n = fn();
    Sichern();
    return n;
}

RecPanelZustand TPanelSimBus::GetZustand()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    TDateiSperre sperre(m_sDatei);
    Abgleichen();
    return m_z;
}

void TPanelSimBus::Aendern(const std::function<void(RecPanelZustand&)>& fn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    TDateiSperre sperre(m_sDatei);
    if (!Abgleichen())
        throw EPanelSim(AnsiString("panel file '" + m_sDatei + "' is malformed; nothing changed"));
    fn(m_z);
    Sichern();
}

void TPanelSimBus::FehlerSetzen(TEnumFehlerArt::TEnum eArt, const std::string& sAusloeser, std::uint64_t k, bool bImmer)
{
    const auto& v = Aufrufarten();
    if (sAusloeser != "telegram" && std::find(v.begin(), v.end(), sAusloeser) == v.end())
        throw EPanelSim(AnsiString("unknown fault trigger '" + sAusloeser + "' (telegram or a call kind)"));
    if (k == 0)
        throw EPanelSim(AnsiString("k counts from 1"));
    Aendern([&](RecPanelZustand& z) {
        RecFehler f;
        f.eArt = eArt;
        f.sAusloeser = sAusloeser;
        f.nAb = k + (sAusloeser == "telegram" ? z.zaehler.nTelegramme : z.zaehler.Aufrufe(sAusloeser));
        f.bImmer = bImmer;
        z.vFehler.push_back(f);
    });
}

RecEmpfang TPanelSimBus::Senden(RecTelegramm t)
{
    t.sAufrufArt = m_sArt;
    t.nAufrufDerArt = m_nArt;
    t.nAufruf = m_z.zaehler.nAufrufe;
    return m_leitung.Senden(m_fehler, std::move(t));
}

TPanelSimBus::TErgebnis TPanelSimBus::Verbinden(std::uint16_t wZiel)
{
    RecTelegramm t;
    t.eDienst = TEnumTp1Dienst::TConnect;
    t.wZiel = wZiel;
    const RecEmpfang e = Senden(t);
    if (e.bLeitungWeg)
        return erLeitungWeg;
    if (e.eQuittung != TEnumTp1Quittung::Ack)
        return e.eQuittung == TEnumTp1Quittung::Busy ? erBesetzt : erUnquittiert;
    m_bVerbunden = true;
    m_wVerbunden = wZiel;
    return erOk;
}

void TPanelSimBus::Trennen()
{
    if (!m_bVerbunden)
        return;
    m_bVerbunden = false;
    RecTelegramm t;
    t.eDienst = TEnumTp1Dienst::TDisconnect;
    t.wZiel = m_wVerbunden;
    Senden(t);
}

TPanelSimBus::TErgebnis TPanelSimBus::Sicherstellen(std::uint16_t wZiel)
{
    if (m_bVerbunden && m_wVerbunden == wZiel)
        return erOk;
    Trennen();
    return Verbinden(wZiel);
}

TPanelSimBus::TErgebnis TPanelSimBus::Austausch(RecTelegramm t, RecTelegramm* pAntwort)
{
    t.wZiel = m_wVerbunden;
    const RecEmpfang e = Senden(t);
    if (e.bLeitungWeg || e.eQuittung != TEnumTp1Quittung::Ack)
    {
        m_bVerbunden = false;
        if (e.bLeitungWeg)
            return erLeitungWeg;
        return e.eQuittung == TEnumTp1Quittung::Busy ? erBesetzt : erUnquittiert;
    }
    bool bAbgelehnt = false;
    const RecTelegramm* pResponse = nullptr;
    for (const RecTelegramm& a : e.antworten)
    {
        if (a.eDienst == TEnumTp1Dienst::TDisconnect)
        {
            m_bVerbunden = false;
            return erUnquittiert;
        }
        bAbgelehnt = bAbgelehnt || a.bAbgelehnt;
        if (a.eDienst != TEnumTp1Dienst::TAck)
            pResponse = &a;
    }
    if (pResponse)
    {
        if (pAntwort)
            *pAntwort = *pResponse;
        RecTelegramm ack;
        ack.eDienst = TEnumTp1Dienst::TAck;
        ack.wZiel = m_wVerbunden;
        const RecEmpfang q = Senden(ack);
        if (q.bLeitungWeg || q.eQuittung != TEnumTp1Quittung::Ack)
        {
            m_bVerbunden = false;
            return q.bLeitungWeg ? erLeitungWeg : erUnquittiert;
        }
    }
    return bAbgelehnt ? erAbgelehnt : erOk;
}

TPanelSimBus::TErgebnis TPanelSimBus::Lesen(bool bUser, std::uint32_t dwStart, std::size_t n,
                                            std::vector<std::uint8_t>& data)
{
    const std::size_t nStueck = bUser ? 11 : 12;
    for (std::size_t i = 0; i < n; i += nStueck)
    {
        RecTelegramm t;
        t.eDienst = bUser ? TEnumTp1Dienst::UserMemoryRead : TEnumTp1Dienst::MemoryRead;
        t.dwAdresse = dwStart + static_cast<std::uint32_t>(i);
        t.bAnzahl = static_cast<std::uint8_t>(std::min(nStueck, n - i));
        RecTelegramm r;
        const TErgebnis e = Austausch(t, &r);
        if (e != erOk)
            return e;
        if (r.daten.size() != t.bAnzahl)
            return erAbgelehnt;
        data.insert(data.end(), r.daten.begin(), r.daten.end());
    }
    return erOk;
}

TPanelSimBus::TErgebnis TPanelSimBus::Schreiben(bool bUser, std::uint32_t dwStart, const std::vector<std::uint8_t>& data)
{
    const std::size_t nStueck = bUser ? 11 : 12;
    for (std::size_t i = 0; i < data.size(); i += nStueck)
    {
        RecTelegramm t;
        t.eDienst = bUser ? TEnumTp1Dienst::UserMemoryWrite : TEnumTp1Dienst::MemoryWrite;
        t.dwAdresse = dwStart + static_cast<std::uint32_t>(i);
        t.daten.assign(data.begin() + static_cast<std::ptrdiff_t>(i),
                       data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), i + nStueck)));
        const TErgebnis e = Austausch(t, nullptr);
        if (e != erOk)
            return e;
    }
    return erOk;
}

TPanelSimBus::TErgebnis TPanelSimBus::MaskiertSchreiben(bool bUser, std::uint32_t dwStart,
                                                        const std::vector<std::uint8_t>& data,
                                                        const std::vector<std::uint8_t>& mask)
{
    std::size_t i = 0;
    while (i < data.size())
    {
        if (i >= mask.size() || mask[i] == 0)
        {
            ++i;
            continue;
        }
        std::size_t j = i;
        bool bTeilweise = false;
        // The run ends at the first unmasked byte; every byte of it advances the scan, partly set or not.
        for (; j < data.size() && j < mask.size() && mask[j] != 0; ++j)
            if (mask[j] != 0xFF)
                bTeilweise = true;
        std::vector<std::uint8_t> run(data.begin() + static_cast<std::ptrdiff_t>(i), data.begin() + static_cast<std::ptrdiff_t>(j));
        if (bTeilweise)
        {
            // Bytes with some bits masked are read first and merged.
            std::vector<std::uint8_t> alt;
            const TErgebnis e = Lesen(bUser, dwStart + static_cast<std::uint32_t>(i), j - i, alt);
            if (e != erOk)
                return e;
            for (std::size_t k = i; k < j; ++k)
                run[k - i] = static_cast<std::uint8_t>((alt[k - i] & ~mask[k]) | (data[k] & mask[k]));
        }
        const TErgebnis e = Schreiben(bUser, dwStart + static_cast<std::uint32_t>(i), run);
        if (e != erOk)
            return e;
        i = j;
    }
    return erOk;
}

std::int16_t TPanelSimBus::Lib(TErgebnis e)
{
    switch (e)
    {
    case erOk: return 0;
    case erUnquittiert: return nLibUnquittiert;
    case erBesetzt: return nLibBesetzt;
    case erAbgelehnt: return nLibAbgelehnt;
    case erLeitungWeg: return nLibLeitungWeg;
    }
    return nLibUnquittiert;
}

std::int16_t TPanelSimBus::StartComm()
{
    return Aufruf("StartComm", nLibLeitungWeg, [&] {
        Trennen();
        return Lib(Verbinden(m_wZiel));
    });
}

std::int16_t TPanelSimBus::StopComm()
{
    return Aufruf("StopComm", nLibLeitungWeg, [&] {
        Trennen();
        return std::int16_t{0};
    });
}

std::int16_t TPanelSimBus::SetAddress(std::uint16_t, std::uint16_t wPhysAdr)
{
    return Aufruf("SetAddress", nLibLeitungWeg, [&] {
        if (m_bVerbunden && m_wVerbunden != wPhysAdr)
            Trennen();
        m_wZiel = wPhysAdr;
        return std::int16_t{0};
    });
}

std::int16_t TPanelSimBus::GetRomMask(std::uint16_t& wMask)
{
    wMask = 0;
    return Aufruf("GetRomMask", nLibLeitungWeg, [&] {
        TErgebnis e = Sicherstellen(m_wZiel);
        RecTelegramm r;
        if (e == erOk)
        {
            RecTelegramm t;
            t.eDienst = TEnumTp1Dienst::DeviceDescriptorRead;
            e = Austausch(t, &r);
        }
        if (e == erOk && r.daten.size() == 2)
            wMask = static_cast<std::uint16_t>(r.daten[0] << 8 | r.daten[1]);
        return Lib(e);
    });
}

std::int16_t TPanelSimBus::ResetBcu(std::uint16_t wPhysAdr)
{
    return Aufruf("ResetBcu", nLibLeitungWeg, [&] {
        TErgebnis e = Sicherstellen(wPhysAdr);
        if (e == erOk)
        {
            RecTelegramm t;
            t.eDienst = TEnumTp1Dienst::Restart;
            e = Austausch(t, nullptr);
        }
        m_bVerbunden = false;   // the coupler restarts without its connection
        return Lib(e);
    });
}

std::int16_t TPanelSimBus::ReadMemBlock(std::uint16_t wStart, std::uint16_t wEnd, std::vector<std::uint8_t>& data)
{
    data.clear();
    return Aufruf("ReadMemBlock", nLibLeitungWeg, [&] {
        TErgebnis e = Sicherstellen(m_wZiel);
        if (e == erOk)
            e = Lesen(false, wStart, static_cast<std::size_t>(wEnd) - wStart + 1, data);
        if (e != erOk)
            data.clear();
        return Lib(e);
    });
}

std::int16_t TPanelSimBus::WriteMemBlock(std::uint16_t wStart, std::uint16_t, const std::vector<std::uint8_t>& data,
                                         const std::vector<std::uint8_t>& mask)
{
    return Aufruf("WriteMemBlock", nLibLeitungWeg, [&] {
        TErgebnis e = Sicherstellen(m_wZiel);
        if (e == erOk)
            e = MaskiertSchreiben(false, wStart, data, mask);
        return Lib(e);
    });
}

std::int16_t TPanelSimBus::ReadUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, std::vector<std::uint8_t>& data)
{
    data.clear();
    return Aufruf("ReadUserMemBlock", nLibLeitungWeg, [&] {
        TErgebnis e = Sicherstellen(m_wZiel);
        if (e == erOk)
            e = Lesen(true, dwStart, static_cast<std::size_t>(dwEnd) - dwStart + 1, data);
        if (e != erOk)
            data.clear();
        return Lib(e);
    });
}

std::int16_t TPanelSimBus::WriteUserMemBlock(std::uint32_t dwStart, std::uint32_t, const std::vector<std::uint8_t>& data,
                                             const std::vector<std::uint8_t>& mask)
{
    return Aufruf(SchreibArt(dwStart, data), nLibLeitungWeg, [&] {
        TErgebnis e = Sicherstellen(m_wZiel);
        if (e != erOk)
            return Lib(e);
        // A command goes out as one telegram (at most 11 bytes), whatever its mask.
        if (dwStart == RecPanelZustand::dwAdrBefehl && data.size() <= 11)
            return Lib(Schreiben(true, dwStart, data));
        return Lib(MaskiertSchreiben(true, dwStart, data, mask));
    });
}

std::int16_t TPanelSimBus::Verify(bool bUser, std::uint32_t dwStart, std::uint32_t dwEnd,
                                  const std::vector<Ets2::RecEts2Segment>& segments)
{
    // The segments' masked bytes of the range, written in runs and read back.
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> vRuns;
    for (std::uint64_t a = dwStart; a <= dwEnd; ++a)
    {
        const std::uint8_t* pByte = nullptr;
        for (const Ets2::RecEts2Segment& s : segments)
            if (a >= s.dwStart && a <= s.dwEnd && a - s.dwStart < s.mask.size() && s.mask[a - s.dwStart] != 0
                && a - s.dwStart < s.data.size())
                pByte = &s.data[a - s.dwStart];
        if (!pByte)
            continue;
        if (vRuns.empty() || vRuns.back().first + vRuns.back().second.size() != a)
            vRuns.push_back({static_cast<std::uint32_t>(a), {}});
        vRuns.back().second.push_back(*pByte);
    }
    for (const auto& [a, v] : vRuns)
    {
        const TErgebnis e = Schreiben(bUser, a, v);
        if (e != erOk)
            return e == erLeitungWeg ? nTreiberLeitungWeg : nTreiberSchreibfehler;
    }
    for (const auto& [a, v] : vRuns)
    {
        std::vector<std::uint8_t> gelesen;
        const TErgebnis e = Lesen(bUser, a, v.size(), gelesen);
        if (e == erLeitungWeg)
            return nTreiberLeitungWeg;
        if (e != erOk)
            return nTreiberSchreibfehler;
        if (gelesen != v)
            return nTreiberVergleich;
    }
    return 0;
}

std::int16_t TPanelSimBus::ExecuteProcedure(std::uint16_t, std::uint16_t wPhysAdr, bool,
                                            const std::vector<std::uint8_t>& procedure,
                                            const std::vector<Ets2::RecEts2Segment>& segments)
{
    return Aufruf(ProzedurArt(procedure), nTreiberLeitungWeg, [&]() -> std::int16_t {
        if (procedure.size() < 32 || procedure.size() % 16 != 0 || !std::equal(abKopf, abKopf + 16, procedure.begin())
            || procedure[16] != 0x0E)
            return nTreiberSchreibfehler;
        for (std::size_t i = 16; i + 16 <= procedure.size(); i += 16)
        {
            const std::uint8_t* r = procedure.data() + i;
            const std::uint32_t dwStart16 = static_cast<std::uint32_t>(r[1] << 8 | r[2]);
            const std::uint32_t dwEnd16 = static_cast<std::uint32_t>(r[3] << 8 | r[4]);
            switch (r[0])
            {
            case 0x0E:
            {
                Trennen();
                const TErgebnis e = Verbinden(wPhysAdr);
                if (e != erOk)
                    return e == erLeitungWeg ? nTreiberLeitungWeg : nTreiberKeineVerbindung;
                break;
            }
            case 0x3A:
            case 0x0A:
            {
                if (dwEnd16 < dwStart16 || dwEnd16 - dwStart16 + 1 > 11)
                    return nTreiberSchreibfehler;
                const std::vector<std::uint8_t> v(r + 5, r + 5 + (dwEnd16 - dwStart16 + 1));
                const TErgebnis e = m_bVerbunden ? Schreiben(r[0] == 0x3A, dwStart16, v) : erUnquittiert;
                if (e != erOk)
                    return e == erLeitungWeg ? nTreiberLeitungWeg : nTreiberSchreibfehler;
                break;
            }
            case 0x39:
            case 0x09:
            {
                const bool bUser = r[0] == 0x39;
                const std::uint32_t dwStart = bUser ? (static_cast<std::uint32_t>(r[5] >> 4) << 16 | dwStart16) : dwStart16;
                const std::uint32_t dwEnd = bUser ? (static_cast<std::uint32_t>(r[5] & 0xF) << 16 | dwEnd16) : dwEnd16;
                if (dwEnd < dwStart)
                    return nTreiberSchreibfehler;
                if (!m_bVerbunden)
                    return nTreiberSchreibfehler;
                const std::int16_t n = Verify(bUser, dwStart, dwEnd, segments);
                if (n != 0)
                    return n;
                break;
            }
            case 0xFF:
                Trennen();
                return 0;
            default:
                return nTreiberSchreibfehler;
            }
        }
        return nTreiberSchreibfehler;   // no end record
    });
}

std::int16_t TPanelSimBus::DbDoDownload2(std::uint16_t, std::int32_t, std::uint16_t wNewPhysAdr, std::uint16_t,
                                         const std::array<std::uint8_t, 12>&, std::uint16_t)
{
    return Aufruf("DbDoDownload2", nTreiberLeitungWeg, [&]() -> std::int16_t {
        Trennen();
        // Who is in programming mode?
        RecTelegramm t;
        t.eDienst = TEnumTp1Dienst::IndividualAddressRead;
        t.bBroadcast = true;
        RecEmpfang e = Senden(t);
        if (e.bLeitungWeg)
            return nTreiberLeitungWeg;
        const bool bAntwort = std::any_of(e.antworten.begin(), e.antworten.end(), [](const RecTelegramm& a) {
            return a.eDienst == TEnumTp1Dienst::IndividualAddressResponse;
        });
        if (!bAntwort)
            return nTreiberKeinProgMode;
        t.eDienst = TEnumTp1Dienst::IndividualAddressWrite;
        t.daten = {static_cast<std::uint8_t>(wNewPhysAdr >> 8), static_cast<std::uint8_t>(wNewPhysAdr)};
        e = Senden(t);
        if (e.bLeitungWeg)
            return nTreiberLeitungWeg;
        if (e.eQuittung != TEnumTp1Quittung::Ack)
            return nTreiberKeinProgMode;
        // The manufacturer at the new address against the module's.
        TErgebnis r = Verbinden(wNewPhysAdr);
        std::vector<std::uint8_t> b;
        if (r == erOk)
            r = Lesen(false, 0x104, 1, b);
        Trennen();
        if (r == erLeitungWeg)
            return nTreiberLeitungWeg;
        if (r != erOk)
            return nTreiberKeineVerbindung;
        return b[0] == m_bModulHersteller ? std::int16_t{0} : nTreiberHersteller;
    });
}

} // namespace PanelSim
