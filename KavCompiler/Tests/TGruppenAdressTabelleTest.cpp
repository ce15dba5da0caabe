// Group-address table and connection table: the bus coupler's address table high byte first, the
// links with their references, internal groups (0x80000 or more) and the findings.
#include "TTabellenFixture.h"

#include "TGruppenAdressTabelle.h"
#include "TMemoryStream.h"
#include "TVerbindungsTabelle.h"

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

class TGruppenAdressTabelleTest : public TTabellenFixture
{
protected:
    // The bytes of both tables as hex text, copied out so that they can be compared after the
    // compiler is gone, with the number Erstellen() returned.
    struct TErgebnis
    {
        std::string sAdressen;
        std::string sVerbindungen;
        std::uint16_t wLaenge = 0;
    };

    // Runs both tables over one set of records. Both are read before either is written, and the
    // connection table is written last because its references are positions in the finished
    // address table. It receives no pointer to that table, just the compiler, which is why the
    // address table is stored there first.
    TErgebnis Erstellt(const std::string& sSaetze)
    {
        auto pCompiler = NeuerCompiler(sSaetze);
        // 229 bytes from 0x116 reach up to 0x1FA; the last argument makes the block store words
        // high byte first.
        TAsmBlock* pBcu = NeuerBlock("BcuGrpAddrTabelle", 0x116, 229, true);
        TAsmBlock* pVerbindungen = NeuerBlock("UserVerbindungsTabelle", 0x63F6, 2050);
        pCompiler->GruppenAdressTabelle = std::make_unique<TGruppenAdressTabelle>(pCompiler.get(), pBcu);
        TVerbindungsTabelle Verbindungen(pCompiler.get(), pVerbindungen);
        Verbindungen.Einlesen();
        pCompiler->GruppenAdressTabelle->Einlesen();
        TErgebnis Ergebnis;
        Ergebnis.wLaenge = pCompiler->GruppenAdressTabelle->Erstellen();
        Verbindungen.Erstellen();
        Ergebnis.sAdressen = Hex(pBcu);
        Ergebnis.sVerbindungen = Hex(pVerbindungen);
        return Ergebnis;
    }
};

} // namespace

TEST_F(TGruppenAdressTabelleTest, AddressTableAndLinksOfTwoObjects)
{
    // Object 3: 0x0A03 (sending), then 0x0801 on its side record; object 5: 0x0801.
    const TErgebnis Ergebnis =
        Erstellt(Text({TSatz(10, ncEtsObjekt, 1).Next(11).P(4, 3).P(15, 0x0A03), TSatz(11, 2).P(15, 0x0801),
                       TSatz(20, ncEtsObjekt, 1).P(4, 5).P(15, 0x0801)}));
    // Count 3, the device's own address 0x1105, then the group addresses in ascending order.
    // 0x0801 appears once although two objects use it.
    EXPECT_EQ(Ergebnis.sAdressen, "03 11 05 08 01 0A 03");
    // The returned length includes the device's own address: 1 + 2 groups.
    EXPECT_EQ(Ergebnis.wLaenge, 3);
    // Three links, low byte first, as pairs of reference and object: (2, 3), (1, 5), (1, 3). The
    // own address is position 0, so 0x0801 is 1 and 0x0A03 is 2. The sending links of both objects
    // come before the further link of object 3.
    EXPECT_EQ(Ergebnis.sVerbindungen, "03 00 02 00 03 00 01 00 05 00 01 00 03 00");
}

TEST_F(TGruppenAdressTabelleTest, TheBusCouplerImageGivesTheGoldenSRecord)
{
    auto pCompiler = Compiler({TSatz(10, ncEtsObjekt, 1).P(15, 0x0A03).Next(11), TSatz(11, 2).P(15, 0x0801),
                               TSatz(20, ncEtsObjekt, 1).P(15, 0x0A03)});
    TAssembler AsmBcu("AsmBcu");
    TAsmBlock* pBlock = AsmBcu.NewBlock(
        "BcuGrpAddrTabelle", AsmBcu.NewKlasse("BcuGrpAddrTabelle", 1, 0x0116, 0x01FA, TAsmKlasse::akDaten), true);
    TGruppenAdressTabelle Tabelle(pCompiler.get(), pBlock);
    Tabelle.Einlesen();
    // Two different groups plus the own address; the second use of 0x0A03 adds nothing.
    EXPECT_EQ(Tabelle.Erstellen(), 3);
    AsmBcu.Linken();
    TMemoryStream S19;
    AsmBcu.MakeS19(&S19);
    // The record's length 0x0A covers two address bytes, seven data bytes and the checksum. The
    // bytes from 0A to the last 03 add up to 0x50, whose complement is the closing AF.
    const std::string sText = TCompilerFixture::Text(&S19);
    EXPECT_NE(sText.find("\r\nS10A011603110508010A03AF\r\nS9030000FC\r\n"), std::string::npos) << sText;
}

TEST_F(TGruppenAdressTabelleTest, InternalGroupsComeLastAndCarryTheFlag)
{
    // Object 7 sends on an internal group first, then 0x0A03; the device's external addresses are
    // 0x0801 and 0x0A03, so the internal value is third: (0x8003, 7), then (2, 7).
    const TErgebnis Ergebnis = Erstellt(Text({
        TSatz(50, 6500).P(10, 0x8001),
        TSatz(10, ncEtsObjekt, 1).P(4, 7).B(10).P(15, 0x0A03).P(19, 50),
        TSatz(20, ncEtsObjekt, 1).P(4, 8).P(15, 0x0801),
    }));
    // The internal group is missing here, so the count covers the own address and two external
    // groups.
    EXPECT_EQ(Ergebnis.sAdressen, "03 11 05 08 01 0A 03");
    // 0x8003 is stored as 03 80: position 3 plus the flag 0x8000. Object 7 comes first with its
    // internal link and again at the end with 0x0A03 at position 2, after the sending link of
    // object 8.
    EXPECT_EQ(Ergebnis.sVerbindungen, "03 00 03 80 07 00 01 00 08 00 02 00 07 00");
}

TEST_F(TGruppenAdressTabelleTest, AnInternalGroupNumberedZeroCountsAsInternalInBothTables)
{
    // 0x80000 exactly: left out of the image and referenced with the internal flag.
    const TErgebnis Ergebnis =
        Erstellt(Text({TSatz(50, 6500).P(10, 0), TSatz(10, ncEtsObjekt, 1).P(4, 7).P(15, 0x0A03).P(19, 50)}));
    // With one external group the internal one gets position 2, hence 02 80 in the links. Without
    // B(10) the external link is written first.
    EXPECT_EQ(Ergebnis.sAdressen, "02 11 05 0A 03");
    EXPECT_EQ(Ergebnis.sVerbindungen, "02 00 01 00 07 00 02 80 07 00");
}

TEST_F(TGruppenAdressTabelleTest, NoObjectsAndObjectsWithoutLinks)
{
    // Even with no objects the image holds the own address, so its count is 1, not 0.
    const TErgebnis Leer = Erstellt(Text({TSatz(1, ncKavRaumbediengeraet)}));
    EXPECT_EQ(Leer.sAdressen, "01 11 05");
    EXPECT_EQ(Leer.wLaenge, 1);
    EXPECT_EQ(Leer.sVerbindungen, "00 00");
    // An object whose record and side record carry no address adds no link at all, rather than one
    // to address 0.
    const TErgebnis OhneLinks = Erstellt(Text({TSatz(10, ncEtsObjekt, 1).P(4, 1).Next(11), TSatz(11, 2)}));
    EXPECT_EQ(OhneLinks.sAdressen, "01 11 05");
    EXPECT_EQ(OhneLinks.sVerbindungen, "00 00");
}

TEST_F(TGruppenAdressTabelleTest, AMissingInternalGroupIsAFinding)
{
    // No record has the handle 77, and the search already fails while reading, before any byte is
    // written.
    auto pCompiler = Compiler({TSatz(10, ncEtsObjekt, 1).P(19, 77)});
    TGruppenAdressTabelle Tabelle(pCompiler.get(), NeuerBlock("BcuGrpAddrTabelle", 0x116, 229, true));
    ErwarteBefund("TDbKavGruppenAdresse::Einlesen()", "Suchfehler: Src->Find<int>(Handle, wHandleInternGA)",
                  [&] { Tabelle.Einlesen(); });
}

} // namespace KavCompilerTest
