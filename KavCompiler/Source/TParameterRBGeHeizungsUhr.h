// TParameterRBGeHeizungsUhr: the heating-clock block of the display processor's EEPROM image; the
// compiler writes only its first byte, 0xFF (the panel keeps the clock's switching data itself).
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeHeizungsUhr
{
public:
    TParameterRBGeHeizungsUhr(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGeHeizungsUhr();
    TParameterRBGeHeizungsUhr(const TParameterRBGeHeizungsUhr&) = delete;
    TParameterRBGeHeizungsUhr& operator=(const TParameterRBGeHeizungsUhr&) = delete;

    void Einlesen();
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nModulHandle = 0;
};

} // namespace KavCompiler
