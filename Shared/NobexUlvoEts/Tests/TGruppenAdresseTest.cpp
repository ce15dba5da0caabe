// The address forms: group address words in three and two levels, internal groups, physical addresses.
#include <gtest/gtest.h>

#include "E_UlvoEts.h"
#include "TGruppenAdresse.h"
#include "TUlvoInternGrpSub.h"
#include "UlvoEtsTestHost.h"

using namespace NobexUlvoEts;
using UlvoEtsTest::TFakeHostWindow;

namespace {

// One table row: a word, its parts and its two texts. nUnter2 holds the middle and sub group of
// the three-level form in one number, so 1/2/5 has nUnter2 = 2 * 256 + 5 = 517.
struct RecAdresse
{
    const char* pszName;
    std::uint16_t wWort;
    int nHaupt, nMittel, nUnter3, nUnter2;
    const char* pszDrei;
    const char* pszZwei;
};

class GruppenAdresseForm : public ::testing::TestWithParam<RecAdresse>
{
};

TEST_P(GruppenAdresseForm, WordAndTextAgreeInBothDirections)
{
    const RecAdresse& r = GetParam();
    EXPECT_EQ(TGruppenAdresse::Text(r.wWort, true), r.pszDrei);
    EXPECT_EQ(TGruppenAdresse::Text(r.wWort, false), r.pszZwei);
    // The parts carry no bit 15, so 15, 7 and 255 build 0x7FFF and never 0xFFFF. A word with that
    // bit is therefore checked in the text direction only.
    if ((r.wWort & 0x8000) == 0)
    {
        EXPECT_EQ(TGruppenAdresse::Wort(r.nHaupt, r.nMittel, r.nUnter3), r.wWort);
        EXPECT_EQ(TGruppenAdresse::Wort2(r.nHaupt, r.nUnter2), r.wWort);
    }
}

// Main group in bits 11 to 14 in both forms; bit 15 is no part of a group address.
INSTANTIATE_TEST_SUITE_P(Table, GruppenAdresseForm,
                         ::testing::Values(RecAdresse{"w0A05", 0x0A05, 1, 2, 5, 517, "1/2/5", "1/517"},
                                           RecAdresse{"w0A03", 0x0A03, 1, 2, 3, 515, "1/2/3", "1/515"},
                                           RecAdresse{"w0000", 0x0000, 0, 0, 0, 0, "0/0/0", "0/0"},
                                           RecAdresse{"w0801", 0x0801, 1, 0, 1, 1, "1/0/1", "1/1"},
                                           RecAdresse{"w7FFF", 0x7FFF, 15, 7, 255, 2047, "15/7/255", "15/2047"},
                                           RecAdresse{"wFFFF_bit15_ignored", 0xFFFF, 15, 7, 255, 2047, "15/7/255",
                                                      "15/2047"}),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST(PhysAdresse, AreaLineDeviceUseTheTwelveBitShift)
{
    // Area above bit 12, line above bit 8, device in the low byte: 0x1000 + 0x0100 + 5 = 0x1105.
    EXPECT_EQ(TGruppenAdresse::PhysAdrWort(1, 1, 5), 0x1105);
    EXPECT_EQ(TGruppenAdresse::PhysAdrText(0x1105), "1.1.5");
    // The highest parts fill all 16 bits, so bit 15 does belong to a physical address.
    EXPECT_EQ(TGruppenAdresse::PhysAdrWort(15, 15, 255), 0xFFFF);
    // The same parts give another word as a group address: the shifts differ.
    EXPECT_NE(TGruppenAdresse::Wort(1, 1, 5), TGruppenAdresse::PhysAdrWort(1, 1, 5));
    // Here the first part is shifted by 11: 0x0800 + 0x0100 + 5 = 0x0905.
    EXPECT_EQ(TGruppenAdresse::Wort(1, 1, 5), 0x0905);
}

// The expected word is the number with bit 15 set, which keeps internal groups apart from group
// addresses: 4097 is 0x1001 and gives 0x9001.
struct RecIntern
{
    unsigned short wNummer;
    std::uint16_t wWort;
    const char* pszText;
};

class InternGruppe : public ::testing::TestWithParam<RecIntern>
{
protected:
    TFakeHostWindow Host;
};

// The whole number counts: 4097 is no alias of 1 (the low 12 bits alone would make it one).
TEST_P(InternGruppe, PrintsAndComparesTheWholeNumber)
{
    const RecIntern& r = GetParam();
    TUlvoInternGrpSub Gruppe(Host.Host(), 1, 2, "intern", r.wNummer, 0);
    EXPECT_EQ(Gruppe.GetGrpAddr(), r.wNummer);
    EXPECT_EQ(Gruppe.GetKomplettGrpAdr(0), r.wWort);
    EXPECT_EQ(Gruppe.GetKomplettGrpAdrString(0), r.pszText);
    EXPECT_EQ(Gruppe.GetEtsId(), Gruppe.GetHandle());
}

// 4095 is the last number that fits in 12 bits and 4096 the first beyond; 32767 fills all bits
// below bit 15.
INSTANTIATE_TEST_SUITE_P(Table, InternGruppe,
                         ::testing::Values(RecIntern{1, 0x8001, "int/1"}, RecIntern{4095, 0x8FFF, "int/4095"},
                                           RecIntern{4096, 0x9000, "int/4096"}, RecIntern{4097, 0x9001, "int/4097"},
                                           RecIntern{32767, 0xFFFF, "int/32767"}));

TEST(InternGruppeGrenze, NumberWithBit15IsRefused)
{
    TFakeHostWindow Host;
    try
    {
        // 32768 is bit 15 itself, so the number would merge with the mark of an internal group.
        // The constructor has to throw; FAIL is reached only when it does not.
        TUlvoInternGrpSub Gruppe(Host.Host(), 1, 2, "intern", 32768, 0);
        FAIL() << "32768 was accepted";
    }
    catch (const E_UlvoEts& e)
    {
        EXPECT_EQ(e.Message, "max. internal GroupAddress: 32767");
    }
    // 1 and 4097 have the same low 12 bits, yet their words must differ: 0x8001 and 0x9001.
    TUlvoInternGrpSub Eins(Host.Host(), 1, 2, "eins", 1, 0);
    TUlvoInternGrpSub Gross(Host.Host(), 1, 2, "gross", 4097, 0);
    EXPECT_NE(Eins.GetKomplettGrpAdr(0), Gross.GetKomplettGrpAdr(0));
}

} // namespace
