// TAllgemeineParameter: building the general push-button block.
#include "TAllgemeineParameter.h"

#include "CompilerFehler.h"
#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDbModulTabelle.h"
#include "TFunktionen.h"
#include "TModulTabelle.h"
#include "TObjektTabelle.h"
#include "TRegisterTabelle.h"
#include "TTimerTabelle.h"
#include "TVariablenTabelle.h"

#include <vector>

namespace KavCompiler {

namespace {

constexpr const char* sWo = "TAllgemeineParameter::Erstellen()";

// Reports the byte as signed, so 0xFF appears as -1. The default argument is evaluated at the
// call, so the message names the line of the failing switch and not this helper.
[[noreturn]] void EnumFehler(const char* sTyp, std::uint8_t bWert,
                             const std::source_location& Ort = std::source_location::current())
{
    EnumNichtUnterstuetzt(sWo, sTyp, static_cast<std::int8_t>(bWert), Ort);
}

} // namespace

// Three of the bases get the module handle; TDbKavSystem is default-constructed. The class keeps
// its own nModulHandle as well, which hides those of the bases, so the plain name in Erstellen is
// unambiguous.
TAllgemeineParameter::TAllgemeineParameter(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nModulHandleArg,
                                           std::uint16_t wModulTypArg)
    : TDbTastsensorFunktion(nModulHandleArg), TDbSperrverhalten(nModulHandleArg), TDbBetaetigung(nModulHandleArg),
      Compiler(pCompiler), Block(pBlockArg), wModulTyp(wModulTypArg), nModulHandle(nModulHandleArg)
{
}

TAllgemeineParameter::~TAllgemeineParameter() = default;

// The calls are qualified because each base brings its own Einlesen and this method hides them
// all.
void TAllgemeineParameter::Einlesen()
{
    CompilerLogEintrag("TAllgemeineParameter::Einlesen()");
    TDbSperrverhalten::Einlesen(Compiler);
    TDbTastsensorFunktion::Einlesen(Compiler);
    TDbKavSystem::Einlesen(Compiler);
    TDbBetaetigung::Einlesen(Compiler);
}

// First finds the numbers of objects, timer and variable and writes the module index back into the
// object and timer rows, then emits the block byte by byte. The AddData order is the layout, so a
// moved line shifts everything after it. A CompilerFehler in the second half leaves the block
// partly filled.
void TAllgemeineParameter::Erstellen()
{
    CompilerLogEintrag("TAllgemeineParameter::Erstellen()");
    const bool bExtern = wModulTyp == wModulTypExternTastsensor;
    // Stays 0xFFFF when no module row carries the handle.
    std::uint16_t M = 0xFFFF;
    for (const TDbKavModul& Modul : Compiler->ModulTabelle->ModulListe)
        if (Modul.nHandle == nModulHandle)
            M = Modul.wModulIndex;

    // The alarm object belongs to the module record (extern) or to the system record (panel).
    const std::int32_t nAlarmOwner = bExtern ? nModulHandle : TDbKavSystem::nHandle;
    // Holds pointers into the object table, because the rows themselves are changed below. They
    // stay valid since nothing is added to the table meanwhile.
    std::vector<TDbKavObjekt*> Objekte;
    for (TDbKavObjekt& Objekt : Compiler->ObjektTabelle->Objekte)
        // Without a lock record its handle is 0, which names no owner.
        if ((TDbSperrverhalten::nHandle != 0 && Objekt.nParent == TDbSperrverhalten::nHandle) ||
            Objekt.nParent == nAlarmOwner)
        {
            // Tested before the push: two objects are accepted, the third match stops the compile.
            if (Objekte.size() == 2)
                CompilerFehler(sWo, bExtern ? "Zu viele Objekte für allg. TastsensorParameter"_ansi
                                            : "Zu viele Objekte für allg. TastsensorParameter RBG"_ansi);
            Objekte.push_back(&Objekt);
        }
    // 0xFFFF marks "none" and goes into the block as it is when no such object is found.
    wNrAlarmObjekt = 0xFFFF;
    wNrSperrObjekt = 0xFFFF;
    for (TDbKavObjekt* pObjekt : Objekte)
        switch (pObjekt->eObjectIdentifier)
        {
        case 25:
            wNrSperrObjekt = pObjekt->wObjektNummer;
            pObjekt->wModulIndex = M;
            pObjekt->wAdresse = 0x301;
            break;
        case 30:
            wNrAlarmObjekt = pObjekt->wObjektNummer;
            pObjekt->wModulIndex = M;
            // Only the extern module sets the address here; for the panel the row keeps the
            // address it had.
            if (bExtern)
                pObjekt->wAdresse = 0x300;
            break;
        default: CompilerFehler(sWo, "Ungültiger Objekttyp!"_ansi);
        }

    int nTimer = 0;
    wNrAllgTastenFktTimer = 0xFFFF;
    for (TDbKavTimer& Timer : Compiler->TimerTabelle->Timer)
        if (Timer.nParent == nModulHandle)
        {
            // Counts each timer of the module, not just the one wanted: twelve pass, the
            // thirteenth stops.
            if (++nTimer == 13)
                CompilerFehler(sWo, "Zu viele Timer für Raumbediengerät "_ansi);
            if (Timer.wFunctionNumber == 8)
            {
                wNrAllgTastenFktTimer = Timer.wNr;
                Timer.wModulIndex = M;
            }
        }
    // Only a warning: the compile goes on and the block carries 0xFFFF as timer number.
    if (wNrAllgTastenFktTimer == 0xFFFF)
        CompilerWarnung(sWo, "Keinen Timer für allgemeine Tastenfunktionsparameter gefunden!"_ansi);

    int nVariablen = 0;
    wNrAltTastenzustandVar = 0xFFFF;
    for (const TDbKavVariable& Variable : Compiler->VariablenTabelle->Variablen)
        if (Variable.nParent == nModulHandle)
        {
            // Twenty-one variables pass, the twenty-second stops.
            if (++nVariablen == 22)
                CompilerFehler(sWo, "Zu viele Variablen für Raumbediengerät"_ansi);
            if (Variable.wFunctionNumber == 0x108)
                wNrAltTastenzustandVar = Variable.wNr;
        }
    if (wNrAltTastenzustandVar == 0xFFFF)
        CompilerWarnung(sWo, "Keine Variable für alten Tastenzustand gefunden!"_ansi);

    if (bExtern)
    {
        bool bGefunden = false;
        const auto& Register = Compiler->RegisterTabelle->Register;
        // The start register is the position of the module's first row in the register table, not
        // a field of it, so that table must have its final order by now.
        for (std::size_t i = 0; i < Register.size() && !bGefunden; ++i)
            if (Register[i].wModulIndex == M)
            {
                wStartRegister = static_cast<std::uint16_t>(i);
                bGefunden = true;
            }
        if (!bGefunden)
            CompilerFehler(sWo, "Kein Startregister für Modul " + AnsiString(static_cast<int>(M)) + " (UP-Ba) gefunden");
        tagModulTreiberInfo Descriptor;
        Compiler->GetSollModulTreiberDescriptor(wModulTypExternTastsensor, Descriptor);
        // bExtern was taken from wModulTyp before this assignment, so the later branches still
        // treat the module as extern.
        wModulTyp = Descriptor.wModulTyp;
        Block->AddData(wModulTyp);
        Block->AddData(Descriptor.bKennung);
        Block->AddData(Descriptor.bVersion);
        Block->AddData(wStartRegister);
    }

    switch (nAnzahlTasten)
    {
    // The cast keeps the code one byte wide; a plain literal would be an int.
    case 2: Block->AddData(static_cast<std::uint8_t>(0x18)); break;
    case 4: Block->AddData(static_cast<std::uint8_t>(0x19)); break;
    case 6: Block->AddData(static_cast<std::uint8_t>(0x1A)); break;
    case 8: Block->AddData(static_cast<std::uint8_t>(0x1B)); break;
    default: CompilerFehler(sWo, "Ungültige Tastenanzahl"_ansi);
    }

    // The panel's own keys take their alarm settings from the system record.
    const std::uint8_t bReset = bExtern ? TDbTastsensorFunktion::bWertZuruecksetzen : TDbKavSystem::bWertZuruecksetzen;
    const std::uint8_t bAlarm = bExtern ? TDbTastsensorFunktion::bAlarmFunktion : TDbKavSystem::bAlarmFunktion;
    // SetBitfeld takes width, lowest bit and value. Operating LED on, reset off, alarm on and
    // display duration 1 give 0x80 + 0x20 + 7 = 0xA7.
    std::uint8_t b = 0;
    TFunktionen::SetBitfeld(b, 1, 7, bBetriebsLed == 1 ? 1 : 0);
    TFunktionen::SetBitfeld(b, 1, 6, bReset == 1 ? 1 : 0);
    TFunktionen::SetBitfeld(b, 1, 5, bAlarm == 1 ? 1 : 0);
    switch (eLeuchtdauer)
    {
    case 0: TFunktionen::SetBitfeld(b, 5, 0, 6); break;
    case 1: TFunktionen::SetBitfeld(b, 5, 0, 7); break;
    case 2: TFunktionen::SetBitfeld(b, 5, 0, 8); break;
    default: EnumFehler("TEnumBetaetigungsanzeigeLeuchtdauer", eLeuchtdauer);
    }
    Block->AddData(b);

    // Second flag byte. Data format 1, lock mode 0 (code 2), polarity 0 and rockers 0 and 2 not
    // locked give 0x80 + 0x40 + 0x10 + 0x05 = 0xD5.
    b = 0;
    std::uint8_t bFormat = 0;
    if (bExtern)
        switch (eAlarmDatenformat)
        {
        case 0: bFormat = 0; break;
        case 1: bFormat = 1; break;
        default: EnumFehler("TEnumAlarmDatenformat", eAlarmDatenformat);
        }
    else
        bFormat = bAlarmDatenformat != 0 ? 1 : 0;
    TFunktionen::SetBitfeld(b, 1, 7, bFormat);
    switch (eSperrverhalten)
    {
    case 0: TFunktionen::SetBitfeld(b, 2, 5, 2); break;
    case 1: TFunktionen::SetBitfeld(b, 2, 5, 3); break;
    case 2: TFunktionen::SetBitfeld(b, 2, 5, 0); break;
    case 3: TFunktionen::SetBitfeld(b, 2, 5, 1); break;
    default: EnumFehler("TEnumSperrverhalten", eSperrverhalten);
    }
    // Inverted on purpose of the format: a stored polarity of 0 sets the bit.
    TFunktionen::SetBitfeld(b, 1, 4, bPolaritaet == 0 ? 1 : 0);
    std::uint8_t bMaske = 0;
    switch (eSperrverhalten)
    {
    case 0:
        // A set bit means the rocker is not locked: with rockers 0 and 3 locked the mask is 0110,
        // that is 6.
        for (int n = 0; n < 4; ++n)
            if (bWippeGesperrt[n] == 0)
                bMaske |= static_cast<std::uint8_t>(1 << n);
        break;
    case 1: bMaske = 0x0; break;
    case 2: bMaske = 0xF; break;
    // Only lock mode 3 gets here, since the switch above has already thrown for larger values.
    default:
        if (eVerhaltenWieWippe > 3)
            EnumFehler("TEnumVerhaltenWieWippe", eVerhaltenWieWippe);
        // The limit of 3 keeps the shifted bit within the four mask bits; rocker 2 gives 4.
        bMaske = static_cast<std::uint8_t>(1 << eVerhaltenWieWippe);
    }
    TFunktionen::SetBitfeld(b, 4, 0, bMaske);
    Block->AddData(b);

    // The same byte has two readings: with data format 0 it is the switch value reduced to 0 or 1,
    // otherwise the alarm value's byte. The choice must match the format bit set above.
    std::uint8_t bWert = 0;
    if (bExtern)
        bWert = eAlarmDatenformat == 0 ? (TDbTastsensorFunktion::bSchaltwert == 1 ? 1 : 0)
                                       : static_cast<std::uint8_t>(nAlarmWert & 0xFF);
    else
        bWert = bAlarmDatenformat == 0 ? (TDbKavSystem::bSchaltwert == 1 ? 1 : 0) : bAlarmWert;
    Block->AddData(bWert);

    Block->AddData(wNrAlarmObjekt);
    Block->AddData(wNrSperrObjekt);
    Block->AddData(wNrAltTastenzustandVar);
    Block->AddData(wNrAllgTastenFktTimer);
    TFunktionen::BlockAuffuellen(Block, 0xFF);
}

} // namespace KavCompiler
