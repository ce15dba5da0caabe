// TTp1Rahmen: the one codec between a RecTelegramm and its octets - the standard TP1 L_Data frame
// that a TP-UART puts on the line, and the cEMI L_Data message that KNXnet/IP tunnelling carries.
//
// Standard frame (checksum: the octets before it XORed, inverted):
//   0      control     1 0 r 1 p p 0 0   r = 0: repeated, pp priority
//   1-2    source      individual address
//   3-4    destination individual address, or group address 0/0/0 for broadcasts
//   5      NPCI        a h h h l l l l   a = 1: group address, hhh hop count, llll TPDU octets - 1
//   6..    TPDU        TPCI, APCI, data (at most 16 octets)
//   last   checksum
// cEMI L_Data: message code, additional-info length and info (skipped on input, none on output),
// control 1 (1 0 r 1 p p 0 e: frame type, repeat, broadcast, priority, ack request 0, e error in
// .con), control 2 (a h h h 0 0 0 0), source, destination, length (TPDU octets - 1), TPDU. An
// extended frame travels whole: control 1 with bit 7 clear, control 2 its control field E (with
// the frame format), source, destination, length, TPDU.
//
// TPDU forms:
//   T_Connect 0x80, T_Disconnect 0x81, T_ACK 0xC2 | s << 2, T_NAK 0xC3 | s << 2  (individual)
//   T_Data_Connected 0x40 | s << 2 with the APCI's upper two bits: the memory, user-memory,
//   descriptor and restart services; T_Data_Broadcast 0x00 to 0/0/0: the individual-address
//   services. APCI: Memory_Read/Response/Write 0x200/0x240/0x280 | count (6 bits), address 16 bits,
//   data; UserMemory_Read/Response/Write 0x2C0/0x2C1/0x2C2, then address bits 19-16 and count
//   (4 bits each), address 15-0, data; DeviceDescriptor_Read/Response 0x300/0x340 (type 0 only),
//   mask version; Restart 0x380 (basic restart only); IndividualAddress_Write 0x0C0 + address,
//   _Read 0x100, _Response 0x140 (the address is the frame's source). A response with count 0 and
//   no data is a refusal (bAbgelehnt).
//
// Extended frame (a TPDU of more than 16 octets): control 1 0 r 1 p p 0 0 with bit 7 clear,
// control E a h h h 0 0 0 0, source, destination, length (TPDU octets - 1), TPDU, checksum.
//
// Decoding refuses with ETp1Rahmen, naming what is wrong, every frame it cannot take whole: too
// short, over-long, a length field that disagrees with the octets, a wrong checksum, a poll frame
// or another extended frame format, a malformed transport control. A data TPDU that is none of the
// services above in its exact form (another APCI or descriptor type, a count that disagrees with
// the data, a connectionless or group telegram, anything in an extended frame) is read as
// TEnumTp1Dienst::Sonstiger with the whole TPDU, so that the panel answers it as a device does. It
// never reads past the octets it is given. Encoding refuses a telegram that no standard frame can
// carry. Decoding what encoding gave yields the same telegram; encoding what decoding gave yields
// the same octets, up to what the record does not keep (cEMI: additional info, the ack-request and
// broadcast bits; the repeat bit is kept for L_Data.ind only, .req and .con send "do not repeat").
#pragma once

#include "EPanelSim.h"
#include "RecTelegramm.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace PanelSim
{

class ETp1Rahmen : public EPanelSim
{
public:
    using EPanelSim::EPanelSim;
};

class TEnumCemiNachricht
{
public:
    enum TEnum : std::uint8_t
    {
        LDataReq = 0x11,
        LDataCon = 0x2E,
        LDataInd = 0x29
    };
    static const char* Name(TEnum e);
};

struct RecCemiRahmen
{
    TEnumCemiNachricht::TEnum eNachricht = TEnumCemiNachricht::LDataReq;
    RecTelegramm telegramm;
    bool bFehler = false;   // L_Data.con: the frame was not sent (or not acknowledged)
};

class TTp1Rahmen
{
public:
    static constexpr std::size_t nMaxTpdu = 16;             // standard frame: length field 15
    static constexpr std::size_t nMinRahmen = 8;             // header 6, TPCI, checksum
    static constexpr std::size_t nMaxRahmen = 7 + nMaxTpdu;
    static constexpr std::size_t nMaxTpduErweitert = 256;   // extended frame: length field 255

    // The frame's octets, checksum included.
    static std::vector<std::uint8_t> Kodieren(const RecTelegramm& t);
    static RecTelegramm Dekodieren(std::span<const std::uint8_t> ab);

    static std::vector<std::uint8_t> CemiKodieren(const RecCemiRahmen& r);
    static RecCemiRahmen CemiDekodieren(std::span<const std::uint8_t> ab);

    // The frame's checksum over the octets before it.
    static std::uint8_t Pruefsumme(std::span<const std::uint8_t> ab);

private:
    static std::vector<std::uint8_t> Tpdu(const RecTelegramm& t);
    // The services that travel as broadcast (destination 0/0/0, group address flag).
    static bool IstBroadcastDienst(TEnumTp1Dienst::TEnum e);
    static void TpduLesen(std::span<const std::uint8_t> tpdu, bool bGruppe, RecTelegramm& t);
    // A data TPDU as one of the modelled services; ETp1Rahmen when it is none.
    static void DatenLesen(std::span<const std::uint8_t> tpdu, bool bGruppe, RecTelegramm& t);
    static RecTelegramm ErweitertLesen(std::span<const std::uint8_t> ab);
    // ETp1Rahmen unless the frame has the nSoll octets its length field asks for and its checksum.
    static void LaengeUndSummePruefen(std::span<const std::uint8_t> ab, unsigned nSoll, const char* pszArt);
};

} // namespace PanelSim
