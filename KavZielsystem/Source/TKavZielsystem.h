// TKavZielsystem: the panel's target-system object - one per download request (or one, without bus
// traffic, for a preview compile); it owns the target-system facade and keeps the panel's tables.
//
// Calling order of a request: construct, the setters, then by the mode bits ProgPhysAddress (bit 1
// unless bit 4), Auslesen, the compiler with this object, Download (bits 2 or 4); delete it at the
// end, also after a failure. Construction, setters, getters and the compiler's reads send nothing.
// The compiler reads pEts2Cdi, the facade's wanted firmware version, the module-driver descriptors
// and the unique ids, and writes the download description into the facade's pDescription.
#pragma once

#include "AnsiString.h"
#include "tagModulTreiberDescriptor.h"

#include "ZielsystemTypen.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>

class TEtsDeviceParam;

namespace EtsBridge {
class TEts2Cdi;
struct tagEIB_BASE_PROGRAMMING;
} // namespace EtsBridge

namespace KavUlvoZielsystem {
class TZielsystem;
}

namespace KavZielsystem {

class TKavZielsystem
{
public:
    static constexpr int nKonfigTabellenGroesse = 52;
    static constexpr int nUniqueIdGroesse = 80;

    TKavZielsystem(EtsBridge::TEts2Cdi* pEts2Cdi, TEtsDeviceParam* pDeviceParam, bool bApplication8263);
    ~TKavZielsystem();
    TKavZielsystem(const TKavZielsystem&) = delete;
    TKavZielsystem& operator=(const TKavZielsystem&) = delete;

    // Forwarded to the facade.
    void SetMedium(KavUlvoZielsystem::TEnumMedium e);
    KavUlvoZielsystem::TEnumMedium GetMedium() const;
    void SetWndSupport(void* p);
    void* GetWndSupport() const;
    void SetDeviceId(std::int32_t l);
    std::int32_t GetDeviceId() const;
    void SetNewPhysAddr(std::uint16_t w);
    std::uint16_t GetNewPhysAddr() const;
    void SetOldPhysAddr(std::uint16_t w);
    std::uint16_t GetOldPhysAddr() const;
    void SetProg(const EtsBridge::tagEIB_BASE_PROGRAMMING* p);
    const EtsBridge::tagEIB_BASE_PROGRAMMING* GetProg() const;
    void SetMode(std::int16_t w);
    std::int16_t GetMode() const;

    // The panel's module-driver table as read out (count 0 without one); an index at or above the
    // count raises EZielsystem "wNr >= wModulTreiberAnzahl".
    std::uint16_t GetModulTreiberDescriptorAnzahl();
    tagModulTreiberDescriptor GetModulTreiberDescriptor(std::uint16_t wNr);
    // The wanted module drivers of the module profile ("Anzahl" and one line per index).
    void SetSollModulTreiberDescriptorAnzahl(std::uint16_t wAnzahl);
    std::uint16_t GetSollModulTreiberDescriptorAnzahl();
    tagModulTreiberDescriptor GetSollModulTreiberDescriptor(std::uint16_t wNr);

    // The error reporting of every operation that talks to the panel: runs the steps under the four
    // arms (user abort, EZielsystem, other Exception, anything else); each arm logs, shows the
    // detailed error box and gives false. Nothing leaves it. Ort is the reporting operation's site.
    bool MitFehlerbericht(const std::function<bool()>& fnSchritte,
                          const std::source_location& Ort = std::source_location::current());

    // The profile section of the wanted module drivers.
    AnsiString SollModulTreiberSection() const;
    // The key of the wanted firmware version in section "Zielsystem".
    AnsiString SollFirmwareKey() const;

    EtsBridge::TEts2Cdi* pEts2Cdi = nullptr;
    TEtsDeviceParam* pDeviceParam = nullptr;
    std::unique_ptr<KavUlvoZielsystem::TZielsystem> pZielsystem;
    std::unique_ptr<std::uint8_t[]> pKonfigTabelle;       // 52 bytes; null until read
    std::unique_ptr<std::uint8_t[]> pModulTreiberTabelle; // count word + 6-byte descriptors; null until read
    std::unique_ptr<std::uint8_t[]> pModulTabelle;        // count word + 2-byte entries; null until read
    std::uint32_t dwRBGProjektId = 0;
    std::array<std::uint8_t, nUniqueIdGroesse> abUniqueIds{};
    // True when abUniqueIds holds ids read from the panel; false before a read-out and after a failed
    // read (then abUniqueIds is 80 x 0xFF, which must not be copied into an image).
    bool bUniqueIdsGelesen = false;
    AnsiString sText;
    bool bApplication8263 = false;
};

} // namespace KavZielsystem
