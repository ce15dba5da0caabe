// TProjektId: the project id in block "UserProjektId" (bus-side processor's EEPROM, 4 bytes at 2):
// always all bits set; the download writes the real id into the device afterwards.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TProjektId
{
public:
    TProjektId(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen();
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    std::uint32_t dwProjektId = 0xFFFFFFFF;
};

} // namespace KavCompiler
