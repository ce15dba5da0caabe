// The report of a global-parameter run: its text with a fixed clock, the RTF of names with braces,
// backslashes and umlauts, saving as RTF or text, the print, the version and status texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "LeeresGeraet.h"
#include "SDeviceData.h"
#include "SysUtils.h"
#include "TDataBasis.h"
#include "TDlgGlobalParameterStatus.h"
#include "TDruckAuftrag.h"
#include "TEts2ProzessTest.h"
#include "TRtfText.h"
#include "TStringList.h"

namespace {

using namespace KavConfigTest;
using KavConfig::SDeviceData;
using KavConfig::TDlgGlobalParameterStatus;

// Builds one device record. wAdr packs the address as 4 bits, 4 bits and 8 bits, so 0x1106 prints
// as 01.01.006. The caller owns the record: the tests put its address into lstListe, so it has to
// outlive the dialog.
SDeviceData Geraet(std::int32_t lId, std::uint16_t wAdr, const AnsiString& sName, int nStatus, const AnsiString& sMeldung)
{
    SDeviceData d;
    d.lDeviceId = lId;
    d.wPhysAdr = wAdr;
    d.sName = sName;
    // The status is held in eight bits, so only values from -128 to 127 survive the cast; the
    // tests pass -10, 2 and 3.
    d.bStatus = static_cast<std::int8_t>(nStatus);
    d.SetMeldung(sMeldung);
    return d;
}

// Binary mode keeps each CR LF pair as written, so the result can be compared byte for byte with
// the report. A file that cannot be opened gives an empty string, which then fails the caller's
// comparison.
std::string Lies(const std::string& sDatei)
{
    std::ifstream f(sDatei, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class TGlobalParameterStatusTest : public TEts2ProzessTest
{
protected:
    void SetUp() override
    {
        TEts2ProzessTest::SetUp();
        // A failed load ends SetUp with a fatal failure, and googletest then skips the test body,
        // so no dialog is built on an instance without its device.
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
        // These three lines must reappear unchanged in the report, between the device name and the
        // two product lists.
        Tabelle.Add("+---+--+");
        Tabelle.Add("|Ein|1 |");
        Tabelle.Add("+---+--+");
    }

    // Each call builds a new dialog on the same table, list and main object. Tests therefore fill
    // lstListe and change settings in Main before calling it, because FormCreate already runs in
    // here.
    std::unique_ptr<TDlgGlobalParameterStatus> Dialog()
    {
        auto p = std::make_unique<TDlgGlobalParameterStatus>(nullptr, &Tabelle, &lstListe, pInstanz->GetDevice(), &Main,
                                                             pInstanz.get());
        // The clock is replaced before FormCreate. A date counts whole days, so the time is added
        // as a fraction: 14:05:09 is 50709 seconds, and divided by 86400 that is about 0.587 of a
        // day.
        p->fnJetzt = [] { return EncodeDate(2026, 12, 17) + (14.0 * 3600 + 5 * 60 + 9) / 86400.0; };
        p->FormCreate();
        return p;
    }

    TStringList Tabelle;
    // The dialog gets the address of this list, and the list only points to records local to each
    // test. Those records are declared before the dialog and so are destroyed after it.
    std::vector<SDeviceData*> lstListe;
};

TEST_F(TGlobalParameterStatusTest, ReportListsChangedDevicesFirstEachWithStatusAndMessage)
{
    SDeviceData b = Geraet(11, 0x1106, "Panel B", 3, "geschrieben");
    SDeviceData c = Geraet(12, 0x1107, "Panel C", 2, "");
    SDeviceData x = Geraet(13, 0, "Ein sehr langer Geraetename", -10, "");
    // The unchanged device c stands first on purpose: the report must still put b, the only one
    // with status 3, into the upper list, while c and x keep their order in the lower one.
    lstListe = {&c, &b, &x};
    auto pDlg = Dialog();
    AnsiString sVersion;
    pInstanz->GetVersion(sVersion);
    // Short names are padded so that the status texts line up. The 27-character name is not cut
    // and pushes its status to the right. Address 0 prints as dashes, and an empty message still
    // leaves the two blanks after the status.
    const std::string sErwartet =
        "Globale Parameter\r\n"
        "\r\n"
        "2026-12-17 14:05:09\r\n"
        "\r\n"
        "Projekt: Haus\r\n" +
        AnsiToUtf8(Ansi("Gerät: Panel\r\n")) +
        "Beschreibung: Flur\r\n"
        "Version: 1.0.0\r\n" +
        sVersion.str() + "\r\n"
        "\r\n"
        "\r\n" +
        AnsiToUtf8(pInstanz->GetDevice()->GetName(false)) + "\r\n"
        "\r\n"
        "+---+--+\r\n"
        "|Ein|1 |\r\n"
        "+---+--+\r\n"
        "\r\n"
        "\r\n" +
        AnsiToUtf8(Ansi("Erfolgreich geänderte Produkte:\r\n")) +
        "01.01.006 Panel B               Ok  geschrieben\r\n"
        "\r\n"
        "\r\n" +
        AnsiToUtf8(Ansi("Nicht geänderte Produkte:\r\n")) +
        "01.01.007 Panel C               Fehler  \r\n"
        "-.-.- Ein sehr langer Geraetename  Produkt nicht bearbeitet  \r\n";
    EXPECT_EQ(AnsiToUtf8(pDlg->Text()), sErwartet);
    EXPECT_TRUE(pDlg->bBtnSaveAsEnabled);
    EXPECT_TRUE(pDlg->bBtnPrintEnabled);
    EXPECT_EQ(pDlg->Caption, AnsiString("Status"));

    // The address-and-name part is black, the status part green for changed devices, red for the others.
    const auto& lst = pDlg->Bericht();
    // Finds the first run whose text begins with sAnfang; rfind with position 0 tests the start
    // only. Without a match it records a failure and returns a default run, so the remaining
    // checks still execute.
    const auto Lauf = [&](const std::string& sAnfang) {
        for (const auto& l : lst)
            if (l.sText.str().rfind(sAnfang, 0) == 0)
                return l;
        ADD_FAILURE() << sAnfang;
        return NobexReport::TTextLauf{};
    };
    EXPECT_EQ(Lauf("01.01.006").dwFarbe, 0u);
    EXPECT_EQ(Lauf("01.01.006").sSchrift, AnsiString("Courier New"));
    // Colours are Windows COLORREF values with red in the lowest byte: 0x8000 is green 128 and
    // 0xFF is red 255, the same pair the RTF colour table holds.
    EXPECT_EQ(Lauf("Ok").dwFarbe, 0x8000u);
    EXPECT_EQ(Lauf("Fehler").dwFarbe, 0xFFu);
    EXPECT_EQ(Lauf("Globale Parameter").nGroesse, 14);
    EXPECT_TRUE(Lauf("Globale Parameter").bUnterstrichen);
    EXPECT_NE(Lauf(Ansi("Erfolgreich").str()).sSchrift, AnsiString("Courier New")) << "headings in the starting font";
    // The scripted answer is 2, the value of IDCANCEL, yet ShowModal has to return 1, which is
    // IDOK.
    Dialogs->Expect(2, "Status");
    EXPECT_EQ(pDlg->ShowModal(), 1) << "closed in any way: OK";
}

// lstListe stays empty here, which is a valid input: both headings still appear, each followed by
// a line of three dashes.
TEST_F(TGlobalParameterStatusTest, WithoutDevicesBothListsShowDashesAndSaveAndPrintStayDisabled)
{
    auto pDlg = Dialog();
    const std::string s = pDlg->Text().str();
    EXPECT_NE(s.find(Ansi("Erfolgreich geänderte Produkte:\r\n---\r\n").str()), std::string::npos) << s;
    EXPECT_NE(s.find(Ansi("Nicht geänderte Produkte:\r\n---\r\n").str()), std::string::npos) << s;
    EXPECT_FALSE(pDlg->bBtnSaveAsEnabled);
    EXPECT_FALSE(pDlg->bBtnPrintEnabled);
}

// The program's version shows as many parts as the data module's setting says (the program is 1.0.0.1).
TEST_F(TGlobalParameterStatusTest, VersionLineHasTheDataModulesNumberOfParts)
{
    for (const auto& [nStellen, sZeile] : {std::pair{2, "\r\nVersion: 1.0\r\n"}, std::pair{4, "\r\nVersion: 1.0.0.1\r\n"},
                                           std::pair{3, "\r\nVersion: 1.0.0\r\n"}})
    {
        // The setting has to be in place before Dialog() builds the report. The line breaks around
        // each expected text pin the whole line, so 1.0 cannot match the start of 1.0.0.1.
        Main.DM().nVersionAnzahlStellen = nStellen;
        const std::string s = Dialog()->Text().str();
        EXPECT_NE(s.find(sZeile), std::string::npos) << nStellen << " parts:\n" << s;
    }
}

TEST_F(TGlobalParameterStatusTest, NamesWithBracesBackslashesAndUmlautsSurviveTheRtf)
{
    SDeviceData b = Geraet(11, 0x1106, Ansi("a{b}\\c ä"), 3, "");
    lstListe = {&b};
    auto pDlg = Dialog();
    const std::string sRtf = pDlg->Rtf().str();
    EXPECT_EQ(sRtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    // In RTF, braces and the backslash are syntax and need a backslash in front, and ä is written
    // as its code page 1252 byte, hex e4.
    EXPECT_NE(sRtf.find("a\\{b\\}\\\\c \\'e4"), std::string::npos) << sRtf;
    EXPECT_NE(sRtf.find("\\red0\\green128\\blue0;\\red255\\green0\\blue0;"), std::string::npos) << sRtf;
    // Read back by the program's own RTF reader: the same text as the plain report.
    EXPECT_EQ(KavConfig::TRtfText::PlainText(pDlg->Rtf()), pDlg->Text());
}

TEST_F(TGlobalParameterStatusTest, SaveWritesTextOnlyForTheExactExtensionTxt)
{
    SDeviceData b = Geraet(11, 0x1106, "Panel B", 3, "");
    lstListe = {&b};
    auto pDlg = Dialog();
    // Joining an empty name adds the trailing separator, so file names can be appended directly.
    const std::string sOrdner = (Ordner.Pfad() / "").string();

    TScriptedDialogFace::TAnswer Antwort;
    Antwort.nAnswer = IDOK;
    Antwort.eKind = TUserDialogKind::FileSave;
    // The extension check is case-sensitive and ignores the chosen filter: x.TXT with filter 3,
    // the text filter, ends up as x.rtf with RTF content.
    Antwort.Results[UserDialogField::FileName] = AnsiString(sOrdner + "x.TXT");
    Antwort.Results[UserDialogField::FilterIndex] = "3";
    Dialogs->Expect(Antwort);
    pDlg->BtnSaveAsClick();
    auto shown = Dialogs->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Field(UserDialogField::InitialDir), AnsiString(sOrdner)) << "the program's folder";
    EXPECT_EQ(shown[0].Field(UserDialogField::DefaultExt), AnsiString("rtf"));
    EXPECT_EQ(shown[0].Field(UserDialogField::Filter),
              AnsiString("Alle Dateien (*.*)|*.*|RTF-Dateien (*.rtf)|*.rtf|Text-Dateien (*.txt)|*.txt"));
    EXPECT_FALSE(std::filesystem::exists(sOrdner + "x.TXT"));
    EXPECT_EQ(Lies(sOrdner + "x.rtf"), pDlg->Rtf().str());

    Dialogs->ExpectFile(TUserDialogKind::FileSave, AnsiString(sOrdner + "y.txt"));
    pDlg->BtnSaveAsClick();
    EXPECT_EQ(Lies(sOrdner + "y.txt"), pDlg->Text().str());
    shown = Dialogs->Shown();
    // Shown() keeps collecting, so the second dialog is entry 1.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].Field(UserDialogField::FilterIndex), AnsiString("2")) << "opens on RTF";

    // On cancel the function returns false and nothing is written, although a file name was passed
    // in.
    Dialogs->ExpectFile(TUserDialogKind::FileSave, "", IDCANCEL);
    AnsiString sDatei = AnsiString(sOrdner + "z.rtf");
    EXPECT_FALSE(pDlg->OpenSaveAsDialog(sDatei));
    EXPECT_FALSE(std::filesystem::exists(sOrdner + "z.rtf"));

    // Filter numbers start at 1 in the order of the filter string: 3 sets txt, 2 sets rtf, and 1,
    // all files, leaves the name alone.
    EXPECT_EQ(TDlgGlobalParameterStatus::SaveDialogTypeChange("a\\b.rtf", 3), AnsiString("a\\b.txt"));
    EXPECT_EQ(TDlgGlobalParameterStatus::SaveDialogTypeChange("a.txt", 2), AnsiString("a.rtf"));
    EXPECT_EQ(TDlgGlobalParameterStatus::SaveDialogTypeChange("a.txt", 1), AnsiString("a.txt"));
}

// "&Drucken..." shows the print dialog; the user prints into a PDF file (one of the system's
// printers), which holds the report under the job's title. Cancelled, nothing is printed.
TEST_F(TGlobalParameterStatusTest, PrintGoesThroughThePrintDialogWithTitleAndHeadings)
{
    SDeviceData b = Geraet(11, 0x1106, "Panel B", 3, "");
    lstListe = {&b};
    auto pDlg = Dialog();
    const std::string sPdf = (Ordner.Pfad() / "status.pdf").string();
    Dialogs->ExpectPlay(NobexReport::TDruckAuftrag::pszDialogName, [](TUserDialogRequest& r) {
        EXPECT_EQ(r.Field("Title"), AnsiString("Status \"Globale Parameter\""));
        return IDCANCEL;
    });
    pDlg->BtnPrintClick();
    EXPECT_FALSE(std::filesystem::exists(sPdf));
    Dialogs->ExpectPlay(NobexReport::TDruckAuftrag::pszDialogName, [&](TUserDialogRequest& r) {
        // The scripted user reaches the print job through the request's model. A wrong model or a
        // failed print answers IDCANCEL, so the checks below fail instead of a null pointer being
        // used.
        auto* pAuftrag = dynamic_cast<NobexReport::TDruckAuftrag*>(r.pModel);
        EXPECT_NE(pAuftrag, nullptr);
        return pAuftrag != nullptr && pAuftrag->DruckeInDatei(AnsiString(sPdf)) ? IDOK : IDCANCEL;
    });
    pDlg->BtnPrintClick();
    // pdftotext and pdfinfo must be installed on the test machine. A nonzero exit code stops the
    // test before the output is read. The text comes out as UTF-8, hence the two bytes for ä
    // below.
    ASSERT_EQ(std::system(("pdftotext '" + sPdf + "' '" + sPdf + ".txt'").c_str()), 0);
    const std::string s = Lies(sPdf + ".txt");
    EXPECT_NE(s.find("Globale Parameter"), std::string::npos) << s;
    EXPECT_NE(s.find("Erfolgreich ge\xC3\xA4nderte Produkte:"), std::string::npos) << s;
    EXPECT_NE(s.find("01.01.006 Panel B"), std::string::npos) << s;
    ASSERT_EQ(std::system(("pdfinfo '" + sPdf + "' > '" + sPdf + ".info'").c_str()), 0);
    EXPECT_NE(Lies(sPdf + ".info").find("Status \"Globale Parameter\""), std::string::npos) << Lies(sPdf + ".info");
}

struct RecVersion
{
    // Becomes part of the test's name, so googletest needs it unique and made of letters, digits
    // or underscores.
    const char* sName;
    const char* sVersion;
    int n;
    const char* sErwartet;
};

class TFormatedVersionTest : public ::testing::TestWithParam<RecVersion>
{
};

TEST_P(TFormatedVersionTest, Cuts)
{
    // Starts with other text, so the cases expecting an empty result prove that the old value is
    // overwritten.
    AnsiString s = "alt";
    TDlgGlobalParameterStatus::GetFormatedVersion(GetParam().sVersion, GetParam().n, s);
    EXPECT_EQ(s, AnsiString(GetParam().sErwartet));
}

// Missing parts are filled with zeros and surplus ones dropped. Text without a number, or a count
// of 0 or 5, gives an empty string.
INSTANTIATE_TEST_SUITE_P(Versionen, TFormatedVersionTest,
                         ::testing::Values(RecVersion{"TwoNumbersGetAThird", "1.2", 3, "1.2.0"},
                                           RecVersion{"FourCutToThree", "1.0.0.1", 3, "1.0.0"},
                                           RecVersion{"AllFour", "1.2.3.4", 4, "1.2.3.4"},
                                           RecVersion{"NoNumber", "x", 3, ""},
                                           RecVersion{"CountFive", "1.2.3.4", 5, ""},
                                           RecVersion{"CountZero", "1.2", 0, ""},
                                           RecVersion{"Empty", "", 3, ""}),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST(TGlobalParameterStatusTexte, StatusAndAddressTexts)
{
    // Only -10, -8, 0 and 3 have a text of their own. Other codes, even the unknown 99, read
    // Fehler, and the function still returns true.
    const std::pair<int, const char*> aFaelle[] = {{-10, "Produkt nicht bearbeitet"},
                                                  {-8, "Produkt nicht kompatibel"},
                                                  {0, "Keine gleichartige Parametrierung gefunden!"},
                                                  {3, "Ok"},
                                                  {2, "Fehler"},
                                                  {4, "Fehler"},
                                                  {-9, "Fehler"},
                                                  {99, "Fehler"}};
    for (const auto& [n, s] : aFaelle)
    {
        AnsiString sText;
        EXPECT_TRUE(TDlgGlobalParameterStatus::StatusToString(sText, n));
        EXPECT_EQ(sText, AnsiString(s)) << n;
    }
    AnsiString s;
    TDlgGlobalParameterStatus::PhysAddressToString(s, 0);
    EXPECT_EQ(s, AnsiString("-.-.-"));
    // The largest first and last parts: F is 15, 1 is 01 and FF is 255, with two, two and three
    // digits.
    TDlgGlobalParameterStatus::PhysAddressToString(s, 0xF1FF);
    EXPECT_EQ(s, AnsiString("15.01.255"));
    SDeviceData d;
    d.SetMeldung(AnsiString(std::string(300, 'm')));
    EXPECT_EQ(d.Meldung().Length(), 255) << "the message is cut to 255 characters";
}

} // namespace
