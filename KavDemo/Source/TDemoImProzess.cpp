/*
 * Builds a complete panel, server and main window in a throwaway folder and drives the window's
 * request handlers directly. The constructor does the whole set-up, and its order matters because
 * later objects are given references to earlier ones. Requests return the number the handler
 * leaves in nResult, which starts at 0. Since there is one thread, queued work advances only while
 * messages are processed, so the code does that itself wherever it waits for the link or for a
 * script's after-effects. Costs are measured as differences between two snapshots of the panel
 * state on the bus.
 */
#include "TDemoImProzess.h"

#include "Ets2Protocol.h"
#include "Messages.h"
#include "Paths.h"
#include "RecEts2Einstellungen.h"
#include "TBenutzerSkript.h"
#include "TClock.h"
#include "TDMKav.h"
#include "TDemoAblauf.h"
#include "TDemoDateien.h"
#include "TDeviceInstanzKav.h"
#include "TEts2Cdi_Extended1.h"
#include "TEts2Datenbank.h"
#include "TEts2Fortschritt.h"
#include "TEts2PanelProdukt.h"
#include "TEts2Server.h"
#include "TFormMainKav.h"
#include "TKavZielsystem.h"
#include "TPanelSimBus.h"
#include "TZielsystem.h"
#include "TZielsystemEib.h"
#include "VclFileIo.h"

#include <cstdlib>
#include <stdexcept>

namespace KavDemo {

TDemoImProzess::TDemoImProzess() : m_pUhr(std::make_unique<TTestClock>())
{
    std::string sVorlage = (std::filesystem::temp_directory_path() / "kav-demo1p-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer, so from here on sVorlage holds the
    // path of the folder it made.
    if (!::mkdtemp(sVorlage.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_o.Basis = sVorlage;
    TDemoDateien::Schreiben(m_o);
    m_pDb = std::make_unique<Ets2::TEts2Datenbank>(m_o.Datenbank());
    // The product goes in before the device that refers to it by ncPanelProduktId, and the device
    // before its key count, because SetzeTasten throws when it finds no such device parameter.
    TDemoDateien::PanelProdukt(*m_pDb);
    const auto nLinie = m_pDb->CreateLine(m_pDb->CreateArea(m_pDb->CreateProject("Demo"), 1, "Haus"), 1, "Erdgeschoss");
    m_nDevice = m_pDb->CreateDevice(nLinie, 5, Ets2::ncPanelProduktId, "Panel", "Flur");
    TDemoDateien::SetzeTasten(*m_pDb, m_nDevice);
    m_pEinstellungen = std::make_unique<Ets2::RecEts2Einstellungen>();
    m_pEinstellungen->sWorkFolder = SystemPath(m_o.Ets().string());
    m_pEinstellungen->sPluginFolder = SystemPath(m_o.Plugin().string());
    m_pEinstellungen->sModulName = AnsiString(m_o.sModul);
    m_pEinstellungen->Complete();
    PanelSim::RecPanelZustand Neu = PanelSim::RecPanelZustand::Neu(0x3D);
    Neu.SetPhysAddr(0x1105);
    m_pBus = std::make_unique<PanelSim::TPanelSimBus>(Neu, 0x3D);
    m_pMeter = std::make_unique<Ets2::TEts2Fortschritt>();
    m_pServer = std::make_unique<Ets2::TEts2Server>(*m_pDb, *m_pEinstellungen, *m_pMeter, *m_pBus);
    SetNativeProgramFileName(m_o.ProgrammDatei());
    m_pDM = std::make_unique<KavConfig::TDMKav>();
    m_pForm = std::make_unique<KavConfig::TFormMainKav>(*m_pDM, AnsiString(m_o.sModul));
    // GetEts2Cdi answers the link once it is in order.
    for (int i = 0; i < 1000 && !m_pForm->GetEts2Cdi(); ++i)
        ProcessMessages();
    if (!m_pForm->GetEts2Cdi())
        throw std::runtime_error("the main window's link is not in order");
}

TDemoImProzess::~TDemoImProzess()
{
    // The window goes before the data module it was built on. Messages still queued are then
    // handled while the server exists, and the server goes before the database it refers to.
    m_pForm.reset();
    m_pDM.reset();
    for (int i = 0; i < 10; ++i)
        ProcessMessages();
    m_pServer.reset();
    SetNativeProgramFileName(TNativePath());
    m_pDb.reset();
    // With the error code, a folder that cannot be removed does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_o.Basis, ec);
}

int TDemoImProzess::Create()
{
    bool bSendReturn = true;
    int nResult = 0;
    m_pForm->OnCdiCreateDevice(bSendReturn, nResult, m_nDevice, 0);
    return nResult;
}

int TDemoImProzess::Download(std::uint16_t wMode)
{
    bool bSendReturn = true;
    int nResult = 0;
    const EtsBridge::tagEIB_BASE_PROGRAMMING Prog;
    m_pForm->OnCdiDoDownload2(bSendReturn, nResult, nullptr, m_nDevice, 0x1105, 0x1105, Prog, wMode);
    return nResult;
}

int TDemoImProzess::Reconstruct(long lMode, const std::filesystem::path& Pfad)
{
    bool bSendReturn = false;
    int nResult = 0;
    m_pForm->OnCdiDoReconstruct(bSendReturn, nResult, m_nDevice, 0, lMode, SystemPath(Pfad.string()));
    return nResult;
}

void TDemoImProzess::AendereKontrast()
{
    const auto Datei = m_o.Basis / "change.script";
    VclFileIo::WriteWholeFile(SystemPath(Datei.string()),
                              std::string("select ") + TDemoAblauf::pszDisplayTyp + " \"Display\"\nset \"Kontrast\" \"" +
                                  TDemoAblauf::pszKontrastNeu + "\"\n",
                              VclFileIo::TNameOf::Program);
    Skript(Datei);
}

void TDemoImProzess::Skript(const std::filesystem::path& Datei)
{
    // A device that is already current is kept, with any state it has in memory; only without one
    // is m_nDevice loaded.
    if (!m_pForm->AktDevInst && !m_pForm->SetDevice(m_nDevice, false))
        throw std::runtime_error("the device cannot be loaded for " + Datei.string());
    try
    {
        KavConfig::TBenutzerSkript(Datei.string()).Ausfuehren(*m_pDM, m_pForm->AktDevInst);
    }
    catch (const std::exception& e)
    {
        throw std::runtime_error(Datei.string() + ": " + e.what());
    }
    // Messages the script left queued are handled before the blob is written. They may change the
    // current device, so the pointer is tested again.
    ProcessMessages();
    if (!m_pForm->AktDevInst || !m_pForm->AktDevInst->WriteBlob(m_pDM->GetBlobDestination()))
        throw std::runtime_error("the blob changed by " + Datei.string() + " was not written");
}

RecDemoKosten TDemoImProzess::AuslesenAuf(const PanelSim::RecPanelZustand& Panel, RecDemoKosten* pFirmware,
                                          RecDemoKosten* pPruefungen, const PanelSim::RecPanelZustand* pNachAnfrage)
{
    // The whole state is replaced, counters included, so whatever the in-process panel held before
    // is lost.
    m_pBus->Aendern([&](PanelSim::RecPanelZustand& z) {
        z = Panel;
        z.vFehler.clear();
        z.sPartner.clear();   // the copy's connection belongs to no stand-in of ours
    });
    // Taken after the replacement, so the counts that came with the copy cancel out in the
    // difference.
    const PanelSim::RecPanelZustand Vorher = m_pBus->GetZustand();
    PanelSim::RecPanelZustand Nachher;
    bool bErfolg = false;
    {
        KavZielsystem::TKavZielsystem Ziel(m_pForm->GetEts2Cdi(), nullptr, false);
        Ziel.SetMedium(KavUlvoZielsystem::mdEib);
        Ziel.SetDeviceId(m_nDevice);
        Ziel.SetNewPhysAddr(Panel.PhysAddr());
        Ziel.SetOldPhysAddr(Panel.PhysAddr());
        Ziel.SetMode(2);
        bErfolg = Ziel.Auslesen();
        // Taken before the checks below, which keeps their cost out of the read-out's; the same
        // snapshot is the starting point for pPruefungen.
        Nachher = m_pBus->GetZustand();
        if (bErfolg && pPruefungen)
        {
            KavUlvoZielsystem::TZielsystemEib& Medium = *Ziel.pZielsystem->pMediumEib;
            Medium.BcuConnect();
            Medium.CheckBcuMaskenVersion();
            Medium.CheckBcuHersteller();
            if (pNachAnfrage)
            {
                // The request's calls of each kind less those of its read-out: the download's own.
                const auto Download = [&](const char* sArt) {
                    // For example, 40 calls before the request and 52 after it make 12; if the
                    // copy's read-out made 5 of them, 7 are the download's own. The counts are
                    // unsigned, so a read-out with more calls than the request yields 0 instead of
                    // wrapping to a huge number.
                    const std::uint64_t nAnfrage =
                        pNachAnfrage->zaehler.Aufrufe(sArt) - Panel.zaehler.Aufrufe(sArt);
                    const std::uint64_t nAuslesen = Nachher.zaehler.Aufrufe(sArt) - Vorher.zaehler.Aufrufe(sArt);
                    return nAnfrage > nAuslesen ? nAnfrage - nAuslesen : 0;
                };
                KavUlvoZielsystem::TZielsystem& Facade = *Ziel.pZielsystem;
                for (std::uint64_t i = Download("C"); i > 0; --i)
                    Facade.WatchdogRetrigger(255, "Watchdog retrigger");
                for (std::uint64_t i = Download("I"); i > 0; --i)
                    Facade.SelectDevice(1, "");
                for (std::uint64_t i = Download("J"); i > 0; --i)
                    Facade.SelectMemory(KavUlvoZielsystem::mtFlash, "");
            }
            *pPruefungen = RecDemoKosten::Zwischen(Nachher, m_pBus->GetZustand());
        }
    }
    // Tested outside the block, so the target system object is already gone when this throws;
    // neither output has been written then.
    if (!bErfolg)
        throw std::runtime_error("the read-out on the copy of the panel failed");
    return RecDemoKosten::Zwischen(Vorher, Nachher, pFirmware);
}

std::vector<std::uint8_t> TDemoImProzess::Blob() const
{
    std::vector<std::uint8_t> a;
    m_pDb->ReadBlob(m_nDevice, a);
    return a;
}

} // namespace KavDemo
