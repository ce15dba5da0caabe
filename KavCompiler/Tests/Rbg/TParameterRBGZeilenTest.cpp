// Display lines: the row reader's indices and texts, the function readers' members, the line reader's
// system rows and texts, and the bus-side line block with its line registers, objects and registers.
#include "TRbgFixture.h"

#include "CompilerTexte.h"
#include "TParameterRBGZeilen.h"

#include <cstring>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

// Fixture for the display lines. Lesen() stops after reading, so row members, texts and build
// findings can be checked separately; Bauen() goes on to the line block, the data points and the
// object and register numbers.
class TParameterRBGZeilenTest : public TRbgFixture
{
protected:
    // Holds the compiler together with the line reader that was constructed with a plain pointer
    // to it. Rows, texts and tables checked by a test live in these two, so the result must
    // outlive references taken from it.
    struct TErgebnis
    {
        std::unique_ptr<TCompiler> pCompiler;
        std::unique_ptr<TParameterRBGZeilen> pZeilen;
        TAsmBlock* pBlock = nullptr;
    };
    TErgebnis Lesen(const std::string& sText)
    {
        TErgebnis e;
        e.pCompiler = Lauf(sText);
        e.pBlock = NeuerBlock("UserParameterRBGZeilen", 0x40, 1280);
        // The reader gets the compiler's own data point counter, so a test can check afterwards
        // how many numbers the build has drawn.
        e.pZeilen = std::make_unique<TParameterRBGZeilen>(e.pCompiler.get(), e.pBlock, hPanel,
                                                          e.pCompiler->ParameterRBGeDatenpunkt.get());
        e.pZeilen->Einlesen();
        return e;
    }
    TErgebnis Bauen(const std::string& sText)
    {
        TErgebnis e = Lesen(sText);
        e.pZeilen->Erstellen();
        return e;
    }
    // Finds a row by its record handle and skips the system rows, which are in the same list.
    // Returns null if no such line was read; the pointer is valid as long as the row list is
    // unchanged.
    static const TDbKavRBGZeile* Zeile(const TErgebnis& e, int nHandle)
    {
        for (const TDbKavRBGZeile& z : e.pZeilen->Zeilen)
            if (z.nTyp != ncKavSystemZeile && z.TDbKavRBGZeile::nHandle == nHandle)
                return &z;
        return nullptr;
    }
    // Joins both languages with a slash, so one comparison covers the pair. Two empty texts give
    // just "/".
    static std::string ZeilenText(const TErgebnis& e, int nIndex)
    {
        return e.pCompiler->RBGeTexte->ZeilenTexteSpr1[nIndex].str() + "/" +
               e.pCompiler->RBGeTexte->ZeilenTexteSpr2[nIndex].str();
    }
};

} // namespace

TEST_F(TParameterRBGZeilenTest, FreshRowDefaults)
{
    TDbKavRBGZeile z;
    // 0xFFFF means that no number has been drawn. A row that gets no entry in the block keeps this
    // value after the build.
    EXPECT_EQ(z.nDatenpunktNr, 0xFFFF);
    EXPECT_EQ(z.nRegisterNr, 0xFFFF);
    EXPECT_EQ(z.nObjektNr24, -1);
    // Both level parts have members of the same name, so the part must be written out. The "0" of
    // the level-1 part also marks it as untouched, which the next test uses for a level-0 row.
    EXPECT_EQ(z.TDbKavRBGZeileE1::sTextSprache1, "0");
    EXPECT_EQ(z.TDbKavRBGZeileE1::sString3, "0");
    EXPECT_EQ(z.TDbKavRBGZeileE0::sString3, "0");
    EXPECT_TRUE(z.TDbKavRBGZeileE0::sTextSprache1.IsEmpty());
}

// Each record field lands in its member (positions less one), a chain of three side records is
// walked, and only the first side record gives the language-2 text; the other part stays fresh.
TEST_F(TParameterRBGZeilenTest, RowsTakeTheirFieldsFromTheLineRecord)
{
    TSatz Null(10, 6334, hEbene0);
    // The values differ wherever a mix-up could go unnoticed. Columns are stored from zero: P(4) =
    // 3 becomes text column 2, P(7) = 9 value column 8, P(10) = 5 time column 4 and P(11) = 8 date
    // column 7.
    Null.Next(11).P(1, 2).P(4, 3).P(5, 1).P(6, 2).P(7, 9).P(8, 1).P(9, 77).P(10, 5).P(11, 8).P(12, 4).P(13, 2);
    Null.Ds.String3 = "drei";
    Null.Ds.String4 = "Wert";
    TSatz Neben1(11, 2, 10), Neben2(12, 2, 10);
    // Records 11 and 12 both carry a String4, so "Value" in the row proves that the first side
    // record wins over the second.
    Neben1.Next(12).Ds.String4 = "Value";
    Neben2.Ds.String4 = "zweite";
    TSatz Menue(20, 6335, hEbene1);
    // The same fields mean other things at level 1: P(4) is the function and P(6) the text column,
    // while at level 0 P(4) is the text column. Flags B(4) and B(6) are set, and the service flag
    // is left unset to show that it reads 0.
    Menue.Next(21).P(1, 1).P(4, 5).P(5, 333).P(6, 4).P(8, 2).P(9, 88).P(12, 1).B(4).B(6);
    Menue.Ds.String4 = "Licht";
    TSatz Neben3(21, 2, 20);
    Neben3.Ds.String4 = "Light";
    auto e = Lesen(Text({Panel(), {Null, Neben1, Neben2, Menue, Neben3}}));

    const TDbKavRBGZeile& n = *Zeile(e, 10);
    EXPECT_EQ(n.nParent, hEbene0);
    EXPECT_EQ(n.nPosition, 2);
    EXPECT_EQ(n.nZeilenIndex, 1);
    EXPECT_EQ(n.TDbKavRBGZeileE0::nXPosText, 2);
    EXPECT_EQ(n.eZeilenFunktion, 1);
    EXPECT_EQ(n.eArtDesWertes, 2);
    EXPECT_EQ(n.nXPosWert, 8);
    EXPECT_EQ(n.TDbKavRBGZeileE0::eZeilenHoehe, 1);
    EXPECT_EQ(n.TDbKavRBGZeileE0::nZeilenNummer, 77);
    EXPECT_EQ(n.nXPosUhrzeit, 4);
    EXPECT_EQ(n.nXPosDatum, 7);
    EXPECT_EQ(n.nVorkommastellen, 4);
    EXPECT_EQ(n.nNachkommastellen, 2);
    EXPECT_EQ(n.TDbKavRBGZeileE0::sString3, "drei");
    EXPECT_EQ(n.TDbKavRBGZeileE0::sTextSprache2, "Value");
    EXPECT_EQ(n.TDbKavRBGZeileE1::sTextSprache1, "0"); // the level-1 part stays fresh
    EXPECT_EQ(ZeilenText(e, 1), "Wert/Value");

    const TDbKavRBGZeile& m = *Zeile(e, 20);
    EXPECT_EQ(m.eFunktion, 5);
    EXPECT_EQ(m.nFunktionHandle, 333);
    EXPECT_EQ(m.TDbKavRBGZeileE1::nXPosText, 3);
    EXPECT_EQ(m.TDbKavRBGZeileE1::eZeilenHoehe, 2);
    EXPECT_EQ(m.TDbKavRBGZeileE1::nZeilenNummer, 88);
    EXPECT_EQ(m.eDisplayEbene, 1);
    EXPECT_EQ(m.bZeileAktiv, 1);
    EXPECT_EQ(m.bServiceZeile, 0);
    EXPECT_EQ(m.bPasswortSchutz, 1);
    EXPECT_EQ(m.TDbKavRBGZeileE1::sTextSprache2, "Light");
    EXPECT_EQ(m.eZeilenFunktion, 0); // the level-0 part stays fresh
    EXPECT_EQ(ZeilenText(e, 4), "Licht/Light");
}

TEST_F(TParameterRBGZeilenTest, IndicesOfLevel0Level1AndLevel2AndTheSystemRows)
{
    // Level-1 line 20 at position 2 opens page 21; its line 22 at position 1 gets 12 x 2 + 1 + 3.
    auto e = Lesen(Text({Panel(), ZeilenSatz(10, 6334, hEbene0, 1, 0, "Null", "Zero"),
                         ZeilenSatz(20, 6335, hEbene1, 2, 12, "Menue", "Menu"), {TSatz(21, 6374, 20)},
                         ZeilenSatz(22, 6335, 21, 1, 5, "Licht", "Light"), ZeilenSatz(23, 6335, hEbene1, 1, 0)}));
    EXPECT_EQ(Zeile(e, 10)->nZeilenIndex, 0);
    EXPECT_EQ(Zeile(e, 23)->nZeilenIndex, 4);
    EXPECT_EQ(Zeile(e, 20)->nZeilenIndex, 5);
    EXPECT_EQ(Zeile(e, 22)->nZeilenIndex, 28);
    EXPECT_EQ(ZeilenText(e, 0), "Null/Zero");
    EXPECT_EQ(ZeilenText(e, 28), "Licht/Light");
    ASSERT_EQ(e.pZeilen->nAnzahlZeilen, 4 + 28);
    std::vector<int> Indizes;
    for (const auto& z : e.pZeilen->Zeilen)
        Indizes.push_back(z.nZeilenIndex);
    // The records come as 20 before 23, which is index 5 before 4, so the order must come from
    // sorting and not from reading.
    EXPECT_TRUE(std::is_sorted(Indizes.begin(), Indizes.end()));
    // After the four lines the system rows begin at 160 and end at 239. With 28 rows in that
    // range, not each index is used.
    EXPECT_EQ(Indizes[4], 160);
    EXPECT_EQ(Indizes.back(), 239);
    // System texts from the side records are empty here and replace the defaults, also when empty.
    EXPECT_EQ(ZeilenText(e, 160), "/");
}

TEST_F(TParameterRBGZeilenTest, ShortDisplayChainWarnsOnceAndKeepsTheDefaults)
{
    std::vector<TSatz> Kurz = Panel();
    // The display chain starts at index 1 of Panel(), so index 5 is its fifth record. Ending it
    // there makes it too short without breaking it, which gives a warning and not a finding.
    Kurz[5].Next(0); // display 2 > 90 > 91 > 92 > 93: five records
    Kurz.erase(Kurz.begin() + 6);
    // The dialog must be announced before reading, because it appears during Lesen(); Check()
    // afterwards verifies the expectation.
    Dialogs->Expect(IDOK, "TDbParameterRBGZeilen::Einlesen-Error",
                    "Es wurden keine Systemtexte gefunden!\nStandardtexte werden geladen.\nFile: ");
    auto e = Lesen(Text({Kurz}));
    Dialogs.Check();
    // The program holds its texts in ANSI and this source has UTF-8 literals, so the umlaut must
    // be converted before comparing.
    EXPECT_EQ(AnsiToUtf8(e.pZeilen->sZurueckSpr1), "zurück");
    // The blanks count: the shorter default text of language 2 is filled up to the length of
    // language 1, as with "Save" and five blanks against the nine characters of "Speichern".
    EXPECT_EQ(ZeilenText(e, 170), "Speichern/Save     ");
    EXPECT_EQ(ZeilenText(e, 238), "Passwort Eingabe/enter Password  ");
    EXPECT_EQ(ZeilenText(e, 239), "  * * * *  /  * * * *  ");
    EXPECT_EQ(ZeilenText(e, 236), "Alarmliste ist leer/Alarmlist is empty ");
}

TEST_F(TParameterRBGZeilenTest, RowReaderFindings)
{
    // A menu line whose grandparent is missing (its parent is the panel record).
    ErwarteBefund("TDbKavRBGZeile::Einlesen()", "Suchfehler: Src->Find<int>(Handle, nParent)",
                  [&] { Lesen(Text({Panel(), ZeilenSatz(20, 6335, hPanel, 1, 0)})); });
    // A Next that names no record, met first by the row's own reading.
    ErwarteBefund("TDbKavRBGZeile::Einlesen()", "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)",
                  [&] { Lesen(Text({Panel(), {TSatz(20, 6334, hEbene0).Next(55).P(1, 1)}})); });
    // A line record without its side record is a finding naming it.
    ErwarteBefund("TDbKavRBGZeile::Einlesen()", "Datensatz ohne Folgedatensatz: Handle 20",
                  [&] { Lesen(Text({Panel(), {TSatz(20, 6334, hEbene0).P(1, 1)}})); });
    // Reads one row directly, without the line reader. The system row record has its side record,
    // so only its type can be the reason for the refusal.
    TDbKavRBGZeile Fremd;
    auto p = Lauf(Text({Panel(), {TSatz(20, ncKavSystemZeile, hPanel).Next(21), TSatz(21, 2, 20)}}));
    ErwarteBefund("TDbKavRBGZeile::Einlesen()", "Ungültiger Typ für Zeilenparameter"_ansi,
                  [&] { Fremd.Einlesen(p.get(), 20); });
}

// Position 13 on the level-1 page of line 12 gives index 160, a system row's index, and two records on
// one position share an index: both are findings.
TEST_F(TParameterRBGZeilenTest, LineIndexOutsideTheLinesOrUsedTwiceIsAFinding)
{
    // Level-2 index: 12 x 12 + 13 + 3 = 160. Position 12 on the same page gives 159, the last
    // index before the system rows.
    ErwarteBefund("TDbKavRBGZeile::Einlesen()", "Ungültiger Zeilenindex: 160 (Handle 22)"_ansi, [&] {
        Lesen(Text({Panel(), ZeilenSatz(20, 6335, hEbene1, 12, 12), {TSatz(21, 6374, 20)}, ZeilenSatz(22, 6335, 21, 13, 0)}));
    });
    // At level 0 the index is the position less one, so position 0 gives -1.
    ErwarteBefund("TDbKavRBGZeile::Einlesen()", "Ungültiger Zeilenindex: -1 (Handle 20)"_ansi,
                  [&] { Lesen(Text({Panel(), ZeilenSatz(20, 6334, hEbene0, 0, 0)})); });
    // Both lines are valid alone and share index 1 + 3 = 4. The finding carries the caption of the
    // line reader, not that of the single row.
    ErwarteBefund("TDbParameterRBGZeilen::Einlesen()", "Zeilenindex mehrfach vergeben: 4"_ansi, [&] {
        Lesen(Text({Panel(), ZeilenSatz(20, 6335, hEbene1, 1, 0), ZeilenSatz(21, 6335, hEbene1, 1, 0)}));
    });
}

TEST_F(TParameterRBGZeilenTest, FunctionReadersTakeTheirMembersAsTheRecordsHoldThem)
{
    double d = 2.5;
    std::uint64_t n;
    // The record holds a double as two integers, the low half in P(8) and the high half in P(9).
    // For 2.5 the bits are 0x4004000000000000, so the low half is 0 and swapped halves would give
    // another value.
    std::memcpy(&n, &d, sizeof n);
    TSatz Wert(40, ncKavFktWert, 20);
    // Column 0 in the record becomes -1, since columns are stored less one.
    Wert.Next(41).P(7, 0).P(8, static_cast<int>(n & 0xFFFFFFFF)).P(9, static_cast<int>(n >> 32)).P(12, 4).P(13, 3).P(16, 5);
    TSatz WertNeben(41, 2, 40);
    // 0x101 is read as 1: only the low byte of this field counts. The switching function does the
    // same with its P(10).
    WertNeben.P(3, 88).P(2, 0x101);
    TSatz Schalten(42, ncKavFktSchalten, 21);
    Schalten.Next(43).P(10, 0x101);
    Schalten.Ds.String3 = "";
    Schalten.Ds.String4 = "Aus";
    TSatz Datum(44, ncKavFktDatumUhrzeit, 22);
    // The date column comes from P(9), 1 less one, and the time column from P(8), 12 less one. The
    // 99 in P(7) must appear in neither.
    Datum.P(9, 1).P(8, 12).P(7, 99);
    TSatz Zwang(45, ncKavFktZwangsfuehrung, 23);
    // The texts run on through the chain, and each letter names its slot: a is slot 0 from the
    // function record, e is slot 4 from the first side record, l is slot 11 from the second.
    Zwang.Next(46);
    Zwang.Ds.String2 = "a";
    TSatz Zwang1(46, 2, 45), Zwang2(47, 2, 45);
    Zwang1.Next(47);
    Zwang1.Ds.String1 = "e";
    Zwang2.Ds.String4 = "l";
    // A function of another module is not read.
    auto e = Lesen(Text({Panel(), ZeilenSatz(20, 6335, hEbene1, 1, 4), ZeilenSatz(21, 6335, hEbene1, 2, 5),
                         ZeilenSatz(22, 6335, hEbene1, 3, 1), ZeilenSatz(23, 6335, hEbene1, 4, 11),
                         {Wert, WertNeben, Schalten, TSatz(43, 2, 42), Datum, Zwang, Zwang1, Zwang2,
                          TSatz(60, ncKavFktSchalten, 0)}}));
    const auto& w = e.pZeilen->DbFktWert->Funktionen.at(0);
    EXPECT_EQ(w.dOffset, 2.5);
    EXPECT_EQ(w.nXPosWert, -1);
    EXPECT_EQ(w.eEisTyp, 3);
    EXPECT_EQ(w.nAlarmMeldung, 88);
    EXPECT_EQ(w.eAlarmfunktion, 1);
    // An empty value text stays empty, but an empty display text becomes one blank, as the next
    // check shows.
    EXPECT_TRUE(w.sWertMinWf.IsEmpty());
    EXPECT_EQ(w.sAbbildungstext[0], " ");
    // The records hold two switching functions. The one with parent 0 belongs to no line of this
    // panel and is not counted.
    ASSERT_EQ(e.pZeilen->DbFktSchalten->nAnzahl, 1);
    const auto& s = e.pZeilen->DbFktSchalten->Funktionen.at(0);
    EXPECT_EQ(s.eAlarmfunktion, 1);
    EXPECT_EQ(s.sAbbildungstext[0], " ");
    EXPECT_EQ(s.sAbbildungstext[2], "Aus");
    const auto& dt = e.pZeilen->DbFktDatumUhrzeit->Funktionen.at(0);
    EXPECT_EQ(dt.nXPosDatum, 0);
    EXPECT_EQ(dt.nXPosUhrzeit, 11);
    const auto& z = e.pZeilen->DbFktZwangsfuehrung->Funktionen.at(0);
    EXPECT_EQ(z.sAbbildungstext[0], "a");
    EXPECT_EQ(z.sAbbildungstext[4], "e");
    EXPECT_EQ(z.sAbbildungstext[11], "l");
    EXPECT_EQ(e.pZeilen->DbFktAscii->nAnzahl, 0);
    // The lookup goes by the handle of the line, which is the parent of the function record, and
    // returns the stored element itself rather than a copy.
    EXPECT_EQ(e.pZeilen->DbFktZwangsfuehrung->FuerZeile(23), &z);
}

TEST_F(TParameterRBGZeilenTest, FunctionReaderFindings)
{
    // The ASCII function reads without a side record, so it is the Next naming no record that
    // causes the finding here.
    ErwarteBefund("TDbKavFktAscii::Einlesen()", "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)", [&] {
        Lesen(Text({Panel(), ZeilenSatz(20, 6335, hEbene1, 1, 8), {TSatz(40, ncKavFktAscii, 20).Next(99)}}));
    });
    // The switching function needs its side record. With no Next at all the finding names handle
    // 40 instead of a failed search.
    ErwarteBefund("TDbKavFktSchalten::Einlesen()", "Datensatz ohne Folgedatensatz: Handle 40", [&] {
        Lesen(Text({Panel(), ZeilenSatz(20, 6335, hEbene1, 1, 5), {TSatz(40, ncKavFktSchalten, 20)}}));
    });
}

// The line block's own examples, one row each.
TEST_F(TParameterRBGZeilenTest, LineEntriesRegistersAndObjects)
{
    TSatz Szene(50, ncKavFktLichtszene, 23);
    Szene.Next(51).P(9, 5);
    auto e = Bauen(Text({Panel(), ZeilenSatz(10, 6334, hEbene0, 1, 1), ZeilenSatz(11, 6334, hEbene0, 2, 4),
                         ZeilenSatz(20, 6335, hEbene1, 1, 5), ZeilenSatz(21, 6335, hEbene1, 4, 8), ZeilenSatz(22, 6335, hEbene1, 2, 12),
                         ZeilenSatz(23, 6335, hEbene1, 5, 10), ZeilenSatz(24, 6335, hEbene1, 6, 9), ZeilenSatz(25, 6335, hEbene1, 7, 13),
                         {Szene, TSatz(51, 2, 50), Objekt(60, 20, 17, 3), Objekt(61, 20, 18, 12),
                          Objekt(62, 25, 30, 24), Register(70, 20, -1), Register(71, 20, -2)}}));
    EXPECT_EQ(Hex(e.pBlock), "04 00 FF FF FF FF FF FF "
                             "0D 04 FF FF 11 00 12 00 "
                             "10 07 FF FF FF FF FF FF "
                             "13 08 04 00 FF FF FF FF "
                             "12 09 FF FF FF FF FF FF "
                             "16 0A FF FF FF FF FF FF");
    const auto& Objekte = e.pCompiler->ObjektTabelle->Objekte;
    auto Obj = [&](int h) { return *std::find_if(Objekte.begin(), Objekte.end(), [&](auto& o) { return o.nHandle == h; }); };
    EXPECT_EQ(Obj(60).wAdresse, 34);
    EXPECT_EQ(Obj(61).wAdresse, 35);
    EXPECT_EQ(Zeile(e, 20)->nDatenpunktNr, 2);
    // A type 24 object is kept in the row and does not appear in the entry, whose object words
    // stay FF FF.
    EXPECT_EQ(Zeile(e, 25)->nObjektNr24, 30);
    EXPECT_EQ(Zeile(e, 22)->nDatenpunktNr, 0xFFFF);
    const auto& Register = e.pCompiler->RegisterTabelle->Register;
    auto Reg = [&](int h) { return *std::find_if(Register.begin(), Register.end(), [&](auto& r) { return r.nHandle == h; }); };
    // 57 plus data point 2 gives register 59. The -2 register on the same line belongs to an
    // alarm, so the line builder neither numbers it nor counts it as a second register.
    EXPECT_EQ(Reg(70).nRegisterNummer, 59);
    EXPECT_EQ(Reg(70).bNummer, 59);
    EXPECT_EQ(Reg(71).nRegisterNummer, -2);
    // Six entries drew the numbers 1 to 6; the two lines without an entry drew none.
    EXPECT_EQ(e.pCompiler->ParameterRBGeDatenpunkt->nNaechsterIndex, 7);
}

TEST_F(TParameterRBGZeilenTest, LineBlockFindings)
{
    const char* sWo = "TParameterRBGZeilen::ErstellenZeile()";
    struct TFall
    {
        const char* sName;
        std::vector<std::vector<TSatz>> Saetze;
        std::string sBefund;
    };
    TSatz WertEis5(40, ncKavFktWert, 20);
    WertEis5.Next(41).P(13, 5);
    // Each case is complete enough to be read without a finding and breaks one rule of the build.
    // "WertOhneZeile" has no function record at all: its EIS type then counts as 0 and is refused
    // like an unknown one. "Anzeigeart2" uses status byte 4, a valid value, so that only the
    // display kind can be refused.
    for (const TFall& f : std::vector<TFall>{
             {"Eis5", {ZeilenSatz(20, 6335, hEbene1, 1, 4), {WertEis5, TSatz(41, 2, 40)}},
              "Dieses enum 'TEnumEISTyp = 5 wird nicht unterstützt!"},
             {"WertOhneZeile", {ZeilenSatz(20, 6335, hEbene1, 1, 4)}, "Dieses enum 'TEnumEISTyp = 0 wird nicht unterstützt!"},
             {"Funktion14", {ZeilenSatz(20, 6335, hEbene1, 1, 14)}, "Dieses enum 'TEnumFunktion = 14 wird nicht unterstützt!"},
             {"DreiObjekte",
              {ZeilenSatz(20, 6335, hEbene1, 1, 5), {Objekt(60, 20, 1, 3), Objekt(61, 20, 2, 12), Objekt(62, 20, 3, 24)}},
              "Zu viele Objekte für eine Zeile"},
             {"Objekttyp", {ZeilenSatz(20, 6335, hEbene1, 1, 5), {Objekt(60, 20, 1, 7)}},
              "Ungültiger Objekttyp für Zeile gefunden "},
             {"ZweiRegister", {ZeilenSatz(20, 6335, hEbene1, 1, 5), {Register(70, 20, -1), Register(71, 20, -1)}},
              "Zu viele Register für eine Zeile"},
             {"Ebene0Funktion5", {ZeilenSatz(10, 6334, hEbene0, 1, 5)},
              "Dieses enum 'TEnumZeilenFunktion = 5 wird nicht unterstützt!"},
             {"Eis3Format6",
              {ZeilenSatz(20, 6335, hEbene1, 1, 4),
               {TSatz(40, ncKavFktWert, 20).Next(41).P(13, 3).P(12, 6), TSatz(41, 2, 40)}},
              "Dieses enum 'TEnumEis6AnzeigeFormat = 6 wird nicht unterstützt!"},
             {"Rueckmeldeart2", {ZeilenSatz(20, 6335, hEbene1, 1, 9), {TSatz(40, ncKavFktAscii, 20).P(10, 2)}},
              "Dieses enum 'TEnumRueckmeldeArt = 2 wird nicht unterstützt!"},
             {"Statusbyte3",
              {ZeilenSatz(20, 6335, hEbene1, 1, 13),
               {TSatz(40, ncKavFktZugangskontrolle, 20).Next(41).P(9, 1).P(10, 3), TSatz(41, 2, 40)}},
              "Dieses enum 'TEnumStatusByte = 3 wird nicht unterstützt!"},
             {"Anzeigeart2",
              {ZeilenSatz(20, 6335, hEbene1, 1, 13),
               {TSatz(40, ncKavFktZugangskontrolle, 20).Next(41).P(9, 2).P(10, 4), TSatz(41, 2, 40)}},
              "Dieses enum 'TEnumAnzeigeArt = 2 wird nicht unterstützt!"}})
    {
        std::vector<std::vector<TSatz>> Alle{Panel()};
        Alle.insert(Alle.end(), f.Saetze.begin(), f.Saetze.end());
        // Reading stays outside the lambda; a finding from the reader would carry another caption
        // and must not pass for the one expected.
        auto e = Lesen(Text(Alle));
        SCOPED_TRACE(f.sName);
        ErwarteBefund(sWo, Utf8ToAnsi(f.sBefund), [&] { e.pZeilen->Erstellen(); });
    }
    // A row of another record type (the row readers never make one) is refused.
    auto e = Lesen(Text({Panel()}));
    TDbKavRBGZeile Fremd;
    // The type is set by hand, since a row read from records cannot reach the build with a foreign
    // type.
    Fremd.nTyp = 6331;
    ErwarteBefund(sWo, "Ungültiger Typ für Zeilenparameter"_ansi, [&] { e.pZeilen->ErstellenZeile(Fremd); });
}

// The kind codes of a text line with feedback (17) and of the access-control lines by status byte
// (23 to 26), the first byte of each entry.
TEST_F(TParameterRBGZeilenTest, KindCodesOfTextAndAccessLines)
{
    // The text line has 1 in P(10), which makes its kind 17. Without a function record it is 18,
    // the 12 at index 9 in the expectation of LineEntriesRegistersAndObjects.
    std::vector<std::vector<TSatz>> Alle{Panel(), ZeilenSatz(20, 6335, hEbene1, 1, 9),
                                         {TSatz(40, ncKavFktAscii, 20).P(10, 1)}};
    for (int i = 0; i < 4; ++i)
    {
        const int h = 21 + i;
        Alle.push_back(ZeilenSatz(h, 6335, hEbene1, 2 + i, 13));
        // Each line uses two handles for its function, 50 and 51 up to 56 and 57. The status byte
        // runs from 4 to 7, and the kind is that value plus 19: 4 gives 23, or 0x17.
        Alle.push_back({TSatz(50 + 2 * i, ncKavFktZugangskontrolle, h).Next(51 + 2 * i).P(9, 1).P(10, 4 + i),
                        TSatz(51 + 2 * i, 2, 50 + 2 * i)});
    }
    auto e = Bauen(Text(Alle));
    const std::string h = Hex(e.pBlock);
    // In hex text a byte takes two digits and a blank, so an entry of eight bytes is 24
    // characters; the last blank is missing. Five entries give 5 x 24 - 1 = 119.
    ASSERT_EQ(h.size(), 5u * 24 - 1) << h;
    std::vector<std::string> Arten;
    for (std::size_t i = 0; i < h.size(); i += 24)
        Arten.push_back(h.substr(i, 5));
    EXPECT_EQ(Arten, (std::vector<std::string>{"11 04", "17 05", "18 06", "19 07", "1A 08"}));
}

// Without the display record, or with its chain broken, the line reader stops under its caption
// without "()". (In a compile the general panel reader and the text store meet both first.)
TEST_F(TParameterRBGZeilenTest, DisplayRecordMissingOrChainBroken)
{
    auto Einlesen = [&](const std::vector<TSatz>& Saetze) {
        // Only the tables are set up here. Lauf() would run the other readers first, and they
        // would stop at the same records before the line reader is reached.
        auto p = CompilerMitTabellen(Text({Saetze}));
        // No counter is passed: numbers are drawn when building, and this run ends while reading.
        TParameterRBGZeilen Zeilen(p.get(), NeuerBlock("UserParameterRBGZeilen", 0x40, 1280), hPanel, nullptr);
        Zeilen.Einlesen();
    };
    std::vector<TSatz> Ohne = Panel();
    // Index 1 of Panel() is the display record itself.
    Ohne.erase(Ohne.begin() + 1);
    ErwarteBefund("TDbParameterRBGZeilen::Einlesen", "Suchfehler: Src->Find<int>(Typ, ncKavDisplay)",
                  [&] { Einlesen(Ohne); });
    std::vector<TSatz> Gebrochen = Panel();
    // Index 3 is a record within the display's chain, so the search for the display succeeds and
    // the next step along the chain fails.
    Gebrochen[3].Next(999);
    ErwarteBefund("TDbParameterRBGZeilen::Einlesen", "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)",
                  [&] { Einlesen(Gebrochen); });
}

// Lines drew data point numbers without bound, into the display processor's own 149..180: the 149th
// line is now refused; 148 lines fill 148 entries.
TEST_F(TParameterRBGZeilenTest, The149thLineWithAnEntryIsRefused)
{
    auto Seiten = [&](int nZeilen) {
        std::vector<std::vector<TSatz>> Alle{Panel()};
        int h = 100;
        for (int k = 1; k <= 12; ++k)
        {
            const int hMenue = h++, hSeite = h++;
            // Here the menu lines have function 5 and draw a number too, unlike those with
            // function 12, so each page gives 13 numbered lines and all twelve give 156.
            Alle.push_back(ZeilenSatz(hMenue, 6335, hEbene1, k, 5));
            Alle.push_back({TSatz(hSeite, 6374, hMenue)});
            for (int nPos = 1; nPos <= 12; ++nPos)
            {
                Alle.push_back(ZeilenSatz(h, 6335, hSeite, nPos, 5));
                h += 1;
            }
        }
        // 12 menu lines and 144 page lines: keep the first nZeilen by index.
        std::vector<std::vector<TSatz>> Auswahl{Alle[0]};
        int n = 0;
        // Page records stand alone in their group and are kept without counting; n++ runs only for
        // the line groups. The count follows the record order: 148 is eleven full pages of 13, the
        // twelfth menu line and four lines of its page.
        for (std::size_t i = 1; i < Alle.size(); ++i)
            if (Alle[i].size() == 1 || n++ < nZeilen)
                Auswahl.push_back(Alle[i]);
        return Text(Auswahl);
    };
    auto e = Bauen(Seiten(148));
    // 148 x 8 = 1184 bytes, below the block's 1280, so the limit comes from the data point numbers
    // and not from the size of the block.
    EXPECT_EQ(e.pBlock->Daten().size(), 148u * 8);
    // Reading accepts the 149th line, whose index is valid and unused; the refusal comes only when
    // the build draws its number.
    auto f = Lesen(Seiten(149));
    ErwarteBefund("TParameterRBGeDatenpunkt::Ziehen()", CompilerText(21126) + "\r\n\r\n" + CompilerText(21127) + "\r\n",
                  [&] { f.pZeilen->Erstellen(); });
}

} // namespace KavCompilerTest
