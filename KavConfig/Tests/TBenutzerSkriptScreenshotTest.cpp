// The user script's screenshot steps: they need the program's windows and a picture that was
// written; a dialog's screenshot takes the next dialog of its name instead of an answer.
#include <gtest/gtest.h>

#include "KavConfigTestUmgebung.h"
#include "Paths.h"
#include "TBenutzerSkript.h"
#include "TDMKav.h"
#include "TScriptedDialogFace.h"
#include "TUserDialog.h"

#include <fstream>

namespace {

using namespace KavConfigTest;

TEST(TBenutzerSkriptScreenshot, GrabsThroughTheWindowsOrNamesWhyNot)
{
    TTempOrdner Ordner;
    SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
    KavConfig::TDMKav DM;
    const auto Skript = Ordner.Pfad() / "user.script";
    std::ofstream(Skript) << "screenshot \"bild eins.png\" FormCharTab\nscreenshot zwei.png\n";

    KavConfig::TBenutzerSkript Ohne(Skript.string());
    try
    {
        Ohne.Ausfuehren(DM, nullptr);
        ADD_FAILURE() << "no error without windows";
    }
    catch (const KavConfig::EBenutzerSkript& e)
    {
        EXPECT_NE(std::string(e.what()).find("line 1"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("screenshot: the program shows no windows"), std::string::npos) << e.what();
    }

    KavConfig::TBenutzerSkript Mit(Skript.string());
    std::vector<std::string> lstDateien;
    std::vector<std::string> lstFenster;
    Mit.fnScreenshot = [&](const std::string& sDatei, NobexBasic::TDataBasis* pAuswahl, const std::string& sFenster) {
        lstDateien.push_back(sDatei);
        lstFenster.push_back(sFenster);
        EXPECT_EQ(pAuswahl, nullptr);
        return lstDateien.size() == 1;
    };
    try
    {
        Mit.Ausfuehren(DM, nullptr);
        ADD_FAILURE() << "a picture not written is no success";
    }
    catch (const KavConfig::EBenutzerSkript& e)
    {
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("zwei.png could not be written"), std::string::npos) << e.what();
    }
    EXPECT_EQ(lstDateien, (std::vector<std::string>{"bild eins.png", "zwei.png"}));
    EXPECT_EQ(lstFenster, (std::vector<std::string>{"FormCharTab", ""})) << "the window's name is optional";
    SetNativeProgramFileName(TNativePath());
}

// What an error of the script says: its file's line and the text.
void ErwarteFehler(KavConfig::TBenutzerSkript& Skript, KavConfig::TDMKav& DM, const std::string& sZeile,
                   const std::string& sText)
{
    try
    {
        Skript.Ausfuehren(DM, nullptr);
        ADD_FAILURE() << "no error: " << sText;
    }
    catch (const KavConfig::EBenutzerSkript& e)
    {
        EXPECT_NE(std::string(e.what()).find(sZeile), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(sText), std::string::npos) << e.what();
    }
}

int ZeigeDialog(const char* sName)
{
    TUserDialogRequest r;
    r.eKind = TUserDialogKind::Custom;
    r.sName = sName;
    r.nDefaultAnswer = IDCANCEL;
    return UserDialogs().Show(r);
}

TEST(TBenutzerSkriptScreenshot, ADialogsScreenshotTakesTheNextDialogOfItsNameAndLeavesTheAnswersQueued)
{
    TTempOrdner Ordner;
    SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
    KavConfig::TDMKav DM;
    const auto Skript = Ordner.Pfad() / "user.script";
    std::ofstream(Skript) << "answer OK\nanswer Yes\nscreenshot-dialog TDlgOptionen \"opt ionen.png\"\nhold\n";
    TUserDialogFaceScope Scope(std::make_shared<TScriptedDialogFace>());

    // Headless: the step cannot be carried out.
    {
        KavConfig::TBenutzerSkript Ohne(Skript.string());
        ErwarteFehler(Ohne, DM, "line 3", "screenshot-dialog: the program shows no windows");
    }

    KavConfig::TBenutzerSkript Mit(Skript.string());
    Mit.InstalliereDialoge();
    std::vector<std::string> lstFotos;
    Mit.fnDialogFoto = [&](TUserDialogRequest& r, const std::string& sDatei, int& nAntwort) {
        lstFotos.push_back(AnsiToUtf8(r.sName) + " " + sDatei);
        nAntwort = IDCANCEL;
        return true;
    };
    // The dialogs come after the run (it holds), as an action's would during it.
    Mit.Ausfuehren(DM, nullptr);
    // Another dialog takes its answer; the named one is grabbed once, then answered again.
    EXPECT_EQ(ZeigeDialog("TDlgAnders"), IDOK);
    EXPECT_EQ(ZeigeDialog("TDlgOptionen"), IDCANCEL);
    EXPECT_EQ(ZeigeDialog("TDlgOptionen"), IDYES);
    EXPECT_EQ(lstFotos, (std::vector<std::string>{"TDlgOptionen opt ionen.png"}));

    // A script that ends before the dialog came fails naming the step.
    std::ofstream(Skript) << "screenshot-dialog TDlgSelectDevice geraete.png\n";
    KavConfig::TBenutzerSkript Ausgelaufen(Skript.string());
    Ausgelaufen.fnDialogFoto = Mit.fnDialogFoto;
    ErwarteFehler(Ausgelaufen, DM, "line 1", "the script ended before the dialog \"TDlgSelectDevice\" was shown");

    // A picture that could not be written ends the run, naming the step.
    EXPECT_EXIT(
        {
            KavConfig::TBenutzerSkript s(Skript.string());
            s.InstalliereDialoge();
            s.fnDialogFoto = [](TUserDialogRequest&, const std::string&, int&) { return false; };
            // The step waits for its dialog; the run's end is no matter here.
            try
            {
                s.Ausfuehren(DM, nullptr);
            }
            catch (const KavConfig::EBenutzerSkript&)
            {
            }
            ZeigeDialog("TDlgSelectDevice");
        },
        ::testing::ExitedWithCode(3), "line 1: screenshot-dialog: geraete.png could not be written");
    SetNativeProgramFileName(TNativePath());
}

} // namespace
