// TCompilerLog: the shared log writer in the compiler's form.
#include "TCompilerLog.h"

namespace KavCompiler {

TCompilerLog::TCompilerLog(const AnsiString& sDatei, bool bLog) : TLogSchreiber(sDatei, bLog, CompilerArt())
{
}

KavUlvoZielsystem::RecLogArt TCompilerLog::CompilerArt()
{
    KavUlvoZielsystem::RecLogArt Art;
    Art.nHundertstelStellen = 3; // 5/100 s is written as 005
    Art.sLogNewCaption = "Zielsystem.log::LogNew()";
    Art.sLogWriteCaption = "Zielsystem.log::LogWrite()";
    Art.nRotationAbBytes = 0; // every compile starts the file anew
    return Art;
}

} // namespace KavCompiler
