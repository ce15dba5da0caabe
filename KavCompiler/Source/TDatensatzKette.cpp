// TDatensatzKette: a record and its side-record chain, with the loop guard.
#include "TDatensatzKette.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"

#include <set>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

std::vector<TDatenStruktur> TDatensatzKette::Lesen(TCompiler* pCompiler, int nHandle, const AnsiString& sWo,
                                                   const std::source_location& Ort)
{
    CompilerLogEintrag("TDatensatzKette::Lesen()");
    std::vector<TDatenStruktur> Kette;
    TDatenStruktur Ds;
    if (!pCompiler->Src->Find<int>("Handle", nHandle, Ds))
        CompilerFehler(sWo, "Suchfehler: Src->Find<int>(Handle, nSrcHandle)", Ort);
    std::set<int> Gesehen{Ds.Handle};
    Kette.push_back(Ds);
    while (Ds.Next != 0)
    {
        const int nNext = Ds.Next;
        if (!pCompiler->Src->Find<int>("Handle", nNext, Ds))
            CompilerFehler(sWo, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)", Ort);
        // A Next loop would be followed for ever: stop at the first record met twice.
        if (!Gesehen.insert(Ds.Handle).second)
            CompilerFehler(sWo,
                           "Schleife in der Next-Kette: der Datensatz mit dem Handle " + AnsiString(Ds.Handle) +
                               " kommt zweimal vor",
                           Ort);
        Kette.push_back(Ds);
    }
    return Kette;
}

} // namespace KavCompiler
