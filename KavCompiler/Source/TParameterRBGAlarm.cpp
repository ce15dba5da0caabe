// TParameterRBGAlarm: acknowledge objects, data points and the alarm block.
#include "TParameterRBGAlarm.h"

#include "CompilerFehler.h"
#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TModulTabelle.h"
#include "TObjektTabelle.h"
#include "TParameterRBGeDatenpunkt.h"
#include "TRegisterTabelle.h"

namespace KavCompiler {

namespace {

// Ties each alarm to its acknowledge object, its data point and its text register, then writes the
// results as one block. ErstellenAlarm fills three arrays indexed by alarm number minus 1, and
// Erstellen writes them out once all alarms are done. On the way it changes entries of the
// compiler's object and register tables, so those tables and the module table must be read before,
// and the object table written after.
constexpr const char* sWo = "TParameterRBGAlarm::ErstellenAlarm()";
constexpr int nKennungQuittierObjekt = 24;

} // namespace

TParameterRBGAlarm::TParameterRBGAlarm(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg,
                                       TParameterRBGeDatenpunkt* pDatenpunktArg)
    : TDbParameterRBGAlarm(nHandleArg), Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg),
      Datenpunkt(pDatenpunktArg)
{
}

TParameterRBGAlarm::~TParameterRBGAlarm() = default;

void TParameterRBGAlarm::Einlesen()
{
    CompilerLogEintrag("TParameterRBGAlarm::Einlesen()");
    TDbParameterRBGAlarm::Einlesen(Compiler);
}

// The block is 12 words, 12 bytes and 2 bit bytes, 38 bytes whatever the number of alarms; slots
// without an alarm keep the arrays' initial values.
void TParameterRBGAlarm::Erstellen()
{
    CompilerLogEintrag("TParameterRBGAlarm::Erstellen()");
    for (TDbKavAlarm& Alarm : Alarme)
        ErstellenAlarm(Alarm);
    for (std::uint16_t w : wNrQuittierObjekt)
        Block->AddData(w);
    // Data point numbers go out counted from 0: 5 is written as 4. The initial 1 of an unused slot
    // becomes 0.
    for (std::uint8_t b : bDatenpunktNr)
        Block->AddData(static_cast<std::uint8_t>(b - 1));
    std::uint8_t b36 = 0, b37 = 0;
    // Alarm 1 lands in bit 0 of the first byte and alarm 9 in bit 0 of the second, whose upper
    // four bits stay 0.
    for (int i = 0; i < 8; ++i)
        TFunktionen::SetBitfeld(b36, 1, i, bQuittierMit0[static_cast<std::size_t>(i)]);
    for (int i = 8; i < nMaxAlarme; ++i)
        TFunktionen::SetBitfeld(b37, 1, i - 8, bQuittierMit0[static_cast<std::size_t>(i)]);
    Block->AddData(b36);
    Block->AddData(b37);
}

// The steps depend on each other: the module number is needed for objects and register, and the
// data point drawn for the acknowledge object gives the register its number.
void TParameterRBGAlarm::ErstellenAlarm(TDbKavAlarm& Alarm)
{
    CompilerLogEintrag("TParameterRBGAlarm::ErstellenAlarm()");
    // The slots are indexed by the alarm number; the model allows twelve alarms.
    if (Alarm.nAlarmNr < 1 || Alarm.nAlarmNr > nMaxAlarme)
        CompilerFehler(sWo, "Zu viele Alarme für Raumbediengerät"_ansi);
    const std::size_t nSlot = static_cast<std::size_t>(Alarm.nAlarmNr - 1);

    for (const TDbKavModul& Modul : Compiler->ModulTabelle->ModulListe)
        if (Modul.nHandle == nModulHandle)
            Alarm.wModulNr = Modul.wModulIndex;

    std::vector<TDbKavObjekt*> Objekte;
    for (TDbKavObjekt& Objekt : Compiler->ObjektTabelle->Objekte)
        if (Objekt.nParent == Alarm.nParent)
        {
            // Two objects with the alarm's parent are accepted; a third ends the run. Both receive
            // the module number, but only the acknowledge object gets a RAM position.
            if (Objekte.size() == 2)
                CompilerFehler(sWo, "Zu viele Objekte für eine Verknüpfung"_ansi);
            Objekt.wModulIndex = Alarm.wModulNr;
            Objekte.push_back(&Objekt);
        }
    // 0xFFFF stands for "no acknowledge object found" and is tested after the loop.
    std::uint16_t wObjekt = 0xFFFF;
    for (TDbKavObjekt* pObjekt : Objekte)
        if (pObjekt->eObjectIdentifier == nKennungQuittierObjekt)
        {
            wObjekt = pObjekt->wObjektNummer;
            wNrQuittierObjekt[nSlot] = wObjekt;
            // Alarm 1 gets 560 and alarm 12 gets 571.
            pObjekt->wAdresse = static_cast<std::uint16_t>(559 + Alarm.nAlarmNr);
            // Ziehen hands out a number from the counter object shared through Datenpunkt, so the
            // order of the alarms decides their numbers. The slot keeps the low byte, the alarm
            // the whole number.
            const std::uint16_t wNummer = Datenpunkt->Ziehen();
            bDatenpunktNr[nSlot] = static_cast<std::uint8_t>(wNummer & 0xFF);
            Alarm.wDatenpunktNr = wNummer;
        }
    if (wObjekt == 0xFFFF)
        CompilerFehler(sWo, "Kein passendes Quittierungsobjekt für Alarm gefunden "_ansi);

    int nRegister = 0;
    // -2 marks a register still without a number. Data point 5 makes it 62, after which it no
    // longer matches; a second open register under the same parent ends the run, while none at all
    // is accepted.
    for (TDbKavRegister& Register : Compiler->RegisterTabelle->Register)
        if (Register.nParent == Alarm.nParent && Register.nRegisterNummer == -2)
        {
            if (++nRegister == 2)
                CompilerFehler(sWo, "Zu viele Register für einen Alarm"_ansi);
            Register.wModulIndex = Alarm.wModulNr;
            Register.nRegisterNummer = Alarm.wDatenpunktNr + 57;
            Register.bNummer = static_cast<std::uint8_t>(Register.nRegisterNummer & 0xFF);
        }

    // The array holds the inverse of the value: acknowledging with 0 sets the bit, with 1 clears
    // it.
    if (Alarm.bQuittierWert == 0)
        bQuittierMit0[nSlot] = 1;
    else if (Alarm.bQuittierWert == 1)
        bQuittierMit0[nSlot] = 0;
    else
        EnumNichtUnterstuetzt(sWo, "TEnumBool", static_cast<std::int8_t>(Alarm.bQuittierWert));
}

} // namespace KavCompiler
