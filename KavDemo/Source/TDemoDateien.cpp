#include "TDemoDateien.h"

#include "Paths.h"
#include "TEts2Datenbank.h"
#include "TEts2PanelProdukt.h"
#include "TEts2Profil.h"
#include "VclFileIo.h"
#include "ZeichensatzText.h"

#include <stdexcept>

namespace KavDemo {

namespace {

void Datei(const std::filesystem::path& p, const std::string& s)
{
    std::filesystem::create_directories(p.parent_path());
    VclFileIo::WriteWholeFile(SystemPath(p.string()), s, VclFileIo::TNameOf::Program);
}

} // namespace

KavZielTest::RecFirmwareSatz TDemoDateien::FirmwareSatz()
{
    KavZielTest::RecFirmwareSatz Satz;
    Satz.Versionen = {wFirmware, 65535};
    Satz.wSollFirmware = wFirmware;
    // Controller, room panel, logic gates and push-button sensor.
    Satz.Treiber = {{0x10, 0, 5, 0xB000}, {0x43, 0, 7, 0x8C80}, {0x11, 0, 9, 0xEE00}, {0x800F, 0, 3, 0x7480}};
    return Satz;
}

std::vector<KavZielTest::RecProfilEintrag> TDemoDateien::ProfilEintraege()
{
    std::vector<KavZielTest::RecProfilEintrag> v = {
        {"Compiler", "BcuFirmwareVersion", "1"},
        {"BcuFirmware", "1", "bcu1.s19"},
        {"Compiler", "Log", "1"},
        {"Compiler", "LogDatei", "Compiler.log"},
        {"CompilerLog", "SaveToFileCompilerOutput", "1"},
        // A new panel holds no module ids to read: the first download's compile makes them anew
        // (the compiler sets the switch back to 0 after a successful download compile).
        {"Download", "CleanModuleIds", "1"},
        // The simulated panel answers at once: the pause after each page would only cost real time.
        {"Zielsystem", "DelayAfter0x100Block", "0"},
        // The panel a read-out for reconstruction wants (decimal): the simulated panel's ids, the
        // coupler bytes the download leaves as they are (0) and the demo's firmware.
        {"Reconstruction", "BootloaderId", "261"},
        {"Reconstruction", "HardwareId", "1"},
        {"Reconstruction", "SyncRate", "0"},
        {"Reconstruction", "ConfigDes", "0"},
        {"Reconstruction", "BcuMaskVersion", "18"},
        {"Reconstruction", "wRecoFirmwareId0", std::to_string(wFirmware)},
    };
    return v;
}

void TDemoDateien::Schreiben(const RecDemoOrdner& o)
{
    // The work folder's log folder takes the preview compile's simulation data (RBGDaten.sim).
    for (const auto& p : {o.Ets(), o.Plugin(), o.Programm(), o.Beschreibung().parent_path(),
                          o.Ets() / "317" / "Nobex" / "Pertano" / "Log"})
        std::filesystem::create_directories(p);
    std::vector<KavZielTest::RecProfilEintrag> v = KavZielTest::TSynthFirmware::Schreiben(o.Ets(), FirmwareSatz());
    const auto w = ProfilEintraege();
    v.insert(v.end(), w.begin(), w.end());
    // The bus coupler's firmware: an S-record file with the end record only.
    Datei(o.Ets() / "bcu1.s19", "S9030000FC\r\n");
    Datei(o.Programm() / "Pertano" / "CharacterSet" / "CharSetPertano.nft",
          ZeichensatzText::Text(ZeichensatzText::Bild(ZeichensatzText::MusterWort)));
    // The profile takes the plug-in folder as system text, as the identification carries it; the
    // folder's bytes are converted once (a folder that Windows-1252 cannot write is refused).
    const Ets2::TEts2Profil Profil(SystemPath(o.Plugin().string()), AnsiString(o.sModul));
    for (const auto& e : v)
        if (!Profil.Write(e.sSection.c_str(), e.sKey.c_str(), e.sWert.c_str()))
            throw std::runtime_error("cannot write " + o.Profil().string());
}

void TDemoDateien::PanelProdukt(Ets2::TEts2Datenbank& Db)
{
    Ets2::RecParameter r;
    if (!Db.FindParameter(Ets2::RecDalFilter{-1, {Ets2::ncPanelProduktId, -1, -1, -1}}, 0, r))
        Ets2::AddPanelProdukt(Db);
}

void TDemoDateien::SetzeTasten(Ets2::TEts2Datenbank& Db, std::int32_t nDevice)
{
    Ets2::RecDeviceParam r;
    for (std::int64_t nNach = 0; Db.FindDeviceParam(Ets2::RecDalFilter{-1, {nDevice, -1, -1, -1}}, nNach, r);
         nNach = r.nId)
    {
        Ets2::RecParameter p;
        if (Db.FindParameter(Ets2::RecDalFilter{r.nParameterId, {-1, -1, -1, -1}}, 0, p) &&
            p.nDisplayOrder == Ets2::ncPanelDisplayOrderTasten)
        {
            if (Db.SetDeviceParameterValue(r.nId, nTasten) != 1)
                throw std::runtime_error("device " + std::to_string(nDevice) + ": parameter 61 not set");
            return;
        }
    }
    throw std::runtime_error("device " + std::to_string(nDevice) + " has no parameter 61 (number of keys)");
}

} // namespace KavDemo
