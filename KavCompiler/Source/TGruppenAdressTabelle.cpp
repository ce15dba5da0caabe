// TGruppenAdressTabelle: building the bus coupler's address table.
#include "TGruppenAdressTabelle.h"

#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"

#include <algorithm>

namespace KavCompiler {

// Merges the group addresses of the objects read by Einlesen into one sorted list without repeats,
// then writes the external part of it to the block. Einlesen must therefore run before Erstellen.
// The full list, internal addresses included, stays in AdressTabelle after the block is written.
TGruppenAdressTabelle::TGruppenAdressTabelle(TCompiler* pCompiler, TAsmBlock* pBlock)
    : Compiler(pCompiler), Block(pBlock)
{
}

void TGruppenAdressTabelle::Einlesen()
{
    CompilerLogEintrag("TGruppenAdressTabelle::Einlesen()");
    TDbGruppenAdressTabelle::Einlesen(Compiler);
}

std::uint16_t TGruppenAdressTabelle::Erstellen()
{
    CompilerLogEintrag("TGruppenAdressTabelle::Erstellen()");
    AdressTabelle.clear();
    for (const TDbKavGruppenAdresse& Objekt : ObjektListe)
        AdressTabelle.insert(AdressTabelle.end(), Objekt.AdressListe.begin(), Objekt.AdressListe.end());
    std::sort(AdressTabelle.begin(), AdressTabelle.end());
    // std::unique drops equal neighbours only, so it relies on the sort before it.
    AdressTabelle.erase(std::unique(AdressTabelle.begin(), AdressTabelle.end()), AdressTabelle.end());

    // The first address not below dwInterneGruppenAdresse ends the external part. With two
    // external addresses and one internal, wExtern is 2, and the count byte and the result are 3.
    const auto itIntern = std::lower_bound(AdressTabelle.begin(), AdressTabelle.end(), dwInterneGruppenAdresse);
    const auto wExtern = static_cast<std::uint16_t>(itIntern - AdressTabelle.begin());
    Block->AddData(static_cast<std::uint8_t>(wExtern + 1));
    Block->AddData(Compiler->NewPhysAddr);
    for (auto it = AdressTabelle.begin(); it != itIntern; ++it)
        Block->AddData(static_cast<std::uint16_t>(*it));
    return static_cast<std::uint16_t>(wExtern + 1);
}

} // namespace KavCompiler
