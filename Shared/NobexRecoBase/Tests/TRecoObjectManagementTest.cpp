// The communication tables of an image: group addresses per object from literal tables (the bytes
// the compiler writes), the records of a communication object, the descriptor, the mended link
// count, and the error list.
#include "RecoTestHilfe.h"
#include "RecoTexte.h"
#include "TDatenStruktur.h"
#include "TRecoBasisClass.h"
#include "TRecoDataManagament.h"
#include "TRecoErrors.h"
#include "TRecoObjectManagement.h"
#include "TStringList.h"
#include "TUlvoDatenbank.h"

#include <gtest/gtest.h>

using namespace NobexRecoBase;
using NobexBasic::TDatenStruktur;
using RecoTest::Boxen;

namespace {

std::string Bytes(std::initializer_list<int> l)
{
    std::string s;
    for (int b : l)
        s += static_cast<char>(b);
    return s;
}

// The panel's tables: group addresses at 0x116 (high byte first), links at 0x63F6 in 2050 bytes,
// objects at 0x6200 (2-byte header, 8-byte entries: RAM byte word, bit position in byte 4,
// configuration byte 6, type byte 7).
class RecoObjekte : public TScriptedDialogsTest
{
protected:
    void Tabellen(const std::string& sGa, const std::string& sLinks)
    {
        GaStream = RecoTest::Stream(sGa);
        std::string sL = sLinks + std::string(2050 - sLinks.size(), '\0');
        LinkStream = RecoTest::Stream(sL);
        std::string sO = Bytes({8, 0});
        for (int n = 0; n < 8; ++n)
            // RAM byte 0x40 + n, bit n, communication + write + transmit (0x54), type n + 3
            sO += Bytes({0x40 + n, 0, 0, 0, n, 0, 0x54 | (n == 3 ? 0x08 : 0), n + 3});
        sO += std::string(962 - sO.size(), '\0');
        ObjStream = RecoTest::Stream(sO);
        pGa = std::make_unique<TRecoDataManagament>(GaStream.get(), 0x116, 0x116 + sGa.size() - 1, 0, false);
        pLinks = std::make_unique<TRecoDataManagament>(LinkStream.get(), 0x63F6, 0x63F6 + 2050 - 1, 0, true);
        pObj = std::make_unique<TRecoDataManagament>(ObjStream.get(), 0x6200, 0x6200 + 962 - 1, 0, true);
        pMgmt = std::make_unique<TRecoObjectManagement>(pObj.get(), pGa.get(), pLinks.get(), &Db, &Fehler, 0x6200, 2, 8,
                                                        6, 7, true, 0, 2, 4, 4, 0, true, 2, 4, 2);
        pMgmt->SetObjectNrOffset(1000);
    }

    std::list<std::uint16_t> Extern(int n)
    {
        bool b = false;
        std::list<std::uint16_t> e, i;
        pMgmt->GetObjektGroupAddresses(n, b, e, i);
        return e;
    }

    std::unique_ptr<TMemoryStream> GaStream, LinkStream, ObjStream;
    std::unique_ptr<TRecoDataManagament> pGa, pLinks, pObj;
    TUlvoDatenbank Db;
    TRecoErrors Fehler;
    std::unique_ptr<TRecoObjectManagement> pMgmt;
};

const std::string sGaTabelle = Bytes({0x03, 0x11, 0x05, 0x08, 0x01, 0x0A, 0x03});

TEST_F(RecoObjekte, GroupAddressesAndRecordsOfTwoObjects)
{
    Tabellen(sGaTabelle, Bytes({0x03, 0x00, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x05, 0x00, 0x01, 0x00, 0x03, 0x00}));
    EXPECT_EQ(pMgmt->GetLengthLinkTable(), 3);
    EXPECT_EQ(Extern(3), (std::list<std::uint16_t>{0x0A03, 0x0801}));
    EXPECT_EQ(Extern(5), (std::list<std::uint16_t>{0x0801}));
    EXPECT_TRUE(Extern(4).empty());

    ASSERT_TRUE(pMgmt->CreateObjektDatensatz(3, 50, "Schalten", "Licht", 11, 9, -1, -1, -1, 7, false,
                                             NobexUlvoEts::T_DB_EnumMemoryData::emdEeprom, true));
    TDatenStruktur* pO = Db.Find("Typ", 806);
    ASSERT_NE(pO, nullptr);
    EXPECT_EQ(pO->Parent, 50);
    EXPECT_EQ(pO->System, 1);
    EXPECT_EQ(pO->Param4, 3);
    EXPECT_EQ(pO->Param15, 2563);
    EXPECT_EQ(pO->Param16, 1003);
    EXPECT_EQ(pO->Param17, 3 + 3 + 1);
    EXPECT_EQ(pO->Param8, 3 + 3 + 1);
    EXPECT_EQ(pO->Param11, 0x43);
    EXPECT_EQ(pO->Param12, 3);
    EXPECT_EQ(pO->Param1, 11);
    EXPECT_EQ(pO->Param9, 9);
    EXPECT_EQ(pO->Param18, 7);
    EXPECT_EQ(pO->Name, "Schalten");
    EXPECT_EQ(pO->String2, "Licht");
    // 0x5C: communication, read, write, transmit; bit 7 (status read) clear, update = the argument.
    EXPECT_TRUE(pO->Bool4 && pO->Bool5 && pO->Bool7 && pO->Bool6);
    EXPECT_FALSE(pO->Bool3);
    EXPECT_TRUE(pO->Bool8);
    TDatenStruktur* pN = Db.GetByHandle(pO->Next);
    ASSERT_NE(pN, nullptr);
    EXPECT_EQ(pN->Typ, 2);
    EXPECT_EQ(pN->Parent, pO->Handle);
    EXPECT_EQ(pN->Name, "Next from Schalten " + std::to_string(pO->Handle));
    EXPECT_EQ(pN->Param1, 3);
    EXPECT_EQ(pN->Param15, 2049);
    EXPECT_EQ(pN->Next, 0);

    // An object without links: its record and one continuation record, Param15 0.
    ASSERT_TRUE(pMgmt->CreateObjektDatensatz(4, 50, "Frei", "", 0, 0, 0, -1, -1, 0, false,
                                             NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false));
    std::list<TDatenStruktur*> lst;
    Db.Filter("Param4", 4, lst);
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst.front()->Param15, 0);
    EXPECT_NE(Db.GetByHandle(lst.front()->Next), nullptr);
    EXPECT_EQ(lst.front()->Param16, 1004);
    EXPECT_EQ(Fehler.Lines().Count(), 0);
}

TEST_F(RecoObjekte, InternalGroupFirst)
{
    Tabellen(sGaTabelle, Bytes({0x03, 0x00, 0x03, 0x80, 0x07, 0x00, 0x01, 0x00, 0x08, 0x00, 0x02, 0x00, 0x07, 0x00}));
    bool bIntern = false;
    std::list<std::uint16_t> e, i;
    pMgmt->GetObjektGroupAddresses(7, bIntern, e, i);
    EXPECT_EQ(i, (std::list<std::uint16_t>{0x8003}));
    EXPECT_EQ(e, (std::list<std::uint16_t>{0x0A03}));
    EXPECT_TRUE(bIntern);

    TDatenStruktur* pOrdner = Db.CreateDatensatz(1, 5005, 1);
    pMgmt->m_iInternGroupFolder = pOrdner->Handle;
    ASSERT_TRUE(pMgmt->CreateObjektDatensatz(7, 50, "Wert", "", 0, 0, 0, -1, -1, 0, false,
                                             NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false));
    TDatenStruktur* pO = Db.Find("Typ", 806);
    EXPECT_TRUE(pO->Bool10);
    EXPECT_EQ(pO->Param15, 2563);
    TDatenStruktur* pG = Db.GetByHandle(pO->Param19);
    ASSERT_NE(pG, nullptr);
    EXPECT_EQ(pG->Typ, 5006);
    EXPECT_EQ(pG->Name, Ansi("Neue interne Gruppe"));
    EXPECT_EQ(pG->Param10, 32771);
    EXPECT_EQ(pG->Param1, 3);
    // The size code: the object's type byte (7 + 3), as the model's internal group reads Param11.
    EXPECT_EQ(pG->Param11, 10);
    EXPECT_EQ(pG->Parent, pOrdner->Handle);
    EXPECT_EQ(Db.GetByHandle(pO->Next)->Param19, 0);

    // A second object on the same group takes the same record.
    ASSERT_TRUE(pMgmt->CreateObjektDatensatz(7, 50, "Wert2", "", 0, 0, 0, -1, -1, 0, false,
                                             NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false));
    std::list<TDatenStruktur*> lst;
    Db.Filter("Typ", 5006, lst);
    EXPECT_EQ(lst.size(), 1u);
}

// Three extern addresses and one internal value: the object record and two continuation records,
// chained by Next; the internal value is linked from the object record only.
TEST_F(RecoObjekte, ThirdExternAddressGoesIntoASecondContinuationRecord)
{
    // Object 3: extern entry 1, internal 0x8005, extern entries 2 and 3.
    Tabellen(Bytes({0x04, 0x11, 0x05, 0x08, 0x01, 0x0A, 0x03, 0x0B, 0x04}),
             Bytes({0x04, 0x00, 0x01, 0x00, 0x03, 0x00, 0x05, 0x80, 0x03, 0x00, 0x02, 0x00, 0x03, 0x00, 0x03, 0x00,
                    0x03, 0x00}));
    EXPECT_EQ(Extern(3), (std::list<std::uint16_t>{0x0801, 0x0A03, 0x0B04}));
    TDatenStruktur* pOrdner = Db.CreateDatensatz(1, 5005, 1);
    pMgmt->m_iInternGroupFolder = pOrdner->Handle;
    ASSERT_TRUE(pMgmt->CreateObjektDatensatz(3, 50, "Schalten", "", 11, 9, -1, -1, -1, 7, false,
                                             NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false));
    TDatenStruktur* pO = Db.Find("Typ", 806);
    ASSERT_NE(pO, nullptr);
    EXPECT_FALSE(pO->Bool10) << "the first link is extern";
    EXPECT_EQ(pO->Param15, 0x0801);
    TDatenStruktur* pG = Db.GetByHandle(pO->Param19);
    ASSERT_NE(pG, nullptr);
    EXPECT_EQ(pG->Typ, 5006);
    EXPECT_EQ(pG->Param10, 0x8005);
    TDatenStruktur* pN1 = Db.GetByHandle(pO->Next);
    ASSERT_NE(pN1, nullptr);
    EXPECT_EQ(pN1->Param15, 0x0A03);
    EXPECT_EQ(pN1->Param19, 0);
    TDatenStruktur* pN2 = Db.GetByHandle(pN1->Next);
    ASSERT_NE(pN2, nullptr);
    EXPECT_EQ(pN2->Typ, 2);
    EXPECT_EQ(pN2->Parent, pO->Handle);
    EXPECT_EQ(pN2->Name, "Next from Schalten " + std::to_string(pO->Handle));
    EXPECT_EQ(pN2->Param1, 0);
    EXPECT_EQ(pN2->Param15, 0x0B04);
    EXPECT_EQ(pN2->Param19, 0);
    EXPECT_EQ(pN2->Next, 0);
    std::list<TDatenStruktur*> lst;
    Db.Filter("Typ", 2, lst);
    EXPECT_EQ(lst.size(), 2u);
    EXPECT_EQ(Fehler.Lines().Count(), 0);
}

TEST_F(RecoObjekte, WithoutTheFolderTheBoxComesOncePerObject)
{
    // Object 7: internal 0x8003 and 0x8004, external entry 1.
    Tabellen(sGaTabelle, Bytes({0x03, 0x00, 0x03, 0x80, 0x07, 0x00, 0x04, 0x80, 0x07, 0x00, 0x01, 0x00, 0x07, 0x00}));
    Dialogs->Expect(IDOK, "Fehler", "Ordner Interne Gruppenadresses muss erzeugt werden!");
    ASSERT_TRUE(pMgmt->CreateObjektDatensatz(7, 50, "Wert", "", 0, 0, 0, -1, -1, 0, false,
                                             NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false));
    std::list<TDatenStruktur*> lst;
    Db.Filter("Typ", 5006, lst);
    ASSERT_EQ(lst.size(), 2u);
    EXPECT_EQ(lst.front()->Parent, 0);
    EXPECT_EQ(Boxen(Dialogs).size(), 1u);
    // A second object on the same groups makes no record, and is told all the same.
    Dialogs->Expect(IDOK, "Fehler", "Ordner Interne Gruppenadresses muss erzeugt werden!");
    ASSERT_TRUE(pMgmt->CreateObjektDatensatz(7, 50, "Wert2", "", 0, 0, 0, -1, -1, 0, false,
                                             NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false));
    lst.clear();
    Db.Filter("Typ", 5006, lst);
    EXPECT_EQ(lst.size(), 2u);
    EXPECT_EQ(Boxen(Dialogs).size(), 2u);
}

TEST_F(RecoObjekte, DescriptorsAndTheirValueLengths)
{
    Tabellen(sGaTabelle, Bytes({0, 0}));
    std::uint8_t byC = 0, byT = 0, byL = 0;
    ASSERT_TRUE(pMgmt->GetObjektData(7, byC, byT, byL));
    EXPECT_EQ(byC, 0x54);
    EXPECT_EQ(byT, 10);
    EXPECT_EQ(byL, 32);
    EXPECT_EQ(TRecoObjectManagement::LengthInBits(15), 0);
    EXPECT_EQ(TRecoObjectManagement::LengthInBits(16), 0);
    EXPECT_EQ(TRecoObjectManagement::LengthInBits(8), 16);
    // A link table of count 0: no object has an address, the flag stays as it was.
    bool b = true;
    std::list<std::uint16_t> e = {1}, i = {2};
    pMgmt->GetObjektGroupAddresses(3, b, e, i);
    EXPECT_TRUE(b);
    EXPECT_TRUE(e.empty() && i.empty());
}

TEST_F(RecoObjekte, UnreadableFlagsAndTypeBecomeDefaultsInTheErrorList)
{
    Tabellen(sGaTabelle, Bytes({0, 0}));
    // Entry 200 lies beyond the object table: every read of it reports (the copy, then the reads).
    struct TAllesOk : IUserDialogFace
    {
        int Show(TUserDialogRequest&) override { return IDOK; }
    };
    TUserDialogFaceScope Scope(std::make_shared<TAllesOk>());
    ASSERT_TRUE(pMgmt->CreateObjektDatensatz(200, 50, "Aus", "", 0, 0, 0, 1, 2, 0, false,
                                             NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false));
    TDatenStruktur* pO = Db.Find("Typ", 806);
    EXPECT_FALSE(pO->Bool4 || pO->Bool5 || pO->Bool6 || pO->Bool7 || pO->Bool3);
    EXPECT_EQ(pO->Param8, 0);
    EXPECT_EQ(pO->Param16, 1);
    const TStringList& l = Fehler.Lines();
    ASSERT_EQ(l.Count(), 6);
    EXPECT_EQ(l[0], "Aus: Kommunikation = Aus");
    EXPECT_EQ(l[3], Ansi("Aus: Übertragen = Aus"));
    EXPECT_EQ(l[4], "Aus: Statusabfrage = Aus");
    EXPECT_EQ(l[5], "Aus: Objekttyp = unsichtbar");
}

// An erased link table counts 0xFFFF links: only the 512 links of its 2050 bytes are read, with one
// box for the excess.
TEST_F(RecoObjekte, AnErasedLinkTableIsReadOnlyAsFarAsItsArea)
{
    Dialogs->Expect(IDOK, "Error", "The link table counts 65535 links, its area holds 512: only these are read.");
    Tabellen(sGaTabelle, std::string(2050, '\xFF'));
    bool b = false;
    std::list<std::uint16_t> e, i;
    pMgmt->GetObjektGroupAddresses(0xFFFF, b, e, i);
    EXPECT_EQ(i.size(), 512u);
    EXPECT_TRUE(b);
    const auto v = Boxen(Dialogs);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].sFunction, "TRecoObjectManagement::FillListGroupAddresses");
}

TEST_F(RecoObjekte, ALinkThatCannotBeReadIsLeftOut)
{
    // Two links in a 10-byte area whose stream ends after 8 bytes: the second link's group address
    // (entry 2) is there, its object number is not; it is not entered with the first one's number.
    GaStream = RecoTest::Stream(sGaTabelle);
    LinkStream = RecoTest::Stream(Bytes({0x02, 0x00, 0x01, 0x00, 0x05, 0x00, 0x02, 0x00}));
    pGa = std::make_unique<TRecoDataManagament>(GaStream.get(), 0x116, 0x11C, 0, false);
    pLinks = std::make_unique<TRecoDataManagament>(LinkStream.get(), 0x63F6, 0x63FF, 0, true);
    Dialogs->Expect(IDOK, "Error", "The word could not read.");
    pMgmt = std::make_unique<TRecoObjectManagement>(nullptr, pGa.get(), pLinks.get(), &Db, &Fehler, 0x6200, 2, 8, 6, 7,
                                                    true, 0, 2, 4, 4, 0, true, 2, 4, 2);
    EXPECT_EQ(Extern(5), (std::list<std::uint16_t>{0x0801}));
    EXPECT_EQ(Boxen(Dialogs).size(), 1u);
}

TEST_F(RecoObjekte, ALinkBeyondTheAddressTableEndsTheFilling)
{
    Dialogs->Expect(IDOK, "Error", "The readable word is out of range.");
    Tabellen(sGaTabelle, Bytes({0x03, 0x00, 0x01, 0x00, 0x05, 0x00, 0x09, 0x00, 0x05, 0x00, 0x02, 0x00, 0x06, 0x00}));
    EXPECT_EQ(Extern(5), (std::list<std::uint16_t>{0x0801}));
    EXPECT_TRUE(Extern(6).empty());
}

// A table geometry the class cannot read gives its error box: the detail box "Error" of the link
// table's widths (met while the constructor fills the addresses), the plain box "Fehler" of the RAM
// position; the value is then 0 and the RAM operations answer false.
TEST_F(RecoObjekte, BadTableGeometryShowsItsErrorBox)
{
    Tabellen(sGaTabelle, Bytes({0x01, 0x00, 0x01, 0x00, 0x05, 0x00}));
    struct TGeometrie
    {
        std::uint8_t byRamByteWidth = 2, byRamBitCount = 4, byLinkCountWidth = 2, byLinkEntrySize = 4,
                     byLinkGaWidth = 2;
    };
    struct TFall
    {
        const char* sName;
        TGeometrie g;
        bool bDetail;
        const char* sText;       // the detail box's text; the plain box's text up to its line number
        const char* sFunktion;   // the detail box's method
    };
    const auto Mit = [](auto fn) {
        TGeometrie g;
        fn(g);
        return g;
    };
    const std::vector<TFall> lstFaelle = {
        {"LinkCountWidth5", Mit([](TGeometrie& g) { g.byLinkCountWidth = 5; }), true,
         "Can't read Link count from link table!", "TRecoObjectManagement::GetLengthLinkTable"},
        {"LinkCountWidth0", Mit([](TGeometrie& g) { g.byLinkCountWidth = 0; }), true,
         "Can't read Link count from link table!", "TRecoObjectManagement::GetLengthLinkTable"},
        {"ObjectNumberWidth0", Mit([](TGeometrie& g) { g.byLinkEntrySize = 2; }), true,
         "Can't read Object-Number from link table descriptor!", "TRecoObjectManagement::GetObjectNrAndLinkedGaNr"},
        {"ObjectNumberWidth5", Mit([](TGeometrie& g) { g.byLinkEntrySize = 7; }), true,
         "Can't read Object-Number from link table descriptor!", "TRecoObjectManagement::GetObjectNrAndLinkedGaNr"},
        {"GaNumberWidth5", Mit([](TGeometrie& g) { g.byLinkEntrySize = 7, g.byLinkGaWidth = 5; }), true,
         "Can't read link-Number from link table descriptor!", "TRecoObjectManagement::GetObjectNrAndLinkedGaNr"},
        {"RamByteWidth5", Mit([](TGeometrie& g) { g.byRamByteWidth = 5; }), false,
         "TRecoObjectManagement::GetRamOffsetByte: Can't read Ram-Offset-Byte!\n\nFile: RecoObjectManagement\nLine: ",
         ""},
        {"RamBitCount9", Mit([](TGeometrie& g) { g.byRamBitCount = 9; }), false,
         "TRecoObjectManagement::GetRamOffsetBit: Can't read Ram-Offset-Bit!\n\nFile: RecoObjectManagement\nLine: ",
         ""},
    };
    for (const TFall& f : lstFaelle)
    {
        SCOPED_TRACE(f.sName);
        TScriptedDialogsGuard Guard;
        Guard->Expect(IDOK, f.bDetail ? "Error" : "Fehler");
        const TGeometrie& g = f.g;
        TRecoObjectManagement m(pObj.get(), pGa.get(), pLinks.get(), &Db, &Fehler, 0x6200, 2, 8, 6, 7, true, 0,
                                g.byRamByteWidth, 4, g.byRamBitCount, 0, true, g.byLinkCountWidth, g.byLinkEntrySize,
                                g.byLinkGaWidth);
        int nWert = -1;
        const bool bByte = m.GetRamOffsetByte(pObj.get(), nWert);
        const bool bBit = m.GetRamOffsetBit(pObj.get(), nWert);
        bool bIntern = false;
        std::list<std::uint16_t> lstExtern, lstIntern;
        m.GetObjektGroupAddresses(5, bIntern, lstExtern, lstIntern);
        const auto lstBoxen = Guard->Shown();
        ASSERT_EQ(lstBoxen.size(), 1u);
        const TUserDialogRequest& Box = lstBoxen[0];
        if (f.bDetail)
        {
            EXPECT_EQ(Box.eKind, TUserDialogKind::DetailBox);
            EXPECT_EQ(Box.sCaption.str(), "Error");
            EXPECT_EQ(Box.sText.str(), f.sText);
            EXPECT_EQ(Box.sDetail.str(), "");
            EXPECT_EQ(Box.Field(UserDialogField::SourceFile).str(), "RecoObjectManagement");
            EXPECT_EQ(Box.Field(UserDialogField::Function).str(), f.sFunktion);
            EXPECT_FALSE(Box.Field(UserDialogField::Line).IsEmpty());
            EXPECT_EQ(Box.nFlags, MB_ICONERROR);
            // The link whose numbers could not be read is not entered.
            EXPECT_TRUE(lstExtern.empty());
        }
        else
        {
            EXPECT_NE(Box.eKind, TUserDialogKind::DetailBox);
            EXPECT_EQ(Box.sCaption.str(), "Fehler");
            EXPECT_EQ(Box.sText.str().substr(0, std::string(f.sText).size()), f.sText);
            EXPECT_EQ(Box.nFlags & 0xF, MB_OK);
            EXPECT_FALSE(std::string(f.sName) == "RamByteWidth5" ? bByte : bBit);
            EXPECT_EQ(lstExtern, (std::list<std::uint16_t>{0x0801}));
        }
    }
}

TEST_F(RecoObjekte, EtsObjectDataNamesTheObject)
{
    Tabellen(sGaTabelle, Bytes({0, 0}));
    std::multimap<int, tagRecEtsDbObjectData> m;
    m.emplace(99, tagRecEtsDbObjectData{3, 77, 1, 5, "Aus ETS", "Funktion"});
    m.emplace(99, tagRecEtsDbObjectData{3, 78, 1, 6, "Andere", ""});
    m.emplace(99, tagRecEtsDbObjectData{3, 79, 0, 0, "Ohne Schl\xFCssel", ""});
    pMgmt->SetListEtsDbObjectData(m);
    long lId = 0;
    AnsiString sName, sFkt;
    // Both keys 0 name no object, even where an entry has a second key 0; one key 0 is compared.
    EXPECT_FALSE(pMgmt->GetObjectEtsDbData(3, 0, 0, lId, sName, sFkt));
    EXPECT_EQ(lId, 0);
    EXPECT_EQ(sName, "");
    EXPECT_TRUE(pMgmt->GetObjectEtsDbData(3, 1, 0, lId, sName, sFkt));
    EXPECT_EQ(lId, 79);
    sName = "";
    EXPECT_TRUE(pMgmt->GetObjectEtsDbData(3, 9, 6, lId, sName, sFkt));
    EXPECT_EQ(lId, 78);
    EXPECT_EQ(sName, "Andere");
    pMgmt->m_bTakeFunctionName = true;
    sName = "";
    EXPECT_TRUE(pMgmt->GetObjectEtsDbData(3, 9, 5, lId, sName, sFkt));
    EXPECT_EQ(sFkt, "Funktion");
    EXPECT_FALSE(pMgmt->GetObjectEtsDbData(4, 9, 5, lId, sName, sFkt));
}

class RecoFehlerliste : public TScriptedDialogsTest
{
};

TEST_F(RecoFehlerliste, ShowsTheHeadingAndEveryLine)
{
    TRecoErrors l;
    l.ShowErrors();   // nothing to show
    EXPECT_TRUE(Boxen(Dialogs).empty());
    l.ErrorDefaultParam(Ansi("Raumbediengerät"), Ansi("Tonhöhe"), "Mittel", "");
    Dialogs->Expect(IDOK, "Rekonstruktion");
    l.ShowErrors();
    const auto v = Boxen(Dialogs);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].sText, Ansi("Folgende Parameter konnten nicht rekonstruiert werden.\n\rEs wurden die Defaultwerte "
                               "gesetzt.\r\n \r\nRaumbediengerät: Tonhöhe = Mittel\r\n")
                              .str());
    EXPECT_EQ(v[0].nFlags, 0u);
    l.ErrorDefaultParam("", "P", "1", "Pre");
    l.ErrorDefaultParam("", "P", "1", "");
    l.ErrorDefaultParam("", "P", "1", "");
    EXPECT_EQ(l.Lines()[1], "Pre-: P = 1");
    EXPECT_EQ(l.Lines()[2], ": P = 1");
    // The list is kept: a second box shows the first line again, then the new ones, duplicates too.
    Dialogs->Expect(IDOK, "Rekonstruktion");
    l.ShowErrors();
    const auto w = Boxen(Dialogs);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[1].sText, Ansi("Folgende Parameter konnten nicht rekonstruiert werden.\n\rEs wurden die Defaultwerte "
                               "gesetzt.\r\n \r\nRaumbediengerät: Tonhöhe = Mittel\r\nPre-: P = 1\r\n: P = 1\r\n"
                               ": P = 1\r\n")
                              .str());
}

// The part readers' base keeps what it was given.
class TTestTeil : public TRecoBasisClass
{
public:
    using TRecoBasisClass::TRecoBasisClass;
    const AnsiString& Name() const { return m_sName; }
    TUlvoDatenbank* Db() const { return m_pDatenbank; }
};

TEST(RecoBasisClass, HoldsItsFive)
{
    TUlvoDatenbank db;
    TRecoErrors e;
    std::unique_ptr<TRecoBasisClass> p = std::make_unique<TTestTeil>(nullptr, nullptr, &db, "Display", &e);
    EXPECT_EQ(static_cast<TTestTeil*>(p.get())->Name(), "Display");
    EXPECT_EQ(static_cast<TTestTeil*>(p.get())->Db(), &db);
}

} // namespace
