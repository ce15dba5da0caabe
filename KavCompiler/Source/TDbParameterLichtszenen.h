// TDbParameterLichtszenen: the panel's light scenes - the scene function with its twelve outputs
// (TDbParameterRBGLichtszFkt) and the scene table, one TDbParameterRBGLichtszene row per scene,
// sorted by scene number. Bases of both processors' scene builders.
#pragma once

#include "AnsiString.h"

#include <array>
#include <cstdint>
#include <source_location>
#include <vector>

namespace KavCompiler {

class TCompiler;

class TDbParameterRBGLichtszFkt
{
public:
    static constexpr int nMaxAusgaenge = 12;

    struct TAusgang
    {
        std::uint8_t eDatentypAusgang = 0; // 1 switching, 2 value, 3 blind
        std::uint8_t eWerteTyp = 0;        // 1 percent, 2 0..255
        AnsiString sTextSprache1, sTextSprache2;
        AnsiString sAbbildung0Sprache1, sAbbildung0Sprache2, sAbbildung1Sprache1, sAbbildung1Sprache2;
    };

    explicit TDbParameterRBGLichtszFkt(int nModulHandleArg) : nModulHandle(nModulHandleArg) {}
    // Output n comes from side records 2n - 1 and 2n; more than 24 side records do not fit the
    // twelve outputs and are a finding, a single last record of a pair is left out.
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nModulHandle = 0;
    std::int32_t nParent = 0;
    std::int32_t nHandle = 0;
    std::int32_t nVerzoegerungszeit = 0; // Param3, 0.1 s
    std::uint8_t eLichtszenenFunktion = 0; // Bool4
    std::array<TAusgang, nMaxAusgaenge> Ausgang;
};

struct tagSzenenAusgangWert
{
    std::uint8_t nProzentwert = 0;     // Param3
    std::uint8_t nWert = 0;            // Param4
    std::uint8_t eJalousiePosition = 0; // Param5
    std::uint8_t eAusgangSenden = 0;   // Bool3
    std::uint8_t eEinAus = 0;          // Bool4
};

class TDbParameterRBGLichtszene
{
public:
    // Side record j gives output j - 1; side records past the twelfth have no output and are not read.
    void Einlesen(TCompiler* pCompiler, int nSrcHandle);

    std::int32_t nParent = 0;
    std::int32_t nHandle = 0;
    std::int32_t nSzenenNummer = 0;     // Param1, 1..8
    std::uint8_t ePolaritaetObjekt = 0; // Param4: 0 inverted, 1 not inverted
    std::uint8_t eSzenenabrufUeberObjekt = 0; // Bool4
    AnsiString sString3, sTextSprache1, sTextSprache2;
    std::array<tagSzenenAusgangWert, TDbParameterRBGLichtszFkt::nMaxAusgaenge> Ausgaenge{};
};

class TDbParameterLichtszenen : public TDbParameterRBGLichtszene
{
public:
    explicit TDbParameterLichtszenen(int nModulHandleArg) : nModulHandle(nModulHandleArg) {}
    void Einlesen(TCompiler* pCompiler);
    // For both scene builders before they write: a scene number outside 1 to 8 has no slot, a number
    // used twice would share one; either is a finding with the builder's caption sWo.
    void SzenenNummernPruefen(const AnsiString& sWo,
                              const std::source_location& Ort = std::source_location::current()) const;

    std::int32_t nAnzahlSzenen = 0;
    std::int32_t nModulHandle = 0;
    std::vector<TDbParameterRBGLichtszene> Lichtszenen;
};

} // namespace KavCompiler
