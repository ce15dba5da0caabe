// Tests of the spin editor's value rules: 16-bit reading, clamping, decimal steps.
#include "TNobSpinEdit.h"

#include <gtest/gtest.h>

TEST(TNobSpinEdit, ValueReadsAsASigned16BitNumber)
{
    struct
    {
        double dWert;
        int nExpected;
    } const cases[] = {{0, 0}, {-1, -1}, {32767, 32767}, {-32768, -32768}, {32768, -32768}, {40000, -25536},
                       {65535, -1}, {-5.5, -6}, {2.5, 3}};
    for (const auto& c : cases)
    {
        TNobSpinEdit spin; // no limits (maximum not above minimum), so nothing is clamped
        spin.SetValueAsDouble(c.dWert);
        EXPECT_EQ(spin.Value(), c.nExpected) << c.dWert;
    }
}

TEST(TNobSpinEdit, ValuesAreClampedToTheLimitsOnlyWhenTheMaximumIsAboveTheMinimum)
{
    TNobSpinEdit spin;
    spin.SetLimits(1, 22);
    spin.SetValue(30);
    EXPECT_EQ(spin.Value(), 22);
    spin.SetValue(-3);
    EXPECT_EQ(spin.Value(), 1);

    spin.SetLimits(5, 5); // equal limits: none, as the original spin edit
    spin.SetValue(300);
    EXPECT_EQ(spin.Value(), 300);

    spin.SetLimits(0, 100); // new limits clamp the value at once
    EXPECT_EQ(spin.Value(), 100);
}

TEST(TNobSpinEdit, ADecimalSpinStepsInUnitsOfItsLastPlaceWithoutDrift)
{
    TNobSpinEdit spin;
    spin.SetDecimals(1);
    spin.SetIncrement(1);
    spin.SetLimits(0, 10);
    spin.SetValueAsDouble(0.0);
    for (int i = 0; i < 3; ++i)
        spin.SetValueAsDouble(spin.SteppedValue(1));
    EXPECT_EQ(spin.ValueAsDouble(), 0.3); // exactly the double of 0.3, not 0.30000000000000004
    EXPECT_EQ(spin.SteppedValue(-4), -0.1); // not clamped: the grid decides on underflow
    spin.SetValueAsDouble(2.25);
    EXPECT_EQ(spin.ValueAsDouble(), 2.3); // rounded to the one place, halves away from zero
}
