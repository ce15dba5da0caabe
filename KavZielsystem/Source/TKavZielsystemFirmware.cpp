// TKavZielsystem: the panel's firmware - loading the hex files of the wanted and the present
// version, the firmware download as one segment of device 0, and the rebuild of the old images of
// the firmware and module-driver segments when no last-image file can be read.
#include "TKavZielsystem.h"

#include "EZielsystem.h"
#include "KavZielsystemTexte.h"
#include "Paths.h"
#include "SysUtils.h"
#include "TEtsDevice.h"
#include "THexFileData.h"
#include "TMemoryStream.h"
#include "TStringList.h"
#include "TZielsystem.h"
#include "TZielsystemLog.h"
#include "TZielsystemProfile.h"
#include "KavKonstanten.h"

namespace KavZielsystem {

using namespace KavKonstanten;

using KavUlvoZielsystem::EZielsystem;
using KavUlvoZielsystem::TLogEinzug;

namespace {

const char* const sQuelle = "ZielsystemKav";

// The most a firmware or module-driver file may hold (Intel HEX text of a device's memory).
constexpr std::uint64_t nMaxHexDatei = VclFileIo::MiB(16);

const char* const sSectionDownloadFirmware = "DownloadFirmware";
constexpr std::uint32_t dwUngueltigeProjektId = 0xFFFFFFFFu;

// The driver files' profile section of a module type; null for an unknown type.
const char* TreiberSection(std::uint16_t wModulTyp)
{
    switch (wModulTyp)
    {
    case 0x0010: return "UserRTRFirmware";
    case 0x0011: return "UserVKFirmware";
    case 0x0043: return "UserRBGFirmware";
    case 0x800F: return "UserTSFirmware";
    default: return nullptr;
    }
}

AnsiString HexPfadDetail(const AnsiString& sHexPfad) { return "sHexPfad = \"" + sHexPfad + "\""; }

} // namespace

std::int32_t TKavZielsystem::GetDlFwProfile(const AnsiString& sKey, std::uint32_t dwDefault)
{
    AnsiString sDefault;
    sDefault.sprintf("%lu", static_cast<unsigned long>(dwDefault));
    const AnsiString sWert = pZielsystem->pProfile->ProfileRW(sSectionDownloadFirmware, sKey, sDefault);
    if (sWert.IsEmpty())
    {
        AnsiString sDetail;
        sDetail.sprintf("[%s] %s=''", sSectionDownloadFirmware, sKey.c_str());
        ZS_THROW(KavZielsystemText(23001), "Error", sDetail, sQuelle, "TKavZielsystem::GetDlFwProfile");
    }
    return StrToInt(sWert);
}

std::unique_ptr<TMemoryStream> TKavZielsystem::LadeFirmware(const AnsiString& sVersion, const char* sFunktion)
{
    AnsiString sHexPfad;
    try
    {
        const AnsiString sName = pZielsystem->pProfile->ProfileRW("UserBiosFirmware", sVersion, "");
        if (sName.IsEmpty())
            ZS_THROW(KavZielsystemText(23001), KavZielsystemText(23061), "UserFirmwareVersion =" + sVersion, sQuelle,
                     sFunktion);
        // The user's own setting, relative to the ETS folder (subfolders and ".." included); named
        // with the machine's separator throughout, in the boxes, the log and the file layer's reasons.
        sHexPfad = ShownPath(pZielsystem->sEtsWorkDir + "\\" + sName);
        if (!FileExists(sHexPfad))
            ZS_THROW(KavZielsystemText(23001), KavZielsystemText(23063), HexPfadDetail(sHexPfad), sQuelle, sFunktion);
        auto pStream = std::make_unique<TMemoryStream>();
        try
        {
            pStream->LoadFromFile(sHexPfad, nMaxHexDatei, VclFileIo::TNameOf::Program);
        }
        catch (const Exception& e)
        {
            // What was wrong with the file (too large, not a regular file) goes with it.
            ZS_THROW(KavZielsystemText(23001), KavZielsystemText(23064), HexPfadDetail(sHexPfad) + "\n" + e.Message,
                     sQuelle, sFunktion);
        }
        return pStream;
    }
    catch (const EZielsystem&)
    {
        throw;
    }
    catch (...)
    {
        sText.sprintf("Fehler beim Laden: \"%s\"", sHexPfad.c_str());
        pZielsystem->pLog->WriteEingerueckt(sText);
        return nullptr;
    }
}

AnsiString TKavZielsystem::SollFirmwareText(const char* sFunktion)
{
    const AnsiString sKey = SollFirmwareKey();
    const AnsiString sWert = pZielsystem->pProfile->ProfileRW(sIniZielsystem, sKey, "");
    // The facade's system information writes a missing key back as "0": version 0 means "not set".
    if (sWert.IsEmpty() || StrToIntDef(sWert, -1) == 0)
        ZS_THROW(KavZielsystemText(23001), "Error", "[Zielsystem]" + sKey + "=''", sQuelle, sFunktion);
    return sWert;
}

std::uint16_t TKavZielsystem::SollFirmware(const char* sFunktion)
{
    return static_cast<std::uint16_t>(StrToInt(SollFirmwareText(sFunktion)));
}

std::unique_ptr<TMemoryStream> TKavZielsystem::FirmwareLoadFromFile()
{
    pZielsystem->pLog->Write("TKavZielsystem::FirmwareLoadFromFile");
    const char* const sFunktion = "TKavZielsystem::FirmwareLoadFromFile";
    AnsiString sVersion;
    try
    {
        // The version is the key of its file as the user wrote it: "023" names the key "023".
        sVersion = SollFirmwareText(sFunktion);
    }
    catch (const EZielsystem&)
    {
        throw;
    }
    catch (...)
    {
        sText = "Fehler beim Laden: \"\"";
        pZielsystem->pLog->WriteEingerueckt(sText);
        return nullptr;
    }
    return LadeFirmware(sVersion, sFunktion);
}

std::unique_ptr<TMemoryStream> TKavZielsystem::OldFirmwareLoadFromFile()
{
    pZielsystem->pLog->Write("TKavZielsystem::OldFirmwareLoadFromFile");
    return LadeFirmware(AnsiString(unsigned(pZielsystem->wFirmware)), "TKavZielsystem::OldFirmwareLoadFromFile");
}

bool TKavZielsystem::DownloadFirmware(TMemoryStream* pNeu, TMemoryStream* pAlt)
{
    pZielsystem->pLog->Write("TKavZielsystem::DownloadFirmware");
    if (!pNeu)
        return false;
    return MitFehlerbericht([&] {
        using namespace KavUlvoZielsystem;
        const auto dwStart = static_cast<std::uint32_t>(GetDlFwProfile("dwStartAddr", 0));
        const auto dwEnd = static_cast<std::uint32_t>(GetDlFwProfile("dwEndAddr", 0x8FFF));
        const auto dwOffset = static_cast<std::uint32_t>(GetDlFwProfile("dwOffset", 0));
        const auto bInit = static_cast<std::uint8_t>(GetDlFwProfile("bInit", 0xFF));
        const auto bChecksumme = static_cast<std::uint8_t>(GetDlFwProfile("bChecksumme", 0));
        const auto eInit = static_cast<TEnumDownloadInit>(GetDlFwProfile("eInit", 1) & 0xFF);
        const auto dwPagePerCluster = static_cast<std::uint32_t>(GetDlFwProfile("dwPagePerCluster", 1));
        const auto dwPageSize = static_cast<std::uint32_t>(GetDlFwProfile("dwPageSize", 0x100));

        TSpeicher Segment(pZielsystem.get(), "", 0, smtFirmware, mtFlash);
        Segment.SetMemoryTyp(0, smtFirmware, mtFlash, dwStart, dwEnd, dwOffset, bInit, bChecksumme, eInit,
                             dwPagePerCluster, dwPageSize);
        if (!Segment.NewData->ReadAdd(pNeu, "", "", nullptr))
            throw Exception("DownloadFirmware: NewData->ReadAdd");
        TEnumDownloadMode eMode = dlmNormal;
        if (pAlt)
        {
            if (!Segment.OldData->ReadAdd(pAlt, "", "", nullptr))
                throw Exception("DownloadFirmware: OldData->ReadAdd");
            // The old image is the file of the version the panel reports (its mark is checked by the
            // panel's own sum), so clusters it does not change are left as they are.
            Segment.bOldDataAusDatei = Segment.OldData->PatchAnzahl() > 0;
            eMode = dlmFast;
        }
        // The window covers the tables and module areas that the last-image file of device 0
        // describes. Should the transfer fall back to writing everything, that file no longer
        // matches the panel: the id is invalidated first, so the next download takes no last image
        // and rewrites device 0.
        pZielsystem->SelectDevice(0, KavZielsystemText(23054));
        pZielsystem->ProjectIdWrite(dwUngueltigeProjektId, "");
        Segment.Download(eMode);
        return true;
    });
}

void TKavZielsystem::RebuildOldData()
{
    using namespace KavUlvoZielsystem;
    auto& Log = *pZielsystem->pLog;
    Log.Write("TKavZielsystem::RebuildOldData");
    const char* const sFunktion = "TKavZielsystem::RebuildOldData";
    try
    {
        if (std::unique_ptr<TMemoryStream> pFirmware = OldFirmwareLoadFromFile())
            pZielsystem->pEtsDevice->ImportOldData(0, smtFirmware, mtFlash, pFirmware.get());

        TMemoryStream Sammler;
        const std::uint16_t n = GetModulTreiberDescriptorAnzahl();
        for (std::uint16_t i = 0; i < n; ++i)
        {
            const tagModulTreiberDescriptor d = GetModulTreiberDescriptor(i);
            const char* sSection = TreiberSection(d.wModulTyp);
            if (!sSection)
                ZS_THROW(KavZielsystemText(23001), Ansi("Ungültiger Modultyp:"), AnsiString(unsigned(d.wModulTyp)),
                         sQuelle, sFunktion);
            const AnsiString sVersion(unsigned(d.bVersion));
            const AnsiString sName = pZielsystem->pProfile->ProfileRW(sSection, sVersion, "");
            if (sName.IsEmpty())
                ZS_THROW(KavZielsystemText(23001), KavZielsystemText(23061),
                         AnsiString(sSection) + " ,Version =" + sVersion, sQuelle, sFunktion);
            // Relative to the ETS folder, as the firmware's name (the user's own setting), and named
            // as it is.
            const AnsiString sHexPfad = ShownPath(pZielsystem->sEtsWorkDir + "\\" + sName);
            if (!FileExists(sHexPfad))
                ZS_THROW(KavZielsystemText(23001), KavZielsystemText(23063), HexPfadDetail(sHexPfad), sQuelle,
                         sFunktion);
            sText = "Ist Version: " + sVersion + " / " + "File: " + sHexPfad;
            Log.WriteEingerueckt(sText);
            TStringList Zeilen;
            try
            {
                Zeilen.LoadFromFile(sHexPfad, nMaxHexDatei, VclFileIo::TNameOf::Program);
            }
            catch (const Exception& e)
            {
                ZS_THROW(KavZielsystemText(23001), KavZielsystemText(23064),
                         HexPfadDetail(sHexPfad) + "\n" + e.Message, sQuelle, sFunktion);
            }
            if (i + 1 != n)
            {
                // Only the last file keeps its end record: the hex reader stops at the first one.
                while (Zeilen.Count() > 0 && Zeilen.Get(Zeilen.Count() - 1).IsEmpty())
                    Zeilen.Delete(Zeilen.Count() - 1);
                if (Zeilen.Count() == 0)
                    throw Exception("RebuildOldData: leere Treiber-Datei");
                if (Zeilen.Get(Zeilen.Count() - 1) == ":00000001FF")
                    Zeilen.Delete(Zeilen.Count() - 1);
                if (Zeilen.Count() == 0)
                    throw Exception("RebuildOldData: leere Treiber-Datei");
            }
            for (int z = 0; z < Zeilen.Count(); ++z)
            {
                const AnsiString& s = Zeilen.Get(z);
                Sammler.WriteBuffer(s.c_str(), s.Length());
                Sammler.WriteBuffer("\r\n", 2);
            }
        }
        pZielsystem->pEtsDevice->ImportOldData(0, smtPlugin, mtFlash, &Sammler);
    }
    catch (const EZielsystem&)
    {
        throw;
    }
    catch (...)
    {
        // The user's abort too: logged here, the download's next abort check ends it.
        sText = "Fehler beim Erzeugen der alten Daten";
        Log.WriteEingerueckt(sText);
    }
}

} // namespace KavZielsystem
