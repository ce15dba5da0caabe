// Round trip: a panel's records compiled by the compiler, its images taken as a read-out file (the
// download description holds the read-out's blocks under the same names), the records rebuilt and
// compared field by field with the ones compiled.
#include "TCompilerFixture.h"
#include "TRecoKav.h"
#include "TRecoKavDisplayEbene0.h"
#include "TZielsystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace NobexKavReco;
using NobexBasic::TDatenStruktur;

namespace {

// The fields of a record by name, for a comparison that names what differs.
std::map<std::string, std::string> Felder(const TDatenStruktur& d)
{
    std::map<std::string, std::string> m;
    const int* ap[] = {&d.Param1,  &d.Param2,  &d.Param3,  &d.Param4,  &d.Param5,  &d.Param6,  &d.Param7,
                       &d.Param8,  &d.Param9,  &d.Param10, &d.Param11, &d.Param12, &d.Param13, &d.Param14,
                       &d.Param15, &d.Param16, &d.Param17, &d.Param18, &d.Param19};
    for (int i = 0; i < 19; ++i)
        m["Param" + std::to_string(i + 1)] = std::to_string(*ap[i]);
    const bool* ab[] = {&d.Bool1, &d.Bool2, &d.Bool3, &d.Bool4, &d.Bool5,
                        &d.Bool6, &d.Bool7, &d.Bool8, &d.Bool9, &d.Bool10};
    for (int i = 0; i < 10; ++i)
        m["Bool" + std::to_string(i + 1)] = *ab[i] ? "1" : "0";
    const AnsiString* as[] = {&d.String1, &d.String2, &d.String3, &d.String4, &d.String5};
    for (int i = 0; i < 5; ++i)
        m["String" + std::to_string(i + 1)] = AnsiToUtf8(*as[i]);
    m["Name"] = AnsiToUtf8(d.Name);
    return m;
}

class RecoRundreise : public KavCompilerTest::TCompilerFixture
{
protected:
    std::string Beschreibung() const { return Text(pZiel->pZielsystem->pDescription.get()); }

    // The records of a record text (every line that is no comment and no tag).
    static std::vector<TDatenStruktur> Saetze(const std::string& s)
    {
        std::vector<TDatenStruktur> v;
        std::istringstream in(s);
        std::string z;
        bool bDb = s.find("<DB>") == std::string::npos;
        while (std::getline(in, z))
        {
            if (!z.empty() && z.back() == '\r')
                z.pop_back();
            if (z == "<DB>")
                bDb = true;
            else if (z == "</DB>")
                bDb = false;
            else if (bDb && !z.empty() && z[0] != '#' && z[0] != '<')
            {
                TDatenStruktur d;
                d.Fill(AnsiString(z));
                v.push_back(d);
            }
        }
        return v;
    }
    static std::string Text(const std::vector<TDatenStruktur>& v)
    {
        std::string s;
        for (const TDatenStruktur& d : v)
            s += d.GetDatensatzString().str() + "\r\n";
        return s;
    }
    static std::string Text(TMemoryStream* p) { return TCompilerFixture::Text(p); }
    static TDatenStruktur* Satz(std::vector<TDatenStruktur>& v, int nHandle)
    {
        for (TDatenStruktur& d : v)
            if (d.Handle == nHandle)
                return &d;
        return nullptr;
    }
    static const TDatenStruktur* Erster(const std::vector<TDatenStruktur>& v, int nTyp)
    {
        for (const TDatenStruktur& d : v)
            if (d.Typ == nTyp)
                return &d;
        return nullptr;
    }
    // The chain of side records behind a record.
    static std::vector<const TDatenStruktur*> Kette(const std::vector<TDatenStruktur>& v, const TDatenStruktur* p)
    {
        std::vector<const TDatenStruktur*> k;
        while (p && p->Next)
        {
            const TDatenStruktur* n = nullptr;
            for (const TDatenStruktur& d : v)
                if (d.Handle == p->Next)
                    n = &d;
            if (!n)
                break;
            k.push_back(n);
            p = n;
        }
        return k;
    }
};

// Every field of the two records but the ones listed; the caption names record and field.
void Vergleiche(const char* sSatz, const TDatenStruktur& Soll, const TDatenStruktur& Ist,
                const std::vector<std::string>& Ausser)
{
    const auto s = Felder(Soll), i = Felder(Ist);
    for (const auto& [k, w] : s)
    {
        if (std::find(Ausser.begin(), Ausser.end(), k) != Ausser.end())
            continue;
        EXPECT_EQ(i.at(k), w) << sSatz << "." << k;
    }
}

TEST_F(RecoRundreise, CompiledPanelRebuildsSystemPanelAndDisplay)
{
    SollTreiber({0x43});
    std::vector<TDatenStruktur> Soll = Saetze(Panel());
    // Values in range and away from the defaults, so that a field read from the wrong place shows.
    TDatenStruktur& p = *Satz(Soll, 1);
    p.Name = Ansi("Raumbediengerät");
    p.Param4 = 3;
    p.Param5 = 0;
    p.Bool4 = true;
    const int aTon[3][4] = {{2, 3, 25, 30}, {0, 1, 5, 7}, {1, 2, 12, 14}};
    int* apTon[3][4] = {{&p.Param6, &p.Param7, &p.Param8, &p.Param9},
                        {&p.Param10, &p.Param11, &p.Param12, &p.Param13},
                        {&p.Param14, &p.Param15, &p.Param16, &p.Param17}};
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 4; ++k)
            *apTon[t][k] = aTon[t][k];
    TDatenStruktur& d = *Satz(Soll, 60);
    d.Name = "Display";
    d.Param1 = 1;
    d.Param4 = 1;
    d.Param6 = 4;
    d.Param7 = 2;
    d.Param8 = 4;
    d.Param9 = 1;
    d.Param10 = 1;
    d.Param11 = 1;
    d.Param15 = 2;
    for (int* q : {&d.Param16, &d.Param17, &d.Param18, &d.Param19})
        *q = 1;
    TDatenStruktur& s1 = *Satz(Soll, 65);
    s1.Param4 = 3;
    s1.Param5 = 0;
    s1.Param7 = 12;
    s1.Param8 = 100;
    s1.Param9 = 0;
    s1.Bool4 = true;
    s1.Param10 = 1;
    s1.Param11 = 1;
    s1.String3 = "4711";
    const char* aTexte[4][4] = {{"Kennwort", "Passcode", "  * * * * ", "  * * * * "},
                                {"Ja", "Yes", "NN", "nn"},
                                {"Zurück", "Back", "Sichern", "Store"},
                                {"Alarme", " Alarms", "Keine Alarme", "No alarms"}};
    for (int i = 0; i < 4; ++i)
    {
        TDatenStruktur& s = *Satz(Soll, 66 + i);
        AnsiString* as[] = {&s.String1, &s.String2, &s.String3, &s.String4};
        for (int k = 0; k < 4; ++k)
            *as[k] = Ansi(aTexte[i][k]);
    }

    // Level 0 as the model has it: at least its first line.
    for (const TDatenStruktur& z : Saetze(TCompilerFixture::Satz(500, 6334, 70, 501, {1, 0, 0, 1, 2, 0, 1, 0, 1, 1, 1, 3, 1}) +
                                          TCompilerFixture::Satz(501, 2, 500)))
        Soll.push_back(z);
    ASSERT_TRUE(Kompilieren(Text(Soll)));
    const std::string sDatei = (WorkDir() / "Panel.x19").string();
    std::ofstream(sDatei, std::ios::binary) << Beschreibung();
    TRecoKav r(AnsiString(sDatei), nullptr);
    TMemoryStream Out;
    AnsiString sFehler;
    ASSERT_TRUE(r.RecoDeviceImage(&Out, false, "", "Pertano 1", "1.0", {}, sFehler)) << AnsiToUtf8(sFehler);
    const std::vector<TDatenStruktur> Ist = Saetze(Text(&Out));

    // The system record: the name from the project; its other fields come from the modules' parts.
    const TDatenStruktur* pSys = Erster(Ist, 109);
    ASSERT_NE(pSys, nullptr);
    EXPECT_EQ(pSys->Handle, 1);
    EXPECT_EQ(pSys->Name, "Pertano 1");
    Vergleiche("109", *Satz(Soll, 61), *pSys, {"Name", "Param1", "Param4", "Param5", "Param7", "String1"});

    const TDatenStruktur* pPanel = Erster(Ist, 6331);
    ASSERT_NE(pPanel, nullptr);
    Vergleiche("6331", p, *pPanel, {});

    const TDatenStruktur* pDisplay = Erster(Ist, 6332);
    ASSERT_NE(pDisplay, nullptr);
    Vergleiche("6332", d, *pDisplay, {});
    const auto k = Kette(Ist, pDisplay);
    ASSERT_EQ(k.size(), 5u);
    for (int i = 0; i < 4; ++i)
        Vergleiche(("6332 side " + std::to_string(i + 1)).c_str(), *Satz(Soll, 65 + i), *k[i], {"Name"});
    // The compiler centres the alarm list's caption pair (blanks before the shorter text): the
    // image holds " Alarme", and a second compile of it writes the same bytes.
    Vergleiche("6332 side 5", *Satz(Soll, 69), *k[4], {"Name", "String1"});
    EXPECT_EQ(k[4]->String1, " Alarme");
    EXPECT_EQ(pPanel->Param8, 25);
}

// The display's level 0 with three lines (a two-row value line, a date and a date-and-time line)
// and a start image, the room temperature measurement with both sensors and the call system with
// its five messages: compiled, read back and rebuilt field by field. Without a host the lines are
// named after their numbers, as code 66 answering 0 gives.
TEST_F(RecoRundreise, CompiledDisplayLevelZeroTemperatureAndCallSystemComeBack)
{
    SollTreiber({0x43});
    std::vector<TDatenStruktur> Soll = Saetze(Panel());
    using F = TCompilerFixture;
    const std::string sZeilen =
        F::Satz(500, 6334, 70, 501, {1, 0, 0, 6, 1, 0, 4, 1, 1, 1, 1, 4, 1}) + F::Satz(501, 2, 500) +
        F::Satz(502, 6334, 70, 503, {2, 0, 0, 2, 2, 0, 1, 0, 2, 1, 5, 3, 1}) + F::Satz(503, 2, 502) +
        F::Satz(504, 6334, 70, 505, {3, 0, 0, 1, 4, 0, 1, 0, 3, 15, 2, 3, 1}) + F::Satz(505, 2, 504);
    std::string sMeldungen;
    for (int n = 1; n <= 5; ++n)
        sMeldungen += F::Satz(508 + 2 * n, 6341, 71, 509 + 2 * n, {n}) + F::Satz(509 + 2 * n, 2, 508 + 2 * n);
    for (const TDatenStruktur& z : Saetze(sZeilen + sMeldungen))
        Soll.push_back(z);
    // Tones and key times in range, so that the other parts add no error lines.
    TDatenStruktur& g = *Satz(Soll, 1);
    for (int* q : {&g.Param6, &g.Param10, &g.Param14})
        *q = 1;
    for (int* q : {&g.Param7, &g.Param11, &g.Param15})
        *q = 2;
    for (int* q : {&g.Param8, &g.Param9, &g.Param12, &g.Param13, &g.Param16, &g.Param17})
        *q = 10;
    Satz(Soll, 65)->Param7 = 6;
    Satz(Soll, 65)->Param8 = 150;

    TDatenStruktur& e0 = *Satz(Soll, 70);
    e0.Name = "Display-Ebene 0";
    e0.Param1 = 1;
    e0.Param4 = 3;
    e0.Param9 = 255;
    e0.Bool4 = e0.Bool6 = e0.Bool7 = e0.Bool9 = true;
    e0.String3 = "RecoBckGndImage";
    const char* aTexte[3][2] = {{"Außen", "Outside"}, {"Datum", "Date"}, {"Jetzt", "Now"}};
    for (int k = 0; k < 3; ++k)
    {
        TDatenStruktur& z = *Satz(Soll, 500 + 2 * k);
        z.Name = "Zeile " + AnsiString(k + 1);
        z.String4 = Ansi(aTexte[k][0]);
        Satz(Soll, 501 + 2 * k)->String4 = Ansi(aTexte[k][1]);
    }
    TDatenStruktur& t = *Satz(Soll, 95);
    t.Name = "Raumtemperaturmessung";
    t.Param1 = 3;
    t.Param3 = 2;
    t.Param4 = 6;
    t.Param5 = -5;
    t.Param6 = 7;
    t.Param7 = 20;
    t.Param8 = 4;
    t.Param9 = 30;
    TDatenStruktur& r = *Satz(Soll, 71);
    r.Name = "Rufsystem";
    r.Param1 = 6;
    r.Param4 = 2;
    r.Param5 = 3;
    for (int n = 1; n <= 5; ++n)
    {
        TDatenStruktur& m = *Satz(Soll, 508 + 2 * n);
        TDatenStruktur& ms = *Satz(Soll, 509 + 2 * n);
        m.Name = "Meldung";
        AnsiString* a1[4] = {&m.String2, &m.String3, &m.String4, &m.String5};
        AnsiString* a2[4] = {&ms.String2, &ms.String3, &ms.String4, &ms.String5};
        for (int k = 0; k < 4; ++k)
        {
            *a1[k] = Ansi("Ruf " + std::to_string(n) + " Zeile " + std::to_string(k + 1));
            *a2[k] = n == 3 && k == 0 ? AnsiString(std::string(22, 'W')) : AnsiString("Call " + std::to_string(n));
        }
    }

    // A start image with a pattern that shows every column and band.
    std::vector<std::uint8_t> aPixel(798);
    for (int x = 0; x < 133; ++x)
        for (int y = 0; y < 48; ++y)
            if ((x * 7 + y * 3) % 5 == 0 || x == 132 || y == 47)
                aPixel[static_cast<std::size_t>(x + 133 * (y / 8))] |= static_cast<std::uint8_t>(0x80 >> (y % 8));
    TMemoryStream Pixel;
    Pixel.Write(aPixel.data(), static_cast<int>(aPixel.size()));
    ASSERT_TRUE(TRecoKavDisplayEbene0::ConvertImageDataToBmp(&Pixel, &ImageStream));
    const std::string sBitmap = Text(&ImageStream);

    ASSERT_TRUE(Kompilieren(Text(Soll)));
    const std::string sDatei = (WorkDir() / "Panel.x19").string();
    std::ofstream(sDatei, std::ios::binary) << Beschreibung();
    TRecoKav rk(AnsiString(sDatei), nullptr);
    TMemoryStream Out;
    AnsiString sFehler;
    ASSERT_TRUE(rk.RecoDeviceImage(&Out, false, "", "Pertano 1", "1.0", {}, sFehler)) << AnsiToUtf8(sFehler);
    const std::string sOut = Text(&Out);
    const std::vector<TDatenStruktur> Ist = Saetze(sOut);

    const TDatenStruktur* pE0 = Erster(Ist, 6333);
    ASSERT_NE(pE0, nullptr);
    Vergleiche("6333", e0, *pE0, {});
    std::vector<const TDatenStruktur*> Zeilen;
    for (const TDatenStruktur& d : Ist)
        if (d.Typ == 6334)
            Zeilen.push_back(&d);
    ASSERT_EQ(Zeilen.size(), 3u);
    const char* aHoehe[3] = {"zweizeilig", "einzeilig", "einzeilig"};
    for (int k = 0; k < 3; ++k)
    {
        const std::string sK = "6334 line " + std::to_string(k + 1);
        Vergleiche(sK.c_str(), *Satz(Soll, 500 + 2 * k), *Zeilen[k], {});
        const auto s = Kette(Ist, Zeilen[k]);
        ASSERT_EQ(s.size(), 1u);
        Vergleiche((sK + " side").c_str(), *Satz(Soll, 501 + 2 * k), *s[0], {"Name"});
        EXPECT_EQ(s[0]->Name, "Next from Zeile " + AnsiString(k + 1) + " - " + aHoehe[k] + " " +
                                  AnsiString(Zeilen[k]->Handle));
    }

    const TDatenStruktur* pT = Erster(Ist, 6336);
    ASSERT_NE(pT, nullptr);
    Vergleiche("6336", t, *pT, {});
    const TDatenStruktur* pR = Erster(Ist, 6340);
    ASSERT_NE(pR, nullptr);
    Vergleiche("6340", r, *pR, {});
    std::vector<const TDatenStruktur*> Meldungen;
    for (const TDatenStruktur& d : Ist)
        if (d.Typ == 6341)
            Meldungen.push_back(&d);
    ASSERT_EQ(Meldungen.size(), 5u);
    for (int n = 1; n <= 5; ++n)
    {
        const std::string sN = "6341 message " + std::to_string(n);
        Vergleiche(sN.c_str(), *Satz(Soll, 508 + 2 * n), *Meldungen[n - 1], {});
        const auto s = Kette(Ist, Meldungen[n - 1]);
        ASSERT_EQ(s.size(), 1u);
        Vergleiche((sN + " side").c_str(), *Satz(Soll, 509 + 2 * n), *s[0], {"Name"});
    }

    // The image section behind the record text holds the same bitmap.
    const std::string sWert = "Value=";
    const std::size_t p = sOut.find("<Image0>\r\nName=RecoBckGndImage\r\n" + sWert);
    ASSERT_NE(p, std::string::npos);
    const std::size_t a = sOut.find(sWert, p) + sWert.size();
    const std::string sHex = sOut.substr(a, sOut.find("\r\n", a) - a);
    std::string sBild;
    for (std::size_t i = 0; i + 1 < sHex.size(); i += 2)
        sBild += static_cast<char>(std::stoi(sHex.substr(i, 2), nullptr, 16));
    EXPECT_EQ(sBild.size(), 1022u);
    EXPECT_TRUE(sBild == sBitmap);

    // A second compile of the rebuilt records (their fields in the original handles) and the
    // rebuilt bitmap writes the same images.
    const std::string sErste = Beschreibung();
    std::vector<std::pair<int, const TDatenStruktur*>> Paare = {{70, pE0}, {95, pT}, {71, pR}};
    for (int k = 0; k < 3; ++k)
    {
        Paare.emplace_back(500 + 2 * k, Zeilen[k]);
        Paare.emplace_back(501 + 2 * k, Kette(Ist, Zeilen[k])[0]);
    }
    for (int n = 1; n <= 5; ++n)
    {
        Paare.emplace_back(508 + 2 * n, Meldungen[n - 1]);
        Paare.emplace_back(509 + 2 * n, Kette(Ist, Meldungen[n - 1])[0]);
    }
    for (const auto& [nHandle, pIst] : Paare)
    {
        TDatenStruktur& d = *Satz(Soll, nHandle);
        const int nParent = d.Parent, nNext = d.Next;
        d = *pIst;
        d.Handle = nHandle;
        d.Parent = nParent;
        d.Next = nNext;
    }
    ImageStream.Clear();
    ImageStream.Write(sBild.data(), static_cast<int>(sBild.size()));
    ASSERT_TRUE(Kompilieren(Text(Soll)));
    EXPECT_TRUE(Beschreibung() == sErste);
}

} // namespace
