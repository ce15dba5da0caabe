// TCompiler: the sections and the head of the download description, its optional copy in a file.
#include "TCompiler.h"

#include "CompilerFehler.h"
#include "CompilerTexte.h"
#include "TEts2Cdi.h"
#include "TMemoryStream.h"
#include "TStringList.h"

namespace KavCompiler {

namespace {

// Passes exactly Length() characters, so neither a terminating zero nor a length prefix reaches
// the stream.
void Schreibe(TMemoryStream* pStream, const AnsiString& s)
{
    pStream->WriteBuffer(s.data(), s.Length());
}

// Ends the text with CR LF; an empty string therefore gives a blank line, which
// BlockListeSchreiben() uses between its sections.
void SchreibeZeile(TMemoryStream* pStream, const AnsiString& s)
{
    Schreibe(pStream, s + "\r\n");
}

// Copies the whole source whatever its current position, because it goes by Memory() and Size(). A
// null or empty source adds nothing, so the callers then write an opening tag followed directly by
// the closing one. No line break is added after the content.
void SchreibeInhalt(TMemoryStream* pZiel, TMemoryStream* pQuelle)
{
    if (pQuelle && pQuelle->Size() > 0)
        pZiel->WriteBuffer(pQuelle->Memory(), static_cast<int>(pQuelle->Size()));
}

} // namespace

// The name goes into the EEPROM list as well as into the tags: the list entry is what later makes
// BlockListeSchreiben() emit the Device0Bcu segment, so this must run before it.
void TCompiler::BcuFirmwareSchreiben()
{
    Log("TCompiler::BcuFirmwareSchreiben()");
    ListeDevice0BcuEeprom->Add("BcuFirmware");
    SchreibeZeile(NewData, "<BcuFirmware>");
    // BcuFirmwareInfo was composed by BcuFirmwareEinlesen(), so the line reads "SX Version: ... /
    // File: ..." and stands ahead of the firmware records.
    SchreibeZeile(NewData, "SX " + BcuFirmwareInfo);
    SchreibeInhalt(NewData, BcuFirmware.get());
    SchreibeZeile(NewData, "</BcuFirmware>");
}

// BcuSoftware is filled by Linken() with the S19 output of AsmBcu, so this section has its content
// only after linking.
void TCompiler::BcuSoftwareSchreiben()
{
    Log("TCompiler::BcuSoftwareSchreiben()");
    ListeDevice0BcuEeprom->Add("BcuSoftware");
    SchreibeZeile(NewData, "<BcuSoftware>");
    SchreibeInhalt(NewData, BcuSoftware.get());
    SchreibeZeile(NewData, "</BcuSoftware>");
}

// pListe decides under which memory segment the block is listed. The same sName is used for the
// list entry and both tags, which keeps the entry and its section matching.
void TCompiler::UserSchreiben(const AnsiString& sName, TMemoryStream* pStream, TStringList* pListe)
{
    Log("TCompiler::UserSchreiben()");
    Log("Blockname: " + sName);
    pListe->Add(sName);
    SchreibeZeile(NewData, "<" + sName + ">");
    SchreibeInhalt(NewData, pStream);
    SchreibeZeile(NewData, "</" + sName + ">");
}

// Works in two passes: the first turns each memory list that has entries into a segment with a
// data line, the second writes every non-empty list as a tagged section to BlockListe. It reads
// what the section writers entered, so a block written afterwards would be missing from the list.
void TCompiler::BlockListeSchreiben()
{
    Log("TCompiler::BlockListeSchreiben()");
    ListeDevice->Add("Device1");
    ListeDevice->Add("Device0");

    struct RecSegment
    {
        TStringList* pDeviceListe; // null: no segment line
        const char* sSegment;
        TStringList* pSegmentListe;
        const char* sSpeicher;
        TStringList* pSpeicherListe;
        // Index into BlockListInfo; the rows below use 0 to 4, 6 and 7 and leave entry 5
        // untouched.
        int nInfo;
        std::uint32_t dwStart, dwEnd;
        // True forces bInit to 0x00; false keeps the value the BlockListInfo entry already has.
        bool bInit00;
    };
    // The two EEPROM rows carry no device list because the flash row before each has already
    // entered the shared segment; a second entry would list it twice. Pipeline() fills the flash
    // and the EEPROM list of both applications in every run.
    const RecSegment aSegmente[] = {
        {ListeDevice0.get(), "Device0Bcu", ListeDevice0Bcu.get(), "Device0BcuEeprom", ListeDevice0BcuEeprom.get(), 0,
         0x100, 0x1FF, false},
        {ListeDevice0.get(), "Device0Firmware", ListeDevice0Firmware.get(), "Device0FirmwareFlash",
         ListeDevice0FirmwareFlash.get(), 1, 0x0, 0x5FFF, false},
        {ListeDevice0.get(), "Device0Plugin", ListeDevice0Plugin.get(), "Device0PluginFlash",
         ListeDevice0PluginFlash.get(), 2, 0x8400, 0x1DFFF, false},
        {ListeDevice0.get(), "Device0Application", ListeDevice0Application.get(), "Device0ApplicationFlash",
         ListeDevice0ApplicationFlash.get(), 3, 0x6000, 0x871D, false},
        {nullptr, nullptr, ListeDevice0Application.get(), "Device0ApplicationEeprom",
         ListeDevice0ApplicationEeprom.get(), 4, 0x2, 0x55, false},
        {ListeDevice1.get(), "Device1Application", ListeDevice1Application.get(), "Device1ApplicationFlash",
         ListeDevice1ApplicationFlash.get(), 6, 0x10000, 0x1DDFF, true},
        {nullptr, nullptr, ListeDevice1Application.get(), "Device1ApplicationEeprom",
         ListeDevice1ApplicationEeprom.get(), 7, 0x100, 0x2F4, true},
    };
    for (const RecSegment& s : aSegmente)
    {
        // This test has to come before the inserts below, which would make every list non-empty.
        // Without plug-in firmware, for example, Device0PluginFlash is empty and neither it nor
        // Device0Plugin appears.
        if (s.pSpeicherListe->Count() == 0)
            continue;
        if (s.pDeviceListe)
            s.pDeviceListe->Add(s.sSegment);
        s.pSegmentListe->Add(s.sSpeicher);
        // A reference, so the start and end addresses are stored in the member; offset, eInit and
        // the page values printed below come from the entry as it stands.
        TBlockListInfo& Info = BlockListInfo[static_cast<std::size_t>(s.nInfo)];
        Info.dwStart = s.dwStart;
        Info.dwEnd = s.dwEnd;
        if (s.bInit00)
            Info.bInit = 0x00;
        AnsiString sData;
        // %04X is a minimum width: 0x100 is printed as 0100, while 0x1DFFF keeps its five digits
        // as 1DFFF.
        sData.sprintf("Data: %04X %04X %04X %02X %02X %04X %04X", unsigned(Info.dwStart), unsigned(Info.dwEnd),
                      unsigned(Info.dwOffset), unsigned(Info.eInit), unsigned(Info.bInit),
                      unsigned(Info.dwPagePerCluster), unsigned(Info.dwPageSize));
        // Legend and values go in at positions 0 and 1, ahead of the block names, which keep the
        // order in which they were written.
        s.pSpeicherListe->Insert(0, "#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster dwPageSize");
        s.pSpeicherListe->Insert(1, sData);
    }

    // The order of this table is the order of the sections in the output, from the device list
    // down to the single memories.
    const std::pair<const char*, TStringList*> aSektionen[] = {
        {"ListeDevice", ListeDevice.get()},
        {"Device0", ListeDevice0.get()},
        {"Device0Bcu", ListeDevice0Bcu.get()},
        {"Device0BcuEeprom", ListeDevice0BcuEeprom.get()},
        {"Device0Firmware", ListeDevice0Firmware.get()},
        {"Device0FirmwareFlash", ListeDevice0FirmwareFlash.get()},
        {"Device0Plugin", ListeDevice0Plugin.get()},
        {"Device0PluginFlash", ListeDevice0PluginFlash.get()},
        {"Device0Application", ListeDevice0Application.get()},
        {"Device0ApplicationFlash", ListeDevice0ApplicationFlash.get()},
        {"Device0ApplicationEeprom", ListeDevice0ApplicationEeprom.get()},
        {"Device0Parameter", ListeDevice0Parameter.get()},
        {"Device1", ListeDevice1.get()},
        {"Device1Firmware", ListeDevice1Firmware.get()},
        {"Device1FirmwareFlash", ListeDevice1FirmwareFlash.get()},
        {"Device1Application", ListeDevice1Application.get()},
        {"Device1ApplicationFlash", ListeDevice1ApplicationFlash.get()},
        {"Device1ApplicationEeprom", ListeDevice1ApplicationEeprom.get()},
        {"Device1Parameter", ListeDevice1Parameter.get()},
    };
    for (const auto& [sName, pListe] : aSektionen)
    {
        if (pListe->Count() == 0)
            continue;
        SchreibeZeile(BlockListe.get(), AnsiString("<") + sName + ">");
        for (int i = 0; i < pListe->Count(); ++i)
            SchreibeZeile(BlockListe.get(), pListe->Get(i));
        SchreibeZeile(BlockListe.get(), AnsiString("</") + sName + ">");
        SchreibeZeile(BlockListe.get(), AnsiString());
    }
}

// Saves NewData as it stands, so it has to follow BeschreibungZusammensetzen() for the file to
// contain the block list in front of the sections.
void TCompiler::ggfSaveToDateiNewData()
{
    Log("TCompiler::ggfSaveToDateiNewData()");
    AnsiString sDatei, sSchalter;
    if (!Ets2Cdi->ProfileRead("CompilerLog", "FileCompilerOutput", ".\\317\\Nobex\\Kav\\CompilerOutput.x19", sDatei))
        sDatei = ".\\317\\Nobex\\Kav\\CompilerOutput.x19";
    if (!Ets2Cdi->ProfileRead("CompilerLog", "SaveToFileCompilerOutput", "1", sSchalter))
        sSchalter = "1";
    // A missing setting counts as "1" and saves the file; any stored text other than exactly "1"
    // switches the copy off.
    if (sSchalter != "1")
        return;
    const AnsiString sPfad = PfadImEtsWorkDir(sDatei);
    try
    {
        NewData->SaveToFile(sPfad, VclFileIo::TNameOf::Program); // a new file beside the target, renamed over it when complete
    }
    catch (...)
    {
        // A failed copy is reported as a compile error and not passed over, although the
        // description has already been handed to the target system by then.
        CompilerFehler(CompilerText(21012), CompilerText(21013) + "\n\r'" + PfadFuerMeldung(sPfad) + "'");
    }
}

} // namespace KavCompiler
