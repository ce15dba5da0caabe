// System colours and the conversion of colour values.
#include <gtest/gtest.h>

#include "SysColor.h"

TEST(SysColor, IndicesOfTheSettingsAndBeyond)
{
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), 0xE1FFFFu);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xC8D0D4u);
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), 0x808080u);
    // Indices outside the table give 0 and raise no error.
    EXPECT_EQ(GetSysColor(31), 0u);
    EXPECT_EQ(GetSysColor(-1), 0u);
}

TEST(SysColor, ColorToRGBTakesSystemColoursAndDropsTheTopByte)
{
    // The top bit marks a system colour; the rest, 0x18 or 24, is the index COLOR_INFOBK, hence
    // its value.
    EXPECT_EQ(ColorToRGB(static_cast<std::int32_t>(0x80000018u)), 0xE1FFFFu);
    EXPECT_EQ(ColorToRGB(0x00123456), 0x123456u);
    EXPECT_EQ(ColorToRGB(0x02123456), 0x123456u);
}
