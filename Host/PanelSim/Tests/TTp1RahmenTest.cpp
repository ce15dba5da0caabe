// The TP1 frame and cEMI codec against frames written out octet by octet from the standard frame
// layout: both directions for every service, the refusals with the message the user sees, and the
// bus-time model's octet count against the frame's.
#include "PanelSimTestHilfen.h"
#include "TTp1Rahmen.h"

#include <gtest/gtest.h>

#include <functional>

using namespace PanelSim;
using namespace PanelSimTest;

namespace
{

// Pins the codec against literal octet strings. Small helpers build telegrams, and Felder flattens
// a telegram into one line so that decoded and expected ones compare as text. The first table
// feeds two parameterised tests, one for the TP1 frame and one that derives the cEMI message from
// the same octets. Two refusal tables go through Meldung, which turns the thrown ETp1Rahmen into
// its text, and a further table holds TPDUs that decode to raw T_Data. The tests share only
// constant tables, so they need no order among themselves.
constexpr std::uint16_t wTool = 0x11F0;    // 1.1.240
constexpr std::uint16_t wPanel = 0x1105;   // 1.1.5

// Sets four fields and leaves the rest at RecTelegramm's defaults. The tables rely on those
// defaults being priority 0 and hop count 6, which give the control octet B0 and the 6 in the
// octet 60.
RecTelegramm T(TEnumTp1Dienst::TEnum e, std::uint16_t wVon, std::uint16_t wAn, std::uint8_t bSeq = 0)
{
    RecTelegramm t;
    t.eDienst = e;
    t.wQuelle = wVon;
    t.wZiel = wAn;
    t.bSequenz = bSeq;
    return t;
}

// Takes the telegram by value and returns the changed copy, so calls can be nested around T.
// bAnzahl matters for the read services; for a write or response the tables leave it 0 and the
// count on the wire comes from daten: two octets to 0x0117 give 82 01 17.
RecTelegramm Mit(RecTelegramm t, std::uint32_t dwAdr, std::uint8_t bAnzahl, Bytes daten = {}, bool bAbgelehnt = false)
{
    t.dwAdresse = dwAdr;
    t.bAnzahl = bAnzahl;
    t.daten = std::move(daten);
    // Goes with empty data: a refused memory response is a response with count 0, and the decoder
    // has to set the flag again from that.
    t.bAbgelehnt = bAbgelehnt;
    return t;
}

// Destination 0 alone is not enough: bBroadcast stands for the address type bit, the top bit of
// the sixth octet. With hop 6 and length 1 that octet is 80 + 60 + 01 = E1.
RecTelegramm Broadcast(TEnumTp1Dienst::TEnum e, std::uint16_t wVon, Bytes daten = {})
{
    RecTelegramm t = T(e, wVon, 0);
    t.bBroadcast = true;
    t.daten = std::move(daten);
    return t;
}

// Counts up from 0, so Folge(3) is 00 01 02. Distinct octets make a shifted or swapped octet
// visible, which a constant fill would hide.
Bytes Folge(std::uint8_t n)
{
    Bytes v;
    for (std::uint8_t i = 0; i < n; ++i)
        v.push_back(i);
    return v;
}

// The fields the frame carries, one line, so that a mismatch shows which.
std::string Felder(const RecTelegramm& t)
{
    // snprintf cuts the line at 255 characters instead of overrunning the buffer. Telegrams that
    // differ only beyond that point would compare equal, so the buffer has to grow if much longer
    // data is added to the tables.
    char sz[256];
    std::snprintf(sz, sizeof sz, "%s %04X->%04X%s%s%s seq %u prio %u hop %u%s addr %05X n %u data [%s]%s",
                  TEnumTp1Dienst::Name(t.eDienst), t.wQuelle, t.wZiel, t.bBroadcast ? " broadcast" : "",
                  t.bGruppe ? " group" : "", t.bErweitert ? " extended" : "", t.bSequenz, t.bPrioritaet,
                  t.bRoutingZaehler, t.bWiederholt ? " repeated" : "", static_cast<unsigned>(t.dwAdresse), t.bAnzahl,
                  Hex(t.daten).c_str(), t.bAbgelehnt ? " refused" : "");
    return sz;
}

// pszName also becomes part of the GoogleTest name, so it must be unique within the table and hold
// only letters, digits and underscores.
struct RecFall
{
    const char* pszName;
    RecTelegramm t;
    const char* pszRahmen;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// report would show the raw bytes of the struct.
void PrintTo(const RecFall& f, std::ostream* os) { *os << f.pszName; }

// Moves three header fields away from their defaults at once. A repeated frame has bit 5 of the
// control octet clear and the priority in bits 3 and 2, so B0 becomes 90 + 0C = 9C; hop 5 gives
// 50.
RecTelegramm Wiederholt(RecTelegramm t)
{
    t.bWiederholt = true;
    t.bPrioritaet = 3;
    t.bRoutingZaehler = 5;
    return t;
}

using D = TEnumTp1Dienst;

// Layout: control, source, destination, one octet with address type, hop count and length, TPDU,
// checksum. The length is the number of TPDU octets less one: MemoryRead has 42 01 01 04, so 63.
// The sequence number sits in bits 5 to 2 of the first TPDU octet: T_ACK 5 is C0 + 14 + 02 = D6.
// User memory packs address bits 19 to 16 above the count: 0x12345 with 11 octets is 1B 23 45. The
// checksum is the inverted XOR of the octets before it; T_Connect XORs to A5, hence 5A.
const RecFall aFaelle[] = {
    {"T_Connect", T(D::TConnect, wTool, wPanel), "B0 11 F0 11 05 60 80 5A"},
    {"T_Disconnect", T(D::TDisconnect, wTool, wPanel), "B0 11 F0 11 05 60 81 5B"},
    {"T_ACK_5", T(D::TAck, wPanel, wTool, 5), "B0 11 05 11 F0 60 D6 0C"},
    {"T_NAK_15", T(D::TNak, wPanel, wTool, 15), "B0 11 05 11 F0 60 FF 25"},
    {"MemoryRead", Mit(T(D::MemoryRead, wTool, wPanel, 0), 0x0104, 1), "B0 11 F0 11 05 63 42 01 01 04 9F"},
    {"MemoryResponse", Mit(T(D::MemoryResponse, wPanel, wTool, 1), 0x0104, 0, {0x3D}), "B0 11 05 11 F0 64 46 41 01 04 3D E1"},
    {"MemoryResponseRefused", Mit(T(D::MemoryResponse, wPanel, wTool, 2), 0x0104, 0, {}, true),
     "B0 11 05 11 F0 63 4A 40 01 04 D6"},
    {"MemoryWrite", Mit(T(D::MemoryWrite, wTool, wPanel, 3), 0x0117, 0, {0x11, 0x05}),
     "B0 11 F0 11 05 65 4E 82 01 17 11 05 11"},
    {"MemoryWrite12", Mit(T(D::MemoryWrite, wTool, wPanel, 0), 0x0100, 0, Folge(12)),
     "B0 11 F0 11 05 6F 42 8C 01 00 00 01 02 03 04 05 06 07 08 09 0A 0B 1A"},
    {"UserMemoryRead", Mit(T(D::UserMemoryRead, wTool, wPanel, 4), 0xFFD00, 2), "B0 11 F0 11 05 64 52 C0 F2 FD 00 43"},
    {"UserMemoryResponse", Mit(T(D::UserMemoryResponse, wPanel, wTool, 6), 0xFFD00, 0, {0xAA, 0x44}),
     "B0 11 05 11 F0 66 5A C1 F2 FD 00 AA 44 A6"},
    {"UserMemoryResponseRefused", Mit(T(D::UserMemoryResponse, wPanel, wTool, 0), 0xFFD00, 0, {}, true),
     "B0 11 05 11 F0 64 42 C1 F0 FD 00 50"},
    {"UserMemoryWrite", Mit(T(D::UserMemoryWrite, wTool, wPanel, 7), 0xFFB00, 0, {0xAA, 0x40}),
     "B0 11 F0 11 05 66 5E C2 F2 FB 00 AA 40 A3"},
    {"UserMemoryWrite11Extension1", Mit(T(D::UserMemoryWrite, wTool, wPanel, 9), 0x12345, 0, Folge(11)),
     "B0 11 F0 11 05 6F 66 C2 1B 23 45 00 01 02 03 04 05 06 07 08 09 0A 07"},
    {"DeviceDescriptorRead", T(D::DeviceDescriptorRead, wTool, wPanel, 8), "B0 11 F0 11 05 61 63 00 B8"},
    {"DeviceDescriptorResponse", Mit(T(D::DeviceDescriptorResponse, wPanel, wTool, 8), 0, 0, {0x00, 0x12}),
     "B0 11 05 11 F0 63 63 40 00 12 E8"},
    {"Restart", T(D::Restart, wTool, wPanel, 10), "B0 11 F0 11 05 61 6B 80 30"},
    {"IndividualAddressRead", Broadcast(D::IndividualAddressRead, wTool), "B0 11 F0 00 00 E1 01 00 4E"},
    {"IndividualAddressResponse", Broadcast(D::IndividualAddressResponse, wPanel, {0x11, 0x05}), "B0 11 05 00 00 E1 01 40 FB"},
    {"IndividualAddressWrite", Broadcast(D::IndividualAddressWrite, wTool, {0x11, 0x07}), "B0 11 F0 00 00 E3 00 C0 11 07 9B"},
    {"RepeatedLowPriorityHop5", Wiederholt(T(D::TConnect, wTool, wPanel)), "9C 11 F0 11 05 50 80 46"},
};

class Tp1Rahmen : public ::testing::TestWithParam<RecFall>
{
};

TEST_P(Tp1Rahmen, EncodesAndDecodesTheLiteralFrame)
{
    const RecFall& f = GetParam();
    const Bytes rahmen = Hexbytes(f.pszRahmen);
    // Comparing hex text rather than vectors makes a failure show both frames in the notation of
    // the table.
    EXPECT_EQ(Hex(TTp1Rahmen::Kodieren(f.t)), Hex(rahmen));
    // For IndividualAddressResponse the TPDU holds no address, yet the expected data is 11 05: the
    // decoder has to fill it in from the frame's source address.
    EXPECT_EQ(Felder(TTp1Rahmen::Dekodieren(rahmen)), Felder(f.t));
    // The line's bus time counts the octets of this very frame.
    EXPECT_EQ(f.t.Oktette(), rahmen.size());
}

TEST_P(Tp1Rahmen, CemiCarriesTheSameFrame)
{
    // cEMI: message code, no additional info, control 1 (the frame's control field with the
    // broadcast bit; "do not repeat" in .req and .con), control 2 (the NPCI without the length),
    // addresses, length, TPDU; no checksum.
    const RecFall& f = GetParam();
    const Bytes rahmen = Hexbytes(f.pszRahmen);
    for (auto e : {TEnumCemiNachricht::LDataReq, TEnumCemiNachricht::LDataCon, TEnumCemiNachricht::LDataInd})
    {
        // Adds the message code's name to a failure, since one test case runs through three of
        // them.
        SCOPED_TRACE(TEnumCemiNachricht::Name(e));
        const bool bInd = e == TEnumCemiNachricht::LDataInd;
        // Splits the frame's sixth octet in two: the upper nibble becomes control 2, the lower one
        // the length. MemoryRead as a request is 11 00 B0 60 11 F0 11 05 03 42 01 01 04. For the
        // repeated frame, control 1 stays 9C in an indication but becomes BC in a request or
        // confirmation.
        Bytes cemi = {e, 0x00, static_cast<std::uint8_t>(rahmen[0] | 0x10 | (bInd ? 0 : 0x20)),
                      static_cast<std::uint8_t>(rahmen[5] & 0xF0), rahmen[1], rahmen[2], rahmen[3], rahmen[4],
                      static_cast<std::uint8_t>(rahmen[5] & 0x0F)};
        // The TPDU starts at offset 6 of a standard frame; the end is one short to drop the
        // checksum.
        cemi.insert(cemi.end(), rahmen.begin() + 6, rahmen.end() - 1);
        RecCemiRahmen r;
        r.eNachricht = e;
        r.telegramm = f.t;
        // Requests and confirmations cannot carry the repeat mark, because bit 5 means something
        // else there. The expectation must drop it too, or RepeatedLowPriorityHop5 would fail for
        // both.
        if (!bInd)
            r.telegramm.bWiederholt = false;
        EXPECT_EQ(Hex(TTp1Rahmen::CemiKodieren(r)), Hex(cemi));
        const RecCemiRahmen g = TTp1Rahmen::CemiDekodieren(cemi);
        EXPECT_EQ(g.eNachricht, e);
        EXPECT_FALSE(g.bFehler);
        EXPECT_EQ(Felder(g.telegramm), Felder(r.telegramm));
    }
}

// The lambda names the instances after pszName instead of a running index, so a single case can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(Dienste, Tp1Rahmen, ::testing::ValuesIn(aFaelle),
                         [](const ::testing::TestParamInfo<RecFall>& i) { return std::string(i.param.pszName); });

TEST(Tp1RahmenCemi, ConfirmationErrorAndAdditionalInfo)
{
    // A negative L_Data.con sets bit 0 of control 1; additional info (here 2 octets) is skipped.
    const RecCemiRahmen con = TTp1Rahmen::CemiDekodieren(Hexbytes("2E 00 B1 60 11 F0 11 05 00 80"));
    EXPECT_EQ(con.eNachricht, TEnumCemiNachricht::LDataCon);
    EXPECT_TRUE(con.bFehler);
    EXPECT_EQ(Felder(con.telegramm), Felder(T(D::TConnect, wTool, wPanel)));
    // The error flag belongs to the message, not to the telegram, so Felder does not show it;
    // encoding back proves that it returns to control 1 as B1.
    EXPECT_EQ(Hex(TTp1Rahmen::CemiKodieren(con)), "2E 00 B1 60 11 F0 11 05 00 80");

    // The second octet, 02, is the length of the additional info, which moves control 1 to the
    // fifth octet. Its value 90 has bit 5 clear, which in an indication means repeated.
    const RecCemiRahmen ind = TTp1Rahmen::CemiDekodieren(Hexbytes("29 02 AA BB 90 60 11 05 11 F0 00 D6"));
    // Sets only the repeat flag; the helper Wiederholt would also change priority and hop count,
    // which this message leaves at 0 and 6.
    EXPECT_EQ(Felder(ind.telegramm), Felder([] {
                  RecTelegramm t = T(D::TAck, wPanel, wTool, 5);
                  t.bWiederholt = true;
                  return t;
              }()));
    // A .req's repeat bit asks the interface not to repeat; it is no repetition.
    EXPECT_FALSE(TTp1Rahmen::CemiDekodieren(Hexbytes("11 00 90 60 11 F0 11 05 00 80")).telegramm.bWiederholt);
}

// Mended: an extended frame was laid out in cEMI as a standard one (a message the decoder refused).
// It travels whole: control 1 with bit 7 clear, control field E, addresses, length, TPDU.
TEST(Tp1RahmenCemi, AnExtendedFrameTravelsWhole)
{
    // The length has an octet of its own here: 13 hex is 19, so 20 TPDU octets follow, and with 7
    // octets before them and the checksum the frame has 28.
    const Bytes rahmen =
        Hexbytes("30 60 11 F0 11 05 13 42 90 01 50 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F CA");
    const Bytes cemi =
        Hexbytes("11 00 30 60 11 F0 11 05 13 42 90 01 50 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
    RecCemiRahmen r;
    r.eNachricht = TEnumCemiNachricht::LDataReq;
    r.telegramm = TTp1Rahmen::Dekodieren(rahmen);
    // Stops the test at once if the frame was taken for a standard one, as the comparisons below
    // would then say nothing about the extended layout.
    ASSERT_TRUE(r.telegramm.bErweitert);
    EXPECT_EQ(Hex(TTp1Rahmen::CemiKodieren(r)), Hex(cemi));
    const RecCemiRahmen g = TTp1Rahmen::CemiDekodieren(cemi);
    EXPECT_EQ(Felder(g.telegramm), Felder(r.telegramm));
    // Closes the circle from line to cEMI and back, including the checksum, which the message does
    // not carry.
    EXPECT_EQ(Hex(TTp1Rahmen::Kodieren(g.telegramm)), Hex(rahmen));
}

// Serves both decoders: pszOktette is a TP1 frame in one table and a cEMI message in the other.
// pszMeldung is compared in full, so a change of wording in the codec needs a change here.
struct RecFehlerFall
{
    const char* pszName;
    const char* pszOktette;
    const char* pszMeldung;
};

void PrintTo(const RecFehlerFall& f, std::ostream* os) { *os << f.pszName; }

// Returns the refusal text, or "(accepted)" if fn ran through, which matches no expected message
// and so fails the test. Only ETp1Rahmen is caught; another exception leaves the function and
// fails the test as well.
std::string Meldung(const std::function<void()>& fn)
{
    try
    {
        fn();
    }
    catch (const ETp1Rahmen& e)
    {
        return e.Message.c_str();
    }
    return "(accepted)";
}

class Tp1RahmenRefused : public ::testing::TestWithParam<RecFehlerFall>
{
};

TEST_P(Tp1RahmenRefused, NamesWhatIsWrong)
{
    const Bytes v = Hexbytes(GetParam().pszOktette);
    EXPECT_EQ(Meldung([&] { TTp1Rahmen::Dekodieren(v); }), GetParam().pszMeldung);
}

// A standard frame has its length field plus 8 octets: 63 asks for 3 + 8 = 11. An extended one has
// its length plus 9: 19 + 9 = 28. The cases about the control field, format or TPCI end in a
// correct checksum, so that the checksum test cannot refuse them first: TPCI 84 needs 5E where 80
// needs 5A. A new case of this kind needs its checksum worked out too.
const RecFehlerFall aFehlerRahmen[] = {
    {"Empty", "", "frame of 0 octets is truncated: a standard frame has at least 8"},
    {"SevenOctets", "B0 11 F0 11 05 60 80", "frame of 7 octets is truncated: a standard frame has at least 8"},
    {"TruncatedByLength", "B0 11 F0 11 05 63 42 01 01 9B", "frame of 10 octets is truncated: its length field asks for 11"},
    {"OverLong", "B0 11 F0 11 05 60 80 00 5A", "frame of 9 octets is over-long: its length field asks for 8"},
    {"BadChecksum", "B0 11 F0 11 05 60 80 5B", "frame checksum 0x5B is wrong (0x5A expected)"},
    {"ExtendedFormat", "10 61 11 F0 11 05 00 80 FB", "extended frame format 1 is not modelled (0 only)"},
    {"ExtendedTransportControl", "10 60 11 F0 11 05 00 80 FA", "TPCI 0x80: transport control travels in standard frames only"},
    {"ExtendedTruncated", "30 60 11 F0 11 05 13 42 90", "extended frame of 9 octets is truncated: its length field asks for 28"},
    {"NotLData", "F0 11 F0 11 05 60 80 1A", "control field 0xF0 is not a standard L_Data frame"},
    {"ConnectWithData", "B0 11 F0 11 05 61 80 00 5B", "T_Connect has 2 TPDU octets, not 1"},
    {"UnknownControl", "B0 11 F0 11 05 60 84 5E", "TPCI 0x84 is no transport control service"},
};

// Data TPDUs the panel does not model in this form: read whole, in both directions, so that the
// panel can answer them as a device does.
struct RecSonstigerFall
{
    const char* pszName;
    const char* pszRahmen;
    // The expected line of Felder, written as text. The data is the whole TPDU including its first
    // octet, so the sequence number shows up twice: 4E holds the 3 that also stands under seq.
    const char* pszFelder;
};

void PrintTo(const RecSonstigerFall& f, std::ostream* os) { *os << f.pszName; }

class Tp1RahmenSonstiger : public ::testing::TestWithParam<RecSonstigerFall>
{
};

TEST_P(Tp1RahmenSonstiger, IsReadWholeAndWrittenBack)
{
    const Bytes v = Hexbytes(GetParam().pszRahmen);
    const RecTelegramm t = TTp1Rahmen::Dekodieren(v);
    EXPECT_EQ(Felder(t), GetParam().pszFelder);
    // Works only because the TPDU was kept untouched: the inconsistent or unmodelled octets have
    // to come back exactly as they were read.
    EXPECT_EQ(Hex(TTp1Rahmen::Kodieren(t)), Hex(v));
    EXPECT_EQ(t.Oktette(), v.size());
}

// Most cases are one step away from a modelled service. In CountDisagrees, 83 announces three
// octets but two follow; MemoryReadWithoutConnection has 02 instead of the numbered 42;
// AddressReadToOneDevice lacks the broadcast address; MasterReset has 81 where Restart has 80. The
// decoder must give T_Data for them rather than the near service or a refusal.
const RecSonstigerFall aSonstige[] = {
    {"GroupValueWrite", "B0 11 F0 08 01 E1 00 81 C7",
     "T_Data 11F0->0801 group seq 0 prio 0 hop 6 addr 00000 n 0 data [00 81]"},
    {"CountDisagrees", "B0 11 F0 11 05 65 4E 83 01 17 11 05 10",
     "T_Data 11F0->1105 seq 3 prio 0 hop 6 addr 00000 n 0 data [4E 83 01 17 11 05]"},
    {"MemoryReadWithoutConnection", "B0 11 F0 11 05 63 02 01 01 04 DF",
     "T_Data 11F0->1105 seq 0 prio 0 hop 6 addr 00000 n 0 data [02 01 01 04]"},
    {"AddressReadToOneDevice", "B0 11 F0 11 05 61 01 00 DA", "T_Data 11F0->1105 seq 0 prio 0 hop 6 addr 00000 n 0 data [01 00]"},
    {"DescriptorType2", "B0 11 F0 11 05 61 63 02 BA", "T_Data 11F0->1105 seq 8 prio 0 hop 6 addr 00000 n 0 data [63 02]"},
    {"MasterReset", "B0 11 F0 11 05 61 6B 81 31", "T_Data 11F0->1105 seq 10 prio 0 hop 6 addr 00000 n 0 data [6B 81]"},
    {"TagGroup", "B0 11 F0 11 05 61 04 00 DF", "T_Data 11F0->1105 seq 0 prio 0 hop 6 addr 00000 n 0 data [04 00]"},
    {"ExtendedMemoryWrite",
     "30 60 11 F0 11 05 13 42 90 01 50 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F CA",
     "T_Data 11F0->1105 extended seq 0 prio 0 hop 6 addr 00000 n 0 data [42 90 01 50 00 01 02 03 04 05 06 07 08 09 0A 0B 0C "
     "0D 0E 0F]"},
};

INSTANTIATE_TEST_SUITE_P(Rahmen, Tp1RahmenSonstiger, ::testing::ValuesIn(aSonstige),
                         [](const ::testing::TestParamInfo<RecSonstigerFall>& i) { return std::string(i.param.pszName); });

// The prefix Rahmen is used twice; the names stay distinct because the suite name is part of them.
INSTANTIATE_TEST_SUITE_P(Rahmen, Tp1RahmenRefused, ::testing::ValuesIn(aFehlerRahmen),
                         [](const ::testing::TestParamInfo<RecFehlerFall>& i) { return std::string(i.param.pszName); });

// A fixture of its own despite the same parameter type: with a shared one, both tables would run
// through both decoders.
class Tp1RahmenCemiRefused : public ::testing::TestWithParam<RecFehlerFall>
{
};

TEST_P(Tp1RahmenCemiRefused, NamesWhatIsWrong)
{
    const Bytes v = Hexbytes(GetParam().pszOktette);
    EXPECT_EQ(Meldung([&] { TTp1Rahmen::CemiDekodieren(v); }), GetParam().pszMeldung);
}

// Without additional info a message has its length field plus 10 octets, so 03 asks for 13.
// Additional info adds to that: 05 raises the minimum to 15. ExtendedFrameFormat and
// ExtendedFormat both have 61 in control 2, but the first has bit 7 of control 1 clear and is
// refused as an extended frame, the second claims to be a standard frame. Length 16 is refused
// because a standard frame has 4 bits for it.
const RecFehlerFall aFehlerCemi[] = {
    {"OneOctet", "29", "cEMI message of 1 octets is truncated"},
    {"Busmonitor", "2B 00 B0 60 11 F0 11 05 00 80", "cEMI message code 0x2B is not L_Data"},
    {"AdditionalInfoPastEnd", "29 05 AA", "cEMI message of 3 octets is truncated: its header needs 15"},
    {"TruncatedByLength", "29 00 B0 60 11 F0 11 05 03 42 01 01", "cEMI message of 12 octets is truncated: its length field asks for 13"},
    {"OverLong", "29 00 B0 60 11 F0 11 05 00 80 00", "cEMI message of 11 octets is over-long: its length field asks for 10"},
    {"ExtendedTransportControl", "29 00 30 60 11 F0 11 05 00 80", "TPCI 0x80: transport control travels in standard frames only"},
    {"ExtendedFrameFormat", "29 00 30 61 11 F0 11 05 00 42", "extended frame format 1 is not modelled (0 only)"},
    {"ExtendedFormat", "29 00 B0 61 11 F0 11 05 00 80", "cEMI control field 2 0x61 names an extended frame format"},
    {"LengthPastStandard", "29 00 B0 60 11 F0 11 05 10 80", "cEMI length 16 does not fit a standard frame (at most 15)"},
};

INSTANTIATE_TEST_SUITE_P(Cemi, Tp1RahmenCemiRefused, ::testing::ValuesIn(aFehlerCemi),
                         [](const ::testing::TestParamInfo<RecFehlerFall>& i) { return std::string(i.param.pszName); });

TEST(Tp1RahmenEncode, RefusesWhatNoStandardFrameCarries)
{
    // Keeps only the refusal text; the encoded octets are dropped.
    auto Enc = [](const RecTelegramm& t) { return Meldung([&] { TTp1Rahmen::Kodieren(t); }); };
    // A memory write puts 4 octets before its data, so 12 is the most that fits and 13 make 17.
    // User memory below needs 5, which lowers the limit to 11.
    EXPECT_EQ(Enc(Mit(T(D::MemoryWrite, wTool, wPanel), 0x100, 0, Folge(13))),
              "17 TPDU octets do not fit a standard frame (at most 16)");
    EXPECT_EQ(Enc(Mit(T(D::UserMemoryWrite, wTool, wPanel), 0x100, 0, Folge(12))),
              "17 TPDU octets do not fit a standard frame (at most 16)");
    // These 16 octets would also be too long for the frame. The expected text shows that the count
    // is checked before the TPDU size.
    EXPECT_EQ(Enc(Mit(T(D::UserMemoryWrite, wTool, wPanel), 0x100, 0, Folge(16))), "user memory count 16 is more than 4 bits");
    // The limits here and below are tested with the first value that no longer fits: 2^20 and 2^16
    // for the addresses, 2^6 for the count, 2^4 for the sequence number.
    EXPECT_EQ(Enc(Mit(T(D::UserMemoryRead, wTool, wPanel), 0x100000, 1)), "user memory address 0x100000 is more than 20 bits");
    EXPECT_EQ(Enc(Mit(T(D::MemoryRead, wTool, wPanel), 0x10000, 1)), "memory address 0x10000 is more than 16 bits");
    EXPECT_EQ(Enc(Mit(T(D::MemoryRead, wTool, wPanel), 0x100, 64)), "memory count 64 is more than 6 bits");
    EXPECT_EQ(Enc(T(D::TAck, wTool, wPanel, 16)), "sequence number 16 is not 4 bits");
    EXPECT_EQ(Enc(Mit(T(D::DeviceDescriptorResponse, wPanel, wTool), 0, 0, {0x12})),
              "A_DeviceDescriptor_Response carries 1 data octets, not 2");
    // The frame has no room for the address other than its source field, so data of 1106 from
    // source 1105 would be lost without notice.
    EXPECT_EQ(Enc(Broadcast(D::IndividualAddressResponse, wPanel, {0x11, 0x06})),
              "A_IndividualAddress_Response answers its source address: the data must be empty or equal it");
    RecTelegramm t = T(D::TConnect, wTool, wPanel);
    t.bRoutingZaehler = 8;
    EXPECT_EQ(Enc(t), "hop count 8 is not 3 bits");
}

} // namespace
