// TKavZielsystem: the read-out before the compile (connect, stop, firmware to the wanted version,
// tables, project id, unique ids), the download of the compiled description in the requested mode,
// and the programming of the physical address.
#include "TKavZielsystem.h"

#include "E_ErrorStr.h"
#include "EZielsystem.h"
#include "KavZielsystemTexte.h"
#include "MessageBox.h"
#include "TEts2Cdi.h"
#include "TEtsDevice.h"
#include "TFilehandling.h"
#include "TMemoryStream.h"
#include "TZielsystem.h"
#include "TZielsystemLog.h"
#include "TZielsystemProfile.h"
#include "KavKonstanten.h"

namespace KavZielsystem {

using namespace KavKonstanten;

using namespace KavUlvoZielsystem;

namespace {

const char* const sQuelle = "ZielsystemKav";
const char* const sAbbruch = "Benutzer-Abbruch";

// The panel's password word in device 1's EEPROM: never written to the log in the clear.
constexpr std::uint32_t dwPasswortVon = 0x298;
constexpr std::uint32_t dwPasswortBis = 0x299;

} // namespace

void TKavZielsystem::RestartSequenz()
{
    pZielsystem->Restart(KavZielsystemText(23059));
    pZielsystem->ApplicationStop(KavZielsystemText(23053));
    pZielsystem->SelectDevice(0, KavZielsystemText(23054));
    pZielsystem->SelectMemory(mtFlash, KavZielsystemText(23073));
    pZielsystem->SystemInfo(KavZielsystemText(23055));
}

bool TKavZielsystem::FirmwareErneuern(bool bMitAlt)
{
    std::unique_ptr<TMemoryStream> pNeu = FirmwareLoadFromFile();
    std::unique_ptr<TMemoryStream> pAlt;
    if (bMitAlt)
        pAlt = OldFirmwareLoadFromFile();
    if (!pNeu)
        return false;
    IdsVorFirmwareSichern();
    const bool bGeschrieben = DownloadFirmware(pNeu.get(), pAlt.get());
    pNeu.reset();
    pAlt.reset();
    RestartSequenz();
    return bGeschrieben;
}

bool TKavZielsystem::Auslesen()
{
    return MitFehlerbericht([&] {
        auto& Log = *pZielsystem->pLog;
        auto& Profil = *pZielsystem->pProfile;
        const char* const sFunktion = "TKavZielsystem::Auslesen";
        Log.Write("TKavZielsystem::Auslesen");
        // The download that follows ends with the last-image file: a folder it cannot write is
        // named before the read-out sends anything (the read-out may already rewrite the firmware).
        pZielsystem->pFilehandling->ProjektPfadPruefen();
        const bool bForceFirmware = Profil.ProfileRW(sIniDownload, sIniForceFirmware, false);
        IdsVorFirmware = {};
        pZielsystem->MeterText1(KavZielsystemText(23001));

        pZielsystem->Connect();
        pZielsystem->ApplicationStop(KavZielsystemText(23053));
        pZielsystem->SelectDevice(0, KavZielsystemText(23054));
        pZielsystem->SelectMemory(mtFlash, KavZielsystemText(23073));
        pZielsystem->SystemInfo(KavZielsystemText(23055));

        pZielsystem->SystemSoll[0].wFirmware = SollFirmware(sFunktion);
        const std::uint16_t& wIst = pZielsystem->wFirmware;
        const std::uint16_t wSoll = pZielsystem->SystemSoll[0].wFirmware;
        auto KeineGueltigeFirmware = [&] {
            ZS_THROW(KavZielsystemText(23001), KavZielsystemText(23057), KavZielsystemText(23057), sQuelle, sFunktion);
        };

        if (bForceFirmware)
        {
            // The one-time request is used up only by a firmware written whole: a write cut off (the
            // line lost, the program killed) leaves a damaged firmware whose mark may still name the
            // wanted version, and only the request makes the next read-out write it again.
            const bool bGeschrieben = FirmwareErneuern(false);
            if (wIst != wSoll)
                KeineGueltigeFirmware();
            if (bGeschrieben)
                Profil.ProfileWrite(sIniDownload, sIniForceFirmware, false);
        }
        if (wIst == 0xFFFF)
        {
            FirmwareErneuern(true);
            if (wIst == 0xFFFF)
                KeineGueltigeFirmware();
        }
        if (wIst < wSoll)
            FirmwareErneuern(true);
        if (wIst > wSoll)
        {
            const int nAntwort = MessageBox(static_cast<HWND>(pZielsystem->GetWndSupport()), KavZielsystemText(23075),
                                            KavZielsystemText(23047), MB_OKCANCEL | MB_ICONWARNING);
            if (nAntwort == IDOK)
                FirmwareErneuern(false);
        }
        if (wIst != wSoll)
            KeineGueltigeFirmware();

        pZielsystem->MeterText1(KavZielsystemText(23001));
        pZielsystem->ProjectIdRead(KavZielsystemText(23056));
        pZielsystem->ggfBenutzerAbbruch(sAbbruch);
        pZielsystem->SelectDevice(0, KavZielsystemText(23054));
        pZielsystem->SelectMemory(mtFlash, KavZielsystemText(23073));
        if (!ReadKonfigTabelle())
            return false;
        pZielsystem->ggfBenutzerAbbruch(sAbbruch);
        if (!ReadModulTreiberTabelle())
            return false;
        pZielsystem->ggfBenutzerAbbruch(sAbbruch);
        if (!ReadModulTabelle())
            return false;

        pZielsystem->SelectDevice(1, KavZielsystemText(23054));
        pZielsystem->SelectMemory(mtEeprom, KavZielsystemText(23073));
        std::uint8_t aId[4];
        pZielsystem->DataRead(aId, 2, 4, "RBG-Projekt-ID");
        dwRBGProjektId = std::uint32_t(aId[0]) | std::uint32_t(aId[1]) << 8 | std::uint32_t(aId[2]) << 16 |
                         std::uint32_t(aId[3]) << 24;
        sText.sprintf("dwRBGProjektId = 0x%08X", dwRBGProjektId);
        Log.WriteEingerueckt(sText);

        ReadUniqueIds();
        IdsNachFirmwareUebernehmen();
        sText = bUniqueIdsGelesen ? "Unique Ids konnten ermittelt werden" : "Unique Ids konnten nicht ermittelt werden";
        Log.WriteEingerueckt(sText);

        pZielsystem->ggfBenutzerAbbruch(sAbbruch);
        pZielsystem->WatchdogRetrigger(255, "Watchdog retrigger");
        pZielsystem->ggfBenutzerAbbruch(sAbbruch);
        pZielsystem->Disconnect();
        return true;
    });
}

bool TKavZielsystem::Download()
{
    return MitFehlerbericht([&] {
        auto& Log = *pZielsystem->pLog;
        auto& Profil = *pZielsystem->pProfile;
        TEtsDevice& Geraete = *pZielsystem->pEtsDevice;
        Log.Write("TKavZielsystem::Download");
        pZielsystem->pFilehandling->ProjektPfadPruefen();
        TEnumDownloadMode eMode = dlmFast;
        // The one-time requests are set back only once the download they ask for has ended well
        // (below): a download cut off leaves them, so that the next one does the work.
        const bool bUserMemAlles = Profil.ProfileRW(sIniDownload, sIniUserMemAlles, false);
        const bool bForceModules = Profil.ProfileRW(sIniDownload, sIniForceModules, false);
        if (bUserMemAlles)
            eMode = dlmNormal;
        pZielsystem->MeterText1(KavZielsystemText(23047));
        pZielsystem->ggfBenutzerAbbruch(sAbbruch);
        pZielsystem->WatchdogRetrigger(255, "Watchdog retrigger");
        pZielsystem->ggfBenutzerAbbruch(sAbbruch);

        Geraete.Einlesen();
        if (pZielsystem->wFirmware == pZielsystem->SystemSoll[0].wFirmware)
            Geraete.DoNotHandleSegment(0, smtFirmware);
        if (bForceModules)
            eMode = dlmNormal;
        else if (SollPluginsGleichIstPlugins())
            Geraete.DoNotHandleSegment(0, smtPlugin);
        if (eMode == dlmFast && !Geraete.DatenReadFromFile(KavZielsystemText(23070)))
            RebuildOldData();

        AnsiString sDebug;
        pEts2Cdi->ProfileRead(sIniCompiler, "DebugAbbruch1", "", sDebug);
        if (sDebug == "1")
        {
            Log.Write("Automatischer Debug-Abbruch vor Download!");
            const AnsiString sMeldung = "Automatischer Debug-Abbruch vor Download!!!!!\nFile: " + AnsiString(sQuelle) +
                                        "\nLine: " + AnsiString(__LINE__) + "\n";
            MessageBox(static_cast<HWND>(pZielsystem->GetWndSupport()), sMeldung, "TKavZielsystem::Download-Error",
                       MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
            throw E_ErrorStr(sMeldung);
        }

        Geraete.DatenErfassen();
        Geraete.SetGeheim(1, mtEeprom, dwPasswortVon, dwPasswortBis);
        // Device 1 keeps its id in its EEPROM at 2, least significant byte first.
        Geraete.SetProjektIdMemoryAccess(1, mtEeprom, 2, false);
        Geraete.SetIstProjectId(1, dwRBGProjektId);

        pZielsystem->Connect();
        pZielsystem->ApplicationStop(KavZielsystemText(23053));
        Geraete.Download(eMode);
        pZielsystem->ApplicationStart(KavZielsystemText(23065));
        pZielsystem->Disconnect();
        Geraete.DatenWriteToFile(KavZielsystemText(23072));
        if (bUserMemAlles)
            Profil.ProfileWrite(sIniDownload, sIniUserMemAlles, false);
        if (bForceModules)
            Profil.ProfileWrite(sIniDownload, sIniForceModules, false);
        if (bCleanModuleIdsZuruecksetzen)
            Profil.ProfileWrite(sIniDownload, sIniCleanModuleIds, AnsiString("0"));
        pZielsystem->MeterText2(KavZielsystemText(23071));
        return true;
    });
}

bool TKavZielsystem::ProgPhysAddress()
{
    return MitFehlerbericht([&] {
        pZielsystem->pLog->Write("TKavZielsystem::ProgPhysAddress");
        // With a download after the address (mode bit 2) its last-image folder is checked first.
        if (GetMode() & 2)
            pZielsystem->pFilehandling->ProjektPfadPruefen();
        return pZielsystem->ProgPhysAddress();
    });
}

} // namespace KavZielsystem
