// The display processor's alarm records on single alarm and line rows: the default alarm on a
// switching line, thresholds by data type with the EIS 6 arithmetic, codes and findings.
#include "TTabellenFixture.h"

#include "TParameterRBGAlarm.h"
#include "TParameterRBGeAlarm.h"
#include "TParameterRBGeDatenpunkt.h"
#include "TParameterRBGeZeilen.h"
#include "TRBGeTexte.h"

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

// Builds display alarm records in memory and compares their bytes, data points and texts with
// expected values. SetUp provides a compiler with the tables an alarm touches: it looks up its
// line there and adds a data point and its texts. A test picks the line with Zeile, varies the
// alarm from Standard and passes it to Alarm, which returns the block as hex. The tables live in
// p, so data points added by one Alarm call are still there at the next.
class TParameterRBGeAlarmTest : public TTabellenFixture
{
protected:
    void SetUp() override
    {
        TTabellenFixture::SetUp();
        p = NeuerCompiler(Text({TSatz(4, 6331, 1), TSatz(5, 6332, 4)}));
        // The data point, text and line tables must exist before Alarm runs, because creating a
        // record adds to the first two and reads the third. The 4 passed to each is the handle of
        // the 6331 record above.
        p->ParameterRBGeDatenpunkt =
            std::make_unique<TParameterRBGeDatenpunkt>(p.get(), NeuerBlock("DP", 0x113A9, 4680), 4);
        p->RBGeTexte = std::make_unique<TRBGeTexte>(p.get(), NeuerBlock("S1", 0x12800, 6400), NeuerBlock("S2", 0x14200, 6400),
                                                    NeuerBlock("E", 0x16100, 32000), 4);
        p->ParameterRBGeZeilen = std::make_unique<TParameterRBGeZeilen>(p.get(), nullptr, nullptr, 4, nullptr, nullptr);
        Zeile(0, 1);
    }
    // Replaces the whole line list with one line, so a test can switch data type between Alarm
    // calls. Handle 30 must stay equal to nParent in Standard, the link from the alarm to its
    // line.
    void Zeile(int eDatentyp, int nDatenpunkt, int eWertKennung = 0)
    {
        TDbKavRBGZeile z;
        z.TDbKavRBGZeile::nHandle = 30;
        z.eDatentyp = static_cast<std::uint8_t>(eDatentyp);
        z.eWertKennung = static_cast<std::uint8_t>(eWertKennung);
        z.nDatenpunktNr = static_cast<std::uint16_t>(nDatenpunkt);
        p->ParameterRBGeZeilen->Zeilen = {z};
    }
    // The model's default alarm: priority 1, backlight on, signal 1, no repeat, 10 min, alarm on 1.
    static TDbKavAlarm Standard()
    {
        TDbKavAlarm a;
        a.nParent = 30;
        a.nHandle = 40;
        a.nPrioritaet = 1;
        a.eLcdBeleuchtung = 1;
        a.eAkustischerAlarm = 1;
        a.eZeitWiedervorlage = 31;
        a.bAlarmWert = 1;
        a.wDatenpunktNr = 2;
        return a;
    }
    // Sets the row directly instead of calling Einlesen, so no alarm records are needed. With
    // nullptr for the bus-side table, the data point number comes from the alarm's own
    // wDatenpunktNr. Each call writes into a new block, so its record starts at offset 0.
    std::string Alarm(const TDbKavAlarm& a)
    {
        TAsmBlock* pBlock = NeuerBlock("UserParameterRBGeAlarm", 0x125F2, 264);
        TParameterRBGeAlarm Alarm(p.get(), pBlock, 4, nullptr);
        Alarm.Alarme = {a};
        Alarm.Erstellen();
        return Hex(pBlock);
    }
    // Cuts out the threshold, bytes 6 to 9 of the record: each byte takes three characters in the
    // hex text, so it starts at 18 and four bytes take 11.
    std::string Schwelle(const TDbKavAlarm& a) { return Alarm(a).substr(18, 11); }
    std::unique_ptr<TCompiler> p;
};

TEST_F(TParameterRBGeAlarmTest, DefaultAlarmOnASwitchingLine)
{
    // Byte 0 is 12 minus the priority: 12 - 1 = 0x0B. Byte 1 is the line's data point, byte 21 the
    // alarm's. Bytes 19 and 20 hold the repeat time, low byte first: 0x1770 = 6000, which is 10
    // min in tenths of a second.
    EXPECT_EQ(Alarm(Standard()), "0B 01 00 00 00 00 01 00 00 00 16 00 00 00 00 00 00 01 03 70 17 02");
    // The reference must be used before the next Alarm call, which adds another data point and may
    // move the vector's elements.
    const auto& d = p->ParameterRBGeDatenpunkt->Datenpunkte.back();
    EXPECT_EQ(d.nIndex, 2);
    EXPECT_EQ(d.nMaxTextIndex, 1);
    EXPECT_EQ(d.nMaximum, 255u);
    EXPECT_EQ(d.fFaktor, 1u) << "the integer 1";
    EXPECT_EQ(std::string(p->RBGeTexte->AlarmTexteSpr1[0].c_str()), "0");
    auto a = Standard();
    a.bAlarmWert = 0;
    a.nPrioritaet = 12;
    a.eLcdBeleuchtung = 0;
    a.eAkustischerAlarm = 0;
    a.eZeitWiedervorlage = 36;
    // Priority 12 gives byte 0 = 0. Alarm on 0 keeps the threshold 1 and changes byte 10 from 0x16
    // to 0x12, the code for "less than", so the alarm is raised below 1. Time code 36 gives 0xD2F0
    // = 54000 tenths of a second, 90 min.
    EXPECT_EQ(Alarm(a), "00 01 00 00 00 00 01 00 00 00 12 00 00 00 00 00 00 20 03 F0 D2 02");
}

// EIS 6 products with the single-precision constants, exact and truncated (a product in single
// precision would give 255 for 100).
TEST_F(TParameterRBGeAlarmTest, ThresholdsByDataType)
{
    auto a = Standard();
    struct
    {
        // Format 1 scales by 2.55, which in single precision is slightly smaller: 100 gives
        // 254.999995, truncated to 254 = 0xFE. Format 2 maps 360 to just under 255 in the same
        // way. Format 0 stores the number unscaled, type 4 takes a sign and type 7 stores a float,
        // so 21.5 is 0x41AC0000. Types 8 and 255 ignore the text and store 0.
        int eDatentyp, eKennung;
        const char* sWert;
        const char* sSchwelle;
    } aFaelle[] = {{1, 1, "100", "FE 00 00 00"}, {1, 1, "50", "7F 00 00 00"}, {2, 2, "360", "FE 00 00 00"},
                   {2, 2, "180", "7F 00 00 00"}, {1, 0, "77", "4D 00 00 00"}, {4, 0, "-2", "FE FF FF FF"},
                   {7, 0, "21.5", "00 00 AC 41"}, {8, 0, "egal", "00 00 00 00"}, {255, 0, "egal", "00 00 00 00"}};
    for (const auto& f : aFaelle)
    {
        Zeile(f.eDatentyp, 1, f.eKennung);
        a.sWert = f.sWert;
        EXPECT_EQ(Schwelle(a), f.sSchwelle) << f.eDatentyp << " " << f.sWert;
    }
    Zeile(3, 0xFFFF);
    a.sWert = "5";
    // The line number 0xFFFF shows up as 0xFF, since the record has one byte for it.
    EXPECT_EQ(Alarm(a).substr(0, 5), "0B FF") << "a line without data point";
    a.eAlarmbedingung = 1;
    // Character 30 is byte 10, the condition code.
    EXPECT_EQ(Alarm(a).substr(30, 2), "12") << "condition 'less than'";
}

// A threshold the data point's 32 bits cannot hold is a finding naming the alarm and the text: a
// negative one under EIS 6 formats 1 and 2, a scaled product past 32 unsigned bits, a text past 32
// bits under every integer type. The scaled product is exact, truncated: under format 1 the largest
// threshold gives 0xFFFFFFFD and the next one 2^32.
TEST_F(TParameterRBGeAlarmTest, ThresholdsTheDataPointCannotHold)
{
    struct
    {
        // The text itself may lie between -2147483648 and 4294967295; the scaled formats then
        // refuse negative values. Unscaled, -1 and 4294967295 therefore give the same four bytes.
        // For format 1, 1684300931 times the single-precision constant is 4294967293.7, truncated
        // to 0xFFFFFFFD, while an exact 2.55 would already exceed 32 bits.
        int eDatentyp, eKennung;
        const char* sWert;
        const char* sSchwelle;   // the threshold's bytes, or nullptr with the finding
        const char* sBefund;
    } const aFaelle[] = {
        {1, 1, "1684300931", "FD FF FF FF", nullptr},
        {1, 1, "1684300932", nullptr, "Parameter ist zu groß!"},
        {1, 1, "4294967295", nullptr, "Parameter ist zu groß!"},
        {1, 1, "-1", nullptr, "Parameter ist zu klein!"},
        {1, 1, "0", "00 00 00 00", nullptr},
        {2, 2, "4294967295", "FF 4F 55 B5", nullptr},
        {2, 2, "-1", nullptr, "Parameter ist zu klein!"},
        {2, 2, "-2147483648", nullptr, "Parameter ist zu klein!"},
        {1, 0, "-1", "FF FF FF FF", nullptr},
        {1, 0, "4294967295", "FF FF FF FF", nullptr},
        {1, 1, "4294967296", nullptr, "Parameter ist zu groß!"},
        {1, 0, "99999999999999999999", nullptr, "Parameter ist zu groß!"},
        {4, 0, "4294967296", nullptr, "Parameter ist zu groß!"},
        {4, 0, "-2147483649", nullptr, "Parameter ist zu klein!"},
        {2, 2, "1x", nullptr, "Parameter enthält ungültige Zeichen!"},
    };
    const char* sWo = "TParameterRBGeAlarm::ErstellenAlarm()";
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(std::to_string(f.eDatentyp) + "/" + std::to_string(f.eKennung) + " " + f.sWert);
        Zeile(f.eDatentyp, 1, f.eKennung);
        auto a = Standard();
        a.sWert = f.sWert;
        // A row has either threshold bytes or a finding; the null pointer selects the branch. The
        // handle 40 in the expected text is the one Standard sets.
        if (f.sSchwelle)
            EXPECT_EQ(Schwelle(a), f.sSchwelle);
        else
            ErwarteBefund(sWo,
                          Utf8ToAnsi(std::string(f.sBefund) + "\r\nHandle: 40\r\nParameter: pA->sWert\r\nWert: \"" +
                                     f.sWert + "\""),
                          [&] { Alarm(a); });
    }
}

TEST_F(TParameterRBGeAlarmTest, Findings)
{
    const char* sWo = "TParameterRBGeAlarm::ErstellenAlarm()";
    auto a = Standard();
    // 0 and 13 are the neighbours of the valid range 1 to 12, whose codes 12 - n run from 11 down
    // to 0.
    a.nPrioritaet = 0;
    ErwarteBefund(sWo, "Ungültige Priorität"_ansi, [&] { Alarm(a); });
    a.nPrioritaet = 13;
    ErwarteBefund(sWo, "Ungültige Priorität"_ansi, [&] { Alarm(a); });
    // Starting again from Standard leaves one bad value per case; otherwise the priority 13 would
    // still be in the alarm.
    a = Standard();
    a.eZeitWiedervorlage = 28;
    ErwarteBefund(sWo, "Dieses enum 'TEnumTime = 28 wird nicht unterstützt!"_ansi, [&] { Alarm(a); });
    a = Standard();
    a.eLcdBeleuchtung = 3;
    ErwarteBefund(sWo, "Dieses enum 'TEnumLcdBeleuchtung = 3 wird nicht unterstützt!"_ansi, [&] { Alarm(a); });
    // The line must have a numeric type here, because a switching line takes its value from
    // bAlarmWert and "1x" would go unnoticed.
    Zeile(4, 1);
    a = Standard();
    a.sWert = "1x";
    ErwarteBefund(sWo, "Parameter enthält ungültige Zeichen!\r\nHandle: 40\r\nParameter: pA->sWert\r\nWert: \"1x\""_ansi,
                  [&] { Alarm(a); });
    // 9 is refused although its neighbour 8 is accepted with threshold 0, so unknown types do not
    // fall through to the zero threshold.
    Zeile(9, 1);
    ErwarteBefund(sWo, "Dieses enum 'TEnumDatentyp = 9 wird nicht unterstützt!"_ansi, [&] { Alarm(Standard()); });
}

// The data point numbers come from the bus-side rows, row by row; records and texts follow in row
// order (alarm k at offset 22 (k - 1) and text index k - 1).
TEST_F(TParameterRBGeAlarmTest, RowsInOrderWithTheBusSideNumbers)
{
    TParameterRBGAlarm Bus(p.get(), nullptr, 4, nullptr);
    Bus.Alarme.resize(2);
    Bus.Alarme[0].wDatenpunktNr = 7;
    Bus.Alarme[1].wDatenpunktNr = 8;
    TAsmBlock* pBlock = NeuerBlock("UserParameterRBGeAlarm", 0x125F2, 264);
    TParameterRBGeAlarm Anzeige(p.get(), pBlock, 4, &Bus);
    auto a = Standard(), b = Standard();
    // 0xFFFF in the display rows differs from the 7 and 8 of the bus rows, so the expected numbers
    // can only come from the bus side.
    a.wDatenpunktNr = b.wDatenpunktNr = 0xFFFF;
    a.sText1 = "Alarm 1";
    a.sText2 = "alarm 1";
    b.nPrioritaet = 12;
    b.sText1 = "Alarm 2";
    b.sText2 = "alarm 2";
    Anzeige.Alarme = {a, b};
    Anzeige.Erstellen();
    const std::string s = Hex(pBlock);
    ASSERT_EQ(s.size(), 3u * 44 - 1);
    // Two records of 22 bytes: bytes 0 and 21 belong to the first, 22 and 43 to the second. They
    // hold the priority code (12 - 1 = 0x0B, 12 - 12 = 0) and the low byte of the bus-side number.
    EXPECT_EQ(s.substr(0, 2) + s.substr(3 * 21, 2), "0B07");
    EXPECT_EQ(s.substr(3 * 22, 2) + s.substr(3 * 43, 2), "0008");
    const auto& d = p->ParameterRBGeDatenpunkt->Datenpunkte;
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].nIndex, 7);
    EXPECT_EQ(d[1].nIndex, 8);
    const TRBGeTexte& t = *p->RBGeTexte;
    EXPECT_EQ(std::string(t.AlarmTexteSpr1[0].c_str()) + "|" + t.AlarmTexteSpr2[0].c_str() + "|" +
                  t.AlarmTexteSpr1[1].c_str() + "|" + t.AlarmTexteSpr2[1].c_str(),
              "Alarm 1|alarm 1|Alarm 2|alarm 2");
}

// The remaining enumeration findings, each stored value signed but the data type unsigned; the
// alarm's data point is added before its priority is tested.
TEST_F(TParameterRBGeAlarmTest, EnumerationFindings)
{
    const char* sWo = "TParameterRBGeAlarm::ErstellenAlarm()";
    struct
    {
        int eDatentyp, eKennung;
        // Changes one field of the standard alarm. The lambdas capture nothing, so they convert to
        // this plain function pointer. Rows of types 1 and 3 also set a valid number, which keeps
        // the threshold text from causing the finding.
        void (*Setzen)(TDbKavAlarm&);
        const char* sBefund;
    } const aFaelle[] = {
        {0, 0, [](TDbKavAlarm& a) { a.bAlarmWert = 2; }, "TEnumBool = 2"},
        {1, 3, [](TDbKavAlarm& a) { a.sWert = "5"; }, "T_DB_EnumFunktionWert::TEnumEis6AnzeigeFormat = 3"},
        {3, 0, [](TDbKavAlarm& a) { a.sWert = "5", a.eAlarmbedingung = 2; }, "TEnumAlarmbedingung = 2"},
        {0, 0, [](TDbKavAlarm& a) { a.eAkustischerAlarm = 4; }, "TEnumAktustischerAlarm = 4"},
        {0, 0, [](TDbKavAlarm& a) { a.bWiedervorlage = 2; }, "TEnumBool = 2"},
        {0, 0, [](TDbKavAlarm& a) { a.eZeitWiedervorlage = 200; }, "TEnumTime = -56"},
        {200, 0, [](TDbKavAlarm&) {}, "TEnumDatentyp = 200"},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.sBefund);
        // The stored 200 appears in the message as 200 for the data type, but as 200 - 256 = -56
        // for the repeat time.
        Zeile(f.eDatentyp, 1, f.eKennung);
        auto a = Standard();
        f.Setzen(a);
        ErwarteBefund(sWo, Utf8ToAnsi(std::string("Dieses enum '") + f.sBefund + " wird nicht unterstützt!"),
                      [&] { Alarm(a); });
    }
    Zeile(7, 1);
    auto a = Standard();
    a.sWert = "abc";
    ErwarteBefund(sWo, "Parameter enthält ungültige Zeichen!\r\nHandle: 40\r\nParameter: pA->sWert\r\nWert: \"abc\""_ansi,
                  [&] { Alarm(a); });
    // Earlier Alarm calls left their data points in p; without clearing them the count of 1 below
    // would not show that the refused alarm added its own.
    p->ParameterRBGeDatenpunkt->Datenpunkte.clear();
    a = Standard();
    a.nPrioritaet = 0;
    ErwarteBefund(sWo, "Ungültige Priorität"_ansi, [&] { Alarm(a); });
    ASSERT_EQ(p->ParameterRBGeDatenpunkt->Datenpunkte.size(), 1u);
    EXPECT_EQ(p->ParameterRBGeDatenpunkt->Datenpunkte[0].nIndex, 2);
}

} // namespace

} // namespace KavCompilerTest
