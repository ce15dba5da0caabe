// The driver on read-out files from the test writer: the image's areas and their bounds, the
// steps' error texts, the record text, and the communication data text with its mended faults.
#include "TAuslesedateiSchreiber.h"
#include "TRecoAuslesenHilfen.h"
#include "TRecoDataManagament.h"
#include "TRecoKav.h"
#include "TTestDateiGrenze.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace NobexKavReco;
using namespace RecoTest;

namespace {

constexpr std::uint32_t dwObjekte = 0x6400;
constexpr std::uint32_t dwVerbindungen = 0x63F6 + 0x400;
constexpr std::uint32_t dwModulTabelle = 0x6100;

class RecoKav : public ::testing::Test
{
protected:
    RecoKav()
    {
        char sz[] = "/tmp/recokav-XXXXXX";
        m_Ordner = mkdtemp(sz);
        // Configuration table: object table at offset 8, links at 12, module table at 0x20.
        Datei.SetzeDWort("UserKonfigTabelle", 0x6008, dwObjekte);
        Datei.SetzeDWort("UserKonfigTabelle", 0x600C, dwVerbindungen);
        Datei.SetzeDWort("UserKonfigTabelle", 0x6020, dwModulTabelle);
        // Module table 01 00 83 3D: one module at word address 0x3D83, i.e. S = 0x7B06, type 0x43.
        Datei.Setze("UserSoftwareUPC", dwModulTabelle, {0x01, 0x00, 0x83, 0x3D});
        Datei.SetzeWort("UserSoftwareUPC", 0x7B06, 0x43);
        // Group table 03 11 05 08 01 0A 03 and the compiler's links of objects 3 and 5.
        Datei.Setze("BcuSoftware", 0x116, {0x03, 0x11, 0x05, 0x08, 0x01, 0x0A, 0x03});
        Verbindungen({0x03, 0x00, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x05, 0x00, 0x01, 0x00, 0x03, 0x00});
        // Six objects; object j has the flags 0x5C + j and the type code 2j.
        Datei.SetzeWort("UserSoftwareUPC", dwObjekte, 6);
        for (std::uint8_t j = 0; j < 6; ++j)
            Datei.Setze("UserSoftwareUPC", dwObjekte + 2 + 8 * j,
                        {static_cast<std::uint8_t>(0x50 + j), 0, 0, 0, 0, 0, static_cast<std::uint8_t>(0x5C + j),
                         static_cast<std::uint8_t>(2 * j)});
    }
    ~RecoKav() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_Ordner, ec);
    }

    void Verbindungen(const std::vector<std::uint8_t>& v) { Datei.Setze("UserSoftwareUPC", dwVerbindungen, v); }

    std::string Pfad(const char* sName) const { return (m_Ordner / sName).string(); }
    AnsiString Auslesedatei()
    {
        Datei.Schreiben(Pfad("Panel.x19"));
        return AnsiString(Pfad("Panel.x19"));
    }
    std::string Kommunikation(bool bErwarteDatei = true)
    {
        TRecoKav r(Auslesedatei(), nullptr);
        const bool b = r.CreateCommunicationPart(Pfad("ItRecoCommunicationData.txt"));
        EXPECT_EQ(b, bErwarteDatei);
        return Lesen(Pfad("ItRecoCommunicationData.txt"));
    }

    TScriptedDialogsGuard Dialogs;
    TAuslesedateiSchreiber Datei;
    std::filesystem::path m_Ordner;
};

std::string Zeilen(std::initializer_list<const char*> l)
{
    std::string s;
    for (const char* z : l)
        s += std::string(z) + "\r\n";
    return s;
}

std::string Objekte6()
{
    std::string s = "[Group_Object_Entry]\r\nNumberOfObjects=6\r\n";
    const int aBits[6] = {1, 3, 5, 7, 16, 32};
    for (int j = 0; j < 6; ++j)
    {
        const bool bDa = j == 3 || j == 5;
        s += "Object-Number=" + std::to_string(j) + "\r\n" + std::to_string(j) + (bDa ? "_fPresent=1" : "_fPresent=0") +
             "\r\n" + std::to_string(j) + "_Flags=" + std::to_string(0x5C + j) + "\r\n" + std::to_string(j) +
             "_DataPointType=" + std::to_string(2 * j) + "\r\n" + std::to_string(j) + "_LengthInBits=" +
             std::to_string(aBits[j]) + "\r\n";
    }
    return s;
}

TEST_F(RecoKav, CommunicationTextGolden)
{
    const std::string sSoll =
        Zeilen({"[Group_Address_Entry]", "NumberOfAssociation=3", "NumberOfGroupAddresses=2", "1=2049", "2=2563",
                "[Group_Association_Entry]", "1_ObjectNumber=3", "1_NumberGaConnection=2", "1_fSending=1",
                "2_ObjectNumber=5", "2_NumberGaConnection=1", "2_fSending=1", "3_ObjectNumber=3",
                "3_NumberGaConnection=1", "3_fSending=0"}) +
        Objekte6();
    EXPECT_EQ(Kommunikation(), sSoll);
}

TEST_F(RecoKav, CommunicationTextLeavesInternalLinksOutKeepingTheTablePositions)
{
    // The internal link first: (0x8003, 3), then (2, 3) and (1, 5).
    Verbindungen({0x03, 0x00, 0x03, 0x80, 0x03, 0x00, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x05, 0x00});
    const std::string s = Kommunikation();
    EXPECT_NE(s.find(Zeilen({"[Group_Address_Entry]", "NumberOfAssociation=2"})), std::string::npos);
    EXPECT_NE(s.find(Zeilen({"[Group_Association_Entry]", "2_ObjectNumber=3", "2_NumberGaConnection=2", "2_fSending=1",
                             "3_ObjectNumber=5", "3_NumberGaConnection=1", "3_fSending=1", "[Group_Object_Entry]"})),
              std::string::npos)
        << s;
    EXPECT_EQ(s.find("1_ObjectNumber"), std::string::npos);
}

TEST_F(RecoKav, AssociationWithoutSendingAddressGetsAnEmptyFlagAndTheSectionGoesOn)
{
    // Only the device's own address: no group address, so no object has a sending address.
    Datei.Setze("BcuSoftware", 0x116, {0x01, 0x11, 0x05});
    Verbindungen({0x02, 0x00, 0x01, 0x00, 0x03, 0x00, 0x01, 0x00, 0x05, 0x00});
    // The object tables report the links whose address they cannot read.
    Dialogs->Expect(IDOK, "", "out of range");
    const std::string s = Kommunikation();
    EXPECT_NE(s.find(Zeilen({"[Group_Address_Entry]", "NumberOfAssociation=2", "NumberOfGroupAddresses=0",
                             "[Group_Association_Entry]", "1_ObjectNumber=3", "1_NumberGaConnection=1", "1_fSending=",
                             "2_ObjectNumber=5", "2_NumberGaConnection=1", "2_fSending=", "[Group_Object_Entry]"})),
              std::string::npos)
        << s;
}

TEST_F(RecoKav, CountByteZeroFailsOnTheFirstAddressAndWritesNoFile)
{
    // 0 - 1 modulo 256 asks for 255 addresses of a table that holds only its count byte.
    Datei.Setze("BcuSoftware", 0x116, {0x00});
    Verbindungen({0x00, 0x00});
    Dialogs->Expect(IDOK, "", "out of range");
    EXPECT_EQ(Kommunikation(false), "");
    EXPECT_FALSE(std::filesystem::exists(Pfad("ItRecoCommunicationData.txt")));
    EXPECT_EQ(Dialogs->Shown().size(), 1u);
}

TEST_F(RecoKav, MoreObjectsThanTheTableHoldsGiveOneBoxAndNoFile)
{
    Datei.SetzeWort("UserSoftwareUPC", dwObjekte, 0xFFFF);
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = IDOK;
    a.eKind = TUserDialogKind::DetailBox;
    a.sCaptionPart = "Pertano";
    Dialogs->Expect(a);
    EXPECT_EQ(Kommunikation(false), "");
    EXPECT_FALSE(std::filesystem::exists(Pfad("ItRecoCommunicationData.txt")));
    const auto v = Dialogs->Shown();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(v[0].sText), "Die Objekt-Tabelle des Gerätes ist ungültig.");
}

// Every block the communication text needs, and the save: the step's own "Pertano" box (after the
// reader's box of a missing block), false, and no file.
TEST_F(RecoKav, EachFailureOfTheCommunicationTextGivesItsPertanoBoxAndNoFile)
{
    struct
    {
        const char* sOhne;   // the block left out of the file, or none
        const char* sDatei;  // the file to write
        const char* sText;
    } const aFaelle[] = {
        {"UserSoftwareUPC", "ItRecoCommunicationData.txt",
         "Der Daten-Manager für die User-Software konnte nicht erstellt werden."},
        {"BcuSoftware", "ItRecoCommunicationData.txt",
         "Der Daten-Manager für die Bcu-Software konnte nicht erstellt werden."},
        {"UserKonfigTabelle", "ItRecoCommunicationData.txt",
         "Der Daten-Manager für die Konfig-Tabelle konnte nicht erstellt werden."},
        {nullptr, "fehlt/ItRecoCommunicationData.txt", "Die Kommunikationsdaten konnten nicht gespeichert werden."},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.sText);
        TAuslesedateiSchreiber Vorher = Datei;
        if (f.sOhne)
        {
            Datei.Ohne(f.sOhne);
            Dialogs->Expect(IDOK);
        }
        Dialogs->Expect(IDOK, "Pertano");
        const std::size_t nVorher = Dialogs->Shown().size();
        TRecoKav r(Auslesedatei(), nullptr);
        EXPECT_FALSE(r.CreateCommunicationPart(Pfad(f.sDatei)));
        EXPECT_FALSE(std::filesystem::exists(Pfad(f.sDatei)));
        const auto v = Dialogs->Shown();
        ASSERT_EQ(v.size(), nVorher + (f.sOhne ? 2 : 1));
        EXPECT_EQ(v.back().eKind, TUserDialogKind::DetailBox);
        EXPECT_EQ(v.back().sCaption, "Pertano");
        EXPECT_EQ(AnsiToUtf8(v.back().sText), f.sText);
        Datei = Vorher;
    }
}

// A failed run leaves no file of an earlier read-out at the name, so that no outside reader takes
// it for the current device: a missing block (with its box), a table read that fails (only the
// reader's box) and a write that fails (the file is written whole or not at all: nothing of it is
// left, not even beside the name).
TEST_F(RecoKav, AFailedCommunicationTextRemovesTheFileOfAnEarlierReadOut)
{
    const std::string sAlt = Pfad("ItRecoCommunicationData.txt");
    enum TFall { eBlock, eTabelle, eSchreiben };
    for (const TFall e : {eBlock, eTabelle, eSchreiben})
    {
        SCOPED_TRACE(int(e));
        TAuslesedateiSchreiber Vorher = Datei;
        std::ofstream(sAlt, std::ios::binary) << "[Group_Address_Entry]\r\nfrüher\r\n";
        ASSERT_TRUE(std::filesystem::exists(sAlt));
        if (e == eBlock)
        {
            Datei.Ohne("UserKonfigTabelle");
            Dialogs->Expect(IDOK);
            Dialogs->Expect(IDOK, "Pertano", Ansi("Konfig-Tabelle"));
        }
        else if (e == eTabelle)
        {
            Datei.Setze("BcuSoftware", 0x116, {0x00});
            Verbindungen({0x00, 0x00});
            Dialogs->Expect(IDOK, "", "out of range");
        }
        else
            Dialogs->Expect(IDOK, "Pertano", "gespeichert");
        TRecoKav r(Auslesedatei(), nullptr);
        {
            // A full disk: not one byte of the new file can be written.
            std::optional<TTestDateiGrenze> Grenze;
            if (e == eSchreiben)
            {
                ASSERT_TRUE(Grenze.emplace(0).Gesetzt());
            }
            EXPECT_FALSE(r.CreateCommunicationPart(AnsiString(sAlt)));
        }
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(sAlt)));
        std::vector<std::string> aDateien;
        for (const auto& d : std::filesystem::directory_iterator(m_Ordner))
            aDateien.push_back(d.path().filename().string());
        EXPECT_EQ(aDateien, std::vector<std::string>{"Panel.x19"});
        Datei = Vorher;
    }
}

// The file is never written through a link at its name: a failed run removes the link itself, a good
// run puts its file in the link's place; the file the link names keeps its bytes either way.
TEST_F(RecoKav, ALinkAtTheCommunicationTextsNameIsRemovedOnFailureAndReplacedOnSuccess)
{
    const std::string sName = Pfad("ItRecoCommunicationData.txt");
    std::ofstream(Pfad("ets2.db"), std::ios::binary) << "kostbar";
    std::filesystem::create_symlink(Pfad("ets2.db"), sName);

    TAuslesedateiSchreiber Vorher = Datei;
    Datei.Ohne("BcuSoftware");
    Dialogs->Expect(IDOK);
    Dialogs->Expect(IDOK, "Pertano", Ansi("Bcu-Software"));
    EXPECT_EQ(Kommunikation(false), "");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(sName)));
    EXPECT_EQ(Dialogs->Shown().size(), 2u);
    EXPECT_EQ(Lesen(Pfad("ets2.db")), "kostbar");

    std::filesystem::create_symlink(Pfad("ets2.db"), sName);
    Datei = Vorher;
    const std::string s = Kommunikation();
    EXPECT_FALSE(std::filesystem::is_symlink(sName));
    EXPECT_EQ(s.rfind("[Group_Address_Entry]\r\n", 0), 0u);
    EXPECT_EQ(Lesen(Pfad("ets2.db")), "kostbar");
}

// A table address of 0 or an erased flash's 0xFFFFFFFF lies outside the user software: the copy's
// box names it, the communication text says the objects could not be made and writes no file, and the
// reconstruction fails with its objects text.
TEST_F(RecoKav, TableAddressesOutsideTheUserSoftwareAreReportedAndWriteNoFile)
{
    struct
    {
        const char* sFall;
        std::uint32_t dwObjekte, dwVerbindungen;
        const char* sBereich;
    } const aFaelle[] = {
        {"erased", 0xFFFFFFFF, 0xFFFFFFFF, "0xFFFFFFFF - 0x1000003C0"},
        {"objects at 0", 0, dwVerbindungen, "0x0000 - 0x03C1"},
        {"links erased", dwObjekte, 0xFFFFFFFF, "0xFFFFFFFF - 0x100000800"},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.sFall);
        const std::size_t nVorher = Dialogs->Shown().size();
        Datei.SetzeDWort("UserKonfigTabelle", 0x6008, f.dwObjekte);
        Datei.SetzeDWort("UserKonfigTabelle", 0x600C, f.dwVerbindungen);
        Dialogs->Expect(IDOK, "Error", "The readable data subarea is out of range.");
        Dialogs->Expect(IDOK, "Pertano", Ansi("Der Daten-Manager für die Objekte konnte nicht erstellt werden."));
        EXPECT_EQ(Kommunikation(false), "");
        EXPECT_FALSE(std::filesystem::exists(Pfad("ItRecoCommunicationData.txt")));
        const auto v = Dialogs->Shown();
        ASSERT_EQ(v.size(), nVorher + 2);
        EXPECT_EQ(v[nVorher].eKind, TUserDialogKind::DetailBox);
        EXPECT_NE(v[nVorher].sDetail.str().find(std::string("Adressbereich auszulesender Block: ") + f.sBereich),
                  std::string::npos)
            << v[nVorher].sDetail.str();
        EXPECT_EQ(v[nVorher + 1].eKind, TUserDialogKind::DetailBox);

        Dialogs->Expect(IDOK, "Error", "The readable data subarea is out of range.");
        TRecoKav r(Auslesedatei(), nullptr);
        AnsiString sFehler;
        EXPECT_FALSE(r.CreateAllRequiredDataManager({}, sFehler));
        EXPECT_EQ(AnsiToUtf8(sFehler), "Der Daten-Manager für die Objekte konnte nicht erstellt werden.\r\n");
        EXPECT_EQ(Dialogs->Shown().size(), nVorher + 3);
    }
}

TEST_F(RecoKav, ModuleTableGivesTheSixParameterAreasBoundedExactly)
{
    TRecoKav r(Auslesedatei(), nullptr);
    AnsiString sFehler;
    ASSERT_TRUE(r.CreateAllRequiredDataManager({}, sFehler)) << sFehler;
    std::uint32_t dwS = 0;
    ASSERT_TRUE(r.GetUpControllerRbgModulparameterStartAdresse(dwS));
    EXPECT_EQ(dwS, 0x7B06u);
    struct
    {
        TRecoKav::TEnumBereich e;
        std::uint32_t dwVon, dwBis;
    } const aBereiche[] = {{TRecoKav::bAllgemein, 0x7B06, 0x7B45},   {TRecoKav::bSzenen, 0x8046, 0x8077},
                           {TRecoKav::bRufsystem, 0x809E, 0x80AF},   {TRecoKav::bTemperatur, 0x80B0, 0x80C9},
                           {TRecoKav::bTastsensorAllgemein, 0x80CA, 0x80D5},
                           {TRecoKav::bTastsensorTasten, 0x80D6, 0x8145}};
    for (const auto& b : aBereiche)
    {
        TRecoDataManagament* p = r.Bereich(b.e);
        ASSERT_NE(p, nullptr);
        std::uint8_t by = 0;
        EXPECT_TRUE(p->GetByteFromAddr(b.dwVon, by));
        EXPECT_TRUE(p->GetByteFromAddr(b.dwBis, by));
        Dialogs->Expect(IDOK, "Error", "Data could not read.");
        EXPECT_FALSE(p->GetByteFromAddr(b.dwBis + 1, by)) << std::hex << b.dwBis;
    }
}

TEST_F(RecoKav, MissingConfigurationTableFailsWithItsTextAndNoRecordText)
{
    Datei.Ohne("UserKonfigTabelle");
    Dialogs->Expect(IDOK);
    TRecoKav r(Auslesedatei(), nullptr);
    TMemoryStream Out;
    AnsiString sFehler;
    EXPECT_FALSE(r.RecoDeviceImage(&Out, false, "", "Pertano", "1.0", {}, sFehler));
    EXPECT_EQ(AnsiToUtf8(sFehler), "Der Daten-Manager für die Konfig-Tabelle konnte nicht erstellt werden.\r\n");
    EXPECT_EQ(Out.Size(), 0);
}

// A missing block of the image: the reader's box, false, exactly the step's text, no record text.
// The panel texts carry their doubled word and the blank before the memory's name.
TEST_F(RecoKav, EachMissingBlockFailsTheReconstructionWithItsText)
{
    const std::pair<const char*, const char*> aFaelle[] = {
        {"UserSoftwareUPC", "Der Daten-Manager für die User-Software konnte nicht erstellt werden.\r\n"},
        {"BcuSoftware", "Der Daten-Manager für die Bcu-Software konnte nicht erstellt werden.\r\n"},
        {"UserSoftwareRBG",
         "Der Daten-Manager für für das Raumbediengerät konnte nicht erstellt werden.  (Memory: Flash)\r\n"},
        {"UserSoftwareRBGEEPROM",
         "Der Daten-Manager für für das Raumbediengerät konnte nicht erstellt werden.  (Memory: EEPROM)\r\n"},
    };
    for (const auto& [sBlock, sText] : aFaelle)
    {
        SCOPED_TRACE(sBlock);
        TAuslesedateiSchreiber Vorher = Datei;
        Datei.Ohne(sBlock);
        const std::size_t nVorher = Dialogs->Shown().size();
        Dialogs->Expect(IDOK);
        TRecoKav r(Auslesedatei(), nullptr);
        TMemoryStream Out;
        AnsiString sFehler;
        EXPECT_FALSE(r.RecoDeviceImage(&Out, false, "", "Pertano", "1.0", {}, sFehler));
        EXPECT_EQ(AnsiToUtf8(sFehler), sText);
        EXPECT_EQ(Out.Size(), 0);
        EXPECT_EQ(Dialogs->Shown().size(), nVorher + 1);
        Datei = Vorher;
    }
}

TEST_F(RecoKav, ModuleTableWithoutThePanelModuleFailsWithTheModuleText)
{
    Datei.SetzeWort("UserSoftwareUPC", 0x7B06, 0x10);
    TRecoKav r(Auslesedatei(), nullptr);
    AnsiString sFehler;
    EXPECT_FALSE(r.CreateAllRequiredDataManager({}, sFehler));
    EXPECT_EQ(AnsiToUtf8(sFehler), "Der Daten-Manager für die Raumbediengerät-Modulparameter im UP-Controller konnte "
                                   "nicht erstellt werden.\r\n");
}

} // namespace

namespace {

class RecoKavLauf : public RecoKav
{
protected:
    RecoKavLauf()
    {
        // The first line of display level 0 names data point 1, its text at 0x16200.
        Datei.Setze("UserSoftwareRBG", 0x11179, {0, 0, 1, 0, 0, 0, 0, 0});
        Datei.Setze("UserSoftwareRBG", 0x113A9, {0, 0x00, 0x62, 0x01, 0x00});
        Datei.Setze("UserSoftwareRBG", 0x16200, {'O', 'k', 0, 'o', 'k', 0});
        // No start image: its size bytes are 0.
        Datei.Setze("UserSoftwareRBG", 0x108FD, {0, 0, 0});
    }
    bool Lauf(TMemoryStream& Out, bool bSpeichern, AnsiString& sFehler)
    {
        // The erased image takes defaults: one list at the end.
        Dialogs->Expect(IDOK, "Rekonstruktion", "Folgende Parameter");
        TRecoKav r(Auslesedatei(), nullptr);
        return r.RecoDeviceImage(&Out, bSpeichern, AnsiString(Pfad("Kopie.txt")), "Pertano 1", "1.0", {}, sFehler);
    }
};

TEST_F(RecoKavLauf, RecordTextWithoutImageDataAndNothingOnDiskUnlessAsked)
{
    TMemoryStream Out;
    AnsiString sFehler;
    ASSERT_TRUE(Lauf(Out, false, sFehler)) << AnsiToUtf8(sFehler);
    EXPECT_EQ(sFehler, "");
    const std::string s(static_cast<const char*>(Out.Memory()), static_cast<std::size_t>(Out.Size()));
    EXPECT_EQ(s.rfind("#Handle,Name,Typ,", 0), 0u);
    EXPECT_NE(s.find("\r\n<Version>\r\nVersion=1.0\r\n</Version>\r\n<DB>\r\n1,Pertano 1,109,0,1,"), std::string::npos);
    // The record text ends the stream: no image data follows.
    EXPECT_TRUE(s.ends_with("</DB>\r\n")) << s.substr(s.size() - 40);
    EXPECT_FALSE(std::filesystem::exists(Pfad("Kopie.txt")));
}

TEST_F(RecoKavLauf, SavedCopyEqualsTheStreamAndAFailedCopyIsNoSuccess)
{
    TMemoryStream Out;
    AnsiString sFehler;
    ASSERT_TRUE(Lauf(Out, true, sFehler));
    EXPECT_EQ(Lesen(Pfad("Kopie.txt")),
              std::string(static_cast<const char*>(Out.Memory()), static_cast<std::size_t>(Out.Size())));

    // A copy into a folder that does not exist.
    TMemoryStream Out2;
    AnsiString sFehler2;
    Dialogs->Expect(IDOK, "Rekonstruktion", "Folgende Parameter");
    TRecoKav r(Auslesedatei(), nullptr);
    EXPECT_FALSE(r.RecoDeviceImage(&Out2, true, AnsiString(Pfad("fehlt/Kopie.txt")), "Pertano 1", "1.0", {}, sFehler2));
    EXPECT_FALSE(sFehler2.IsEmpty());
}

// The first line of display level 0 shows a value, but the user software holds no data point
// descriptor for it: the line, the display and so the room panel step fail. The driver answers the
// step's one text line; no record text, no copy on disk, and no list of defaults (the run ended
// before it).
TEST_F(RecoKavLauf, AValueLineWithoutItsDescriptorFailsTheRoomPanelStepWithItsText)
{
    // Line 1: one line high, function code 1 (value), text and value in column 1, 3 digits.
    Datei.Setze("UserSoftwareRBG", 0x10C29, {0x04, 0, 0, 0, 0, 0, 3, 0});
    TRecoKav r(Auslesedatei(), nullptr);
    TMemoryStream Out;
    AnsiString sFehler;
    EXPECT_FALSE(r.RecoDeviceImage(&Out, true, AnsiString(Pfad("Kopie.txt")), "Pertano 1", "1.0", {}, sFehler));
    EXPECT_EQ(AnsiToUtf8(sFehler), "Bei der Rekonstruktion der Raumbediengerät-Parameter ist ein Fehler aufgetreten.\r\n");
    EXPECT_EQ(Out.Size(), 0);
    EXPECT_FALSE(std::filesystem::exists(Pfad("Kopie.txt")));
}

// The system step fails when the alarm object's record cannot be made: the handle table is full
// once the panel system record and the internal-group folder took its last two handles. The
// driver answers the step's one text line and writes no record text.
TEST_F(RecoKav, AnAlarmObjectWithoutAHandleLeftFailsTheSystemStepWithItsText)
{
    // The alarm is used (bit 2 of byte 7) and names object 0 (word 12), which has no links.
    Datei.Setze("UserSoftwareUPC", 0x7B06 + 7, {0x04});
    Datei.SetzeWort("UserSoftwareUPC", 0x7B06 + 12, 0);
    TRecoKav r(Auslesedatei(), nullptr);
    AnsiString sFehler;
    ASSERT_TRUE(r.CreateAllRequiredDataManager({}, sFehler)) << AnsiToUtf8(sFehler);
    // Each object takes two handles (its record and its first continuation record): 1 to 65532.
    for (int i = 0; i < 65532 / 2; ++i)
        ASSERT_TRUE(r.Objekte()->CreateObjektDatensatz(0, 0, "", "", 0, 0, 0, -1, -1, 0, false,
                                                       NobexUlvoEts::T_DB_EnumMemoryData::emdEeprom, false))
            << i;
    TMemoryStream Out;
    EXPECT_FALSE(r.RecoDeviceImage(&Out, false, "", "Pertano 1", "1.0", {}, sFehler));
    EXPECT_EQ(AnsiToUtf8(sFehler), "Bei der Rekonstruktion der System-Parameter ist ein Fehler aufgetreten.\r\n");
    EXPECT_EQ(Out.Size(), 0);
}

// The image data is appended whole at the end of the blob stream, wherever either stream stands;
// a missing stream or no image data copies nothing.
TEST(RecoKavBildDaten, ImageDataIsAppendedWholeAtTheEndOfTheBlob)
{
    auto Text = [](TMemoryStream& m) {
        return std::string(static_cast<const char*>(m.Memory()), static_cast<std::size_t>(m.Size()));
    };
    TMemoryStream Out, Bild, Leer;
    Out.Write("DB", 2);
    Out.Seek(0, soFromBeginning);
    Bild.Write("Bild", 4);
    EXPECT_TRUE(TRecoKav::AddImageDataToBlobData(&Out, &Bild));
    EXPECT_EQ(Text(Out), "DBBild");
    EXPECT_EQ(Text(Bild), "Bild");

    EXPECT_FALSE(TRecoKav::AddImageDataToBlobData(&Out, &Leer));
    EXPECT_FALSE(TRecoKav::AddImageDataToBlobData(&Out, nullptr));
    EXPECT_FALSE(TRecoKav::AddImageDataToBlobData(nullptr, &Bild));
    EXPECT_EQ(Text(Out), "DBBild");
}

// The copy's name is the program's own (its program folder): a link there is replaced by the copy,
// and the file it named keeps its bytes.
TEST_F(RecoKavLauf, ALinkAtTheCopysNameIsReplaced)
{
    {
        std::ofstream(Pfad("ets2.db"), std::ios::binary) << "kostbar";
    }
    std::filesystem::create_symlink(Pfad("ets2.db"), Pfad("Kopie.txt"));
    TMemoryStream Out;
    AnsiString sFehler;
    ASSERT_TRUE(Lauf(Out, true, sFehler));
    EXPECT_FALSE(std::filesystem::is_symlink(Pfad("Kopie.txt")));
    EXPECT_EQ(Lesen(Pfad("Kopie.txt")),
              std::string(static_cast<const char*>(Out.Memory()), static_cast<std::size_t>(Out.Size())));
    EXPECT_EQ(Lesen(Pfad("ets2.db")), "kostbar");
}

// The default display password is the compiler's setting read as the compiler reads it: any integer
// gives its low 16 bits, only a setting that is none gives 7395; the text has at least four digits.
TEST(RecoKavStandardPasswort, TheSettingIsReadAsTheCompilerReadsIt)
{
    const std::pair<const char*, const char*> aFaelle[] = {
        {"1234", "1234"}, {"123", "0123"},   {"0123", "0123"}, {"12345", "12345"}, {"70000", "4464"},
        {"-1", "65535"},  {"+42", "0042"},   {"0", "0000"},    {"12x4", "7395"},   {"", "7395"},
        {"0x10", "7395"}, {" 123", "7395"},  {"-", "7395"},    {"4294967296", "7395"}};
    for (const auto& [sEinstellung, sPasswort] : aFaelle)
        EXPECT_EQ(TRecoKav::StandardPasswort(sEinstellung), sPasswort) << "'" << sEinstellung << "'";
}

} // namespace
