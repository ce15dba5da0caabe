#include "TParameterRBGePasswort.h"

#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TEts2Cdi.h"
#include "TFunktionen.h"

#include <cctype>
#include <cstdlib>
#include "KavKonstanten.h"

namespace KavCompiler {

using namespace KavKonstanten;

namespace {

// Optional sign and decimal digits, the whole text, within 32 bits.
bool AlsZahl(const AnsiString& s, long& n)
{
    const char* p = s.c_str();
    if (*p == '\0')
        return false;
    char* pEnde = nullptr;
    errno = 0;
    const long v = std::strtol(p, &pEnde, 10);
    if (*pEnde != '\0' || errno != 0 || std::isspace(static_cast<unsigned char>(*p)) || v < INT32_MIN ||
        v > INT32_MAX)
        return false;
    n = v;
    return true;
}

} // namespace

TParameterRBGePasswort::TParameterRBGePasswort(TCompiler* pCompiler, TAsmBlock* pBlockArg, TAsmBlock* pBlockEEPROMArg,
                                               int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), BlockEEPROM(pBlockEEPROMArg), nModulHandle(nHandleArg)
{
}

TParameterRBGePasswort::~TParameterRBGePasswort() = default;

void TParameterRBGePasswort::Einlesen()
{
    CompilerLogEintrag("TParameterRBGePasswort::Einlesen()");
    TDbParameterRBGAllgemein::Einlesen(Compiler);
}

std::uint16_t TParameterRBGePasswort::PasswortWert()
{
    CompilerLogEintrag("TParameterRBGePasswort::PasswortWert()");
    long n = 0;
    if (AlsZahl(sPasswort, n))
        return static_cast<std::uint16_t>(n);
    // The fallback is a setting, not a number in the code, read as a number like the text; only a
    // setting that is none gives the default. The swap is silent: no box, and nothing of either
    // value goes into the log.
    AnsiString sDefault = sDefaultPasswort;
    Compiler->Ets2Cdi->ProfileRead(sIniCompiler, "DefaultPasswort", AnsiString(sDefaultPasswort), sDefault);
    if (!AlsZahl(sDefault, n) && !AlsZahl(AnsiString(sDefaultPasswort), n))
        n = 0;
    return static_cast<std::uint16_t>(n);
}

void TParameterRBGePasswort::Erstellen()
{
    CompilerLogEintrag("TParameterRBGePasswort::Erstellen()");
    std::uint8_t b = 0;
    TFunktionen::SetBitfeld(b, 1, 0, bPasswort ? 1 : 0);
    Block->AddData(b);
    BlockEEPROM->AddData(PasswortWert());
}

} // namespace KavCompiler
