// TDbKavVerknuepfung: one logic gate - its record's settings and, filled by the gate builder, its
// inputs' and output's object numbers, inversion flags and module index.
#pragma once

#include <cstdint>

namespace KavCompiler {

class TCompiler;

constexpr int ncKavLogikgatter = 6347;

class TDbKavVerknuepfung
{
public:
    // Fills the row from the record nSrcHandle; its Next chain must exist (nothing is taken from it).
    void Einlesen(TCompiler* pCompiler, int nSrcHandle);

    std::int32_t nParent = 0;               // the logic-gate controller record
    std::int32_t nHandle = 0;
    std::int32_t nNummer = 0;               // Param1; not used by the build
    std::uint8_t bAnzahlEingaenge = 0;
    std::uint8_t eArtDerVerknuepfung = 0;   // Param5: 1 AND, 2 OR, 3 exclusive OR (0 accepted)
    std::uint8_t bSperrobjektVorhanden = 0; // Param6
    std::uint8_t bVerhaltenSperrobjekt = 0; // Param7: 1 normal, 2 inverted
    std::uint8_t eSendenBei = 0;            // Param9: 1 every input event, 2 output change
    std::uint8_t bFiltern = 0;              // Param10: 1, 2, 3
    std::uint16_t wSperrobjekt = 0;
    std::uint8_t bEingangInvertiert[8] = {};
    std::uint16_t wEingangsobjekt[8] = {};
    std::uint8_t bAusgangInvertiert = 0;
    std::uint16_t wAusgangsobjekt = 0;
    std::uint8_t bInvertierMaske = 0;
    std::uint16_t wModulIndex = 0;
};

} // namespace KavCompiler
