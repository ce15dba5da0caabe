// The push-button sensor on the compiler's general blocks and key slots: the sensor, lock and
// actuation records, each key and rocker function with its objects, and the error lines of the
// values outside their mappings.
#include "TRecoTastsensorFunktion.h"
#include "TRecoTeileHilfen.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace NobexKavReco;
using namespace RecoTest;
using NobexBasic::TDatenStruktur;

namespace {

// Rebuilds a push-button sensor from its general block and its 14-byte key slots, both given as
// hex text that is split at blanks and turned into bytes. A test fills the ranges first, then runs
// Panel for the panel or Extern for a module, and reads the result back from Bank.Db. A key or
// rocker record points through Param3 to its function record, and object records hang by Parent
// under the record they serve. The parameterised fixtures share this path and differ in the bytes
// they vary and in the check they run afterwards.
std::vector<std::uint8_t> Hex(const std::string& s)
{
    std::vector<std::uint8_t> v;
    std::istringstream in(s);
    std::string b;
    while (in >> b)
        v.push_back(static_cast<std::uint8_t>(std::stoul(b, nullptr, 16)));
    return v;
}

class RecoTastsensor : public ::testing::Test
{
public:
    // Key slot n (1 to 8) from the compiler's hex text.
    void Slot(int n, const std::string& s) { Bank.Tasten.Setze(14 * (n - 1), Hex(s)); }

    // The general block starts at byte 0 here, and the sensor becomes a record of type 6352 with
    // Parent 7. Slots and block have to be written before the call.
    bool Panel()
    {
        TRecoTastsensorFunktion t(Bank.UserSoftware.Leser(), Bank.TasterAllgemein.Leser(), &Bank.Db,
                                  "Bedienwippen Raumbediengerät"_ansi, &Bank.Fehler, Bank.Objekte(), Bank.Tasten.Leser(),
                                  false, -1, 7, true);
        return t.RecoParameter();
    }
    // An external module: the descriptor (6 bytes) and the compiler's 12 bytes after it.
    bool Extern(const std::string& sAllgemein, int nModul = 2)
    {
        // The general block starts at offset 6 in a module, after the descriptor. A text shorter
        // than 12 bytes leaves the end of the range as it was.
        Modul.Setze(0, Hex("0F 80 00 03 04 00 " + sAllgemein));
        TRecoTastsensorFunktion t(Bank.UserSoftware.Leser(), Modul.Leser(), &Bank.Db, "Modul Bedienwippen", &Bank.Fehler,
                                  Bank.Objekte(), Bank.Tasten.Leser(), true, nModul, 9, true);
        return t.RecoParameter();
    }
    TDatenStruktur* Einer(int nTyp, std::size_t i = 0)
    {
        const auto v = Bank.Saetze(nTyp);
        return i < v.size() ? v[i] : nullptr;
    }
    TDatenStruktur* Satz(int nHandle) { return Bank.Db.GetByHandle(nHandle); }
    std::vector<std::string> Fehler() { return Bank.FehlerZeilen(Dialogs); }
    // The function record of the first key or rocker and the objects below a record.
    TDatenStruktur* Funktion(int nTyp) { return Satz(Einer(nTyp)->Param3); }
    // Keeps the order of Saetze, so a test can tell a key's first object from its second by index.
    std::vector<TDatenStruktur*> ObjekteVon(int nParent)
    {
        std::vector<TDatenStruktur*> v;
        for (auto* p : Bank.Saetze(806))
            if (p->Parent == nParent)
                v.push_back(p);
        return v;
    }

    TScriptedDialogsGuard Dialogs;
    TRecoTeileBank Bank;
    // The end is inclusive: 0 to 17 is 18 bytes, 6 for the descriptor and 12 for the general
    // block.
    TTestBereich Modul{0, 17};
};

// Byte 0 gives the key count, 0x18 to 0x1B for 2, 4, 6 and 8 keys. In byte 1 the low bits are the
// duration and 0x80 is the operating LED. Byte 2 is the lock byte, and bytes 6 and 7 are the lock
// object, low byte first.
TEST_F(RecoTastsensor, PanelGeneralBlockGivesSensorLockAndActuation)
{
    // The compiler's general block of the panel: 8 keys, operating LED, 3 s, single rockers locked
    // (rocker 2 locked), polarity not inverted, lock object 6.
    Bank.TasterAllgemein.Setze(0, Hex("1B A8 CD C8 05 00 06 00 03 00 09 00"));
    ASSERT_TRUE(Panel());
    TDatenStruktur* s = Einer(6352);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Handle, 1);
    EXPECT_EQ(s->Parent, 7);
    EXPECT_EQ(s->Param1, 2);
    EXPECT_EQ(s->Name, Ansi("Bedienwippen Raumbediengerät"));
    EXPECT_EQ(s->Param6, 8);
    EXPECT_EQ(s->Param5, 2);
    EXPECT_TRUE(s->Bool6);
    // The panel's alarm bits belong to the system record: the sensor keeps its defaults.
    EXPECT_FALSE(s->Bool3);
    EXPECT_TRUE(s->Bool4);
    EXPECT_EQ(s->Param4, 255);

    TDatenStruktur* l = Einer(6354);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Parent, s->Handle);
    EXPECT_EQ(l->Param1, 1);
    // 0 stands for locking single rockers. The cases below show the other modes: 1 for the whole
    // sensor, 2 for not locked, 3 for like one rocker.
    EXPECT_EQ(l->Param3, 0);
    EXPECT_TRUE(l->Bool3);
    // In this mode a clear bit among the low four bits of the lock byte locks its rocker. 0xCD
    // ends in 1101, where only bit 1 is clear, so only rocker 2 (Bool5) is locked.
    EXPECT_EQ((std::vector<bool>{l->Bool4, l->Bool5, l->Bool6, l->Bool7}),
              (std::vector<bool>{false, true, false, false}));
    TDatenStruktur* o = Bank.Objekt("Tastsensor");
    ASSERT_NE(o, nullptr);
    // The lock object belongs to the lock record, not to the sensor, although it carries the
    // sensor's name.
    EXPECT_EQ(o->Parent, l->Handle);
    EXPECT_EQ(o->Param4, 6);
    // Param1 is the object number with a shift that depends on the kind of object, here -7900 + 6
    // = -7894. Param4 keeps the plain number.
    EXPECT_EQ(o->Param1, -7900 + 6);
    EXPECT_EQ(o->Param9, 25);
    EXPECT_EQ(o->String2, "Sperren, EIS 1");

    TDatenStruktur* b = Einer(6355);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Parent, s->Handle);
    EXPECT_EQ(b->Name, Ansi("Betätigung"));
    EXPECT_EQ(b->Param1, 2);
    // Every slot empty: no key, every pair without function.
    EXPECT_EQ(Bank.Saetze(6356).size(), 0u);
    // One value for each pair of keys: 0 for no function, 1 for single keys and 2 for a rocker, as
    // the slot cases further down show.
    EXPECT_EQ((std::vector<int>{b->Param3, b->Param4, b->Param5, b->Param6}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Fehler(), std::vector<std::string>{});
}

// The general block's key count and lock byte, with the walk and the error lines they give.
struct RecAllgemeinFall
{
    const char* sName;
    const char* sBlock;
    // Called after Panel() has succeeded on the same fixture, so it sees the records of its own
    // case.
    std::function<void(RecoTastsensor&)> fnPruefe;
    // The complete list in order; with an empty one, no line at all may appear.
    std::vector<std::string> Fehler;
};
void PrintTo(const RecAllgemeinFall& f, std::ostream* os) { *os << f.sName; }

class RecoTastsensorAllgemein : public RecoTastsensor, public ::testing::WithParamInterface<RecAllgemeinFall>
{
};

// The switching slots carry FF FF as object numbers and give no object records. That is why
// LockObjectFFFFIsNoObject can count all records of type 806 and expect none.
TEST_P(RecoTastsensorAllgemein, MapsTheBlock)
{
    const auto& f = GetParam();
    Bank.TasterAllgemein.Setze(0, Hex(f.sBlock));
    // Every slot a switching key, so that the walk shows in the key records.
    for (int n = 1; n <= 8; ++n)
        Slot(n, "01 84 00 00 00 00 FF FF 00 00 00 00 FF FF");
    ASSERT_TRUE(Panel());
    f.fnPruefe(*this);
    EXPECT_EQ(Fehler(), f.Fehler);
}

using F = RecoTastsensor;
// The lock byte splits into the mode (0x60), the polarity (0x10) and the rocker mask (low four
// bits). Mode 0x00 is not locked, 0x20 like one rocker, 0x40 single rockers and 0x60 the whole
// sensor. The texts that stop after byte 2 are cases that do not look at the lock object.
INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoTastsensorAllgemein,
    ::testing::Values(
        RecAllgemeinFall{"SixKeysWalkKeysOneToSix", "1A 06 00",
                         [](F& t) {
                             EXPECT_EQ(t.Einer(6352)->Param6, 6);
                             EXPECT_EQ(t.Einer(6352)->Param5, 0);
                             EXPECT_EQ(t.Bank.Saetze(6356).size(), 6u);
                         },
                         {}},
        RecAllgemeinFall{"UnknownCountIsEightKeys", "20 07 00",
                         [](F& t) {
                             // 0x20 is none of the four recognised counts. The run goes on with
                             // the largest, 8 keys, and the error line names the same choice as 4
                             // rockers.
                             EXPECT_EQ(t.Einer(6352)->Param6, 8);
                             EXPECT_EQ(t.Einer(6352)->Param5, 1);
                             EXPECT_EQ(t.Bank.Saetze(6356).size(), 8u);
                         },
                         {"Bedienwippen Raumbediengerät: Wippenanzahl = 4"}},
        RecAllgemeinFall{"UnknownDuration", "18 09 00",
                         [](F& t) { EXPECT_EQ(t.Einer(6352)->Param5, 2); },
                         {"Bedienwippen Raumbediengerät: Leuchtdauer der Betätigungsanzeige = 3s"}},
        RecAllgemeinFall{"NotLockedHasNoObject", "18 08 00 00 00 00 05 00",
                         [](F& t) {
                             // Bytes 6 and 7 hold the usable number 5, but a sensor that is not
                             // locked gets no object from it.
                             EXPECT_EQ(t.Einer(6354)->Param3, 2);
                             EXPECT_EQ(t.Einer(6354)->Param4, 0);
                             EXPECT_TRUE(t.Einer(6354)->Bool3);
                             EXPECT_EQ(t.Bank.Objekt("Tastsensor"), nullptr);
                         },
                         {}},
        // The compiler writes the polarity in every mode: read for a sensor never locked too.
        RecAllgemeinFall{"NotLockedKeepsItsPolarity", "18 08 10 00 00 00 05 00",
                         [](F& t) {
                             // Only bit 0x10 differs from a plain unlocked sensor, and it alone
                             // turns Bool3 to false.
                             EXPECT_EQ(t.Einer(6354)->Param3, 2);
                             EXPECT_FALSE(t.Einer(6354)->Bool3);
                         },
                         {}},
        RecAllgemeinFall{"LikeOneRockerMaskSixIsRocker2", "18 08 26 00 00 00 05 00",
                         [](F& t) {
                             // In this mode a set bit names the rocker, counted from 0 in Param4.
                             // The mask 6 is 0110 with two bits set; rocker 2, the lower one, is
                             // taken and an error line tells of it. The mask 8 in the next case
                             // has a single bit and gives 3 without a line.
                             EXPECT_EQ(t.Einer(6354)->Param3, 3);
                             EXPECT_EQ(t.Einer(6354)->Param4, 1);
                             EXPECT_NE(t.Bank.Objekt("Tastsensor"), nullptr);
                         },
                         {"Sperren: Verhalten wie Wippe = Wippe 2"}},
        RecAllgemeinFall{"LikeOneRockerMaskEightIsRocker4", "18 08 28 00 00 00 05 00",
                         [](F& t) { EXPECT_EQ(t.Einer(6354)->Param4, 3); }, {}},
        RecAllgemeinFall{"SingleRockersFromTheMaskInverted", "18 08 56 00 00 00 05 00",
                         [](F& t) {
                             // 0x56 is mode 0x40 with inverted polarity (0x10) and mask 0110. Bits
                             // 0 and 3 are clear, so rockers 1 and 4 are locked.
                             const TDatenStruktur* l = t.Einer(6354);
                             EXPECT_EQ(l->Param3, 0);
                             EXPECT_EQ(l->Param4, 0);
                             EXPECT_FALSE(l->Bool3);
                             EXPECT_EQ((std::vector<bool>{l->Bool4, l->Bool5, l->Bool6, l->Bool7}),
                                       (std::vector<bool>{true, false, false, true}));
                         },
                         {}},
        RecAllgemeinFall{"WholeSensorLocked", "18 08 60 00 00 00 05 00",
                         [](F& t) {
                             EXPECT_EQ(t.Einer(6354)->Param3, 1);
                             EXPECT_EQ(t.Einer(6354)->Param4, 0);
                             EXPECT_NE(t.Bank.Objekt("Tastsensor"), nullptr);
                         },
                         {}},
        RecAllgemeinFall{"LockObjectFFFFIsNoObject", "18 08 60 00 00 00 FF FF",
                         [](F& t) { EXPECT_EQ(t.Bank.Saetze(806).size(), 0u); }, {}}),
    [](const auto& i) { return std::string(i.param.sName); });

// One key slot (key 1, or keys 1 and 2 for a rocker): the function record, its objects and lines.
struct RecTasteFall
{
    const char* sName;
    const char* sSlot1;
    // Written only when it holds text. Otherwise slot 2 keeps what the bank has, and the case is
    // about key 1 alone.
    const char* sSlot2;
    std::function<void(RecoTastsensor&)> fnPruefe;
    std::vector<std::string> Fehler;
};
void PrintTo(const RecTasteFall& f, std::ostream* os) { *os << f.sName; }

class RecoTastsensorTaste : public RecoTastsensor, public ::testing::WithParamInterface<RecTasteFall>
{
};

TEST_P(RecoTastsensorTaste, RebuildsTheSlot)
{
    const auto& f = GetParam();
    // Two keys and no lock: the walk ends after slot 2, and every object record found comes from
    // the slots.
    Bank.TasterAllgemein.Setze(0, Hex("18 08 00"));
    Slot(1, f.sSlot1);
    if (f.sSlot2[0])
        Slot(2, f.sSlot2);
    ASSERT_TRUE(Panel());
    f.fnPruefe(*this);
    EXPECT_EQ(Fehler(), f.Fehler);
}

using T = RecoTastsensor;
// FF in byte 0 is no function, and byte 1 asks for no status LED either. Both are needed for a
// slot without a key record: with FF 02 the key is made, as NoFunctionWithStatusLedIsAKey shows.
constexpr const char* sLeer = "FF 00 00 00 00 00 00 00 00 00 00 00 FF FF";
INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoTastsensorTaste,
    ::testing::Values(
        RecTasteFall{"EmptyKeyOneAndSwitchingKeyTwo", sLeer, "01 84 00 00 00 00 21 00 00 00 00 00 FF FF",
                     [](T& t) {
                         ASSERT_EQ(t.Bank.Saetze(6356).size(), 1u);
                         const TDatenStruktur* k = t.Einer(6356);
                         EXPECT_EQ(k->Name, "Taste 2");
                         EXPECT_EQ(k->Param1, 2);
                         EXPECT_EQ(k->Param5, 2);
                         EXPECT_EQ(k->Param4, 1);
                         // Pair 1 counts as without function although its second key has a record;
                         // the empty slot here is the pair's first.
                         EXPECT_EQ(t.Einer(6355)->Param3, 0);
                         const TDatenStruktur* s = t.Funktion(6356);
                         EXPECT_EQ(s->Typ, 6359);
                         EXPECT_EQ(s->Parent, k->Handle);
                         EXPECT_EQ(s->Name, "Schalten/Tasten");
                         // The low bits of byte 1 are the LED setting, so 0x84 gives the 4 in
                         // Param5. Which Param takes it depends on the function: Param6 for a
                         // dimming key, Param4 for a scene key.
                         EXPECT_EQ((std::vector<int>{s->Param5, s->Param3, s->Param4}), (std::vector<int>{4, 2, 0}));
                         const auto o = t.ObjekteVon(k->Handle);
                         ASSERT_EQ(o.size(), 1u);
                         EXPECT_EQ(o[0]->Name, "Taste 2");
                         // Bytes 6 and 7 are the switching object, low byte first: -1100 + 33 =
                         // -1067. Other objects have other shifts, such as -900 for dimming and
                         // -100 for status.
                         EXPECT_EQ(o[0]->Param1, -1100 + 0x21);
                         EXPECT_EQ(o[0]->Param9, 3);
                         EXPECT_EQ(o[0]->String2, "Schalten, EIS 1");
                     },
                     {}},
        RecTasteFall{"NoFunctionWithStatusLedIsAKey", "FF 02 00 00 00 00 00 00 00 00 00 00 05 00", "",
                     [](T& t) {
                         EXPECT_EQ(t.Einer(6356)->Param4, 0);
                         const TDatenStruktur* b = t.Einer(6355);
                         EXPECT_EQ(b->Param3, 1);
                         // The pairs beyond the two keys are not walked: "Ohne Funktion".
                         EXPECT_EQ((std::vector<int>{b->Param4, b->Param5, b->Param6}), (std::vector<int>{0, 0, 0}));
                         const TDatenStruktur* s = t.Funktion(6356);
                         EXPECT_EQ(s->Typ, 6358);
                         EXPECT_EQ(s->Param3, 2);
                         const auto o = t.ObjekteVon(t.Einer(6356)->Handle);
                         ASSERT_EQ(o.size(), 1u);
                         EXPECT_EQ(o[0]->String2, "Status");
                         // LED setting 2 is the status display. Its object number is in bytes 12
                         // and 13, and -100 + 5 = -95.
                         EXPECT_EQ(o[0]->Param1, -100 + 5);
                         EXPECT_EQ(o[0]->Param9, 32);
                     },
                     {}},
        RecTasteFall{"AnalogueSenderCode6IsSwitching", "06 20 31 05 DC 00 FF FF 00 FF FF FF FF 00", "",
                     [](T& t) {
                         // A key has no mapping for code 6, so it becomes a switching key with an
                         // error line. The rest of the slot is then read as switching, and 0x20
                         // gives LED setting 0.
                         EXPECT_EQ(t.Einer(6356)->Param4, 1);
                         EXPECT_EQ(t.Funktion(6356)->Typ, 6359);
                         EXPECT_EQ(t.Funktion(6356)->Param5, 0);
                     },
                     {"Taste 1: Funktion der Taste = Schalten/Tasten"}},
        RecTasteFall{"Code7IsSwitching", "07 04 00 00 00 00 FF FF 00 00 00 00 FF FF", "",
                     [](T& t) { EXPECT_EQ(t.Funktion(6356)->Typ, 6359); },
                     {"Taste 1: Funktion der Taste = Schalten/Tasten"}},
        RecTasteFall{"DimmingKey", "02 64 91 01 04 FF 05 00 06 00 03 00 FF FF", "",
                     [](T& t) {
                         const TDatenStruktur* d = t.Funktion(6356);
                         EXPECT_EQ(d->Typ, 6360);
                         EXPECT_EQ(d->Name, "Dimmen");
                         // LED 4, toggle, steps 100 % / 100 %, stop telegram, 100 ms x 4, no repetition.
                         EXPECT_EQ((std::vector<int>{d->Param6, d->Param5, d->Param7, d->Param8, d->Param4, d->Param9,
                                                     d->Param10, d->Param3, d->Param11}),
                                   (std::vector<int>{4, 2, 6, 6, 1, 0, 4, 0, 0}));
                         const auto o = t.ObjekteVon(t.Einer(6356)->Handle);
                         // Bytes 6 and 7 give switching object 5, bytes 8 and 9 dimming object 6.
                         // The 3 in bytes 10 and 11 gives no object here.
                         ASSERT_EQ(o.size(), 2u);
                         EXPECT_EQ(o[0]->Param1, -1000 + 5);
                         EXPECT_EQ(o[0]->Param9, 31);
                         EXPECT_EQ(o[1]->String2, "Dimmen");
                         EXPECT_EQ(o[1]->Param1, -900 + 6);
                     },
                     {}},
        RecTasteFall{"DimmingCommand0ReadsBothSteps", "02 44 D3 0F 00 FF 05 00 06 00 03 00 FF FF", "",
                     [](T& t) {
                         // Two values are replaced, each with its own line: the command in byte 1
                         // becomes 2, and factor 0 in byte 4 becomes 4. The steps are still read
                         // from the slot and come back as 2 and 4.
                         const TDatenStruktur* d = t.Funktion(6356);
                         EXPECT_EQ((std::vector<int>{d->Param5, d->Param7, d->Param8, d->Param10, d->Param11}),
                                   (std::vector<int>{2, 2, 4, 4, 6}));
                     },
                     {"Taste 1: Befehl beim Drücken der Taste, Tastenfunktion = Heller / Dunkler (UM)",
                      "Taste 1: Zeit zwischen Schalten und Dimmen, Faktor (1..255) = 4"}},
        RecTasteFall{"BlindKey", "03 04 11 00 03 06 40 00 41 00 00 00 42 00", "",
                     [](T& t) {
                         const TDatenStruktur* j = t.Funktion(6356);
                         EXPECT_EQ(j->Typ, 6361);
                         EXPECT_EQ((std::vector<int>{j->Param5, j->Param3, j->Param8, j->Param9, j->Param4, j->Param6,
                                                     j->Param7}),
                                   (std::vector<int>{4, 1, 1, 3, 1, 1, 6}));
                         const auto o = t.ObjekteVon(t.Einer(6356)->Handle);
                         // Only the short and long operation objects are made. The status word
                         // holds 0x42, but LED setting 4 does not use it, unlike setting 2 above.
                         ASSERT_EQ(o.size(), 2u);
                         EXPECT_EQ(o[0]->String2, "Kurzzeitbetrieb");
                         EXPECT_EQ(o[1]->Param1, -700 + 0x41);
                     },
                     {}},
        RecTasteFall{"SceneExtensionHoldsTheSceneLessOne", "04 14 00 04 00 00 69 00 00 00 00 00 6D 00", "",
                     [](T& t) {
                         const TDatenStruktur* l = t.Funktion(6356);
                         EXPECT_EQ(l->Typ, 6362);
                         EXPECT_EQ(l->Param4, 4);
                         // Byte 3 counts scenes from 0, so its 4 comes back as scene 5.
                         EXPECT_EQ(l->Param5, 5);
                         EXPECT_TRUE(l->Bool3);
                         EXPECT_EQ(t.Bank.Objekt("Taste 1")->Param9, 20);
                     },
                     {}},
        RecTasteFall{"ValueSender", "05 C4 1A C8 00 00 2D 00 05 00 03 00 35 00", "",
                     [](T& t) {
                         const TDatenStruktur* w = t.Funktion(6356);
                         EXPECT_EQ(w->Typ, 6363);
                         // The 200 is byte 3, 0xC8, taken over as it is; the leading 4 is again
                         // the LED setting from the low bits of byte 1.
                         EXPECT_EQ((std::vector<int>{w->Param5, w->Param8, w->Param3, w->Param6, w->Param7}),
                                   (std::vector<int>{4, 200, 1, 1, 10}));
                         EXPECT_EQ(t.Bank.Objekt("Taste 1")->String2, "Dimmwertgeber");
                     },
                     {}},
        RecTasteFall{"ModeSwitch", "08 24 00 00 00 00 07 00 00 00 00 00 FF FF", "",
                     [](T& t) {
                         // The type is not the raw code: code 8 becomes 7 for a key. For a rocker
                         // the same code has no mapping and falls back to switching, see
                         // RockerCode8IsSwitching.
                         EXPECT_EQ(t.Einer(6356)->Param4, 7);
                         const TDatenStruktur* r = t.Funktion(6356);
                         EXPECT_EQ(r->Typ, 6365);
                         EXPECT_EQ(r->Name, "Betriebsmodus-Umschaltung");
                         EXPECT_EQ((std::vector<int>{r->Param3, r->Param5}), (std::vector<int>{4, 0}));
                         EXPECT_EQ(t.Bank.Objekt("Taste 1")->Param9, 78);
                     },
                     {}},
        RecTasteFall{"SwitchingRockerFromBothHalves", "01 CA 00 80 00 00 30 00 00 00 00 00 31 00",
                     "01 4A 00 80 00 00 30 00 00 00 00 00 31 00",
                     [](T& t) {
                         // Bit 0x08 in byte 1 marks a rocker half. It is set in 0xCA and 0x4A, so
                         // the two slots become one rocker record; the key slots of the other
                         // cases leave it clear.
                         ASSERT_EQ(t.Bank.Saetze(6366).size(), 1u);
                         const TDatenStruktur* w = t.Einer(6366);
                         EXPECT_EQ(w->Name, "Wippe 1");
                         EXPECT_EQ((std::vector<int>{w->Param1, w->Param5, w->Param4}), (std::vector<int>{1, 1, 1}));
                         EXPECT_EQ(t.Einer(6355)->Param3, 2);
                         // The direction needs both halves. It sits in the top two bits of byte 1:
                         // 0xCA gives 3 for the left, 0x4A gives 1 for the right.
                         const TDatenStruktur* s = t.Funktion(6366);
                         EXPECT_EQ(s->Typ, 6368);
                         // Left off / on (3), right on (1): "left on, right off".
                         EXPECT_EQ(s->Param3, 1);
                         EXPECT_TRUE(s->Bool3);
                         // Status: both LEDs (2, 2).
                         EXPECT_EQ(t.Einer(6373)->Param3, 0);
                         EXPECT_EQ(t.Einer(6373)->Parent, w->Handle);
                         // A rocker's status object hangs under the status record (6373), whereas
                         // a key's status object hangs under the key itself. The rocker's
                         // switching object stays under the rocker, as the last check shows.
                         const auto o = t.ObjekteVon(t.Einer(6373)->Handle);
                         ASSERT_EQ(o.size(), 1u);
                         EXPECT_EQ(o[0]->Name, "Wippe 1");
                         EXPECT_EQ(o[0]->Param1, -100 + 0x31);
                         EXPECT_EQ(t.ObjekteVon(w->Handle)[0]->Param1, -1100 + 0x30);
                     },
                     {}},
        RecTasteFall{"RockerCode8IsSwitching", "08 FA 00 02 00 00 00 00 00 00 00 00 00 00",
                     "08 FA 00 02 00 00 00 00 00 00 00 00 00 00",
                     [](T& t) {
                         EXPECT_EQ(t.Einer(6366)->Param4, 1);
                         EXPECT_EQ(t.Funktion(6366)->Typ, 6368);
                     },
                     {"Wippe 1: Funktion der Wippe = Schalten"}},
        RecTasteFall{"RockerStatusAlwaysOffHasNoObject", "00 08 00 00 00 00 00 00 00 00 00 00 07 00",
                     "00 08 00 00 00 00 00 00 00 00 00 00 07 00",
                     [](T& t) {
                         // 0x08 is the rocker bit with LED setting 0, always off. The status word
                         // holds the usable number 7, but a status that is always off takes no
                         // object.
                         EXPECT_EQ(t.Funktion(6366)->Typ, 6367);
                         EXPECT_EQ(t.Einer(6373)->Param3, 7);
                         EXPECT_EQ(t.Bank.Saetze(806).size(), 0u);
                     },
                     {}},
        RecTasteFall{"RockerStatusAlwaysOnHasNoObject", "00 09 00 00 00 00 00 00 00 00 00 00 07 00",
                     "00 09 00 00 00 00 00 00 00 00 00 00 07 00",
                     [](T& t) {
                         // 0x09 is the rocker bit with LED setting 1, always on. The status record
                         // numbers it 6, not 1, and again the object number 7 is left unused.
                         EXPECT_EQ(t.Einer(6373)->Param3, 6);
                         EXPECT_EQ(t.Bank.Saetze(806).size(), 0u);
                     },
                     {}},
        RecTasteFall{"DimmingRocker", "02 5A 91 01 04 00 05 00 06 00 03 00 FF FF",
                     "02 7A 91 01 04 00 05 00 06 00 04 00 FF FF",
                     [](T& t) {
                         const TDatenStruktur* d = t.Funktion(6366);
                         EXPECT_EQ(d->Typ, 6369);
                         EXPECT_EQ((std::vector<int>{d->Param5, d->Param6, d->Param7, d->Param4, d->Param8, d->Param9,
                                                     d->Param3, d->Param10}),
                                   (std::vector<int>{0, 6, 6, 1, 0, 4, 0, 0}));
                         EXPECT_EQ(t.Einer(6373)->Param3, 0);
                         // Both halves carry the object numbers 5 and 6, yet each object is made
                         // once for the whole rocker and not once per half.
                         EXPECT_EQ(t.Bank.Saetze(806).size(), 2u);
                     },
                     {}},
        RecTasteFall{"BlindRockerKeepsSingleSurface", "03 48 22 80 2C 06 FF FF FF FF 00 00 FF FF",
                     "03 58 22 80 2C 06 FF FF FF FF 01 00 FF FF",
                     [](T& t) {
                         const TDatenStruktur* j = t.Funktion(6366);
                         EXPECT_EQ(j->Typ, 6370);
                         // The 44 in Param5 is byte 4, 0x2C, which is the same in both halves.
                         EXPECT_EQ((std::vector<int>{j->Param3, j->Param4, j->Param5, j->Param6, j->Param7, j->Param8}),
                                   (std::vector<int>{0, 4, 44, 0, 4, 6}));
                         EXPECT_TRUE(j->Bool3);
                         // Both operation objects are FF FF in the two halves, so the rocker is
                         // rebuilt completely but without any object record.
                         EXPECT_EQ(t.Bank.Saetze(806).size(), 0u);
                     },
                     {}}),
    [](const auto& i) { return std::string(i.param.sName); });

// An external module's alarm: value telegram with and without "Wert zurücksetzen".
struct RecAlarmFall
{
    const char* sName;
    const char* sAllgemein;
    // The value expected in Param4, after a replacement if the case has one.
    int nWert;
    std::vector<std::string> Fehler;
};
void PrintTo(const RecAlarmFall& f, std::ostream* os) { *os << f.sName; }

class RecoTastsensorAlarm : public RecoTastsensor, public ::testing::WithParamInterface<RecAlarmFall>
{
};

TEST_P(RecoTastsensorAlarm, MapsTheAlarmValue)
{
    const auto& f = GetParam();
    // The module number stays at the default 2 of Extern, and Param1 has to repeat it.
    ASSERT_TRUE(Extern(f.sAllgemein));
    TDatenStruktur* s = Einer(6353);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Param1, 2);
    EXPECT_EQ(s->Parent, 9);
    EXPECT_TRUE(s->Bool3);
    // 1 is a value telegram, chosen by 0x80 in byte 2. The switching alarm in the next test has
    // that bit clear and gets 0.
    EXPECT_EQ(s->Param3, 1);
    EXPECT_EQ(s->Param4, f.nWert);
    TDatenStruktur* o = Bank.Objekt("Alarmmeldung");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Parent, s->Handle);
    // The alarm object is in bytes 4 and 5 of the general block: -1000 + 25 = -975.
    EXPECT_EQ(o->Param1, -1000 + 0x19);
    EXPECT_EQ(o->String2, "Wert, EIS 6");
    EXPECT_EQ(o->Param9, 30);
    // The alarm object comes right after the sensor record.
    EXPECT_EQ(o->Handle, s->Handle + 1);
    EXPECT_EQ(Fehler(), f.Fehler);
}

// Bit 0x40 in byte 1 (0xE8 against 0xA8) switches the reset on, and only then must byte 3 lie in
// 1..255. With reset, 0 becomes 1 with an error line and 200 passes; without reset, 0 stays and no
// line appears.
INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoTastsensorAlarm,
    ::testing::Values(RecAlarmFall{"ResetValue0Is1", "1B E8 80 00 19 00 FF FF", 1,
                                   {"Modul Bedienwippen: Wert (1..255) = 1"}},
                      RecAlarmFall{"ResetValue200", "1B E8 80 C8 19 00 FF FF", 200, {}},
                      RecAlarmFall{"NoResetValue0Stays", "1B A8 80 00 19 00 FF FF", 0, {}}),
    [](const auto& i) { return std::string(i.param.sName); });

TEST_F(RecoTastsensor, ExternalSwitchingAlarmAndOperatingLed)
{
    // 0x28 has the alarm bit 0x20 but not 0x80, so the alarm object is made while the operating
    // LED is off. Byte 2 is 0, which makes it a switching alarm, and 0x19 gives 4 keys.
    ASSERT_TRUE(Extern("19 28 00 01 1A 00 FF FF", 5));
    TDatenStruktur* s = Einer(6353);
    EXPECT_EQ(s->Param1, 5);
    EXPECT_EQ(s->Param6, 4);
    EXPECT_FALSE(s->Bool6);
    EXPECT_EQ(s->Param3, 0);
    EXPECT_TRUE(s->Bool4);
    EXPECT_EQ(Bank.Objekt("Alarmmeldung")->String2, "Schalten, EIS 1");
}

TEST_F(RecoTastsensor, KeyAreaEndingInsideARockerFailsWithTheReadersBox)
{
    // 0x1B asks for 8 keys, one slot more than the shortened range below can give.
    Bank.TasterAllgemein.Setze(0, Hex("1B 08 00"));
    // The end is inclusive: 98 bytes are slots 1 to 7 of 14 bytes each. Slot 8 would start at byte
    // 98.
    TTestBereich Kurz{0, 97};
    for (int n = 0; n < 6; ++n)
        Kurz.Setze(14 * n + 1, {0x00});
    // Slot 7 starts at 84 and has the rocker bit 0x08 set. Its other half, slot 8, must then be
    // read and lies outside the range.
    Kurz.Setze(84, Hex("00 08 00 00 00 00 00 00 00 00 00 00 FF FF"));
    TRecoTastsensorFunktion t(Bank.UserSoftware.Leser(), Bank.TasterAllgemein.Leser(), &Bank.Db, "B", &Bank.Fehler,
                              Bank.Objekte(), Kurz.Leser(), false, -1, 7, true);
    // The expected box has to be set up before the run that raises it.
    Dialogs->Expect(IDOK, "Error");
    EXPECT_FALSE(t.RecoParameter());
    // The records made so far stay.
    EXPECT_EQ(Bank.Saetze(6366).size(), 0u);
    // The actuation record is made before the walk over the slots, a rocker record only once both
    // halves are read. So the first is there and the second is not.
    EXPECT_EQ(Bank.Saetze(6355).size(), 1u);
}

} // namespace
