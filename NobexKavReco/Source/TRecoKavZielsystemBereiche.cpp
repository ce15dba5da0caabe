// TRecoKavZielsystem: the five read-out areas, their sections of the read-out file and its saving.
#include "TRecoKavZielsystem.h"

#include "DetailMessageBox.h"
#include "Exception.h"
#include "RecoTexte.h"
#include "MessageBox.h"
#include "RecoFehler.h"
#include "DlgProgressEx.h"
#include "SysUtils.h"
#include "TEts2Cdi.h"

#include <algorithm>
#include <vector>

namespace NobexKavReco {

using NobexRecoBase::GetRecoText;

// One area of the read-out, in the order of its table.
struct TRecoKavZielsystem::RecBereichsDaten
{
    const char* sMethode;       // names the area's reports
    const char* sKlasse;
    const char* sBlock;
    int nKlassenParameter;
    // Both addresses belong to the area, so its size is dwEnde - dwStart + 1: 0x6000 to 0x6033 is
    // 52 bytes.
    std::uint32_t dwStart, dwEnde;
    bool bKoppler;              // read with the bus coupler's memory call
    // eDevice and eTyp reach the bus only through GetMemoryData; with bKoppler set they have no
    // effect.
    TEnumDeviceId eDevice;
    TEnumMemoryTyp eTyp;
    // Bytes per pass of the read loop. It is a divisor, so it must not be 0, and a chunk's length
    // must fit the 16-bit count of GetMemoryData.
    std::uint32_t nChunk;
    bool bSchritte;             // the bar counts the chunks
    int nTextId;                // progress text from the table (0: sText)
    const char* sText;          // progress text in UTF-8
    const char* sFehler;        // error text in UTF-8
};

namespace {

// The progress dialog's caption, shown as Windows-1252 text like every text of the system.
constexpr const char* sCaptionFortschritt = "Pertano für Rekonstruktion auslesen";

const char* sFehlerParameter = "Fehler beim Auslesen der Parameter aus dem Gerät.";

} // namespace

// Reads the area chunk by chunk into a local buffer and hands each chunk to the area's assembler
// block. An error is reported here and becomes false, so callers need no box of their own; a
// cancel also gives false, but without a box.
bool TRecoKavZielsystem::BereichLesen(TRecoBereich& b, const RecBereichsDaten& d)
{
    bool bErgebnis = true;
    const std::uint32_t nGroesse = d.dwEnde - d.dwStart + 1;
    RecDlgProgressEx rec;
    rec.sCaption = Ansi(sCaptionFortschritt);
    rec.sText = d.nTextId ? GetRecoText(d.nTextId) : Ansi(d.sText);
    rec.hOwner = hWnd;
    rec.bFlag1 = true;
    rec.bFlag2 = !d.bSchritte;
    rec.bFlag3 = d.bSchritte;
    _StartDlgProgressEx(rec);
    // Cleared once the dialog is up, so that a cancel left from an earlier area does not end this
    // one at its first check.
    fAbbruch = false;

    std::uint32_t dwVon = d.dwStart;
    // Every chunk, the first included, ends at the area's end at the latest.
    std::uint32_t dwBis = std::min(d.dwStart + d.nChunk - 1, d.dwEnde);
    unsigned nProzent = 0;
    try
    {
        // The class must exist before the block, which is created inside it; both go into the
        // area's own assembler.
        b.pKlasse = b.pAssembler->NewKlasse(d.sKlasse, d.nKlassenParameter, d.dwStart, d.dwEnde, TAsmKlasse::akDaten);
        b.pBlock = b.pAssembler->NewBlock(d.sBlock, b.pKlasse, true);
        // Rounds up for a short last chunk: the user software has 9962 bytes, which is 39 chunks
        // of 255 and one of 17, so 40.
        const std::uint32_t nChunks = nGroesse / d.nChunk + (nGroesse % d.nChunk ? 1 : 0);
        // The maximum has to be in rec before the first _SetDlgProgressEx, as the loop then passes
        // chunk numbers from 1 up to nChunks.
        if (d.bSchritte)
            rec.nMaximum = static_cast<int>(nChunks);
        _SetDlgProgressEx(0, rec);

        // Sized for the whole area; p advances in step with dwVon, so each chunk lands at its
        // offset from dwStart.
        std::vector<std::uint8_t> aPuffer(nGroesse, 0xFF);
        std::uint8_t* p = aPuffer.data();
        unsigned i = 0;
        for (bool bFertig = false; !bFertig;)
        {
            ++i;
            // Counts the chunk now being tried, not the finished ones: a failure in the first of
            // 40 chunks is reported as 002 %.
            nProzent = i * 100 / nChunks;
            if (d.bSchritte)
                _SetDlgProgressEx(static_cast<int>(i), rec);
            // Length of this chunk with both ends included; the last one of the user software runs
            // from 0x870D to 0x871D, 17 bytes.
            const auto n = static_cast<std::uint16_t>(dwBis + 1 - dwVon);
            if (d.bKoppler)
            {
                // The coupler call takes 16-bit addresses and an inclusive end, so bKoppler suits
                // only areas below 0x10000. The fixed method name in the report fits because the
                // BCU software is the one area that sets bKoppler.
                if (!KopplerLesen(p, static_cast<std::uint16_t>(dwVon), static_cast<std::uint16_t>(dwBis)))
                    QuellortFehler("TRecoKavZielsystem::BcuSoftwareRead", "BcuSoftwareRead()");
            }
            else
                GetMemoryData(d.eTyp, d.eDevice, dwVon, n, p);
            // The range moves on only after the chunk was read and added, so the error text below
            // names the chunk that failed.
            b.pBlock->AddData(p, n);
            p += n;
            dwVon = dwBis + 1;
            dwBis = std::min(dwVon + d.nChunk - 1, d.dwEnde);
            // After the last chunk dwVon is dwEnde + 1 while dwBis stays clamped to dwEnde. That
            // range is not valid, so the loop must end before it is used.
            if (dwVon > d.dwEnde)
                bFertig = true;
            // Checked after every chunk, the last included, so a late cancel still gives false.
            // The direct return skips _StopDlgProgressEx because Pruefpunkt has already closed the
            // dialog.
            if (Pruefpunkt())
                return false;
        }
    }
    catch (...)
    {
        // Catches everything, so neither a bus error nor a failed allocation leaves an open dialog
        // behind. The range shown depends on the area: the failing chunk for stepped and coupler
        // areas, otherwise the whole area.
        bErgebnis = false;
        AnsiString sDetail;
        if (d.bSchritte)
            sDetail.sprintf("%s\n%s: 0x%06X - 0x%06X\n%s: %03u %%", Ansi(d.sFehler).c_str(), "Speicher Bereich",
                            unsigned(dwVon), unsigned(dwBis), GetRecoText(24217).c_str(), nProzent);
        else if (d.bKoppler)
            sDetail.sprintf("%s\n%s: 0x%06X - 0x%06X", Ansi(d.sFehler).c_str(), "Speicher Bereich", unsigned(dwVon),
                            unsigned(dwBis));
        else
            sDetail.sprintf("%s\n%s: 0x%06X - 0x%06X", Ansi(d.sFehler).c_str(), "Speicher Bereich",
                            unsigned(d.dwStart), unsigned(d.dwEnde));
        _ShowDetailMessageBox(GetRecoText(24218), "Pertano", sDetail, sQuelleRecoKavZielsystem, AnsiString(__LINE__),
                              d.sMethode, MB_ICONERROR);
    }
    // Reached after success and after a reported error alike; the error box is therefore shown
    // while the progress dialog is still open.
    _StopDlgProgressEx();
    return bErgebnis;
}

bool TRecoKavZielsystem::BcuSoftwareRead()
{
    // The initialisers are positional, so a new field in the struct must be added at the same
    // place in all five tables. The area has 229 bytes (0x116 to 0x1FA), fewer than the chunk
    // size, and is read in one pass.
    static const RecBereichsDaten d{"TRecoKavZielsystem::BcuSoftwareRead", "BcuSoftware", "BcuSoftwareBlock", 2,
                                    0x116, 0x1FA, true, diUpc, mtDefault, 255, false, 24233, nullptr,
                                    "Fehler beim Auslesen der Gruppenadress-Tabelle aus der BCU."};
    return BereichLesen(BcuSoftware, d);
}

bool TRecoKavZielsystem::KonfigTabelleRead()
{
    // The chunk size equals the area's 52 bytes, so one pass reads it all.
    static const RecBereichsDaten d{"TRecoKavZielsystem::KonfigTabelleRead", "KonfigTabelle", "KonfigTabelle", 1,
                                    0x6000, 0x6033, false, diUpc, mtFlash, 52, false, 24216, nullptr,
                                    sFehlerParameter};
    return BereichLesen(KonfigTabelle, d);
}

bool TRecoKavZielsystem::UserSoftwareRead()
{
    // Starts right behind the configuration table, which ends at 0x6033; moving one limit means
    // checking the other.
    static const RecBereichsDaten d{"TRecoKavZielsystem::UserSoftwareRead", "UserSoftware", "UserSoftwareBlock", 1,
                                    0x6034, 0x871D, false, diUpc, mtFlash, 255, true, 24216, nullptr,
                                    sFehlerParameter};
    return BereichLesen(UserSoftware, d);
}

bool TRecoKavZielsystem::ReadMemoryRaumbediengeraetFlash()
{
    // 0xDE00 bytes make exactly 222 chunks of 256. The addresses need more than 16 bits, which
    // GetMemoryData accepts and the coupler call would not.
    static const RecBereichsDaten d{"TRecoKavZielsystem::ReadMemoryRaumbediengeraetFlash",
                                    "MemoryRaumbediengeraetFlash", "MemoryRaumbediengeraetFlashBlock", 4, 0x10000,
                                    0x1DDFF, false, diRbg, mtFlash, 256, true, 0,
                                    "Raumbediengerät-Parameter (Flash) auslesen.",
                                    "Fehler beim Auslesen der Raumbediengerät-Parameter (Flash) aus dem Gerät."};
    return BereichLesen(MemoryRaumbediengeraetFlash, d);
}

bool TRecoKavZielsystem::ReadMemoryRaumbediengeraetEeprom()
{
    // 410 bytes in two chunks: 0x100 to 0x1FF, then the 154 bytes from 0x200 to 0x299.
    static const RecBereichsDaten d{"TRecoKavZielsystem::ReadMemoryRaumbediengeraetEeprom",
                                    "MemoryRaumbediengeraetEeprom", "MemoryRaumbediengeraetEepromBlock", 4, 0x100,
                                    0x299, false, diRbg, mtEeprom, 256, true, 0,
                                    "Raumbediengerät-Parameter (EEPROM) auslesen.",
                                    "Fehler beim Auslesen der Raumbediengerät-Parameter (EEPROM) aus dem Gerät."};
    return BereichLesen(MemoryRaumbediengeraetEeprom, d);
}

// Appends one section to ReadoutStream, so the order of the calls is the order in the file.
// pHexText must be filled beforehand; if it is empty, the section holds just its tags and the SX
// line.
void TRecoKavZielsystem::BereichSchreiben(TRecoBereich& b, const char* sSektion)
{
    if (!ReadoutStream)
        return;
    const AnsiString sAuf = AnsiString("<") + sSektion + ">\r\nSX \r\n";
    const AnsiString sZu = AnsiString("</") + sSektion + ">\r\n";
    ReadoutStream->WriteBuffer(sAuf.data(), sAuf.Length());
    if (b.pHexText->Size() > 0)
        ReadoutStream->WriteBuffer(b.pHexText->Memory(), static_cast<int>(b.pHexText->Size()));
    ReadoutStream->WriteBuffer(sZu.data(), sZu.Length());
}

void TRecoKavZielsystem::BcuSoftwareWrite() { BereichSchreiben(BcuSoftware, "BcuSoftware"); }
// The section name in the file is separate from the class name given to the assembler, here
// KonfigTabelle; renaming one does not change the other.
void TRecoKavZielsystem::KonfigTabelleWrite() { BereichSchreiben(KonfigTabelle, "UserKonfigTabelle"); }
void TRecoKavZielsystem::UserSoftwareWrite() { BereichSchreiben(UserSoftware, "UserSoftwareUPC"); }
void TRecoKavZielsystem::MemoryRaumbediengeraetFlashWrite()
{
    BereichSchreiben(MemoryRaumbediengeraetFlash, "UserSoftwareRBG");
}
void TRecoKavZielsystem::MemoryRaumbediengeraetEepromWrite()
{
    BereichSchreiben(MemoryRaumbediengeraetEeprom, "UserSoftwareRBGEEPROM");
}

bool TRecoKavZielsystem::SaveDeviceDataToX19File()
{
    const AnsiString sOrdner = ExtractFilePath(FileName);
    // A name without a folder skips the check. A missing folder is created, and only a failure to
    // do so ends the save.
    if (!sOrdner.IsEmpty() && !DirectoryExists(sOrdner) && !ForceDirectories(sOrdner))
    {
        AnsiString sText;
        // The text serves as the format string, so it must keep a single string placeholder for
        // the folder.
        sText.sprintf(GetRecoText(24221).c_str(), sOrdner.c_str());
        MessageBox(nullptr, sText.c_str(), "Fehler", MB_ICONWARNING);
        return false;
    }
    if (fCommunicationImage)
    {
        AnsiString sName;
        // The address is written as four hex digits: 0x110A gives 110A.x19.
        sName.sprintf("%04X.x19", unsigned(wPhysAddr));
        // Only the folder of the old name is kept, and it must still end in its separator, since
        // none is added. FileName is a reference, so the caller sees the new name even if saving
        // fails afterwards.
        FileName = sOrdner + sName;
    }
    // A name from the file dialog is the user's; the read-out's own name (the address's image in
    // the folder the request names, the device's image file) the program's.
    const auto eName = fAskFileName && !fCommunicationImage ? VclFileIo::TNameOf::User : VclFileIo::TNameOf::Program;
    try
    {
        ReadoutStream->SaveToFile(FileName, eName);
    }
    catch (const Exception& e)
    {
        // The old file stays as it was; the user learns why no new one was written.
        MessageBox(nullptr, e.Message.c_str(), "Fehler", MB_ICONWARNING);
        return false;
    }
    return true;
}

} // namespace NobexKavReco
