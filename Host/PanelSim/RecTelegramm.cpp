/*
 * Answers questions about one telegram from its own fields alone: its name, its length on the
 * wire, whether a panel takes it, whether it belongs to a connection, and its APCI. Modelled
 * services are decided by eDienst, while Sonstiger is judged from the raw TPDU in daten. Bitzeiten
 * is computed from Oktette, so a change of a length here shifts the bus time as well.
 */
#include "RecTelegramm.h"

namespace PanelSim
{

const char* TEnumTp1Dienst::Name(TEnum e)
{
    switch (e)
    {
    case TConnect: return "T_Connect";
    case TDisconnect: return "T_Disconnect";
    case TAck: return "T_ACK";
    case MemoryRead: return "A_Memory_Read";
    case MemoryResponse: return "A_Memory_Response";
    case MemoryWrite: return "A_Memory_Write";
    case UserMemoryRead: return "A_UserMemory_Read";
    case UserMemoryResponse: return "A_UserMemory_Response";
    case UserMemoryWrite: return "A_UserMemory_Write";
    case DeviceDescriptorRead: return "A_DeviceDescriptor_Read";
    case DeviceDescriptorResponse: return "A_DeviceDescriptor_Response";
    case Restart: return "A_Restart";
    case IndividualAddressRead: return "A_IndividualAddress_Read";
    case IndividualAddressResponse: return "A_IndividualAddress_Response";
    case IndividualAddressWrite: return "A_IndividualAddress_Write";
    case TNak: return "T_NAK";
    case Sonstiger: return "T_Data";
    }
    return "?";
}

std::size_t RecTelegramm::Oktette() const
{
    // TPDU: TPCI/APCI 2 octets; memory services add count and 16-bit address (the count shares the
    // APCI octet), user memory one octet more for address bits 19..16 and the count.
    switch (eDienst)
    {
    case TEnumTp1Dienst::TConnect:
    case TEnumTp1Dienst::TDisconnect:
    case TEnumTp1Dienst::TAck:
    case TEnumTp1Dienst::TNak:
        // A TPDU of one octet, the TPCI: 7 + 1.
        return 8;
    case TEnumTp1Dienst::MemoryRead:
        return 11;
    case TEnumTp1Dienst::MemoryResponse:
    case TEnumTp1Dienst::MemoryWrite:
        // Twelve data bytes make 11 + 12 = 23 octets.
        return 11 + daten.size();
    case TEnumTp1Dienst::UserMemoryRead:
        return 12;
    case TEnumTp1Dienst::UserMemoryResponse:
    case TEnumTp1Dienst::UserMemoryWrite:
        return 12 + daten.size();
    case TEnumTp1Dienst::DeviceDescriptorRead:
    case TEnumTp1Dienst::Restart:
    case TEnumTp1Dienst::IndividualAddressRead:
    case TEnumTp1Dienst::IndividualAddressResponse:
        return 9;
    case TEnumTp1Dienst::DeviceDescriptorResponse:
    case TEnumTp1Dienst::IndividualAddressWrite:
        return 11;
    case TEnumTp1Dienst::Sonstiger:
        // daten already holds TPCI and APCI here, so nothing is added for them; an extended frame
        // is one octet longer.
        return 7 + daten.size() + (bErweitert ? 1 : 0);
    }
    return 8;
}

bool RecTelegramm::Erreicht(std::uint16_t wPanel) const
{
    // Must come first: a group address with the same number as wPanel is not the panel's own
    // address.
    if (bGruppe)
        return wZiel == 0;
    return bBroadcast || wZiel == wPanel || wZiel == 0;
}

bool RecTelegramm::IstVerbunden() const
{
    switch (eDienst)
    {
    case TEnumTp1Dienst::MemoryRead:
    case TEnumTp1Dienst::MemoryResponse:
    case TEnumTp1Dienst::MemoryWrite:
    case TEnumTp1Dienst::UserMemoryRead:
    case TEnumTp1Dienst::UserMemoryResponse:
    case TEnumTp1Dienst::UserMemoryWrite:
    case TEnumTp1Dienst::DeviceDescriptorRead:
    case TEnumTp1Dienst::DeviceDescriptorResponse:
    case TEnumTp1Dienst::Restart:
        return true;
    case TEnumTp1Dienst::Sonstiger:
        // The top two TPCI bits 01 mark numbered data, the kind sent inside a connection; with
        // fewer than two octets there is no APCI and the answer is false.
        return !bGruppe && daten.size() >= 2 && (daten[0] & 0xC0) == 0x40;
    default:
        return false;
    }
}

std::uint16_t RecTelegramm::Apci() const
{
    if (eDienst != TEnumTp1Dienst::Sonstiger || daten.size() < 2)
        return 0;
    // The two low bits of the first octet lead: 0x42 0x81 gives 0x281.
    return static_cast<std::uint16_t>((daten[0] & 0x03) << 8 | daten[1]);
}

} // namespace PanelSim
