// Round trip: a panel's records compiled by the compiler, its images taken as a read-out file (the
// download description holds the read-out's blocks under the same names), the records rebuilt and
// compared field by field with the ones compiled.
#include "TCompilerFixture.h"
#include "TRecoKav.h"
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

} // namespace
