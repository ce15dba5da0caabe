// The round trip's bench: records compiled by the compiler, its images taken as a read-out file (the
// download description holds the read-out's blocks under the same names), the records rebuilt and
// compared field by field with the ones compiled.
#pragma once

#include "TCompilerFixture.h"
#include "TRecoKav.h"
#include "TZielsystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace RecoTest {

using NobexBasic::TDatenStruktur;
using NobexKavReco::TRecoKav;

// The fields of a record by name, for a comparison that names what differs.
inline std::map<std::string, std::string> Felder(const TDatenStruktur& d)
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
    // Writes the compiled panel's description as sDateiname into the work folder and rebuilds the
    // records from it (the record text in sAusgabe); ppReko, if given, keeps the reader for a look at
    // its memory areas; with bEinstellungen the reader takes the module profile's settings through
    // the link.
    void Rekonstruieren(std::string& sAusgabe, std::unique_ptr<TRecoKav>* ppReko = nullptr,
                        const char* sDateiname = "Panel.x19", bool bEinstellungen = false)
    {
        const std::string sDatei = (WorkDir() / sDateiname).string();
        std::ofstream(sDatei, std::ios::binary) << Beschreibung();
        auto pReko = std::make_unique<TRecoKav>(AnsiString(sDatei), nullptr);
        if (bEinstellungen)
            pReko->SetEts2Cdi(pLink.get());
        TMemoryStream Out;
        AnsiString sFehler;
        ASSERT_TRUE(pReko->RecoDeviceImage(&Out, false, "", "Pertano 1", "1.0", {}, sFehler)) << AnsiToUtf8(sFehler);
        sAusgabe = Text(&Out);
        if (ppReko)
            *ppReko = std::move(pReko);
    }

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
inline void Vergleiche(const char* sSatz, const TDatenStruktur& Soll, const TDatenStruktur& Ist,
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

} // namespace RecoTest
