/*
 * Writes the display settings followed by a complete font. Einlesen fetches the glyphs, falling
 * back to the default set, then loads the project's settings and sets the fixed header values.
 * Erstellen turns setting codes into the stored numbers, mostly through the small tables given to
 * Code, and appends the font header and glyphs. It relies on Einlesen having filled the members.
 */
#include "TParameterRBGeDisplay.h"

#include "DetailMessageBox.h"
#include "StandardZeichensatz.h"
#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"

#include <algorithm>
#include <cstring>

namespace KavCompiler {

namespace {
constexpr const char* sWo = "TParameterRBGeDisplay::Erstellen()";

// Uses e as a position in Tabelle, so the order of the entries is the meaning of the setting: 2 in
// {20, 40, 60} gives 60. A position past the end is the finding for sEnum.
std::uint8_t Code(std::uint8_t e, std::initializer_list<std::uint8_t> Tabelle, const char* sEnum,
                  const std::source_location& Ort = std::source_location::current())
{
    if (e >= Tabelle.size())
        EnumNichtUnterstuetzt(sWo, sEnum, static_cast<std::int8_t>(e), Ort);
    return *(Tabelle.begin() + e);
}
} // namespace

TParameterRBGeDisplay::TParameterRBGeDisplay(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nModulHandle(nHandleArg)
{
}

TParameterRBGeDisplay::~TParameterRBGeDisplay() = default;

void TParameterRBGeDisplay::Einlesen()
{
    CompilerLogEintrag("TParameterRBGeDisplay::Einlesen()");
    std::array<std::uint8_t, 2048> aPuffer{};
    if (!Compiler->GetZeichensatz(aPuffer.data(), static_cast<int>(aPuffer.size())))
    {
        // Replaces the whole buffer, so nothing a failed load may have left in it reaches the
        // block. The run goes on after the box.
        aPuffer = StandardZeichensatz();
        _ShowDetailMessageBox("Beim Laden des Zeichensatzes ist ein Fehler aufgetreten.", "Fehler",
                              "Der Zeichensatz konnte nicht geladen werden, es wird der Standard-Zeichensatz geladen.",
                              "ParameterRBGeDisplay", AnsiString(__LINE__), "TParameterRBGeDisplay::Einlesen", 48);
    }
    TDbParameterRBGAllgemein::Einlesen(Compiler);
    bFest0 = 0;
    bFest1 = 5;
    bFest6 = 100;
    sKopf = "LCDFont 1.0";
    // Has to agree with the glyph buffer: 256 characters of 8 bytes are its 2048 bytes.
    wAnzahlZeichen = 256;
    bBytesProZeichen = 8;
    bBreite = 6;
    bHoehe = 10;
    abZeichen = aPuffer;
}

void TParameterRBGeDisplay::Erstellen()
{
    CompilerLogEintrag("TParameterRBGeDisplay::Erstellen()");
    Block->AddData(bFest0);
    Block->AddData(bFest1);
    Block->AddData(Code(eSprachenVorgabe, {0, 1}, "TEnumSprachenVorgabe"));
    Block->AddData(Code(eKontrast, {20, 40, 60}, "TEnumKontrast"));
    Block->AddData(Code(eAutomatischZurEbene0, {0, 2, 5, 10, 30, 60}, "TEnumAutomatischZurDisplayEbene0"));
    // Modes 1 and 2 produce the same byte, the time without operation; time setting 2 gives 10. In
    // mode 0 the byte is 0 and the time setting is not checked.
    std::uint8_t bStandby = 0;
    switch (eStandbyModus)
    {
    case 0: break;
    case 1:
    case 2: bStandby = Code(eZeitOhneBedienung, {2, 5, 10, 30, 60}, "TEnumZeitOhneBedienung"); break;
    default: EnumNichtUnterstuetzt(sWo, "TEnumStandbyModus", static_cast<std::int8_t>(eStandbyModus));
    }
    Block->AddData(bStandby);
    Block->AddData(bFest6);
    // Bit 0 is the menu level display, bit 1 the rotary knob stop; both switched on give 0x03.
    std::uint8_t bFlags = 0;
    if (eMenueEbenenAnzeige > 1)
        EnumNichtUnterstuetzt(sWo, "TEnumMenueEbenenAnzeige", static_cast<std::int8_t>(eMenueEbenenAnzeige));
    TFunktionen::SetBitfeld(bFlags, 1, 0, eMenueEbenenAnzeige);
    if (bDrehknopfAnschlag > 1)
        EnumNichtUnterstuetzt(sWo, "TEnumBool", static_cast<std::int8_t>(bDrehknopfAnschlag));
    TFunktionen::SetBitfeld(bFlags, 1, 1, bDrehknopfAnschlag);
    Block->AddData(bFlags);
    // The title field is 12 bytes long whatever the text. At most 11 characters are copied into
    // the zeroed array, so a zero always ends it; "LCDFont 1.0" uses exactly 11.
    char aKopf[12] = {};
    std::memcpy(aKopf, sKopf.c_str(), std::min<std::size_t>(11, static_cast<std::size_t>(sKopf.Length())));
    Block->AddData(aKopf, sizeof aKopf);
    Block->AddData(wAnzahlZeichen);
    Block->AddData(bBytesProZeichen);
    Block->AddData(bBreite);
    Block->AddData(bHoehe);
    Block->AddData(abZeichen.data(), static_cast<std::uint32_t>(abZeichen.size()));
}

} // namespace KavCompiler
