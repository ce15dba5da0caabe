// The compiler object: construction and its settings, the character set, the hex settings, the
// module of a record, the wanted descriptors, file names from the profile and the block map.
#include "TCompilerFixture.h"

#include "CompilerFehler.h"
#include "TAssembler.h"
#include "TCompilerLog.h"
#include "TModulTabelle.h"
#include "TTestDateiGrenze.h"
#include "TZielsystem.h"

namespace KavCompilerTest {
namespace {

using KavCompiler::E_ErrorStr;
using KavCompiler::tagModulInfo;
using KavCompiler::tagModulTreiberInfo;

class TCompilerObjektTest : public TCompilerFixture
{
};

TEST_F(TCompilerObjektTest, KonstruktionSchreibtDieLogEinstellungenZurueck)
{
    auto pCompiler = NeuerCompiler("");
    EXPECT_EQ(Profil("Compiler", "LogDatei").str(), "Compiler.log");
    EXPECT_EQ(Profil("Compiler", "Log").str(), "0");
    EXPECT_EQ(pCompiler->NewPhysAddr, 0x1105);
    EXPECT_EQ(pCompiler->Src->Count(), 0);
    pCompiler.reset();
    EXPECT_FALSE(DateiDa("Compiler.log")); // switch off: no file at all
}

TEST_F(TCompilerObjektTest, LogAnMitHundertstelnInDreiStellen)
{
    SetProfil("Compiler", "Log", "1");
    NeuerCompiler("").reset();
    const std::string sLog = LiesDatei("Compiler.log");
    ASSERT_NE(sLog.find("generated..."), std::string::npos);
    // "2026-12-17 01:02:03,005: ENDE": three digits after the comma.
    const std::size_t n = sLog.find(": ENDE");
    ASSERT_NE(n, std::string::npos);
    ASSERT_GE(n, 4u);
    EXPECT_EQ(sLog[n - 4], ',');
}

// The log file is the user's own setting: a name with "..", a drive or a leading slash is joined to
// the work folder as written and never stops the compile; at worst the log cannot be written.
TEST_F(TCompilerObjektTest, LogDateiWieEingestellt)
{
    SetProfil("Compiler", "Log", "1");
    SetProfil("Compiler", "LogDatei", "..\\eigen.log");
    NeuerCompiler("").reset();
    const std::string sLog = LiesDatei("../eigen.log");
    EXPECT_NE(sLog.find(": ENDE"), std::string::npos) << sLog;
    EXPECT_FALSE(DateiDa("Compiler.log"));
    for (const char* sName : {"\\wurzel.log", "/wurzel2.log"})
    {
        SetProfil("Compiler", "LogDatei", sName);
        EXPECT_NO_THROW(NeuerCompiler("").reset()) << sName;
        EXPECT_TRUE(Dialogs->Shown().empty()) << sName;
    }
    EXPECT_TRUE(DateiDa("wurzel.log"));
    EXPECT_TRUE(DateiDa("wurzel2.log"));
    // A drive names a folder "C:" that the work folder lacks: only the log writer's own box.
    SetProfil("Compiler", "LogDatei", "C:\\fehlt\\x.log");
    Dialogs->Expect(IDOK, "Zielsystem.log::LogNew()", "fopen(");
    Dialogs->Expect(IDOK, "Zielsystem.log::LogWrite()", "fopen(");
    EXPECT_NO_THROW(NeuerCompiler("").reset());
}

TEST_F(TCompilerObjektTest, Zeichensatz)
{
    auto pCompiler = NeuerCompiler("");
    std::vector<char> Puffer(2048, 0);
    Zeichensatz.SetSize(0);
    EXPECT_FALSE(pCompiler->GetZeichensatz(Puffer.data(), 2048)) << "empty stream";
    const std::string sZeichen(2048, 'Z');
    Zeichensatz.Write(sZeichen.data(), 2048);
    EXPECT_TRUE(pCompiler->GetZeichensatz(Puffer.data(), 2048));
    EXPECT_EQ(Puffer[2047], 'Z');
    Zeichensatz.SetSize(100);
    Puffer.assign(2048, 0);
    EXPECT_FALSE(pCompiler->GetZeichensatz(Puffer.data(), 2048));
    EXPECT_EQ(Puffer[99], 'Z') << "the bytes read stay in the buffer";
    pCompiler->Zeichensatz = nullptr;
    EXPECT_FALSE(pCompiler->GetZeichensatz(Puffer.data(), 1));
}

// The compiler log's LogNew names the refused step under its own caption: the file that cannot be
// made ("fopen"), the file whose header no byte of may be written ("fputs").
TEST_F(TCompilerObjektTest, LogNewNenntDenVerweigertenSchritt)
{
    const std::string sFehlt = (WorkDir() / "fehlt" / "Compiler.log").string();
    const std::string sPfad = (WorkDir() / "Compiler.log").string();
    Dialogs->Expect(IDOK, "Zielsystem.log::LogNew()");
    {
        KavCompiler::TCompilerLog Log(AnsiString(sFehlt), true);
        Log.bLog = false;   // no "ENDE" box
    }
    Dialogs->Expect(IDOK, "Zielsystem.log::LogNew()");
    std::unique_ptr<KavCompiler::TCompilerLog> pLog;
    {
        TTestDateiGrenze Grenze(0);
        ASSERT_TRUE(Grenze.Gesetzt());
        pLog = std::make_unique<KavCompiler::TCompilerLog>(AnsiString(sPfad), true);
    }
    pLog->bLog = false;
    const auto shown = Dialogs->Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].sText.str(),
              "fopen('" + sFehlt + "')\nCannot create file \"" + sFehlt + "\". No such file or directory");
    EXPECT_EQ(shown[1].sText.str(),
              "fputs('" + sPfad + " generated...')\nCannot write file \"" + sPfad + "\". File too large");
    EXPECT_FALSE(DateiDa("Compiler.log"));
}

TEST_F(TCompilerObjektTest, ProfileRWHexNimmtNurKleines0x)
{
    auto pCompiler = NeuerCompiler("");
    const std::pair<const char*, std::uint32_t> aFaelle[] = {
        {"0X10", 7}, {"10", 7}, {"0x", 7}, {"", 7}, {"0x10", 16}, {"0x1DFFF", 0x1DFFF}};
    for (const auto& [sText, dwErwartet] : aFaelle)
    {
        SetProfil("Simulation", "Wert", sText);
        EXPECT_EQ(pCompiler->ProfileRWHex("Simulation", "Wert", 7), dwErwartet) << sText;
        EXPECT_EQ(Profil("Simulation", "Wert").str(), sText) << "written back as read";
    }
    SetProfil("Simulation", "Fehlt", "");
    EXPECT_EQ(pCompiler->ProfileRWHex("Simulation", "Neu", 0xAA), 0xAAu);
    EXPECT_EQ(Profil("Simulation", "Neu").str(), "0xAA");
}

// A setting that 32 bits cannot hold, or a negative one, is refused naming the key, not cut to its
// low 32 bits; the largest 32-bit number passes.
TEST_F(TCompilerObjektTest, ProfileRWHexRefusesANumberPast32Bits)
{
    auto pCompiler = NeuerCompiler("");
    SetProfil("Simulation", "DataFlash.dwEnd", "0xFFFFFFFF");
    EXPECT_EQ(pCompiler->ProfileRWHex("Simulation", "DataFlash.dwEnd", 7), 0xFFFFFFFFu);
    const char* const sZuGross = " ist zu groß (höchstens 0xFFFFFFFF)";
    const char* const sNegativ = " ist negativ (mindestens 0x0)";
    const std::pair<const char*, const char*> aFaelle[] = {{"0x100000000", sZuGross},
                                                           {"0x1FFFFFFFFFFFFFFFFFF", sZuGross},
                                                           {"0x-1", sNegativ},
                                                           {"0x -1FFFFFFFFFFFFFFFFFF", sNegativ}};
    for (const auto& [sText, sWarum] : aFaelle)
    {
        SCOPED_TRACE(sText);
        SetProfil("Simulation", "DataFlash.dwEnd", sText);
        const std::string sBefund = std::string("Simulation: DataFlash.dwEnd=") + sText + sWarum;
        const std::size_t nVorher = Dialogs->Shown().size();
        Dialogs->Expect(IDOK, "TCompiler::ProfileRWHex()-Error");
        EXPECT_THROW(pCompiler->ProfileRWHex("Simulation", "DataFlash.dwEnd", 7), E_ErrorStr);
        const auto shown = Dialogs->Shown();
        ASSERT_EQ(shown.size(), nVorher + 1);
        EXPECT_TRUE(AnsiToUtf8(shown.back().sText).starts_with(sBefund + "\nFile: ")) << AnsiToUtf8(shown.back().sText);
        Dialogs.Check();
        EXPECT_EQ(Profil("Simulation", "DataFlash.dwEnd").str(), sText) << "written back as read";
    }
}

// Records: panel 1 > 10 > 11; extern push-button module 2 > 20 > 21; 30 > 31 without a module.
std::string Baum()
{
    return TCompilerFixture::Satz(1, 6331, 0) + TCompilerFixture::Satz(10, 6332, 1) +
           TCompilerFixture::Satz(11, 6333, 10) + TCompilerFixture::Satz(2, 6353, 0) +
           TCompilerFixture::Satz(20, 6354, 2) + TCompilerFixture::Satz(21, 6355, 20) +
           TCompilerFixture::Satz(30, 6332, 0) + TCompilerFixture::Satz(31, 6333, 30);
}

TEST_F(TCompilerObjektTest, ModulEinesDatensatzes)
{
    auto pCompiler = NeuerCompiler(Baum());
    tagModulInfo Info;
    pCompiler->GetModulInfo(1, Info);
    EXPECT_EQ(Info.dwHandle, 1u);
    EXPECT_EQ(Info.wModulTyp, 0x43);
    pCompiler->GetModulInfo(21, Info);
    EXPECT_EQ(Info.dwHandle, 2u);
    EXPECT_EQ(Info.wModulTyp, 0x800F);

    Dialogs->Expect(IDOK, "TCompiler::GetModulInfo()-Error", "Kein Modul für Datensatz gefunden"_ansi);
    EXPECT_THROW(pCompiler->GetModulInfo(31, Info), E_ErrorStr);
    Dialogs->Expect(IDOK, "TCompiler::GetModulInfo()-Error", "Suchfehler: Src->Find<int>(Handle, iParent)");
    EXPECT_THROW(pCompiler->GetModulInfo(99, Info), E_ErrorStr);
    EXPECT_EQ(Info.dwHandle, 2u) << "a failure leaves the caller's record";
}

// Literally the walk follows Parent for ever; it stops at the first record met twice.
TEST_F(TCompilerObjektTest, ParentSchleifeEndetMitDemHandle)
{
    auto pCompiler = NeuerCompiler(Satz(40, 6332, 41) + Satz(41, 6333, 42) + Satz(42, 6333, 40));
    Dialogs->Expect(IDOK, "TCompiler::GetModulInfo()-Error",
                    "Schleife in der Parent-Kette: der Datensatz mit dem Handle 40 kommt zweimal vor");
    tagModulInfo Info;
    EXPECT_THROW(pCompiler->GetModulInfo(40, Info), E_ErrorStr);
}

TEST_F(TCompilerObjektTest, SollDescriptorLetzterTrefferGilt)
{
    SetProfil("SollModulTreiberDescriptor", "Anzahl", "5");
    SetProfil("SollModulTreiberDescriptor", "1", "0x10 0x0  0x1  0xB000");
    SetProfil("SollModulTreiberDescriptor", "4", "0x10 0x2  0x6  0xB000");
    auto pCompiler = NeuerCompiler("");
    tagModulTreiberInfo d;
    pCompiler->GetSollModulTreiberDescriptor(0x10, d);
    EXPECT_EQ(d.wIndex, 4);
    EXPECT_EQ(d.bKennung, 2);
    EXPECT_EQ(d.bVersion, 6);

    // The list is walked at every lookup: a change of the profile is read at the next one ...
    SetProfil("SollModulTreiberDescriptor", "4", "0x10 0x3  0x7  0xB000");
    pCompiler->GetSollModulTreiberDescriptor(0x10, d);
    EXPECT_EQ(d.bVersion, 7);
    // ... and so is the compiler's own change of the count: only entry 0 (0x10) is searched.
    pCompiler->SetSollModulTreiberDescriptorAnzahl(1);
    EXPECT_EQ(Profil("SollModulTreiberDescriptor", "Anzahl"), "1");
    Dialogs->Expect(IDOK, "TCompiler::GetSollModulTreiberDescriptor()-Error",
                    "Keine Modulinformation für Modultyp 0043 gefunden"_ansi);
    EXPECT_THROW(pCompiler->GetSollModulTreiberDescriptor(0x43, d), E_ErrorStr);
    // The present table: none read out, no box.
    EXPECT_THROW(pCompiler->GetModulTreiberDescriptor(0x43, d), E_ErrorStr);
}

TEST_F(TCompilerObjektTest, DateinamenAusDemProfilWieGeschrieben)
{
    auto pCompiler = NeuerCompiler("");
    const std::string sWork = pCompiler->EtsInfo.sEtsWorkDir.str();
    // Named with one kind of separator (as its messages show it), "." steps left out.
    for (const auto& [sName, sPfad] : std::initializer_list<std::pair<const char*, const char*>>{
             {".\\317\\Nobex\\Kav\\a.x19", "/317/Nobex/Kav/a.x19"},
             {"..\\a.hex", "/../a.hex"},
             {"x\\..\\..\\a.hex", "/x/../../a.hex"},
             {"/etc/passwd", "//etc/passwd"}})
        EXPECT_EQ(pCompiler->PfadImEtsWorkDir(sName).str(), sWork + sPfad) << sName;
    EXPECT_TRUE(Dialogs->Shown().empty());
}

TEST_F(TCompilerObjektTest, BlockKarteEinesPanels)
{
    SollTreiber({0x43, 0x800F});
    const std::string sSatz = Panel() + ExternTaster(2, 7) + ExternTaster(3, 3);
    auto pCompiler = NeuerCompiler(sSatz);
    ASSERT_TRUE(pCompiler->Execute());
    EXPECT_NE(pCompiler->Block("UserRBGFirmware"), nullptr);
    EXPECT_EQ(pCompiler->Block("UserRTRFirmware"), nullptr);
    EXPECT_EQ(pCompiler->Block("UserVKFirmware"), nullptr);
    EXPECT_EQ(pCompiler->Klasse("UserRBGFirmware")->Start(), 0x11900u);
    EXPECT_EQ(pCompiler->Klasse("UserRBGFirmware")->Ende(), 0x15FFFu);
    EXPECT_EQ(pCompiler->Klasse("UserParameterRBGAllgemein")->Start(), 0x7B06u);
    EXPECT_EQ(pCompiler->Klasse("UserParameterRBGTastenFkt")->Start(), 0x7B06u + 0x5D0);
    EXPECT_EQ(pCompiler->Klasse("UserBiosFirmware")->Groesse(), 24232u);
    EXPECT_EQ(pCompiler->Klasse("UserObjectTabelle")->Groesse(), 962u);
    EXPECT_EQ(pCompiler->Klasse("UserModulTabelle")->Groesse(), 32u);
    EXPECT_EQ(pCompiler->Klasse("UserParameterRBGeSzenen")->Groesse(), 1u);
    EXPECT_EQ(pCompiler->Klasse("UserRBGeTexteEnum")->Ende(), 0x1DDFFu);
    EXPECT_EQ(pCompiler->Klasse("BcuGrpAddrTabelle")->Ende(), 0x1FAu);
    EXPECT_TRUE(pCompiler->Block("BcuGrpAddrTabelle")->HighByteFirst());
    EXPECT_FALSE(pCompiler->Block("UserModulTabelle")->HighByteFirst());
    // Each extern push-button row holds its own pair, Param1 3 first.
    const auto& Zeilen = pCompiler->ModulTabelle->ModulListe;
    ASSERT_EQ(Zeilen.size(), 3u);
    EXPECT_EQ(Zeilen[1].KlassenDescriptor.KlasseAllgemein->Start(), 0x8406u);
    EXPECT_EQ(Zeilen[1].KlassenDescriptor.KlasseFunktionen->Start(), 0x8406u + 18);
    EXPECT_EQ(Zeilen[2].KlassenDescriptor.KlasseAllgemein->Start(), 0x848Au);
    EXPECT_NE(Zeilen[2].KlassenDescriptor.AllgemeineParameter, nullptr);
}

// 50 modules of one type get their blocks; the 51st ends the block map after the firmware, table
// and EEPROM blocks exist and before a block of that type is made. The module table of a run over
// one controller is widened to n controller rows, and the block map is made again on new assemblers.
TEST_F(TCompilerObjektTest, HoechstensFuenfzigModuleJeArt)
{
    SollTreiber({0x10});
    auto pCompiler = NeuerCompiler(Satz(100, 6342, 0));
    Dialogs->Expect(IDOK, "TDbReglerFunktion::Einlesen()-Error"); // the bare record has no side record
    ASSERT_FALSE(pCompiler->Execute());
    ASSERT_EQ(pCompiler->ModulTabelle->ModulListe.size(), 1u);
    const std::uint32_t dwStart = pCompiler->ModulTabelle->ModulListe[0].nStartAdresse;

    const auto Klassen = [&](int nRegler) {
        pCompiler->AsmUserUPC = std::make_unique<TAssembler>("AsmUserUPC");
        pCompiler->AsmUserUPCEEPROM = std::make_unique<TAssembler>("AsmUserUPCEEPROM");
        auto& Zeilen = pCompiler->ModulTabelle->ModulListe;
        Zeilen.resize(1);
        while (static_cast<int>(Zeilen.size()) < nRegler)
        {
            KavCompiler::TDbKavModul Zeile;
            Zeile.wModulTyp = 0x10;
            Zeile.nStartAdresse = dwStart;
            Zeilen.push_back(std::move(Zeile));
        }
        pCompiler->AsmUserErstellen();
    };
    const auto Anzahl = [](const TAssembler& a, const char* sName) {
        int n = 0;
        for (const auto& pKlasse : a.Klassen())
            n += pKlasse->Name() == sName;
        return n;
    };

    EXPECT_NO_THROW(Klassen(50));
    EXPECT_EQ(Anzahl(*pCompiler->AsmUserUPC, "UserParameterRTR"), 50);

    Dialogs->Expect(IDOK, "TCompiler::AsmUserErstellen()-Error", "Zu viele Raumtemperaturreglermodule");
    EXPECT_THROW(Klassen(51), E_ErrorStr);
    for (const char* sName : {"UserBiosFirmware", "UserRTRFirmware", "UserObjectTabelle", "UserVerbindungsTabelle"})
        EXPECT_EQ(Anzahl(*pCompiler->AsmUserUPC, sName), 1) << sName;
    EXPECT_EQ(Anzahl(*pCompiler->AsmUserUPCEEPROM, "UserProjektId"), 1);
    EXPECT_EQ(Anzahl(*pCompiler->AsmUserUPCEEPROM, "UserUniqueId"), 1);
    EXPECT_EQ(Anzahl(*pCompiler->AsmUserUPC, "UserParameterRTR"), 0);
    EXPECT_EQ(Dialogs->Shown().size(), 2u);
}

} // namespace
} // namespace KavCompilerTest
