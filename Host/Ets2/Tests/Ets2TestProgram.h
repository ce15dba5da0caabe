// Ets2TestProgram: runs the real kav-ets2 in a folder, its output captured outside that folder.
#pragma once

#include "Ets2TestFolder.h"
#include "TTestProcess.h"

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Ets2Test
{

struct RecProgramRun
{
    int nRc = -1;       // exit code, 128 + the signal for a program ended by one
    std::string sOut;
    std::string sErr;
    std::string FirstErrorLine() const { return sErr.substr(0, sErr.find('\n')); }
};

// One started kav-ets2 (KAV_ETS2_PROGRAM) with the folder as its current folder; killed when it
// still runs at the end.
class TKavEts2
{
public:
    TKavEts2(const std::filesystem::path& folder, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env = {})
        : m_process(Argv(args), env, {.sStdoutFile = m_capture.File("out"), .sStderrFile = m_capture.File("err")},
                    folder.string())
    {
    }

    pid_t Pid() const { return m_process.Pid(); }
    // The error output so far.
    std::string ErrorsSoFar() const { return m_process.Errors(); }

    RecProgramRun Wait()
    {
        RecProgramRun r;
        r.nRc = m_process.Wait();
        r.sOut = Read(m_capture.File("out"));
        r.sErr = m_process.Errors();
        return r;
    }

private:
    static std::vector<std::string> Argv(const std::vector<std::string>& args)
    {
        std::vector<std::string> vArgs = {KAV_ETS2_PROGRAM};
        vArgs.insert(vArgs.end(), args.begin(), args.end());
        return vArgs;
    }
    static std::string Read(const std::string& sFile)
    {
        std::ifstream in(sFile, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TTestFolder m_capture;   // outside the folder, whose files the tests compare
    TTestProcess m_process;
};

inline RecProgramRun RunKavEts2(const std::filesystem::path& folder, const std::vector<std::string>& args)
{
    return TKavEts2(folder, args).Wait();
}

// Polls a condition of another process; false after a generous deadline (30 s).
template <class F>
bool Eventually(F fnDone)
{
    for (int i = 0; i < 3000; ++i)
    {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The child processes of a process.
inline std::vector<pid_t> Children(pid_t nParent)
{
    std::vector<pid_t> v;
    for (const auto& e : std::filesystem::directory_iterator("/proc"))
    {
        const std::string sName = e.path().filename().string();
        if (sName.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(e.path() / "stat");
        std::string sStat;
        std::getline(stat, sStat);
        const std::size_t nClose = sStat.rfind(')');
        if (nClose == std::string::npos)
            continue;
        std::istringstream in(sStat.substr(nClose + 2));
        char cState = 0;
        pid_t nPpid = 0;
        in >> cState >> nPpid;
        if (nPpid == nParent)
            v.push_back(static_cast<pid_t>(std::stoi(sName)));
    }
    return v;
}

inline bool Gone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace Ets2Test
