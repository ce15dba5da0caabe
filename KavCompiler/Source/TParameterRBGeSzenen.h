// TParameterRBGeSzenen: the display processor's scenes - the delay between scene telegrams, eight
// 51-byte scene slots in the EEPROM image (output values and send mask), the texts of the scene and
// scene-output lines, the state texts of switching and blind outputs, and the settings of the scene
// outputs' data points 149 to 160.
//
// It reads the records through the same two readers as the bus side's scene builder (the scene table
// and the scene function), so both sides see the same scenes and outputs and report the same read
// findings. A scene number outside 1 to 8 or used twice is a finding of the write phase: it has no
// slot of its own.
#pragma once

#include "TDbParameterLichtszenen.h"

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeSzenen : public TDbParameterLichtszenen, public TDbParameterRBGLichtszFkt
{
public:
    static constexpr int nAusgaenge = nMaxAusgaenge;
    static constexpr int nSlotGroesse = 51;

    // The data point block (fourth argument) is not used.
    TParameterRBGeSzenen(TCompiler* pCompiler, TAsmBlock* pBlockArg, TAsmBlock* pBlockEEPROMArg,
                         TAsmBlock* pBlockDatenpunktArg, int nHandleArg);
    ~TParameterRBGeSzenen();
    TParameterRBGeSzenen(const TParameterRBGeSzenen&) = delete;
    TParameterRBGeSzenen& operator=(const TParameterRBGeSzenen&) = delete;

    // Read phase: the scene function, then the scene table.
    void Einlesen();
    // Write phase, after the line table's: the delay byte, the scene slots, then per output its
    // state texts, data point settings and line text.
    void Erstellen();
    void ErstellenSzene(const TDbParameterRBGLichtszene& Szene);
    // floor(p x 2.55) with the double nearest 2.55, exactly (100 % gives 254).
    static std::uint32_t Prozentwert(std::uint8_t p);
    // True when the scene table holds a scene of that number (the line table asks).
    bool SzeneVorhanden(int nNummer) const;

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    TAsmBlock* BlockEEPROM = nullptr;
    int nHandleModul = 0;
    bool bGelesen = false;
};

} // namespace KavCompiler
