// TDbModulTabelle: the modules of the device as rows TDbKavModul - the panels (6331), controllers
// (6342), logic-gate controllers (6346), each kind in the record table's order, then the extern
// push-button modules (6353) by Param1 (stable: equal Param1 keep the record table's order).
//
// Every later builder consults the table through the compiler: the counts, the row of a module
// handle, the records below a module (ChildList) and the parameter area of each row.
//
// Module kinds and parameter areas (image AsmUserUPC):
//   6331 panel       0x43    0x7B06 .. 0x8205   code 0x10
//   6342 controller  0x10    0x8206 .. 0x8305   code 0x00
//   6346 logic gates 0x11    0x8306 .. 0x8405   code 0x00
//   6353 extern keys 0x800F  0x84 bytes each from 0x8406 on, codes 0x20, 0x30, ...
#pragma once

#include "TTsModulKlassenDescriptor.h"

#include <cstdint>
#include <vector>

namespace KavCompiler {

class TCompiler;
class TDbModulTabelle;

// One module, read from its record.
class TDbKavModul
{
public:
    // Reads the row from the record nSrcHandle. An extern push-button module takes its area and
    // code from the table being read (pTabelle; the compiler's module table when null).
    void Einlesen(TCompiler* pCompiler, int nSrcHandle, TDbModulTabelle* pTabelle = nullptr);
    // The Handles of every record below nHandle at any depth, ascending, each once. A Parent loop
    // below the module stops with the compiler's error box naming the record met twice.
    static void MakeChildList(TCompiler* pCompiler, int nHandle, std::vector<std::int32_t>& rListe);

    std::vector<std::int32_t> ChildList;
    std::int32_t nParent = 0;
    std::int32_t nHandle = 0;
    std::uint16_t wModulIndex = 0;
    std::uint32_t nStartAdresse = 0;
    std::uint32_t nEndAdresse = 0;
    std::uint32_t nGroesse = 0;
    std::uint16_t wModulTyp = 0;
    std::uint8_t bDescriptorByte1 = 0;
    std::uint8_t bModulKennung = 0;
    TTsModulKlassenDescriptor KlassenDescriptor;
};

class TDbModulTabelle : public TDbKavModul
{
public:
    void Einlesen(TCompiler* pCompiler);

    // The row of a module record (the last one when several match), or null.
    const TDbKavModul* ModulZuHandle(std::int32_t nModulHandle) const;
    TDbKavModul* ModulZuHandle(std::int32_t nModulHandle);
    // True when the record lies below the module.
    static bool GehoertZuModul(const TDbKavModul& Modul, std::int32_t nDatensatzHandle);

    std::int32_t nAnzahl = 0;
    std::int32_t nAnzahlRaumbediengeraet = 0;
    std::int32_t nAnzahlRegler = 0;
    std::int32_t nAnzahlVerknuepfungsKontroller = 0;
    std::int32_t nAnzahlExternTastsensor = 0;
    std::int32_t nHandleRaumbediengeraet = 0;
    std::int32_t nHandleRegler = 0;
    std::int32_t nHandleVerknuepfungsKontroller = 0;
    std::vector<std::int32_t> ExternTastsensorListe;
    std::vector<TDbKavModul> ModulListe;
    std::uint32_t nNaechsteExternAdresse = 0x8406;
    std::uint8_t bNaechsteExternKennung = 0x20;
};

} // namespace KavCompiler
