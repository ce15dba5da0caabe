// TDbKavRBGZeile: reading one display line record.
#include "TDbKavRBGZeile.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDatensatzKette.h"
#include "TRBGeTexte.h"

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

namespace {

// Keeps the low eight bits, so -1 becomes 255 and 256 becomes 0.
std::uint8_t Byte(std::int32_t n)
{
    return static_cast<std::uint8_t>(n & 0xFF);
}

} // namespace

// The readers below use Kette[1] without a check of their own; the size check here is what makes
// that index valid.
std::vector<TDatenStruktur> ZeilenKette(TCompiler* pCompiler, int nHandle, const char* sWo)
{
    std::vector<TDatenStruktur> Kette = TDatensatzKette::Lesen(pCompiler, nHandle, sWo);
    // The model writes a side record with every line record; without it the language-2 text has no
    // source.
    if (Kette.size() < 2)
        CompilerFehler(sWo, "Datensatz ohne Folgedatensatz: Handle " + AnsiString(nHandle));
    return Kette;
}

// Fills the level-0 part from the line record; only the language-2 text comes from the first side
// record. Param10 and Param11 are crossed against the member order: 11 is the date column, 10 the
// time column.
void TDbKavRBGZeileE0::Einlesen(TCompiler* pCompiler, int nHandle)
{
    CompilerLogEintrag("TDbKavRBGZeileE0::Einlesen()");
    const auto Kette = ZeilenKette(pCompiler, nHandle, "TDbKavRBGZeileE0::Einlesen()");
    const TDatenStruktur& R = Kette[0];
    // Columns are stored counting from 1 and kept counting from 0: a stored 1 becomes 0, and a
    // stored 0 becomes -1.
    nXPosText = R.Param4 - 1;
    eZeilenFunktion = Byte(R.Param5);
    eArtDesWertes = Byte(R.Param6);
    nXPosWert = R.Param7 - 1;
    eZeilenHoehe = Byte(R.Param8);
    nZeilenNummer = R.Param9;
    sString3 = R.String3;
    sTextSprache1 = R.String4;
    sTextSprache2 = Kette[1].String4;
    nXPosDatum = R.Param11 - 1;
    nXPosUhrzeit = R.Param10 - 1;
    nVorkommastellen = R.Param12;
    nNachkommastellen = R.Param13;
}

// Fills the menu-line part. The parameter numbers differ from the level-0 record: the text column
// is Param6 here and Param4 there, so the two readers can't share their assignments.
void TDbKavRBGZeileE1::Einlesen(TCompiler* pCompiler, int nHandle)
{
    CompilerLogEintrag("TDbKavRBGZeileE1::Einlesen()");
    const auto Kette = ZeilenKette(pCompiler, nHandle, "TDbKavRBGZeileE1::Einlesen()");
    const TDatenStruktur& R = Kette[0];
    eFunktion = Byte(R.Param4);
    nFunktionHandle = R.Param5;
    nXPosText = R.Param6 - 1;
    eZeilenHoehe = Byte(R.Param8);
    nZeilenNummer = R.Param9;
    eDisplayEbene = Byte(R.Param12);
    bZeileAktiv = R.Bool4 ? 1 : 0;
    bServiceZeile = R.Bool5 ? 1 : 0;
    bPasswortSchutz = R.Bool6 ? 1 : 0;
    sString3 = R.String3;
    sTextSprache1 = R.String4;
    sTextSprache2 = Kette[1].String4;
}

// Reads the chain once to learn the record's type, then lets the matching base class read it again
// for its own part. The other base keeps the values it had.
void TDbKavRBGZeile::Einlesen(TCompiler* pCompiler, int nHandleArg)
{
    CompilerLogEintrag("TDbKavRBGZeile::Einlesen()");
    constexpr const char* sWo = "TDbKavRBGZeile::Einlesen()";
    const auto Kette = ZeilenKette(pCompiler, nHandleArg, sWo);
    const TDatenStruktur& R = Kette[0];
    // Parent and position must be set before the branches, which work out the line index from
    // them.
    nParent = R.Parent;
    nHandle = R.Handle;
    nPosition = R.Param1;
    nTyp = R.Typ;
    const AnsiString* pText1 = nullptr;
    const AnsiString* pText2 = nullptr;
    if (nTyp == ncKavZeileDisplayEbene0)
    {
        TDbKavRBGZeileE0::Einlesen(pCompiler, nHandleArg);
        // Positions 1..4 give the indices 0..3.
        nZeilenIndex = nPosition - 1;
        // Both base classes have members of this name, so the access must name the base.
        pText1 = &(this->TDbKavRBGZeileE0::sTextSprache1);
        pText2 = &(this->TDbKavRBGZeileE0::sTextSprache2);
    }
    else if (nTyp == ncKavZeileDisplayEbene1)
    {
        TDbKavRBGZeileE1::Einlesen(pCompiler, nHandleArg);
        TDatenStruktur P, G;
        // Both the parent and its parent must exist, even for a level-1 line, because the type of
        // the upper one decides which level the line is on.
        if (!pCompiler->Src->Find<int>("Handle", nParent, P) || !pCompiler->Src->Find<int>("Handle", P.Parent, G))
            CompilerFehler(sWo, "Suchfehler: Src->Find<int>(Handle, nParent)");
        const int k = G.Typ == ncKavZeileDisplayEbene1 ? G.Param1 : 0;
        // k is 0 for a level-1 line, so positions 1..12 give 4..15. Below a menu line k is that
        // line's position: page 1, position 1 gives 12 + 1 + 3 = 16, and page 12, position 12
        // gives 144 + 12 + 3 = 159, the highest index allowed.
        nZeilenIndex = 12 * k + nPosition + 3;
        pText1 = &(this->TDbKavRBGZeileE1::sTextSprache1);
        pText2 = &(this->TDbKavRBGZeileE1::sTextSprache2);
    }
    else
        CompilerFehler(sWo, "Ungültiger Typ für Zeilenparameter"_ansi);
    // An index outside the lines' part of the table would overwrite a system row's texts or a
    // neighbour's entry; the model keeps positions 1..4, 1..12 and pages 1..12.
    if (nZeilenIndex < 0 || nZeilenIndex > nMaxZeilenIndex)
        CompilerFehler(sWo, "Ungültiger Zeilenindex: "_ansi + AnsiString(nZeilenIndex) + " (Handle " +
                                AnsiString(nHandle) + ")");
    pCompiler->RBGeTexte->EinlesenZeilenText(*pText1, *pText2, nZeilenIndex);
}

} // namespace KavCompiler
