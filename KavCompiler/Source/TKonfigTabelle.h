// TKonfigTabelle: the configuration table - the device's map of its own memory: where the tables of
// the bus-side processor lie and where the RAM areas of the object and register flags begin.
//
// The 52-byte block "UserKonfigTabelle" at 0x6000, little-endian:
//   0  .. 40  eleven 32-bit starts: general RAM, unique ids, object, connection, register, variable,
//             timer, module-driver and module tables, register-flag RAM, object-flag RAM
//   44 .. 48  three 16-bit words 0
//   50        group-address table length (physical address included)
//   51        20
// The table addresses are fixed; the block map places the table blocks over these areas.
// Calling order: Einlesen, (block map reads the areas), SetGruppenAdressTabellenLaenge, Erstellen.
#pragma once

#include <array>
#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TKonfigTabelle
{
public:
    // One area of the map: first and last address, inclusive.
    struct TBereich
    {
        std::uint32_t dwStart = 0;
        std::uint32_t dwEnde = 0;
        std::uint32_t Groesse() const { return dwEnde - dwStart + 1; }
    };

    enum TEnumBereich : int
    {
        bAllgemeinRam = 0,
        bUniqueId,
        bObjektTabelle,
        bVerbindungsTabelle,
        bRegisterTabelle,
        bVariablenTabelle,
        bTimerTabelle,
        bModulTreiberTabelle,
        bModulTabelle,
        bRegisterFlags,
        bObjektFlags,
        nAnzahlBereiche
    };

    TKonfigTabelle(TCompiler* pCompiler, TAsmBlock* pBlock);

    // Works out the areas from the fixed table addresses and the compiler's RAM sizes.
    void Einlesen();
    void SetGruppenAdressTabellenLaenge(std::uint8_t bLaenge) { bGruppenAdressTabellenLaenge = bLaenge; }
    // Writes the 52 bytes.
    void Erstellen();

    const TBereich& Bereich(TEnumBereich eBereich) const { return Bereiche.at(eBereich); }

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    std::array<TBereich, nAnzahlBereiche> Bereiche{};
    std::uint8_t bGruppenAdressTabellenLaenge = 0;
};

} // namespace KavCompiler
