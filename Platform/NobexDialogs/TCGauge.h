// TCGauge: the gauge control of the dialog library, as a model - a horizontal bar from MinValue to
// MaxValue, filled up to Progress in ForeColor on BackColor. The GUI draws it; colours are colour
// values 0x00BBGGRR (blue in the high byte, red in the low byte) or 0x80000000 plus a system colour.
#pragma once

#include <cstdint>

class TCGauge
{
public:
    static constexpr std::uint32_t clBtnFace = 0x8000000F;

    int MinValue = 0;
    int MaxValue = 100;
    int Progress = 0;
    std::uint32_t ForeColor = 0x00000000;
    std::uint32_t BackColor = 0x00FFFFFF;
    bool ShowText = true;
    bool BorderStyle = true;   // a single border

    // The fill as percent of the range (0 for an empty range), cut off to 0..100.
    int PercentDone() const
    {
        if (MaxValue <= MinValue)
            return 0;
        const long long n = (static_cast<long long>(Progress) - MinValue) * 100 / (MaxValue - MinValue);
        return n < 0 ? 0 : n > 100 ? 100 : static_cast<int>(n);
    }
};
