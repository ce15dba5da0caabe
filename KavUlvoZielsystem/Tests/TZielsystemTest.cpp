// The facade, its profile and log, the coupler, the media, the bootloader protocol and ADM1 against
// the scripted panel bus behind the stand-in.
#include "ZsBusTest.h"

#include "SysUtils.h"
#include "TADM1.h"
#include "TBootloaderProtokollUlvo1Eib.h"
#include "TDownloadEibPage.h"
#include "TEts2Fortschritt.h"
#include "TEtsProgressDialog.h"
#include "TFilehandling.h"
#include "THexFileData.h"
#include "TZielsystemEib.h"
#include "TZielsystemLog.h"
#include "TZielsystemProfile.h"
#include "TMemoryStream.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace KavUlvoZielsystem;
using ZsTest::ZsBusTest;

namespace {

using Bytes = std::vector<std::uint8_t>;

// "title | text | detail | function" of the EZielsystem fn throws; "" when none.
std::string GanzerFehler(const std::function<void()>& fn)
{
    try
    {
        fn();
    }
    catch (const EZielsystem& e)
    {
        return (e.sTitel + " | " + e.sText + " | " + e.sDetail + " | " + e.sFunktion).str();
    }
    return "";
}

// The lines of the text in their order (each found after the one before); "" when all are there,
// else the first one missing.
std::string FehlendeZeile(const std::string& sText, const std::vector<std::string>& lstZeilen)
{
    std::size_t n = 0;
    for (const std::string& sZeile : lstZeilen)
    {
        n = sText.find(sZeile, n);
        if (n == std::string::npos)
            return sZeile;
        n += sZeile.size();
    }
    return "";
}

class Facade : public ZsBusTest
{
};

TEST_F(Facade, ProjectIdOfTheTimeAndTheNextFreeOne)
{
    EXPECT_EQ(TZielsystem::ProjektIdAusZeit(2005, 3, 14, 10, 20, 30), 344931321u);
    auto z = Neu();
    EXPECT_NE(z->dwNewProjektId, 0u);
    // Another panel's last-image file holds the id of the time: the next id without a file is taken.
    const std::uint32_t r = 344931321u;
    for (std::uint32_t id : {r, r + 1})
        std::ofstream(Umgebung.Ordner() / TFilehandling::MakeFileName(id).str()) << "x";
    EXPECT_EQ(z->FreieProjektId(r), r + 2);
    EXPECT_EQ(z->FreieProjektId(0xFFFFFFFFu), 1u);
}

TEST_F(Facade, LastImageFileNameAndFolder)
{
    EXPECT_EQ(TFilehandling::MakeFileName(0x4A21), "X00004A21.lim");
    EXPECT_EQ(TFilehandling::MakeFileName(0xFFFFFFFFu), "XFFFFFFFF.lim");
    auto z = Neu();
    EXPECT_EQ(z->pFilehandling->ProjektPfad(), AnsiString(Umgebung.WorkDir()) + "\\");
    // The user's own setting, taken as it stands: a subfolder and ".." too.
    Umgebung.SetzeProfil("Zielsystem", "ProjektPfad", "Panels\\..\\Alt");
    EXPECT_EQ(z->pFilehandling->ProjektPfad(), AnsiString(Umgebung.WorkDir()) + "\\Panels\\..\\Alt");
    std::filesystem::create_directories(Umgebung.Ordner() / "Panels");
    std::filesystem::create_directories(Umgebung.Ordner() / "Alt");
    TMemoryStream Neu;
    Neu.WriteBuffer("<x>\r\n</x>\r\n", 10);
    z->pFilehandling->WriteNewDataToFile(&Neu);
    EXPECT_TRUE(std::filesystem::exists(Umgebung.Ordner() / "Alt" / TFilehandling::MakeFileName(z->dwNewProjektId).str()));
    z->dwProjektId = z->dwNewProjektId;
    TMemoryStream Alt;
    EXPECT_TRUE(z->pFilehandling->ReadOldDataFromFile(&Alt));
    EXPECT_EQ(Alt.Size(), 10);
}

// The last-image file's steps and their log lines: no file for the new id 0; a file of the new id
// replaced; an empty stream an empty file; the reported id 0 deletes the file of id 0, a missing one
// is named; a missing file reads as false.
TEST_F(Facade, LastImageFileStepsAndTheirLogLines)
{
    namespace fs = std::filesystem;
    auto z = Neu();
    TFilehandling& f = *z->pFilehandling;
    const auto Pfad = [&](std::uint32_t id) { return Umgebung.WorkDir() + "/" + TFilehandling::MakeFileName(id).str(); };
    const auto Neues = [&](const std::string& sInhalt) {
        TMemoryStream m;
        if (!sInhalt.empty())
            m.WriteBuffer(sInhalt.data(), static_cast<int>(sInhalt.size()));
        f.WriteNewDataToFile(&m);
    };
    std::size_t nLog = 0;
    const auto NeueZeilen = [&] {
        const std::string sLog = Umgebung.Log();
        const std::string s = sLog.substr(nLog);
        nLog = sLog.size();
        return s;
    };

    z->dwNewProjektId = 0;
    EXPECT_EQ(GanzerFehler([&] { Neues("x"); }),
              "EIB-Zielsystem | dwProjektId == NULL | dwProjektId == NULL | TFilehandling::WriteNewDataToFile");
    EXPECT_FALSE(fs::exists(Pfad(0)));
    EXPECT_FALSE(fs::exists(Pfad(0) + ".tmp"));

    z->dwNewProjektId = 0x4A21;
    Neues("<x>\r\n</x>\r\n");
    NeueZeilen();
    Neues("<y>\r\n</y>\r\n");
    EXPECT_EQ(FehlendeZeile(NeueZeilen(), {": *** TFilehandling::WriteNewDataToFile\n",
                                           ": FileExists(): \"" + Pfad(0x4A21) + "\"\n",
                                           ": DeleteFile(): \"" + Pfad(0x4A21) + "\" => deleted\n",
                                           ": SaveToFile(): \"" + Pfad(0x4A21) + "\"\n", ":   Size[Byte]=11\n"}),
              "");
    Neues("");
    EXPECT_EQ(FehlendeZeile(NeueZeilen(), {":   Size=\"keine Daten\"\n"}), "");
    EXPECT_EQ(fs::file_size(Pfad(0x4A21)), 0u);

    std::ofstream(Pfad(0)) << "x";
    z->dwProjektId = 0;
    f.DeleteOldDataFile();
    EXPECT_FALSE(fs::exists(Pfad(0)));
    f.DeleteOldDataFile();
    EXPECT_EQ(FehlendeZeile(NeueZeilen(), {": *** TFilehandling::DeleteOldDataFile\n", ":   -->!? dwProjektId == NULL\n",
                                           ":   DeleteFile(): \"" + Pfad(0) + "\" => deleted\n",
                                           ":   -->!? dwProjektId == NULL\n",
                                           ":   DeleteFile(): \"" + Pfad(0) + "\" => NICHT vorhanden!\n"}),
              "");

    TMemoryStream Alt;
    z->dwProjektId = 0x777;
    EXPECT_FALSE(f.ReadOldDataFromFile(&Alt));
    const std::string sFehlt = NeueZeilen();
    EXPECT_EQ(FehlendeZeile(sFehlt, {": *** TFilehandling::ReadOldDataFromFile\n", ":   Size=\"no data\"\n"}), "");
    EXPECT_EQ(sFehlt.find("OldDataFile exists"), std::string::npos);
    z->dwProjektId = 0x4A21;
    EXPECT_TRUE(f.ReadOldDataFromFile(&Alt));
    EXPECT_EQ(FehlendeZeile(NeueZeilen(), {": OldDataFile exists: \"" + Pfad(0x4A21) + "\"\n", ":   Size=\"no data\"\n"}),
              "");
}

// The last-image file and the new file written beside it are the program's own names: a link at
// either is replaced, whatever it names (a file, which keeps its bytes, a folder or nothing).
TEST_F(Facade, ALinkAtTheLastImageFileOrItsNewFileIsReplaced)
{
    namespace fs = std::filesystem;
    auto z = Neu();
    const fs::path Datei = Umgebung.Ordner() / TFilehandling::MakeFileName(z->dwNewProjektId).str();
    const fs::path Ziel = Umgebung.Ordner() / "ets2.db";
    const fs::path Ordner = Umgebung.Ordner() / "Ordner";
    std::ofstream(Ziel, std::ios::binary) << "kostbar";
    fs::create_directory(Ordner);
    for (const fs::path& Wohin : {Ziel, Umgebung.Ordner() / "fehlt", Ordner})
    {
        SCOPED_TRACE(Wohin.string());
        for (const char* pszEnde : {"", ".tmp"})
        {
            fs::remove(Datei.string() + pszEnde);
            fs::create_symlink(Wohin, Datei.string() + pszEnde);
        }
        TMemoryStream Neu;
        Neu.WriteBuffer("<x>\r\n</x>\r\n", 10);
        z->pFilehandling->WriteNewDataToFile(&Neu);
        EXPECT_FALSE(fs::is_symlink(Datei));
        EXPECT_EQ(fs::file_size(Datei), 10u);
        EXPECT_FALSE(fs::exists(fs::symlink_status(Datei.string() + ".tmp")));
    }
    std::ifstream f(Ziel, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "kostbar");
    EXPECT_FALSE(fs::exists(fs::symlink_status(Umgebung.Ordner() / "fehlt")));
    EXPECT_TRUE(fs::is_empty(Ordner));
}

// Without the address bit ProgPhysAddress does nothing; the media the facade does not serve refuse
// every operation with the facade's title and the operation's name, the serial one after its
// Connect, which succeeds.
TEST_F(Facade, MediumErrorsAndNoTrafficWithoutAddressMode)
{
    auto z = Neu();
    for (std::int16_t wMode : {0, 2})
    {
        z->SetMode(wMode);
        EXPECT_TRUE(z->ProgPhysAddress());
    }
    EXPECT_TRUE(Bus.Trace().empty());
    EXPECT_FALSE(z->pMediumEib);
    THexFileData img(0x6000, 0x60FF, 0, 0xFF, 0);
    const std::string sUnbekannt = "Zielsystem | "_ansi.str() + "Das gewählte Medium ist nicht bekannt!"_ansi.str() + " |  | ";
    const std::string sUndefiniert = "Zielsystem | Das Medium ist nicht definiert! |  | ";
    const std::string sRs232 = "Zielsystem | "_ansi.str() + "RS232 wird nicht unterstützt!"_ansi.str() + " |  | ";
    struct
    {
        TEnumMedium eMedium;
        std::function<void()> fn;
        std::string sErwartet;
    } const aFaelle[] = {
        {static_cast<TEnumMedium>(2), [&] { z->SystemInfo(""); }, sUnbekannt + "TZielsystem::SystemInfo"},
        {static_cast<TEnumMedium>(3), [&] { z->Disconnect(); }, sUnbekannt + "TZielsystem::Disconnect"},
        {mdUndefined, [&] { z->Connect(); }, sUndefiniert + "TZielsystem::Connect"},
        {mdUndefined, [&] { z->ProjectIdRead(""); }, sUndefiniert + "TZielsystem::ProjectIdRead"},
        {mdRS232, [&] { z->SystemInfo(""); }, sRs232 + "TZielsystem::SystemInfo"},
        {mdRS232, [&] { z->DownloadBlock(&img, 1, 0x100, edmInit, 0, smtApplication, mtFlash); },
         sRs232 + "TZielsystem::DownloadBlock"},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.sErwartet);
        z->SetMedium(f.eMedium);
        if (f.eMedium == mdRS232)
        {
            EXPECT_NO_THROW(z->Connect());
        }
        EXPECT_EQ(GanzerFehler(f.fn), f.sErwartet);
    }
    z->SetMode(1);
    EXPECT_EQ(GanzerFehler([&] { z->ProgPhysAddress(); }), sRs232 + "TZielsystem::ProgPhysAddress");
    EXPECT_TRUE(Bus.Trace().empty());
}

// The first medium operation opens the progress dialog with "Zielsystem" on its line 1. An abort
// the user asks for there ends a pause at once: the line shows "Abbruch durch Benutzer" and the
// abort carries the pause's text.
TEST_F(Facade, DialogOfTheFirstMediumOperationAndTheUsersAbort)
{
    auto z = Neu();
    z->ggfInitEIB();
    ASSERT_TRUE(z->pProgressDialog);
    Ets2::TEts2Fortschritt::RecMeter Meter;
    auto Zeile1 = [&] {
        EXPECT_TRUE(Umgebung.Meter().GetMeter(static_cast<std::uint32_t>(z->pProgressDialog->GetMeter()), Meter));
        return Meter.asText[1].str();
    };
    EXPECT_EQ(Zeile1(), "Zielsystem");
    EXPECT_NO_THROW(z->Delay(10));
    Umgebung.Meter().SetAbortFlag(true);
    const std::uint64_t nSchlaf = Uhr.SleptMs();
    try
    {
        z->Delay(5000);
        ADD_FAILURE() << "no abort";
    }
    catch (const EBenutzerAbbruch& e)
    {
        EXPECT_EQ(e.Message, "Benutzer-Abbruch");
    }
    EXPECT_LT(Uhr.SleptMs() - nSchlaf, 5000u);
    EXPECT_EQ(Zeile1(), "Abbruch durch Benutzer");
    Umgebung.Meter().SetAbortFlag(false);
}

// Before the first medium operation there is no progress dialog: meter texts and the abort check do
// nothing. A pause of 0 ms returns at once.
TEST_F(Facade, NoDialogBeforeTheFirstMediumOperationAndNoPauseOfZero)
{
    auto z = Neu();
    ASSERT_FALSE(z->pProgressDialog);
    z->MeterText1("eins");
    z->MeterText2("zwei");
    EXPECT_NO_THROW(z->ggfBenutzerAbbruch("Benutzer-Abbruch"));
    const std::uint64_t nVorher = GetTickCount64();
    z->Delay(0);
    EXPECT_EQ(GetTickCount64(), nVorher);
    z->Delay(250);
    EXPECT_GE(GetTickCount64() - nVorher, 250u);
    EXPECT_TRUE(Bus.Trace().empty());
}

TEST_F(Facade, SectionReader)
{
    auto z = Neu();
    auto Inhalt = [&](const std::string& s, const char* sName) {
        TMemoryStream m;
        m.WriteBuffer(s.data(), static_cast<int>(s.size()));
        TStringList l;
        z->GetMarkenInhalt(&m, &l, sName);
        return l.Text().str();
    };
    EXPECT_EQ(Inhalt("x\r\n<A>\r\n1\r\n\r\n<B>\r\n</A>\r\n", "A"), "1\r\n\r\n<B>\r\n");
    EXPECT_EQ(Inhalt("<A>\n</A>\n", "A"), "");
    EXPECT_EQ(Inhalt("<A>\n1\n2", "A"), "1\r\n2\r\n");
    EXPECT_EQ(Fehler([&] { Inhalt("<ListeDevice> \r\n", "ListeDevice"); }), "<ListeDevice> not found! | ");
    // Every lookup logs its name line and, two blanks further in, the name it looks for.
    const std::string sLog = Umgebung.Log();
    EXPECT_NE(sLog.find(": *** TZielsystem::GetMarkenInhalt\n"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find(":   \"ListeDevice\"\n"), std::string::npos) << sLog;
}

TEST_F(Facade, ProfileConversions)
{
    auto z = Neu();
    TZielsystemProfile& p = *z->pProfile;
    EXPECT_EQ(p.ProfileRW<std::uint16_t>("T", "Fehlt", 5), 5);
    EXPECT_NE(Umgebung.Profil().find("Fehlt=5"), std::string::npos);
    Umgebung.SetzeProfil("T", "B", "300");
    Umgebung.SetzeProfil("T", "W", "-1");
    Umgebung.SetzeProfil("T", "Bool", "5");
    Umgebung.SetzeProfil("T", "X", "abc");
    EXPECT_EQ(p.ProfileRead("T", "B", std::uint8_t(0)), 44);
    EXPECT_EQ(p.ProfileRead("T", "W", std::uint16_t(0)), 65535);
    EXPECT_TRUE(p.ProfileRW("T", "Bool", false));
    EXPECT_NE(Umgebung.Profil().find("Bool=1"), std::string::npos);
    EXPECT_THROW(p.ProfileRead("T", "X", std::uint32_t(0)), EConvertError);
    p.ProfileWrite("T", "Gross", std::uint32_t(3000000000u));
    EXPECT_THROW(p.ProfileRead("T", "Gross", std::uint32_t(0)), EConvertError);
    // A stored "01" is rewritten in its canonical form; a key that exists empty does not give the default.
    Umgebung.SetzeProfil("T", "Null", "01");
    EXPECT_EQ(p.ProfileRW("T", "Null", std::uint8_t(0)), 1);
    EXPECT_NE(Umgebung.Profil().find("Null=1\r\n"), std::string::npos) << Umgebung.Profil();
    Umgebung.SetzeProfil("T", "Leer", "");
    EXPECT_THROW(p.ProfileRead("T", "Leer", std::uint16_t(7)), EConvertError);
    EXPECT_EQ(p.ProfileRead("T", "Leer", AnsiString("x")), "");
}

TEST_F(Facade, LogNormalisesAndPrintsTheAddressAndSecrets)
{
    auto z = Neu();
    z->pLog->Write("a\tb  c\r\nd");
    z->pLog->PhysAddr(0x1105);
    THexFileData img(0x290, 0x29F, 0, 0xFF, 0);
    img.Insert(0x298, static_cast<std::uint16_t>(0x1234));
    img.SetGeheim(0x298, 0x299);
    z->pLog->Dump(&img);
    z->pLog->Write(TEibLibResult::Text(0x2203));
    const std::string s = Umgebung.Log();
    EXPECT_NE(s.find(": a b c | d\n"), std::string::npos);
    EXPECT_NE(s.find("PhysAddr=0x1105 1.1.5 1.5\n"), std::string::npos) << s;
    EXPECT_NE(s.find("000290: FF- FF- FF- FF- FF- FF- FF- FF- **+ **+ FF- FF- FF- FF- FF- FF-"), std::string::npos) << s;
    EXPECT_EQ(s.find("12+"), std::string::npos);
    EXPECT_NE(s.find("EIBLIB_RESULT: 0x2203=8707 | org=E_LIB | typ=E_ERROR | num=3"), std::string::npos);
    EXPECT_EQ(TEibResult::Text(68), "EibResult-0x0044");
}

// The dumps with their fill-up (made one blank by the normalisation), the image dump's character
// column and its 16-bit count, the dump without image, a library result on one line, the driver
// texts' first entry.
TEST_F(Facade, LogDumpsAndResultLines)
{
    auto z = Neu();
    TZielsystemLog& log = *z->pLog;
    std::uint8_t a[20];
    for (int i = 0; i < 20; ++i)
        a[i] = static_cast<std::uint8_t>(i);
    log.Dump(a, 20, 0x1000);
    THexFileData Bild(0x0000, 0x0003, 0, 0xFF, 0);
    Bild.sName = "Bild";
    const std::uint8_t aBild[4] = {0x41, 0x7D, 0x7E, 0x80};
    for (std::uint32_t i = 0; i < 4; ++i)
        Bild.Insert(i, aBild[i]);
    log.Dump(&Bild);
    THexFileData Gross(0x0000, 0xFFFF, 0, 0xFF, 0);
    Gross.sName = "Gross";
    log.Dump(&Gross);
    log.Dump(static_cast<const THexFileData*>(nullptr));
    log.EibLibResult(0x1203);
    log.Write("danach");
    const std::string sLog = Umgebung.Log();
    EXPECT_EQ(FehlendeZeile(sLog, {":   001000: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n",
                                   ":   001010: 10 11 12 13 \n",
                                   ":   CdiHexData='Bild' dwAddrStart=0x000000 wPageSize=0x0004\n",
                                   ":   000000: 41+ 7D+ 7E+ 80+ A}..\n",
                                   ":   CdiHexData='Gross' dwAddrStart=0x000000 wPageSize=0x0000\n",
                                   ":   TZielsystemLog::Dump(THexFileData *Data): Data == NULL!\n",
                                   ": EibLibResult=4611 \"EIBLIB_RESULT: 0x1203=4611 | org=E_COM | typ=E_ERROR | num=3\"\n",
                                   ": danach\n"}),
              "")
        << sLog;
    // The whole image of 0x10000 bytes: its header line and no dump line.
    const std::size_t nGross = sLog.find("CdiHexData='Gross'");
    EXPECT_EQ(sLog.find("000000:", nGross), std::string::npos);
    EXPECT_EQ(TEibResult::Text(-1), "Special failure result from some functions.");
    EXPECT_EQ(TEibResult::Text(42),
              "The manufacturer of the target device is not identical with the projected device manufacturer!");
}

// With "Log" off nothing is written: no header, no entry, no "ENDE"; the file of an earlier run
// keeps its contents.
TEST_F(Facade, LogSwitchedOffWritesNothing)
{
    const std::filesystem::path Datei = Umgebung.Ordner() / "Zielsystem.log";
    std::ofstream(Datei, std::ios::binary) << "alt\n";
    Umgebung.SetzeProfil("Zielsystem", "Log", "0");
    {
        auto z = Neu();
        z->pLog->Write("eins");
        z->Connect();
    }
    EXPECT_EQ(Umgebung.Log(), "alt\n");
}

// The log's name is the user's own setting: a subfolder and ".." are joined to the work folder as
// written, and the facade starts (it used to refuse any name with a folder in it). The log names
// its file with one kind of separator (its boxes show that name).
TEST_F(Facade, LogFileNameWithAFolderIsTakenAsWritten)
{
    std::filesystem::create_directories(Umgebung.Ordner() / "Logs");
    for (const auto& [sName, sGezeigt] : {std::pair<const char*, const char*>{"Logs\\Zs.log", "Logs/Zs.log"},
                                          {"Logs\\..\\Oben.log", "Logs/../Oben.log"}})
    {
        Umgebung.SetzeProfil("Zielsystem", "LogDatei", sName);
        std::unique_ptr<TZielsystem> z;
        ASSERT_NO_THROW(z = Neu()) << sName;
        EXPECT_EQ(z->pLog->sDatei, AnsiString(Umgebung.WorkDir()) + "/" + sGezeigt);
        z->pLog->Write("Eintrag");
    }
    std::ifstream f(Umgebung.Ordner() / "Logs" / "Zs.log");
    const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(s.find(": Eintrag\n"), std::string::npos) << s;
    EXPECT_TRUE(std::filesystem::exists(Umgebung.Ordner() / "Oben.log"));
}

TEST(Adm1, RecordsAndLimits)
{
    TADM1 p(4000);
    p.Connect();
    p.WriteVerifyUserMem(0xFFC03, 2);
    EXPECT_EQ(Bytes(p.Records()[2].abRecord.begin(), p.Records()[2].abRecord.begin() + 6),
              (Bytes{0x39, 0xFC, 0x03, 0xFC, 0x04, 0xFF}));
    const std::uint8_t a[12] = {};
    EXPECT_NO_THROW(p.WriteDirectUserMem(0xFFF0 - 11 + 1, 11, a));
    try
    {
        p.WriteDirectUserMem(0, 12, a);
        ADD_FAILURE();
    }
    catch (const EZielsystem& e)
    {
        EXPECT_EQ(e.sText, "cbData: 12 > 11");
    }
    TADM1 q(1);
    EXPECT_THROW(q.SetAddr16(0xFFF0, 0x11), EZielsystem);
    q.Connect();
    try
    {
        q.Ende();
        ADD_FAILURE();
    }
    catch (const EZielsystem& e)
    {
        EXPECT_EQ(e.sText, "Programm-Array Overrrun");
    }
    TADM1_Segment s(3, 0xFFC00, 0xFFC01);
    EXPECT_EQ(s.dwSize, 2u);
    const std::uint8_t w[2] = {0xAA, 0x01};
    EXPECT_EQ(s.Add(0xFFC00, 2, w, nullptr), 0xFFC02u);
    EXPECT_EQ(s.Mask, (Bytes{0xFF, 0xFF}));
}

class Protokoll : public ZsBusTest
{
};

// The mailbox bytes of the commands, as the panel receives them.
TEST_F(Protokoll, CommandBytes)
{
    auto z = Neu();
    std::uint16_t w = 0;
    z->ChecksummeGet(&w, 0x023456, 0x10000, "");
    z->DownloadStart(0x4000, 0x2000, edmInit, 0xFF, "");
    z->SelectDevice(0x0102, "");
    z->SelectMemory(static_cast<TEnumMemoryTyp>(7), "");
    z->ProjectIdWrite(0xA1B2C3D4, "");
    ASSERT_EQ(Bus.Befehle.size(), 5u);
    EXPECT_EQ(Bus.Befehle[0], (Bytes{0xAA, 0x44, 0x02, 0x34, 0x56, 0x01, 0x00, 0x00}));
    EXPECT_EQ(Bus.Befehle[1], (Bytes{0xAA, 0x45, 0x00, 0x40, 0x00, 0x00, 0x20, 0x00, 0x01, 0xFF}));
    EXPECT_EQ(Bus.Befehle[2], (Bytes{0xAA, 0x49, 0x01, 0x02}));
    EXPECT_EQ(Bus.Befehle[3], (Bytes{0xAA, 0x4A, 0x07}));
    EXPECT_EQ(Bus.Befehle[4], (Bytes{0xAA, 0x4F, 0xA1, 0xB2, 0xC3, 0xD4}));
    EXPECT_EQ(z->wDevice, 0x0102);
    const std::string s = Umgebung.Log();
    EXPECT_NE(s.find("dwAddr=0x023456, Size=0x10000, sInfo=\"\""), std::string::npos);
    EXPECT_NE(s.find("TEnumMemoryTyp=0x07 (??" "?)"), std::string::npos);
}

// A failed try pauses and reopens the bus once; MaxRepeat tries in all.
TEST_F(Protokoll, RetriesAndFailure)
{
    auto z = Neu();
    z->ApplicationStart("");   // connects the coupler first
    Bus.Trace().clear();
    Bus.Fehler({"cmd:N", 1, 0x1203});
    z->ProjectIdRead("");
    EXPECT_EQ(z->dwProjektId, 0xFFFFFFFFu);
    EXPECT_EQ(Bus.Trace(), (std::vector<std::string>{"cmd:N fault", "StartComm", "cmd N"}));

    Bus.Fehler({"cmd:A", 1, 0x1202, true});
    EXPECT_EQ(Fehler([&] { z->ApplicationStop(""); }),
              "Fehler in der Zielsystem-Kommunikation | ETS->EibWriteUserMemBlock()\n"
              "EIBLIB_RESULT: 0x1202=4610\norg=E_COM\ntyp=E_ERROR\nnum=2");
    EXPECT_EQ(Bus.Anzahl("cmd:A"), 3);
}

// A plain read goes in pieces of at most 11 bytes, each with its own tries: 25 bytes are three
// reads, and a fault of the second piece repeats that piece alone after the bus restart.
TEST_F(Protokoll, PlainReadInPiecesOfElevenEachWithItsTries)
{
    auto z = Neu();
    z->ApplicationStart("");   // connects the coupler first
    for (int i = 0; i < 25; ++i)
        Bus.Flash[0][0x100 + i] = static_cast<std::uint8_t>(0x40 + i);
    const std::vector<std::string> Stuecke = {"ReadUserMemBlock 00100..0010A", "ReadUserMemBlock 0010B..00115",
                                              "ReadUserMemBlock 00116..00118"};
    struct
    {
        const char* sName;
        bool bFehler;
        std::vector<std::string> Trace;
    } const aFaelle[] = {
        {"three pieces", false, Stuecke},
        {"second piece tried again", true,
         {Stuecke[0], "ReadUserMemBlock 0010B fault", "StartComm", Stuecke[1], Stuecke[2]}},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.sName);
        Bus.KeineFehler();
        if (f.bFehler)
            Bus.Fehler({"ReadUserMemBlock", 2, 0x1202});
        Bus.Trace().clear();
        std::uint8_t a[25] = {};
        z->DataRead(a, 0x100, 25, "");
        EXPECT_EQ(Bus.Trace(), f.Trace);
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(a[i], 0x40 + i) << i;
    }
}

// The library's result 1 is the user's break: no further try, no pause, the abort carries the
// method. With "MaxRepeat" 0 no command is sent at all and the command fails at once.
TEST_F(Protokoll, UserBreakOfTheLibraryAndNoTries)
{
    auto z = Neu();
    z->ApplicationStart("");
    Bus.Befehle.clear();
    Bus.Fehler({"cmd:A", 1, 1});
    const std::uint64_t nSchlaf = Uhr.SleptMs();
    const int nStarts = Bus.Anzahl("StartComm");
    try
    {
        z->ApplicationStop("");
        ADD_FAILURE() << "no abort";
    }
    catch (const EBenutzerAbbruch& e)
    {
        EXPECT_EQ(e.Message, "TBootloaderProtokollUlvo1Eib::ApplicationStop");
    }
    EXPECT_EQ(Bus.Anzahl("cmd:A"), 1);
    EXPECT_EQ(Bus.Anzahl("StartComm"), nStarts);
    EXPECT_EQ(Uhr.SleptMs(), nSchlaf);

    Bus.KeineFehler();
    Umgebung.SetzeProfil("ProtokollUlvo1", "MaxRepeat", "0");
    auto y = Neu();
    y->Connect();
    Bus.Befehle.clear();
    EXPECT_EQ(GanzerFehler([&] { y->ProjectIdRead(""); }).substr(0, 57),
              "EIB-Zielsystem | Fehler in der Zielsystem-Kommunikation |");
    EXPECT_TRUE(Bus.Befehle.empty());
}

// A failed plain write, refused or not acknowledged, is tried again after the pause and the bus
// restart, and nothing else is sent between; refused commands the same.
TEST_F(Protokoll, FailedPlainWriteIsTriedAgainAfterTheBusRestart)
{
    auto z = Neu();
    z->ApplicationStart("");   // connects the coupler first
    std::uint8_t a[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    struct
    {
        const char* sName;
        const char* sArt;
        std::int16_t nErgebnis;
        std::vector<std::string> Trace;
    } const aFaelle[] = {
        {"refused write", "WriteUserMemBlock", 0x3201,
         {"WriteUserMemBlock 00002 fault", "StartComm", "WriteUserMemBlock 00002..00005"}},
        {"write not acknowledged", "WriteUserMemBlock", 0x1202,
         {"WriteUserMemBlock 00002 fault", "StartComm", "WriteUserMemBlock 00002..00005"}},
    };
    for (const auto& f : aFaelle)
    {
        Bus.Trace().clear();
        Bus.KeineFehler();
        Bus.Fehler({f.sArt, 1, f.nErgebnis});
        z->DataWrite(a, 2, 4, "Projekt-ID entwerten");
        EXPECT_EQ(Bus.Trace(), f.Trace) << f.sName;
    }
    Bus.Trace().clear();
    Bus.KeineFehler();
    Bus.Fehler({"cmd:A", 1, 0x3201});
    z->ApplicationStop("");
    EXPECT_EQ(Bus.Trace(), (std::vector<std::string>{"cmd:A fault", "StartComm", "cmd A"})) << "refused command";
}

TEST_F(Protokoll, SystemIdsAgainstTheWantedLists)
{
    auto z = Neu();
    EXPECT_EQ(Fehler([&] { z->SystemInfo(""); }), "falsche Bootloader-ID | Ist = 0x0105\nSoll =");
    Umgebung.SetzeProfil("Zielsystem", "System.Soll.wBootloader0", "257");
    Umgebung.SetzeProfil("Zielsystem", "System.Soll.wBootloader3", "258");
    EXPECT_EQ(Fehler([&] { z->SystemInfo(""); }), "falsche Bootloader-ID | Ist = 0x0105\nSoll = 0x0101 0x0102");
    Umgebung.SetzeProfil("Zielsystem", "System.Soll.wBootloader3", "261");
    EXPECT_EQ(Fehler([&] { z->SystemInfo(""); }), "falsche Hardware-ID | Ist = 0x0001\nSoll =");
    Umgebung.SetzeProfil("Zielsystem", "System.Soll.wHardware5", "2");
    EXPECT_EQ(Fehler([&] { z->SystemInfo(""); }), "falsche Hardware-ID | Ist = 0x0001\nSoll = 0x0002");
    Umgebung.SetzeProfil("Zielsystem", "System.Soll.wHardware0", "1");
    EXPECT_EQ(Fehler([&] { z->SystemInfo(""); }), "");
    EXPECT_EQ(z->wFirmware, 0x0200);
}

// The wanted firmware versions come from the keys of the facade's application: "System8263..." for
// the 8263 application, else "System..."; the keys of the other form are not read.
TEST_F(Protokoll, WantedFirmwareKeysOfTheApplication)
{
    Umgebung.SetzeProfil("Zielsystem", "System.Soll.wBootloader0", "261");
    Umgebung.SetzeProfil("Zielsystem", "System.Soll.wHardware0", "1");
    Umgebung.SetzeProfil("Zielsystem", "System.Soll.wFirmware2", "9");
    Umgebung.SetzeProfil("Zielsystem", "System8263.Soll.wFirmware2", "7");
    // The 8263 facade first: the keys it did not read are then not in the profile at all.
    for (const bool b8263 : {true, false})
    {
        SCOPED_TRACE(b8263);
        auto z = std::make_unique<TZielsystem>(&Umgebung.Link(), b8263);
        z->SetMedium(mdEib);
        z->SetNewPhysAddr(0x1105);
        z->SystemInfo("");
        EXPECT_EQ(z->SystemSoll[2].wFirmware, b8263 ? 7 : 9);
        const std::string sProfil = Umgebung.Profil();
        EXPECT_NE(sProfil.find(b8263 ? "System8263.Soll.wFirmware7=0" : "System.Soll.wFirmware7=0"), std::string::npos)
            << sProfil;
        if (b8263)
        {
            EXPECT_EQ(sProfil.find("System.Soll.wFirmware7"), std::string::npos) << sProfil;
        }
    }
}

class Koppler : public ZsBusTest
{
};

// Connect: wait for the coupler at its address (the probe reads 0x104 and stops the communication),
// address it and open the communication, then mask version and manufacturer; with masks 0 neither
// sync rate nor ConfigDes is read. After a Disconnect the next bootloader operation waits for the
// coupler again, and the next connect checks mask version and manufacturer again.
TEST_F(Koppler, ConnectTrace)
{
    const std::vector<std::string> Probe = {"SetAddress 1105", "StartComm", "ReadMemBlock 0104..0104", "StopComm"};
    const std::vector<std::string> Pruefung = {"SetAddress 1105", "StartComm", "GetRomMask", "ReadMemBlock 0104..0104"};
    auto Folge = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    auto z = Neu();
    z->Connect();
    EXPECT_EQ(Bus.Trace(), Folge(Probe, Pruefung));
    Bus.Trace().clear();
    z->ApplicationStop("");   // the coupler is connected: no second wait
    EXPECT_EQ(Bus.Trace(), (std::vector<std::string>{"cmd A"}));
    z->Disconnect();
    Bus.Trace().clear();
    z->WatchdogRetrigger(255, "");
    z->Connect();
    EXPECT_EQ(Bus.Trace(), Folge(Folge(Probe, {"cmd C FF"}), Pruefung));
    z->Disconnect();
    Bus.Trace().clear();
    z->Connect();
    EXPECT_EQ(Bus.Trace(), Folge(Probe, Pruefung));
    const std::string sLog = Umgebung.Log();
    EXPECT_NE(sLog.find("*** TZielsystemEibBasis::CheckBcuHersteller"), std::string::npos);
}

// A connect whose mask check fails leaves nothing behind: the next connect reads the manufacturer
// byte anew and compares what it read.
TEST_F(Koppler, ManufacturerReadAnewAfterAFailedMaskCheck)
{
    auto z = Neu();
    Bus.wMaske = 0x0013;
    EXPECT_EQ(Fehler([&] { z->Connect(); }), "falsche BCU Maskenversion | Ist = 0x0013\nSoll = 0x0012");
    Bus.wMaske = 0x0012;
    Bus.Bcu[0x04] = 0x3E;
    z->Disconnect();
    EXPECT_EQ(Fehler([&] { z->Connect(); }), "Falscher Hersteller-Code! | Ist = 0x003E\nSoll = 0x003D");
    Bus.Bcu[0x04] = 0x3D;
    EXPECT_EQ(Fehler([&] { z->Connect(); }), "");
}

// SetAddress and StartComm of the connect itself call the link directly: a result other than 0
// (1 too) is the connect's own error.
TEST_F(Koppler, ConnectsOwnSetAddressAndStartCommResults)
{
    auto z = Neu();
    z->WatchdogRetrigger(255, "");   // the coupler waited for
    Bus.Fehler({"SetAddress", 1, 1});
    EXPECT_EQ(Fehler([&] { z->Connect(); }), "Ets22Cdi->EibSetAddress() = 1 | Ets22Cdi->EibSetAddress() = 1");
    Bus.KeineFehler();
    Bus.Fehler({"StartComm", 1, 0x1202});
    EXPECT_EQ(Fehler([&] { z->Connect(); }),
              "Ets22Cdi->EibStartComm() = 4610 | Ets22Cdi->EibStartComm() = 4610");
}

// The panel restarted or was exchanged between two connects of one request (the read-out's and the
// download's): the second connect waits for its coupler and checks it again.
TEST_F(Koppler, ReconnectAfterThePanelRestartedOrWasExchanged)
{
    struct
    {
        const char* sName;
        std::function<void(ZsTest::TSkriptBus&)> fnPanel;
        const char* sFehler;   // "" when the connect succeeds
        int nProben;           // probes of the second connect
    } const aFaelle[] = {
        {"restarted: the first probe goes unanswered", [](ZsTest::TSkriptBus& b) { b.Fehler({"ReadMemBlock", 1, 0x1202}); }, "", 2},
        {"exchanged: another manufacturer", [](ZsTest::TSkriptBus& b) { b.Bcu[0x04] = 0x3E; },
         "Falscher Hersteller-Code! | Ist = 0x003E\nSoll = 0x003D", 1},
        {"exchanged: another mask version", [](ZsTest::TSkriptBus& b) { b.wMaske = 0x0013; },
         "falsche BCU Maskenversion | Ist = 0x0013\nSoll = 0x0012", 1},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.sName);
        Bus.KeineFehler();
        Bus.Bcu[0x04] = 0x3D;
        Bus.wMaske = 0x0012;
        auto z = Neu();
        z->Connect();
        z->Disconnect();
        f.fnPanel(Bus);
        const int nVorher = Bus.Anzahl("SetAddress");
        EXPECT_EQ(Fehler([&] { z->Connect(); }), f.sFehler);
        EXPECT_EQ(Bus.Anzahl("SetAddress") - nVorher, f.nProben + 1);   // the probes and the connect's own
        EXPECT_EQ(z->pMediumEib->bConnected, *f.sFehler == 0);
    }
}

TEST_F(Koppler, SyncRateWrittenUnderItsMaskThenRestart)
{
    Umgebung.SetzeProfil("ZielsystemEIB", "BCU.Maske.bSyncRate", "15");
    Umgebung.SetzeProfil("ZielsystemEIB", "BCU.Soll.bSyncRate", "5");
    Bus.Bcu[0x0A] = 0xF5;
    auto z = Neu();
    z->Connect();
    EXPECT_EQ(Bus.Anzahl("WriteMemBlock"), 0);
    Bus.Bcu[0x0A] = 0xF4;
    z->Disconnect();
    z->Connect();
    EXPECT_EQ(Bus.Bcu[0x0A], 0xF5);
    EXPECT_EQ(Bus.Anzahl("ResetBcu"), 1);
}

TEST_F(Koppler, WrongManufacturerAndUnreachableCoupler)
{
    Bus.Bcu[0x04] = 0x3E;
    auto z = Neu();
    EXPECT_EQ(Fehler([&] { z->Connect(); }), "Falscher Hersteller-Code! | Ist = 0x003E\nSoll = 0x003D");
    Bus.Bcu[0x04] = 0x3D;
    auto y = Neu();
    y->SetNewPhysAddr(0x1106);
    Dialogs->Expect(IDOK, "Zielsystem", "BCU nicht zu erreichen"_ansi);
    EXPECT_EQ(Fehler([&] { y->Connect(); }).substr(0, 14), "BCU nicht zu e");
    EXPECT_EQ(Bus.Anzahl("SetAddress"), 2 + 4);   // z's probe and connect, then four tests at 1.1.6
}

// The three link wrappers: the link's result 1 (ETS2 reports a break by the user) is the user's
// abort with the wrapper's name; any other result comes back unchanged.
TEST_F(Koppler, WrappersTurnTheLinksBreakIntoTheUsersAbort)
{
    auto z = Neu();
    z->ggfInitEIB();
    struct
    {
        const char* sAufruf;
        std::function<std::int32_t(TZielsystemEib&)> fn;
        const char* sName;
    } const aFaelle[] = {
        {"StartComm", [](TZielsystemEib& m) { return m.EibStartComm(); }, "TZielsystemEibBasis::EibStartComm"},
        {"StopComm", [](TZielsystemEib& m) { return m.EibStopComm(); }, "TZielsystemEibBasis::EibStopComm"},
        {"SetAddress", [](TZielsystemEib& m) { return m.EibSetAddress(0x1105); }, "TZielsystemEibBasis::EibSetAddress"},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.sAufruf);
        Bus.KeineFehler();
        Bus.Fehler({f.sAufruf, 1, 1});
        Bus.Fehler({f.sAufruf, 2, 0x1202});
        try
        {
            f.fn(*z->pMediumEib);
            ADD_FAILURE() << "no abort";
        }
        catch (const EBenutzerAbbruch& e)
        {
            EXPECT_EQ(e.Message, f.sName);
        }
        EXPECT_EQ(f.fn(*z->pMediumEib), 0x1202);
        EXPECT_EQ(f.fn(*z->pMediumEib), 0);
        EXPECT_EQ(Bus.Anzahl(f.sAufruf), 3);
    }
}

// The wait for the coupler: every pass after the first shows "<n>. Versuch" on progress line 2; a
// probe that goes unanswered pauses 100 ms and leaves the communication open (no StopComm). The
// counter's last pass gives the box and the error without a test: setting 1 tests nothing, 0 wraps
// to 65535 passes.
TEST_F(Koppler, WaitForTheCouplerItsPassesAndTexts)
{
    const std::vector<std::string> Fehlprobe = {"SetAddress 1105", "StartComm", "ReadMemBlock 0104..0104"};
    const std::string sNicht = "BCU nicht zu erreichen, bitte prüfen Sie die physikalische Adresse."_ansi.str();
    struct
    {
        const char* sName;
        const char* sMaxRepeat;
        int nFehlproben;      // unanswered probes before the coupler answers
        int nProben;          // probes sent
        bool bErreicht;
        const char* sZeile2;  // progress line 2 afterwards; "" when the wait showed none
    } const aFaelle[] = {
        {"AnswersAtOnce", "5", 0, 1, true, ""},
        {"AnswersAtTheSecondTest", "5", 1, 2, true, "2. Versuch"},
        {"AnswersAtTheThirdTest", "5", 2, 3, true, "3. Versuch"},
        {"DefaultGivesUpAfterFourTests", "5", 10, 4, false, "5. Versuch"},
        {"OneTestsNothing", "1", 10, 0, false, ""},
        {"ZeroAllowsMoreThanTheDefault", "0", 6, 7, true, "7. Versuch"},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.sName);
        Umgebung.SetzeProfil("ZielsystemEib", "MaxRepeatLayerUmschaltung", f.sMaxRepeat);
        auto z = Neu();
        z->ggfInitEIB();
        Ets2::TEts2Fortschritt::RecMeter Meter;
        auto Zeile2 = [&] {
            EXPECT_TRUE(Umgebung.Meter().GetMeter(static_cast<std::uint32_t>(z->pProgressDialog->GetMeter()), Meter));
            return Meter.asText[2].str();
        };
        const std::string sZeile2Vorher = Zeile2();
        Bus.KeineFehler();
        if (f.nFehlproben > 0)
            Bus.Fehler({.sArt = "ReadMemBlock", .nErgebnis = 0x1202, .nMal = f.nFehlproben});
        Bus.Trace().clear();
        const std::uint64_t nSchlaf = Uhr.SleptMs();
        if (!f.bErreicht)
            Dialogs->Expect(IDOK, "Zielsystem", "BCU nicht zu erreichen"_ansi);
        bool bErreicht = false;
        const std::string sFehler = GanzerFehler([&] { bErreicht = z->pMediumEib->WarteAufLayerumschaltung(0x1105); });
        EXPECT_EQ(sFehler, f.bErreicht ? ""
                                       : "EIB-Zielsystem | " + sNicht + " | " + sNicht +
                                             " | TZielsystemEibBasis::WarteAufLayerumschaltung");
        EXPECT_EQ(bErreicht, f.bErreicht);
        std::vector<std::string> lstSoll;
        for (int i = 0; i < f.nProben; ++i)
        {
            lstSoll.insert(lstSoll.end(), Fehlprobe.begin(), Fehlprobe.end());
            if (i >= f.nFehlproben)
                lstSoll.push_back("StopComm");
        }
        EXPECT_EQ(Bus.Trace(), lstSoll);
        const int nFehlgeschlagen = f.bErreicht ? f.nFehlproben : f.nProben;
        EXPECT_EQ(Uhr.SleptMs() - nSchlaf, 100u * static_cast<unsigned>(nFehlgeschlagen));
        EXPECT_EQ(Zeile2(), *f.sZeile2 ? std::string(f.sZeile2) : sZeile2Vorher);
    }
}

// The refusals of a segment's window, of Add and of the 20-bit range, in the order of their checks;
// a refused Add leaves the segment's bytes as they were.
TEST(Adm1, SegmentAndRangeRefusals)
{
    TADM1_Segment Seg(3, 0x200, 0x20F);
    TADM1 p(4);
    p.Connect();
    const std::uint8_t a[3] = {1, 2, 3};
    struct TFall
    {
        const char* sName;
        std::function<void()> fn;
        const char* sText;
        const char* sMethode;
    };
    const std::vector<TFall> lstFaelle = {
        {"SegmentStartAboveEnd", [] { TADM1_Segment(3, 0x201, 0x200); },
         "dwStartAddr: 0x00000201  > dwEndAddr: 0x00000200", "TADM1_Segment::TADM1_Segment"},
        {"SegmentStartAboveEndFirst", [] { TADM1_Segment(3, 0x100001, 0x100000); },
         "dwStartAddr: 0x00100001  > dwEndAddr: 0x00100000", "TADM1_Segment::TADM1_Segment"},
        {"SegmentStartBeyond20Bits", [] { TADM1_Segment(3, 0x100000, 0x100001); },
         "dwStartAddr: 0x00100000 > 0x000FFFFF", "TADM1_Segment::TADM1_Segment"},
        {"SegmentEndBeyond20Bits", [] { TADM1_Segment(3, 0xFFFFF, 0x100000); }, "dwEndAddr: 0x00100000 > 0x000FFFFF",
         "TADM1_Segment::TADM1_Segment"},
        {"AddNothing", [&] { Seg.Add(0x1FF, 0, a, nullptr); }, "no Data, cbData == 0", "TADM1_Segment::Add"},
        {"AddBelowTheStart", [&] { Seg.Add(0x1FF, 2, a, nullptr); }, "dwAddress: 0x000001FF > dwStartAddr: 0x00000200",
         "TADM1_Segment::Add"},
        {"AddPastTheEnd", [&] { Seg.Add(0x20E, 3, a, nullptr); }, "dwAddress: 0x00000210 > dwEndAddr: 0x0000020F",
         "TADM1_Segment::Add"},
        {"Addr20StartBeyond20Bits", [&] { p.SetAddr20(0x100000, 1); }, "START dwAddress: 0x00100000 > 0x000FFFFF",
         "TADM1_Programm::SetAddr20"},
        {"Addr20EndBeyond20Bits", [&] { p.SetAddr20(0xFFFFF, 2); }, "END dwAddress: 0x00100000 > 0x000FFFFF",
         "TADM1_Programm::SetAddr20"},
        {"Addr16StartBeyond16Bits", [&] { p.SetAddr16(0x10000, 1); }, "dwAddress: 0x00010000 > 0x0000FFFF",
         "TADM1_Programm::SetAddr16"},
        {"Addr16EndBeyond16Bits", [&] { p.SetAddr16(0xFFF0, 0x11); }, "dwAddress: 0x00010000 > 0x0000FFFF",
         "TADM1_Programm::SetAddr16"},
    };
    for (const TFall& f : lstFaelle)
    {
        SCOPED_TRACE(f.sName);
        EXPECT_EQ(GanzerFehler(f.fn),
                  std::string("EIB-Zielsystem | ") + f.sText + " | " + f.sText + " | " + f.sMethode);
    }
    EXPECT_EQ(Seg.Mask, Bytes(16, 0x00));
    EXPECT_EQ(Seg.Data, Bytes(16, 0xFF));
    EXPECT_EQ(Seg.sFehler, "dwAddress: 0x00000210 > dwEndAddr: 0x0000020F");
    // The 16-bit range up to its last address is taken.
    EXPECT_EQ(GanzerFehler([&] { p.SetAddr16(0xFFF0, 0x10); }), "");
    EXPECT_EQ(Bytes(p.Records()[1].abRecord.begin() + 1, p.Records()[1].abRecord.begin() + 5),
              (Bytes{0xFF, 0xF0, 0xFF, 0xFF}));
}

// A coupler access whose every try fails: MaxRepeat tries, each followed by the pause and a reopened
// communication, then its failure text as text and detail. With MaxRepeat 0 nothing is sent.
TEST_F(Koppler, AccessesFailingAfterTheirTries)
{
    struct
    {
        const char* sOperation;
        const char* sAufruf;   // the bus call of a try
        std::function<void(TZielsystemEib&)> fn;
        const char* sFehler;
    } const aFaelle[] = {
        {"ResetBcu", "ResetBcu", [](TZielsystemEib& m) { m.ResetBcu(0x1105); }, "ETS->EibGetRomMask"},
        {"CheckBcuMaskenVersion", "GetRomMask", [](TZielsystemEib& m) { m.CheckBcuMaskenVersion(); },
         "ETS->EibGetRomMask"},
        {"CheckBcuHersteller", "ReadMemBlock", [](TZielsystemEib& m) { m.CheckBcuHersteller(); },
         "ETS->EibReadMemBlock(BcuHersteller)"},
        {"ReadBcuSyncRate", "ReadMemBlock", [](TZielsystemEib& m) { m.ReadBcuSyncRate(); },
         "ETS->EibReadMemBlock(BcuSyncRate)"},
        {"WriteBcuSyncRate", "WriteMemBlock", [](TZielsystemEib& m) { m.WriteBcuSyncRate(); },
         "ETS->EibWriteMemBlock(BcuSyncRate)"},
        {"ReadBcuConfigDes", "ReadMemBlock", [](TZielsystemEib& m) { m.ReadBcuConfigDes(); },
         "ETS->EibReadMemBlock(BcuConfigDes)"},
        {"WriteBcuConfigDes", "WriteMemBlock", [](TZielsystemEib& m) { m.WriteBcuConfigDes(); },
         "ETS->EibWriteMemBlock(BcuConfigDes)"},
    };
    for (const char* sMaxRepeat : {"3", "0"})
    {
        Umgebung.SetzeProfil("ZielsystemEib", "MaxRepeat", sMaxRepeat);
        const int nVersuche = std::atoi(sMaxRepeat);
        auto z = Neu();
        z->ggfInitEIB();
        for (const auto& f : aFaelle)
        {
            SCOPED_TRACE(std::string(f.sOperation) + " MaxRepeat=" + sMaxRepeat);
            Bus.KeineFehler();
            Bus.Fehler({f.sAufruf, 1, 0x1202, true});
            const int nAufrufe = Bus.Anzahl(f.sAufruf);
            const int nStarts = Bus.Anzahl("StartComm");
            const std::uint64_t nSchlaf = Uhr.SleptMs();
            EXPECT_EQ(GanzerFehler([&] { f.fn(*z->pMediumEib); }),
                      "EIB-Zielsystem | " + std::string(f.sFehler) + " | " + f.sFehler + " | TZielsystemEibBasis::" +
                          f.sOperation);
            EXPECT_EQ(Bus.Anzahl(f.sAufruf) - nAufrufe, nVersuche);
            EXPECT_EQ(Bus.Anzahl("StartComm") - nStarts, nVersuche);
            EXPECT_EQ(Uhr.SleptMs() - nSchlaf, 1000u * nVersuche);
        }
    }
}

// Log line B of the sync-rate and ConfigDes operations: the present byte (as read before a write),
// the wanted one and the mask, under the words "BCU SyncRate" for both values.
TEST_F(Koppler, SyncRateAndConfigDesLogLineB)
{
    auto z = Neu();
    z->ggfInitEIB();
    TZielsystemEib& m = *z->pMediumEib;
    Bus.Bcu[0x10A - 0x100] = 0x12;
    Bus.Bcu[0x110 - 0x100] = 0x34;
    m.BCU.Soll.bSyncRate = 0x56;
    m.BCU.Maske.bSyncRate = 0x78;
    m.BCU.Soll.bConfigDes = 0x9A;
    m.BCU.Maske.bConfigDes = 0xBC;
    m.ReadBcuSyncRate();
    m.WriteBcuSyncRate();
    m.ReadBcuConfigDes();
    m.WriteBcuConfigDes();
    std::vector<std::string> lstZeilen;
    std::istringstream Log(Umgebung.Log());
    for (std::string sZeile; std::getline(Log, sZeile);)
        for (const char* sAnfang : {"*** TZielsystemEibBasis::", "BCU "})
            if (const auto n = sZeile.find(sAnfang); n != std::string::npos)
                lstZeilen.push_back(sZeile.substr(n, sZeile.find_last_not_of("\r") + 1 - n));
    const std::vector<std::string> lstErwartet = {
        "*** TZielsystemEibBasis::ReadBcuSyncRate",   "BCU SyncRate: Ist=0x12 Soll=0x56 Maske=0x78",
        "*** TZielsystemEibBasis::WriteBcuSyncRate",  "BCU SyncRate: Ist=0x12 Soll=0x56 Maske=0x78",
        "*** TZielsystemEibBasis::ReadBcuConfigDes",  "BCU SyncRate: Ist=0x34 Soll=0x9A Maske=0xBC",
        "*** TZielsystemEibBasis::WriteBcuConfigDes", "BCU SyncRate: Ist=0x34 Soll=0x9A Maske=0xBC"};
    ASSERT_GE(lstZeilen.size(), lstErwartet.size());
    EXPECT_EQ(std::vector<std::string>(lstZeilen.end() - lstErwartet.size(), lstZeilen.end()), lstErwartet);
}

// The media's refusals: EIB neither programs the application nor reads out (text and detail the
// refusal, its log line first); the serial medium refuses all three, with an empty detail and
// without a log line, and sends nothing. Its Connect succeeds every time.
TEST_F(Facade, MediaRefusals)
{
    auto z = Neu();
    z->ggfInitEIB();
    z->SetMedium(mdRS232);
    z->ggfInitRS232();
    const std::string sEib = "TZielsystemEib::";
    const std::string sRs = "TZielsystemRS232::";
    const std::string sEibNein = "Programmierung der Applikation wird von EIB nicht unterstützt!"_ansi.str();
    const std::string sEibAus = "TZielsystemEib::Auslesen wird von EIB nicht unterstützt!"_ansi.str();
    struct
    {
        std::function<void()> fn;
        std::string sErwartet;
        const char* sLog;   // "" for none
    } const aFaelle[] = {
        {[&] { z->pMediumEib->ProgApplication(); },
         "EIB-Zielsystem | " + sEibNein + " | " + sEibNein + " | " + sEib + "ProgApplication",
         "*** TZielsystemEib::ProgApplication"},
        {[&] { z->pMediumEib->Auslesen(); }, "EIB-Zielsystem | " + sEibAus + " | " + sEibAus + " | " + sEib + "Auslesen",
         "*** TZielsystemEib::Auslesen"},
        {[&] { z->pMediumRS232->ProgPhysAddress(); },
         "RS232-Zielsystem | " +
             "Programmierung der physikalischen Adresse über RS232 ist nicht möglich!"_ansi.str() + " |  | " + sRs +
             "ProgPhysAddress",
         ""},
        {[&] { z->pMediumRS232->ProgApplication(); },
         "RS232-Zielsystem | " + "Programmierung der Applikation wird von RS232 nicht unterstützt!"_ansi.str() +
             " |  | " + sRs + "ProgApplication",
         ""},
        {[&] { z->pMediumRS232->Auslesen(); },
         "RS232-Zielsystem | " + "TZielsystemRS232::Auslesen wird von RS232 nicht unterstützt!"_ansi.str() +
             " |  | " + sRs + "Auslesen",
         ""},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.sErwartet);
        EXPECT_EQ(GanzerFehler(f.fn), f.sErwartet);
        if (*f.sLog)
        {
            EXPECT_NE(Umgebung.Log().find(std::string(": ") + f.sLog + "\n"), std::string::npos);
        }
    }
    EXPECT_TRUE(z->pMediumRS232->Connect());
    EXPECT_TRUE(z->pMediumRS232->Connect());
    EXPECT_TRUE(z->pMediumRS232->bConnected);
    z->pMediumRS232->Disconnect();
    EXPECT_FALSE(z->pMediumRS232->bConnected);
    EXPECT_TRUE(Bus.Trace().empty());
}

TEST_F(Koppler, PhysicalAddressThroughEts)
{
    auto z = Neu();
    z->SetMode(1);
    z->SetNewPhysAddr(0x1107);
    EXPECT_TRUE(z->ProgPhysAddress());
    EXPECT_EQ(Bus.wPhysAddr, 0x1107);
    Bus.Fehler({"DbDoDownload2", 1, 42});
    Dialogs->Expect(IDOK, "pysikalische", "Falscher Hersteller-Code!");
    EXPECT_TRUE(z->ProgPhysAddress());
    Bus.KeineFehler();
    Bus.Fehler({"DbDoDownload2", 1, 20});
    Dialogs->Expect(IDOK, "pysikalische", "konnte nicht geschrieben werden");
    EXPECT_FALSE(z->ProgPhysAddress());
}

// Page 2 of a cluster: runs of at most 11 bytes to targets relative to the cluster, verification word
// at 0xFFC02, and the page's log lines.
TEST_F(Protokoll, PageProgram)
{
    auto z = Neu();
    z->ggfInitEIB();
    THexFileData img(0x6000, 0x62FF, 0, 0xFF, 0);
    for (int i = 0; i < 25; ++i)
        img.Insert(0x6200 + i, static_cast<std::uint8_t>(i));
    TDownloadEibPage page(z.get(), &img, 0x6200, 0x100, 2);
    page.Erstellung();
    const auto* r = page.pADM1->Records();
    ASSERT_EQ(page.pADM1->Anzahl(), 1 + 1 + 3 + 1 + 1);
    auto Ziel = [&](int i) { return (r[i].abRecord[1] << 8) | r[i].abRecord[2]; };
    EXPECT_EQ(r[1].abRecord[0], 0x0E);
    EXPECT_EQ(Ziel(2), 0x200);
    EXPECT_EQ(Ziel(3), 0x20B);
    EXPECT_EQ(Ziel(4), 0x216);
    EXPECT_EQ(r[4].abRecord[4] - r[4].abRecord[2] + 1, 3);
    EXPECT_EQ(Bytes(r[5].abRecord.begin(), r[5].abRecord.begin() + 6), (Bytes{0x39, 0xFC, 0x02, 0xFC, 0x03, 0xFF}));
    EXPECT_EQ(r[6].abRecord[0], 0xFF);
    const std::uint8_t bSumme = static_cast<std::uint8_t>(0xFF - (24 * 25 / 2) - 0xFF * (0x100 - 25));
    EXPECT_EQ(page.pADM1->pSegment->Data, (Bytes{0xAA, bSumme}));
    AnsiString sSumme;
    sSumme.printf("bChecksumme=0x%02X\n", bSumme);
    AnsiString sWort;
    sWort.printf("ADM1_WriteVerifyUserMem 0xFFC02: AA %02X <-- Checksumme (8-Bit)\n", bSumme);
    EXPECT_EQ(FehlendeZeile(Umgebung.Log(),
                            {": *** TDownloadEibPage::Erstellung\n",
                             ":   theroretisch: dwAddrStart=0x006200 dwPageSize=0x000100 dwPageMaske=0x0000FF\n",
                             ":   aktuell: dwStart=0x006200 dwSize=0x000100 dwDataToWrite=0x000019 bPageNr=0x02 \n",
                             ":   CdiHexData='' dwAddrStart=0x006200 wPageSize=0x0100\n",
                             ":   ADM1_WriteDirectUserMem 0x00200: 00 01 02 03 04 05 06 07 08 09 0A\n",
                             ":   ADM1_WriteDirectUserMem 0x0020B: 0B 0C 0D 0E 0F 10 11 12 13 14 15\n",
                             ":   ADM1_WriteDirectUserMem 0x00216: 16 17 18\n",
                             ":   Checksummen-Berechung dwStart=0x006200 dwSize=0x000100 " + sSumme.str(),
                             ":   " + sWort.str()}),
              "");
}

// The page's window is the part of the page inside the image window: window, dump and checksum start
// at the image's start, the targets still count from the page's start; a clear flag between two
// marked bytes makes two runs; the checksum is 0xFF less the window's sum (0x1FE gives 0x01). A page
// without marked bytes builds nothing, logs nothing and sends nothing.
TEST_F(Protokoll, PageWindowsRunsAndChecksums)
{
    auto z = Neu();
    z->ggfInitEIB();
    struct
    {
        const char* sName;
        std::uint32_t dwBildStart, dwBildEnde, dwSeite;
        std::uint8_t bSeite;
        std::vector<std::pair<std::uint32_t, std::uint8_t>> Markiert;
        std::vector<std::uint32_t> Ziele;   // targets of the runs, one byte each
        std::uint8_t bSumme;
        std::vector<std::string> Zeilen;
    } const aFaelle[] = {
        {"page before the image window, two runs", 0x6010, 0x60FF, 0x6000, 1, {{0x6013, 0x01}, {0x6015, 0x02}},
         {0x113, 0x115}, static_cast<std::uint8_t>(0xFF - 0x01 - 0x02 - 0xFF * (0xF0 - 2)),
         {":   aktuell: dwStart=0x006010 dwSize=0x0000F0 dwDataToWrite=0x000002 bPageNr=0x01 \n",
          ":   CdiHexData='' dwAddrStart=0x006010 wPageSize=0x00F0\n",
          ":   ADM1_WriteDirectUserMem 0x00113: 01\n", ":   ADM1_WriteDirectUserMem 0x00115: 02\n",
          ":   Checksummen-Berechung dwStart=0x006010 dwSize=0x0000F0 ",
          ":   ADM1_WriteVerifyUserMem 0xFFC01: AA "}},
        {"page 5, window sum 0x1FE", 0x6500, 0x6501, 0x6500, 5, {{0x6500, 0xFF}}, {0x500}, 0x01,
         {":   Checksummen-Berechung dwStart=0x006500 dwSize=0x000002 bChecksumme=0x01\n",
          ":   ADM1_WriteVerifyUserMem 0xFFC05: AA 01 <-- Checksumme (8-Bit)\n"}},
        {"no marked byte", 0x6000, 0x60FF, 0x6000, 0, {}, {}, 0, {}},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.sName);
        THexFileData img(f.dwBildStart, f.dwBildEnde, 0, 0xFF, 0);
        for (const auto& [a, b] : f.Markiert)
            img.Insert(a, b);
        const std::size_t nVorher = Umgebung.Log().size();
        Bus.Trace().clear();
        TDownloadEibPage page(z.get(), &img, f.dwSeite, 0x100, f.bSeite);
        page.Erstellung();
        const std::string sLog = Umgebung.Log().substr(nVorher);
        if (f.Ziele.empty())
        {
            page.Uebertragung();
            EXPECT_FALSE(page.pADM1);
            EXPECT_EQ(Umgebung.Log().substr(nVorher), "");
            EXPECT_TRUE(Bus.Trace().empty());
            continue;
        }
        ASSERT_TRUE(page.pADM1);
        const auto* r = page.pADM1->Records();
        ASSERT_EQ(page.pADM1->Anzahl(), static_cast<std::int32_t>(1 + 1 + f.Ziele.size() + 1 + 1));
        for (std::size_t i = 0; i < f.Ziele.size(); ++i)
        {
            const auto& rec = r[2 + i].abRecord;
            EXPECT_EQ(rec[0], 0x3A);
            EXPECT_EQ(static_cast<std::uint32_t>((rec[1] << 8) | rec[2]), f.Ziele[i]);
            EXPECT_EQ(rec[4] - rec[2] + 1, 1);
        }
        EXPECT_EQ(page.pADM1->pSegment->Data, (Bytes{0xAA, f.bSumme}));
        EXPECT_FALSE(page.pADM1->pSegment->pNext);
        EXPECT_EQ(r[page.pADM1->Anzahl() - 1].abRecord[0], 0xFF);
        EXPECT_EQ(FehlendeZeile(sLog, f.Zeilen), "") << sLog;
    }
}

// What an executed procedure answers: true on 0; false for the results worth another try, after the
// 5000 ms wait and a restart of the bus communication; any other result an error. A program without
// a segment is refused before anything is sent, and a restart that fails shows its box.
TEST_F(Protokoll, ProcedureResults)
{
    auto z = Neu();
    z->ggfInitEIB();
    TADM1 p(3);
    p.Connect();
    auto pSegment = std::make_unique<TADM1_Segment>(2, 0x120, 0x120);
    pSegment->Add(0x120, 0x55);
    p.AddSegment(std::move(pSegment));
    p.WriteVerify(0x120, 1);
    p.Ende();

    struct TFall
    {
        std::int16_t nErgebnis;
        const char* sErwartet; // "true", "false" or the error text
        const char* sTreiber = "";   // the driver result's text in the log
    };
    for (const TFall& f : {TFall{0, "true", "No error"}, TFall{3, "false",
                                 "Error while starting comunication. Please check existance of a device with this "
                                 "physical address."},
                           TFall{5, "false", "Error during write operation."}, TFall{10, "false", "User break."},
                           TFall{71, "false", "EibResult-0x0047"},
                           TFall{7, "Ets2Cdi->EibExecuteProcedure() = 7", "Error after local reset."},
                           TFall{-100, "Ets2Cdi->EibExecuteProcedure() = -100", "EibResult-0xFFFFFF9C"}})
    {
        SCOPED_TRACE(f.nErgebnis);
        if (f.nErgebnis != 0)
            Bus.Fehler({"ExecuteProcedure", 1, f.nErgebnis});
        const int nStarts = Bus.Anzahl("StartComm");
        const std::uint64_t nSchlaf = Uhr.SleptMs();
        const std::size_t nLogVorher = Umgebung.Log().size();
        std::string sErgebnis;
        const std::string sFehler = Fehler([&] { sErgebnis = p.Ausfuehrung(z.get()) ? "true" : "false"; });
        EXPECT_EQ(sFehler.empty() ? sErgebnis : sFehler.substr(0, sFehler.find(" | ")), f.sErwartet);
        // The call with the panel's address and bLocal 0, then the driver's result with its text.
        EXPECT_EQ(FehlendeZeile(Umgebung.Log().substr(nLogVorher),
                                {"EibExecuteProcedure(hWnd=0x", ", wPa=0x1105, bLocal=0x00, pProc=0x", " pImage=0x",
                                 "EibResult=" + std::to_string(f.nErgebnis) + " \"" + f.sTreiber + "\""}),
                  "");
        EXPECT_EQ(Bus.Anzahl("StartComm") - nStarts, f.nErgebnis == 0 ? 0 : 1);
        if (f.nErgebnis != 0)
        {
            EXPECT_GE(Uhr.SleptMs() - nSchlaf, 5000u);
        }
        else
        {
            EXPECT_EQ(Bus.Bcu[0x20], 0x55);
        }
        Bus.KeineFehler();
    }

    TADM1 leer(2);
    leer.Connect();
    leer.Ende();
    const int nAusgefuehrt = Bus.Anzahl("ExecuteProcedure");
    EXPECT_EQ(Fehler([&] { leer.Ausfuehrung(z.get()); }), "no Segment defined | no Segment defined");
    EXPECT_EQ(Bus.Anzahl("ExecuteProcedure"), nAusgefuehrt);

    Bus.Fehler({"ExecuteProcedure", 1, 5});
    Bus.Fehler({"StartComm", 1, 0x1202});
    Dialogs->Expect(IDOK, "TADM1::AfterEibErrorProcedure", "ETS2-Treiber-Fehler!");
    EXPECT_THROW(p.Ausfuehrung(z.get()), E_ADM1);
}

// A program executed before its end record, or without any command, is refused by the link before
// anything is sent; no record past those appended is read.
TEST_F(Protokoll, UnfinishedProgramIsRefusedNotReadPastItsEnd)
{
    auto z = Neu();
    z->ggfInitEIB();
    const auto Programm = [](int n, bool bConnect) {
        auto p = std::make_unique<TADM1>(n);
        auto pSegment = std::make_unique<TADM1_Segment>(2, 0x120, 0x120);
        pSegment->Add(0x120, 0x55);
        p->AddSegment(std::move(pSegment));
        if (bConnect)
        {
            p->Connect();
            p->WriteVerify(0x120, 1);
        }
        return p;
    };
    const auto LinkFehler = [&](TADM1& p) {
        try
        {
            p.Ausfuehrung(z.get());
        }
        catch (const Exception& e)
        {
            return e.Message.str();
        }
        return std::string("no error");
    };
    const int nVorher = Bus.Anzahl("ExecuteProcedure");
    auto pOhneEnde = Programm(3, true);   // room for Ende, which was never appended
    EXPECT_EQ(LinkFehler(*pOhneEnde), "EIB_PROCEDURE: no end record (0xFF) within 3 records");
    auto pVoll = Programm(2, true);   // full without Ende
    EXPECT_THROW(pVoll->Ende(), EZielsystem);
    EXPECT_EQ(LinkFehler(*pVoll), "EIB_PROCEDURE: no end record (0xFF) within 3 records");
    auto pLeer = Programm(0, false);   // the header alone
    EXPECT_EQ(LinkFehler(*pLeer), "*lpByte != ADM1_Connect");
    EXPECT_EQ(Bus.Anzahl("ExecuteProcedure"), nVorher);
}

// A page whose every try answers a retryable result: wMaxRepeat tries, a pause after each (the last
// one included), then EPageChkSum, and the facade's byte count stays.
TEST_F(Protokoll, PageThatNoTryTransfersIsAChecksumFailure)
{
    auto z = Neu();
    z->ggfInitEIB();
    THexFileData img(0x6000, 0x60FF, 0, 0xFF, 0);
    img.Insert(0x6003, static_cast<std::uint8_t>(0x12));
    TDownloadEibPage page(z.get(), &img, 0x6000, 0x100, 0);
    page.Erstellung();
    Bus.Fehler({"ExecuteProcedure", 1, 5, true});
    const std::uint64_t nSchlaf = Uhr.SleptMs();
    const std::uint32_t nBytes = z->dwBytesWritten;
    EXPECT_THROW(page.Uebertragung(), EPageChkSum);
    EXPECT_EQ(Bus.Anzahl("ExecuteProcedure"), 3);
    EXPECT_GE(Uhr.SleptMs() - nSchlaf, 3u * (5000 + 2500));
    EXPECT_EQ(z->dwBytesWritten, nBytes);
}

// Every page reads its two pauses anew, with write-back: a setting changed while a request runs holds
// for the pages made after it, and the page pauses what its own settings say.
TEST_F(Protokoll, PageDelaysAreReadWithWriteBackForEveryPage)
{
    auto z = Neu();
    z->ggfInitEIB();
    THexFileData img(0x6000, 0x61FF, 0, 0xFF, 0);
    img.Insert(0x6003, static_cast<std::uint8_t>(0x12));
    img.Insert(0x6103, static_cast<std::uint8_t>(0x34));
    TDownloadEibPage erste(z.get(), &img, 0x6000, 0x100, 0);
    EXPECT_NE(Umgebung.Profil().find("DelayAfter0x100Block=100\r\n"), std::string::npos) << Umgebung.Profil();
    EXPECT_NE(Umgebung.Profil().find("DelayAfterEibError=2500\r\n"), std::string::npos);
    Umgebung.SetzeProfil("Zielsystem", "DelayAfter0x100Block", "07");
    Umgebung.SetzeProfil("Zielsystem", "DelayAfterEibError", "3");
    TDownloadEibPage zweite(z.get(), &img, 0x6100, 0x100, 1);
    EXPECT_NE(Umgebung.Profil().find("DelayAfter0x100Block=7\r\n"), std::string::npos) << Umgebung.Profil();
    EXPECT_EQ(erste.dwDelayAfter0x100Block, 100u);

    zweite.Erstellung();
    z->DownloadStart(0x6000, 0x200, edmCopy, 0xFF, "");
    Bus.Fehler({"ExecuteProcedure", 1, 5});
    const std::uint64_t nSchlaf = Uhr.SleptMs();
    zweite.Uebertragung();
    // The procedure's own 5000 ms after its failed try, then the page's 3 and 7 ms.
    EXPECT_EQ(Uhr.SleptMs() - nSchlaf, 5000u + 3 + 7);
}

} // namespace

namespace {

// A facade of a module with the given name, on the scripted bus.
struct THerstellerUmgebung
{
    explicit THerstellerUmgebung(const char* sModul) : umgebung(bus, sModul) {}
    TTestClock uhr;
    TScriptedDialogsGuard dialogs;
    ZsTest::TSkriptBus bus;
    ZsTest::TZsUmgebung umgebung;
    TZielsystem z{&umgebung.Link(), false};
};

TEST(Hersteller, LettersInTheModuleNameAreAConversionError)
{
    THerstellerUmgebung u("ABC_Test");
    EXPECT_THROW(u.z.MakeHerstellerCodeFromFileName(), EConvertError);
}

// Module names beginning "300": wanted manufacturer code 300 mod 256 = 44 (0x2C).
TEST(Hersteller, CodeFromTheModuleName)
{
    THerstellerUmgebung u("300_Test");
    auto& bus = u.bus;
    auto& umgebung = u.umgebung;
    auto& z = u.z;
    z.SetMedium(mdEib);
    z.SetNewPhysAddr(0x1105);
    EXPECT_EQ(z.MakeHerstellerCodeFromFileName(), 44);
    bus.Bcu[0x04] = 0x2C;
    EXPECT_NO_THROW(z.Connect());
    EXPECT_NE(umgebung.Log().find("Ist = 0x002C | Soll = 0x002C"), std::string::npos);
    // The next request's connect checks again.
    bus.Bcu[0x04] = 0x2D;
    TZielsystem y(&umgebung.Link(), false);
    y.SetMedium(mdEib);
    y.SetNewPhysAddr(0x1105);
    try
    {
        y.Connect();
        ADD_FAILURE();
    }
    catch (const EZielsystem& e)
    {
        EXPECT_EQ(e.sText, "Falscher Hersteller-Code!");
        EXPECT_EQ(e.sDetail, "Ist = 0x002D\nSoll = 0x002C");
    }
}

} // namespace
