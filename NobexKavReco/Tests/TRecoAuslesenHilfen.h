// TRecoAuslesenHilfen: the read-out's test bench - the stand-in with a simulated panel behind a
// recording bus, the module profile's wanted identification, a host window that takes the cancel
// message, and readers of the read-out file.
#pragma once

#include "NobexHostMessages.h"
#include "TClock.h"
#include "TEts2BusInterface.h"
#include "TPanelSimBus.h"
#include "TRecoTestPanele.h"
#include "TScriptedDialogsGTest.h"
#include "TWindowManager.h"
#include "TZsUmgebung.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace RecoTest {

// Passes every call to the panel and writes one line per call:
//   "SetAddress 1 0x1105", "ReadMemBlock 0x116-0x1FA", "Command AA 43 FF", "ReadUserMemBlock 0x6000 11"
// A call kind named in Verweigert ("SetAddress", "StopComm": calls the panel never fails) still
// reaches the panel, but answers the result given there.
class TAufrufSpur : public Ets2::TEts2BusInterface
{
public:
    explicit TAufrufSpur(Ets2::TEts2BusInterface& bus) : m_bus(bus) {}
    std::vector<std::string> Zeilen;
    std::map<std::string, std::int16_t> Verweigert;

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

    // The trace with each memory read of the bootloader ('A', 'I', 'J', pieces, 'C' FF) as one line
    // "Memory dev 1 type 03 0x10000-0x100FF: 11 x23 3"; other lines as they are.
    std::vector<std::string> Verdichtet() const;

private:
    std::int16_t Ergebnis(const char* sArt, std::int16_t nPanel) const;

    Ets2::TEts2BusInterface& m_bus;
};

// The wanted identification of Beispielpanel in the module profile.
void BeispielProfil(ZsTest::TZsUmgebung& u, const char* sFirmware = "24");

// The sections of a read-out file by name, in file order, each without its tag and "SX " lines.
std::vector<std::pair<std::string, std::string>> Sektionen(const std::string& sDatei);
// The bytes srec_cat reads from a hex text (sFormat "intel" or "motorola"), from dwStart on (a
// record below dwStart makes srec_cat fail: empty).
std::vector<std::uint8_t> SrecCat(const std::string& sHex, const char* sFormat, std::uint32_t dwStart);

std::string Lesen(const std::string& sDatei);
void Schreiben(const std::string& sDatei, const std::string& s);

// A host window that sets the read-out's cancel flag on WM_USER_PROGRESSSTOPEX.
class THostFenster
{
public:
    explicit THostFenster(bool*& pAbbruch);
    ~THostFenster();
    HWND Handle() const { return m_h; }

private:
    HWND m_h;
};

} // namespace RecoTest
