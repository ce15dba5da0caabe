/*
 * Exercises a string list through its public calls: editing by index, conversion to and from line
 * text and comma text, name=value access, search, sorting, and transfer to files and streams. Fill
 * loads a list item by item and Items copies it back into a vector, so whole contents are compared
 * at once. The steps inside a test build on each other, so their order matters. The table tests
 * reuse one list for all cases and so also show that a setter replaces the old contents. Non-ASCII
 * text is compared as Windows-1252 bytes.
 */
#include "TStringList.h"

#include "Exception.h"
#include "TMemoryStream.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace
{

// Reads through Count and Get alone, so a mistake in one of the text conversions cannot hide
// itself here.
std::vector<std::string> Items(const TStringList& list)
{
    std::vector<std::string> a;
    for (int i = 0; i < list.Count(); ++i)
        a.push_back(list.Get(i).str());
    return a;
}

// Adds items singly instead of parsing a text, so an item may hold commas, quotes or nothing at
// all.
void Fill(TStringList& list, const std::vector<std::string>& aItems)
{
    list.Clear();
    for (const auto& s : aItems)
        list.Add(AnsiString(s));
}

TEST(TStringListTest, AddInsertDeleteAndIndexErrors)
{
    TStringList list;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("d"), 1);
    list.Insert(0, "a");
    list.Insert(2, "c");
    list.Insert(4, "e"); // at Count: appends
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    list.Strings[1] = "B";
    list.Put(2, "C");
    EXPECT_EQ(list.Strings[1], "B");
    EXPECT_EQ(list[2], "C");
    list.Delete(0);
    // Counts after the first deletion: the list is then B, C, d, e, so index 3 removes "e".
    list.Delete(3);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"B", "C", "d"}));

    try
    {
        list.Strings[3];
        ADD_FAILURE() << "no error";
    }
    catch (const EStringListError& e)
    {
        EXPECT_EQ(e.Message, "List index out of bounds (3)");
    }
    EXPECT_THROW(list.Get(-1), EStringListError);
    EXPECT_THROW(list.Delete(3), EStringListError);
    // With three items, 3 is still a valid place to insert, so the first refused index is 4, while
    // Get and Delete already refuse 3.
    EXPECT_THROW(list.Insert(4, "x"), EStringListError);
    EXPECT_THROW(list.Insert(-1, "x"), EStringListError);
    EXPECT_EQ(list.Count(), 3);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW(list.Delete(0), EStringListError);
}

TEST(TStringListTest, SetTextSplitsAtCrLfLfAndCr)
{
    // A break ends a line instead of separating two: "a\r\nb\r\n" gives two items, not three, and
    // a single break gives one empty item. CR LF counts once, LF CR twice.
    struct Case { const char* pName; std::string sText; std::vector<std::string> aItems; };
    const std::vector<Case> aCases = {
        {"empty", "", {}},
        {"one line without break", "a", {"a"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb", {"a", "b"}},
        {"lone CR", "a\rb", {"a", "b"}},
        {"empty line kept", "a\r\n\r\nb", {"a", "", "b"}},
        {"only a break", "\r\n", {""}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"blanks kept", " a \r\n\tb", {" a ", "\tb"}},
    };
    TStringList list;
    for (const auto& c : aCases)
    {
        list.SetText(AnsiString(c.sText));
        EXPECT_EQ(Items(list), c.aItems) << c.pName;
    }
    Fill(list, {"a", "", Ansi("Zurück").str()});
    // The literal is split after \xFC because a hex escape would take the following "c" as another
    // digit.
    EXPECT_EQ(list.Text(), "a\r\n\r\nZur\xFC" "ck\r\n");
    list.Clear();
    EXPECT_EQ(list.Text(), "");
}

TEST(TStringListTest, CommaTextQuotesWhatNeedsIt)
{
    // Each pair must hold in both directions. Inner quotes are doubled, and a single empty item is
    // written as two quotes, since an empty text already stands for a list without items.
    struct Case { std::vector<std::string> aItems; std::string sText; };
    const std::vector<Case> aCases = {
        {{"a", "b"}, "a,b"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"a,b"}, "\"a,b\""},
        {{"a", "", "b"}, "a,,b"},
        {{""}, "\"\""},
        {{}, ""},
        {{"tab\there"}, "\"tab\there\""},
        {{"\xE4\xFC"}, "\xE4\xFC"}, // high bytes are no blanks
    };
    TStringList list;
    for (const auto& c : aCases)
    {
        Fill(list, c.aItems);
        EXPECT_EQ(list.CommaText().str(), c.sText);
        list.SetCommaText(AnsiString(c.sText));
        EXPECT_EQ(Items(list), c.aItems) << "read back: " << c.sText;
    }
}

TEST(TStringListTest, SetCommaTextSplitsAtCommasAndBlanks)
{
    // Forms accepted on reading only. Blanks beside a comma belong to that separator, a comma at
    // either end adds an empty item, and an unclosed quote runs to the end of the text.
    struct Case { std::string sText; std::vector<std::string> aItems; };
    const std::vector<Case> aCases = {
        {" a , b ", {"a", "b"}},
        {"a b", {"a", "b"}},
        {"\"a b\" , c", {"a b", "c"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"a,,b", {"a", "", "b"}},
        {"\"open", {"open"}},
        {"\"a\"b", {"a", "b"}},
        {"\"\",\"\"", {"", ""}},
        {"   ", {}},
        {std::string("a\0b\0", 4), {"a", "b"}}, // NUL separates like a blank
    };
    TStringList list;
    for (const auto& c : aCases)
    {
        list.SetCommaText(AnsiString(c.sText));
        EXPECT_EQ(Items(list), c.aItems) << c.sText;
    }
}

TEST(TStringListTest, ValuesReadAndWriteNameValueLines)
{
    TStringList list;
    list.SetText("Name=Wert\r\nleer=\r\nx=a=b\r\nohne\r\n=nur\r\n");
    struct Case { const char* pName; const char* pValue; };
    // The value starts after the first '=', so "x=a=b" gives "a=b". An empty value and a missing
    // name both read as "".
    for (const auto& c : {Case{"Name", "Wert"}, {"NAME", "Wert"}, {"leer", ""}, {"x", "a=b"}, {"ohne", ""},
                          {"fehlt", ""}, {"", "nur"}})
        EXPECT_EQ(list.Values[c.pName], c.pValue) << c.pName;
    EXPECT_EQ(list.IndexOfName("X"), 2);
    // A line without '=' has no name, although its text equals the one sought.
    EXPECT_EQ(list.IndexOfName("ohne"), -1);

    list.SetValue("name", "Neu");   // replaces the first line of that name
    list.SetValue("neu", "1");      // adds
    list.SetValue("x", "");         // an empty value deletes the line
    list.SetValue("fehlt", "");     // nothing to delete
    // The replaced line takes the spelling passed in, "name", and keeps its place; "neu" goes to
    // the end.
    EXPECT_EQ(Items(list), (std::vector<std::string>{"name=Neu", "leer=", "ohne", "=nur", "neu=1"}));
}

TEST(TStringListTest, IndexOfAndSortIgnoreCase)
{
    TStringList list;
    Fill(list, {"b", "A", "\xE4", "a", "Z", "10", "9", "_x"});
    EXPECT_EQ(list.IndexOf("B"), 0);
    // Upper-case Ä is another byte than the stored \xE4, so case folding must reach beyond ASCII.
    EXPECT_EQ(list.IndexOf(Ansi("Ä")), 2);
    EXPECT_EQ(list.IndexOf("fehlt"), -1);
    // Texts are compared as characters, not numbers, which puts "10" before "9".
    list.Sort();
    // Symbols, digits, then letters alphabetically with ä after a; equal texts keep their order.
    EXPECT_EQ(Items(list), (std::vector<std::string>{"_x", "10", "9", "A", "a", "\xE4", "b", "Z"}));
}

TEST(TStringListTest, FilesAreWrittenWithCrLfAndReadWithLf)
{
    TempDir dir;
    TStringList list;
    Fill(list, {"a", Ansi("Zurück").str(), ""});
    list.SaveToFile(dir / "liste.txt", VclFileIo::TNameOf::User);
    EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "liste.txt"), "a\r\nZur\xFC" "ck\r\n\r\n");

    TempDir::WriteBytes(dir.Path() / "lf.txt", "eins\nzwei\r\ndrei");
    list.LoadFromFile(dir / "lf.txt", VclFileIo::MiB(1), VclFileIo::TNameOf::User);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"eins", "zwei", "drei"}));

    // A missing file names itself and leaves the list as it was.
    try
    {
        list.LoadFromFile(dir / "fehlt.txt", VclFileIo::MiB(1), VclFileIo::TNameOf::User);
        ADD_FAILURE() << "no error";
    }
    catch (const EFOpenError& e)
    {
        EXPECT_EQ(e.Message, "Cannot open file \"" + dir / "fehlt.txt" + "\". No such file or directory");
    }
    // The three lines read from lf.txt are still there.
    EXPECT_EQ(list.Count(), 3);
    EXPECT_THROW(list.SaveToFile(dir / "kein/ordner.txt", VclFileIo::TNameOf::User), EFCreateError);
    EXPECT_THROW(list.LoadFromFile(dir / "", VclFileIo::MiB(1), VclFileIo::TNameOf::User), EFOpenError); // a folder
}

TEST(TStringListTest, SaveReplacesTheOldFileKeepingItsModeAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const auto path = dir.Path() / "alt.txt";
    // Longer than the new text, so leftovers of the old contents would show.
    TempDir::WriteBytes(path, "alt\r\nalt\r\nalt\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    std::filesystem::create_symlink(path, dir.Path() / "link.txt");

    TStringList list;
    list.Add("neu");
    list.SaveToFile(dir / "link.txt", VclFileIo::TNameOf::User); // through the link into the file it names
    EXPECT_EQ(TempDir::ReadBytes(path), "neu\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link.txt"));
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Just alt.txt and link.txt.
    EXPECT_EQ(dir.EntryCount(), 2);
}

TEST(TStringListTest, StreamsHoldTheText)
{
    TMemoryStream stream;
    stream.WriteBuffer("xx\x01" "a\nb", 6);
    stream.SetPosition(3); // loads from the position on
    TStringList list;
    list.LoadFromStream(&stream);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b"}));

    stream.SetPosition(1); // saves at the position
    // Six bytes written from position 1 keep the first "x", overwrite the rest and grow the stream
    // from six to seven bytes.
    list.SaveToStream(&stream);
    EXPECT_EQ(std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())), "xa\r\nb\r\n");
}

} // namespace
