// TRbgFixture: the panel builders' test fixture - a panel module 1 with its display record 2 and the
// display's five side records (system texts), a level-0 record 3 and a level-1 record 4; the
// compiler over them with its module, object, timer, variable and register tables, the text store
// and the data point table.
#pragma once

#include "TBuilderFixture.h"

#include "TDbKavRBGZeile.h"
#include "TParameterRBGeDatenpunkt.h"
#include "TRBGeTexte.h"
#include "TRegisterTabelle.h"

namespace KavCompilerTest {

class TRbgFixture : public TBuilderFixture
{
protected:
    static constexpr int hPanel = 1, hDisplay = 2, hEbene0 = 3, hEbene1 = 4;

    void SetUp() override
    {
        TBuilderFixture::SetUp();
        SetProfil("SollModulTreiberDescriptor", "1", "0x43 0x1 0x5 0x8C80");
    }

    // Panel, display with its side records 90..94, level 0 and level 1.
    static std::vector<TSatz> Panel()
    {
        std::vector<TSatz> v{TSatz(hPanel, KavCompiler::ncKavRaumbediengeraet), TSatz(hDisplay, 6332, hPanel).Next(90)};
        for (int h = 90; h <= 94; ++h)
            v.push_back(TSatz(h, 2, hDisplay).Next(h < 94 ? h + 1 : 0));
        v.push_back(TSatz(hEbene0, 6333, hDisplay));
        v.push_back(TSatz(hEbene1, 6374, hDisplay));
        return v;
    }
    // A line record with its side record (handle + 1000) carrying the language-2 text.
    static std::vector<TSatz> ZeilenSatz(int nHandle, int nTyp, int nParent, int nPosition, int nFunktion,
                                    const char* sSpr1 = "", const char* sSpr2 = "")
    {
        TSatz Z(nHandle, nTyp, nParent);
        Z.Next(nHandle + 1000).P(1, nPosition).P(nTyp == KavCompiler::ncKavZeileDisplayEbene0 ? 5 : 4, nFunktion);
        Z.Ds.String4 = sSpr1;
        TSatz N(nHandle + 1000, 2, nHandle);
        N.Ds.String4 = sSpr2;
        return {Z, N};
    }
    static TSatz Register(int nHandle, int nOwner, int nNummer) { return TSatz(nHandle, KavCompiler::ncRegister, nOwner).P(4, nNummer); }

    static std::string Text(const std::vector<std::vector<TSatz>>& Gruppen)
    {
        std::string s;
        for (const auto& g : Gruppen)
            for (const TSatz& Satz : g)
                s += Satz.Zeile();
        return s;
    }

    // The compiler with its tables, text store and data point table.
    std::unique_ptr<KavCompiler::TCompiler> Lauf(const std::string& sText)
    {
        using namespace KavCompiler;
        auto p = CompilerMitTabellen(sText);
        p->RegisterTabelle = std::make_unique<TRegisterTabelle>(p.get(), nullptr);
        p->RegisterTabelle->Einlesen();
        p->RBGeTexte = std::make_unique<TRBGeTexte>(p.get(), NeuerBlock("UserRBGeTexteSpr1", 0x12800, 6400),
                                                    NeuerBlock("UserRBGeTexteSpr2", 0x14200, 6400),
                                                    NeuerBlock("UserRBGeTexteEnum", 0x16100, 32000), hPanel);
        p->ParameterRBGeDatenpunkt = std::make_unique<TParameterRBGeDatenpunkt>(
            p.get(), NeuerBlock("UserParameterRBGeDatenpunkt", 0x113A9, 4680), hPanel);
        return p;
    }
};

} // namespace KavCompilerTest
