// NobexLogFkt: the function-entry trace, written line by line into the named trace file.
#include "NobexLogFkt.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>

#include <unistd.h>

std::atomic<bool> g_bLogFktAktiv{false};

namespace
{
// Everything below is guarded by s_mutex; g_bLogFktAktiv is set only while it is held.
std::mutex s_mutex;
std::FILE* s_pFile = nullptr;
std::string s_sPath;
bool s_bTime = true;

void CloseLocked()
{
    g_bLogFktAktiv.store(false, std::memory_order_relaxed);
    if (s_pFile)
    {
        std::fclose(s_pFile);
        s_pFile = nullptr;
    }
}

bool OpenLocked()
{
    CloseLocked();
    if (s_sPath.empty())
        return false;
    s_pFile = std::fopen(s_sPath.c_str(), "ab");
    if (!s_pFile)
        return false;
    g_bLogFktAktiv.store(true, std::memory_order_relaxed);
    return true;
}

// The time column and the thread column, each followed by a tab.
std::string LinePrefix()
{
    std::string s;
    if (s_bTime)
    {
        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
        std::tm tmLocal{};
        localtime_r(&t, &tmLocal);
        char buf[40];
        const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tmLocal);
        std::snprintf(buf + n, sizeof buf - n, ".%03d\t", static_cast<int>(ms));
        s += buf;
    }
    s += std::to_string(static_cast<long>(gettid()));
    s += '\t';
    return s;
}

void WriteLocked(const std::string& sLine)
{
    if (!s_pFile)
        return;
    std::fwrite(sLine.data(), 1, sLine.size(), s_pFile);
    std::fwrite("\r\n", 1, 2, s_pFile);
    std::fflush(s_pFile); // the trace is read after crashes, so nothing may stay in the buffer
}

// The source unit without its folders: __FILE__ carries the build's full path.
std::string_view BaseName(const char* pszFile)
{
    std::string_view s(pszFile ? pszFile : "");
    const std::size_t nPos = s.find_last_of("/\\");
    return nPos == std::string_view::npos ? s : s.substr(nPos + 1);
}
} // namespace

bool _InitLogFkt(const TSystemPathArg& sPath, bool bEnabled)
{
    std::lock_guard lock(s_mutex);
    s_sPath = sPath.str();
    s_bTime = true;
    if (!bEnabled)
    {
        CloseLocked();
        return true;
    }
    return OpenLocked();
}

bool _InitLogFkt(void* /*pLink*/, int /*nPriority*/, int /*nFreigabe*/, bool bTime, const AnsiString& sText)
{
    std::lock_guard lock(s_mutex);
    s_bTime = bTime;
    if (!OpenLocked())
        return false;
    if (!sText.IsEmpty())
        WriteLocked(LinePrefix() + sText.str());
    return true;
}

void _CloseLogFkt()
{
    std::lock_guard lock(s_mutex);
    CloseLocked();
}

void _LogFktStart(const char* pszMethod, const char* pszFile, int nLine)
{
    std::lock_guard lock(s_mutex);
    if (!s_pFile)
        return;
    std::string s = LinePrefix();
    s += pszMethod ? pszMethod : "";
    s += '\t';
    s += BaseName(pszFile);
    s += '\t';
    s += std::to_string(nLine);
    WriteLocked(s);
}

void _LogFktText(int nLevel, const AnsiString& sText)
{
    std::lock_guard lock(s_mutex);
    if (!s_pFile)
        return;
    WriteLocked(LinePrefix() + "[" + std::to_string(nLevel) + "]\t" + sText.str());
}
