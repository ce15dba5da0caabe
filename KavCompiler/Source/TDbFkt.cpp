// TDbFkt: reading the line-function records.
#include "TDbFkt.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDatensatzKette.h"
#include "TModulTabelle.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

namespace {

// Keeps the low eight bits without a range check: 258 becomes 2 and -1 becomes 255.
std::uint8_t Byte(std::int32_t n)
{
    return static_cast<std::uint8_t>(n & 0xFF);
}

// An empty text becomes a single blank, so the text lists filled through this function hold no
// empty entry. Other texts pass unchanged.
AnsiString BlankWennLeer(const AnsiString& s)
{
    return s.IsEmpty() ? AnsiString(" ") : s;
}

// The 64-bit pattern of a double that the model splits over two record fields.
double Double(std::int32_t nLow, std::int32_t nHigh)
{
    // Both halves go through uint32_t before widening. A negative nLow would otherwise be
    // sign-extended and fill the upper 32 bits with ones, wiping out nHigh. For example, nLow 0
    // and nHigh 0x3FF00000 give 0x3FF0000000000000, which is 1.0.
    const std::uint64_t n = static_cast<std::uint64_t>(static_cast<std::uint32_t>(nLow)) |
                            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(nHigh)) << 32);
    double d;
    // Copies the bit pattern; an assignment would convert the integer's numeric value instead.
    std::memcpy(&d, &n, sizeof d);
    return d;
}

template <class TZeile>
std::string Wo()
{
    return std::string("TDbKavFkt") + TZeile::sArt + "::Einlesen()";
}

// The function record with at least nNeben side records; the model always writes them.
template <class TZeile>
TFktKette Kette(TCompiler* pCompiler, int nHandle, std::size_t nNeben)
{
    const std::string sWo = Wo<TZeile>();
    TFktKette k = TDatensatzKette::Lesen(pCompiler, nHandle, sWo.c_str());
    // Lesen returns at least the function record itself, so with nNeben 0 this test cannot fail.
    // With nNeben 2 the chain needs three records or more, which is what makes the callers' k[1]
    // and k[2] valid. A longer chain is accepted.
    if (k.size() < 1 + nNeben)
        CompilerFehler(sWo.c_str(), "Datensatz ohne Folgedatensatz: Handle " + AnsiString(nHandle));
    return k;
}

} // namespace

// Takes the fields shared by the function kinds from the first record of the chain. Each Einlesen
// calls it with k[0], never with a side record, whose Parent and Handle would be its own.
void TDbKavFktBasis::BasisLesen(const TDatenStruktur& R)
{
    CompilerLogEintrag("TDbKavFktBasis::BasisLesen()");
    nParent = R.Parent;
    nHandle = R.Handle;
    nPosition = R.Param1;
    eFktDrueckenDesDrehknopfes = Byte(R.Param4);
}

void TDbKavFktAscii::Einlesen(TCompiler* pCompiler, int nHandleArg)
{
    CompilerLogEintrag("TDbKavFktAscii::Einlesen()");
    const auto k = Kette<TDbKavFktAscii>(pCompiler, nHandleArg, 0);
    BasisLesen(k[0]);
    // The stored position is one less than the field: 1 becomes 0, and 0 becomes -1.
    nXPosWert = k[0].Param7 - 1;
    nTextLaenge = k[0].Param9;
    eRueckmeldeArt = Byte(k[0].Param10);
    bMitRueckmeldung = Byte(k[0].Param8);
}

void TDbKavFktDatumUhrzeit::Einlesen(TCompiler* pCompiler, int nHandleArg)
{
    CompilerLogEintrag("TDbKavFktDatumUhrzeit::Einlesen()");
    const auto k = Kette<TDbKavFktDatumUhrzeit>(pCompiler, nHandleArg, 0);
    BasisLesen(k[0]);
    // The fields run against the member order: the date position comes from Param9, the time
    // position from Param8.
    nXPosDatum = k[0].Param9 - 1;
    nXPosUhrzeit = k[0].Param8 - 1;
}

void TDbKavFktHelligkeitswert::Einlesen(TCompiler* pCompiler, int nHandleArg)
{
    CompilerLogEintrag("TDbKavFktHelligkeitswert::Einlesen()");
    const auto k = Kette<TDbKavFktHelligkeitswert>(pCompiler, nHandleArg, 0);
    BasisLesen(k[0]);
    nXPosWert = k[0].Param7 - 1;
    // Limits and step stay text as entered; they are not parsed here, and an empty one stays
    // empty.
    sMinWert = k[0].String3;
    sMaxWert = k[0].String4;
    sSchrittweite = k[0].String5;
}

void TDbKavFktJalousie::Einlesen(TCompiler* pCompiler, int nHandleArg)
{
    CompilerLogEintrag("TDbKavFktJalousie::Einlesen()");
    const auto k = Kette<TDbKavFktJalousie>(pCompiler, nHandleArg, 1);
    BasisLesen(k[0]);
    nXPosWert = k[0].Param7 - 1;
    // The texts alternate between the two records: even indexes come from the function record, odd
    // ones from its side record. Index 2 is k[0].String4 and index 3 is k[1].String4.
    sAbbildungstext = {BlankWennLeer(k[0].String3), BlankWennLeer(k[1].String3), BlankWennLeer(k[0].String4),
                       BlankWennLeer(k[1].String4), BlankWennLeer(k[0].String5), BlankWennLeer(k[1].String5)};
    eAuswahlfunktionen = Byte(k[0].Param10);
}

void TDbKavFktLichtszene::Einlesen(TCompiler* pCompiler, int nHandleArg)
{
    CompilerLogEintrag("TDbKavFktLichtszene::Einlesen()");
    const auto k = Kette<TDbKavFktLichtszene>(pCompiler, nHandleArg, 1);
    BasisLesen(k[0]);
    nXPosWert = k[0].Param7 - 1;
    // Alternates like the blind's texts, but the pairs start at String4, not String3.
    sAbbildungstext = {BlankWennLeer(k[0].String4), BlankWennLeer(k[1].String4), BlankWennLeer(k[0].String5),
                       BlankWennLeer(k[1].String5)};
    nSzenenNummer = k[0].Param9;
    eLichtszene = Byte(k[0].Param10);
}

void TDbKavFktMenuepunkt::Einlesen(TCompiler* pCompiler, int nHandleArg)
{
    CompilerLogEintrag("TDbKavFktMenuepunkt::Einlesen()");
    const auto k = Kette<TDbKavFktMenuepunkt>(pCompiler, nHandleArg, 0);
    BasisLesen(k[0]);
    nXPosWert = k[0].Param7 - 1;
    eZeilentextAlsUeberschrift = k[0].Bool4 ? 1 : 0;
}

void TDbKavFktSchalten::Einlesen(TCompiler* pCompiler, int nHandleArg)
{
    CompilerLogEintrag("TDbKavFktSchalten::Einlesen()");
    const auto k = Kette<TDbKavFktSchalten>(pCompiler, nHandleArg, 1);
    BasisLesen(k[0]);
    nXPosWert = k[0].Param7 - 1;
    sAbbildungstext = {BlankWennLeer(k[0].String3), BlankWennLeer(k[1].String3), BlankWennLeer(k[0].String4),
                       BlankWennLeer(k[1].String4)};
    eAlarmfunktion = Byte(k[0].Param10);
    nAlarmMeldung = k[0].Param11;
}

void TDbKavFktZugangskontrolle::Einlesen(TCompiler* pCompiler, int nHandleArg)
{
    CompilerLogEintrag("TDbKavFktZugangskontrolle::Einlesen()");
    const auto k = Kette<TDbKavFktZugangskontrolle>(pCompiler, nHandleArg, 1);
    BasisLesen(k[0]);
    nXPosWert = k[0].Param7 - 1;
    eAnzeigeArt = Byte(k[0].Param9);
    eStatusByte = Byte(k[0].Param10);
    // Not alternating here: both texts of the function record come first, then both of the side
    // record, so index 2 is k[1].String4.
    sAbbildungstext = {BlankWennLeer(k[0].String4), BlankWennLeer(k[0].String5), BlankWennLeer(k[1].String4),
                       BlankWennLeer(k[1].String5)};
}

void TDbKavFktZwangsfuehrung::Einlesen(TCompiler* pCompiler, int nHandleArg)
{
    CompilerLogEintrag("TDbKavFktZwangsfuehrung::Einlesen()");
    const auto k = Kette<TDbKavFktZwangsfuehrung>(pCompiler, nHandleArg, 2);
    BasisLesen(k[0]);
    nXPosWert = k[0].Param7 - 1;
    // Four texts from each of three records. The function record supplies String2 to String5, the
    // side records String1 to String4, so index 4 is k[1].String1 and index 8 is k[2].String1.
    sAbbildungstext = {BlankWennLeer(k[0].String2), BlankWennLeer(k[0].String3), BlankWennLeer(k[0].String4),
                       BlankWennLeer(k[0].String5), BlankWennLeer(k[1].String1), BlankWennLeer(k[1].String2),
                       BlankWennLeer(k[1].String3), BlankWennLeer(k[1].String4), BlankWennLeer(k[2].String1),
                       BlankWennLeer(k[2].String2), BlankWennLeer(k[2].String3), BlankWennLeer(k[2].String4)};
}

void TDbKavFktWert::Einlesen(TCompiler* pCompiler, int nHandleArg)
{
    CompilerLogEintrag("TDbKavFktWert::Einlesen()");
    const auto k = Kette<TDbKavFktWert>(pCompiler, nHandleArg, 1);
    const TDatenStruktur& R = k[0];
    BasisLesen(R);
    nXPosWert = R.Param7 - 1;
    eEisTyp = Byte(R.Param13);
    eEis6AnzeigeFormat = Byte(R.Param12);
    // Each double takes two neighbouring fields, low half first; swapping the arguments gives a
    // wholly different number.
    dOffset = Double(R.Param8, R.Param9);
    dVerstaerkung = Double(R.Param10, R.Param11);
    dSchrittweite = Double(R.Param17, R.Param18);
    sAbbildungstext = {BlankWennLeer(R.String3), BlankWennLeer(R.String4), BlankWennLeer(k[1].String3),
                       BlankWennLeer(k[1].String4)};
    nAuszuwertendesBit = R.Param16;
    nVorkommastellen = R.Param14;
    nNachkommastellen = R.Param15;
    sWertMinWf = k[1].String1;
    sWertMaxWf = k[1].String2;
    // The alarm fields come from the side record here, while TDbKavFktSchalten takes them from the
    // function record.
    nAlarmMeldung = k[1].Param3;
    eAlarmfunktion = Byte(k[1].Param2);
}

// Returns a reference into the module table, not a copy, so the table must be filled before the
// call and stay unchanged while the list is in use.
const std::vector<std::int32_t>& PanelKinder(TCompiler* pCompiler, int nModulHandle, const char* sWo)
{
    const TDbKavModul* pModul = nullptr;
    // The loop runs to the end, so with equal handles the last module wins.
    for (const TDbKavModul& Modul : pCompiler->ModulTabelle->ModulListe)
        if (Modul.nHandle == nModulHandle)
            pModul = &Modul;
    if (pModul == nullptr)
        CompilerFehler(sWo, "Kein Modul mit dem Handle " + AnsiString(nModulHandle) + " in der Modultabelle");
    return pModul->ChildList;
}

template <class TZeile>
void TDbFkt<TZeile>::Einlesen(TCompiler* pCompiler)
{
    const std::string sWo = std::string("TDbFkt") + TZeile::sArt + "::Einlesen()";
    CompilerLogEintrag(sWo.c_str());
    const std::vector<std::int32_t>& Kinder = PanelKinder(pCompiler, nModulHandle, sWo.c_str());
    nAnzahl = 0;
    // The filtered table belongs to the caller; the unique_ptr deletes it on leaving the function.
    std::unique_ptr<TCompiler::TDaten> pArt(pCompiler->Src->Filter<int>("Typ", TZeile::nTyp));
    if (!pArt)
        CompilerFehler(sWo.c_str(), std::string("Suchfehler: Src->Filter<int>(Typ, ncKavFkt") + TZeile::sArt + ")");
    // The child list is ascending (TDbKavModul::MakeChildList).
    std::vector<int> Handles;
    // Src holds this kind's functions for all modules, so only those in the module's child list
    // are kept. With children 12, 15, 20 and records 15 and 30, only 15 remains.
    for (const TDatenStruktur* pDs = pArt->GetFirst(); pDs != nullptr; pDs = pArt->GetNext())
        if (std::binary_search(Kinder.begin(), Kinder.end(), pDs->Handle))
        {
            Handles.push_back(pDs->Handle);
            ++nAnzahl;
        }
    // Each row is read again from Src by handle, because its side records are found through Next
    // and need not be in the table filtered by Typ. Funktionen receives the rows in the filter's
    // walking order.
    for (int nFktHandle : Handles)
    {
        TZeile Zeile;
        Zeile.Einlesen(pCompiler, nFktHandle);
        Funktionen.push_back(Zeile);
    }
}

// Finds the function whose Parent is the given line, or null if there is none; with several, the
// last one read is returned. The pointer refers into Funktionen and holds only while that list is
// unchanged.
template <class TZeile>
const TZeile* TDbFkt<TZeile>::FuerZeile(int nZeilenHandle) const
{
    // Built once per row type, as each instantiation has its own static.
    static const std::string sName = std::string("TDbFkt") + TZeile::sArt + "::FuerZeile()";
    CompilerLogEintrag(sName.c_str());
    const TZeile* pTreffer = nullptr;
    for (const TZeile& Zeile : Funktionen)
        if (Zeile.nParent == nZeilenHandle)
            pTreffer = &Zeile;
    return pTreffer;
}

// The template's members are defined in this source file, so other units can link only the row
// types instantiated here. A new function kind needs its own line, besides sArt, nTyp, nParent and
// Einlesen.
template class TDbFkt<TDbKavFktAscii>;
template class TDbFkt<TDbKavFktDatumUhrzeit>;
template class TDbFkt<TDbKavFktHelligkeitswert>;
template class TDbFkt<TDbKavFktJalousie>;
template class TDbFkt<TDbKavFktLichtszene>;
template class TDbFkt<TDbKavFktMenuepunkt>;
template class TDbFkt<TDbKavFktSchalten>;
template class TDbFkt<TDbKavFktWert>;
template class TDbFkt<TDbKavFktZugangskontrolle>;
template class TDbFkt<TDbKavFktZwangsfuehrung>;

} // namespace KavCompiler
