// RBGeParameterZahl: the integer texts of the display-processor parameters (value-line limits,
// alarm thresholds) and the finding for a text that gives no number the data point can hold,
// through the compiler's error convention. The line table and the alarm builder read with these.
#pragma once

#include "AnsiString.h"

#include <cstdint>
#include <source_location>

namespace KavCompiler {

// What reading a parameter's number text gave.
class TEnumParameterZahl
{
public:
    enum TEnum
    {
        pzZahl,       // a number within the range asked for
        pzKeineZahl,  // no number: a character that is no digit where one must stand
        pzZuGross,    // a number above the range (one that 32 bits cannot hold among them)
        pzZuKlein,    // a number below the range
    };
};

// A decimal integer, the whole text, with an optional sign, within nMin..nMax (a range inside
// INT32_MIN..UINT32_MAX, so that the value has 32 bits: two's complement for a negative one).
TEnumParameterZahl::TEnum Ganzzahl32(const AnsiString& s, long long nMin, long long nMax, long long& nWert);

// The unsigned 32-bit reading of "%lu": blanks, an optional sign, then the leading digits; what
// follows them is not read. A sign of minus negates modulo 2^32. Digits of a number past 32 bits
// are pzZuGross, not cut to their low bits ("4294967296" would become 0).
TEnumParameterZahl::TEnum OhneVorzeichen32(const AnsiString& s, std::uint32_t& n);

// A decimal number, the whole text, finite; the decimal point may be a point or a comma.
bool Dezimalzahl(const AnsiString& s, double& d);

// nWert times the single-precision factor f (positive, below 2^24), truncated toward zero. The product is
// formed exactly in integers (a 32-bit number times a 24-bit mantissa fits 64 bits), so no
// rounding of a wide product moves it across an integer. A negative nWert is pzZuKlein, a product
// that 32 unsigned bits cannot hold pzZuGross.
TEnumParameterZahl::TEnum MalEinfach(long long nWert, float f, std::uint32_t& dwProdukt);

// The finding for a text that read as e (not pzZahl): "Parameter enthält ungültige Zeichen!",
// "Parameter ist zu groß!" or "Parameter ist zu klein!", then "\r\nHandle: %ld\r\nParameter: %s\r\nWert: "
// and the text in double quotes; reported under sWo (box, then E_ErrorStr) at the caller's position.
[[noreturn]] void ParameterBefund(const char* sWo, TEnumParameterZahl::TEnum e, std::int32_t nHandle,
                                  const char* sParameter, const AnsiString& sWert,
                                  const std::source_location& Ort = std::source_location::current());

} // namespace KavCompiler
