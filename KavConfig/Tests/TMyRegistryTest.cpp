// The settings utility on literal INI text: what each read answers for a present, empty, missing
// and malformed key, the bytes each write leaves in the file, and the data module's reads on top of
// it, which report a value that is no number and keep it from being overwritten.
#include "TMyRegistry.h"

#include "KavConfigTestUmgebung.h"
#include "MessageBox.h"
#include "Paths.h"
#include "IniFile.h"
#include "TDMKav.h"
#include "TPipeWaechter.h"
#include "TUnschreibbareZiele.h"

#include <gtest/gtest.h>

namespace KavConfigTest {
namespace {

const char* const sIni = "[Options]\r\n"
                         "Zahl=42\r\n"
                         "Negativ= -7\r\n"
                         "KeinZahl=abc\r\n"
                         "Leer=\r\n"
                         "Text=\"Hallo Welt\"\r\n"
                         "[Tools]\r\n"
                         "; nur ein Kommentar\r\n";

class TMyRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { Schreibe(Ordner.Pfad() / "KavConfig.ini", sIni); }
    AnsiString Datei() const { return Ordner.Text("KavConfig.ini"); }

    TTempOrdner Ordner;
    KavConfig::TMyRegistry Reg;
};

struct TZahlFall
{
    const char* sName;
    const char* sKey;
    int nErwartet;   // the default is 5
};

void PrintTo(const TZahlFall& f, std::ostream* os) { *os << f.sName << ": " << f.sKey << " -> " << f.nErwartet; }

class TMyRegistryZahlTest : public TMyRegistryTest, public ::testing::WithParamInterface<TZahlFall>
{
};

TEST_P(TMyRegistryZahlTest, IntegerAndFlagReadAlwaysSucceed)
{
    const TZahlFall& f = GetParam();
    int n = -1;
    EXPECT_TRUE(Reg.ReadIniInteger(Datei(), "Options", 5, n, f.sKey));
    EXPECT_EQ(n, f.nErwartet);
    bool b = f.nErwartet == 0;
    EXPECT_TRUE(Reg.ReadIniBool(Datei(), "Options", 5, b, f.sKey));
    EXPECT_EQ(b, f.nErwartet != 0);
}

const TZahlFall aZahlFaelle[] = {
    {"Zahl", "Zahl", 42},   {"Negativ", "Negativ", -7}, {"KeineZahlIstNull", "KeinZahl", 0},
    {"LeerGibtDefault", "Leer", 5}, {"FehltGibtDefault", "Fehlt", 5},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, TMyRegistryZahlTest, ::testing::ValuesIn(aZahlFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST_F(TMyRegistryTest, TextReadIsTrueOnlyForANonEmptyText)
{
    AnsiString s;
    EXPECT_TRUE(Reg.ReadIniString(Datei(), "Options", "d", s, "Text"));
    EXPECT_EQ(s, "Hallo Welt");
    EXPECT_FALSE(Reg.ReadIniString(Datei(), "Options", "d", s, "Leer")) << "an empty value is no default";
    EXPECT_EQ(s, "");
    EXPECT_TRUE(Reg.ReadIniString(Datei(), "Options", "d", s, "Fehlt"));
    EXPECT_EQ(s, "d");
    EXPECT_FALSE(Reg.ReadIniString(Ordner.Text("gibt-es-nicht.ini"), "Options", "", s, "Text"));
    EXPECT_EQ(s, "");
    // A longer text is cut to 1023 characters.
    ASSERT_TRUE(Reg.WriteIniString(Datei(), "Options", AnsiString(std::string(2000, 'a').c_str()), "Lang"));
    EXPECT_TRUE(Reg.ReadIniString(Datei(), "Options", "", s, "Lang"));
    EXPECT_EQ(s.Length(), 1023);
}

TEST_F(TMyRegistryTest, KeyAndSectionQueries)
{
    EXPECT_TRUE(Reg.IniKeyExists(Datei(), "Options", "Leer")) << "an empty value counts";
    EXPECT_FALSE(Reg.IniKeyExists(Datei(), "Options", "Fehlt"));
    EXPECT_FALSE(Reg.IniKeyExists(Datei(), "Tools", "Zahl"));
    EXPECT_TRUE(Reg.ReadIniSection(Datei(), "Options"));
    EXPECT_FALSE(Reg.ReadIniSection(Datei(), "Tools")) << "a comment is no entry";
    EXPECT_FALSE(Reg.ReadIniSection(Datei(), "Window"));
}

TEST_F(TMyRegistryTest, WritesLeaveTheirTextAndKeepTheRest)
{
    Schreibe(Ordner.Pfad() / "KavConfig.ini", "; Kopf\r\n[Window]\r\nTop=1\r\n");
    EXPECT_TRUE(Reg.WriteIniInteger(Datei(), "Window", -2147483647 - 1, "Top"));
    EXPECT_TRUE(Reg.WriteIniBool(Datei(), "Window", true, "An"));
    EXPECT_TRUE(Reg.WriteIniBool(Datei(), "Window", false, "Aus"));
    EXPECT_TRUE(Reg.WriteIniString(Datei(), "Options", "Wert mit Blank", "Name"));
    const std::string sErwartet =
        "; Kopf\r\n[Window]\r\nTop=-2147483648\r\nAn=1\r\nAus=0\r\n[Options]\r\nName=Wert mit Blank\r\n";
    EXPECT_EQ(Lies(Ordner.Pfad() / "KavConfig.ini"), sErwartet);
    // A key that would break the file's lines is not written, and the file stays as it was.
    EXPECT_FALSE(Reg.WriteIniInteger(Datei(), "Window", 3, "a=b"));
    EXPECT_FALSE(Reg.WriteIniString(Ordner.Text("fehlt/KavConfig.ini"), "Window", "x", "Top"));
    EXPECT_EQ(Lies(Ordner.Pfad() / "KavConfig.ini"), sErwartet);
}

// The data module's reads go through the utility and keep their own report of a value that is no
// number.
class TDMKavEinstellungenTest : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
        Schreibe(Ordner.Pfad() / "KavConfig.ini", sIni);
        pDM = std::make_unique<KavConfig::TDMKav>();
    }
    void TearDown() override
    {
        pDM.reset();
        SetNativeProgramFileName(TNativePath());
    }
    TTempOrdner Ordner;
    std::unique_ptr<KavConfig::TDMKav> pDM;
};

TEST_F(TDMKavEinstellungenTest, ANonNumberIsReportedAndKeptByAWriteBackButNotByAStore)
{
    EXPECT_EQ(pDM->ReadNumber("Options", "Zahl", 5), 42);
    EXPECT_EQ(pDM->ReadNumber("Options", "Leer", 5), 5);
    EXPECT_TRUE(pDM->ReadBool("Options", "Fehlt", true));
    EXPECT_EQ(pDM->ReadText("Options", "Text", ""), "Hallo Welt");
    EXPECT_TRUE(pDM->KeyExists("Options", "Leer"));
    EXPECT_FALSE(pDM->SectionHasEntry("Tools"));
    EXPECT_TRUE(Dialogs->Shown().empty());

    Dialogs->Expect(IDOK, "Einstellungen",
                    "Einstellung ohne Zahl: " + Ordner.Text("KavConfig.ini") + ", [Options] KeinZahl=\"abc\"; es gilt 5.");
    EXPECT_EQ(pDM->ReadNumber("Options", "KeinZahl", 5), 5);
    Dialogs.Check();
    const auto Text = [this] {
        AnsiString s;
        KavConfig::TMyRegistry().ReadIniString(Ordner.Text("KavConfig.ini"), "Options", "", s, "KeinZahl");
        return s;
    };
    // The default written back leaves the user's text to mend; a number is written back.
    pDM->WriteBackNumber("Options", "KeinZahl", 5);
    pDM->WriteBackBool("Options", "KeinZahl", true);
    EXPECT_EQ(Text(), "abc");
    pDM->WriteBackNumber("Options", "Zahl", 43);
    EXPECT_EQ(pDM->ReadNumber("Options", "Zahl", 5), 43);
    // A value stored (a choice, the program's state) replaces it, then reads without a report.
    pDM->WriteBool("Options", "KeinZahl", false);
    EXPECT_EQ(Text(), "0");
    pDM->WriteNumber("Options", "KeinZahl", 7);
    EXPECT_EQ(pDM->ReadNumber("Options", "KeinZahl", 5), 7);
    EXPECT_EQ(Dialogs->Shown().size(), 1u);
}

// A setting that cannot be stored: one box for the writes that fail alike names the file and why,
// the program goes on, the settings file is left as it was; a write that succeeds ends the run, so
// the next failure is told again.
TEST_F(TDMKavEinstellungenTest, SettingsThatCannotBeStoredAreNamedInOneBox)
{
    const AnsiString sGut = pDM->sIniFileName;
    const auto Versuche = [this](const AnsiString& sDatei, const RecUnschreibbar& z) {
        const std::size_t nVorher = Dialogs->Shown().size();
        Dialogs->Expect(IDOK, "Einstellungen", z.NameUndGrund(sDatei));
        pDM->sIniFileName = sDatei;
        {
            const TUnschreibbarerSchreibvorgang Vorgang(z);
            ASSERT_TRUE(Vorgang.Bereit());
            const TPipeWaechter Waechter(NativePath(sDatei).str());
            pDM->WriteNumber("Window", "MainTop", 10);
            pDM->WriteBool("Options", "AutoSave", false);
            pDM->WriteText("Options", "NotClosed", "1");
            EXPECT_FALSE(Waechter.Gewartet()) << "the write waited at the pipe";
        }
        ASSERT_EQ(Dialogs->Shown().size(), nVorher + 1) << "one box";
        const TUserDialogRequest r = Dialogs->Shown().back();
        EXPECT_EQ(r.sText.SubString(1, 51), Ansi("Die Einstellungen können nicht gespeichert werden.\n"));
        EXPECT_EQ(r.nFlags, static_cast<UINT>(MB_OK | MB_ICONSTOP));
        Dialogs.Check();
    };
    for (const RecUnschreibbar& z : UnschreibbareZiele())
    {
        SCOPED_TRACE(z.pszName);
        const std::filesystem::path Hier = Ordner.Pfad() / "ziele" / z.pszName;
        std::filesystem::create_directories(Hier);
        const std::filesystem::path Datei = z.fnAnlegen(Hier);
        Versuche(SystemPath(Datei), z);
        EXPECT_TRUE(z.fnUnveraendert(Datei));
        // A good write in between: the same failure is told again.
        pDM->sIniFileName = sGut;
        pDM->WriteNumber("Window", "MainLeft", 5);
        Versuche(SystemPath(Datei), z);
        pDM->sIniFileName = sGut;
    }
    // In a request the write is refused at once, with its box.
    {
        const RecUnschreibbar z = UnschreibbareZiele().front();
        const TProfilAnfrage Anfrage;
        Versuche(SystemPath(z.fnAnlegen(Ordner.Pfad() / "ziele")), z);
        pDM->sIniFileName = sGut;
    }
    EXPECT_EQ(Lies(Ordner.Pfad() / "KavConfig.ini").find("MainTop"), std::string::npos);
    pDM->WriteNumber("Window", "MainTop", 10);
    EXPECT_EQ(pDM->ReadNumber("Window", "MainTop", 0), 10);
}

} // namespace
} // namespace KavConfigTest
