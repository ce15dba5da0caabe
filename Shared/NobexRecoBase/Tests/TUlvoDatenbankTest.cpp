// The handle table and the record database: handle issue and conversion with their limits and
// texts, finding and filtering, and the database text line by line.
#include "E_DatenStruktur.h"
#include "Exception.h"
#include "RecoTestHilfe.h"
#include "TUlvoDatenbank.h"
#include "TUlvoHandle.h"

#include <gtest/gtest.h>

using namespace NobexRecoBase;
using NobexBasic::TDatenStruktur;

namespace {

// Runs fn and hands back the text of the Exception it throws, or "" when it returns normally, so a
// missing throw fails the comparison with the expected text. Exceptions of other types pass
// through.
std::string Meldung(const std::function<void()>& fn)
{
    try
    {
        fn();
    }
    catch (const Exception& e)
    {
        return e.Message.str();
    }
    return "";
}

// Covers the order of issue: GetNew goes one above the highest known handle and falls back to gaps
// once the top is used up, while GetNewNextFree names the lowest free handle without taking it,
// which is why 4 comes twice below.
TEST(UlvoHandle, IssuesAboveTheTopThenTheLowestGap)
{
    std::list<int> lstLeer;
    TUlvoHandle h(lstLeer);
    EXPECT_EQ(h.GetNew(), 1);
    EXPECT_EQ(h.GetNew(), 2);
    EXPECT_EQ(h.GetNew(), 3);
    EXPECT_EQ(h.GetNewNextFree(), 4);
    EXPECT_EQ(h.GetNew(), 4);

    // The start list counts only after BuildNewTable: before it GetNew answers 1, after it 10, one
    // above the 9, and the doubled 9 does no harm. The build also forgets the 1 issued earlier, so
    // 1 is free again.
    std::list<int> lstStart = {5, 9, 9};
    TUlvoHandle s(lstStart);
    EXPECT_EQ(s.GetNew(), 1);
    s.BuildNewTable();
    EXPECT_EQ(s.GetNew(), 10);
    EXPECT_EQ(s.GetNewNextFree(), 1);

    // All handles from 1 to 65534 except 7 are taken. With no room at the top GetNew must return
    // the gap; after that the table is full, GetNewNextFree answers 65535 and GetNew throws.
    std::list<int> lstOben;
    for (int i = 1; i <= 0xFFFE; ++i)
        if (i != 7)
            lstOben.push_back(i);
    TUlvoHandle o(lstOben);
    o.BuildNewTable();
    EXPECT_EQ(o.GetNew(), 7);
    EXPECT_EQ(o.GetNewNextFree(), 0xFFFF);
    EXPECT_EQ(Meldung([&] { o.GetNew(); }), "TUlvoHandle::GetNew; Handle Overflow: 65535");
}

TEST(UlvoHandle, ConvertsPastTheBlockedHandles)
{
    // 1 to 3 are in use and 4 and 5 are blocked, so the first conversion has to land on 6.
    std::list<int> lstStart = {1, 2, 3}, lstSperr = {4, 5};
    TUlvoHandle h(lstStart);
    h.BuildNewTable();
    h.MakeSperrListe(lstSperr);
    EXPECT_EQ(h.Konvert(100), 6);
    EXPECT_EQ(h.Get(100), 6);
    EXPECT_EQ(h.Get("100"), 6);
    // The char pointer overload reads leniently, skipping the blank, the plus sign and the
    // trailing x; the AnsiString overload below throws on such a tail.
    EXPECT_EQ(h.Get(" +100x"), 6);
    EXPECT_EQ(h.Get(AnsiString("100")), 6);
    // An unconverted handle gives -1 from Get, but an exception from Get_E.
    EXPECT_EQ(h.Get(101), -1);
    EXPECT_EQ(Meldung([&] { h.Get_E(101); }), "TUlvoHandle::Get_EUnknown Handle: 101");
    EXPECT_THROW(h.Get(AnsiString("10x")), EConvertError);
    // A second conversion of the same handle takes a handle, but the first answer stays.
    EXPECT_EQ(h.Konvert(100), 7);
    EXPECT_EQ(h.Get(100), 6);
    // Clearing drops the pairs, not the issued handles: 6 and 7 stay used, so the next new one is
    // 8.
    h.ClearKonvertListe();
    EXPECT_EQ(h.Get(100), -1);
    EXPECT_EQ(h.GetNew(), 8);
}

// Konvert gives no handle beyond 0xFFFE (0xFFFF is "none" and handles are 16-bit).
TEST(UlvoHandle, KonvertStopsAtTheLastHandle)
{
    // Starting at 65533 leaves room for exactly one conversion. The refused second one must leave
    // no pair behind, hence the -1 at the end.
    std::list<int> lstStart = {0xFFFD};
    TUlvoHandle h(lstStart);
    h.BuildNewTable();
    EXPECT_EQ(h.Konvert(1), 0xFFFE);
    EXPECT_EQ(Meldung([&] { h.Konvert(2); }), "TUlvoHandle::Konvert; Handle Overflow: 65535");
    EXPECT_EQ(h.Get(2), -1);
}

class UlvoHandleStart : public TScriptedDialogsTest
{
};

TEST_F(UlvoHandleStart, ASecondStartShowsTheBoxAndGoesOn)
{
    std::list<int> lstLeer;
    TUlvoHandle h(lstLeer);
    h.Start();
    // The answer has to be scripted before the second Start, which opens the box.
    Dialogs->Expect(IDOK, "TUlvoHandle::Write");
    h.Start();
    EXPECT_TRUE(TUlvoHandle::fAktiv);
    // Starts are not counted: one End clears the static flag after two of them. Without it the
    // flag would stay set for later tests in the process.
    h.End();
    EXPECT_FALSE(TUlvoHandle::fAktiv);
    const auto v = RecoTest::Boxen(Dialogs);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].sText, Ansi("Funktion Write wird schon benutztAusführung abgebrochen").str());
    EXPECT_EQ(v[0].nFlags, static_cast<unsigned>(MB_OK));
}

TEST(UlvoDatenbank, HandlesFindAndFilter)
{
    TUlvoDatenbank db;
    TDatenStruktur* p1 = db.CreateDatensatz(0, 109, 0);
    TDatenStruktur* p2 = db.CreateDatensatz(1, 6331, 1);
    EXPECT_EQ(p1->Handle, 1);
    EXPECT_EQ(p1->Typ, 109);
    EXPECT_EQ(p2->Handle, 2);
    EXPECT_EQ(p2->System, 1);
    EXPECT_EQ(p2->Parent, 1);
    EXPECT_TRUE(db.DeleteDatensatz(2));
    // The deleted handle 2 is not issued again; the new record gets 3.
    EXPECT_EQ(db.CreateDatensatz(1, 6331, 1)->Handle, 3);
    EXPECT_EQ(db.GetByHandle(2), nullptr);
    EXPECT_FALSE(db.DeleteDatensatz(2));

    db.CreateDatensatz(1, 2, 3);   // 4
    db.CreateDatensatz(1, 6331, 1)->Name = "B";   // 5
    // Records 3 and 5 both have type 6331, and Find returns the first.
    EXPECT_EQ(db.Find("Typ", 6331)->Handle, 3);
    EXPECT_EQ(db.Find("Name", AnsiString("B"))->Handle, 5);
    EXPECT_EQ(db.Find("Bool3", true), nullptr);
    // The list starts with p1 to show that Filter empties it first: two hits remain, not three,
    // and a filter without a hit returns false and leaves it empty.
    std::list<TDatenStruktur*> lst = {p1};
    EXPECT_TRUE(db.Filter("Typ", 6331, lst));
    ASSERT_EQ(lst.size(), 2u);
    EXPECT_EQ(lst.front()->Handle, 3);
    EXPECT_FALSE(db.Filter("Typ", 2000, lst));
    EXPECT_TRUE(lst.empty());
    // An unknown field name throws as soon as there is a record to compare; the empty database
    // below answers nullptr for the same name.
    EXPECT_THROW(db.Find("Param20", 1), NobexBasic::E_DatenStruktur);
    // A text literal is compared as a text, not as a flag.
    ASSERT_NE(db.Find("Name", "B"), nullptr);
    EXPECT_EQ(db.Find("Name", "B")->Handle, 5);
    EXPECT_EQ(db.Find("Name", "C"), nullptr);
    EXPECT_TRUE(db.Filter("Name", "B", lst));
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst.front()->Handle, 5);

    TUlvoDatenbank leer;
    EXPECT_EQ(leer.Find("Param20", 1), nullptr);
    EXPECT_FALSE(leer.DeleteDatensatz(1));
}

TEST(UlvoDatenbank, WritesTheDatabaseText)
{
    TUlvoDatenbank db;
    TDatenStruktur* p1 = db.CreateDatensatz(0, 109, 0);
    p1->Name = "System";
    TDatenStruktur* p2 = db.CreateDatensatz(1, 6331, 1);
    p2->Param1 = 7;
    const TDatenStruktur Leer;
    TMemoryStream s;
    // Old content in the stream must be replaced, not appended to, and Write must leave the
    // position at 0.
    s.WriteBuffer("alt", 3);
    ASSERT_TRUE(db.Write(&s, "SX Version: 1. 2 Typ:A"));
    EXPECT_EQ(s.Position(), 0);
    const std::string sErwartet = Leer.GetHeaderString().str() + "\r\n" + Leer.GetKommentarString().str() + "\r\n" +
                                  "<Version>\r\nVersion=SX Version: 1. 2 Typ:A\r\n</Version>\r\n<DB>\r\n" +
                                  p1->GetDatensatzString().str() + "\r\n" + p2->GetDatensatzString().str() +
                                  "\r\n</DB>\r\n";
    EXPECT_EQ(RecoTest::Text(s), sErwartet);
    // rfind with position 0 matches only at the start of the line: handle, name and type come
    // first.
    EXPECT_EQ(p1->GetDatensatzString().str().rfind("1,System,109,0,0,0,", 0), 0u);

    // Without records the header, the version block and the empty DB frame are still written.
    TUlvoDatenbank leer;
    TMemoryStream t;
    ASSERT_TRUE(leer.Write(&t, "V"));
    EXPECT_EQ(RecoTest::Text(t), Leer.GetHeaderString().str() + "\r\n" + Leer.GetKommentarString().str() +
                                     "\r\n<Version>\r\nVersion=V\r\n</Version>\r\n<DB>\r\n</DB>\r\n");
    EXPECT_FALSE(leer.Write(nullptr, "V"));
}

} // namespace
