// The headless user script's select and set steps on a new panel device: a row set through the
// grid's user events reaches the object's record, and each step that cannot be carried out names
// the script line and what is missing.
#include "TBenutzerSkript.h"

#include "KavConfigTestUmgebung.h"
#include "MessageBox.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "TUserDialog.h"
#include "KavDatenTypen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace KavConfigTest {
namespace {

class TBenutzerSkriptTest : public TEts2Test
{
protected:
    void SetUp() override
    {
        TEts2Test::SetUp();
        SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
        pDM = std::make_unique<KavConfig::TDMKav>();
        ASSERT_TRUE(pInstanz->CreateNewDevice(Main.GetHandle()));
    }
    void TearDown() override
    {
        pDM.reset();
        SetNativeProgramFileName(TNativePath());
        TEts2Test::TearDown();
    }
    // The script from text, run on the test's device.
    std::unique_ptr<KavConfig::TBenutzerSkript> Skript(const std::string& sText)
    {
        Schreibe(Ordner.Pfad() / "user.script", sText);
        return std::make_unique<KavConfig::TBenutzerSkript>((Ordner.Pfad() / "user.script").string());
    }
    NobexBasic::TDataBasis* Display()
    {
        for (const auto& [n, p] : pInstanz->GetPointerList())
            if (p->GetTyp() == NobexKavFkt::ncKavDisplay)
                return p.get();
        return nullptr;
    }
    std::unique_ptr<KavConfig::TDMKav> pDM;
};

TEST_F(TBenutzerSkriptTest, SetChoosesTheComboEntryAndTheRecordTakesIt)
{
    ASSERT_NE(Display(), nullptr);
    ASSERT_EQ(pInstanz->GetDatenSatz(Display())->Param15, 1) << "Kontrast starts at Mittel";
    auto p = Skript("# the display's contrast\nselect 6332 \"Display\"\nset \"Kontrast\" \"Hoch\"\n");
    p->Ausfuehren(*pDM, pInstanz.get());
    Main.Pump();
    EXPECT_EQ(pInstanz->GetDatenSatz(Display())->Param15, 2);
    // The grid was filled from the object again and shows the new choice.
    ASSERT_NE(p->Grid(), nullptr);
    bool bGesehen = false;
    for (int n = 0; n < p->Grid()->RowCount(); ++n)
        if (const TCell* c = p->Grid()->GetCell(0, n); c && c->sText == "Kontrast")
        {
            bGesehen = true;
            EXPECT_EQ(p->Grid()->GetCell(1, n)->sText, "Hoch");
        }
    EXPECT_TRUE(bGesehen);
    int nCol = 0, nRow = 0;
    EXPECT_FALSE(p->Grid()->GetActiveCell(nCol, nRow)) << "the cell was left";
}

// The script says that it got to its end once every step is done, and only then: the commands
// run, and the answer of its last line taken by the box it was meant for. A run that stops before
// (an answer left over, a box that ended the run) says nothing of the kind.
TEST_F(TBenutzerSkriptTest, SaysOnceThatAllItsStepsAreDoneWhenTheLastAnswerIsTaken)
{
    auto p = Skript("select 6332 \"Display\"\nset \"Kontrast\" \"Hoch\"\n# the box after the edit\nanswer OK \"Ende\"\n\n");
    const TUserDialogFaceScope Scope(UserDialogs().Face());
    p->InstalliereDialoge();
    const std::string sEnde = "KavConfig: user script: all its steps done (the last on line 4)\n";
    ::testing::internal::CaptureStderr();
    p->Ausfuehren(*pDM, pInstanz.get());
    Main.Pump();
    const std::string sNachBefehlen = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(sNachBefehlen, "") << "the answer is still due";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "fertig", "Ende", MB_OK), IDOK);
    p->Ausfuehren(*pDM, pInstanz.get());
    const std::string sNachAntwort = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(sNachAntwort, sEnde) << "said once";
}

struct TSkriptFehlerFall
{
    const char* sName;
    const char* sSkript;
    bool bGeraet;
    const char* sMeldung;   // the end of the message, after "line N: "
};

void PrintTo(const TSkriptFehlerFall& f, std::ostream* os) { *os << f.sName; }

class TBenutzerSkriptFehlerTest : public TBenutzerSkriptTest, public ::testing::WithParamInterface<TSkriptFehlerFall>
{
};

TEST_P(TBenutzerSkriptFehlerTest, NamesTheLineAndWhatIsMissing)
{
    const TSkriptFehlerFall& f = GetParam();
    auto p = Skript(f.sSkript);
    const int nVorher = pInstanz->GetDatenSatz(Display())->Param15;
    try
    {
        p->Ausfuehren(*pDM, f.bGeraet ? pInstanz.get() : nullptr);
        ADD_FAILURE() << "no error";
    }
    catch (const KavConfig::EBenutzerSkript& e)
    {
        const std::string s = e.what();
        EXPECT_NE(s.find("user script "), std::string::npos) << s;
        EXPECT_TRUE(s.size() >= std::strlen(f.sMeldung) && s.ends_with(f.sMeldung)) << s;
    }
    EXPECT_EQ(pInstanz->GetDatenSatz(Display())->Param15, nVorher) << "nothing changed";
}

const TSkriptFehlerFall aFehlerFaelle[] = {
    {"OhneGeraet", "select 6332 Display\n", false, "line 1: select: no device is being edited"},
    {"UnbekannterName", "select 6332 Anzeige\n", true, "line 1: select: no object of type 6332 named \"Anzeige\""},
    {"FalscherTyp", "select 6333 Display\n", true, "line 1: select: no object of type 6333 named \"Display\""},
    {"SetOhneAuswahl", "set Kontrast Hoch\n", true, "line 1: set: no object is selected"},
    {"UnbekannteZeile", "select 6332 Display\n\nset Helligkeit Hoch\n", true,
     "line 3: set: the selected object has no row \"Helligkeit\""},
    {"WertNichtAngeboten", "select 6332 Display\nset Kontrast Maximal\n", true,
     "line 2: set: row \"Kontrast\" offers no \"Maximal\" (\"Niedrig\", \"Mittel\", \"Hoch\")"},
    {"UnbekannteAktion", "action AGibtEsNicht\n", true, "line 1: no action \"AGibtEsNicht\""},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, TBenutzerSkriptFehlerTest, ::testing::ValuesIn(aFehlerFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST(TBenutzerSkriptLesen, MalformedStepsAreRefusedWhenRead)
{
    TTempOrdner Ordner;
    for (const auto& [sZeile, sMeldung] : std::vector<std::pair<std::string, std::string>>{
             {"select Display", "line 1: not understood: \"select Display\""},
             {"select x Display", "line 1: select needs a type number, found \"x\""},
             {"set \"Kontrast Hoch", "line 1: quote not closed: \"set \"Kontrast Hoch\""},
             {"set Kontrast", "line 1: not understood: \"set Kontrast\""},
             {"play", "line 1: not understood: \"play\""},
             {"cancel-progress", "line 1: not understood: \"cancel-progress\""},
             {"cancel-progress a b", "line 1: not understood: \"cancel-progress a b\""},
             // Mended: such names were carried with '?' for what Windows-1252 lacks, and the file
             // written under that other name.
             {"save \"/tmp/x/日本.rbg\"",
              "line 1: the file name \"/tmp/x/日本.rbg\" holds '日' (U+65E5), which Windows-1252 lacks; the "
              "program carries file names in Windows-1252 and cannot write it under that name"},
             {"screenshot /tmp/x/€\\y.png",
              "line 1: the file name \"/tmp/x/€\\y.png\" holds '\\', which system paths read as a folder separator; "
              "the program carries file names in Windows-1252 and cannot write it under that name"},
             {"screenshot-dialog TDlgOptionen /tmp/Ω.png",
              "line 1: the file name \"/tmp/Ω.png\" holds 'Ω' (U+03A9), which Windows-1252 lacks; the program "
              "carries file names in Windows-1252 and cannot write it under that name"}})
    {
        Schreibe(Ordner.Pfad() / "s", sZeile + "\n");
        try
        {
            KavConfig::TBenutzerSkript s((Ordner.Pfad() / "s").string());
            ADD_FAILURE() << sZeile;
        }
        catch (const KavConfig::EBenutzerSkript& e)
        {
            EXPECT_TRUE(std::string(e.what()).ends_with(sMeldung)) << e.what();
        }
    }
}

// A file that is no UTF-8 text is refused as such; the message names the file and the line and
// shows no raw byte of it.
TEST(TBenutzerSkriptLesen, AFileThatIsNoUtf8TextIsRefusedAsSuch)
{
    TTempOrdner Ordner;
    std::string sUtf16 = "\xFF\xFE";
    for (char c : std::string("action ABeenden\r\n"))
        sUtf16 += std::string{c, '\0'};
    for (const auto& [sName, sInhalt, sMeldung] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"UTF-16", sUtf16,
              "line 1: the file is UTF-16 text (it begins with the byte order mark FF FE); a user script is UTF-8 text"},
             {"Latin-1", "# Kontrast\nset Kontrast \xE4hnlich\n", "line 2: not UTF-8 text (the byte E4 at column 14)"},
             {"NUL", std::string("hold\0\n", 6), "line 1: not UTF-8 text (the byte 00 at column 5)"}})
    {
        const std::filesystem::path Pfad = Ordner.Pfad() / "s.script";
        Schreibe(Pfad, sInhalt);
        try
        {
            KavConfig::TBenutzerSkript s(Pfad.string());
            ADD_FAILURE() << sName;
        }
        catch (const KavConfig::EBenutzerSkript& e)
        {
            const std::string sText = e.what();
            EXPECT_EQ(sText, "user script " + Pfad.string() + " " + sMeldung) << sName;
            EXPECT_TRUE(std::all_of(sText.begin(), sText.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
                << sName << ": " << sText;
        }
    }
}

} // namespace
} // namespace KavConfigTest
