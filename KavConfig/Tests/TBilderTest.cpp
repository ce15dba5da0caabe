// Pictures of the panel display: hex text and bytes in both directions, look-ups, the graphic and the
// picture dialog through its script.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "TFDlgImage.h"
#include "TGraphic.h"

namespace {

using namespace KavConfigTest;
using KavConfig::TDeviceInstanzKav;

std::vector<std::uint8_t> Bytes(TMemoryStream& s)
{
    const auto* p = static_cast<const std::uint8_t*>(static_cast<const TMemoryStream&>(s).Memory());
    return std::vector<std::uint8_t>(p, p + s.Size());
}

struct THexFall
{
    const char* pszName;
    const char* pszText;
    std::vector<std::uint8_t> aBytes;  // the bytes in the stream afterwards
    const char* pszFehler;             // the message shown, or null
};

void PrintTo(const THexFall& f, std::ostream* os)
{
    *os << '"' << f.pszText << "\" ->";
    for (auto b : f.aBytes)
        *os << ' ' << std::hex << static_cast<int>(b);
}

class THexTextTest : public TScriptedDialogsTest, public ::testing::WithParamInterface<THexFall>
{
};

TEST_P(THexTextTest, TextToBytes)
{
    const THexFall& f = GetParam();
    if (f.pszFehler != nullptr)
        Dialogs->Expect(IDOK, AnsiString(), f.pszFehler);
    TMemoryStream Stream;
    Fuelle(Stream, "alt");
    EXPECT_EQ(TDeviceInstanzKav::KonvertImageStringToStream(AnsiString(f.pszText), &Stream), f.pszFehler == nullptr);
    EXPECT_EQ(Bytes(Stream), f.aBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Bilder, THexTextTest,
    ::testing::Values(THexFall{"GemischteSchreibung", "0aFf10", {0x0A, 0xFF, 0x10}, nullptr},
                      THexFall{"UngeradeLaenge", "ABC", {0xAB}, nullptr}, THexFall{"Leer", "", {}, nullptr},
                      THexFall{"HighNibble", "G1", {}, "HighNibble nicht gefunden"},
                      THexFall{"LowNibble", "1G", {}, "LowNibble nicht gefunden"},
                      THexFall{"FehlerNachGutemPaar", "7fxz", {0x7F}, "HighNibble nicht gefunden"}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(TBilderText, BytesToUpperCaseText)
{
    TMemoryStream Stream;
    const std::uint8_t a[] = {0x0A, 0xFF, 0x10};
    Stream.Write(a, 3);
    AnsiString sText = "alt";
    EXPECT_TRUE(TDeviceInstanzKav::KonvertImageStringToStream(&Stream, sText));
    EXPECT_EQ(sText, AnsiString("0AFF10"));
    TMemoryStream Leer;
    EXPECT_TRUE(TDeviceInstanzKav::KonvertImageStringToStream(&Leer, sText));
    EXPECT_TRUE(sText.IsEmpty());
}

class TBilderTest : public TInstanzTest
{
protected:
    void SetUp() override
    {
        TInstanzTest::SetUp();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
        NeuesBild("Logo", "0102");
        NeuesBild("Start", "FFEE");
    }
    void NeuesBild(const char* pszName, const char* pszHex)
    {
        auto p = std::make_unique<TMemoryStream>();
        ASSERT_TRUE(TDeviceInstanzKav::KonvertImageStringToStream(AnsiString(pszHex), p.get()));
        pInstanz->GetImagesMap()[pszName] = std::move(p);
    }
};

TEST_F(TBilderTest, LookUpAndGraphicReadTheWholePictureFromItsStart)
{
    EXPECT_EQ(pInstanz->LoadBackgroundImage("logo"), nullptr);  // names keep their case
    TMemoryStream* pLogo = pInstanz->LoadBackgroundImage("Logo");
    ASSERT_NE(pLogo, nullptr);
    pLogo->SetPosition(2);  // a reader left it at its end
    TGraphic Grafik;
    EXPECT_TRUE(pInstanz->GetImage("Logo", &Grafik));
    EXPECT_EQ(Grafik.GetBytes(), (std::vector<std::uint8_t>{0x01, 0x02}));
    EXPECT_FALSE(pInstanz->GetImage("Fehlt", &Grafik));
    EXPECT_EQ(Grafik.GetBytes(), (std::vector<std::uint8_t>{0x01, 0x02}));  // unchanged
    EXPECT_FALSE(pInstanz->GetImage("Logo", nullptr));
    // The empty panel has no display level 0.
    EXPECT_EQ(pInstanz->GetUsedImageStream(), nullptr);
}

TEST_F(TBilderTest, DialogWritesItsEditedCopyBackOnlyOnOk)
{
    AnsiString sBild = "Logo";
    EXPECT_FALSE(pInstanz->ModifyBackgroundImage(nullptr));

    // Cancel: the map and the name stay.
    TScriptedDialogFace::TAnswer Abbruch;
    Abbruch.nAnswer = 2;
    Abbruch.sName = "TFDlgImage";
    Abbruch.Results = {{"Bilder", "Neu=00"}, {"Bild", "Neu"}};
    Dialogs->Expect(Abbruch);
    EXPECT_FALSE(pInstanz->ModifyBackgroundImage(&sBild));
    EXPECT_EQ(sBild, AnsiString("Logo"));
    EXPECT_EQ(pInstanz->GetImagesMap().size(), 2u);

    // OK with only another selection: the copy the dialog was given comes back whole.
    TScriptedDialogFace::TAnswer Ok;
    Ok.nAnswer = 1;
    Ok.sName = "TFDlgImage";
    Ok.Results = {{"Bild", "Start"}};
    Dialogs->Expect(Ok);
    EXPECT_TRUE(pInstanz->ModifyBackgroundImage(&sBild));
    EXPECT_EQ(sBild, AnsiString("Start"));
    ASSERT_EQ(pInstanz->GetImagesMap().size(), 2u);
    EXPECT_EQ(Bytes(*pInstanz->LoadBackgroundImage("Start")), (std::vector<std::uint8_t>{0xFF, 0xEE}));
    EXPECT_EQ(Dialogs->Shown().back().Field("Bilder"), AnsiString("Logo=0102\r\nStart=FFEE\r\n"));
    EXPECT_EQ(Dialogs->Shown().back().Field("MaxBilder"), AnsiString("10"));

    // OK: Start removed, Logo replaced, Neu added and selected.
    Ok.Results = {{"Bilder", "Logo=0A0B\r\nNeu=FF\r\n"}, {"Bild", "Neu"}};
    Dialogs->Expect(Ok);
    EXPECT_TRUE(pInstanz->ModifyBackgroundImage(&sBild));
    EXPECT_EQ(sBild, AnsiString("Neu"));
    EXPECT_EQ(pInstanz->LoadBackgroundImage("Start"), nullptr);
    EXPECT_EQ(Bytes(*pInstanz->LoadBackgroundImage("Logo")), (std::vector<std::uint8_t>{0x0A, 0x0B}));

    // OK with an entry without picture selected: the name becomes empty.
    Ok.Results = {{"Bilder", "Logo=0A0B\r\nLeer=\r\n"}, {"Bild", "Leer"}};
    Dialogs->Expect(Ok);
    EXPECT_TRUE(pInstanz->ModifyBackgroundImage(&sBild));
    EXPECT_TRUE(sBild.IsEmpty());

    // A copy that does not read changes nothing.
    Ok.Results = {{"Bilder", "Logo=XY"}, {"Bild", "Logo"}};
    Dialogs->Expect(Ok);
    Dialogs->Expect(IDOK, AnsiString(), "HighNibble nicht gefunden");
    Dialogs->Expect(IDOK, "Bilder", "Bild nicht lesbar: Logo");
    sBild = "Leer";
    EXPECT_FALSE(pInstanz->ModifyBackgroundImage(&sBild));
    EXPECT_EQ(sBild, AnsiString("Leer"));
    EXPECT_EQ(pInstanz->GetImagesMap().size(), 2u);
}

} // namespace
