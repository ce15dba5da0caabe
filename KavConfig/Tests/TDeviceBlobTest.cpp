// The blob's sections: scan, replace, the marker section and the BlobInfo section.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "KavConfigTestUmgebung.h"

namespace {

using namespace KavConfigTest;

// Writes CR and LF as visible \r and \n, so that a failed comparison shows which line end differs
// instead of breaking the test output into lines. Other characters pass unchanged; a backslash
// already in the text is not doubled.
std::string Sichtbar(const std::string& s)
{
    std::string r;
    for (char c : s)
        r += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return r;
}

// One row for ParseData. sInhalt is empty both for a section that is absent and for one that is
// found but empty, so bGefunden is what tells the two apart.
struct TParseFall
{
    const char* sName;
    std::string sBlob;
    const char* sSektion;
    bool bGefunden;
    std::string sInhalt;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row with it instead
// of a byte dump. It has to stay in the namespace of the struct to be found.
void PrintTo(const TParseFall& f, std::ostream* os) { *os << f.sName << ": \"" << Sichtbar(f.sBlob) << "\""; }

// TEST_P needs a fixture with WithParamInterface, while TInstanzTest itself is used for the plain
// TEST_F cases below; hence a class of its own for each kind of row.
class TParseDataTest : public TInstanzTest, public ::testing::WithParamInterface<TParseFall>
{
};

TEST_P(TParseDataTest, YieldsTheFirstSectionsContent)
{
    TMemoryStream Blob;
    TMemoryStream Ziel;
    Fuelle(Blob, GetParam().sBlob);
    // The target starts with text of its own. The comparison then shows that found content goes
    // behind it, and that a section which is not found leaves the target exactly as "vorher:".
    Fuelle(Ziel, "vorher:");
    EXPECT_EQ(pInstanz->ParseData(&Blob, &Ziel, GetParam().sSektion), GetParam().bGefunden);
    EXPECT_EQ(Sichtbar(Text(Ziel)), Sichtbar("vorher:" + GetParam().sInhalt)) << "appended, not replaced";
}

// The rows fix how the content is cut out. After the opening tag only a full CRLF is skipped, so
// "<DB>\nA\n</DB>" keeps its first LF, while the line end before the closing tag is dropped, even
// a lone LF. "Empty" has one CRLF for each tag and nothing left between them. A tag has to match
// up to its ">": "Image" must not find "<Image0>". A missing closing tag counts as not found.
INSTANTIATE_TEST_SUITE_P(
    Sektionen, TParseDataTest,
    ::testing::Values(TParseFall{"CrLf", "<DB>\r\nA\r\n</DB>\r\n", "DB", true, "A"},
                      TParseFall{"LoneLfStays", "<DB>\nA\n</DB>", "DB", true, "\nA"},
                      TParseFall{"Empty", "<DB>\r\n\r\n</DB>", "DB", true, ""},
                      TParseFall{"NoClosingTag", "<DB>\r\nA\r\n", "DB", false, ""},
                      TParseFall{"Missing", "<X>\r\n</X>", "DB", false, ""},
                      TParseFall{"FirstOfTwo", "<DB>\r\n1\r\n</DB>\r\n<DB>\r\n2\r\n</DB>\r\n", "DB", true, "1"},
                      TParseFall{"ImageNotInImage0", "<Image0>\r\nName=a\r\n</Image0>\r\n", "Image", false, ""},
                      TParseFall{"NoLineEndBeforeClosing", "<DB>\r\nA</DB>", "DB", true, "A"}),
    [](const auto& info) { return std::string(info.param.sName); });

// One row for ReplaceData. sErgebnis is the whole blob afterwards, not just the section; in the
// rows with bErsetzt false it equals sBlob, so a refused replace must not touch a byte.
struct TReplaceFall
{
    const char* sName;
    std::string sBlob;
    std::string sNeu;
    bool bErsetzt;
    std::string sErgebnis;
};

void PrintTo(const TReplaceFall& f, std::ostream* os) { *os << f.sName << ": \"" << Sichtbar(f.sBlob) << "\""; }

class TReplaceDataTest : public TInstanzTest, public ::testing::WithParamInterface<TReplaceFall>
{
};

// Mended: the literal replace resumed one byte after the end of the content, which dropped the CR
// of the line end and, without a line end, the "<" of the closing tag.
TEST_P(TReplaceDataTest, ReplacesTheContentAndKeepsWhatFollows)
{
    TMemoryStream Blob;
    TMemoryStream Neu;
    Fuelle(Blob, GetParam().sBlob);
    Fuelle(Neu, GetParam().sNeu);
    EXPECT_EQ(pInstanz->ReplaceData(&Blob, &Neu, "DB"), GetParam().bErsetzt);
    // Comparing the whole blob also covers the tags and the bytes behind the section, such as the
    // "x" after "</DB>" in the row "NoLineEnd".
    EXPECT_EQ(Sichtbar(Text(Blob)), Sichtbar(GetParam().sErgebnis));
}

// Just the bytes between the line end of the opening tag and that of the closing tag are
// exchanged. In "CrLf" the "old" goes and its CRLF stays, so the new text "new\r\n" is followed by
// a second CRLF. An empty section is refused with false, although ParseData reports the same blob
// as found: there is no content to exchange.
INSTANTIATE_TEST_SUITE_P(
    Sektionen, TReplaceDataTest,
    ::testing::Values(TReplaceFall{"CrLf", "<DB>\r\nold\r\n</DB>\r\n", "new\r\n", true, "<DB>\r\nnew\r\n\r\n</DB>\r\n"},
                      TReplaceFall{"NoLineEnd", "<DB>\r\nold</DB>x", "new", true, "<DB>\r\nnew</DB>x"},
                      TReplaceFall{"EmptySection", "<DB>\r\n\r\n</DB>", "new", false, "<DB>\r\n\r\n</DB>"},
                      TReplaceFall{"Missing", "<X>\r\nold\r\n</X>", "new", false, "<X>\r\nold\r\n</X>"}),
    [](const auto& info) { return std::string(info.param.sName); });

// Checks that ReplaceData and ParseData agree on where the content ends. The replace leaves
// "new\r\n" plus the section's own CRLF; ParseData strips one CRLF, so the line end that belongs
// to the new content comes back.
TEST_F(TInstanzTest, ReplacedSectionReadsBackAsItsContent)
{
    TMemoryStream Blob;
    TMemoryStream Neu;
    TMemoryStream Zurueck;
    Fuelle(Blob, "<DB>\r\nold\r\n</DB>\r\n");
    Fuelle(Neu, "new\r\n");
    // A failed replace would leave "old" in the blob and make the read below meaningless, so the
    // test stops here.
    ASSERT_TRUE(pInstanz->ReplaceData(&Blob, &Neu, "DB"));
    ASSERT_TRUE(pInstanz->ParseData(&Blob, &Zurueck, "DB"));
    EXPECT_EQ(Text(Zurueck), "new\r\n");
    // An empty section name and a null blob are answered with false. The blob here still holds a
    // valid DB section, so it is the name alone that causes the refusal.
    EXPECT_FALSE(pInstanz->ReplaceData(&Blob, &Neu, ""));
    EXPECT_FALSE(pInstanz->ReplaceData(nullptr, &Neu, "DB"));
}

// Mended: the literal append started on the last byte and overwrote the blob's final LF.
TEST_F(TInstanzTest, GlobalParamMarkerIsAppendedOnce)
{
    TMemoryStream Blob;
    Fuelle(Blob, "<CharSet>\r\nx\r\n</CharSet>\r\n");
    EXPECT_TRUE(pInstanz->AddGlobalParamTagToBlob(&Blob));
    // The marker brings a CRLF of its own in front. The blob already ends with one, so an empty
    // line stands between "</CharSet>" and "<GlobalParam>".
    EXPECT_EQ(Sichtbar(Text(Blob)),
              Sichtbar("<CharSet>\r\nx\r\n</CharSet>\r\n\r\n<GlobalParam>\r\n</GlobalParam>\r\n"));
    const std::string sEinmal = Text(Blob);
    // The second call finds the marker and leaves the blob as it is, yet it answers true as well:
    // the result says that the marker is there, not that it was written by this call.
    EXPECT_TRUE(pInstanz->AddGlobalParamTagToBlob(&Blob));
    EXPECT_EQ(Text(Blob), sEinmal);
    EXPECT_FALSE(pInstanz->AddGlobalParamTagToBlob(nullptr));
}

// Loads two BlobInfo sections into the same instance one after the other. The second has neither a
// valid mode nor a file name, so the checks show that values from the first load do not survive
// it.
TEST_F(TInstanzTest, BlobInfoSetsTheModeAndTheFileName)
{
    TMemoryStream Blob;
    Fuelle(Blob, "<BlobInfo>\r\nfBlobDataExtern=1\r\nBlobFile=Pertano9.blob\r\n</BlobInfo>\r\n");
    // The load sets the mode in the shared data module and the file name in the instance, which is
    // why the two are checked in different places.
    pInstanz->LoadBlobInfo(&Blob);
    EXPECT_TRUE(Main.DM().bBlobExtern);
    EXPECT_EQ(pInstanz->GetBlobFileName(true), AnsiString("Pertano9.blob"));

    Fuelle(Blob, "<BlobInfo>\r\nfBlobDataExtern=x\r\n</BlobInfo>\r\n");
    pInstanz->LoadBlobInfo(&Blob);
    EXPECT_FALSE(Main.DM().bBlobExtern) << "not a number: normal mode";
    EXPECT_EQ(pInstanz->GetBlobFileName(true), AnsiString("Pertano4711.blob")) << "a new name on first use";

    // The text is built from the state the second load left: the mode is written as 0, although
    // the section read before held "x", and BlobFile is the name made in the line above.
    AnsiString sInfo;
    pInstanz->GetBlobInfoString(sInfo);
    EXPECT_EQ(sInfo, AnsiString("<BlobInfo>\r\nfBlobDataExtern=0\r\nBlobFile=Pertano4711.blob\r\n</BlobInfo>\r\n"));
}

// Mended: the literal load joined BlobFile and CompilerFile to their folders as they stood, so a
// name with a folder part led the extern blob out of the Blob folder.
TEST_F(TInstanzTest, FileNamesFromTheBlobMustBeBareNames)
{
    // One blob carries both sections, but each load reads its own: LoadBlobInfo opens the box for
    // BlobFile, LoadHeaderData the one for CompilerFile. The expected boxes are therefore
    // registered one at a time, each before the load that opens it.
    TMemoryStream Blob;
    Fuelle(Blob, "<BlobInfo>\r\nfBlobDataExtern=1\r\nBlobFile=..\\..\\etc\\x.blob\r\n</BlobInfo>\r\n"
                 "<Header>\r\nCompilerFile=/tmp/boese.cmp\r\n</Header>\r\n");
    Dialogs->Expect(IDOK, "Fehler", "\"..\\..\\etc\\x.blob\" ist kein einfacher Dateiname.\nEs wird \"Pertano4711.blob\"");
    pInstanz->LoadBlobInfo(&Blob);
    EXPECT_EQ(pInstanz->GetBlobFileName(true), AnsiString("Pertano4711.blob"));
    Dialogs->Expect(IDOK, "Fehler", "\"/tmp/boese.cmp\" ist kein einfacher Dateiname.\nEs wird \"Pertano4711.cmp\"");
    pInstanz->LoadHeaderData(&Blob);
    // With false the name comes with the compiler folder in front, with true it comes bare. The
    // folder text is joined without a separator, so it has to end with one.
    EXPECT_EQ(pInstanz->GetCompilerFileName(false), Main.DM().GetCompilerFolder() + "Pertano4711.cmp");
}

TEST_F(TInstanzTest, CompilerFileNameSkipsNamesInUse)
{
    // The first instance takes the plain name while no such file exists and keeps it from then on.
    EXPECT_EQ(pInstanz->GetCompilerFileName(true), AnsiString("Pertano4711.cmp"));
    // A second instance for the same device starts from the same base name and has to give way to
    // the files written below.
    auto pZweite = std::make_unique<KavConfig::TDeviceInstanzKav>(&Main, Geraet(nDevice), &Main.FormVerw);
    // With Pertano4711.cmp and Pertano4711_1.cmp on disk, the search for the second instance goes
    // on to the suffix _2.
    Schreibe(Ordner.Pfad() / "Compiler" / "Pertano4711.cmp", "x");
    Schreibe(Ordner.Pfad() / "Compiler" / "Pertano4711_1.cmp", "x");
    EXPECT_EQ(pZweite->GetCompilerFileName(true), AnsiString("Pertano4711_2.cmp"));
    // The file Pertano4711.cmp exists by now, but the search for a free name does not run again
    // for an instance that already has one.
    EXPECT_EQ(pInstanz->GetCompilerFileName(true), AnsiString("Pertano4711.cmp")) << "a stored name stays";
    // The folder is removed to show a side effect: asking for the blob name with false creates the
    // folder again. The returned name does not matter here.
    std::filesystem::remove_all(Ordner.Pfad() / "Blob");
    pZweite->GetBlobFileName(false);
    EXPECT_TRUE(std::filesystem::is_directory(Ordner.Pfad() / "Blob")) << "the blob folder is made again";
}

// --- Character set ------------------------------------------------------------------------------

// Stands for a character-set text as the editor writes it.
constexpr const char* ncGueltig = "(gueltig)";

struct TZeichensatzFall
{
    const char* sName;
    const char* sSektion;      // the CharSet section's content; null: no section
    bool bStandardDatei;       // the default character-set file exists
    bool bPruefBox;            // the reader's box and the check's (device name, warning) for a rejected section
    bool bLadeBox;             // the box naming the default file
    const char* sStrom;        // the character-set stream afterwards; null: the default file
    bool bZeichenGelesen;      // the character map was filled
};

void PrintTo(const TZeichensatzFall& f, std::ostream* os) { *os << f.sName; }

// Each row runs LoadCharSetData once with a combination of section and default file, and checks
// the stream, the character map and the boxes together.
class TZeichensatzLadenTest : public TInstanzTest, public ::testing::WithParamInterface<TZeichensatzFall>
{
};

// Only the check of the section fills the character map; the default file only fills the stream.
TEST_P(TZeichensatzLadenTest, SectionOrDefaultFile)
{
    const TZeichensatzFall& f = GetParam();
    const std::string sStandard = Zeichensatz();
    // Compares the pointer, not the text: rows that use ncGueltig itself get the real character
    // set, which is built at run time and cannot stand in the table. Null must not reach this
    // lambda; both uses test for it first.
    const auto Wert = [&](const char* p) { return p == ncGueltig ? sStandard : std::string(p); };
    if (!f.bStandardDatei)
        std::filesystem::remove(Ordner.Pfad() / "CharSetPertano.nft");
    // The blob has a DB section in each row, so a row without CharSet tests a missing section and
    // not an empty blob.
    std::string sBlob = "<DB>\r\n</DB>\r\n";
    if (f.sSektion != nullptr)
        sBlob += "<CharSet>\r\n" + Wert(f.sSektion) + "\r\n</CharSet>\r\n";
    if (f.bPruefBox)
    {
        // The font reader's own box comes first.
        Dialogs->Expect(IDOK, "Versions-", "Unbekannte Version");
        Dialogs->Expect(IDOK, "Panel", "Der Zeichensatz konnte nicht geladen werden.");
    }
    // This box comes last, because the default file is tried only after the section was missing or
    // rejected.
    if (f.bLadeBox)
        Dialogs->Expect(IDOK, "Zeichensatz laden", "Der Zeichensatz konnte nicht geladen werden.");
    // The entry 999 is a probe. A load that fills the map replaces it, so its count drops to 0; a
    // load that leaves the map alone keeps the count at 1.
    pInstanz->GetZeichenMap() = {{999, {1}}};
    TMemoryStream Blob;
    TMemoryStream Strom;
    Fuelle(Blob, sBlob);
    // Old text in the stream shows that it is replaced and not appended to, also where the
    // expected result is empty, as in "FehltOhneStandard".
    Fuelle(Strom, "alt");
    pInstanz->LoadCharSetData(&Blob, &Strom);

    EXPECT_EQ(ErsteAbweichung(Text(Strom), f.sStrom != nullptr ? Wert(f.sStrom) : sStandard), "");
    EXPECT_EQ(pInstanz->GetZeichenMap().count(999), f.bZeichenGelesen ? 0u : 1u);
    const auto lstBoxen = Dialogs->Shown();
    // Stops the test on a wrong number, because the checks below read index 1 and the last
    // element. For "AbgelehntOhneStandard" the sum is 2 + 1 = 3, so back() is the third box.
    ASSERT_EQ(lstBoxen.size(), (f.bPruefBox ? 2u : 0u) + (f.bLadeBox ? 1u : 0u));
    if (f.bPruefBox)
    {
        EXPECT_EQ(lstBoxen[1].sDetail, Ansi("Importieren Sie im Zeichensatzeditor einen gültigen Zeichensatz."));
        EXPECT_EQ(lstBoxen[1].nFlags, static_cast<UINT>(MB_ICONWARNING));
    }
    if (f.bLadeBox)
    {
        EXPECT_EQ(lstBoxen.back().sText,
                  Ansi("Pertano:\n\nDer Zeichensatz konnte nicht geladen werden.\n\nImportieren Sie im "
                       "Zeichensatzeditor einen gültigen Zeichensatz."));
        EXPECT_EQ(lstBoxen.back().sDetail,
                  "Fehler beim Lesen der Datei:\n" + Main.DM().GetDefaultCharSetFile());
        EXPECT_EQ(lstBoxen.back().nFlags, static_cast<UINT>(MB_ICONERROR));
    }
}

// "Gueltig" runs without the default file to show that a valid section does not need it. A
// rejected section gives way to the default file; if that is missing too, the rejected text stays
// in the stream and the box for the file is added. With neither section nor file the stream ends
// empty.
INSTANTIATE_TEST_SUITE_P(
    Zeichensatz, TZeichensatzLadenTest,
    ::testing::Values(
        TZeichensatzFall{"Gueltig", ncGueltig, false, false, false, ncGueltig, true},
        TZeichensatzFall{"AbgelehntMitStandard", "kein Zeichensatz", true, true, false, nullptr, false},
        TZeichensatzFall{"AbgelehntOhneStandard", "kein Zeichensatz", false, true, true, "kein Zeichensatz", false},
        TZeichensatzFall{"FehltMitStandard", nullptr, true, false, false, nullptr, false},
        TZeichensatzFall{"FehltOhneStandard", nullptr, false, false, true, "", false}),
    [](const auto& info) { return std::string(info.param.sName); });

// --- Versions -------------------------------------------------------------------------------------

struct TVersionFall
{
    const char* sName;
    std::string sVersion;
    bool bAngenommen;
    const char* sMeldung;   // part of the message, null: none
    // True when all four conversion flags are set after the check. False does not tell whether
    // some of them are set.
    bool bAlleMarken;
};

void PrintTo(const TVersionFall& f, std::ostream* os) { *os << f.sName << ": \"" << f.sVersion << "\""; }

class TVersionTest : public TInstanzTest, public ::testing::WithParamInterface<TVersionFall>
{
};

// Runs VersionCheck on one version text and compares its verdict, its message and the conversion
// flags it leaves in the instance.
TEST_P(TVersionTest, ChecksAndConverts)
{
    if (GetParam().sMeldung)
        Dialogs->Expect(IDOK, "Versions-", GetParam().sMeldung);
    // The table has no records, so the outcome depends on the version text alone and not on data
    // that would be converted.
    TMemoryStream Leer;
    NobexBasic::TDatenManager<NobexBasic::TDatenStruktur> Tabelle(&Leer);
    EXPECT_EQ(pInstanz->VersionCheck(&Tabelle, GetParam().sVersion, true), GetParam().bAngenommen);
    const bool bMarken = pInstanz->bKonvWriteAll && pInstanz->bKonvHardwareOrdner && pInstanz->bKonvResetUpdateFlags &&
                         pInstanz->bKonvCheckDatenstruktur;
    EXPECT_EQ(bMarken, GetParam().bAlleMarken);
}

// The accepted version is 1.6. An older minor such as 0 is accepted and sets the conversion flags,
// a newer one such as 7 is refused, and so is another major. The text pads the minor as "1. 6",
// the messages print it as 1.6. "0" and an empty text both count as no version information. The
// type word of 3000 characters must end in the ordinary message for an unknown type.
INSTANTIATE_TEST_SUITE_P(
    Versionen, TVersionTest,
    ::testing::Values(
        TVersionFall{"Aktuell", "SX Version: 1. 6 Typ:ULVO/Pertano", true, nullptr, false},
        TVersionFall{"Minor0", "SX Version: 1. 0 Typ:ULVO/Pertano", true, nullptr, true},
        TVersionFall{"Minor7", "SX Version: 1. 7 Typ:ULVO/Pertano", false,
                     "Falsche Nebenversionsnummer: 1.7\nErwartete Version:\nSX Version: 1. 6 Typ:ULVO/Pertano", false},
        TVersionFall{"Major2", "SX Version: 2. 6 Typ:ULVO/Pertano", false,
                     "Falsche Hauptversionsnummer: 2.6\nErwartete Version:SX Version: 1. 6", false},
        TVersionFall{"AndererTyp", "SX Version: 1. 6 Typ:ULVO/Fremd", false, "Unbekannter Versionstyp.", false},
        TVersionFall{"Null", "0", false, "Versionsinformation nicht gefunden.", false},
        TVersionFall{"Leer", "", false, "Versionsinformation nicht gefunden.", false},
        TVersionFall{"Unlesbar", "Version 1.6", false, "Unbekannte Version\nVersion 1.6\nErwartete Version:\n", false},
        TVersionFall{"LangesTypwort", "SX Version: 1. 6 Typ:" + std::string(3000, 'U'), false,
                     "Unbekannter Versionstyp.", false}),
    [](const auto& info) { return std::string(info.param.sName); });

TEST_F(TInstanzTest, VersionTextIsTheClipboardName)
{
    // The text is handed back twice, as the result and through the reference, and it is the same
    // text that the row "Aktuell" above passes as the current version.
    AnsiString s;
    EXPECT_EQ(pInstanz->GetVersion(s), AnsiString("SX Version: 1. 6 Typ:ULVO/Pertano"));
    EXPECT_EQ(s, AnsiString("SX Version: 1. 6 Typ:ULVO/Pertano"));
}

TEST_F(TInstanzTest, ConversionOfMinor3And5ChangesTheFirstRecordOfItsType)
{
    TMemoryStream Leer;
    NobexBasic::TDatenManager<NobexBasic::TDatenStruktur> Tabelle(&Leer);
    // The same record is refilled for each add, so Param8 = 3 also goes into the records 6354 and
    // 6344. The checks below look at just the one field that counts for each type.
    NobexBasic::TDatenStruktur d;
    d.Typ = 6332;
    d.Param8 = 3;
    Tabelle.AddDatensatz(&d);
    d.Typ = 6354;
    d.Param3 = 3;
    Tabelle.AddDatensatz(&d);
    d.Typ = 6344;
    d.Param3 = 1; // already 1: no message
    Tabelle.AddDatensatz(&d);
    ASSERT_TRUE(pInstanz->VersionConvertDBData(&Tabelle, 1, 3));
    // Indexing by type works because the table holds one record of each type; a second one would
    // overwrite the first here.
    std::map<int, NobexBasic::TDatenStruktur> mapNachTyp;
    for (const auto& [k, r] : Tabelle.GetDaten())
        mapNachTyp[r.Typ] = r;
    EXPECT_EQ(mapNachTyp[6332].Param8, 1);
    EXPECT_EQ(mapNachTyp[6354].Param3, 0);
    EXPECT_EQ(mapNachTyp[6344].Param3, 1);
    // Conversion from 1.3 changes single fields and does not ask for everything to be written,
    // unlike the row "Minor0" above, which sets this flag.
    EXPECT_FALSE(pInstanz->bKonvWriteAll);
}

TEST_F(TInstanzTest, LoadedRecordsOfAnOlderVersionAreConvertedInTheirOrder)
{
    using MMDaten = KavConfig::TDeviceInstanz::MMDaten;
    // A map node can only be obtained by extracting it from a container. The record therefore goes
    // into a temporary map and its node is moved to the list, where it outlives the map. The
    // handle is the list size plus 1, so the nodes carry 1, 2 and 3 in the order they were added.
    const auto Knoten = [](std::vector<MMDaten::node_type>& lst, short nTyp, int nParam3, int nParam8) {
        MMDaten Vorrat;
        NobexBasic::TDatenStruktur d;
        d.Handle = static_cast<int>(lst.size()) + 1;
        d.Typ = nTyp;
        d.Param3 = nParam3;
        d.Param8 = nParam8;
        lst.push_back(Vorrat.extract(Vorrat.emplace(0, d)));
    };
    // Turns the nodes into rows of Handle, Typ, Param3 and Param8 that can be compared and
    // printed. With the handle in front, a changed order shows up as well as a changed value.
    const auto Werte = [](const std::vector<MMDaten::node_type>& lst) {
        std::vector<std::vector<int>> v;
        for (const auto& k : lst)
            v.push_back({k.mapped().Handle, k.mapped().Typ, k.mapped().Param3, k.mapped().Param8});
        return v;
    };
    // The current version changes nothing; 1.3 converts the first record of 6332 and of 6354.
    for (const auto& [sVersion, bKonvertiert] :
         {std::pair{"SX Version: 1. 6 Typ:ULVO/Pertano", false}, std::pair{"SX Version: 1. 3 Typ:ULVO/Pertano", true}})
    {
        std::vector<MMDaten::node_type> lst;
        Knoten(lst, 6332, 0, 3);
        // A record of another type with 3 in both fields: it must come through unchanged, which
        // shows that the conversion goes by type and not by value.
        Knoten(lst, 1, 3, 3);
        Knoten(lst, 6354, 3, 0);
        ASSERT_TRUE(pInstanz->VersionPruefen(lst, sVersion)) << sVersion;
        // For 1.3 the first record's Param8 goes from 3 to 1 and the third record's Param3 from 3
        // to 0; for 1.6 the same list comes back as it was built.
        EXPECT_EQ(Werte(lst), (std::vector<std::vector<int>>{{1, 6332, 0, bKonvertiert ? 1 : 3},
                                                            {2, 1, 3, 3},
                                                            {3, 6354, bKonvertiert ? 0 : 3, 0}}))
            << sVersion;
    }
}

} // namespace
