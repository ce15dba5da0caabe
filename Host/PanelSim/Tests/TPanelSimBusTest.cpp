// The simulated panel through the stand-in's bus interface, in this process: mailbox commands as
// bytes, page words and sums, telegram counts and bus time, faults, restarts, the ADM1 procedures
// and the programming of the physical address.
#include "PanelSimTestHilfen.h"
#include "TClock.h"
#include "TPanelDatei.h"
#include "TPanelSimBus.h"

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

using namespace PanelSim;
using namespace PanelSimTest;

namespace
{

// Sixteen bytes that Prozedur puts ahead of the records. Prozedur copies them, so one constant
// serves every procedure built here.
const Bytes abKopf = {0xE0, 0xAD, 0x08, 0xA7, 0x6F, 0xC7, 0xD3, 0x11, 0xB2, 0x61, 0x00, 0x10, 0x4B, 0x09, 0x1E, 0x6B};

// Pads with zeros to the fixed record length of 16 bytes. resize also cuts, so a longer list would
// lose its tail without notice; the direct write in Seite uses all 16 bytes, 5 of header and 11 of
// data.
Bytes Record(std::initializer_list<std::uint8_t> b)
{
    Bytes r(b);
    r.resize(16, 0);
    return r;
}

// The result is 16 bytes of header plus 16 per record: Seite passes four records and gets 80
// bytes. Each element must already be a full record from Record or Direkt, because nothing is
// padded here.
Bytes Prozedur(std::initializer_list<Bytes> records)
{
    Bytes p = abKopf;
    for (const Bytes& r : records)
        p.insert(p.end(), r.begin(), r.end());
    return p;
}

// The members are public because the checks in aFehlerFaelle are free lambdas that reach Cmd,
// Write, Read and spur through a reference to the fixture.
class PanelSimBus : public ::testing::Test
{
public:
    // Static, so that it can initialise the member bus and also supply a second panel with the
    // same state to a test that needs one. The 0x3D given here is what the tests read back at the
    // coupler's address 0x104.
    static RecPanelZustand Panel()
    {
        RecPanelZustand z = RecPanelZustand::Neu(0x3D);
        z.SetPhysAddr(0x1105);
        return z;
    }
    // The trace is attached before StartComm, so T_Connect is already in spur when a test body
    // begins; tests that compare the trace clear it first. A failed ASSERT here keeps the test
    // body from running.
    void SetUp() override
    {
        bus.SetSpur([this](const std::string& s) { spur.push_back(s); });
        ASSERT_EQ(bus.SetAddress(1, 0x1105), 0);
        ASSERT_EQ(bus.StartComm(), 0);
    }
    // Sends v to the mailbox at 0xFFB00 with a full mask. The end address is inclusive: two bytes
    // go to 0xFFB00..0xFFB01. v must not be empty, or the end would lie below the start. The
    // result code is returned unchecked, so that tests can also expect a refusal.
    std::int16_t Cmd(const Bytes& v)
    {
        return bus.WriteUserMemBlock(0xFFB00, 0xFFB00 + static_cast<std::uint32_t>(v.size()) - 1, v, Bytes(v.size(), 0xFF));
    }
    // Same convention as Cmd, at a free address. What the address means depends on the panel's
    // state: with a window open it is an offset from the window's page, otherwise an address in
    // the selected memory.
    std::int16_t Write(std::uint32_t a, const Bytes& v)
    {
        return bus.WriteUserMemBlock(a, a + static_cast<std::uint32_t>(v.size()) - 1, v, Bytes(v.size(), 0xFF));
    }
    // Reads n bytes, n at least 1, and checks the result code itself; a test that expects a
    // refusal passes the code as nErwartet. EXPECT is used because an ASSERT cannot stand in a
    // function that returns a value, so after a mismatch the caller still gets whatever is in d.
    Bytes Read(std::uint32_t a, std::uint32_t n, std::int16_t nErwartet = 0)
    {
        Bytes d;
        EXPECT_EQ(bus.ReadUserMemBlock(a, a + n - 1, d), nErwartet) << "read at " << std::hex << a;
        return d;
    }
    // Stopped application, device 0 flash selected.
    void Stoppen(std::uint8_t bDevice = 0, std::uint8_t bSpeicher = 3)
    {
        // 'A' has to come first, since the running application refuses 'I'. A failed ASSERT leaves
        // only this helper; a caller that must not go on wraps the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(Cmd({0xAA, 'A'}), 0);
        ASSERT_EQ(Cmd({0xAA, 'I', 0x00, bDevice}), 0);
        ASSERT_EQ(Cmd({0xAA, 'J', bSpeicher}), 0);
    }

    // Declared before bus, so it is constructed first and outlives it. Tests move time on with
    // Advance instead of waiting.
    TTestClock clock;
    TPanelSimBus bus{Panel(), 0x3D};
    std::vector<std::string> spur;
};

// One long sequence on one panel: each step relies on the application state, window and selection
// left by the step before, so the order of the blocks matters.
TEST_F(PanelSimBus, MailboxCommandsAnswerAsTheBootloaderDoes)
{
    std::uint16_t wMaske = 0;
    EXPECT_EQ(bus.GetRomMask(wMaske), 0);
    EXPECT_EQ(wMaske, 0x0012);
    Bytes d;
    EXPECT_EQ(bus.ReadMemBlock(0x104, 0x104, d), 0);
    EXPECT_EQ(d, Bytes{0x3D});

    // An answer is fetched in two steps: the command goes to the mailbox, then the reply is read
    // at 0xFFD00.
    ASSERT_EQ(Cmd({0xAA, 0x40}), 0);
    EXPECT_EQ(Hex(Read(0xFFD00, 6)), "01 05 00 01 FF FF") << "bootloader, hardware, firmware id, high byte first";
    EXPECT_EQ(Cmd({0xAA, 0x45, 0x00, 0x60, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00}), TPanelSimBus::nLibAbgelehnt)
        << "'E' while the application runs";
    Read(0x6000, 1, TPanelSimBus::nLibAbgelehnt);

    Stoppen();
    // After the letter come three address bytes, three length bytes, the mode and the fill byte:
    // 00 60 00 is 0x6000, 00 01 00 is 0x100, mode 01 fills the window with the last byte. Mode 00
    // keeps the old contents instead.
    ASSERT_EQ(Cmd({0xAA, 0x45, 0x00, 0x60, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00}), 0) << "window 0x6000, 0x100, filled 00";
    EXPECT_EQ(Write(0x000B, {1, 2, 3}), 0) << "an offset from the window's page";
    EXPECT_EQ(Write(0x0100, {9}), TPanelSimBus::nLibAbgelehnt) << "outside the window";
    EXPECT_EQ(Hex(Read(0xFFC00, 2)), "AA F9") << "0xFF - (1 + 2 + 3)";
    // The offset from 0xFFC00 is a page number, not a byte offset. Reading at 0xFFC01 therefore
    // gives a whole new word, AA and the sum of page 1, and not the F9 that followed AA before.
    EXPECT_EQ(Hex(Read(0xFFC01, 2)), "AA FF") << "page 1 lies outside the window";
    // Closes the window. From here on addresses are flash addresses again, which the read at
    // 0x600A below depends on.
    ASSERT_EQ(Cmd({0xAA, 0x46}), 0);
    ASSERT_EQ(Cmd({0xAA, 0x44, 0x00, 0x60, 0x00, 0x00, 0x01, 0x00}), 0);
    EXPECT_EQ(Hex(Read(0xFFD00, 2)), "FF F9") << "0xFFFF - 6";
    EXPECT_EQ(Hex(Read(0x600A, 5)), "00 01 02 03 00") << "without window the address is the flash address";

    // Project id of device 1 at its EEPROM 2-5, least significant byte first.
    ASSERT_EQ(Cmd({0xAA, 0x49, 0x00, 0x01}), 0);
    ASSERT_EQ(Cmd({0xAA, 0x4F, 0xA1, 0xB2, 0xC3, 0xD4}), 0);
    // Kept in a local so that both iterators below belong to the same vector.
    const RecPanelZustand z1 = bus.GetZustand();
    EXPECT_EQ(Hex(Bytes(z1.speicher[4].ab.begin() + 2, z1.speicher[4].ab.begin() + 6)), "D4 C3 B2 A1");
    ASSERT_EQ(Cmd({0xAA, 0x4E}), 0);
    EXPECT_EQ(Hex(Read(0xFFD00, 4)), "A1 B2 C3 D4");

    ASSERT_EQ(Cmd({0xAA, 0x4A, 0x01}), 0) << "mtRam is selected";
    Read(0x0100, 1, TPanelSimBus::nLibAbgelehnt);   // but not served
    EXPECT_EQ(Cmd({0xAA, 0x5A}), TPanelSimBus::nLibAbgelehnt) << "unknown letter";
    EXPECT_EQ(Cmd({0xAA, 0x41, 0x00}), TPanelSimBus::nLibAbgelehnt) << "wrong length";
    EXPECT_EQ(Cmd({0x55, 0x41}), TPanelSimBus::nLibAbgelehnt) << "no lead byte";

    // Refused calls count as well: one of the two 'E' was turned down, and so were two of the
    // eight reads. ReadMemBlock is not included in the eight.
    const RecPanelZaehler z = bus.GetZustand().zaehler;
    EXPECT_EQ(z.Aufrufe("D"), 1u);
    EXPECT_EQ(z.Aufrufe("E"), 2u);
    EXPECT_EQ(z.Aufrufe("ReadUserMemBlock"), 8u);
}

// A window outlives the request that opened it: a new connection, 'C', 'I' and 'J' leave it open and
// a plain write outside it refused; the application stop that starts every request abandons it.
TEST_F(PanelSimBus, WindowLeftOpenIsAbandonedAtTheApplicationStop)
{
    Stoppen();
    ASSERT_EQ(Cmd({0xAA, 'E', 0x00, 0x60, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}), 0);
    ASSERT_EQ(bus.StopComm(), 0);
    ASSERT_EQ(bus.StartComm(), 0);
    ASSERT_EQ(Cmd({0xAA, 'C', 0xFF}), 0);
    ASSERT_EQ(Cmd({0xAA, 'I', 0x00, 0x01}), 0);
    ASSERT_EQ(Cmd({0xAA, 'J', 0x02}), 0);
    // Neither the new connection nor the changed selection has closed the window.
    EXPECT_TRUE(bus.GetZustand().bFenster);
    EXPECT_EQ(Write(0x0002, {1, 2, 3, 4}), TPanelSimBus::nLibAbgelehnt) << "outside the window";
    ASSERT_EQ(Cmd({0xAA, 'A'}), 0);
    EXPECT_FALSE(bus.GetZustand().bFenster);
    // The same bytes at the same address were refused just before, and only 'A' lies between. The
    // selection made by 'I' and 'J' still holds, as it is not repeated here.
    EXPECT_EQ(Write(0x0002, {1, 2, 3, 4}), 0) << "device 1's EEPROM at its own address";
    EXPECT_EQ(Hex(Read(0x0002, 4)), "01 02 03 04");
}

TEST_F(PanelSimBus, SumOfALargeWindowAnswersTheEchoUntilItIsDone)
{
    Stoppen();
    // The command is 20 octets and its T_ACK 8, together 336 + 180 = 516 bit times, or 53.75 ms at
    // 9600 bit/s. The sum over 0x10000 bytes is not finished by then, so the first read finds the
    // command's own first bytes.
    ASSERT_EQ(Cmd({0xAA, 0x44, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00}), 0);
    EXPECT_EQ(Hex(Read(0xFFD00, 2)), "AA 44") << "64 KiB take 65.5 ms, the read comes after 53.75 ms";
    // The first read's telegrams took enough bus time for the sum to finish. 0x10000 * 0xFF is
    // 0xFF0000, whose low 16 bits are 0, which leaves 0xFFFF.
    EXPECT_EQ(Hex(Read(0xFFD00, 2)), "FF FF") << "0xFFFF - 0x10000 * 0xFF";
}

TEST_F(PanelSimBus, TelegramCountsAndBusTimeOfAReadAndAWrite)
{
    // Counters run from the construction of bus, so here they hold nothing but the StartComm of
    // SetUp. Later steps compare differences against a fresh z0.
    RecPanelZaehler z0 = bus.GetZustand().zaehler;
    EXPECT_EQ(z0.nTelegramme, 1u) << "StartComm sends T_Connect";
    EXPECT_EQ(z0.nBitzeiten, 180u) << "8 octets: 13 * 8 + 76";
    Stoppen();
    spur.clear();
    z0 = bus.GetZustand().zaehler;

    Read(0x6000, 11);
    RecPanelZaehler z = bus.GetZustand().zaehler;
    EXPECT_EQ(z.nTelegramme - z0.nTelegramme, 4u);
    // A user memory telegram has 12 octets plus its data, a control telegram 8: request 12, T_ACK
    // 8, response 12 + 11 = 23, T_ACK 8.
    EXPECT_EQ(z.nOktette - z0.nOktette, 12u + 8 + 23 + 8);
    // Each telegram costs 13 bit times per octet plus 76: 13 * 12 + 76 = 232 and 13 * 23 + 76 =
    // 375.
    EXPECT_EQ(z.nBitzeiten - z0.nBitzeiten, 232u + 180 + 375 + 180);
    EXPECT_EQ(spur, (std::vector<std::string>{"-> A_UserMemory_Read 0x06000 n=11", "<- T_ACK",
                                              "<- A_UserMemory_Response 0x06000: FF FF FF FF FF FF FF FF FF FF FF",
                                              "-> T_ACK"}));

    z0 = z;
    ASSERT_EQ(Cmd({0xAA, 0x44, 0x00, 0x60, 0x00, 0x00, 0x01, 0x00}), 0);
    z = bus.GetZustand().zaehler;
    EXPECT_EQ(z.nTelegramme - z0.nTelegramme, 2u) << "request and T_ACK";
    EXPECT_EQ(z.nOktette - z0.nOktette, 20u + 8);
    EXPECT_EQ(z.nBitzeiten - z0.nBitzeiten, 336u + 180);
    EXPECT_EQ(z.nWiederholungen, 0u);

    z0 = z;
    // One telegram carries at most 11 data bytes, so 25 bytes need three reads of four telegrams
    // each.
    Read(0x6000, 25);
    z = bus.GetZustand().zaehler;
    EXPECT_EQ(z.nTelegramme - z0.nTelegramme, 12u) << "pieces of 11, 11 and 3 bytes";
    // 625/6 is 1000000/9600 shortened, the microseconds of one bit. Multiplying before dividing
    // keeps the fraction: 516 bit times give 53750.
    EXPECT_EQ(z.BuszeitUs(), z.nBitzeiten * 625 / 6) << "9600 bit/s";
}

// One row: a fault armed after the set-up, what is done then and what it must give.
struct RecFehlerFall
{
    // Also becomes the test's name through the generator below, so it must be unique and hold only
    // letters, digits and underscores.
    const char* pszName;
    TEnumFehlerArt::TEnum eArt;
    // What the fault waits for: "telegram" for a single telegram, a command letter for a mailbox
    // call of that kind, or "Seite" for a page procedure.
    const char* pszAusloeser;
    // False spends the fault on its first hit, true keeps it armed for every later one.
    bool bImmer;
    // Gets the fixture for its helpers and the trace, and the bus for calls the helpers do not
    // cover.
    std::function<void(PanelSimBus&, TPanelSimBus&)> fnPruefen;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the row as raw bytes.
void PrintTo(const RecFehlerFall& f, std::ostream* os)
{
    *os << f.pszName;
}

// Runs the SetUp of PanelSimBus for each row, so every fault meets a fresh, connected panel.
class PanelSimFehler : public PanelSimBus, public ::testing::WithParamInterface<RecFehlerFall>
{
};

TEST_P(PanelSimFehler, HitsWhereItIsArmed)
{
    // The fault is armed only after this, otherwise the telegrams of Stoppen would set it off. If
    // stopping fails, the macro ends the test before the row's check runs.
    ASSERT_NO_FATAL_FAILURE(Stoppen());
    const RecFehlerFall& f = GetParam();
    bus.FehlerSetzen(f.eArt, f.pszAusloeser, 1, f.bImmer);
    f.fnPruefen(*this, bus);
}

// The count is never reset, but connecting and stopping need no repetition, so the rows can
// compare it with absolute numbers.
std::uint64_t Wiederholungen(TPanelSimBus& bus)
{
    return bus.GetZustand().zaehler.nWiederholungen;
}

// A page procedure: write 1..11 at the window's offset 0 and verify the page word AA bSumme.
std::int16_t Seite(TPanelSimBus& bus, std::uint8_t bSumme)
{
    // In the 0x3A record the first address pair is the start and the second the inclusive end,
    // 0x0000..0x000A for 11 bytes, followed by the data. The caller must have opened the window,
    // since these addresses are offsets into it.
    const Bytes p = Prozedur({Record({0x0E}), Record({0x3A, 0x00, 0x00, 0x00, 0x0A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
                              Record({0x39, 0xFC, 0x00, 0xFC, 0x01, 0xFF}), Record({0xFF})});
    // The block supplies the two bytes the 0x39 record checks, AA and bSumme. The result is one of
    // the nTreiber codes, while mailbox commands report nLib codes.
    return bus.ExecuteProcedure(0, 0x1105, false, p, {{3, 0, 0, 0xFFC00, 0xFFC01, {0xAA, bSumme}, {0xFF, 0xFF}}});
}

// Each row starts with the application stopped and device 0's flash selected. The ASSERTs inside
// the lambdas leave only the lambda, which is the last thing the test does anyway.
const RecFehlerFall aFehlerFaelle[] = {
    {"TimeoutOnceIsRepeated", TEnumFehlerArt::Timeout, "telegram", false,
     [](PanelSimBus& t, TPanelSimBus& b) {
         EXPECT_EQ(t.Cmd({0xAA, 'A'}), 0);
         EXPECT_EQ(Wiederholungen(b), 1u);
     }},
    {"TimeoutAlwaysGivesUpAfterThreeRepetitions", TEnumFehlerArt::Timeout, "telegram", true,
     [](PanelSimBus& t, TPanelSimBus& b) {
         // Four sends in all: the first one and three repetitions, none of them acknowledged.
         EXPECT_EQ(t.Cmd({0xAA, 'A'}), TPanelSimBus::nLibUnquittiert);
         EXPECT_EQ(Wiederholungen(b), 3u);
     }},
    {"BusyAlways", TEnumFehlerArt::Busy, "A", true,
     [](PanelSimBus& t, TPanelSimBus&) { EXPECT_EQ(t.Cmd({0xAA, 'A'}), TPanelSimBus::nLibBesetzt); }},
    {"CorruptAlways", TEnumFehlerArt::Corrupt, "telegram", true,
     [](PanelSimBus& t, TPanelSimBus&) { EXPECT_EQ(t.Cmd({0xAA, 'A'}), TPanelSimBus::nLibUnquittiert); }},
    {"CorruptAtTheCallOfAKindHitsItsRepetitionsToo", TEnumFehlerArt::Corrupt, "E", false,
     [](PanelSimBus& t, TPanelSimBus& b) {
         // A letter as trigger covers the whole call. With "telegram" a fault that strikes once
         // spoils one send and the repetition gets through; here all four sends are spoilt.
         EXPECT_EQ(t.Cmd({0xAA, 'E', 0x00, 0x60, 0x00, 0x00, 0x01, 0x00, 0x01, 0xFF}), TPanelSimBus::nLibUnquittiert);
         EXPECT_EQ(Wiederholungen(b), 3u);
         EXPECT_EQ(t.Cmd({0xAA, 'E', 0x00, 0x60, 0x00, 0x00, 0x01, 0x00, 0x01, 0xFF}), 0) << "once: the next 'E' passes";
     }},
    {"LinklostOnceThenTheNextCallConnectsAgain", TEnumFehlerArt::Linklost, "telegram", false,
     [](PanelSimBus& t, TPanelSimBus&) {
         EXPECT_EQ(t.Cmd({0xAA, 'A'}), TPanelSimBus::nLibLeitungWeg);
         EXPECT_EQ(t.Cmd({0xAA, 'A'}), 0);
         EXPECT_EQ(t.spur.back(), "<- T_ACK");
         // The last three entries are T_Connect, the repeated command and its T_ACK, so the
         // connection was made anew by the call itself, without StartComm.
         EXPECT_EQ(t.spur[t.spur.size() - 3], "-> T_Connect");
     }},
    {"ResetAfterTheWindowIsOpened", TEnumFehlerArt::Reset, "E", false,
     [](PanelSimBus& t, TPanelSimBus& b) {
         // The command is still acknowledged; the restart comes after it and shows only at the
         // next write.
         EXPECT_EQ(t.Cmd({0xAA, 'E', 0x00, 0x60, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00}), 0);
         EXPECT_EQ(t.Write(0x0000, {1}), TPanelSimBus::nLibUnquittiert) << "the panel answers T_Disconnect";
         const RecPanelZustand z = b.GetZustand();
         EXPECT_TRUE(z.bAnwendung);
         EXPECT_FALSE(z.bFenster);
         // The restart has also dropped the selection of device 0 made by Stoppen.
         EXPECT_EQ(z.wGeraet, 0xFFFF);
         EXPECT_EQ(t.Write(0x0000, {1}), TPanelSimBus::nLibAbgelehnt) << "connected again; the application runs";
     }},
    {"BadsumAtTheSumCommand", TEnumFehlerArt::Badsum, "D", false,
     [](PanelSimBus& t, TPanelSimBus&) {
         // Sixteen bytes of 0xFF add up to 0x0FF0, so the true answer is 0xF00F. The fault adds 1,
         // and the second 'D' shows that it is spent.
         ASSERT_EQ(t.Cmd({0xAA, 'D', 0x00, 0x60, 0x00, 0x00, 0x00, 0x10}), 0);
         EXPECT_EQ(Hex(t.Read(0xFFD00, 2)), "F0 10") << "0xFFFF - 16 * 0xFF + 1";
         ASSERT_EQ(t.Cmd({0xAA, 'D', 0x00, 0x60, 0x00, 0x00, 0x00, 0x10}), 0);
         EXPECT_EQ(Hex(t.Read(0xFFD00, 2)), "F0 0F");
     }},
    {"BadsumAtThePageWord", TEnumFehlerArt::Badsum, "Seite", false,
     [](PanelSimBus& t, TPanelSimBus& b) {
         ASSERT_EQ(t.Cmd({0xAA, 'E', 0x00, 0x60, 0x00, 0x00, 0x00, 0x20, 0x00, 0xFF}), 0);
         // 0xD2 is the correct word, so the mismatch comes from the fault alone and the same call
         // passes the second time.
         EXPECT_EQ(Seite(b, 0xD2), TPanelSimBus::nTreiberVergleich);
         EXPECT_EQ(Seite(b, 0xD2), 0);
     }},
    {"TimeoutInAPageProcedure", TEnumFehlerArt::Timeout, "Seite", false,
     [](PanelSimBus& t, TPanelSimBus& b) {
         ASSERT_EQ(t.Cmd({0xAA, 'E', 0x00, 0x60, 0x00, 0x00, 0x00, 0x20, 0x00, 0xFF}), 0);
         EXPECT_EQ(Seite(b, 0xD2), TPanelSimBus::nTreiberKeineVerbindung) << "its T_Connect is not acknowledged";
     }},
    {"ResetInAPageProcedureRestartsOnce", TEnumFehlerArt::Reset, "Seite", true,
     [](PanelSimBus& t, TPanelSimBus& b) {
         ASSERT_EQ(t.Cmd({0xAA, 'E', 0x00, 0x60, 0x00, 0x00, 0x00, 0x20, 0x00, 0xFF}), 0);
         // Taken after the window is opened, so that the difference holds the telegrams of the
         // procedure only.
         const std::uint64_t n0 = b.GetZustand().zaehler.nTelegramme;
         EXPECT_EQ(Seite(b, 0xD2), TPanelSimBus::nTreiberSchreibfehler) << "the restarted application refuses the write";
         EXPECT_TRUE(b.GetZustand().bAnwendung);
         // The fault stays armed, yet the count shows one pass through the procedure's start and
         // one write: it stops at the refusal instead of trying again.
         EXPECT_EQ(b.GetZustand().zaehler.nTelegramme - n0, 4u) << "T_Disconnect, T_Connect, the write and its T_ACK";
     }},
    {"LinklostInAPageProcedure", TEnumFehlerArt::Linklost, "Seite", false,
     [](PanelSimBus& t, TPanelSimBus& b) {
         ASSERT_EQ(t.Cmd({0xAA, 'E', 0x00, 0x60, 0x00, 0x00, 0x00, 0x20, 0x00, 0xFF}), 0);
         EXPECT_EQ(Seite(b, 0xD2), TPanelSimBus::nTreiberLeitungWeg);
     }},
};

// The generator gives the tests the rows' names in place of running numbers.
INSTANTIATE_TEST_SUITE_P(Fehler, PanelSimFehler, ::testing::ValuesIn(aFehlerFaelle),
                         [](const ::testing::TestParamInfo<RecFehlerFall>& i) { return std::string(i.param.pszName); });

TEST_F(PanelSimBus, PageProcedureWritesTheClusterAndVerifiesItsWord)
{
    Stoppen();
    ASSERT_EQ(Cmd({0xAA, 'E', 0x00, 0x60, 0x00, 0x00, 0x00, 0x20, 0x00, 0xFF}), 0) << "window 0x6000..0x601F, copy";
    // 0xFF - (1 + ... + 11 + 21 * 0xFF) modulo 256 = 0xD2
    EXPECT_EQ(Seite(bus, 0xD3), TPanelSimBus::nTreiberVergleich);
    // The first call failed only in the comparison. Its bytes were written, and writing them again
    // gives the same word.
    EXPECT_EQ(Seite(bus, 0xD2), 0);
    const RecPanelZustand z = bus.GetZustand();
    // No 'F' has been sent, so the bytes reach the flash state while the window is still open. The
    // FF at 0x600B is old content that the copy mode kept.
    EXPECT_EQ(Hex(Bytes(z.speicher[1].ab.begin() + 0x6000, z.speicher[1].ab.begin() + 0x600C)),
              "01 02 03 04 05 06 07 08 09 0A 0B FF");
    // The call that ended in a mismatch is counted too.
    EXPECT_EQ(z.zaehler.Aufrufe("Seite"), 2u);
}

// A cluster as the target system sends it: window, one page of three runs and its word, window
// closed after a new StartComm, sum asked. The page procedure's telegrams are the golden trace.
TEST_F(PanelSimBus, ClusterOfThreeRunsWithItsTelegrams)
{
    ASSERT_EQ(Cmd({0xAA, 'C', 0xFF}), 0);
    Stoppen(1, 3);
    ASSERT_EQ(Cmd({0xAA, 'E', 0x01, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}), 0) << "0x10200, 0x100, copy";
    // 25 different bytes, 0x10 to 0x28, so that a run written to the wrong place or in the wrong
    // order shows.
    Bytes run(25);
    for (std::size_t i = 0; i < run.size(); ++i)
        run[i] = static_cast<std::uint8_t>(0x10 + i);
    // Builds a direct write of n bytes of run, starting at nVon, to window offset wZiel. n may be
    // at most 11, since 5 + 11 fills the record. The zeros after a shorter run are not sent,
    // because the end address limits it: 0x016 with n = 3 ends at 0x018.
    auto Direkt = [&](std::uint16_t wZiel, std::size_t nVon, std::size_t n) {
        Bytes r = {0x3A, static_cast<std::uint8_t>(wZiel >> 8), static_cast<std::uint8_t>(wZiel),
                   static_cast<std::uint8_t>((wZiel + n - 1) >> 8), static_cast<std::uint8_t>(wZiel + n - 1)};
        r.insert(r.end(), run.begin() + static_cast<std::ptrdiff_t>(nVon), run.begin() + static_cast<std::ptrdiff_t>(nVon + n));
        r.resize(16, 0);
        return r;
    };
    // The other 231 bytes of the page are still erased: 231 * 0xFF + 700 = 59605, or 0xE8D5.
    std::uint32_t nSumme = 0xFF * (0x100 - 25);
    for (std::uint8_t b : run)
        nSumme += b;
    // The subtraction wraps in 32 bits and the cast keeps the low byte: 0xFF - 0xD5 = 0x2A.
    const std::uint8_t bWort = static_cast<std::uint8_t>(0xFF - nSumme);
    const Bytes p = Prozedur({Record({0x0E}), Direkt(0x000, 0, 11), Direkt(0x00B, 11, 11), Direkt(0x016, 22, 3),
                              Record({0x39, 0xFC, 0x00, 0xFC, 0x01, 0xFF}), Record({0xFF})});
    spur.clear();
    const RecPanelZaehler z0 = bus.GetZustand().zaehler;
    ASSERT_EQ(bus.ExecuteProcedure(0, 0x1105, false, p, {{3, 0, 0, 0xFFC00, 0xFFC01, {0xAA, bWort}, {0xFF, 0xFF}}}), 0);
    const RecPanelZaehler z = bus.GetZustand().zaehler;
    EXPECT_EQ(spur, (std::vector<std::string>{
                        "-> T_Disconnect", "-> T_Connect",
                        "-> A_UserMemory_Write 0x00000: 10 11 12 13 14 15 16 17 18 19 1A", "<- T_ACK",
                        "-> A_UserMemory_Write 0x0000B: 1B 1C 1D 1E 1F 20 21 22 23 24 25", "<- T_ACK",
                        "-> A_UserMemory_Write 0x00016: 26 27 28", "<- T_ACK",
                        "-> A_UserMemory_Write 0xFFC00: AA " + Hex({bWort}), "<- T_ACK",
                        "-> A_UserMemory_Read 0xFFC00 n=2", "<- T_ACK", "<- A_UserMemory_Response 0xFFC00: AA " + Hex({bWort}),
                        "-> T_ACK", "-> T_Disconnect"}));
    EXPECT_EQ(z.nTelegramme - z0.nTelegramme, 15u);
    // Five telegrams to open and close the connection and fetch the word carry no data beyond
    // their base length; the rest adds the 25 bytes of the run and the word twice, once written
    // and once read.
    EXPECT_EQ(z.nOktette - z0.nOktette, 173u);
    EXPECT_EQ(z.nBitzeiten - z0.nBitzeiten, 13u * 173 + 76 * 15);

    // The procedure ended with T_Disconnect. The window is still open on the panel, so the 'F' on
    // the new connection closes it.
    ASSERT_EQ(bus.StartComm(), 0);
    ASSERT_EQ(Cmd({0xAA, 'F'}), 0);
    ASSERT_EQ(Cmd({0xAA, 'D', 0x01, 0x02, 0x00, 0x00, 0x01, 0x00}), 0);
    // The window is exactly one page, so both sums cover the same bytes: 0xFFFF - 0xE8D5 = 0x172A,
    // whose low byte is the 0x2A of the page word.
    const std::uint16_t wSumme = static_cast<std::uint16_t>(0xFFFF - nSumme);
    EXPECT_EQ(Read(0xFFD00, 2), (Bytes{static_cast<std::uint8_t>(wSumme >> 8), static_cast<std::uint8_t>(wSumme)}));
    const RecPanelZustand zEnde = bus.GetZustand();
    // Points into zEnde, which therefore has to stay alive until the comparison below is done.
    const RecSpeicher* pFlash = zEnde.Speicher(1, 3);
    ASSERT_NE(pFlash, nullptr);
    // Offset 0x200 in the memory is address 0x10200, since device 1's flash begins at 0x10000.
    EXPECT_EQ(Bytes(pFlash->ab.begin() + 0x200, pFlash->ab.begin() + 0x219), run) << "device 1 flash 0x10200";
}

TEST_F(PanelSimBus, CouplerProcedureAndMaskedCouplerWrites)
{
    // One byte of data and mask for each address from 0x100 to 0x1FF, so index 0x0D stands for
    // 0x10D. Data is 0xFF where the mask is 0, so a write that ignored the mask would show.
    Bytes data(0x100, 0xFF), mask(0x100, 0x00);
    data[0x0D] = 0x00;
    mask[0x0D] = 0xFF;
    data[0x16] = 0x01;
    mask[0x16] = 0xFF;
    data[0x20] = 0x55;
    mask[0x20] = 0xFF;
    // The 0x09 records take their bytes from the block by address range, the 0x0A record carries
    // its own value. The third 0x09 covers the full range and writes 0x10D again, so 0x0A must
    // come after it for 0xFF to remain.
    const Bytes p = Prozedur({Record({0x0E}), Record({0x09, 0x01, 0x0D, 0x01, 0x0D}), Record({0x09, 0x01, 0x16, 0x01, 0x16}),
                              Record({0x09, 0x01, 0x00, 0x01, 0xFF}), Record({0x0A, 0x01, 0x0D, 0x01, 0x0D, 0xFF}),
                              Record({0xFF})});
    EXPECT_EQ(bus.ExecuteProcedure(0, 0x1105, false, p, {{2, 0, 0, 0x100, 0x1FF, data, mask}}), 0);
    RecPanelZustand z = bus.GetZustand();
    EXPECT_EQ(z.Koppler().At(0x10D), 0xFF) << "0x00 first, 0xFF by the direct write at the end";
    EXPECT_EQ(z.Koppler().At(0x116), 0x01);
    EXPECT_EQ(z.Koppler().At(0x120), 0x55);
    EXPECT_EQ(z.Koppler().At(0x104), 0x3D) << "unmasked bytes stay";
    EXPECT_EQ(z.zaehler.Aufrufe("Koppler"), 1u);

    // (old & ~mask) | (data & mask): old 0x00 at 0x10A.
    const std::uint8_t bDaten = 0xF5, bMaske = 0x0F;
    // (0x00 & 0xF0) | (0xF5 & 0x0F) = 0x05: the upper half of the data is dropped and the old
    // upper half stays.
    EXPECT_EQ(bus.WriteMemBlock(0x10A, 0x10A, {bDaten}, {bMaske}), 0);
    Bytes d;
    EXPECT_EQ(bus.ReadMemBlock(0x10A, 0x10A, d), 0);
    EXPECT_EQ(d, Bytes{0x05});
    EXPECT_EQ(bus.ReadMemBlock(0x0FF, 0x100, d), TPanelSimBus::nLibAbgelehnt) << "below the coupler's memory";
}

// A masked write whose run holds a partly set byte and further set bytes: each byte is
// (old & ~mask) | (data & mask), the old bytes A5 at 0x130.., and the scan reaches the run's end.
struct RecMaskenFall
{
    const char* pszName;
    Bytes data;
    // Works per bit and must be as long as data; a 0x00 byte leaves its address untouched.
    Bytes mask;
    Bytes erwartet;
};

void PrintTo(const RecMaskenFall& f, std::ostream* os)
{
    *os << f.pszName << ": data " << Hex(f.data) << ", mask " << Hex(f.mask);
}

class PanelSimMaske : public PanelSimBus, public ::testing::WithParamInterface<RecMaskenFall>
{
};

TEST_P(PanelSimMaske, MergesEveryByteOfTheRun)
{
    const RecMaskenFall& f = GetParam();
    const std::uint32_t dwAb = 0x130, dwBis = dwAb + static_cast<std::uint32_t>(f.data.size()) - 1;
    // Gives the run a known content with bits set in both halves, so that kept bits can be told
    // from written zeros.
    ASSERT_EQ(bus.WriteMemBlock(dwAb, dwBis, Bytes(f.data.size(), 0xA5), Bytes(f.data.size(), 0xFF)), 0);
    ASSERT_EQ(bus.WriteMemBlock(dwAb, dwBis, f.data, f.mask), 0);
    Bytes d;
    ASSERT_EQ(bus.ReadMemBlock(dwAb, dwBis, d), 0);
    EXPECT_EQ(Hex(d), Hex(f.erwartet));
}

// First row: (0xA5 & 0xF0) | (0x12 & 0x0F) = 0xA2, then 0x34 in full. In the last row the gap byte
// stays A5 and the byte after it must still be merged, to A6.
const RecMaskenFall aMaskenFaelle[] = {
    {"PartlyThenFull", {0x12, 0x34}, {0x0F, 0xFF}, {0xA2, 0x34}},
    {"PartlyThenPartly", {0x12, 0x34}, {0x0F, 0x0F}, {0xA2, 0xA4}},
    {"FullPartlyFull", {0x12, 0x34, 0x56}, {0xFF, 0x0F, 0xFF}, {0x12, 0xA4, 0x56}},
    {"PartlyGapPartly", {0x12, 0x34, 0x56}, {0xF0, 0x00, 0x0F}, {0x15, 0xA5, 0xA6}},
};

INSTANTIATE_TEST_SUITE_P(Maske, PanelSimMaske, ::testing::ValuesIn(aMaskenFaelle),
                         [](const ::testing::TestParamInfo<RecMaskenFall>& i) { return std::string(i.param.pszName); });

TEST_F(PanelSimBus, RestartsTakeTheFirmwareIdAgain)
{
    // Firmware id 0x0203 at 0x018C with the sum of 0x0190-0x5FFF (all 0xFF: 0xEE6F) at 0x018E.
    bus.Aendern([](RecPanelZustand& z) {
        // Goes straight into device 0's flash without bus traffic. The range holds 0x5E70 bytes of
        // 0xFF, whose sum modulo 0x10000 is 0x1190, and 0xFFFF - 0x1190 = 0xEE6F.
        std::uint8_t* f = z.speicher[1].ab.data();
        f[0x18C] = 0x02;
        f[0x18D] = 0x03;
        f[0x18E] = 0xEE;
        f[0x18F] = 0x6F;
    });
    ASSERT_EQ(Cmd({0xAA, 0x40}), 0);
    EXPECT_EQ(Hex(Read(0xFFD00, 6)), "01 05 00 01 FF FF") << "taken at the last restart";
    Stoppen();
    ASSERT_EQ(Cmd({0xAA, 'M'}), 0);
    ASSERT_EQ(Cmd({0xAA, 0x40}), 0);
    EXPECT_EQ(Hex(Read(0xFFD00, 6)), "01 05 00 01 02 03");
    // 'D' needs a stopped application, so its refusal proves the restart.
    EXPECT_EQ(Cmd({0xAA, 'D', 0x00, 0x60, 0x00, 0x00, 0x00, 0x10}), TPanelSimBus::nLibAbgelehnt) << "'M' starts the application";

    // Watchdog: a stopped application restarts after t s without a command.
    Stoppen();
    ASSERT_EQ(Cmd({0xAA, 'C', 0x05}), 0);
    clock.Advance(4000);
    EXPECT_EQ(Cmd({0xAA, 'I', 0x00, 0x00}), 0) << "4 s: still stopped; the command retriggers";
    // Nine seconds since 'C', but five since the last command: the limit is measured from the 'I'
    // above.
    clock.Advance(5000);
    EXPECT_EQ(Cmd({0xAA, 'I', 0x00, 0x00}), TPanelSimBus::nLibAbgelehnt) << "5 s: restarted";
    EXPECT_TRUE(bus.GetZustand().bAnwendung);

    // Coupler restart: connection dropped, application restarted; the next call connects again.
    Stoppen();
    EXPECT_EQ(bus.ResetBcu(0x1105), 0);
    RecPanelZustand z = bus.GetZustand();
    EXPECT_TRUE(z.bAnwendung);
    EXPECT_FALSE(z.bVerbunden);
    // Cleared so that the first entry belongs to the next call, which must connect by itself.
    spur.clear();
    ASSERT_EQ(Cmd({0xAA, 0x40}), 0);
    EXPECT_EQ(spur.front(), "-> T_Connect");
}

TEST_F(PanelSimBus, PhysicalAddressIsProgrammedInProgrammingMode)
{
    const std::array<std::uint8_t, 12> prog{};
    EXPECT_EQ(bus.DbDoDownload2(0, 1, 0x1207, 0x1105, prog, 1), 0);
    EXPECT_EQ(bus.GetZustand().PhysAddr(), 0x1207);

    // The panel carries 0x3D while this bus expects 0x2C. The mismatch is reported only after the
    // address has been written.
    TPanelSimBus anderesModul(Panel(), 0x2C);
    EXPECT_EQ(anderesModul.DbDoDownload2(0, 1, 0x1207, 0x1105, prog, 1), TPanelSimBus::nTreiberHersteller);
    EXPECT_EQ(anderesModul.GetZustand().PhysAddr(), 0x1207) << "the address is written all the same";

    // A new panel starts in programming mode, which is why the first download needed no
    // preparation.
    bus.Aendern([](RecPanelZustand& z) { z.bProgMode = false; });
    EXPECT_EQ(bus.DbDoDownload2(0, 1, 0x1300, 0x1207, prog, 1), TPanelSimBus::nTreiberKeinProgMode);
    EXPECT_EQ(bus.GetZustand().PhysAddr(), 0x1207);

    // The panel answers at its address and at 0, nowhere else.
    EXPECT_EQ(bus.SetAddress(1, 0x1105), 0);
    // SetAddress accepts an address where no panel answers; the failure appears first at
    // StartComm.
    EXPECT_EQ(bus.StartComm(), TPanelSimBus::nLibUnquittiert);
    EXPECT_EQ(bus.SetAddress(1, 0x0000), 0);
    EXPECT_EQ(bus.StartComm(), 0);
}

// A window in the firmware area (device 0 flash up to 0x5FFF) is counted apart: its telegrams from
// the one that opens it ('E' and its T_ACK, a 3-byte write and its T_ACK) to the one that closes it;
// the same window at 0x6000 adds nothing there.
TEST_F(PanelSimBus, FirmwareWindowsAreCountedApart)
{
    Stoppen();
    // Opens a window at page bSeite, writes, closes it, and returns the growth of the firmware
    // counters in the ordinary fields of a RecPanelZaehler. All six telegrams count in the general
    // total, whichever page is used.
    auto Fenster = [&](std::uint8_t bSeite) {
        const RecPanelZaehler a = bus.GetZustand().zaehler;
        EXPECT_EQ(Cmd({0xAA, 'E', 0x00, bSeite, 0x00, 0x00, 0x00, 0x20, 0x01, 0x00}), 0);
        EXPECT_EQ(Write(0x0000, {1, 2, 3}), 0);
        EXPECT_EQ(Cmd({0xAA, 'F'}), 0);
        const RecPanelZaehler b = bus.GetZustand().zaehler;
        EXPECT_EQ(b.nTelegramme - a.nTelegramme, 6u);
        RecPanelZaehler f;
        f.nTelegramme = b.nFirmwareTelegramme - a.nFirmwareTelegramme;
        f.nOktette = b.nFirmwareOktette - a.nFirmwareOktette;
        f.nBitzeiten = b.nFirmwareBitzeiten - a.nFirmwareBitzeiten;
        return f;
    };
    const RecPanelZaehler f = Fenster(0x01);
    EXPECT_EQ(f.nTelegramme, 4u);
    EXPECT_EQ(f.nOktette, (12u + 10) + 8 + (12 + 3) + 8);
    // 22 + 8 + 15 + 8 = 53 octets in four telegrams, so 689 + 304 = 993 bit times. 'F' and its
    // T_ACK are left out.
    EXPECT_EQ(f.nBitzeiten, 13u * 53 + 4 * 76);
    EXPECT_EQ(bus.GetZustand().speicher[1].At(0x0100), 1);
    const RecPanelZaehler g = Fenster(0x60);
    EXPECT_EQ(g.nTelegramme, 0u);
    EXPECT_EQ(g.nBitzeiten, 0u);
}

// Two stand-ins on one panel file: while the first holds the connection, the second's T_Connect
// and requests meet T_Disconnect and change nothing (its download fails as a panel that cannot be
// reached); after the first's T_Disconnect, its process's end or 6 s of its silence the second is
// taken.
TEST(PanelSimZweiPartner, ThePanelConnectedToOneStandInAnswersAnotherWithDisconnect)
{
    TTestClock clock;
    TTestOrdner ordner;
    const std::string sDatei = ordner.File("p.txt");
    TPanelSimBus::NeuesPanel(TNativePath(sDatei), 0x3D, 0x1105);
    // Both work on the same file, so the panel's state, including who holds the connection, is
    // shared between them.
    TPanelSimBus erster(TNativePath(sDatei), 0x3D), zweiter(TNativePath(sDatei), 0x3D);
    std::vector<std::string> spur;
    zweiter.SetSpur([&](const std::string& s) { spur.push_back(s); });
    // Takes the bus as a parameter, because this test has two of them and does not use the
    // fixture.
    auto Stoppen = [](TPanelSimBus& b) { return b.WriteUserMemBlock(0xFFB00, 0xFFB01, {0xAA, 'A'}, {0xFF, 0xFF}); };
    ASSERT_EQ(erster.SetAddress(1, 0x1105), 0);
    ASSERT_EQ(zweiter.SetAddress(1, 0x1105), 0);
    ASSERT_EQ(erster.StartComm(), 0);

    // A T_Connect is not acknowledged in the transport layer: the panel's T_Disconnect meets the
    // second's next request.
    EXPECT_EQ(zweiter.StartComm(), 0);
    EXPECT_EQ(spur, (std::vector<std::string>{"-> T_Connect", "<- T_Disconnect"}));
    EXPECT_EQ(Stoppen(zweiter), TPanelSimBus::nLibUnquittiert);
    EXPECT_TRUE(zweiter.GetZustand().bAnwendung) << "the second's command was not taken";
    EXPECT_EQ(zweiter.StopComm(), 0);
    EXPECT_TRUE(erster.GetZustand().bVerbunden) << "the second's T_Disconnect does not end the first's connection";
    EXPECT_EQ(Stoppen(erster), 0);
    EXPECT_FALSE(erster.GetZustand().bAnwendung);

    // The first's T_Disconnect frees the panel.
    EXPECT_EQ(erster.StopComm(), 0);
    EXPECT_EQ(zweiter.StartComm(), 0);
    // Returns 0 although the second holds the panel, as with the first attempt above; only the
    // request that follows shows it.
    EXPECT_EQ(erster.StartComm(), 0);
    EXPECT_EQ(Stoppen(erster), TPanelSimBus::nLibUnquittiert);
    // 6 s of the second's silence: the first is taken.
    clock.Advance(6000);
    EXPECT_EQ(erster.StartComm(), 0);
    EXPECT_EQ(Stoppen(erster), 0);

    // A partner whose process is gone has lost the connection at once.
    PanelSimTest::Schreiben(sDatei, [&] {
        // Replaces the entry from its name up to the line end, which must exist or replace throws.
        // The recorded pid is above what Linux assigns and the time is the current tick, so only
        // the missing process can free the panel, not 6 s of silence.
        std::string s = Lesen(sDatei);
        const std::size_t n = s.find("Verbunden=");
        return s.replace(n, s.find("\r\n", n) - n, "Verbunden=1 999999999.1 " + std::to_string(GetTickCount64()));
    }());
    EXPECT_EQ(zweiter.StartComm(), 0);
    EXPECT_NE(Lesen(sDatei).find("Verbunden=1 " + std::to_string(::getpid()) + "."), std::string::npos);

    // Mended: a partner whose pid a new process got (here this very process, started at another
    // time than recorded) held the panel for 6 s. The recorded start time tells them apart.
    EXPECT_EQ(zweiter.StopComm(), 0);
    ASSERT_EQ(erster.StartComm(), 0);
    PanelSimTest::Schreiben(sDatei, [&] {
        // The same replacement with a living pid but another start time. A check of the pid alone
        // would take the partner for present and refuse the second.
        std::string s = Lesen(sDatei);
        const std::size_t n = s.find("Verbunden=");
        return s.replace(n, s.find("\r\n", n) - n,
                         "Verbunden=1 " + std::to_string(::getpid()) + ".99.1 " + std::to_string(GetTickCount64()));
    }());
    EXPECT_EQ(zweiter.StartComm(), 0);
    EXPECT_EQ(Stoppen(zweiter), 0) << "the panel is the second's at once";
}

} // namespace
