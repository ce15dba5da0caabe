// The small input dialogs: name input, jump to an object, link to a group address or an internal group.
#include "TDlgJumpToObj.h"
#include "TDlgLinkToGrpAdr.h"
#include "TDlgLinkToInternpAdr.h"
#include "TDlgMyInputQuery.h"
#include "TFDlgImport.h"
#include "TScriptedDialogsGTest.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace KavConfig;

namespace {

// The answer to a custom dialog with the fields the user typed.
TScriptedDialogFace::TAnswer Eingabe(const char* sDialog, int nAntwort, std::map<AnsiString, AnsiString> Felder)
{
    // The tests pass 1 for OK and 2 for Cancel. A field missing from Felder keeps what the dialog
    // itself put there, so an empty map means the user touched nothing.
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = nAntwort;
    a.eKind = TUserDialogKind::Custom;
    a.sName = sDialog;
    a.Results = std::move(Felder);
    return a;
}

class TKleineDialoge : public TScriptedDialogsTest
{
};

TEST_F(TKleineDialoge, InputQueryStartsEmptyKeepsBlanksAndStaysOpenWhileOkIsDisabled)
{
    AnsiString sName = "Alt";
    TDlgMyInputQuery Dlg(nullptr, "Umbenennen", "Bitte geben Sie einen neuen Namen ein.", &sName, false);
    // Blanks are ignored only for deciding whether OK is enabled; the accepted name further down
    // still has them.
    EXPECT_FALSE(Dlg.OkEnabled("   "));
    EXPECT_TRUE(Dlg.OkEnabled(" a "));
    // The caller's name is not shown; Cancel leaves it.
    Dialogs->Expect(Eingabe("TDlgMyInputQuery", 2, {}));
    EXPECT_EQ(Dlg.ShowModal(), TDlgMyInputQuery::mrCancel);
    EXPECT_EQ(sName, "Alt");
    // OK on blanks only is no OK: the dialog comes again with the text as typed, then the name with
    // its blanks.
    Dialogs->Expect(Eingabe("TDlgMyInputQuery", 1, {{"EditText", "  "}}));
    // No field is typed here, so the two blanks from the previous answer are still in the box and
    // OK is refused a second time.
    Dialogs->Expect(Eingabe("TDlgMyInputQuery", 1, {}));
    Dialogs->Expect(Eingabe("TDlgMyInputQuery", 1, {{"EditText", " Neu "}}));
    EXPECT_EQ(Dlg.ShowModal(), TDlgMyInputQuery::mrOk);
    EXPECT_EQ(sName, " Neu ");
    const auto shown = Dialogs->Shown();
    // One request comes from the cancelled run and three from the run that ended in OK, so index 2
    // is the first reopening after the blanks.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].Field("EditText"), "");
    EXPECT_EQ(shown[0].sCaption, "Umbenennen");
    EXPECT_EQ(shown[0].Field("LabelText"), "Bitte geben Sie einen neuen Namen ein.");
    EXPECT_EQ(shown[0].Field("btnOk"), "&Ok");
    EXPECT_EQ(shown[2].Field("EditText"), "  ");

    // Text typed before Cancel is dropped, so the name from the last OK survives.
    Dialogs->Expect(Eingabe("TDlgMyInputQuery", 2, {{"EditText", "x"}}));
    EXPECT_EQ(Dlg.ShowModal(), TDlgMyInputQuery::mrCancel);
    EXPECT_EQ(sName, " Neu ");

    // With true as the last argument an empty text is accepted, and OK overwrites the caller's
    // name with it.
    TDlgMyInputQuery Leer(nullptr, "c", "p", &sName, true);
    Dialogs->Expect(Eingabe("TDlgMyInputQuery", 1, {}));
    EXPECT_EQ(Leer.ShowModal(), TDlgMyInputQuery::mrOk);
    EXPECT_EQ(sName, "");
}

TEST_F(TKleineDialoge, JumpDialogGivesTheTypedNumberOrMinusOne)
{
    TDlgJumpToObj Dlg(nullptr);
    Dialogs->Expect(Eingabe("TDlgJumpToObj", 1, {{"EditObjNr", "17"}}));
    ASSERT_EQ(Dlg.ShowModal(), TDlgJumpToObj::mrOk);
    EXPECT_EQ(Dlg.ObjNr(), 17);
    EXPECT_EQ(Dialogs->Shown()[0].sCaption, "Gehe zu Objekt");
    EXPECT_EQ(Dialogs->Shown()[0].Field("Label1"), "Objektnummer:");
    // Text that is no number must give -1 and not leave the 17 of the previous run in place.
    Dialogs->Expect(Eingabe("TDlgJumpToObj", 1, {{"EditObjNr", "x"}}));
    Dlg.ShowModal();
    EXPECT_EQ(Dlg.ObjNr(), -1);
    Dialogs->Expect(Eingabe("TDlgJumpToObj", 2, {{"EditObjNr", "5"}}));
    EXPECT_EQ(Dlg.ShowModal(), TDlgJumpToObj::mrCancel);
}

TEST_F(TKleineDialoge, ImportDialogOkUntouchedMeansWithoutGroupAddresses)
{
    TFDlgImport Dlg(nullptr);
    // Nothing is clicked, so the result shows the preset choice of the radio buttons.
    Dialogs->Expect(Eingabe("TFDlgImport", 1, {}));
    ASSERT_EQ(Dlg.ShowModal(), TFDlgImport::mrOk);
    EXPECT_FALSE(Dlg.MitGruppenAdressen());
    const TUserDialogRequest r = Dialogs->Shown().at(0);
    EXPECT_EQ(r.sCaption, "Vorlage importierten");
    EXPECT_EQ(r.Field("RBWithoutGroupAddress"), "1");
    EXPECT_EQ(r.Field("RBWithGroupAddress"), "0");
    EXPECT_EQ(r.Field("RBWithoutGroupAddress.Caption"), "&Import ohne Gruppenadressen");
    EXPECT_EQ(r.Field("RBWithGroupAddress.Caption"), "Import &mit Gruppenadressen");
    EXPECT_EQ(r.Field("LabelOhneGa"),
              Ansi("Die projektieren Daten werden importiert, ETS-Gruppenadressen werden nicht berücksichtigt."));
    EXPECT_EQ(r.Field("LabelMitGa"), Ansi("Bei dem Import werden aus der Vorlage alle Daten inklusive der verbundenen "
                                          "ETS-Gruppenadressen berücksichtigt."));
    EXPECT_EQ(r.Field("ButtonHelp"), "&Hilfe");

    Dialogs->Expect(Eingabe("TFDlgImport", 1, {{"RBWithGroupAddress", "1"}, {"RBWithoutGroupAddress", "0"}}));
    ASSERT_EQ(Dlg.ShowModal(), TFDlgImport::mrOk);
    EXPECT_TRUE(Dlg.MitGruppenAdressen());
    // A fresh dialog is needed because Dlg already answers true; only here can a cancelled choice
    // be seen to leave the default false.
    TFDlgImport Abbruch(nullptr);
    Dialogs->Expect(Eingabe("TFDlgImport", 2, {{"RBWithGroupAddress", "1"}}));
    EXPECT_EQ(Abbruch.ShowModal(), TFDlgImport::mrCancel);
    EXPECT_FALSE(Abbruch.MitGruppenAdressen());
}

// One parser case. bDreiStufen selects main/middle/sub against main/sub input, and the three
// numbers are compared only when bGueltig is set.
struct TGrpAdrFall
{
    const char* sName;
    const char* sText;
    bool bDreiStufen;
    bool bGueltig;
    short nMain, nMiddle, nSub;
};
// GoogleTest finds this overload through the namespace of TGrpAdrFall, so it has to stay beside
// the struct; failures then show the case name and text instead of raw bytes.
void PrintTo(const TGrpAdrFall& f, std::ostream* os) { *os << f.sName << " '" << f.sText << "'"; }

class TGrpAdrText : public ::testing::TestWithParam<TGrpAdrFall>
{
protected:
    // The suite derives from TestWithParam, not from TScriptedDialogsTest, and so brings its own
    // guard.
    TScriptedDialogsGuard Dialogs;
};

TEST_P(TGrpAdrText, LinkParserReadsOrRefuses)
{
    const TGrpAdrFall& f = GetParam();
    // The parser itself raises the error box, so the answer must be queued before the call. Valid
    // input queues none, as no box is expected.
    if (!f.bGueltig)
        Dialogs->Expect(IDOK, "Fehler", "Ung\xFCltige Gruppenadresse");
    // -9 is no valid part of an address, so an output the parser failed to write shows up in the
    // comparisons below.
    short m = -9, mi = -9, s = -9;
    EXPECT_EQ(TDlgLinkToGrpAdr::StringToGrpAdr(f.sText, f.bDreiStufen, m, mi, s), f.bGueltig);
    if (f.bGueltig)
    {
        EXPECT_EQ(m, f.nMain);
        EXPECT_EQ(mi, f.nMiddle);
        EXPECT_EQ(s, f.nSub);
    }
}

// The delimiter is chosen by kind, not by position: 1.2/3 splits at the slash and leaves 1.2 to
// split again, while 1/2.3 leaves 2.3 as the last part, which is no number. 65539 is 65536 + 3 and
// would pass as 3 if it were cut to 16 bits before the range check. With two levels the second
// number is divided into middle and sub: 1000 = 3 * 256 + 232 gives 3 and 232, 2047 = 7 * 256 +
// 255 is the highest, and 2048 would need middle 8.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TGrpAdrText,
    ::testing::Values(TGrpAdrFall{"slashes", "1/2/3", true, true, 1, 2, 3}, TGrpAdrFall{"dots", "1.2.3", true, true, 1, 2, 3},
                      TGrpAdrFall{"blanks", "1 2 3", true, true, 1, 2, 3},
                      TGrpAdrFall{"comma before hyphen", "1,2-3", true, false, 0, 0, 0},
                      TGrpAdrFall{"slash wins", "1.2/3", true, true, 1, 2, 3},
                      TGrpAdrFall{"slash first", "1/2.3", true, false, 0, 0, 0},
                      TGrpAdrFall{"highest", "15/7/255", true, true, 15, 7, 255},
                      TGrpAdrFall{"main 16", "16/0/0", true, false, 0, 0, 0},
                      TGrpAdrFall{"middle 8", "0/8/0", true, false, 0, 0, 0},
                      TGrpAdrFall{"sub 256", "0/0/256", true, false, 0, 0, 0},
                      TGrpAdrFall{"whole number", "1/2/65539", true, false, 0, 0, 0},
                      TGrpAdrFall{"main below 0", "-3/1/2", true, false, 0, 0, 0},
                      TGrpAdrFall{"two parts", "1/2", true, false, 0, 0, 0},
                      TGrpAdrFall{"four parts", "1/2/3/4", true, false, 0, 0, 0},
                      TGrpAdrFall{"empty", "", true, false, 0, 0, 0},
                      TGrpAdrFall{"two levels", "3/1000", false, true, 3, 3, 232},
                      TGrpAdrFall{"two levels highest", "1/2047", false, true, 1, 7, 255},
                      TGrpAdrFall{"two levels 2048", "1/2048", false, false, 0, 0, 0},
                      TGrpAdrFall{"two levels three parts", "1/2/3", false, false, 0, 0, 0}),
    [](const auto& info) {
        // GoogleTest allows no blanks in parameter names, so "main 16" becomes main_16. Case names
        // must still differ after this replacement.
        std::string s = info.param.sName;
        // The cast matters because isalnum is undefined for negative char values.
        for (char& c : s)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return s;
    });

TEST(TDlgLinkToGrpAdrText, LastDelimiterTakesTheListInOrder)
{
    // Positions count from 1 and 0 means no delimiter. The dot at 6 is further right, but the
    // slash comes earlier in the list, so its position 4 is returned. In the next case the blank
    // at 2 beats the dot at 4 in the same way.
    EXPECT_EQ(TDlgLinkToGrpAdr::MyLastDelimiter("1.2/3.4", TDlgLinkToGrpAdr::pszTrenner), 4);
    EXPECT_EQ(TDlgLinkToGrpAdr::MyLastDelimiter("1 2.3", TDlgLinkToGrpAdr::pszTrenner), 2);
    EXPECT_EQ(TDlgLinkToGrpAdr::MyLastDelimiter("123", TDlgLinkToGrpAdr::pszTrenner), 0);
}

TEST_F(TKleineDialoge, LinkDialogStaysOpenOnABadAddressAndHandsBackPartsAndName)
{
    short m = 0, mi = 0, s = 0;
    AnsiString sName = "alt";
    // The dialog hands its results back through these pointers, so the variables must outlive it.
    TDlgLinkToGrpAdr Dlg(nullptr, true, &m, &mi, &s, &sName, "1/1/7");
    Dialogs->Expect(Eingabe("TDlgLinkToGrpAdr", 2, {}));
    EXPECT_EQ(Dlg.ShowModal(), TDlgLinkToGrpAdr::mrCancel);
    // A bad address keeps the dialog open with both texts as typed.
    Dialogs->Expect(Eingabe("TDlgLinkToGrpAdr", 1, {{"EditGrpAdr", "1/2.3"}, {"EditGrpAdrName", "Licht"}}));
    // Answers are queued in the order the calls arrive: the dialog, its error box, then the dialog
    // again.
    Dialogs->Expect(IDOK, "Fehler", "Ung\xFCltige Gruppenadresse");
    // The untouched dialog submits 1/2.3 once more, hence the second error box.
    Dialogs->Expect(Eingabe("TDlgLinkToGrpAdr", 1, {}));
    Dialogs->Expect(IDOK, "Fehler", "Ung\xFCltige Gruppenadresse");
    Dialogs->Expect(Eingabe("TDlgLinkToGrpAdr", 1, {{"EditGrpAdr", "1/2/3"}, {"EditGrpAdrName", ""}}));
    ASSERT_EQ(Dlg.ShowModal(), TDlgLinkToGrpAdr::mrOk);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(mi, 2);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(sName, "");   // an empty name stays empty
    const auto shown = Dialogs->Shown();
    EXPECT_EQ(shown[0].Field("EditGrpAdr"), "1/1/7");   // the proposal
    EXPECT_EQ(shown[0].sCaption, "Mit Gruppenadresse verbinden");
    // Error boxes count as requests too: 0 is the cancelled run, 1 the first OK, 2 its error box
    // and 3 the reopened dialog.
    EXPECT_EQ(shown[3].Field("EditGrpAdr"), "1/2.3");
    EXPECT_EQ(shown[3].Field("EditGrpAdrName"), "Licht");
}

TEST_F(TKleineDialoge, InternalGroupDialogTakesZeroTo32767AndNamesAnEmptyName)
{
    // These values lie one past either end of the accepted range or are no number at all.
    for (const char* sFalsch : {"32768", "-1", "abc", ""})
    {
        int n = 5;
        AnsiString sName;
        TDlgLinkToInternpAdr Dlg(nullptr, &n, &sName, "3", false);
        Dialogs->Expect(Eingabe("TDlgLinkToInternpAdr", 1, {{"EditGrpAdr", sFalsch}}));
        Dialogs->Expect(IDOK, "Fehler", "Ung\xFCltige Eingabe.\nBitte geben Sie eine Zahl zwischen 1 und 32767 ein.");
        // After the refusal the dialog opens again, so a Cancel is needed to end ShowModal.
        Dialogs->Expect(Eingabe("TDlgLinkToInternpAdr", 2, {}));
        EXPECT_EQ(Dlg.ShowModal(), TDlgLinkToInternpAdr::mrCancel) << sFalsch;
        Dialogs.Check();
    }
    // Both ends of the range are accepted, zero included.
    for (const char* sRichtig : {"0", "32767"})
    {
        int n = 5;
        AnsiString sName;
        TDlgLinkToInternpAdr Dlg(nullptr, &n, &sName, "3", true);
        Dialogs->Expect(Eingabe("TDlgLinkToInternpAdr", 1, {{"EditGrpAdr", sRichtig}, {"EditGrpAdrName", ""}}));
        ASSERT_EQ(Dlg.ShowModal(), TDlgLinkToInternpAdr::mrOk) << sRichtig;
        // The starting value 5 differs from both inputs, which proves that the dialog wrote the
        // number.
        EXPECT_EQ(n, std::stoi(sRichtig));
        // Unlike the group address dialog, this one replaces an empty name with a default.
        EXPECT_EQ(sName, "Neue interne Gruppe");
        // back() takes the latest request, whatever earlier passes have left in the list.
        EXPECT_EQ(Dialogs->Shown().back().sCaption, "Interne Gruppe erstellen");
        Dialogs.Check();
    }
}

} // namespace
