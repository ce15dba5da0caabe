// The picture list: adding BMP files (1 bit and 24 bits, too large, names taken or not allowed),
// the 1-bit file it stores, the limit, deleting, Cancel and OK, and the new and exported files
// opened through a stand-in opener.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ApplicationException.h"
#include "KavConfigTestUmgebung.h"
#include "Paths.h"
#include "TDlgMyInputQuery.h"
#include "TFDlgImage.h"

namespace {

using namespace KavConfigTest;
using KavConfig::TFDlgImage;
using KavConfig::TMonoBild;

// Appends the low n bytes of w, lowest byte first, as BMP stores its numbers: 1022 (0x3FE) with n
// = 4 becomes FE 03 00 00. n may be at most 4, since a shift by 32 bits or more is undefined.
void Wort(std::vector<std::uint8_t>& a, std::uint32_t w, int n)
{
    for (int i = 0; i < n; ++i)
        a.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
}

// A BMP file written by hand: 1 bit (palette black, white) or 24 bits, every pixel white or black.
std::vector<std::uint8_t> Bmp(int nBreite, int nHoehe, int nBits, bool bWeiss)
{
    // BMP pads each row to a multiple of 4 bytes. 133 pixels of 1 bit: (133 + 31) / 32 * 4 = 20
    // bytes; of 24 bits: (3192 + 31) / 32 * 4 = 400.
    const std::uint32_t nZeile = (static_cast<std::uint32_t>(nBreite) * nBits + 31) / 32 * 4;
    // The pixels start after the file header (14 bytes) and the info header (40), and with 1 bit
    // also after two palette entries of 4 bytes: 54 or 62.
    const std::uint32_t nOffset = nBits == 1 ? 62 : 54;
    std::vector<std::uint8_t> a{'B', 'M'};
    // The whole file's size. For 133 x 48 at 1 bit it is 62 + 20 * 48 = 1022, the number the tests
    // compare stored files with.
    Wort(a, nOffset + nZeile * nHoehe, 4);
    Wort(a, 0, 4);
    Wort(a, nOffset, 4);
    Wort(a, 40, 4);
    Wort(a, nBreite, 4);
    Wort(a, nHoehe, 4);
    Wort(a, 1, 2);
    Wort(a, nBits, 2);
    // The rest of the info header, left at 0. Its first field, the compression, starts at byte 30;
    // 0 there means uncompressed.
    for (int i = 0; i < 6; ++i)
        Wort(a, 0, 4);
    // Only the 1-bit form has a palette: index 0 is black, index 1 white. It has to match the 8
    // bytes counted in nOffset.
    if (nBits == 1)
    {
        Wort(a, 0, 4);
        Wort(a, 0xFFFFFF, 4);
    }
    // 0xFF is white in both forms: eight pixels of palette index 1, or a colour channel at its
    // maximum. As all rows are alike, it does not matter that BMP stores the bottom row first.
    for (int y = 0; y < nHoehe; ++y)
        for (std::uint32_t i = 0; i < nZeile; ++i)
            a.push_back(bWeiss ? 0xFF : 0x00);
    return a;
}

// Every test opens the dialog on mapBilder and sBild, queues the answers to the boxes it will show
// in Dialogs, then calls the button's handler. The answers must be queued before the click and in
// the order in which the boxes appear.
class TFDlgImageTest : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        // One valid picture under the name that sBild holds, so that the dialog opens with a
        // picture selected.
        mapBilder["start"] = std::make_unique<TMemoryStream>();
        const auto a = Bmp(133, 48, 1, true);
        mapBilder["start"]->Write(a.data(), static_cast<int>(a.size()));
    }

    // Writes the bytes unchanged into the temporary folder and returns the path in the form the
    // file dialog's answer takes. sName may hold <, > or line breaks, which Linux allows in file
    // names.
    AnsiString Datei(const std::string& sName, const std::vector<std::uint8_t>& a)
    {
        const auto p = Ordner.Pfad() / sName;
        Schreibe(p, std::string(a.begin(), a.end()));
        return SystemPath(p.string());
    }
    // Queues one answer to the question for a picture name. With mrCancel the text is of no
    // interest, as the question is given up.
    void Name(const char* pszName, int nAntwort = KavConfig::TDlgMyInputQuery::mrOk)
    {
        TScriptedDialogFace::TAnswer a;
        a.nAnswer = nAntwort;
        a.eKind = TUserDialogKind::Custom;
        a.sName = KavConfig::TDlgMyInputQuery::pszDialogName;
        a.Results["EditText"] = pszName;
        Dialogs->Expect(a);
    }
    // Copies the whole stream from its start, wherever its position stands. The cast is there
    // because Size() is called on a non-const stream.
    static std::vector<std::uint8_t> Bytes(const TMemoryStream& s)
    {
        const auto* p = static_cast<const std::uint8_t*>(s.Memory());
        return std::vector<std::uint8_t>(p, p + const_cast<TMemoryStream&>(s).Size());
    }
    // The captions in list order, the selected row marked with " <", so that one comparison checks
    // names, order and selection.
    std::vector<std::string> Namen(TFDlgImage& Dlg) const
    {
        std::vector<std::string> v;
        for (int i = 0; i < Dlg.ListView().Count(); ++i)
            v.push_back(Dlg.ListView().Item(i)->sCaption.str() + (Dlg.ListView().Item(i)->bSelected ? " <" : ""));
        return v;
    }

    TTempOrdner Ordner;
    // The dialog gets pointers to these two, so they must outlive it. It edits a working copy and
    // changes them only on OK.
    TFDlgImage::MImages mapBilder;
    AnsiString sBild = "start";
};

TEST_F(TFDlgImageTest, AddedPictureIsStoredAsA133By48OneBitFileUnderItsLowerCaseName)
{
    TFDlgImage Dlg(nullptr, 10, &sBild, &mapBilder, nullptr);
    // Row 0 is the entry for no picture; the pictures follow from row 1 in the order of their
    // names.
    EXPECT_EQ(Namen(Dlg), (std::vector<std::string>{"[kein Bild]", "start <"}));
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, Datei("Logo.BMP", Bmp(100, 40, 1, false)));
    Dlg.ButtonAddClick();
    EXPECT_EQ(Namen(Dlg), (std::vector<std::string>{"[kein Bild]", "logo <", "start"}));
    // Read from the working copy: mapBilder does not have the new picture before OK.
    const std::vector<std::uint8_t> a = Bytes(*Dlg.Arbeitskopie().at("logo"));
    ASSERT_EQ(a.size(), 1022u);
    // The same 30 bytes that Bmp(133, 48, 1, ...) starts with, though the file added was 100 x 40:
    // the stored header carries the panel's size, not the source's.
    const std::vector<std::uint8_t> aKopf{0x42, 0x4D, 0xFE, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x3E, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x85, 0x00,
                                          0x00, 0x00, 0x30, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00};
    EXPECT_EQ(std::vector<std::uint8_t>(a.begin(), a.begin() + 30), aKopf);
    EXPECT_EQ(std::vector<std::uint8_t>(a.begin() + 54, a.begin() + 62),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0})) << "0 black, 1 white";
    // The black picture at the top left, widened with white.
    ASSERT_TRUE(Dlg.Vorschau().has_value());
    EXPECT_EQ(Dlg.Vorschau()->Breite(), 133);
    // Pixels count from 0, so (99, 39) is the last one of the 100 x 40 source; (100, 39) is the
    // first column to its right and (0, 40) the first row below it.
    EXPECT_FALSE(Dlg.Vorschau()->Weiss(99, 39));
    EXPECT_TRUE(Dlg.Vorschau()->Weiss(100, 39));
    EXPECT_TRUE(Dlg.Vorschau()->Weiss(0, 40));
    EXPECT_TRUE(Dlg.DeleteEnabled() && Dlg.BearbeitenEnabled());

    // Taken: asked for another name, which is trimmed.
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, Datei("logo.bmp", Bmp(133, 48, 1, true)));
    Name(" logo2 ");
    Dlg.ButtonAddClick();
    EXPECT_EQ(Namen(Dlg), (std::vector<std::string>{"[kein Bild]", "logo", "logo2 <", "start"}));
    EXPECT_EQ(Dialogs->Shown().back().sCaption, "Bitte geben Sie einen neuen Namen ein.");
    EXPECT_EQ(Dialogs->Shown().back().Field("LabelText"), "Name schon vorhanden");

    // A name the blob cannot hold, in the file's name or in the answer, is asked again, saying why;
    // Abbrechen then adds nothing, a good answer is taken.
    const auto Fragen = [this] {
        // The reasons given by all name questions since the test began. The list only grows, so
        // each case below looks just at what came after its nVorher.
        std::vector<std::string> v;
        for (const TUserDialogRequest& r : Dialogs->Shown())
            if (r.sName == KavConfig::TDlgMyInputQuery::pszDialogName)
                v.push_back(r.Field("LabelText").str());
        return v;
    };
    const std::string sVerboten = Ansi("Name enthält ein nicht erlaubtes Zeichen (<, > oder Zeilenumbruch)").str();
    struct TFall
    {
        const char* pszDatei;
        const char* pszAntwort;
    };
    // Each case has a forbidden character both in the file's name and in the typed answer, so both
    // ways to a name are checked.
    for (const TFall& f : {TFall{"a<b>.bmp", "c>d"}, TFall{"a\rb.bmp", "c\nd"}, TFall{"a\nb.bmp", "c\rd"},
                           TFall{"a\r\n.bmp", "c\r\nd"}})
    {
        // PrintToString escapes the line breaks, which keeps the trace of a failed case readable.
        SCOPED_TRACE(::testing::PrintToString(std::string(f.pszDatei)));
        const std::size_t nVorher = Fragen().size();
        Dialogs->ExpectFile(TUserDialogKind::FileOpen, Datei(f.pszDatei, Bmp(133, 48, 1, true)));
        // The file's name leads to the first question, this bad answer to the second, which is
        // then cancelled: two questions a case, both with the same reason.
        Name(f.pszAntwort);
        Name("", KavConfig::TDlgMyInputQuery::mrCancel);
        Dlg.ButtonAddClick();
        const std::vector<std::string> lst = Fragen();
        EXPECT_EQ(std::vector<std::string>(lst.begin() + static_cast<long>(nVorher), lst.end()),
                  (std::vector<std::string>{sVerboten, sVerboten}));
        // After Abbrechen the selection is still on the picture that had it before.
        EXPECT_EQ(Namen(Dlg), (std::vector<std::string>{"[kein Bild]", "logo", "logo2 <", "start"}));
    }
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, Datei("a<b>.bmp", Bmp(133, 48, 1, true)));
    Name("ab");
    Dlg.ButtonAddClick();
    EXPECT_EQ(Fragen().back(), sVerboten);
    EXPECT_EQ(Dlg.Arbeitskopie().count("ab"), 1u);
    EXPECT_EQ(Dlg.Arbeitskopie().count("a<b>"), 0u);

    // OK hands the working copy over: mapBilder now holds ab, logo, logo2 and start, and sBild the
    // name of the selected picture.
    EXPECT_EQ(Dlg.PressOk(), TFDlgImage::mrOk);
    EXPECT_EQ(sBild, "ab");
    EXPECT_EQ(mapBilder.size(), 4u);
}

TEST_F(TFDlgImageTest, TooLargeIsRefusedAndTwentyFourBitsAreConvertedAfterANote)
{
    TFDlgImage Dlg(nullptr, 10, &sBild, &mapBilder, nullptr);
    const char* pszFormat = "Das Bild kann nicht geladen werden.\nBitte laden sie nur Bilder mit dem Format:48 x 133";
    // The open dialog stays open after each refusal.
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, Datei("breit.bmp", Bmp(134, 48, 1, true)));
    // The two files are each one pixel over the limit in one direction only, 134 wide or 49 high,
    // so width and height are checked separately.
    Dialogs->Expect(IDOK, "", pszFormat);
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, Datei("hoch.bmp", Bmp(133, 49, 1, true)));
    Dialogs->Expect(IDOK, "", pszFormat);
    // Cancelling the file dialog is what ends the click; without this answer it would ask for a
    // further file.
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, "", IDCANCEL);
    Dlg.ButtonAddClick();
    EXPECT_EQ(Dlg.Arbeitskopie().size(), 1u);

    Dialogs->ExpectFile(TUserDialogKind::FileOpen, Datei("Farbe.bmp", Bmp(133, 48, 24, false)));
    Dialogs->Expect(IDOK, "", Ansi("Es können nur Monochrome Bilder angezeigt werden."));
    Dlg.ButtonAddClick();
    ASSERT_EQ(Dlg.Arbeitskopie().count("farbe"), 1u);
    // All black: every pixel bit 0, the index the panel shows dark.
    const std::vector<std::uint8_t> a = Bytes(*Dlg.Arbeitskopie().at("farbe"));
    ASSERT_EQ(a.size(), 1022u);
    // Reads the stored bytes back and counts white pixels: 0 means that all 133 * 48 = 6384 are
    // black, so the conversion did not invert the picture.
    const TMonoBild Bild = TMonoBild::Lesen(a);
    int nWeiss = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 133; ++x)
            nWeiss += Bild.Weiss(x, y);
    EXPECT_EQ(nWeiss, 0);

    // A file that is no uncompressed BMP gives the reader's message.
    std::vector<std::uint8_t> aRle = Bmp(10, 10, 1, true);
    // Sets the low byte of the compression field. The pixels stay as they were, so the refusal
    // comes from the header alone.
    aRle[30] = 1;
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, Datei("rle.bmp", aRle));
    Dialogs->Expect(IDOK, "", "Bitmap: komprimierte Bilder werden nicht gelesen");
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, "", IDCANCEL);
    Dlg.ButtonAddClick();
    EXPECT_EQ(Dlg.Arbeitskopie().size(), 2u);
}

TEST_F(TFDlgImageTest, TenPicturesDisableAddAndCancelAfterAddAndDeleteLeavesMapAndName)
{
    // Nine more names beside "start" make ten, the limit given to the dialog as its second
    // argument. The streams stay empty, since only their number counts here.
    for (int i = 1; i < 10; ++i)
        mapBilder["b" + std::to_string(i)] = std::make_unique<TMemoryStream>();
    {
        TFDlgImage Dlg(nullptr, 10, &sBild, &mapBilder, nullptr);
        EXPECT_FALSE(Dlg.AddEnabled());
        // The handler is called although the button is disabled: it checks the limit itself and
        // shows a note instead of the file dialog.
        Dialogs->Expect(IDOK, "Hinweis", Ansi("Es können keine weiteren Hintergrundbilder geladen werden."));
        Dlg.ButtonAddClick();
        // Row 1 is "b1", the first picture. Deleting it leaves nine in the working copy, so adding
        // is possible again.
        Dlg.Auswaehlen(1);
        Dialogs->Expect(IDOK, Ansi("Löschen"), "Soll das Bild aus der Liste");
        Dlg.ButtonDeleteClick();
        EXPECT_TRUE(Dlg.AddEnabled());
    }
    // That dialog went away without OK, so mapBilder still has ten pictures. One must go, or the
    // add in the next dialog would be refused.
    mapBilder.erase("b9");
    const std::vector<std::uint8_t> aStart = Bytes(*mapBilder.at("start"));
    // The function runs when ShowModal shows the dialog and plays the user; what it returns
    // becomes the modal result.
    Dialogs->ExpectPlay(TFDlgImage::pszDialogName, [this](TUserDialogRequest& r) {
        auto& Dlg = *dynamic_cast<TFDlgImage*>(r.pModel);
        Dialogs->ExpectFile(TUserDialogKind::FileOpen, Datei("neu.bmp", Bmp(133, 48, 1, true)));
        Dlg.ButtonAddClick();
        // The rows are now [kein Bild], b1 to b8, neu, start, so the last one is "start", the
        // picture sBild names. Cancel has to undo the deletion as well as the add.
        Dlg.Auswaehlen(Dlg.ListView().Count() - 1);
        Dialogs->Expect(IDOK, Ansi("Löschen"));
        Dlg.ButtonDeleteClick();
        return TFDlgImage::mrCancel;
    });
    TFDlgImage Dlg(nullptr, 10, &sBild, &mapBilder, nullptr);
    EXPECT_EQ(Dlg.ShowModal(), TFDlgImage::mrCancel);
    EXPECT_EQ(mapBilder.size(), 9u);
    EXPECT_EQ(mapBilder.count("neu"), 0u);
    EXPECT_EQ(Bytes(*mapBilder.at("start")), aStart);
    EXPECT_EQ(sBild, "start");

    // OK with "[kein Bild]": an empty name.
    Dialogs->ExpectPlay(TFDlgImage::pszDialogName, [](TUserDialogRequest& r) {
        auto& Dlg = *dynamic_cast<TFDlgImage*>(r.pModel);
        Dlg.Auswaehlen(0);
        // PressOk writes the choice back and returns mrOk, which ends ShowModal with that result.
        return Dlg.PressOk();
    });
    TFDlgImage Zweiter(nullptr, 10, &sBild, &mapBilder, nullptr);
    EXPECT_EQ(Zweiter.ShowModal(), TFDlgImage::mrOk);
    EXPECT_EQ(sBild, "");
    EXPECT_EQ(mapBilder.size(), 9u);
}

TEST_F(TFDlgImageTest, NewAndExportedFilesAreWrittenAndOpened)
{
    const auto Protokoll = Ordner.Pfad() / "geoeffnet.txt";
    const auto Oeffner = Ordner.Pfad() / "bin" / "xdg-open";
    Schreibe(Oeffner, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + Protokoll.string() + "'\n");
    std::filesystem::permissions(Oeffner, std::filesystem::perms::owner_all);
    // Copied into a string before setenv changes the variable, so that it can be put back later.
    // The test's bin folder goes in front, so its xdg-open is found before the system's.
    const std::string sPfad = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((Ordner.Pfad() / "bin").string() + ":" + sPfad).c_str(), 1);

    TFDlgImage Dlg(nullptr, 10, &sBild, &mapBilder, nullptr);
    const AnsiString sNeu = SystemPath((Ordner.Pfad() / "leer.bmp").string());
    Dialogs->ExpectFile(TUserDialogKind::FileSave, sNeu);
    // The order differs between the two buttons: a new picture asks for the file first and then
    // shows the note, an export shows the note first.
    Dialogs->Expect(IDOK, "Hinweis", "Um das neu erstellte Bild");
    Dlg.ButtonNewClick();
    const AnsiString sExport = SystemPath((Ordner.Pfad() / "start.bmp").string());
    Dialogs->Expect(IDOK, "Hinweis", "Um das Bild zu bearbeiten");
    Dialogs->ExpectFile(TUserDialogKind::FileSave, sExport);
    Dlg.ButtonBearbeitenClick();
    EXPECT_EQ(Dialogs->Shown().back().Field(UserDialogField::FileName), sExport);
    // The two openers run on their own: wait until both have written their line, in either order.
    const auto BeideGeoeffnet = [&] {
        const std::string s = Lies(Protokoll);
        return s.find("leer.bmp") != std::string::npos && s.find("start.bmp") != std::string::npos;
    };
    // Waits at most 500 * 10 ms = 5 s, then goes on, so a missing opener fails the checks below
    // instead of hanging the test.
    for (int i = 0; i < 500 && !BeideGeoeffnet(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::setenv("PATH", sPfad.c_str(), 1);
    const std::string sLeer = Lies(Ordner.Pfad() / "leer.bmp");
    ASSERT_EQ(sLeer.size(), 1022u);
    // Byte 62 is the first one after the headers and the palette, so it holds the first eight
    // pixels.
    EXPECT_EQ(static_cast<unsigned char>(sLeer[62]), 0xFF) << "a new picture is white";
    EXPECT_EQ(Lies(Ordner.Pfad() / "start.bmp").size(), 1022u);
    const std::string sGeoeffnet = Lies(Protokoll);
    EXPECT_NE(sGeoeffnet.find("leer.bmp"), std::string::npos) << sGeoeffnet;
    EXPECT_NE(sGeoeffnet.find("start.bmp"), std::string::npos) << sGeoeffnet;
}

} // namespace

namespace {

// A new picture and an exported one into a folder that is not there, and one into a place where a
// folder stands: each ends with the error box naming the file and why; nothing is opened and the list
// is as it was.
TEST_F(TFDlgImageTest, NewAndExportedFilesThatCannotBeWrittenShowTheBoxAndOpenNothing)
{
    const auto Protokoll = Ordner.Pfad() / "geoeffnet.txt";
    const auto Oeffner = Ordner.Pfad() / "bin" / "xdg-open";
    Schreibe(Oeffner, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + Protokoll.string() + "'\n");
    std::filesystem::permissions(Oeffner, std::filesystem::perms::owner_all);
    const std::string sPfad = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((Ordner.Pfad() / "bin").string() + ":" + sPfad).c_str(), 1);
    // A folder under the export's file name makes creating that file fail, whatever rights the
    // test runs with.
    std::filesystem::create_directories(Ordner.Pfad() / "ordner.bmp");

    TFDlgImage Dlg(nullptr, 10, &sBild, &mapBilder, nullptr);
    const int nVorher = Dlg.ListView().Count();
    // The folder "fehlt" is never created, so the system's reason is a missing file or directory.
    const AnsiString sFehlt = Ordner.Text("fehlt/neu.bmp");
    Dialogs->ExpectFile(TUserDialogKind::FileSave, sFehlt);
    Dialogs->Expect(IDOK, "Hinweis", "Um das neu erstellte Bild");
    Dialogs->Expect(IDOK, ApplicationTitle(), "Cannot create file \"" + ShownPath(sFehlt) + "\". No such file or directory");
    Dlg.ButtonNewClick();
    EXPECT_EQ(Dialogs->Shown().back().nFlags, MB_OK | MB_ICONSTOP);
    const AnsiString sOrdner = Ordner.Text("ordner.bmp");
    Dialogs->Expect(IDOK, "Hinweis", "Um das Bild zu bearbeiten");
    Dialogs->ExpectFile(TUserDialogKind::FileSave, sOrdner);
    // The expected text stops after the file name here; the system's reason is not compared.
    Dialogs->Expect(IDOK, ApplicationTitle(), "Cannot create file \"" + ShownPath(sOrdner) + "\"");
    Dlg.ButtonBearbeitenClick();
    Dialogs.Check();
    // Nothing was opened: an opener started would have written its line by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::setenv("PATH", sPfad.c_str(), 1);
    EXPECT_FALSE(std::filesystem::exists(Protokoll)) << Lies(Protokoll);
    EXPECT_EQ(Dlg.ListView().Count(), nVorher);
    // The failed export must not have replaced or removed the folder that stood in its place.
    EXPECT_TRUE(std::filesystem::is_directory(Ordner.Pfad() / "ordner.bmp"));
}

} // namespace
