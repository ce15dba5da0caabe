// TTp1Zugang: the tool's side of the bus - turns each bus call of the program into TP1 telegrams
// and runs the transport connection to the device over a bus interface (ITp1Schnittstelle): the
// simulated line or a KNXnet/IP tunnel.
//
// SetAddress names the device of the library calls; StartComm and the ADM1 connect send T_Connect
// (T_Disconnect first when a connection is open); a call without connection opens one; a failed
// telegram drops it. A connected telegram carries the 4-bit sequence number of the connection; its
// T_ACK is awaited nAckMs and the telegram repeated up to nWiederholungen times (a T_NAK repeats at
// once), then the connection is closed. A response is acknowledged with its own number; a
// repetition of the response taken last is acknowledged again and dropped, one with another number
// is answered with T_NAK. Telegrams from another address than the connected one are dropped (a
// connection to 0.0.0, the one device on the line, takes any sender); a T_Disconnect of the
// device drops the connection. Over a real line 0.0.0 may stand for the device in programming
// mode (SetNullUeberProgMode).
//
// Library results: 0, 0x1201 line lost, 0x1202 not acknowledged (also a connection the device no
// longer knows, a response that does not come), 0x1203 busy, 0x3201 refused. Driver results: 0,
// 3 no connection, 5 write not acknowledged or refused, 71 read-back differs, 20 no device in
// programming mode, 42 manufacturer differs, 34 line lost.
#pragma once

#include "ITp1Schnittstelle.h"
#include "TEts2BusInterface.h"

#include <optional>

namespace PanelSim
{

class TTp1Zugang : public Ets2::TEts2BusInterface
{
public:
    static constexpr std::int16_t nLibLeitungWeg = 0x1201;
    static constexpr std::int16_t nLibUnquittiert = 0x1202;
    static constexpr std::int16_t nLibBesetzt = 0x1203;
    static constexpr std::int16_t nLibAbgelehnt = 0x3201;
    static constexpr std::int16_t nTreiberKeineVerbindung = 3;
    static constexpr std::int16_t nTreiberSchreibfehler = 5;
    static constexpr std::int16_t nTreiberKeinProgMode = 20;
    static constexpr std::int16_t nTreiberLeitungWeg = 34;
    static constexpr std::int16_t nTreiberHersteller = 42;
    static constexpr std::int16_t nTreiberVergleich = 71;

    static constexpr std::uint32_t nAckMs = 3000;        // T_ACK of a connected telegram
    static constexpr int nWiederholungen = 3;            // of a connected telegram without T_ACK
    static constexpr std::uint32_t nAntwortMs = 3000;    // response after the T_ACK of a read
    static constexpr std::uint32_t nAdresseMs = 2000;    // A_IndividualAddress_Response to the broadcast

    // bModulHersteller: the manufacturer code of the module the tool has for the device.
    TTp1Zugang(ITp1Schnittstelle& schnittstelle, std::uint8_t bModulHersteller)
        : m_s(schnittstelle), m_bModulHersteller(bModulHersteller)
    {
    }

    // The connection is gone without a telegram (the bus interface lost the line).
    void Vergessen() { m_bVerbunden = false; }
    // Over a real line no device answers at 0.0.0, the address the communication-image read-out
    // connects to (the simulated panel takes it as the one panel on the line): set, a connection to
    // 0.0.0 goes to the device in programming mode (the first A_IndividualAddress_Response to the
    // broadcast A_IndividualAddress_Read); none answering is a connection not acknowledged.
    void SetNullUeberProgMode(bool b) { m_bNullUeberProgMode = b; }
    // On the way out: T_Disconnect when a connection is open, so that the device is free for the
    // next tool at once (it would keep a silent partner for a while).
    void Schliessen() { Trennen(); }

    std::int16_t StartComm() override;
    std::int16_t StopComm() override;
    std::int16_t SetAddress(std::uint16_t wFirst, std::uint16_t wPhysAdr) override;
    std::int16_t GetRomMask(std::uint16_t& wMask) override;
    std::int16_t ResetBcu(std::uint16_t wPhysAdr) override;
    std::int16_t ReadMemBlock(std::uint16_t wStart, std::uint16_t wEnd, std::vector<std::uint8_t>& data) override;
    std::int16_t WriteMemBlock(std::uint16_t wStart, std::uint16_t wEnd, const std::vector<std::uint8_t>& data,
                               const std::vector<std::uint8_t>& mask) override;
    std::int16_t ReadUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, std::vector<std::uint8_t>& data) override;
    std::int16_t WriteUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, const std::vector<std::uint8_t>& data,
                                   const std::vector<std::uint8_t>& mask) override;
    std::int16_t ExecuteProcedure(std::uint16_t wWindow, std::uint16_t wPhysAdr, bool bLocal,
                                  const std::vector<std::uint8_t>& procedure,
                                  const std::vector<Ets2::RecEts2Segment>& segments) override;
    std::int16_t DbDoDownload2(std::uint16_t wWindow, std::int32_t nDeviceId, std::uint16_t wNewPhysAdr,
                               std::uint16_t wOldPhysAdr, const std::array<std::uint8_t, 12>& programming,
                               std::uint16_t wMode) override;

private:
    enum TErgebnis { erOk, erUnquittiert, erBesetzt, erAbgelehnt, erLeitungWeg };

    // The source of the first A_IndividualAddress_Response to the broadcast read, within nAdresseMs.
    std::optional<std::uint16_t> ProgModeAdresse(bool& bLeitungWeg);
    TErgebnis Verbinden(std::uint16_t wZiel);
    void Trennen();
    TErgebnis Sicherstellen(std::uint16_t wZiel);
    // The next telegram from wVon (any sender when bJeder) until the clock reaches qwBisMs.
    std::optional<RecTelegramm> Naechstes(std::uint16_t wVon, bool bJeder, std::uint64_t qwBisMs);
    // A connected telegram of the device: taken into antwort when it carries the expected number.
    TErgebnis Annehmen(const RecTelegramm& a, std::optional<RecTelegramm>& antwort);
    TErgebnis Quittieren(TEnumTp1Dienst::TEnum eDienst, std::uint8_t bSequenz);
    // A connection-oriented request, its T_ACK and, for reads, the response and the tool's T_ACK.
    TErgebnis Austausch(RecTelegramm t, RecTelegramm* pAntwort);
    TErgebnis Lesen(bool bUser, std::uint32_t dwStart, std::size_t n, std::vector<std::uint8_t>& data);
    TErgebnis Schreiben(bool bUser, std::uint32_t dwStart, const std::vector<std::uint8_t>& data);
    // Writes the bytes whose mask is not 0, merging (old & ~mask) | (data & mask).
    TErgebnis MaskiertSchreiben(bool bUser, std::uint32_t dwStart, const std::vector<std::uint8_t>& data,
                                const std::vector<std::uint8_t>& mask);
    // ReadMemBlock, ReadUserMemBlock.
    std::int16_t BlockLesen(bool bUser, std::uint32_t dwStart, std::uint32_t dwEnd, std::vector<std::uint8_t>& data);
    static std::int16_t Lib(TErgebnis e);
    std::int16_t Verify(bool bUser, std::uint32_t dwStart, std::uint32_t dwEnd,
                        const std::vector<Ets2::RecEts2Segment>& segments);

    ITp1Schnittstelle& m_s;
    std::uint8_t m_bModulHersteller;
    std::uint16_t m_wZiel = 0;            // SetAddress
    bool m_bVerbunden = false;
    std::uint16_t m_wVerbunden = 0;       // the address the calls named
    std::uint16_t m_wPartner = 0;         // the address on the line (the device for 0.0.0)
    bool m_bNullUeberProgMode = false;
    std::uint8_t m_bSendeSeq = 0;         // of the tool's next connected telegram
    std::uint8_t m_bEmpfangSeq = 0;       // expected of the device's next one
};

} // namespace PanelSim
