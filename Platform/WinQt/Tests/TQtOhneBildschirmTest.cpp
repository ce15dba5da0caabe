// A program without a screen: a private runtime folder while XDG_RUNTIME_DIR is unset, the offscreen
// platform's notices passed over, every other message kept; with a screen nothing changes.
#include "TQtOhneBildschirm.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<std::string> g_vGesehen;

void Sammeln(QtMsgType, const QMessageLogContext&, const QString& s)
{
    g_vGesehen.push_back(s.toStdString());
}

// The environment of a variable, restored at the end of the test.
class TUmgebung
{
public:
    explicit TUmgebung(const char* pszName) : m_sName(pszName)
    {
        if (const char* s = std::getenv(pszName))
            m_sAlt = s, m_bGesetzt = true;
    }
    ~TUmgebung()
    {
        if (m_bGesetzt)
            ::setenv(m_sName.c_str(), m_sAlt.c_str(), 1);
        else
            ::unsetenv(m_sName.c_str());
    }

private:
    std::string m_sName, m_sAlt;
    bool m_bGesetzt = false;
};

TEST(TQtOhneBildschirm, OffscreenGetsAPrivateRuntimeFolderAndPassesOverThePlatformsNotices)
{
    TUmgebung Plattform("QT_QPA_PLATFORM"), Laufzeit("XDG_RUNTIME_DIR");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    const QtMessageHandler pAlt = qInstallMessageHandler(Sammeln);
    g_vGesehen.clear();
    std::string sOrdner;
    {
        const WinQt::TQtOhneBildschirm Ruhig;
        sOrdner = Ruhig.Laufzeitordner();
        ASSERT_FALSE(sOrdner.empty());
        ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
        EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), sOrdner);
        struct stat st{};
        ASSERT_EQ(::stat(sOrdner.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << "Qt takes only a folder of this user's alone";
        EXPECT_EQ(st.st_uid, ::getuid());
        qWarning("This plugin does not support raise()");
        qWarning("This plugin does not support setting window masks");
        qWarning("a message of the program");
    }
    EXPECT_EQ(g_vGesehen, std::vector<std::string>{"a message of the program"});
    EXPECT_FALSE(std::filesystem::exists(sOrdner)) << "removed at the end";
    EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr);
    qWarning("This plugin does not support raise()");
    EXPECT_EQ(g_vGesehen.size(), 2u) << "the filter ends with the object";

    // A runtime folder of the user's own stays; a platform with a screen is left alone.
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    {
        const WinQt::TQtOhneBildschirm Ruhig;
        EXPECT_EQ(Ruhig.Laufzeitordner(), "");
        EXPECT_STREQ(std::getenv("XDG_RUNTIME_DIR"), "/run/user/1000");
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    g_vGesehen.clear();
    {
        const WinQt::TQtOhneBildschirm Ruhig;
        EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr);
        qWarning("This plugin does not support raise()");
    }
    EXPECT_EQ(g_vGesehen.size(), 1u);
    qInstallMessageHandler(pAlt);
}

} // namespace
