// TCompilerLog: the shared log writer in the compiler's form.
#include "TCompilerLog.h"

#include <vector>

namespace KavCompiler {

namespace {

// The logs of the compile runs alive on this thread, the newest last: CompilerLogEintrag writes to
// the newest. A log leaves the list when it ends, in whatever order the runs end.
thread_local std::vector<TCompilerLog*> s_Aktive;

} // namespace

TCompilerLog::TCompilerLog(const AnsiString& sDatei, bool bLog) : TLogSchreiber(sDatei, bLog, CompilerArt())
{
    s_Aktive.push_back(this);
}

TCompilerLog::~TCompilerLog()
{
    std::erase(s_Aktive, this);
}

void CompilerLogEintrag(const char* pszFunktion)
{
    if (!s_Aktive.empty() && s_Aktive.back()->bLog)
        s_Aktive.back()->Write(pszFunktion);
}

KavUlvoZielsystem::RecLogArt TCompilerLog::CompilerArt()
{
    KavUlvoZielsystem::RecLogArt Art;
    Art.nHundertstelStellen = 3; // 5/100 s is written as 005
    Art.sLogNewCaption = "Zielsystem.log::LogNew()";
    Art.sLogWriteCaption = "Zielsystem.log::LogWrite()";
    return Art;
}

} // namespace KavCompiler
