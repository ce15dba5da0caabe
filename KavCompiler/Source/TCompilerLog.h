// TCompilerLog: the compiler log ("Compiler.log") - the target-system core's log writer with the
// compiler's time stamp (1/100 s in three digits) and its box captions; no dumps or traces.
#pragma once

#include "TLogSchreiber.h"

namespace KavCompiler {

// While it lives, the log is the run's log on its thread: CompilerLogEintrag writes there.
class TCompilerLog : public KavUlvoZielsystem::TLogSchreiber
{
public:
    TCompilerLog(const AnsiString& sDatei, bool bLog);
    ~TCompilerLog() override;

    static KavUlvoZielsystem::RecLogArt CompilerArt();
};

// The first entry of every operation of the compiler and its builders: its qualified name, as
// "TKonfigTabelle::Einlesen()", so that a log shows in which builder a compile stopped. Nothing
// happens outside a run or with the log switched off.
void CompilerLogEintrag(const char* pszFunktion);

} // namespace KavCompiler
