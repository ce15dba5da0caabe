#include "Process.h"

#include "AnsiString.h"
#include "Exception.h"
#include "Paths.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <strings.h>
#include <system_error>
#include <thread>

extern char** environ;

namespace
{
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

std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& addEnv)
{
    std::vector<std::string> env;
    for (char** p = environ; p && *p; ++p)
    {
        const char* sEq = std::strchr(*p, '=');
        const std::string sName = sEq ? std::string(*p, static_cast<std::size_t>(sEq - *p)) : std::string(*p);
        if (!addEnv.count(sName))
            env.emplace_back(*p);
    }
    for (const auto& [sName, sValue] : addEnv)
        env.push_back(sName + "=" + sValue);
    return env;
}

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
    if (WIFSIGNALED(nStatus))
        return 128 + WTERMSIG(nStatus);
    return -1;
}

bool IsUrl(const std::string& s)
{
    return s.find("://") != std::string::npos || ::strncasecmp(s.c_str(), "mailto:", 7) == 0;
}
} // namespace

TProcess TProcess::Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& addEnv,
                         const std::string& sWorkDir)
{
    if (argv.empty() || argv[0].empty())
        throw Exception("Cannot start a program: no program named");
    std::vector<std::string> args = argv;
    std::vector<std::string> env = MergedEnvironment(addEnv);
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(env);

    TSpawnFileActions actions;
    if (!sWorkDir.empty() && ::posix_spawn_file_actions_addchdir_np(actions.Get(), sWorkDir.c_str()) != 0)
        throw Exception(Utf8ToAnsi("Cannot start \"" + argv[0] + "\": working folder \"" + sWorkDir + "\" refused"));
    pid_t pid = -1;
    const int nError = ::posix_spawnp(&pid, args[0].c_str(), actions.Get(), nullptr, argPointers.data(), envPointers.data());
    if (nError != 0)
        throw Exception(Utf8ToAnsi("Cannot start \"" + argv[0] + "\": " + std::error_code(nError, std::generic_category()).message()));
    return TProcess(pid);
}

TProcess::TProcess(TProcess&& other) noexcept : m_pid(other.m_pid), m_bEnded(other.m_bEnded), m_nExitCode(other.m_nExitCode)
{
    other.m_pid = -1;
}

TProcess& TProcess::operator=(TProcess&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_pid = other.m_pid;
        m_bEnded = other.m_bEnded;
        m_nExitCode = other.m_nExitCode;
        other.m_pid = -1;
    }
    return *this;
}

TProcess::~TProcess()
{
    Release();
}

void TProcess::Release()
{
    if (m_pid > 0 && !m_bEnded && !Reap(false))
    {
        // Reap it when it ends, so that no zombie stays behind.
        const pid_t pid = m_pid;
        std::thread([pid] {
            int nStatus = 0;
            while (::waitpid(pid, &nStatus, 0) < 0 && errno == EINTR)
            {
            }
        }).detach();
    }
    m_pid = -1;
}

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
        return false;
    }
}

bool TProcess::IsRunning()
{
    return m_pid > 0 && !Reap(false);
}

int TProcess::Wait()
{
    Reap(true);
    return m_nExitCode;
}

bool TProcess::WaitFor(DWORD dwMs, int& nExitCode)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMs);
    while (!Reap(false))
    {
        if (std::chrono::steady_clock::now() >= tEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    nExitCode = m_nExitCode;
    return true;
}

void TProcess::Terminate()
{
    if (m_pid > 0 && !m_bEnded)
        ::kill(m_pid, SIGTERM);
}

void TProcess::Kill()
{
    if (m_pid > 0 && !m_bEnded)
        ::kill(m_pid, SIGKILL);
}

std::vector<std::string> SplitCommandLine(const std::string& sParameters)
{
    std::vector<std::string> args;
    std::string sArg;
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
                sArg.append(nCount / 2, '\\');
                if (nCount % 2)
                    sArg += '"';
                else
                    bQuoted = !bQuoted;
            }
            else
            {
                sArg.append(nCount, '\\');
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

TProcess ShellOpen(const AnsiString& sFile, const AnsiString& sWorkDir)
{
    const std::string sTarget = IsUrl(sFile.str()) ? AnsiToUtf8(sFile) : NativePath(sFile);
    return TProcess::Start({"xdg-open", sTarget}, {}, sWorkDir.IsEmpty() ? std::string() : NativePath(sWorkDir));
}

std::intptr_t ShellExecute(HWND /*hWnd*/, const char* sVerb, const char* sFile, const char* sParameters,
                           const char* sDirectory, int /*nShowCmd*/)
{
    constexpr std::intptr_t SE_OK = 42;
    constexpr std::intptr_t SE_ERR_FNF = 2;
    constexpr std::intptr_t SE_ERR_NOASSOC = 31;
    if (sVerb && *sVerb && ::strcasecmp(sVerb, "open") != 0 && ::strcasecmp(sVerb, "explore") != 0)
        return SE_ERR_NOASSOC;
    if (!sFile || !*sFile)
        return SE_ERR_FNF;
    try
    {
        const AnsiString sWorkDir(sDirectory);
        const std::vector<std::string> params = SplitCommandLine(sParameters ? AnsiToUtf8(AnsiString(sParameters)) : "");
        // Destroying the process object leaves the child running and reaps it in the background.
        if (params.empty())
            ShellOpen(AnsiString(sFile), sWorkDir);
        else
        {
            std::vector<std::string> argv{NativePath(AnsiString(sFile))};
            argv.insert(argv.end(), params.begin(), params.end());
            TProcess::Start(argv, {}, sWorkDir.IsEmpty() ? std::string() : NativePath(sWorkDir));
        }
        return SE_OK;
    }
    catch (const Exception&)
    {
        return SE_ERR_FNF;
    }
}
