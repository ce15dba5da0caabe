// TQtFuerDruck: a Qt application for a print when the process has none (headless runs, tests).
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace NobexReport {

// Made on the stack around one print: offscreen, and only when no Qt application exists yet.
class TQtFuerDruck
{
public:
    TQtFuerDruck()
    {
        if (!QCoreApplication::instance())
            m_pApp = std::make_unique<QGuiApplication>(m_nArgc, m_apArgv);
    }

private:
    int m_nArgc = 3;
    char m_sName[10] = "KavConfig";
    char m_sOption[10] = "-platform";
    char m_sPlattform[10] = "offscreen";
    char* m_apArgv[4] = {m_sName, m_sOption, m_sPlattform, nullptr};
    std::unique_ptr<QGuiApplication> m_pApp;
};

} // namespace NobexReport
