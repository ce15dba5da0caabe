/*
 * Translates between RecTelegramm and the octets of TP1 frames and cEMI messages. Kodieren puts a
 * header before the TPDU that Tpdu builds and a checksum behind it; Dekodieren checks both ends,
 * reads the header and hands the TPDU to TpduLesen, which uses DatenLesen for data services. The
 * cEMI pair works through the frame pair, so the service rules stand in one place. No state is
 * kept between calls. What does not fit is refused with ETp1Rahmen, except that a data TPDU
 * refused by DatenLesen is kept as an unmodelled service.
 */
#include "TTp1Rahmen.h"

#include <cstdio>

namespace PanelSim
{

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Takes unsigned values only, and surplus ones are ignored by snprintf; messages with a %s are
// therefore built where they are thrown. Being noreturn, it may stand at the end of a function
// that returns a value.
[[noreturn]] void Ablehnen(const char* pszFormat, unsigned a = 0, unsigned b = 0, unsigned c = 0)
{
    char sz[160];
    std::snprintf(sz, sizeof sz, pszFormat, a, b, c);
    throw ETp1Rahmen(AnsiString(sz));
}

// Gives bits 8 to 15 alone: of the 20-bit address 0x12345 it yields 0x23, and the upper 4 bits
// have to travel elsewhere (Ext in Tpdu).
std::uint8_t Hi(std::uint32_t w) { return static_cast<std::uint8_t>(w >> 8); }
std::uint8_t Lo(std::uint32_t w) { return static_cast<std::uint8_t>(w); }

// APCI codes (10 bits) of the services, for the upper bits of a memory service's count.
constexpr unsigned apciMemoryRead = 0x200, apciMemoryResponse = 0x240, apciMemoryWrite = 0x280;
// These codes use all ten bits, so the count cannot share their low octet as it does in the memory
// services; it sits in the octet after them.
constexpr unsigned apciUserMemoryRead = 0x2C0, apciUserMemoryResponse = 0x2C1, apciUserMemoryWrite = 0x2C2;
// The low 6 bits of the two descriptor codes hold the descriptor type, here 0.
constexpr unsigned apciDescriptorRead = 0x300, apciDescriptorResponse = 0x340, apciRestart = 0x380;
constexpr unsigned apciAddressWrite = 0x0C0, apciAddressRead = 0x100, apciAddressResponse = 0x140;

} // namespace

const char* TEnumCemiNachricht::Name(TEnum e)
{
    switch (e)
    {
    case LDataReq: return "L_Data.req";
    case LDataCon: return "L_Data.con";
    case LDataInd: return "L_Data.ind";
    }
    return "?";
}

// The inverted XOR of the octets: 0xB0 and 0x01 give 0xB1, inverted 0x4E. An empty span gives
// 0xFF.
std::uint8_t TTp1Rahmen::Pruefsumme(std::span<const std::uint8_t> ab)
{
    std::uint8_t b = 0;
    for (std::uint8_t x : ab)
        b ^= x;
    return static_cast<std::uint8_t>(~b);
}

// Kodieren sends these services to group address 0 whatever wZiel says, and DatenLesen accepts
// them in that form only.
bool TTp1Rahmen::IstBroadcastDienst(TEnumTp1Dienst::TEnum e)
{
    return e == TEnumTp1Dienst::IndividualAddressRead || e == TEnumTp1Dienst::IndividualAddressResponse
           || e == TEnumTp1Dienst::IndividualAddressWrite;
}

// Builds the TPDU without header or checksum. Its first octet holds the transport bits and, for
// data services, the top two bits of the APCI. Whether the result fits a frame is checked by
// Kodieren, not here.
Bytes TTp1Rahmen::Tpdu(const RecTelegramm& t)
{
    const char* pszDienst = TEnumTp1Dienst::Name(t.eDienst);
    if (t.bSequenz > 15)
        Ablehnen("sequence number %u is not 4 bits", t.bSequenz);
    // The number occupies bits 2 to 5: number 5 gives 0x14, so connected data starts from 0x54 and
    // a T_ACK is 0xD6.
    const std::uint8_t bS = static_cast<std::uint8_t>(t.bSequenz << 2);
    const std::uint8_t bVerbunden = static_cast<std::uint8_t>(0x40 | bS);
    // A refused response goes out with count 0 and no data, whatever daten holds; DatenLesen turns
    // that form back into bAbgelehnt.
    const std::size_t n = t.bAbgelehnt ? 0 : t.daten.size();
    auto Daten = [&](Bytes v) {
        if (!t.bAbgelehnt)
            v.insert(v.end(), t.daten.begin(), t.daten.end());
        return v;
    };
    auto FesteDaten = [&](std::size_t nSoll) {
        if (t.daten.size() != nSoll)
        {
            char sz[120];
            std::snprintf(sz, sizeof sz, "%s carries %u data octets, not %u", pszDienst,
                          static_cast<unsigned>(t.daten.size()), static_cast<unsigned>(nSoll));
            throw ETp1Rahmen(AnsiString(sz));
        }
    };
    auto Adresse16 = [&] {
        if (t.dwAdresse > 0xFFFF)
            Ablehnen("memory address 0x%X is more than 16 bits", t.dwAdresse);
    };
    auto Adresse20 = [&] {
        if (t.dwAdresse > 0xFFFFF)
            Ablehnen("user memory address 0x%X is more than 20 bits", t.dwAdresse);
    };
    // Address bits 16 to 19 go into the upper half, the count into the lower: 0x12345 with 12
    // octets gives 0x1C. Adresse20 has to run first, or higher address bits would be cut off
    // silently.
    auto Ext = [&](std::size_t nAnzahl) {
        if (nAnzahl > 15)
            Ablehnen("user memory count %u is more than 4 bits", static_cast<unsigned>(nAnzahl));
        return static_cast<std::uint8_t>((t.dwAdresse >> 16) << 4 | nAnzahl);
    };
    // The count fills the low 6 bits of the APCI's second octet: a write (0x280) of 12 octets
    // gives 0x8C.
    auto Anzahl6 = [&](unsigned apci, std::size_t nAnzahl) {
        if (nAnzahl > 63)
            Ablehnen("memory count %u is more than 6 bits", static_cast<unsigned>(nAnzahl));
        return static_cast<std::uint8_t>((apci & 0xFF) | nAnzahl);
    };
    // The shift binds before the OR: 0x54 with APCI 0x2C2 gives the octets 0x56 0xC2.
    auto Apci = [&](std::uint8_t bTpci, unsigned apci) {
        return Bytes{static_cast<std::uint8_t>(bTpci | apci >> 8), static_cast<std::uint8_t>(apci)};
    };

    switch (t.eDienst)
    {
    case TEnumTp1Dienst::TConnect: return {0x80};
    case TEnumTp1Dienst::TDisconnect: return {0x81};
    case TEnumTp1Dienst::TAck: return {static_cast<std::uint8_t>(0xC2 | bS)};
    case TEnumTp1Dienst::TNak: return {static_cast<std::uint8_t>(0xC3 | bS)};
    case TEnumTp1Dienst::MemoryRead:
        Adresse16();
        // 0x02 is the top two bits of the three memory codes; Anzahl6 adds the remaining eight.
        return {static_cast<std::uint8_t>(bVerbunden | 0x02), Anzahl6(apciMemoryRead, t.bAnzahl), Hi(t.dwAdresse),
                Lo(t.dwAdresse)};
    case TEnumTp1Dienst::MemoryResponse:
    case TEnumTp1Dienst::MemoryWrite:
    {
        Adresse16();
        const unsigned apci = t.eDienst == TEnumTp1Dienst::MemoryWrite ? apciMemoryWrite : apciMemoryResponse;
        return Daten({static_cast<std::uint8_t>(bVerbunden | 0x02), Anzahl6(apci, n), Hi(t.dwAdresse), Lo(t.dwAdresse)});
    }
    case TEnumTp1Dienst::UserMemoryRead:
    {
        Adresse20();
        Bytes v = Apci(bVerbunden, apciUserMemoryRead);
        v.insert(v.end(), {Ext(t.bAnzahl), Hi(t.dwAdresse), Lo(t.dwAdresse)});
        return v;
    }
    case TEnumTp1Dienst::UserMemoryResponse:
    case TEnumTp1Dienst::UserMemoryWrite:
    {
        Adresse20();
        Bytes v = Apci(bVerbunden, t.eDienst == TEnumTp1Dienst::UserMemoryWrite ? apciUserMemoryWrite : apciUserMemoryResponse);
        v.insert(v.end(), {Ext(n), Hi(t.dwAdresse), Lo(t.dwAdresse)});
        return Daten(v);
    }
    case TEnumTp1Dienst::DeviceDescriptorRead: return Apci(bVerbunden, apciDescriptorRead);
    case TEnumTp1Dienst::DeviceDescriptorResponse:
    {
        // The decoder asks for exactly 4 TPDU octets here, so another size could not be read back.
        FesteDaten(2);
        Bytes v = Apci(bVerbunden, apciDescriptorResponse);
        v.insert(v.end(), t.daten.begin(), t.daten.end());
        return v;
    }
    case TEnumTp1Dienst::Restart: return Apci(bVerbunden, apciRestart);
    case TEnumTp1Dienst::IndividualAddressRead: return Apci(0x00, apciAddressRead);
    case TEnumTp1Dienst::IndividualAddressResponse:
        // The address answered is the frame's source field, so the TPDU carries no data.
        // DatenLesen fills daten with the source, and this check lets such a telegram be encoded
        // again.
        if (!t.daten.empty() && (t.daten.size() != 2 || (t.daten[0] << 8 | t.daten[1]) != t.wQuelle))
            throw ETp1Rahmen(AnsiString("A_IndividualAddress_Response answers its source address: the data must be empty or "
                                        "equal it"));
        return Apci(0x00, apciAddressResponse);
    case TEnumTp1Dienst::IndividualAddressWrite:
    {
        FesteDaten(2);
        Bytes v = Apci(0x00, apciAddressWrite);
        v.insert(v.end(), t.daten.begin(), t.daten.end());
        return v;
    }
    case TEnumTp1Dienst::Sonstiger:
    {
        // Here daten is the whole TPDU, its first octet included. Bit 7 there would mark transport
        // control, which has services of its own.
        if (t.daten.empty() || (t.daten[0] & 0x80))
            Ablehnen("an unmodelled service carries a data TPDU (TPCI 0x00-0x7F), not %u octets", static_cast<unsigned>(t.daten.size()));
        Bytes v = t.daten;
        // Only numbered data gets the number: 0x43 with number 5 becomes 0x57. Unnumbered data,
        // such as a group telegram, goes out unchanged.
        if ((v[0] & 0xC0) == 0x40)
            v[0] = static_cast<std::uint8_t>((v[0] & 0xC3) | bS);   // numbered: the connection's number
        return v;
    }
    }
    // Reached only by a value that none of the cases above names.
    Ablehnen("service %u is not a TP1 service", t.eDienst);
}

std::vector<std::uint8_t> TTp1Rahmen::Kodieren(const RecTelegramm& t)
{
    const Bytes tpdu = Tpdu(t);
    // The flag counts for unmodelled services alone; the modelled ones go out in standard frames
    // even when it is set.
    const bool bErweitert = t.eDienst == TEnumTp1Dienst::Sonstiger && t.bErweitert;
    // Has to pass before the size less 1 is written to the length field, which is 4 bits in a
    // standard frame and one octet in an extended one. Both texts take the same two values.
    if (bErweitert ? tpdu.size() > nMaxTpduErweitert : tpdu.size() > nMaxTpdu)
        Ablehnen(bErweitert ? "%u TPDU octets do not fit an extended frame (at most %u)"
                            : "%u TPDU octets do not fit a standard frame (at most %u)",
                 static_cast<unsigned>(tpdu.size()), static_cast<unsigned>(bErweitert ? nMaxTpduErweitert : nMaxTpdu));
    if (t.bPrioritaet > 3)
        Ablehnen("priority %u is not 2 bits", t.bPrioritaet);
    if (t.bRoutingZaehler > 7)
        Ablehnen("hop count %u is not 3 bits", t.bRoutingZaehler);
    // Broadcast services override the telegram's own group flag and destination.
    const bool bGruppe = IstBroadcastDienst(t.eDienst) || (t.eDienst == TEnumTp1Dienst::Sonstiger && t.bGruppe);
    const std::uint16_t wZiel = IstBroadcastDienst(t.eDienst) ? 0 : t.wZiel;
    if (bErweitert)
    {
        // Control 1 0 r 1 p p 0 0, control E a h h h 0 0 0 0, source, destination, length, TPDU.
        Bytes v = {static_cast<std::uint8_t>(0x10 | (t.bWiederholt ? 0 : 0x20) | t.bPrioritaet << 2),
                   static_cast<std::uint8_t>((bGruppe ? 0x80 : 0) | t.bRoutingZaehler << 4),
                   Hi(t.wQuelle),
                   Lo(t.wQuelle),
                   Hi(wZiel),
                   Lo(wZiel),
                   static_cast<std::uint8_t>(tpdu.size() - 1)};
        v.insert(v.end(), tpdu.begin(), tpdu.end());
        v.push_back(Pruefsumme(v));
        return v;
    }
    // The bit 0x20 is set on a first sending and clear on a repetition: with priority 3 that is
    // 0xBC and 0x9C. In the last header octet a group address, hop count 6 and 2 TPDU octets give
    // 0xE1.
    Bytes v = {static_cast<std::uint8_t>(0x90 | (t.bWiederholt ? 0 : 0x20) | t.bPrioritaet << 2),
               Hi(t.wQuelle),
               Lo(t.wQuelle),
               Hi(wZiel),
               Lo(wZiel),
               static_cast<std::uint8_t>((bGruppe ? 0x80 : 0) | t.bRoutingZaehler << 4 | (tpdu.size() - 1))};
    v.insert(v.end(), tpdu.begin(), tpdu.end());
    // The checksum covers all octets before it, so it has to be added last.
    v.push_back(Pruefsumme(v));
    return v;
}

// Needs at least one octet, which the length check in Dekodieren ensures. Bit 7 of the first octet
// parts transport control from data. Errors in transport control reach the caller; those in data
// do not.
void TTp1Rahmen::TpduLesen(std::span<const std::uint8_t> tpdu, bool bGruppe, RecTelegramm& t)
{
    const std::uint8_t b0 = tpdu[0];
    if (b0 & 0x80)
    {
        // Transport control: T_Connect, T_Disconnect, T_ACK, T_NAK; one octet, to an individual address.
        if (b0 == 0x80)
            t.eDienst = TEnumTp1Dienst::TConnect;
        else if (b0 == 0x81)
            t.eDienst = TEnumTp1Dienst::TDisconnect;
        else if ((b0 & 0xC3) == 0xC2)
            t.eDienst = TEnumTp1Dienst::TAck;
        else if ((b0 & 0xC3) == 0xC3)
            t.eDienst = TEnumTp1Dienst::TNak;
        else
            Ablehnen("TPCI 0x%02X is no transport control service", b0);
        // T_Connect and T_Disconnect carry no number. From 0xD6 the mask 0xC3 leaves 0xC2, a
        // T_ACK, and bits 2 to 5 give number 5.
        if (t.eDienst == TEnumTp1Dienst::TAck || t.eDienst == TEnumTp1Dienst::TNak)
            t.bSequenz = (b0 >> 2) & 0x0F;
        const std::string sDienst = TEnumTp1Dienst::Name(t.eDienst);
        if (tpdu.size() != 1)
            throw ETp1Rahmen(AnsiString(sDienst + " has " + std::to_string(tpdu.size()) + " TPDU octets, not 1"));
        if (bGruppe)
            throw ETp1Rahmen(AnsiString(sDienst + " to a group address"));
        return;
    }
    // A data TPDU the panel does not model in this form travels on whole as an unmodelled service:
    // the transport layer takes every correctly numbered one, the panel answers it as a device
    // without the service does.
    const RecTelegramm kopf = t;
    try
    {
        DatenLesen(tpdu, bGruppe, t);
    }
    catch (const ETp1Rahmen&)
    {
        // DatenLesen may have set the service, address, count or data before it refused; going
        // back to the header copy drops them.
        t = kopf;
        t.eDienst = TEnumTp1Dienst::Sonstiger;
        t.bGruppe = bGruppe;
        t.daten.assign(tpdu.begin(), tpdu.end());
        // The transport layer compares this number with the one it expects, so numbered data needs
        // it even when the service is unmodelled.
        if ((b0 & 0xC0) == 0x40)
            t.bSequenz = (b0 >> 2) & 0x0F;
    }
}

// Finds the service by its APCI and with it the octets the TPDU must have, then checks the size
// and how the telegram travels. It fills t on the way, so a refusal leaves t half written and
// TpduLesen has to restore it.
void TTp1Rahmen::DatenLesen(std::span<const std::uint8_t> tpdu, bool bGruppe, RecTelegramm& t)
{
    const std::uint8_t b0 = tpdu[0];
    if (tpdu.size() < 2)
        Ablehnen("data TPDU of 1 octet has no APCI");
    const bool bNummeriert = (b0 & 0x40) != 0;
    // Bits 2 to 5 are a sequence number only when bit 6 is set; without it they must be 0.
    if (!bNummeriert && (b0 & 0x3C) != 0)
        Ablehnen("TPCI 0x%02X is not modelled", b0);
    // The octets 0x42 0x8C give 0x28C: masked with 0x3C0 that is 0x280, a memory write, and the
    // low 6 bits ask for 12 data octets, 16 TPDU octets in all.
    const unsigned apci = static_cast<unsigned>((b0 & 0x03) << 8 | tpdu[1]);
    const std::size_t n = tpdu.size();
    std::size_t nSoll = 2;       // TPDU octets the service must have
    bool bBroadcastDienst = false;
    auto Adresse16 = [&] { return static_cast<std::uint32_t>(tpdu[2] << 8 | tpdu[3]); };
    // Has to run before an address is read, since tpdu[2] and the octets after it need not exist.
    // It names t.eDienst in its text, so the service is set first.
    auto Kopf = [&](std::size_t nKopf) {
        if (n < nKopf)
        {
            char sz[120];
            std::snprintf(sz, sizeof sz, "%s of %u TPDU octets is truncated", TEnumTp1Dienst::Name(t.eDienst),
                          static_cast<unsigned>(n));
            throw ETp1Rahmen(AnsiString(sz));
        }
    };

    if ((apci & 0x3C0) == apciMemoryRead || (apci & 0x3C0) == apciMemoryResponse || (apci & 0x3C0) == apciMemoryWrite)
    {
        t.eDienst = (apci & 0x3C0) == apciMemoryRead       ? TEnumTp1Dienst::MemoryRead
                    : (apci & 0x3C0) == apciMemoryResponse ? TEnumTp1Dienst::MemoryResponse
                                                           : TEnumTp1Dienst::MemoryWrite;
        Kopf(4);
        t.dwAdresse = Adresse16();
        const std::size_t nAnzahl = apci & 0x3F;
        if (t.eDienst == TEnumTp1Dienst::MemoryRead)
        {
            t.bAnzahl = static_cast<std::uint8_t>(nAnzahl);
            nSoll = 4;
        }
        else
        {
            // Takes whatever follows the address; the comparison with nSoll further down refuses
            // data that is shorter or longer than the count.
            t.daten.assign(tpdu.begin() + 4, tpdu.end());
            nSoll = 4 + nAnzahl;
        }
    }
    else if (apci == apciUserMemoryRead || apci == apciUserMemoryResponse || apci == apciUserMemoryWrite)
    {
        t.eDienst = apci == apciUserMemoryRead       ? TEnumTp1Dienst::UserMemoryRead
                    : apci == apciUserMemoryResponse ? TEnumTp1Dienst::UserMemoryResponse
                                                     : TEnumTp1Dienst::UserMemoryWrite;
        Kopf(5);
        // The reverse of Ext: 0x1C 0x23 0x45 gives address 0x12345 and count 12, so a write needs
        // 17 TPDU octets.
        t.dwAdresse = static_cast<std::uint32_t>((tpdu[2] >> 4) << 16 | tpdu[3] << 8 | tpdu[4]);
        const std::size_t nAnzahl = tpdu[2] & 0x0F;
        if (t.eDienst == TEnumTp1Dienst::UserMemoryRead)
        {
            t.bAnzahl = static_cast<std::uint8_t>(nAnzahl);
            nSoll = 5;
        }
        else
        {
            t.daten.assign(tpdu.begin() + 5, tpdu.end());
            nSoll = 5 + nAnzahl;
        }
    }
    else if ((apci & 0x3C0) == apciDescriptorRead || (apci & 0x3C0) == apciDescriptorResponse)
    {
        // Once the type is known to be 0, apci equals one of the two codes exactly, and a plain
        // comparison tells them apart.
        if ((apci & 0x3F) != 0)
            Ablehnen("descriptor type %u is not modelled (type 0 only)", apci & 0x3F);
        if (apci == apciDescriptorRead)
            t.eDienst = TEnumTp1Dienst::DeviceDescriptorRead;
        else
        {
            t.eDienst = TEnumTp1Dienst::DeviceDescriptorResponse;
            t.daten.assign(tpdu.begin() + 2, tpdu.end());
            nSoll = 4;
        }
    }
    else if (apci == apciRestart)
        t.eDienst = TEnumTp1Dienst::Restart;
    else if (apci == apciAddressWrite || apci == apciAddressRead || apci == apciAddressResponse)
    {
        bBroadcastDienst = true;
        t.eDienst = apci == apciAddressWrite  ? TEnumTp1Dienst::IndividualAddressWrite
                    : apci == apciAddressRead ? TEnumTp1Dienst::IndividualAddressRead
                                              : TEnumTp1Dienst::IndividualAddressResponse;
        // A write carries the new address as data. A response has none in its TPDU, so its data is
        // made from the source address, which Dekodieren must have set by then.
        if (t.eDienst == TEnumTp1Dienst::IndividualAddressWrite)
        {
            t.daten.assign(tpdu.begin() + 2, tpdu.end());
            nSoll = 4;
        }
        else if (t.eDienst == TEnumTp1Dienst::IndividualAddressResponse)
            t.daten = {Hi(t.wQuelle), Lo(t.wQuelle)};
    }
    else
        Ablehnen("service APCI 0x%03X is not modelled", apci);

    const std::string sDienst = TEnumTp1Dienst::Name(t.eDienst);
    // A surplus octet is refused just as a missing one is.
    if (n != nSoll)
    {
        char sz[160];
        std::snprintf(sz, sizeof sz, "%s has %u TPDU octets where its count asks for %u", sDienst.c_str(),
                      static_cast<unsigned>(n), static_cast<unsigned>(nSoll));
        throw ETp1Rahmen(AnsiString(sz));
    }
    // A broadcast belongs to no connection: it has to be unnumbered and returns before a sequence
    // number is read.
    if (bBroadcastDienst)
    {
        if (bNummeriert || !bGruppe || t.wZiel != 0)
            throw ETp1Rahmen(AnsiString(sDienst + " travels as broadcast to 0/0/0 only"));
        t.bBroadcast = true;
        return;
    }
    // What remains here are the memory, descriptor and restart services, which need a number and
    // an individual address.
    if (!bNummeriert || bGruppe)
        throw ETp1Rahmen(AnsiString(sDienst + " travels in a connection only (T_Data_Connected to an individual address)"));
    t.bSequenz = (b0 >> 2) & 0x0F;
    // A response with count 0 stands for a refusal, the form Tpdu gives it.
    if ((t.eDienst == TEnumTp1Dienst::MemoryResponse || t.eDienst == TEnumTp1Dienst::UserMemoryResponse) && t.daten.empty())
        t.bAbgelehnt = true;
}

RecTelegramm TTp1Rahmen::Dekodieren(std::span<const std::uint8_t> ab)
{
    const unsigned n = static_cast<unsigned>(ab.size());
    if (n < nMinRahmen)
        Ablehnen("frame of %u octets is truncated: a standard frame has at least %u", n, nMinRahmen);
    const std::uint8_t bCtrl = ab[0];
    // The mask leaves out the repeat bit and the two priority bits, so 0xBC and 0x9C both give
    // 0x90, a standard frame, and 0x3C gives 0x10, an extended one.
    if ((bCtrl & 0xD3) == 0x10)
        return ErweitertLesen(ab);
    if ((bCtrl & 0xD3) != 0x90)
        Ablehnen("control field 0x%02X is not a standard L_Data frame", bCtrl);
    // The low 4 bits are the TPDU size less 1. With 6 header octets and the checksum the frame has
    // that value plus 8: 0xE1 asks for 9 octets.
    LaengeUndSummePruefen(ab, (ab[5] & 0x0Fu) + 8, "frame");

    RecTelegramm t;
    t.bWiederholt = (bCtrl & 0x20) == 0;
    t.bPrioritaet = (bCtrl >> 2) & 0x03;
    t.wQuelle = static_cast<std::uint16_t>(ab[1] << 8 | ab[2]);
    t.wZiel = static_cast<std::uint16_t>(ab[3] << 8 | ab[4]);
    t.bRoutingZaehler = (ab[5] >> 4) & 0x07;
    // Cuts off the 6 header octets and the checksum. The addresses are set before this call
    // because DatenLesen checks the destination and reads the source.
    TpduLesen(ab.subspan(6, n - 7), (ab[5] & 0x80) != 0, t);
    return t;
}

// The length is compared before the checksum, as only in a frame of the right length is the last
// octet the checksum. Both callers ask for at least 8 octets, so n - 1 cannot wrap.
void TTp1Rahmen::LaengeUndSummePruefen(std::span<const std::uint8_t> ab, unsigned nSoll, const char* pszArt)
{
    const unsigned n = static_cast<unsigned>(ab.size());
    char sz[160];
    if (n != nSoll)
    {
        std::snprintf(sz, sizeof sz, "%s of %u octets is %s: its length field asks for %u", pszArt, n,
                      n < nSoll ? "truncated" : "over-long", nSoll);
        throw ETp1Rahmen(AnsiString(sz));
    }
    const std::uint8_t bSumme = Pruefsumme(ab.first(n - 1));
    if (ab[n - 1] != bSumme)
        Ablehnen("frame checksum 0x%02X is wrong (0x%02X expected)", ab[n - 1], bSumme);
}

RecTelegramm TTp1Rahmen::ErweitertLesen(std::span<const std::uint8_t> ab)
{
    const unsigned n = static_cast<unsigned>(ab.size());
    // Checked anew because an extended header is one octet longer: 7 header octets, at least one
    // TPDU octet and the checksum. It also covers the reading of ab[6].
    if (n < 9)
        Ablehnen("extended frame of %u octets is truncated: it has at least 9", n);
    const std::uint8_t bCtrlE = ab[1];
    if (bCtrlE & 0x0F)
        Ablehnen("extended frame format %u is not modelled (0 only)", bCtrlE & 0x0Fu);
    // The length is a whole octet here and again the TPDU size less 1: a value of 20 asks for 29
    // octets.
    LaengeUndSummePruefen(ab, ab[6] + 9u, "extended frame");
    const std::span<const std::uint8_t> tpdu = ab.subspan(7, n - 8);
    if (tpdu[0] & 0x80)
        Ablehnen("TPCI 0x%02X: transport control travels in standard frames only", tpdu[0]);
    // The panel takes no service in an extended frame: every TPDU is an unmodelled one.
    RecTelegramm t;
    t.eDienst = TEnumTp1Dienst::Sonstiger;
    t.bErweitert = true;
    t.bWiederholt = (ab[0] & 0x20) == 0;
    t.bPrioritaet = (ab[0] >> 2) & 0x03;
    t.wQuelle = static_cast<std::uint16_t>(ab[2] << 8 | ab[3]);
    t.wZiel = static_cast<std::uint16_t>(ab[4] << 8 | ab[5]);
    t.bRoutingZaehler = (bCtrlE >> 4) & 0x07;
    t.bGruppe = (bCtrlE & 0x80) != 0;
    // The TPDU is kept whole, first octet included, as Tpdu expects it for an unmodelled service.
    t.daten.assign(tpdu.begin(), tpdu.end());
    if ((tpdu[0] & 0xC0) == 0x40)
        t.bSequenz = (tpdu[0] >> 2) & 0x0F;
    return t;
}

std::vector<std::uint8_t> TTp1Rahmen::CemiKodieren(const RecCemiRahmen& r)
{
    // The frame's fields in cEMI's order: control 1 from the frame's control field (the repeat bit
    // means "do not repeat" in .req and .con; bit 7 tells a standard from an extended frame),
    // control 2 from the NPCI without the length (a standard frame) or the control field E (an
    // extended one), the addresses, the length, the TPDU.
    const Bytes f = Kodieren(r.telegramm);
    const bool bErweitert = (f[0] & 0x80) == 0;
    // The frame's repeat bit and priority are taken over: a repeated frame 0x9C stays 0x9C in an
    // indication and becomes 0xBC in a request or confirmation.
    std::uint8_t bCtrl1 = static_cast<std::uint8_t>((f[0] & 0xBC) | 0x10);
    if (r.eNachricht != TEnumCemiNachricht::LDataInd)
        bCtrl1 |= 0x20;
    // Bit 0 reports a failed sending; CemiDekodieren heeds it in a confirmation only.
    if (r.bFehler)
        bCtrl1 |= 0x01;
    // The second octet is the length of the additional information, of which there is none.
    Bytes v = {static_cast<std::uint8_t>(r.eNachricht), 0x00, bCtrl1};
    // After its control field an extended frame has the same order as cEMI, so it is copied
    // without its first octet and the checksum.
    if (bErweitert)
        v.insert(v.end(), f.begin() + 1, f.end() - 1);
    else
    {
        // The last header octet of a standard frame is split: 0xE1 becomes control 2 0xE0 and
        // length 1, with the addresses between them.
        v.insert(v.end(), {static_cast<std::uint8_t>(f[5] & 0xF0), f[1], f[2], f[3], f[4],
                           static_cast<std::uint8_t>(f[5] & 0x0F)});
        v.insert(v.end(), f.begin() + 6, f.end() - 1);
    }
    return v;
}

RecCemiRahmen TTp1Rahmen::CemiDekodieren(std::span<const std::uint8_t> ab)
{
    const unsigned n = static_cast<unsigned>(ab.size());
    if (n < 2)
        Ablehnen("cEMI message of %u octets is truncated", n);
    RecCemiRahmen r;
    switch (ab[0])
    {
    case TEnumCemiNachricht::LDataReq:
    case TEnumCemiNachricht::LDataCon:
    case TEnumCemiNachricht::LDataInd:
        r.eNachricht = static_cast<TEnumCemiNachricht::TEnum>(ab[0]);
        break;
    default:
        Ablehnen("cEMI message code 0x%02X is not L_Data", ab[0]);
    }
    // Additional information is skipped unread; with 4 octets of it, control 1 is at index 6.
    const unsigned nBasis = 2u + ab[1];
    // The 8 octets are two control fields, two addresses, the length and the first TPDU octet, so
    // the reads below stay inside the message.
    if (n < nBasis + 8)
        Ablehnen("cEMI message of %u octets is truncated: its header needs %u", n, nBasis + 8);
    const std::uint8_t bCtrl1 = ab[nBasis], bCtrl2 = ab[nBasis + 1];
    const bool bErweitert = (bCtrl1 & 0x80) == 0;
    if (!bErweitert && (bCtrl2 & 0x0F))
        Ablehnen("cEMI control field 2 0x%02X names an extended frame format", bCtrl2);
    const unsigned nLaenge = ab[nBasis + 6];
    // Refused before the length is put into the low 4 bits of the frame's header octet, where a
    // larger value would run into the hop count.
    if (!bErweitert && nLaenge + 1 > nMaxTpdu)
        Ablehnen("cEMI length %u does not fit a standard frame (at most %u)", nLaenge, static_cast<unsigned>(nMaxTpdu - 1));
    // The length is the TPDU size less 1, and the missing octet is already among the 8.
    const unsigned nSoll = nBasis + 8 + nLaenge;
    if (n < nSoll)
        Ablehnen("cEMI message of %u octets is truncated: its length field asks for %u", n, nSoll);
    if (n > nSoll)
        Ablehnen("cEMI message of %u octets is over-long: its length field asks for %u", n, nSoll);

    // The frame the message stands for, read by the one frame decoder.
    const bool bWiederholt = r.eNachricht == TEnumCemiNachricht::LDataInd && !(bCtrl1 & 0x20);
    // The repeat bit is read from an indication only; requests and confirmations yield a frame
    // marked as not repeated. Control 1 0x9C gives 0x9C in an indication and 0xBC in a request.
    const auto bCtrl = static_cast<std::uint8_t>((bErweitert ? 0x10 : 0x90) | (bWiederholt ? 0 : 0x20) | (bCtrl1 & 0x0C));
    Bytes f = bErweitert ? Bytes{bCtrl, bCtrl2, ab[nBasis + 2], ab[nBasis + 3], ab[nBasis + 4], ab[nBasis + 5],
                                 static_cast<std::uint8_t>(nLaenge)}
                         : Bytes{bCtrl, ab[nBasis + 2], ab[nBasis + 3], ab[nBasis + 4], ab[nBasis + 5],
                                 static_cast<std::uint8_t>((bCtrl2 & 0xF0) | nLaenge)};
    f.insert(f.end(), ab.begin() + nBasis + 7, ab.end());
    // A cEMI message has no checksum, but Dekodieren demands one, so it is computed over the
    // rebuilt frame.
    f.push_back(Pruefsumme(f));
    r.telegramm = Dekodieren(f);
    r.bFehler = r.eNachricht == TEnumCemiNachricht::LDataCon && (bCtrl1 & 0x01);
    return r;
}

} // namespace PanelSim
