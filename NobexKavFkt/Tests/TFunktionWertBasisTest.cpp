// Tests of the value function base: range checks of the value texts per data type, the defaults of a
// type and of an EIS 6 format, the offset, gain and step-width setters, and the fit behind the x
// position.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KavDatenTypen.h"
#include "SysUtils.h"
#include "TFunktionWertBasis.h"
#include "TKavTestHost.h"
#include "TScriptedDialogsGTest.h"

using namespace NobexBasic;
using namespace NobexKavFkt;
using KavTestHost::TKavTestHost;

namespace {

// The base with the members that a derived class sets.
class TProbeWert : public TFunktionWertBasis
{
public:
    using TFunktionWertBasis::TFunktionWertBasis;
    // No test here looks at help indexes, so the offset is simply 0.
    int GetQuickHelpIndexOffset() const override { return 0; }
    int GetTyp() const override { return ncKavFktWert; }
    int ListStyle() const override { return 1; }
    int GetIcon() const override { return 0; }
    bool AllowChild(int) const override { return false; }
    bool GlobalParameterEnabled() const override { return false; }
    void SetDefaultFunctionValues() override {}

    // Writes the conversion members directly, without checks and without recalculating limits or
    // digits. Tests can thus combine any type, format, offset and gain, even a type that the class
    // does not know.
    void Format(TEnumEISTyp eTyp, TEnumEis6AnzeigeFormat eFormat = ef0bis100Prozent, double dOffset = 0.0,
                double dGain = 1.0)
    {
        m_eEisTyp = eTyp;
        m_eEis6AnzeigeFormat = eFormat;
        m_dOffset = dOffset;
        m_dVerstaerkung = dGain;
    }
    // Digits before and after the decimal point, from which the check of the x position gets the
    // width of the number.
    void Stellen(int nVor, int nNach)
    {
        m_nVorkommastellen = nVor;
        m_nNachkommastellen = nNach;
    }
    void SetX(int nX) { m_nXPositionDesWertes = nX; }
    void SetKnopf(TEnumFktDrueckenDesDrehknopfes e) { m_eFktDrueckenDesDrehknopfes = e; }
    // Stores the two limits as they are, past the check that the minimum does not exceed the
    // maximum.
    void SetGrenzen(const char* pszMin, const char* pszMax)
    {
        m_sMinWert = pszMin;
        m_sMaxWert = pszMax;
    }
    using TFunktionWertBasis::DoubleToParams;
    using TFunktionWertBasis::ParamsToDouble;
};

class TFunktionWertBasisTest : public ::testing::Test
{
protected:
    // DecimalSeparator is a global that number parsing and formatting use. The initialiser saves
    // it before the body forces the point, so the expected texts do not depend on the machine; the
    // destructor puts it back for later tests.
    TFunktionWertBasisTest() : m_cSeparator(DecimalSeparator) { DecimalSeparator = '.'; }
    ~TFunktionWertBasisTest() override { DecimalSeparator = m_cSeparator; }

    // Wert is declared last of the three because it needs the host's window; it is also destroyed
    // first. It is a plain member, so it must never be handed to Host.Uebernehme, which would
    // delete it as well.
    TScriptedDialogsGuard Dialogs;
    TKavTestHost Host;
    TProbeWert Wert{Host.Host(), 7, 3, "Wert", 0};

private:
    char m_cSeparator;
};

// --- Range check of a value text --------------------------------------------------------------------

struct TWertFall
{
    const char* pszName;
    T_DB_EnumFunktionWert::TEnumEISTyp eTyp;
    // Not used for EIS 6, where the test puts in the percent gain itself.
    double dGain;
    const char* pszText;
    const char* pszFehler;  // UTF-8; empty when the text is accepted
};

class TFunktionWertBasisBereichTest : public TFunktionWertBasisTest, public ::testing::WithParamInterface<TWertFall>
{
};

// The displayed value is raw value times gain plus offset. A text is converted back that way and
// compared with the raw limits, while the message names the displayed ones.
TEST_P(TFunktionWertBasisBereichTest, ChecksTheTextAgainstTheRawRangeOfTheType)
{
    const TWertFall& Fall = GetParam();
    // With 100/255 the raw maximum 255 is displayed as 100, which gives the range 0..100 in the
    // messages.
    Wert.Format(Fall.eTyp, T_DB_EnumFunktionWert::ef0bis100Prozent, 0.0,
                Fall.eTyp == T_DB_EnumFunktionWert::eisEis6 ? 100.0 / 255.0 : Fall.dGain);
    AnsiString sError;
    // The last argument is false, so a refused text is not replaced by a bound and the old value
    // can be checked below.
    const bool bOk = Wert.CheckAndSetWert(Fall.pszText, T_DB_EnumFunktionWert::ewWert, false, sError, false);
    // An empty expected message stands for acceptance, so one field holds both the result and the
    // text.
    EXPECT_EQ(bOk, *Fall.pszFehler == 0);
    EXPECT_EQ(AnsiToUtf8(sError), Fall.pszFehler);
    // Accepted texts are stored as typed; refused ones change nothing.
    EXPECT_EQ(Wert.GetWert(), bOk ? AnsiString(Fall.pszText) : AnsiString("0"));
}

// With gain 0.5 the text 2147483647 becomes raw 4294967294, within the unsigned 32-bit range. The
// text 2147483647.5 would be raw 4294967295, also within range, but is refused because these types
// take whole numbers only. With gain 2 the text -1 becomes raw -0.5, which is cut to 0. EIS 5 is
// tested at its limit and one hundredth above it.
INSTANTIATE_TEST_SUITE_P(
    Typen, TFunktionWertBasisBereichTest,
    ::testing::Values(
        TWertFall{"Eis5AtMaximum", T_DB_EnumFunktionWert::eisEis5, 1.0, "670760.96", ""},
        TWertFall{"Eis5AboveMaximum", T_DB_EnumFunktionWert::eisEis5, 1.0, "670760.97",
                  "Wert ist zu groß.\nGültiger Wertebereich: -671088.64..670760.96"},
        TWertFall{"Eis5NoNumber", T_DB_EnumFunktionWert::eisEis5, 1.0, "abc",
                  "'abc' is not a valid floating point value"},
        TWertFall{"Eis9BelowMinimum", T_DB_EnumFunktionWert::eisEis9, 1.0, "-214748364.9",
                  "Wert ist zu klein.\nGültiger Wertebereich: -214748364.8..214748364.7"},
        TWertFall{"Eis6PercentWhole", T_DB_EnumFunktionWert::eisEis6, 1.0, "50", ""},
        TWertFall{"Eis6PercentMaximumKeepsItsRawValue", T_DB_EnumFunktionWert::eisEis6, 1.0, "100", ""},
        TWertFall{"Eis6PercentWithDecimals", T_DB_EnumFunktionWert::eisEis6, 1.0, "50.5",
                  "'50.5' is not a valid integer value"},
        TWertFall{"Eis10UnsignedBelowZero", T_DB_EnumFunktionWert::eisEis10Unsigned, 1.0, "-1",
                  "Wert ist zu klein.\nGültiger Wertebereich: 0..65535"},
        TWertFall{"Eis10UnsignedMaximum", T_DB_EnumFunktionWert::eisEis10Unsigned, 1.0, "65535", ""},
        // Whole numbers beyond 64 bits are too large or too small, not "no valid integer".
        TWertFall{"Eis10UnsignedBeyond64Bits", T_DB_EnumFunktionWert::eisEis10Unsigned, 1.0, "99999999999999999999",
                  "Wert ist zu groß.\nGültiger Wertebereich: 0..65535"},
        TWertFall{"Eis14SignedBelow64Bits", T_DB_EnumFunktionWert::eisEis14Signed, 1.0, "-99999999999999999999",
                  "Wert ist zu klein.\nGültiger Wertebereich: -128..127"},
        TWertFall{"Eis6PercentBeyond64Bits", T_DB_EnumFunktionWert::eisEis6, 1.0, "99999999999999999999",
                  "Wert ist zu groß.\nGültiger Wertebereich: 0..100"},
        TWertFall{"Eis10UnsignedAboveMaximum", T_DB_EnumFunktionWert::eisEis10Unsigned, 1.0, "65536",
                  "Wert ist zu groß.\nGültiger Wertebereich: 0..65535"},
        TWertFall{"Eis11UnsignedHalfGainFraction", T_DB_EnumFunktionWert::eisEis11Unsigned, 0.5, "2147483647.5",
                  "'2147483647.5' is not a valid integer value"},
        TWertFall{"Eis11UnsignedHalfGainInRange", T_DB_EnumFunktionWert::eisEis11Unsigned, 0.5, "2147483647", ""},
        // Raw -0.5 is truncated toward zero, so it is still in range.
        TWertFall{"Eis10UnsignedTruncatedToZero", T_DB_EnumFunktionWert::eisEis10Unsigned, 2.0, "-1", ""},
        TWertFall{"Eis14SignedBelowMinimum", T_DB_EnumFunktionWert::eisEis14Signed, 1.0, "-129",
                  "Wert ist zu klein.\nGültiger Wertebereich: -128..127"},
        TWertFall{"UnknownType", static_cast<T_DB_EnumFunktionWert::TEnumEISTyp>(5), 1.0, "1", "Unbekannter Fehler"}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TFunktionWertBasisTest, RangeTextsFollowTheDecimalSeparatorOfTheLocale)
{
    // Overrides the point that the fixture set; its destructor restores the saved separator. The
    // comma must work for parsing the text as well as in the limits of the message.
    DecimalSeparator = ',';
    Wert.Format(T_DB_EnumFunktionWert::eisEis5);
    AnsiString sError;
    EXPECT_FALSE(Wert.CheckAndSetWert("670760,97", T_DB_EnumFunktionWert::ewWert, false, sError, false));
    EXPECT_EQ(AnsiToUtf8(sError), "Wert ist zu groß.\nGültiger Wertebereich: -671088,64..670760,96");
}

// A refused text goes on the nearest displayed bound of the kind when asked to restore.
TEST_F(TFunktionWertBasisTest, RestoreSetsTheBoundOfTheKind)
{
    // Raw 0..255 with offset 10 and gain 1 is displayed as 10..265, the two bounds expected
    // throughout this test.
    Wert.Format(T_DB_EnumFunktionWert::eisEis14Unsigned, T_DB_EnumFunktionWert::ef0bis255, 10.0, 1.0);
    AnsiString sError;
    // 300 is above 265, so the upper bound is stored; 5 in the next call is below 10 and gives the
    // lower one.
    EXPECT_FALSE(Wert.CheckAndSetWert("300", T_DB_EnumFunktionWert::ewWert, false, sError, true));
    EXPECT_EQ(Wert.GetWert(), "265");
    EXPECT_FALSE(Wert.CheckAndSetWert("5", T_DB_EnumFunktionWert::ewWert, false, sError, true));
    EXPECT_EQ(Wert.GetWert(), "10");
    // A text that is no number has no nearest bound; the value then goes to the maximum. It was 10
    // before, so the change is visible.
    EXPECT_FALSE(Wert.CheckAndSetWert("x", T_DB_EnumFunktionWert::ewWert, false, sError, true));
    EXPECT_EQ(Wert.GetWert(), "265");
    // The maximum always returns to the displayed maximum, the minimum to the displayed minimum.
    EXPECT_FALSE(Wert.CheckAndSetWert("5", T_DB_EnumFunktionWert::ewMaxWert, false, sError, true));
    EXPECT_EQ(Wert.GetMaxWert(), "265");
    // 300 is too large, yet the minimum goes to 10 and not to the bound next to the text.
    EXPECT_FALSE(Wert.CheckAndSetWert("300", T_DB_EnumFunktionWert::ewMinWert, false, sError, true));
    EXPECT_EQ(Wert.GetMinWert(), "10");
    // Kinds 1 and 2 are checked only.
    EXPECT_TRUE(Wert.CheckAndSetWert("20", static_cast<T_DB_EnumFunktionWert::TEnumWertArt>(1), false, sError, true));
    EXPECT_EQ(Wert.GetWert(), "265");
}

TEST_F(TFunktionWertBasisTest, MinimumAboveMaximumIsRefusedAndShown)
{
    Wert.Format(T_DB_EnumFunktionWert::eisEis5);
    // Both limits lie well inside the EIS 5 range, so the refusals below come only from comparing
    // minimum and maximum.
    Wert.SetGrenzen("20", "100");
    AnsiString sError;
    // One answer is enough for two refusals, because only the first call asks for the box with its
    // third argument.
    Dialogs->Expect(IDOK, "Fehler", Ansi("Der Minimalwert überschreitet den Maximalwert !"));
    // A maximum of 10 would lie below the minimum 20. The old maximum stays although restoring is
    // requested: the bounds replace texts outside the type's range, not limits that cross.
    EXPECT_FALSE(Wert.CheckAndSetWert("10", T_DB_EnumFunktionWert::ewMaxWert, true, sError, true));
    EXPECT_EQ(Wert.GetMaxWert(), "100");
    EXPECT_EQ(AnsiToUtf8(sError), "Der Minimalwert überschreitet den Maximalwert !");
    // The same from the other side: 101 exceeds the maximum 100. The third argument is false, so
    // the refusal is silent.
    EXPECT_FALSE(Wert.CheckAndSetWert("101", T_DB_EnumFunktionWert::ewMinWert, false, sError, true));
    EXPECT_EQ(Wert.GetMinWert(), "20");
    // Texts are stored as entered, not reformatted.
    EXPECT_TRUE(Wert.CheckAndSetWert("020.50", T_DB_EnumFunktionWert::ewMinWert, false, sError, true));
    EXPECT_EQ(Wert.GetMinWert(), "020.50");
    const auto lstBoxen = Dialogs->Shown();
    // A single box for both refusals confirms that the silent call opened none.
    ASSERT_EQ(lstBoxen.size(), 1u);
    // All flags are compared, not just the icon bits: this box has an OK button and no icon.
    EXPECT_EQ(lstBoxen[0].nFlags, static_cast<UINT>(MB_OK));
}

// --- Defaults of a type and of an EIS 6 format ----------------------------------------------------

struct TInitFall
{
    // Number of the EIS type, cast to the enum in the test.
    int nTyp;
    int nVorkomma;
    int nNachkomma;
};

class TFunktionWertBasisInitTest : public TFunktionWertBasisTest, public ::testing::WithParamInterface<TInitFall>
{
};

TEST_P(TFunktionWertBasisInitTest, SetsDigitsAndDecimalsOfTheType)
{
    // Offset 3 and gain 2 are not what Init leaves behind, so the check of the offset shows a real
    // reset.
    Wert.Format(T_DB_EnumFunktionWert::eisEis5, T_DB_EnumFunktionWert::ef0bis255, 3.0, 2.0);
    AnsiString sError;
    // Stores a value other than the default; the check for 0 at the end would otherwise pass
    // without Init doing anything.
    Wert.CheckAndSetWert("7", T_DB_EnumFunktionWert::ewWert, false, sError, false);
    ASSERT_TRUE(Wert.Init(static_cast<T_DB_EnumFunktionWert::TEnumEISTyp>(GetParam().nTyp)));
    EXPECT_EQ(Wert.GetVorkommastellen(), GetParam().nVorkomma);
    EXPECT_EQ(Wert.GetNachkommastellen(), GetParam().nNachkomma);
    EXPECT_EQ(Wert.GetOffset(), 0.0);
    EXPECT_EQ(Wert.GetSchrittweite(), 1.0);
    EXPECT_EQ(Wert.GetWert(), "0");
}

// The cases have no text of their own, so the name is made from the type number, for example
// Typ13.
INSTANTIATE_TEST_SUITE_P(Typen, TFunktionWertBasisInitTest,
                         ::testing::Values(TInitFall{2, 3, 1}, TInitFall{3, 3, 0}, TInitFall{4, 3, 1}, TInitFall{6, 5, 0},
                                           TInitFall{7, 5, 0}, TInitFall{9, 10, 0}, TInitFall{10, 9, 0},
                                           TInitFall{13, 3, 0}, TInitFall{14, 3, 0}),
                         [](const auto& info) { return "Typ" + std::to_string(info.param.nTyp); });

TEST_F(TFunktionWertBasisTest, InitOfAnUnknownTypeChangesNothing)
{
    // Digits, gain and position get unusual values first, so that any default written by Init
    // would show.
    Wert.Stellen(7, 2);
    Wert.Format(T_DB_EnumFunktionWert::eisEis5, T_DB_EnumFunktionWert::ef0bis255, 4.0, 3.0);
    Wert.SetX(20);
    // 5 is a number that Init does not know; it must answer false before it touches a member.
    EXPECT_FALSE(Wert.Init(static_cast<T_DB_EnumFunktionWert::TEnumEISTyp>(5)));
    EXPECT_EQ(Wert.GetVorkommastellen(), 7);
    EXPECT_EQ(Wert.GetVerstaerkung(), 3.0);
    EXPECT_EQ(Wert.GetXPositionDesWertes(), 20);
}

struct TFormatFall
{
    const char* pszName;
    // Number of the display format, cast to the enum in the test.
    int nFormat;
    // Displayed maximum divided by the raw maximum 255.
    double dGain;
    const char* pszMax;
};

class TFunktionWertBasisFormatTest : public TFunktionWertBasisTest, public ::testing::WithParamInterface<TFormatFall>
{
};

TEST_P(TFunktionWertBasisFormatTest, SetsGainAndTheDisplayedRange)
{
    // The requested format is already set, with offset 5 and gain 1. The call must therefore set
    // offset, gain and limits even when the format itself does not change.
    Wert.Format(T_DB_EnumFunktionWert::eisEis6, static_cast<T_DB_EnumFunktionWert::TEnumEis6AnzeigeFormat>(GetParam().nFormat),
                5.0, 1.0);
    // The knob starts with editing, so the test can see which format takes it away.
    Wert.SetKnopf(T_DB_EnumFunktionBasisKav::efdEditieren);
    EXPECT_TRUE(Wert.ModifyEis6AnzeigeFormat(static_cast<T_DB_EnumFunktionWert::TEnumEis6AnzeigeFormat>(GetParam().nFormat)));
    EXPECT_EQ(Wert.GetOffset(), 0.0);
    // The gain is a quotient, so it is compared with a tolerance of a few units in the last place;
    // the offset is set to exactly 0.
    EXPECT_DOUBLE_EQ(Wert.GetVerstaerkung(), GetParam().dGain);
    EXPECT_EQ(Wert.GetMinWert(), "0");
    EXPECT_EQ(Wert.GetMaxWert(), GetParam().pszMax);
    // Only the bit-oriented format takes the editing off the knob.
    EXPECT_EQ(Wert.GetDrehknopfFunktion(), GetParam().nFormat == 4 ? T_DB_EnumFunktionBasisKav::efdKeineFunktion
                                                                    : T_DB_EnumFunktionBasisKav::efdEditieren);
}

// Degrees: 255 * 360/255 gives the maximum 360. Formats 0 and 4 show the raw value with gain 1 and
// share the maximum 255; they differ in what happens to the knob.
INSTANTIATE_TEST_SUITE_P(Formate, TFunktionWertBasisFormatTest,
                         ::testing::Values(TFormatFall{"Bis255", 0, 1.0, "255"},
                                           TFormatFall{"Prozent", 1, 100.0 / 255.0, "100"},
                                           TFormatFall{"Grad", 2, 360.0 / 255.0, "360"},
                                           TFormatFall{"Bitorientiert", 4, 1.0, "255"}),
                         [](const auto& info) { return std::string(info.param.pszName); });

// --- Offset, gain, step width -----------------------------------------------------------------------

TEST_F(TFunktionWertBasisTest, GainZeroAndTextsThatAreNoNumberAreRefused)
{
    // One answer for each of the four refusals, queued in the order of the calls below.
    Dialogs->Expect(IDOK, "Fehler", Ansi("Die Verstärkung darf nicht 0 sein!"));
    Dialogs->Expect(IDOK, "Fehler", Ansi("Die Verstärkung darf nicht 0 sein!"));
    Dialogs->Expect(IDOK, "Fehler", "'abc' is not a valid floating point value");
    Dialogs->Expect(IDOK, "Fehler", "'x' is not a valid floating point value");
    EXPECT_FALSE(Wert.CheckAndSetGain("0"));
    // The number is checked, not the text, so other spellings of zero are refused too.
    EXPECT_FALSE(Wert.CheckAndSetGain("0.0"));
    EXPECT_FALSE(Wert.CheckAndSetGain("abc"));
    // Still the initial gain after three refusals.
    EXPECT_EQ(Wert.GetVerstaerkung(), 1.0);
    EXPECT_FALSE(Wert.CheckAndSetOffset("x"));
    EXPECT_EQ(Wert.GetOffset(), 0.0);
    // Only zero is excluded; a negative gain is valid and turns the displayed scale around.
    EXPECT_TRUE(Wert.CheckAndSetGain("-2.5"));
    EXPECT_EQ(Wert.GetVerstaerkung(), -2.5);
    // Exponent notation is accepted: 1E3 is stored as 1000.
    EXPECT_TRUE(Wert.CheckAndSetOffset("1E3"));
    EXPECT_EQ(Wert.GetOffset(), 1000.0);
}

// The step width takes any number but 0: a negative width steps the value downwards, a width of 0
// would leave it unchangeable on the panel.
struct TSchrittFall
{
    const char* pszName;
    const char* pszText;
    double dGespeichert;    // the width afterwards (1.0 stays when refused)
    const char* pszFehler;  // UTF-8; empty when the text is accepted
};

class TFunktionWertBasisSchrittTest : public TFunktionWertBasisTest, public ::testing::WithParamInterface<TSchrittFall>
{
};

TEST_P(TFunktionWertBasisSchrittTest, TakesEveryNumberButZero)
{
    const TSchrittFall& Fall = GetParam();
    // A box is scripted only for a text that is to be refused; accepted texts need no answer.
    if (*Fall.pszFehler)
        Dialogs->Expect(IDOK, "Fehler", Ansi(Fall.pszFehler));
    EXPECT_EQ(Wert.CheckAndSetSchrittweite(Fall.pszText), *Fall.pszFehler == 0);
    // Compared exactly, so a text such as -0.001 must parse to the same double as the literal in
    // the table.
    EXPECT_EQ(Wert.GetSchrittweite(), Fall.dGespeichert);
}

// The text -0 gives a negative zero, which compares equal to 0 and is refused like the other
// zeros. Very small and very large widths pass, so there is no limit besides zero.
INSTANTIATE_TEST_SUITE_P(
    Breiten, TFunktionWertBasisSchrittTest,
    ::testing::Values(TSchrittFall{"Half", "0.5", 0.5, ""}, TSchrittFall{"MinusOne", "-1", -1.0, ""},
                      TSchrittFall{"MinusSmall", "-0.001", -0.001, ""}, TSchrittFall{"Large", "1E6", 1e6, ""},
                      TSchrittFall{"Zero", "0", 1.0, "Die Schrittweite darf nicht 0 sein!"},
                      TSchrittFall{"ZeroWithDecimals", "0.0", 1.0, "Die Schrittweite darf nicht 0 sein!"},
                      TSchrittFall{"NegativeZero", "-0", 1.0, "Die Schrittweite darf nicht 0 sein!"},
                      TSchrittFall{"NoNumber", "abc", 1.0, "'abc' is not a valid floating point value"}),
    [](const auto& info) { return std::string(info.param.pszName); });

// The number must end within 22 columns; when it does not, the position moves left until it does.
TEST_F(TFunktionWertBasisTest, PositionMovesLeftUntilTheNumberFits)
{
    Wert.SetX(18);
    // 3 digits, the point and 1 decimal: 18 + 5 = 23 is one too many, 17 + 5 = 22 fits.
    Wert.Stellen(3, 1); // width 5
    EXPECT_FALSE(Wert.CheckXPosition(18));
    EXPECT_TRUE(Wert.CheckAndSetXPosition());
    EXPECT_EQ(Wert.GetXPositionDesWertes(), 17);

    Wert.SetX(18);
    // Without decimals the point takes no column either: 18 + 3 = 21 fits and the position stays.
    Wert.Stellen(3, 0); // width 3, no decimal point
    EXPECT_TRUE(Wert.CheckAndSetXPosition());
    EXPECT_EQ(Wert.GetXPositionDesWertes(), 18);

    // 30 digits exceed the 22 columns even at position 0. The call answers false and leaves the
    // position at 0, not at its old value.
    Wert.Stellen(30, 0);
    EXPECT_FALSE(Wert.CheckAndSetXPosition());
    EXPECT_EQ(Wert.GetXPositionDesWertes(), 0);
}

TEST_F(TFunktionWertBasisTest, RangeOfAnUnknownTypeLeavesTheTexts)
{
    // Placeholders that are no numbers, so any limit written by GetMinMax would be noticed.
    AnsiString sMin = "a";
    AnsiString sMax = "b";
    AnsiString sError;
    Wert.Format(static_cast<T_DB_EnumFunktionWert::TEnumEISTyp>(11));
    // Answers true even though there is no range for this type, so callers cannot take true as a
    // sign that the texts were filled.
    EXPECT_TRUE(Wert.GetMinMax(sMin, sMax, false, sError));
    EXPECT_EQ(sMin, "a");
    // The signed 32-bit limits times gain 0.5: -2147483648 gives -1073741824 and 2147483647 gives
    // 1073741823.5. The decimals appear only where the result has them.
    Wert.Format(T_DB_EnumFunktionWert::eisEis11Signed, T_DB_EnumFunktionWert::ef0bis255, 0.0, 0.5);
    EXPECT_TRUE(Wert.GetMinMax(sMin, sMax, false, sError));
    EXPECT_EQ(sMin, "-1073741824");
    EXPECT_EQ(sMax, "1073741823.5");
}

TEST_F(TFunktionWertBasisTest, ConversionSnapshotAndDoubleHalves)
{
    TFunktionWertBasis::RecFunctionWertData Daten;
    // Without a target there is nothing to fill; the answer is false.
    EXPECT_FALSE(Wert.FillWertData(nullptr));
    // Each value differs from the defaults of Format, so a field that FillWertData left out would
    // be noticed.
    Wert.Format(T_DB_EnumFunktionWert::eisEis6, T_DB_EnumFunktionWert::ef0bis360Grad, 1.5, 2.0);
    ASSERT_TRUE(Wert.FillWertData(&Daten));
    EXPECT_EQ(Daten.bFlag1, 0);
    EXPECT_EQ(Daten.eEisTyp, T_DB_EnumFunktionWert::eisEis6);
    EXPECT_EQ(Daten.eEis6AnzeigeFormat, T_DB_EnumFunktionWert::ef0bis360Grad);
    EXPECT_EQ(Daten.dOffset, 1.5);
    EXPECT_EQ(Daten.dVerstaerkung, 2.0);
    // The base refuses to take data over, even a snapshot that it has just filled itself.
    EXPECT_FALSE(Wert.SetWertData(&Daten));

    // Both halves start with -1, so the low half 0 has to be written by the call.
    int nLow = -1;
    int nHigh = -1;
    // As an IEEE 754 double 1.0 is 3FF00000 00000000 in hexadecimal: the low half is 0 and the
    // high half 0x3FF00000 = 1072693248.
    TProbeWert::DoubleToParams(1.0, nLow, nHigh);
    EXPECT_EQ(nLow, 0);
    EXPECT_EQ(nHigh, 1072693248);
    // The halves are signed ints. When they are joined, the sign of the low half must not spill
    // into the high one, and the exact comparison below would show a single wrong bit.
    TProbeWert::DoubleToParams(-671088.64, nLow, nHigh); // both halves use all 32 bits
    EXPECT_EQ(TProbeWert::ParamsToDouble(nLow, nHigh), -671088.64);
}

} // namespace
