// TZsUmgebung: the engineering-tool stand-in with a bus behind it and the link to it, all on the test
// thread, for the target-system tests.
//
// The stand-in's server window lives on the calling thread: the link's SendMessage reaches it
// directly and its acknowledgement and reply arrive while the link's wait pumps the same queue, so
// every call completes in one pass, without a second thread and without depending on time. A test
// clock (TTestClock) makes the library's pauses and retries cost nothing. Work folder and plug-in
// folder (module profile "317_ID.ini") lie in a temporary folder.
#pragma once

#include "RecEts2Einstellungen.h"
#include "TEts2BusInterface.h"
#include "TEts2Cdi.h"
#include "TEts2Datenbank.h"
#include "TEts2Fortschritt.h"
#include "TEts2Server.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ZsTest {

class TZsUmgebung
{
public:
    explicit TZsUmgebung(Ets2::TEts2BusInterface& bus, const char* sModulName = "317_ID");
    ~TZsUmgebung();
    TZsUmgebung(const TZsUmgebung&) = delete;
    TZsUmgebung& operator=(const TZsUmgebung&) = delete;

    EtsBridge::TEts2Cdi& Link() { return *m_pLink; }
    Ets2::TEts2Fortschritt& Meter() { return m_Meter; }
    const std::filesystem::path& Ordner() const { return m_Ordner; }
    // The ETS work folder as the link reports it.
    std::string WorkDir() const { return m_Ordner.string(); }
    // The module profile's text ("" when there is none yet).
    std::string Profil() const;
    // Writes a key of the module profile (through the link).
    void SetzeProfil(const char* sSection, const char* sKey, const char* sValue);
    // The target-system log's text.
    std::string Log() const;

private:
    std::filesystem::path m_Ordner;
    Ets2::RecEts2Einstellungen m_Einstellungen;
    std::unique_ptr<Ets2::TEts2Datenbank> m_pDb;
    Ets2::TEts2Fortschritt m_Meter;
    std::unique_ptr<Ets2::TEts2Server> m_pServer;
    std::unique_ptr<EtsBridge::TEts2Cdi> m_pLink;
};

} // namespace ZsTest
