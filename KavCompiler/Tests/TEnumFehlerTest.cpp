// The one enumeration finding every builder reports: the bytes as the panel's tools show them
// (Windows-1252, the quote before the name left open, the value in signed decimal).
#include "RBGeEnumFehler.h"

#include <gtest/gtest.h>

using namespace KavCompiler;

namespace KavCompilerTest {
namespace {

TEST(TEnumFehlerTest, TextOhneSchliessendesAnfuehrungszeichen)
{
    EXPECT_EQ(EnumNichtUnterstuetztText("TEnumReglerBetriebsart", 6).str(),
              "Dieses enum 'TEnumReglerBetriebsart = 6 wird nicht unterst\xFCtzt!");
    EXPECT_EQ(EnumNichtUnterstuetztText("TEnumBool", -56).str(),
              "Dieses enum 'TEnumBool = -56 wird nicht unterst\xFCtzt!");
}

} // namespace
} // namespace KavCompilerTest
