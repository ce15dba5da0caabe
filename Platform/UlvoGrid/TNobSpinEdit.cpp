// TNobSpinEdit: the grid's in-place spin editor.
#include "TNobSpinEdit.h"

#include <cmath>

std::int16_t TNobSpinEdit::Value() const
{
    // The model reads the editor as a 16-bit number: a value outside that range wraps, as a 16-bit
    // store would.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(std::llround(m_dWert) & 0xFFFF));
}

double TNobSpinEdit::Round(double dWert) const
{
    const double dScale = std::pow(10.0, m_nDecimals);
    return std::round(dWert * dScale) / dScale;
}

void TNobSpinEdit::SetValueAsDouble(double dWert)
{
    dWert = Round(dWert);
    if (HasLimits())
    {
        if (dWert > m_dMax)
            dWert = m_dMax;
        if (dWert < m_dMin)
            dWert = m_dMin;
    }
    m_dWert = dWert;
}

void TNobSpinEdit::SetLimits(double dMin, double dMax)
{
    m_dMin = dMin;
    m_dMax = dMax;
    SetValueAsDouble(m_dWert);
}

double TNobSpinEdit::SteppedValue(int nSteps) const
{
    const double dStep = m_nIncrement / std::pow(10.0, m_nDecimals);
    return Round(m_dWert + nSteps * dStep);
}
