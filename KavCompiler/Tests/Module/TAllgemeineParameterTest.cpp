// General push-button block: the panel's own keys and an extern module, flag byte B over the lock
// modes, the warnings, the findings, and a module without its records.
#include "TBuilderFixture.h"

#include "TAllgemeineParameter.h"
#include "TDbBetaetigung.h"
#include "TDbKavSystem.h"
#include "TDbSperrverhalten.h"
#include "TDbTastsensorFunktion.h"
#include "TRegisterTabelle.h"

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

// Checks the general push-button block byte by byte, together with the record readers behind it.
// Panel() and Extern() deliver a valid record set, a test changes single records by their index,
// and Baue() or BaueExtern() turns the set into a compiler with its tables, runs Einlesen() and
// Erstellen() of the builder and returns the block as hex text. The tests compare that text, the
// object rows the builder has marked, or the finding it raises. The last two tests run the readers
// directly, without a block.
class TAllgemeineParameterTest : public TBuilderFixture
{
public:
    // Panel 1 with its system record 2, sensor function 3, lock behaviour 4 and actuation 5, as the
    // issue's example: 8 keys, LED on, 3 s, alarm on, 1-byte format 200, mode 0 with rocker 2 locked,
    // polarity 1; alarm object 5, lock object 6, variable 3, timer 9.
    static std::vector<TSatz> Panel()
    {
        // The tests address these records by position: 1 system, 2 sensor function, 3 lock
        // behaviour, 4 actuation, 5 alarm object, 6 lock object, and from 7 on the variables and
        // timers. New records belong at the end, or the changes in the tests hit the wrong ones.
        std::vector<TSatz> v = {TSatz(1, ncKavRaumbediengeraet),
                                TSatz(2, ncKavSystem, 1).P(7, 200).B(3).B(4),
                                TSatz(3, ncKavTastsensorFunktion, 1).P(5, 2).P(6, 8).B(6),
                                TSatz(4, ncKavTsSperrverhalten, 1).B(3).B(5),
                                TSatz(5, ncKavTsBetaetigung, 1),
                                Objekt(10, 2, 5, 30),
                                Objekt(11, 4, 6, 25)};
        // Variables 0..3 and timers 0..9 of the panel: number 3 has 0x108, number 9 has 8.
        for (int i = 0; i < 4; ++i)
            v.push_back(Variable(20 + i, 1, i == 3 ? 0x108 : 1));
        // The wanted timer is the last of ten, as the wanted variable is the last of four, so the
        // expected 09 00 and 03 00 show that the builder searches by function and does not take
        // the first row.
        for (int i = 0; i < 10; ++i)
            v.push_back(Timer(40 + i, 1, i == 9 ? 8 : 1));
        return v;
    }
    // Hides the Text() that TBuilderFixture calls for its own initializer lists; a braced list
    // passed here becomes a vector first.
    static std::string Text(const std::vector<TSatz>& v)
    {
        std::string s;
        for (const TSatz& Satz : v)
            s += Satz.Zeile();
        return s;
    }

    std::string Baue(const std::vector<TSatz>& Saetze, std::int32_t nModul = 1, std::uint16_t wTyp = 0x43)
    {
        // Kept in the member, not in a local, because the tests look into the object and module
        // tables after the build.
        pCompiler = CompilerMitTabellen(Text(Saetze));
        // The register table is just read here, so it gets no block; BaueExtern() also writes it
        // and has to supply one.
        pCompiler->RegisterTabelle = std::make_unique<TRegisterTabelle>(pCompiler.get(), nullptr);
        pCompiler->RegisterTabelle->Einlesen();
        pBlock = wTyp == 0x43 ? NeuerBlock("UserParameterRBGTastenAllg", 0x80CA, 12)
                              : NeuerBlock("UserParameterTSAllgemein", 0x8406, 18);
        TAllgemeineParameter Allgemein(pCompiler.get(), pBlock, nModul, wTyp);
        Allgemein.Einlesen();
        Allgemein.Erstellen();
        return Hex(pBlock);
    }

    // Extern module 7 with its own alarm settings; register 30 of the panel, 31 and 32 of the module.
    static std::vector<TSatz> Extern()
    {
        // Positions matter here too: 2 is the module, 4 its alarm object, 5 the panel's register,
        // 6 and 7 the module's registers. There is no lock record, so the lock settings keep their
        // defaults.
        return {TSatz(1, ncKavRaumbediengeraet), TSatz(2, ncKavSystem, 1),
                TSatz(7, ncKavExternTastsensorFunktion).P(1, 1).P(3, 1).P(4, 300).P(5, 0).P(6, 4).B(3),
                TSatz(8, ncKavTsBetaetigung, 7), Objekt(10, 7, 4, 30), TSatz(30, ncRegister, 1).P(4, 1).P(16, 1),
                TSatz(31, ncRegister, 7).P(4, 1).P(16, 1), TSatz(32, ncRegister, 7).P(4, 2).P(16, 1), Variable(40, 7, 0x108),
                Timer(41, 7, 8)};
    }
    std::string BaueExtern(const std::vector<TSatz>& v)
    {
        pCompiler = CompilerMitTabellen(Text(v));
        // Unlike in Baue(), the register table is given a block and runs through Erstellen()
        // before the parameter builder, which has to find the module's start register.
        pCompiler->RegisterTabelle =
            std::make_unique<TRegisterTabelle>(pCompiler.get(), NeuerBlock("UserRegisterTabelle", 0x6BF8, 2556));
        pCompiler->RegisterTabelle->Einlesen();
        pCompiler->RegisterTabelle->Erstellen();
        pBlock = NeuerBlock("UserParameterTSAllgemein", 0x8406, 18);
        TAllgemeineParameter Allgemein(pCompiler.get(), pBlock, 7, 0x800F);
        Allgemein.Einlesen();
        Allgemein.Erstellen();
        return Hex(pBlock);
    }

    // Each build replaces the compiler, and with it the tables. A reference such as Objekte taken
    // after one build must not be used after the next.
    std::unique_ptr<TCompiler> pCompiler;
    // Block of the latest build; it is not released here.
    TAsmBlock* pBlock = nullptr;
};

} // namespace

TEST_F(TAllgemeineParameterTest, PanelsOwnKeysTakeTheAlarmFromTheSystemRecord)
{
    // Read from the fourth byte on: C8 is the alarm value 200, then come four words with the low
    // byte first: alarm object 5, lock object 6, variable 3 and timer 9.
    EXPECT_EQ(Baue(Panel()), "1B A8 CD C8 05 00 06 00 03 00 09 00");
    const auto& Objekte = pCompiler->ObjektTabelle->Objekte;
    EXPECT_EQ(Objekte[0].wAdresse, 0);     // the panel's alarm object keeps its address
    EXPECT_EQ(Objekte[1].wAdresse, 0x301); // the lock object
    EXPECT_EQ(Objekte[1].wModulIndex, pCompiler->ModulTabelle->ModulZuHandle(1)->wModulIndex);

    // The same alarm settings in the sensor function record only: none of them is taken.
    auto v = Panel();
    // A system record without alarm settings clears 0x20 in the second byte (A8 to 88), 0x80 in
    // the third (CD to 4D) and the alarm value (C8 to 00), although the sensor function record now
    // carries a value of 200.
    v[1] = TSatz(2, ncKavSystem, 1);
    v[2].P(3, 1).P(4, 200).B(3).B(5);
    EXPECT_EQ(Baue(v).substr(0, 11), "1B 88 4D 00");
}

TEST_F(TAllgemeineParameterTest, FlagByteBOverTheLockModes)
{
    struct TFall
    {
        const char* sName;
        int nModus, nWippe;
        bool bPolaritaet;
        const char* sB;
    };
    // In mode 0 a locked rocker has a 0 bit in the low nibble: 0xD is 1101, rocker 2 locked.
    // Polarity 0 sets 0x10, which is the whole difference between 0F and 1F in the two mode 2
    // cases.
    for (const TFall& Fall : {TFall{"mode 0, rocker 2 locked", 0, 0, true, "4D"}, TFall{"mode 1", 1, 0, true, "60"},
                              TFall{"mode 2", 2, 0, true, "0F"}, TFall{"mode 3, rocker 3", 3, 2, true, "24"},
                              TFall{"mode 2, polarity 0", 2, 0, false, "1F"}})
    {
        auto v = Panel();
        // Without the alarm the top bit stays 0, so mode 0 gives 4D here and not the CD of the
        // full panel.
        v[1] = TSatz(2, ncKavSystem, 1);
        // Index 3 is the lock record. B(5) locks rocker 2 in each case, yet it shows up in the
        // expected byte of mode 0 and not in that of mode 2, whose low nibble is F.
        v[4 - 1] = TSatz(4, ncKavTsSperrverhalten, 1).P(3, Fall.nModus).P(4, Fall.nWippe).B(3, Fall.bPolaritaet).B(5);
        // A byte takes three characters in the hex text, so position 6 is the third byte.
        EXPECT_EQ(Baue(v).substr(6, 2), Fall.sB) << Fall.sName;
    }
}

TEST_F(TAllgemeineParameterTest, ExternModuleBeginsWithDescriptorAndStartRegister)
{
    BaueExtern(Extern());
    const std::uint16_t M = pCompiler->ModulTabelle->ModulZuHandle(7)->wModulIndex;
    std::uint16_t wStart = 0;
    // The expected start register is the table index of the module's first row. It is searched
    // for, not written as a constant, since the panel's register shares the table.
    for (std::size_t i = 0; i < pCompiler->RegisterTabelle->Register.size(); ++i)
        if (pCompiler->RegisterTabelle->Register[i].wModulIndex == M)
        {
            wStart = static_cast<std::uint16_t>(i);
            break;
        }
    char sStart[8];
    // Writes the high byte as a fixed 00, which fits as long as the index stays below 256.
    std::snprintf(sStart, sizeof sStart, "%02X 00", wStart);
    // Descriptor 0x800F of the fixture (byte 0, version 3); 4 keys, alarm on, 1 s; value format, mode 0
    // with every rocker free, polarity 0 (no lock record); 300 -> 0x2C.
    EXPECT_EQ(Hex(pBlock), std::string("0F 80 00 03 ") + sStart + " 19 26 DF 2C 04 00 FF FF 00 00 00 00");
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[0].wAdresse, 0x300);

    // Two lock objects of the module: the later one's number is written, both rows are marked.
    auto v = Extern();
    // Replaces the alarm object, so the alarm word is expected as FF FF.
    v[4] = Objekt(11, 7, 6, 25);
    v.push_back(Objekt(12, 7, 9, 25));
    // Position 30 is byte 10: the alarm object word followed by the lock object word, here 9 from
    // the later object.
    EXPECT_EQ(BaueExtern(v).substr(30, 11), "FF FF 09 00");
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[i].wAdresse, 0x301);
        EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[i].wModulIndex, M);
    }
}

TEST_F(TAllgemeineParameterTest, ExternModuleFindings)
{
    // This first build serves to learn the module index, which is part of the text of the start
    // register finding.
    BaueExtern(Extern());
    const int M = pCompiler->ModulTabelle->ModulZuHandle(7)->wModulIndex;
    const char* sErst = "TAllgemeineParameter::Erstellen()";

    auto v = Extern();
    v.push_back(Objekt(11, 7, 6, 25));
    v.push_back(Objekt(12, 7, 9, 25));
    v.push_back(Objekt(13, 7, 10, 25));
    ErwarteBefund(sErst, "Zu viele Objekte für allg. TastsensorParameter"_ansi, [&] { BaueExtern(v); });

    v = Extern();
    // Removes positions 6 and 7. The panel's register at position 5 stays in the set, so the
    // finding also proves that a register of another module is not taken as the start.
    v.erase(v.begin() + 6, v.begin() + 8); // the module's registers
    ErwarteBefund(sErst, "Kein Startregister für Modul " + AnsiString(M) + " (UP-Ba) gefunden", [&] { BaueExtern(v); });

    v = Extern();
    v[2].P(3, 2);
    ErwarteBefund(sErst, "Dieses enum 'TEnumAlarmDatenformat = 2 wird nicht unterstützt!"_ansi, [&] { BaueExtern(v); });
}

TEST_F(TAllgemeineParameterTest, MissingTimerAndVariableAreWarningsAndTheBlockIsWritten)
{
    auto v = Panel();
    // Cuts off everything from position 7, which is all four variables and all ten timers.
    v.erase(v.begin() + 7, v.end());
    Dialogs->Expect(IDOK, "TAllgemeineParameter::Erstellen()-Error",
                    "Keinen Timer für allgemeine Tastenfunktionsparameter gefunden!\n"_ansi);
    Dialogs->Expect(IDOK, "TAllgemeineParameter::Erstellen()-Error", "Keine Variable für alten Tastenzustand gefunden!\n"_ansi);
    // The variable and timer words become FF FF each; the eight bytes before them are the same as
    // for the full panel.
    EXPECT_EQ(Baue(v), "1B A8 CD C8 05 00 06 00 FF FF FF FF");
    Dialogs.Check();
}

TEST_F(TAllgemeineParameterTest, Findings)
{
    struct TFall
    {
        const char* sName;
        std::function<void(std::vector<TSatz>&)> fn;
        const char* sWo;
        const char* sBefund;
    };
    const char* sErst = "TAllgemeineParameter::Erstellen()";
    // Several cases sit just past what the panel holds: 10 + 3 timers make 13, 4 + 18 variables
    // make 22. Duration 200 is reported as a signed byte, 200 - 256 = -56. Rockers count from 0,
    // so "like rocker 5" is value 4, and it needs mode 3 to matter. Records to be missing are
    // swapped for another type and not erased, which keeps the positions of the others.
    const std::vector<TFall> Faelle = {
        {"third object", [](auto& v) { v.push_back(Objekt(90, 4, 7, 25)); }, sErst,
         "Zu viele Objekte für allg. TastsensorParameter RBG"},
        {"identifier 26", [](auto& v) { v[6] = Objekt(11, 4, 6, 26); }, sErst, "Ungültiger Objekttyp!"},
        {"13 timers", [](auto& v) { for (int i = 0; i < 3; ++i) v.push_back(Timer(90 + i, 1, 1)); }, sErst,
         "Zu viele Timer für Raumbediengerät "},
        {"22 variables", [](auto& v) { for (int i = 0; i < 18; ++i) v.push_back(Variable(90 + i, 1, 1)); }, sErst,
         "Zu viele Variablen für Raumbediengerät"},
        {"5 keys", [](auto& v) { v[2].P(6, 5); }, sErst, "Ungültige Tastenanzahl"},
        {"duration 200", [](auto& v) { v[2].P(5, 200); }, sErst,
         "Dieses enum 'TEnumBetaetigungsanzeigeLeuchtdauer = -56 wird nicht unterstützt!"},
        {"lock mode 4", [](auto& v) { v[3].P(3, 4); }, sErst, "Dieses enum 'TEnumSperrverhalten = 4 wird nicht unterstützt!"},
        {"like rocker 5", [](auto& v) { v[3].P(3, 3).P(4, 4); }, sErst,
         "Dieses enum 'TEnumVerhaltenWieWippe = 4 wird nicht unterstützt!"},
        {"no system record", [](auto& v) { v[1] = TSatz(2, 110, 1); }, "TDbKavSystem::Einlesen()",
         "Suchfehler: Src->Find<int>(typ, ncKavSystem)"},
        {"sensor function next missing", [](auto& v) { v[2].Next(999); }, "TDbTastsensorFunktion::Einlesen()",
         "Suchfehler: Src->Find<int>('Handle', pDs->Next, Ds)"},
        {"no sensor function record", [](auto& v) { v[2] = TSatz(3, 6399, 1); }, "TDbTastsensorFunktion::Einlesen()",
         "Keine Tastsensorfunktion für das Modul mit dem Handle 1 gefunden"},
        {"no actuation record", [](auto& v) { v[4] = TSatz(5, 6399, 1); }, "TDbBetaetigung::Einlesen()",
         "Keine Betätigung für das Modul mit dem Handle 1 gefunden"},
        {"sensor function chain ends in a missing record",
         [](auto& v) {
             // The first link is intact and the second one breaks, so this case proves that the
             // reader follows the chain past the first side record.
             v[2].Next(60);
             v.push_back(TSatz(60, 2).Next(999));
         },
         "TDbTastsensorFunktion::Einlesen()", "Suchfehler: Src->Find<int>('Handle', pDs->Next, Ds)"},
        {"system next missing", [](auto& v) { v[1].Next(999); }, "TDbKavSystem::Einlesen()",
         "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)"},
        {"actuation next missing", [](auto& v) { v[4].Next(999); }, "TDbBetaetigung::Einlesen()",
         "Suchfehler: Src->Find<int>('Handle', pDs->Next, Ds)"},
    };
    for (const TFall& Fall : Faelle)
    {
        SCOPED_TRACE(Fall.sName);
        // A fresh panel for each case, so that no change carries over into the next.
        auto v = Panel();
        Fall.fn(v);
        // The table holds UTF-8 literals, while findings are compared as AnsiString; umlauts would
        // not match without the conversion.
        ErwarteBefund(Fall.sWo, Utf8ToAnsi(Fall.sBefund), [&] { Baue(v); });
    }
}

TEST_F(TAllgemeineParameterTest, ReadersTakeTheirRecordsBelowTheModule)
{
    // A lock record and an actuation record below another module are not read; the later lock record counts.
    auto pC = CompilerMitTabellen(Text({TSatz(1, ncKavRaumbediengeraet), TSatz(9, ncKavExternTastsensorFunktion),
                                        TSatz(4, ncKavTsSperrverhalten, 1).P(3, 1),
                                        TSatz(5, ncKavTsSperrverhalten, 1).P(3, 3).P(4, 2),
                                        TSatz(6, ncKavTsSperrverhalten, 9).P(3, 2),
                                        TSatz(7, ncKavTsBetaetigung, 9).P(3, 2),
                                        TSatz(8, ncKavTsBetaetigung, 1).P(3, 1).P(6, 2),
                                        TSatz(10, ncKavTastsensorFunktion, 1).P(5, 257)}));
    // Records 4 and 5 both belong to module 1; mode 3 and rocker value 2 come from record 5, the
    // later one.
    TDbSperrverhalten Sperre(1);
    Sperre.Einlesen(pC.get());
    EXPECT_EQ(Sperre.eSperrverhalten, 3);
    EXPECT_EQ(Sperre.eVerhaltenWieWippe, 2);
    TDbBetaetigung Betaetigung(1);
    Betaetigung.Einlesen(pC.get());
    // Param3 to Param6 fill the entries 0 to 3, so P(3, 1) lands in the first and P(6, 2) in the
    // last.
    EXPECT_EQ(Betaetigung.eWippenOderTastenFkt[0], 1);
    EXPECT_EQ(Betaetigung.eWippenOderTastenFkt[3], 2);
    TDbTastsensorFunktion Funktion(1);
    Funktion.Einlesen(pC.get());
    // The low byte of 257 is 1.
    EXPECT_EQ(Funktion.eLeuchtdauer, 1);
    TDbSperrverhalten Leer(9);
    // Needs its own record set, because module 9 has a lock record in the set above. With none
    // found, the fields keep 0.
    auto pOhne = CompilerMitTabellen(Text({TSatz(9, ncKavExternTastsensorFunktion)}));
    Leer.Einlesen(pOhne.get());
    EXPECT_EQ(Leer.eSperrverhalten, 0);
    EXPECT_EQ(Leer.bPolaritaet, 0);
}

// Every member from the first record of its chain (side records and later records of the same
// type change nothing); the lock reader follows no chain; the system record is the first of its type.
TEST_F(TAllgemeineParameterTest, ReadersCopyTheirFieldsFromTheRecordThatCounts)
{
    // Values above 255 show which fields are cut to a byte: 456 becomes 200, 257 becomes 1 and 258
    // becomes 2, while the alarm value 300 stays whole. Records 3, 9, 11, 12, 13 and 31 carry
    // differing values that must not appear in the results. Record 20 points to a missing record
    // 999, which has to go unnoticed by the lock reader.
    auto pC = CompilerMitTabellen(Text({
        TSatz(1, ncKavRaumbediengeraet),
        TSatz(2, ncKavSystem, 1).P(7, 456).B(3).B(5).Next(3),
        TSatz(3, 2).P(7, 1).B(4),
        TSatz(9, ncKavSystem, 1).P(7, 1),
        TSatz(10, ncKavTastsensorFunktion, 1).P(1, 77).P(3, 1).P(4, 300).P(5, 257).P(6, 6).B(3).B(6).Next(11),
        TSatz(11, 2).P(5, 2).P(6, 2).Next(13),
        TSatz(13, 2).P(4, 5),
        TSatz(12, ncKavTastsensorFunktion, 1).P(6, 4),
        TSatz(20, ncKavTsSperrverhalten, 1).P(1, 5).P(3, 3).P(4, 2).B(3).B(4).B(6).Next(999),
        TSatz(30, ncKavTsBetaetigung, 1).P(3, 1).P(4, 2).P(6, 258),
        TSatz(31, ncKavTsBetaetigung, 1).P(3, 2),
        TSatz(40, ncKavReglerFunktion),
    }));

    // Takes no module handle, unlike the other readers; nParent is a result here, not an input.
    TDbKavSystem System;
    System.Einlesen(pC.get());
    EXPECT_EQ(System.nParent, 1);
    EXPECT_EQ(System.nHandle, 2);
    EXPECT_EQ(System.bAlarmWert, 0xC8);
    EXPECT_EQ((std::vector<int>{System.bAlarmFunktion, System.bAlarmDatenformat, System.bSchaltwert,
                                System.bWertZuruecksetzen}),
              (std::vector<int>{1, 0, 1, 0}));

    TDbTastsensorFunktion Funktion(1);
    Funktion.Einlesen(pC.get());
    EXPECT_EQ(Funktion.nParent, 1);
    EXPECT_EQ(Funktion.nHandle, 10);
    EXPECT_EQ(Funktion.nPosId, 77);
    EXPECT_EQ(Funktion.nModulHandle, 1);
    EXPECT_EQ(Funktion.eAlarmDatenformat, 1);
    EXPECT_EQ(Funktion.nAlarmWert, 300);
    EXPECT_EQ(Funktion.eLeuchtdauer, 1);
    EXPECT_EQ(Funktion.nAnzahlTasten, 6);
    EXPECT_EQ((std::vector<int>{Funktion.bAlarmFunktion, Funktion.bSchaltwert, Funktion.bWertZuruecksetzen,
                                Funktion.bBetriebsLed}),
              (std::vector<int>{1, 0, 0, 1}));
    // No record field feeds this one in the reader, so it is still 0 after Einlesen().
    EXPECT_EQ(Funktion.wStartRegister, 0);

    TDbSperrverhalten Sperre(1);
    EXPECT_TRUE(Sperre.Einlesen(pC.get()));
    EXPECT_EQ(Sperre.nHandle, 20);
    EXPECT_EQ(Sperre.nPosId, 5);
    EXPECT_EQ(Sperre.eSperrverhalten, 3);
    EXPECT_EQ(Sperre.eVerhaltenWieWippe, 2);
    EXPECT_EQ(Sperre.bPolaritaet, 1);
    // B(4) and B(6) set the entries 0 and 2: Bool4 belongs to the first rocker, and so on upwards.
    EXPECT_EQ((std::vector<int>(std::begin(Sperre.bWippeGesperrt), std::end(Sperre.bWippeGesperrt))),
              (std::vector<int>{1, 0, 1, 0}));

    TDbBetaetigung Betaetigung(1);
    EXPECT_TRUE(Betaetigung.Einlesen(pC.get()));
    EXPECT_EQ((std::vector<int>(std::begin(Betaetigung.eWippenOderTastenFkt), std::end(Betaetigung.eWippenOderTastenFkt))),
              (std::vector<int>{1, 2, 0, 2}));

    // A module that is no push-button module.
    TDbTastsensorFunktion FunktionRegler(40);
    // Record 40 exists but is a controller, so the finding concerns the kind of module and not a
    // failed search.
    ErwarteBefund("TDbTastsensorFunktion::Einlesen()", "Falscher Modultyp für Tastsensorfunktion"_ansi,
                  [&] { FunktionRegler.Einlesen(pC.get()); });
    TDbBetaetigung BetaetigungRegler(40);
    ErwarteBefund("TDbBetaetigung::Einlesen()", "Falscher Modultyp für Tastsensorfunktion"_ansi,
                  [&] { BetaetigungRegler.Einlesen(pC.get()); });
}

} // namespace KavCompilerTest
