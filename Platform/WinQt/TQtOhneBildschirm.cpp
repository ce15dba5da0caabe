/*
 * Prepares the process for Qt on a screenless platform and undoes that in the destructor. m_bAktiv
 * records whether the constructor acted, so elsewhere the destructor touches neither handler nor
 * environment. The previous handler is kept twice: in the object for restoring it, and in
 * g_pVorher because Filter, a plain function, has no object to ask.
 */
#include "TQtOhneBildschirm.h"

#include <QString>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace WinQt {

namespace {

QtMessageHandler g_pVorher = nullptr;

void Filter(QtMsgType eTyp, const QMessageLogContext& Kontext, const QString& sText)
{
    if (eTyp == QtWarningMsg && sText.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_pVorher != nullptr)
        g_pVorher(eTyp, Kontext, sText);
}

} // namespace

bool TQtOhneBildschirm::OhneBildschirm()
{
    const char* s = std::getenv("QT_QPA_PLATFORM");
    // Compares prefixes, so a value with options after the name, as "offscreen:x", matches too.
    return s != nullptr && (std::strncmp(s, "offscreen", 9) == 0 || std::strncmp(s, "minimal", 7) == 0);
}

TQtOhneBildschirm::TQtOhneBildschirm()
{
    if (!OhneBildschirm())
        return;
    m_bAktiv = true;
    if (const char* s = std::getenv("XDG_RUNTIME_DIR"); s == nullptr || *s == '\0')
    {
        std::error_code ec;
        std::string sVorlage = (std::filesystem::temp_directory_path(ec) / "kav-runtime-XXXXXX").string();
        if (::mkdtemp(sVorlage.data()) != nullptr)   // 0700, this user's
        {
            m_sOrdner = sVorlage;
            ::setenv("XDG_RUNTIME_DIR", m_sOrdner.c_str(), 1);
        }
    }
    m_pVorher = qInstallMessageHandler(Filter);
    g_pVorher = m_pVorher;
}

TQtOhneBildschirm::~TQtOhneBildschirm()
{
    if (!m_bAktiv)
        return;
    qInstallMessageHandler(m_pVorher);
    g_pVorher = nullptr;
    if (!m_sOrdner.empty())
    {
        ::unsetenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        std::filesystem::remove_all(m_sOrdner, ec);
    }
}

} // namespace WinQt
