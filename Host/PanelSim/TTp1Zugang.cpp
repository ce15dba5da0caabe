/*
 * Turns memory, mask, restart and download calls into telegrams sent through m_s over one TP1
 * connection at a time. A call first gets its connection from Sicherstellen or Verbinden, and then
 * each request goes through Austausch, which sends it, waits for the T_ACK and, if asked, for the
 * response. The methods share the connected flag, the partner's address and two 4-bit sequence
 * counters, which Verbinden sets to zero and which must stay in step with the device. Inside,
 * results are TErgebnis values; the block calls map them with Lib, while ExecuteProcedure, Verify
 * and DbDoDownload2 return the nTreiber codes.
 */
#include "TTp1Zugang.h"

#include "RecPanelZustand.h"
#include "TClock.h"

#include <algorithm>

namespace PanelSim
{

namespace
{

// The 16 octets every procedure has to begin with; ExecuteProcedure compares them before it sends
// anything.
const std::uint8_t abKopf[16] = {0xE0, 0xAD, 0x08, 0xA7, 0x6F, 0xC7, 0xD3, 0x11,
                                 0xB2, 0x61, 0x00, 0x10, 0x4B, 0x09, 0x1E, 0x6B};

} // namespace

// Broadcasts an address read and takes the source of the first response as the result; further
// answers are not waited for. An empty result has two causes, told apart by bLeitungWeg: the line
// is gone, or nobody answered within nAdresseMs.
std::optional<std::uint16_t> TTp1Zugang::ProgModeAdresse(bool& bLeitungWeg)
{
    RecTelegramm t;
    t.eDienst = TEnumTp1Dienst::IndividualAddressRead;
    t.bBroadcast = true;
    bLeitungWeg = m_s.Senden(t).bLeitungWeg;
    if (bLeitungWeg)
        return std::nullopt;
    // The deadline is set once, before the loop, so unrelated telegrams do not prolong the wait.
    // Any source is accepted, because the answering device's address is what is being asked for.
    for (const std::uint64_t qwBis = GetTickCount64() + nAdresseMs;;)
    {
        const std::optional<RecTelegramm> a = Naechstes(0, true, qwBis);
        if (!a)
            return std::nullopt;
        if (a->eDienst == TEnumTp1Dienst::IndividualAddressResponse)
            return a->wQuelle;
    }
}

// Expects that no connection is open: every caller runs Trennen first. Address 0 can stand for the
// device in programming mode, which is then looked up by broadcast.
TTp1Zugang::TErgebnis TTp1Zugang::Verbinden(std::uint16_t wZiel)
{
    std::uint16_t wPartner = wZiel;
    if (wZiel == 0 && m_bNullUeberProgMode)
    {
        bool bLeitungWeg = false;
        const std::optional<std::uint16_t> w = ProgModeAdresse(bLeitungWeg);
        if (!w)
            return bLeitungWeg ? erLeitungWeg : erUnquittiert;
        wPartner = *w;
    }
    RecTelegramm t;
    t.eDienst = TEnumTp1Dienst::TConnect;
    t.wZiel = wPartner;
    const RecEmpfang e = m_s.Senden(t);
    if (e.bLeitungWeg)
        return erLeitungWeg;
    // The acknowledgement of the T_Connect frame is all that is waited for; no transport-layer
    // answer is expected.
    if (e.eQuittung != TEnumTp1Quittung::Ack)
        return e.eQuittung == TEnumTp1Quittung::Busy ? erBesetzt : erUnquittiert;
    m_bVerbunden = true;
    // Two addresses are kept: the one asked for and the one really talked to. After connecting to
    // 0, m_wVerbunden stays 0, so Sicherstellen(0) finds the connection again without a new
    // broadcast, while telegrams go to m_wPartner.
    m_wVerbunden = wZiel;
    m_wPartner = wPartner;
    m_bSendeSeq = m_bEmpfangSeq = 0;
    return erOk;
}

// Does nothing without a connection, so it may be called at any time. The result of sending is
// ignored: the connection counts as closed even if the T_Disconnect did not get through.
void TTp1Zugang::Trennen()
{
    if (!m_bVerbunden)
        return;
    m_bVerbunden = false;
    RecTelegramm t;
    t.eDienst = TEnumTp1Dienst::TDisconnect;
    t.wZiel = m_wPartner;
    m_s.Senden(t);
}

// Reusing an open connection leaves its sequence counters running; a different address costs a
// disconnect and a new connect.
TTp1Zugang::TErgebnis TTp1Zugang::Sicherstellen(std::uint16_t wZiel)
{
    if (m_bVerbunden && m_wVerbunden == wZiel)
        return erOk;
    Trennen();
    return Verbinden(wZiel);
}

// qwBisMs is a point in GetTickCount64 time, not a duration. Telegrams from other sources are
// dropped and the wait goes on with what is left: with a deadline of 5000 and a clock at 4700, the
// next wait is 300 ms.
std::optional<RecTelegramm> TTp1Zugang::Naechstes(std::uint16_t wVon, bool bJeder, std::uint64_t qwBisMs)
{
    for (;;)
    {
        const std::uint64_t qwJetzt = GetTickCount64();
        // The comparison comes first because the unsigned difference would wrap to a huge wait
        // once the deadline has passed.
        const std::uint32_t nMs = qwJetzt < qwBisMs ? static_cast<std::uint32_t>(qwBisMs - qwJetzt) : 0;
        std::optional<RecTelegramm> a = m_s.Empfangen(nMs);
        if (!a)
            return a;
        if (bJeder || wVon == 0 || a->wQuelle == wVon)
            return a;
        // After the deadline one more telegram is still looked at, but a foreign one ends the
        // search; otherwise steady traffic could hold the loop for ever.
        if (nMs == 0)
            return std::nullopt;
    }
}

// Sends a T_ACK or T_NAK for the given sequence number. If that frame is not acknowledged, the
// connection is given up without a T_Disconnect.
TTp1Zugang::TErgebnis TTp1Zugang::Quittieren(TEnumTp1Dienst::TEnum eDienst, std::uint8_t bSequenz)
{
    RecTelegramm q;
    q.eDienst = eDienst;
    q.wZiel = m_wPartner;
    q.bSequenz = bSequenz;
    const RecEmpfang e = m_s.Senden(q);
    if (e.bLeitungWeg || e.eQuittung != TEnumTp1Quittung::Ack)
    {
        m_bVerbunden = false;
        return e.bLeitungWeg ? erLeitungWeg : erUnquittiert;
    }
    return erOk;
}

// Sorts a connected telegram by its sequence number. The expected one is stored and not
// acknowledged yet; Austausch does that at its end. A repeat of the previous one is acknowledged
// again and its content dropped. Anything else gets a T_NAK, including the next telegram in order
// while a response is already held.
TTp1Zugang::TErgebnis TTp1Zugang::Annehmen(const RecTelegramm& a, std::optional<RecTelegramm>& antwort)
{
    if (a.bSequenz == m_bEmpfangSeq && !antwort)
    {
        antwort = a;
        m_bEmpfangSeq = (m_bEmpfangSeq + 1) & 0x0F;
        return erOk;
    }
    // The mask makes the step back wrap: when 0 is expected, the previous number is 15.
    if (a.bSequenz == ((m_bEmpfangSeq - 1) & 0x0F))
        return Quittieren(TEnumTp1Dienst::TAck, a.bSequenz);   // our T_ACK was lost: the device repeats
    return Quittieren(TEnumTp1Dienst::TNak, a.bSequenz);
}

// One request on the open connection. The telegram is taken by value because target and sequence
// number are filled in here. A refusal flagged in the T_ACK or in the response gives erAbgelehnt;
// pAntwort may be null when no response is wanted.
TTp1Zugang::TErgebnis TTp1Zugang::Austausch(RecTelegramm t, RecTelegramm* pAntwort)
{
    t.wZiel = m_wPartner;
    t.bSequenz = m_bSendeSeq;
    std::optional<RecTelegramm> antwort;   // a response may come before the T_ACK
    bool bQuittiert = false;
    bool bAbgelehnt = false;
    for (int nVersuch = 0; !bQuittiert; ++nVersuch)
    {
        // Counting from 0 gives one first attempt plus nWiederholungen repeats. All carry the same
        // sequence number, by which the device can tell a repeat from a new request.
        if (nVersuch > nWiederholungen)
        {
            Trennen();
            return erUnquittiert;
        }
        const RecEmpfang e = m_s.Senden(t);
        // A frame that is not acknowledged on the line ends the connection at once; the repeats
        // are only for a missing T_ACK or a T_NAK.
        if (e.bLeitungWeg || e.eQuittung != TEnumTp1Quittung::Ack)
        {
            m_bVerbunden = false;
            if (e.bLeitungWeg)
                return erLeitungWeg;
            return e.eQuittung == TEnumTp1Quittung::Busy ? erBesetzt : erUnquittiert;
        }
        const std::uint64_t qwBis = GetTickCount64() + nAckMs;
        // Leaving this loop without bQuittiert, on timeout or on a matching T_NAK, leads to the
        // next attempt.
        while (!bQuittiert)
        {
            const std::optional<RecTelegramm> a = Naechstes(m_wPartner, false, qwBis);
            if (!a)
                break;
            if (a->eDienst == TEnumTp1Dienst::TDisconnect)
            {
                m_bVerbunden = false;
                return erUnquittiert;
            }
            if (a->eDienst == TEnumTp1Dienst::TAck && a->bSequenz == t.bSequenz)
            {
                bQuittiert = true;
                bAbgelehnt = a->bAbgelehnt;
            }
            else if (a->eDienst == TEnumTp1Dienst::TNak && a->bSequenz == t.bSequenz)
                break;
            else if (a->IstVerbunden())
            {
                const TErgebnis r = Annehmen(*a, antwort);
                if (r != erOk)
                    return r;
            }
        }
    }
    // Moves on only once the T_ACK is in, and wraps from 15 to 0.
    m_bSendeSeq = (m_bSendeSeq + 1) & 0x0F;
    if (pAntwort)
    {
        // The response has its own time limit, counted from here. If it came before the T_ACK, it
        // is already held and the loop is skipped.
        const std::uint64_t qwBis = GetTickCount64() + nAntwortMs;
        while (!antwort && m_bVerbunden)
        {
            const std::optional<RecTelegramm> a = Naechstes(m_wPartner, false, qwBis);
            if (!a)
                break;
            if (a->eDienst == TEnumTp1Dienst::TDisconnect)
            {
                m_bVerbunden = false;
                return erUnquittiert;
            }
            if (a->IstVerbunden())
            {
                const TErgebnis r = Annehmen(*a, antwort);
                if (r != erOk)
                    return r;
            }
        }
        if (!antwort)
        {
            Trennen();
            return erUnquittiert;
        }
        *pAntwort = *antwort;
    }
    // Also reached with a null pAntwort: a response that came unasked is still acknowledged and
    // its refusal still counts.
    if (antwort)
    {
        bAbgelehnt = bAbgelehnt || antwort->bAbgelehnt;
        const TErgebnis e = Quittieren(TEnumTp1Dienst::TAck, antwort->bSequenz);
        if (e != erOk)
            return e;
    }
    return bAbgelehnt ? erAbgelehnt : erOk;
}

// Appends n bytes to data, piece by piece; on failure the pieces read so far remain there.
TTp1Zugang::TErgebnis TTp1Zugang::Lesen(bool bUser, std::uint32_t dwStart, std::size_t n,
                                            std::vector<std::uint8_t>& data)
{
    // The largest piece that fits a TPDU of 16 octets: memory services spend 2 on TPCI and APCI
    // and 2 on the address, leaving 12; user memory spends one more on the upper address bits and
    // count, leaving 11. So 30 bytes travel as 12, 12, 6 or as 11, 11, 8.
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
        // Guarantees that erOk means exactly n bytes were added; MaskiertSchreiben and
        // DbDoDownload2 index the result relying on it.
        if (r.daten.size() != t.bAnzahl)
            return erAbgelehnt;
        data.insert(data.end(), r.daten.begin(), r.daten.end());
    }
    return erOk;
}

// Not all or nothing: pieces written before a failure stay written. Empty data sends nothing and
// gives erOk.
TTp1Zugang::TErgebnis TTp1Zugang::Schreiben(bool bUser, std::uint32_t dwStart, const std::vector<std::uint8_t>& data)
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

// Per mask byte, 0 leaves the device's byte alone, 0xFF replaces it and other values replace only
// the set bits. Bytes beyond the end of the mask are left alone too. With the mask 00 FF 0F FF 00,
// bytes 1 to 3 form one run, which is read, merged and written as a whole.
TTp1Zugang::TErgebnis TTp1Zugang::MaskiertSchreiben(bool bUser, std::uint32_t dwStart,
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
            // With an old byte of A5, new data 3C and mask 0F, A0 is kept and 0C is taken, giving
            // AC.
            for (std::size_t k = i; k < j; ++k)
                run[k - i] = static_cast<std::uint8_t>((alt[k - i] & ~mask[k]) | (data[k] & mask[k]));
        }
        const TErgebnis e = Schreiben(bUser, dwStart + static_cast<std::uint32_t>(i), run);
        if (e != erOk)
            return e;
        // The run holds at least the byte at i, so the scan always advances.
        i = j;
    }
    return erOk;
}

std::int16_t TTp1Zugang::Lib(TErgebnis e)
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

// Always builds a new connection, even if one to the same address is open, which restarts the
// sequence counters.
std::int16_t TTp1Zugang::StartComm()
{
    Trennen();
    return Lib(Verbinden(m_wZiel));
}

std::int16_t TTp1Zugang::StopComm()
{
    Trennen();
    return std::int16_t{0};
}

// Sends at most a T_Disconnect; the connection to the new address is made by the next call that
// needs it.
std::int16_t TTp1Zugang::SetAddress(std::uint16_t, std::uint16_t wPhysAdr)
{
    if (m_bVerbunden && m_wVerbunden != wPhysAdr)
        Trennen();
    m_wZiel = wPhysAdr;
    return std::int16_t{0};
}

std::int16_t TTp1Zugang::GetRomMask(std::uint16_t& wMask)
{
    wMask = 0;
    TErgebnis e = Sicherstellen(m_wZiel);
    RecTelegramm r;
    if (e == erOk)
    {
        RecTelegramm t;
        t.eDienst = TEnumTp1Dienst::DeviceDescriptorRead;
        e = Austausch(t, &r);
    }
    // The high octet comes first: 12 34 gives 0x1234. A response of another length leaves wMask at
    // 0 although the call returns 0.
    if (e == erOk && r.daten.size() == 2)
        wMask = static_cast<std::uint16_t>(r.daten[0] << 8 | r.daten[1]);
    return Lib(e);
}

std::int16_t TTp1Zugang::ResetBcu(std::uint16_t wPhysAdr)
{
    // Uses the address passed in and leaves m_wZiel as it is, so the next block call connects to
    // m_wZiel again.
    TErgebnis e = Sicherstellen(wPhysAdr);
    if (e == erOk)
    {
        RecTelegramm t;
        t.eDienst = TEnumTp1Dienst::Restart;
        e = Austausch(t, nullptr);
    }
    m_bVerbunden = false;   // the coupler restarts without its connection
    return Lib(e);
}

// Both ends belong to the range: 0x100 to 0x10F is 16 bytes. The caller gets the whole block or an
// empty vector, never a part.
std::int16_t TTp1Zugang::BlockLesen(bool bUser, std::uint32_t dwStart, std::uint32_t dwEnd, std::vector<std::uint8_t>& data)
{
    data.clear();
    TErgebnis e = Sicherstellen(m_wZiel);
    if (e == erOk)
        e = Lesen(bUser, dwStart, static_cast<std::size_t>(dwEnd) - dwStart + 1, data);
    if (e != erOk)
        data.clear();
    return Lib(e);
}

std::int16_t TTp1Zugang::ReadMemBlock(std::uint16_t wStart, std::uint16_t wEnd, std::vector<std::uint8_t>& data)
{
    return BlockLesen(false, wStart, wEnd, data);
}

std::int16_t TTp1Zugang::WriteMemBlock(std::uint16_t wStart, std::uint16_t, const std::vector<std::uint8_t>& data,
                                         const std::vector<std::uint8_t>& mask)
{
    TErgebnis e = Sicherstellen(m_wZiel);
    if (e == erOk)
        e = MaskiertSchreiben(false, wStart, data, mask);
    return Lib(e);
}

std::int16_t TTp1Zugang::ReadUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, std::vector<std::uint8_t>& data)
{
    return BlockLesen(true, dwStart, dwEnd, data);
}

// The end address is not used; the size of data decides. Sent through MaskiertSchreiben, a command
// could be split at mask gaps or cause a read of the command address first.
std::int16_t TTp1Zugang::WriteUserMemBlock(std::uint32_t dwStart, std::uint32_t, const std::vector<std::uint8_t>& data,
                                             const std::vector<std::uint8_t>& mask)
{
    TErgebnis e = Sicherstellen(m_wZiel);
    if (e != erOk)
        return Lib(e);
    // A command goes out as one telegram (at most 11 bytes), whatever its mask.
    if (dwStart == RecPanelZustand::dwAdrBefehl && data.size() <= 11)
        return Lib(Schreiben(true, dwStart, data));
    return Lib(MaskiertSchreiben(true, dwStart, data, mask));
}

// Writes all runs before reading the first one back. A byte with any non-zero mask is written
// whole, without merging. Addresses that no segment covers are neither written nor compared.
std::int16_t TTp1Zugang::Verify(bool bUser, std::uint32_t dwStart, std::uint32_t dwEnd,
                                  const std::vector<Ets2::RecEts2Segment>& segments)
{
    // The segments' masked bytes of the range, written in runs and read back.
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> vRuns;
    // The counter is 64 bits wide so that the loop also ends when dwEnd is the highest 32-bit
    // value.
    for (std::uint64_t a = dwStart; a <= dwEnd; ++a)
    {
        const std::uint8_t* pByte = nullptr;
        // There is no break, so where segments overlap the last one in the list supplies the byte.
        for (const Ets2::RecEts2Segment& s : segments)
            if (a >= s.dwStart && a <= s.dwEnd && a - s.dwStart < s.mask.size() && s.mask[a - s.dwStart] != 0
                && a - s.dwStart < s.data.size())
                pByte = &s.data[a - s.dwStart];
        if (!pByte)
            continue;
        // A new run starts where the address does not follow on: 0x100, 0x101 and 0x104 give one
        // run of two bytes at 0x100 and one of a single byte at 0x104. Adjoining segments share a
        // run.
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

// Runs a procedure of 16-octet records after a 16-octet header, stopping at the first error. Only
// the 0xFF record leads to success, and what earlier records wrote is not undone.
std::int16_t TTp1Zugang::ExecuteProcedure(std::uint16_t, std::uint16_t wPhysAdr, bool,
                                            const std::vector<std::uint8_t>& procedure,
                                            const std::vector<Ets2::RecEts2Segment>& segments)
{
    // These size checks ensure a first record and keep every access to r[0] to r[15] inside the
    // vector. The first record has to be the connect record 0x0E.
    if (procedure.size() < 32 || procedure.size() % 16 != 0 || !std::equal(abKopf, abKopf + 16, procedure.begin())
        || procedure[16] != 0x0E)
        return nTreiberSchreibfehler;
    for (std::size_t i = 16; i + 16 <= procedure.size(); i += 16)
    {
        const std::uint8_t* r = procedure.data() + i;
        // Start and end address are stored high octet first, and the end is inclusive.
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
            // The data sits in the record after 5 octets of kind and addresses, so at most 11 fit.
            // For 0x0100 to 0x0103 these are r[5] to r[8].
            if (dwEnd16 < dwStart16 || dwEnd16 - dwStart16 + 1 > 11)
                return nTreiberSchreibfehler;
            const std::vector<std::uint8_t> v(r + 5, r + 5 + (dwEnd16 - dwStart16 + 1));
            // No reconnecting here: if the connection is gone, the procedure ends with a write
            // error.
            const TErgebnis e = m_bVerbunden ? Schreiben(r[0] == 0x3A, dwStart16, v) : erUnquittiert;
            if (e != erOk)
                return e == erLeitungWeg ? nTreiberLeitungWeg : nTreiberSchreibfehler;
            break;
        }
        case 0x39:
        case 0x09:
        {
            const bool bUser = r[0] == 0x39;
            // For user memory r[5] carries address bits 19-16, the upper half for the start and
            // the lower for the end: with 12 there, 3456 and 0010 become 0x13456 and 0x20010.
            const std::uint32_t dwStart = bUser ? (static_cast<std::uint32_t>(r[5] >> 4) << 16 | dwStart16) : dwStart16;
            const std::uint32_t dwEnd = bUser ? (static_cast<std::uint32_t>(r[5] & 0xF) << 16 | dwEnd16) : dwEnd16;
            if (dwEnd < dwStart)
                return nTreiberSchreibfehler;
            if (!m_bVerbunden)
                return nTreiberSchreibfehler;
            // These records name only a range; the bytes come from the segments.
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
}

// Gives the device in programming mode a new address, then connects to that address to compare its
// manufacturer octet.
std::int16_t TTp1Zugang::DbDoDownload2(std::uint16_t, std::int32_t, std::uint16_t wNewPhysAdr, std::uint16_t,
                                         const std::array<std::uint8_t, 12>&, std::uint16_t)
{
    Trennen();
    // Who is in programming mode?
    bool bLeitungWeg = false;
    // Only whether someone answers matters; the old address is not used, because the write is a
    // broadcast too.
    const bool bAntwort = ProgModeAdresse(bLeitungWeg).has_value();
    if (bLeitungWeg)
        return nTreiberLeitungWeg;
    if (!bAntwort)
        return nTreiberKeinProgMode;
    RecTelegramm t;
    t.eDienst = TEnumTp1Dienst::IndividualAddressWrite;
    t.bBroadcast = true;
    t.daten = {static_cast<std::uint8_t>(wNewPhysAdr >> 8), static_cast<std::uint8_t>(wNewPhysAdr)};
    const RecEmpfang e = m_s.Senden(t);
    if (e.bLeitungWeg)
        return nTreiberLeitungWeg;
    if (e.eQuittung != TEnumTp1Quittung::Ack)
        return nTreiberKeinProgMode;
    // The manufacturer at the new address against the module's.
    TErgebnis r = Verbinden(wNewPhysAdr);
    std::vector<std::uint8_t> b;
    if (r == erOk)
        r = Lesen(false, 0x104, 1, b);
    // Comes before the results are looked at, so the connection is closed on every path.
    Trennen();
    if (r == erLeitungWeg)
        return nTreiberLeitungWeg;
    if (r != erOk)
        return nTreiberKeineVerbindung;
    // b[0] exists because Lesen returned erOk for one byte. On a mismatch the new address has
    // already been sent and is not taken back.
    return b[0] == m_bModulHersteller ? std::int16_t{0} : nTreiberHersteller;
}

} // namespace PanelSim
