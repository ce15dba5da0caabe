// The device against the engineering-tool stand-in: a new device, loading and saving its blob, the
// extern mode, the physical address.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "KavConfigTestUmgebung.h"
#include "TDataBasis.h"
#include "NobexDialogs.h"
#include "Paths.h"
#include "TCursorHourGlass.h"
#include "TKavSystem.h"

namespace {

using namespace KavConfigTest;

std::string DatenOrdner() { return KAV_TEST_DATA_DIR; }

// Adds the steps the load tests share: build the reference text, store it as the device's blob,
// load it.
class TDeviceEts2Test : public TEts2Test
{
protected:
    // The golden blob with this run's program file in its SW-Name line.
    std::string Golden()
    {
        // The stored file carries a marker in place of the program name, because that name depends
        // on the test binary; a byte comparison after a save would otherwise differ from the first
        // section on.
        std::string s = Lies(std::filesystem::path(DatenOrdner()) / "Pertano.blob");
        const std::string sMarke = "@SW-NAME@";
        // The marker has to be in the file: if find returns npos, replace throws std::out_of_range
        // and the test ends there.
        s.replace(s.find(sMarke), sMarke.size(), Main.DM().GetExeFileName().str());
        return s;
    }
    // Stores the text byte for byte, CRLF included. A failed ASSERT leaves just this helper, not
    // the calling test, so the test would run on with the old blob.
    void LegeBlobAb(const std::string& s)
    {
        ASSERT_TRUE(pDb->WriteBlob(nDevice, std::vector<std::uint8_t>(s.begin(), s.end())));
    }
    // Loads without a progress record or step counter;
    // LoadShowsItsStepsAndDumpsOnlyIntoAnExistingFile passes real ones. The result is the success
    // of the whole load.
    bool Lade() { return pInstanz->GetDataFromServer(Main.GetHandle(), true, nullptr, nullptr, 0); }
};

TEST_F(TDeviceEts2Test, NewDeviceHasItsRootObjectsAndIsStored)
{
    ASSERT_TRUE(pInstanz->CreateNewDevice(Main.GetHandle()));
    // Flattens the store, a map per system of records by parent, into one record per type. Of
    // several records with the same type the last one visited stays.
    std::map<int, NobexBasic::TDatenStruktur> mapNachTyp;
    for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
        for (const auto& [nParent, d] : *pMap)
            mapNachTyp[d.Typ] = d;
    // A map's count is 0 or 1, so a sum of 3 proves that all three types are there. This has to
    // come before the operator[] look-ups below, which would insert an empty record for a missing
    // type.
    ASSERT_EQ(mapNachTyp.count(109) + mapNachTyp.count(6390) + mapNachTyp.count(204), 3u);
    const NobexBasic::TDatenStruktur& System = mapNachTyp[109];
    EXPECT_EQ(System.Param1, 1);
    // The device record is the root of its own system: its System field holds its own handle, and
    // the folder of type 6390 names that handle as its parent.
    EXPECT_EQ(System.System, System.Handle);
    EXPECT_EQ(mapNachTyp[6390].Param1, 40);
    EXPECT_EQ(mapNachTyp[6390].Parent, System.Handle);
    EXPECT_EQ(mapNachTyp[204].Param1, 50);
    EXPECT_EQ(mapNachTyp[204].Parent, 0);
    EXPECT_EQ(mapNachTyp.count(6391), 0u) << "no hardware-module folder without CreateHWOrdner";
    EXPECT_EQ(pInstanz->GetDevice()->GetTyp(), 109);

    ASSERT_TRUE(pInstanz->WriteBlob(0));
    const std::string sBlob = EtsBlob();
    // With start position 0, rfind can match at the very beginning only, so a result of 0 means
    // that the blob starts with this text. The record header must follow the BlobInfo section
    // directly.
    EXPECT_EQ(sBlob.rfind("<BlobInfo>\r\nfBlobDataExtern=0\r\nBlobFile=Pertano" + std::to_string(nDevice) +
                              ".blob\r\n</BlobInfo>\r\n#Handle,",
                          0),
              0u);
    EXPECT_NE(sBlob.find("Version=SX Version: 1. 6 Typ:ULVO/Pertano\r\n"), std::string::npos);
    EXPECT_NE(sBlob.find("<CharSet>\r\nSX Version: 1. 0 Typ:ULVO/Characterset_Pertano\r\n"), std::string::npos);
    // Setting KAV_BLOB_DUMP to a path writes the fresh blob there for inspection; without the
    // variable the test leaves no file of its own.
    if (const char* sDump = std::getenv("KAV_BLOB_DUMP"))
        Schreibe(sDump, sBlob);
}

TEST_F(TDeviceEts2Test, NewDeviceWithTheSettingHasTheHardwareFolder)
{
    // Has to be set before CreateNewDevice, which decides there whether the folder record is made.
    Main.DM().bCreateHWOrdner = true;
    ASSERT_TRUE(pInstanz->CreateNewDevice(Main.GetHandle()));
    // Stays 0 when no record of type 6391 exists, so a missing folder fails the comparison with 45
    // too.
    int nPos = 0;
    for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
        for (const auto& [nParent, d] : *pMap)
            if (d.Typ == 6391)
                nPos = d.Param1;
    EXPECT_EQ(nPos, 45);
}

TEST_F(TDeviceEts2Test, GoldenBlobLoadsAndSavesByteIdentical)
{
    const std::string sGolden = Golden();
    LegeBlobAb(sGolden);
    ASSERT_TRUE(Lade());
    EXPECT_EQ(pInstanz->GetImagesMap().size(), 2u);
    EXPECT_TRUE(Main.DM().bGlobalParam);
    EXPECT_EQ(Main.DM().sCreatedVersion, AnsiString("1.0.0.1"));
    EXPECT_EQ(pInstanz->GetZeichenMap().size(), 256u);
    // Counts how often the group address window was filled: once for a complete load, 0 when the
    // load ends earlier, as FailedReconciliationEndsTheLoad expects.
    EXPECT_EQ(Main.FormVerw.nInitGrpAdr, 1);
    ASSERT_TRUE(pInstanz->WriteBlob(0));
    // An empty result means equal texts; otherwise the failure message shows the first difference
    // instead of two whole blobs.
    EXPECT_EQ(ErsteAbweichung(EtsBlob(), sGolden), "");
}

// An empty blob stream (as a new device starts) after a load: nothing of the loaded device stays.
TEST_F(TDeviceEts2Test, EmptyBlobAfterALoadLeavesNothingBehind)
{
    LegeBlobAb(Golden());
    ASSERT_TRUE(Lade());
    // Shows first that the load did fill these, since the checks after the reset would otherwise
    // pass without anything having been cleared.
    ASSERT_TRUE(Main.DM().bGlobalParam);
    ASSERT_FALSE(pInstanz->GetImagesMap().empty());
    pInstanz->ClearDatenStream();
    ASSERT_TRUE(pInstanz->InitData());
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), 0);
    EXPECT_TRUE(pInstanz->GetPointerList().empty());
    EXPECT_TRUE(pInstanz->GetImagesMap().empty());
    EXPECT_FALSE(Main.DM().bGlobalParam);
    EXPECT_EQ(pInstanz->GetDevice(), nullptr);
    EXPECT_EQ(pInstanz->GetCompilerDatenStream()->Size(), 0);
}

TEST_F(TDeviceEts2Test, ExternModeStoresOnlyTheBlobInfoInTheTool)
{
    const std::string sGolden = Golden();
    const std::string sInfo = "<BlobInfo>\r\nfBlobDataExtern=1\r\nBlobFile=Pertano1.blob\r\n</BlobInfo>\r\n";
    // 13 is the length of the closing tag with its line end, 11 + 2 characters, so the rest starts
    // with the first byte after the BlobInfo section. That rest is what the external file holds.
    const std::string sRest = sGolden.substr(sGolden.find("</BlobInfo>\r\n") + 13);
    LegeBlobAb(sInfo);
    // The tool already points to the external file, but it does not exist yet: the load names the
    // full path in its box and fails.
    Dialogs->Expect(IDOK, "Fehler", "Abbruch: Projektdaten nicht gefunden.\n\n" + Main.DM().GetBlobFolder().str() +
                                        "Pertano1.blob");
    EXPECT_FALSE(Lade());

    Schreibe(Ordner.Pfad() / "Blob" / "Pertano1.blob", sRest);
    // A fresh instance keeps the failed load from influencing the second one.
    NeueInstanz();
    ASSERT_TRUE(Lade());
    // Empties the tool's blob after the load, so the BlobInfo found below can have come from the
    // save alone.
    pDb->WriteBlob(nDevice, {});
    ASSERT_TRUE(pInstanz->WriteBlob(0));
    EXPECT_EQ(EtsBlob(), sInfo);
    EXPECT_EQ(ErsteAbweichung(Lies(Ordner.Pfad() / "Blob" / "Pertano1.blob"), sRest), "");
}

// The blob file and the save dump are names of the program's own: a link at either is read through
// and then replaced by the written file; the file it named keeps its bytes.
TEST_F(TDeviceEts2Test, ALinkAtTheBlobFileOrTheSaveDumpIsReplaced)
{
    const std::string sGolden = Golden();
    const std::string sInfo = "<BlobInfo>\r\nfBlobDataExtern=1\r\nBlobFile=Pertano1.blob\r\n</BlobInfo>\r\n";
    const std::string sRest = sGolden.substr(sGolden.find("</BlobInfo>\r\n") + 13);
    const auto Blob = Ordner.Pfad() / "Blob" / "Pertano1.blob";
    const auto Ziel = Ordner.Pfad() / "ets2.db";
    const auto Dump = Ordner.Pfad() / "dump.txt";
    // The common target of both links holds valid data, because the load has to succeed by reading
    // through the link.
    Schreibe(Ziel, sRest);
    std::filesystem::create_directories(Blob.parent_path());
    std::filesystem::create_symlink(Ziel, Blob);
    std::filesystem::create_symlink(Ziel, Dump);
    // Switches on the save dump and points it at the second link, so a single save writes to both
    // names.
    Schreibe(Ordner.Pfad() / "KavConfig.ini", "[Debug]\r\nWriteSaveBlob=true\r\nSaveBlob=" + Dump.string() + "\r\n");
    LegeBlobAb(sInfo);
    ASSERT_TRUE(Lade());
    // The next save writes other bytes than the file holds.
    Schreibe(Ziel, "kostbar");
    ASSERT_TRUE(pInstanz->WriteBlob(0));
    EXPECT_EQ(Lies(Ziel), "kostbar");
    for (const auto& p : {Blob, Dump})
    {
        EXPECT_FALSE(std::filesystem::is_symlink(p)) << p;
        EXPECT_EQ(ErsteAbweichung(Lies(p), sRest), "") << p;
    }
}

// Mended: the literal save handed BlobInfo to the tool before the blob file was written and told
// the caller nothing; a failed write left the tool pointing at a stale file.
TEST_F(TDeviceEts2Test, FailedBlobFileWriteIsReportedAndLeavesTheToolAlone)
{
    const std::string sInfo = "<BlobInfo>\r\nfBlobDataExtern=1\r\nBlobFile=Pertano1.blob\r\n</BlobInfo>\r\n";
    const std::string sGolden = Golden();
    Schreibe(Ordner.Pfad() / "Blob" / "Pertano1.blob", sGolden.substr(sGolden.find("</BlobInfo>\r\n") + 13));
    LegeBlobAb(sInfo);
    ASSERT_TRUE(Lade());
    // Emptied so that any write to the tool during the failing save would show in the last check.
    pDb->WriteBlob(nDevice, {});
    // The blob file's place is taken by a folder: the write fails twice (first box: retry).
    std::filesystem::remove(Ordner.Pfad() / "Blob" / "Pertano1.blob");
    // The entry x makes the folder non-empty, so even a plain remove, which does take empty
    // folders, could not clear the name for the new file.
    std::filesystem::create_directories(Ordner.Pfad() / "Blob" / "Pertano1.blob" / "x");
    Dialogs->Expect(IDOK, "Fehler", "Beim Schreiben der Projektdaten ist ein Fehler aufgetreten.");
    Dialogs->Expect(IDOK, "Fehler", "Beim Schreiben der Projektdaten ist ein Fehler aufgetreten.");
    EXPECT_FALSE(pInstanz->WriteBlob(0));
    EXPECT_EQ(EtsBlob(), "") << "the tool's blob is not touched";
}

// No blob is stored here. GetDataFromServer treats that as a failed read and says so, while
// InitData on a cleared stream succeeds in EmptyBlobAfterALoadLeavesNothingBehind.
TEST_F(TDeviceEts2Test, EmptyBlobFailsTheLoad)
{
    Dialogs->Expect(IDOK, "Pertano", "Projektierungsdaten konnten nicht gelesen werden.");
    EXPECT_FALSE(Lade());
}

// Both sections are properly closed, but the Version section has no Version line. No box is
// announced: the caller learns of the failure from the result.
TEST_F(TDeviceEts2Test, BlobWithoutDataVersionFailsSilently)
{
    LegeBlobAb("<BlobInfo>\r\nfBlobDataExtern=0\r\n</BlobInfo>\r\n<Version>\r\nSW-Name=x\r\n</Version>\r\n");
    EXPECT_FALSE(Lade());
}

// Mended: unreadable record text ended the program with exit code 1.
TEST_F(TDeviceEts2Test, UnreadableRecordTextFailsTheLoadAndTheProgramGoesOn)
{
    std::string s = Golden();
    // 6 is the length of the opening tag with its line end, so the bad line becomes the first
    // record, ahead of the good ones.
    s.insert(s.find("<DB>\r\n") + 6, "kein,Datensatz\r\n");
    LegeBlobAb(s);
    Dialogs->Expect(IDOK, "Fehler [TDeviceInstanzKav::CopyDBDatenToStruktur]", "Fehler beim Lesen der Datei:0\n");
    EXPECT_FALSE(Lade());
    // A failed load must leave the stored blob as it was, unreadable line included.
    EXPECT_EQ(EtsBlob(), s);
}

// A data version that neither the check nor a conversion accepts: the check's own box, then the
// conflict box, and the load fails.
TEST_F(TDeviceEts2Test, VersionConflictIsShownAndFailsTheLoad)
{
    std::string s = Golden();
    const std::string sAlt = "Version=SX Version: 1. 6 Typ:ULVO/Pertano";
    // Raises just the main number from 1 to 2 and keeps the minor 6, so the main number is what
    // the check must reject.
    s.replace(s.find(sAlt), sAlt.size(), "Version=SX Version: 2. 6 Typ:ULVO/Pertano");
    LegeBlobAb(s);
    Dialogs->Expect(IDOK, "Versions-", "Falsche Hauptversionsnummer: 2.6");
    Dialogs->Expect(IDOK, "Fehler",
                    Ansi("Versionskonflikt!\nDie installierte Software kann die Daten nicht lesen.\nBitte installieren "
                         "Sie die benötigte Version.\n\nErwartet: SX Version: 1. 6 Typ:ULVO/Pertano\nVorhanden: SX "
                         "Version: 2. 6 Typ:ULVO/Pertano\n\nBitte installieren Sie eine neue Software."));
    EXPECT_FALSE(Lade());
    const auto lstGezeigt = Dialogs->Shown();
    // Guards the index below: with fewer than two boxes, size() - 2 would wrap around, as the type
    // is unsigned.
    ASSERT_GE(lstGezeigt.size(), 2u);
    const TUserDialogRequest& Pruefung = lstGezeigt[lstGezeigt.size() - 2];
    EXPECT_EQ(Pruefung.sCaption, Ansi("Versions-Überprüfung"));
    EXPECT_EQ(Pruefung.sText, AnsiString("Falsche Hauptversionsnummer: 2.6\nErwartete Version:SX Version: 1. 6 Typ:ULVO/Pertano"));
    EXPECT_EQ(Pruefung.nFlags, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(lstGezeigt.back().sCaption, AnsiString("Fehler"));
    EXPECT_EQ(lstGezeigt.back().nFlags, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(pInstanz->GetDevice(), nullptr);
}

// The data reconciliation fails after the records were read: its box, and the load fails before the
// project windows are filled.
TEST_F(TDeviceEts2Test, FailedReconciliationEndsTheLoad)
{
    // Replaces the reconciliation alone and inherits the constructors, so the rest of the load
    // runs the real code up to that step.
    struct TOhneAbgleich : KavConfig::TDeviceInstanzKav
    {
        using TDeviceInstanzKav::TDeviceInstanzKav;
        bool DatenAbgleich(bool, bool) override { return false; }
    };
    LegeBlobAb(Golden());
    ASSERT_NE(NeueInstanz<TOhneAbgleich>(), nullptr);
    Dialogs->Expect(IDOK, "Fehler",
                    Ansi("Die Daten konnten nicht vollständig abgeglichen werden.\nBitte überprüfen Sie die "
                         "Projektierung."));
    EXPECT_FALSE(Lade());
    EXPECT_EQ(Dialogs->Shown().back().nFlags, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(Main.FormVerw.nInitGrpAdr, 0);
}

// Data of minor version 4: the first controller record's operating mode after reset 0 becomes 1,
// with the information box that names the device's address; a later record stays.
TEST_F(TDeviceEts2Test, ControllerModeAfterResetOfMinor4IsConvertedWithItsBox)
{
    TMemoryStream Leer;
    NobexBasic::TDatenManager<NobexBasic::TDatenStruktur> Tabelle(&Leer);
    NobexBasic::TDatenStruktur d;
    d.Typ = 6344;
    d.Param3 = 0;
    Tabelle.AddDatensatz(&d);
    // Adds the same values a second time, so position alone tells the two apart: Param3 goes from
    // {0, 0} to {1, 0}.
    Tabelle.AddDatensatz(&d);
    Dialogs->Expect(IDOK, "Pertano [01.01.005]",
                    Ansi("In der aktuellen Softwareversion sind die Parameter der Displaybeleuchtung geändert "
                         "worden.\nIhre Projektierung wurde entsprechend angepaßt."));
    ASSERT_TRUE(pInstanz->VersionConvertDBData(&Tabelle, 1, 4));
    const TUserDialogRequest Box = Dialogs->Shown().back();
    EXPECT_EQ(Box.eKind, TUserDialogKind::DetailBox);
    EXPECT_EQ(Box.sDetail, AnsiString("Der Parameter 'Betriebsmodus nach Reset' wurde angepasst."));
    EXPECT_EQ(Box.nFlags, static_cast<UINT>(MB_ICONINFORMATION));
    std::vector<int> lstParam3;
    for (const auto& [k, r] : Tabelle.GetDaten())
        lstParam3.push_back(r.Param3);
    EXPECT_EQ(lstParam3, (std::vector<int>{1, 0}));
    EXPECT_FALSE(pInstanz->bKonvWriteAll) << "minor 4 sets no mark";
}

// Mended: a blob cut short inside a section loaded without a word and was written back without the
// rest of its records.
struct TGekuerzt
{
    // Becomes part of the test's name, so it may hold letters and digits only.
    const char* pszName;
    const char* pszSchnitt;   // the blob ends before this text
    const char* pszSektion;   // the section named in the report
};

// Found by GoogleTest through argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const TGekuerzt& f, std::ostream* os) { *os << f.pszName << " (ends before \"" << f.pszSchnitt << "\")"; }

class TGekuerzterBlobTest : public TDeviceEts2Test, public ::testing::WithParamInterface<TGekuerzt>
{
};

TEST_P(TGekuerzterBlobTest, IsRefusedAndTheStoredBlobStaysAsItWas)
{
    const std::string sGolden = Golden();
    // Keeps everything before the cut text. Were that text absent, find would give npos and substr
    // the whole blob, which loads, and the test would fail.
    const std::string sGekuerzt = sGolden.substr(0, sGolden.find(GetParam().pszSchnitt));
    LegeBlobAb(sGekuerzt);
    Dialogs->Expect(IDOK, "Pertano", "Projektierungsdaten konnten nicht gelesen werden.");
    EXPECT_FALSE(Lade());
    // The detail names the section left open, for example "<DB> ohne </DB>".
    EXPECT_EQ(Dialogs->Shown().back().sDetail,
              "Error Read Blob\n<" + AnsiString(GetParam().pszSektion) + "> ohne </" + GetParam().pszSektion + ">");
    EXPECT_EQ(EtsBlob(), sGekuerzt);
}

// The cuts fall inside the last record line, after complete records but before the closing tag,
// within the character set, and before the end of BlobInfo. The second matters most: every record
// line left is readable, and just the missing tag shows the loss.
INSTANTIATE_TEST_SUITE_P(
    Blob, TGekuerzterBlobTest,
    ::testing::Values(TGekuerzt{"InDenDatensaetzen", "Ende\r\n</DB>", "DB"},
                      TGekuerzt{"VorDemEndeDerDatensaetze", "</DB>", "DB"},
                      TGekuerzt{"ImZeichensatz", "S123000000", "CharSet"},
                      TGekuerzt{"InDerBlobInfo", "</BlobInfo>", "BlobInfo"}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TDeviceEts2Test, TruncatedBlobOffersTheAutoSaveCopyInItsPlace)
{
    const std::string sGolden = Golden();
    const std::string sGekuerzt = sGolden.substr(0, sGolden.find("</DB>"));
    LegeBlobAb(sGekuerzt);
    const std::string sKopie = NativePath(pInstanz->GetAutoSaveFileName()).str();
    // The copy is the golden text without its BlobInfo section. That section survives in the
    // shortened blob, and the save at the end has to bring both together again.
    Schreibe(sKopie, sGolden.substr(sGolden.find("</BlobInfo>\r\n") + 13));

    Dialogs->Expect(IDOK, "Pertano", "Projektierungsdaten konnten nicht gelesen werden.");
    // Answering No gives up the load and leaves the shortened blob in place; Yes, further down,
    // loads the copy instead.
    Dialogs->Expect(IDNO, "Wiederherstellen", "Projektierungsdaten konnten nicht gelesen werden.\nSollen die Daten");
    EXPECT_FALSE(Lade());
    EXPECT_EQ(EtsBlob(), sGekuerzt);

    NeueInstanz();
    Dialogs->Expect(IDOK, "Pertano", "Projektierungsdaten konnten nicht gelesen werden.");
    Dialogs->Expect(IDYES, "Wiederherstellen", "Projektierungsdaten konnten nicht gelesen werden.");
    ASSERT_TRUE(Lade());
    EXPECT_EQ(pInstanz->GetImagesMap().size(), 2u);
    EXPECT_EQ(EtsBlob(), sGekuerzt) << "loading writes nothing";
    ASSERT_TRUE(pInstanz->WriteBlob(0));
    EXPECT_EQ(ErsteAbweichung(EtsBlob(), sGolden), "") << "the copy is stored whole";
}

// Mended: the load had a conversion of its own that dropped a picture of odd length and did not
// name a bad digit.
TEST_F(TDeviceEts2Test, PicturesOfTheBlobConvertAsTheImportDoes)
{
    std::string s = Golden();
    // 14 covers "Value=" and eight hex digits, the start of the picture's data. This picture gets
    // three digits, the next one an X where a digit belongs.
    s.replace(s.find("Value=0102ABFF"), 14, "Value=ABC");
    s.replace(s.find("Value=424D0010"), 14, "Value=424X");
    LegeBlobAb(s);
    Dialogs->Expect(IDOK, AnsiString(), "LowNibble nicht gefunden");
    Dialogs->Expect(IDOK, "Fehler", "Beim einlesen des Bildes ist ein Fehler aufgetreten.\nStart");
    ASSERT_TRUE(Lade());
    const auto& mapBilder = pInstanz->GetImagesMap();
    ASSERT_EQ(mapBilder.size(), 1u);
    // Checked before at(), which throws for a missing name. The picture with the bad digit is left
    // out, the one of odd length is kept.
    ASSERT_EQ(mapBilder.count(AnsiString("Logo")), 1u);
    TMemoryStream& Logo = *mapBilder.at(AnsiString("Logo"));
    // Of "ABC" the digits A and B make the byte 0xAB; the C has no partner and yields no byte.
    ASSERT_EQ(Logo.Size(), 1);
    EXPECT_EQ(static_cast<const std::uint8_t*>(static_cast<const TMemoryStream&>(Logo).Memory())[0], 0xAB);
}

TEST_F(TDeviceEts2Test, UnknownRecordTypesAreReportedOnceEachAndLoadOn)
{
    std::string s = Golden();
    const std::size_t nDb = s.find("<DB>\r\n") + 6;
    NobexBasic::TDatenStruktur d;
    d.Handle = 900;
    d.Name = "Fremd";
    d.Typ = 4242;
    // Formatted by the record itself, so the line has the field layout the loader expects and just
    // the type is foreign.
    std::string sZeilen = d.GetDatensatzString().str() + "\r\n";
    d.Handle = 901;
    d.Typ = 2;
    sZeilen += d.GetDatensatzString().str() + "\r\n"; // a side record: no object, no message
    s.insert(nDb, sZeilen);
    LegeBlobAb(s);
    Dialogs->Expect(IDOK, "TDeviceInstanzKav::InitDataMainStruktur", "Unbekannter Typ: 4242\nName: Fremd");
    ASSERT_TRUE(Lade());
    // The record was written with the default system 0, and parent -1 matches any parent. It
    // remains in the store although no object is made for it.
    EXPECT_NE(pInstanz->FindDatenSatz(0, -1, 900), nullptr) << "the record stays";
    EXPECT_EQ(pInstanz->FindHandle(900), nullptr);
}

TEST_F(TDeviceEts2Test, LoadShowsItsStepsAndDumpsOnlyIntoAnExistingFile)
{
    LegeBlobAb(Golden());
    const std::string sDump = (Ordner.Pfad() / "dump.txt").string();
    Schreibe(Ordner.Pfad() / "KavConfig.ini", "[Debug]\r\nWriteReadBlob=true\r\nReadBlob=" + sDump + "\r\n");
    RecDlgProgress Progress;
    Progress.nMaximum = 5;
    int nSchritt = 0;
    ASSERT_TRUE(_StartDlgProgress(Progress));
    ASSERT_TRUE(pInstanz->GetDataFromServer(Main.GetHandle(), false, &Progress, &nSchritt, 0));
    _StopDlgProgress();
    // The counter ends at the nMaximum of 5, one step for each of the five texts compared below.
    EXPECT_EQ(nSchritt, 5);
    std::vector<std::string> lstTexte;
    // Picks out the progress requests that set a text; other boxes and other progress states are
    // skipped.
    for (const auto& r : Dialogs->Shown())
        if (r.eKind == TUserDialogKind::Progress && r.Field(DlgProgressField::State) == AnsiString("set"))
            lstTexte.push_back(r.sText.str());
    EXPECT_EQ(lstTexte, (std::vector<std::string>{"Daten auslesen", "initialisiere Daten...", "Lade Gruppenadressen...",
                                                  "interner Datenabgleich...", "Initialisiere Fenster..."}));
    EXPECT_FALSE(std::filesystem::exists(sDump)) << "no dump into a file that does not exist";
    // An existing file is what permits the dump. Its old content must be gone afterwards, as the
    // comparison covers the whole file.
    Schreibe(sDump, "alt");
    NeueInstanz();
    ASSERT_TRUE(Lade());
    EXPECT_EQ(Lies(sDump), Golden());
}

// The inner object must restore what it found, the outer hourglass, and not the default cursor;
// the check between the two closing braces tells these apart.
TEST(TCursorHourGlassTest, NestedCursorsRestoreInReverseOrder)
{
    EXPECT_EQ(TCursorHourGlass::GetScreenCursor(), TCursorHourGlass::crDefault);
    {
        TCursorHourGlass Aussen;
        {
            TCursorHourGlass Innen;
            EXPECT_EQ(TCursorHourGlass::GetScreenCursor(), TCursorHourGlass::crHourGlass);
        }
        EXPECT_EQ(TCursorHourGlass::GetScreenCursor(), TCursorHourGlass::crHourGlass);
    }
    EXPECT_EQ(TCursorHourGlass::GetScreenCursor(), TCursorHourGlass::crDefault);
}

TEST_F(TDeviceEts2Test, PhysicalAddressOfTheDevice)
{
    EXPECT_EQ(pInstanz->GetPhysAdr(nDevice), AnsiString("01.01.005"));
    // Area, line and device are packed as 4, 4 and 8 bits: 1.1.5 gives 0x1000 + 0x0100 + 0x05 =
    // 0x1105.
    EXPECT_EQ(pInstanz->GetPhysAdrValue(nDevice), 0x1105);
    // An unknown device number is no error: the text comes back empty and the value 0.
    EXPECT_EQ(pInstanz->GetPhysAdr(9999), AnsiString());
    EXPECT_EQ(pInstanz->GetPhysAdrValue(9999), 0);
    const KavConfig::tagRecDeviceEtsInfo Info = pInstanz->GetDeviceEtsInfo();
    EXPECT_EQ(Info.sGeraeteName, AnsiString("Panel"));
    EXPECT_EQ(Info.sProjektName, AnsiString("Haus"));
    EXPECT_EQ(Info.wPhysAdr, 0x1105);
}

} // namespace
