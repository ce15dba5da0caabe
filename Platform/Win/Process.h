// Process: starting programs with an argument vector (never through a shell) and ShellExecute,
// which opens documents and URLs with xdg-open.
#pragma once

#include "WinTypes.h"

#include <sys/types.h>

#include <cstdint>

#include <map>
#include <string>
#include <vector>

class AnsiString;

// A started child process. Arguments, environment and folder are native text (UTF-8). The object
// may be moved; destroying it does not stop the child - a child not waited for is reaped in the
// background.
class TProcess
{
public:
    // argv[0] is looked up in PATH when it holds no '/'. Environment entries in addEnv are added to
    // (or replace those of) this process's environment. A failed start raises Exception naming the
    // program and the reason.
    static TProcess Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& addEnv = {},
                          const std::string& sWorkDir = std::string());

    TProcess() = default;
    TProcess(TProcess&& other) noexcept;
    TProcess& operator=(TProcess&& other) noexcept;
    ~TProcess();

    pid_t Pid() const { return m_pid; }
    // True until the child has ended (reaps it without waiting).
    bool IsRunning();
    // Waits for the end: the exit code, or 128 + the signal number for a child ended by a signal.
    int Wait();
    // Waits at most dwMs of real time (a child runs on the real clock, not the test clock);
    // true with the exit code when it ended.
    bool WaitFor(DWORD dwMs, int& nExitCode);
    void Terminate();   // SIGTERM
    void Kill();        // SIGKILL

private:
    explicit TProcess(pid_t pid) : m_pid(pid) {}
    bool Reap(bool bBlock);
    void Release();

    pid_t m_pid = -1;
    bool m_bEnded = false;
    int m_nExitCode = 0;
};

// Show commands (accepted and ignored: the started program places its own window).
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOW = 5;

// Opens a file, folder or URL with verb "open" (or "explore", or NULL): with no parameters through
// "xdg-open <file>", with parameters by starting the file itself as a program whose arguments are
// the parameters split by the Windows command-line rules (blanks separate, "..." groups, \" is a
// quote). No shell is involved. The file is a system path (NativePath); sDirectory, when given, is
// the working folder. Answers a value above 32 on success, 2 when the program could not be started,
// 31 for another verb.
std::intptr_t ShellExecute(HWND hWnd, const char* sVerb, const char* sFile, const char* sParameters,
                           const char* sDirectory, int nShowCmd);
// The xdg-open part of ShellExecute: the started opener, for callers that want to wait for it.
TProcess ShellOpen(const AnsiString& sFile, const AnsiString& sWorkDir);
// The Windows command-line rules of ShellExecute's parameters.
std::vector<std::string> SplitCommandLine(const std::string& sParameters);
