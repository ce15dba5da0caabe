/*
 * Plays a two-device panel in memory, so that bus calls have visible effects, leave a trace and
 * fail on request. Each bus call consults Faellig before it touches the panel's memory. A mailbox
 * write goes on to Befehl, which changes selection, window, memory or project id and leaves its
 * answer in m_Antwort for the next mailbox read. Order matters: 'I' and 'J' select the device and
 * memory in which Byte resolves addresses, and 'E' must open a window before a procedure's direct
 * writes can land.
 */
#include "TSkriptBus.h"

#include <cstdio>

namespace ZsTest {

namespace {

// Formats one trace fragment; snprintf cuts it at 127 characters, so lines of open length are
// joined as std::string by the caller. Arguments pass through C varargs, which rules out a
// std::string.
std::string Hex(const char* fmt, auto... args)
{
    char a[128];
    std::snprintf(a, sizeof a, fmt, args...);
    return a;
}

constexpr std::int16_t nRefused = 0x3201;

} // namespace

TSkriptBus::TSkriptBus() : Bcu(0x100, 0xFF)
{
    // The sizes set the highest valid address: device 0 flash ends at 0x1DFFF, device 1 flash,
    // which starts at 0x10000, at 0x1DDFF.
    Flash[0].assign(0x1E000, 0xFF);
    Flash[1].assign(0xDE00, 0xFF);
    Eeprom[0].assign(0x1000, 0xFF);
    Eeprom[1].assign(0x300, 0xFF);
    Bcu[0x104 - 0x100] = 0x3D;   // manufacturer of module 317
    Bcu[0x10A - 0x100] = 0x00;
    Bcu[0x110 - 0x100] = 0x00;
    Bcu[0x116 - 0x100] = 0x01;
}

int TSkriptBus::Anzahl(const std::string& sArt) const
{
    const auto it = m_Anzahl.find(sArt);
    return it == m_Anzahl.end() ? 0 : it->second;
}

void TSkriptBus::Log(const std::string& s)
{
    if (bMitTrace)
        m_Trace.push_back(s);
}

// Counts every call, even with no fault set, and returns the first matching fault in the order
// they were added. With nAb = 2 and nMal = 3, calls 2, 3 and 4 fail; with bDauerhaft every later
// call fails too. The pointer refers into m_Fehler, so it holds only until that list changes.
std::optional<const TSkriptBus::RecFehler*> TSkriptBus::Faellig(const std::string& sArt)
{
    const int n = ++m_Anzahl[sArt];
    for (const RecFehler& f : m_Fehler)
        if (f.sArt == sArt && ((n >= f.nAb && n < f.nAb + f.nMal) || (f.bDauerhaft && n > f.nAb)))
            return &f;
    return std::nullopt;
}

std::vector<std::uint8_t>* TSkriptBus::Speicher(int nDevice, int eMemory)
{
    if (nDevice < 0 || nDevice > 1)
        return nullptr;
    // Type 0 (default) shares the flash with type 3; RAM has no storage here, so it ends in the
    // null below.
    if (eMemory == 0 || eMemory == 3)
        return &Flash[nDevice];
    if (eMemory == 2)
        return &Eeprom[nDevice];
    return nullptr;
}

// Resolves a bus address in the currently selected device and memory; null means no such byte.
// Flash addresses carry the device's base: with device 1 selected, 0x10000 is index 0. EEPROM
// addresses start at 0 on both devices.
std::uint8_t* TSkriptBus::Byte(std::uint32_t dwAddr)
{
    std::vector<std::uint8_t>* p = Speicher(m_nDevice, m_eMemory);
    if (!p)
        return nullptr;
    const std::uint32_t dwBasis = (m_eMemory == 2) ? 0 : FlashBasis(m_nDevice);
    // The lower bound is tested first, because the unsigned subtraction would wrap for an address
    // below the base.
    if (dwAddr < dwBasis || dwAddr - dwBasis >= p->size())
        return nullptr;
    return &(*p)[dwAddr - dwBasis];
}

std::int16_t TSkriptBus::StartComm()
{
    Log("StartComm");
    if (auto f = Faellig("StartComm"))
        return (*f)->nErgebnis;
    return 0;
}

std::int16_t TSkriptBus::StopComm()
{
    Log("StopComm");
    if (auto f = Faellig("StopComm"))
        return (*f)->nErgebnis;
    return 0;
}

std::int16_t TSkriptBus::SetAddress(std::uint16_t, std::uint16_t wPhysAdr)
{
    Log(Hex("SetAddress %04X", wPhysAdr));
    if (auto f = Faellig("SetAddress"))
        return (*f)->nErgebnis;
    // Only the panel's current address answers; DbDoDownload2 changes it, after which the old one
    // gets 0x1204.
    return wPhysAdr == wPhysAddr ? 0 : 0x1204;
}

std::int16_t TSkriptBus::GetRomMask(std::uint16_t& wMask)
{
    Log("GetRomMask");
    wMask = 0;
    if (auto f = Faellig("GetRomMask"))
        return (*f)->nErgebnis;
    wMask = wMaske;
    return 0;
}

std::int16_t TSkriptBus::ResetBcu(std::uint16_t wPhysAdr)
{
    Log(Hex("ResetBcu %04X", wPhysAdr));
    if (auto f = Faellig("ResetBcu"))
        return (*f)->nErgebnis;
    // A reset closes the download window, so later direct writes fail until another 'E'.
    m_bFenster = false;
    return 0;
}

std::int16_t TSkriptBus::ReadMemBlock(std::uint16_t wStart, std::uint16_t wEnd, std::vector<std::uint8_t>& data)
{
    Log(Hex("ReadMemBlock %04X..%04X", wStart, wEnd));
    data.clear();
    if (auto f = Faellig("ReadMemBlock"))
        return (*f)->nErgebnis;
    if (wStart < 0x100 || wEnd > 0x1FF || wEnd < wStart)
        return nRefused;
    // wEnd is inclusive, hence the + 1: 0x104..0x104 reads one byte.
    data.assign(Bcu.begin() + (wStart - 0x100), Bcu.begin() + (wEnd - 0x100 + 1));
    return 0;
}

std::int16_t TSkriptBus::WriteMemBlock(std::uint16_t wStart, std::uint16_t wEnd, const std::vector<std::uint8_t>& data,
                                       const std::vector<std::uint8_t>& mask)
{
    Log(Hex("WriteMemBlock %04X=%02X/%02X", wStart, data.empty() ? 0 : data[0], mask.empty() ? 0 : mask[0]));
    if (auto f = Faellig("WriteMemBlock"))
        return (*f)->nErgebnis;
    if (wStart < 0x100 || wEnd > 0x1FF || wEnd < wStart)
        return nRefused;
    for (std::size_t i = 0; i < data.size() && i < mask.size(); ++i)
    {
        std::uint8_t& b = Bcu[wStart - 0x100 + i];
        // The mask works bit by bit: 0xF0 with data 0x0F and mask 0x3C becomes 0xC0 | 0x0C = 0xCC.
        b = static_cast<std::uint8_t>((b & ~mask[i]) | (data[i] & mask[i]));
    }
    return 0;
}

// Carries out one mailbox command: b[1] is the letter, parameters start at b[2], and multi-byte
// values are big-endian. The old answer is dropped first, so after a command without one the
// mailbox reads as zeros.
void TSkriptBus::Befehl(const std::vector<std::uint8_t>& b)
{
    auto Adr = [&](std::size_t i) { return (std::uint32_t(b[i]) << 16) | (std::uint32_t(b[i + 1]) << 8) | b[i + 2]; };
    m_Antwort.clear();
    switch (b[1])
    {
    case '@':
        Log("cmd @");
        m_Antwort = {static_cast<std::uint8_t>(wBootloader >> 8), static_cast<std::uint8_t>(wBootloader),
                     static_cast<std::uint8_t>(wHardware >> 8), static_cast<std::uint8_t>(wHardware),
                     static_cast<std::uint8_t>(wFirmware >> 8), static_cast<std::uint8_t>(wFirmware)};
        break;
    case 'A': Log("cmd A"); break;
    case 'B': Log("cmd B"); break;
    case 'C': Log(Hex("cmd C %02X", b.size() > 2 ? b[2] : 0)); break;
    case 'D':
    {
        const std::uint32_t a = Adr(2), s = Adr(5);
        std::uint16_t w = 0xFFFF;
        // Addresses outside the selected memory add nothing to the sum. Two bytes 01 and 02 give
        // 0xFFFF - 3 = 0xFFFC.
        for (std::uint32_t i = 0; i < s; ++i)
            if (std::uint8_t* p = Byte(a + i))
                w = static_cast<std::uint16_t>(w - *p);
        m_Antwort = {static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)};
        Log(Hex("cmd D %06X %06X", a, s));
        break;
    }
    case 'E':
    {
        m_bFenster = true;
        m_dwFensterStart = Adr(2);
        m_dwFensterSize = Adr(5);
        // b[8] is the window initialisation: 1 (edmInit) overwrites the whole window with b[9],
        // while edmCopy keeps the old content. Addresses without memory are skipped.
        if (b[8] == 1)
            for (std::uint32_t i = 0; i < m_dwFensterSize; ++i)
                if (std::uint8_t* p = Byte(m_dwFensterStart + i))
                    *p = b[9];
        Log(Hex("cmd E %06X %06X %02X %02X", m_dwFensterStart, m_dwFensterSize, b[8], b[9]));
        break;
    }
    case 'F': Log("cmd F"); m_bFenster = false; break;
    case 'I': m_nDevice = (b[2] << 8) | b[3]; Log(Hex("cmd I %04X", m_nDevice)); break;
    case 'J': m_eMemory = b[2]; Log(Hex("cmd J %02X", m_eMemory)); break;
    case 'M': Log("cmd M"); m_bFenster = false; break;
    case 'N':
    {
        // The & 1 keeps the index inside the two-element array whatever device number 'I' has set.
        const std::uint32_t id = dwProjektId[m_nDevice & 1];
        m_Antwort = {static_cast<std::uint8_t>(id >> 24), static_cast<std::uint8_t>(id >> 16),
                     static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)};
        Log("cmd N");
        break;
    }
    case 'O':
        dwProjektId[m_nDevice & 1] = (std::uint32_t(b[2]) << 24) | (std::uint32_t(b[3]) << 16) |
                                     (std::uint32_t(b[4]) << 8) | b[5];
        Log(Hex("cmd O %08X", dwProjektId[m_nDevice & 1]));
        break;
    default: Log(Hex("cmd %02X ?", b[1])); break;
    }
}

// Takes either a mailbox command or a plain memory write, told apart by the start address. A
// command is counted twice, as "WriteUserMemBlock" and as "cmd:" plus its letter, so a fault can
// be tied to either count.
std::int16_t TSkriptBus::WriteUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd,
                                           const std::vector<std::uint8_t>& data, const std::vector<std::uint8_t>& mask)
{
    if (auto f = Faellig("WriteUserMemBlock"))
    {
        Log(Hex("WriteUserMemBlock %05X fault", dwStart));
        return (*f)->nErgebnis;
    }
    if (dwStart == 0xFFB00)
    {
        if (data.size() < 2 || data[0] != 0xAA)
            return nRefused;
        // Recorded before the command's own fault is looked up, so a command that is then refused
        // still shows in Befehle.
        Befehle.push_back(data);
        const std::string sArt = std::string("cmd:") + static_cast<char>(data[1]);
        if (auto f = Faellig(sArt))
        {
            if ((*f)->bBeschaeftigt)
            {
                // The command takes effect and is traced; only its answer is replaced by the echo.
                Befehl(data);
                m_Antwort = {0xAA, 0x44};
                return 0;
            }
            if (!(*f)->bFalscheSumme)
            {
                Log(sArt + " fault");
                return (*f)->nErgebnis;
            }
            Befehl(data);
            // Only a two-byte answer, the sum of 'D', is altered. The low byte wraps without a
            // carry: 0xFFFF becomes 0xFF00.
            if (m_Antwort.size() == 2)
                m_Antwort[1] = static_cast<std::uint8_t>(m_Antwort[1] + 1);
            return 0;
        }
        Befehl(data);
        return 0;
    }
    Log(Hex("WriteUserMemBlock %05X..%05X", dwStart, dwEnd));
    // Plain writes need no open window. On reaching an address without memory the call is refused,
    // but the bytes before it stay written.
    for (std::uint32_t a = dwStart; a <= dwEnd; ++a)
    {
        std::uint8_t* p = Byte(a);
        if (!p)
            return nRefused;
        // Here the mask switches whole bytes on or off, unlike the bitwise mask of WriteMemBlock.
        if (mask[a - dwStart])
            *p = data[a - dwStart];
    }
    return 0;
}

std::int16_t TSkriptBus::ReadUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, std::vector<std::uint8_t>& data)
{
    // Sized and zeroed ahead of the fault check, so a failed read still hands back a buffer of the
    // requested length.
    data.assign(dwEnd - dwStart + 1, 0);
    if (auto f = Faellig("ReadUserMemBlock"))
    {
        Log(Hex("ReadUserMemBlock %05X fault", dwStart));
        return (*f)->nErgebnis;
    }
    if (dwStart == 0xFFD00)
    {
        // The answer is not used up: repeated reads return the same bytes until the next command.
        // A longer read is padded with zeros, and mailbox reads leave no trace line.
        for (std::size_t i = 0; i < data.size() && i < m_Antwort.size(); ++i)
            data[i] = m_Antwort[i];
        return 0;
    }
    Log(Hex("ReadUserMemBlock %05X..%05X", dwStart, dwEnd));
    for (std::uint32_t a = dwStart; a <= dwEnd; ++a)
    {
        std::uint8_t* p = Byte(a);
        if (!p)
            return nRefused;
        data[a - dwStart] = *p;
    }
    return 0;
}

// Interprets the procedure as 16-byte records: an opcode, a big-endian start and inclusive end
// address, then data from p[5]. The first record is skipped, 0xFF ends the run and 0x0E is passed
// over. One trace line collects all steps.
std::int16_t TSkriptBus::ExecuteProcedure(std::uint16_t, std::uint16_t, bool, const std::vector<std::uint8_t>& procedure,
                                          const std::vector<Ets2::RecEts2Segment>& segments)
{
    const RecFehler* pTeilweise = nullptr;
    if (auto f = Faellig("ExecuteProcedure"))
    {
        if (!(*f)->bTeilweise)
        {
            Log("Procedure fault");
            return (*f)->nErgebnis;
        }
        // A partial fault takes effect only after the first 0x3A record; a procedure without one
        // runs to its normal result.
        pTeilweise = *f;
    }
    std::string sZeile = "Procedure";
    // Looks up the byte the segments supply for an address; the first segment that covers it with
    // a set mask byte wins. On false, b keeps the caller's value.
    auto Segmentbyte = [&](std::uint32_t a, std::uint8_t& b) {
        for (const auto& s : segments)
            if (a >= s.dwStart && a <= s.dwEnd && s.mask[a - s.dwStart])
            {
                b = s.data[a - s.dwStart];
                return true;
            }
        return false;
    };
    std::int16_t nErgebnis = 0;
    for (std::size_t r = 16; r + 16 <= procedure.size(); r += 16)
    {
        const std::uint8_t* p = &procedure[r];
        const std::uint32_t s16 = (p[1] << 8) | p[2], e16 = (p[3] << 8) | p[4];
        if (p[0] == 0xFF)
            break;
        if (p[0] == 0x0E)
            continue;
        if (p[0] == 0x3A)
        {
            sZeile += Hex(" 3A:%04X+%u", s16, e16 - s16 + 1);
            // Direct writes count from the start of the window's first page: with a window at
            // 0x8412, offset 0x0012 lands at 0x8400 + 0x12 = 0x8412.
            const std::uint32_t dwBasis = m_dwFensterStart & ~0xFFu;
            for (std::uint32_t i = 0; i <= e16 - s16; ++i)
            {
                const std::uint32_t a = s16 < 0x10000 ? dwBasis + s16 + i : s16 + i;
                std::uint8_t* q = Byte(a);
                // Result 5 leaves at once, without the trace line; bytes already written stay.
                if (!m_bFenster || a < m_dwFensterStart || a >= m_dwFensterStart + m_dwFensterSize || !q)
                    return 5;
                *q = p[5 + i];
            }
            if (pTeilweise)
            {
                Log(sZeile + " broken off");
                return pTeilweise->nErgebnis;
            }
        }
        else if (p[0] == 0x39)
        {
            // The nibbles of p[5] extend both addresses to 20 bits: 0xFF with start 0xFC01 gives
            // 0xFFC01, the word of page 1.
            const std::uint32_t a0 = ((p[5] >> 4) << 16) | s16, a1 = ((p[5] & 0x0F) << 16) | e16;
            sZeile += Hex(" 39:%05X+%u", a0, a1 - a0 + 1);
            // A page verification word: the panel answers AA and 0xFF minus the sum of page n within
            // the window; a read-back that differs is the driver's 71.
            if (a0 >= 0xFFC00 && a0 < 0xFFD00 && a1 == a0 + 1)
            {
                std::uint8_t b0 = 0, b1 = 0;
                Segmentbyte(a0, b0);
                Segmentbyte(a1, b1);
                const std::uint32_t n = a0 - 0xFFC00;
                const std::uint32_t dwSeite = (m_dwFensterStart & ~0xFFu) + n * 0x100;
                std::uint8_t bSumme = 0xFF;
                // Only bytes inside the window count, so a window starting at 0x8412 sums page 0
                // from there on.
                for (std::uint32_t a = dwSeite; a < dwSeite + 0x100; ++a)
                    if (a >= m_dwFensterStart && a < m_dwFensterStart + m_dwFensterSize)
                        if (std::uint8_t* q = Byte(a))
                            bSumme = static_cast<std::uint8_t>(bSumme - *q);
                // A word no segment supplies stays 00 and fails as well. The 71 is remembered
                // rather than returned, so the remaining records still run.
                if (b0 != 0xAA || b1 != bSumme)
                    nErgebnis = 71;
            }
        }
        else if (p[0] == 0x09)
        {
            sZeile += Hex(" 09:%04X+%u", s16, e16 - s16 + 1);
            for (std::uint32_t a = s16; a <= e16; ++a)
            {
                std::uint8_t b = 0;
                // Coupler bytes for which no segment has data keep their value.
                if (a >= 0x100 && a <= 0x1FF && Segmentbyte(a, b))
                    Bcu[a - 0x100] = b;
            }
        }
        else if (p[0] == 0x0A)
        {
            sZeile += Hex(" 0A:%04X=%02X", s16, p[5]);
            for (std::uint32_t a = s16; a <= e16; ++a)
                if (a >= 0x100 && a <= 0x1FF)
                    Bcu[a - 0x100] = p[5 + (a - s16)];
        }
    }
    Log(sZeile + (nErgebnis ? Hex(" -> %d", nErgebnis) : std::string()));
    return nErgebnis;
}

std::int16_t TSkriptBus::DbDoDownload2(std::uint16_t, std::int32_t, std::uint16_t wNewPhysAdr, std::uint16_t,
                                       const std::array<std::uint8_t, 12>&, std::uint16_t)
{
    Log(Hex("DbDoDownload2 %04X", wNewPhysAdr));
    if (auto f = Faellig("DbDoDownload2"))
        return (*f)->nErgebnis;
    wPhysAddr = wNewPhysAdr;
    return 0;
}

} // namespace ZsTest
