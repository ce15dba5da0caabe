// Tests of the system-text dialog through the scripted dialog face: what it shows, what OK writes
// back, what cancel leaves alone.
#include <gtest/gtest.h>

#include "SysUtils.h"
#include "TFDlgSysText.h"
#include "TScriptedDialogsGTest.h"

using namespace NobexKav;

namespace {

// The display's defaults, each text distinct.
RECTexte Standardtexte()
{
    RECTexte t;
    // The array position is the index that Text(i) takes: language 1 of a text sits on the even
    // index and language 2 on the odd one after it, so "Speichern" is 2 and "Save" 3. Indices 10
    // and 11 hold the password mask. An initializer with fewer than nAnzahl strings would still
    // compile and leave null pointers at the end.
    const char* const apszTexte[RECTexte::nAnzahl] = {
        "Zurück",   "back",     "Speichern", "Save", "Alarmliste", "Alarmlist", "Alarmliste ist leer",
        "Alarmlist is empty", "Passwort", "Password", "  * * * * ", "  * * * * ", "Ok", "ok", "NN", "nn"};
    for (int i = 0; i < RECTexte::nAnzahl; ++i)
        t.Text(i) = Ansi(apszTexte[i]);
    return t;
}

// The scripted answer of the dialog: modal result and the edit fields as the user left them.
TScriptedDialogFace::TAnswer Antwort(int nErgebnis, std::map<AnsiString, AnsiString> Felder = {})
{
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = nErgebnis;
    a.eKind = TUserDialogKind::Custom;
    // Kind and name identify the dialog this answer is meant for.
    a.sName = TFDlgSysText::pszDialogName;
    a.Results = std::move(Felder);
    return a;
}

class TFDlgSysTextTest : public TScriptedDialogsTest
{
protected:
    // Googletest builds a new fixture object for each test, so every test starts from the default
    // texts. The dialog gets a pointer to this member, which is why its changes can be read here
    // after ShowModal.
    RECTexte Texte = Standardtexte();
};

TEST_F(TFDlgSysTextTest, ShowsSevenRowsTwoLanguagesAndThreeButtons)
{
    // The answer has to be queued before ShowModal asks for it. Cancel is enough, since only the
    // request is examined.
    Dialogs->Expect(Antwort(TFDlgSysText::mrCancel));
    TFDlgSysText Dialog(nullptr, &Texte);
    Dialog.ShowModal();

    const auto lstGezeigt = Dialogs->Shown();
    // Must be an ASSERT: with an empty list the access to element 0 below would be undefined.
    ASSERT_EQ(lstGezeigt.size(), 1u);
    const TUserDialogRequest& r = lstGezeigt[0];
    EXPECT_EQ(r.eKind, TUserDialogKind::Custom);
    EXPECT_EQ(AnsiToUtf8(r.sCaption), "Systemtexte ändern");
    const std::map<std::string, std::string> Erwartet = {
        {"Zeile1", "Alarmliste"}, {"Text1.1", "Alarmliste"}, {"Text1.2", "Alarmlist"},
        {"Zeile2", "Meldung: Leere Alarmliste"}, {"Text2.1", "Alarmliste ist leer"}, {"Text2.2", "Alarmlist is empty"},
        {"Zeile3", "Ok"}, {"Text3.1", "Ok"}, {"Text3.2", "ok"},
        {"Zeile4", "Zurück"}, {"Text4.1", "Zurück"}, {"Text4.2", "back"},
        {"Zeile5", "Speichern"}, {"Text5.1", "Speichern"}, {"Text5.2", "Save"},
        {"Zeile6", "Passwort"}, {"Text6.1", "Passwort"}, {"Text6.2", "Password"},
        {"Zeile7", "NN: Nicht Normiert"}, {"Text7.1", "NN"}, {"Text7.2", "nn"},
        {"Spalte1", "Sprache 1"}, {"Spalte2", "Sprache 2"}, {"MaxLength", "22"},
        {"Button1", "&Ok"}, {"Button1Result", "1"}, {"Button2", "Abbre&chen"}, {"Button2Result", "2"},
        {"Button3", "&Hilfe"}, {"Button3Result", "0"},
    };
    // Converted to UTF-8 to compare with the literals of this source; comparing whole maps reports
    // a surplus field as well as a missing one.
    std::map<std::string, std::string> Gezeigt;
    for (const auto& [sFeld, sWert] : r.Fields)
        Gezeigt[AnsiToUtf8(sFeld)] = AnsiToUtf8(sWert);
    // Exactly these fields: the password mask is not among them.
    EXPECT_EQ(Gezeigt, Erwartet);
}

TEST_F(TFDlgSysTextTest, OkWritesTheFourteenTextsBackInRecordOrder)
{
    std::map<AnsiString, AnsiString> Felder;
    // Each field gets a text naming its own row and language, such as "R4S2" for row 4, language
    // 2, so a mix-up of two fields shows in the result.
    for (int nZeile = 1; nZeile <= TFDlgSysText::nZeilen; ++nZeile)
        for (int nSprache = 1; nSprache <= 2; ++nSprache)
            Felder[TFDlgSysText::TextFeld(nZeile, nSprache)] = "R" + IntToStr(nZeile) + "S" + IntToStr(nSprache);
    Dialogs->Expect(Antwort(TFDlgSysText::mrOk, Felder));
    TFDlgSysText Dialog(nullptr, &Texte);
    EXPECT_EQ(Dialog.ShowModal(), TFDlgSysText::mrOk);
    EXPECT_EQ(Dialog.ModalResult(), TFDlgSysText::mrOk);

    // Record order: back, save, alarm list, alarm list empty, password, mask, ok, NN; the rows show
    // alarm list (1), empty list (2), ok (3), back (4), save (5), password (6), NN (7).
    const char* const apszErwartet[RECTexte::nAnzahl] = {"R4S1", "R4S2", "R5S1", "R5S2", "R1S1", "R1S2",
                                                         "R2S1", "R2S2", "R6S1", "R6S2", "  * * * * ",
                                                         "  * * * * ", "R3S1", "R3S2", "R7S1", "R7S2"};
    for (int i = 0; i < RECTexte::nAnzahl; ++i)
        EXPECT_EQ(AnsiToUtf8(Texte.Text(i)), apszErwartet[i]) << "text " << i;
}

TEST_F(TFDlgSysTextTest, OkKeepsThePasswordMaskEvenWhenTheFaceSendsOne)
{
    // Both masks differ from the defaults and one is empty, so restoring a default or filling the
    // gap would be noticed.
    Texte.sPasswortMaske1 = "  # # # # ";
    Texte.sPasswortMaske2 = "";
    // Text6.1 is a field the dialog offers, and its change proves that OK did write back;
    // PasswortMaske is not one.
    Dialogs->Expect(Antwort(TFDlgSysText::mrOk, {{"Text6.1", "Kennwort"}, {"PasswortMaske", "xxxx"}}));
    TFDlgSysText Dialog(nullptr, &Texte);
    Dialog.ShowModal();
    EXPECT_EQ(Texte.sPasswort1, "Kennwort");
    EXPECT_EQ(Texte.sPasswortMaske1, "  # # # # ");
    EXPECT_EQ(Texte.sPasswortMaske2, "");
}

TEST_F(TFDlgSysTextTest, CancelAndOtherClosesWriteNothing)
{
    // 0 is the result of the help button and 7 belongs to no button; both have to come back as
    // mrCancel. The texts are shared by all three passes.
    for (int nErgebnis : {TFDlgSysText::mrCancel, 0, 7}) {
        Dialogs->Expect(Antwort(nErgebnis, {{"Text1.1", "geaendert"}, {"Text7.2", "x"}}));
        TFDlgSysText Dialog(nullptr, &Texte);
        EXPECT_EQ(Dialog.ShowModal(), TFDlgSysText::mrCancel) << "answer " << nErgebnis;
        EXPECT_EQ(Texte, Standardtexte()) << "answer " << nErgebnis;
    }
}

TEST_F(TFDlgSysTextTest, TextsLongerThanADisplayLineAreCutToTwentyTwoBytes)
{
    // 21 bytes in Windows-1252, although "ü" and "Ü" take two each in UTF-8.
    const AnsiString sZweiundzwanzig = Ansi("Zurück zur Übersicht!");
    // The cases below rest on this length: 21 + "X" gives 22 bytes and stays whole, 21 + "YZ"
    // gives 23 and loses the "Z". Counted in UTF-8 the base alone would already have 23.
    ASSERT_EQ(sZweiundzwanzig.Length(), 21);
    Dialogs->Expect(Antwort(TFDlgSysText::mrOk, {{"Text4.1", sZweiundzwanzig + "X"},
                                                 {"Text4.2", sZweiundzwanzig + "YZ"}}));
    TFDlgSysText Dialog(nullptr, &Texte);
    Dialog.ShowModal();
    EXPECT_EQ(Texte.sZurueck1, sZweiundzwanzig + "X");
    EXPECT_EQ(Texte.sZurueck2, sZweiundzwanzig + "Y");
}

TEST(TFDlgSysText, NeedsItsTexts)
{
    // The first argument is null in the other tests too, so the exception is due to the missing
    // texts.
    EXPECT_THROW(TFDlgSysText(nullptr, nullptr), Exception);
    RECTexte t;
    // Valid indices run from 0 to 15; 16 and -1 are the nearest values outside.
    EXPECT_THROW(t.Text(16), ERangeError);
    EXPECT_THROW(t.Text(-1), ERangeError);
}

} // namespace
