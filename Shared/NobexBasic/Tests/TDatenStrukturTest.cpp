// Tests of the project record: its text line in both directions, the quoting of texts, malformed
// lines and the access to fields by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "TDatenStruktur.h"

namespace NobexBasic {
// Shows a record as its text line in test failures.
void PrintTo(const TDatenStruktur& d, std::ostream* os) { *os << AnsiToUtf8(d.GetDatensatzString("")); }
} // namespace NobexBasic

using namespace NobexBasic;

namespace {

// Every field differs, so that an item in the wrong place shows.
TDatenStruktur Muster()
{
    TDatenStruktur d;
    d.Handle = 17;
    d.Name = "Taste";
    d.Typ = 6353;
    d.Parent = 5;
    d.System = 1;
    d.Next = 18;
    // The pointers stand in line order, so the loop gives Param1 to Param19 the values 101 to 119:
    // pParams[6] is Param7 and gets 107, the number the test of access by name asks for.
    int* pParams[] = {&d.Param1,  &d.Param2,  &d.Param3,  &d.Param4,  &d.Param5,  &d.Param6,  &d.Param7,
                      &d.Param8,  &d.Param9,  &d.Param10, &d.Param11, &d.Param12, &d.Param13, &d.Param14,
                      &d.Param15, &d.Param16, &d.Param17, &d.Param18, &d.Param19};
    for (int i = 0; i < 19; ++i)
        *pParams[i] = 101 + i;
    // Flags can only be on or off, so it is their pattern that gives a shifted or reversed order
    // away: 1,0,0,1,1,0,1,0,0,1 reads differently from the back.
    d.Bool1 = d.Bool4 = d.Bool5 = d.Bool7 = d.Bool10 = true;
    d.String1 = "s1";
    d.String2 = "s2";
    d.String3 = "s3";
    d.String4 = "s4";
    d.String5 = "s5";
    return d;
}

// Must be changed together with Muster(). Items 1 to 6 are Handle to Next, 7 to 25 the Params, 26
// to 35 the flags, 36 to 40 the texts and 41 the end mark; the item numbers given to MitEintrag
// count on this layout.
const char* const g_pszMusterZeile = "17,Taste,6353,5,1,18,"
                                     "101,102,103,104,105,106,107,108,109,110,111,112,113,114,115,116,117,118,119,"
                                     "1,0,0,1,1,0,1,0,0,1,"
                                     "s1,s2,s3,s4,s5,Ende";

// The line with item nItem (1-based) replaced by sWert.
std::string MitEintrag(std::string sZeile, int nItem, const std::string& sWert)
{
    // Each pass moves nAnfang just behind the next comma: for item 3 of "17,Taste,6353" it goes 0,
    // 3, 9. Item 1 needs no pass. The item must exist, because a failed find gives npos, and npos
    // + 1 wraps round to 0, the first item again.
    std::size_t nAnfang = 0;
    for (int i = 1; i < nItem; ++i)
        nAnfang = sZeile.find(',', nAnfang) + 1;
    // Item 41 has no comma behind it, so npos is taken as the end of the line. A comma inside
    // sWert would shift the numbers of all later items.
    const std::size_t nEnde = sZeile.find(',', nAnfang);
    return sZeile.replace(nAnfang, (nEnde == std::string::npos ? sZeile.size() : nEnde) - nAnfang, sWert);
}

TEST(TDatenStrukturText, PlainRecordGivesTheGoldenLineAndReadsBackFromIt)
{
    EXPECT_EQ(Muster().GetDatensatzString(""), g_pszMusterZeile);

    TDatenStruktur d;
    d.Fill(g_pszMusterZeile);
    EXPECT_EQ(d, Muster());

    // A new record pins the defaults: zero numbers, cleared flags and empty texts, which still
    // keep their commas so that the item count stays at 41.
    TDatenStruktur leer;
    EXPECT_EQ(leer.GetDatensatzString(""), "0,,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende");
}

TEST(TDatenStrukturText, HeaderAndCommentLines)
{
    const TDatenStruktur d;
    EXPECT_EQ(d.GetHeaderString(""),
              "#Handle,Name,Typ,Parent,System,Next,Param1,Param2,Param3,Param4,Param5,Param6,Param7,Param8,"
              "Param9,Param10,Param11,Param12,Param13,Param14,Param15,Param16,Param17,Param18,Param19,"
              "Bool1,Bool2,Bool3,Bool4,Bool5,Bool6,Bool7,Bool8,Bool9,Bool10,"
              "String1,String2,String3,String4,String5,Endekennung");
    EXPECT_EQ(d.GetKommentarString(""), "#Vexa Diveroziri GmbH");
}

TEST(TDatenStrukturText, SpecialBytesInTextsAreEncodedBothWays)
{
    TDatenStruktur d;
    d.Name = "a,b";
    d.String1 = "\"q\"";
    d.String2 = "x\r\ny";
    d.String3 = "</DB>";
    d.String4 = "50%";
    // The percent sign itself becomes %25, so the text is written as a%252Cb. Reading decodes once
    // and gives a%2Cb again; a second decoding would turn it into "a,b".
    d.String5 = "a%2Cb"; // a literal code is itself protected
    const AnsiString sZeile = d.GetDatensatzString("");
    const std::string sErwartet = "0,a%2Cb,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                                  "%22q%22,x%0D%0Ay,%3C/DB%3E,50%25,a%252Cb,Ende";
    EXPECT_EQ(sZeile.str(), sErwartet);

    TDatenStruktur gelesen;
    gelesen.Fill(sZeile);
    EXPECT_EQ(gelesen, d);
}

TEST(TDatenStrukturText, OlderLinesWithBarePercentReadUnchanged)
{
    // Only the seven codes of the quoting rule are decoded, in either case.
    std::string sZeile = MitEintrag(g_pszMusterZeile, 2, "50% hell");
    // Two near misses: "%zz" has no hex digits, and "%4" breaks off at the end of the item. Both
    // must stay as they are, without the reader looking past the comma for a missing digit.
    sZeile = MitEintrag(sZeile, 36, "%zz%4");
    // %41 would be a valid hex code for "A" but is not one the writer uses, so it stays; %2c
    // beside it is decoded despite its small letter.
    sZeile = MitEintrag(sZeile, 37, "%41%2c");
    sZeile = MitEintrag(sZeile, 38, "100%");
    TDatenStruktur d;
    d.Fill(AnsiString(sZeile));
    EXPECT_EQ(d.Name, "50% hell");
    EXPECT_EQ(d.String1, "%zz%4");
    EXPECT_EQ(d.String2, "%41,");
    EXPECT_EQ(d.String3, "100%");
}

TEST(TDatenStrukturText, NumbersInEveryFormTheReaderTakes)
{
    // Leading zeros, a minus zero and more digits than a quick read takes all give the same number.
    const struct
    {
        const char* pszItem;
        int nWert;
    } Faelle[] = {{"0", 0}, {"-0", 0}, {"007", 7}, {"-0042", -42}, {"0000000000000000000000001", 1},
                  {"-2147483648", INT_MIN}, {"00002147483647", INT_MAX}};
    for (const auto& f : Faelle)
    {
        TDatenStruktur d;
        // The same digits go into Param1 (item 7) and Bool1 (item 26), so the number and the flag
        // reader are both tried. No form contains a comma, so the first replacement leaves item 26
        // where it was.
        d.Fill(AnsiString(MitEintrag(MitEintrag(g_pszMusterZeile, 7, f.pszItem), 26, f.pszItem)));
        EXPECT_EQ(d.Param1, f.nWert) << f.pszItem;
        // A flag is set by any number except zero: "-0042" sets it, "-0" does not.
        EXPECT_EQ(d.Bool1, f.nWert != 0) << f.pszItem;
        // The neighbour shows that the reader stopped at the right comma after an unusually long
        // or short number.
        EXPECT_EQ(d.Param2, 102) << f.pszItem;
    }
}

TEST(TDatenStrukturText, LineEndsAfterTheEndMarkAreIgnored)
{
    for (const char* pszEnde : {"\r\n", "\n", "\r"})
    {
        TDatenStruktur d;
        d.Fill(std::string(g_pszMusterZeile) + pszEnde);
        EXPECT_EQ(d, Muster()) << "line end " << testing::PrintToString(pszEnde);
    }
}

TEST(TDatenStrukturText, EachNumberAloneAmongZerosReadsBack)
{
    // The quick reader passes over runs of "0": one other number at any of the 32 places after Typ,
    // and two side by side, must land in their own fields, also where a run of four begins or ends.
    for (int i = 0; i < 32; ++i)
        for (int nBreite = 1; nBreite <= 2 && i + nBreite <= 32; ++nBreite)
        {
            // Handle, Name and Typ stay fixed. The 32 places that follow are Parent, System, Next,
            // the 19 Params and the 10 flags.
            std::string sZeile = "9,Name,3,";
            // The value depends on the place, -(k + 1), so a number in the wrong field shows:
            // Parent gets -1, Param19 gets -22. With i = 21 and nBreite = 2 the pair is Param19
            // and Bool1, across the border from numbers to flags.
            for (int k = 0; k < 32; ++k)
                // The first 22 are numbers, the last 10 flags (written back as 1).
                sZeile += (k < i || k >= i + nBreite ? std::string("0") : k < 22 ? std::to_string(-(k + 1)) : "1") + ",";
            sZeile += ",,,,,Ende";
            TDatenStruktur d;
            d.Fill(AnsiString(sZeile));
            // Comparing the rewritten text covers all fields at once. It works because the input
            // is already in the writer's own form, with no leading zeros and with flags only as 0
            // or 1.
            EXPECT_EQ(d.GetDatensatzString(), AnsiString(sZeile)) << "at " << i << ", " << nBreite << " wide";
        }
}

TEST(TDatenStrukturText, EmptiedRecordIsANewOneAndReadsALineAsANewOneDoes)
{
    TDatenStruktur d = Muster();
    d.Leeren();
    // Equality with a default record means that emptying resets the fields to the state of a new
    // one, so the two can be used alike.
    EXPECT_EQ(d, TDatenStruktur());
    // Read again after emptying, a line of zeros and empty texts leaves nothing of the record before.
    d = Muster();
    d.Leeren();
    std::string sNullen = "9,Name,3,";
    for (int k = 0; k < 32; ++k)
        sNullen += "0,";
    sNullen += ",,,,,Ende\r\n";
    // ZeileLesen returns how many bytes it took, and the "\r\n" behind the end mark counts as part
    // of the line. A caller can thus go on at the next line.
    ASSERT_EQ(d.ZeileLesen(sNullen), sNullen.size());
    TDatenStruktur Neu;
    ASSERT_EQ(Neu.ZeileLesen(sNullen), sNullen.size());
    EXPECT_EQ(d, Neu);
}

struct tagRundreise
{
    // Becomes the last part of the test's name, where GoogleTest allows only letters, digits and
    // underscores, and each name must be unique within the suite.
    const char* pszName;
    TDatenStruktur Datensatz;
};

std::vector<tagRundreise> Rundreisen()
{
    std::vector<tagRundreise> v;
    v.push_back({"plain", Muster()});
    v.push_back({"empty", TDatenStruktur()});
    {
        TDatenStruktur d = Muster();
        // Together these texts put a comma, quotes, a full line break and a lone LF or CR into the
        // fields; String4 and String5 consist of nothing but the special byte.
        d.Name = "Wippe, links \"oben\"";
        d.String1 = "Zeile 1\r\nZeile 2";
        d.String2 = "nur\nLF";
        d.String3 = "nur\rCR";
        d.String4 = ",";
        d.String5 = "\"";
        v.push_back({"comma_quote_linebreak", d});
    }
    {
        TDatenStruktur d = Muster();
        d.Name = Ansi("Zurück äöüÄÖÜß €");
        d.String2 = Ansi("Größe µ°");
        v.push_back({"umlauts", d});
    }
    {
        TDatenStruktur d = Muster();
        d.Name = "<DB>";
        d.String1 = "</DB>";
        d.String2 = "<Image0>\r\n</Image>";
        // Written as %2525%25. It reads back only if decoding does not look again at its own
        // output.
        d.String3 = "%25%";
        v.push_back({"section_tags_and_percent", d});
    }
    {
        TDatenStruktur d = Muster();
        d.Handle = INT_MIN;
        d.Parent = INT_MAX;
        d.System = -1;
        d.Next = INT_MAX;
        // Typ has the narrower range -32768 to 32767, while the other numbers go to the limits of
        // int.
        d.Typ = SHRT_MIN;
        d.Param1 = INT_MIN;
        d.Param10 = -1;
        d.Param19 = INT_MAX;
        v.push_back({"extreme_numbers", d});
    }
    {
        // Longer than the writer's line buffer, every byte of it quoted.
        TDatenStruktur d = Muster();
        // Each comma becomes the three bytes %2C, so this text alone takes 2100 bytes in the line.
        d.String5 = std::string(700, ',');
        d.Name = std::string(400, 'x') + "%";
        v.push_back({"long_quoted_texts", d});
    }
    {
        TDatenStruktur d = Muster();
        d.Typ = SHRT_MAX;
        d.Bool1 = d.Bool2 = d.Bool3 = d.Bool4 = d.Bool5 = d.Bool6 = d.Bool7 = d.Bool8 = d.Bool9 = d.Bool10 = true;
        // Blanks at either end belong to the text and must not be trimmed, whereas a blank before
        // a number is an error.
        d.Name = " Leerzeichen ";
        // An empty text directly before the end mark: the line then ends in ",,Ende".
        d.String5 = "";
        v.push_back({"all_flags_blanks", d});
    }
    return v;
}

class TDatenStrukturRundreise : public testing::TestWithParam<tagRundreise>
{
};

TEST_P(TDatenStrukturRundreise, LineReadsBackToTheSameRecord)
{
    const TDatenStruktur& d = GetParam().Datensatz;
    const AnsiString sZeile = d.GetDatensatzString("");

    // One line of 41 items with no byte that could end a line or open a section.
    EXPECT_EQ(std::count(sZeile.str().begin(), sZeile.str().end(), ','), 40);
    EXPECT_EQ(sZeile.str().find_first_of("\r\n<>\""), std::string::npos);

    // Starting from a filled record shows any field that Fill leaves untouched: for the "empty"
    // case each of Muster's values must be overwritten with zero or an empty text.
    TDatenStruktur gelesen = Muster();
    gelesen.Fill(sZeile);
    EXPECT_EQ(gelesen, d);
}

INSTANTIATE_TEST_SUITE_P(Records, TDatenStrukturRundreise, testing::ValuesIn(Rundreisen()),
                         [](const testing::TestParamInfo<tagRundreise>& info) { return info.param.pszName; });

struct tagKaputt
{
    const char* pszName;
    std::string sZeile;
    const char* pszMeldung; // UTF-8
};

std::vector<tagKaputt> KaputteZeilen()
{
    const std::string m = g_pszMusterZeile;
    // Cuts off the five characters ",Ende", which leaves 40 items.
    const std::string sOhneEnde = m.substr(0, m.size() - 5);
    // The count is judged apart from the end mark. Without ",s5" but with "Ende" there are 40
    // items, and only the count is reported; without the mark there are also 40, and its absence
    // is added. With the right count, the message names the item by number and field instead. An
    // empty line counts as one item.
    return {
        {"empty_line", "", "Datensatz unvollständig: 1 statt 41 Einträge, Endekennung \"Ende\" fehlt"},
        {"too_few_items", sOhneEnde.substr(0, sOhneEnde.size() - 3) + ",Ende",
         "Datensatz unvollständig: 40 statt 41 Einträge"},
        {"missing_end_mark", sOhneEnde, "Datensatz unvollständig: 40 statt 41 Einträge, Endekennung \"Ende\" fehlt"},
        {"wrong_end_mark", MitEintrag(m, 41, "Endx"), "Eintrag 41 (Endekennung): \"Endx\" statt \"Ende\""},
        {"too_many_items", sOhneEnde + ",x,Ende", "Datensatz zu lang: 42 statt 41 Einträge"},
        {"letters_in_param", MitEintrag(m, 7, "10a"), "Eintrag 7 (Param1): \"10a\" ist keine Zahl"},
        {"empty_handle", MitEintrag(m, 1, ""), "Eintrag 1 (Handle): \"\" ist keine Zahl"},
        {"blank_before_number", MitEintrag(m, 4, " 5"), "Eintrag 4 (Parent): \" 5\" ist keine Zahl"},
        {"hex_number", MitEintrag(m, 6, "0x10"), "Eintrag 6 (Next): \"0x10\" ist keine Zahl"},
        {"typ_beyond_16_bit", MitEintrag(m, 3, "32768"),
         "Eintrag 3 (Typ): \"32768\" liegt außerhalb von -32768..32767"},
        {"param_beyond_32_bit", MitEintrag(m, 25, "2147483648"),
         "Eintrag 25 (Param19): \"2147483648\" liegt außerhalb von -2147483648..2147483647"},
        {"flag_not_a_number", MitEintrag(m, 26, "ja"), "Eintrag 26 (Bool1): \"ja\" ist keine Zahl"},
    };
}

class TDatenStrukturKaputt : public testing::TestWithParam<tagKaputt>
{
};

TEST_P(TDatenStrukturKaputt, NamesTheProblemAndLeavesTheRecordAlone)
{
    TDatenStruktur d = Muster();
    try
    {
        d.Fill(AnsiString(GetParam().sZeile));
        // FAIL leaves the test function at once, so the comparison after the handler runs only
        // when the exception was thrown.
        FAIL() << "no E_DatenStruktur";
    }
    catch (const E_DatenStruktur& e)
    {
        EXPECT_EQ(AnsiToUtf8(e.Message), GetParam().pszMeldung);
    }
    // A refused value must not reach its field: after "32768" for Typ the record still holds 6353.
    EXPECT_EQ(d, Muster());
}

INSTANTIATE_TEST_SUITE_P(Lines, TDatenStrukturKaputt, testing::ValuesIn(KaputteZeilen()),
                         [](const testing::TestParamInfo<tagKaputt>& info) { return info.param.pszName; });

TEST(TDatenStrukturFelder, IsEqualInItsThreeForms)
{
    const TDatenStruktur d = Muster();
    EXPECT_TRUE(d.IsEqual("Handle", 17));
    EXPECT_TRUE(d.IsEqual("Typ", 6353));
    EXPECT_TRUE(d.IsEqual("Next", 18));
    EXPECT_TRUE(d.IsEqual("Param19", 119));
    EXPECT_FALSE(d.IsEqual("Param19", 118));
    EXPECT_TRUE(d.IsEqual("Bool4", true));
    EXPECT_FALSE(d.IsEqual("Bool2", true));
    // A string literal converts to bool more readily than to a class type, so this call reaches
    // the text form only through an overload that takes a character pointer. In the flag form,
    // "Name" would be an unknown field.
    EXPECT_TRUE(d.IsEqual("Name", "Taste"));
    EXPECT_FALSE(d.IsEqual("Name", "taste"));
    EXPECT_TRUE(d.IsEqual("String5", AnsiString("s5")));
    EXPECT_EQ(d.GetFieldInt("Param7"), 107);
    EXPECT_EQ(d.GetFieldString("String3"), "s3");
    EXPECT_TRUE(d.GetFieldBool("Bool10"));
}

TEST(TDatenStrukturFelder, UnknownFieldNamesFailWithTheSystemText)
{
    const TDatenStruktur d = Muster();
    // Names are case-sensitive, and each form knows only the fields of its kind.
    struct
    {
        const char* pszFeld;
        int nForm; // 0 number, 1 flag, 2 text
    } const Faelle[] = {{"Foo", 0},    {"handle", 0},  {"Param0", 0}, {"Param20", 0}, {"Param01", 0},
                        {"", 0},       {"Name", 0},    {"Bool1", 0},  {"Bool11", 1},  {"Param1", 1},
                        {"String6", 2}, {"Param1", 2}, {"name", 2}};
    for (const auto& f : Faelle)
    {
        try
        {
            // The type of the second argument picks the form: 0 is an int, true a bool and
            // AnsiString() a text. The values do not matter, since the name is refused before any
            // comparison could count.
            if (f.nForm == 0)
                d.IsEqual(f.pszFeld, 0);
            else if (f.nForm == 1)
                d.IsEqual(f.pszFeld, true);
            else
                d.IsEqual(f.pszFeld, AnsiString());
            // Unlike FAIL, this lets the loop go on, so one accepted name does not hide the result
            // for the names after it.
            ADD_FAILURE() << "no E_DatenStruktur for " << f.pszFeld << " in form " << f.nForm;
        }
        catch (const E_DatenStruktur& e)
        {
            EXPECT_EQ(e.Message, AnsiString("Feld nicht vorhanden: ") + f.pszFeld);
        }
    }
}

TEST(TDatenStrukturFelder, SortOrderKnowsNumbersAndTexts)
{
    TDatenStruktur a, b;
    a.Param3 = -1;
    b.Param3 = 1;
    // The texts are ordered opposite to the numbers, so a sort by the wrong field gives the wrong
    // answer.
    a.String2 = "b";
    b.String2 = "a";
    EXPECT_TRUE(TSortDaten("Param3").sort_daten(a, b));
    EXPECT_FALSE(TSortDaten("Param3").sort_daten(b, a));
    EXPECT_TRUE(TSortDaten("String2").sort_daten(b, a));
    // Equal records must give false in either order; std::sort and its relatives require such a
    // strict ordering.
    EXPECT_FALSE(TSortDaten("Param3").sort_daten(a, a));
    // The constructor itself refuses a field that cannot be sorted by, before any records are
    // compared. Flags count among these although the field exists.
    EXPECT_THROW(TSortDaten("Bool1"), E_DatenStruktur);
    EXPECT_THROW(TSortDaten("Foo"), E_DatenStruktur);
}

} // namespace

namespace {

TEST(TDatenStrukturFehler, ExceptionCarriesTheRaisingPlaceAndAReadableMessage)
{
    try
    {
        TDatenStruktur().IsEqual("Foo", 1);
        FAIL() << "no exception";
    }
    catch (const Exception& e) // reaches a handler of the Vcl base
    {
        const auto* p = dynamic_cast<const E_Basis*>(&e);
        // Must be fatal, because the lines below use p.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(e.Message, "Feld nicht vorhanden: Foo");
        EXPECT_STREQ(e.what(), "Feld nicht vorhanden: Foo");
        EXPECT_EQ(e.ClassName(), "E_DatenStruktur");
        EXPECT_EQ(p->GetKlasse(), "E_DatenStruktur");
        EXPECT_EQ(p->GetKommentar(), e.Message);
        EXPECT_EQ(p->GetErrorLogKey(), "0");
        // Pos counts from 1 and gives 0 when nothing is found. Searching for the bare file name
        // keeps the test independent of the directory it was built in.
        EXPECT_NE(p->GetDatei().Pos("TDatenStruktur.cpp"), 0);
        EXPECT_GT(p->GetZeile(), 0);
    }

    const E_Basis e(3, "E_DataBasis", "/src/Shared/NobexBasic/Source/TDataBasis.cpp", 120, "7", Ansi("Schlüssel"));
    EXPECT_EQ(e.Message, Ansi("Schlüssel"));
    EXPECT_EQ(e.GetErrorNr(), 3);
    // The details show only the file name, with the directories cut from the path, while the
    // message above is the comment text alone.
    EXPECT_EQ(e.GetDetails(), "E_DataBasis Nr. 3, TDataBasis.cpp Zeile 120, Key 7");
}

} // namespace
