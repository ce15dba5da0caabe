// TCompilerFixture: a compile against the engineering-tool stand-in in the test process - the
// stand-in's server on a thread of its own, the link on the test thread, a real target-system
// object without bus traffic, a seeded module profile, synthetic firmware files in the work folder,
// and record text turned into the compiler's records.
//
//   TEST_F(TMyTest, ...) {
//       auto pCompiler = NeuerCompiler(sSatz);        // records -> TCompiler (Src holds them)
//       ...                                           // or Kompilieren(sSatz) for a whole run
//   }
//
// The seeded profile: wanted drivers "0".."3" of "SollModulTreiberDescriptor" for 0x10, 0x43, 0x11,
// 0x800F with identification byte 0 and the words 0xB000, 0x8C80, 0xEE00, 0x7480 (versions 5, 7, 9,
// 3); "UserBiosFirmware"
// version 24 and one file per driver type; the BCU firmware version "1". Boxes go through the
// scripted dialog face (Dialogs).
#pragma once

#include "TScriptedDialogsGTest.h"

#include "KavCompiler.h"
#include "TCompiler.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "TEts2BusInterface.h"
#include "TEts2Cdi.h"
#include "TEts2Datenbank.h"
#include "TEts2Fortschritt.h"
#include "TEts2Profil.h"
#include "RecEts2Einstellungen.h"
#include "TKavZielsystem.h"
#include "TMemoryStream.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace KavCompilerTest {

// The stand-in's bus without a panel, counting every call that would reach the bus.
class TZaehlenderBus : public Ets2::TEts2BusOhneVerbindung
{
public:
    std::int16_t StartComm() override { return Zaehle(TEts2BusOhneVerbindung::StartComm()); }
    std::int16_t SetAddress(std::uint16_t a, std::uint16_t b) override
    {
        return Zaehle(TEts2BusOhneVerbindung::SetAddress(a, b));
    }
    std::int16_t ReadMemBlock(std::uint16_t a, std::uint16_t b, std::vector<std::uint8_t>& d) override
    {
        return Zaehle(TEts2BusOhneVerbindung::ReadMemBlock(a, b, d));
    }
    std::int16_t ReadUserMemBlock(std::uint32_t a, std::uint32_t b, std::vector<std::uint8_t>& d) override
    {
        return Zaehle(TEts2BusOhneVerbindung::ReadUserMemBlock(a, b, d));
    }
    std::int16_t WriteUserMemBlock(std::uint32_t a, std::uint32_t b, const std::vector<std::uint8_t>& d,
                                   const std::vector<std::uint8_t>& m) override
    {
        return Zaehle(TEts2BusOhneVerbindung::WriteUserMemBlock(a, b, d, m));
    }
    std::atomic<int> nAufrufe{0};

private:
    std::int16_t Zaehle(std::int16_t r)
    {
        ++nAufrufe;
        return r;
    }
};

class TCompilerFixture : public TScriptedDialogsTest
{
public:
    // A record line: Handle, Typ, Parent, Next, the parameters from Param1 on and the flags from
    // Bool1 on.
    static std::string Satz(int nHandle, int nTyp, int nParent, int nNext = 0, std::initializer_list<int> Params = {},
                            std::initializer_list<int> Bools = {});

    // Module records the builders accept (handles as named there): a controller 2 with its side and
    // child records, a panel 1 with the records the panel builders read, an extern push-button
    // module with its actuation record (handle + 100). Builders that need more add it here.
    static std::string Regler();
    static std::string Panel();
    static std::string SzenenFunktion();
    static std::string ExternTaster(int nHandle, int nParam1);
    // The variables and timers of a push-button module, handles from nErster on.
    static std::string Rufsystem();
    // The panel module has room for 12 timers in all, so the panel's own keys take 9 of them there.
    static std::string TasterSpeicher(int nOwner, int nErster, int nTimer = 10);

    void SetUp() override;
    void TearDown() override;

    // The records of the text (one record line a line) as the caller's table.
    NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* Datensaetze(const std::string& sText);
    // A compiler over those records with the fixture's other arguments (not run).
    std::unique_ptr<KavCompiler::TCompiler> NeuerCompiler(const std::string& sText);
    // A whole run through the entry.
    bool Kompilieren(const std::string& sText);

    // The wanted drivers, "0", "1", ... in this order (the module-driver table writes "Anzahl" as the
    // number of drivers it reads, so the rows must stand in its reading order: 0x10, 0x43, 0x11,
    // 0x800F). bKennung is the identification byte of every line.
    void SollTreiber(std::initializer_list<std::uint16_t> Typen, unsigned bKennung = 0);

    // Ends the stand-in's server: the link is out of order from then on, every call through it
    // throws and nothing reaches the profile through it any more.
    void ServerBeenden();

    // The module profile, read and written directly.
    AnsiString Profil(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault = AnsiString());
    void SetProfil(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sValue);
    // Writes a file below the ETS work folder (sName relative, '/' or '\' separated).
    void SchreibeDatei(const std::string& sName, const std::string& sInhalt);
    std::string LiesDatei(const std::string& sName) const;
    bool DateiDa(const std::string& sName) const;
    const std::filesystem::path& WorkDir() const { return m_WorkDir; }
    // The text of a stream.
    static std::string Text(TMemoryStream* pStream);
    // The compiler log's lines (switch "Compiler"/"Log" on before the run).
    std::string CompilerLog() const { return LiesDatei("Compiler.log"); }
    // The progress meter's trace (texts set by the compiler, in order).
    std::vector<AnsiString> MeterTrace() const { return Meter.GetTrace(); }

    std::filesystem::path m_Ordner;
    std::filesystem::path m_WorkDir;
    Ets2::RecEts2Einstellungen Einstellungen;
    std::unique_ptr<Ets2::TEts2Datenbank> pDb;
    Ets2::TEts2Fortschritt Meter;
    TZaehlenderBus Bus;
    std::thread ServerThread;
    std::atomic<HWND> hServer{nullptr};
    std::atomic<bool> bStop{false};
    std::unique_ptr<EtsBridge::TEts2Cdi> pLink;
    std::unique_ptr<KavZielsystem::TKavZielsystem> pZiel;

    // The caller's other arguments.
    std::unique_ptr<NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>> pDaten;
    KavCompiler::TObjectAssociations Associations;
    TMemoryStream ImageStream;
    TMemoryStream Zeichensatz;
    TMemoryStream NewData;
    std::unique_ptr<KavCompiler::TSimulationsDaten> pSimulation; // set for a preview compile
    int nRamSizeObjectFlags = 0;
    int nRamSizeRegisterFlags = 0;
};

} // namespace KavCompilerTest
