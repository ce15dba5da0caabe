// TTastenFunktionBasis: the record frame and shared lookups of the function makers.
#include "TTastenFunktionBasis.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDbModulTabelle.h"
#include "TModulTabelle.h"
#include "TObjektTabelle.h"

namespace KavCompiler {

// Gives the key makers their common frame and their lookups in the compiler's tables. Einlesen
// stores the record's handles, its slot and its module, which the lookups later search by.
// Erstellen fixes where the record starts and ends in the block, and Auffuellen relies on that
// end, so it must run after Erstellen. The derived makers write their own fields between these two
// calls.
void TTastenFunktionBasis::Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex)
{
    CompilerLogEintrag("TTastenFunktionBasis::Einlesen()");
    nHandle = Ds.Handle;
    nParent = Ds.Parent;
    nTastenIndex = static_cast<std::int32_t>(nIndex);
    if (nIndex > 7)
        CompilerFehler("TTastenFunktionBasis::Einlesen()", "Ungültige Tastennummer!"_ansi);
    // Clearing the lowest bit gives the left slot of the pair: slots 4 and 5 both yield 4.
    nPaarIndex = static_cast<std::int32_t>(nIndex & ~1u);
    tagModulInfo Info;
    Compiler->GetModulInfo(nHandle, Info);
    nModulHandle = static_cast<std::int32_t>(Info.dwHandle);
    wModulTyp = Info.wModulTyp;
}

void TTastenFunktionBasis::Erstellen()
{
    CompilerLogEintrag("TTastenFunktionBasis::Erstellen()");
    nStartPos = Block->Laenge();
    nEndPos = nStartPos + 14;
    Block->AddData(bFunktionsCode);
}

// Adds nothing when the record already has its full length, and does not shorten a longer one.
void TTastenFunktionBasis::Auffuellen()
{
    CompilerLogEintrag("TTastenFunktionBasis::Auffuellen()");
    while (Block->Laenge() < nEndPos)
        Block->AddData(static_cast<std::uint8_t>(0x00));
}

std::uint8_t TTastenFunktionBasis::GetStatusLedByte() const
{
    CompilerLogEintrag("TTastenFunktionBasis::GetStatusLedByte()");
    // Read as a signed byte, so a stored 0xFF counts as -1 and is reported.
    const auto e = static_cast<std::int8_t>(eFktStatusLed);
    if (e < 0 || e > 6)
        CompilerFehler("TTastenFunktionBasis::GetStatusLedByte()", "unbekannte 'TEnumFktStatusLed'");
    return static_cast<std::uint8_t>(e);
}

// Needs the module table to exist, and nModulHandle as set by Einlesen.
std::uint16_t TTastenFunktionBasis::ModulNummer() const
{
    CompilerLogEintrag("TTastenFunktionBasis::ModulNummer()");
    std::uint16_t w = 0xFFFF;
    for (const TDbKavModul& Modul : Compiler->ModulTabelle->ModulListe)
        if (Modul.nHandle == nModulHandle)
            w = Modul.wModulIndex;
    return w;
}

// Returns pointers into the object table so that callers can write addresses and module indexes
// into the rows; they stay valid only while the table's rows are not moved. A negative second
// owner is ignored, so the default -1 does not match rows whose parent is -1.
std::vector<TDbKavObjekt*> TTastenFunktionBasis::EigeneObjekte(std::int32_t nOwner1, std::int32_t nOwner2) const
{
    CompilerLogEintrag("TTastenFunktionBasis::EigeneObjekte()");
    std::vector<TDbKavObjekt*> Objekte;
    for (TDbKavObjekt& Objekt : Compiler->ObjektTabelle->Objekte)
        if (Objekt.nParent == nOwner1 || (nOwner2 >= 0 && Objekt.nParent == nOwner2))
            Objekte.push_back(&Objekt);
    return Objekte;
}

} // namespace KavCompiler
