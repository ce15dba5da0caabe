// Bit-field writers, block filler and the error convention of the compiler.
#include "CompilerFehler.h"
#include "TAssembler.h"
#include "TFunktionen.h"
#include "TScriptedDialogsGTest.h"

#include <gtest/gtest.h>

namespace {

using KavCompiler::TFunktionen;

// One case for the bit-field writer: bZiel is the byte before the call, bErwartet the byte after
// it, so bits outside the field are checked as well.
struct RecBitfeld
{
    const char* sName;
    std::uint8_t bZiel;
    int nBreite;
    int nPosition;
    std::uint32_t Wert;
    std::uint8_t bErwartet;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const RecBitfeld& r, std::ostream* os)
{
    *os << r.sName;
}

class TBitfeldTest : public ::testing::TestWithParam<RecBitfeld>
{
};

TEST_P(TBitfeldTest, Byte)
{
    const RecBitfeld& r = GetParam();
    std::uint8_t b = r.bZiel;
    TFunktionen::SetBitfeld(b, r.nBreite, r.nPosition, r.Wert);
    EXPECT_EQ(b, r.bErwartet);
}

// The value is cut to the field's width: 0x12 in four bits at position 0 of 0xFF leaves 2, giving
// 0xF2. Width 0 and a position past bit 7 change nothing, width 9 acts like 8, and a field that
// runs over the top keeps what fits: four bits at position 6 set just bits 6 and 7, 0xC0.
INSTANTIATE_TEST_SUITE_P(Faelle, TBitfeldTest,
                         ::testing::Values(RecBitfeld{"Breite4Pos0Wert12", 0xFF, 4, 0, 0x12, 0xF2},
                                           RecBitfeld{"Breite1Pos3Wert0", 0xFF, 1, 3, 0, 0xF7},
                                           RecBitfeld{"Breite0", 0xA5, 0, 2, 0xFF, 0xA5},
                                           RecBitfeld{"PositionAusserhalb", 0xA5, 2, 8, 3, 0xA5},
                                           RecBitfeld{"Breite9WieAcht", 0x00, 9, 0, 0x1FF, 0xFF},
                                           RecBitfeld{"TeilweiseHinaus", 0x00, 4, 6, 0xF, 0xC0}),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST(TBitfeldWortTest, SechzehnBit)
{
    // The word is carried from step to step: twelve bits of 0x301 keep the top F, four bits at 12
    // then replace it with 2, and position 16 is already outside the word, so 0x2301 stays.
    std::uint16_t w = 0xFFFF;
    TFunktionen::SetBitfeld(w, 12, 0, 0x301);
    EXPECT_EQ(w, 0xF301);
    TFunktionen::SetBitfeld(w, 4, 12, 0x2);
    EXPECT_EQ(w, 0x2301);
    TFunktionen::SetBitfeld(w, 3, 16, 7);
    EXPECT_EQ(w, 0x2301);
}

TEST(TBlockAuffuellenTest, FuelltBisZurKlassengroesse)
{
    TAssembler Asm("Test");
    // Both bounds belong to the class, so 0x100 to 0x13F is 64 bytes; after the 40 written below,
    // the filler has to add 24.
    TAsmKlasse* pKlasse = Asm.NewKlasse("K", 1, 0x100, 0x13F, TAsmKlasse::akDaten);
    TAsmBlock* pBlock = Asm.NewBlock("K", pKlasse, false);
    for (int i = 0; i < 40; ++i)
        pBlock->AddData(std::uint8_t(i));
    TFunktionen::BlockAuffuellen(pBlock, 0xFF);
    ASSERT_EQ(pBlock->Laenge(), 64u);
    EXPECT_EQ(pBlock->Daten()[39], 39);
    EXPECT_EQ(pBlock->Daten()[40], 0xFF);
    EXPECT_EQ(pBlock->Daten()[63], 0xFF);
    TFunktionen::BlockAuffuellen(pBlock, 0x00); // full: nothing more
    EXPECT_EQ(pBlock->Laenge(), 64u);
}

class TCompilerFehlerTest : public TScriptedDialogsTest
{
};

TEST_F(TCompilerFehlerTest, BoxDannAusnahmeMitDemselbenText)
{
    Dialogs->Expect(IDOK, "TCompiler::AsmUserErstellen()-Error", "Zu viele Tastsensormodule");
    // The offset counts source lines down to the CompilerFehler call, so a line put in between or
    // taken out makes the expected text wrong.
    const int nZeile = __LINE__ + 3;
    try
    {
        KavCompiler::CompilerFehler("TCompiler::AsmUserErstellen()", "Zu viele Tastsensormodule");
        FAIL() << "keine Ausnahme";
    }
    catch (const Exception&)
    {
        // This handler stands first on purpose: if E_ErrorStr were derived from Exception, it
        // would land here and fail the test.
        FAIL() << "E_ErrorStr darf kein Exception sein";
    }
    catch (const KavCompiler::E_ErrorStr& e)
    {
        // The file and line in the text are those of the caller, not of the place that throws.
        const std::string sErwartet = std::string("Zu viele Tastsensormodule\nFile: ") + __FILE__ + "\nLine: " +
                                      std::to_string(nZeile) + "\n";
        EXPECT_EQ(e.Text.str(), sErwartet);
        const auto Shown = Dialogs->Shown();
        ASSERT_EQ(Shown.size(), 1u);
        EXPECT_EQ(Shown[0].sText.str(), sErwartet);
        EXPECT_EQ(Shown[0].sCaption.str(), "TCompiler::AsmUserErstellen()-Error");
        EXPECT_EQ(Shown[0].nFlags, 0x10010u);
    }
}

// A builder's box names its unit as the maker's sources have it; the driver's boxes give the path.
TEST_F(TCompilerFehlerTest, QuelleNachDerKlasseDerCaption)
{
    // Tasten and Wippen classes swap the leading T for "Cm", the other builder classes just lose
    // it, and a caption without "()" is handled alike. TCompiler and a caption that names no class
    // fall back to the path of the calling file.
    const std::pair<const char*, std::string> aFaelle[] = {
        {"TTastenFunktionDimmen::Erstellen()", "CmTastenFunktionDimmen"},
        {"TWippenFunktionKeine::Erstellen()", "CmWippenFunktionKeine"},
        {"TTastenFunktionen::TastenFunktionEinlesen()", "CmTastenFunktionen"},
        {"TTastenFunktionBasis::Erstellen()", "CmTastenFunktionBasis"},
        {"TDbWippeStatus::Einlesen()", "DbWippeStatus"},
        {"TDbKavModul::MakeChildList()", "DbKavModul"},
        {"TVkEingangsparameter::ErstellenVkEingang()", "VkEingangsparameter"},
        {"TParameterRegler::Erstellen", "ParameterRegler"},
        {"TCompiler::AsmUserErstellen()", __FILE__},
        {"User Firmware einlesen", __FILE__}};
    for (const auto& [sWo, sQuelle] : aFaelle)
    {
        // The expected text stops before the line number; the full text is compared on the
        // exception.
        Dialogs->Expect(IDOK, AnsiString(sWo) + "-Error", AnsiString("Befund\nFile: " + sQuelle + "\nLine: "));
        // Without this flag a call that returns normally would skip the check in the handler and
        // pass unnoticed.
        bool bGeworfen = false;
        // Has the same fixed distance to the call as in the test above.
        const int nZeile = __LINE__ + 3;
        try
        {
            KavCompiler::CompilerFehler(sWo, "Befund");
        }
        catch (const KavCompiler::E_ErrorStr& e)
        {
            bGeworfen = true;
            EXPECT_EQ(e.Text.str(), "Befund\nFile: " + sQuelle + "\nLine: " + std::to_string(nZeile) + "\n") << sWo;
        }
        EXPECT_TRUE(bGeworfen) << sWo;
    }
    EXPECT_EQ(Dialogs->Shown().size(), std::size(aFaelle));
}

TEST_F(TCompilerFehlerTest, OhneBoxNurAusnahme)
{
    EXPECT_THROW(KavCompiler::CompilerFehlerOhneBox("x"), KavCompiler::E_ErrorStr);
    EXPECT_TRUE(Dialogs->Shown().empty());
}

} // namespace
