// TParameterRBGeADWandler: the display processor's A/D converter block - a fixed header and the
// fixed 26-point characteristic from raw readings to values; 111 bytes, the same in every project.
#pragma once

#include <array>
#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeADWandler
{
public:
    static constexpr int nPunkte = 26;

    TParameterRBGeADWandler(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGeADWandler();
    TParameterRBGeADWandler(const TParameterRBGeADWandler&) = delete;
    TParameterRBGeADWandler& operator=(const TParameterRBGeADWandler&) = delete;

    // Sets the fixed header and characteristic; reads no record.
    void Einlesen();
    void Erstellen();

    struct tagPunkt
    {
        std::int16_t nRoh = 0;
        std::int16_t nWert = 0;
    };

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nModulHandle = 0;
    std::uint16_t wKopf1 = 0;
    std::uint16_t wKopf2 = 0;
    std::uint16_t wKopf3 = 0;
    std::uint8_t bKopf4 = 0;
    std::array<tagPunkt, nPunkte> Kennlinie{};
};

} // namespace KavCompiler
