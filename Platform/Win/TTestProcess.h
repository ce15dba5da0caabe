// TTestProcess: a child process of a test program - for test programs only. Destroying it kills a
// child that still runs and reaps it, so a failed test leaves no process behind. What it adds to
// TProcess are the waits a test needs, each bounded:
//
//     TTestProcess standIn({KAV_ETS2_PROGRAM, "serve", ...}, {}, {.bStdoutPipe = true, .sStderrFile = sErr});
//     ASSERT_EQ(standIn.WaitForLine("ready ", 20000), "ready " + sSocket) << standIn.Errors();
//     standIn.Terminate();
//     EXPECT_EQ(standIn.WaitForExit(20000, ProcessMessages), 0) << standIn.Errors();
//
// Header only, like TScriptedDialogsGTest.h.
#pragma once

#include "Process.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

class TTestProcess : public TProcess
{
public:
    TTestProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& addEnv,
                 const RecProcessOptions& options, const std::string& sWorkDir = std::string())
        : TProcess(TProcess::Start(argv, addEnv, sWorkDir, options)), m_sErrFile(options.sStderrFile)
    {
    }
    ~TTestProcess()
    {
        Kill();
        Wait();
    }
    TTestProcess(const TTestProcess&) = delete;
    TTestProcess& operator=(const TTestProcess&) = delete;

    // The next line of standard output that starts with sPrefix (earlier lines are passed over); ""
    // when the output ended or dwMs passed.
    std::string WaitForLine(const std::string& sPrefix, DWORD dwMs, const TIdle& fnIdle = {})
    {
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMs);
        for (std::string sLine;;)
        {
            const auto nLeft = std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - std::chrono::steady_clock::now());
            if (!ReadLine(sLine, static_cast<DWORD>(std::max<long long>(nLeft.count(), 0)), fnIdle))
                return std::string();
            if (sLine.compare(0, sPrefix.size(), sPrefix) == 0)
                return sLine;
        }
    }
    // The exit code once the child ended within dwMs (128 + the signal number for one ended by a
    // signal), -1 when it still runs.
    int WaitForExit(DWORD dwMs, const TIdle& fnIdle = {})
    {
        int nExit = -1;
        return WaitFor(dwMs, nExit, fnIdle) ? nExit : -1;
    }
    // What the child wrote to its standard error file so far.
    std::string Errors() const
    {
        std::ifstream in(m_sErrFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Both streams so far, for the message of a failed expectation.
    std::string Transcript() const { return "--- stdout:\n" + Output() + "--- stderr:\n" + Errors(); }

private:
    std::string m_sErrFile;
};
