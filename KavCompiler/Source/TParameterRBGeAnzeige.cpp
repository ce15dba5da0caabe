/*
 * Packs display settings into a short block of bit fields and table values. Einlesen loads the
 * project's settings through the base class and gives the style fields, which have no project
 * setting here, fixed values. Erstellen sends each enumeration through Pruefen before using it as
 * a bit field or table index. It also searches the object table, which must therefore be filled by
 * then, because one object changes the backlight mode.
 */
#include "TParameterRBGeAnzeige.h"

#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"
#include "TObjektTabelle.h"

namespace KavCompiler {

namespace {
constexpr const char* sWo = "TParameterRBGeAnzeige::Erstellen()";
constexpr std::uint8_t bIdBeleuchtungFreigabe = 45;

// A value within 0..nMax, else the finding for that enumeration.
std::uint8_t Pruefen(std::uint8_t e, int nMax, const char* sEnum,
                     const std::source_location& Ort = std::source_location::current())
{
    if (e > nMax)
        EnumNichtUnterstuetzt(sWo, sEnum, static_cast<std::int8_t>(e), Ort);
    // Returning the checked value lets callers use it directly as an array index.
    return e;
}
} // namespace

// The handle argument is not kept; Erstellen compares objects with the inherited nHandleDisplay.
TParameterRBGeAnzeige::TParameterRBGeAnzeige(TCompiler* pCompiler, TAsmBlock* pBlockArg, int)
    : Compiler(pCompiler), Block(pBlockArg)
{
}

TParameterRBGeAnzeige::~TParameterRBGeAnzeige() = default;

void TParameterRBGeAnzeige::Einlesen()
{
    CompilerLogEintrag("TParameterRBGeAnzeige::Einlesen()");
    TDbParameterRBGAllgemein::Einlesen(Compiler);
    eCBarGrDarstellung = 0;
    eCBarGrInvers = 0;
    eCBarGrArt = 1;
    eCSymbInvers = 0;
    eCSymbGefuellt = 0;
    wBeleuchtungWert1 = 1000;
    wBeleuchtungWert2 = 1000;
    eCZAFormTrennzDatum = 1;
    eCZAFormTrennzUhrz = 1;
}

void TParameterRBGeAnzeige::Erstellen()
{
    CompilerLogEintrag("TParameterRBGeAnzeige::Erstellen()");
    bool bFreigabeObjekt = false;
    for (const TDbKavObjekt& o : Compiler->ObjektTabelle->Objekte)
        if (o.nParent == nHandleDisplay && o.eObjectIdentifier == bIdBeleuchtungFreigabe)
            bFreigabeObjekt = true;

    // Bits 0 and 1 hold the form, bit 2 the inversion and bits 3 to 7 the kind. The values set in
    // Einlesen (0, 0, 1) give 0x08.
    std::uint8_t b = 0;
    TFunktionen::SetBitfeld(b, 2, 0, Pruefen(eCBarGrDarstellung, 2, "TEnumCBarGrDarstellung"));
    TFunktionen::SetBitfeld(b, 1, 2, Pruefen(eCBarGrInvers, 1, "TEnumCBarGrInvers"));
    TFunktionen::SetBitfeld(b, 5, 3, Pruefen(eCBarGrArt, 1, "TEnumCBarGrArt"));
    Block->AddData(b);

    b = 0;
    TFunktionen::SetBitfeld(b, 1, 0, Pruefen(eCSymbInvers, 1, "TEnumCSymbInvers"));
    TFunktionen::SetBitfeld(b, 1, 1, Pruefen(eCSymbGefuellt, 1, "TEnumCSymbGefuellt"));
    Block->AddData(b);

    static constexpr std::uint8_t abModus[4] = {0, 1, 2, 3};
    b = abModus[Pruefen(eHintergrundBeleuchtung, 3, "TEnumHintergrundBeleuchtung")];
    // Mode 2 is written as 5 if the panel has the object with identifier 45, otherwise as 2. The
    // object has no effect on the other modes.
    if (eHintergrundBeleuchtung == 2 && bFreigabeObjekt)
        b = 5;
    Block->AddData(b);
    // The setting is only a position in the table: setting 3 is written as 10.
    static constexpr std::uint8_t abDauer[6] = {1, 3, 5, 10, 30, 60};
    Block->AddData(abDauer[Pruefen(eDauerLcdBeleuchtung, 5, "TEnumDauerLcdBeleuchtung")]);
    static constexpr std::uint8_t abHell[2] = {0x80, 0xA0};
    Block->AddData(abHell[Pruefen(eBeleuchtungsstaerkeVorgabe, 1, "TEnumBeleuchtungsstaerkeVorgabe")]);
    Block->AddData(wBeleuchtungWert1);
    Block->AddData(wBeleuchtungWert2);

    // One setting carries two things: its half (0 and 1, or 2 and 3) picks the order code 1 or 2,
    // and its parity goes to bit 5. With separator 1 in bits 3 and 4, setting 0 gives 0x09 and
    // setting 3 gives 2 + 8 + 32 = 0x2A.
    const std::uint8_t eDatum = Pruefen(eDatumFormat, 3, "TEnumDatumFormat");
    b = 0;
    TFunktionen::SetBitfeld(b, 3, 0, eDatum < 2 ? 1 : 2);
    TFunktionen::SetBitfeld(b, 2, 3, Pruefen(eCZAFormTrennzDatum, 3, "TEnumCZAFormTrennzDatum"));
    TFunktionen::SetBitfeld(b, 1, 5, eDatum % 2);
    TFunktionen::SetBitfeld(b, 1, 6, 0);
    Block->AddData(b);

    // With the fixed separator 1 in bit 1, time format 1 and the AM/PM display switched on give
    // 0x07.
    b = 0;
    TFunktionen::SetBitfeld(b, 1, 0, Pruefen(eUhrzeitFormat, 1, "TEnumUhrzeitFormat"));
    TFunktionen::SetBitfeld(b, 1, 1, Pruefen(eCZAFormTrennzUhrz, 1, "TEnumCZAFormTrennzUhrz"));
    TFunktionen::SetBitfeld(b, 1, 2, Pruefen(bAmPmAnzeige, 1, "TEnumBool"));
    Block->AddData(b);
}

} // namespace KavCompiler
