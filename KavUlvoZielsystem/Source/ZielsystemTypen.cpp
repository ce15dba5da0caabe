/*
 * Maps raw enumeration values to fixed texts, one independent switch per function, and takes plain
 * ints so that a value outside the enumeration still gets a text instead of failing.
 */
#include "ZielsystemTypen.h"

namespace KavUlvoZielsystem {

AnsiString SegmentName(int eSegment)
{
    switch (eSegment)
    {
    case smtUndefined: return "Undefined";
    case smtBcu: return "Bcu";
    case smtFirmware: return "Firmware";
    case smtPlugin: return "Plugin";
    case smtApplication: return "Application";
    case smtParameter: return "Parameter";
    default: return "TEnumSegmentTyp::smt<??" "?>";
    }
}

AnsiString MemoryName(int eMemory)
{
    switch (eMemory)
    {
    case mtDefault: return "Default";
    case mtRam: return "Ram";
    case mtEeprom: return "Eeprom";
    case mtFlash: return "Flash";
    // mtUndefined (0xFF) has no case here, unlike in ProtokollMemoryName, so it ends in this text.
    default: return "TEnumMemoryTyp::mt<??" "?>";
    }
}

AnsiString DownloadModeName(int eMode)
{
    switch (eMode)
    {
    case dlmUndefMode: return "UndefMode";
    case dlmAlles: return "All";
    case dlmFast: return "Fast";
    case dlmNormal: return "Normal";
    case dlmNoDownload: return "NoDownload";
    default:
    {
        AnsiString s;
        // Only the low byte is printed: 100 gives 0x64 and -1 gives 0xFF.
        s.printf("unknown Mode (0x%02X)", eMode & 0xFF);
        return s;
    }
    }
}

AnsiString DownloadInitName(int eInit)
{
    switch (eInit)
    {
    case edmCopy: return "edmCopy";
    case edmInit: return "edmInit";
    default:
    {
        AnsiString s;
        s.printf("edm??" "?=%ddez", eInit);
        return s;
    }
    }
}

AnsiString ProtokollMemoryName(int eMemory)
{
    switch (eMemory)
    {
    case mtDefault: return "mtDefault";
    case mtRam: return "mtRam";
    case mtEeprom: return "mtEeprom";
    case mtFlash: return "mtFlash";
    case mtUndefined: return "mtUndefined";
    default: return "???";
    }
}

} // namespace KavUlvoZielsystem
