// Ets2TestProjekt: the engineering-tool stand-in in the test process with a small project, and the
// link to it.
//
// The stand-in's server window runs on a thread of its own over a project database in a temporary
// folder; the link (TEts2Cdi) lives on the test thread, whose calls pump its messages while they wait.
// The project: device "Panel" (product 317) and the group addresses
//   1 "Licht":    1/0 "Keller": 1/0/1 "Treppe"      1/2 "Erdgeschoss": 1/2/3 "Bad", 1/2/5 "Flur"
//   3 "Heizung":  3/7 "Dach":   3/7/255 "Max"
// and a second project whose main group 1 "Fremd" with 1/1/1 belongs to no device here. 1/2/5 is
// linked to a 4-bit device object of the panel. The panel's parameters: "DeviceId" (display order 0)
// and "Taste 1" (display order 1100; value 1 makes the 1-bit object 3 "Schalten", value 2 the 4-bit
// object 4 "Dimmen" appear).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Messages.h"
#include "Paths.h"
#include "TEts2BusInterface.h"
#include "TEts2Cdi.h"
#include "TEts2Datenbank.h"
#include "TEts2Fortschritt.h"
#include "TEts2Server.h"

namespace EtsExtensionTest {

class TTempOrdner
{
public:
    TTempOrdner()
    {
        std::string sVorlage = (std::filesystem::temp_directory_path() / "etsext-XXXXXX").string();
        if (char* p = mkdtemp(sVorlage.data()))
            m_Pfad = p;
    }
    ~TTempOrdner()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_Pfad, ec);
    }
    TTempOrdner(const TTempOrdner&) = delete;
    TTempOrdner& operator=(const TTempOrdner&) = delete;
    const std::filesystem::path& Pfad() const { return m_Pfad; }

private:
    std::filesystem::path m_Pfad;
};

class Ets2TestProjekt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Einstellungen.sWorkFolder = SystemPath(Ordner.Pfad().string());
        Einstellungen.sPluginFolder = SystemPath((Ordner.Pfad() / "plugin").string());
        std::filesystem::create_directory(Ordner.Pfad() / "plugin");
        Einstellungen.Complete();
        pDb = std::make_unique<Ets2::TEts2Datenbank>(Ordner.Pfad() / "ets2.db");
        Fuelle(*pDb);

        ServerThread = std::thread([this] {
            Ets2::TEts2Server Server(*pDb, Einstellungen, Meter, Bus);
            hServer = Server.GetServerWnd();
            while (!bStop)
            {
                ProcessMessages();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        while (!hServer)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pLink = std::make_unique<EtsBridge::TEts2Cdi>(nullptr, Einstellungen.sModulName);
        for (int i = 0; i < 5000 && !pLink->IsInOrder(); ++i)
        {
            ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(pLink->IsInOrder());
    }

    void TearDown() override
    {
        pLink.reset();
        bStop = true;
        if (ServerThread.joinable())
            ServerThread.join();
    }

    void Fuelle(Ets2::TEts2Datenbank& Db)
    {
        const auto nProjekt = Db.CreateProject("Haus");
        Ets2::RecParameter Param;
        Param.nProductId = 317;
        Param.sName = "DeviceId";
        Param.nDisplayOrder = 0;
        nParamDeviceId = Db.AddParameter(Param);
        Param.sName = "Taste 1";
        Param.nDisplayOrder = 1100;
        nParamTaste = Db.AddParameter(Param);
        Ets2::RecCommObject Objekt;
        Objekt.nProductId = 317;
        Objekt.nParameterId = nParamTaste;
        Objekt.nParameterValue = 1;
        Objekt.nNumber = 3;
        Objekt.nSizeCode = 0;
        Objekt.sName = "Taste 1";
        Objekt.sFunction = "Schalten";
        Db.AddCommObject(Objekt);
        Objekt.nParameterValue = 2;
        Objekt.nNumber = 4;
        Objekt.nSizeCode = 3;
        Objekt.sFunction = "Dimmen";
        Db.AddCommObject(Objekt);
        const auto nLinie = Db.CreateLine(Db.CreateArea(nProjekt, 1, ""), 1, "");
        nDevice = Db.CreateDevice(nLinie, 5, 317, "Panel", "Flur");

        nMain1 = Db.AddMainGroup(nProjekt, 1, "Licht");
        nMain3 = Db.AddMainGroup(nProjekt, 3, "Heizung");
        nMiddle12 = Db.AddMiddleGroup(nMain1, 2, "Erdgeschoss");
        nMiddle10 = Db.AddMiddleGroup(nMain1, 0, "Keller");
        nMiddle37 = Db.AddMiddleGroup(nMain3, 7, "Dach");
        nSub125 = Db.AddSubGroup(nMiddle12, 5, "Flur");
        nSub123 = Db.AddSubGroup(nMiddle12, 3, "Bad");
        nSub101 = Db.AddSubGroup(nMiddle10, 1, "Treppe");
        nSub37255 = Db.AddSubGroup(nMiddle37, 255, "Max");

        const auto nFremd = Db.CreateProject("Nachbar");
        nSubFremd = Db.GetOrCreateGroupAddress(nFremd, 1, 1, 1, "Fremd");

        Ets2::RecDeviceObject Dimmer;
        Dimmer.nDeviceId = nDevice;
        Dimmer.nNumber = 9;
        Dimmer.nSizeCode = 3;
        Dimmer.sName = "Dimmer";
        nDimmer = Db.AddDeviceObject(Dimmer);
        Db.LinkObjectToSubGroup(nDimmer, nSub125, -1);
    }

    TTempOrdner Ordner;
    Ets2::RecEts2Einstellungen Einstellungen;
    std::unique_ptr<Ets2::TEts2Datenbank> pDb;
    Ets2::TEts2Fortschritt Meter;
    Ets2::TEts2BusOhneVerbindung Bus;
    std::thread ServerThread;
    std::atomic<HWND> hServer{nullptr};
    std::atomic<bool> bStop{false};
    std::unique_ptr<EtsBridge::TEts2Cdi> pLink;

    std::int32_t nDevice = 0, nParamDeviceId = 0, nParamTaste = 0, nDimmer = 0;
    std::int32_t nMain1 = 0, nMain3 = 0, nMiddle12 = 0, nMiddle10 = 0, nMiddle37 = 0;
    std::int32_t nSub125 = 0, nSub123 = 0, nSub101 = 0, nSub37255 = 0, nSubFremd = 0;
};

} // namespace EtsExtensionTest
