// TRBGeTexte: the text store and its three blocks.
#include "TRBGeTexte.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"

#include <set>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Gives the six indexed lists their full length at once, so that EinlesenText can assign by index
// and entries nobody sets stay empty. The system text pair is entered here, before any other
// caller can reach the object, and so keeps the first two places in EnumTexte.
TRBGeTexte::TRBGeTexte(TCompiler* pCompiler, TAsmBlock* pBlockSpr1Arg, TAsmBlock* pBlockSpr2Arg,
                       TAsmBlock* pBlockEnumArg, int nHandleArg)
    : Compiler(pCompiler), BlockSpr1(pBlockSpr1Arg), BlockSpr2(pBlockSpr2Arg), BlockEnum(pBlockEnumArg),
      nHandle(nHandleArg), ZeilenTexteSpr1(nZeilenTexte), ZeilenTexteSpr2(nZeilenTexte), AlarmTexteSpr1(nAlarmTexte),
      AlarmTexteSpr2(nAlarmTexte), RufTexteSpr1(nRufTexte), RufTexteSpr2(nRufTexte)
{
    constexpr const char* sWo = "TRBGeTexte::TRBGeTexte";
    TCompilerQuelle& Src = *Compiler->Src;
    TDatenStruktur Ds;
    if (!Src.Find<int>("Typ", ncKavDisplay, Ds))
        CompilerFehler(sWo, "Suchfehler: Src->Find<int>(Typ, ncKavDisplay)");
    // The display record counts as the first of its chain; a chain that returns to one of its own
    // records would be followed for ever and is a finding.
    std::vector<TDatenStruktur> Kette{Ds};
    std::set<int> Gesehen{Ds.Handle};
    // The walk goes to the end of the chain although only the fourth record is used, so a broken
    // link behind that record also stops the construction.
    while (Kette.back().Next != 0)
    {
        TDatenStruktur Neben;
        if (!Src.Find<int>("Handle", Kette.back().Next, Neben))
            CompilerFehler(sWo, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)");
        // The insertion is itself the test: with 5 -> 7 -> 5 the second 5 is not inserted and is
        // reported.
        if (!Gesehen.insert(Neben.Handle).second)
            CompilerFehler(sWo, "Schleife in der Next-Kette: der Datensatz mit dem Handle " + AnsiString(Neben.Handle) +
                                    " kommt zweimal vor");
        Kette.push_back(Neben);
    }
    AnsiString sSpr1 = "NN", sSpr2 = "nn";
    // Index 3 needs four records; a shorter chain keeps the default pair. A fourth record replaces
    // both defaults, even with empty strings.
    if (Kette.size() >= 4)
    {
        sSpr1 = Kette[3].String3;
        sSpr2 = Kette[3].String4;
    }
    EinlesenEnumText(sSpr1);
    EinlesenEnumText(sSpr2);
    // EinlesenEnumText leaves the address alone, so it is advanced here by each length plus its
    // zero byte. The default pair takes 3 + 3 bytes, and the next text starts at 0x16106.
    EnumTextAdresse += (sSpr1.Length() + 1) + (sSpr2.Length() + 1);
}

TRBGeTexte::~TRBGeTexte() = default;

void TRBGeTexte::Einlesen()
{
    CompilerLogEintrag("TRBGeTexte::Einlesen()");
}

void TRBGeTexte::EinlesenText(std::vector<AnsiString>& Spr1, std::vector<AnsiString>& Spr2,
                              const AnsiString& sTextSpr1, const AnsiString& sTextSpr2, int nIndex, const char* sWo,
                              const std::source_location& Ort)
{
    CompilerLogEintrag("TRBGeTexte::EinlesenText()");
    // A negative index has no entry either; it is refused like one past the end.
    if (nIndex < 0 || nIndex >= static_cast<int>(Spr1.size()))
        CompilerFehler(sWo, "Index überschreitet das Listenende"_ansi, Ort);
    Spr1[static_cast<std::size_t>(nIndex)] = sTextSpr1;
    Spr2[static_cast<std::size_t>(nIndex)] = sTextSpr2;
}

void TRBGeTexte::EinlesenZeilenText(const AnsiString& sTextSpr1, const AnsiString& sTextSpr2, int nIndex)
{
    CompilerLogEintrag("TRBGeTexte::EinlesenZeilenText()");
    EinlesenText(ZeilenTexteSpr1, ZeilenTexteSpr2, sTextSpr1, sTextSpr2, nIndex, "TRBGeTexte::EinlesenZeilenText()",
                 std::source_location::current());
}

void TRBGeTexte::EinlesenAlarmText(const AnsiString& sTextSpr1, const AnsiString& sTextSpr2, int nIndex)
{
    CompilerLogEintrag("TRBGeTexte::EinlesenAlarmText()");
    EinlesenText(AlarmTexteSpr1, AlarmTexteSpr2, sTextSpr1, sTextSpr2, nIndex, "TRBGeTexte::EinlesenAlarmText()",
                 std::source_location::current());
}

void TRBGeTexte::EinlesenRufText(const AnsiString& sTextSpr1, const AnsiString& sTextSpr2, int nIndex)
{
    CompilerLogEintrag("TRBGeTexte::EinlesenRufText()");
    EinlesenText(RufTexteSpr1, RufTexteSpr2, sTextSpr1, sTextSpr2, nIndex, "TRBGeTexte::EinlesenRufText()",
                 std::source_location::current());
}

void TRBGeTexte::EinlesenEnumText(const AnsiString& sText)
{
    CompilerLogEintrag("TRBGeTexte::EinlesenEnumText()");
    // The order of appending is the order in the block. An address a caller took from
    // EnumTextAdresse is right only if it was read before its own text's advance and every earlier
    // text was counted.
    EnumTexte.push_back(sText);
}

void TRBGeTexte::Erstellen()
{
    CompilerLogEintrag("TRBGeTexte::Erstellen()");
    // Each call appends, so this order fixes the layout of a language block: lines from 0, alarms
    // from 240 * 22 = 5280, call messages from 5280 + 12 * 22 = 5544, end at 5984.
    ErstellenTexte(BlockSpr1, nFeldLaenge, ZeilenTexteSpr1);
    ErstellenTexte(BlockSpr2, nFeldLaenge, ZeilenTexteSpr2);
    ErstellenTexte(BlockSpr1, nFeldLaenge, AlarmTexteSpr1);
    ErstellenTexte(BlockSpr2, nFeldLaenge, AlarmTexteSpr2);
    ErstellenTexte(BlockSpr1, nFeldLaenge, RufTexteSpr1);
    ErstellenTexte(BlockSpr2, nFeldLaenge, RufTexteSpr2);
    ErstellenTexte(BlockEnum, -1, EnumTexte);
}

void TRBGeTexte::ErstellenTexte(TAsmBlock* pBlock, int nFeldLaengeArg, std::vector<AnsiString> Texte)
{
    CompilerLogEintrag("TRBGeTexte::ErstellenTexte()");
    for (const AnsiString& sText : Texte)
    {
        const int nLaenge = sText.Length();
        const int nPuffer = nFeldLaengeArg >= 0 ? nFeldLaengeArg : nLaenge + 1;
        std::vector<std::uint8_t> aPuffer(static_cast<std::size_t>(nPuffer), 0);
        // A fixed field has no guaranteed closing zero: of 25 characters the first 22 are kept and
        // fill it, while 20 characters leave two zeros. In the variable form the buffer is one
        // longer than the text, so the zero remains.
        const int nKopie = nLaenge < nPuffer ? nLaenge : nPuffer;
        // AnsiString counts its characters from 1, the buffer from 0.
        for (int i = 0; i < nKopie; ++i)
            aPuffer[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sText[i + 1]);
        // The buffer is empty only for a field length of 0; an empty enumeration text still writes
        // its single zero.
        if (!aPuffer.empty())
            pBlock->AddData(aPuffer.data(), static_cast<std::uint32_t>(aPuffer.size()));
    }
}

} // namespace KavCompiler
