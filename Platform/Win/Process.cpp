/*
 * Starts child programs, follows them to their end and reads their output through a pipe.
 * TProcess::Start prepares environment, redirections and working folder, spawns the child and
 * hands its pid and the pipe's read end to a TProcess, which is their single owner; a move empties
 * the source. Status questions go through Reap, which stores the exit status because the system
 * gives it out only once. ReadLine and ReadToEnd collect output in m_sOutput through ReadSome.
 * ShellOpen and ShellExecute build an argument list and start it the same way.
 */
#include "Process.h"

#include "AnsiString.h"
#include "Exception.h"
#include "Paths.h"
#include "VclFileIo.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <strings.h>
#include <system_error>
#include <thread>
#include <utility>

extern char** environ;

namespace
{
// Ties the init and destroy calls to a scope, so the actions are freed on each throw in Start.
// Copying is barred because two objects would destroy the same actions.
class TSpawnFileActions
{
public:
    TSpawnFileActions() { ::posix_spawn_file_actions_init(&m_actions); }
    ~TSpawnFileActions() { ::posix_spawn_file_actions_destroy(&m_actions); }
    TSpawnFileActions(const TSpawnFileActions&) = delete;
    TSpawnFileActions& operator=(const TSpawnFileActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

using VclFileIo::TFd;

// A name in addEnv replaces the inherited entry instead of standing beside it, and it wins over
// vUnset: with A=1 in addEnv and A in vUnset, the child gets "A=1".
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& addEnv,
                                           const std::vector<std::string>& vUnset)
{
    std::vector<std::string> env;
    for (char** p = environ; p && *p; ++p)
    {
        const char* sEq = std::strchr(*p, '=');
        const std::string sName = sEq ? std::string(*p, static_cast<std::size_t>(sEq - *p)) : std::string(*p);
        if (!addEnv.count(sName) && std::find(vUnset.begin(), vUnset.end(), sName) == vUnset.end())
            env.emplace_back(*p);
    }
    for (const auto& [sName, sValue] : addEnv)
        env.push_back(sName + "=" + sValue);
    return env;
}

// The pointers lead into the given strings, which must stay alive and unchanged while the result
// is used. The closing nullptr marks the end of the list for the spawn call.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

int ExitCodeOf(int nStatus)
{
    if (WIFEXITED(nStatus))
        return WEXITSTATUS(nStatus);
    // A child killed by SIGKILL (9) gives 137, as in a shell. A normal exit with 137 looks the
    // same; m_nSignal tells the two apart.
    if (WIFSIGNALED(nStatus))
        return 128 + WTERMSIG(nStatus);
    return -1;
}

// How long one poll of a bounded wait lasts: short when the caller has work between the polls.
int PollMs(std::chrono::steady_clock::time_point tEnd, bool bIdle)
{
    // With 5000 ms left the answer is 100, or 2 with an idle function; past the deadline it is 0,
    // so poll does not wait. Clamping comes before the cast, so a very long time limit cannot
    // overflow the int.
    const auto nLeft = std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - std::chrono::steady_clock::now()).count();
    return static_cast<int>(std::clamp<long long>(nLeft, 0, bIdle ? 2 : 100));
}

bool IsUrl(const std::string& s)
{
    return s.find("://") != std::string::npos || ::strncasecmp(s.c_str(), "mailto:", 7) == 0;
}

// What xdg-open is given: a URL as its text, a file as the path of this machine.
std::string ShellTarget(const TPathArg& sFile)
{
    // Only system text is tested for being a URL. The URL is converted as plain text, because
    // NativePath would turn its backslashes into '/'.
    if (const AnsiString* pSystem = sFile.System(); pSystem && IsUrl(pSystem->str()))
        return AnsiToUtf8(*pSystem);
    return sFile.Native().str();
}
} // namespace

TProcess TProcess::Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& addEnv,
                         const std::string& sWorkDir, const RecProcessOptions& options)
{
    if (argv.empty() || argv[0].empty())
        throw Exception("Cannot start a program: no program named");
    auto Refused = [&](const std::string& sWhy) {
        return Exception(Utf8ToAnsi("Cannot start \"" + argv[0] + "\": " + sWhy));
    };
    auto Reason = [](int nError) { return std::error_code(nError, std::generic_category()).message(); };
    // args and env own the text behind the pointer lists, so they must not change or go away
    // before posix_spawnp returns.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = MergedEnvironment(addEnv, options.vUnsetEnv);
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(env);

    TSpawnFileActions actions;
    // The parent's descriptors are close-on-exec; the child gets them as its standard streams.
    if (options.bStdinNull && ::posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0) != 0)
        throw Refused("standard input refused");
    TFd fdRead, fdWrite;
    if (options.bStdoutPipe)
    {
        int fds[2];
        // O_CLOEXEC is set as the pipe is made, so a child started by another thread at that
        // moment does not inherit the write end and hold the pipe open. The copy that dup2 makes
        // in the child stays open.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw Refused("no pipe for its output: " + Reason(errno));
        fdRead.Reset(fds[0]);
        fdWrite.Reset(fds[1]);
        if (::posix_spawn_file_actions_adddup2(actions.Get(), fdWrite.Get(), STDOUT_FILENO) != 0)
            throw Refused("standard output refused");
    }
    // Files are opened here, so that one that cannot be opened is named as such, relative to this
    // process's folder.
    auto Redirect = [&](TFd& fd, const std::string& sFile, int nTarget, int nMode, const char* pszWhat) {
        // The file is created or emptied before the spawn, so this has happened even when the
        // program then fails to start.
        fd.Reset(::open(sFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | nMode, 0644));
        if (fd.Get() < 0)
            throw Refused(std::string(pszWhat) + " file \"" + sFile + "\": " + Reason(errno));
        if (::posix_spawn_file_actions_adddup2(actions.Get(), fd.Get(), nTarget) != 0)
            throw Refused(std::string(pszWhat) + " refused");
    };
    // These live outside the lambda because the descriptors must still be open when posix_spawnp
    // copies them. The pipe takes precedence over sStdoutFile.
    TFd fdOut, fdErr;
    if (!options.bStdoutPipe && !options.sStdoutFile.empty())
        Redirect(fdOut, options.sStdoutFile, STDOUT_FILENO, O_TRUNC, "standard output");
    if (!options.sStderrFile.empty())
        Redirect(fdErr, options.sStderrFile, STDERR_FILENO, options.bStderrAppend ? O_APPEND : O_TRUNC, "standard error");
    // The folder changes only in the child, before the program is loaded: a relative program path
    // containing '/' is therefore sought from sWorkDir, unlike the redirection files above.
    if (!sWorkDir.empty() && ::posix_spawn_file_actions_addchdir_np(actions.Get(), sWorkDir.c_str()) != 0)
        throw Refused("working folder \"" + sWorkDir + "\" refused");
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, so errno is not consulted. A name without '/'
    // is searched for in PATH.
    const int nError = ::posix_spawnp(&pid, args[0].c_str(), actions.Get(), nullptr, argPointers.data(), envPointers.data());
    if (nError != 0)
        throw Refused(Reason(nError));
    // The read end passes to the TProcess. The write end does not: the reader sees the end of the
    // output only when no process holds a write end any more.
    return TProcess(pid, fdRead.Release());
}

// The source keeps pid -1 and descriptor -1, so its destructor neither reaps nor closes anything.
// m_nLineStart is an index into m_sOutput and must travel with it.
TProcess::TProcess(TProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_bEnded(other.m_bEnded), m_nExitCode(other.m_nExitCode),
      m_nSignal(other.m_nSignal), m_fdOutput(std::exchange(other.m_fdOutput, -1)), m_sOutput(std::move(other.m_sOutput)),
      m_nLineStart(std::exchange(other.m_nLineStart, 0))
{
}

TProcess& TProcess::operator=(TProcess&& other) noexcept
{
    if (this != &other)
    {
        // The old child and pipe are let go before their numbers are overwritten. On
        // self-assignment this would discard the object's own process, hence the test above.
        Release();
        m_pid = std::exchange(other.m_pid, -1);
        m_bEnded = other.m_bEnded;
        m_nExitCode = other.m_nExitCode;
        m_nSignal = other.m_nSignal;
        m_fdOutput = std::exchange(other.m_fdOutput, -1);
        m_sOutput = std::move(other.m_sOutput);
        m_nLineStart = std::exchange(other.m_nLineStart, 0);
    }
    return *this;
}

TProcess::~TProcess()
{
    Release();
}

void TProcess::Release()
{
    // Releasing does not end the child, but one that goes on writing to the closed pipe gets
    // SIGPIPE or a write error.
    CloseOutput();
    if (m_pid > 0 && !m_bEnded && !Reap(false))
    {
        // Reap it when it ends, so that no zombie stays behind.
        const pid_t pid = m_pid;
        // The thread captures a copy of the pid and not this, since the object may be gone long
        // before the child ends.
        std::thread([pid] {
            int nStatus = 0;
            while (::waitpid(pid, &nStatus, 0) < 0 && errno == EINTR)
            {
            }
        }).detach();
    }
    m_pid = -1;
}

// Answers whether the child has ended and records its status the first time. After that waitpid
// must not be called again, because the system may give the pid to another process.
bool TProcess::Reap(bool bBlock)
{
    if (m_pid <= 0 || m_bEnded)
        return m_bEnded;
    int nStatus = 0;
    for (;;)
    {
        const pid_t r = ::waitpid(m_pid, &nStatus, bBlock ? 0 : WNOHANG);
        if (r == m_pid)
        {
            m_bEnded = true;
            m_nExitCode = ExitCodeOf(nStatus);
            m_nSignal = WIFSIGNALED(nStatus) ? WTERMSIG(nStatus) : 0;
            return true;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
        {
            // Reaped elsewhere; nothing more to learn.
            m_bEnded = true;
            m_nExitCode = -1;
            return true;
        }
        // waitpid gave 0, which happens only with WNOHANG: the child is still running.
        return false;
    }
}

bool TProcess::IsRunning()
{
    return m_pid > 0 && !Reap(false);
}

int TProcess::Wait()
{
    // A second call returns the stored code at once. With an output pipe, read the output first: a
    // child that fills the pipe blocks in its write and does not end.
    Reap(true);
    return m_nExitCode;
}

bool TProcess::WaitFor(DWORD dwMs, int& nExitCode, const TIdle& fnIdle)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMs);
    // The child is checked before the deadline, so even dwMs 0 notices one that has already ended.
    // On a timeout nExitCode stays untouched and the child runs on.
    while (!Reap(false))
    {
        if (fnIdle)
            fnIdle();
        if (std::chrono::steady_clock::now() >= tEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    nExitCode = m_nExitCode;
    return true;
}

void TProcess::CloseOutput()
{
    if (m_fdOutput >= 0)
        ::close(m_fdOutput);
    // -1 also tells ReadLine and ReadToEnd that no more output will come, and makes a second close
    // harmless.
    m_fdOutput = -1;
}

void TProcess::ReadSome(int nMs)
{
    pollfd pfd{m_fdOutput, POLLIN, 0};
    // Waits at most nMs and then reads one piece of up to 4096 bytes. A closed write end also
    // counts as ready; read then gives 0 and the pipe is closed. An interrupted call leaves it
    // open for the next round.
    const int nReady = ::poll(&pfd, 1, nMs);
    if (nReady < 0 && errno != EINTR)
        CloseOutput();
    if (nReady <= 0)
        return;
    char buf[4096];
    const ssize_t n = ::read(m_fdOutput, buf, sizeof buf);
    if (n > 0)
        m_sOutput.append(buf, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR)
        CloseOutput();
}

bool TProcess::ReadLine(std::string& sLine, DWORD dwMs, const TIdle& fnIdle)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMs);
    for (;;)
    {
        // The buffer is searched before the pipe is looked at, so lines already read still come
        // out after it has closed. For "ab\ncd\n" the first call gives "ab" and moves m_nLineStart
        // to 3, the second gives "cd" and moves it to 6.
        const std::size_t nEnd = m_sOutput.find('\n', m_nLineStart);
        if (nEnd != std::string::npos)
        {
            sLine = m_sOutput.substr(m_nLineStart, nEnd - m_nLineStart);
            m_nLineStart = nEnd + 1;
            return true;
        }
        if (fnIdle)
            fnIdle();
        // False means either the deadline or the end of the output. A last line without '\n' is
        // not returned; it stays in m_sOutput.
        if (m_fdOutput < 0 || std::chrono::steady_clock::now() >= tEnd)
            return false;
        ReadSome(PollMs(tEnd, static_cast<bool>(fnIdle)));
    }
}

bool TProcess::ReadToEnd(DWORD dwMs, const TIdle& fnIdle)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMs);
    for (;;)
    {
        // True means that the pipe is closed or never existed, not that the child has been reaped.
        // After a timeout the text read so far is kept.
        if (m_fdOutput < 0)
            return true;
        if (fnIdle)
            fnIdle();
        if (std::chrono::steady_clock::now() >= tEnd)
            return false;
        ReadSome(PollMs(tEnd, static_cast<bool>(fnIdle)));
    }
}

void TProcess::Terminate()
{
    // Both tests matter: kill with pid -1 would signal every process this one may signal, and the
    // pid of a reaped child may belong to another process.
    if (m_pid > 0 && !m_bEnded)
        ::kill(m_pid, SIGTERM);
}

void TProcess::Kill()
{
    // SIGKILL cannot be caught, but the child still has to be reaped; Wait then gives 137.
    if (m_pid > 0 && !m_bEnded)
        ::kill(m_pid, SIGKILL);
}

std::vector<std::string> SplitCommandLine(const std::string& sParameters)
{
    std::vector<std::string> args;
    std::string sArg;
    // Tells an empty argument from none: a pair of quotes with nothing inside sets it, so ""
    // yields one empty argument, while a run of blanks yields nothing.
    bool bInArg = false;
    bool bQuoted = false;
    for (std::size_t i = 0; i < sParameters.size(); ++i)
    {
        const char c = sParameters[i];
        if (c == '\\')
        {
            // Backslashes are literal unless they precede a quote: 2n give n and the quote counts,
            // 2n+1 give n and a literal quote.
            std::size_t nCount = 0;
            while (i < sParameters.size() && sParameters[i] == '\\')
            {
                ++nCount;
                ++i;
            }
            if (i < sParameters.size() && sParameters[i] == '"')
            {
                // Three backslashes and a quote give one backslash and a literal quote. i stands
                // on the quote, and the for loop's ++i steps over it.
                sArg.append(nCount / 2, '\\');
                if (nCount % 2)
                    sArg += '"';
                else
                    bQuoted = !bQuoted;
            }
            else
            {
                sArg.append(nCount, '\\');
                // The inner loop has run one past the last backslash; stepping back lets the for
                // loop's ++i reach that character instead of skipping it.
                --i;
            }
            bInArg = true;
        }
        else if (c == '"')
        {
            bQuoted = !bQuoted;
            bInArg = true;
        }
        else if ((c == ' ' || c == '\t') && !bQuoted)
        {
            if (bInArg)
                args.push_back(std::move(sArg));
            // A moved-from string has no certain content, so it is cleared before the next
            // argument.
            sArg.clear();
            bInArg = false;
        }
        else
        {
            sArg += c;
            bInArg = true;
        }
    }
    if (bInArg)
        args.push_back(std::move(sArg));
    return args;
}

TProcess ShellOpen(const TSystemPathArg& sFile, const TSystemPathArg& sWorkDir)
{
    // The target is one argument and no shell reads it, so blanks need no quoting. The process
    // returned is xdg-open's own.
    return TProcess::Start({"xdg-open", ShellTarget(sFile)}, {},
                           sWorkDir.IsEmpty() ? std::string() : NativePath(sWorkDir).str());
}

std::intptr_t ShellExecute(HWND /*hWnd*/, const char* sVerb, const TPathArg& sFile, const char* sParameters,
                           const TPathArg& sDirectory, int /*nShowCmd*/)
{
    // Callers of the Windows function take an answer above 32 as success.
    constexpr std::intptr_t SE_OK = 42;
    constexpr std::intptr_t SE_ERR_FNF = 2;
    constexpr std::intptr_t SE_ERR_NOASSOC = 31;
    if (sVerb && *sVerb && ::strcasecmp(sVerb, "open") != 0 && ::strcasecmp(sVerb, "explore") != 0)
        return SE_ERR_NOASSOC;
    if (sFile.IsEmpty())
        return SE_ERR_FNF;
    try
    {
        const std::string sWorkDir = sDirectory.Native().str();
        const std::vector<std::string> params = SplitCommandLine(sParameters ? AnsiToUtf8(AnsiString(sParameters)) : "");
        // Destroying the process object leaves the child running and reaps it in the background.
        if (params.empty())
            TProcess::Start({"xdg-open", ShellTarget(sFile)}, {}, sWorkDir);
        else
        {
            // With parameters the file itself is run as the program, since xdg-open takes only the
            // thing to open.
            std::vector<std::string> argv{sFile.Native().str()};
            argv.insert(argv.end(), params.begin(), params.end());
            TProcess::Start(argv, {}, sWorkDir);
        }
        return SE_OK;
    }
    catch (const Exception&)
    {
        return SE_ERR_FNF;
    }
}
