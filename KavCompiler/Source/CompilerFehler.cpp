// CompilerFehler: error text, box and exception of the compiler's error convention.
#include "CompilerFehler.h"

#include "MessageBox.h"

#include <cctype>

namespace KavCompiler {

// Turns a finding into a text with file and line, then reports it in one of three ways: box and
// exception, box alone, or exception alone. The two ways with a box name the file through
// CompilerQuelle, which derives it from the class in the caption and falls back to the path in
// Ort.
AnsiString CompilerQuelle(const AnsiString& sWo, const std::source_location& Ort)
{
    // "TTastenFunktionDimmen::Erstellen()" -> "CmTastenFunktionDimmen", "TDbKavModul::Einlesen()" ->
    // "DbKavModul": the builder's unit, from the class of the caption.
    const std::string& s = sWo.str();
    const std::size_t n = s.find("::");
    bool bKlasse = n != std::string::npos && n >= 2 && s[0] == 'T' && s.compare(0, n, "TCompiler") != 0;
    // Stops at the first character that is no letter or digit, so a template class such as
    // "TListe<int>::" falls back to the path. The cast matters because isalnum is undefined for
    // negative values.
    for (std::size_t i = 0; bKlasse && i < n; ++i)
        bKlasse = std::isalnum(static_cast<unsigned char>(s[i])) != 0;
    if (!bKlasse)
        return Ort.file_name();
    std::string sUnit = s.substr(1, n - 1);
    // rfind with position 0 tests for a prefix only.
    if (sUnit.rfind("TastenFunktion", 0) == 0 || sUnit.rfind("WippenFunktion", 0) == 0)
        sUnit = "Cm" + sUnit;
    return AnsiString(std::move(sUnit));
}

AnsiString CompilerFehlerText(const AnsiString& sBefund, const std::source_location& Ort)
{
    return CompilerFehlerText(sBefund, AnsiString(Ort.file_name()), Ort);
}

AnsiString CompilerFehlerText(const AnsiString& sBefund, const AnsiString& sQuelle, const std::source_location& Ort)
{
    // File and line may have different origins: sQuelle can be a derived name, while the line is
    // the one in Ort.
    return sBefund + "\n" + "File: " + sQuelle + "\n" + "Line: " + AnsiString(static_cast<unsigned>(Ort.line())) + "\n";
}

void CompilerFehler(const AnsiString& sWo, const AnsiString& sBefund, const std::source_location& Ort)
{
    const AnsiString sText = CompilerFehlerText(sBefund, CompilerQuelle(sWo, Ort), Ort);
    // The box blocks, so the exception leaves only after the user has closed it.
    MessageBox(nullptr, sText, sWo + "-Error", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    throw E_ErrorStr(sText);
}

void CompilerWarnung(const AnsiString& sWo, const AnsiString& sBefund, const std::source_location& Ort)
{
    // Returns to the caller, which carries on.
    MessageBox(nullptr, CompilerFehlerText(sBefund, CompilerQuelle(sWo, Ort), Ort), sWo + "-Error",
               MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void CompilerFehlerOhneBox(const AnsiString& sBefund, const std::source_location& Ort)
{
    throw E_ErrorStr(CompilerFehlerText(sBefund, Ort));
}

} // namespace KavCompiler
