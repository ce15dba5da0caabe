// TParameterRegler: the room temperature controller's parameter block "UserParameterRTR" (222 bytes).
//
// The driver constructs it when the module table counts a controller, calls Einlesen in the read
// phase and Erstellen in the build phase (whatever the read found), then deletes it.
//
//   0..3      descriptor of module type 0x10 (type word, two bytes)
//   4..79     12 timer words, 26 variable words (by function number; 0xFFFF none)
//   80..90    operation and control          91..104  switching, measurement, sending
//   105..159  set points, reserved, 0xFF     160..221 31 object-slot words
//
// Without a controller record the block is built from zero members and no range check runs. Every
// finding shows the compiler's error box and throws E_ErrorStr; bytes appended before it stay.
#pragma once

#include "TDbReglerFunktion.h"

#include <cstdint>
#include <source_location>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

// The value as a KNX 2-octet float (0.01 x M x 2^E). The encoding keeps the firmware's own rule: a
// bias of 0.3 hundredths away from zero, halving toward zero, clamp words 0x7FFE and 0xF801.
std::uint16_t FloatToDpt9(float fWert);
// The integer through the nearest float.
std::uint16_t IntToDpt9(std::int32_t nWert);

class TParameterRegler : public TDbReglerFunktion
{
public:
    TParameterRegler(TCompiler* pCompiler, TAsmBlock* pBlockArg);
    ~TParameterRegler();
    TParameterRegler(const TParameterRegler&) = delete;
    TParameterRegler& operator=(const TParameterRegler&) = delete;

    // Read phase: true when the device has a controller record (kept for the range checks).
    bool Einlesen();
    // Build phase: appends the 222 bytes.
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    bool bEingelesen = false;

    // The slot of an object identifier, -1 for an identifier the block has no slot for.
    static int ObjektSlot(std::uint8_t eObjectIdentifier);

private:
    void ErstellenKopfUndZuordnung(std::uint16_t (&aSlots)[31]);
    void ErstellenBetrieb();
    void ErstellenSchaltenMessen();
    void ErstellenSollwerte(const std::uint16_t (&aSlots)[31]);

    // Appends the low byte after the range check (only when the controller record was read).
    void BereichsByte(const char* sName, std::int32_t nWert, std::int32_t nMin, std::int32_t nMax,
                      const std::source_location& Ort = std::source_location::current());
    void PruefeBereich(const char* sName, std::int32_t nWert, std::int32_t nMin, std::int32_t nMax,
                       const std::source_location& Ort = std::source_location::current());
    [[noreturn]] static void EnumFehler(const char* sTyp, std::int8_t eWert,
                                        const std::source_location& Ort = std::source_location::current());
};

} // namespace KavCompiler
