/*
 * Sets up, for one test, a temporary folder, a database in it, a server on the caller's bus and a
 * link to that server, and takes them down again in reverse. The constructor returns only once the
 * link is in order and throws otherwise. Profile writes go through the link, whereas the profile
 * and the log are read straight from their files.
 */
#include "TZsUmgebung.h"

#include "Messages.h"
#include "Paths.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace ZsTest {

namespace {

std::string Lies(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

TZsUmgebung::TZsUmgebung(Ets2::TEts2BusInterface& bus, const char* sModulName)
{
    // mkdtemp replaces the six X in place, so the name has to lie in a writable string.
    std::string sVorlage = (std::filesystem::temp_directory_path() / "zs-XXXXXX").string();
    if (!mkdtemp(sVorlage.data()))
        throw std::runtime_error("mkdtemp");
    m_Ordner = sVorlage;
    std::filesystem::create_directory(m_Ordner / "plugin");
    m_Einstellungen.sWorkFolder = SystemPath(m_Ordner.string());
    m_Einstellungen.sPluginFolder = SystemPath((m_Ordner / "plugin").string());
    m_Einstellungen.sModulName = sModulName;
    m_Einstellungen.Complete();
    m_pDb = std::make_unique<Ets2::TEts2Datenbank>(m_Ordner / "ets2.db");
    m_pServer = std::make_unique<Ets2::TEts2Server>(*m_pDb, m_Einstellungen, m_Meter, bus);
    m_pLink = std::make_unique<EtsBridge::TEts2Cdi>(nullptr, m_Einstellungen.sModulName);
    // The link comes into order through messages handled here; the limit of 1000 rounds turns a
    // link that never does into an exception instead of a hang.
    for (int i = 0; i < 1000 && !m_pLink->IsInOrder(); ++i)
        ProcessMessages();
    if (!m_pLink->IsInOrder())
        throw std::runtime_error("link not in order");
}

TZsUmgebung::~TZsUmgebung()
{
    // The link goes first and the queue is pumped while the server still exists, so that messages
    // left by the link's end find their receiver. The server was built on the database and
    // therefore goes before it.
    m_pLink.reset();
    for (int i = 0; i < 10; ++i)
        ProcessMessages();
    m_pServer.reset();
    m_pDb.reset();
    // With an error code a failed removal cannot throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_Ordner, ec);
}

std::string TZsUmgebung::Profil() const { return Lies(m_Ordner / "plugin" / (m_Einstellungen.sModulName.str() + ".ini")); }

void TZsUmgebung::SetzeProfil(const char* sSection, const char* sKey, const char* sValue)
{
    m_pLink->ProfileWrite(sSection, sKey, sValue);
}

std::string TZsUmgebung::Log() const { return Lies(m_Ordner / "Zielsystem.log"); }

} // namespace ZsTest
