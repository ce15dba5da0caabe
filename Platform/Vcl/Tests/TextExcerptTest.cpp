// The excerpt of outside text in a message: printable ASCII as it is, every other byte as \xNN, cut
// after nMax characters with "..." (a \xNN never split), nothing added to what is not cut.
#include "TextExcerpt.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextExcerptTest, QuotesPrintableTextAndWritesOtherBytesAsHexCutAtTheBound)
{
    const struct
    {
        std::string sText;
        std::size_t nMax;
        std::string sExcerpt;
    } aFaelle[] = {
        {"", 48, ""},
        {"<Panel> x=1", 48, "<Panel> x=1"},
        {std::string("\x8F\x00" "A\t\xFC\x7F", 6), 48, "\\x8F\\x00A\\x09\\xFC\\x7F"},
        {std::string(48, 'a'), 48, std::string(48, 'a')},
        {std::string(49, 'a'), 48, std::string(48, 'a') + "..."},
        // Nine characters and a byte that would need four: the byte is left out whole.
        {std::string(9, 'a') + "\x01", 12, std::string(9, 'a') + "..."},
        {std::string(2 << 20, '\xFF'), 8, "\\xFF\\xFF..."},
    };
    for (const auto& f : aFaelle)
        EXPECT_EQ(TextExcerpt(f.sText, f.nMax), f.sExcerpt) << f.sText.substr(0, 20);
}
