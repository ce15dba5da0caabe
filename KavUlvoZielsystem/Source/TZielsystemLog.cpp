/*
 * Formats target-system data as log lines and hands them to the Write of the base class. The Dump
 * overloads print rows of 16 bytes behind a six-digit address, from a raw buffer, a buffer with
 * patch flags or a hex image. The traces for memory blocks write the call's arguments first and
 * then dump the block through the matching overload. Result numbers become text through TEibResult
 * and TEibLibResult, two separate numberings that must not be mixed: 1 is a user break in the
 * library results but not in the driver results.
 */
#include "TZielsystemLog.h"

#include "THexFileData.h"

#include <array>
#include <cstdint>

namespace KavUlvoZielsystem {

namespace {

// One dump cell of three characters, a blank and two hex digits: 0x0A becomes " 0A".
AnsiString Zelle(std::uint8_t b)
{
    AnsiString s;
    s.printf(" %02X", b);
    return s;
}

// Makes a pointer printable as a number. The traces narrow it to unsigned long, so where that type
// has 32 bits a 64-bit address shows only its low half.
std::uintptr_t Adresse(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

} // namespace

TZielsystemLog::TZielsystemLog(const AnsiString& sDateiArg, bool bLogArg) : TLogSchreiber(sDateiArg, bLogArg) {}

// Size comes before address here, while the overload with pPatch takes the address first; both are
// 32-bit numbers, so swapped arguments compile without a word. 20 bytes from 0x0100 give a row
// 000100 with 16 cells and a row 000110 with 4.
void TZielsystemLog::Dump(const std::uint8_t* pData, std::uint32_t dwSize, std::uint32_t dwAddr)
{
    TLogEinzug einzug(*this);
    for (std::uint32_t i = 0; i < dwSize; i += 16)
    {
        AnsiString s;
        s.printf("%06lX:", static_cast<unsigned long>(dwAddr + i));
        std::uint32_t n = 0;
        for (; n < 16 && i + n < dwSize; ++n)
            s += Zelle(pData[i + n]);
        // Three blanks stand for each absent cell, so a short last row is as long as a full one.
        for (; n < 16; ++n)
            s += "   ";
        Write(s);
    }
}

// pPatch is indexed like pData and must supply dwSize flags: nonzero prints '+' behind the byte,
// zero '-'.
void TZielsystemLog::Dump(const std::uint8_t* pData, const std::uint8_t* pPatch, std::uint32_t dwAddr,
                          std::uint32_t dwSize)
{
    TLogEinzug einzug(*this);
    for (std::uint32_t i = 0; i < dwSize; i += 16)
    {
        AnsiString s;
        s.printf("%06lX:", static_cast<unsigned long>(dwAddr + i));
        std::uint32_t n = 0;
        for (; n < 16 && i + n < dwSize; ++n)
            s += Zelle(pData[i + n]) + (pPatch[i + n] ? '+' : '-');
        for (; n < 16; ++n)
            s += "   ";
        Write(s);
    }
}

// Dumps wPageSize addresses of an image from dwAddrStart on, with the characters at the end of the
// row. Data, patch flag and secrecy are asked for per absolute address, not per offset. A null
// image leaves one line in the log instead of failing, and a page size of 0 writes only the
// heading.
void TZielsystemLog::Dump(const THexFileData* pData, std::uint32_t dwAddrStart, std::uint16_t wPageSize)
{
    TLogEinzug einzug(*this);
    if (!pData)
    {
        Write("TZielsystemLog::Dump(THexFileData *Data): Data == NULL!");
        return;
    }
    AnsiString sKopf;
    sKopf.printf("CdiHexData='%s'  dwAddrStart=0x%06X  wPageSize=0x%04X", pData->sName.c_str(), dwAddrStart,
                 wPageSize);
    Write(sKopf);
    for (std::uint32_t i = 0; i < wPageSize; i += 16)
    {
        AnsiString s;
        s.printf("%06lX:", static_cast<unsigned long>(dwAddrStart + i));
        AnsiString sZeichen;
        std::uint32_t n = 0;
        for (; n < 16 && i + n < wPageSize; ++n)
        {
            const std::uint32_t a = dwAddrStart + i + n;
            const std::uint8_t b = pData->GetData(a);
            // Fetched before the secrecy test because a secret byte still shows whether it is
            // patched, as "**+" or "**-".
            const char cPatch = pData->GetPatch(a) ? '+' : '-';
            // A secret byte shows neither its value nor its character.
            if (pData->IsGeheim(a))
            {
                s += AnsiString(" **") + cPatch;
                sZeichen += '*';
                continue;
            }
            s += Zelle(b) + cPatch;
            // Characters from 0x20 to 0x7D appear as they are, others as '.', so control codes
            // cannot break the log line.
            sZeichen += (b >= 0x20 && b <= 0x7D) ? static_cast<char>(b) : '.';
        }
        for (; n < 16; ++n)
            s += "   ";
        Write(s + "  " + sZeichen);
    }
}

// Dumps the whole image. The size travels in a 16-bit parameter, so this form is for images of at
// most 0xFFFF bytes.
void TZielsystemLog::Dump(const THexFileData* pData)
{
    if (!pData)
    {
        // Lets the three-argument form write its message for null, before the image's fields are
        // touched below.
        Dump(pData, 0, 0);
        return;
    }
    Dump(pData, pData->dwAddrStart, static_cast<std::uint16_t>(pData->Size()));
}

void TZielsystemLog::EibLibResult(std::int32_t r)
{
    AnsiString s;
    s.printf("EibLibResult=%d \"%s\"", r, TEibLibResult::Text(r).c_str());
    Write(s);
}

void TZielsystemLog::EibResult(std::int32_t r)
{
    AnsiString s;
    s.printf("EibResult=%d \"%s\"", r, TEibResult::Text(r).c_str());
    Write(s);
}

void TZielsystemLog::PhysAddr(std::uint16_t a)
{
    // Area in bits 15..12, line in 11..8, device in 7..0 (0x1105 is 1.1.5).
    AnsiString s;
    // The second, shorter form leaves out the line: 0x12FF prints as 1.2.255 and then 1.255.
    s.printf("PhysAddr=0x%04X  %d.%d.%d  %d.%d", a, (a >> 12) & 0x0F, (a >> 8) & 0x0F, a & 0xFF, (a >> 12) & 0x0F,
             a & 0xFF);
    Write(s);
}

// Dumps pDaten as well, so it shows the bytes read only when called after the read has filled the
// buffer. dwBufStart is merely printed; pDaten[0] is taken as the byte at dwMemStart.
void TZielsystemLog::EibReadUserMemBlock(const std::uint8_t* pDaten, std::uint32_t dwBufStart,
                                         std::uint32_t dwMemStart, std::uint32_t dwMemEnde)
{
    AnsiString s;
    s.printf("EibReadUserMemBlock(pDaten=0x%06lX, BufStart=0x%06X, MemStart=0x%06X, MemEnde=0x%06X)",
             static_cast<unsigned long>(Adresse(pDaten)), dwBufStart, dwMemStart, dwMemEnde);
    Write(s);
    // The end address is inclusive, hence the + 1: 0x0104 to 0x0104 is one byte. Without the test
    // a reversed range would wrap, 0x0100 to 0x00F0 giving a size of 0xFFFFFFF1.
    if (dwMemEnde >= dwMemStart)
        Dump(pDaten, dwMemEnde - dwMemStart + 1, dwMemStart);
}

void TZielsystemLog::EibWriteUserMemBlock(const std::uint8_t* pDaten, std::uint32_t dwBufStart,
                                          std::uint32_t dwMemStart, std::uint32_t dwMemEnde,
                                          const std::uint8_t* pPatch)
{
    AnsiString s;
    s.printf("EibWriteUserMemBlock(pDaten=0x%06lX, BufStart=0x%06X, MemStart=0x%06X, MemEnde=0x%06X pPatch=0x%06lX)",
             static_cast<unsigned long>(Adresse(pDaten)), dwBufStart, dwMemStart, dwMemEnde,
             static_cast<unsigned long>(Adresse(pPatch)));
    Write(s);
    // Address before size, as this overload wants it. pPatch is read here and needs a flag for
    // each byte of the range.
    if (dwMemEnde >= dwMemStart)
        Dump(pDaten, pPatch, dwMemStart, dwMemEnde - dwMemStart + 1);
}

void TZielsystemLog::EibExecuteProcedure(const void* hWnd, std::uint16_t wPa, std::int32_t bLocal, const void* pProc,
                                         const void* pImage)
{
    AnsiString s;
    // The mask keeps bLocal to two digits: -1 prints as 0xFF instead of 0xFFFFFFFF. The pointers
    // are printed, not followed.
    s.printf("EibExecuteProcedure(hWnd=0x%08lX, wPa=0x%04X, bLocal=0x%02X, pProc=0x%06lX pImage=0x%06lX)",
             static_cast<unsigned long>(Adresse(hWnd)), wPa, bLocal & 0xFF, static_cast<unsigned long>(Adresse(pProc)),
             static_cast<unsigned long>(Adresse(pImage)));
    Write(s);
}

AnsiString TEibResult::Text(std::int32_t r)
{
    // The position is the result number plus one, as the table starts at -1; a text put in or
    // taken out in the middle shifts the ones behind it. Neighbouring literals without a comma
    // between them form one entry.
    static const std::array<const char*, 69> aTexte = {
        "Special failure result from some functions.",
        "No error",
        "Not able to install PEI.",
        "Not used",
        "Error while starting comunication. Please check existance of a device with this physical address.",
        "Error while addressing bus device.",
        "Error during write operation.",
        "Error during read operation.",
        "Error after local reset.",
        "Error after reset of bus device.",
        "COM port is used by another device.",
        "User break.",
        "There are more than one device in programming mode and Physical Address to program is a used address.",
        "There are more than one device in programming mode.",
        "Unused.",
        "Physical address is used by another device.",
        "Error while reading ROM mask of a device.",
        "Unable to switch to bus mode",
        "Unable to switch to local mode",
        "Error while programming local physical address",
        "Unsuccessful memory allocation caused break of operation.",
        "Error while scanning devices in programming mode.",
        "Error while testing existence of physical address.",
        "Error after change of local layer",
        "Invalid deinitialization of EIB library.",
        "File open error in EIB library.",
        "Error during record of EIB telegrams.",
        "EIB telegram size failure.",
        "Error sending telegram.",
        "EIB telegram syntax error.",
        "Wrong mask version error",
        "Error during read out of coupler filter table.",
        "Error during read of the ADC.",
        "Missing initialization failure.",
        "Error after reset of local BAU/host communication.",
        "EIB not connected ! Please connect the communication port of your host computer with an EIB serial  "
        "interface.",
        "This operation is not possible on a local BAU.",
        "Authorization failure.",
        "Device not ready error.",
        "Error during read out of manufacturer.",
        "Wrong load state machine number.",
        "Physical address is used by the local device.",
        "Error during unload of device.",
        "The manufacturer of the target device is not identical with the projected device manufacturer!",
        "Not existing COM port selected.",
        "Real PortADDR not identical with database S19 Port ADDR. Could not load application program!",
        "Compare of device type failed ! Application not compatible.",
        "Error while starting local communication.",
        "Error during read out of Port ADDR.",
        "Physical address to be overwritten does not exist!",
        "Mask version do not support unload of application program!",
        "Fatal error reading data out of database!",
        "Wrong number of communicaton object or sequence not complete !",
        "Timeout during transport connection occured!",
        "Verify error during DMA operation with transport connection!",
        "Illegal parameter end addresss! Contact application program manufacturer!",
        "Invalid data (wrong ETE function parameter).",
        "An new style device returned an unknown EIB propery type!",
        "Error after transition of LSM.",
        "Mask do not support this service.",
        "Error programming PA.",
        "Wrong target media.",
        "Sys ID is used by another domain!",
        "Download type not supported by this mask version.",
        "Wrong association, powerline (MV <= 0x1012) and Main Group Address > 1.",
        "unused.",
        "unused.",
        "Unknown mask version.",
        "warning: different PEI type.",
    };
    // The bounds belong to the 69 entries: -1 takes index 0, 0 takes "No error" at index 1, 67
    // takes index 68. A longer table needs a higher limit here.
    if (r >= -1 && r <= 67)
        return aTexte[static_cast<std::size_t>(r + 1)];
    AnsiString s;
    // Numbers outside the table stay visible in hex: 68 gives EibResult-0x0044, and the link
    // failure -100 gives EibResult-0xFFFFFF9C.
    s.printf("EibResult-0x%04X", r);
    return s;
}

AnsiString TEibLibResult::Text(std::int32_t r)
{
    if (r == 0)
        return "success";
    if (r == 1)
        return "user break";
    AnsiString s;
    s.printf("EIBLIB_RESULT: 0x%04X=%d\n", r, r);
    s += "org=";
    switch ((r >> 12) & 0x0F)
    {
    case 1: s += "E_COM\n"; break;
    case 2: s += "E_LIB\n"; break;
    case 3: s += "E_SERVICE\n"; break;
    default: s += "???\n"; break;
    }
    s += "typ=";
    switch ((r >> 8) & 0x0F)
    {
    case 1: s += "E_WARNING\n"; break;
    case 2: s += "E_ERROR\n"; break;
    case 3: s += "E_FATAL\n"; break;
    default: s += "???\n"; break;
    }
    // Appends to the text; printf would replace the lines gathered so far.
    s.cat_printf("num=%d", r & 0xFF);
    return s;
}

} // namespace KavUlvoZielsystem
