// Communication-object table and register table: entries, gaps, order, flags, the refusal of an
// object number used twice, and the findings.
#include "TTabellenFixture.h"

#include "TModulTabelle.h"
#include "TObjektTabelle.h"
#include "TRegisterTabelle.h"

#include <functional>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

class TObjektTabelleTest : public TTabellenFixture
{
protected:
    // An object record with its side record (memory direction in Param1).
    static std::string Objekt(int nHandle, int nNummer, int nAdresse, int nTyp, int nRichtung = 0)
    {
        return Text({TSatz(nHandle, ncEtsObjekt, 1).Next(nHandle + 1).P(4, nNummer).P(8, nTyp).P(11, nAdresse),
                     TSatz(nHandle + 1, 2).P(1, nRichtung)});
    }

    std::string Erstellt(const std::string& sSaetze, const std::function<void(TObjektTabelle&)>& Setzen = {})
    {
        auto pCompiler = NeuerCompiler(sSaetze);
        TAsmBlock* pBlock = NeuerBlock("UserObjectTabelle", 0x6034, 962);
        TObjektTabelle Tabelle(pCompiler.get(), pBlock);
        Tabelle.Einlesen();
        if (Setzen)
            Setzen(Tabelle);
        Tabelle.Erstellen();
        return Hex(pBlock);
    }
};

} // namespace

TEST_F(TObjektTabelleTest, EntryOfOneObject)
{
    // Address 0x100, module 1, code 0x301, bit 2, flags communication, read, write; 1 byte.
    const std::string sSaetze =
        Text({TSatz(10, ncEtsObjekt, 1).Next(11).P(4, 0).P(8, 8).P(11, 0x100).P(12, 2).B(4).B(5).B(7),
              TSatz(11, 2).P(1, 0)});
    EXPECT_EQ(Erstellt(sSaetze,
                       [](TObjektTabelle& t) {
                           t.Objekte[0].wModulIndex = 1;
                           t.Objekte[0].wAdresse = 0x301;
                       }),
              "01 00 00 01 01 00 32 01 1F 07");
    // Transmit (Bool6) and status request (Bool3) give bits 6 and 7; update (Bool8) gives none.
    EXPECT_EQ(Erstellt(Text({TSatz(10, ncEtsObjekt, 1).Next(11).P(8, 8).P(11, 0x100).B(3).B(6).B(8),
                             TSatz(11, 2).P(1, 0)})),
              "01 00 00 01 00 00 00 00 C3 07");
}

TEST_F(TObjektTabelleTest, NumbersWithGapsAndNoObjects)
{
    EXPECT_EQ(Erstellt(Text({TSatz(7, 900)})), "01 00");
    EXPECT_EQ(Erstellt(Objekt(10, 2, 0x120, 1) + Objekt(20, 0, 0x110, 16)),
              "03 00 10 01 00 00 00 00 03 0F FF FF FF FF FF FF FF FF 20 01 00 00 00 00 03 00");
    // A single object numbered 5: entries 0 to 4 are 0xFF.
    std::string sLuecke;
    for (int i = 0; i < 40; ++i)
        sLuecke += "FF ";
    EXPECT_EQ(Erstellt(Objekt(10, 5, 0x100, 0)), "06 00 " + sLuecke + "00 01 00 00 00 00 03 FF");
}

TEST_F(TObjektTabelleTest, MemoryDirectionsAndTypeCodes)
{
    // Direction 3: address + 0x50 and the memory flag; 4: the address and the memory flag.
    EXPECT_EQ(Erstellt(Objekt(10, 0, 0x100, 16, 3)), "01 00 50 01 00 00 00 00 23 0F");
    EXPECT_EQ(Erstellt(Objekt(10, 0, 0x100, 9, 4)), "01 00 00 01 00 00 00 00 23 08");
    // Without a side record the direction is 0, the log notes it and reading goes on.
    SetProfil("Compiler", "Log", "1");
    EXPECT_EQ(Erstellt(Text({TSatz(10, ncEtsObjekt, 1).P(11, 0x100).P(8, 0)})), "01 00 00 01 00 00 00 00 03 FF");
    const std::string sLog = CompilerLog();
    const std::size_t n = sLog.find(": out_of_range:");
    ASSERT_NE(n, std::string::npos) << sLog;
    EXPECT_NE(sLog.substr(n, sLog.find('\n', n) - n).find("TDbObjektTabelle.cpp "), std::string::npos) << sLog;
}

TEST_F(TObjektTabelleTest, UnsupportedValuesAreFindings)
{
    ErwarteBefund("TObjektTabelle::ErstellenObjektDeskriptor()",
                  "Dieses enum 'TEnumMemoryDirection = 1 wird nicht unterstützt!"_ansi,
                  [&] { Erstellt(Objekt(10, 0, 0x100, 8, 1)); });
    ErwarteBefund("TObjektTabelle::ErstellenObjektDeskriptor()",
                  "Dieses enum 'TEnumObjectType' wird nicht unterstuetzt!", [&] { Erstellt(Objekt(10, 0, 0x100, 17)); });
    ErwarteBefund("TDbKavObjekt::Einlesen()", "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)",
                  [&] { Erstellt(Text({TSatz(10, ncEtsObjekt, 1).Next(99)})); });
}

// Two objects with one number wrote two entries and shifted every later one by 8 bytes.
TEST_F(TObjektTabelleTest, AnObjectNumberUsedTwiceIsRefusedByNumber)
{
    auto pCompiler = NeuerCompiler(Objekt(10, 5, 0x100, 8) + Objekt(20, 6, 0x101, 8) + Objekt(30, 5, 0x102, 8));
    TAsmBlock* pBlock = NeuerBlock("UserObjectTabelle", 0x6034, 962);
    TObjektTabelle Tabelle(pCompiler.get(), pBlock);
    Tabelle.Einlesen();
    ErwarteBefund("TObjektTabelle::Erstellen()", "Die Objektnummer 5 ist mehrfach vergeben",
                  [&] { Tabelle.Erstellen(); });
    EXPECT_EQ(pBlock->Laenge(), 0u);
}

// ---- register table ------------------------------------------------------------------------

namespace {

class TRegisterTabelleTest : public TTabellenFixture
{
protected:
    std::string Erstellt(const std::string& sSaetze, std::vector<int>* pReihenfolge = nullptr)
    {
        auto pCompiler = NeuerCompiler(sSaetze);
        pCompiler->ModulTabelle = std::make_unique<TModulTabelle>(pCompiler.get(), nullptr);
        pCompiler->ModulTabelle->Einlesen();
        TAsmBlock* pBlock = NeuerBlock("UserRegisterTabelle", 0x6BF8, 2556);
        TRegisterTabelle Tabelle(pCompiler.get(), pBlock);
        Tabelle.Einlesen();
        Tabelle.Erstellen();
        if (pReihenfolge)
            for (const TDbKavRegister& r : Tabelle.Register)
                pReihenfolge->push_back(r.nHandle);
        return Hex(pBlock);
    }
};

} // namespace

TEST_F(TRegisterTabelleTest, EntryOfAPanelRegister)
{
    // Number 0x0105 below the panel (code 0x10), memory direction 4 at 0x200, size type 2.
    const std::string sBytes = Erstellt(Text({TSatz(1, ncKavRaumbediengeraet), TSatz(5, 6340, 1),
                                              TSatz(30, ncRegister, 5).P(4, 0x0105).P(10, 4).P(11, 0x200).P(8, 2).P(16, 1)}));
    EXPECT_EQ(sBytes, "01 00 10 05 00 02 00 00 05 01 23 02");
}

// A register whose parent is a module record takes that module's read-order index (the extern
// push-button module 4 is read after the panel); the flag bits come from Bool4, Bool5, Bool7, Bool6, Bool3.
TEST_F(TRegisterTabelleTest, ModuleIndexOfTheParentAndTheFlagBits)
{
    const std::string sModule = Text({TSatz(1, ncKavRaumbediengeraet), TSatz(4, ncKavExternTastsensorFunktion)});
    EXPECT_EQ(Erstellt(sModule + Text({TSatz(30, ncRegister, 4).P(4, 1).P(16, 1).B(4).B(5).B(6)})),
              "01 00 20 01 00 00 01 00 01 00 4F 00");
    EXPECT_EQ(Erstellt(sModule + Text({TSatz(30, ncRegister, 1).P(4, 1).P(16, 3).B(3).B(7)})),
              "01 00 10 01 00 00 00 00 01 00 93 00");
}

TEST_F(TRegisterTabelleTest, SortedByBaseAndNumberByteStableForEqualKeys)
{
    std::vector<int> Reihenfolge;
    // Keys (0x20, 1), (0x10, 7), (0x10, 2), (0x10, 2). Base 0x20: an extern push-button module; 0x10: the panel.
    Erstellt(Text({TSatz(1, ncKavRaumbediengeraet), TSatz(4, ncKavExternTastsensorFunktion),
                   TSatz(30, ncRegister, 4).P(4, 1).P(16, 1), TSatz(31, ncRegister, 1).P(4, 7).P(16, 1),
                   TSatz(32, ncRegister, 1).P(4, 2).P(16, 1), TSatz(33, ncRegister, 1).P(4, 0x102).P(16, 3)}),
             &Reihenfolge);
    EXPECT_EQ(Reihenfolge, (std::vector<int>{32, 33, 31, 30}));
}

TEST_F(TRegisterTabelleTest, TargetSystemsAndFindings)
{
    // Three registers of target systems 1, 2, 3: count 3, two entries; no module: base 0.
    const std::string sBytes =
        Erstellt(Text({TSatz(30, ncRegister, 9).P(4, 1).P(16, 1), TSatz(31, ncRegister, 9).P(4, 2).P(16, 2),
                       TSatz(32, ncRegister, 9).P(4, 3).P(16, 3).P(8, 33)}));
    EXPECT_EQ(sBytes, "03 00 00 01 00 00 00 00 01 00 03 00 00 03 00 00 00 00 03 00 03 21");
    ErwarteBefund("TRegisterTabelle::Erstellen()",
                  "Dieser Wert für TDbKavRegister:nZielsystem wird nicht unterstuetzt!"_ansi,
                  [&] { Erstellt(Text({TSatz(30, ncRegister).P(16, 0)})); });
    ErwarteBefund("TRegisterTabelle::ErstellenRegisterDescriptor()",
                  "Dieses enum 'TEnumMemoryDirection = 2 wird nicht unterstützt!"_ansi,
                  [&] { Erstellt(Text({TSatz(30, ncRegister).P(16, 1).P(10, 2)})); });
    ErwarteBefund("TRegisterTabelle::ErstellenRegisterDescriptor()",
                  "Dieses enum 'TEnumSizeType = 15 wird nicht unterstützt!"_ansi,
                  [&] { Erstellt(Text({TSatz(30, ncRegister).P(16, 1).P(8, 15)})); });
}

} // namespace KavCompilerTest
