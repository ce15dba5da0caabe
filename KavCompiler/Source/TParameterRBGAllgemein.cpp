// TParameterRBGAllgemein: object slots, flags and the general panel block.
#include "TParameterRBGAllgemein.h"

#include "CompilerFehler.h"
#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TModulTabelle.h"
#include "TObjektTabelle.h"
#include "TRegisterTabelle.h"
#include "TVariablenTabelle.h"

#include <array>
#include <source_location>

namespace KavCompiler {

namespace {

// Assigns the panel's general objects to 24 fixed slots and packs the panel settings and object
// numbers into one block. Einlesen fills the settings through three base readers. Erstellen then
// finds the module number, writes it with the slot number into the matching objects of the shared
// object table, looks up one variable and one register, and finally appends the block's fields in
// order. The module, object, variable and register tables must therefore be filled before
// Erstellen runs.
constexpr const char* sWo = "TParameterRBGAllgemein::Erstellen()";

// A default argument is evaluated at the call, so Ort names the line that found the bad value and
// not this helper. The cast to signed makes 0xFF appear as -1.
[[noreturn]] void EnumFehler(const char* sEnum, std::uint8_t eWert,
                             const std::source_location& Ort = std::source_location::current())
{
    EnumNichtUnterstuetzt(sWo, sEnum, static_cast<std::int8_t>(eWert), Ort);
}

// Identifier -> slot 0..23; -1 outside the table.
int Slot(int nKennung)
{
    // The position in this list is the slot, for example 62 gives 0 and 44 gives 7. Reordering it
    // would move object numbers within the block and change the wAdresse given to the objects.
    static constexpr std::array<int, 24> aKennung{62, 30, 13, 38, 41, 45, 43, 44, 42, 46, 47, 48,
                                                  50, 49, 51, 52, 54, 53, 57, 58, 59, 60, 55, 56};
    // 61 shares slot 18 with 57; if both are present, the object met later leaves its number
    // there.
    if (nKennung == 61)
        return 18;
    for (int i = 0; i < 24; ++i)
        if (aKennung[static_cast<std::size_t>(i)] == nKennung)
            return i;
    return -1;
}

std::uint8_t Bit(bool b)
{
    return b ? 1 : 0;
}

} // namespace

TParameterRBGAllgemein::TParameterRBGAllgemein(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : TDbParameterRBGDisplayEbene0(nHandleArg), Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGAllgemein::~TParameterRBGAllgemein() = default;

// The bases each bring their own Einlesen, so the calls have to name the class.
void TParameterRBGAllgemein::Einlesen()
{
    CompilerLogEintrag("TParameterRBGAllgemein::Einlesen()");
    TDbParameterRBGAllgemein::Einlesen(Compiler);
    TDbKavSystem::Einlesen(Compiler);
    TDbParameterRBGDisplayEbene0::Einlesen(Compiler);
}

// Works in two stages: first the lookups in the compiler's tables, which also update objects and a
// variable, then the AddData calls. The sequence of those calls is the block layout, so a field
// added or moved shifts what follows it.
void TParameterRBGAllgemein::Erstellen()
{
    CompilerLogEintrag("TParameterRBGAllgemein::Erstellen()");
    // Stays 0xFFFF if no module row carries the handle nHandleRBG, and is then handed to the
    // objects as it is.
    std::uint16_t wModul = 0xFFFF;
    for (const TDbKavModul& Modul : Compiler->ModulTabelle->ModulListe)
        if (Modul.nHandle == nHandleRBG)
            wModul = Modul.wModulIndex;

    std::vector<TDbKavObjekt*> Objekte;
    // General objects may hang below the panel, the display, level 0 or the system record, so four
    // parents are compared.
    for (TDbKavObjekt& Objekt : Compiler->ObjektTabelle->Objekte)
        if (Objekt.nParent == nHandleRBG || Objekt.nParent == nHandleDisplay || Objekt.nParent == nHandleEbene0 ||
            Objekt.nParent == TDbKavSystem::nHandle)
        {
            // The check comes before the append: exactly nMaxObjekte objects are accepted, one
            // more ends the run.
            if (static_cast<int>(Objekte.size()) == nMaxObjekte)
                CompilerFehler(sWo, "Zu viele Objekte für allg. Raumbediengeräteparameter"_ansi);
            Objekte.push_back(&Objekt);
        }
    std::array<std::uint16_t, 24> wSlot;
    // 0xFFFF marks a slot without an object and is written to the block in that form.
    wSlot.fill(0xFFFF);
    std::uint8_t bStaerke1Byte = 0, bMaster1Byte = 0;
    for (TDbKavObjekt* pObjekt : Objekte)
    {
        const int nSlot = Slot(pObjekt->eObjectIdentifier);
        if (nSlot < 0)
            EnumFehler("TEnumObjectIdentifier", pObjekt->eObjectIdentifier);
        wSlot[static_cast<std::size_t>(nSlot)] = pObjekt->wObjektNummer;
        pObjekt->wModulIndex = wModul;
        // The slot number doubles as the object's wAdresse, which the object table later writes
        // into its entry.
        pObjekt->wAdresse = static_cast<std::uint16_t>(nSlot);
        // These two identifiers accept two object types: type 1 clears the flag, type 8 sets it,
        // others end the run. Without such an object the flag stays 0. The flags go into bit 4 of
        // b6 and bit 3 of b7.
        if (pObjekt->eObjectIdentifier == 44 || pObjekt->eObjectIdentifier == 62)
        {
            std::uint8_t& bFlag = pObjekt->eObjectIdentifier == 44 ? bStaerke1Byte : bMaster1Byte;
            if (pObjekt->eObjectType == 1)
                bFlag = 0;
            else if (pObjekt->eObjectType == 8)
                bFlag = 1;
            else
                CompilerFehler(sWo, "Ungültiger Objekttyp für allgemeine Raumbediengerät-Parameter gefunden "_ansi);
        }
    }

    std::vector<TDbKavVariable*> Variablen;
    for (TDbKavVariable& Variable : Compiler->VariablenTabelle->Variablen)
        if (Variable.nParent == nHandle)
        {
            // 21 variables with this parent are accepted, the next one ends the run.
            if (Variablen.size() == 21)
                CompilerFehler(sWo, "Zu viele Variablen für Raumbediengerät"_ansi);
            Variablen.push_back(&Variable);
        }
    bool bReglerStat = false;
    std::uint16_t wNrMerkerReglerStatVar = 0;
    // Only a variable with function number 11 gets the module index. Should there be several, the
    // last one's number goes into the block.
    for (TDbKavVariable* pVariable : Variablen)
        if (pVariable->wFunctionNumber == 11)
        {
            wNrMerkerReglerStatVar = pVariable->wNr;
            pVariable->wModulIndex = wModul;
            bReglerStat = true;
        }
    if (!bReglerStat)
        CompilerFehler(sWo, "Keine Variable für wNrMerkerReglerStatVar gefunden!"_ansi);

    const auto& Register = Compiler->RegisterTabelle->Register;
    // The first register of this module with base 16 counts, and its position in the list is what
    // gets stored. Registers must already carry their module index and stand in their final order;
    // without a match wRegisterIndex keeps its earlier value.
    for (std::size_t i = 0; i < Register.size(); ++i)
        if (Register[i].wModulIndex == wModul && Register[i].bRegisterBasis == 16)
        {
            wRegisterIndex = static_cast<std::uint16_t>(i);
            break;
        }

    Block->AddData(wModulTyp);
    Block->AddData(bDescriptorByte2);
    Block->AddData(bDescriptorByte3);
    Block->AddData(wRegisterIndex);
    std::uint8_t b6 = 0;
    // The polarity bits are inverted: setting 0 gives bit 1, any other value gives 0.
    TFunktionen::SetBitfeld(b6, 1, 7, Bit(ePolFreigabeStandby == 0));
    TFunktionen::SetBitfeld(b6, 1, 6, Bit(ePolFreigabeBeleuchtung == 0));
    TFunktionen::SetBitfeld(b6, 1, 5, Bit(ePolSchaltenBeleuchtung == 0));
    TFunktionen::SetBitfeld(b6, 1, 4, bStaerke1Byte);
    TFunktionen::SetBitfeld(b6, 1, 3, Bit(ePolSchaltenStaerke == 0));
    TFunktionen::SetBitfeld(b6, 1, 2, Bit(ePolSymbolHaus == 0));
    TFunktionen::SetBitfeld(b6, 1, 1, Bit(ePolSymbolInnen == 0));
    TFunktionen::SetBitfeld(b6, 1, 0, Bit(ePolSymbolAussen == 0));
    Block->AddData(b6);
    std::uint8_t b7 = 0;
    // Bit 4 is not assigned and stays 0. Bits 0 to 2 are not inverted: they are set when the
    // setting is 1.
    TFunktionen::SetBitfeld(b7, 1, 7, Bit(ePolSymbolLuefter == 0));
    TFunktionen::SetBitfeld(b7, 1, 6, Bit(ePolDrehknopfBeleuchtung == 0));
    TFunktionen::SetBitfeld(b7, 1, 5, Bit(ePolSprachauswahl == 0));
    TFunktionen::SetBitfeld(b7, 1, 3, bMaster1Byte);
    TFunktionen::SetBitfeld(b7, 1, 2, Bit(bAlarmFunktion == 1));
    TFunktionen::SetBitfeld(b7, 1, 1, Bit(bWertZuruecksetzen == 1));
    TFunktionen::SetBitfeld(b7, 1, 0, Bit(bAlarmDatenformat == 1));
    Block->AddData(b7);
    Block->AddData(bReserviert);
    // SetBitfeld cuts silently, so the ranges are checked first: a value of 4 in a two-bit field
    // would turn into 0. Here 3 would fit in two bits but is refused as well.
    if (eDrehknopfBeleuchtung > 2)
        EnumFehler("TEnumDrehknopfBeleuchtung", eDrehknopfBeleuchtung);
    if (eHintergrundBeleuchtung > 3)
        EnumFehler("TEnumHintergrundBeleuchtung", eHintergrundBeleuchtung);
    for (std::uint8_t b : {bSymbolAussenTemperatur, bSymbolInnenTemperatur, bSymbolHaus, eSymboleReglerBetriebsart})
        if (b > 1)
            EnumFehler("TEnumBool", b);
    // For example, knob 2, background 3, outside symbol 1, inside 0, house 1 and operating mode 0
    // give 0x02 + 0x0C + 0x10 + 0x40 = 0x5E.
    std::uint8_t b9 = 0;
    TFunktionen::SetBitfeld(b9, 2, 0, eDrehknopfBeleuchtung);
    TFunktionen::SetBitfeld(b9, 2, 2, eHintergrundBeleuchtung);
    TFunktionen::SetBitfeld(b9, 1, 4, bSymbolAussenTemperatur);
    TFunktionen::SetBitfeld(b9, 1, 5, bSymbolInnenTemperatur);
    TFunktionen::SetBitfeld(b9, 1, 6, bSymbolHaus);
    TFunktionen::SetBitfeld(b9, 1, 7, eSymboleReglerBetriebsart);
    Block->AddData(b9);
    Block->AddData(wSlot[0]);
    Block->AddData(wSlot[1]);
    // Format 0 reduces the switch value to 0 or 1, format 1 writes the stored value as it is. The
    // alarm value below follows the same pattern.
    if (eMasterDatenformat == 0)
        Block->AddData(Bit(bMasterSchaltwert == 1));
    else if (eMasterDatenformat == 1)
        Block->AddData(bMasterWert);
    else
        EnumFehler("TEnumDatenformat", eMasterDatenformat);
    if (bAlarmDatenformat == 0)
        Block->AddData(Bit(bSchaltwert == 1));
    else if (bAlarmDatenformat == 1)
        Block->AddData(bAlarmWert);
    else
        EnumFehler("TEnumAlarmDatenformat", bAlarmDatenformat);
    // Slots 0 and 1 were written ahead of the master and alarm values, so the other 22 start at
    // index 2.
    for (std::size_t i = 2; i < wSlot.size(); ++i)
        Block->AddData(wSlot[i]);
    Block->AddData(wNrMerkerReglerStatVar);
    Block->AddData(static_cast<std::uint16_t>(0xFFFF));
    // Fills the rest up to the block's class size, so it has to stay the last step.
    TFunktionen::BlockAuffuellen(Block, 0xFF);
}

} // namespace KavCompiler
