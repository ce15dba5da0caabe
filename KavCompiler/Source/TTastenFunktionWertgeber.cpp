// TTastenFunktionWertgeber: the value-sender key record.
#include "TTastenFunktionWertgeber.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"
#include "TObjektTabelle.h"
#include "TTimerTabelle.h"
#include "TVariablenTabelle.h"

namespace KavCompiler {

// Encodes a value-sender key, which besides its objects needs a timer and a variable of the
// module. TastenTimer finds the timer by slot index and stamps the module index into its row.
// Erstellen resolves objects, timer and variable before it appends the record, and a missing timer
// or variable ends the build with an error, whereas a missing object is written as 0xFFFF.
std::uint16_t TastenTimer(TTastenFunktionBasis& Fkt, std::uint16_t M, const char* sWo, const AnsiString& sKeiner)
{
    int nTimer = 0;
    std::uint16_t wTimer = 0xFFFF;
    for (TDbKavTimer& Timer : Fkt.Compiler->TimerTabelle->Timer)
        if (Timer.nParent == Fkt.nModulHandle)
        {
            // The count covers the timers of the whole module, not just this key's, which is why
            // the loop goes on after a match; twelve are accepted and the thirteenth is an error.
            if (++nTimer == 13)
                CompilerFehler(sWo, "Zu viele Timer für Raumbediengerät "_ansi);
            if (Timer.wFunctionNumber == static_cast<std::uint16_t>(Fkt.nTastenIndex))
            {
                // The timer table later writes wModulIndex as it finds it in the row, so this
                // stamp has to be set before that table is built.
                wTimer = Timer.wNr;
                Timer.wModulIndex = M;
            }
        }
    if (wTimer == 0xFFFF)
        CompilerFehler(sWo, sKeiner);
    return wTimer;
}

TTastenFunktionWertgeber::TTastenFunktionWertgeber(TCompiler* pCompiler, TAsmBlock* pBlock)
    : TTastenFunktionBasis(pCompiler, pBlock)
{
    bFunktionsCode = 5;
}

void TTastenFunktionWertgeber::Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex)
{
    CompilerLogEintrag("TTastenFunktionWertgeber::Einlesen()");
    TTastenFunktionBasis::Einlesen(Ds, nIndex);
    eFktStatusLed = static_cast<std::uint8_t>(Ds.Param5 & 0xFF);
    // The parameters are only cut to a byte here; their ranges are checked in Erstellen.
    eWerteVerstellungLang = static_cast<std::uint8_t>(Ds.Param3 & 0xFF);
    eWertgeberTastenFunktion = 0;
    eZeitZwTelegrammen = static_cast<std::uint8_t>(Ds.Param6 & 0xFF);
    nSchrittweite = Ds.Param7;
    nWert = Ds.Param8;
}

void TTastenFunktionWertgeber::Erstellen()
{
    CompilerLogEintrag("TTastenFunktionWertgeber::Erstellen()");
    constexpr const char* sWo = "TTastenFunktionWertgeber::Erstellen()";
    const std::uint16_t M = ModulNummer();
    const auto Objekte = EigeneObjekte(nParent);
    if (Objekte.size() > 2)
        CompilerFehler(sWo, "Zu viele Objekte für Tastenfunktion Wert EIS6"_ansi);
    wObjNrWert = 0xFFFF;
    wObjNrStatus = 0xFFFF;
    for (TDbKavObjekt* pObjekt : Objekte)
    {
        switch (pObjekt->eObjectIdentifier)
        {
        case 9: wObjNrWert = pObjekt->wObjektNummer; pObjekt->wAdresse = Fenster(nTastenIndex) + 1; break;
        case 32: wObjNrStatus = pObjekt->wObjektNummer; pObjekt->wAdresse = Fenster(nTastenIndex); break;
        default: CompilerFehler(sWo, "Ungültiger Objekttyp!"_ansi);
        }
        pObjekt->wModulIndex = M;
    }
    // The call also marks the timer row as belonging to module M, so it is more than a lookup.
    const std::uint16_t wTimer = TastenTimer(*this, M, sWo, "Keinen Timer für Tastenfunktion Wertgeber EIS6 gefunden!"_ansi);

    int nVariablen = 0;
    std::uint16_t wVariable = 0xFFFF;
    for (const TDbKavVariable& Variable : Compiler->VariablenTabelle->Variablen)
        if (Variable.nParent == nModulHandle)
        {
            // As with the timers, the module's variables are counted as a whole: 21 pass and the
            // 22nd is an error.
            if (++nVariablen == 22)
                CompilerFehler(sWo, "Zu viele Variablen für Raumbediengerät"_ansi);
            // The offset 0x100 separates the key variables from other function numbers: slot 3
            // looks for 0x103. The row is only read, not stamped.
            if (Variable.wFunctionNumber == static_cast<std::uint16_t>(0x100 + nTastenIndex))
                wVariable = Variable.wNr;
        }
    if (wVariable == 0xFFFF)
        CompilerFehler(sWo, "Keine Variable für Tastenfunktion Wertgeber gefunden!"_ansi);

    TTastenFunktionBasis::Erstellen();
    if (eWerteVerstellungLang > 1)
        CompilerFehler(sWo, "Dieses enum 'TEnumWerteVerstellungLang' wird nicht unterstuetzt!");
    std::uint8_t b = 0;
    // Bit 7 holds the long-press adjustment and bits 4-6 the fixed value 4; with adjustment 1 and
    // LED value 0 the byte is 0xC0.
    TFunktionen::SetBitfeld(b, 1, 7, eWerteVerstellungLang);
    TFunktionen::SetBitfeld(b, 3, 4, 4);
    TFunktionen::SetBitfeld(b, 1, 3, 0);
    TFunktionen::SetBitfeld(b, 3, 0, GetStatusLedByte());
    Block->AddData(b);
    if (eZeitZwTelegrammen > 3)
        CompilerFehler(sWo, "Dieses enum 'TEnumZeitZwTelegrammen' wird nicht unterstuetzt!");
    b = 0;
    // The telegram interval takes the upper half of the byte and the step width the lower:
    // interval 2 with step 5 gives 0x25.
    TFunktionen::SetBitfeld(b, 4, 4, eZeitZwTelegrammen);
    TFunktionen::SetBitfeld(b, 4, 0, static_cast<std::uint32_t>(nSchrittweite & 0xFF));
    Block->AddData(b);
    Block->AddData(static_cast<std::uint8_t>(nWert & 0xFF));
    Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(wObjNrWert);
    Block->AddData(wVariable);
    Block->AddData(wTimer);
    Block->AddData(wObjNrStatus);
}

} // namespace KavCompiler
