// Tests of the record table: reading and writing record text, keys, iteration, filtered child tables
// and their write-back, Find and the stable Sort.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TDatenManager.h"
#include "TMemoryStream.h"
#include "TStringList.h"
#include "TUserDialog.h"

using namespace NobexBasic;

namespace {

using TTabelle = TDatenManager<TDatenStruktur>;

std::string DateiLesen(const char* pszName)
{
    std::ifstream f(std::string(KAV_TEST_DATA_DIR) + "/" + pszName, std::ios::binary);
    EXPECT_TRUE(f) << pszName;
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::unique_ptr<TMemoryStream> Strom(const std::string& sText)
{
    auto p = std::make_unique<TMemoryStream>();
    p->WriteBuffer(sText.data(), static_cast<int>(sText.size()));
    p->SetPosition(static_cast<long long>(sText.size())); // the reader must start at 0 by itself
    return p;
}

std::string Inhalt(TMemoryStream& s)
{
    return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

std::string OhneCR(std::string s)
{
    std::erase(s, '\r');
    return s;
}

TDatenStruktur Satz(int nHandle, short nTyp, int nParent, int nParam1 = 0, const char* pszName = "")
{
    TDatenStruktur d;
    d.Handle = nHandle;
    d.Typ = nTyp;
    d.Parent = nParent;
    d.Param1 = nParam1;
    d.Name = pszName;
    return d;
}

std::unique_ptr<TTabelle> Tabelle(const std::vector<TDatenStruktur>& Saetze)
{
    TMemoryStream leer;
    auto p = std::make_unique<TTabelle>(&leer);
    for (const TDatenStruktur& d : Saetze)
        p->AddDatensatz(&d);
    return p;
}

// The handles in walking order.
std::vector<int> Handles(TTabelle& t)
{
    std::vector<int> v;
    for (TDatenStruktur* p = t.GetFirst(); p; p = t.GetNext())
        v.push_back(p->Handle);
    return v;
}

std::vector<int> Keys(const TTabelle& t)
{
    std::vector<int> v;
    for (const auto& e : t.GetDaten())
        v.push_back(e.first);
    return v;
}

// The three records of data/records.txt.
std::vector<TDatenStruktur> FixtureSaetze()
{
    TDatenStruktur a;
    a.Handle = 1;
    a.Name = Ansi("Raumbediengerät");
    a.Typ = 109;
    a.Param1 = 1;
    a.Param4 = 7;
    TDatenStruktur b;
    b.Handle = 2;
    b.Name = "Display";
    b.Typ = 6332;
    b.Parent = 1;
    b.System = 1;
    b.Next = 3;
    b.Param1 = 1;
    b.Param2 = -5;
    b.Param3 = INT_MAX;
    b.Param4 = INT_MIN;
    b.Param19 = 19;
    b.Bool1 = b.Bool3 = b.Bool10 = true;
    b.String1 = "Zeile 1";
    b.String3 = "Text mit Leerzeichen ";
    TDatenStruktur c;
    c.Handle = 3;
    c.Name = "Next from Display 2";
    c.Typ = 2;
    c.Parent = 2;
    c.System = 1;
    c.Param14 = 1234;
    c.Param15 = 2305;
    c.String1 = "a,b";
    c.String2 = "\"zitiert\"";
    c.String3 = "</DB>";
    c.String4 = "Zeile1\r\nZeile2";
    c.String5 = "50%";
    return {a, b, c};
}

TEST(TDatenManagerText, ReadsTheFixtureWithCrLfAndWithLf)
{
    const std::vector<TDatenStruktur> Erwartet = FixtureSaetze();

    const std::string sText = DateiLesen("records.txt");
    for (const std::string& s : {sText, OhneCR(sText)})
    {
        auto pStream = Strom(s);
        TTabelle t(pStream.get());
        ASSERT_EQ(t.Count(), 3);
        EXPECT_EQ(Keys(t), (std::vector<int>{1, 2, 3}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(t.GetDaten().at(i + 1), Erwartet[i]) << "record " << i + 1;
    }
}

TEST(TDatenManagerText, WritesLinesBeforeRecordsAfterAndReadsThemBack)
{
    auto pStream = Strom(DateiLesen("records.txt"));
    TTabelle t(pStream.get());

    TStringList Vorher, Nachher;
    Vorher.Add("<Version>");
    Vorher.Add("Version=SX 1.6");
    Vorher.Add("</Version>");
    Vorher.Add("<DB>");
    Nachher.Add("</DB>");
    TMemoryStream Ziel;
    Ziel.WriteBuffer("old content that must go", 24);
    t.WriteToStream(&Ziel, &Vorher, &Nachher);
    EXPECT_EQ(Ziel.Position(), 0);
    EXPECT_EQ(Inhalt(Ziel), DateiLesen("table_written.txt"));

    // Without the surrounding lines the text reads back to the same records in the same order.
    t.WriteToStream(&Ziel);
    TTabelle wieder(&Ziel);
    ASSERT_EQ(Keys(wieder), Keys(t));
    for (const auto& [nKey, d] : t.GetDaten())
        EXPECT_EQ(wieder.GetDaten().at(nKey), d);
}

TEST(TDatenManagerText, PartOfATextReadsInPlaceAndGivenRecordsWriteAsTheTable)
{
    // LoadFromText reads exactly the part given; the lines around it are not records.
    const std::string sText = "<DB>\r\n" + DateiLesen("records.txt") + "</DB>";
    TMemoryStream leer;
    TTabelle t(&leer);
    t.LoadFromText(std::string_view(sText).substr(6, sText.size() - 6 - 5));
    ASSERT_EQ(t.Count(), 3);

    // The records written from a list, without a table, give the table's own text.
    TStringList Vorher, Nachher;
    Vorher.Add("<Version>");
    Vorher.Add("Version=SX 1.6");
    Vorher.Add("</Version>");
    Vorher.Add("<DB>");
    Nachher.Add("</DB>");
    std::vector<const TDatenStruktur*> lstSaetze;
    for (const auto& [nKey, d] : t.GetDaten())
        lstSaetze.push_back(&d);
    TMemoryStream Ziel;
    Ziel.WriteBuffer("old content that must go", 24);
    TTabelle::WriteToStream(&Ziel, lstSaetze, &Vorher, &Nachher);
    EXPECT_EQ(Ziel.Position(), 0);
    EXPECT_EQ(Inhalt(Ziel), DateiLesen("table_written.txt"));

    // Entnehmen hands the records over by key and leaves the table empty.
    const std::vector<TDatenStruktur> Erwartet = FixtureSaetze();
    const std::map<int, TDatenStruktur> Daten = t.Entnehmen();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.GetFirst(), nullptr);
    ASSERT_EQ(Daten.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Daten.at(i + 1), Erwartet[static_cast<std::size_t>(i)]) << "record " << i + 1;
}

TEST(TDatenManagerText, TableOfSpecialRecordsRoundTrips)
{
    std::vector<TDatenStruktur> Saetze = FixtureSaetze();
    TDatenStruktur d = Satz(9, SHRT_MIN, INT_MAX, INT_MIN, "");
    d.Name = Ansi("Küche, \"Süd\"\n<DB>");
    Saetze.push_back(d);
    auto t = Tabelle(Saetze);
    TMemoryStream s;
    t->WriteToStream(&s);
    TTabelle wieder(&s);
    ASSERT_EQ(wieder.Count(), 4);
    EXPECT_EQ(Handles(wieder), (std::vector<int>{1, 2, 3, 9}));
    int i = 0;
    for (TDatenStruktur* p = wieder.GetFirst(); p; p = wieder.GetNext())
        EXPECT_EQ(*p, Saetze[i++]);
}

TEST(TDatenManagerText, MalformedLineNamesLineAndItemAndLeavesTheTableAsItWas)
{
    auto pStream = Strom(DateiLesen("records.txt"));
    TTabelle t(pStream.get());
    TDatenStruktur* pErster = t.GetFirst();
    const std::map<int, TDatenStruktur> Vorher = t.GetDaten();

    const std::string sGut = FixtureSaetze()[1].GetDatensatzString("").str();
    struct
    {
        std::string sText;
        const char* pszMeldung;
    } const Faelle[] = {
        {"#Kommentar\r\n" + sGut + "\r\n" + sGut.substr(0, sGut.size() - 5) + "\r\n",
         "Zeile 3: Datensatz unvollständig: 40 statt 41 Einträge, Endekennung \"Ende\" fehlt"},
        {sGut + "\n\n1,x,abc" + sGut.substr(sGut.find(",6332,") + 5) + "\n",
         "Zeile 3: Eintrag 3 (Typ): \"abc\" ist keine Zahl"},
        {"1,2,3\r\n", "Zeile 1: Datensatz unvollständig: 3 statt 41 Einträge, Endekennung \"Ende\" fehlt"},
    };
    for (const auto& f : Faelle)
    {
        auto pSchlecht = Strom(f.sText);
        try
        {
            t.LoadFromStream(pSchlecht.get());
            ADD_FAILURE() << "no E_DatenManager for " << f.pszMeldung;
        }
        catch (const E_DatenManager& e)
        {
            EXPECT_EQ(AnsiToUtf8(e.Message), f.pszMeldung);
        }
        EXPECT_EQ(t.GetDaten(), Vorher);
        EXPECT_EQ(&t.GetDaten().at(1), pErster); // the same record objects
    }
    // The walk that was going on continues.
    EXPECT_EQ(t.GetNext()->Handle, 2);

    EXPECT_THROW(TTabelle(static_cast<TMemoryStream*>(nullptr)), E_DatenManager);
    EXPECT_THROW(t.LoadFromStream(nullptr), E_DatenManager);
}

TEST(TDatenManagerText, EveryLineEndReadsAsTheLineAlone)
{
    // Usual lines are read where they stand, odd ones line by line: both give what Fill gives for
    // the line, and a bad line after odd ones is still named by its number.
    const std::vector<TDatenStruktur> Saetze = FixtureSaetze();
    std::vector<std::string> lstZeilen;
    for (const TDatenStruktur& d : Saetze)
        lstZeilen.push_back(d.GetDatensatzString("").str());
    const std::string sText = "#Kopf\r\n" + lstZeilen[0] + "\r\r\n" + "\n\r\n" + lstZeilen[1] + "\n" + lstZeilen[2] +
                              "\r\n" + lstZeilen[0] + "\r";
    auto pStream = Strom(sText);
    TTabelle t(pStream.get());
    ASSERT_EQ(t.Count(), 4);
    EXPECT_EQ(Keys(t), (std::vector<int>{1, 2, 3, 4}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.GetDaten().at(i + 1), Saetze[i % 3]) << "record " << i + 1;

    auto pSchlecht = Strom(lstZeilen[0] + "\r\r\n\n#c\r\n" + lstZeilen[1] + "\n" + lstZeilen[1] + "X\n");
    try
    {
        t.LoadFromStream(pSchlecht.get());
        ADD_FAILURE() << "no E_DatenManager";
    }
    catch (const E_DatenManager& e)
    {
        EXPECT_EQ(AnsiToUtf8(e.Message), "Zeile 5: Eintrag 41 (Endekennung): \"EndeX\" statt \"Ende\"");
    }
    EXPECT_EQ(t.Count(), 4);
}

TEST(TDatenManagerText, EmptyStreamAndCommentOnlyStreamGiveAnEmptyTable)
{
    for (const char* psz : {"", "#Handle\r\n#Vexa Diveroziri GmbH\r\n\r\n", "\n\n"})
    {
        auto p = Strom(psz);
        TTabelle t(p.get());
        EXPECT_EQ(t.Count(), 0);
        EXPECT_EQ(t.GetFirst(), nullptr);
        EXPECT_EQ(t.GetNext(), nullptr);
    }
}

TEST(TDatenManagerKeys, AddDatensatzStartsAtZeroOrAfterTheLargestKeyAndCopies)
{
    auto t = Tabelle({});
    TDatenStruktur d = Satz(7, 806, 1);
    t->AddDatensatz(&d);
    d.Handle = 8;
    t->AddDatensatz(&d);
    d.Handle = 99; // the table holds copies
    EXPECT_EQ(Keys(*t), (std::vector<int>{0, 1}));
    EXPECT_EQ(Handles(*t), (std::vector<int>{7, 8}));

    auto pStream = Strom(DateiLesen("records.txt"));
    TTabelle geladen(pStream.get());
    geladen.AddDatensatz(&d);
    EXPECT_EQ(Keys(geladen), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(geladen.size(), 4);

    geladen.Clear();
    EXPECT_EQ(geladen.Count(), 0);
    geladen.AddDatensatz(&d);
    EXPECT_EQ(Keys(geladen), (std::vector<int>{0}));
    EXPECT_THROW(geladen.AddDatensatz(nullptr), E_DatenManager);
}

TEST(TDatenManagerFilter, ChildHoldsCopiesUnderTheSameKeysAndWritesChangesBack)
{
    auto t = Tabelle({Satz(10, 806, 1), Satz(11, 900, 1), Satz(12, 806, 2), Satz(13, 806, 1)});
    TTabelle* pKind = t->Filter<int>("Typ", 806);
    ASSERT_NE(pKind, nullptr);
    EXPECT_EQ(pKind->GetParent(), t.get());
    EXPECT_EQ(Keys(*pKind), (std::vector<int>{0, 2, 3}));

    for (TDatenStruktur* p = pKind->GetFirst(); p; p = pKind->GetNext())
        p->Param5 = p->Handle * 2;
    EXPECT_EQ(t->GetDaten().at(0).Param5, 0); // copies: nothing changes before the release
    delete pKind;
    EXPECT_EQ(t->GetDaten().at(0).Param5, 20);
    EXPECT_EQ(t->GetDaten().at(1).Param5, 0);
    EXPECT_EQ(t->GetDaten().at(2).Param5, 24);
    EXPECT_EQ(t->GetDaten().at(3).Param5, 26);
    EXPECT_EQ(t->Count(), 4);

    // short, bool and text values; no match gives an empty table, not null.
    TTabelle* pLeer = t->Filter<short>("Typ", 5006);
    ASSERT_NE(pLeer, nullptr);
    EXPECT_EQ(pLeer->Count(), 0);
    TTabelle* pFlag = t->Filter("Bool1", false);
    EXPECT_EQ(pFlag->Count(), 4);
    TDatenStruktur mitName = Satz(14, 806, 1, 0, "Licht");
    t->AddDatensatz(&mitName);
    TTabelle* pName = t->Filter("Name", "Licht");
    EXPECT_EQ(Handles(*pName), (std::vector<int>{14}));
    // The table deletes the children it still holds (the sanitizer run checks for leaks).
}

TEST(TDatenManagerFilter, RemovedAndAddedRecordsOfAChildReachTheParent)
{
    auto t = Tabelle({Satz(10, 806, 1), Satz(11, 900, 1), Satz(12, 806, 2)});
    TTabelle* pKind = t->Filter<int>("Typ", 806);
    TTabelle* pEnkel = pKind->Filter<int>("Parent", 2);
    EXPECT_EQ(Handles(*pEnkel), (std::vector<int>{12}));

    // A record added to the grandchild gets a key that no table of the family uses, even one the
    // grandchild itself does not hold.
    TDatenStruktur neu = Satz(20, 806, 2);
    pEnkel->AddDatensatz(&neu);
    EXPECT_EQ(Keys(*pEnkel), (std::vector<int>{2, 3}));
    pEnkel->GetFirst()->Name = "geändert";
    delete pEnkel;
    EXPECT_EQ(Handles(*pKind), (std::vector<int>{10, 12, 20}));

    pKind->Clear(); // records the child no longer holds are removed from the parent
    delete pKind;
    EXPECT_EQ(Handles(*t), (std::vector<int>{11}));
}

TEST(TDatenManagerFilter, ParentDeletionWritesBackNestedChildrenFirst)
{
    auto pStream = Strom(DateiLesen("records.txt"));
    auto pWurzel = std::make_unique<TTabelle>(pStream.get());
    TTabelle* pKopie = new TTabelle(pWurzel.get()); // as the compiler copies its source table
    TTabelle* pKind = pKopie->Filter<int>("Parent", 1);
    TTabelle* pEnkel = pKind->Filter<int>("Typ", 6332);
    pEnkel->GetFirst()->Param19 = -19;

    delete pKopie; // grandchild into child into copy into the root
    EXPECT_EQ(pWurzel->GetDaten().at(2).Param19, -19);

    // A copy outlives the table it came from: it is detached, not deleted.
    TTabelle* pZweite = new TTabelle(pWurzel.get());
    pWurzel.reset();
    EXPECT_EQ(pZweite->GetParent(), nullptr);
    EXPECT_EQ(pZweite->Count(), 3);
    delete pZweite;
}

TEST(TDatenManagerFilter, ChildrenOfReplacedContentDoNotWriteBack)
{
    auto pStream = Strom(DateiLesen("records.txt"));
    TTabelle t(pStream.get());
    TTabelle* pKind = t.Filter<int>("Typ", 109);
    pKind->GetFirst()->Name = "alt";
    t.LoadFromStream(pStream.get()); // key 1 names a record of the new content now
    delete pKind;
    EXPECT_EQ(t.GetDaten().at(1).Name, Ansi("Raumbediengerät"));
    EXPECT_EQ(t.Count(), 3);
}

// Records the boxes shown and answers OK.
class TBoxZeuge : public IUserDialogFace
{
public:
    int Show(TUserDialogRequest& r) override
    {
        Boxen.push_back(r.sCaption + ": " + r.sText);
        return 1;
    }
    std::vector<AnsiString> Boxen;
};

TEST(TDatenManagerFilter, BadFieldNamesGiveNoChild)
{
    auto t = Tabelle({Satz(10, 806, 1)});
    auto pZeuge = std::make_shared<TBoxZeuge>();
    {
        TUserDialogFaceScope Scope(pZeuge);
        EXPECT_EQ(t->Filter<int>("", 806), nullptr);
        EXPECT_EQ(t->Filter<int>("0", 806), nullptr);
    }
    EXPECT_EQ(pZeuge->Boxen, (std::vector<AnsiString>(2, "TDatenManager::Filter: Filter: kein Feldname angegeben.")));
    auto leer = Tabelle({});
    for (TTabelle* p : {t.get(), leer.get()})
    {
        try
        {
            p->Filter<int>("Tip", 806);
            ADD_FAILURE() << "no E_DatenStruktur";
        }
        catch (const E_DatenStruktur& e)
        {
            EXPECT_EQ(e.Message, "Feld nicht vorhanden: Tip");
        }
    }
    EXPECT_THROW(t->Filter<int>("Name", 1), E_DatenStruktur);
}

TEST(TDatenManagerFind, FirstMatchInWalkingOrderOrNothing)
{
    auto t = Tabelle({Satz(10, 806, 1, 3), Satz(11, 900, 1, 2), Satz(12, 806, 2, 1)});
    TDatenStruktur d;
    EXPECT_TRUE(t->Find<int>("Typ", 806, d));
    EXPECT_EQ(d.Handle, 10);
    EXPECT_TRUE(t->Find<int>("Handle", 12, d));
    EXPECT_EQ(d.Parent, 2);

    const TDatenStruktur Vorher = d;
    EXPECT_FALSE(t->Find<int>("Handle", 99, d));
    EXPECT_EQ(d, Vorher);

    // The field "" or "0" compares the key.
    EXPECT_TRUE(t->Find<int>("", 1, d));
    EXPECT_EQ(d.Handle, 11);
    EXPECT_TRUE(t->Find<int>("0", 0, d));
    EXPECT_EQ(d.Handle, 10);
    EXPECT_FALSE(t->Find<int>("0", 3, d));

    // After Sort the first match follows the sorted view; Find does not move a walk.
    EXPECT_EQ(t->GetFirst()->Handle, 10);
    t->Sort("Param1");
    EXPECT_TRUE(t->Find<int>("Typ", 806, d));
    EXPECT_EQ(d.Handle, 12);
    EXPECT_THROW(t->Find<int>("Foo", 1, d), E_DatenStruktur);
}

TEST(TDatenManagerSort, StableByNumbersAndTexts)
{
    auto t = Tabelle({Satz(1, 806, 0, 2, "b"), Satz(2, 806, 0, -1, "a"), Satz(3, 6331, 0, 2, "a"),
                      Satz(4, 109, 0, INT_MIN, "c"), Satz(5, 806, 0, 2, "b"), Satz(6, 109, 0, INT_MAX, "a")});
    t->Sort("Param1");
    EXPECT_EQ(Handles(*t), (std::vector<int>{4, 2, 1, 3, 5, 6}));
    t->Sort("Typ");
    EXPECT_EQ(Handles(*t), (std::vector<int>{4, 6, 2, 1, 5, 3})); // equal types keep the Param1 order
    t->Sort("Name");
    EXPECT_EQ(Handles(*t), (std::vector<int>{6, 2, 3, 1, 5, 4}));

    // An unknown field leaves the order as it was.
    EXPECT_THROW(t->Sort("Bool1"), E_DatenStruktur);
    EXPECT_THROW(t->Sort("Param20"), E_DatenStruktur);
    EXPECT_EQ(Handles(*t), (std::vector<int>{6, 2, 3, 1, 5, 4}));

    // Keys stay; a filtered child and the written text follow the sorted view; added records come last.
    EXPECT_EQ(Keys(*t), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    TTabelle* pKind = t->Filter<int>("Typ", 806);
    EXPECT_EQ(Handles(*pKind), (std::vector<int>{2, 1, 5}));
    TDatenStruktur neu = Satz(7, 806, 0, 0, "0");
    pKind->AddDatensatz(&neu);
    delete pKind;
    EXPECT_EQ(Handles(*t), (std::vector<int>{6, 2, 3, 1, 5, 4, 7}));

    TMemoryStream s;
    t->WriteToStream(&s);
    TTabelle wieder(&s);
    EXPECT_EQ(Handles(wieder), (std::vector<int>{6, 2, 3, 1, 5, 4, 7}));
}

TEST(TDatenManagerWalk, GetNextStartsAtTheFirstAndSkipsRecordsRemovedMeanwhile)
{
    auto t = Tabelle({Satz(1, 806, 0), Satz(2, 900, 0), Satz(3, 806, 0)});
    EXPECT_EQ(t->GetNext()->Handle, 1);
    EXPECT_EQ(t->GetFirst()->Handle, 1);
    TTabelle* pKind = t->Filter<int>("Typ", 900);
    pKind->Clear();
    delete pKind; // removes handle 2 while the walk stands on handle 1
    EXPECT_EQ(t->GetNext()->Handle, 3);
    EXPECT_EQ(t->GetNext(), nullptr);
    EXPECT_EQ(t->GetNext(), nullptr);
}

} // namespace
