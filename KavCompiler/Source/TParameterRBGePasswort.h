// TParameterRBGePasswort: the display password - the password parameter byte of the display-processor image
// and the password word of its EEPROM image.
//
// The password is the display record's text read as an integer; a text that is none gives the
// compiler setting "DefaultPasswort" read the same way (module profile, section "Compiler", default
// "7395"; a setting that is no integer gives 7395), silently: no box and no log line. The word holds
// the low 16 bits of the number.
#pragma once

#include "TDbParameterRBGAllgemein.h"

#include <array>
#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGePasswort : public TDbParameterRBGAllgemein
{
public:
    TParameterRBGePasswort(TCompiler* pCompiler, TAsmBlock* pBlockArg, TAsmBlock* pBlockEEPROMArg, int nHandleArg);
    ~TParameterRBGePasswort();
    TParameterRBGePasswort(const TParameterRBGePasswort&) = delete;
    TParameterRBGePasswort& operator=(const TParameterRBGePasswort&) = delete;

    void Einlesen();
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    TAsmBlock* BlockEEPROM = nullptr;
    int nModulHandle = 0;
    bool bPasswort = false;

    static constexpr const char* sDefaultPasswort = "7395";
    // The number written for the display password text.
    std::uint16_t PasswortWert();
};

} // namespace KavCompiler
