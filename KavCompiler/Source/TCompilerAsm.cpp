// TCompiler: the six assemblers, their classes and blocks (the block map).
#include "TCompiler.h"

#include "CompilerFehler.h"
#include "TAssembler.h"
#include "TCompilerLog.h"
#include "TKonfigTabelle.h"
#include "TModulTabelle.h"
#include "TModulTreiberTabelle.h"

namespace KavCompiler {

namespace {

// Lays out the target memory by turning addresses and sizes into assembler classes and blocks.
// Everything except the bus coupler's address table goes through BlockErstellen, which makes one
// class with one block and files both in m_Bloecke, where Block() and Klasse() find them by name.
// Addresses come from three sources: constants here, ranges of the configuration and driver
// tables, and the start address of each module row. AsmUserErstellen therefore needs
// KonfigTabelle, ModulTreiberTabelle and ModulTabelle filled beforehand, and the user assemblers
// must already exist.
constexpr auto eArt = TAsmKlasse::akDaten; // kind 1 for every class

// A block at an offset of its module's area (bus processor) or at a fixed address.
struct RecBlockAnlage
{
    const char* sName;
    int nKlasse;
    std::uint32_t dwAdresse; // offset from the module's start, or the fixed address
    // In bytes, at least 1, because the inclusive end address is computed as start + size - 1.
    std::uint32_t dwGroesse;
    int nAsm;                // 0 "AsmUserUPC" (module offset), 1 "AsmUserRBG", 2 "AsmUserRBGEEPROM"
};

// Within each assembler the parameter blocks follow one another without a gap, so changing a size
// means moving all later addresses of that run. For example 0x40 + 1280 = 0x540, where the next
// block starts, and 0x10053 + 20 = 0x10067. The eight module-relative blocks together take 0x640
// bytes. The text and register blocks at the end start at rounded addresses and leave small gaps:
// 0x12800 + 6400 = 0x14100, while the next one starts at 0x14200.
constexpr RecBlockAnlage aPanelBloecke[] = {
    {"UserParameterRBGAllgemein", 27, 0x0, 64, 0},
    {"UserParameterRBGZeilen", 28, 0x40, 1280, 0},
    {"UserParameterRBGLichtszenen", 29, 0x540, 50, 0},
    {"UserParameterRBGAlarm", 30, 0x572, 38, 0},
    {"UserParameterRBGRufsystem", 31, 0x598, 18, 0},
    {"UserParameterRBGTemperatur", 32, 0x5AA, 26, 0},
    {"UserParameterRBGTastenAllg", 33, 0x5C4, 12, 0},
    {"UserParameterRBGTastenFkt", 34, 0x5D0, 112, 0},
    {"UserParameterRBGeDrehgeber", 37, 0x1004B, 8, 1},
    {"UserParameterRBGePiezoSummer", 38, 0x10053, 20, 1},
    {"UserParameterRBGeADWandler", 39, 0x10067, 111, 1},
    {"UserParameterRBGeDisplay", 40, 0x100D6, 2073, 1},
    {"UserParameterRBGeImage", 41, 0x108EF, 815, 1},
    {"UserParameterRBGeAnzeige", 42, 0x10C1E, 11, 1},
    {"UserParameterRBGeZeilen", 43, 0x10C29, 1920, 1},
    {"UserParameterRBGeDatenpunkt", 44, 0x113A9, 4680, 1},
    {"UserParameterRBGeSzenen", 45, 0x125F1, 1, 1},
    {"UserParameterRBGeSzenenEEPROM", 46, 0x0100, 408, 2},
    {"UserParameterRBGeAlarm", 47, 0x125F2, 264, 1},
    {"UserParameterRBGeRufsystem", 48, 0x126FA, 36, 1},
    {"UserParameterRBGePasswort", 49, 0x1271E, 1, 1},
    {"UserParameterRBGePasswortEEPROM", 50, 0x0298, 2, 2},
    {"UserParameterRBGeHeizungsUhrEEPROM", 51, 0x029A, 91, 2},
    {"UserRBGeTexteSpr1", 52, 0x12800, 6400, 1},
    {"UserRBGeTexteSpr2", 53, 0x14200, 6400, 1},
    {"UserRBGeRegisterTabelle", 54, 0x15C00, 1224, 1},
    {"UserRBGeTexteEnum", 55, 0x16100, 32000, 1},
};

// Per module type: the firmware class and the finding when more than 50 modules have the type.
struct RecModulArt
{
    std::uint16_t wTyp;
    const char* sFirmware;
    int nFirmwareKlasse;
    const char* sZuViele;
};

// The order here is also the order in which AsmUserErstellen makes the firmware classes and then
// the module blocks.
constexpr RecModulArt aModulArten[] = {
    {wModulTypRegler, "UserRTRFirmware", 11, "Zu viele Raumtemperaturreglermodule"},
    {wModulTypRaumbediengeraet, "UserRBGFirmware", 12, "Zu viele Raumbediengerätmodule"},
    {wModulTypVerknuepfung, "UserVKFirmware", 13, "Zu viele Verknüpfungscontrollermodule"},
    {wModulTypExternTastsensor, "UserTSFirmware", 14, "Zu viele Tastsensormodule"},
};

constexpr std::size_t nMaxModuleJeArt = 50;

// Every type without a case of its own gets the external push-button count, so a new row in
// aModulArten needs a case here too.
std::int32_t AnzahlTreiber(const TModulTreiberTabelle& t, std::uint16_t wTyp)
{
    switch (wTyp)
    {
    case wModulTypRegler: return t.nAnzahlRegler;
    case wModulTypRaumbediengeraet: return t.nAnzahlRaumbediengeraet;
    case wModulTypVerknuepfung: return t.nAnzahlVerknuepfungsKontroller;
    default: return t.nAnzahlExternTastsensor;
    }
}

} // namespace

// Looks up with find, not with the index operator, so asking for an unknown name leaves no empty
// entry in the map. The pointer belongs to the assembler and is valid only as long as that
// assembler lives.
TAsmBlock* TCompiler::Block(const AnsiString& sName) const
{
    CompilerLogEintrag("TCompiler::Block()");
    const auto it = m_Bloecke.find(sName);
    return it == m_Bloecke.end() ? nullptr : it->second.Block;
}

TAsmKlasse* TCompiler::Klasse(const AnsiString& sName) const
{
    CompilerLogEintrag("TCompiler::Klasse()");
    const auto it = m_Bloecke.find(sName);
    return it == m_Bloecke.end() ? nullptr : it->second.Klasse;
}

void TCompiler::AsmKlasseErstellen(const AnsiString& sName, TAssembler* pAsm, int nKlasse, TAsmKlasse*& rKlasse,
                                   std::uint32_t dwStart, std::uint32_t dwGroesse)
{
    CompilerLogEintrag("TCompiler::AsmKlasseErstellen()");
    // The end address is inclusive: start 0x6000 with 52 bytes gives 0x6000 to 0x6033.
    rKlasse = pAsm->NewKlasse(sName, nKlasse, dwStart, dwStart + dwGroesse - 1, eArt);
    // With one byte, start and end are the same address, so the size is set explicitly.
    if (dwGroesse == 1)
        rKlasse->SetGroesse(1);
}

void TCompiler::BlockErstellen(const AnsiString& sName, TAssembler* pAsm, int nKlasse, std::uint32_t dwStart,
                               std::uint32_t dwGroesse)
{
    CompilerLogEintrag("TCompiler::BlockErstellen()");
    TBlockRef Ref;
    AsmKlasseErstellen(sName, pAsm, nKlasse, Ref.Klasse, dwStart, dwGroesse);
    Ref.Block = pAsm->NewBlock(sName, Ref.Klasse, false);
    // A repeated name replaces the map entry, but the earlier class and block stay in their
    // assembler. This happens when several modules have the same type.
    m_Bloecke[sName] = Ref;
}

void TCompiler::AsmBcuErstellen()
{
    Log("TCompiler::AsmBcuErstellen()");
    AsmBcu.reset();
    AsmBcu = std::make_unique<TAssembler>("AsmBcu");
    TBlockRef Ref;
    // Made directly and not through BlockErstellen, which always passes false for the byte order.
    // The range is given by its end address and covers 229 bytes.
    Ref.Klasse = AsmBcu->NewKlasse("BcuGrpAddrTabelle", 1, 0x0116, 0x01FA, eArt);
    // The bus coupler's address table stands high byte first.
    Ref.Block = AsmBcu->NewBlock("BcuGrpAddrTabelle", Ref.Klasse, true);
    m_Bloecke["BcuGrpAddrTabelle"] = Ref;
}

void TCompiler::AsmUserKonfigErstellen()
{
    Log("TCompiler::AsmUserKonfigErstellen()");
    BlockErstellen("UserKonfigTabelle", AsmUserKonfigTabelle.get(), 15, 0x6000, 52);
}

void TCompiler::AsmUserModulTreiberErstellen()
{
    Log("TCompiler::AsmUserModulTreiberErstellen()");
    const auto& b = KonfigTabelle->Bereich(TKonfigTabelle::bModulTreiberTabelle);
    // dwEnde is the last address of the range, hence the + 1: 0x6100 to 0x61FF would give 256
    // bytes.
    BlockErstellen("UserModulTreiberTabelle", AsmUserUPC.get(), 21, b.dwStart, b.dwEnde - b.dwStart + 1);
}

void TCompiler::AsmUserModulErstellen()
{
    Log("TCompiler::AsmUserModulErstellen()");
    const auto& b = KonfigTabelle->Bereich(TKonfigTabelle::bModulTabelle);
    BlockErstellen("UserModulTabelle", AsmUserUPC.get(), 20, b.dwStart, b.dwEnde - b.dwStart + 1);
}

void TCompiler::ModulBloeckeErstellen(std::uint16_t wModulTyp, std::uint32_t dwModulStart, TBlockRef* pTsAllgemein,
                                      TBlockRef* pTsFunktionen)
{
    CompilerLogEintrag("TCompiler::ModulBloeckeErstellen()");
    switch (wModulTyp)
    {
    case wModulTypRegler:
        BlockErstellen("UserParameterRTR", AsmUserUPC.get(), 25, dwModulStart, 222);
        break;
    case wModulTypVerknuepfung:
        BlockErstellen("UserParameterVK", AsmUserUPC.get(), 26, dwModulStart, 108);
        break;
    case wModulTypRaumbediengeraet:
        for (const RecBlockAnlage& b : aPanelBloecke)
        {
            TAssembler* pAsm = b.nAsm == 0 ? AsmUserUPC.get() : b.nAsm == 1 ? AsmUserRBG.get() : AsmUserRBGEEPROM.get();
            // Only blocks of the bus processor move with the module. With a module start of
            // 0x7000, UserParameterRBGZeilen lands at 0x7040, while UserParameterRBGeDrehgeber
            // stays at 0x1004B.
            BlockErstellen(b.sName, pAsm, b.nKlasse, b.nAsm == 0 ? dwModulStart + b.dwAdresse : b.dwAdresse,
                           b.dwGroesse);
        }
        break;
    // Only this branch fills the two output references; for the other types they stay null.
    default:
        BlockErstellen("UserParameterTSAllgemein", AsmUserUPC.get(), 35, dwModulStart, 18);
        *pTsAllgemein = m_Bloecke["UserParameterTSAllgemein"];
        // 0x12 is the 18 bytes of the general block just before, so both sizes must change
        // together.
        BlockErstellen("UserParameterTSFunktionen", AsmUserUPC.get(), 36, dwModulStart + 0x12, 112);
        *pTsFunktionen = m_Bloecke["UserParameterTSFunktionen"];
        break;
    }
}

void TCompiler::AsmUserErstellen()
{
    Log("TCompiler::AsmUserErstellen()");
    const TKonfigTabelle& k = *KonfigTabelle;
    // The BIOS firmware fills the space up to the object table, which must start above 0x018C or
    // the unsigned difference wraps. A table at 0x4000 would give 0x3E74 bytes.
    BlockErstellen("UserBiosFirmware", AsmUserUPC.get(), 10, 0x018C, k.Bereich(TKonfigTabelle::bObjektTabelle).dwStart - 0x018C);

    for (const RecModulArt& a : aModulArten)
        if (AnzahlTreiber(*ModulTreiberTabelle, a.wTyp) >= 1)
        {
            // Asked for only when at least one driver of the type is counted, so that entry 0
            // exists.
            const tagAdrRange Bereich = ModulTreiberTabelle->GetdwAdrRange(a.wTyp, 0);
            BlockErstellen(a.sFirmware, AsmUserUPC.get(), a.nFirmwareKlasse, Bereich.dwStart,
                           Bereich.dwEnd - Bereich.dwStart + 1);
        }

    const std::pair<const char*, TKonfigTabelle::TEnumBereich> aTabellen[] = {
        {"UserObjectTabelle", TKonfigTabelle::bObjektTabelle},
        {"UserRegisterTabelle", TKonfigTabelle::bRegisterTabelle},
        {"UserTimerTabelle", TKonfigTabelle::bTimerTabelle},
        {"UserVariablenTabelle", TKonfigTabelle::bVariablenTabelle},
        {"UserVerbindungsTabelle", TKonfigTabelle::bVerbindungsTabelle},
    };
    // Runs parallel to aTabellen by index. Numbers 20 and 21 are absent because the module table
    // and the driver table get their blocks in their own methods.
    const int anKlasse[] = {16, 17, 18, 19, 22};
    for (std::size_t i = 0; i < std::size(aTabellen); ++i)
    {
        const TKonfigTabelle::TBereich& b = k.Bereich(aTabellen[i].second);
        BlockErstellen(aTabellen[i].first, AsmUserUPC.get(), anKlasse[i], b.dwStart, b.Groesse());
    }

    BlockErstellen("UserProjektId", AsmUserUPCEEPROM.get(), 23, 2, 4);
    // Starts right behind the project id, which takes addresses 2 to 5.
    BlockErstellen("UserUniqueId", AsmUserUPCEEPROM.get(), 24, 6, 80);

    for (const RecModulArt& a : aModulArten)
    {
        // Rows are collected first, so the limit is checked before any block of this type is made.
        // The pointers refer into ModulListe, which must not grow or shrink until the second loop
        // is done.
        std::vector<TDbKavModul*> Zeilen;
        for (TDbKavModul& Zeile : ModulTabelle->ModulListe)
            if (Zeile.wModulTyp == a.wTyp)
            {
                // Checked before adding: 50 modules pass, the 51st ends the run.
                if (Zeilen.size() == nMaxModuleJeArt)
                    CompilerFehler("TCompiler::AsmUserErstellen()", Ansi(a.sZuViele));
                Zeilen.push_back(&Zeile);
            }
        for (TDbKavModul* pZeile : Zeilen)
        {
            TBlockRef Allgemein, Funktionen;
            ModulBloeckeErstellen(a.wTyp, pZeile->nStartAdresse, &Allgemein, &Funktionen);
            if (a.wTyp == wModulTypExternTastsensor)
            {
                // Each row keeps its own pointers because the map remembers only the last module's
                // blocks under these names.
                pZeile->KlassenDescriptor.KlasseAllgemein = Allgemein.Klasse;
                pZeile->KlassenDescriptor.KlasseFunktionen = Funktionen.Klasse;
                pZeile->KlassenDescriptor.BlockAllgemein = Allgemein.Block;
                pZeile->KlassenDescriptor.BlockFunktionen = Funktionen.Block;
            }
        }
    }
}

} // namespace KavCompiler
