// The compiler's copy of the records: its Handle and Parent lookups agree with the table's own walk.
#include "TCompilerQuelle.h"
#include "TMemoryStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using NobexBasic::TDatenStruktur;

std::string Zeile(int nHandle, int nTyp, int nParent)
{
    std::ostringstream s;
    s << nHandle << ",R," << nTyp << "," << nParent << ",0,0";
    for (int i = 0; i < 29; ++i)
        s << ",0";
    s << ",,,,,,Ende\r\n";
    return s.str();
}

std::unique_ptr<KavCompiler::TCompilerQuelle::TBasis> Tabelle(const std::string& sText)
{
    TMemoryStream Strom;
    Strom.Write(sText.data(), static_cast<int>(sText.size()));
    return std::make_unique<KavCompiler::TCompilerQuelle::TBasis>(&Strom);
}

TEST(TCompilerQuelleTest, HandleUndKinderWieDieTabelle)
{
    // Handle 7 twice: the first in walking order counts. Children of 1 in walking order.
    auto pDaten = Tabelle(Zeile(1, 6331, 0) + Zeile(9, 5, 1) + Zeile(7, 6, 1) + Zeile(7, 8, 9) + Zeile(3, 5, 1));
    KavCompiler::TCompilerQuelle Src(pDaten.get());
    TDatenStruktur Ds;
    ASSERT_TRUE(Src.Find<int>("Handle", 7, Ds));
    EXPECT_EQ(Ds.Typ, 6);
    EXPECT_FALSE(Src.Find<int>("Handle", 42, Ds));
    ASSERT_TRUE(Src.Find<int>("Typ", 8, Ds)); // other fields: the table's own search
    EXPECT_EQ(Ds.Parent, 9);

    std::vector<int> Kinder;
    for (const TDatenStruktur* p : Src.KinderVon(1))
        Kinder.push_back(p->Handle);
    std::vector<int> Erwartet;
    auto* pFilter = Src.Filter<int>("Parent", 1);
    for (TDatenStruktur* p = pFilter->GetFirst(); p; p = pFilter->GetNext())
        Erwartet.push_back(p->Handle);
    EXPECT_EQ(Kinder, Erwartet);
    EXPECT_EQ(Kinder, (std::vector<int>{9, 7, 3}));
    EXPECT_TRUE(Src.KinderVon(3).empty());
}

TEST(TCompilerQuelleTest, GeaenderterSatzFaelltAufDieSucheZurueck)
{
    auto pDaten = Tabelle(Zeile(1, 6331, 0) + Zeile(2, 5, 1));
    KavCompiler::TCompilerQuelle Src(pDaten.get());
    // A child changes a record behind the index and writes it back.
    auto* pKind = Src.Filter<int>("Handle", 2);
    pKind->GetFirst()->Parent = 0;
    pKind->GetFirst()->Handle = 5;
    delete pKind;
    TDatenStruktur Ds;
    EXPECT_FALSE(Src.Find<int>("Handle", 2, Ds));
    ASSERT_TRUE(Src.Find<int>("Handle", 5, Ds));
    EXPECT_TRUE(Src.KinderVon(1).empty());
}

// Records added after the copy was made are found: by a grown count, or, where another record went
// at the same time, by the larger key the new one gets.
TEST(TCompilerQuelleTest, SpaeterHinzugefuegteSaetzeWerdenGefunden)
{
    const auto Kinder = [](const KavCompiler::TCompilerQuelle& Src, int nParent) {
        std::vector<int> v;
        for (const TDatenStruktur* p : Src.KinderVon(nParent))
            v.push_back(p->Handle);
        return v;
    };
    const auto Hinzu = [](KavCompiler::TCompilerQuelle& Src, int nHandle, int nParent) {
        TDatenStruktur Neu;
        ASSERT_TRUE(Src.Find<int>("Handle", 2, Neu));
        Neu.Handle = nHandle;
        Neu.Parent = nParent;
        Src.AddDatensatz(&Neu);
    };
    {
        auto pDaten = Tabelle(Zeile(1, 6331, 0) + Zeile(2, 5, 1));
        KavCompiler::TCompilerQuelle Src(pDaten.get());
        Hinzu(Src, 8, 1);
        EXPECT_EQ(Kinder(Src, 1), (std::vector<int>{2, 8}));
        TDatenStruktur Ds;
        ASSERT_TRUE(Src.Find<int>("Handle", 8, Ds));
        EXPECT_EQ(Ds.Parent, 1);
    }
    {
        auto pDaten = Tabelle(Zeile(1, 6331, 0) + Zeile(2, 5, 1) + Zeile(3, 5, 1));
        KavCompiler::TCompilerQuelle Src(pDaten.get());
        auto* pKind = Src.Filter<int>("Handle", 1);
        pKind->Clear();
        delete pKind; // the record 1 leaves the table
        Hinzu(Src, 9, 1);
        ASSERT_EQ(Src.Count(), 3);
        EXPECT_EQ(Kinder(Src, 1), (std::vector<int>{2, 3, 9}));
    }
}

// After each change made behind the index (through a child's write-back), every Handle and every
// Parent of the table is answered as the table's own walk answers it: a record moved under another
// parent (one with children or one without), a Handle given to a record that walks before the
// indexed one, and the last record removed with another added (the count as before).
TEST(TCompilerQuelleTest, JedeAenderungWieDieTabelle)
{
    struct TFall
    {
        const char* sName;
        std::function<void(KavCompiler::TCompilerQuelle&)> fnAendern;
    };
    const auto Aendern = [](KavCompiler::TCompilerQuelle& Src, int nHandle, int nNeuHandle, int nNeuParent) {
        auto* pKind = Src.Filter<int>("Handle", nHandle);
        for (TDatenStruktur* p = pKind->GetFirst(); p; p = pKind->GetNext())
        {
            p->Handle = nNeuHandle;
            p->Parent = nNeuParent;
        }
        delete pKind;
    };
    const TFall aFaelle[] = {
        {"neuer Parent", [&](auto& Src) { Aendern(Src, 4, 4, 1); }},
        {"Parent ohne Kinder bisher", [&](auto& Src) { Aendern(Src, 4, 4, 4); }},
        {"Handle eines spaeteren Satzes", [&](auto& Src) { Aendern(Src, 2, 3, 1); }},
        {"letzter Satz ersetzt",
         [](auto& Src) {
             auto* pKind = Src.template Filter<int>("Handle", 4);
             TDatenStruktur Neu = *pKind->GetFirst();
             pKind->Clear();
             delete pKind;
             Neu.Handle = 8;
             Neu.Parent = 1;
             Src.AddDatensatz(&Neu);
         }},
    };
    for (const TFall& f : aFaelle)
    {
        SCOPED_TRACE(f.sName);
        auto pDaten = Tabelle(Zeile(1, 6331, 0) + Zeile(2, 5, 1) + Zeile(3, 6, 1) + Zeile(4, 7, 2));
        KavCompiler::TCompilerQuelle Src(pDaten.get());
        f.fnAendern(Src);
        for (int n = 0; n <= 9; ++n)
        {
            SCOPED_TRACE(n);
            std::vector<int> Kinder, Erwartet;
            for (const TDatenStruktur* p : Src.KinderVon(n))
                Kinder.push_back(p->Typ);
            auto* pFilter = Src.Filter<int>("Parent", n);
            for (TDatenStruktur* p = pFilter->GetFirst(); p; p = pFilter->GetNext())
                Erwartet.push_back(p->Typ);
            delete pFilter;
            EXPECT_EQ(Kinder, Erwartet);
            TDatenStruktur Ds, DsTabelle;
            const bool bTabelle = Src.TBasis::Find("Handle", n, DsTabelle);
            ASSERT_EQ(Src.Find<int>("Handle", n, Ds), bTabelle);
            if (bTabelle)
            {
                EXPECT_EQ(Ds.Typ, DsTabelle.Typ);
            }
        }
    }
}

} // namespace
