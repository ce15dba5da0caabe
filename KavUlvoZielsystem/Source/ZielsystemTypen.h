// ZielsystemTypen: the one-byte enumerations of the target-system core and their name texts.
//
// Values go on the bootloader wire (memory type, window initialisation) and into the download
// description's section names (segment and memory names), so they never change.
#pragma once

#include "AnsiString.h"

#include <cstdint>

namespace KavUlvoZielsystem {

enum TEnumMedium : std::uint8_t
{
    mdUndefined = 0,
    mdEib = 1,
    mdRS232 = 4,
};

enum TEnumMemoryTyp : std::uint8_t
{
    mtUndefined = 0xFF,
    mtDefault = 0,
    mtRam = 1,
    mtEeprom = 2,
    mtFlash = 3,
};

enum TEnumSegmentTyp : std::uint8_t
{
    smtUndefined = 0xFF,
    smtBcu = 0,
    smtFirmware = 1,
    smtPlugin = 2,
    smtApplication = 3,
    smtParameter = 4,
};

enum TEnumDownloadMode : std::uint8_t
{
    dlmUndefMode = 0,
    dlmAlles = 1,
    dlmFast = 2,
    dlmNormal = 3,
    dlmNoDownload = 99,
};

enum TEnumDownloadInit : std::uint8_t
{
    edmCopy = 0,
    edmInit = 1,
};

// Name texts of the device tree: section-name words ("Bcu", "Flash"), "Undefined" and
// "TEnumSegmentTyp::smt<???>" / "TEnumMemoryTyp::mt<???>" for the rest.
AnsiString SegmentName(int eSegment);
AnsiString MemoryName(int eMemory);
// "UndefMode", "All", "Fast", "Normal", "NoDownload", else "unknown Mode (0x%02X)".
AnsiString DownloadModeName(int eMode);
// "edmCopy", "edmInit", else "edm???=%ddez".
AnsiString DownloadInitName(int eInit);
// The protocol's names in its parameter line: "mtDefault" ... "mtUndefined", else "???".
AnsiString ProtokollMemoryName(int eMemory);

} // namespace KavUlvoZielsystem
