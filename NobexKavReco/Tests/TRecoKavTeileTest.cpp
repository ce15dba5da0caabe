// The system, room panel and display parts on literal image bytes: each mapping as a table with
// its edges and error lines, the records and objects they create, and the mended texts.
#include "TRecoKavDisplay.h"
#include "TRecoKavRaumbediengeraet.h"
#include "TRecoKavSystem.h"
#include "TRecoTeileHilfen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace NobexKavReco;
using namespace RecoTest;
using NobexBasic::TDatenStruktur;

namespace {

// Starts each test from a bank that reads without an error line. A case then changes just the
// bytes it is about, and the list of error lines it expects can be exact. GoogleTest builds a new
// fixture for every test, so no change reaches the next one.
class RecoTeile : public ::testing::Test
{
protected:
    RecoTeile()
    {
        // Has to run before the settings below, which overwrite bytes 6, 7 and 9 and word 28 of
        // the same range. An object word of 0xFFFF means that no object is linked. Bytes that are
        // not set again, such as the alarm value in byte 15, stay 0xFF.
        for (std::uint32_t o = 0; o < 64; o += 2)
            Bank.Allgemein.SetzeWort(TRecoTeileBank::dwModul + o, 0xFFFF);
        // A valid panel: date TT.MM.JJ, 24 h, medium tones, display settings in range.
        auto& f = Bank.Flash;
        f.Setze(0x10C27, {0x01});
        f.Setze(0x10C28, {0x01});
        for (std::uint32_t t = 0; t < 3; ++t)
        {
            // Three tones lie 5 bytes apart: pitch as a word, then one byte each for volume,
            // duration and pause. For t = 2 the pitch is at 0x1005D and the pause at 0x10061.
            // Duration and pause count tenths of a second, so 10 is 1 s.
            f.SetzeWort(0x10053 + 5 * t, 2000);
            f.Setze(0x10055 + 5 * t, {2, 10, 10});
        }
        f.Setze(0x100DB, {30});
        f.Setze(0x100D9, {40});
        f.Setze(0x100DA, {5});
        // Three neighbouring settings in one go: long key press at 0x1004D (6 = 0.6 s), service
        // mode press at 0x1004E (150 = 15 s) and knob sensitivity at 0x1004F.
        f.Setze(0x1004D, {6, 150, 1});
        f.Setze(0x100DD, {0x01});
        f.Setze(0x100D8, {0});
        // Display level 1 without lines.
        f.Setze(0x10C49, std::vector<std::uint8_t>(96, 0));
        // Call system: backlight on, no signal.
        f.Setze(0x126FA, {0x00});
        // The first line of display level 0 names data point 1, whose text address is 0x16200.
        f.Setze(0x11179, {0, 0, 1, 0, 0, 0, 0, 0});
        // Bytes 1 to 4 hold the text address with the low byte first: 00 62 01 00 gives
        // 0x00016200.
        f.Setze(0x113A9, {0, 0x00, 0x62, 0x01, 0x00});
        f.SetzeText(0x16200, "Ok");
        // The second language follows directly after the first text and its closing zero: "Ok"
        // takes 3 bytes, so it starts at 0x16203.
        f.SetzeText(0x16203, "ok");
        // Flag bytes 6 and 7 clear (no alarm), knob illumination always on (byte 9).
        Bank.Allgemein.Setze(TRecoTeileBank::dwModul + 6, {0x00, 0x00});
        // The value 0x01 also leaves bits 2-3 at 0, which is backlight mode 0. Tests that need the
        // backlight or its brightness must write byte 9 themselves.
        Bank.Allgemein.Setze(TRecoTeileBank::dwModul + 9, {0x01});
        Bank.Allgemein.SetzeWort(TRecoTeileBank::dwModul + 28, 7);   // contrast object
        Bank.Eeprom.SetzeWort(0x298, 1234);
        // Room temperature: internal sensor, sending every 15 min, no objects.
        Temperatur.Setze(0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 3, 90, 0, 0, 0});
    }

    // Returns what RecoParameter returns; the records stay in Bank.Db for the test to look at. In
    // an empty database the system record gets handle 1, so call this before Raumbediengeraet when
    // a test needs both.
    bool System(const char* sGeraet = "Pertano 1")
    {
        TRecoKavSystem s(Bank.UserSoftware.Leser(), Bank.Allgemein.Leser(), &Bank.Db, sGeraet, &Bank.Fehler,
                         Bank.Objekte());
        return s.RecoParameter();
    }
    bool Raumbediengeraet(const AnsiString& sStandardPasswort = "7395")
    {
        TRecoKavRaumbediengeraet r(Bank.UserSoftware.Leser(), Bank.Flash.Leser(), &Bank.Db, "Raumbediengerät"_ansi,
                                   &Bank.Fehler, Bank.Objekte(), Bank.Allgemein.Leser(), Bank.Eeprom.Leser(),
                                   Bank.TasterAllgemein.Leser(), Bank.Tasten.Leser(), Temperatur.Leser(),
                                   Bank.Szenen.Leser(), Bank.Allgemein.Leser(), nullptr, 1, nullptr);
        // Must come before RecoParameter, which falls back on this password while it reads the
        // EEPROM word.
        r.SetStandardPasswort(sStandardPasswort);
        return r.RecoParameter();
    }
    // Gives the first record of the type, or nullptr if there is none. After a second run on the
    // same bank it still gives the record of the first run.
    TDatenStruktur* Einer(int nTyp)
    {
        const auto v = Bank.Saetze(nTyp);
        return v.empty() ? nullptr : v.front();
    }

    // Declared before Bank, so it is in place before the bank is built and is destroyed after it.
    TScriptedDialogsGuard Dialogs;
    TRecoTeileBank Bank;
    // The twelve bytes set in the constructor fill offsets 0 to 11 completely.
    TTestBereich Temperatur{0, 11};
};

TEST_F(RecoTeile, SystemWithoutAlarmHasItsNameTheFolderAndNoObject)
{
    ASSERT_TRUE(System());
    const auto v = Bank.Saetze();
    // ASSERT rather than EXPECT, because the lines below index v[0] and v[1].
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]->Handle, 1);
    EXPECT_EQ(v[0]->Typ, 109);
    EXPECT_EQ(v[0]->System, 1);
    EXPECT_EQ(v[0]->Name, "Pertano 1");
    EXPECT_FALSE(v[0]->Bool3);
    EXPECT_EQ(v[1]->Typ, 204);
    EXPECT_EQ(v[1]->Param1, 50);
    EXPECT_EQ(v[1]->Name, "interne Gruppenadressen");
    // Byte 15 still holds 0xFF from the constructor's fill, which is no valid switching value.
    // With the alarm off this must not give an error line.
    EXPECT_TRUE(Bank.FehlerZeilen(Dialogs).empty());
}

struct RecAlarmFall
{
    // Also becomes the last part of the generated test name, so it must be unique within its table
    // and consist of letters, digits or underscores.
    const char* sName;
    // In b7, bit 2 turns the alarm on (Bool3) and is set in every row, bit 0 selects the value
    // format (Bool4) and bit 1 comes back as Bool6. Thus 0x06 is a switching alarm with Bool6 set.
    // b15 is the value to send.
    std::uint8_t b7, b15;
    bool bBool4, bBool5, bBool6;
    // The byte itself in value format, 255 when the alarm switches; the switching value is then
    // found in Bool5.
    int nParam7;
    const char* sFunktion;
    // The whole error line, or "" when none is expected. It must not be nullptr, since the test
    // looks at its first character.
    const char* sFehler;
};
// GoogleTest finds this overload by the argument's type and prints the row's name when a case
// fails, instead of the raw bytes of the struct.
void PrintTo(const RecAlarmFall& f, std::ostream* os) { *os << f.sName; }

class RecoSystemAlarm : public RecoTeile, public ::testing::WithParamInterface<RecAlarmFall>
{
};

TEST_P(RecoSystemAlarm, MapsTheAlarmAndCreatesItsObject)
{
    const RecAlarmFall& f = GetParam();
    Bank.Allgemein.Setze(TRecoTeileBank::dwModul + 7, {f.b7});
    Bank.Allgemein.Setze(TRecoTeileBank::dwModul + 15, {f.b15});
    // Word 12 holds the number of the alarm object. Without it the word would stay 0xFFFF and no
    // object would be made.
    Bank.Allgemein.SetzeWort(TRecoTeileBank::dwModul + 12, 3);
    ASSERT_TRUE(System());
    TDatenStruktur* s = Bank.Db.GetByHandle(1);
    EXPECT_TRUE(s->Bool3);
    EXPECT_EQ(s->Bool4, f.bBool4);
    EXPECT_EQ(s->Bool5, f.bBool5);
    EXPECT_EQ(s->Bool6, f.bBool6);
    EXPECT_EQ(s->Param7, f.nParam7);
    TDatenStruktur* o = Bank.Objekt("Alarmmeldung");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Parent, 1);
    EXPECT_EQ(o->Param4, 3);
    // The position id is a base for the kind of object plus the object number, here -1000 + 3 =
    // -997. The bare number is kept in Param4.
    EXPECT_EQ(o->Param1, -1000 + 3);
    EXPECT_EQ(o->Param9, 30);
    EXPECT_EQ(o->Param18, 119);
    EXPECT_EQ(AnsiToUtf8(o->String2), f.sFunktion);
    const auto z = Bank.FehlerZeilen(Dialogs);
    // Compares the complete list, so a surplus error line fails the case just as a wrong one does.
    EXPECT_EQ(z, f.sFehler[0] ? std::vector<std::string>{f.sFehler} : std::vector<std::string>{});
}

// Byte 15 is judged by the format: 9 is taken as it stands in value format, while for switching
// only 0 and 1 are valid. A 2 therefore becomes on (Bool5 true) and is listed as "Schaltwert =
// Ein".
INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoSystemAlarm,
    ::testing::Values(RecAlarmFall{"ValueFormatTakesTheByte", 0x05, 9, true, true, false, 9, "Wert, EIS 6", ""},
                      RecAlarmFall{"SwitchingOff", 0x04, 0, false, false, false, 255, "Schalten, EIS 1", ""},
                      RecAlarmFall{"SwitchingOn", 0x06, 1, false, true, true, 255, "Schalten, EIS 1", ""},
                      RecAlarmFall{"SwitchingValueAboveOne", 0x04, 2, false, true, false, 255, "Schalten, EIS 1",
                                   "Pertano 1: Schaltwert = Ein"}),
    [](const auto& i) { return std::string(i.param.sName); });

// Room panel: one byte or word changed from the valid panel, the field it gives, the error line.
struct RecPanelFall
{
    const char* sName;
    // A function and not an address with a value, because some rows change a byte and others a
    // word.
    std::function<void(TTestBereich&)> fnFlash;
    // A pointer to member lets one test body check a different field in each row.
    int TDatenStruktur::*pFeld;
    int nErwartet;
    const char* sFehler;
};
void PrintTo(const RecPanelFall& f, std::ostream* os) { *os << f.sName; }

class RecoPanel : public RecoTeile, public ::testing::WithParamInterface<RecPanelFall>
{
};

TEST_P(RecoPanel, MapsTheFieldWithItsDefault)
{
    const RecPanelFall& f = GetParam();
    // Runs after the constructor has written the valid panel and before the panel is read, so it
    // replaces just the setting under test.
    f.fnFlash(Bank.Flash);
    ASSERT_TRUE(Raumbediengeraet());
    TDatenStruktur* p = Einer(6331);
    ASSERT_NE(p, nullptr);
    // No system record is made here. The panel still carries parent handle 1, the handle the
    // system record gets when System() runs first.
    EXPECT_EQ(p->Parent, 1);
    // Each tone takes four fields in a row, for pitch, volume, duration and pause: Param6 to 9,
    // Param10 to 13 and Param14 to 17. The volume of the second tone at 0x1005A therefore lands in
    // Param11, and the pause of the third at 0x10061 in Param17.
    EXPECT_EQ(p->*f.pFeld, f.nErwartet);
    const auto z = Bank.FehlerZeilen(Dialogs);
    EXPECT_EQ(z, f.sFehler[0] ? std::vector<std::string>{f.sFehler} : std::vector<std::string>{});
}

using D = TDatenStruktur;
// Date: 0x01 is day first, 0x02 month first, and 0x20 adds four-digit years, so 0x22 gives index 2
// + 1 = 3, while 0x03 falls back to 0. Pitch knows just 1000, 2000 and 3000 as index 0 to 2, so
// 1500 becomes 1 with an error line. Duration and pause keep their raw tenths: 3 and 255 are the
// edges that still count, while 2 and 0 become 10, reported as 1 s.
INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoPanel,
    ::testing::Values(
        RecPanelFall{"DateDayFirst", [](TTestBereich& f) { f.Setze(0x10C27, {0x01}); }, &D::Param4, 0, ""},
        RecPanelFall{"DateDayFirstFourDigits", [](TTestBereich& f) { f.Setze(0x10C27, {0x21}); }, &D::Param4, 1, ""},
        RecPanelFall{"DateMonthFirst", [](TTestBereich& f) { f.Setze(0x10C27, {0x02}); }, &D::Param4, 2, ""},
        RecPanelFall{"DateMonthFirstFourDigits", [](TTestBereich& f) { f.Setze(0x10C27, {0x22}); }, &D::Param4, 3, ""},
        RecPanelFall{"DateUnknown", [](TTestBereich& f) { f.Setze(0x10C27, {0x03}); }, &D::Param4, 0,
                     "Raumbediengerät: Datum = TT.MM.JJ"},
        RecPanelFall{"Time24Hours", [](TTestBereich& f) { f.Setze(0x10C28, {0x05}); }, &D::Param5, 1, ""},
        RecPanelFall{"Pitch1000", [](TTestBereich& f) { f.SetzeWort(0x10053, 1000); }, &D::Param6, 0, ""},
        RecPanelFall{"Pitch3000Tone3", [](TTestBereich& f) { f.SetzeWort(0x1005D, 3000); }, &D::Param14, 2, ""},
        RecPanelFall{"Pitch1500", [](TTestBereich& f) { f.SetzeWort(0x10053, 1500); }, &D::Param6, 1,
                     "Raumbediengerät: Tonhöhe = Mittel"},
        RecPanelFall{"Volume3", [](TTestBereich& f) { f.Setze(0x10055, {3}); }, &D::Param7, 3, ""},
        RecPanelFall{"Volume0", [](TTestBereich& f) { f.Setze(0x1005A, {0}); }, &D::Param11, 2,
                     "Raumbediengerät: Lautstärke = Mittel"},
        RecPanelFall{"Duration3", [](TTestBereich& f) { f.Setze(0x10056, {3}); }, &D::Param8, 3, ""},
        RecPanelFall{"Duration2", [](TTestBereich& f) { f.Setze(0x10056, {2}); }, &D::Param8, 10,
                     "Raumbediengerät: Tondauer (0,3..25,5) * 1 sek = 1"},
        RecPanelFall{"Pause255", [](TTestBereich& f) { f.Setze(0x10061, {255}); }, &D::Param17, 255, ""},
        RecPanelFall{"Pause0", [](TTestBereich& f) { f.Setze(0x10057, {0}); }, &D::Param9, 10,
                     "Raumbediengerät: Tonpause (0,3..25,5) * 1 sek = 1"}),
    [](const auto& i) { return std::string(i.param.sName); });

TEST_F(RecoTeile, TwelveHoursShowsAmPmTwentyFourIgnoresTheBit)
{
    // Bit 0 chooses 24 hours and bit 2 shows AM/PM, so 0x04 is 12 hours with AM/PM.
    Bank.Flash.Setze(0x10C28, {0x04});
    ASSERT_TRUE(Raumbediengeraet());
    EXPECT_EQ(Einer(6331)->Param5, 0);
    EXPECT_TRUE(Einer(6331)->Bool4);
    // 24 hours: AM/PM is off whatever bit 2 holds.
    Bank.Flash.Setze(0x10C28, {0x05});
    ASSERT_TRUE(Raumbediengeraet());
    // The second run adds another panel record to the same database. Einer would still return the
    // one from the first run, hence back().
    EXPECT_EQ(Bank.Saetze(6331).back()->Param5, 1);
    EXPECT_FALSE(Bank.Saetze(6331).back()->Bool4);
}

TEST_F(RecoTeile, ClockObjectsAddTheirNumberToThePositionId)
{
    // Word 18 belongs to the time signal and word 16 to the date. The time signal is created first
    // although its word lies behind the date's.
    Bank.Allgemein.SetzeWort(TRecoTeileBank::dwModul + 18, 4);
    Bank.Allgemein.SetzeWort(TRecoTeileBank::dwModul + 16, 1);
    ASSERT_TRUE(Raumbediengeraet());
    TDatenStruktur* z = Bank.Objekt("Zeitsignal");
    TDatenStruktur* d = Bank.Objekt("Datum");
    ASSERT_NE(z, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(z->Param1, -1500 + 4);
    // Base -1000 plus object number 1.
    EXPECT_EQ(d->Param1, -999);
    EXPECT_EQ(z->Param18, 47);
    EXPECT_EQ(AnsiToUtf8(d->String2), "Datum, EIS 4");
    // Created in this order, under the panel record.
    EXPECT_LT(z->Handle, d->Handle);
    EXPECT_EQ(z->Parent, Einer(6331)->Handle);
}

TEST_F(RecoTeile, DisplayRecordAndItsFiveSideRecords)
{
    ASSERT_TRUE(Raumbediengeraet());
    TDatenStruktur* d = Einer(6332);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Name, "Display");
    EXPECT_EQ(d->Param1, 1);
    EXPECT_EQ(d->Parent, Einer(6331)->Handle);
    // Each side record is named after the handle of the record before it, so nVor moves along the
    // chain. The parent stays the display for all five; only Next links one to the following.
    int nVor = d->Handle;
    TDatenStruktur* s = d;
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_NE(s->Next, 0);
        TDatenStruktur* n = Bank.Db.GetByHandle(s->Next);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->Typ, 2);
        EXPECT_EQ(n->Parent, d->Handle);
        EXPECT_EQ(n->Name, "Next from Display " + AnsiString(nVor));
        nVor = n->Handle;
        s = n;
    }
    // A Next of 0 ends the chain, so there is no sixth side record.
    EXPECT_EQ(s->Next, 0);
}

// The side record i (1..5) of the display.
TDatenStruktur* Seite(TRecoTeileBank& b, int i)
{
    // An i of 0 returns the display record itself. There is no check for an empty result, so call
    // this only after a run that has created the display and its chain.
    TDatenStruktur* s = b.Saetze(6332).front();
    for (int k = 0; k < i; ++k)
        s = b.Db.GetByHandle(s->Next);
    return s;
}

TEST_F(RecoTeile, StandbyZeroGivesNoReleaseObjectAndNoError)
{
    Bank.Flash.Setze(0x100DB, {0});
    // The object number is set on purpose: it shows that a standby time of 0 suppresses the
    // release object even when the word names one.
    Bank.Allgemein.SetzeWort(TRecoTeileBank::dwModul + 20, 9);
    ASSERT_TRUE(Raumbediengeraet());
    EXPECT_EQ(Einer(6332)->Param4, 0);
    // Index 3 is the 30 min entry, which is also the default for an unknown time.
    EXPECT_EQ(Einer(6332)->Param6, 3);
    EXPECT_EQ(Bank.Objekt("Freigabe Standby-Modus"), nullptr);
    EXPECT_TRUE(Bank.FehlerZeilen(Dialogs).empty());
}

TEST_F(RecoTeile, BacklightModeZeroReadsNoBrightness)
{
    // Mode 0 (byte 9 bits 2-3); a brightness byte and object that would be out of range stay unread.
    Bank.Flash.Setze(0x10C22, {0x55});
    Bank.Allgemein.SetzeWort(TRecoTeileBank::dwModul + 26, 8);
    ASSERT_TRUE(Raumbediengeraet());
    EXPECT_EQ(Einer(6332)->Param11, 0);
    EXPECT_TRUE(Einer(6332)->Bool5);
    EXPECT_EQ(Bank.Objekt("LCD-Beleuchtungsstärke"), nullptr);
    EXPECT_TRUE(Bank.FehlerZeilen(Dialogs).empty());
    // The contrast object always exists.
    ASSERT_NE(Bank.Objekt("LCD-Kontrast"), nullptr);
    EXPECT_EQ(Bank.Objekt("LCD-Kontrast")->Param1, -7000 + 7);
}

// The compiler writes every polarity bit of flag bytes 6 and 7, the controller-symbol bit of byte 9
// and the alarm's format, value and reset whether or not their functions are in use: with no object
// and the alarm off they still come back, both ways, and a hidden value out of range reports nothing.
struct RecVerdecktFall
{
    const char* sName;
    std::uint8_t b6, b7, b9, b15;
    // nPolaritaet is the inverse of the stored bit: a clear bit gives 1 and a set bit 0.
    // nReglerSymbole follows bit 7 of byte 9 directly.
    int nPolaritaet, nReglerSymbole;
    bool bSchaltwert;
};
void PrintTo(const RecVerdecktFall& f, std::ostream* os) { *os << f.sName; }

class RecoVerdeckt : public RecoTeile, public ::testing::WithParamInterface<RecVerdecktFall>
{
};

TEST_P(RecoVerdeckt, HiddenPolaritiesAndAlarmSettingsComeBack)
{
    const RecVerdecktFall& f = GetParam();
    Bank.Allgemein.Setze(TRecoTeileBank::dwModul + 6, {f.b6, f.b7});
    Bank.Allgemein.Setze(TRecoTeileBank::dwModul + 9, {f.b9});
    Bank.Allgemein.Setze(TRecoTeileBank::dwModul + 15, {f.b15});
    // First, so that handle 1 below is the system record and not one of the panel's.
    ASSERT_TRUE(System());
    ASSERT_TRUE(Raumbediengeraet());
    const TDatenStruktur* s = Bank.Db.GetByHandle(1);
    EXPECT_FALSE(s->Bool3);
    EXPECT_FALSE(s->Bool4);
    EXPECT_EQ(s->Bool5, f.bSchaltwert);
    EXPECT_EQ(s->Bool6, (f.b7 & 0x02) != 0);
    const TDatenStruktur* d = Einer(6332);
    // Eight polarity fields lie in the display record itself; the two on the first side record are
    // checked below.
    for (int D::*p : {&D::Param5, &D::Param9, &D::Param10, &D::Param13, &D::Param16, &D::Param17, &D::Param18,
                      &D::Param19})
        EXPECT_EQ(d->*p, f.nPolaritaet);
    EXPECT_EQ(Seite(Bank, 1)->Param6, f.nPolaritaet);
    EXPECT_EQ(Seite(Bank, 1)->Param11, f.nPolaritaet);
    EXPECT_EQ(Seite(Bank, 1)->Param13, f.nReglerSymbole);
    EXPECT_EQ(Bank.Objekt("Alarmmeldung"), nullptr);
    EXPECT_EQ(Bank.Objekt("Freigabe Standby-Modus"), nullptr);
    EXPECT_TRUE(Bank.FehlerZeilen(Dialogs).empty());
}

// 0xE2 sets bit 1 but leaves bits 0 and 2 clear, so the alarm stays off in every row. 0x81 sets
// bit 7 and keeps the knob setting of the valid panel. A hidden switching value of 2 reads as on,
// as it does with the alarm active, but without an error line.
INSTANTIATE_TEST_SUITE_P(Faelle, RecoVerdeckt,
                         ::testing::Values(RecVerdecktFall{"BitsClear", 0x00, 0x00, 0x01, 1, 1, 0, true},
                                           RecVerdecktFall{"BitsSet", 0xFF, 0xE2, 0x81, 0, 0, 1, false},
                                           RecVerdecktFall{"HiddenValueTwo", 0x00, 0x00, 0x01, 2, 1, 0, true}),
                         [](const auto& i) { return std::string(i.param.sName); });

// The default password that now applies (the setting's, not the panel's) is listed masked.
TEST_F(RecoTeile, PasswordOutOfRangeTakesTheDefaultAndListsItMasked)
{
    // 10000 is the first value that no longer fits into four digits.
    Bank.Eeprom.SetzeWort(0x298, 10000);
    ASSERT_TRUE(Raumbediengeraet());
    EXPECT_EQ(Seite(Bank, 1)->String3, "7395");
    const auto z = Bank.FehlerZeilen(Dialogs);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0], "Display: Passwort für Display-Ebenen (4 Ziffern) = ****");
}

TEST_F(RecoTeile, PasswordOutOfRangeTakesTheProfilesDefault)
{
    // Also replaces the 1234 that the constructor stored in the EEPROM. The 1234 expected below
    // can therefore only come from the default handed in.
    Bank.Eeprom.SetzeWort(0x298, 0xFFFF);
    ASSERT_TRUE(Raumbediengeraet("1234"));
    EXPECT_EQ(Seite(Bank, 1)->String3, "1234");
    const auto z = Bank.FehlerZeilen(Dialogs);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0], "Display: Passwort für Display-Ebenen (4 Ziffern) = ****");
}

TEST_F(RecoTeile, PasswordHasFourDigits)
{
    Bank.Eeprom.SetzeWort(0x298, 42);
    ASSERT_TRUE(Raumbediengeraet());
    // The password is stored as a number, so leading zeros have to be filled up to four digits.
    EXPECT_EQ(Seite(Bank, 1)->String3, "0042");
}

TEST_F(RecoTeile, DataPointZeroEndsTheDisplayWithFalse)
{
    // Differs from the valid line just in the third byte, which turns data point 1 into 0.
    Bank.Flash.Setze(0x11179, {0, 0, 0});
    EXPECT_FALSE(Raumbediengeraet());
    // The records made so far stay; the room panel stops before its push-button sensor.
    EXPECT_NE(Einer(6331), nullptr);
    EXPECT_NE(Einer(6332), nullptr);
    EXPECT_TRUE(Bank.Saetze(6352).empty());
    EXPECT_TRUE(Bank.Saetze(6336).empty());
}

// A system text outside the flash is no failure: its default is stored with one error line.
TEST_F(RecoTeile, UnreadableSystemTextTakesItsDefault)
{
    // The data point names a text address 16 bytes before the flash ends.
    Bank.Flash.Setze(0x113A9, {0, 0xF0, 0xDD, 0x01, 0x00});
    // One dialog for each of the two languages. Both must be queued before the run that raises
    // them.
    Dialogs->Expect(IDOK, "Error");
    Dialogs->Expect(IDOK, "Error");
    ASSERT_TRUE(Raumbediengeraet());
    // The defaults read the same as the fixture's own texts, so the two error lines below are what
    // proves that the defaults were used. A text of 22 bytes from address 0x1DDF0 would end 6
    // bytes behind the flash.
    EXPECT_EQ(Seite(Bank, 3)->String1, "Ok");
    EXPECT_EQ(Seite(Bank, 3)->String2, "ok");
    EXPECT_EQ(Bank.FehlerZeilen(Dialogs),
              (std::vector<std::string>{"Display: Ok-Sprache 1 = Ok", "Display: Ok-Sprache 2 = ok"}));
}

// The display's objects: each object word holds its own offset as number; the settings decide which
// objects exist, each under the display record with its function text, type and position id.
struct RecDisplayObjekt
{
    const char* sName;
    const char* sFunktion;
    // nP9 is compared with Param9. The expected position id is nPosBasis + nWort, where nWort is
    // the offset of the object word.
    int nP9, nPosBasis, nWort;
};

struct RecDisplayObjektFall
{
    const char* sName;
    // 0x8E means knob 2, backlight mode 3 and bit 7 set; 0x09 means knob 1, mode 2 and bit 7
    // clear. Mode 3 creates the object of word 24, mode 2 that of word 22. Word 48 serves two
    // objects: the comfort symbol with bit 7 set, the general controller symbol without it.
    std::uint8_t bByte6, bByte9;
    std::vector<RecDisplayObjekt> aObjekte;
};
void PrintTo(const RecDisplayObjektFall& f, std::ostream* os) { *os << f.sName; }

class RecoDisplayObjekte : public RecoTeile, public ::testing::WithParamInterface<RecDisplayObjektFall>
{
};

TEST_P(RecoDisplayObjekte, MadeUnderTheDisplayWhenTheirSettingsSaySo)
{
    const RecDisplayObjektFall& f = GetParam();
    // Since each word holds its own offset, reading a wrong word shows up in the position id: the
    // contrast object at word 28 must give -7000 + 28 = -6972.
    for (std::uint32_t o = 20; o <= 58; o += 2)
        Bank.Allgemein.SetzeWort(TRecoTeileBank::dwModul + o, static_cast<std::uint16_t>(o));
    Bank.Allgemein.Setze(TRecoTeileBank::dwModul + 6, {f.bByte6});
    Bank.Allgemein.Setze(TRecoTeileBank::dwModul + 9, {f.bByte9});
    // A valid backlight duration and, in the next line, a valid brightness for the modes that read
    // them.
    Bank.Flash.Setze(0x10C21, {3});
    Bank.Flash.Setze(0x10C22, {0x80});
    ASSERT_TRUE(Raumbediengeraet());
    const int nDisplay = Einer(6332)->Handle;
    std::vector<std::string> aIst, aSoll;
    for (const TDatenStruktur* o : Bank.Saetze(806))
        if (o->Parent == nDisplay)
            aIst.push_back(AnsiToUtf8(o->Name) + " " + AnsiToUtf8(o->String2) + " " + std::to_string(o->Param9) +
                           " " + std::to_string(o->Param1));
    for (const RecDisplayObjekt& o : f.aObjekte)
        aSoll.push_back(std::string(o.sName) + " " + o.sFunktion + " " + std::to_string(o.nP9) + " " +
                        std::to_string(o.nPosBasis + o.nWort));
    // Both lists are sorted, so the order of creation does not matter, while an object too many or
    // too few still fails.
    std::sort(aIst.begin(), aIst.end());
    std::sort(aSoll.begin(), aSoll.end());
    EXPECT_EQ(aIst, aSoll);
}

// Expected in both rows, whatever bytes 6 and 9 hold. The standby release is among them because
// the valid panel has a standby time of 30 min; with 0 it would not be made. Function texts are
// compared literally, so "EIS 1" and "EIS1" are different.
const std::vector<RecDisplayObjekt> aImmer = {
    {"Freigabe Standby-Modus", "Schalten, EIS 1", 41, -9000, 20},
    {"LCD-Kontrast", "Wert, EIS 6", 42, -7000, 28},
    {"Symbol Heizen", "Schalten, EIS1", 55, -4990, 56},
    {"Symbol Kühlen", "Schalten, EIS1", 56, -4989, 58},
    {"Symbol 'Haus'", "Schalten, EIS 1", 46, -6500, 30},
    {"Symbol 'Innen-Temperatur'", "Schalten, EIS 1", 47, -6000, 32},
    {"Symbol 'Außen-Temperatur'", "Schalten, EIS 1", 48, -5500, 34},
    {"Symbol 'Lüfter'", "Schalten, EIS 1", 50, -5000, 36},
    {"Wert 'Lüfter'", "Wert, EIS 6", 49, -4500, 38},
    {"Sprachauswahl", "Schalten, EIS 1", 52, -3500, 42},
    {"Aufheben Passwort-Schutz", "Schalten, EIS 1", 53, -3000, 46},
    {"Passwort-Änderung", "Wert, EIS 10", 54, -3250, 44},
};

std::vector<RecDisplayObjekt> MitImmer(std::vector<RecDisplayObjekt> v)
{
    v.insert(v.end(), aImmer.begin(), aImmer.end());
    return v;
}

// Byte 9: bits 0-1 knob illumination, bits 2-3 backlight mode, bit 7 one object per operating mode;
// byte 6 bit 4: brightness as a value.
INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoDisplayObjekte,
    ::testing::Values(
        RecDisplayObjektFall{"SwitchedBacklightModeSymbolsKnobObject", 0x10, 0x8E,
                             MitImmer({{"Hintergrundbeleuchtung", "Schalten, EIS 1", 43, -8000, 24},
                                       {"LCD-Beleuchtungsstärke", "Wert, EIS 6", 44, -7500, 26},
                                       {"Symbol Komfortbetrieb", "Schalten, EIS1", 57, -4960, 48},
                                       {"Symbol Standby-Betrieb", "Schalten, EIS1", 58, -4950, 50},
                                       {"Symbol Nachtbetrieb", "Schalten, EIS1", 59, -4940, 52},
                                       {"Symbol Frost-/Hitzeschutz", "Schalten, EIS1", 60, -4930, 54},
                                       {"Drehknopfbeleuchtung", "Schalten, EIS 1", 51, -4000, 40}})},
        RecDisplayObjektFall{"TimedBacklightGeneralControllerSymbol", 0x00, 0x09,
                             MitImmer({{"Freigabe Hintergrundbeleuchtung", "Schalten, EIS 1", 45, -8500, 22},
                                       {"LCD-Beleuchtungsstärke", "Schalten, EIS 1", 44, -7500, 26},
                                       {"Symbole Regler allgemein", "Statusmeldung allgemein", 61, -4970, 48}})}),
    [](const auto& i) { return std::string(i.param.sName); });

TEST_F(RecoTeile, SecondLanguageTextsComeFromTheirOwnBlock)
{
    auto& f = Bank.Flash;
    // The second language lies 0x1A00 behind the first: 0x13C74 + 0x1A00 = 0x15674. Within this
    // block the texts from 0x13C32 to 0x13C8A follow each other every 22 bytes.
    f.SetzeText(0x13C74, "Passwort");
    f.SetzeText(0x15674, "Password");
    f.SetzeText(0x13C8A, "  * * * * ");
    f.SetzeText(0x1568A, "  # # # # ");
    f.SetzeText(0x13C5E, "Zurück");
    f.SetzeText(0x1565E, "back");
    f.SetzeText(0x1369C, "Speichern");
    f.SetzeText(0x1509C, "Save");
    f.SetzeText(0x13C32, "Alarmliste");
    f.SetzeText(0x15632, " Alarmlist");
    f.SetzeText(0x13C48, "Alarmliste ist leer");
    f.SetzeText(0x15648, "Alarmlist is empty");
    f.SetzeText(0x16100, "NN");
    f.SetzeText(0x16103, "nn");
    // A text that fills its 22 bytes keeps all of them.
    f.Setze(0x16200, std::vector<std::uint8_t>(22, 'O'));
    ASSERT_TRUE(Raumbediengeraet());
    EXPECT_EQ(Seite(Bank, 2)->String1, "Passwort");
    EXPECT_EQ(Seite(Bank, 2)->String2, "Password");
    // Leading and trailing blanks belong to the text and must not be trimmed.
    EXPECT_EQ(Seite(Bank, 2)->String3, "  * * * * ");
    EXPECT_EQ(Seite(Bank, 2)->String4, "  # # # # ");
    // The 22 letters also cover the second-language text at 0x16203, so String2 of this side
    // record is not checked here.
    EXPECT_EQ(Seite(Bank, 3)->String1, AnsiString(std::string(22, 'O')));
    EXPECT_EQ(Seite(Bank, 3)->String3, "NN");
    EXPECT_EQ(Seite(Bank, 3)->String4, "nn");
    EXPECT_EQ(Seite(Bank, 4)->String1, Ansi("Zurück"));
    EXPECT_EQ(Seite(Bank, 4)->String2, "back");
    EXPECT_EQ(Seite(Bank, 4)->String3, "Speichern");
    EXPECT_EQ(Seite(Bank, 4)->String4, "Save");
    EXPECT_EQ(Seite(Bank, 5)->String1, "Alarmliste");
    EXPECT_EQ(Seite(Bank, 5)->String2, " Alarmlist");
    EXPECT_EQ(Seite(Bank, 5)->String3, "Alarmliste ist leer");
    EXPECT_EQ(Seite(Bank, 5)->String4, "Alarmlist is empty");
}

TEST_F(RecoTeile, TextWithFirstByteZeroIsEmpty)
{
    // The 'x' behind the zero must not appear in the result, and the old content of s must be
    // replaced rather than kept.
    const unsigned char ab[22] = {0, 'x'};
    AnsiString s = "alt";
    EXPECT_TRUE(TRecoKavTeil::BinToText(ab, 22, s));
    EXPECT_EQ(s, "");
    // A null pointer or a length of 0 is a failure, in contrast to an empty text, which succeeds.
    EXPECT_FALSE(TRecoKavTeil::BinToText(nullptr, 22, s));
    EXPECT_FALSE(TRecoKavTeil::BinToText(ab, 0, s));
}

} // namespace

namespace {

// Display: one flash byte (and the module's flag byte 9) changed from the valid panel, the field of
// the display record (side 0) or of its first side record (side 1), the value and the error line.
struct RecDisplayFall
{
    const char* sName;
    std::uint32_t dwAdresse;
    std::uint8_t bWert;
    std::uint8_t bByte9;
    int nSeite;
    int TDatenStruktur::*pFeld;
    // An index into the choices for list settings, the raw number for times: a standby time of 60
    // min gives index 4, a service press of 60 gives 60. A value outside the choices or the range
    // gives the default, so a standby time of 7 becomes index 3.
    int nErwartet;
    // Compared literally: the range is written with a comma, the value behind the equals sign with
    // a point, as in 0.6 for a raw 6.
    const char* sFehler;
};
void PrintTo(const RecDisplayFall& f, std::ostream* os) { *os << f.sName; }

class RecoDisplay : public RecoTeile, public ::testing::WithParamInterface<RecDisplayFall>
{
};

TEST_P(RecoDisplay, MapsTheSettingWithItsDefault)
{
    const RecDisplayFall& f = GetParam();
    Bank.Flash.Setze(0x10C22, {0x80}); // a valid brightness wherever the backlight is on
    // Has to follow the brightness above, because the brightness rows write to the same address
    // 0x10C22 and their value must win.
    Bank.Flash.Setze(f.dwAdresse, {f.bWert});
    // Decides whether the duration byte counts: with 0x09 (mode 2) a 60 at 0x10C21 gives index 5,
    // with 0x05 (mode 1) it is ignored and index 1 stays without an error line. Knob bits of 3 are
    // not a valid choice and become 1, always on.
    Bank.Allgemein.Setze(TRecoTeileBank::dwModul + 9, {f.bByte9});
    ASSERT_TRUE(Raumbediengeraet());
    EXPECT_EQ(Seite(Bank, f.nSeite)->*f.pFeld, f.nErwartet);
    const auto z = Bank.FehlerZeilen(Dialogs);
    EXPECT_EQ(z, f.sFehler[0] ? std::vector<std::string>{f.sFehler} : std::vector<std::string>{});
}

// Byte 9: bits 0-1 knob illumination, bits 2-3 backlight mode.
INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoDisplay,
    ::testing::Values(
        RecDisplayFall{"Standby2Min", 0x100DB, 2, 0x01, 0, &D::Param6, 0, ""},
        RecDisplayFall{"Standby60Min", 0x100DB, 60, 0x01, 0, &D::Param6, 4, ""},
        RecDisplayFall{"Standby7Min", 0x100DB, 7, 0x01, 0, &D::Param6, 3, "Display: Zeit ohne Bedienung = 30 min"},
        RecDisplayFall{"StandbyWithoutObjectIsMode1", 0x100DB, 5, 0x01, 0, &D::Param4, 1, ""},
        RecDisplayFall{"BacklightTimed60", 0x10C21, 60, 0x09, 0, &D::Param8, 5, ""},
        RecDisplayFall{"BacklightTimed2", 0x10C21, 2, 0x09, 0, &D::Param8, 1,
                       "Display: Dauer Hintergrundbeleuchtung = 3 min"},
        RecDisplayFall{"BacklightAlwaysKeepsDuration", 0x10C21, 60, 0x05, 0, &D::Param8, 1, ""},
        RecDisplayFall{"BrightnessHigh", 0x10C22, 0xA0, 0x05, 0, &D::Param11, 1, ""},
        RecDisplayFall{"BrightnessUnknown", 0x10C22, 0x90, 0x05, 0, &D::Param11, 0,
                       "Display: Beleuchtungsstärken-Vorgabe = Normal"},
        RecDisplayFall{"Contrast60", 0x100D9, 60, 0x01, 0, &D::Param15, 2, ""},
        RecDisplayFall{"Contrast50", 0x100D9, 50, 0x01, 0, &D::Param15, 1, "Display: Kontrast = Mittel"},
        RecDisplayFall{"ReturnNever", 0x100DA, 0, 0x01, 1, &D::Param4, 0, ""},
        RecDisplayFall{"Return60", 0x100DA, 60, 0x01, 1, &D::Param4, 5, ""},
        RecDisplayFall{"Return1", 0x100DA, 1, 0x01, 1, &D::Param4, 2, "Display: Automatisch zur Display-Ebene 0 = 5 min"},
        RecDisplayFall{"KnobOff", 0x100DA, 5, 0x00, 1, &D::Param5, 0, ""},
        RecDisplayFall{"KnobBitsThree", 0x100DA, 5, 0x03, 1, &D::Param5, 1, "Display: Drehknopf-Beleuchtung = Immer EIN"},
        RecDisplayFall{"LongPress4", 0x1004D, 4, 0x01, 1, &D::Param7, 4, ""},
        RecDisplayFall{"LongPress51", 0x1004D, 51, 0x01, 1, &D::Param7, 6,
                       "Display: Zeit für 'Langen Tastendruck' (0,4..5) * 1 sek = 0.6"},
        RecDisplayFall{"Service60", 0x1004E, 60, 0x01, 1, &D::Param8, 60, ""},
        RecDisplayFall{"Service59", 0x1004E, 59, 0x01, 1, &D::Param8, 150,
                       "Display: Zeit für Tastendruck 'Servicemodus' (6..15) * 1 sek = 15"},
        RecDisplayFall{"SensitivityLow", 0x1004F, 3, 0x01, 1, &D::Param9, 0, ""},
        RecDisplayFall{"SensitivityFour", 0x1004F, 4, 0x01, 1, &D::Param9, 2,
                       "Display: Empfindlichkeit des Drehknopfes = Hoch"},
        RecDisplayFall{"Language2", 0x100D8, 1, 0x01, 1, &D::Param10, 1, ""},
        RecDisplayFall{"LanguageTwo", 0x100D8, 2, 0x01, 1, &D::Param10, 0, "Display: Sprachen-Vorgabe = Sprache 1"}),
    [](const auto& i) { return std::string(i.param.sName); });

} // namespace
