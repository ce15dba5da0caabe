// The controller's reconstruction on its 222-byte block: the compiler's golden block of a new
// controller gives the model's records, the 2-octet float decoder, each mapping's edges with their
// error lines, and object words 0xFFFF.
#include "TRecoReglerFunktion.h"
#include "TRecoReglerFunktionalitaet.h"
#include "TRecoReglerSollwerte.h"
#include "TRecoReglerStellgroessenStatusAusgabe.h"
#include "TRecoTeileHilfen.h"

#include <gtest/gtest.h>

#include <functional>

using namespace NobexKavReco;
using namespace RecoTest;
using NobexBasic::TDatenStruktur;

namespace {

// The compiler's block of a new controller (the controller builder's golden).
constexpr const char* sNeuerRegler = "10 00 01 03; 76x FF; 01 00 00 04 00 10 20 32 96 32 F0;"
                                     "FB 05 FB 05 0F 0A 03 00 01 00 00 00 00 00;"
                                     "00 01 33 00 1E 0C 1A 80 EC 14 D8 28 FF 02 BC 0E D6 14; 36x 00; FF; 62x FF";
constexpr std::uint32_t dwRegler = 0x8000;

class RecoRegler : public ::testing::Test
{
public:
    RecoRegler()
    {
        Block.Setze(dwRegler, HexBytes(sNeuerRegler));
        // A frost duration other than the compiler's 0, so that a row lists only its own defaults.
        Setze(82, {30});
    }

    void Setze(std::uint32_t nOffset, std::vector<std::uint8_t> v) { Block.Setze(dwRegler + nOffset, std::move(v)); }
    void Objekt(std::uint32_t nOffset, std::uint16_t w) { Block.SetzeWort(dwRegler + nOffset, w); }
    bool Regler()
    {
        TRecoReglerFunktion r(Bank.UserSoftware.Leser(), Block.Leser(), &Bank.Db, "Raumtemperaturregler-Funktion",
                              &Bank.Fehler, Bank.Objekte(), 1, true, 0x77);
        return r.RecoParameter();
    }
    TDatenStruktur* Einer(int nTyp)
    {
        const auto v = Bank.Saetze(nTyp);
        return v.empty() ? nullptr : v.front();
    }
    // The object records: name, position id, object number, kind, the owner's Typ.
    std::vector<std::string> Objekte()
    {
        std::vector<std::string> v;
        for (TDatenStruktur* p : Bank.Saetze(806))
            v.push_back(AnsiToUtf8(p->Name) + " " + std::to_string(p->Param1) + " " + std::to_string(p->Param4) + " " +
                        std::to_string(p->Param9) + " " + std::to_string(Bank.Db.GetByHandle(p->Parent)->Typ));
        return v;
    }

    TScriptedDialogsGuard Dialogs;
    TRecoTeileBank Bank;
    TTestBereich Block{dwRegler, dwRegler + 221};
};

TEST_F(RecoRegler, CompiledNewControllerGivesTheModelsRecordsAndObjects)
{
    // The compiled block as it stands (frost duration 0), the new controller's objects in their
    // slots, numbered as the model numbers them.
    Setze(82, {0});
    for (const auto& [nOffset, w] : std::initializer_list<std::pair<std::uint32_t, std::uint16_t>>{
             {166, 13}, {174, 14}, {194, 15}, {160, 16}, {178, 17}, {210, 18}, {214, 19}, {162, 20}, {182, 21},
             {184, 22}})
        Objekt(nOffset, w);
    ASSERT_TRUE(Regler());

    const auto v = Bank.Saetze();
    ASSERT_GE(v.size(), 4u);
    const TDatenStruktur& r0 = *v[0];
    EXPECT_EQ(r0.Typ, 6342);
    EXPECT_EQ(r0.Parent, 0x77);
    EXPECT_EQ(r0.Name, "Raumtemperaturregler-Funktion");
    // The model's new controller, but the heating kind: the image holds only its band and reset
    // time, which come back under "Über Regelparameter" (5).
    EXPECT_EQ(FelderText(r0), "P 3 0 0 0 0 0 0 0 0 0 0 0 20 0 0 0 5 0 0 B 0 0 0 0 0 0 0 0 0 0");
    const char* asNeben[] = {"P 0 50 150 5 50 240 5 -5 -5 0 2 0 0 1 0 0 0 0 0 B 0 0 0 0 0 0 0 0 0 0",
                             "P 0 50 150 5 -5 50 240 5 -5 0 0 0 0 0 0 0 0 0 0 B 0 0 0 0 0 0 0 0 0 0",
                             "P 0 0 0 0 0 50 150 5 -5 50 240 5 -5 0 0 0 0 0 0 B 0 0 0 0 0 0 0 0 0 0"};
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_EQ(v[i]->Typ, 2);
        EXPECT_EQ(v[i]->Parent, r0.Handle);
        // Every side record is named from its owner, as the model names it.
        EXPECT_EQ(v[i]->Name, "Next from Raumtemperaturregler-Funktion " + AnsiString(r0.Handle));
        EXPECT_EQ(v[i - 1]->Next, v[i]->Handle);
        EXPECT_EQ(FelderText(*v[i]), asNeben[i - 1]) << i;
    }
    EXPECT_EQ(v[3]->Next, 0);

    TDatenStruktur* s0 = Einer(6343);
    ASSERT_NE(s0, nullptr);
    EXPECT_EQ(s0->Name, "Sollwerte");
    EXPECT_EQ(s0->Parent, r0.Handle);
    EXPECT_EQ(FelderText(*s0), "P 1 0 210 0 0 7 35 0 20 1 0 3 -3 -20 -40 20 40 2 0 B 0 0 0 0 0 0 0 0 0 0");
    TDatenStruktur* s1 = Bank.Db.GetByHandle(s0->Next);
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->Name, "Next from Sollwerte " + AnsiString(s0->Handle));
    EXPECT_EQ(FelderText(*s1), "P 2 210 20 -20 -40 20 40 0 0 0 0 0 0 0 0 0 0 0 0 B 0 0 0 0 0 0 0 0 0 0");
    TDatenStruktur* f0 = Einer(6344);
    ASSERT_NE(f0, nullptr);
    EXPECT_EQ(f0->Name, Ansi("Funktionalität"));
    EXPECT_EQ(FelderText(*f0), "P 2 0 1 0 30 0 0 0 0 0 0 0 0 0 0 0 0 0 0 B 0 0 1 0 0 0 0 0 0 0");
    TDatenStruktur* t0 = Einer(6345);
    ASSERT_NE(t0, nullptr);
    EXPECT_EQ(t0->Name, Ansi("Stellgrößen- und Status-Ausgabe"));
    EXPECT_EQ(FelderText(*t0), "P 3 0 3 15 10 1 1 1 0 1 1 1 1 1 1 0 0 0 0 B 0 0 1 1 0 0 0 0 0 0");

    // Position ids as the model stores them: 100 x position - 10000 + object number.
    EXPECT_EQ(Objekte(), (std::vector<std::string>{
                             "Betriebsmodusumsch. -7187 13 78 6342", "Zwangsobjekt-Betriebsmodus -6786 14 79 6342",
                             "Heizen (Regelkreis 1) -5785 15 98 6342", "Fensterstatus -6583 17 85 6342",
                             "Ist-Temperatur -4684 16 143 6342", "Basis-Sollwert -7380 20 75 6343",
                             "Soll-Temperatur -4982 18 138 6343", "Basis-Sollwertverschiebung -4781 19 77 6343",
                             "Meldung Heizen -6278 22 90 6345", "Reglerstatus -6379 21 88 6345"}));
    EXPECT_FALSE(Bank.Objekt("Ist-Temperatur")->Bool8);
    EXPECT_TRUE(Bank.FehlerZeilen(Dialogs).empty());
}

TEST_F(RecoRegler, ObjectWordsFFFFGiveNoRecordNoBoxAndTheControllerIsComplete)
{
    // Every slot of the golden block is 0xFFFF: nothing is read from the object table.
    ASSERT_TRUE(Regler());
    EXPECT_TRUE(Bank.Saetze(806).empty());
    for (int nTyp : {6342, 6343, 6344, 6345})
        EXPECT_EQ(Bank.Saetze(nTyp).size(), 1u) << nTyp;
    // No window contact: "no object" in its field.
    EXPECT_EQ(Bank.Saetze(2)[0]->Param14, 0);
}

TEST_F(RecoRegler, AFailedReadEndsWithFalseAndKeepsTheRecordsMadeSoFar)
{
    // The block ends before the heating object's word: the read of w194 fails after the mode,
    // the control type and the heating band were stored.
    std::vector<std::uint8_t> ab = HexBytes(sNeuerRegler);
    ab.resize(194);
    TTestBereich Kurz{dwRegler, dwRegler + 193};
    Kurz.Setze(dwRegler, ab);
    Kurz.Setze(dwRegler + 80, {0x81}); // heating, operation lockable: a step after the failure
    Kurz.Setze(dwRegler + 87, {64});   // heating band
    Dialogs->Expect(IDOK, "Error", "out of range");
    TRecoReglerFunktion r(Bank.UserSoftware.Leser(), Kurz.Leser(), &Bank.Db, "Raumtemperaturregler-Funktion",
                          &Bank.Fehler, Bank.Objekte(), 1, true, 0x77);
    EXPECT_FALSE(r.RecoParameter());

    const auto v = Bank.Saetze();
    ASSERT_EQ(v.size(), 4u); // R0 to R3, nothing of the set points, functionality or outputs
    EXPECT_EQ(v[0]->Typ, 6342);
    EXPECT_EQ(v[0]->Param4, 0);
    EXPECT_EQ(v[0]->Param17, 5);
    EXPECT_EQ(v[1]->Param2, 64); // heating band, read before the object
    EXPECT_EQ(v[0]->Param5, 0);    // lockable (80.6-7 = 2) was not reached
    EXPECT_TRUE(Bank.Saetze(806).empty());
    EXPECT_TRUE(Bank.FehlerZeilen(Dialogs).empty());
}

struct TDptFall
{
    const char* sName;
    std::uint16_t w;
    std::int16_t nHundertstel;
};

std::ostream& operator<<(std::ostream& os, const TDptFall& f)
{
    return os << f.sName;
}

class RecoDpt9 : public ::testing::TestWithParam<TDptFall>
{
};

TEST_P(RecoDpt9, DecodesToHundredths)
{
    EXPECT_EQ(Dpt9ToHundredths(GetParam().w), GetParam().nHundertstel);
}

INSTANTIATE_TEST_SUITE_P(Werte, RecoDpt9,
                         ::testing::Values(TDptFall{"w0C1A_21_00", 0x0C1A, 2100}, TDptFall{"w8A24_minus30_00", 0x8A24, -3000},
                                           TDptFall{"w07FF_largestMantissa", 0x07FF, 2047},
                                           TDptFall{"w02BC_7_00", 0x02BC, 700}, TDptFall{"w0ED6_35_00", 0x0ED6, 3500},
                                           TDptFall{"w0000_zero", 0x0000, 0}),
                         [](const auto& i) { return std::string(i.param.sName); });

// One block change, the field it must give and the error lines it must add.
struct TReglerFall
{
    const char* sName;
    std::function<void(RecoRegler&)> fnBlock;
    std::function<void(RecoRegler&)> fnPruefe;
    std::vector<std::string> Zeilen;
};

std::ostream& operator<<(std::ostream& os, const TReglerFall& f)
{
    return os << f.sName;
}

class RecoReglerFall : public RecoRegler, public ::testing::WithParamInterface<TReglerFall>
{
};

TEST_P(RecoReglerFall, MapsTheBytesWithTheirDefaults)
{
    GetParam().fnBlock(*this);
    ASSERT_TRUE(Regler());
    GetParam().fnPruefe(*this);
    EXPECT_EQ(Bank.FehlerZeilen(Dialogs), GetParam().Zeilen);
}

// Record accessors for the rows.
TDatenStruktur& S0(RecoRegler& t) { return *t.Einer(6343); }
TDatenStruktur& R0(RecoRegler& t) { return *t.Einer(6342); }
TDatenStruktur& R(RecoRegler& t, int i)
{
    TDatenStruktur* p = &R0(t);
    for (int k = 0; k < i; ++k)
        p = t.Bank.Db.GetByHandle(p->Next);
    return *p;
}

const TReglerFall aReglerFaelle[] = {
    {"BaseTemperature0C1A", [](RecoRegler& t) { t.Setze(110, {0x0C, 0x1A}); },
     [](RecoRegler& t) { EXPECT_EQ(S0(t).Param3, 210); }, {}},
    {"BaseTemperatureBytesSwapped", [](RecoRegler& t) { t.Setze(110, {0x1A, 0x0C}); },
     [](RecoRegler& t) { EXPECT_EQ(S0(t).Param3, 210); },
     {"Sollwerte: Basistemperatur nach Reset (7,0..40,0) * 1 °C = 21"}},
    {"BaseTemperature22_5", [](RecoRegler& t) { t.Setze(110, {0x0C, 0x65}); },
     [](RecoRegler& t) { EXPECT_EQ(S0(t).Param3, 225); }, {}},
    {"FrostNegative", [](RecoRegler& t) { t.Setze(118, {0x8A, 0x24}); },
     [](RecoRegler& t) { EXPECT_EQ(S0(t).Param6, 7); },
     {"Sollwerte: Solltemperatur Frostschutz (7..40) * 1 °C = 7"}},
    {"AdjustDown10", [](RecoRegler& t) { t.Setze(107, {0x3A}); },
     [](RecoRegler& t) {
         EXPECT_EQ(S0(t).Param13, -10);
         EXPECT_EQ(S0(t).Param12, 3);
     },
     {}},
    {"AdjustDown11", [](RecoRegler& t) { t.Setze(107, {0x3B}); },
     [](RecoRegler& t) { EXPECT_EQ(S0(t).Param13, -3); },
     {"Sollwerte: Verstellung der Basis-Solltemperatur nach unten (-10..0) * 1 K = -3"}},
    {"StandbyLowering0x80", [](RecoRegler& t) { t.Setze(113, {0x80}); },
     [](RecoRegler& t) { EXPECT_EQ(S0(t).Param14, -128); }, {}},
    {"StandbyLowering0x01", [](RecoRegler& t) { t.Setze(113, {0x01}); },
     [](RecoRegler& t) { EXPECT_EQ(S0(t).Param14, -20); },
     {"Sollwerte: Absenken der Solltemperatur im Standby-Betrieb (Heizen) (-128..0) * 0.1 K = -20"}},
    {"ModeCode0",
     [](RecoRegler& t) {
         t.Setze(80, {0x00});
         t.Objekt(194, 40);
     },
     [](RecoRegler& t) {
         EXPECT_EQ(R0(t).Param4, 0);
         EXPECT_EQ(t.Objekte(), std::vector<std::string>{"Heizen (Regelkreis 1) -5760 40 98 6342"});
     },
     {"Raumtemperaturregler-Funktion: Betriebsart = Heizen"}},
    {"FrostDurationByte45WithoutWindow", [](RecoRegler& t) { t.Setze(82, {45}); },
     [](RecoRegler& t) { EXPECT_EQ(R0(t).Param13, 45); }, {}},
    // The compiler always writes 0 there: 20, and the list says so.
    {"FrostDurationByte0WithoutWindow", [](RecoRegler& t) { t.Setze(82, {0}); },
     [](RecoRegler& t) {
         EXPECT_EQ(R0(t).Param13, 20);
         EXPECT_EQ(R(t, 1).Param14, 0);
     },
     {"Raumtemperaturregler-Funktion: Frostschutzdauer Automatik Betrieb (0..255) * 1 min; 0 = inaktiv = 20"}},
    {"FrostDurationByte0WithAWindowContact",
     [](RecoRegler& t) {
         t.Setze(82, {0});
         t.Objekt(178, 41);
     },
     [](RecoRegler& t) { EXPECT_EQ(R0(t).Param13, 20); }, {}},
    {"WindowContact",
     [](RecoRegler& t) {
         t.Objekt(178, 41);
         t.Setze(81, {12});
     },
     [](RecoRegler& t) {
         EXPECT_EQ(R(t, 1).Param14, 1);
         EXPECT_EQ(R0(t).Param12, 12);
         EXPECT_EQ(R0(t).Param11, 0);
         EXPECT_EQ(t.Objekte(), std::vector<std::string>{"Fensterstatus -6559 41 85 6342"});
     },
     {}},
    {"HeatingAndCoolingCommonObject",
     [](RecoRegler& t) {
         t.Setze(80, {0x03});
         t.Setze(86, {0x80});
         t.Objekt(194, 40);
         t.Objekt(198, 42);
     },
     [](RecoRegler& t) {
         EXPECT_EQ(R0(t).Param4, 2);
         EXPECT_TRUE(R0(t).Bool4);
         // One heating object with the common kinds, none for cooling; no direction bit read.
         EXPECT_EQ(t.Objekte(), std::vector<std::string>{"Heizen (Regelkreis 1) -5760 40 101 6342"});
         EXPECT_EQ(t.Einer(6345)->Param6, 1);
         EXPECT_EQ(t.Einer(6345)->Param7, 1);
     },
     {}},
    {"HeatingAndCoolingTwoPoint",
     [](RecoRegler& t) {
         t.Setze(80, {0x03});
         t.Setze(86, {0x0A});
         t.Objekt(194, 40);
         t.Objekt(198, 42);
     },
     [](RecoRegler& t) {
         EXPECT_EQ(t.Objekte(), (std::vector<std::string>{"Heizen (Regelkreis 1) -5760 40 96 6342",
                                                          "Kühlen (Regelkreis 1) -5558 42 114 6342"}));
     },
     {}},
    {"Circuit2Band200",
     [](RecoRegler& t) {
         t.Setze(80, {0x11});
         t.Setze(141, {200});
     },
     [](RecoRegler& t) { EXPECT_EQ(R(t, 3).Param6, 200); }, {}},
    {"Circuit2Band9",
     [](RecoRegler& t) {
         t.Setze(80, {0x11});
         t.Setze(141, {9});
     },
     [](RecoRegler& t) { EXPECT_EQ(R(t, 3).Param6, 40); },
     {"Raumtemperaturregler-Funktion: Proportionalbereich Heizen (10..127) * 0.1 K = 40"}},
    {"LowerHysteresisFB", [](RecoRegler& t) { t.Setze(91, {0xFB}); },
     [](RecoRegler& t) { EXPECT_EQ(R(t, 1).Param8, -5); }, {}},
    {"LowerHysteresis00TwoPoint",
     [](RecoRegler& t) {
         t.Setze(86, {0x22});
         t.Setze(91, {0x00});
     },
     [](RecoRegler& t) { EXPECT_EQ(R(t, 1).Param8, -5); },
     {"Raumtemperaturregler-Funktion: Untere Hysteresegrenze des 2-Punkt-Reglers Heizen (-128..-5) * 0.1 K = -5"}},
    // Values the block holds for a setting not in use are read, and replaced silently when out of
    // range: the error lines name only fields in use.
    {"LowerHysteresis00Continuous", [](RecoRegler& t) { t.Setze(91, {0x00}); },
     [](RecoRegler& t) { EXPECT_EQ(R(t, 1).Param8, -5); }, {}},
    {"CoolingBandOutOfRangeHeatingOnly", [](RecoRegler& t) { t.Setze(89, {5}); },
     [](RecoRegler& t) { EXPECT_EQ(R(t, 1).Param5, 50); }, {}},
    {"CoolingBandOutOfRangeCooling",
     [](RecoRegler& t) {
         t.Setze(80, {0x02});
         t.Setze(89, {5});
     },
     [](RecoRegler& t) { EXPECT_EQ(R(t, 1).Param5, 50); },
     {"Raumtemperaturregler-Funktion: Proportionalbereich Kühlen (10..127) * 0.1 K = 50"}},
    {"FrostAutomaticCode1WithWindow",
     [](RecoRegler& t) {
         t.Objekt(178, 41);
         t.Setze(83, {0x14});
     },
     [](RecoRegler& t) { EXPECT_EQ(R0(t).Param11, 0); }, {}},
    {"FrostAutomaticCode1WithoutWindow", [](RecoRegler& t) { t.Setze(83, {0x14}); },
     [](RecoRegler& t) { EXPECT_EQ(R0(t).Param11, 0); },
     {"Raumtemperaturregler-Funktion: Frostschutz Automatik = Aus"}},
    {"ResetModeCode3HeatingOnly", [](RecoRegler& t) { t.Setze(83, {0x0E}); },
     [](RecoRegler& t) { EXPECT_EQ(R0(t).Param9, 0); }, {}},
    {"ResetModeCode3HeatingAndCoolingOverTheObject",
     [](RecoRegler& t) {
         t.Setze(80, {0x03});
         t.Setze(83, {0x0E});
     },
     [](RecoRegler& t) {
         EXPECT_EQ(R0(t).Param8, 1);
         EXPECT_EQ(R0(t).Param9, 0);
     },
     {"Raumtemperaturregler-Funktion: Betriebsart Heizen/Kühlen nach Reset = Heizen"}},
    {"HeatProtectionNegativeHeatingOnly", [](RecoRegler& t) { t.Setze(120, {0x8A, 0x24}); },
     [](RecoRegler& t) { EXPECT_EQ(S0(t).Param7, 35); }, {}},
    {"HeatProtectionNegativeCooling",
     [](RecoRegler& t) {
         t.Setze(80, {0x02});
         t.Setze(120, {0x8A, 0x24});
     },
     [](RecoRegler& t) { EXPECT_EQ(S0(t).Param7, 35); },
     {"Sollwerte: Solltemperatur Hitzeschutz (7..45) * 1 °C = 35"}},
    {"DeadZoneAndShiftOutOfRangeHeatingOnly",
     [](RecoRegler& t) {
         t.Setze(122, {200});
         t.Setze(98, {0x08});
     },
     [](RecoRegler& t) {
         EXPECT_EQ(S0(t).Param9, 20);
         EXPECT_EQ(S0(t).Param19, 0);
     },
     {}},
    {"DeadZoneAndShiftOutOfRangeHeatingAndCooling",
     [](RecoRegler& t) {
         t.Setze(80, {0x03});
         t.Setze(122, {200});
         t.Setze(98, {0x08});
     },
     [](RecoRegler& t) { EXPECT_EQ(S0(t).Param9, 20); },
     {"Sollwerte: Totzone zwischen Heizen und Kühlen (0..127) * 0.1 K = 20", "Sollwerte: Totzonenverschiebung = Deaktiviert"}},
    {"RaisingsOutOfRangeHeatingOnlyLoweringInUse", [](RecoRegler& t) { t.Setze(114, {200, 0x01, 200}); },
     [](RecoRegler& t) {
         EXPECT_EQ(S0(t).Param16, 20);
         EXPECT_EQ(S0(t).Param17, 40);
     },
     {"Sollwerte: Absenken der Solltemperatur im Nacht-Betrieb (Heizen) (-128..0) * 0.1 K = -40"}},
    {"PresenceDetectorWithoutExtension",
     [](RecoRegler& t) {
         t.Setze(108, {0x20});
         t.Setze(109, {0});
     },
     [](RecoRegler& t) {
         const TDatenStruktur& f0 = *t.Einer(6344);
         EXPECT_EQ(f0.Param4, 1);
         EXPECT_EQ(f0.Param6, 1);
         EXPECT_EQ(f0.Param5, 0);
         EXPECT_FALSE(f0.Bool3);
     },
     {}},
    {"PresenceCode3", [](RecoRegler& t) { t.Setze(108, {0x30}); },
     [](RecoRegler& t) { EXPECT_EQ(t.Einer(6344)->Param4, 0); },
     {"Funktionalität: Anwesenheitserfassung = Keine"}},
    {"SingleStatus", [](RecoRegler& t) { t.Setze(85, {0x25}); },
     [](RecoRegler& t) {
         EXPECT_EQ(t.Einer(6345)->Param8, 2);
         EXPECT_EQ(t.Einer(6345)->Param9, 5);
     },
     {}},
    // A single state out of range is reported only where the single status message uses it.
    {"SingleStatusOutOfRange", [](RecoRegler& t) { t.Setze(85, {0x2C}); },
     [](RecoRegler& t) { EXPECT_EQ(t.Einer(6345)->Param9, 0); },
     {"Stellgrößen- und Status-Ausgabe: Einzel Status = Komfortbetrieb aktiv"}},
    {"SingleStatusOutOfRangeGeneralStatus", [](RecoRegler& t) { t.Setze(85, {0x1C}); },
     [](RecoRegler& t) {
         EXPECT_EQ(t.Einer(6345)->Param8, 1);
         EXPECT_EQ(t.Einer(6345)->Param9, 0);
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Faelle, RecoReglerFall, ::testing::ValuesIn(aReglerFaelle),
                         [](const auto& i) { return std::string(i.param.sName); });

// The set points, the functionality and the outputs on their own, over a block cut short (the
// reader's box) or with the object records refused: false, the part's record keeps what was read
// before and its defaults after; nothing is made behind it.
enum class TReglerTeil { Sollwerte, Funktionalitaet, Ausgabe };

struct TReglerAbbruch
{
    const char* sName;
    TReglerTeil eTeil;
    std::uint32_t nLaenge;                                                  // bytes of the block
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> Bytes; // changed before the cut
    bool bObjekteVerweigert;
    const char* sBox; // null for none
    int nTyp;         // the part's record
    std::string sFelder;
};

std::ostream& operator<<(std::ostream& os, const TReglerAbbruch& f)
{
    return os << f.sName;
}

class RecoReglerAbbruch : public RecoRegler, public ::testing::WithParamInterface<TReglerAbbruch>
{
};

TEST_P(RecoReglerAbbruch, EndsWithFalseAndKeepsWhatWasRead)
{
    const auto& f = GetParam();
    std::vector<std::uint8_t> ab = HexBytes(sNeuerRegler);
    for (const auto& [nOffset, v] : f.Bytes)
        std::copy(v.begin(), v.end(), ab.begin() + nOffset);
    ab.resize(f.nLaenge);
    TTestBereich Kurz{dwRegler, dwRegler + f.nLaenge - 1};
    Kurz.Setze(dwRegler, ab);
    // The controller's records as its general part leaves them: heating (mode 0), one circuit.
    TDatenStruktur* apR[4] = {};
    apR[0] = Bank.Db.CreateDatensatz(1, 6342, 0x77);
    for (int i = 1; i < 4; ++i)
        apR[i] = Bank.Db.CreateDatensatz(1, 2, apR[0]->Handle);
    if (f.sBox)
        Dialogs->Expect(IDOK, "Error", f.sBox);
    NobexRecoBase::TRecoObjectManagement* pObjekte = f.bObjekteVerweigert ? Bank.ObjekteVerweigert() : Bank.Objekte();
    bool bOk = true;
    switch (f.eTeil)
    {
    case TReglerTeil::Sollwerte:
        bOk = TRecoReglerSollwerte(Bank.UserSoftware.Leser(), Kurz.Leser(), &Bank.Db, "Sollwerte", &Bank.Fehler,
                                   pObjekte, apR[0], apR[1], apR[2], apR[3])
                  .RecoParameter();
        break;
    case TReglerTeil::Funktionalitaet:
        bOk = TRecoReglerFunktionalitaet(Bank.UserSoftware.Leser(), Kurz.Leser(), &Bank.Db, Ansi("Funktionalität"),
                                         &Bank.Fehler, pObjekte, apR[0]->Handle)
                  .RecoParameter();
        break;
    case TReglerTeil::Ausgabe:
        bOk = TRecoReglerStellgroessenStatusAusgabe(Bank.UserSoftware.Leser(), Kurz.Leser(), &Bank.Db,
                                                    Ansi("Stellgrößen- und Status-Ausgabe"), &Bank.Fehler, pObjekte,
                                                    apR[0])
                  .RecoParameter();
        break;
    }
    EXPECT_FALSE(bOk);
    ASSERT_NE(Einer(f.nTyp), nullptr);
    EXPECT_EQ(FelderText(*Einer(f.nTyp)), f.sFelder);
    // The part's record (and the set points' side record) and nothing else.
    EXPECT_EQ(Bank.Saetze().size(), f.eTeil == TReglerTeil::Sollwerte ? 6u : 5u);
    EXPECT_TRUE(Bank.Saetze(806).empty());
    EXPECT_TRUE(Bank.FehlerZeilen(Dialogs).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoReglerAbbruch,
    ::testing::Values(
        // Base temperature 22.00 and the permanent shift read; the change code (112) is not there:
        // Param18 keeps its default 2, the protections and shifts theirs.
        TReglerAbbruch{"SetPointsCutAt112", TReglerTeil::Sollwerte, 112, {{108, {0x80}}, {110, {0x0C, 0x4C}}}, false,
                       "The readable byte is out of range.", 6343,
                       "P 1 0 220 0 0 7 35 0 20 1 0 3 -3 -20 -40 20 40 2 0 B 0 0 0 1 0 0 0 0 0 0"},
        // Everything read; the last step's object, the set temperature, is refused.
        TReglerAbbruch{"SetPointsObjectRefused", TReglerTeil::Sollwerte, 222, {{106, {9}}, {210, {0x12, 0x00}}}, true,
                       nullptr, 6343, "P 1 0 210 0 0 7 35 0 20 9 0 3 -3 -20 -40 20 40 2 0 B 0 0 0 0 0 0 0 0 0 0"},
        // The mode after reset (code 2: standby) read, the comfort extension (109) not.
        TReglerAbbruch{"FunctionalityCutAt109", TReglerTeil::Funktionalitaet, 109, {{108, {0x02}}}, false,
                       "The readable byte is out of range.", 6344,
                       "P 2 0 3 0 30 0 0 0 0 0 0 0 0 0 0 0 0 0 0 B 0 0 1 0 0 0 0 0 0 0"},
        TReglerAbbruch{"FunctionalityPresenceObjectRefused", TReglerTeil::Funktionalitaet, 222,
                       {{108, {0x10}}, {109, {45}}, {176, {0x12, 0x00}}}, true, nullptr, 6344,
                       "P 2 0 1 1 45 0 0 0 0 0 0 0 0 0 0 0 0 0 0 B 0 0 1 0 0 0 0 0 0 0"},
        // The sending bytes read, the direction bits (98) not.
        TReglerAbbruch{"OutputsCutAt98", TReglerTeil::Ausgabe, 98, {{95, {7, 8, 50}}}, false,
                       "The readable byte is out of range.", 6345,
                       "P 3 0 50 7 8 1 1 0 0 1 1 1 1 1 1 0 0 0 0 B 0 0 1 0 0 0 0 0 0 0"},
        TReglerAbbruch{"OutputsHeatingMessageObjectRefused", TReglerTeil::Ausgabe, 222,
                       {{86, {0x20}}, {184, {0x12, 0x00}}}, true, nullptr, 6345,
                       "P 3 0 3 15 10 1 1 0 0 1 1 1 1 1 1 0 0 0 0 B 0 0 1 1 0 0 0 0 0 0"}),
    [](const auto& i) { return std::string(i.param.sName); });

} // namespace
