// TBuilderFixture: the parameter builders' test fixture - the tables fixture plus the compiler's
// module, object, timer and variable tables read from the records, object, timer and variable
// records, and byte strings with repeats ("76x FF").
#pragma once

#include "TTabellenFixture.h"

#include "TDbTimerTabelle.h"
#include "TDbVariablenTabelle.h"
#include "TModulTabelle.h"
#include "TObjektTabelle.h"
#include "TTimerTabelle.h"
#include "TVariablenTabelle.h"

#include <sstream>

namespace KavCompilerTest {

class TBuilderFixture : public TTabellenFixture
{
public:
    // A communication object of the owner with that number and identifier.
    static TSatz Objekt(int nHandle, int nOwner, int nNummer, int nIdentifier)
    {
        return TSatz(nHandle, KavCompiler::ncEtsObjekt, nOwner).P(4, nNummer).P(9, nIdentifier);
    }
    static TSatz Timer(int nHandle, int nOwner, int nFunktion)
    {
        return TSatz(nHandle, KavCompiler::ncMemoryTimer, nOwner).P(4, nFunktion).P(15, 4);
    }
    static TSatz Variable(int nHandle, int nOwner, int nFunktion)
    {
        return TSatz(nHandle, KavCompiler::ncVariable, nOwner).P(4, nFunktion);
    }

    // The compiler over the records with its module, object, timer and variable tables read.
    std::unique_ptr<KavCompiler::TCompiler> CompilerMitTabellen(const std::string& sText)
    {
        auto pCompiler = NeuerCompiler(sText);
        using namespace KavCompiler;
        pCompiler->ModulTabelle = std::make_unique<TModulTabelle>(pCompiler.get(), nullptr);
        pCompiler->ModulTabelle->Einlesen();
        pCompiler->ObjektTabelle = std::make_unique<TObjektTabelle>(pCompiler.get(), nullptr);
        pCompiler->ObjektTabelle->Einlesen();
        pCompiler->TimerTabelle = std::make_unique<TTimerTabelle>(pCompiler.get(), nullptr);
        pCompiler->TimerTabelle->Einlesen();
        pCompiler->VariablenTabelle = std::make_unique<TVariablenTabelle>(pCompiler.get(), nullptr);
        pCompiler->VariablenTabelle->Einlesen();
        return pCompiler;
    }
    std::unique_ptr<KavCompiler::TCompiler> CompilerMitTabellen(std::initializer_list<TSatz> Saetze)
    {
        return CompilerMitTabellen(Text(Saetze));
    }

    // "01 02 3x FF" -> "01 02 FF FF FF": groups separated by ';' or blanks, "Nx BB" repeats a byte.
    static std::string Bytes(const std::string& sMuster)
    {
        std::string sRein;
        for (char c : sMuster)
            sRein += c == ';' ? ' ' : c;
        std::istringstream in(sRein);
        std::string sTeil, s;
        auto Anhaengen = [&](const std::string& b) { s += (s.empty() ? "" : " ") + b; };
        while (in >> sTeil)
        {
            if (sTeil.back() == 'x')
            {
                const int n = std::stoi(sTeil.substr(0, sTeil.size() - 1));
                std::string b;
                in >> b;
                for (int i = 0; i < n; ++i)
                    Anhaengen(b);
            }
            else
                Anhaengen(sTeil);
        }
        return s;
    }
};

} // namespace KavCompilerTest
