// Pictures of the panel display: hex text and bytes in both directions, look-ups, the graphic and the
// picture dialog through its script.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "TDisplayEbene0.h"
#include "TFDlgImage.h"
#include "TGraphic.h"

namespace {

using namespace KavConfigTest;
using KavConfig::TDeviceInstanzKav;
using KavConfig::TFDlgImage;

std::vector<std::uint8_t> Bytes(TMemoryStream& s)
{
    // The cast to const picks the const form of Memory(). The vector takes Size() bytes from the
    // start of the buffer, so a stream whose position stands at its end still gives its full
    // content.
    const auto* p = static_cast<const std::uint8_t*>(static_cast<const TMemoryStream&>(s).Memory());
    return std::vector<std::uint8_t>(p, p + s.Size());
}

// One row of the table: the text goes in, and the row names the bytes that must stand in the
// stream and the message box, if one is due. A null pszFehler also means that the conversion must
// return true.
struct THexFall
{
    const char* pszName;
    const char* pszText;
    std::vector<std::uint8_t> aBytes;  // the bytes in the stream afterwards
    const char* pszFehler;             // the message shown, or null
};

// gtest finds this function through the argument's namespace and uses it to print a row. The bytes
// come out in hex without leading zeros, so 0x0A appears as "a".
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
    // The box is scripted before the call, because the converter opens it while it runs.
    if (f.pszFehler != nullptr)
        Dialogs->Expect(IDOK, AnsiString(), f.pszFehler);
    TMemoryStream Stream;
    // The old content shows that the converter replaces it: the rows with no expected bytes would
    // otherwise still find "alt" in the stream.
    Fuelle(Stream, "alt");
    EXPECT_EQ(TDeviceInstanzKav::KonvertImageStringToStream(AnsiString(f.pszText), &Stream), f.pszFehler == nullptr);
    EXPECT_EQ(Bytes(Stream), f.aBytes);
}

// An odd last digit is dropped without an error: "ABC" gives AB and true. On a bad digit, the
// pairs read before it stay: "7fxz" leaves 7F, then x fails as the high digit. In "1G" the pair is
// incomplete, so the 1 leaves no byte.
INSTANTIATE_TEST_SUITE_P(
    Bilder, THexTextTest,
    ::testing::Values(THexFall{"GemischteSchreibung", "0aFf10", {0x0A, 0xFF, 0x10}, nullptr},
                      THexFall{"UngeradeLaenge", "ABC", {0xAB}, nullptr}, THexFall{"Leer", "", {}, nullptr},
                      THexFall{"HighNibble", "G1", {}, "HighNibble nicht gefunden"},
                      THexFall{"LowNibble", "1G", {}, "LowNibble nicht gefunden"},
                      THexFall{"FehlerNachGutemPaar", "7fxz", {0x7F}, "HighNibble nicht gefunden"}),
    [](const auto& info) { return std::string(info.param.pszName); });

// The overload with the stream first converts the other way. After the Write the stream stands at
// its end, yet the text must hold the three bytes. An empty stream is no error and empties the
// text.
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
    // Goes through the converter under test, so a bad hex text stops here. The map owns the stream
    // afterwards. A name used twice would replace the earlier picture and free it, leaving
    // pointers from an earlier look-up dangling.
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
    // Position 2 is the end of this two-byte picture. Without a return to the start, GetImage
    // would find nothing left to read.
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

// The display's picture is the one named by the first display level 0 in handle order.
TEST_F(TBilderTest, UsedPictureIsTheFirstLevelZerosInHandleOrder)
{
    // Handle 31 is added before 30, so the order of insertion would give "Logo" and the order of
    // handles gives "Start".
    for (const auto& [nHandle, pszBild] : {std::pair{31, "Logo"}, std::pair{30, "Start"}})
    {
        auto* p = new NobexKav::TDisplayEbene0(Main.GetHandle(), 1, 1, "Display-Ebene 0", nHandle);
        p->SetHintergrundbild(pszBild);
        pInstanz->SetPointer2List(p);
    }
    EXPECT_EQ(pInstanz->GetUsedImageStream(), pInstanz->LoadBackgroundImage("Start"));
    // Rules out that the comparison above passed with two null pointers.
    ASSERT_NE(pInstanz->GetUsedImageStream(), nullptr);
    // Level 31 still names the existing "Logo", but the search does not go on to it once level 30
    // has been taken.
    dynamic_cast<NobexKav::TDisplayEbene0*>(pInstanz->FindHandle(30))->SetHintergrundbild("Fehlt");
    EXPECT_EQ(pInstanz->GetUsedImageStream(), nullptr) << "a name the map lacks gives no picture";
}

// Only the sub-sections 0 and 3 (and a bad 5): two pictures; the missing numbers give nothing and no
// message, the bad one the converter's message and then its own with its name.
TEST_F(TBilderTest, PicturesOfTheSubSectionsPresentAreRead)
{
    TMemoryStream Blob;
    Fuelle(Blob, "<Image>\r\n<Image0>\r\nName=Null\r\nValue=0A0B\r\n</Image0>\r\n<Image3>\r\nName=Drei\r\n"
                 "Value=0C\r\n</Image3>\r\n<Image5>\r\nName=Kaputt\r\nValue=0G\r\n</Image5>\r\n</Image>\r\n");
    // Both boxes belong to Image5: in "0G" the 0 is a good high digit and the G fails as the low
    // one.
    Dialogs->Expect(IDOK, "", "LowNibble nicht gefunden");
    Dialogs->Expect(IDOK, "Fehler", "Beim einlesen des Bildes ist ein Fehler aufgetreten.\nKaputt");
    KavConfig::TDeviceInstanzKav::MImages mapBilder;
    pInstanz->BilderLesen(Blob, mapBilder);
    // Stops the test here on a wrong count, since at() below throws for a name that is absent.
    ASSERT_EQ(mapBilder.size(), 2u);
    ASSERT_EQ(mapBilder.count("Null"), 1u);
    ASSERT_EQ(mapBilder.count("Drei"), 1u);
    EXPECT_EQ(mapBilder.at("Null")->Size(), 2);
    EXPECT_EQ(mapBilder.at("Drei")->Size(), 1);
}

// Eleven pictures are written as Image0 to Image10; a load reads the first ten sub-sections only, and
// of two sub-sections with one name the first picture stays.
TEST_F(TBilderTest, TenPicturesAreReadBackAndTheFirstOfANameStays)
{
    pInstanz->GetImagesMap().clear();
    for (int n = 0; n <= 10; ++n)
    {
        // The two digits serve twice: they keep the names in numeric order in the map, and they
        // are a full hex pair. For n = 3 this gives Bild03 with the byte 0x03.
        const std::string sNr = (n < 10 ? "0" : "") + std::to_string(n);
        NeuesBild(("Bild" + sNr).c_str(), sNr.c_str());
    }
    TMemoryStream Blob;
    pInstanz->CopyStrukturDatenToDB(nullptr, &Blob);
    std::string s = Text(Blob);
    EXPECT_NE(s.find("<Image10>\r\nName=Bild10\r\nValue=10\r\n\r\n</Image10>\r\n"), std::string::npos);
    // "Name=Bild01" has 11 characters. Afterwards Image0 and Image1 both carry the name Bild00 but
    // still hold different bytes.
    s.replace(s.find("Name=Bild01"), 11, "Name=Bild00");
    Fuelle(*pInstanz->GetBlobStream(), s);
    ASSERT_TRUE(pInstanz->InitData());

    std::vector<std::string> lstNamen;
    for (const auto& [sName, pBild] : pInstanz->GetImagesMap())
        lstNamen.push_back(sName.str());
    // Nine names remain of eleven: Image10 is not read, and Image1 loses to Image0 over the name.
    EXPECT_EQ(lstNamen, (std::vector<std::string>{"Bild00", "Bild02", "Bild03", "Bild04", "Bild05", "Bild06", "Bild07",
                                                  "Bild08", "Bild09"}));
    // The byte tells which of the two came through: Image1 would have given 0x01.
    EXPECT_EQ(Bytes(*pInstanz->GetImagesMap().at("Bild00")), std::vector<std::uint8_t>{0x00});
}

// The device's picture dialog: Cancel after a delete leaves the map, OK takes the selection.
TEST_F(TBilderTest, DialogWritesItsEditedCopyBackOnlyOnOk)
{
    AnsiString sBild = "Logo";
    EXPECT_FALSE(pInstanz->ModifyBackgroundImage(nullptr));
    // Queues a script for the next picture dialog. It runs when ModifyBackgroundImage opens the
    // dialog, so fn is captured by value and outlives this call.
    const auto Spiele = [this](std::function<int(TFDlgImage&)> fn) {
        Dialogs->ExpectPlay(TFDlgImage::pszDialogName,
                            [fn](TUserDialogRequest& r) { return fn(*dynamic_cast<TFDlgImage*>(r.pModel)); });
    };
    Spiele([](TFDlgImage& Dlg) {
        Dlg.Auswaehlen(1);
        Dlg.ButtonDeleteClick();
        return TFDlgImage::mrCancel;
    });
    // The delete button asks for confirmation while the dialog script runs, so this answer is
    // queued after the dialog's own entry.
    Dialogs->Expect(IDOK, Ansi("Löschen"));
    EXPECT_FALSE(pInstanz->ModifyBackgroundImage(&sBild));
    EXPECT_EQ(sBild, AnsiString("Logo"));
    EXPECT_EQ(pInstanz->GetImagesMap().size(), 2u);
    EXPECT_EQ(Dialogs->Shown().front().sCaption, "Bilderliste");

    Spiele([](TFDlgImage& Dlg) {
        // Entry 2 is "Start" and entry 1 is "Logo", as the results after OK show.
        Dlg.Auswaehlen(2);
        return Dlg.PressOk();
    });
    EXPECT_TRUE(pInstanz->ModifyBackgroundImage(&sBild));
    EXPECT_EQ(sBild, AnsiString("Start"));
    ASSERT_EQ(pInstanz->GetImagesMap().size(), 2u);
    // The picture must keep its bytes on the way through the dialog's copy and back into the map.
    EXPECT_EQ(Bytes(*pInstanz->LoadBackgroundImage("Start")), (std::vector<std::uint8_t>{0xFF, 0xEE}));

    Spiele([](TFDlgImage& Dlg) {
        Dlg.Auswaehlen(1);
        Dlg.ButtonDeleteClick();
        return Dlg.PressOk();
    });
    Dialogs->Expect(IDOK, Ansi("Löschen"));
    EXPECT_TRUE(pInstanz->ModifyBackgroundImage(&sBild));
    EXPECT_EQ(sBild, AnsiString("Start"));
    // The same delete as in the first script, now ended with OK, takes "Logo" out of the device's
    // map.
    EXPECT_EQ(pInstanz->LoadBackgroundImage("Logo"), nullptr);
}

} // namespace
