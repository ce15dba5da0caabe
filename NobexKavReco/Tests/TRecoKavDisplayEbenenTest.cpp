// Display levels 0, 1 and 2, the lines of level 0, the start image, the room temperature measurement
// and the call system on literal image bytes: each mapping as a table with its edges and the exact
// error lines, the records and objects made, the bitmap's bytes, and a page that would nest.
#include "Messages.h"
#include "NobexHostMessages.h"
#include "TDatenStruktur.h"
#include "TFakeHostWindow.h"
#include "TRecoKavDisplayEbene0.h"
#include "TRecoKavDisplayEbene1.h"
#include "TRecoKavDisplayEbene2.h"
#include "TRecoKavRaumtemperaturMessung.h"
#include "TRecoKavRufsystem.h"
#include "TRecoTeileHilfen.h"

#include <gtest/gtest.h>

#include <array>
#include <iomanip>
#include <ostream>
#include <sstream>

using namespace NobexKavReco;
using namespace RecoTest;
using NobexBasic::TDatenStruktur;

namespace {

// Four lines of 8 bytes. 0x10C29 + 32 = 0x10C49, so level 1 follows directly.
constexpr std::uint32_t dwEbene0 = 0x10C29;
// Twelve lines of 8 bytes. 0x10C49 + 96 = 0x10CA9 is the first page of level 2.
constexpr std::uint32_t dwEbene1 = 0x10C49;
// Each page takes 96 bytes, again twelve lines of 8; page n starts at dwSeiten + 96 * (n - 1).
constexpr std::uint32_t dwSeiten = 0x10CA9;
// Slots of 8 bytes, found by the line index in their second byte and not by their position.
constexpr std::uint32_t dwDescriptor = 0x7B46;

// Turns bytes into text so that a failed comparison shows readable hex. The width has to be set
// again for each byte, and int(b) keeps the byte from being printed as a character.
std::string Hex(const std::vector<std::uint8_t>& v)
{
    std::ostringstream s;
    for (std::uint8_t b : v)
        s << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << int(b) << ' ';
    return s.str();
}

std::vector<std::uint8_t> Bytes(TMemoryStream& s)
{
    const auto* p = static_cast<const std::uint8_t*>(s.Memory());
    return {p, p + s.Size()};
}

// Starts each test from a bank with no lines, no start image and no master function, so a test
// sets just the bytes it is about. The helpers write table entries, run one level and pick out the
// records that were made. Running a level twice in one test adds a second set of records to the
// same database.
class RecoEbenen : public ::testing::Test
{
protected:
    RecoEbenen()
    {
        // 0xFFFF in an object word means no object. The loop covers 32 words and must run before
        // the three flag bytes at 7 to 9 are cleared, or it would fill them again.
        for (std::uint32_t o = 0; o < 64; o += 2)
            Bank.Allgemein.SetzeWort(TRecoTeileBank::dwModul + o, 0xFFFF);
        Bank.Allgemein.Setze(TRecoTeileBank::dwModul + 7, {0x00, 0x00, 0x00});
        // No lines on levels 0, 1 and the pages; no start image.
        Bank.Flash.Setze(dwEbene0, std::vector<std::uint8_t>(32 + 96 + 12 * 96, 0));
        // These three bytes are the start image's width, height and band count; a 0 among them
        // means there is none.
        Bank.Flash.Setze(0x108FD, {0, 0, 0});
    }

    // Line k (1..4) of level 0: function code, height code, in use; bytes 2..7 as given.
    void Ebene0Zeile(int k, std::uint8_t bCode, std::uint8_t bHoehe, bool bBenutzt,
                     std::array<std::uint8_t, 6> Rest = {})
    {
        const std::uint32_t a = dwEbene0 + 8 * (k - 1);
        Bank.Flash.Setze(a, {static_cast<std::uint8_t>(bCode << 2 | bHoehe), static_cast<std::uint8_t>(bBenutzt ? 0x20 : 0),
                             Rest[0], Rest[1], Rest[2], Rest[3], Rest[4], Rest[5]});
    }
    // The descriptor of line index nIndex in slot i with its first object.
    void Descriptor(std::uint32_t i, std::uint8_t bIndex, std::uint16_t wObjekt, std::uint8_t bArt = 0)
    {
        // Slot 7 starts at 0x7B46 + 56 = 0x7B7E. The object word is at offset 4; the second word,
        // at offset 6, stays 0xFFFF.
        Bank.UserSoftware.Setze(dwDescriptor + 8 * i, {bArt, bIndex, 0xFF, 0xFF});
        Bank.UserSoftware.SetzeWort(dwDescriptor + 8 * i + 4, wObjekt);
        Bank.UserSoftware.SetzeWort(dwDescriptor + 8 * i + 6, 0xFFFF);
    }
    // Builds a new reconstruction object for each call. Without pBild a start image is skipped,
    // and without hHost a line is named after its number.
    bool Ebene0(TMemoryStream* pBild = nullptr, void* hHost = nullptr)
    {
        TRecoKavDisplayEbene0 e(Bank.UserSoftware.Leser(), Bank.Flash.Leser(), &Bank.Db, "Display-Ebene 0",
                                &Bank.Fehler, Bank.Objekte(), Bank.Allgemein.Leser(), Bank.Eeprom.Leser(), pBild, 0,
                                hHost, 1);
        return e.RecoParameter();
    }
    bool Ebene1()
    {
        TRecoKavDisplayEbene1 e(Bank.UserSoftware.Leser(), Bank.Flash.Leser(), &Bank.Db, "Display-Ebene 1",
                                &Bank.Fehler, Bank.Objekte(), Bank.Allgemein.Leser(), Bank.Eeprom.Leser(), 0, 1,
                                nullptr);
        return e.RecoParameter();
    }
    // The first record of the type, or null if there is none. After a second run this is still the
    // first run's record, so such tests take back() of Saetze.
    TDatenStruktur* Einer(int nTyp)
    {
        const auto v = Bank.Saetze(nTyp);
        return v.empty() ? nullptr : v.front();
    }
    std::vector<std::string> Fehler() { return Bank.FehlerZeilen(Dialogs); }

    TScriptedDialogsGuard Dialogs;
    TRecoTeileBank Bank;
};

// --- Arrangement of level 0 ---------------------------------------------------------------------

struct RecAnordnung
{
    const char* sName;
    std::array<bool, 4> abBenutzt;
    std::array<std::uint8_t, 3> abHoehe;
    // Expected Param4, counted from 0, while the error text counts from 1.
    int nAnordnung;
    // True where no arrangement fits, so that the default 0 is taken and reported.
    bool bFehler;
};

// Lets a failing case print its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& o, const RecAnordnung& f) { return o << f.sName; }

class RecoAnordnung : public RecoEbenen, public ::testing::WithParamInterface<RecAnordnung>
{
};

TEST_P(RecoAnordnung, ArrangementFromLinesInUseAndHeights)
{
    const RecAnordnung& f = GetParam();
    // Function code 63 is a line without a function. It needs no descriptor, so nothing but the
    // heights and in-use bits can influence the result.
    for (int k = 1; k <= 4; ++k)
        Ebene0Zeile(k, 63, k <= 3 ? f.abHoehe[k - 1] : 0, f.abBenutzt[k - 1]);
    ASSERT_TRUE(Ebene0());
    const TDatenStruktur* p = Einer(6333);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Param4, f.nAnordnung);
    EXPECT_EQ(p->Param1, 1);
    EXPECT_EQ(p->Name, "Display-Ebene 0");
    std::vector<int> nZeilen;
    // Param1 of a line record is the line's number.
    for (const TDatenStruktur* z : Bank.Saetze(6334))
        nZeilen.push_back(z->Param1);
    std::vector<int> nErwartet;
    for (int k = 1; k <= 4; ++k)
        if (k == 1 || f.abBenutzt[k - 1])
            nErwartet.push_back(k);
    EXPECT_EQ(nZeilen, nErwartet);
    const auto z = Fehler();
    // Param4 is 0 both for four single lines and for the default, so the error line is what tells
    // the two apart.
    if (f.bFehler)
        EXPECT_EQ(z, std::vector<std::string>{"Display-Ebene 0: Darstellung der Zeilen = Zeilenanordnung 1"});
    else
        EXPECT_TRUE(z.empty()) << z.front();
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoAnordnung,
    ::testing::Values(RecAnordnung{"FourLines", {1, 1, 1, 1}, {0, 0, 0}, 0, false},
                      RecAnordnung{"TwoLines", {1, 1, 0, 0}, {1, 1, 0}, 1, false},
                      RecAnordnung{"OneLine", {1, 0, 0, 0}, {2, 0, 0}, 2, false},
                      RecAnordnung{"ThreeFirstHigh", {1, 1, 1, 0}, {1, 0, 0}, 3, false},
                      RecAnordnung{"ThreeSecondHigh", {1, 1, 1, 0}, {0, 1, 0}, 5, false},
                      RecAnordnung{"ThreeThirdHigh", {1, 1, 1, 0}, {0, 0, 1}, 4, false},
                      RecAnordnung{"ThreeTwoHigh", {1, 1, 1, 0}, {1, 1, 0}, 0, true},
                      RecAnordnung{"LinesOneAndThree", {1, 0, 1, 0}, {0, 0, 0}, 0, true}),
    [](const auto& i) { return std::string(i.param.sName); });

// --- Lines of level 0 ---------------------------------------------------------------------------

struct RecZeile0
{
    // Also becomes part of the generated test name, so it may hold just letters, digits and
    // underscores.
    const char* sName;
    std::uint8_t bCode, bHoehe;
    std::array<std::uint8_t, 6> Rest; // bytes 2..7 of the entry
    // Param4 text, 5 function, 7 value, 8 height, 10 time, 11 date, 12 / 13 digits.
    std::array<int, 8> anFelder;
    // The exact error lines in order; empty means that none may appear.
    std::vector<std::string> sFehler;
};

std::ostream& operator<<(std::ostream& o, const RecZeile0& f) { return o << f.sName; }

class RecoZeile0 : public RecoEbenen, public ::testing::WithParamInterface<RecZeile0>
{
};

TEST_P(RecoZeile0, FieldsFromTheEntryWithTheirDefaults)
{
    const RecZeile0& f = GetParam();
    Ebene0Zeile(1, f.bCode, f.bHoehe, true, f.Rest);
    // A value line needs a descriptor with its line index, here 0, or the whole level would fail.
    // The slot is 3 to show that the position does not matter, and 0xFFFF gives it no object.
    Descriptor(3, 0, 0xFFFF);
    ASSERT_TRUE(Ebene0());
    const TDatenStruktur* p = Einer(6334);
    ASSERT_NE(p, nullptr);
    // Same order as anFelder, which leaves out Param6 and Param9; these are the same in all cases
    // and are checked apart.
    const std::array<int, 8> anIst = {p->Param4,  p->Param5,  p->Param7,  p->Param8,
                                      p->Param10, p->Param11, p->Param12, p->Param13};
    EXPECT_EQ(anIst, f.anFelder);
    EXPECT_EQ(p->Param6, 0);
    EXPECT_EQ(p->Param9, 1);
    EXPECT_EQ(Fehler(), f.sFehler);
}

const std::string sZ = "Display-Ebene 0: Zeile 1: ";

// A column is its byte divided by the height's factor, plus 1: on two rows 10 / 2 + 1 = 6, on four
// rows 8 / 4 + 1 = 3. Byte 11 is odd on two rows, and 22 / 2 + 1 = 12 is beyond 11, so both give
// 1. The digits before the point are the total less the decimals and the point: 6 - 1 - 1 = 4.
// Byte 4 is the column of the value, of the time, or of the date when it stands alone; with date
// and time together the date's column is in byte 7.
INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoZeile0,
    ::testing::Values(
        // The compiler multiplies the columns by the height's factor: text 6 and value 4 of a
        // two-row line are stored as 10 and 6; 4 digits and 1 decimal as 6 with the point.
        RecZeile0{"TwoRowValue", 1, 1, {1, 10, 6, 0, 6, 1}, {6, 1, 4, 1, 1, 1, 4, 1}, {}},
        RecZeile0{"TwoRowTextOddByte", 1, 1, {1, 11, 6, 0, 6, 1}, {1, 1, 4, 1, 1, 1, 4, 1},
                  {sZ + "X-Position des Textes (1..11) = 1"}},
        RecZeile0{"TwoRowValueBeyond11", 1, 1, {1, 0, 22, 0, 3, 0}, {1, 1, 1, 1, 1, 1, 3, 0},
                  {sZ + "X-Position des Wertes (1..11) = 1"}},
        RecZeile0{"FourRowValue", 1, 2, {1, 4, 8, 0, 2, 0}, {2, 1, 3, 2, 1, 1, 2, 0}, {}},
        RecZeile0{"DigitsBeyond22", 1, 0, {1, 0, 0, 0, 23, 0}, {1, 1, 1, 0, 1, 1, 3, 1},
                  {sZ + "Vorkommastellen (1..8) = 3", sZ + "Nachkommastellen (0..2) = 1"}},
        RecZeile0{"NineDigitsBeforeThePoint", 1, 0, {1, 0, 0, 0, 9, 0}, {1, 1, 1, 0, 1, 1, 3, 0},
                  {sZ + "Vorkommastellen (1..8) = 3"}},
        RecZeile0{"Time", 2, 0, {0, 3, 14, 0, 5, 0}, {4, 3, 1, 0, 15, 1, 3, 1}, {}},
        RecZeile0{"HeightThreeIsOneRow", 2, 3, {0, 21, 21, 0, 5, 0}, {22, 3, 1, 0, 22, 1, 3, 1}, {}},
        RecZeile0{"Date", 3, 0, {0, 0, 5, 0, 13, 0}, {1, 2, 1, 0, 1, 6, 3, 1}, {}},
        RecZeile0{"DateAndTime", 4, 0, {0, 0, 16, 0, 22, 2}, {1, 4, 1, 0, 17, 3, 3, 1}, {}},
        RecZeile0{"DateAndTimeDateBeyond", 4, 0, {0, 0, 16, 0, 22, 22}, {1, 4, 1, 0, 17, 1, 3, 1},
                  {sZ + "X-Position des Datums = 1"}},
        RecZeile0{"DateAndTimeOnHeightThree", 4, 3, {0, 0, 16, 0, 22, 2}, {1, 4, 1, 0, 17, 3, 3, 1}, {}},
        RecZeile0{"CodeNineOnHeightThreeIsDateAndTime", 9, 3, {0, 0, 7, 0, 0, 7}, {1, 4, 1, 0, 1, 1, 3, 1},
                  {sZ + "Zeilenfunktion = Datum + Uhrzeit"}},
        RecZeile0{"DateAndTimeOnFourRowsIsNone", 4, 2, {0, 0, 0, 0, 0, 0}, {1, 0, 1, 2, 1, 1, 3, 1},
                  {sZ + "Zeilenfunktion = Keine Funktion"}},
        RecZeile0{"CodeNineOnOneRowIsDateAndTime", 9, 0, {0, 0, 7, 0, 0, 7}, {1, 4, 1, 0, 1, 1, 3, 1},
                  {sZ + "Zeilenfunktion = Datum + Uhrzeit"}},
        RecZeile0{"None", 63, 0, {0, 21, 0, 0, 0, 0}, {22, 0, 1, 0, 1, 1, 3, 1}, {}},
        RecZeile0{"TextByte22", 63, 0, {0, 22, 0, 0, 0, 0}, {1, 0, 1, 0, 1, 1, 3, 1},
                  {sZ + "X-Position des Textes (1..22) = 1"}},
        RecZeile0{"TextByteFFIsZero", 63, 0, {0, 0xFF, 0, 0, 0, 0}, {0, 0, 1, 0, 1, 1, 3, 1}, {}}),
    [](const auto& i) { return std::string(i.param.sName); });

// Follows one value line through all it creates: the line record, its side record with the second
// language, the communication object and the register. The last two hang under the line by its
// handle.
TEST_F(RecoEbenen, ValueLineMakesItsObjectAndRegisterUnderTheLine)
{
    Ebene0Zeile(1, 63, 0, true);
    Ebene0Zeile(2, 1, 0, true, {1, 0, 0, 0, 3, 0});
    Bank.Flash.SetzeText(0x12800 + 22, "Außen");
    Bank.Flash.SetzeText(0x14200 + 22, "Outside");
    Descriptor(0, 0, 0xFFFF);
    Descriptor(7, 1, 5);
    ASSERT_TRUE(Ebene0());
    const auto v = Bank.Saetze(6334);
    ASSERT_EQ(v.size(), 2u);
    const TDatenStruktur& z = *v[1];
    EXPECT_EQ(AnsiToUtf8(z.String4), "Außen");
    // The side record uses the same field, String4, for the second language's text.
    const TDatenStruktur* s = Bank.Db.GetByHandle(z.Next);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Typ, 2);
    EXPECT_EQ(s->Parent, z.Handle);
    EXPECT_EQ(s->String4, "Outside");
    // Without a host the line is named after its number; its side record after the model's name.
    EXPECT_EQ(z.Name, "Zeile 2");
    // "einzeilig" comes from height code 0. The handle at the end tells side records of equally
    // named lines apart.
    EXPECT_EQ(s->Name, "Next from Zeile 2 - einzeilig " + AnsiString(z.Handle));

    const TDatenStruktur* o = Einer(806);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Parent, z.Handle);
    EXPECT_EQ(o->Name, "Zeile 2");
    EXPECT_EQ(o->String2, "Wert, EIS 5");
    EXPECT_EQ(o->Param1, -5);
    EXPECT_EQ(o->Param4, 5);
    EXPECT_EQ(o->Param9, 19);
    // The register is made along with the object because the line shows a value; a line without a
    // function has neither.
    const TDatenStruktur* r = Einer(900);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Parent, z.Handle);
    EXPECT_EQ(r->Name, "Zeilenregister:Wert, EIS 5");
    const std::array<int, 6> anR = {r->Param4, r->Param8, r->Param10, r->Param14, r->Param15, r->Param16};
    EXPECT_EQ(anR, (std::array<int, 6>{-1, 4, 0, 3, 0, 3}));
    const std::array<bool, 5> abR = {r->Bool3, r->Bool4, r->Bool5, r->Bool6, r->Bool7};
    EXPECT_EQ(abR, (std::array<bool, 5>{false, true, false, true, true}));
    EXPECT_TRUE(Fehler().empty());
}

TEST_F(RecoEbenen, ValueLineWithoutDescriptorEndsTheLevel)
{
    Ebene0Zeile(1, 1, 0, true, {1, 0, 0, 0, 3, 0});
    Ebene0Zeile(2, 63, 0, true);
    // Index 0 only in slot 159, one past the table.
    Bank.UserSoftware.Setze(dwDescriptor + 8 * 159, {0, 0});
    EXPECT_FALSE(Ebene0());
    EXPECT_EQ(Bank.Saetze(6334).size(), 1u);
    EXPECT_TRUE(Bank.Saetze(900).empty());
}

struct RecSprache
{
    const char* sName;
    // What the host writes as its setting: 1 or 2 selects the language, 0 selects none.
    int nAntwort;
    // The result of the message. With 0 the value written is ignored.
    LRESULT nErgebnis;
    // Expected name of the line.
    const char* sZeile;
};

std::ostream& operator<<(std::ostream& o, const RecSprache& f) { return o << f.sName; }

class RecoSprache : public RecoEbenen, public ::testing::WithParamInterface<RecSprache>
{
};

// The line asks the host while it is being made. The answer decides whether its name is the text
// in the first language, the text in the second, or the line number.
TEST_P(RecoSprache, LineNameByTheHostsLanguage)
{
    const RecSprache& f = GetParam();
    NobexBasicTest::TFakeHostWindow Host;
    int nCode = -1, nTyp = 0;
    // The handler keeps the request code and the record type in local variables, which are checked
    // after the run; they stay alive because the message is sent during Ebene0.
    Host.SetAntwort(NobexBasic::WM_USER_USERDEVICEMESSAGE, [&](WPARAM, LPARAM l) -> LRESULT {
        auto* a = reinterpret_cast<NobexBasic::tagWmUserDevice*>(l);
        nCode = a->bCode;
        // The type is copied here because the request may come without a record.
        nTyp = a->pDatensatz ? a->pDatensatz->Typ : 0;
        *static_cast<int*>(a->pData) = f.nAntwort;
        return f.nErgebnis;
    });
    // Height code 1 leads to "zweizeilig" in the side record's name.
    Ebene0Zeile(1, 63, 1, true);
    Bank.Flash.SetzeText(0x12800, "Wetter");
    Bank.Flash.SetzeText(0x14200, "Weather");
    ASSERT_TRUE(Ebene0(nullptr, Host.Handle()));
    EXPECT_EQ(nCode, 66);
    EXPECT_EQ(nTyp, 6334);
    const TDatenStruktur* p = Einer(6334);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Name, f.sZeile);
    // The side record takes over the chosen name, so the name must be settled before the side
    // record gets its own.
    EXPECT_EQ(Bank.Db.GetByHandle(p->Next)->Name,
              "Next from " + AnsiString(f.sZeile) + " - zweizeilig " + AnsiString(p->Handle));
}

// The last case writes language 1 but returns 0, and the number stays: the result counts, not the
// value written.
INSTANTIATE_TEST_SUITE_P(Faelle, RecoSprache,
                         ::testing::Values(RecSprache{"Language1", 1, 1, "Wetter"},
                                           RecSprache{"Language2", 2, 1, "Weather"},
                                           RecSprache{"SettingOff", 0, 0, "Zeile 1"},
                                           RecSprache{"NotAnsweredKeepsTheNumber", 1, 0, "Zeile 1"}),
                         [](const auto& i) { return std::string(i.param.sName); });

// --- Master function and symbols ----------------------------------------------------------------

TEST_F(RecoEbenen, MasterFunctionValueMakesItsObjectSwitchingValueOutOfRangeIsOn)
{
    // The line has no function, so any object that appears belongs to the master function.
    Ebene0Zeile(1, 63, 0, true);
    auto& a = Bank.Allgemein;
    // Object word 9 at offset 10 switches the master function on. In the object it becomes Param1
    // -991, which is 9 - 1000.
    a.SetzeWort(TRecoTeileBank::dwModul + 10, 9);
    // Bit 3 set makes the master function send a value; cleared, as in the second half, it
    // switches.
    a.Setze(TRecoTeileBank::dwModul + 7, {0x08});
    a.Setze(TRecoTeileBank::dwModul + 9, {0x50});
    // Sent as a value, 77 is in range; as a switching value only off and on exist, which the 2
    // below breaks.
    a.Setze(TRecoTeileBank::dwModul + 14, {77});
    ASSERT_TRUE(Ebene0());
    const TDatenStruktur* p = Einer(6333);
    EXPECT_TRUE(p->Bool5);
    EXPECT_EQ(p->Param8, 1);
    EXPECT_EQ(p->Param9, 77);
    EXPECT_FALSE(p->Bool6) << "a value gives no switching value";
    EXPECT_TRUE(p->Bool7);
    EXPECT_FALSE(p->Bool8);
    EXPECT_TRUE(p->Bool9);
    const TDatenStruktur* o = Einer(806);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Name, "Master-Funktion");
    EXPECT_EQ(o->String2, "Wert, EIS 6");
    EXPECT_EQ(o->Param1, -991);
    EXPECT_EQ(o->Parent, p->Handle);

    // The second run uses the same bank, so its records stand behind the first run's and are read
    // with back().
    TRecoTeileBank& b = Bank;
    b.Allgemein.Setze(TRecoTeileBank::dwModul + 7, {0x00});
    b.Allgemein.Setze(TRecoTeileBank::dwModul + 14, {2});
    ASSERT_TRUE(Ebene0());
    const TDatenStruktur* q = Bank.Saetze(6333).back();
    EXPECT_EQ(q->Param8, 0);
    EXPECT_TRUE(q->Bool6);
    EXPECT_EQ(q->Param9, 0) << "a switching master function carries no value";
    // Objekt finds the first object of that name, which is still the one from the first run.
    EXPECT_EQ(Bank.Objekt("Master-Funktion")->String2, "Wert, EIS 6");
    EXPECT_EQ(Bank.Saetze(806).back()->String2, "Schalten, EIS 1");
    // The one line is from the second run: 2 is no switching value, so "on" is taken. The first
    // run reported nothing.
    EXPECT_EQ(Fehler(), std::vector<std::string>{"Display-Ebene 0: Schaltwert Master-Funktion = Ein"});
}

// The byte of the value is not read without a master function.
TEST_F(RecoEbenen, NoMasterFunctionGivesTheDefaultsAndMakesNoObject)
{
    // The object word at offset 10 is still 0xFFFF from the fixture, which is what turns the
    // master function off.
    Ebene0Zeile(1, 63, 0, true);
    Bank.Allgemein.Setze(TRecoTeileBank::dwModul + 14, {200});
    ASSERT_TRUE(Ebene0());
    const TDatenStruktur* p = Einer(6333);
    EXPECT_FALSE(p->Bool5);
    EXPECT_TRUE(p->Bool6);
    EXPECT_EQ(p->Param8, 0);
    EXPECT_EQ(p->Param9, 0);
    EXPECT_TRUE(Bank.Saetze(806).empty());
}

// --- Start image --------------------------------------------------------------------------------

const std::vector<std::uint8_t> abKopf = {0x42, 0x4D, 0xFE, 0x03, 0, 0, 0, 0, 0, 0, 0x3E, 0, 0, 0, 0x28, 0, 0, 0,
                                          0x85, 0,    0,    0,    0x30, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0xC0, 3,
                                          0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                                          0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0};

// Expects 798 pixel bytes, 133 columns times 6 bands of 8 rows. It uses EXPECT because ASSERT
// can't be used in a function that returns a value.
std::vector<std::uint8_t> Bitmap(const std::vector<std::uint8_t>& aPixel)
{
    TMemoryStream In, Out;
    In.Write(aPixel.data(), static_cast<int>(aPixel.size()));
    EXPECT_TRUE(TRecoKavDisplayEbene0::ConvertImageDataToBmp(&In, &Out));
    return Bytes(Out);
}

// Rows count in file order, and a bitmap is stored from the bottom up: row 0 is the lowest, row 47
// the top one. 62 is the length of the headers and colour table, 20 that of a row.
std::vector<std::uint8_t> Zeile(const std::vector<std::uint8_t>& v, int nZeile)
{
    return {v.begin() + 62 + 20 * nZeile, v.begin() + 62 + 20 * (nZeile + 1)};
}

TEST(RecoStartbild, HeaderColourTableAndRowsOfALightAndADarkImage)
{
    const auto vHell = Bitmap(std::vector<std::uint8_t>(798, 0x00));
    // 133 pixels of one bit need 17 bytes, padded to 20. 48 rows make 960 bytes, and with the 62
    // bytes in front 1022, which is 0x3FE in the header.
    ASSERT_EQ(vHell.size(), 1022u);
    EXPECT_EQ(Hex({vHell.begin(), vHell.begin() + 62}), Hex(abKopf));
    // Light pixels are 1 in the bitmap, the reverse of the source. 16 bytes cover 128 columns; the
    // last 5 columns give 0xF8, and the unused bits and padding stay 0.
    std::vector<std::uint8_t> aHell(16, 0xFF);
    aHell.insert(aHell.end(), {0xF8, 0, 0, 0});
    for (int y = 0; y < 48; ++y)
        ASSERT_EQ(Hex(Zeile(vHell, y)), Hex(aHell)) << "row " << y;

    const auto vDunkel = Bitmap(std::vector<std::uint8_t>(798, 0xFF));
    EXPECT_EQ(Hex({vDunkel.begin(), vDunkel.begin() + 62}), Hex(abKopf));
    EXPECT_EQ(std::vector<std::uint8_t>(vDunkel.begin() + 62, vDunkel.end()), std::vector<std::uint8_t>(960, 0));

    TMemoryStream s;
    s.Write(vHell.data(), static_cast<int>(vHell.size()));
    AnsiString sHex;
    ASSERT_TRUE(TRecoKavDisplayEbene0::ConvertStreamToAsciiImage(&s, sHex));
    // Two digits for each of the 1022 bytes.
    EXPECT_EQ(sHex.Length(), 2044);
    EXPECT_EQ(sHex.SubString(1, 8), "424DFE03");
    // AnsiString counts from 1, so the last eight characters start at 2037.
    EXPECT_EQ(sHex.SubString(2044 - 7, 8), "F8000000");
}

TEST(RecoStartbild, TheBottomRightPixelIsTheFirstRowsByte16Bit3)
{
    std::vector<std::uint8_t> a(798, 0);
    // Index 132 + 665 = 797 is the last byte. A band's bit 7 is its top row and bit 0 its lowest,
    // so band 5 with bit 0 is row 40 + 7 = 47.
    a[132 + 133 * 5] = 0x01; // column 132, row 47: band 5, bit 0
    const auto v = Bitmap(a);
    std::vector<std::uint8_t> aZeile(16, 0xFF);
    // Column 132 is 16 * 8 + 4, so it is bit 3 of byte 16: 0xF8 without 0x08 is 0xF0.
    aZeile.insert(aZeile.end(), {0xF0, 0, 0, 0});
    EXPECT_EQ(Hex(Zeile(v, 0)), Hex(aZeile));
    // Each other row must be untouched, which would fail if the bit landed in a wrong row as well.
    for (int y = 1; y < 48; ++y)
        ASSERT_EQ(Zeile(v, y)[16], 0xF8) << "row " << y;

    // The top-left pixel (0, 0) is bit 7 of the first byte of the last row.
    std::vector<std::uint8_t> b(798, 0);
    b[0] = 0x80;
    EXPECT_EQ(Zeile(Bitmap(b), 47)[0], 0x7F);
}

TEST(RecoStartbild, MissingStreamsOrShortPixelsAreNoBitmap)
{
    TMemoryStream In, Out;
    // One byte short of the 798 a picture needs.
    In.Write(std::vector<std::uint8_t>(797, 0).data(), 797);
    EXPECT_FALSE(TRecoKavDisplayEbene0::ConvertImageDataToBmp(&In, &Out));
    EXPECT_FALSE(TRecoKavDisplayEbene0::ConvertImageDataToBmp(nullptr, &Out));
    EXPECT_FALSE(TRecoKavDisplayEbene0::ConvertImageDataToBmp(&In, nullptr));
    char h = 0, t = 0;
    // The high digit comes first.
    TRecoKavDisplayEbene0::HexToAscii(0xA7, h, t);
    EXPECT_EQ(std::string() + h + t, "A7");
}

TEST_F(RecoEbenen, StartImageGoesIntoTheImageSection)
{
    Ebene0Zeile(1, 63, 0, true);
    // Width 133, height 48, 6 bands. The pixels follow directly behind these three bytes, at
    // 0x10900.
    Bank.Flash.Setze(0x108FD, {133, 48, 6});
    std::vector<std::uint8_t> aPixel(798, 0);
    aPixel[0] = 0x80;
    Bank.Flash.Setze(0x10900, aPixel);
    TMemoryStream Bild;
    ASSERT_TRUE(Ebene0(&Bild));
    EXPECT_EQ(Einer(6333)->String3, "RecoBckGndImage");
    const std::string s(static_cast<const char*>(Bild.Memory()), static_cast<std::size_t>(Bild.Size()));
    const std::string sKopf = "<Image>\r\n<Image0>\r\nName=RecoBckGndImage\r\nValue=424DFE03";
    // The section opens with its tags and the name, which must match String3 of the level's record
    // so that the picture can be found.
    EXPECT_EQ(s.substr(0, sKopf.size()), sKopf);
    // The last row is the top one: pixel (0, 0) dark.
    const std::string sEnde = "7F" + std::string(30, 'F') + "F8000000\r\n</Image0>\r\n</Image>\r\n";
    // Guards the subtraction in the next check, which would wrap if the text were shorter than its
    // expected end.
    ASSERT_GE(s.size(), sEnde.size());
    EXPECT_EQ(s.substr(s.size() - sEnde.size()), sEnde);
    // The 8 digits at the end of sKopf and the 40 digits of the last row in sEnde are already
    // among the 2044, so they are taken off once.
    EXPECT_EQ(s.size(), sKopf.size() - 8 + 2044 + sEnde.size() - 40);
}

TEST_F(RecoEbenen, StartImageWithASizeByteZeroIsNotTaken)
{
    Ebene0Zeile(1, 63, 0, true);
    Bank.Flash.Setze(0x108FD, {133, 48, 0});
    TMemoryStream Bild;
    // Content put in beforehand shows that the stream is neither cleared nor appended to when
    // there is no image.
    Bild.Write("alt", 3);
    ASSERT_TRUE(Ebene0(&Bild));
    EXPECT_EQ(Einer(6333)->String3, "");
    EXPECT_EQ(Bild.Size(), 3);
    // Without an image stream the picture is skipped and the level goes on.
    Bank.Flash.Setze(0x108FD, {133, 48, 6});
    ASSERT_TRUE(Ebene0(nullptr));
    EXPECT_EQ(Bank.Saetze(6333).back()->String3, "");
}

// --- Levels 1 and 2 -----------------------------------------------------------------------------

TEST_F(RecoEbenen, LevelOneStopsAtTheFirstFailingLine)
{
    // Lines 1 to 12 in use without a function; line 7 names data point 0.
    for (std::uint32_t n = 0; n < 12; ++n)
        Bank.Flash.Setze(dwEbene1 + 8 * n, {63 << 2, 0x20, 1, 0, 0, 0, 0, 0});
    // Function code 1 is a value line, and its data point in byte 2 is 0, which makes it fail. The
    // lines without a function do not depend on that byte.
    Bank.Flash.Setze(dwEbene1 + 8 * 6, {1 << 2, 0x20, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(Ebene1());
    const TDatenStruktur* p = Einer(6374);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Name, "Display-Ebene 1");
    EXPECT_EQ(p->Param1, 2);
    const auto v = Bank.Saetze(6335);
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v.back()->Param1, 7);
    for (const TDatenStruktur* z : v)
        EXPECT_EQ(z->Parent, p->Handle);
}

TEST_F(RecoEbenen, APageWhoseLineOpensItsOwnPageEndsWithOnePage)
{
    // Level-1 line 3 is a menu item into page 3; line 3 of page 3 has line mode 0 as well.
    Bank.Flash.Setze(dwEbene1 + 16, {0, 0x20, 0, 0, 0, 0, 0, 0});
    Bank.Flash.Setze(dwSeiten + 96 * 2 + 16, {0, 0x20, 0, 0, 0, 0, 0, 0});
    // The call must return at all: if the page's line opened page 3 again, the nesting would not
    // end.
    ASSERT_TRUE(Ebene1());
    const auto vSeiten = Bank.Saetze(6384);
    ASSERT_EQ(vSeiten.size(), 1u);
    EXPECT_EQ(vSeiten[0]->Name, "Display-Ebene 2-3");
    EXPECT_EQ(vSeiten[0]->Param1, 1);
    // Lines of level 1 and lines of a page share type 6335, so this list holds one of each, in the
    // order they were made.
    const auto vZeilen = Bank.Saetze(6335);
    ASSERT_EQ(vZeilen.size(), 2u);
    // The chain by parent is level-1 line, page, page line.
    EXPECT_EQ(vSeiten[0]->Parent, vZeilen[0]->Handle);
    EXPECT_EQ(vZeilen[1]->Parent, vSeiten[0]->Handle);
    EXPECT_EQ(vZeilen[1]->Param12, 1);
    // On a page a menu item can't open another page, so the line falls back to no function.
    EXPECT_EQ(vZeilen[1]->Param4, 0);
    // A rough upper bound that catches repeated records of any type, not only pages.
    EXPECT_LT(Bank.Saetze().size(), 10u);
    EXPECT_EQ(Fehler(), std::vector<std::string>{"Display-Ebene 1: Zeile 3: Zeilenfunktion = Keine Funktion"});
}

TEST_F(RecoEbenen, APageKeepsTheLinesBeforeTheOneThatFails)
{
    // Data point 0 does not matter here, because function code 63 does not read it.
    for (std::uint32_t n = 0; n < 4; ++n)
        Bank.Flash.Setze(dwSeiten + 8 * n, {63 << 2, 0x20, 0, 0, 0, 0, 0, 0});
    Bank.Flash.Setze(dwSeiten + 8 * 4, {1 << 2, 0x20, 0, 0, 0, 0, 0, 0});
    TRecoKavDisplayEbene2 e(Bank.UserSoftware.Leser(), Bank.Flash.Leser(), &Bank.Db, "Display-Ebene 2-1",
                            &Bank.Fehler, Bank.Objekte(), Bank.Allgemein.Leser(), Bank.Eeprom.Leser(), 0, 1, 1,
                            nullptr);
    EXPECT_FALSE(e.RecoParameter());
    ASSERT_EQ(Bank.Saetze(6384).size(), 1u);
    // Lines 1 to 4 and the record of line 5, made before its data point was read; no line 6.
    const auto v = Bank.Saetze(6335);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v.back()->Param1, 5);

    // A page number no level-1 line has makes nothing.
    TRecoKavDisplayEbene2 f(Bank.UserSoftware.Leser(), Bank.Flash.Leser(), &Bank.Db, "Display-Ebene 2-13",
                            &Bank.Fehler, Bank.Objekte(), Bank.Allgemein.Leser(), Bank.Eeprom.Leser(), 0, 13, 1,
                            nullptr);
    EXPECT_FALSE(f.RecoParameter());
    // The count is unchanged, so page number 13 was refused before a page record was made.
    EXPECT_EQ(Bank.Saetze(6384).size(), 1u);
}

// --- Room temperature measurement ---------------------------------------------------------------

struct RecTemperatur
{
    const char* sName;
    // Two object words (external sensor, actual temperature), the share byte, two signed
    // calibration bytes, one byte for Param8, then two little-endian words: the sending time and
    // the query time.
    std::array<std::uint8_t, 12> ab; // offsets 0 to 11
    std::array<int, 7> anFelder;     // Param3 to Param9
    // Name and Param1 of each object, in the order they are made.
    std::vector<std::string> sObjekte;
    std::vector<std::string> sFehler;
};

std::ostream& operator<<(std::ostream& o, const RecTemperatur& f) { return o << f.sName; }

class RecoTemperatur : public RecoEbenen, public ::testing::WithParamInterface<RecTemperatur>
{
};

TEST_P(RecoTemperatur, SensorsCalibrationsAndTimes)
{
    const RecTemperatur& f = GetParam();
    // The area holds exactly the 12 bytes of a case, offsets 0 to 11 inclusive.
    TTestBereich t(0, 11);
    t.Setze(0, std::vector<std::uint8_t>(f.ab.begin(), f.ab.end()));
    // The 7 is the parent handle, checked below.
    TRecoKavRaumtemperaturMessung r(Bank.UserSoftware.Leser(), t.Leser(), &Bank.Db, "Raumtemperaturmessung",
                                    &Bank.Fehler, Bank.Objekte(), 7);
    ASSERT_TRUE(r.RecoParameter());
    const TDatenStruktur* p = Einer(6336);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Param1, 3);
    EXPECT_EQ(p->Parent, 7);
    const std::array<int, 7> anIst = {p->Param3, p->Param4, p->Param5, p->Param6, p->Param7, p->Param8, p->Param9};
    EXPECT_EQ(anIst, f.anFelder);
    std::vector<std::string> sObjekte;
    // Object word 4 of the actual temperature shows up as 14, and word 3 of the external sensor as
    // 23.
    for (const TDatenStruktur* o : Bank.Saetze(806))
        sObjekte.push_back(AnsiToUtf8(o->Name) + " " + std::to_string(o->Param1));
    EXPECT_EQ(sObjekte, f.sObjekte);
    EXPECT_EQ(Fehler(), f.sFehler);
}

const std::string sT = "Raumtemperaturmessung: ";

// Share 255 means internal only, 0 external only, anything else both; 77 is a known share, 100 is
// not and gives 50 to 50. The calibration byte 0xF6 is -10 and counts only if its sensor is used.
// Times are the word divided by 6: 90 gives 15, 0x05FA = 1530 gives 255, the upper edge, and
// 0x0600 = 1536 gives 256, so the default is taken and reported.
INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoTemperatur,
    ::testing::Values(
        RecTemperatur{"Internal", {3, 0, 4, 0, 255, 0xF6, 0x0A, 5, 90, 0, 60, 0}, {0, 4, -10, 0, 0, 5, 15},
                      {"Ist-Temperatur 14"}, {}},
        RecTemperatur{"External", {3, 0, 4, 0, 0, 0xF6, 0x0A, 0, 60, 0, 5, 0}, {1, 4, 0, 10, 0, 0, 10},
                      {"Externer Temp.-Fuehler 23", "Ist-Temperatur 14"}, {}},
        RecTemperatur{"BothUnknownShare", {0xFF, 0xFF, 4, 0, 100, 0x0A, 0xF6, 1, 0, 6, 0x5A, 0},
                      {2, 4, 10, -10, 15, 1, 15},
                      {"Ist-Temperatur 14"},
                      {sT + "Messwertbildung intern zu extern = 50% zu 50%",
                       sT + "Zyklisches Senden der Raumtemperatur (0..255) * 1 min; 0 = inaktiv = 15"}},
        RecTemperatur{"BothShare30", {3, 0, 0xFF, 0xFF, 77, 0, 0, 3, 0xFA, 5, 0x01, 0x06},
                      {2, 2, 0, 0, 0, 3, 255},
                      {"Externer Temp.-Fuehler 23"},
                      {sT + "Abfragezeit für externen Fühler (0..255) * 1 min; 0 = inaktiv = 0"}}),
    [](const auto& i) { return std::string(i.param.sName); });

// --- Call system --------------------------------------------------------------------------------

class RecoRuf : public RecoEbenen
{
protected:
    // Runs the call system on the bank's flash and on the object words in Ruf_.
    bool Ruf()
    {
        TRecoKavRufsystem r(Bank.UserSoftware.Leser(), Bank.Flash.Leser(), &Bank.Db, "Rufsystem", &Bank.Fehler,
                            Bank.Objekte(), Ruf_.Leser(), 2);
        return r.RecoParameter();
    }
    // Two object words: the message number at 0, the text at 2.
    TTestBereich Ruf_{0, 3};
};

TEST_F(RecoRuf, BacklightSignalObjectsAndFiveMessagesWithTheirTexts)
{
    // 0x20 gives the backlight setting 0, and 0x03 gives signal 3.
    Bank.Flash.Setze(0x126FA, {0x23});
    Ruf_.SetzeWort(0, 11);
    Ruf_.SetzeWort(2, 12);
    // Message 1, language 1: a 22-byte line without its 0 byte, then an empty line.
    Bank.Flash.Setze(0x13DA8, std::vector<std::uint8_t>(22, 'A'));
    Bank.Flash.Setze(0x13DA8 + 22, {0});
    Bank.Flash.SetzeText(0x13DA8 + 66, "Tür");
    Bank.Flash.SetzeText(0x157A8 + 88 * 4 + 22, "Door");
    ASSERT_TRUE(Ruf());
    const TDatenStruktur* p = Einer(6340);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Name, "Rufsystem");
    EXPECT_EQ(p->Param1, 6);
    EXPECT_EQ(p->Param4, 0);
    EXPECT_EQ(p->Param5, 3);
    const auto o = Bank.Saetze(806);
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0]->String2, "Meldungsnummer, EIS 6");
    // 11 - 1500 = -1489, while the text object below gives 12 - 1000 = -988: the two objects do
    // not share one offset.
    EXPECT_EQ(o[0]->Param1, -1489);
    EXPECT_EQ(o[1]->String2, "Text, EIS 15");
    EXPECT_EQ(o[1]->Param1, -988);
    EXPECT_EQ(o[0]->Name, "Rufsystem");

    const auto m = Bank.Saetze(6341);
    ASSERT_EQ(m.size(), 5u);
    for (int n = 1; n <= 5; ++n)
    {
        const TDatenStruktur& d = *m[n - 1];
        EXPECT_EQ(d.Param1, n);
        EXPECT_EQ(d.Name, "Meldung");
        EXPECT_EQ(d.Parent, p->Handle);
        const TDatenStruktur* s = Bank.Db.GetByHandle(d.Next);
        ASSERT_NE(s, nullptr);
        // Each side record is made directly after its message, before the next one.
        EXPECT_EQ(s->Handle, d.Handle + 1);
        EXPECT_EQ(s->Name, "Next from Meldung " + AnsiString(n) + " " + AnsiString(d.Handle));
    }
    EXPECT_EQ(m[0]->String2, std::string(22, 'A'));
    EXPECT_EQ(m[0]->String3, "");
    EXPECT_EQ(AnsiToUtf8(m[0]->String5), "Tür");
    EXPECT_EQ(Bank.Db.GetByHandle(m[4]->Next)->String3, "Door");
    EXPECT_TRUE(Fehler().empty());
}

TEST_F(RecoRuf, BitsOutsideTheirListsTakeTheDefaults)
{
    // Both parts are outside their lists: 0x60 for the backlight and 0x07 for the signal. Each is
    // replaced and reported on its own.
    Bank.Flash.Setze(0x126FA, {0x67});
    Ruf_.SetzeWort(0, 0xFFFF);
    Ruf_.SetzeWort(2, 0xFFFF);
    ASSERT_TRUE(Ruf());
    const TDatenStruktur* p = Einer(6340);
    EXPECT_EQ(p->Param4, 1);
    EXPECT_EQ(p->Param5, 1);
    // 0xFFFF in both words gives no objects, and this is no error.
    EXPECT_TRUE(Bank.Saetze(806).empty());
    EXPECT_EQ(Fehler(), (std::vector<std::string>{"Rufsystem: LCD-Beleuchtung bei Eintreffen eines Rufes = Ein",
                                                  "Rufsystem: Akustisches Signal = Signal 1"}));
}

TEST_F(RecoRuf, MessageTextsOutsideTheFlashTakeTheirDefaults)
{
    Bank.Flash.Setze(0x126FA, {0x40});
    Ruf_.SetzeWort(0, 0xFFFF);
    Ruf_.SetzeWort(2, 0xFFFF);
    // A flash that ends before the second language's texts.
    TTestBereich Kurz(0x10000, 0x15000);
    // 0x40 is backlight setting 2 and a signal within its list, so no error lines from this byte
    // mix with those of the texts.
    Kurz.Setze(0x126FA, {0x40});
    Kurz.Setze(0x13DA8, {0});
    TRecoKavRufsystem r(Bank.UserSoftware.Leser(), Kurz.Leser(), &Bank.Db, "Rufsystem", &Bank.Fehler,
                        Bank.Objekte(), Ruf_.Leser(), 2);
    // Five messages with four lines each fail in the second language, and each failure shows a
    // dialog. They have to be expected before the run.
    for (int i = 0; i < 20; ++i)
        Dialogs->Expect(IDOK, "", "out of range");
    ASSERT_TRUE(r.RecoParameter());
    const auto m = Bank.Saetze(6341);
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(Einer(6340)->Param4, 2);
    const TDatenStruktur* s = Bank.Db.GetByHandle(m[0]->Next);
    EXPECT_EQ(s->String2, "Line 1");
    EXPECT_EQ(s->String5, "Line 4");
    EXPECT_EQ(m[0]->String2, "");
    const auto z = Fehler();
    // 20 lines for the second language alone: the first language's texts end at 0x13DA8 + 440 and
    // are inside the short flash.
    ASSERT_EQ(z.size(), 20u);
    EXPECT_EQ(z[0], "Rufsystem: Zeile 1 = Line 1");
    EXPECT_EQ(z[19], "Rufsystem: Zeile 4 = Line 4");
}

} // namespace
