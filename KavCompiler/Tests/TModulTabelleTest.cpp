// Module table and module-driver table: rows, order, areas, codes, records below each module, the
// table bytes, the drivers' code areas and the loop guards of the readers.
#include "TTabellenFixture.h"

#include "TDbModulTabelle.h"
#include "TModulTabelle.h"
#include "TModulTreiberTabelle.h"

#include <algorithm>
#include <iterator>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

class TModulTabelleTest : public TTabellenFixture
{
};

} // namespace

TEST_F(TModulTabelleTest, AllKindsInTableOrderWithAreasCodesAndChildren)
{
    // The records are deliberately out of table order: the push-button modules come first, the one
    // with the higher Param1 leading, and record 12 precedes its uncle 11.
    auto pCompiler = Compiler({
        TSatz(4, ncKavExternTastsensorFunktion).P(1, 7),
        TSatz(5, ncKavExternTastsensorFunktion).P(1, 3),
        TSatz(1, ncKavRaumbediengeraet),
        TSatz(2, ncKavReglerFunktion),
        TSatz(3, ncKavVerknuepfungsKontroller),
        TSatz(10, 6332, 1),
        TSatz(12, 6333, 10),
        TSatz(11, 6334, 1),
        TSatz(20, 6343, 2),
    });
    // The 32 bytes hold the count and up to 15 words, and end right before 0x7B06, where the
    // panel's parameters start.
    TAsmBlock* pBlock = NeuerBlock("UserModulTabelle", 0x7AE6, 32);
    TModulTabelle Tabelle(pCompiler.get(), pBlock);
    Tabelle.Einlesen();
    Tabelle.Erstellen();

    // Count 5, then one word per module, low byte first, holding half the start address of its
    // area: 0x3D83 is 0x7B06 / 2 for the panel, 0x4203 is 0x8406 / 2 for the first push-button
    // module.
    EXPECT_EQ(Hex(pBlock), "05 00 83 3D 03 41 83 41 03 42 45 42");
    ASSERT_EQ(Tabelle.ModulListe.size(), 5u);
    // Panel, controller and logic module lead; the push-button modules follow by Param1, so handle
    // 5 (Param1 3) stands before handle 4 (Param1 7).
    const std::vector<std::int32_t> aHandles = {1, 2, 3, 5, 4};
    // Push-button modules get 0x20 and 0x30 in their sorted order, so the code follows Param1 and
    // not the handle; controller and logic module carry 0.
    const std::vector<std::uint8_t> aCodes = {0x10, 0x00, 0x00, 0x20, 0x30};
    const std::vector<std::uint16_t> aTypen = {0x43, 0x10, 0x11, 0x800F, 0x800F};
    for (std::size_t i = 0; i < 5; ++i)
    {
        const TDbKavModul& Modul = Tabelle.ModulListe[i];
        EXPECT_EQ(Modul.nHandle, aHandles[i]) << i;
        EXPECT_EQ(Modul.wModulIndex, i) << i;
        EXPECT_EQ(Modul.bModulKennung, aCodes[i]) << i;
        EXPECT_EQ(Modul.wModulTyp, aTypen[i]) << i;
    }
    // Each push-button module has an area of 0x84 bytes with the end included: 0x8406 + 0x83 is
    // 0x8489, and the next area starts one byte later.
    EXPECT_EQ(Tabelle.ModulListe[3].nStartAdresse, 0x8406u);
    EXPECT_EQ(Tabelle.ModulListe[3].nEndAdresse, 0x8489u);
    EXPECT_EQ(Tabelle.ModulListe[4].nStartAdresse, 0x848Au);
    EXPECT_EQ(Tabelle.ModulListe[4].nEndAdresse, 0x850Du);
    // The list holds records at any depth below the module: 12 hangs on 10, not directly on the
    // panel.
    EXPECT_EQ(Tabelle.ModulListe[0].ChildList, (std::vector<std::int32_t>{10, 11, 12}));
    EXPECT_EQ(Tabelle.ModulListe[1].ChildList, (std::vector<std::int32_t>{20}));
    EXPECT_TRUE(Tabelle.ModulListe[2].ChildList.empty());
    // Holds handles in table order, matching rows 3 and 4.
    EXPECT_EQ(Tabelle.ExternTastsensorListe, (std::vector<std::int32_t>{5, 4}));
    EXPECT_EQ(Tabelle.nAnzahl, 5);
    EXPECT_EQ(Tabelle.nHandleRaumbediengeraet, 1);
    EXPECT_EQ(Tabelle.nHandleRegler, 2);
    EXPECT_EQ(Tabelle.nHandleVerknuepfungsKontroller, 3);
    // The lookup returns the address of the row itself, not of a copy, and a null pointer for an
    // unknown handle.
    EXPECT_EQ(Tabelle.ModulZuHandle(5), &Tabelle.ModulListe[3]);
    EXPECT_EQ(Tabelle.ModulZuHandle(99), nullptr);
}

TEST_F(TModulTabelleTest, PanelOnlyNoModulesAndTwoPanels)
{
    // Each case gives the records, the expected table bytes and the expected panel handle.
    struct TFall
    {
        const char* sName;
        std::string sSaetze;
        const char* sBytes;
        std::int32_t nHandleRaumbediengeraet; // the first panel record's; 0 when there is none
    } const aFaelle[] = {
        {"panel only", Text({TSatz(1, ncKavRaumbediengeraet)}), "01 00 83 3D", 1},
        {"no modules", Text({TSatz(7, 806)}), "00 00", 0},
        {"two panels share one area", Text({TSatz(1, ncKavRaumbediengeraet), TSatz(2, ncKavRaumbediengeraet)}),
         "02 00 83 3D 83 3D", 1},
    };
    for (const TFall& Fall : aFaelle)
    {
        auto pCompiler = NeuerCompiler(Fall.sSaetze);
        TAsmBlock* pBlock = NeuerBlock("UserModulTabelle", 0x7AE6, 32);
        TModulTabelle Tabelle(pCompiler.get(), pBlock);
        Tabelle.Einlesen();
        Tabelle.Erstellen();
        // An empty table is just its count. Two panels give two rows with the same word 0x3D83,
        // since no second panel area exists.
        EXPECT_EQ(Hex(pBlock), Fall.sBytes) << Fall.sName;
        EXPECT_EQ(Tabelle.nHandleRaumbediengeraet, Fall.nHandleRaumbediengeraet) << Fall.sName;
        // The panel code does not count up with the row, unlike that of the push-button modules;
        // the case without modules has no rows to check.
        for (const TDbKavModul& Modul : Tabelle.ModulListe)
            EXPECT_EQ(Modul.bModulKennung, 0x10) << Fall.sName;
    }
}

TEST_F(TModulTabelleTest, EqualParam1KeepTheRecordOrder)
{
    // Handles 9 and 3 share Param1 2 and stand in falling handle order, so neither an unstable
    // sort nor one that falls back on the handle would reliably give the expected list.
    auto pCompiler = Compiler({TSatz(9, ncKavExternTastsensorFunktion).P(1, 2),
                               TSatz(3, ncKavExternTastsensorFunktion).P(1, 2),
                               TSatz(6, ncKavExternTastsensorFunktion).P(1, 1)});
    TModulTabelle Tabelle(pCompiler.get(), NeuerBlock("UserModulTabelle", 0x7AE6, 32));
    Tabelle.Einlesen();
    EXPECT_EQ(Tabelle.ExternTastsensorListe, (std::vector<std::int32_t>{6, 9, 3}));
}

// A Parent loop below a module made the child walk recurse without end.
TEST_F(TModulTabelleTest, AParentLoopStopsWithTheRecordMetTwice)
{
    // Record 1 is a child of 11, 11 of 10 and 10 of 1. Going down from the panel, the walk passes
    // 10 and 11 and then meets 1 again.
    auto pCompiler = Compiler({TSatz(1, ncKavRaumbediengeraet, 11), TSatz(10, 6332, 1), TSatz(11, 6333, 10)});
    TModulTabelle Tabelle(pCompiler.get(), NeuerBlock("UserModulTabelle", 0x7AE6, 32));
    ErwarteBefund("TDbKavModul::MakeChildList()",
                  "Schleife in der Parent-Kette: der Datensatz mit dem Handle 1 kommt zweimal vor",
                  [&] { Tabelle.Einlesen(); });
}

TEST_F(TModulTabelleTest, UnknownSideRecordAndModuleTypeAreFindings)
{
    {
        // The module record is valid, but its Next names handle 44, which no record has.
        auto pCompiler = Compiler({TSatz(1, ncKavRaumbediengeraet).Next(44)});
        TModulTabelle Tabelle(pCompiler.get(), NeuerBlock("UserModulTabelle", 0x7AE6, 32));
        ErwarteBefund("TDbKavModul::Einlesen()", "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)",
                      [&] { Tabelle.Einlesen(); });
    }
    {
        // 6400 is the type of no module. The row reader and the driver reader each refuse it with
        // a text of their own, so both are called directly, without their tables.
        auto pCompiler = Compiler({TSatz(1, 6400)});
        TDbKavModul Zeile;
        ErwarteBefund("TDbKavModul::Einlesen()", "Ungültiger Modultyp"_ansi,
                      [&] { Zeile.Einlesen(pCompiler.get(), 1); });
        NobexBasic::TDatenStruktur Ds;
        // The driver reader takes the record itself rather than a handle, so it has to be found
        // first; going on without it would test an empty record.
        ASSERT_TRUE(pCompiler->Src->Find<int>("Handle", 1, Ds));
        TDbKavModulTreiber Treiber;
        ErwarteBefund("TDbKavModulTreiber::Einlesen()", "Dieses enum 'TEnumDatenTyp' wird nicht unterstuetzt!",
                      [&] { Treiber.Einlesen(pCompiler.get(), Ds); });
    }
}

// ---- module-driver table -----------------------------------------------------------------------

// Without module records the block holds the count 0 alone, and the number of wanted drivers is set
// to 0 as well.
TEST_F(TModulTabelleTest, DriverTableWithoutModulesSetsNoWantedDriver)
{
    pSimulation = std::make_unique<TSimulationsDaten>();
    // Makes sure the count is not 0 beforehand, so that the 0 at the end proves that the reader
    // wrote it.
    ASSERT_EQ(Profil("SollModulTreiberDescriptor", "Anzahl"), "4");
    auto pCompiler = Compiler({TSatz(7, 806)});
    TAsmBlock* pBlock = NeuerBlock("UserModulTreiberTabelle", 0x7AA8, 62);
    TModulTreiberTabelle Tabelle(pCompiler.get(), pBlock);
    Tabelle.Einlesen();
    Tabelle.Erstellen();
    EXPECT_EQ(Hex(pBlock), "00 00");
    EXPECT_EQ(Profil("SollModulTreiberDescriptor", "Anzahl"), "0");
}

// A present extern push-button driver whose type the wanted list lacks: the failed wanted lookup
// is not swallowed, unlike the present one.
TEST_F(TModulTabelleTest, AMissingWantedPushButtonDriverEndsTheRead)
{
    // Entry "3" (0x800F) stays in the profile: only the count set before the lookup keeps it out.
    SollTreiber({0x10, 0x43, 0x11});
    // A count of 4 would still reach entry 3. The reader lowers it to 3, two rows plus the
    // placeholder, before it looks up 0x800F, and so searches entries 0 to 2 alone.
    SetProfil("SollModulTreiberDescriptor", "Anzahl", "4");
    // A driver table with one row: count 1, type 0x800F, byte 1 as 0, version 3 and the word
    // 0x7480, with words low byte first.
    const std::uint8_t aTabelle[] = {1, 0, 0x0F, 0x80, 0, 3, 0x80, 0x74};
    pZiel->pModulTreiberTabelle = std::make_unique<std::uint8_t[]>(sizeof aTabelle);
    std::copy(std::begin(aTabelle), std::end(aTabelle), pZiel->pModulTreiberTabelle.get());
    auto pCompiler = Compiler({TSatz(1, ncKavRaumbediengeraet), TSatz(2, ncKavReglerFunktion)});
    TModulTreiberTabelle Tabelle(pCompiler.get(), NeuerBlock("UserModulTreiberTabelle", 0x7AA8, 62));
    ErwarteBefund("TCompiler::GetSollModulTreiberDescriptor()",
                  "Keine Modulinformation für Modultyp 800F gefunden"_ansi, [&] { Tabelle.Einlesen(); });
    // The count searched was the rows read so far and the placeholder.
    EXPECT_EQ(Profil("SollModulTreiberDescriptor", "Anzahl"), "3");
}

TEST_F(TModulTabelleTest, DriverTableOfPanelAndControllerAndTheirCodeAreas)
{
    auto pCompiler = Compiler({TSatz(1, ncKavRaumbediengeraet), TSatz(2, ncKavReglerFunktion)});
    // Each driver takes six bytes after the two of the count, so 62 bytes have room for ten. The
    // block ends where the module table starts, at 0x7AE6.
    TAsmBlock* pBlock = NeuerBlock("UserModulTreiberTabelle", 0x7AA8, 62);
    TModulTreiberTabelle Tabelle(pCompiler.get(), pBlock);
    // With this setting at 1 no placeholder row is added, so the table holds just the drivers of
    // the two records.
    SetProfil("Download", "UnloadModules", "1");
    Tabelle.Einlesen();
    Tabelle.Erstellen();

    // Controller first (0x10, word 0xB000), then the panel (0x43, word 0x8C80); descriptor bytes
    // from the wanted list.
    EXPECT_EQ(Hex(pBlock), "02 00 10 00 00 05 00 B0 43 00 00 07 80 8C");
    EXPECT_EQ(Tabelle.nAnzahlRegler, 1);
    EXPECT_EQ(Tabelle.nAnzahlRaumbediengeraet, 1);
    EXPECT_EQ(Tabelle.nAnzahlExternTastsensor, 0);
    // The reader replaces the wanted count with its own number of rows, which also limits later
    // lookups.
    EXPECT_EQ(Profil("SollModulTreiberDescriptor", "Anzahl"), "2");

    // The driver's word is half its code address: 0x8C80 * 2 is 0x11900. The end belongs to the
    // range, so the size is 0x15FFF - 0x11900 + 1 = 0x4700, and the next byte, 0x16000, is twice
    // the controller's word 0xB000.
    const tagAdrRange Panel = Tabelle.GetdwAdrRange(0x43, 0);
    EXPECT_EQ(Panel.dwStart, 0x11900u);
    EXPECT_EQ(Panel.dwEnd, 0x15FFFu);
    EXPECT_EQ(Panel.dwSize, 0x4700u);
    EXPECT_EQ(Panel.wModulTyp, 0x43);
    // A type without a row in the table is reported; the caller gets no empty range.
    ErwarteBefund("TModulTreiberTabelle::GetdwAdrRange()", "Keine CodeAdresse zum Modul gefunden!",
                  [&] { Tabelle.GetdwAdrRange(0x11, 0); });
}

TEST_F(TModulTabelleTest, OneDriverForAllExternPushButtonModules)
{
    // The lookups search as many wanted entries as the table has rows: here the first one.
    SollTreiber({0x800F});
    // Drivers are listed once per type, so two module records of type 0x800F lead to a single row
    // and a count of 1.
    auto pCompiler = Compiler({TSatz(4, ncKavExternTastsensorFunktion), TSatz(5, ncKavExternTastsensorFunktion)});
    TAsmBlock* pBlock = NeuerBlock("UserModulTreiberTabelle", 0x7AA8, 62);
    TModulTreiberTabelle Tabelle(pCompiler.get(), pBlock);
    Tabelle.Einlesen();
    Tabelle.Erstellen();
    EXPECT_EQ(Tabelle.nAnzahlExternTastsensor, 1);
    EXPECT_EQ(Hex(pBlock), "01 00 0F 80 00 03 80 74");
}

// An extern push-button driver already in the device is kept by a placeholder row when the wanted
// one is the same and the profile does not unload modules.
TEST_F(TModulTabelleTest, PlaceholderForAPresentExternPushButtonDriver)
{
    // The first case meets all conditions for the placeholder; each later one breaks a single
    // condition, so a failure points at the rule concerned.
    struct TFall
    {
        const char* sName;
        const char* sUnload;
        // The present 0x800F driver's byte 1, byte 2 and word (the wanted one: 0, 3, 0x7480).
        std::uint8_t bVorhandenesByte1;
        std::uint8_t bVorhandeneVersion;
        std::uint16_t wVorhandenesWort;
        // When false, the device table still has one row, but of type 0x11, so the search has to
        // go by type and not by an empty table.
        bool bVorhanden;
        bool bSimulation;
        bool bPlatzhalter;
    } const aFaelle[] = {
        {"same driver present", "", 0, 3, 0x7480, true, false, true},
        {"modules unloaded", "1", 0, 3, 0x7480, true, false, false},
        {"other byte 1 present", "", 1, 3, 0x7480, true, false, false},
        {"other version present", "", 0, 4, 0x7480, true, false, false},
        {"other word present", "", 0, 3, 0x7481, true, false, false},
        {"no push-button driver present", "", 0, 3, 0x7480, false, false, false},
        {"preview", "", 0, 3, 0x7480, true, true, false},
    };
    for (const TFall& Fall : aFaelle)
    {
        // All three types are wanted in every case, so a missing placeholder comes from the case's
        // own condition and not from a failed wanted lookup.
        SollTreiber({0x10, 0x43, 0x800F});
        SetProfil("Download", "UnloadModules", Fall.sUnload);
        // The device's module-driver table: count, then 0x800F (or 0x11), byte 1, version, word.
        const std::uint8_t aTabelle[] = {1,
                                         0,
                                         Fall.bVorhanden ? std::uint8_t(0x0F) : std::uint8_t(0x11),
                                         Fall.bVorhanden ? std::uint8_t(0x80) : std::uint8_t(0x00),
                                         Fall.bVorhandenesByte1,
                                         Fall.bVorhandeneVersion,
                                         static_cast<std::uint8_t>(Fall.wVorhandenesWort),
                                         static_cast<std::uint8_t>(Fall.wVorhandenesWort >> 8)};
        pZiel->pModulTreiberTabelle = std::make_unique<std::uint8_t[]>(sizeof aTabelle);
        std::copy(std::begin(aTabelle), std::end(aTabelle), pZiel->pModulTreiberTabelle.get());
        // Set or cleared in every round, since the fixture's state would otherwise carry over from
        // the case before.
        pSimulation = Fall.bSimulation ? std::make_unique<TSimulationsDaten>() : nullptr;

        auto pCompiler = Compiler({TSatz(1, ncKavRaumbediengeraet), TSatz(2, ncKavReglerFunktion)});
        TAsmBlock* pBlock = NeuerBlock("UserModulTreiberTabelle", 0x7AA8, 62);
        TModulTreiberTabelle Tabelle(pCompiler.get(), pBlock);
        Tabelle.Einlesen();
        Tabelle.Erstellen();
        // The rows of controller and panel alone; no record asks for a push-button module, so a
        // third row can only be the placeholder.
        const std::string sOhne = "02 00 10 00 00 05 00 B0 43 00 00 07 80 8C";
        if (Fall.bPlatzhalter)
        {
            // The placeholder goes to the end with the same six bytes the device already holds,
            // and the count rises to 3.
            EXPECT_EQ(Hex(pBlock), "03 00 10 00 00 05 00 B0 43 00 00 07 80 8C 0F 80 00 03 80 74") << Fall.sName;
            // No module record stands behind the placeholder, which its handle -1 marks; it still
            // counts as a push-button driver and in the wanted count.
            EXPECT_EQ(Tabelle.Treiber.back().nHandle, -1) << Fall.sName;
            EXPECT_EQ(Tabelle.nAnzahlExternTastsensor, 1) << Fall.sName;
            EXPECT_EQ(Profil("SollModulTreiberDescriptor", "Anzahl"), "3") << Fall.sName;
        }
        else
        {
            EXPECT_EQ(Hex(pBlock), sOhne) << Fall.sName;
            // The count is set to the two real rows even when the placeholder is refused.
            EXPECT_EQ(Profil("SollModulTreiberDescriptor", "Anzahl"), "2") << Fall.sName;
        }
    }
}

} // namespace KavCompilerTest
