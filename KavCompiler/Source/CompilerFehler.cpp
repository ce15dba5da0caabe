// CompilerFehler: error text, box and exception of the compiler's error convention.
#include "CompilerFehler.h"

#include "MessageBox.h"

namespace KavCompiler {

AnsiString CompilerFehlerText(const AnsiString& sBefund, const std::source_location& Ort)
{
    return sBefund + "\n" + "File: " + Ort.file_name() + "\n" + "Line: " + AnsiString(static_cast<unsigned>(Ort.line())) +
           "\n";
}

void CompilerFehler(const AnsiString& sWo, const AnsiString& sBefund, const std::source_location& Ort)
{
    const AnsiString sText = CompilerFehlerText(sBefund, Ort);
    MessageBox(nullptr, sText, sWo + "-Error", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    throw E_ErrorStr(sText);
}

void CompilerWarnung(const AnsiString& sWo, const AnsiString& sBefund, const std::source_location& Ort)
{
    MessageBox(nullptr, CompilerFehlerText(sBefund, Ort), sWo + "-Error", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void CompilerFehlerOhneBox(const AnsiString& sBefund, const std::source_location& Ort)
{
    throw E_ErrorStr(CompilerFehlerText(sBefund, Ort));
}

} // namespace KavCompiler
