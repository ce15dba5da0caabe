// Reading knxd's bus monitor lines and the face's trace: the service of every frame as knxd decodes
// it, malformed frames named, and the trace's counted telegrams with their times.
#include "TDemoKnxd.h"

#include <gtest/gtest.h>

using namespace KavDemo;

namespace {

// One monitor line with what reading it must give: either a service or a fault. An empty pszFehler
// marks a good frame; in the faulty rows pszDienst stays blank and is not compared.
struct RecFall
{
    const char* pszName;
    const char* pszZeile;
    const char* pszDienst;
    const char* pszFehler;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const RecFall& f, std::ostream* os) { *os << f.pszName; }

// The last byte of an L_Data frame is the inverted XOR of the bytes before it: for Connect, B0 11
// F1 11 05 60 80 give A4, inverted 5B. BadChecksum is the same frame ending in 5C.
const RecFall aFaelle[] = {
    {"Connect", "L_Busmon: B0 11 F1 11 05 60 80 5B :L_Data system from 1.1.241 to 1.1.5 hops: 06 T_Connect", "T_Connect", ""},
    {"Connected", "L_Busmon: B0 11 F1 11 05 61 43 00 99 :L_Data system from 1.1.241 to 1.1.5 hops: 06 T_Data_Connected serno:00 A_DeviceDescriptor_Read Type:00 ",
     "A_DeviceDescriptor_Read", ""},
    {"Ack", "L_Busmon: B0 11 05 11 F1 60 C2 19 :L_Data system from 1.1.5 to 1.1.241 hops: 06 T_ACK Serno:00 ", "T_ACK", ""},
    {"Broadcast", "L_Busmon: B0 11 F1 00 00 E1 01 00 4F :L_Data system from 1.1.241 to 0/0/0 hops: 06 T_Data_Broadcast A_IndividualAddress_Read",
     "A_IndividualAddress_Read", ""},
    {"BadChecksum", "L_Busmon: B0 11 F1 11 05 60 80 5C :L_Data system INVALID CHECKSUM from 1.1.241 to 1.1.5 hops: 06 T_Connect", "",
     "INVALID CHECKSUM"},
    {"UnknownApdu", "L_Busmon: B0 11 F1 11 05 61 43 C0 59 :L_Data system from 1.1.241 to 1.1.5 hops: 06 T_Data_Connected serno:00 Unknown APDU: 03 C0",
     "", "Unknown"},
    {"Incomplete", "L_Busmon: B0 11 F1 11 05 63 :L_Data (incomplete) system from 1.1.241 to 1.1.5 hops: 06 T_Connect", "", "(incomplete)"},
    {"NotLData", "L_Busmon: CC :ACK", "", "not an L_Data frame"},
};

class DemoKnxdMonitor : public ::testing::TestWithParam<RecFall>
{
};

TEST_P(DemoKnxdMonitor, ReadsTheServiceOrNamesTheFault)
{
    // The rows carry no line end, so it is added here. A faulty line must still give one entry,
    // and the size is asserted because v[0] is read next.
    const auto v = TDemoKnxd::MonitorLesen(std::string(GetParam().pszZeile) + "\n");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].sFehler, GetParam().pszFehler);
    if (v[0].sFehler.empty())
    {
        EXPECT_EQ(v[0].sDienst, GetParam().pszDienst);
    }
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Zeilen, DemoKnxdMonitor, ::testing::ValuesIn(aFaelle),
                         [](const ::testing::TestParamInfo<RecFall>& i) { return std::string(i.param.pszName); });

TEST(DemoKnxdSpur, CountsTheTelegramsTheLineCounted)
{
    // Resets, state requests and messages are no telegrams; a transmission that never went out
    // (line lost) is not counted; a repetition is.
    const auto v = TDemoKnxd::SpurLesen("12.000 reset\n12.001 state\n"
                                        "12.010 -> T_Connect\n"
                                        "12.030 -> A_Memory_Read 0x00104 n=1 (no acknowledgement)\n"
                                        "12.050 -> A_Memory_Read 0x00104 n=1\n"
                                        "12.060 <- T_ACK\n"
                                        "kav-ets2: TP-UART: frame refused: frame checksum 0x5B is wrong (0x5A expected)\n"
                                        "12.070 -> T_Disconnect (line lost)\n");
    // Four of the eight lines remain: the connect, the unacknowledged read (v[1]), its repetition
    // (v[2]) and the received T_ACK (v[3]).
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].sDienst, "T_Connect");
    EXPECT_DOUBLE_EQ(v[0].dSekunden, 12.010);
    EXPECT_EQ(v[2].sDienst, "A_Memory_Read");
    EXPECT_EQ(v[3].sDienst, "T_ACK");
}

} // namespace
