// TKavZielsystem: the panel's target-system object - one per download request (or one, without bus
// traffic, for a preview compile); it owns the target-system facade and keeps the panel's tables.
//
// Calling order of a request: construct, the setters, then by the mode bits ProgPhysAddress (bit 1
// unless bit 4), Auslesen, the compiler with this object, Download (bits 2 or 4); delete it at the
// end, also after a failure. Construction, setters, getters and the compiler's reads send nothing.
// The compiler reads pEts2Cdi, the facade's wanted firmware version, the module-driver descriptors
// and the unique ids, and writes the download description into the facade's pDescription.
//
// The panel's application during a request:
//
//   Auslesen:  running --stop--> stopped --firmware, tables, ids, watchdog 255 s--> (disconnect)
//   Download:  --watchdog--> connect --stop--> segments --start--> running --> last-image file
//
// A read-out that fails leaves the application stopped until a later watchdog command (255 s) lets
// the panel restart it; a firmware download invalidates device 0's project id, so the download that
// follows takes no last image.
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
class TMemoryStream;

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

    // Operations that talk to the panel: each reports its failures itself (log line and detailed
    // error box) and answers false. Auslesen before the compiler, Download after it.
    bool Auslesen();
    bool Download();
    bool ProgPhysAddress();

    // Firmware: the hex file of the wanted (FirmwareLoadFromFile) or of the present version
    // (OldFirmwareLoadFromFile) as a stream; EZielsystem when a name or file is missing, null after
    // any other failure. DownloadFirmware sends a new image (null: nothing), as a difference against
    // the old one when given; it reports its own failures and returns normally, true when the image
    // was written whole.
    std::int32_t GetDlFwProfile(const AnsiString& sKey, std::uint32_t dwDefault);
    std::unique_ptr<TMemoryStream> FirmwareLoadFromFile();
    std::unique_ptr<TMemoryStream> OldFirmwareLoadFromFile();
    bool DownloadFirmware(TMemoryStream* pNeu, TMemoryStream* pAlt);
    // The old images of device 0's firmware and module-driver segments from the hex files of the
    // versions the panel reports, for a download without last-image file.
    void RebuildOldData();

    // The panel's tables, read with device 0 and its flash selected (ReadUniqueIds selects itself).
    // The read-out reads all four, in this order.
    bool ReadKonfigTabelle();
    bool ReadModulTreiberTabelle();
    bool ReadModulTabelle();
    bool ReadUniqueIds();
    // The module table as read out; without one both raise EZielsystem "Keine Modul-Tabelle definiert".
    std::uint16_t GetModulDescriptorAnzahl();
    std::uint16_t GetModulDescriptor(std::uint16_t wNr);
    // True when the wanted module drivers equal the panel's table, position by position.
    bool SollPluginsGleichIstPlugins();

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
    // Once the engineering tool is gone (the link's IsEts2Weg) a failure is only logged: no box.
    bool MitFehlerbericht(const std::function<bool()>& fnSchritte,
                          const std::source_location& Ort = std::source_location::current());

    // The profile section of the wanted module drivers.
    AnsiString SollModulTreiberSection() const;
    // The key of the wanted firmware version in section "Zielsystem".
    AnsiString SollFirmwareKey() const;
    // The configuration table's 32-bit field at nOffset (little-endian).
    std::uint32_t KonfigWert(int nOffset) const;

    EtsBridge::TEts2Cdi* pEts2Cdi = nullptr;
    TEtsDeviceParam* pDeviceParam = nullptr;
    std::unique_ptr<KavUlvoZielsystem::TZielsystem> pZielsystem;
    std::unique_ptr<std::uint8_t[]> pKonfigTabelle;       // 52 bytes, only the fields at 4 and 28 read
                                                          // (the others 0xFF); null until read
    std::unique_ptr<std::uint8_t[]> pModulTreiberTabelle; // count word + 6-byte descriptors; null until read
    std::unique_ptr<std::uint8_t[]> pModulTabelle;        // count word + 2-byte entries; null until read
    std::uint32_t dwRBGProjektId = 0;
    std::array<std::uint8_t, nUniqueIdGroesse> abUniqueIds{};
    // True when abUniqueIds holds ids read from the panel; false before a read-out and after a failed
    // read (then abUniqueIds is 80 x 0xFF, which must not be copied into an image).
    bool bUniqueIdsGelesen = false;
    // True when the read-out's configuration table names no id table (an erased panel's address
    // 0xFFFFFFFF): the panel holds no ids that a download could erase.
    bool bUniqueIdTabelleGeloescht = false;
    AnsiString sText;
    bool bApplication8263 = false;
    // Set by a compile for a download (the compiler's unique-id builder): the one-time request
    // [Download] CleanModuleIds is set back to "0" once Download has ended well, not before - a
    // download that did not end leaves the request for the next one.
    bool bCleanModuleIdsZuruecksetzen = false;

private:
    // Loads the hex file that section "UserBiosFirmware" names for sVersion (sFunktion: the caller).
    std::unique_ptr<TMemoryStream> LadeFirmware(const AnsiString& sVersion, const char* sFunktion);
    // Reads the module-driver or the module table (entry size, maximum setting) into pTabelle.
    void ReadTabelle(std::unique_ptr<std::uint8_t[]>& pTabelle, int nAdressOffset, int nEintrag,
                     const char* sMaxKey, std::uint16_t wMaxDefault, int nText);
    // The wanted firmware version of the profile as its text stands; EZielsystem when it is empty or
    // 0 (not set).
    AnsiString SollFirmwareText(const char* sFunktion);
    // The same as a number; a text that is no number raises the conversion's error.
    std::uint16_t SollFirmware(const char* sFunktion);
    // Loads the new firmware (and the present version's image where bMitAlt), downloads it and
    // restarts the panel's application; nothing when no new image was loaded. True when the image
    // was written whole and the application restarted.
    bool FirmwareErneuern(bool bMitAlt);
    void RestartSequenz();
    // A firmware write may erase the application tables in the flash (the configuration table with
    // them), while the learnt ids in device 0's EEPROM stay. Before the read-out's first firmware
    // write the id table's address and the ids are read; the read-out's later id read falls back on
    // them when it finds the table erased.
    void IdsVorFirmwareSichern();
    void IdsNachFirmwareUebernehmen();

    struct tagIdsVorFirmware
    {
        bool bFirmwareGeschrieben = false; // this read-out started a firmware write
        bool bTabelleGeloescht = false;    // the configuration table before it named no id table
        bool bGelesen = false;             // the ids were read before it
        std::array<std::uint8_t, nUniqueIdGroesse> abIds{};
    };
    tagIdsVorFirmware IdsVorFirmware;
};

} // namespace KavZielsystem
