#include "TLogSchreiber.h"

#include "LogInit.h"
#include "MessageBox.h"
#include "Paths.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace KavUlvoZielsystem {

TLogSchreiber::TLogSchreiber(const AnsiString& sDateiArg, bool bLogArg, RecLogArt art)
    : sDatei(sDateiArg), bLog(bLogArg), m_Art(std::move(art))
{
    LogInit(sDatei.c_str());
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
    const std::string sPfad = NativePath(sDatei);
    std::FILE* f = std::fopen(sPfad.c_str(), "wb");
    if (!f)
    {
        AnsiString sText;
        sText.printf("fopen('%s')", sDatei.c_str());
        MessageBox(nullptr, sText, m_Art.sLogNewCaption, MB_ICONERROR);
        return;
    }
    const AnsiString sKopf = MakeZeit() + "\tgenerated...\n";
    if (std::fputs(sKopf.c_str(), f) < 0)
    {
        AnsiString sText;
        sText.printf("fputs('%s generated...')", sDatei.c_str());
        MessageBox(nullptr, sText, m_Art.sLogNewCaption, MB_ICONERROR);
    }
    std::fclose(f);
}

bool TLogSchreiber::LogWrite(const char* pszZeile)
{
    const std::string sPfad = NativePath(sDatei);
    std::FILE* f = std::fopen(sPfad.c_str(), "ab");
    if (!f)
    {
        AnsiString sText;
        sText.printf("fopen('%s')", sDatei.c_str());
        MessageBox(nullptr, sText, m_Art.sLogWriteCaption, MB_ICONERROR);
        return false;
    }
    bool bOk = true;
    if (std::ftell(f) == 0)
    {
        const AnsiString sKopf = MakeZeit() + "\tgenerated...\n";
        if (std::fputs(sKopf.c_str(), f) < 0)
        {
            AnsiString sText;
            sText.printf("fputs('%s generated...')", sDatei.c_str());
            MessageBox(nullptr, sText, m_Art.sLogWriteCaption, MB_ICONERROR);
            bOk = false;
        }
    }
    if (bOk && (std::fputs(pszZeile, f) < 0 || std::fputc('\n', f) == EOF))
    {
        AnsiString sText;
        sText.printf("fputs('%s')\nInfo=%s", sDatei.c_str(), pszZeile);
        MessageBox(nullptr, sText, m_Art.sLogWriteCaption, MB_ICONERROR);
        bOk = false;
    }
    std::fclose(f);
    return bOk;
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
