// RecTelegramm, RecEmpfang, ITp1Teilnehmer: one telegram on the simulated TP1 line, what a
// participant answers to it, and the one narrow interface every participant (the panel, the fault
// injection around it) offers the line.
//
// The line (TTp1Leitung) hands each telegram the tool sends to Empfang of the participant; the
// answer is the link-layer acknowledgement and the telegrams the participant sends back at once
// (T_ACK, a response, a T_Disconnect). The line counts and times every one of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PanelSim
{

class TEnumTp1Dienst
{
public:
    enum TEnum : std::uint8_t
    {
        TConnect,
        TDisconnect,
        TAck,
        MemoryRead,
        MemoryResponse,
        MemoryWrite,
        UserMemoryRead,
        UserMemoryResponse,
        UserMemoryWrite,
        DeviceDescriptorRead,
        DeviceDescriptorResponse,
        Restart,
        IndividualAddressRead,
        IndividualAddressResponse,
        IndividualAddressWrite,
        TNak,
        // A data TPDU the panel does not model in this form (another APCI, another descriptor
        // type, a count that disagrees with the data, a connectionless or group telegram, an
        // extended frame): daten holds the whole TPDU, TPCI first, for the panel to answer as a
        // device without that service does.
        Sonstiger
    };
    static const char* Name(TEnum e);
};

// Link-layer acknowledgement of a telegram.
class TEnumTp1Quittung
{
public:
    enum TEnum : std::uint8_t
    {
        Ack,
        Nak,     // corrupted: repeated
        Busy,    // receiver busy: repeated
        Keine    // nobody acknowledged: repeated
    };
};

struct RecTelegramm
{
    TEnumTp1Dienst::TEnum eDienst = TEnumTp1Dienst::TAck;
    std::uint16_t wZiel = 0;           // individual address of the receiver
    std::uint16_t wQuelle = 0;         // individual address of the sender (A_IndividualAddress_Response: the
                                       // address it answers)
    std::uint8_t bSequenz = 0;         // connected services, T_ACK, T_NAK: 4-bit sequence number
    // Control fields of the frame (TTp1Rahmen); the simulated line ignores them.
    std::uint8_t bPrioritaet = 0;      // 0 system, 1 normal, 2 urgent, 3 low
    std::uint8_t bRoutingZaehler = 6;  // hop count, 0..7
    bool bWiederholt = false;          // the frame is a repetition (repeat flag cleared)
    bool bBroadcast = false;           // the address services
    std::uint32_t dwAdresse = 0;       // memory services: first address (20 bits for user memory)
    std::uint8_t bAnzahl = 0;          // read services: bytes asked for
    std::vector<std::uint8_t> daten;   // write and response services; descriptor and address values
    bool bAbgelehnt = false;           // response: the request was refused (a response with count 0)
    bool bGruppe = false;              // Sonstiger: wZiel is a group address
    bool bErweitert = false;           // Sonstiger: travels in an extended frame

    // Set by the tool's bus for the fault injection: which call the telegram belongs to.
    std::string sAufrufArt;            // kind of the call ("ReadUserMemBlock", "D", "Seite", ...)
    std::uint64_t nAufrufDerArt = 0;   // that kind's count including this call
    std::uint64_t nAufruf = 0;         // all calls including this one
    std::uint64_t nNummer = 0;         // the telegram's number on the line (Telegramme after it)

    // Octets on the wire: 7 + TPDU.
    std::size_t Oktette() const;
    // Bit times on the line: 13 per octet, 50 free before, 15 before the 11-bit acknowledgement.
    std::uint64_t Bitzeiten() const { return 13 * Oktette() + 76; }
    // Connection-oriented services (a T_ACK follows each); Sonstiger: a T_Data_Connected TPDU.
    bool IstVerbunden() const;
    // Sonstiger: the 10-bit APCI (0 without one).
    std::uint16_t Apci() const;
    // Whether the panel at wPanel takes the telegram (and its link layer acknowledges it): one to
    // its address or to 0 (the read-out addresses it so before it knows the address), and every
    // broadcast: the address services and any group telegram to 0/0/0. Its group table is empty,
    // so no other group telegram is its own.
    bool Erreicht(std::uint16_t wPanel) const;
};

struct RecEmpfang
{
    TEnumTp1Quittung::TEnum eQuittung = TEnumTp1Quittung::Keine;
    std::vector<RecTelegramm> antworten;   // sent by the participant right after the acknowledgement
    bool bLeitungWeg = false;              // the bus interface lost the line: nothing went out
};

class ITp1Teilnehmer
{
public:
    virtual ~ITp1Teilnehmer() = default;
    // Called by the line for every transmission the tool sends, repetitions included.
    virtual RecEmpfang Empfang(const RecTelegramm& t) = 0;
    // The coupler restarts from outside (power cycle, injected reset).
    virtual void Zuruecksetzen() = 0;
};

} // namespace PanelSim
