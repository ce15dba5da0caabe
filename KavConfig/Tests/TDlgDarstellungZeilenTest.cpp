// The line-arrangement dialog: texts, the picked arrangement, OK only for another choice with its
// question, and the quick-help sections of text and rich-text files.
#include <gtest/gtest.h>

#include "KavConfigTestUmgebung.h"
#include "Paths.h"
#include "TDlgDarstellungZeilen.h"
#include "TPipeWaechter.h"

#include <filesystem>

#include <sys/stat.h>

namespace {

using namespace KavConfigTest;
using KavConfig::TDlgDarstellungZeilen;

// Builds the answer the script gives to this custom dialog: 1 stands for OK, 2 for Cancel, the
// same numbers as IDOK and IDCANCEL. Without pszDarstellung no result is set, so the dialog keeps
// the arrangement it is showing.
TScriptedDialogFace::TAnswer Wahl(int nAntwort, const char* pszDarstellung = nullptr)
{
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = nAntwort;
    a.eKind = TUserDialogKind::Custom;
    a.sName = TDlgDarstellungZeilen::pszDialogName;
    if (pszDarstellung != nullptr)
        a.Results["Darstellung"] = pszDarstellung;
    return a;
}

// Gives each test a temporary folder for help files. The dialog is handed a path, not the text, so
// a test can change or remove the file while the dialog is open.
class TDarstellungZeilenTest : public TScriptedDialogsTest
{
protected:
    AnsiString Hilfe(const char* pszName, const std::string& sText)
    {
        Schreibe(Ordner.Pfad() / pszName, sText);
        return Ordner.Text(pszName);
    }
    TTempOrdner Ordner;
};

TEST_F(TDarstellungZeilenTest, OpensWithTheTextsThePickAndItsHelp)
{
    // The number in a marker is 2200 plus the zero-based arrangement, so #id2200 fills Hilfe0 and
    // #ID2201 fills Hilfe1.
    const AnsiString sHilfe = Hilfe("hilfe.txt", "#id2200\r\nVier Zeilen\r\n#ID2201\r\nZwei\r\n");
    // The dialog gets the address of b: it takes the opening choice from there and writes the new
    // one back after a confirmed OK. The variable must therefore outlive the dialog.
    std::uint8_t b = 0;
    TDlgDarstellungZeilen Dlg(nullptr, &b, false, sHilfe);
    // Answers have to be queued before ShowModal, because the script replies while that call is
    // running.
    Dialogs->Expect(Wahl(2));
    EXPECT_EQ(Dlg.ShowModal(), TDlgDarstellungZeilen::mrCancel);
    const TUserDialogRequest r = Dialogs->Shown().at(0);
    EXPECT_EQ(r.sCaption, "Auswahl der Zeilenanordnung");
    EXPECT_EQ(r.Field("RbtnDarstellung1"), "Zeilenanordnung 1");
    EXPECT_EQ(r.Field("RbtnDarstellung6"), "Zeilenanordnung 6");
    EXPECT_EQ(r.Field("PanelDarstellung4"), "2,1,1");
    EXPECT_EQ(r.Field("Zeile"), "Zeile");
    EXPECT_EQ(r.Field("FarbeAuswahl"), "0xF0CAA6");
    // The choice counts from 0 while the captions count from 1, so "0" here belongs to
    // "Zeilenanordnung 1".
    EXPECT_EQ(r.Field("Darstellung"), "0");
    EXPECT_EQ(r.Field("DarstellungStart"), "0") << "OK disabled: the choice is the one at opening";
    EXPECT_EQ(r.Field("Hilfe0"), "Vier Zeilen") << "#ID2201 in capitals ends the section";
    EXPECT_EQ(r.Field("Hilfe1"), "Zwei");
    // The file has no #id2202, and a section without its marker gives an empty text, not an error.
    EXPECT_EQ(r.Field("Hilfe2"), "");

    // 7 picks nothing.
    b = 7;
    TDlgDarstellungZeilen Sieben(nullptr, &b, false, sHilfe);
    Dialogs->Expect(Wahl(2));
    Sieben.ShowModal();
    // Shown() still holds the request of the first dialog, so back() is needed to get this one.
    // The value 7 passes through unchanged, and no section belongs to it.
    EXPECT_EQ(Dialogs->Shown().back().Field("Darstellung"), "7");
    EXPECT_EQ(Sieben.ShowHelpSection(7), "");
    EXPECT_EQ(b, 7);
}

TEST_F(TDarstellungZeilenTest, AnotherChoiceAsksNoStaysYesTakesIt)
{
    std::uint8_t b = 0;
    TDlgDarstellungZeilen Dlg(nullptr, &b, false, "");
    // OK on the choice at opening is no OK; then arrangement 3, No stays with it, Yes takes it.
    Dialogs->Expect(Wahl(1, "0"));
    // One ShowModal uses up all five answers. The OK with "0" equals the opening choice and leads
    // to no question; this one differs and brings up the first question.
    Dialogs->Expect(Wahl(1, "2"));
    Dialogs->Expect(IDNO, "Achtung", "Durch den Wechsel der Zeilenanordnung werden eventuell");
    // No arrangement is given on purpose: the "2" picked before No must still be set, or the
    // second question would not come.
    Dialogs->Expect(Wahl(1));
    Dialogs->Expect(IDYES, "Achtung");
    EXPECT_EQ(Dlg.ShowModal(), TDlgDarstellungZeilen::mrOk);
    EXPECT_EQ(b, 2);
    const auto lst = Dialogs->Shown();
    // Stops here on a wrong count, since the indices below would miss their request. Entries 0, 1
    // and 3 are the dialog, 2 and 4 the question.
    ASSERT_EQ(lst.size(), 5u);
    EXPECT_EQ(lst[3].Field("Darstellung"), "2") << "No keeps the dialog with the current choice";
    EXPECT_EQ(lst[2].nFlags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

TEST_F(TDarstellungZeilenTest, HelpSectionsOfTextAndRichTextFiles)
{
    // ShowHelpSection takes the arrangement as its argument, so no dialog has to be shown. Section
    // 3 is looked up under 2200 + 3 = #id2203.
    std::uint8_t b = 3;
    // The last section runs to the end of the file.
    TDlgDarstellungZeilen Text(nullptr, &b, true, Hilfe("a.txt", "#id2202\nx\n#id2203\nEins\nZwei\n"));
    // The file has bare line feeds, but the section comes back with CR LF between its lines and no
    // line end after the last. The index flag is true here and still adds no line to a text file.
    EXPECT_EQ(Text.ShowHelpSection(3), "Eins\r\nZwei");
    // The extension is compared exactly.
    TDlgDarstellungZeilen Gross(nullptr, &b, false, Hilfe("b.TXT", "#id2203\nEins\n"));
    // The file does hold a #id2203 section; only the capitals in ".TXT" keep it from being found.
    EXPECT_EQ(Gross.ShowHelpSection(3), "");
    TDlgDarstellungZeilen Fehlt(nullptr, &b, false, Ordner.Text("fehlt.txt"));
    EXPECT_EQ(Fehlt.ShowHelpSection(3), "");
    // Rich text with the index flag: "Index: #id2201" on top.
    TDlgDarstellungZeilen Rtf(nullptr, &b, true,
                              Hilfe("c.rtf", "{\\rtf1\\ansi #id2200\\par Vier\\par #id2201\\par Zwei Zeilen\\par #id2202\\par}"));
    // SubString counts from 1, and the 14 characters are exactly "Index: #id2201", so the check
    // doesn't depend on what separates that line from the text.
    EXPECT_EQ(Rtf.ShowHelpSection(1).SubString(1, 14), "Index: #id2201");
    EXPECT_NE(Rtf.ShowHelpSection(1).Pos("Zwei Zeilen"), 0);
    // Pos gives 0 when the text is not found, which shows that the section before this one has not
    // leaked in.
    EXPECT_EQ(Rtf.ShowHelpSection(1).Pos("Vier"), 0);
}

// A rich-text section comes with its formatting as the rich text Qt draws: bold, italic, underline,
// a size in half points, a line break inside a paragraph, an empty paragraph; text escaped.
TEST_F(TDarstellungZeilenTest, RichTextSectionCarriesItsFormatting)
{
    const AnsiString sHilfe = Hilfe("f.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}#id2200\\par Vier\\par #id2201\\par "
                                             "{\\b Fett} und {\\i kursiv}, \\ul unter\\ulnone  {\\fs21 gro\\'df}\\line "
                                             "zweite\\par\\par A & <B>\\par #id2202\\par}");
    std::uint8_t b = 1;
    TDlgDarstellungZeilen Dlg(nullptr, &b, false, sHilfe);
    Dialogs->Expect(Wahl(2));
    Dlg.ShowModal();
    const TUserDialogRequest r = Dialogs->Shown().at(0);
    // In the plain form \line and \par both become CR LF, so the empty paragraph shows as two line
    // ends in a row. The characters & and < stay unescaped here, unlike in HilfeFormat1.
    EXPECT_EQ(r.Field("Hilfe1"), "Fett und kursiv, unter gro\xDF\r\nzweite\r\n\r\nA & <B>");
    const std::string sAbsatz = "<p style=\"margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px;\">";
    // The whole markup is compared as one string, so any change in the order of the style
    // properties or in the spacing fails here.
    EXPECT_EQ(r.Field("HilfeFormat1").str(),
              "<html><body style=\"white-space:pre-wrap;\">" + sAbsatz +
                  "<span style=\"font-weight:bold;\">Fett</span> und <span style=\"font-style:italic;\">kursiv</span>, "
                  "<span style=\"text-decoration:underline;\">unter</span> <span style=\"font-size:10.5pt;\">gro\xDF"
                  "</span><br />zweite</p><p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; "
                  "margin-left:0px; margin-right:0px;\"><br /></p>" +
                  sAbsatz + "A &amp; &lt;B&gt;</p></body></html>");
    // The \par right before the next marker ends "Vier" and does not add an empty paragraph to the
    // section.
    EXPECT_EQ(r.Field("HilfeFormat0").str(), "<html><body style=\"white-space:pre-wrap;\">" + sAbsatz + "Vier</p></body></html>");
    EXPECT_NE(r.Field("HilfeFormat2").Pos("-qt-paragraph-type:empty"), 0) << "a missing section: one empty paragraph";

    // A text file has no formatting: the plain lines only.
    TDlgDarstellungZeilen Text(nullptr, &b, false, Hilfe("f.txt", "#id2201\r\nZwei\r\n"));
    Dialogs->Expect(Wahl(2));
    Text.ShowModal();
    EXPECT_EQ(Dialogs->Shown().back().Field("Hilfe1"), "Zwei");
    EXPECT_EQ(Dialogs->Shown().back().Field("HilfeFormat1"), "");
}

// The help file disappears while the dialog is open: after No to the question the dialog shows
// again with the help it had.
TEST_F(TDarstellungZeilenTest, MissingHelpFileKeepsTheHelpShownBefore)
{
    // Both formats hold the same two sections, so one set of expectations covers the rich-text and
    // the plain-text reading.
    for (const char* pszDatei : {"weg.rtf", "weg.txt"})
    {
        SCOPED_TRACE(pszDatei);
        const std::string sInhalt = std::string(pszDatei).ends_with(".rtf")
                                        ? "{\\rtf1 #id2201\\par {\\b Zwei} Zeilen\\par #id2202\\par Eine\\par}"
                                        : "#id2201\r\nZwei Zeilen\r\n#id2202\r\nEine\r\n";
        const AnsiString sHilfe = Hilfe(pszDatei, sInhalt);
        std::uint8_t b = 1;
        TDlgDarstellungZeilen Dlg(nullptr, &b, false, sHilfe);
        TScriptedDialogFace::TAnswer a = Wahl(1);
        // Play runs while the dialog counts as open. The file is therefore gone after the first
        // showing was filled and before the showing that follows No.
        a.Play = [&](TUserDialogRequest& r) {
            std::filesystem::remove(NativePath(sHilfe).str());
            r.SetField("Darstellung", "2");
            return 1;
        };
        // The list of shown requests keeps growing over both passes of the loop; this count marks
        // where the present pass starts.
        const std::size_t nVorher = Dialogs->Shown().size();
        Dialogs->Expect(a);
        Dialogs->Expect(IDNO, "Achtung");
        Dialogs->Expect(Wahl(2));
        EXPECT_EQ(Dlg.ShowModal(), TDlgDarstellungZeilen::mrCancel);
        const auto lstAlle = Dialogs->Shown();
        const std::vector<TUserDialogRequest> lst(lstAlle.begin() + static_cast<std::ptrdiff_t>(nVorher), lstAlle.end());
        ASSERT_EQ(lst.size(), 3u);
        EXPECT_EQ(lst[0].Field("Hilfe1"), "Zwei Zeilen");
        // The showing after No is compared with the first one, field by field. For the text file
        // both HilfeFormat fields are empty in each, which must hold as well.
        for (const char* pszFeld : {"Hilfe1", "Hilfe2", "HilfeFormat1", "HilfeFormat2"})
            EXPECT_EQ(lst[2].Field(pszFeld), lst[0].Field(pszFeld)) << pszFeld;
        EXPECT_EQ(lst[2].Field("Darstellung"), "2");
        // A direct call also answers from the text read earlier, although the file no longer
        // exists.
        EXPECT_EQ(Dlg.ShowHelpSection(1), "Zwei Zeilen");
    }
}

} // namespace

namespace {

// The help file turns into one that cannot be read (a pipe, more than 16 MiB) while the dialog is
// open: after No to the question one box names the file and why, and the dialog shows again with the
// help it had; opened with such a file, the box comes first and the dialog opens without help.
TEST_F(TDarstellungZeilenTest, AHelpFileThatCannotBeReadIsNamedInOneBoxAndTheDialogGoesOn)
{
    // A case pairs a way to make the help file unreadable with the message it must cause. The
    // lambdas capture nothing, so they convert to the plain function pointer.
    struct TFall
    {
        const char* sName;
        void (*fnAnlegen)(const std::filesystem::path& p);
        const char* sMeldung;   // "%s" the file
    };
    const TFall aFaelle[] = {
        {"Pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "Cannot open file \"%s\". It is not a regular file"},
        {"PastTheBound",
         [](const std::filesystem::path& p) {
             // The file starts with a valid section, so its "x" would turn up in Hilfe1 if the
             // dialog read the file in spite of its size.
             Schreibe(p, "#id2201\r\nx\r\n");
             // One byte past the bound: 16 * 1024 * 1024 + 1 = 16777217 bytes.
             std::filesystem::resize_file(p, 16 * 1024 * 1024 + 1);
         },
         "Cannot read file \"%s\". It holds more than 16 MiB, the most this file may hold"},
    };
    for (const TFall& f : aFaelle)
        for (const char* pszDatei : {"hilfe.rtf", "hilfe.txt"})
        {
            SCOPED_TRACE(std::string(f.sName) + " " + pszDatei);
            const std::string sInhalt = std::string(pszDatei).ends_with(".rtf")
                                            ? "{\\rtf1 #id2201\\par {\\b Zwei} Zeilen\\par #id2202\\par Eine\\par}"
                                            : "#id2201\r\nZwei Zeilen\r\n#id2202\r\nEine\r\n";
            const AnsiString sHilfe = Hilfe(pszDatei, sInhalt);
            const std::filesystem::path p = NativePath(sHilfe);
            AnsiString sMeldung;
            sMeldung.printf(f.sMeldung, sHilfe.c_str());
            std::uint8_t b = 1;
            TDlgDarstellungZeilen Dlg(nullptr, &b, false, sHilfe);
            TScriptedDialogFace::TAnswer a = Wahl(1);
            a.Play = [&](TUserDialogRequest& r) {
                // The old file has to go first, because mkfifo fails on a path that already
                // exists.
                std::filesystem::remove(p);
                f.fnAnlegen(p);
                r.SetField("Darstellung", "2");
                return 1;
            };
            const std::size_t nVorher = Dialogs->Shown().size();
            Dialogs->Expect(a);
            Dialogs->Expect(IDNO, "Achtung");
            // The position in the queue is part of the test: the box comes after No and before the
            // dialog shows again.
            Dialogs->Expect(IDOK, "Auswahl der Zeilenanordnung", sMeldung);
            Dialogs->Expect(Wahl(2));
            {
                // Opening a pipe for reading normally blocks until somebody opens it for writing,
                // which would hang the test. The guard covers just this ShowModal and ends with
                // the block, before the path is used again.
                const TPipeWaechter Waechter(p.string());
                EXPECT_EQ(Dlg.ShowModal(), TDlgDarstellungZeilen::mrCancel);
                EXPECT_FALSE(Waechter.Gewartet()) << "the read waited at the pipe";
            }
            const auto lstAlle = Dialogs->Shown();
            const std::vector<TUserDialogRequest> lst(lstAlle.begin() + static_cast<std::ptrdiff_t>(nVorher),
                                                      lstAlle.end());
            ASSERT_EQ(lst.size(), 4u) << "one box for the six sections";
            EXPECT_EQ(lst[2].nFlags, static_cast<UINT>(MB_OK | MB_ICONSTOP));
            EXPECT_EQ(lst[0].Field("Hilfe1"), "Zwei Zeilen");
            for (const char* pszFeld : {"Hilfe1", "Hilfe2", "HilfeFormat1", "HilfeFormat2"})
                EXPECT_EQ(lst[3].Field(pszFeld), lst[0].Field(pszFeld)) << pszFeld;
            // The new choice was answered with No and the dialog then cancelled, so the caller's
            // value stays at 1.
            EXPECT_EQ(b, 1);

            // Opened with it: the box, then the dialog without help.
            TDlgDarstellungZeilen Neu(nullptr, &b, false, sHilfe);
            Dialogs->Expect(IDOK, "Auswahl der Zeilenanordnung", sMeldung);
            Dialogs->Expect(Wahl(2));
            {
                const TPipeWaechter Waechter(p.string());
                EXPECT_EQ(Neu.ShowModal(), TDlgDarstellungZeilen::mrCancel);
            }
            EXPECT_EQ(Dialogs->Shown().back().Field("Hilfe1"), "");
            Dialogs.Check();

            // Readable again: the section shows.
            std::filesystem::remove(p);
            Schreibe(p, sInhalt);
            // The dialog that opened without help looks at the file again on this call. Position 1
            // means that the section starts with the text.
            EXPECT_EQ(Neu.ShowHelpSection(1).Pos("Zwei Zeilen"), 1);
            std::filesystem::remove(p);
        }
}

} // namespace
