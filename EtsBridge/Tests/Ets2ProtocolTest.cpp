// Block codecs of the ETS2 link protocol against literal bytes, in both directions.
#include "Ets2Protocol.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace EtsBridge;

namespace
{
using TBytes = std::vector<std::uint8_t>;

// A block of nSize zero bytes with the given bytes placed at their offsets.
TBytes Block(std::size_t nSize, std::initializer_list<std::pair<std::size_t, TBytes>> patches)
{
    // Starting from zeros means the encoder is also held to zero in the gaps and unset fields that
    // a row does not list.
    TBytes b(nSize, 0);
    // at() throws when a patch reaches past nSize, so a mistyped offset in a row cannot write
    // outside the block.
    for (const auto& [nOffset, bytes] : patches)
        for (std::size_t i = 0; i < bytes.size(); ++i)
            b.at(nOffset + i) = bytes[i];
    return b;
}

// The closing zero is part of the result by default: Text("317_ID") is 7 bytes. Pass false for the
// bare characters.
TBytes Text(const char* s, bool bZero = true)
{
    TBytes b(s, s + std::char_traits<char>::length(s));
    if (bZero)
        b.push_back(0);
    return b;
}

std::string Hex(const TBytes& b)
{
    std::string s;
    // Room for two digits and the closing zero that snprintf writes.
    char buf[4];
    for (std::size_t i = 0; i < b.size(); ++i)
    {
        std::snprintf(buf, sizeof buf, "%02X", b[i]);
        // No separator before the first byte, and a line break before bytes 16, 32 and so on, so a
        // failed comparison shows rows of 16 bytes.
        if (i)
            s += (i % 16 == 0) ? "\n" : " ";
        s += buf;
    }
    return s;
}

// One row: a block, its literal bytes, how to encode the value and how to check the decoded value.
struct TCodecCase
{
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* sName;
    // A function rather than ready bytes: the encoder then runs inside the test, where a throw is
    // reported as that test's failure. Expected, in contrast, is built when the table is
    // initialized.
    std::function<TBytes()> fnEncode;
    TBytes Expected;
    std::function<void(const TBlockReader&)> fnCheckDecoded;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in its messages
// instead of a dump of the struct's bytes.
void PrintTo(const TCodecCase& c, std::ostream* os)
{
    *os << c.sName;
}

tagETSINFO SampleEtsInfo()
{
    tagETSINFO info;
    // 1299 is 0x0513 and takes four bytes, low byte first: 13 05 00 00. The two info values after
    // it take two bytes each on the wire, so 0x0102 appears as 02 01.
    info.dwEtsVersion = 1299;
    info.dwInfo1 = 0x0102;
    info.dwInfo2 = 0x0304;
    info.dwVersionMS = 0x00010002;   // 1.2
    info.dwVersionLS = 0x00000065;   // 0.101
    info.sEtsWorkDir = "C:\\ETS2";
    info.sModulName = "317_ID";
    info.sDllWorkDir = "C:\\ETS2\\Plug";
    return info;
}

DAL_DEVICE SampleDevice()
{
    DAL_DEVICE d;
    d.lDeviceId = 0x01020304;
    d.lLineId = 7;
    // A negative id shows that the sign survives: -2 is written as FE FF FF FF and has to come
    // back as -2.
    d.lProjectId = -2;
    d.lProductId = 0x55;
    d.dwDeviceAddress = 0x1103;
    // The umlaut tells the code page apart: in Windows-1252 it is the single byte FC, while UTF-8
    // would take two bytes and shift the rest of the text.
    d.sDescription = Ansi("Küche");
    d.sName = "RBG";
    return d;
}

// Every row serves both tests below. The expected bytes are written out by hand and not taken from
// the encoder, so an encoder and a decoder that share the same mistake cannot hide it from each
// other.
const TCodecCase kCodecCases[] = {
    {"tagETSINFO",
     [] { return BLOCK_ETSINFO::Encode(SampleEtsInfo()); },
     Block(836, {{0, {0x13, 0x05, 0, 0, 0x02, 0x01, 0x04, 0x03}},
                 {32, {0x02, 0x00, 0x01, 0x00, 0x65, 0, 0, 0}},
                 {40, Text("C:\\ETS2")},
                 {300, Text("317_ID")},
                 {560, Text("C:\\ETS2\\Plug")}}),
     [](const TBlockReader& r) {
         tagETSINFO info = BLOCK_ETSINFO::Decode(r);
         EXPECT_EQ(info.dwEtsVersion, 1299u);
         EXPECT_EQ(info.dwInfo1, 0x0102u);
         EXPECT_EQ(info.dwInfo2, 0x0304u);
         // The version's high word is the major part, yet the low word comes first in the block:
         // 0x00010002 is stored as 02 00 01 00.
         EXPECT_EQ(HIWORD(info.dwVersionMS), 1);
         EXPECT_EQ(LOWORD(info.dwVersionMS), 2);
         EXPECT_EQ(HIWORD(info.dwVersionLS), 0);
         EXPECT_EQ(LOWORD(info.dwVersionLS), 101);
         EXPECT_EQ(info.sEtsWorkDir, "C:\\ETS2");
         EXPECT_EQ(info.sModulName, "317_ID");
         EXPECT_EQ(info.sDllWorkDir, "C:\\ETS2\\Plug");
     }},
    {"DAL_DEVICE_reply",
     [] { return EncodeDalReply(DAL_OK, SampleDevice()); },
     // result word, then the record from offset 2 (record offsets + 2)
     Block(2 + 2436, {{0, {0x00, 0x00}},
                      {2, {0x84, 0x09}},                          // own size 2436
                      {4, {0x04, 0x03, 0x02, 0x01}},              // device id
                      {8, {0x07, 0, 0, 0}},                       // line id
                      {16, {0xFE, 0xFF, 0xFF, 0xFF}},             // project id -2
                      {24, {0x55, 0, 0, 0}},                      // product id
                      {32, {0x03, 0x11, 0, 0}},                   // device address
                      {36, {'K', 0xFC, 'c', 'h', 'e', 0}},        // description, Windows-1252
                      {200, Text("RBG")}}),
     [](const TBlockReader& r) {
         DAL_DEVICE d;
         // A failed ASSERT leaves this lambda at once, so the fields are not compared when the
         // result word is already wrong. It needs a function returning void.
         ASSERT_EQ(DecodeDalReply(r, d), DAL_OK);
         // SampleDevice() does not set the size, yet the block carries it: 2436 is 0x0984, stored
         // as 84 09.
         EXPECT_EQ(d.wSize, 2436);
         EXPECT_EQ(d.lDeviceId, 0x01020304);
         EXPECT_EQ(d.lLineId, 7);
         EXPECT_EQ(d.lProjectId, -2);
         EXPECT_EQ(d.lProductId, 0x55);
         EXPECT_EQ(d.dwDeviceAddress, 0x1103u);
         EXPECT_EQ(d.sDescription, Ansi("Küche"));
         EXPECT_EQ(d.sName, "RBG");
     }},
    {"DAL_DEVICE_PARAM_reply",
     [] {
         DAL_DEVICE_PARAM p;
         p.lDeviceId = 9;
         p.lDeviceParamId = 0x100;
         p.lParameterId = 0x200;
         p.lValue = -1;
         // DAL_END instead of DAL_OK shows that another result word, here 04 00, still comes with
         // the complete record. The record's own size 1032 is 0x0408, stored as 08 04.
         return EncodeDalReply(DAL_END, p);
     },
     Block(2 + 1032, {{0, {0x04, 0x00}},
                      {2, {0x08, 0x04}},
                      {4, {0x09, 0, 0, 0}},
                      {8, {0x00, 0x01, 0, 0}},
                      {12, {0x00, 0x02, 0, 0}},
                      {20, {0xFF, 0xFF, 0xFF, 0xFF}}}),
     [](const TBlockReader& r) {
         DAL_DEVICE_PARAM p;
         ASSERT_EQ(DecodeDalReply(r, p), DAL_END);
         EXPECT_EQ(p.lDeviceId, 9);
         EXPECT_EQ(p.lDeviceParamId, 0x100);
         EXPECT_EQ(p.lParameterId, 0x200);
         EXPECT_EQ(p.lValue, -1);
     }},
    {"DAL_SUBGROUP_reply",
     [] {
         DAL_SUBGROUP g;
         g.lMiddleGroupId = 0x0708;
         g.lSubGroupId = 0x010203;
         g.sName = "Bad";
         // 255 needs the four-byte field to be read whole: FF 00 00 00 is 255, whereas a signed
         // single byte would give -1.
         g.lSubGroupNumber = 255;
         g.lSizeCode = 3;
         return EncodeDalReply(DAL_OK, g);
     },
     Block(2 + 388, {{2, {0x84, 0x01}},                 // own size 388
                     {4, {0x08, 0x07, 0, 0}},           // middle-group id
                     {8, {0x03, 0x02, 0x01, 0}},        // sub-group id
                     {12, Text("Bad")},
                     {114, {0xFF, 0, 0, 0}},            // sub-group number
                     {118, {0x03, 0, 0, 0}}}),          // size code
     [](const TBlockReader& r) {
         DAL_SUBGROUP g;
         ASSERT_EQ(DecodeDalReply(r, g), DAL_OK);
         EXPECT_EQ(g.lMiddleGroupId, 0x0708);
         EXPECT_EQ(g.lSubGroupId, 0x010203);
         EXPECT_EQ(g.sName, "Bad");
         EXPECT_EQ(g.lSubGroupNumber, 255);
         EXPECT_EQ(g.lSizeCode, 3);
     }},
    {"DAL_SUBGROUP_free_reply",
     [] {
         // The size code is deliberately left at its default; the expected FF FF FF FF at offset
         // 118 shows that this default is -1.
         DAL_SUBGROUP g;
         g.lSubGroupId = 9;
         return EncodeDalReply(DAL_OK, g);
     },
     Block(2 + 388, {{2, {0x84, 0x01}}, {8, {0x09}}, {118, {0xFF, 0xFF, 0xFF, 0xFF}}}),
     [](const TBlockReader& r) {
         DAL_SUBGROUP g;
         // Overwrites the default of -1, so the check below can only pass if decoding really
         // stores the value.
         g.lSizeCode = 0;
         ASSERT_EQ(DecodeDalReply(r, g), DAL_OK);
         EXPECT_EQ(g.lSizeCode, -1);
     }},
    {"create_group_address_4103",
     [] {
         BLOCK_CO_CREATEGROUPADDRESS b;
         b.lDeviceId = 0x01020304;
         // The three group numbers are signed 16-bit fields from offset 4: 15 gives 0F 00, -1
         // gives FF FF and 0x0102 gives 02 01. Bytes 10 and 11 stay zero, and the name begins at
         // 12.
         b.nMain = 15;
         b.nMiddle = -1;
         b.nSub = 0x0102;
         b.sName = Ansi("Küche");
         return b.Encode();
     },
     Block(112, {{0, {0x04, 0x03, 0x02, 0x01}},
                 {4, {0x0F, 0x00, 0xFF, 0xFF, 0x02, 0x01}},
                 {12, {'K', 0xFC, 'c', 'h', 'e', 0}}}),
     [](const TBlockReader& r) {
         BLOCK_CO_CREATEGROUPADDRESS b = BLOCK_CO_CREATEGROUPADDRESS::Decode(r);
         EXPECT_EQ(b.lDeviceId, 0x01020304);
         EXPECT_EQ(b.nMain, 15);
         EXPECT_EQ(b.nMiddle, -1);
         EXPECT_EQ(b.nSub, 0x0102);
         EXPECT_EQ(b.sName, Ansi("Küche"));
     }},
    {"subgroup_reply_4103",
     [] {
         BLOCK_CO_SUBGROUP b;
         // Four different bytes make the order visible: the whole reply is 78 56 34 12 with
         // nothing around it.
         b.lSubGroupId = 0x12345678;
         return b.Encode();
     },
     TBytes{0x78, 0x56, 0x34, 0x12},
     [](const TBlockReader& r) { EXPECT_EQ(BLOCK_CO_SUBGROUP::Decode(r).lSubGroupId, 0x12345678); }},
    {"create_1100",
     [] {
         BLOCK_CDI_CREATEDEVICE b;
         // 4711 is 0x1267, stored as 67 12 00 00. This block grows with its text: 16 bytes of
         // head, four letters and the zero make 21.
         b.lDeviceId = 4711;
         b.lMode = -2;
         b.sText = "Prod";
         return b.Encode();
     },
     Block(21, {{0, {0x67, 0x12, 0, 0}}, {12, {0xFE, 0xFF, 0xFF, 0xFF}}, {16, Text("Prod")}}),
     [](const TBlockReader& r) {
         BLOCK_CDI_CREATEDEVICE b = BLOCK_CDI_CREATEDEVICE::Decode(r);
         EXPECT_EQ(b.lDeviceId, 4711);
         EXPECT_EQ(b.lMode, -2);
         EXPECT_EQ(b.sText, "Prod");
     }},
    {"download_1501",
     [] {
         BLOCK_CDI_DOWNLOAD2 b;
         b.wWndSupport = 0xBEEF;
         b.lDeviceId = 0x11223344;
         b.wNewPhysAddr = 0x1105;
         b.wOldPhysAddr = 0xFFFF;
         // Twelve different bytes, A0 to AB, so that a shifted or shortened record shows. They
         // fill offsets 10 to 21 and push the mode to 22, giving 24 bytes in all.
         for (int i = 0; i < 12; ++i)
             b.Prog.abData[i] = static_cast<BYTE>(0xA0 + i);
         b.wMode = 6;
         return b.Encode();
     },
     TBytes{0xEF, 0xBE, 0x44, 0x33, 0x22, 0x11, 0x05, 0x11, 0xFF, 0xFF, 0xA0, 0xA1,
            0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0x06, 0x00},
     [](const TBlockReader& r) {
         BLOCK_CDI_DOWNLOAD2 b = BLOCK_CDI_DOWNLOAD2::Decode(r);
         EXPECT_EQ(b.wWndSupport, 0xBEEF);
         EXPECT_EQ(b.lDeviceId, 0x11223344);
         EXPECT_EQ(b.wNewPhysAddr, 0x1105);
         EXPECT_EQ(b.wOldPhysAddr, 0xFFFF);
         EXPECT_EQ(b.Prog.abData[0], 0xA0);
         EXPECT_EQ(b.Prog.abData[11], 0xAB);
         EXPECT_EQ(b.wMode, 6);
     }},
    {"execute_procedure_5100",
     [] {
         static EIB_PROCEDURE proc[4];
         proc[0].abRecord = {0xE0, 0xAD, 0x08, 0xA7, 0x6F, 0xC7, 0xD3, 0x11,
                             0xB2, 0x61, 0x00, 0x10, 0x4B, 0x09, 0x1E, 0x6B};
         // Assigning a shorter list leaves the rest of the 16-byte record zero. On the wire this
         // record starts with 0E and the end record with FF.
         proc[1].abRecord = {ADM1_Connect};
         proc[2].abRecord = {0x39, 0x01, 0x00, 0x01, 0x01, 0x11};
         proc[3].abRecord = {ADM1_End};
         static BYTE data2[] = {0x55};
         static BYTE mask2[] = {0xFF};
         static BYTE data1[] = {0x01, 0x02};
         static BYTE mask1[] = {0xFF, 0x00};
         // The segments are chained by their first field: seg1 points to seg2, which ends the
         // chain. The end address is inclusive, so 0x10100 to 0x10101 covers two data bytes and
         // two mask bytes, and 0x10200 to 0x10200 one of each.
         static _EIB_DOWNLOAD_IMAGE_SEGMENT seg2{nullptr, 3, 0, 0, 0x10200, 0x10200, data2, mask2};
         static _EIB_DOWNLOAD_IMAGE_SEGMENT seg1{&seg2, 3, 0, 0, 0x10100, 0x10101, data1, mask1};
         return BLOCK_EIB_EXECUTEPROCEDURE::Encode(0x0042, 0x1105, 0, proc, 4, &seg1);
     },
     [] {
         // This lambda is called on the spot, since the expected block is joined from parts. The
         // head ends with the size of the procedure in bytes: 4 records of 16 are 64, or 0x40.
         TBytes b = {0x42, 0x00, 0x05, 0x11, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00};
         TBytes proc = Block(64, {{0, {0xE0, 0xAD, 0x08, 0xA7, 0x6F, 0xC7, 0xD3, 0x11,
                                       0xB2, 0x61, 0x00, 0x10, 0x4B, 0x09, 0x1E, 0x6B}},
                                  {16, {0x0E}},
                                  {32, {0x39, 0x01, 0x00, 0x01, 0x01, 0x11}},
                                  {48, {0xFF}}});
         b.insert(b.end(), proc.begin(), proc.end());
         // Pointers do not go on the wire as such. The link to the next segment becomes 1 here and
         // 0 in the last segment, and the data and mask pointers become zeros. Data and mask
         // follow the 26-byte head directly.
         TBytes seg1 = {0x01, 0, 0, 0, 0x03, 0x00, 0, 0, 0, 0, 0x00, 0x01, 0x01, 0x00,
                        0x01, 0x01, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x02, 0xFF, 0x00};
         TBytes seg2 = {0x00, 0, 0, 0, 0x03, 0x00, 0, 0, 0, 0, 0x00, 0x02, 0x01, 0x00,
                        0x00, 0x02, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x55, 0xFF};
         b.insert(b.end(), seg1.begin(), seg1.end());
         b.insert(b.end(), seg2.begin(), seg2.end());
         return b;
     }(),
     [](const TBlockReader& r) {
         BLOCK_EIB_EXECUTEPROCEDURE b = BLOCK_EIB_EXECUTEPROCEDURE::Decode(r);
         EXPECT_EQ(b.wWndSupport, 0x42);
         EXPECT_EQ(b.wPa, 0x1105);
         // Has to be an ASSERT, because the next line indexes the vector; the same goes for the
         // segment count below.
         ASSERT_EQ(b.Procedure.size(), 4u);
         EXPECT_EQ(b.Procedure[2].abRecord[5], 0x11);
         ASSERT_EQ(b.Segments.size(), 2u);
         EXPECT_EQ(b.Segments[0].dwStart, 0x10100u);
         // The segment head has no separate length; the two bytes follow from the start and end
         // addresses.
         EXPECT_EQ(b.Segments[0].Data, (TBytes{0x01, 0x02}));
         EXPECT_EQ(b.Segments[0].Mask, (TBytes{0xFF, 0x00}));
         EXPECT_EQ(b.Segments[1].wKind, 3);
         EXPECT_EQ(b.Segments[1].Data, (TBytes{0x55}));
     }},
};

class TBlockCodec : public ::testing::TestWithParam<TCodecCase>
{
};

TEST_P(TBlockCodec, EncodesToLiteralBytes)
{
    const TCodecCase& c = GetParam();
    // Compared as hex text so that a mismatch prints readable rows; it also catches a wrong
    // length.
    EXPECT_EQ(Hex(c.fnEncode()), Hex(c.Expected));
}

TEST_P(TBlockCodec, DecodesLiteralBytes)
{
    const TCodecCase& c = GetParam();
    // The row's name goes into the reader, so an error thrown while decoding says which block it
    // came from.
    TBlockReader r(c.Expected, c.sName);
    c.fnCheckDecoded(r);
}

// The generator replaces the numeric suffix with the row's name, so a single row can be picked by
// a test filter.
INSTANTIATE_TEST_SUITE_P(Ets2Protocol, TBlockCodec, ::testing::ValuesIn(kCodecCases),
                         [](const ::testing::TestParamInfo<TCodecCase>& info) { return std::string(info.param.sName); });

TEST(Ets2ProtocolText, OverlongTextIsCutInsideItsField)
{
    DAL_DEVICE d;
    // Written uncut, 500 characters from record offset 34 would reach offset 533 and run over the
    // name at 198.
    d.sDescription = AnsiString::StringOfChar('x', 500);
    d.sName = "N";
    TBytes b = EncodeDalReply(DAL_OK, d);
    // description field 34..197 of the record: 163 characters and its zero; the name behind it intact
    EXPECT_EQ(b[2 + 34 + 162], 'x');
    // The 2 in these offsets is the result word in front of the record.
    EXPECT_EQ(b[2 + 197], 0);
    EXPECT_EQ(b[2 + 198], 'N');
    DAL_DEVICE back;
    DecodeDalReply(TBlockReader(b), back);
    EXPECT_EQ(back.sDescription.Length(), 163);
    EXPECT_EQ(back.sName, "N");
}

TEST(Ets2ProtocolText, GroupAddressNameIsCutToItsField)
{
    BLOCK_CO_CREATEGROUPADDRESS b;
    // The name field covers bytes 12 to 111, that is 99 characters and the zero. Uncut, 150
    // characters would run past the end of the 112-byte block.
    b.sName = AnsiString::StringOfChar('n', 150);
    const TBytes bytes = b.Encode();
    ASSERT_EQ(bytes.size(), 112u);
    EXPECT_EQ(bytes[12 + 98], 'n');
    EXPECT_EQ(bytes[111], 0);
    EXPECT_EQ(BLOCK_CO_CREATEGROUPADDRESS::Decode(TBlockReader(bytes)).sName.Length(), 99);
}

TEST(Ets2ProtocolText, FieldWithoutZeroIsReadToItsEnd)
{
    // A reconstruct path that fills all 260 bytes without a zero, followed by nothing else.
    TBytes b = Block(280, {});
    // The letters run from a to z and start over, so a path read from a shifted position ends in
    // the wrong letter.
    for (int i = 0; i < 260; ++i)
        b[20 + i] = static_cast<std::uint8_t>('a' + i % 26);
    BLOCK_CDI_DORECONSTRUCT r = BLOCK_CDI_DORECONSTRUCT::Decode(TBlockReader(b));
    EXPECT_EQ(r.sPath.Length(), 260);
    // AnsiString counts from 1, so index 260 is the last character, written with i = 259. 259 % 26
    // is 25, which makes it a z.
    EXPECT_EQ(r.sPath[260], static_cast<char>('a' + 259 % 26));
    // The create request's text ends with the block when no zero comes.
    TBytes c = Block(16, {});
    c.push_back('A');
    c.push_back('B');
    EXPECT_EQ(BLOCK_CDI_CREATEDEVICE::Decode(TBlockReader(c)).sText, "AB");
}

TEST(Ets2ProtocolErrors, MalformedBlocksNameWhatIsWrong)
{
    struct TBad
    {
        // sName labels the failure, fnDecode has to throw, and sMessage is the complete expected
        // text, not a part of it.
        const char* sName;
        std::function<void()> fnDecode;
        const char* sMessage;
    };
    const TBytes shortBlock(10, 0);
    TBytes blob = Block(8, {{4, {0x05, 0, 0, 0}}});
    blob.push_back(1); // size field 5, one data byte
    // The size field 0x30 matches three records of 16 bytes and the last one is a proper end
    // record, so the second record, starting with 0A instead of 0E, is the one thing to complain
    // about.
    TBytes proc = Block(10 + 48, {{6, {0x30, 0, 0, 0}}, {10 + 16, {0x0A}}, {10 + 32, {0xFF}}});
    // The messages tell two kinds of block apart: a fixed size reads "expected N", a minimum size
    // "expected N at least". The lambdas refer to the local blocks above, which outlive the loop.
    const TBad bad[] = {
        {"etsinfo", [&] { BLOCK_ETSINFO::Decode(TBlockReader(shortBlock, "BLOCK_ETSINFO")); },
         "BLOCK_ETSINFO: 10 bytes, expected 836"},
        {"download", [&] { BLOCK_CDI_DOWNLOAD2::Decode(TBlockReader(shortBlock, "BLOCK_CDI_DOWNLOAD2")); },
         "BLOCK_CDI_DOWNLOAD2: 10 bytes, expected 24 at least"},
        {"blob", [&] { BLOCK_BLOB::Decode(TBlockReader(blob)); }, "BLOCK_BLOB: size field 5, but 1 data bytes"},
        {"procedure", [&] { BLOCK_EIB_EXECUTEPROCEDURE::Decode(TBlockReader(proc)); }, "*lpByte != ADM1_Connect"},
        {"dal", [&] { DAL_LINE l; DecodeDalReply(TBlockReader(shortBlock, "BLOCK_DAL_LINE"), l); },
         "BLOCK_DAL_LINE: 10 bytes, expected 396"},
        {"create group address",
         [&] { BLOCK_CO_CREATEGROUPADDRESS::Decode(TBlockReader(TBytes(48, 0), "BLOCK_CO_CREATEGROUPADDRESS")); },
         "BLOCK_CO_CREATEGROUPADDRESS: 48 bytes, expected 112"},
        {"sub group reply", [&] { BLOCK_CO_SUBGROUP::Decode(TBlockReader(TBytes(2, 0), "BLOCK_CO_SUBGROUP")); },
         "BLOCK_CO_SUBGROUP: 2 bytes, expected 4"},
    };
    for (const TBad& t : bad)
    {
        SCOPED_TRACE(t.sName);
        // Caught by hand because EXPECT_THROW would check the type but not the message.
        try
        {
            t.fnDecode();
            // Does not end the test, so the remaining rows are still tried.
            ADD_FAILURE() << "no error";
        }
        catch (const E_Ets2Block& e)
        {
            EXPECT_EQ(e.Message, t.sMessage);
        }
    }
}

// Reader and writer keep their own copy of the block's name: a name that changes or dies after the
// construction (a temporary's c_str()) still appears as it was in the errors.
TEST(Ets2ProtocolErrors, BlockNameOutlivesTheTextItCameFrom)
{
    // Two bytes are too few for all the size checks below, so each call has to produce a message.
    const TBytes twoBytes(2, 0);
    std::string sName = "FKT_CdiCreateDevice";
    const TBlockReader named(twoBytes, sName.c_str());
    TBlockWriter writer(2, sName.c_str());
    sName.assign(sName.size(), 'x'); // same buffer, other bytes: a kept pointer would read the x's
    // The temporary string is gone after this statement, long before the reader is asked for its
    // message at the end.
    const TBlockReader fromTemporary(twoBytes, FktName(FKT_CdiEditParameters).c_str());

    // Turns the outcome into text. If nothing is thrown, "no error" fails the comparison and shows
    // why.
    auto MessageOf = [](const std::function<void()>& fn) -> std::string {
        try
        {
            fn();
        }
        catch (const E_Ets2Block& e)
        {
            return e.Message.str();
        }
        return "no error";
    };
    EXPECT_EQ(MessageOf([&] { named.RequireAtLeast(16); }), "FKT_CdiCreateDevice: 2 bytes, expected 16 at least");
    // A 32-bit value at offset 0 needs 4 bytes, but the writer was made with 2.
    EXPECT_EQ(MessageOf([&] { writer.SetU32(0, 1); }),
              "FKT_CdiCreateDevice: field at offset 0 (4 bytes) past the block's end (2 bytes)");
    EXPECT_EQ(MessageOf([&] { fromTemporary.RequireExactly(4); }), "FKT_CdiEditParameters: 2 bytes, expected 4");
}

TEST(Ets2ProtocolBlocks, ProcedureEncodingChecksConnectAndEnd)
{
    EIB_PROCEDURE proc[3];
    // The connect record is expected at index 1; record 0 comes before it and stays at its
    // default.
    proc[1].abRecord[0] = 0x0A; // no connect
    proc[2].abRecord[0] = ADM1_End;
    try
    {
        BLOCK_EIB_EXECUTEPROCEDURE::Encode(0, 0, 0, proc, 3, nullptr);
        // FAIL leaves the test, so the second half does not run when this check is missing.
        FAIL() << "no error";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message, "*lpByte != ADM1_Connect");
    }
    // With the connect record put right, the missing end record is the only reason left to throw.
    // The count of 3 limits the search.
    proc[1].abRecord[0] = ADM1_Connect;
    proc[2].abRecord[0] = 0x39; // no end record within the array
    EXPECT_THROW(BLOCK_EIB_EXECUTEPROCEDURE::Encode(0, 0, 0, proc, 3, nullptr), E_Ets2Block);
}

TEST(Ets2ProtocolBlocks, TextRequestKeepsTheNameRequestSize)
{
    // The object-name request: value = object number, id = device-object id, text 2 = name;
    // block size is the name length + 54.
    BLOCK_CO_TEXT t;
    t.wValue = 3;
    t.lId = 0x0A0B0C0D;
    t.Texts[2] = "Taste";
    TBytes b = t.Encode();
    // 48 bytes of head, then Taste with its zero in bytes 48 to 53, then 5 more bytes: 59.
    EXPECT_EQ(b.size(), 5u + 54u);
    // The length at offset 32 is 6 because it counts the zero. The lengths of the unused texts
    // stay 0.
    EXPECT_EQ(Hex(TBytes(b.begin(), b.begin() + 48)),
              Hex(Block(48, {{0, {0x03, 0x00}}, {4, {0x0D, 0x0C, 0x0B, 0x0A}}, {32, {0x06, 0, 0, 0}}})));
    EXPECT_EQ(std::string(b.begin() + 48, b.begin() + 53), "Taste");
    BLOCK_CO_TEXT back = BLOCK_CO_TEXT::Decode(TBlockReader(b));
    EXPECT_EQ(back.Texts[2], "Taste");
    EXPECT_EQ(back.Texts[0], "");
    // A length that points past the block is refused.
    b.resize(50);
    EXPECT_THROW(BLOCK_CO_TEXT::Decode(TBlockReader(b)), E_Ets2Block);
}

TEST(Ets2ProtocolBlocks, WriteMemBlockCarriesDataThenMask)
{
    BLOCK_EIB_WRITEMEM w;
    w.dwMemStart = 0x10A;
    // The end address is inclusive: 0x10A to 0x10B are two bytes, so Data and Mask hold two
    // entries each. The narrow block is 6 bytes of head plus 4, which makes 10.
    w.dwMemEnd = 0x10B;
    w.Data = {0x11, 0x22};
    w.Mask = {0xFF, 0x00};
    EXPECT_EQ(Hex(w.Encode()), Hex(TBytes{0x0A, 0x01, 0x0A, 0x01, 0x0B, 0x01, 0x11, 0x22, 0xFF, 0x00}));
    w.bWide = true;
    TBytes wide = w.Encode();
    // The wide head has 12 bytes. Because the end is inclusive, data and mask take 2 * (1 + 1) = 4
    // more, which is the same 16 as 2 * 1 + 14.
    EXPECT_EQ(wide.size(), 2u * (0x10B - 0x10A) + 14u);
    BLOCK_EIB_WRITEMEM back = BLOCK_EIB_WRITEMEM::Decode(TBlockReader(wide), true);
    EXPECT_EQ(back.dwMemStart, 0x10Au);
    EXPECT_EQ(back.Mask, (TBytes{0xFF, 0x00}));
    // One byte less and the mask no longer covers the address range, so decoding has to refuse the
    // block.
    wide.pop_back();
    EXPECT_THROW(BLOCK_EIB_WRITEMEM::Decode(TBlockReader(wide), true), E_Ets2Block);
}

TEST(Ets2ProtocolNames, FunctionNamesAndTimeouts)
{
    EXPECT_EQ(FktName(FKT_ClBlobRead), "FKT_ClBlobRead");
    EXPECT_EQ(FktName(FKT_CdiDoDownload2), "FKT_CdiDoDownload2");
    EXPECT_EQ(FktName(FKT_CoCreateGroupAddress), "FKT_CoCreateGroupAddress");
    EXPECT_EQ(FKT_CoCreateGroupAddress, 4103);
    EXPECT_FALSE(IsCdiRequest(FKT_CoCreateGroupAddress));
    // A number without a name of its own still gets a usable text, made from the prefix and the
    // decimal number.
    EXPECT_EQ(FktName(4321), "FKT_4321");
    // The reply timeout depends on the function: the two memory reads get 20 and 30 seconds, the
    // info request 10.
    EXPECT_EQ(Ets2ReplyTimeoutMs(FKT_EibReadMemBlock), 20000u);
    EXPECT_EQ(Ets2ReplyTimeoutMs(FKT_EibReadUserMemBlock), 30000u);
    EXPECT_EQ(Ets2ReplyTimeoutMs(FKT_GetEtsInfo), 10000u);
    EXPECT_TRUE(IsCdiRequest(FKT_CdiEditObject));
    EXPECT_FALSE(IsCdiRequest(FKT_GetEtsInfo));
    // The connect message name is a fixed prefix followed directly by the module name, so
    // different modules get different names.
    EXPECT_EQ(Ets2ConnectMessageName("317_ID"), "sWmEts2CdiConnect317_ID");
}
} // namespace
