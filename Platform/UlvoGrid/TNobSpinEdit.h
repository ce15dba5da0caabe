// TNobSpinEdit: the grid's in-place spin editor of integer and decimal spin cells.
//
// The value is kept as a double; an integer spin has 0 decimal places. One step moves the value by
// Increment() units of its last decimal place (an integer spin: by Increment()). The limits apply
// only when MaxValue() > MinValue(), as in the original spin edit; values set from outside are
// clamped to them.
#pragma once

#include <cstdint>

#include "TObject.h"

class TNobSpinEdit : public TObject
{
public:
    AnsiString ClassName() const override { return AnsiString("TNobSpinEdit"); }

    // The value as the model reads it: rounded to an integer and taken as a signed 16-bit number.
    std::int16_t Value() const;
    void SetValue(int nWert) { SetValueAsDouble(nWert); }

    double ValueAsDouble() const { return m_dWert; }
    void SetValueAsDouble(double dWert); // rounded to the decimal places, clamped to the limits

    int Increment() const { return m_nIncrement; }
    void SetIncrement(int nIncrement) { m_nIncrement = nIncrement; }

    int Decimals() const { return m_nDecimals; }
    void SetDecimals(int nDecimals) { m_nDecimals = nDecimals < 0 ? 0 : nDecimals; }

    double MinValue() const { return m_dMin; }
    double MaxValue() const { return m_dMax; }
    void SetLimits(double dMin, double dMax);
    bool HasLimits() const { return m_dMax > m_dMin; }

    // The value nSteps steps away (negative: down), rounded to the decimal places, not clamped.
    double SteppedValue(int nSteps) const;

    // Rounds to the decimal places of this editor (halves away from zero).
    double Round(double dWert) const;

private:
    double m_dWert = 0.0;
    double m_dMin = 0.0;
    double m_dMax = 0.0;
    int m_nIncrement = 1;
    int m_nDecimals = 0;
};
