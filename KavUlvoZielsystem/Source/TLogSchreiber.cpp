#include "TLogSchreiber.h"

#include "Exception.h"
#include "LogInit.h"
#include "MessageBox.h"
#include "Paths.h"
#include "VclFileIo.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

namespace KavUlvoZielsystem {

// The name is kept as a box shows it (the machine's separator throughout): the system forms it from
// the work folder and the profile's name with '\\', and its boxes and the file layer's reasons name
// it one way. The file is the same ('/' stays '/' when the name becomes a native path).
TLogSchreiber::TLogSchreiber(const AnsiString& sDateiArg, bool bLogArg, RecLogArt art)
    : sDatei(ShownPath(sDateiArg)), bLog(bLogArg), m_Art(std::move(art))
{
    LogInit(sDatei);
    LogNew();
}

TLogSchreiber::~TLogSchreiber()
{
    Write("ENDE");
}

AnsiString TLogSchreiber::MakeZeit() const
{
    const auto jetzt = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(jetzt);
    std::tm tm{};
    localtime_r(&t, &tm);
    const auto nMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(jetzt.time_since_epoch()).count() % 1000;
    AnsiString s;
    if (m_Art.nHundertstelStellen == 3)
        s.printf("%04d-%02d-%02d %02d:%02d:%02d,%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                 tm.tm_min, tm.tm_sec, static_cast<int>(nMs / 10));
    else
        s.printf("%04d-%02d-%02d %02d:%02d:%02d,%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                 tm.tm_min, tm.tm_sec, static_cast<int>(nMs / 10));
    return s;
}

void TLogSchreiber::LogNew()
{
    if (!bLog)
        return;
    // The fresh log is a new file renamed over the name: a link standing there is replaced, and the
    // file it named keeps its bytes.
    // The box says which step failed: the file could not be made ("fopen"), or it was made and its
    // header could not be written ("fputs"), each followed by the file layer's reason.
    AnsiString sText;
    try
    {
        VclFileIo::WriteWholeFile(sDatei, (MakeZeit() + "\tgenerated...\n").str(), VclFileIo::TNameOf::Program);
        return;
    }
    catch (const VclFileIo::EFileNotWritten& e)
    {
        sText.printf("fputs('%s generated...')", sDatei.c_str());
        sText += "\n" + e.Message;
    }
    catch (const Exception& e)
    {
        sText.printf("fopen('%s')", sDatei.c_str());
        sText += "\n" + e.Message;
    }
    MessageBox(nullptr, sText, m_Art.sLogNewCaption, MB_ICONERROR);
}

namespace {

struct TDateiSchliessen
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TDatei = std::unique_ptr<std::FILE, TDateiSchliessen>;

// The size of the open file before anything of this entry is written.
std::uint64_t Groesse(std::FILE* f)
{
    struct stat st{};
    return fstat(fileno(f), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

} // namespace

bool TLogSchreiber::LogWrite(const char* pszZeile)
{
    // Every entry opens the file for appending, writes and closes it again: no handle is held between
    // entries, the file is complete after every entry (also after a crash), and a file deleted or
    // moved away meanwhile is started afresh at the name. Appended to only as the regular file at the
    // name itself, never through a link.
    TDatei pDatei;
    try
    {
        VclFileIo::TFd fd = VclFileIo::OpenOwnFile(sDatei, O_WRONLY | O_APPEND);
        pDatei.reset(::fdopen(fd.Get(), "ab"));
        if (!pDatei)
            throw EFOpenError(VclFileIo::FileErrorText("Cannot open file", sDatei, errno));
        fd.Release();
    }
    catch (const Exception& e)
    {
        AnsiString sText;
        sText.printf("fopen('%s')", sDatei.c_str());
        MessageBox(nullptr, sText + "\n" + e.Message, m_Art.sLogWriteCaption, MB_ICONERROR);
        return false;
    }
    std::FILE* f = pDatei.get();
    if (Groesse(f) == 0)
    {
        const AnsiString sKopf = MakeZeit() + "\tgenerated...\n";
        if (std::fputs(sKopf.c_str(), f) < 0 || std::fflush(f) != 0)
        {
            AnsiString sText;
            sText.printf("fputs('%s generated...')", sDatei.c_str());
            MessageBox(nullptr, sText, m_Art.sLogWriteCaption, MB_ICONERROR);
            return false; // closed by pDatei; what did not reach the file is dropped
        }
    }
    // Flushed before the close, so that a refused write is seen here and named.
    if (std::fputs(pszZeile, f) < 0 || std::fputc('\n', f) == EOF || std::fflush(f) != 0)
    {
        AnsiString sText;
        sText.printf("fputs('%s')\nInfo=%s", sDatei.c_str(), pszZeile);
        MessageBox(nullptr, sText, m_Art.sLogWriteCaption, MB_ICONERROR);
        return false;
    }
    return true;
}

AnsiString TLogSchreiber::Normalisiert(const AnsiString& sText)
{
    std::string s;
    const std::string& q = sText.str();
    for (std::size_t i = 0; i < q.size();)
    {
        const char c = q[i];
        if (c == '\t' || c == ' ')
        {
            while (i < q.size() && q[i] == c)
                ++i;
            s += ' ';
        }
        else if (c == '\r' || c == '\n')
        {
            while (i < q.size() && (q[i] == '\r' || q[i] == '\n'))
                ++i;
            s += " | ";
        }
        else
        {
            s += c;
            ++i;
        }
    }
    return AnsiString(std::move(s));
}

void TLogSchreiber::Write(const AnsiString& sText)
{
    if (!bLog)
        return;
    const AnsiString sZeile = MakeZeit() + ": " + sEinzug + Normalisiert(sText);
    LogWrite(sZeile.c_str());
}

void TLogSchreiber::WriteEingerueckt(const AnsiString& sText)
{
    TLogEinzug einzug(*this);
    Write(sText);
}

} // namespace KavUlvoZielsystem
