// SDeviceData: one device of a global-parameter run - its ETS id, address, name, description, the
// status of the write and its message - written by TDlgSelectDevice, shown by TDlgGlobalParameterStatus.
#pragma once

#include <cstdint>
#include <algorithm>
#include <cstring>

#include "AnsiString.h"

namespace KavConfig {

// Status values of a device in a run.
class TEnumGlobalParameterStatus
{
public:
    enum Enum : std::int8_t
    {
        gsNichtBearbeitet = -10,   // the run ended before this device
        gsFehler = -9,             // blob not read, no backup, inputs missing or the write refused
        gsNichtKompatibel = -8,    // blob version not accepted
        gsKeinGegenstueck = 0,     // no object of the same kind and position
        gsLeer = 2,                // blob read but empty
        gsOk = 3                   // parameters written and blob stored
    };
};

struct SDeviceData
{
    std::int32_t lDeviceId = 0;
    std::uint16_t wPhysAdr = 0;     // area bits 15-12, line bits 11-8, device bits 7-0; 0 until resolved
    AnsiString sName;
    AnsiString sBeschreibung;       // every CR LF as a blank
    std::int8_t bStatus = TEnumGlobalParameterStatus::gsNichtBearbeitet;
    char szMeldung[256] = {};

    // Stores the first 255 characters of the message.
    void SetMeldung(const AnsiString& s)
    {
        const std::size_t n = std::min<std::size_t>(s.str().size(), sizeof szMeldung - 1);
        std::memcpy(szMeldung, s.str().data(), n);
        szMeldung[n] = '\0';
    }
    AnsiString Meldung() const { return AnsiString(static_cast<const char*>(szMeldung)); }
};

} // namespace KavConfig
