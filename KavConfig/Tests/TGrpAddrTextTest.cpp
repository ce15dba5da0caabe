// The text form of the group-address dialogs: the parser with the internal form, the search form,
// the key filters and the printed form.
#include "TGrpAddrText.h"
#include "TScriptedDialogsGTest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

using namespace KavConfig;

namespace {

// gtest accepts only letters, digits and underscores in parameterized test names, so every other
// character becomes an underscore: "main 16" gives "main_16". Two case names that differ only in
// such characters would clash.
std::string FallName(std::string s)
{
    // The cast keeps negative char values away from std::isalnum, whose behaviour is undefined for
    // them.
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return s;
}

// Separates the two ways of returning false, because they differ in whether the user sees a
// message box.
enum class EErgebnis
{
    Gueltig,
    Ungueltig,   // false after the box
    Still        // false without a box
};

// One parser input with its expected outcome. The three numbers are compared only for Gueltig; the
// zeros in the other rows are fillers.
struct TParseFall
{
    const char* sName;
    const char* sText;
    int nStufen;
    EErgebnis eErgebnis;
    short nMain, nMiddle, nSub;
};
// gtest finds this overload by argument lookup and prints the input text instead of the raw bytes
// of the struct.
void PrintTo(const TParseFall& f, std::ostream* os) { *os << f.sName << " '" << f.sText << "' in " << f.nStufen << " levels"; }

class TGrpAddrParser : public ::testing::TestWithParam<TParseFall>
{
protected:
    TScriptedDialogsGuard Dialogs;
};

TEST_P(TGrpAddrParser, ReadsOrRefusesWithOneBox)
{
    const TParseFall& f = GetParam();
    // The box opens inside the parser call, so its answer has to be queued before that call.
    if (f.eErgebnis == EErgebnis::Ungueltig)
        Dialogs->Expect(IDOK, "Fehler", "Ung\xFCltige Gruppenadresse");
    // No accepted row expects -9, so a parser that returned true without writing its outputs would
    // fail the comparisons.
    short m = -9, mi = -9, s = -9;
    EXPECT_EQ(TGrpAddrText::StringToGrpAddr(f.sText, f.nStufen, TGrpAddrText::EForm::MitIntern, m, mi, s),
              f.eErgebnis == EErgebnis::Gueltig);
    if (f.eErgebnis == EErgebnis::Gueltig)
    {
        EXPECT_EQ(m, f.nMain);
        EXPECT_EQ(mi, f.nMiddle);
        EXPECT_EQ(s, f.nSub);
    }
    // Refused text gives exactly one box; accepted text and empty input give none.
    EXPECT_EQ(Dialogs->Shown().size(), f.eErgebnis == EErgebnis::Ungueltig ? 1u : 0u);
    // EXPECT_EQ lets the test continue after a failure, so the size is tested again before element
    // 0 is read.
    if (f.eErgebnis == EErgebnis::Ungueltig && Dialogs->Shown().size() == 1)
    {
        EXPECT_EQ(Dialogs->Shown()[0].nFlags, static_cast<UINT>(MB_OK));
    }
}

constexpr EErgebnis G = EErgebnis::Gueltig, U = EErgebnis::Ungueltig, S = EErgebnis::Still;

// With two levels the sub number is split: 2047 = 7 * 256 + 255 gives middle 7 and sub 255. The
// internal form puts its number in sub and leaves main and middle at 0. The large numbers catch a
// cut to 16 bits: 65539 would turn into 3 and 70000 into 4464, both of which look valid.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TGrpAddrParser,
    ::testing::Values(TParseFall{"slashes", "1/2/3", 3, G, 1, 2, 3}, TParseFall{"dots", "1.2.3", 3, G, 1, 2, 3},
                      TParseFall{"blanks", "1 2 3", 3, G, 1, 2, 3}, TParseFall{"comma hyphen", "1,2-3", 3, G, 1, 2, 3},
                      TParseFall{"highest", "15/7/255", 3, G, 15, 7, 255},
                      TParseFall{"main 16", "16/0/0", 3, U, 0, 0, 0}, TParseFall{"middle 8", "0/8/0", 3, U, 0, 0, 0},
                      TParseFall{"sub 256", "0/0/256", 3, U, 0, 0, 0}, TParseFall{"two parts", "1/2", 3, U, 0, 0, 0},
                      TParseFall{"four parts", "1/2/3/4", 3, U, 0, 0, 0},
                      TParseFall{"main below 0", "-3/1/2", 3, U, 0, 0, 0},
                      TParseFall{"whole number", "1/2/65539", 3, U, 0, 0, 0},
                      TParseFall{"blank beside slash", "1 / 2 / 3", 3, U, 0, 0, 0},
                      TParseFall{"empty", "", 3, S, 0, 0, 0}, TParseFall{"blanks only", "   ", 3, S, 0, 0, 0},
                      TParseFall{"two levels highest", "1/2047", 2, G, 1, 7, 255},
                      TParseFall{"two levels 2048", "1/2048", 2, U, 0, 0, 0},
                      TParseFall{"two levels three parts", "1/2/3", 2, U, 0, 0, 0},
                      TParseFall{"other level count is two", "1/2047", 4, G, 1, 7, 255},
                      TParseFall{"int slash", "int/5", 3, G, 0, 0, 5}, TParseFall{"int blank", "int 5", 3, G, 0, 0, 5},
                      TParseFall{"int dot trimmed", " int.5 ", 3, G, 0, 0, 5},
                      TParseFall{"int two levels", "int/5", 2, G, 0, 0, 5},
                      TParseFall{"int without delimiter", "int5", 3, U, 0, 0, 0},
                      TParseFall{"int two delimiters", "int//5", 3, U, 0, 0, 0},
                      TParseFall{"int two numbers", "int/5/6", 3, U, 0, 0, 0},
                      TParseFall{"int no number", "int/", 3, U, 0, 0, 0},
                      TParseFall{"int later", "5int", 3, U, 0, 0, 0},
                      TParseFall{"int highest", "int/32767", 3, G, 0, 0, 32767},
                      TParseFall{"int 32768", "int/32768", 3, U, 0, 0, 0},
                      TParseFall{"int 70000", "int/70000", 3, U, 0, 0, 0}),
    [](const auto& info) { return FallName(info.param.sName); });

// OhneNull differs from MitIntern in two ways: the int form is refused, and so is an address whose
// parts are all zero, with either level count.
TEST(TGrpAddrChangeParser, KnowsNoInternalFormAndRefusesZero)
{
    TScriptedDialogsGuard Dialogs;
    short m = 0, mi = 0, s = 0;
    for (const char* sText : {"0/0/0", "int/5"})
    {
        Dialogs->Expect(IDOK, "Fehler", "Ung\xFCltige Gruppenadresse");
        EXPECT_FALSE(TGrpAddrText::StringToGrpAddr(sText, 3, TGrpAddrText::EForm::OhneNull, m, mi, s)) << sText;
    }
    Dialogs->Expect(IDOK, "Fehler");
    EXPECT_FALSE(TGrpAddrText::StringToGrpAddr("0/0", 2, TGrpAddrText::EForm::OhneNull, m, mi, s));
    ASSERT_TRUE(TGrpAddrText::StringToGrpAddr("1/1000", 2, TGrpAddrText::EForm::OhneNull, m, mi, s));
    // The parts must add up to the same address word: 1000 = 3 * 256 + 232, so 2048 + 768 + 232 =
    // 3048.
    EXPECT_EQ(m * 2048 + mi * 256 + s, 3048);
}

struct TSuchFall
{
    const char* sName;
    const char* sText;
    int nStufen;
    const char* sErgebnis;
};
void PrintTo(const TSuchFall& f, std::ostream* os) { *os << f.sName << " '" << f.sText << "' in " << f.nStufen << " levels"; }

// Needs no dialog script, since the search form reports unusable input as an empty string.
class TGrpAddrSuche : public ::testing::TestWithParam<TSuchFall>
{
};

TEST_P(TGrpAddrSuche, GivesTheSearchForm)
{
    const TSuchFall& f = GetParam();
    EXPECT_EQ(TGrpAddrText::StringToSearchGrpAddr(f.sText, "/", f.nStufen), f.sErgebnis);
}

// The result is text, not numbers: separators become the given slash, while the leading zero of
// "01" stays. A lone "7" is taken as the sub number and gets a slash in front. Level counts other
// than two and three give an empty string here.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TGrpAddrSuche,
    ::testing::Values(TSuchFall{"three levels", "1.2 3", 3, "1/2/3"}, TSuchFall{"internal", "int 5", 3, "int/5"},
                      TSuchFall{"sub only", "7", 3, "/7"}, TSuchFall{"two levels", "1,200", 2, "1/200"},
                      TSuchFall{"two levels internal", "int-5", 2, "int/5"},
                      TSuchFall{"leading zero stays", "01/2/3", 3, "01/2/3"}, TSuchFall{"empty", "  ", 3, ""},
                      TSuchFall{"one level", "1/2/3", 1, ""}, TSuchFall{"four levels", "1/2/3", 4, ""}),
    [](const auto& info) { return FallName(info.param.sName); });

TEST(TGrpAddrKeys, SelectionTakesIntLettersTheChangeDialogDoesNot)
{
    // Besides digits and separators, the backspace must pass, or typed text could not be
    // corrected.
    for (char c : std::string("0123456789\b/ .,-"))
    {
        EXPECT_TRUE(TGrpAddrText::SelectionKeyAllowed(c)) << int(c);
        EXPECT_TRUE(TGrpAddrText::ChangeKeyAllowed(c)) << int(c);
    }
    for (char c : std::string("int"))
    {
        EXPECT_TRUE(TGrpAddrText::SelectionKeyAllowed(c));
        EXPECT_FALSE(TGrpAddrText::ChangeKeyAllowed(c));
    }
    for (char c : std::string("aI+\r\0", 5))
        EXPECT_FALSE(TGrpAddrText::SelectionKeyAllowed(c)) << int(c);
}

// 0x0A03 is 1 * 2048 + 2 * 256 + 3. Three levels print it as 1/2/3; two levels join the lower
// eleven bits, 2 * 256 + 3 = 515.
TEST(TGrpAddrPrint, ZeroIsEmptyElseThePrintedForm)
{
    EXPECT_EQ(TGrpAddrText::GrpAddrString(0x0A03, true), "1/2/3");
    EXPECT_EQ(TGrpAddrText::GrpAddrString(0x0A03, false), "1/515");
    EXPECT_EQ(TGrpAddrText::GrpAddrString(0, true), "");
}

} // namespace
