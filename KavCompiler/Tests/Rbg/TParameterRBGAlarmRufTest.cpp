// Alarm and call-system blocks: the alarm rows as the model hangs them on their line, acknowledge
// objects, data points and text registers, the call system's objects, variables and call-text
// registers, the findings, and the shared data point count up to 148.
#include "TRbgFixture.h"

#include "CompilerTexte.h"
#include "TParameterRBGAlarm.h"
#include "TParameterRBGRufsystem.h"
#include "TParameterRBGZeilen.h"

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

// Fixture for the three builders that draw from the compiler's one data point counter: lines
// first, then alarms, then the call system. A test composes records as text, Lauf() reads and
// usually builds them, and the checks look at the block bytes and at the numbers left in the
// compiler's object and register tables.
class TAlarmRufTest : public TRbgFixture
{
protected:
    // Handle of the call-system record. Ruf() hangs the messages on it, and the tests hang the
    // call system's objects on it.
    static constexpr int hRuf = 5;

    // Keeps the compiler and its builders together, because the builders are constructed with
    // plain pointers to the compiler and its counter. The compiler is declared first and is
    // therefore destroyed last.
    struct TLauf
    {
        std::unique_ptr<TCompiler> pCompiler;
        std::unique_ptr<TParameterRBGZeilen> pZeilen;
        std::unique_ptr<TParameterRBGAlarm> pAlarm;
        std::unique_ptr<TParameterRBGRufsystem> pRuf;
        // Plain pointers to what NeuerBlock() returned; this struct does not delete them.
        TAsmBlock *pZeilenBlock, *pAlarmBlock, *pRufBlock;
    };
    // Reads lines, alarms and the call system; bBauen builds them in the driver's order.
    TLauf Lauf(const std::string& sText, bool bBauen = true, int nZaehler = 1)
    {
        TLauf l;
        // The base class must be named here, because the two Lauf functions share a name and the
        // one in this class hides the inherited one.
        l.pCompiler = TRbgFixture::Lauf(sText);
        TParameterRBGeDatenpunkt* pDp = l.pCompiler->ParameterRBGeDatenpunkt.get();
        // Must be set before the build, since the numbers are drawn from here. A test can start at
        // 20, for example, to get call-text numbers 20 to 23 without creating nineteen lines.
        pDp->nNaechsterIndex = static_cast<std::uint16_t>(nZaehler);
        l.pZeilenBlock = NeuerBlock("UserParameterRBGZeilen", 0x40, 1280);
        // The alarm block's 38 bytes end where the call-system block starts: 0x572 + 38 = 0x598.
        l.pAlarmBlock = NeuerBlock("UserParameterRBGAlarm", 0x572, 38);
        l.pRufBlock = NeuerBlock("UserParameterRBGRufsystem", 0x598, 18);
        l.pZeilen = std::make_unique<TParameterRBGZeilen>(l.pCompiler.get(), l.pZeilenBlock, hPanel, pDp);
        l.pAlarm = std::make_unique<TParameterRBGAlarm>(l.pCompiler.get(), l.pAlarmBlock, hPanel, pDp);
        l.pRuf = std::make_unique<TParameterRBGRufsystem>(l.pCompiler.get(), l.pRufBlock, hPanel, pDp);
        l.pZeilen->Einlesen();
        l.pAlarm->Einlesen();
        l.pRuf->Einlesen();
        // Without the build the blocks stay empty, so a finding test can call Erstellen() itself
        // and tie the finding to that one call.
        if (bBauen)
        {
            l.pZeilen->Erstellen();
            l.pAlarm->Erstellen();
            l.pRuf->Erstellen();
        }
        return l;
    }
    // One alarm as two chained records. The side record takes the handle plus 1000, so alarms 400
    // to 412 also occupy 1400 to 1412, and other records must keep clear of both ranges.
    static std::vector<TSatz> Alarm(int nHandle, int nLinie, int nQuittierWert = 1)
    {
        return {TSatz(nHandle, ncKavAlarmMeldung, nLinie).Next(nHandle + 1000).P(10, 1).P(16, nQuittierWert),
                TSatz(nHandle + 1000, 2, nHandle)};
    }
    // The call system with its five messages and the panel's five call-text variables and four
    // call-text registers.
    static std::vector<TSatz> Ruf(int nMeldungen = 5)
    {
        std::vector<TSatz> v{TSatz(hRuf, ncKavRufsystem, hPanel).P(4, 1).P(5, 1)};
        for (int i = 1; i <= nMeldungen; ++i)
        {
            // Message i uses handles 300 + i and 310 + i. The digit in its texts equals its
            // number, so a text in the wrong slot shows at once.
            TSatz m(300 + i, ncKavMeldung, hRuf);
            m.Next(310 + i).P(1, i);
            m.Ds.String2 = "M" + std::to_string(i);
            TSatz n(310 + i, 2, 300 + i);
            n.Ds.String5 = "m" + std::to_string(i);
            v.push_back(m);
            v.push_back(n);
        }
        // The handle is 320 plus the code, so code 5 is handle 325, which CallFindings removes.
        // Code 9 is left out.
        for (int f : {5, 6, 7, 8, 10})
            v.push_back(Variable(320 + f, hPanel, f));
        for (int i = 0; i < 4; ++i)
            v.push_back(Register(340 + i, hPanel, -3));
        return v;
    }
    // The handle must be in the object table, because the search result is dereferenced directly.
    // The reference points into the compiler held by l and is valid only as long as that compiler.
    static const TDbKavObjekt& Obj(const TLauf& l, int h)
    {
        const auto& o = l.pCompiler->ObjektTabelle->Objekte;
        return *std::find_if(o.begin(), o.end(), [&](const TDbKavObjekt& x) { return x.nHandle == h; });
    }
    static const TDbKavRegister& Reg(const TLauf& l, int h)
    {
        const auto& r = l.pCompiler->RegisterTabelle->Register;
        return *std::find_if(r.begin(), r.end(), [&](const TDbKavRegister& x) { return x.nHandle == h; });
    }
    // Hex text of n bytes from offset nVon; the block must hold at least nVon + n bytes.
    static std::string Ausschnitt(const TAsmBlock* p, int nVon, int n)
    {
        return Hex(std::vector<std::uint8_t>(p->Daten().begin() + nVon, p->Daten().begin() + nVon + n));
    }
};

} // namespace

TEST_F(TAlarmRufTest, NoAlarmsAndACallSystemWithoutObjects)
{
    auto l = Lauf(Text({Panel(), Ruf()}));
    // The block has its full length even without alarms.
    EXPECT_EQ(Hex(l.pAlarmBlock), Bytes("38x 00"));
    // Variables are numbered in reading order: 0..4.
    EXPECT_EQ(Hex(l.pRufBlock), "FF FF FF FF FF FF FF FF 00 00 01 00 02 00 03 00 04 00");
    // The registers are created with -3. Without an object on the call system no number is drawn,
    // and they end at -1.
    EXPECT_EQ(Reg(l, 340).nRegisterNummer, -1);
    // The first index is the message number less one. String2 of the message goes to slot 0 of
    // language 1, String5 of its side record to slot 3 of language 2.
    EXPECT_EQ(l.pRuf->sTextSpr1[2][0], "M3");
    EXPECT_EQ(l.pRuf->sTextSpr2[4][3], "m5");
}

// A level-1 switching line at position 1 with the model's default alarm: the line's value object
// 0x11 and the acknowledge object 0x12 hang on the line, with its register and the alarm's -2.
TEST_F(TAlarmRufTest, SwitchingLineWithDefaultAlarm)
{
    auto l = Lauf(Text({Panel(), ZeilenSatz(20, 6335, hEbene1, 1, 5), Alarm(30, 20), Ruf(),
                        {Objekt(60, 20, 0x11, 3), Objekt(61, 20, 0x12, 24), Register(70, 20, -1),
                         Register(71, 20, -2)}}));
    EXPECT_EQ(Hex(l.pZeilenBlock), "0D 04 FF FF 11 00 FF FF");
    // The line takes data point 1. Line objects get two addresses per data point, starting at 32;
    // data point 2 would start at 34.
    EXPECT_EQ(Obj(l, 60).wAdresse, 32);
    // Registers are numbered 57 plus the data point: the line has 1 and gets 58, the alarm has 2
    // and gets 59.
    EXPECT_EQ(Reg(l, 70).nRegisterNummer, 58);
    EXPECT_EQ(Reg(l, 71).nRegisterNummer, 59);
    // Block layout for twelve alarms: object numbers as words, low byte first, in bytes 0 to 23,
    // data points less one in bytes 24 to 35, and one bit per alarm in bytes 36 and 37. Here data
    // point 2 is stored as 01.
    EXPECT_EQ(Ausschnitt(l.pAlarmBlock, 0, 2), "12 00");
    EXPECT_EQ(Ausschnitt(l.pAlarmBlock, 24, 1), "01");
    // The bit is set only for an alarm acknowledged with 0; this one uses the default of 1.
    EXPECT_EQ(Ausschnitt(l.pAlarmBlock, 36, 1), "00");
    EXPECT_EQ(Obj(l, 61).wAdresse, 560);
    EXPECT_EQ(l.pAlarm->Alarme[0].wDatenpunktNr, 2);
}

TEST_F(TAlarmRufTest, AlarmEdgesOfTheBlock)
{
    // Counter at 5, acknowledged with 0; the tenth alarm acknowledged with 0 sets bit 1 of byte 37.
    std::vector<std::vector<TSatz>> s{Panel(), Ruf()};
    for (int i = 0; i < 10; ++i)
    {
        // The first and the tenth alarm are acknowledged with 0, which tests both bytes of the bit
        // field: alarm 0 is bit 0 of byte 36, and alarm 9 is bit 9 - 8 = 1 of byte 37.
        s.push_back(Alarm(400 + i, 500 + i, i == 0 || i == 9 ? 0 : 1));
        s.push_back({TSatz(500 + i, 6374, hEbene1), Objekt(600 + i, 500 + i, 40 + i, 24)});
    }
    s.push_back({Register(700, 500, -2), Register(701, 500, -1)});
    // The page records draw no data point, so the ten alarms take 5 to 14 and the counter stops at
    // 15. Alarm 0 therefore stores 5 - 1 = 4 and its register becomes 57 + 5 = 62.
    auto l = Lauf(Text(s), true, 5);
    EXPECT_EQ(Ausschnitt(l.pAlarmBlock, 0, 2), "28 00");
    EXPECT_EQ(Ausschnitt(l.pAlarmBlock, 24, 1), "04");
    EXPECT_EQ(Ausschnitt(l.pAlarmBlock, 36, 2), "01 02");
    EXPECT_EQ(Reg(l, 700).nRegisterNummer, 62);
    // A -1 register belongs to a line. Record 500 is a page and gets no line entry, so the
    // register stays unnumbered.
    EXPECT_EQ(Reg(l, 701).nRegisterNummer, -1);
    // Call-text numbers follow: 15..18.
    EXPECT_EQ(l.pCompiler->ParameterRBGeDatenpunkt->nNaechsterIndex, 15);
}

TEST_F(TAlarmRufTest, CallSystemObjectsAndRegisters)
{
    auto s = Ruf();
    // The objects are added in the order 145, 24, 144, while the block and the addresses expect
    // 144, 145, 24. The slot thus follows from the object type, not from the reading order.
    s.push_back(Objekt(80, hRuf, 8, 145));
    s.push_back(Objekt(81, hRuf, 9, 24));
    s.push_back(Objekt(82, hRuf, 7, 144));
    auto l = Lauf(Text({Panel(), s}), true, 20);
    EXPECT_EQ(Ausschnitt(l.pRufBlock, 0, 8), "07 00 08 00 09 00 14 FF");
    // The call texts take four numbers, 20 to 23. The block holds only the first, 0x14, and
    // registers 340 to 343 get 57 + 20 = 77 up to 80.
    EXPECT_EQ(l.pCompiler->ParameterRBGeDatenpunkt->nNaechsterIndex, 24);
    EXPECT_EQ(Reg(l, 340).nRegisterNummer, 77);
    EXPECT_EQ(Reg(l, 343).nRegisterNummer, 80);
    EXPECT_EQ(Obj(l, 82).wAdresse, 576);
    EXPECT_EQ(Obj(l, 80).wAdresse, 577);
    EXPECT_EQ(Obj(l, 81).wAdresse, 578);
}

TEST_F(TAlarmRufTest, AlarmFindings)
{
    const char* sWo = "TParameterRBGAlarm::ErstellenAlarm()";
    struct TFall
    {
        const char* sName;
        std::vector<TSatz> Saetze;
        const char* sBefund;
    };
    // Takes the records by value, so the additions stay within one case.
    auto Mit = [](std::vector<TSatz> a, std::initializer_list<TSatz> b) {
        a.insert(a.end(), b);
        return a;
    };
    // Each case breaks one rule: at most two objects on an alarm's line, one of them of type 24,
    // at most one -2 register, and an acknowledge value of 0 or 1. The trailing blank in the
    // second text belongs to the message.
    for (const TFall& f : std::vector<TFall>{
             {"DreiObjekte", Mit(Alarm(30, 20), {Objekt(60, 20, 1, 24), Objekt(61, 20, 2, 3), Objekt(62, 20, 3, 12)}),
              "Zu viele Objekte für eine Verknüpfung"},
             {"KeinQuittierObjekt", Mit(Alarm(30, 20), {Objekt(60, 20, 1, 3)}),
              "Kein passendes Quittierungsobjekt für Alarm gefunden "},
             {"ZweiRegister", Mit(Alarm(30, 20), {Objekt(60, 20, 1, 24), Register(70, 20, -2), Register(71, 20, -2)}),
              "Zu viele Register für einen Alarm"},
             {"QuittierWert2", Mit(Alarm(30, 20, 2), {Objekt(60, 20, 1, 24)}),
              "Dieses enum 'TEnumBool = 2 wird nicht unterstützt!"}})
    {
        SCOPED_TRACE(f.sName);
        auto l = Lauf(Text({Panel(), Ruf(), {TSatz(20, 6374, hEbene1)}, f.Saetze}), false);
        ErwarteBefund(sWo, Utf8ToAnsi(f.sBefund), [&] { l.pAlarm->Erstellen(); });
    }
}

// Twelve slots, indexed by the alarm number: a 13th alarm wrote past the arrays; now a finding.
TEST_F(TAlarmRufTest, The13thAlarmIsRefused)
{
    std::vector<std::vector<TSatz>> s{Panel(), Ruf()};
    for (int i = 0; i < 13; ++i)
    {
        // Each alarm is valid by itself, with its own page and one type 24 object, so only their
        // number can cause the finding.
        s.push_back(Alarm(400 + i, 500 + i));
        s.push_back({TSatz(500 + i, 6374, hEbene1), Objekt(600 + i, 500 + i, 40 + i, 24)});
    }
    auto l = Lauf(Text(s), false);
    ErwarteBefund("TParameterRBGAlarm::ErstellenAlarm()", "Zu viele Alarme für Raumbediengerät"_ansi,
                  [&] { l.pAlarm->Erstellen(); });
    // Nothing of the first twelve alarms reaches the block either.
    EXPECT_TRUE(l.pAlarmBlock->Daten().empty());
}

TEST_F(TAlarmRufTest, CallFindings)
{
    const char* sWo = "TParameterRBGRufsystem::Erstellen()";
    auto Mit = [](std::vector<TSatz> a, std::initializer_list<TSatz> b) {
        a.insert(a.end(), b);
        return a;
    };
    {
        // CallSystemObjectsAndRegisters builds with three objects, one of each type; the fourth is
        // one too many.
        auto l = Lauf(Text({Panel(), Mit(Ruf(), {Objekt(80, hRuf, 1, 144), Objekt(81, hRuf, 2, 145),
                                                 Objekt(82, hRuf, 3, 24), Objekt(83, hRuf, 4, 24)})}),
                      false);
        ErwarteBefund(sWo, "Zu viele Objekte für Rufsystem"_ansi, [&] { l.pRuf->Erstellen(); });
    }
    {
        auto l = Lauf(Text({Panel(), Mit(Ruf(), {Objekt(80, hRuf, 1, 3)})}), false);
        ErwarteBefund(sWo, "Ungültiger Objekttyp!"_ansi, [&] { l.pRuf->Erstellen(); });
    }
    {
        std::vector<TSatz> v = Ruf();
        // Together with the five from Ruf() the panel has 22 variables.
        for (int i = 0; i < 17; ++i)
            v.push_back(Variable(360 + i, hPanel, 11 + i));
        auto l = Lauf(Text({Panel(), v}), false);
        ErwarteBefund(sWo, "Zu viele Variablen für Raumbediengerät"_ansi, [&] { l.pRuf->Erstellen(); });
    }
    {
        std::vector<TSatz> v = Ruf();
        // Removes the variable with code 5; the finding names the value that would have been
        // filled from it.
        v.erase(std::find_if(v.begin(), v.end(), [](const TSatz& s) { return s.Ds.Handle == 325; }));
        auto l = Lauf(Text({Panel(), v}), false);
        ErwarteBefund(sWo, "Keine Variable für wNrZwSpeicherTextZ1Var gefunden!"_ansi, [&] { l.pRuf->Erstellen(); });
    }
    {
        auto l = Lauf(Text({Panel(), Mit(Ruf(), {Register(344, hPanel, -3)})}), false);
        ErwarteBefund(sWo, "Zu viele Register für einen Ruftext"_ansi, [&] { l.pRuf->Erstellen(); });
    }
}

// A message number outside 1..5 had no slot and was stored past the text arrays; fewer than five
// messages are read as present.
TEST_F(TAlarmRufTest, MessageNumbersAndFewerThanFiveMessages)
{
    auto v = Ruf(3);
    auto l = Lauf(Text({Panel(), v}), false);
    EXPECT_EQ(l.pRuf->sTextSpr1[2][0], "M3");
    EXPECT_TRUE(l.pRuf->sTextSpr1[3][0].IsEmpty());
    EXPECT_EQ(l.pRuf->nMeldungHandle[4], 0);
    // v[1] is the first message, whose number changes from 1 to 6. The finding comes while
    // reading, so the whole run has to be inside the lambda.
    v[1].P(1, 6);
    ErwarteBefund("TDbParameterRBGRufsystem::Einlesen()", "Ungültige Meldungsnummer: 6"_ansi,
                  [&] { Lauf(Text({Panel(), v}), false); });
    ErwarteBefund("TDbParameterRBGRufsystem::Einlesen()", "dmParent->Find<int>(ncKavRufsystem)",
                  [&] { Lauf(Text({Panel()}), false); });
}

// A Next that names no record, in the call system's chain and at a message.
TEST_F(TAlarmRufTest, CallSystemChainFindings)
{
    struct TFall
    {
        std::size_t nSatz; // index in Ruf(): 0 the call system, 1 the first message
        const char* sBefund;
    };
    // The end of the text tells the two chains apart: Ds for the call system's own record, Ds2 for
    // a message.
    for (const TFall& f : {TFall{0, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)"},
                           TFall{1, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds2)"}})
    {
        auto v = Ruf();
        v[f.nSatz].Next(999);
        ErwarteBefund("TDbParameterRBGRufsystem::Einlesen()", f.sBefund, [&] { Lauf(Text({Panel(), v}), false); });
    }
}

// 132 lines, 12 alarms and the call texts take the numbers 1..148; a 133rd line leaves the call
// texts without room.
TEST_F(TAlarmRufTest, DataPointNumbersUpTo148)
{
    auto Panel132 = [&](int nZeilen) {
        std::vector<std::vector<TSatz>> s{Panel()};
        int h = 1000, n = 0;
        for (int k = 1; k <= 12; ++k)
        {
            const int hMenue = h++, hSeite = h++;
            s.push_back(ZeilenSatz(hMenue, 6335, hEbene1, k, 12));
            s.push_back({TSatz(hSeite, 6374, hMenue)});
            // n counts across the pages. 132 lines fill eleven pages of twelve, and the 133rd is
            // position 1 on the twelfth. The menu lines have function 12 and draw no number.
            for (int nPos = 1; nPos <= 12 && n < nZeilen; ++nPos, ++n, ++h)
                s.push_back(ZeilenSatz(h, 6335, hSeite, nPos, 5));
        }
        for (int i = 0; i < 12; ++i)
        {
            s.push_back(Alarm(400 + i, 500 + i));
            s.push_back({TSatz(500 + i, 6374, hEbene1), Objekt(600 + i, 500 + i, 40 + i, 24)});
        }
        auto r = Ruf();
        // Without an object the call system would draw no numbers and the limit would not be
        // reached.
        r.push_back(Objekt(80, hRuf, 8, 145));
        s.push_back(r);
        return Text(s);
    };
    // Lines take 1 to 132, alarms 133 to 144 and call texts 145 to 148, which leaves the counter
    // at 149.
    auto l = Lauf(Panel132(132));
    EXPECT_EQ(l.pRuf->bDatenpunktNr, 145);
    EXPECT_EQ(l.pCompiler->ParameterRBGeDatenpunkt->nNaechsterIndex, 149);
    // One more line moves the call texts to 146 to 149. Lines and alarms are built outside the
    // lambda, which shows that they still fit.
    auto f = Lauf(Panel132(133), false);
    f.pZeilen->Erstellen();
    f.pAlarm->Erstellen();
    ErwarteBefund("TParameterRBGeDatenpunkt::Ziehen()", CompilerText(21126) + "\r\n\r\n" + CompilerText(21127) + "\r\n",
                  [&] { f.pRuf->Erstellen(); });
}

} // namespace KavCompilerTest
