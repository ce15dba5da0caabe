// The pipeline: progress texts in order, abort, debug stop, findings, the preview road, the head of
// the download description and repeatable output.
#include "TCompilerFixture.h"

#include "Process.h"
#include "TZielsystem.h"

#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>

namespace KavCompilerTest {
namespace {

// These free forwards let code outside a fixture class, such as AlleModule, Viele and the lambdas
// in the findings table, call the record builders unqualified. Inside a TEST_F body the inherited
// static member of the same name is found first, and it gives the same text.
std::string Regler() { return TCompilerFixture::Regler(); }
std::string Panel() { return TCompilerFixture::Panel(); }
std::string ExternTaster(int nHandle, int nParam1) { return TCompilerFixture::ExternTaster(nHandle, nParam1); }

// Panel 1, the controller, logic gates 3, extern push-button modules 4 (Param1 7) and 5 (Param1 3).
std::string AlleModule()
{
    // The order of the parts sets the order of the record lines. An extern module with handle h
    // also takes h + 100, h + 200 and a run of 14 handles from 10000 + 20 * h on, so module 4 uses
    // 10080 to 10093 and module 5 uses 10100 to 10113.
    return Panel() + Regler() + TCompilerFixture::Satz(3, 6346, 0) + ExternTaster(4, 7) + ExternTaster(5, 3);
}

// The text of one section of the download description ("?" without it).
std::string Sektion(const std::string& s, const std::string& sName)
{
    // The line break belongs to the marker, so the result starts with the first content line.
    const std::string sAuf = "<" + sName + ">\r\n";
    const std::size_t a = s.find(sAuf);
    // Both searches start at the top of the text. The length taken in the return statement
    // therefore relies on the closing tag standing behind the opening one.
    const std::size_t e = s.find("</" + sName + ">\r\n");
    // An absent section gives "?" and an empty one gives "", so a caller can tell the two apart.
    if (a == std::string::npos || e == std::string::npos)
        return "?";
    // For "<X>\r\nab\r\n</X>\r\n" the opening marker is 5 long, a is 0 and e is 9, so 9 - 0 - 5 =
    // 4 characters, "ab\r\n", come back. The last content line keeps its line break.
    return s.substr(a + sAuf.size(), e - a - sAuf.size());
}

// Adds two readers for what a compile leaves behind: the meter's trace, cut down to the step
// texts, and the description held by the target-system object. Both look at fixture members, so
// they can be called after Kompilieren has returned, whether the run succeeded or not.
class TCompilerPipelineTest : public TCompilerFixture
{
protected:
    // The texts of progress line 2, in the order the compiler set them.
    std::vector<std::string> Schritte() const
    {
        std::vector<std::string> v;
        // An entry counts when it starts with "text2 ". The nested SubString calls then drop two
        // words: "text2 7 Linker" becomes "7 Linker" and then "Linker", and blanks inside the step
        // text itself stay. AnsiString positions count from 1, hence Pos + 1 for the character
        // after the blank. The conversion to UTF-8 lets umlauts compare equal to the literals
        // below.
        for (const AnsiString& s : MeterTrace())
            if (s.str().rfind("text2 ", 0) == 0)
                v.push_back(AnsiToUtf8(s.SubString(s.Pos(" ") + 1, s.Length()).SubString(
                    s.SubString(s.Pos(" ") + 1, s.Length()).Pos(" ") + 1, s.Length())));
        return v;
    }
    // Copies the whole stream from its memory, so the stream's read position plays no part. Tests
    // use an empty result as the sign that nothing was handed over.
    std::string Beschreibung() const { return Text(pZiel->pZielsystem->pDescription.get()); }
};

// The 15 steps that open a run in both the sequences with and without a controller. The lists from
// here on are split where Folge has to insert steps that depend on the modules, so an entry moved
// across a split changes the expected order.
const std::vector<std::string> asVorher = {
    "ETS Datenbank vorbereiten", "Abzugsalarm einlesen", "Compiler initialisieren", "Konfigurationstabelle einlesen",
    "Modultreibertabelle einlesen", "Modultabelle einlesen", "User Firmware einlesen",
    "Objekttabelle einlesen", "Registertabelle einlesen", "Timertabelle einlesen", "Variablentabelle einlesen",
    "Verbindungstabelle einlesen", "Projekt-Id einlesen", "Unique-Ids einlesen", "Gruppenadresstabelle einlesen"};
const std::vector<std::string> asPanelLesen1 = {
    "allgemeine Raumbediengeräteparameter einlesen", "Zeilenparameter Raumbediengerät einlesen",
    "Lichtszenenparameter Raumbediengerät einlesen", "Alarmparameter Raumbediengerät einlesen",
    "Rufsystemparameter Raumbediengerät einlesen", "Temperaturerfassungsparameter Raumbediengerät einlesen",
    "Allg. Tastenparameter Raumbediengerät einlesen", "Tastenfunktionsparameter Raumbediengerät einlesen"};
// The line, alarm and call-system texts stand in asPanelLesen1 as well. The panel is read in two
// passes, and the position in the sequence is all that tells these equal texts apart.
const std::vector<std::string> asPanelLesen2 = {
    "Drehgeberparameter Raumbediengerät einlesen", "Summerparameter Raumbediengerät einlesen",
    "AD-Wandlerparameter Raumbediengerät einlesen", "Displayparameter Raumbediengerät einlesen",
    "Hintergrundbildparameter Raumbediengerät einlesen", "Anzeigeparameter Raumbediengerät einlesen",
    "Zeilenparameter Raumbediengerät einlesen", "Szenenparameter Raumbediengerät einlesen",
    "Alarmparameter Raumbediengerät einlesen", "Rufsystemparameter Raumbediengerät einlesen",
    "Passwortparameter Raumbediengerät einlesen", "Heizungsuhrparameter Raumbediengerät einlesen",
    "Texte Raumbediengerät Sprache 1 einlesen", "Externe Registertabelle Raumbediengerät einlesen"};
// Building the panel is split in three: the register table comes after this group, and the links
// and extern modules come between the second and the third.
const std::vector<std::string> asPanelBauen1 = {"Zeilenparameter Raumbediengerät erstellen",
                                                "Alarmparameter Raumbediengerät erstellen",
                                                "Rufsystemparameter Raumbediengerät erstellen"};
const std::vector<std::string> asPanelBauen2 = {
    "allgemeine Raumbediengeräteparameter erstellen", "Lichtszenenparameter Raumbediengerät erstellen",
    "Temperaturerfassungsparameter Raumbediengerät erstellen", "Allg. Tastenparameter Raumbediengerät erstellen",
    "Tastenfunktionsparameter Raumbediengerät erstellen"};
const std::vector<std::string> asPanelBauen3 = {
    "Drehgeberparameter Raumbediengerät erstellen", "Summerparameter Raumbediengerät erstellen",
    "AD-Wandlerparameter Raumbediengerät erstellen", "Displayparameter Raumbediengerät erstellen",
    "Hintergrundbildparameter Raumbediengerät erstellen", "Anzeigeparameter Raumbediengerät erstellen",
    "Zeilenparameter Raumbediengerät erstellen", "Szenenparameter Raumbediengerät erstellen",
    "Alarmparameter Raumbediengerät erstellen", "Rufsystemparameter Raumbediengerät erstellen",
    "Passwortparameter Raumbediengerät erstellen", "Heizungsuhrparameter Raumbediengerät erstellen",
    "Datenpunktparameter Raumbediengerät erstellen", "Texte Raumbediengerät Sprache 1 erstellen",
    "Externe Registertabelle Raumbediengerät erstellen"};
// The closing 13 steps, independent of the modules. Tables read early, such as the configuration
// table, are built here, after the module blocks.
const std::vector<std::string> asNachher = {
    "Gruppenadresstabelle erstellen", "Projekt-Id erstellen", "Unique-Ids erstellen", "Objekttabelle erstellen",
    "Verbindungstabelle erstellen", "Konfigurationstabelle erstellen", "Timertabelle erstellen",
    "Variablentabelle erstellen", "Modultreibertabelle erstellen", "Modultabelle erstellen",
    "Compilerdaten auffüllen", "Linker", "Ergebnis speichern"};

// Puts together the expected step texts of a run with one panel and one logic-gate module: first
// everything read, then everything built, then the closing steps. bRegler adds one text to the
// reading and one to the building; an extern module adds two to each. Folge(true, 2) thus has 86 +
// 4 = 90 texts and Folge(false, 1) has 84.
std::vector<std::string> Folge(bool bRegler, int nExtern)
{
    // A copy, so that the shared list stays unchanged for the next call.
    std::vector<std::string> v = asVorher;
    auto Dazu = [&v](const std::vector<std::string>& w) { v.insert(v.end(), w.begin(), w.end()); };
    if (bRegler)
        v.push_back("Regler-Parameter einlesen");
    Dazu(asPanelLesen1);
    // The same text is expected three times in a row, whatever the number of extern modules.
    Dazu({"Verknüpfungen einlesen", "Verknüpfungen einlesen", "Verknüpfungen einlesen"});
    // The two texts alternate module by module: device then keys of the first, device then keys of
    // the second. They are not grouped by kind.
    for (int i = 0; i < nExtern; ++i)
        Dazu({"Geräteparameter einlesen", "Tastenparameter einlesen"});
    Dazu(asPanelLesen2);
    if (bRegler)
        v.push_back("Regler-Parameter erstellen");
    Dazu(asPanelBauen1);
    // The register table is expected in the middle of the module blocks, after the controller and
    // the first panel group, and not with the other tables in asNachher.
    v.push_back("Registertabelle erstellen");
    Dazu(asPanelBauen2);
    Dazu({"Verknüpfungen erstellen", "Verknüpfungen erstellen", "Verknüpfungen erstellen"});
    for (int i = 0; i < nExtern; ++i)
        Dazu({"Geräteparameter compilieren", "Tastenparameter compilieren"});
    Dazu(asPanelBauen3);
    Dazu(asNachher);
    return v;
}

TEST_F(TCompilerPipelineTest, SchrittTexteAllerModule)
{
    ASSERT_TRUE(Kompilieren(AlleModule()));
    // Vector equality checks number, order and spelling at once, so a step that is added, dropped
    // or renamed in the compiler needs the same change in the lists above.
    EXPECT_EQ(Schritte(), Folge(true, 2));
    EXPECT_EQ(Profil("CDI", "EtsWorkDir"), Einstellungen.sWorkFolder);
    EXPECT_EQ(Profil("CDI", "EtsVersion").str(), "1299");
    EXPECT_EQ(Profil("CDI", "ModulName").str(), "317_ID");
    // Checks the lists themselves and not the run: 15 + 1 + 8 + 3 + 2 + 14 = 43 texts for reading,
    // 1 + 3 + 1 + 5 + 3 + 2 + 15 = 30 for building and 13 at the end make 86.
    EXPECT_EQ(Folge(true, 1).size(), 86u) << "the pipeline's 86 steps with one extern module";
    EXPECT_FALSE(Beschreibung().empty());
    // The run hands the same bytes to two receivers, the target-system object and the caller's
    // NewData stream.
    EXPECT_EQ(Beschreibung(), Text(&NewData));
}

TEST_F(TCompilerPipelineTest, SchrittTexteOhneRegler)
{
    // Leaves out 0x10, the controller's driver, to match records without a controller. The call
    // rewrites rows "0" to "2" and sets "Anzahl" to 3; row "3" from SetUp is not removed.
    SollTreiber({0x43, 0x11, 0x800F});
    ASSERT_TRUE(Kompilieren(Panel() + Satz(3, 6346, 0) + ExternTaster(4, 7)));
    EXPECT_EQ(Schritte(), Folge(false, 1));
    // A kind the driver table does not count has no firmware section.
    EXPECT_EQ(Beschreibung().find("<UserFirmwareRTR>"), std::string::npos);
    // The counterpart to the check above: 0x11 is still wanted, so its section has to exist.
    // Without this line a description with no firmware sections at all would pass.
    EXPECT_NE(Beschreibung().find("<UserFirmwareVK>"), std::string::npos);
}

TEST_F(TCompilerPipelineTest, AbbruchVorDemNaechstenSchritt)
{
    // The log is off unless a test asks for it, and the checks on CompilerLog below need its file.
    SetProfil("Compiler", "Log", "1");
    // Set before the run starts, so the abort is already pending when the pipeline begins. The
    // empty description further down shows that the run ended before the hand-over.
    Meter.SetAbortFlag(true);
    Dialogs->Expect(IDOK, "Compiler", "Exception: ");
    EXPECT_FALSE(Kompilieren(AlleModule()));
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].sDetail.str(), "Abbruch");
    EXPECT_EQ(Dialogs->Shown()[0].Field("Function").str(), "TCompiler::Execute()");
    EXPECT_TRUE(Beschreibung().empty());
    EXPECT_NE(CompilerLog().find(": Exception: Abbruch\n"), std::string::npos);
    // No log line mentions the "CDI" section, which fits a run that stops before it gets to the
    // ETS information.
    EXPECT_EQ(CompilerLog().find("CDI"), std::string::npos);
}

TEST_F(TCompilerPipelineTest, DebugAbbruchNachAllenAusgaben)
{
    SetProfil("CompilerLog", "SaveToFileCompilerOutput", "1");
    // The output folder has to exist beforehand. Without it the run would end with the write error
    // of the finding AusgabeOrdnerFehlt and not with the debug stop.
    std::filesystem::create_directories(WorkDir() / "317/Nobex/Kav");
    SetProfil("Compiler", "DebugAbbruch", "1");
    Dialogs->Expect(IDOK, "TCompiler::Execute()-Error", "Automatischer Debug-Abbruch nach Compiler!!!!!");
    EXPECT_FALSE(Kompilieren(AlleModule()));
    // The run answers false, yet the description is handed over and saved. The stop comes after
    // the outputs, so a false result alone does not mean an empty description.
    EXPECT_FALSE(Beschreibung().empty());
    EXPECT_EQ(LiesDatei("317/Nobex/Kav/CompilerOutput.x19"), Beschreibung());
    // The switch is still set after the run, so it would stop the next compile too until the
    // profile is changed.
    EXPECT_EQ(Profil("Compiler", "DebugAbbruch").str(), "1");
    // Near misses of the switch: only the exact text "1" stops the run. A numeric reading would
    // take "01" for 1 and break here.
    for (const char* sWert : {"01", "0", "1x"})
    {
        SetProfil("Compiler", "DebugAbbruch", sWert);
        EXPECT_TRUE(Kompilieren(AlleModule())) << sWert;
    }
}

TEST_F(TCompilerPipelineTest, KopfDerBeschreibung)
{
    SollTreiber({0x43});
    ASSERT_TRUE(Kompilieren(Panel()));
    const std::string s = Beschreibung();
    // Compared from offset 0 over its full length, so one extra or changed byte in the head fails.
    // Device1 stands before Device0 in the list, and that order is pinned too.
    const std::string sKopf = "<ListeDevice>\r\nDevice1\r\nDevice0\r\n</ListeDevice>\r\n\r\n"
                              "<Device0>\r\nDevice0Bcu\r\nDevice0Firmware\r\nDevice0Plugin\r\nDevice0Application\r\n"
                              "</Device0>\r\n\r\n<Device0Bcu>\r\nDevice0BcuEeprom\r\n</Device0Bcu>\r\n\r\n"
                              "<Device0BcuEeprom>\r\n#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster "
                              "dwPageSize\r\nData: 0100 01FF 0000 00 FF 0001 0100\r\nBcuFirmware\r\nBcuSoftware\r\n"
                              "</Device0BcuEeprom>\r\n\r\n";
    EXPECT_EQ(s.substr(0, sKopf.size()), sKopf);
    // These fragments may stand anywhere, and their order among each other is not checked. The
    // firmware line is cut after "File: ", which leaves the name behind it open. The S9 record and
    // the BIOS records are the contents SetUp wrote to bcu1.s19 and bios24.hex.
    for (const char* sZeile :
         {"<Device0FirmwareFlash>\r\n#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster dwPageSize\r\n"
          "Data: 0000 5FFF 0000 00 FF 0001 0100\r\nUserFirmwareBios\r\n</Device0FirmwareFlash>\r\n\r\n",
          "<Device0PluginFlash>\r\n#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster dwPageSize\r\n"
          "Data: 8400 1DFFF 0000 00 FF 0001 0100\r\nUserFirmwareRBG\r\n</Device0PluginFlash>\r\n\r\n",
          "Data: 6000 871D 0000 00 FF 0001 0100\r\nUserKonfigTabelle\r\nUserSoftwareUPC\r\n",
          "Data: 0002 0055 0000 00 FF 0001 0100\r\nUserSoftwareUPCEEPROM\r\n",
          "<Device1>\r\nDevice1Application\r\n</Device1>\r\n",
          "Data: 10000 1DDFF 0000 00 00 0001 0100\r\nUserSoftwareRBG\r\n",
          "Data: 0100 02F4 0000 00 00 0001 0100\r\nUserSoftwareRBGEEPROM\r\n",
          "<BcuFirmware>\r\nSX Version: 1 / File: ", "S9030000FC\r\n</BcuFirmware>\r\n<BcuSoftware>\r\nS0",
          "<UserFirmwareBios>\r\n:02019000123427\r\n:00000001FF\r\n</UserFirmwareBios>\r\n"})
        EXPECT_NE(s.find(sZeile), std::string::npos) << sZeile;
    EXPECT_EQ(s.find("Device0Parameter"), std::string::npos);
    EXPECT_EQ(s.find("Device1Firmware"), std::string::npos);
}

TEST_F(TCompilerPipelineTest, ZweiLaeufeBytegleich)
{
    ASSERT_TRUE(Kompilieren(AlleModule()));
    // Kept as string copies, because the second run writes to the same streams.
    const std::string sErste = Beschreibung();
    const std::string sNewData = Text(&NewData);
    ASSERT_TRUE(Kompilieren(AlleModule()));
    // Equality also shows that a run replaces the former contents: appended output would be twice
    // as long.
    EXPECT_EQ(Beschreibung(), sErste);
    EXPECT_EQ(Text(&NewData), sNewData);
    // The records written to text and read back compile to the same bytes.
    TMemoryStream Satztext;
    // Datensaetze puts a new table in pDaten, and Kompilieren below replaces that table again. The
    // text therefore goes through a stream of its own and does not depend on the first table still
    // being there.
    Datensaetze(AlleModule())->WriteToStream(&Satztext);
    ASSERT_TRUE(Kompilieren(Text(&Satztext)));
    EXPECT_EQ(Beschreibung(), sErste);
}

TEST_F(TCompilerPipelineTest, VorschauLiestKeineUserFirmware)
{
    SollTreiber({0x43});
    // Outside a preview this empty path ends the run with the finding BiosPfadFehlt. Together with
    // the removed panel firmware file it makes a successful run proof that neither was needed.
    SetProfil("UserBiosFirmware", "24", "");
    std::filesystem::remove(WorkDir() / "fw_UserRBGFirmware.hex");
    // The preview writes its dump to this folder and does not create it; the next test shows the
    // failure without it.
    std::filesystem::create_directories(WorkDir() / "317/Nobex/Pertano/Log");
    // Kompilieren passes pSimulation on to the compiler. A non-null pointer is what turns the run
    // into a preview.
    pSimulation = std::make_unique<KavCompiler::TSimulationsDaten>();
    ASSERT_TRUE(Kompilieren(Panel()));
    EXPECT_EQ(pSimulation->Stream(3)->Size(), 19880);
    EXPECT_EQ(pSimulation->Stream(10)->Size(), 4);
    long long nSumme = 0;
    // Streams 3 to 10 are the parts of the panel's data. The sum covers the sizes not checked one
    // by one, though two changes that cancel each other out would not show.
    for (int i = 3; i <= 10; ++i)
        nSumme += pSimulation->Stream(i)->Size();
    EXPECT_EQ(nSumme, 111266) << "with the 32000-byte enumeration block and the 91-byte heating clock";
    // Streams 1 and 2 are copies of the panel's two images after linking, as the description has them.
    const std::string sFlash = Text(pSimulation->Stream(1));
    // Intel HEX records start with a colon. This rules out an empty stream, and also the "?" that
    // Sektion gives for an absent section, before the two texts are compared.
    EXPECT_EQ(sFlash.rfind(":", 0), 0u) << sFlash.substr(0, 80);
    EXPECT_EQ(sFlash, Sektion(Beschreibung(), "UserSoftwareRBG"));
    // Needed because the comparison below would also hold if stream and section were both empty.
    EXPECT_FALSE(Text(pSimulation->Stream(2)).empty());
    EXPECT_EQ(Text(pSimulation->Stream(2)), Sektion(Beschreibung(), "UserSoftwareRBGEEPROM"));
    const std::string sDump = Text(pSimulation->Stream(0));
    EXPECT_EQ(sDump.rfind("<Parameter>\r\n", 0), 0u);
    EXPECT_NE(sDump.find("\r\n</Passwort>\r\n"), std::string::npos);
    EXPECT_EQ(LiesDatei("317/Nobex/Pertano/Log/RBGDaten.sim"), sDump);
    // Neither the fixture nor this test sets the key, so the run itself wrote the value to the
    // profile.
    EXPECT_EQ(Profil("Simulation", "DataFlash.bInit").str(), "0xAA");
    // The sections of the firmware are there, empty; the description is handed over.
    EXPECT_NE(Beschreibung().find("<UserFirmwareBios>\r\n</UserFirmwareBios>"), std::string::npos);
    EXPECT_NE(Beschreibung().find("<UserFirmwareRBG>\r\n</UserFirmwareRBG>"), std::string::npos);
    // The counter starts with the fixture and is not reset, so bus calls during SetUp would count
    // as well. It is atomic because the bus belongs to the server, which runs on its own thread.
    EXPECT_EQ(Bus.nAufrufe, 0) << "a preview compile sends nothing";
}

TEST_F(TCompilerPipelineTest, VorschauOhneAusgabeordnerIstEinFehler)
{
    SollTreiber({0x43});
    pSimulation = std::make_unique<KavCompiler::TSimulationsDaten>();
    Dialogs->Expect(IDOK, "Compiler", "Exception: ");
    EXPECT_FALSE(Kompilieren(Panel()));
    // The dump fails before the hand-over. A description file that cannot be written behaves
    // differently: there the description has already been handed over.
    EXPECT_TRUE(Beschreibung().empty());
}

// The four keys of the "CDI" section that a run writes once ETS2 has given its information.
const char* const asCdiKeys[] = {"EtsVersion", "EtsWorkDir", "ModulName", "DllWorkDir"};

// ETS2 gone before the entry: the compiler cannot be constructed, so the entry answers false
// without running the pipeline - no box, no log opened, nothing in the "CDI" section.
TEST_F(TCompilerPipelineTest, OhneEts2WirdDerCompilerNichtAngelegt)
{
    // With the log switched on, the absence of its file below says something about the run and not
    // about the switch.
    SetProfil("Compiler", "Log", "1");
    // Joins the server thread. TearDown calls it again, which is harmless since it checks joinable
    // first. Profil and SetProfil open the profile directly, so they go on working without the
    // server.
    ServerBeenden();
    EXPECT_FALSE(Kompilieren(AlleModule()));
    EXPECT_TRUE(Dialogs->Shown().empty());
    EXPECT_FALSE(DateiDa("Compiler.log")) << "the run ended before its log was opened";
    // The default "-" comes back for a key that does not exist, which keeps it apart from a key
    // written with an empty value.
    for (const char* sKey : asCdiKeys)
        EXPECT_EQ(Profil("CDI", sKey, "-").str(), "-") << sKey;
    EXPECT_TRUE(Beschreibung().empty());
}

// ETS2 gone between the construction and the run: the ETS information step fails, the box shows
// the link's message through the handler of the class library's exceptions, and no "CDI" key is
// written; the settings the construction wrote stay.
TEST_F(TCompilerPipelineTest, Ets2WegBeiDerEtsInformation)
{
    SetProfil("Compiler", "Log", "1");
    // Has to come before ServerBeenden: constructing a compiler needs a working link, as the test
    // above shows.
    const auto pCompiler = NeuerCompiler(AlleModule());
    ServerBeenden();
    AnsiString sMeldung;
    // Asks the link directly for its message, so the text expected in box and log is taken from
    // the source and not repeated here as a literal.
    try
    {
        EtsBridge::tagETSINFO Info;
        pLink->GetEtsInfo(Info);
    }
    catch (const Exception& e)
    {
        sMeldung = e.Message;
    }
    // Without a message the later comparison would be between empty texts and prove nothing, so
    // the test stops here.
    ASSERT_FALSE(sMeldung.IsEmpty()) << "the link answers without its ETS2";

    Dialogs->Expect(IDOK, "Compiler", "Exception: ");
    EXPECT_FALSE(pCompiler->Execute());
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    const TUserDialogRequest Box = Dialogs->Shown()[0];
    EXPECT_EQ(Box.sText.str(), "Exception: ");
    EXPECT_EQ(Box.sCaption.str(), "Compiler");
    EXPECT_EQ(Box.sDetail.str(), sMeldung.str());
    EXPECT_EQ(Box.Field("Function").str(), "TCompiler::Execute()");
    EXPECT_NE(CompilerLog().find(": Exception: " + sMeldung.str() + "\n"), std::string::npos) << CompilerLog();
    for (const char* sKey : asCdiKeys)
        EXPECT_EQ(Profil("CDI", sKey, "-").str(), "-") << sKey;
    // SetUp does not write this key; it comes from constructing the compiler with the log on. It
    // shows that the profile could be written while the "CDI" keys stayed absent.
    EXPECT_EQ(Profil("Compiler", "LogDatei").str(), "Compiler.log");
    EXPECT_TRUE(Beschreibung().empty());
}

// A part range past the end of its window: the image's out-of-range error ends the preview run
// through the handler of the class library's exceptions; what was copied before stays, the part
// and the dump hold nothing, and no dump file is written.
TEST_F(TCompilerPipelineTest, VorschauTeilAusserhalbDesFensters)
{
    SollTreiber({0x43});
    SetProfil("Compiler", "Log", "1");
    // One address too far: the last valid one is 0x1DFFF, and 0x1DFFF + 1 = 0x1E000.
    SetProfil("Simulation", "Flash.Parameter.dwEnd", "0x1E000"); // the flash window ends at 0x1DFFF
    // The folder exists, so the run cannot fail for want of it, and the absent dump file below is
    // due to the range error.
    std::filesystem::create_directories(WorkDir() / "317/Nobex/Pertano/Log");
    pSimulation = std::make_unique<KavCompiler::TSimulationsDaten>();
    Dialogs->Expect(IDOK, "Compiler", "Exception: ");
    EXPECT_FALSE(Kompilieren(Panel()));
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    const TUserDialogRequest Box = Dialogs->Shown()[0];
    EXPECT_EQ(Box.sText.str(), "Exception: ");
    EXPECT_EQ(Box.sCaption.str(), "Compiler");
    EXPECT_NE(Box.sDetail.str().find("dwAddr > dwAddrEnd"), std::string::npos) << Box.sDetail.str();
    EXPECT_EQ(Box.Field("Function").str(), "TCompiler::Execute()");
    EXPECT_NE(CompilerLog().find(": Exception: "), std::string::npos) << CompilerLog();
    EXPECT_FALSE(DateiDa("317/Nobex/Pertano/Log/RBGDaten.sim"));
    // The three stream checks fix the order of work: the flash image is copied to stream 1 first,
    // then the part is cut out and fails, and the dump in stream 0 is not reached.
    EXPECT_EQ(pSimulation->Stream(3)->Size(), 0);
    EXPECT_EQ(pSimulation->Stream(0)->Size(), 0);
    EXPECT_EQ(Text(pSimulation->Stream(1)).rfind(":", 0), 0u) << "the flash image copied before";
    EXPECT_TRUE(Beschreibung().empty());
}

// ---- Findings: every one ends the run false; before the hand-over the facade holds nothing.

struct RecBefund
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores, as GoogleTest demands.
    const char* sName;
    // Runs after SetUp and before the compile. It gets the fixture by reference and works on its
    // public members, for instance to change the profile or to set pSimulation.
    std::function<void(TCompilerFixture&)> fnVorbereiten;
    // A function and not a finished text, so the records are built when the test runs and not
    // while the table is set up.
    std::function<std::string()> fnSaetze;
    // Rows may give just a part of the real text, such as "-Error", where the rest does not matter
    // to the finding.
    const char* sCaption; // of the box
    const char* sBefund;  // literal finding (UTF-8)
    bool bBeschreibung;   // the description was handed over before the finding
    // Rows that leave it out get this default. The linker overflow names another line, because it
    // goes through a handler of its own.
    const char* sLog = ": unbekannte Exception\n"; // the handler's log line
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RecBefund. Without it a failing case would be shown as raw bytes.
void PrintTo(const RecBefund& r, std::ostream* os)
{
    *os << r.sName << ": " << r.sBefund;
}

// Gives n records of one kind to exceed a limit. With 51 extern modules the handles are 1000 to
// 1050, the actuation records 1100 to 1150 and the start registers 1200 to 1250. More than 100
// would make these ranges overlap.
std::string Viele(int nTyp, int n, int nErster = 1000)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += nTyp == 6353 ? ExternTaster(nErster + i, i) : TCompilerFixture::Satz(nErster + i, nTyp, 0, 0, {i});
    return s;
}

// Joins the compile fixture with a table row, so each finding gets its own SetUp, folder and
// profile, and one row's changes do not reach the next.
class TBefundTest : public TCompilerFixture, public ::testing::WithParamInterface<RecBefund>
{
};

TEST_P(TBefundTest, LaufFalsch)
{
    const RecBefund& r = GetParam();
    SetProfil("Compiler", "Log", "1");
    // An empty std::function throws when called, so a row may leave the preparation out.
    if (r.fnVorbereiten)
        r.fnVorbereiten(*this);
    Dialogs->Expect(IDOK, Ansi(r.sCaption), Ansi(r.sBefund));
    EXPECT_FALSE(Kompilieren(r.fnSaetze()));
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    // Checks both directions: a finding before the hand-over must leave the description empty, and
    // one after it must leave it filled.
    EXPECT_EQ(Text(pZiel->pZielsystem->pDescription.get()).empty(), !r.bBeschreibung);
    EXPECT_NE(CompilerLog().find(r.sLog), std::string::npos) << CompilerLog();
}

// The default profile names all four drivers, so the runs use all four module kinds.
const auto fnPanel = AlleModule;

// Each row spoils one thing in the otherwise working profile, files or records and names the box
// that must follow. The lambda at the end turns sName into the test name, so a failing row can be
// run by itself.
INSTANTIATE_TEST_SUITE_P(
    Befunde, TBefundTest,
    ::testing::Values(
        RecBefund{"BcuVersionFehlt", [](TCompilerFixture& f) { f.SetProfil("Compiler", "BcuFirmwareVersion", ""); },
                  fnPanel, "BCU Firmware einlesen-Error", "Fehler: keine BCU Firmware-Version vorhanden", false},
        RecBefund{"BcuPfadFehlt", [](TCompilerFixture& f) { f.SetProfil("Compiler", "BcuFirmwareVersion", "2"); },
                  fnPanel, "BCU Firmware einlesen-Error", "Fehler: kein BCU Firmware-Pfad vorhanden", false},
        RecBefund{"BcuDateiFehlt", [](TCompilerFixture& f) { std::filesystem::remove(f.WorkDir() / "bcu1.s19"); },
                  fnPanel, "Abzugsalarm einlesen-Error", "Fehler: Datei lesen\n\r'", false},
        RecBefund{"BiosPfadFehlt", [](TCompilerFixture& f) { f.SetProfil("UserBiosFirmware", "24", ""); }, fnPanel,
                  "User Firmware einlesen-Error",
                  "Fehler: kein USER Firmware-Pfad vorhanden\nsProfileName=UserBiosFirmware\nsFirmwareVersion=24\n",
                  false},
        RecBefund{"BiosDateiFehlt", [](TCompilerFixture& f) { std::filesystem::remove(f.WorkDir() / "bios24.hex"); },
                  fnPanel, "Bios Firmware einlesen-Error", "Fehler: Datei lesen", false},
        // A pipe at the firmware's name: refused at once, the file layer's reason after the name.
        RecBefund{"BiosDateiIstEinePipe",
                  [](TCompilerFixture& f) {
                      // The name has to be free first, since mkfifo fails if it exists. A plain
                      // open for reading would then wait for a writer, and there is none, so a
                      // compiler that opened the pipe this way would hang. A failed ASSERT_EQ
                      // leaves just this lambda, not the test.
                      std::filesystem::remove(f.WorkDir() / "bios24.hex");
                      ASSERT_EQ(::mkfifo((f.WorkDir() / "bios24.hex").c_str(), 0600), 0);
                  },
                  fnPanel, "Bios Firmware einlesen-Error", "bios24.hex'\nCannot open file", false},
        RecBefund{"BcuDateiIstEinePipe",
                  [](TCompilerFixture& f) {
                      std::filesystem::remove(f.WorkDir() / "bcu1.s19");
                      ASSERT_EQ(::mkfifo((f.WorkDir() / "bcu1.s19").c_str(), 0600), 0);
                  },
                  fnPanel, "Abzugsalarm einlesen-Error", "bcu1.s19\". It is not a regular file", false},
        // A leading slash is no root: the name stays a name in the work folder, where no such file is.
        RecBefund{"BiosMitFuehrendemSchraegstrich",
                  [](TCompilerFixture& f) { f.SetProfil("UserBiosFirmware", "24", "/etc/passwd"); }, fnPanel,
                  "Bios Firmware einlesen-Error", "Fehler: Datei lesen\n\r'", false},
        RecBefund{"KeinSollDescriptor", [](TCompilerFixture& f) { f.SollTreiber({0x10}); },
                  [] { return TCompilerFixture::Satz(1, 6331, 0); },
                  "TCompiler::GetSollModulTreiberDescriptor()-Error",
                  "Keine Modulinformation für Modultyp 0043 gefunden", false},
        RecBefund{"KeineCodeAdresse", [](TCompilerFixture& f) { f.SollTreiber({0x43}, 1); },
                  [] { return TCompilerFixture::Satz(1, 6331, 0); },
                  "TModulTreiberTabelle::GetdwAdrRange()-Error", "Keine CodeAdresse zum Modul gefunden!", false},
        RecBefund{"ZuVieleTastsensormodule", [](TCompilerFixture& f) { f.SollTreiber({0x800F}); },
                  [] { return Viele(6353, 51); }, "TCompiler::AsmUserErstellen()-Error", "Zu viele Tastsensormodule",
                  false},
        RecBefund{"ZuVieleRegler", [](TCompilerFixture& f) { f.SollTreiber({0x10}); },
                  [] { return Viele(6342, 51); }, "TCompiler::AsmUserErstellen()-Error",
                  "Zu viele Raumtemperaturreglermodule", false},
        // 16 modules: the module table's 2 + 32 bytes do not fit its 32-byte class.
        RecBefund{"ModultabelleUeberlaeuft", [](TCompilerFixture& f) { f.SollTreiber({0x43, 0x800F}); },
                  [] { return Panel() + Viele(6353, 15); }, "Assembler/Linker", "", false, ": EAssemblerLinker: "},
        // Literally the walks below the module and along the side records never end.
        RecBefund{"ParentSchleife", [](TCompilerFixture& f) { f.SollTreiber({0x43}); },
                  [] { return TCompilerFixture::Satz(1, 6331, 10) + TCompilerFixture::Satz(10, 6332, 1); },
                  "TDbKavModul::MakeChildList()-Error",
                  "Schleife in der Parent-Kette: der Datensatz mit dem Handle 1 kommt zweimal vor", false},
        RecBefund{"NextSchleife", [](TCompilerFixture& f) { f.SollTreiber({0x43}); },
                  [] {
                      // The chain runs 1, 50, 51 and back to 50, so 50 is the first handle met
                      // twice and the one the finding names.
                      return TCompilerFixture::Satz(1, 6331, 0, 50) + TCompilerFixture::Satz(50, 2, 1, 51) +
                             TCompilerFixture::Satz(51, 2, 1, 50);
                  },
                  "-Error", "Schleife in der Next-Kette: der Datensatz mit dem Handle 50 kommt zweimal vor", false},
        RecBefund{"SimulationsFensterZuGross",
                  [](TCompilerFixture& f) {
                      // With a start of 0x10000 this end asks for 0xFFFF0000 bytes, close to 4
                      // GiB. The window is read for a preview, so the row sets pSimulation too.
                      f.SetProfil("Simulation", "DataFlash.dwEnd", "0xFFFFFFFF");
                      f.pSimulation = std::make_unique<KavCompiler::TSimulationsDaten>();
                  },
                  AlleModule, "TCompiler::SimulationsDatenSchreiben()-Error", "DataFlash.dwStart=0x10000", false},
        RecBefund{"AusgabeOrdnerFehlt",
                  [](TCompilerFixture& f) { f.SetProfil("CompilerLog", "SaveToFileCompilerOutput", "1"); },
                  AlleModule,
                  "'NewData' in Datei schreiben-Error", "Schreibfehler: New-Data\n\r'", true}),
    [](const auto& info) { return std::string(info.param.sName); });

} // namespace
} // namespace KavCompilerTest

namespace KavCompilerTest {
namespace {


// A description that cannot be written (the disk full, here its folder missing) names its path in
// the work folder's form alone, without the profile's backslashes and "." steps.
TEST_F(TCompilerPipelineTest, AusgabePfadMitEinerArtTrenner)
{
    SetProfil("CompilerLog", "SaveToFileCompilerOutput", "1");
    Dialogs->Expect(IDOK, "'NewData' in Datei schreiben-Error", "Schreibfehler: New-Data");
    EXPECT_FALSE(Kompilieren(AlleModule()));
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    const std::string sText = Dialogs->Shown()[0].sText.str();
    // The closing quote and line break pin the end of the path, so nothing may follow the file
    // name.
    EXPECT_NE(sText.find("Schreibfehler: New-Data\n\r'" + WorkDir().string() + "/317/Nobex/Kav/CompilerOutput.x19'\n"),
              std::string::npos)
        << sText;
    EXPECT_EQ(sText.find('\\'), std::string::npos) << sText;
}

// With the log on, every operation of the compiler and of each builder writes its qualified name
// first, so that the log shows in which builder a compile stopped.
TEST_F(TCompilerPipelineTest, JedeOperationSchreibtIhrenNamenZuerst)
{
    SetProfil("Compiler", "Log", "1");
    ASSERT_TRUE(Kompilieren(AlleModule()));
    const std::string sLog = CompilerLog();
    // Gives the place of the first line that ends in exactly this name. The leading ": " and the
    // line break keep a name from matching inside a longer one.
    auto Stelle = [&](const std::string& sName) { return sLog.find(": " + sName + "\n"); };
    for (const char* sName :
         {"TCompiler::Execute()", "TCompiler::AsmKlasseErstellen()", "TCompiler::GetSollModulTreiberDescriptor()",
          "TKonfigTabelle::Einlesen()", "TKonfigTabelle::Erstellen()", "TModulTreiberTabelle::GetdwAdrRange()",
          "TDbKavModul::MakeChildList()", "TObjektTabelle::Erstellen()", "TRegisterTabelle::ErstellenRegisterDescriptor()",
          "TTimerTabelle::Erstellen()", "TVariablenTabelle::Erstellen()", "TGruppenAdressTabelle::Erstellen()",
          "TProjektId::Erstellen()", "TAllgemeineParameter::Erstellen()", "TTastenFunktionen::FunktionenZuordnen()",
          "TTastenFunktionen::Einlesen()", "TParameterRegler::Erstellen()", "TVerknuepfungsparameter::Erstellen()",
          "TParameterRBGAllgemein::Erstellen()", "TParameterRBGTemperatur::Erstellen()",
          "TParameterRBGeZeilen::ErstellenZeile()", "TRBGeTexte::Erstellen()", "TUniqueId::Erstellen()",
          "TDbFktWert::Einlesen()", "TDbFktMenuepunkt::Einlesen()",
          "TFunktionen::SetBitfeld()", "TFunktionen::BlockAuffuellen()", "TCompiler::Schritt()", "TCompiler::Block()"})
        EXPECT_NE(Stelle(sName), std::string::npos) << sName;
    // Both names were found above, so npos cannot distort the comparison: the configuration table
    // is read before it is built.
    EXPECT_LT(Stelle("TKonfigTabelle::Einlesen()"), Stelle("TKonfigTabelle::Erstellen()"));
    // The lines that belong to an operation follow its name directly.
    for (const auto& [sName, sFolge] :
         {std::pair<std::string, std::string>{"TCompiler::UserFirmwareEinlesen()", "Firmware: UserBiosFirmware"},
          {"TCompiler::UserSchreiben()", "Blockname: UserKonfigTabelle"}})
    {
        const std::size_t n = Stelle(sName);
        ASSERT_NE(n, std::string::npos) << sName;
        // Goes to the start of the following line, then past the first ": ", which ends that
        // line's prefix. What remains must be the expected text up to its line break, so
        // "Blockname: UserKonfigTabelle" with more behind it would fail.
        const std::size_t nFolge = sLog.find('\n', n + 1) + 1;
        const std::size_t nText = sLog.find(": ", nFolge);
        EXPECT_EQ(sLog.substr(nText + 2, sFolge.size() + 1), sFolge + "\n") << sLog.substr(n, 200);
    }

    // A finding in the temperature block: its name is the last builder entry before the handler's.
    const std::string sPanel = AlleModule();
    // Has to match character for character what Rufsystem writes for its second timer: handle 80 +
    // 17 = 97, function 17. The assertion below stops the test if the fixture's record changes, as
    // there would be nothing to erase.
    const std::string sAlt = TCompilerFixture::Satz(97, 901, 1, 0, {0, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4});
    ASSERT_NE(sPanel.find(sAlt), std::string::npos);
    std::string sOhneTimer = sPanel;
    sOhneTimer.erase(sOhneTimer.find(sAlt), sAlt.size());
    Dialogs->Expect(IDOK, "TParameterRBGTemperatur::Erstellen()-Error", "wNrZyklischAbfragenTimer");
    EXPECT_FALSE(Kompilieren(sOhneTimer));
    const std::string sFehlerLog = CompilerLog();
    // Searches from the end, because the handler's line belongs to the last run.
    const std::size_t nHandler = sFehlerLog.rfind(": unbekannte Exception\n");
    ASSERT_NE(nHandler, std::string::npos) << sFehlerLog;
    // The inner search finds the break that ends the line before the handler's, the outer one the
    // break in front of that line. The piece cut out is therefore that one line plus the prefix of
    // the handler's line.
    const std::size_t nVorher = sFehlerLog.rfind("\n", sFehlerLog.rfind("\n", nHandler) - 1);
    EXPECT_NE(sFehlerLog.substr(nVorher, nHandler - nVorher).find(": TParameterRBGTemperatur::Erstellen()"),
              std::string::npos)
        << sFehlerLog.substr(nVorher, nHandler - nVorher);
}

// The description is saved only when its switch reads exactly "1".
TEST_F(TCompilerPipelineTest, AusgabeNurBeiSchalterEins)
{
    std::filesystem::create_directories(WorkDir() / "317/Nobex/Kav");
    for (const char* pszSchalter : {"0", "yes", "11", "1"})
    {
        // Clears the result of an earlier pass so that DateiDa speaks for this run alone. Removing
        // a file that is not there is no error.
        std::filesystem::remove(WorkDir() / "317/Nobex/Kav/CompilerOutput.x19");
        SetProfil("CompilerLog", "SaveToFileCompilerOutput", pszSchalter);
        ASSERT_TRUE(Kompilieren(AlleModule())) << pszSchalter;
        // The run succeeds for every value; the switch decides just whether the file appears. "1"
        // comes last, so the file is still there for the comparison after the loop.
        EXPECT_EQ(DateiDa("317/Nobex/Kav/CompilerOutput.x19"), std::string(pszSchalter) == "1") << pszSchalter;
    }
    EXPECT_EQ(LiesDatei("317/Nobex/Kav/CompilerOutput.x19"), Text(&NewData));
}

// The description and the preview dump are the compiler's own files: a link at their names is
// replaced by the file, and the file it named keeps its bytes.
TEST_F(TCompilerPipelineTest, ALinkAtTheDescriptionOrTheDumpIsReplaced)
{
    SetProfil("CompilerLog", "SaveToFileCompilerOutput", "1");
    std::filesystem::create_directories(WorkDir() / "317/Nobex/Kav");
    std::filesystem::create_directories(WorkDir() / "317/Nobex/Pertano/Log");
    // The target lies outside the work folder, at the path SetUp gave the database. Known contents
    // replace its bytes, so a write through either link would show.
    const std::filesystem::path Ziel = m_Ordner / "ets2.db";
    std::ofstream(Ziel, std::ios::binary) << "kostbar";
    for (const char* pszName : {"317/Nobex/Kav/CompilerOutput.x19", "317/Nobex/Pertano/Log/RBGDaten.sim"})
        std::filesystem::create_symlink(Ziel, WorkDir() / pszName);
    pSimulation = std::make_unique<KavCompiler::TSimulationsDaten>();
    ASSERT_TRUE(Kompilieren(AlleModule()));
    EXPECT_EQ(LiesDatei("317/Nobex/Kav/CompilerOutput.x19"), Beschreibung());
    EXPECT_FALSE(std::filesystem::is_symlink(WorkDir() / "317/Nobex/Pertano/Log/RBGDaten.sim"));
    // The path leads from the work folder up to m_Ordner. One check serves both links, as they
    // point to the same file.
    EXPECT_EQ(LiesDatei("../ets2.db"), "kostbar");
}

// The profile's file names are the user's own settings: names that climb out of the work folder with
// ".." are taken as written, for the firmware read, the log, the description and the preview dump.
TEST_F(TCompilerPipelineTest, ProfilnamenMitPunktPunkt)
{
    const std::filesystem::path Fw = m_Ordner / "fw";
    std::filesystem::create_directories(Fw);
    // Moved and not copied: with nothing left under the old names, the run can succeed only
    // through the paths with "..".
    std::filesystem::rename(WorkDir() / "bcu1.s19", Fw / "bcu1.s19");
    std::filesystem::rename(WorkDir() / "bios24.hex", Fw / "bios24.hex");
    SetProfil("BcuFirmware", "1", "..\\fw\\bcu1.s19");
    SetProfil("UserBiosFirmware", "24", "..\\fw\\bios24.hex");
    SetProfil("Compiler", "Log", "1");
    SetProfil("Compiler", "LogDatei", "..\\Compiler.log");
    SetProfil("CompilerLog", "SaveToFileCompilerOutput", "1");
    SetProfil("CompilerLog", "FileCompilerOutput", "..\\out.x19");
    ASSERT_TRUE(Kompilieren(AlleModule()));
    EXPECT_TRUE(Dialogs->Shown().empty());
    EXPECT_NE(Beschreibung().find("S9030000FC"), std::string::npos) << "the BCU firmware from ../fw";
    EXPECT_NE(Sektion(Beschreibung(), "UserFirmwareBios").find(":02019000123427"), std::string::npos);
    EXPECT_EQ(LiesDatei("../out.x19"), Text(&NewData));
    EXPECT_NE(LiesDatei("../Compiler.log").find(": TKonfigTabelle::Einlesen()\n"), std::string::npos);
    // The log must have moved, not been written in both places.
    EXPECT_FALSE(DateiDa("Compiler.log"));

    // A second run as a preview, since the dump is written in no other case. The file goes
    // straight into m_Ordner, which exists already.
    SetProfil("Simulation", "sOutputPfad", "..\\RBGDaten.sim");
    pSimulation = std::make_unique<KavCompiler::TSimulationsDaten>();
    ASSERT_TRUE(Kompilieren(AlleModule()));
    EXPECT_EQ(LiesDatei("../RBGDaten.sim"), Text(pSimulation->Stream(0)));
}

// objcopy reads every image section of the description; the configuration table holds the areas.
TEST_F(TCompilerPipelineTest, AbbilderLiestObjcopy)
{
    nRamSizeRegisterFlags = 10;
    nRamSizeObjectFlags = 61;
    ASSERT_TRUE(Kompilieren(AlleModule()));
    const std::string s = Beschreibung();
    // Two records of 45 characters with their line breaks make 90. In the first, bytes 8 to 11 are
    // 34 60 00 00, which is 0x6034 in little-endian order: 0x6000 plus the table's 52 bytes, the
    // first address behind it.
    EXPECT_EQ(Sektion(s, "UserKonfigTabelle").substr(0, 90),
              ":10600000000800000600000034600000F663000095\r\n:10601000F86B0000F4750000C6780000A87A000054\r\n");
    const std::pair<const char*, const char*> aSektionen[] = {{"UserKonfigTabelle", "ihex"},
                                                              {"UserSoftwareUPC", "ihex"},
                                                              {"UserSoftwareUPCEEPROM", "ihex"},
                                                              {"UserSoftwareRBG", "ihex"},
                                                              {"UserFirmwareBios", "ihex"},
                                                              {"BcuSoftware", "srec"}};
    for (const auto& [sName, sFormat] : aSektionen)
    {
        const std::string sText = Sektion(s, sName);
        // "?" would otherwise be written to a file and show up as a less telling objcopy error.
        ASSERT_NE(sText, "?") << sName;
        if (sText == ":00000001FF\r\n")
            continue; // an image without data (its builders write nothing yet); objcopy wants data
        SchreibeDatei(std::string(sName) + ".txt", sText);
        const std::string sEin = (WorkDir() / (std::string(sName) + ".txt")).string();
        const std::string sAus = (WorkDir() / (std::string(sName) + ".bin")).string();
        TProcess p = TProcess::Start({"objcopy", "-I", sFormat, "-O", "binary", sEin, sAus});
        EXPECT_EQ(p.Wait(), 0) << sName;
    }
    const std::string sKonfig = LiesDatei("UserKonfigTabelle.bin");
    // Asserted before the accesses below, the last of which reads index 51. The binary starts at
    // the image's lowest address, so an index is an offset into the table.
    ASSERT_EQ(sKonfig.size(), 52u);
    // The cast is needed where char is signed: 0xF5 would otherwise compare as -11. Bytes 36 and
    // 37 together are 0x10F5 in little-endian order, bytes 40 and 41 are 0x10B7.
    EXPECT_EQ(std::uint8_t(sKonfig[36]), 0xF5);
    EXPECT_EQ(std::uint8_t(sKonfig[37]), 0x10);
    EXPECT_EQ(std::uint8_t(sKonfig[40]), 0xB7);
    EXPECT_EQ(std::uint8_t(sKonfig[41]), 0x10);
    EXPECT_EQ(std::uint8_t(sKonfig[51]), 20);
    // The record ":02019000123427" holds 2 bytes for address 0x0190. The binary output begins at
    // that address, so the file has those two bytes and no leading gap.
    EXPECT_EQ(LiesDatei("UserFirmwareBios.bin"), "\x12\x34"); // the fixture's BIOS file, taken as it stands
}

} // namespace
} // namespace KavCompilerTest

namespace KavCompilerTest {
namespace {

// The records of a new device as the device instance writes them today (system, software folder,
// internal group addresses; the module host adds no modules yet): they compile without a finding.
TEST_F(TCompilerPipelineTest, NeuesGeraetOhneBefund)
{
    // Opened in binary mode so that the line ends reach the record reader as they are in the file.
    std::ifstream f(std::string(KAV_TEST_DATA_DIR) + "/NeuesGeraet.txt", std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    // A file that cannot be opened gives an empty text too. Stopping here keeps that from looking
    // like a result of the compile.
    ASSERT_FALSE(s.str().empty());
    ASSERT_TRUE(Kompilieren(s.str()));
    EXPECT_NE(Beschreibung().find("<UserSoftwareUPC>"), std::string::npos);
    // The seeded profile still wants the panel driver 0x43, yet its section is absent: a wanted
    // driver alone does not bring its firmware into the description.
    EXPECT_EQ(Beschreibung().find("<UserFirmwareRBG>"), std::string::npos);
}

} // namespace
} // namespace KavCompilerTest
