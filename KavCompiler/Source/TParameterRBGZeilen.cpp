// TParameterRBGZeilen: line registers, line objects and the 8-byte line entries.
#include "TParameterRBGZeilen.h"

#include "CompilerFehler.h"
#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TModulTabelle.h"
#include "TObjektTabelle.h"
#include "TParameterRBGeDatenpunkt.h"
#include "TRegisterTabelle.h"

#include <algorithm>
#include <source_location>

namespace KavCompiler {

namespace {

// Turns display lines into 8-byte entries. For each line it first decides from type and function
// whether an entry is due, and collects the function's parameters on the way. Only then does it
// draw a data point number, from which the addresses of the line's objects and its register number
// are derived. The kind byte is chosen last and written with the line index, the parameter and the
// two object numbers.
constexpr const char* sWo = "TParameterRBGZeilen::ErstellenZeile()";

// The default argument is evaluated at the call, so the reported location is that of the failed
// test and not of this helper.
[[noreturn]] void EnumFehler(const char* sEnum, std::uint8_t eWert,
                             const std::source_location& Ort = std::source_location::current())
{
    EnumNichtUnterstuetzt(sWo, sEnum, static_cast<std::int8_t>(eWert), Ort);
}

bool IstWertObjekt(int n)
{
    // Value objects take the even address of a line's pair, status objects the odd one; the two
    // sets must stay disjoint, as this one is tested first.
    return n == 3 || n == 9 || n == 11 || n == 15 || n == 16 || n == 19 || n == 40 || (n >= 63 && n <= 71);
}

bool IstStatusObjekt(int n)
{
    return n == 12 || n == 18 || n == 39;
}

// An object with this identifier gets no address here and no place in the entry; only its number
// is kept in the line.
constexpr int nKennungZeilenObjekt = 24;

} // namespace

TParameterRBGZeilen::TParameterRBGZeilen(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg,
                                         TParameterRBGeDatenpunkt* pDatenpunktArg)
    : TDbParameterRBGZeilen(nHandleArg), Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg),
      Datenpunkt(pDatenpunktArg)
{
}

TParameterRBGZeilen::~TParameterRBGZeilen() = default;

void TParameterRBGZeilen::Einlesen()
{
    CompilerLogEintrag("TParameterRBGZeilen::Einlesen()");
    TDbParameterRBGZeilen::Einlesen(Compiler);
}

void TParameterRBGZeilen::Erstellen()
{
    CompilerLogEintrag("TParameterRBGZeilen::Erstellen()");
    // Numbers are drawn while the lines are processed, so the order of the lines determines their
    // data point and register numbers.
    for (TDbKavRBGZeile& Zeile : Zeilen)
        ErstellenZeile(Zeile);
}

void TParameterRBGZeilen::ErstellenZeile(TDbKavRBGZeile& Zeile)
{
    CompilerLogEintrag("TParameterRBGZeilen::ErstellenZeile()");
    // 0xFFFF stands for "none" in all three words, and functions without a parameter or object
    // leave it so.
    std::uint16_t wParameter = 0xFFFF, wWertObjekt = 0xFFFF, wStatusObjekt = 0xFFFF;
    bool bEintrag = false;
    std::uint8_t eEisTyp = 0, eRueckmeldeArt = 0, eAnzeigeArt = 0, eStatusByte = 0;
    // Handle of the line, for finding its objects, registers and function records; the plain
    // nHandle below is the panel's and is used for the module.
    const int nZeilenHandle = Zeile.TDbKavRBGZeile::nHandle;

    if (Zeile.nTyp == ncKavZeileDisplayEbene0)
    {
        if (Zeile.eZeilenFunktion > 4)
            EnumFehler("TEnumZeilenFunktion", Zeile.eZeilenFunktion);
        // Functions 0 and 2 to 4 are valid on level 0 but produce no entry.
        bEintrag = Zeile.eZeilenFunktion == 1;
    }
    else if (Zeile.nTyp == ncKavZeileDisplayEbene1)
    {
        const std::uint8_t eFunktion = Zeile.eFunktion;
        if (eFunktion > 13)
            EnumFehler("TEnumFunktion", eFunktion);
        // Leaves functions 4 to 11 and 13 with an entry.
        bEintrag = !(eFunktion <= 3 || eFunktion == 12);
        if (eFunktion == 4)
            for (const TDbKavFktWert& Wert : DbFktWert->Funktionen)
                if (Wert.nParent == nZeilenHandle)
                {
                    eEisTyp = Wert.eEisTyp;
                    // Only format 4 has a bit number to pass on; the other formats up to 5 have no
                    // parameter.
                    if (Wert.eEis6AnzeigeFormat == 4)
                        wParameter = static_cast<std::uint16_t>(Wert.nAuszuwertendesBit & 0xFFFF);
                    else if (Wert.eEis6AnzeigeFormat <= 5)
                        wParameter = 0xFFFF;
                    else
                        EnumFehler("TEnumEis6AnzeigeFormat", Wert.eEis6AnzeigeFormat);
                }
        if (eFunktion == 8 || eFunktion == 9)
            for (const TDbKavFktAscii& Text : DbFktAscii->Funktionen)
                if (Text.nParent == nZeilenHandle)
                    eRueckmeldeArt = Text.eRueckmeldeArt;
        // Scenes count from 1 but are stored from 0, so scene 1 goes out as 0.
        if (eFunktion == 10)
            for (const TDbKavFktLichtszene& Szene : DbFktLichtszene->Funktionen)
                if (Szene.nParent == nZeilenHandle)
                    wParameter = static_cast<std::uint16_t>((Szene.nSzenenNummer - 1) & 0xFFFF);
        if (eFunktion == 13)
            for (const TDbKavFktZugangskontrolle& Zugang : DbFktZugangskontrolle->Funktionen)
                if (Zugang.nParent == nZeilenHandle)
                {
                    eAnzeigeArt = Zugang.eAnzeigeArt;
                    eStatusByte = Zugang.eStatusByte;
                }
    }
    else if (Zeile.nTyp != ncKavSystemZeile)
        CompilerFehler(sWo, "Ungültiger Typ für Zeilenparameter"_ansi);
    // Returning before the draw means that lines without an entry use up no number and leave their
    // objects and registers unchanged. System lines always end here.
    if (!bEintrag)
        return;

    // The line register number is the line's data point number.
    const std::uint16_t wNummer = Datenpunkt->Ziehen();
    Zeile.nDatenpunktNr = wNummer;
    Zeile.nRegisterNr = wNummer;

    // Stays 0 if no module has the panel's handle.
    std::uint16_t wModul = 0;
    for (const TDbKavModul& Modul : Compiler->ModulTabelle->ModulListe)
        if (Modul.nHandle == nHandle)
            wModul = Modul.wModulIndex;

    std::vector<TDbKavObjekt*> Objekte;
    for (TDbKavObjekt& Objekt : Compiler->ObjektTabelle->Objekte)
        if (Objekt.nParent == nZeilenHandle)
        {
            // A line has room for two objects; the third is reported.
            if (Objekte.size() == 2)
                CompilerFehler(sWo, "Zu viele Objekte für eine Zeile"_ansi);
            Objekt.wModulIndex = wModul;
            Objekte.push_back(&Objekt);
        }
    for (TDbKavObjekt* pObjekt : Objekte)
    {
        const int nKennung = pObjekt->eObjectIdentifier;
        if (IstWertObjekt(nKennung))
        {
            wWertObjekt = pObjekt->wObjektNummer;
            // Each number owns two addresses, so lines never overlap: number 1 gives 32 for the
            // value and 33 for the status, number 5 gives 40 and 41.
            pObjekt->wAdresse = static_cast<std::uint16_t>(2 * (wNummer - 1) + 32);
        }
        else if (IstStatusObjekt(nKennung))
        {
            wStatusObjekt = pObjekt->wObjektNummer;
            pObjekt->wAdresse = static_cast<std::uint16_t>(2 * (wNummer - 1) + 33);
        }
        else if (nKennung == nKennungZeilenObjekt)
            Zeile.nObjektNr24 = static_cast<std::int16_t>(pObjekt->wObjektNummer);
        else
            CompilerFehler(sWo, "Ungültiger Objekttyp für Zeile gefunden "_ansi);
    }

    int nRegister = 0;
    // Registers marked -2 are passed over and keep their mark. Of the others a line may have one;
    // the second is reported.
    for (TDbKavRegister& Register : Compiler->RegisterTabelle->Register)
        if (Register.nParent == nZeilenHandle && Register.nRegisterNummer != -2)
        {
            if (++nRegister == 2)
                CompilerFehler(sWo, "Zu viele Register für eine Zeile"_ansi);
            Register.wModulIndex = wModul;
            // Number 1 becomes register 58. The call texts use the same offset, so both kinds
            // share one sequence as long as they draw from the same counter.
            Register.nRegisterNummer = 57 + wNummer;
            Register.bNummer = static_cast<std::uint8_t>(Register.nRegisterNummer & 0xFF);
        }

    std::uint8_t bArt = 0;
    // A level 0 line always gets kind 4, the same as a level 1 value line of EIS type 2.
    if (Zeile.nTyp == ncKavZeileDisplayEbene0)
        bArt = 4;
    else
        switch (Zeile.eFunktion)
        {
        case 4:
            // Types outside this list are reported. That includes the starting value 0, which
            // remains if the line has no value record.
            switch (eEisTyp)
            {
            case 2: bArt = 4; break;
            case 3: bArt = 5; break;
            case 4: bArt = 6; break;
            case 6: bArt = 7; break;
            case 7: bArt = 8; break;
            case 9: bArt = 9; break;
            case 10: bArt = 10; break;
            case 13: bArt = 11; break;
            case 14: bArt = 12; break;
            default: EnumFehler("TEnumEISTyp", eEisTyp);
            }
            break;
        case 5: bArt = 13; break;
        case 6: bArt = 14; break;
        case 7: bArt = 15; break;
        case 8: bArt = 16; break;
        case 9:
            // The kinds run against the order of the values: 0 gives 18 and 1 gives 17.
            if (eRueckmeldeArt == 0)
                bArt = 18;
            else if (eRueckmeldeArt == 1)
                bArt = 17;
            else
                EnumFehler("TEnumRueckmeldeArt", eRueckmeldeArt);
            break;
        case 10: bArt = 19; break;
        case 11: bArt = 20; break;
        case 13:
            if (eAnzeigeArt == 0)
                bArt = 22;
            else if (eAnzeigeArt == 1)
            {
                // The range has to be checked first, because the kind is computed from it: status
                // bytes 4 to 7 give 23 to 26, so 6 gives 25.
                if (eStatusByte < 4 || eStatusByte > 7)
                    EnumFehler("TEnumStatusByte", eStatusByte);
                bArt = static_cast<std::uint8_t>(23 + eStatusByte - 4);
            }
            else
                EnumFehler("TEnumAnzeigeArt", eAnzeigeArt);
            break;
        }

    // One byte each for kind and line index, then three words, make up the 8 bytes.
    Block->AddData(bArt);
    Block->AddData(static_cast<std::uint8_t>(Zeile.nZeilenIndex & 0xFF));
    Block->AddData(wParameter);
    Block->AddData(wWertObjekt);
    Block->AddData(wStatusObjekt);
}

} // namespace KavCompiler
