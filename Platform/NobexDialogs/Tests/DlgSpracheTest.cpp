/*
 * Runs the language dialog with scripted answers and checks what it stores in an INI file, which
 * message box follows and what it returns. Each test begins with a fresh INI file that names DEU
 * as the current language. The result is true when OK is answered, the language differs and the
 * write succeeds.
 */
#include <gtest/gtest.h>

#include "DlgSprache.h"
#include "IniFile.h"
#include "MessageBox.h"
#include "TScriptedDialogsGTest.h"

#include <filesystem>
#include <unistd.h>

namespace {

class DlgSpracheTest : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        // The process id keeps test runs that go on at the same time out of each other's folder.
        Ordner = std::filesystem::temp_directory_path() / ("sprache-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Ordner);
        Rec.sCaption = "Sprache";
        Rec.lstSprachen = {{"DEU", "Deutsch"}, {"ENU", "English"}};
        Rec.sNeustart = "Neustart";
        Rec.sGeaendert = "Geaendert";
        Rec.sFehler = "fehlgeschlagen";
        Rec.sFehlerCaption = "Fehler";
        Rec.sIniDatei = (Ordner / "KavConfig.ini").string().c_str();
        WritePrivateProfileString("Sprache", "Aktuell", "DEU", Rec.sIniDatei);
        // In the Windows API, a call with all three names null flushes cached INI data to the
        // file.
        WritePrivateProfileString(nullptr, nullptr, nullptr, Rec.sIniDatei);
    }
    void TearDown() override { std::filesystem::remove_all(Ordner); }

    // sAuswahl is the position in lstSprachen as text, counted from 0: "1" picks ENU.
    void Waehle(int nAntwort, const char* sAuswahl)
    {
        TScriptedDialogFace::TAnswer a;
        a.nAnswer = nAntwort;
        a.sName = "TDlgSpracheinstellung";
        a.Results["Auswahl"] = sAuswahl;
        Dialogs->Expect(a);
    }
    AnsiString Aktuell() { return GetPrivateProfileString("Sprache", "Aktuell", "", Rec.sIniDatei); }

    std::filesystem::path Ordner;
    RecDlgSprache Rec;
};

TEST_F(DlgSpracheTest, AnotherLanguageIsStoredAndTheRestartNoteShown)
{
    Waehle(IDOK, "1");
    Dialogs->Expect(IDOK, "Geaendert", "Neustart");
    EXPECT_TRUE(StartDlgSpracheinstellung(Rec));
    EXPECT_EQ(Aktuell(), AnsiString("ENU"));
    const auto shown = Dialogs->Shown();
    EXPECT_EQ(shown[0].Field("Sprachen"), AnsiString("Deutsch\r\nEnglish"));
    EXPECT_EQ(shown[0].Field("Auswahl"), AnsiString("1")) << "recorded after the answer";
}

TEST_F(DlgSpracheTest, TheSameLanguageOrCancelAnswersFalseAndWritesNothing)
{
    Waehle(IDOK, "0");
    EXPECT_FALSE(StartDlgSpracheinstellung(Rec));
    // Position 1 would be a change of language, so here it is the cancel alone that prevents the
    // write.
    Waehle(IDCANCEL, "1");
    EXPECT_FALSE(StartDlgSpracheinstellung(Rec));
    EXPECT_EQ(Aktuell(), AnsiString("DEU"));
}

TEST_F(DlgSpracheTest, AFailedWriteShowsTheFailureBoxWithTheFileAndWhy)
{
    // The folder "fehlt" is not created, so the INI file cannot be created either; the system's
    // reason ends the expected box text.
    Rec.sIniDatei = (Ordner / "fehlt" / "KavConfig.ini").string().c_str();
    Waehle(IDOK, "1");
    Dialogs->Expect(IDOK, "Fehler",
                    "fehlgeschlagen\nCannot create file \"" + Rec.sIniDatei + "\". No such file or directory");
    EXPECT_FALSE(StartDlgSpracheinstellung(Rec));
}

} // namespace
