// TRBGeTexte: the display texts of both languages (lines, alarms, call messages) and the
// enumeration texts, collected during a run and written into the three text blocks at its end.
//
//   construct            reads the system text pair "NN"/"nn" from the display chain's fourth record
//                        and enters it as the first two enumeration texts
//   Einlesen...Text      any reader or builder, in its read or write phase, enters texts by index;
//                        enumeration texts are appended and the caller advances EnumTextAdresse
//   Erstellen            once, after every builder that enters texts
#pragma once

#include "AnsiString.h"

#include <array>
#include <cstdint>
#include <source_location>
#include <vector>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

constexpr int ncKavDisplay = 6332;
constexpr std::int32_t nEnumTextBasisAdresse = 0x16100; // address of UserRBGeTexteEnum

class TRBGeTexte
{
public:
    static constexpr int nZeilenTexte = 240;
    static constexpr int nAlarmTexte = 12;
    static constexpr int nRufTexte = 20;
    static constexpr int nFeldLaenge = 22;

    // Throws E_ErrorStr (after the box) when the display record or a record of its chain is missing.
    TRBGeTexte(TCompiler* pCompiler, TAsmBlock* pBlockSpr1Arg, TAsmBlock* pBlockSpr2Arg, TAsmBlock* pBlockEnumArg,
               int nHandleArg);
    ~TRBGeTexte();
    TRBGeTexte(const TRBGeTexte&) = delete;
    TRBGeTexte& operator=(const TRBGeTexte&) = delete;

    // Read phase of the pipeline: the system texts are read at construction, nothing more here.
    void Einlesen();
    // Writes the two language blocks (5984 bytes each) and the enumeration block.
    void Erstellen();

    // An index at or past the list's end: "Index überschreitet das Listenende", nothing stored.
    void EinlesenZeilenText(const AnsiString& sTextSpr1, const AnsiString& sTextSpr2, int nIndex);
    void EinlesenAlarmText(const AnsiString& sTextSpr1, const AnsiString& sTextSpr2, int nIndex);
    void EinlesenRufText(const AnsiString& sTextSpr1, const AnsiString& sTextSpr2, int nIndex);
    // Appends; the caller advances EnumTextAdresse by length + 1 per text.
    void EinlesenEnumText(const AnsiString& sText);

    // nFeldLaenge >= 0: fixed fields, cut or filled with zero bytes; below 0: each text and one zero.
    void ErstellenTexte(TAsmBlock* pBlock, int nFeldLaengeArg, std::vector<AnsiString> Texte);

    TCompiler* Compiler = nullptr;
    TAsmBlock* BlockSpr1 = nullptr;
    TAsmBlock* BlockSpr2 = nullptr;
    TAsmBlock* BlockEnum = nullptr;
    int nHandle = 0; // the panel module's handle; kept, not used

    std::vector<AnsiString> ZeilenTexteSpr1, ZeilenTexteSpr2, AlarmTexteSpr1, AlarmTexteSpr2, RufTexteSpr1,
        RufTexteSpr2, EnumTexte;
    std::int32_t EnumTextAdresse = nEnumTextBasisAdresse;

private:
    void EinlesenText(std::vector<AnsiString>& Spr1, std::vector<AnsiString>& Spr2, const AnsiString& sTextSpr1,
                      const AnsiString& sTextSpr2, int nIndex, const char* sWo, const std::source_location& Ort);
};

} // namespace KavCompiler
