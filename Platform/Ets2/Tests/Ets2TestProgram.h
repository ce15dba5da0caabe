// Ets2TestProgram: runs the real kav-ets2 in a folder, its output captured outside that folder.
#pragma once

#include "Ets2TestFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Ets2Test
{

struct RecProgramRun
{
    // Stays -1 if fork or waitpid failed. A program ended by SIGKILL (9) gives 137.
    int nRc = -1;       // exit code, 128 + the signal for a program ended by one
    std::string sOut;
    std::string sErr;
    // Without a line break find() gives npos, and substr() then returns the whole text.
    std::string FirstErrorLine() const { return sErr.substr(0, sErr.find('\n')); }
};

// One started kav-ets2 (KAV_ETS2_PROGRAM) with the folder as its current folder.
class TKavEts2
{
public:
    TKavEts2(const std::filesystem::path& folder, const std::vector<std::string>& args)
    {
        std::vector<std::string> vArgs = {KAV_ETS2_PROGRAM};
        vArgs.insert(vArgs.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv points into the strings of vArgs, which must not change from here on. All of this
        // is built before the fork because the child may not allocate memory.
        for (std::string& s : vArgs)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        const std::string sFolder = folder.string();
        const std::string sOut = m_capture.File("out"), sErr = m_capture.File("err");
        m_pid = ::fork();
        if (m_pid == 0)
        {
            // Only async-signal-safe calls between fork and exec.
            const int fdOut = ::open(sOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int fdErr = ::open(sErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // The capture files are already open when chdir runs, so their paths are resolved
            // against the parent's folder. Exit code 126 means this preparation failed, 127 that
            // execv did.
            if (fdOut < 0 || fdErr < 0 || ::chdir(sFolder.c_str()) != 0 || ::dup2(fdOut, 1) < 0 || ::dup2(fdErr, 2) < 0)
                ::_exit(126);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~TKavEts2()
    {
        // A test that leaves early without Wait() must not leave a running program or a zombie
        // behind.
        if (m_pid > 0 && !m_bWaited)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // A copy would kill and reap the same process a second time.
    TKavEts2(const TKavEts2&) = delete;
    TKavEts2& operator=(const TKavEts2&) = delete;

    pid_t Pid() const { return m_pid; }
    // The error output so far.
    std::string ErrorsSoFar() const { return Read(m_capture.File("err")); }

    RecProgramRun Wait()
    {
        RecProgramRun r;
        int nStatus = 0;
        if (m_pid > 0 && ::waitpid(m_pid, &nStatus, 0) == m_pid)
            r.nRc = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
        // Keeps the destructor from signalling a process number the system may have given away
        // again. Output is read only after the program has ended, so it is complete.
        m_bWaited = true;
        r.sOut = Read(m_capture.File("out"));
        r.sErr = Read(m_capture.File("err"));
        return r;
    }

private:
    static std::string Read(const std::string& sFile)
    {
        std::ifstream in(sFile, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TTestFolder m_capture;
    pid_t m_pid = -1;
    bool m_bWaited = false;
};

inline RecProgramRun RunKavEts2(const std::filesystem::path& folder, const std::vector<std::string>& args)
{
    return TKavEts2(folder, args).Wait();
}

} // namespace Ets2Test
