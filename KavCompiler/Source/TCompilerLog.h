// TCompilerLog: the compiler log ("Compiler.log") - the target-system core's log writer with the
// compiler's time stamp (1/100 s in three digits) and its box captions; no dumps or traces.
#pragma once

#include "TLogSchreiber.h"

namespace KavCompiler {

class TCompilerLog : public KavUlvoZielsystem::TLogSchreiber
{
public:
    TCompilerLog(const AnsiString& sDatei, bool bLog);

    static KavUlvoZielsystem::RecLogArt CompilerArt();
};

} // namespace KavCompiler
