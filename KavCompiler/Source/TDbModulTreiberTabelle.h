// TDbModulTreiberTabelle: the module drivers the device needs, one row TDbKavModulTreiber per module
// record: controllers (6342), panels (6331), logic-gate controllers (6346), each in the record
// table's order, then the first extern push-button module (6353) or, when there is none, a
// placeholder that keeps an extern push-button driver already in the device.
//
// Code areas (device byte addresses) by module type:
//   0x43   panel        0x11900 .. 0x15FFF      0x10   controller   0x16000 .. 0x1DBFF
//   0x11   logic gates  0x1DC00 .. 0x1DFFF      0x800F push-button  0x0E900 .. 0x118FF
#pragma once

#include <cstdint>
#include <vector>

namespace NobexBasic {
class TDatenStruktur;
}

namespace KavCompiler {

class TCompiler;

// One module driver.
class TDbKavModulTreiber
{
public:
    // Fills the row from the module record (a placeholder, Handle -1, is used as it is).
    void Einlesen(TCompiler* pCompiler, NobexBasic::TDatenStruktur Ds);

    std::int32_t nParent = 0;
    std::int32_t nHandle = 0;
    std::uint16_t wSollNr = 0;
    std::uint16_t wModulTyp = 0;
    std::int16_t wTyp = 0;
    std::uint8_t bDescriptorByte2 = 0;
    std::uint8_t bDescriptorByte1 = 0;
    std::uint32_t dwCodeStart = 0;
    std::uint32_t dwCodeEnd = 0;
};

class TDbModulTreiberTabelle : public TDbKavModulTreiber
{
public:
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nAnzahl = 0;
    std::int32_t nAnzahlRaumbediengeraet = 0;
    std::int32_t nAnzahlRegler = 0;
    std::int32_t nAnzahlVerknuepfungsKontroller = 0;
    std::int32_t nAnzahlExternTastsensor = 0;
    std::vector<TDbKavModulTreiber> Treiber;

private:
    // Decides on the placeholder row for an extern push-button driver already in the device.
    bool PlatzhalterGewuenscht(TCompiler* pCompiler);
};

} // namespace KavCompiler
