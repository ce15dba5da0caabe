// TParameterRegler: building the controller block.
#include "TParameterRegler.h"

#include "CompilerFehler.h"
#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDbModulTabelle.h"
#include "TDbObjektTabelle.h"
#include "TDbTimerTabelle.h"
#include "TDbVariablenTabelle.h"
#include "TFunktionen.h"
#include "TModulTabelle.h"
#include "TObjektTabelle.h"
#include "TTimerTabelle.h"
#include "TVariablenTabelle.h"

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace KavCompiler {

namespace {

// Turns the controller's parameters into one fixed-layout block of bytes that the firmware reads
// by position. Einlesen loads the members and records whether that worked; Erstellen then appends
// the block from front to back through four steps that share one table of object slots. The first
// step resolves objects, timers and variables to numbers and also writes module index and slot
// back into their table rows, so those numbers must be assigned beforehand. Enumerations go
// through translation tables and numbers through range checks before they become bytes. Nothing
// stores an offset, so adding, dropping or reordering one AddData call shifts everything behind
// it.
constexpr const char* sWo = "TParameterRegler::Erstellen()";

// Member value -> device code; an unlisted value is the enumeration error at the caller's line.
std::uint8_t Abbilden(const char* sTyp, std::int8_t eWert, std::initializer_list<std::pair<int, int>> Tabelle,
                      const std::source_location& Ort = std::source_location::current())
{
    // The tables hold the firmware's codes, which often differ from the member's value, so a new
    // enumeration value needs an entry here before it can be built. Ort defaults to the calling
    // line, which lets the error point at the field concerned and not at this helper.
    for (const auto& [nWert, nCode] : Tabelle)
        if (nWert == eWert)
            return static_cast<std::uint8_t>(nCode);
    // No return follows, so the function relies on this call not coming back.
    EnumNichtUnterstuetzt(sWo, sTyp, eWert, Ort);
}

std::uint8_t Flag(std::uint8_t b)
{
    // Any nonzero member becomes exactly 1, so it fits the one-bit fields it is meant for.
    return b != 0 ? 1 : 0;
}

} // namespace

std::uint16_t FloatToDpt9(float fWert)
{
    // Encodes a value in hundredths as sign bit, 4-bit exponent and 11-bit mantissa. 21.0 gives
    // 2100, which exceeds 2047 and is halved once to 1050 (0x41A) with exponent 1, so the result
    // is 0x0C1A. -5.0 gives -500, whose low 11 bits are 0x60C, so the result is 0x860C.
    double v = fWert;
    const bool bNegativ = v < 0;
    // Both limits keep the exponent at 15 or below, the most its 4 bits can hold. The upper one
    // ends as mantissa 2046 with exponent 15, which is 0x7FFE, so the pattern 0x7FFF that DPT 9
    // reserves for invalid data is not produced by large values.
    if (v < -671088.64)
        v = -671088.625;
    if (v > 670760.96)
        v = 670760.9375;
    // The 0.3 makes up for products that land just under a whole hundredth before the cast cuts
    // the fraction off. It is not ordinary rounding: 0.007 becomes 1, but 0.006 becomes 0.
    auto m = static_cast<std::int64_t>(bNegativ ? v * 100.0 - 0.3 : v * 100.0 + 0.3); // toward zero
    // A tiny negative value whose mantissa is cut to 0 is 0, not -20.48 (sign bit without mantissa).
    if (m == 0)
        return 0x0000;
    std::uint16_t wExponent = 0;
    // The two signs need separate loops because the two's complement mantissa reaches from -2048
    // to 2047. Each halving drops the remainder, so larger values lose resolution: with exponent 1
    // the step is already 0.02.
    if (!bNegativ)
        while (m > 2047)
        {
            m /= 2;
            ++wExponent;
        }
    else
        while (m < -2048)
        {
            m /= 2;
            ++wExponent;
        }
    // The mask keeps the low 11 bits of the two's complement mantissa, and the sign goes
    // separately into bit 15. An exponent of at most 15 fills bits 11 to 14 and cannot reach the
    // sign.
    return static_cast<std::uint16_t>((static_cast<std::uint16_t>(m) & 0x7FF) | (bNegativ ? 0x8000 : 0) |
                                      (wExponent << 11));
}

std::uint16_t IntToDpt9(std::int32_t nWert)
{
    // Takes whole units, not hundredths: 7 is encoded as 7.00, which is 0x02BC.
    return FloatToDpt9(static_cast<float>(nWert));
}

TParameterRegler::TParameterRegler(TCompiler* pCompiler, TAsmBlock* pBlockArg) : Compiler(pCompiler), Block(pBlockArg)
{
}

TParameterRegler::~TParameterRegler() = default;

bool TParameterRegler::Einlesen()
{
    CompilerLogEintrag("TParameterRegler::Einlesen()");
    // The result is kept because PruefeBereich checks ranges only after a successful read.
    bEingelesen = TDbReglerFunktion::Einlesen(Compiler);
    return bEingelesen;
}

int TParameterRegler::ObjektSlot(std::uint8_t e)
{
    CompilerLogEintrag("TParameterRegler::ObjektSlot()");
    // Maps an object identifier to its place 0..30 in the slot table. Where a range has one place
    // per identifier, the subtraction gives it: 90..94 become 12..16 and 137..139 become 24..26.
    // Where identifiers share a place, as 96..107 do with 17, they are alternatives for one slot,
    // and the caller keeps the number of the last one it meets.
    if (e == 143)
        return 0;
    if (e == 75 || e == 76)
        return e - 74;
    if (e == 78 || e == 80)
        return 3;
    if (e >= 81 && e <= 83)
        return e - 77;
    if (e == 79)
        return 7;
    if (e == 84 || e == 85)
        return e - 76;
    if (e == 86 || e == 87)
        return 10;
    if (e == 88 || e == 89)
        return 11;
    if (e >= 90 && e <= 94)
        return e - 78;
    // 95 ("2. Regelkreis sperren") has no slot in the firmware's block.
    if (e >= 96 && e <= 107)
        return 17;
    if (e >= 108 && e <= 113)
        return 18;
    if (e >= 114 && e <= 119)
        return 19;
    if (e >= 120 && e <= 122)
        return 20;
    if (e >= 123 && e <= 129)
        return 21;
    if (e == 130 || e == 131)
        return 22;
    if (e >= 132 && e <= 136)
        return 23;
    if (e >= 137 && e <= 139)
        return e - 113;
    if (e == 77)
        return 27;
    if (e >= 140 && e <= 142)
        return e - 112;
    // Tells the caller that the identifier has no slot; it must be tested before being used as an
    // index.
    return -1;
}

void TParameterRegler::PruefeBereich(const char* sName, std::int32_t nWert, std::int32_t nMin, std::int32_t nMax,
                                     const std::source_location& Ort)
{
    CompilerLogEintrag("TParameterRegler::PruefeBereich()");
    // Without a successful read the members are not judged, but the callers still append their
    // bytes, so the block keeps its length. Enumerations are not covered by this exemption,
    // because Abbilden checks them in either case.
    if (!bEingelesen)
        return;
    if (nWert < nMin)
        CompilerFehler("TParameterRegler::Erstellen",
                       AnsiString(sName) + "=" + AnsiString(nWert) + " < " + AnsiString(nMin), Ort);
    if (nWert > nMax)
        CompilerFehler("TParameterRegler::Erstellen",
                       AnsiString(sName) + "=" + AnsiString(nWert) + " > " + AnsiString(nMax), Ort);
}

void TParameterRegler::BereichsByte(const char* sName, std::int32_t nWert, std::int32_t nMin, std::int32_t nMax,
                                    const std::source_location& Ort)
{
    CompilerLogEintrag("TParameterRegler::BereichsByte()");
    PruefeBereich(sName, nWert, nMin, nMax, Ort);
    // Negative values go out as two's complement, so -5 becomes 0xFB. The mask also cuts a value
    // to its low byte when the range check was skipped.
    Block->AddData(static_cast<std::uint8_t>(nWert & 0xFF));
}

void TParameterRegler::Erstellen()
{
    CompilerLogEintrag("TParameterRegler::Erstellen()");
    // Filled by the first step but written only by the last, because the slot table stands at the
    // end of the block. The steps append bytes 0..79, 80..90, 91..104 and 105..221, so their order
    // is part of the format.
    std::uint16_t aSlots[31];
    ErstellenKopfUndZuordnung(aSlots);
    ErstellenBetrieb();
    ErstellenSchaltenMessen();
    ErstellenSollwerte(aSlots);
}

void TParameterRegler::ErstellenKopfUndZuordnung(std::uint16_t (&aSlots)[31])
{
    CompilerLogEintrag("TParameterRegler::ErstellenKopfUndZuordnung()");
    std::uint16_t aTimer[12];
    std::uint16_t aVariablen[26];
    // 0xFFFF marks an entry without an object, timer or variable. The tables are written in full,
    // so unused places must hold this value and not be left uninitialised.
    for (auto& w : aSlots)
        w = 0xFFFF;
    for (auto& w : aTimer)
        w = 0xFFFF;
    for (auto& w : aVariablen)
        w = 0xFFFF;

    // If no module carries the controller's handle, the index stays 0xFFFF and is written into the
    // rows below as it is. With several matches the last one counts.
    std::uint16_t wModulIndex = 0xFFFF;
    for (const TDbKavModul& Modul : Compiler->ModulTabelle->ModulListe)
        if (Modul.nHandle == nReglerHandle)
            wModulIndex = Modul.wModulIndex;

    // Collects pointers into the table's own rows so the next loop can write back to them. They
    // hold only as long as the table is not resized, so no rows may be added in between.
    std::vector<TDbKavObjekt*> Objekte;
    for (TDbKavObjekt& Objekt : Compiler->ObjektTabelle->Objekte)
        if (Objekt.nParent == nReglerHandle || Objekt.nParent == nSollwerteHandle ||
            Objekt.nParent == nFunktionalitaetHandle || Objekt.nParent == nAusgabeHandle)
        {
            // Tested before the insertion, so 27 objects pass and the 28th is the error. The slot
            // table has 31 places, so at least four of them stay at 0xFFFF.
            if (Objekte.size() == 27)
                CompilerFehler(sWo, "Zu viele Objekte für Regler allgemein"_ansi);
            Objekte.push_back(&Objekt);
        }
    for (TDbKavObjekt* pObjekt : Objekte)
    {
        const int nSlot = ObjektSlot(pObjekt->eObjectIdentifier);
        if (nSlot < 0)
        {
            Compiler->LogFile->Write(AnsiString(sWo) + "\n" + "Ungültiger Objekttyp!"_ansi + "\n" +
                                     "pKavObjektPossible[iObjectCounter]->eObjectIdentifier");
            CompilerFehler(sWo, "Ungültiger Objekttyp!"_ansi);
        }
        // nSlot is used as an index straight away, which relies on CompilerFehler not returning
        // for a negative slot.
        aSlots[nSlot] = pObjekt->wObjektNummer;
        pObjekt->wModulIndex = wModulIndex;
        // The address is the slot's index, not its byte offset in the block.
        pObjekt->wAdresse = static_cast<std::uint16_t>(nSlot);
    }

    std::vector<TDbKavTimer*> Timer;
    // Timers and variables belong to the controller's own handle only, unlike objects, which may
    // also hang under three further handles.
    for (TDbKavTimer& Zeile : Compiler->TimerTabelle->Timer)
        if (Zeile.nParent == nReglerHandle)
        {
            if (Timer.size() == 12)
                CompilerFehler(sWo, "Zu viele Timer für Regler allgemein"_ansi);
            Timer.push_back(&Zeile);
        }
    for (TDbKavTimer* pTimer : Timer)
    {
        if (pTimer->wFunctionNumber > 11)
        {
            Compiler->LogFile->Write(AnsiString(sWo) + "\n" + "Ungültige TimerFunktionID!"_ansi + "\n" +
                                     "pKavTimerPossible[TimerCounter]->wFunctionNumber");
            CompilerFehler(sWo, "Ungültige TimerFunktionID!"_ansi);
        }
        // The function number selects the place, so the order of the table rows does not matter.
        // If two timers share a function number, the later row replaces the earlier.
        aTimer[pTimer->wFunctionNumber] = pTimer->wNr;
        pTimer->wModulIndex = wModulIndex;
    }

    std::vector<TDbKavVariable*> Variablen;
    for (TDbKavVariable& Zeile : Compiler->VariablenTabelle->Variablen)
        if (Zeile.nParent == nReglerHandle)
        {
            if (Variablen.size() == 26)
                CompilerFehler(sWo, "Zu viele Variablen für Regler allgemein"_ansi);
            Variablen.push_back(&Zeile);
        }
    for (TDbKavVariable* pVariable : Variablen)
    {
        // The limit must match the size of aVariablen, since the number is used as its index
        // below.
        if (pVariable->wFunctionNumber > 25)
        {
            Compiler->LogFile->Write(AnsiString(sWo) + "\n" + "Ungültige VariablenFunktionID!"_ansi + "\n" +
                                     "pKavVariablePossible[VariablenCounter]->wFunctionNumber");
            CompilerFehler(sWo, "Ungültige VariablenFunktionID!"_ansi);
        }
        aVariablen[pVariable->wFunctionNumber] = pVariable->wNr;
        pVariable->wModulIndex = wModulIndex;
    }

    // The type of the argument decides how many bytes are appended. Descriptor, 12 timer words and
    // 26 variable words make 80 bytes, so the operating settings start at byte 80.
    Block->AddData(wDescriptorTyp);
    Block->AddData(bDescriptorByte1);
    Block->AddData(bDescriptorByte2);
    for (std::uint16_t w : aTimer)
        Block->AddData(w);
    for (std::uint16_t w : aVariablen)
        Block->AddData(w);
}

void TParameterRegler::ErstellenBetrieb()
{
    CompilerLogEintrag("TParameterRegler::ErstellenBetrieb()");
    std::uint8_t b = 0;
    // The two numbers are the field's width and its lowest bit; together the four fields fill the
    // byte. With member values 2, 1, 0 and 0 it becomes 0x80 + 0x20 + 0x00 + 0x01 = 0xA1, as
    // operating mode 0 has code 1.
    TFunktionen::SetBitfeld(b, 2, 6,
                            Abbilden("TEnumReglerBedienungSperrbar", eReglerBedienungSperrbar, {{0, 0}, {1, 1}, {2, 2}}));
    TFunktionen::SetBitfeld(b, 1, 5, Abbilden("TEnumReglerAbschalten", eReglerAbschalten, {{0, 0}, {1, 1}}));
    TFunktionen::SetBitfeld(b, 1, 4, Abbilden("TEnumRegelkreise", eRegelkreise, {{0, 0}, {1, 1}}));
    TFunktionen::SetBitfeld(
        b, 4, 0,
        Abbilden("TEnumReglerBetriebsart", eReglerBetriebsart, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}));
    Block->AddData(b);

    BereichsByte("nVerzoegerungFensterstatus", nVerzoegerungFensterstatus, 0, 255);
    // The model's frost-protection duration (Param13) has no place here: the firmware reads 0.
    Block->AddData(static_cast<std::uint8_t>(0));

    b = 0;
    // Code 1 is skipped on purpose of the table: member 1 becomes 2 and member 5 becomes 6. In the
    // reset field below, members 0 and 1 trade places, so neither may be written untranslated.
    TFunktionen::SetBitfeld(b, 4, 4,
                            Abbilden("TEnumFrostschutzAutomatik", eFrostschutzAutomatik,
                                     {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}));
    TFunktionen::SetBitfeld(b, 2, 2,
                            Abbilden("TEnumBetriebsartHeizenKuehlenReset", eBetriebsartHeizenKuehlenReset,
                                     {{0, 1}, {1, 0}, {2, 2}}));
    TFunktionen::SetBitfeld(b, 1, 1,
                            Abbilden("TEnumHeizenKuehlenUmschaltung", eHeizenKuehlenUmschaltung, {{0, 0}, {1, 1}}));
    TFunktionen::SetBitfeld(b, 1, 0, Abbilden("TEnumAutoSendUmschaltung", eAutoSendUmschaltung, {{0, 0}, {1, 1}}));
    Block->AddData(b);

    BereichsByte("nZyklischesSendenUmschaltung", nZyklischesSendenUmschaltung, 0, 255);

    b = 0;
    TFunktionen::SetBitfeld(b, 4, 4, Abbilden("TEnumStatusRegler", eStatusRegler, {{0, 0}, {1, 1}, {2, 2}}));
    TFunktionen::SetBitfeld(
        b, 4, 0,
        Abbilden("TEnumEinzelStatus", eEinzelStatus, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}));
    Block->AddData(b);

    b = 0;
    // Mind the order of heating and cooling: among the message flags heating has the higher bit,
    // while in the two control type fields cooling has the higher bits.
    TFunktionen::SetBitfeld(b, 1, 7, Flag(bStellgroesseGemeinsam));
    TFunktionen::SetBitfeld(b, 1, 6, Flag(bVentilschutz));
    TFunktionen::SetBitfeld(b, 1, 5, Flag(bMeldungHeizen));
    TFunktionen::SetBitfeld(b, 1, 4, Flag(bMeldungKuehlen));
    TFunktionen::SetBitfeld(b, 2, 2, Abbilden("TEnumArtRegelung", eArtRegelungKuehlen, {{0, 0}, {1, 1}, {2, 2}}));
    TFunktionen::SetBitfeld(b, 2, 0, Abbilden("TEnumArtRegelung", eArtRegelungHeizen, {{0, 0}, {1, 1}, {2, 2}}));
    Block->AddData(b);

    BereichsByte("nProportionalbereichHeizen", nProportionalbereichHeizen, 10, 127);
    BereichsByte("nNachstellzeitHeizen", nNachstellzeitHeizen, 0, 255);
    BereichsByte("nProportionalbereichKuehlen", nProportionalbereichKuehlen, 10, 127);
    BereichsByte("nNachstellzeitKuehlen", nNachstellzeitKuehlen, 0, 255);
}

void TParameterRegler::ErstellenSchaltenMessen()
{
    CompilerLogEintrag("TParameterRegler::ErstellenSchaltenMessen()");
    // The lower limits are at most -5 and the upper ones at least 5, so the two switching points
    // are at least 10 steps apart and cannot cross.
    BereichsByte("nUntereHysteresegrenze2PunktReglerHeizen", nUntereHysteresegrenze2PunktReglerHeizen, -128, -5);
    BereichsByte("nObereHysteresegrenze2PunktReglerHeizen", nObereHysteresegrenze2PunktReglerHeizen, 5, 127);
    BereichsByte("nUntereHysteresegrenze2PunktReglerKuehlen", nUntereHysteresegrenze2PunktReglerKuehlen, -128, -5);
    BereichsByte("nObereHysteresegrenze2PunktReglerKuehlen", nObereHysteresegrenze2PunktReglerKuehlen, 5, 127);
    BereichsByte("nZykluszeitSchaltendeStellgroesse", nZykluszeitSchaltendeStellgroesse, 1, 255);
    BereichsByte("nZykluszeitAutoSenden", nZykluszeitAutoSenden, 0, 255);
    BereichsByte("nAutoSendenAenderungUm", nAutoSendenAenderungUm, 0, 100);

    // The outputs' polarity is inverted in the firmware: 1 marks an inverted output.
    std::uint8_t b = 0;
    // The table has no entry for member value 1, so that value ends in the enumeration error. The
    // same holds for the standby and night steps further down.
    TFunktionen::SetBitfeld(b, 2, 2, Abbilden("TEnumTempAenderung", eTotzonenVerschiebung, {{0, 0}, {2, 1}}));
    TFunktionen::SetBitfeld(b, 1, 1, Abbilden("TEnumPolaritaet", ePolaritaetHeizen, {{0, 1}, {1, 0}}));
    TFunktionen::SetBitfeld(b, 1, 0, Abbilden("TEnumPolaritaet", ePolaritaetKuehlen, {{0, 1}, {1, 0}}));
    Block->AddData(b);

    b = 0;
    TFunktionen::SetBitfeld(b, 2, 4,
                            Abbilden("TEnumTemperaturErfassung", eTemperaturErfassung, {{0, 0}, {1, 1}, {2, 2}}));
    // Codes are the member value plus one. Acquisition 2 with measurement mode 8 therefore gives
    // 0x29.
    TFunktionen::SetBitfeld(b, 4, 0,
                            Abbilden("TEnumMesswertbildungInternExtern", eMesswertbildungInternExtern,
                                     {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}}));
    Block->AddData(b);

    BereichsByte("nAbgleichInternerFuehler", nAbgleichInternerFuehler, -128, 127);
    BereichsByte("nAbgleichExternerFuehler", nAbgleichExternerFuehler, -128, 127);
    BereichsByte("nAbfragezeitExternerFuehler", nAbfragezeitExternerFuehler, 0, 255);
    BereichsByte("nZyklischesSendenRaumtemperatur", nZyklischesSendenRaumtemperatur, 0, 255);
    BereichsByte("nSendenBeiRaumtemperaturAenderungUm", nSendenBeiRaumtemperaturAenderungUm, 0, 255);
}

void TParameterRegler::ErstellenSollwerte(const std::uint16_t (&aSlots)[31])
{
    CompilerLogEintrag("TParameterRegler::ErstellenSollwerte()");
    BereichsByte("nZyklischesSendenSolltemp", nZyklischesSendenSolltemp, 0, 255);
    BereichsByte("nSendenSolltempAenderungUm", nSendenSolltempAenderungUm, 0, 255);

    std::uint8_t b = 0;
    // Only checked here, not appended, because the value shares its byte with the downward limit.
    // The maximum of 10 keeps it within 4 bits.
    PruefeBereich("nVerstellungBasisSolltempOben", nVerstellungBasisSolltempOben, 0, 10);
    TFunktionen::SetBitfeld(b, 4, 4, static_cast<std::uint32_t>(nVerstellungBasisSolltempOben));
    PruefeBereich("nVerstellungBasisSolltempUnten", nVerstellungBasisSolltempUnten, -10, 0);
    // The lower limit is stored as a magnitude: -3 is 0xFD as a byte, and subtracting that from 0
    // gives 3. With an upper limit of 5 the byte becomes 0x53.
    TFunktionen::SetBitfeld(b, 4, 0,
                            static_cast<std::uint8_t>(0 - static_cast<std::uint8_t>(nVerstellungBasisSolltempUnten)));
    Block->AddData(b);

    b = 0;
    TFunktionen::SetBitfeld(b, 1, 7, Flag(bVerschiebungDauerhaft));
    TFunktionen::SetBitfeld(b, 1, 6,
                            Abbilden("TEnumBetriebsmodusUmschaltung", eBetriebsmodusUmschaltung, {{0, 0}, {1, 1}}));
    // 0 stands for no presence detection. The kind of presence is translated only when detection
    // is on, so its member is not checked otherwise.
    std::uint8_t bPraesenz = 0;
    if (Abbilden("TEnumAnwesenheitsErfassung", eAnwesenheitsErfassung, {{0, 0}, {1, 1}}) == 1)
        bPraesenz = Abbilden("TEnumArtPraesenz", eArtPraesenz, {{0, 1}, {1, 2}});
    TFunktionen::SetBitfeld(b, 2, 4, bPraesenz);
    const std::uint8_t bReset =
        Abbilden("TEnumBetriebsmodusNachReset", eBetriebsmodusNachReset, {{0, 7}, {1, 0}, {2, 1}, {3, 2}, {4, 3}});
    // Member 0 sets this bit along with code 7, so the low four bits become 0xF. The other members
    // leave the bit clear and use codes 0 to 3.
    TFunktionen::SetBitfeld(b, 1, 3, eBetriebsmodusNachReset == 0 ? 1 : 0);
    TFunktionen::SetBitfeld(b, 3, 0, bReset);
    Block->AddData(b);

    if (bKomfortVerlaengerung != 0)
        BereichsByte("nDauerKomfortVerlaengerung", nDauerKomfortVerlaengerung, 0, 255);
    else
        Block->AddData(static_cast<std::uint8_t>(0));

    // Split by hand so that the high byte comes first: 21.0 goes out as 0x0C, then 0x1A.
    const std::uint16_t wBasis = FloatToDpt9(fBasisSollwert);
    Block->AddData(static_cast<std::uint8_t>(wBasis >> 8));
    Block->AddData(static_cast<std::uint8_t>(wBasis & 0xFF));

    b = 0;
    TFunktionen::SetBitfeld(
        b, 2, 6,
        Abbilden("TEnumAenderungSollwertBasisTemp", eAenderungSollwertBasisTemp, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    TFunktionen::SetBitfeld(b, 1, 5, Flag(bBasisSollwertDauerhaft));
    TFunktionen::SetBitfeld(b, 1, 4, Abbilden("TEnumTotzonenPosition", eTotzonenPosition, {{0, 0}, {1, 1}}));
    TFunktionen::SetBitfeld(b, 2, 2, Abbilden("TEnumTempAenderung", eTempAenderungStandby, {{0, 0}, {2, 1}}));
    TFunktionen::SetBitfeld(b, 2, 0, Abbilden("TEnumTempAenderung", eTempAenderungNacht, {{0, 0}, {2, 1}}));
    Block->AddData(b);

    BereichsByte("nAbsenkenSolltempStandbyHeizen", nAbsenkenSolltempStandbyHeizen, -128, 127);
    BereichsByte("nAnhebenSolltempStandbyKuehlen", nAnhebenSolltempStandbyKuehlen, -128, 127);
    BereichsByte("nAbsenkenSolltempNachtHeizen", nAbsenkenSolltempNachtHeizen, -128, 127);
    BereichsByte("nAnhebenSolltempNachtKuehlen", nAnhebenSolltempNachtKuehlen, -128, 127);
    // Fixed filler at byte 117; the frost and heat protection setpoints must start at byte 118.
    Block->AddData(static_cast<std::uint8_t>(0xFF));

    // The list order is the order in the block: frost protection first, then heat protection, each
    // with its high byte first.
    for (std::int32_t n : {nFrostschutzSollwert, nHitzeschutzSollwert})
    {
        const std::uint16_t w = IntToDpt9(n);
        Block->AddData(static_cast<std::uint8_t>(w >> 8));
        Block->AddData(static_cast<std::uint8_t>(w & 0xFF));
    }
    BereichsByte("nTotzoneHeizenKuehlen", nTotzoneHeizenKuehlen, 0, 127);

    // Bytes 123..158 are reserved in the firmware's block: circuit 2 and the stage distance of the
    // model are not carried.
    for (int i = 0; i < 36; ++i)
        Block->AddData(static_cast<std::uint8_t>(0));
    // Byte 159 is fixed as well. The 31 slot words follow at bytes 160..221 and close the block.
    Block->AddData(static_cast<std::uint8_t>(0xFF));
    for (std::uint16_t w : aSlots)
        Block->AddData(w);
}

} // namespace KavCompiler
