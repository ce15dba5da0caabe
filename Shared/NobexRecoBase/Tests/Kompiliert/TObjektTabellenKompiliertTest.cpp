// The group-address and link tables that the compiler writes, decoded per object, rebuilt as records
// and compiled again: the second compile writes the same tables.
#include "TCompilerFixture.h"

#include "TAsmBlock.h"
#include "TAssembler.h"
#include "TDatenStruktur.h"
#include "TGruppenAdressTabelle.h"
#include "TRecoDataManagament.h"
#include "TRecoErrors.h"
#include "TRecoObjectManagement.h"
#include "TUlvoDatenbank.h"
#include "TVerbindungsTabelle.h"

#include <gtest/gtest.h>

using namespace NobexRecoBase;
using NobexBasic::TDatenStruktur;

namespace {

constexpr int ncEtsObjekt = 806;

TDatenStruktur Rec(int nHandle, int nTyp, int nParent = 0)
{
    TDatenStruktur d;
    d.Handle = nHandle;
    d.Name = AnsiString("R" + std::to_string(nHandle));
    d.Typ = static_cast<short>(nTyp);
    d.Parent = nParent;
    return d;
}

// Compiler input: each record's text closed by CR LF, in the order given.
std::string Zeilen(const std::vector<TDatenStruktur>& v)
{
    std::string s;
    for (const TDatenStruktur& d : v)
        s += d.GetDatensatzString().str() + "\r\n";
    return s;
}

// Carries the round trip: Kompiliert turns record text into the two tables, Lesen opens them for
// decoding, the test rebuilds objects into Db, and Rebuilt gives their text for a second
// Kompiliert.
class RecoKompiliert : public KavCompilerTest::TCompilerFixture
{
protected:
    struct TTabellen
    {
        std::vector<std::uint8_t> aGa, aLinks;
    };

    // Both tables take in the records before either is written, and the address table is written
    // before the links, whose entries name a group address by number. The result holds its own
    // vectors and so outlives the assembler.
    TTabellen Kompiliert(const std::string& sSaetze)
    {
        TAssembler Asm("AsmTest");
        auto pCompiler = NeuerCompiler(sSaetze);
        TAsmBlock* pBcu = Asm.NewBlock(
            "BcuGrpAddrTabelle", Asm.NewKlasse("BcuGrpAddrTabelle", 1, 0x116, 0x116 + 229 - 1, TAsmKlasse::akDaten), true);
        TAsmBlock* pLinks = Asm.NewBlock(
            "UserVerbindungsTabelle",
            Asm.NewKlasse("UserVerbindungsTabelle", 1, 0x63F6, 0x63F6 + 2050 - 1, TAsmKlasse::akDaten), false);
        pCompiler->GruppenAdressTabelle = std::make_unique<KavCompiler::TGruppenAdressTabelle>(pCompiler.get(), pBcu);
        KavCompiler::TVerbindungsTabelle Verbindungen(pCompiler.get(), pLinks);
        Verbindungen.Einlesen();
        pCompiler->GruppenAdressTabelle->Einlesen();
        pCompiler->GruppenAdressTabelle->Erstellen();
        Verbindungen.Erstellen();
        return {pBcu->Daten(), pLinks->Daten()};
    }

    // Pads with zeros up to nGroesse and never cuts: 0 keeps the data's own length.
    static std::unique_ptr<TMemoryStream> Stream(const std::vector<std::uint8_t>& a, std::size_t nGroesse)
    {
        auto p = std::make_unique<TMemoryStream>();
        std::vector<std::uint8_t> v = a;
        v.resize(std::max(nGroesse, v.size()), 0);
        p->WriteBuffer(v.data(), static_cast<int>(v.size()));
        return p;
    }

    // Readers over the tables as the panel reconstruction opens them, and an object table of eight
    // 1-byte objects (type 7).
    void Lesen(const TTabellen& t)
    {
        GaStream = Stream(t.aGa, 0);
        LinkStream = Stream(t.aLinks, 2050);
        // Two header bytes hold the count 8, low byte first; each entry has 8 bytes, with the
        // configuration at offset 6 and the type at offset 7. These must match the geometry passed
        // to pMgmt below: entry 3 starts at 2 + 3 * 8 = 26.
        std::vector<std::uint8_t> aObj = {8, 0};
        for (int n = 0; n < 8; ++n)
            aObj.insert(aObj.end(), {std::uint8_t(0x40 + n), 0, 0, 0, 0, 0, 0x5C, 7});
        ObjStream = Stream(aObj, 962);
        // The end address is inclusive. The first byte counts two-byte entries, so a count of 3
        // gives 0x116 + 6 and a window of 7 bytes.
        pGa = std::make_unique<TRecoDataManagament>(GaStream.get(), 0x116, 0x116 + 2 * t.aGa[0], 0, false);
        pLinks = std::make_unique<TRecoDataManagament>(LinkStream.get(), 0x63F6, 0x63F6 + 2049, 0, true);
        pObj = std::make_unique<TRecoDataManagament>(ObjStream.get(), 0x6200, 0x6200 + 961, 0, true);
        pMgmt = std::make_unique<TRecoObjectManagement>(pObj.get(), pGa.get(), pLinks.get(), &Db, &Fehler, 0x6200, 2, 8,
                                                        6, 7, true, 0, 2, 4, 4, 0, true, 2, 4, 2);
        // A large offset keeps the shifted object number apart from the plain one: object 3 gives
        // 1003 in Param16 and 3 in Param4.
        pMgmt->SetObjectNrOffset(1000);
    }

    // The rebuilt records as record text for the second compile.
    std::string Rebuilt()
    {
        // Handles rise from 1 and a test creates only a few records, so 99 is ample; unused
        // handles answer null and are skipped.
        std::vector<TDatenStruktur> v;
        for (int h = 1; h < 100; ++h)
            if (TDatenStruktur* p = Db.GetByHandle(h))
                v.push_back(*p);
        return Zeilen(v);
    }

    // The order matters: members are destroyed in reverse, so pMgmt goes first, before the
    // readers, database and error list it points to, and the readers go before their streams.
    std::unique_ptr<TMemoryStream> GaStream, LinkStream, ObjStream;
    std::unique_ptr<TRecoDataManagament> pGa, pLinks, pObj;
    TUlvoDatenbank Db;
    TRecoErrors Fehler;
    std::unique_ptr<TRecoObjectManagement> pMgmt;
};

TEST_F(RecoKompiliert, TwoObjectsAndTheirAddresses)
{
    // Object 3 has two addresses: the first in its own Param15, the second in the continuation
    // record that Next names.
    auto o3 = Rec(10, ncEtsObjekt, 1);
    o3.Next = 11;
    o3.Param4 = 3;
    o3.Param15 = 0x0A03;
    auto n3 = Rec(11, 2, 10);
    n3.Param15 = 0x0801;
    auto o5 = Rec(20, ncEtsObjekt, 1);
    o5.Param4 = 5;
    o5.Param15 = 0x0801;
    const TTabellen t = Kompiliert(Zeilen({o3, n3, o5}));
    ASSERT_EQ(t.aGa.size(), 7u);
    Lesen(t);
    bool b = false;
    std::list<std::uint16_t> e, i;
    pMgmt->GetObjektGroupAddresses(3, b, e, i);
    // The higher address comes first, so a list sorted by value would fail here: link order
    // decides, and the first is the sending address.
    EXPECT_EQ(e, (std::list<std::uint16_t>{0x0A03, 0x0801}));
    pMgmt->GetObjektGroupAddresses(5, b, e, i);
    EXPECT_EQ(e, (std::list<std::uint16_t>{0x0801}));

    // Must be created first: the database is empty, so the panel gets handle 1, which both objects
    // name as their parent.
    Db.CreateDatensatz(0, 6331, 0);   // the panel, handle 1
    ASSERT_TRUE(pMgmt->CreateObjektDatensatz(3, 1, "O3", "", 0, 0, 0, -1, -1, 0, false,
                                             NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false));
    ASSERT_TRUE(pMgmt->CreateObjektDatensatz(5, 1, "O5", "", 0, 0, 0, -1, -1, 0, false,
                                             NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false));
    TDatenStruktur* p3 = Db.Find("Name", AnsiString("O3"));
    EXPECT_EQ(p3->Param4, 3);
    // 2563 is 0x0A03, the sending address; the second one, 0x0801 = 2049, is expected in the
    // continuation record.
    EXPECT_EQ(p3->Param15, 2563);
    EXPECT_EQ(p3->Param16, 1003);
    // The length in bits that belongs to type 7 of the object table.
    EXPECT_EQ(p3->Param17, 8);
    EXPECT_EQ(Db.GetByHandle(p3->Next)->Name, "Next from O3 " + std::to_string(p3->Handle));
    EXPECT_EQ(Db.GetByHandle(p3->Next)->Param15, 2049);

    // The rebuilt records have other handles and names than the input, yet must compile to the
    // same bytes.
    const TTabellen t2 = Kompiliert(Rebuilt());
    EXPECT_EQ(t2.aGa, t.aGa);
    EXPECT_EQ(t2.aLinks, t.aLinks);
}

TEST_F(RecoKompiliert, AnInternalGroupFirst)
{
    auto g = Rec(50, 6500);
    g.Param10 = 0x8001;
    auto o7 = Rec(10, ncEtsObjekt, 1);
    o7.Param4 = 7;
    // Makes the internal group the sending one; Param19 names the group record by its handle.
    o7.Bool10 = true;
    o7.Param15 = 0x0A03;
    o7.Param19 = 50;
    auto o8 = Rec(20, ncEtsObjekt, 1);
    o8.Param4 = 8;
    o8.Param15 = 0x0801;
    const TTabellen t = Kompiliert(Zeilen({g, o7, o8}));
    Lesen(t);
    bool b = false;
    std::list<std::uint16_t> e, i;
    pMgmt->GetObjektGroupAddresses(7, b, e, i);
    // The link table carries 0x8003, although the input group record holds 0x8001 in Param10; bit
    // 15 marks the value as internal.
    EXPECT_EQ(i, (std::list<std::uint16_t>{0x8003}));
    EXPECT_EQ(e, (std::list<std::uint16_t>{0x0A03}));
    EXPECT_TRUE(b);

    Db.CreateDatensatz(0, 6331, 0);
    // The folder becomes handle 2 under the panel, and is set before object 7 is rebuilt, as that
    // step creates the internal group record.
    pMgmt->m_iInternGroupFolder = Db.CreateDatensatz(1, 5005, 1)->Handle;
    ASSERT_TRUE(pMgmt->CreateObjektDatensatz(7, 1, "O7", "", 0, 0, 0, -1, -1, 0, false,
                                             NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false));
    ASSERT_TRUE(pMgmt->CreateObjektDatensatz(8, 1, "O8", "", 0, 0, 0, -1, -1, 0, false,
                                             NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false));
    TDatenStruktur* p7 = Db.Find("Name", AnsiString("O7"));
    EXPECT_TRUE(p7->Bool10);
    EXPECT_EQ(p7->Param15, 2563);
    TDatenStruktur* pG = Db.GetByHandle(p7->Param19);
    // Stops the test here, since the checks below dereference the pointer.
    ASSERT_NE(pG, nullptr);
    EXPECT_EQ(pG->Typ, 5006);
    EXPECT_EQ(pG->Name, Ansi("Neue interne Gruppe"));
    // 32771 is 0x8003, the value read from the link table; Param1 holds it without bit 15, which
    // leaves 3.
    EXPECT_EQ(pG->Param10, 32771);
    EXPECT_EQ(pG->Param1, 3);
    EXPECT_EQ(pG->Param11, 7);

    // The group record now has type 5006 where the input had 6500, and both must lead to the same
    // tables.
    const TTabellen t2 = Kompiliert(Rebuilt());
    EXPECT_EQ(t2.aGa, t.aGa);
    EXPECT_EQ(t2.aLinks, t.aLinks);
}

} // namespace
