// Process: starting programs with an argument vector (never through a shell) and ShellExecute,
// which opens documents and URLs with xdg-open.
#pragma once

#include "TNativePath.h"
#include "WinTypes.h"

#include <sys/types.h>

#include <cstdint>

#include <functional>
#include <map>
#include <string>
#include <vector>

// Where a child's standard streams go, and what it does not inherit; by default it shares this
// process's streams.
struct RecProcessOptions
{
    bool bStdinNull = false;                  // standard input from /dev/null
    bool bStdoutPipe = false;                 // standard output into a pipe, read with ReadLine and ReadToEnd
    std::string sStdoutFile = {};             // or into this file (created and emptied), when one is named
    std::string sStderrFile = {};             // standard error into this file (created), when one is named
    bool bStderrAppend = false;               // appended to it rather than replacing what it held
    std::vector<std::string> vUnsetEnv = {};  // names left out of the child's environment
};

// A started child process. Arguments, environment, folder and the files of RecProcessOptions are
// command-line text of this machine (UTF-8), as argv is: a std::string here is always native. The object
// may be moved; destroying it does not stop the child - a child not waited for is reaped in the
// background - but closes the pipe of its standard output.
class TProcess
{
public:
    // Called between the polls of a bounded wait (a test pumps its messages there).
    using TIdle = std::function<void()>;

    // argv[0] is looked up in PATH when it holds no '/'. Environment entries in addEnv are added to
    // (or replace those of) this process's environment. A failed start raises Exception naming the
    // program and the reason (also a file for standard output or error that cannot be opened).
    static TProcess Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& addEnv = {},
                          const std::string& sWorkDir = std::string(), const RecProcessOptions& options = {});

    TProcess() = default;
    TProcess(TProcess&& other) noexcept;
    TProcess& operator=(TProcess&& other) noexcept;
    ~TProcess();

    pid_t Pid() const { return m_pid; }
    // True until the child has ended (reaps it without waiting).
    bool IsRunning();
    // Waits for the end: the exit code, or 128 + the signal number for a child ended by a signal.
    int Wait();
    // The signal that ended the child; 0 while it runs, and when it exited by itself (with any
    // exit code, 137 too, which Wait() cannot tell from SIGKILL).
    int EndSignal() const { return m_nSignal; }
    // Waits at most dwMs of real time (a child runs on the real clock, not the test clock);
    // true with the exit code when it ended.
    bool WaitFor(DWORD dwMs, int& nExitCode, const TIdle& fnIdle = {});
    void Terminate();   // SIGTERM
    void Kill();        // SIGKILL

    // With standard output in a pipe: the next line of it (without its '\n'); false when the output
    // ended before a whole line came, or after dwMs of real time.
    bool ReadLine(std::string& sLine, DWORD dwMs, const TIdle& fnIdle = {});
    // Reads standard output until its end (every holder of the pipe closed it); false after dwMs.
    bool ReadToEnd(DWORD dwMs, const TIdle& fnIdle = {});
    // Everything read from standard output so far, lines already taken by ReadLine included.
    const std::string& Output() const { return m_sOutput; }

private:
    TProcess(pid_t pid, int fdOutput) : m_pid(pid), m_fdOutput(fdOutput) {}
    bool Reap(bool bBlock);
    void Release();
    // Waits at most nMs for output and appends what came; closes the pipe at its end.
    void ReadSome(int nMs);
    void CloseOutput();

    pid_t m_pid = -1;
    bool m_bEnded = false;
    int m_nExitCode = 0;
    int m_nSignal = 0;
    int m_fdOutput = -1;            // read end of the standard output's pipe, -1 without or at its end
    std::string m_sOutput;
    std::size_t m_nLineStart = 0;   // where the next line of m_sOutput begins
};

// Show commands (accepted and ignored: the started program places its own window).
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOW = 5;

// Opens a file, folder or URL with verb "open" (or "explore", or NULL): with no parameters through
// "xdg-open <file>", with parameters by starting the file itself as a program whose arguments are
// the parameters split by the Windows command-line rules (blanks separate, "..." groups, \" is a
// quote). No shell is involved. The file is a system path (NativePath) or a path of this machine
// (TPathArg); sDirectory, when given, is the working folder. Answers a value above 32 on success, 2
// when the program could not be started, 31 for another verb.
std::intptr_t ShellExecute(HWND hWnd, const char* sVerb, const TPathArg& sFile, const char* sParameters,
                           const TPathArg& sDirectory, int nShowCmd);
// The xdg-open part of ShellExecute on a system path: the started opener, for callers that want to
// wait for it.
TProcess ShellOpen(const TSystemPathArg& sFile, const TSystemPathArg& sWorkDir);
// The Windows command-line rules of ShellExecute's parameters.
std::vector<std::string> SplitCommandLine(const std::string& sParameters);
