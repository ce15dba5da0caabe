// TTastenFunktionJalousie: the blind key record, and the part a blind rocker half shares with it.
#include "TTastenFunktionJalousie.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"
#include "TObjektTabelle.h"
#include "TVariablenTabelle.h"

namespace KavCompiler {

namespace {

// Packs the blind settings of a key, or of one half of a rocker, into a 14-byte record. The key's
// Einlesen stores the parameters, and its Erstellen passes them in a TJalousieDaten to
// JalousieErstellen, which serves both kinds. That function gives the objects their addresses and
// module index, finds the variable that belongs to the slot, then opens the record and appends
// settings and numbers. Stored enum values are translated on the way, so the record codes differ
// from the parameters.
std::uint8_t Niedrig(std::int32_t n)
{
    return static_cast<std::uint8_t>(n & 0xFF);
}

// Time base 10 ms, 100 ms, 1 s -> 0, 1, 2; 0xFF for another value.
std::uint8_t ZeitBasis(std::uint8_t e)
{
    switch (e)
    {
    case 0: return 0;
    case 1: return 1;
    case 4: return 2;
    // The valid codes end at 2, so 0xFF cannot be confused with one, and each caller can report
    // the error under its own enum name.
    default: return 0xFF;
    }
}

} // namespace

TTastenFunktionJalousie::TTastenFunktionJalousie(TCompiler* pCompiler, TAsmBlock* pBlock)
    : TTastenFunktionBasis(pCompiler, pBlock)
{
    bFunktionsCode = 3;
}

void TTastenFunktionJalousie::Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex)
{
    CompilerLogEintrag("TTastenFunktionJalousie::Einlesen()");
    TTastenFunktionBasis::Einlesen(Ds, nIndex);
    eFktStatusLed = Niedrig(Ds.Param5);
    eBedienKonzept = Niedrig(Ds.Param3);
    eJalousieTastenFunktion = Niedrig(Ds.Param4);
    eLamellenverstellzeitBasis = Niedrig(Ds.Param6);
    nLamellenverstellzeitFaktor = Ds.Param7;
    eStepMoveZeitBasis = Niedrig(Ds.Param8);
    nStepMoveZeitFaktor = Ds.Param9;
}

void TTastenFunktionJalousie::Erstellen()
{
    CompilerLogEintrag("TTastenFunktionJalousie::Erstellen()");
    TJalousieDaten d;
    d.eBedienKonzept = eBedienKonzept;
    d.bRichtung = eJalousieTastenFunktion;
    d.eLamellenverstellzeitBasis = eLamellenverstellzeitBasis;
    d.eStepMoveZeitBasis = eStepMoveZeitBasis;
    d.nLamellenverstellzeitFaktor = nLamellenverstellzeitFaktor;
    d.nStepMoveZeitFaktor = nStepMoveZeitFaktor;
    // The null status reader makes this a key record; the side 0 beside it is then not used.
    JalousieErstellen(*this, d, nullptr, 0, "TTastenFunktionJalousie::Erstellen()", wObjNrKurzzeit, wObjNrLangzeit,
                      wObjNrStatus, wVariablenNr);
}

// For a rocker half, the objects of the status record are collected together with the half's own,
// and the limit of three applies to both together. The four number parameters are outputs and are
// overwritten before the searches begin.
void JalousieErstellen(TTastenFunktionBasis& Fkt, const TJalousieDaten& d, const TDbWippeStatus* pWippe,
                       std::uint8_t bSeite, const char* sWo, std::uint16_t& wKurz, std::uint16_t& wLang,
                       std::uint16_t& wStatus, std::uint16_t& wVariable)
{
    const bool bWippe = pWippe != nullptr;
    const std::uint16_t M = Fkt.ModulNummer();
    const auto Objekte = Fkt.EigeneObjekte(Fkt.nParent, bWippe ? pWippe->nStatusHandle : -1);
    if (Objekte.size() > 3)
        CompilerFehler(sWo, "Zu viele Objekte für Tastenfunktion Jalousie"_ansi);
    wKurz = wLang = wStatus = 0xFFFF;
    // The two halves of a rocker share one window: slots 2 and 3 both use 0x330, with the
    // short-time object at 0x331 and the long-time object at 0x332.
    const std::uint16_t wFenster = TTastenFunktionBasis::Fenster(bWippe ? Fkt.nPaarIndex : Fkt.nTastenIndex);
    for (TDbKavObjekt* pObjekt : Objekte)
    {
        switch (pObjekt->eObjectIdentifier)
        {
        case 11: wKurz = pObjekt->wObjektNummer; pObjekt->wAdresse = static_cast<std::uint16_t>(wFenster + 1); break;
        case 12: wLang = pObjekt->wObjektNummer; pObjekt->wAdresse = static_cast<std::uint16_t>(wFenster + 2); break;
        case 32: wStatus = pObjekt->wObjektNummer; pObjekt->wAdresse = wFenster; break;
        default: CompilerFehler(sWo, "Ungültiger Objekttyp!"_ansi);
        }
        pObjekt->wModulIndex = M;
    }

    // Up to 21 variables of the same module are accepted, whichever function they belong to; the
    // error comes once, at the twenty-second.
    int nVariablen = 0;
    wVariable = 0xFFFF;
    for (const TDbKavVariable& Variable : Fkt.Compiler->VariablenTabelle->Variablen)
        if (Variable.nParent == Fkt.nModulHandle)
        {
            if (++nVariablen == 22)
                CompilerFehler(sWo, "Zu viele Variablen für Raumbediengerät"_ansi);
            // Slot 3 looks for function number 0x103. It is the half's own slot even for a rocker,
            // so each half needs its own variable. The row is just read here; unlike the object
            // rows it gets no module index.
            if (Variable.wFunctionNumber == static_cast<std::uint16_t>(0x100 + Fkt.nTastenIndex))
                wVariable = Variable.wNr;
        }
    if (wVariable == 0xFFFF)
        CompilerFehler(sWo, "Keine Variable für Tastenfunktion Jalousie gefunden!"_ansi);
    // For a rocker half the direction is checked before the record is opened, for a key after the
    // code byte.
    if (bWippe && d.bRichtung == 0xFF)
        CompilerFehler(sWo, "Dieses enum 'TEnumBefehlDrueckenWippe' wird nicht unterstuetzt!");

    // Called by its qualified name to avoid the virtual call, which for a key would lead back
    // through TTastenFunktionJalousie::Erstellen into this function without end.
    Fkt.TTastenFunktionBasis::Erstellen();
    TAsmBlock* pBlock = Fkt.Block;
    if (d.eBedienKonzept > 1)
        CompilerFehler(sWo, "Dieses enum 'TEnumBedienKonzept' wird nicht unterstuetzt!");
    if (!bWippe && d.bRichtung > 1)
        CompilerFehler(sWo, "Dieses enum 'TEnumJalousieTastenFunktion' wird nicht unterstuetzt!");
    // Concept and direction are stored inverted: value 0 becomes 1, and value 1 becomes 0. A
    // Move-Step key moving down with LED code 1 gives 0x40 + 0x10 + 0x01 = 0x51; the same rocker
    // half has 0x59.
    std::uint8_t b = 0;
    TFunktionen::SetBitfeld(b, 2, 6, d.eBedienKonzept == 0 ? 1 : 0);
    TFunktionen::SetBitfeld(b, 2, 4, d.bRichtung == 0 ? 1 : 0);
    TFunktionen::SetBitfeld(b, 1, 3, bWippe ? 1 : 0);
    TFunktionen::SetBitfeld(b, 3, 0, bWippe ? pWippe->GetStatusLedByte(bSeite) : Fkt.GetStatusLedByte());
    pBlock->AddData(b);

    const std::uint8_t bLamelle = ZeitBasis(d.eLamellenverstellzeitBasis);
    if (bLamelle == 0xFF)
        CompilerFehler(sWo, "Dieses enum 'TEnumLamellenverstellzeitBasis' wird nicht unterstuetzt!");
    const std::uint8_t bStepMove = ZeitBasis(d.eStepMoveZeitBasis);
    if (bStepMove == 0xFF)
        CompilerFehler(sWo, "Dieses enum 'TEnumStepMoveZeitBasis' wird nicht unterstuetzt!");
    // The slat base is in the upper half and the step/move base in the lower. A slat base of 4
    // (code 2) with a step/move base of 1 gives 0x21.
    b = 0;
    TFunktionen::SetBitfeld(b, 4, 4, bLamelle);
    TFunktionen::SetBitfeld(b, 4, 0, bStepMove);
    pBlock->AddData(b);

    if (bWippe && d.eEinflaechenbedienung > 1)
        CompilerFehler(sWo, "Dieses enum 'TEnumBool' wird nicht unterstuetzt!");
    // The byte is 0x80 for a rocker half with single-surface operation set, and 0x00 otherwise.
    b = 0;
    TFunktionen::SetBitfeld(b, 1, 7, bWippe ? d.eEinflaechenbedienung : 0);
    pBlock->AddData(b);
    // The factors follow in the opposite order to their bases, step/move first and slat second,
    // each as its low byte.
    pBlock->AddData(static_cast<std::uint8_t>(d.nStepMoveZeitFaktor & 0xFF));
    pBlock->AddData(static_cast<std::uint8_t>(d.nLamellenverstellzeitFaktor & 0xFF));
    // Six bytes precede these four words, so the record is exactly 14 bytes long and needs no
    // padding call. Another field here would shift the records behind it.
    pBlock->AddData(wKurz);
    pBlock->AddData(wLang);
    pBlock->AddData(wVariable);
    pBlock->AddData(wStatus);
}

} // namespace KavCompiler
