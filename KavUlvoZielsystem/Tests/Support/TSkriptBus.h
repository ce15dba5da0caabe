// TSkriptBus: a scripted, recording bus access for the target-system tests - a small panel model
// behind the stand-in's TEts2BusInterface, every call written to a trace, and faults injected at the
// k-th call of a kind.
//
// The model: coupler memory 0x100-0x1FF; per device (0, 1) a flash and an EEPROM; the bootloader
// mailbox (writes at 0xFFB00 are commands, reads at 0xFFD00 answers); a download window opened by
// 'E' (filled with the fill byte for edmInit) into which ADM1 direct writes at offsets from
// (start & ~0xFF) land; page verification words at 0xFFC00 + n; 'D' answers 0xFFFF minus the sum of
// the range; the coupler procedure (0x09 from the segments, 0x0A direct). It is deliberately small:
// the simulated panel of Host/PanelSim is the full one.
#pragma once

#include "TEts2BusInterface.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ZsTest {

class TSkriptBus : public Ets2::TEts2BusInterface
{
public:
    // A fault: at the nAb-th call (1-based) of sArt (a call name as in the trace - "StartComm",
    // "ReadMemBlock", "ExecuteProcedure", ... - or a bootloader command "cmd:E", "cmd:D", ...) the
    // call answers nErgebnis without effect; nMal: at that many calls in a row; bDauerhaft: from then
    // on. Only "cmd:D": bFalscheSumme, the answer is off by one instead; bBeschaeftigt, the command
    // is taken but the answer area still holds its echo AA 44 (the sum is not ready).
    struct RecFehler
    {
        std::string sArt;
        int nAb = 1;
        std::int16_t nErgebnis = 0x1202;
        bool bDauerhaft = false;
        bool bFalscheSumme = false;
        bool bTeilweise = false;   // "ExecuteProcedure": the first direct write lands, then the result
        bool bBeschaeftigt = false;
        int nMal = 1;
    };

    TSkriptBus();

    // Counting for the fault's kind starts anew.
    void Fehler(RecFehler f)
    {
        m_Anzahl[f.sArt] = 0;
        m_Fehler.push_back(std::move(f));
    }
    void KeineFehler() { m_Fehler.clear(); }
    std::vector<std::string>& Trace() { return m_Trace; }
    // Every command written to the mailbox, as its bytes.
    std::vector<std::vector<std::uint8_t>> Befehle;
    // Calls of a kind so far.
    int Anzahl(const std::string& sArt) const;

    // Memory of the panel model.
    std::vector<std::uint8_t> Bcu;                     // 0x100..0x1FF at [0..0xFF]
    std::vector<std::uint8_t> Flash[2];
    std::vector<std::uint8_t> Eeprom[2];
    std::uint32_t dwProjektId[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    std::uint16_t wBootloader = 0x0105, wHardware = 0x0001, wFirmware = 0x0200;
    std::uint16_t wMaske = 0x0012;
    std::uint16_t wPhysAddr = 0x1105;
    bool bMitTrace = true;

    // The memory a (device, memory type) selects; null when there is none.
    std::vector<std::uint8_t>* Speicher(int nDevice, int eMemory);
    static std::uint32_t FlashBasis(int nDevice) { return nDevice == 1 ? 0x10000 : 0; }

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
    // Counts the call and answers the injected fault's result, if one is due.
    std::optional<const RecFehler*> Faellig(const std::string& sArt);
    void Log(const std::string& s);
    void Befehl(const std::vector<std::uint8_t>& b);
    std::uint8_t* Byte(std::uint32_t dwAddr);

    std::vector<RecFehler> m_Fehler;
    std::map<std::string, int> m_Anzahl;
    std::vector<std::string> m_Trace;
    int m_nDevice = 0;
    int m_eMemory = 0;
    bool m_bFenster = false;
    std::uint32_t m_dwFensterStart = 0, m_dwFensterSize = 0;
    std::vector<std::uint8_t> m_Antwort;
    std::map<std::uint32_t, std::uint8_t> m_Pruefwort;
};

} // namespace ZsTest
