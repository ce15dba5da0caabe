// TEts2ProzessTest: the engineering-tool stand-in as a process of its own ("kav-ets2 serve" on a
// project file of the temporary folder); the test process holds the link, the device instance and
// a second connection to the project file, through which it prepares and inspects the project.
// The project holds one panel device of the panel product (address 1.1.5) and the group address
// 1/2/3 "Bad". Every wait is bounded; the child is killed when the test ends.
#pragma once

#include <chrono>
#include <thread>

#include "CrossProcessConnection.h"
#include "KavConfigTestUmgebung.h"
#include "TEts2Sqlite.h"
#include "TTestProcess.h"

namespace KavConfigTest {

class TEts2ProzessTest : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(Ordner.Pfad() / "ets2");
        const std::string sDb = (Ordner.Pfad() / "ets2" / "ets2.db").string();
        const RecVorlage& Vorlage = ProjektVorlage();
        std::filesystem::copy_file(Vorlage.Ordner.Pfad() / "ets2.db", sDb);
        nProjekt = Vorlage.nProjekt;
        nDevice = Vorlage.nDevice;
        nSub123 = Vorlage.nSub123;
        pDb = std::make_unique<Ets2::TEts2Datenbank>(TNativePath(sDb), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        pSql = std::make_unique<Ets2::TEts2SqlVerbindung>(TNativePath(sDb), Ets2::TEts2SqlVerbindung::TEnumOpen::Existing);

        const std::string sSocket = (Ordner.Pfad() / "s.sock").string();
        const std::string sWork = (Ordner.Pfad() / "ets2").string();
        std::vector<std::string> lstArgumente{KAV_ETS2_PROGRAM, "--db", sDb, "--work-dir", sWork, "--plugin-dir", sWork};
        for (const std::string& s : ServeOptionen())
            lstArgumente.push_back(s);
        for (const char* s : {"serve", "--socket"})
            lstArgumente.push_back(s);
        lstArgumente.push_back(sSocket);
        pStandIn = std::make_unique<TTestProcess>(
            lstArgumente,
            std::map<std::string, std::string>{},
            RecProcessOptions{.bStdoutPipe = true, .sStderrFile = (Ordner.Pfad() / "serve.err").string()});
        ASSERT_EQ(pStandIn->WaitForLine("", 20000), "ready " + sSocket) << pStandIn->Errors();
        ::setenv(KAV_ETS2_SOCKET_ENV, sSocket.c_str(), 1);
        pLink = std::make_unique<EtsBridge::TEts2Cdi>(nullptr, "317_ID");
        ::unsetenv(KAV_ETS2_SOCKET_ENV);
        for (int i = 0; i < 5000 && !pLink->IsInOrder(); ++i)
        {
            ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(pLink->IsInOrder()) << pStandIn->Errors();
        Main.pLink = pLink.get();
        Schreibe(Ordner.Pfad() / "CharSetPertano.nft", Zeichensatz());
        EtsBridge::DAL_DEVICE d;
        ASSERT_EQ(pLink->DalGetDeviceData(3, nDevice, -1, -1, -1, -1, &d), 0);
        pInstanz = std::make_unique<KavConfig::TDeviceInstanzKav>(&Main, d, &Main.FormVerw);
        Main.pInstanz = pInstanz.get();
    }

    // Options of the stand-in before its command; pDb is open, the stand-in not yet started.
    virtual std::vector<std::string> ServeOptionen() { return {}; }

    void TearDown() override
    {
        Main.pInstanz = nullptr;
        pInstanz.reset();
        Main.pLink = nullptr;
        pLink.reset();
        pStandIn.reset();
    }

    // The project file of every test, made once per test program and copied: the product
    // description alone is some two thousand rows, each a transaction of its own on a file.
    struct RecVorlage
    {
        TTempOrdner Ordner;
        std::int32_t nProjekt = 0;
        std::int32_t nDevice = 0;
        std::int32_t nSub123 = 0;
    };
    static const RecVorlage& ProjektVorlage()
    {
        static const std::unique_ptr<RecVorlage> pVorlage = [] {
            auto p = std::make_unique<RecVorlage>();
            Ets2::TEts2Datenbank Db(p->Ordner.Pfad() / "ets2.db");
            Ets2::AddPanelProdukt(Db);
            p->nProjekt = Db.CreateProject("Haus");
            const auto nLinie = Db.CreateLine(Db.CreateArea(p->nProjekt, 1, ""), 1, "");
            p->nDevice = Db.CreateDevice(nLinie, 5, Ets2::ncPanelProduktId, "Panel", "Flur");
            p->nSub123 = Db.GetOrCreateGroupAddress(p->nProjekt, 1, 2, 3, "Bad");
            return p;
        }();
        return *pVorlage;
    }

    // Runs fixed SQL of the test on the project file (triggers, a changed size code).
    void Sql(const std::string& s) { pSql->ExecuteFixed(s.c_str()); }

    // The associations of a device object in the project, in the order ETS2 keeps them.
    std::vector<Ets2::RecSubToObject> Assoziationen(std::int32_t nDeviceObjectId)
    {
        std::vector<Ets2::RecSubToObject> lst;
        Ets2::RecDalFilter f;
        f.aFilter[1] = nDeviceObjectId;
        Ets2::RecSubToObject Rec;
        for (std::int64_t nNach = 0; pDb->FindSubToObject(f, nNach, Rec); nNach = Rec.nId)
            lst.push_back(Rec);
        return lst;
    }

    TTempOrdner Ordner;
    TFakeFormMain Main{Ordner};
    std::unique_ptr<Ets2::TEts2Datenbank> pDb;
    std::unique_ptr<Ets2::TEts2SqlVerbindung> pSql;
    std::unique_ptr<TTestProcess> pStandIn;
    std::unique_ptr<EtsBridge::TEts2Cdi> pLink;
    std::unique_ptr<KavConfig::TDeviceInstanzKav> pInstanz;
    std::int32_t nProjekt = 0;
    std::int32_t nDevice = 0;
    std::int32_t nSub123 = 0;
};

} // namespace KavConfigTest
