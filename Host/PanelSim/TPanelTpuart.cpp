#include "TPanelTpuart.h"

#include "EPanelSim.h"
#include "TTp1Rahmen.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace PanelSim
{

namespace
{

// Microseconds of n bit times at 9600 bit/s.
std::uint64_t BitzeitUs(std::uint64_t n) { return n * 625 / 6; }

// The call kind a command write counts as ("@" ... "O"), so that faults armed on a command's
// kind hit it as in process; every other telegram counts as a telegram only.
std::string BefehlsArt(const RecTelegramm& t)
{
    if (t.eDienst == TEnumTp1Dienst::UserMemoryWrite && t.dwAdresse == RecPanelZustand::dwAdrBefehl && t.daten.size() >= 2
        && t.daten[0] == 0xAA && t.daten[1] != 0 && std::string("@ABCDEFIJMNO").find(static_cast<char>(t.daten[1])) != std::string::npos)
        return std::string(1, static_cast<char>(t.daten[1]));
    return {};
}

} // namespace

TPanelTpuart::TPanelTpuart(const TNativePath& sDatei, bool bBusTiming, RecPanelZustand z)
    : m_sDatei(TPanelDatei::Ziel(sDatei)), m_bBusTiming(bBusTiming), m_z(std::move(z)), m_sperre(m_sDatei)
{
    if (m_sDatei.empty())
        return;
    if (!m_sperre.Fehler().empty())
        throw EPanelSim(AnsiString(m_sperre.Fehler()));
    try
    {
        m_sperre.Beanspruchen();
        m_sperre.Sperren();
        m_z = TPanelDatei::Laden(m_sDatei);
    }
    catch (...)
    {
        // A panel that cannot be served leaves no lock file behind that this face made.
        m_sperre.Verwerfen();
        throw;
    }
    struct stat st{};
    if (::stat(m_sDatei.c_str(), &st) == 0)
    {
        m_nDateiZeitNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        m_nDateiInode = st.st_ino;
    }
    m_sperre.Entsperren();
}

TPanelTpuart::~TPanelTpuart()
{
    try
    {
        Leerlauf();
    }
    catch (...)
    {
    }
}

void TPanelTpuart::SetSpur(std::function<void(const std::string&)> fn)
{
    m_fnSpur = fn;
    m_leitung.SetSpur(std::move(fn));
}

bool TPanelTpuart::Abgleichen()
{
    if (m_sDatei.empty() || m_sperre.Gesperrt())
        return true;
    m_sperre.Sperren();
    struct stat st{};
    if (::stat(m_sDatei.c_str(), &st) != 0)
        return true;   // removed: the panel goes on from memory and writes it anew
    const long long nZeit = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    if (nZeit == m_nDateiZeitNs && st.st_ino == m_nDateiInode)
        return true;
    try
    {
        m_z = TPanelDatei::Laden(m_sDatei);
        m_nDateiZeitNs = nZeit;
        m_nDateiInode = st.st_ino;
        return true;
    }
    catch (const EPanelSim& e)
    {
        if (m_fnLog)
            m_fnLog(std::string("simulated panel: ") + e.what() + "; the frame goes nowhere");
        m_sperre.Entsperren();
        return false;
    }
}

bool TPanelTpuart::Speichern()
{
    try
    {
        TPanelDatei::Speichern(m_sDatei, m_z, &m_cache);
        struct stat st{};
        if (::stat(m_sDatei.c_str(), &st) == 0)
        {
            m_nDateiZeitNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
            m_nDateiInode = st.st_ino;
        }
        m_bGeaendert = false;
        m_bOhneStrom = false;
        return true;
    }
    catch (const EPanelSim& e)
    {
        // A panel that cannot keep what it received must not pass for one that took it: it is what
        // its file holds (read again with the next frame) and answers no frame, as a panel whose
        // power failed, until its file can be written again.
        if (m_fnLog && !m_bOhneStrom)
            m_fnLog(std::string("simulated panel: ") + e.what() +
                    "; the panel keeps nothing of it and answers no frame until its file can be written");
        m_bOhneStrom = true;
        m_bGeaendert = false;
        m_nDateiZeitNs = -1;
        m_nDateiInode = 0;
        return false;
    }
}

bool TPanelTpuart::Sichern()
{
    const bool bOk = m_sDatei.empty() || !m_bGeaendert || Speichern();
    m_sperre.Entsperren();
    return bOk;
}

void TPanelTpuart::Leerlauf()
{
    Sichern();
}

void TPanelTpuart::Empfangen(std::span<const std::uint8_t> ab, std::uint64_t qwJetztUs)
{
    for (std::uint8_t b : ab)
        Byte(b, qwJetztUs);
}

void TPanelTpuart::Byte(std::uint8_t b, std::uint64_t qwJetztUs)
{
    if (m_nUeberspringen > 0)
    {
        --m_nUeberspringen;
        return;
    }
    if (m_nErwartet >= 0)
    {
        // The octet announced by the service byte before it.
        m_rahmen.push_back(b);
        m_nErwartet = -1;
        if (m_bEnde)
        {
            m_bEnde = false;
            Rahmen(qwJetztUs);
            m_rahmen.clear();
        }
        return;
    }
    if ((b & 0xC0) == 0x80)
    {
        // U_L_DataStart / U_L_DataContinue: octet i follows. Out of order: the frame so far is
        // dropped; an octet 0 starts a new one.
        const int i = b & 0x3F;
        if (i != static_cast<int>(m_rahmen.size()))
        {
            if (m_fnLog)
                m_fnLog("TP-UART: octet " + std::to_string(i) + " announced after " + std::to_string(m_rahmen.size()) +
                        " octets; the frame so far is dropped");
            m_rahmen.clear();
            if (i != 0)
                return;
        }
        m_nErwartet = i;
        return;
    }
    if ((b & 0xC0) == 0x40)
    {
        // U_L_DataEnd: the checksum at index i follows.
        const int i = b & 0x3F;
        if (i != static_cast<int>(m_rahmen.size()) || i + 1 < static_cast<int>(TTp1Rahmen::nMinRahmen))
        {
            if (m_fnLog)
                m_fnLog("TP-UART: frame end at octet " + std::to_string(i) + " after " + std::to_string(m_rahmen.size()) +
                        " octets; the frame is dropped");
            m_rahmen.clear();
            Raus({bConNegativ}, 0, qwJetztUs);
            m_nUeberspringen = 1;
            return;
        }
        m_nErwartet = i;
        m_bEnde = true;
        return;
    }
    // A service byte between frames: the frame begun is given up.
    m_rahmen.clear();
    switch (b)
    {
    case 0x01:
        m_ausgabe.clear();
        m_qwLinieFreiUs = 0;
        Raus({bResetInd}, 0, qwJetztUs);
        if (m_fnSpur)
            m_fnSpur("reset");
        break;
    case 0x02:
        Raus({bStatusInd}, 0, qwJetztUs);
        if (m_fnSpur)
            m_fnSpur("state");
        break;
    case 0x28:
        m_nUeberspringen = 2;
        break;
    default:
        break;   // acknowledge information (0x10..0x17) and services the face does not offer
    }
}

void TPanelTpuart::Raus(std::vector<std::uint8_t> ab, std::uint64_t qwBitzeiten, std::uint64_t qwJetztUs)
{
    std::uint64_t qwFaellig = qwJetztUs;
    if (m_bBusTiming)
    {
        m_qwLinieFreiUs = std::max(m_qwLinieFreiUs, qwJetztUs) + BitzeitUs(qwBitzeiten);
        qwFaellig = m_qwLinieFreiUs;
    }
    m_ausgabe.push_back({qwFaellig, std::move(ab)});
}

void TPanelTpuart::Rahmen(std::uint64_t qwJetztUs)
{
    RecTelegramm t;
    try
    {
        t = TTp1Rahmen::Dekodieren(m_rahmen);
    }
    catch (const ETp1Rahmen& e)
    {
        if (m_fnLog)
            m_fnLog(std::string("TP-UART: frame refused: ") + e.what());
        Raus({bConNegativ}, 0, qwJetztUs);
        return;
    }
    // What the transport layer's times sent before this frame goes out first.
    Uhr(qwJetztUs);
    if (!Abgleichen() || (m_bOhneStrom && !Speichern()))
    {
        Raus({bConNegativ}, 0, qwJetztUs);
        return;
    }
    // With bus timing: how long the line stood idle before this frame (the host's and the tool's
    // latency, the program's pauses), from the first frame on.
    if (m_bBusTiming && m_fnSpur && m_bUhr && qwJetztUs > m_qwLinieFreiUs)
        m_fnSpur("idle " + std::to_string(qwJetztUs - m_qwLinieFreiUs));
    // The panel's clock: the time since the last frame, as in process the one clock's.
    UhrStellen(qwJetztUs);
    m_bUhr = true;

    t.sAufrufArt = BefehlsArt(t);
    if (!t.sAufrufArt.empty())
    {
        ++m_z.zaehler.nAufrufe;
        t.nAufrufDerArt = ++m_z.zaehler.mapAufrufe[t.sAufrufArt];
    }
    t.nAufruf = m_z.zaehler.nAufrufe;

    const std::uint64_t qwVorher = m_z.zaehler.nBitzeiten;
    // A panel file shared with a stand-in that holds the connection: this tool meets T_Disconnect.
    const bool bBetrifft = TPanelPartner::Betrifft(t, m_z.PhysAddr());
    const bool bBesetzt = bBetrifft && m_partner.Anderer(m_z);
    RecEmpfang e = m_leitung.Senden(bBesetzt ? m_partner.Besetzt() : m_fehler, t);
    if (bBetrifft && !bBesetzt)
        m_partner.Merken(m_z);
    for (RecTelegramm& a : e.antworten)
        if (a.wQuelle == 0)
            a.wQuelle = m_z.PhysAddr();
    m_bGeaendert = true;
    std::uint64_t qwAntworten = 0;
    for (const RecTelegramm& a : e.antworten)
        qwAntworten += a.Bitzeiten();
    // Saved before the T_Disconnect is confirmed: a save that fails is no acknowledgement.
    if (t.eDienst == TEnumTp1Dienst::TDisconnect && !Sichern())
    {
        Raus({bConNegativ}, 0, qwJetztUs);
        return;
    }

    const bool bOk = !e.bLeitungWeg && e.eQuittung == TEnumTp1Quittung::Ack;
    Raus({bOk ? bConPositiv : bConNegativ}, m_z.zaehler.nBitzeiten - qwVorher - qwAntworten, qwJetztUs);
    for (const RecTelegramm& a : e.antworten)
    {
        try
        {
            Raus(TTp1Rahmen::Kodieren(a), a.Bitzeiten(), qwJetztUs);
        }
        catch (const ETp1Rahmen& x)
        {
            // The panel's own answer does not fit a frame: a fault of the model, said aloud.
            if (m_fnLog)
                m_fnLog(std::string("TP-UART: the panel's answer cannot be sent: ") + x.what());
        }
    }
}

void TPanelTpuart::UhrStellen(std::uint64_t qwJetztUs)
{
    if (m_bUhr && qwJetztUs > m_qwLetzterUs)
        m_z.qwZeitUs += qwJetztUs - m_qwLetzterUs;
    m_qwLetzterUs = std::max(m_qwLetzterUs, qwJetztUs);
}

void TPanelTpuart::Uhr(std::uint64_t qwJetztUs)
{
    if (!m_bUhr)
        return;
    const std::optional<std::uint64_t> qwFrist = m_transport.NaechsteFrist();
    if (!qwFrist || *qwFrist > m_z.qwZeitUs + (qwJetztUs > m_qwLetzterUs ? qwJetztUs - m_qwLetzterUs : 0))
        return;
    // The file first: another process may have changed the panel since.
    if (!Abgleichen())
        return;
    UhrStellen(qwJetztUs);
    const std::vector<RecTelegramm> v = m_transport.Fristen();
    for (const RecTelegramm& a : v)
    {
        m_leitung.Ausgeben(a);
        try
        {
            Raus(TTp1Rahmen::Kodieren(a), a.Bitzeiten(), qwJetztUs);
        }
        catch (const ETp1Rahmen& x)
        {
            if (m_fnLog)
                m_fnLog(std::string("TP-UART: the panel's telegram cannot be sent: ") + x.what());
        }
    }
    if (!v.empty())
    {
        m_partner.Merken(m_z);
        m_bGeaendert = true;
        if (v.back().eDienst == TEnumTp1Dienst::TDisconnect)
            Sichern();
    }
}

std::vector<std::uint8_t> TPanelTpuart::Faellig(std::uint64_t qwJetztUs)
{
    Uhr(qwJetztUs);
    std::vector<std::uint8_t> v;
    while (!m_ausgabe.empty() && m_ausgabe.front().qwFaelligUs <= qwJetztUs)
    {
        v.insert(v.end(), m_ausgabe.front().ab.begin(), m_ausgabe.front().ab.end());
        m_ausgabe.pop_front();
    }
    return v;
}

std::optional<std::uint64_t> TPanelTpuart::NaechsteFaelligkeit() const
{
    std::optional<std::uint64_t> qw;
    if (!m_ausgabe.empty())
        qw = m_ausgabe.front().qwFaelligUs;
    // The transport layer's next time, from the panel's clock into the caller's.
    if (const std::optional<std::uint64_t> qwFrist = m_transport.NaechsteFrist(); qwFrist && m_bUhr)
    {
        const std::uint64_t qwUs = m_qwLetzterUs + (*qwFrist > m_z.qwZeitUs ? *qwFrist - m_z.qwZeitUs : 0);
        qw = qw ? std::min(*qw, qwUs) : qwUs;
    }
    return qw;
}

} // namespace PanelSim
