/*
 * Writes the scene delay to the display block and the stored scenes to the EEPROM block, and
 * completes the texts and data points of the scene outputs. Einlesen fills the inherited tables
 * and sets bGelesen, which ends up as bit 0 of each scene's slot. Erstellen walks the scenes, pads
 * gaps in their numbers and leaves each slot to ErstellenSzene. Its output loop then works on
 * state shared with the line table: the enumeration text store with its running address, and data
 * points that must already be registered.
 */
#include "TParameterRBGeSzenen.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDbRBGeDatenpunkt.h"
#include "TFunktionen.h"
#include "TParameterRBGeDatenpunkt.h"
#include "RBGeEnumFehler.h"
#include "TRBGeTexte.h"

#include <algorithm>
#include <cstring>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

namespace {

constexpr const char* sWoSzene = "TParameterRBGeSzenen::ErstellenSzene()";
constexpr const char* sWo = "TParameterRBGeSzenen::Erstellen()";

std::uint32_t Bits(float f)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    return u;
}

} // namespace

TParameterRBGeSzenen::TParameterRBGeSzenen(TCompiler* pCompiler, TAsmBlock* pBlockArg, TAsmBlock* pBlockEEPROMArg,
                                           TAsmBlock*, int nHandleArg)
    : TDbParameterLichtszenen(nHandleArg), TDbParameterRBGLichtszFkt(nHandleArg), Compiler(pCompiler),
      Block(pBlockArg), BlockEEPROM(pBlockEEPROMArg), nHandleModul(nHandleArg)
{
}

TParameterRBGeSzenen::~TParameterRBGeSzenen() = default;

// For p = 20 the exact product lies just below 51, so the shift yields 50. For p = 255 it yields
// 650, so the result is not limited to a byte.
std::uint32_t TParameterRBGeSzenen::Prozentwert(std::uint8_t p)
{
    CompilerLogEintrag("TParameterRBGeSzenen::Prozentwert()");
    // 5742089524897382 / 2^51 is the double nearest 2.55; the product is taken exactly (double
    // arithmetic would give 51 for 20 %).
    return static_cast<std::uint32_t>((static_cast<unsigned __int128>(p) * 5742089524897382ULL) >> 51);
}

void TParameterRBGeSzenen::Einlesen()
{
    CompilerLogEintrag("TParameterRBGeSzenen::Einlesen()");
    TDbParameterRBGLichtszFkt::Einlesen(Compiler);
    TDbParameterLichtszenen::Einlesen(Compiler);
    bGelesen = true;
}

bool TParameterRBGeSzenen::SzeneVorhanden(int nNummer) const
{
    CompilerLogEintrag("TParameterRBGeSzenen::SzeneVorhanden()");
    return std::any_of(Lichtszenen.begin(), Lichtszenen.end(),
                       [&](const TDbParameterRBGLichtszene& s) { return s.nSzenenNummer == nNummer; });
}

void TParameterRBGeSzenen::Erstellen()
{
    CompilerLogEintrag("TParameterRBGeSzenen::Erstellen()");
    // Has to precede the loop: the gap arithmetic below counts on distinct scene numbers from 1 to
    // 8.
    SzenenNummernPruefen(sWo);
    Block->AddData(static_cast<std::uint8_t>(nVerzoegerungszeit & 0xFF));
    int nNaechste = 0;
    for (const TDbParameterRBGLichtszene& s : Lichtszenen)
    {
        // nNaechste is the number of slots written so far. With scenes 1 and 4 it is 1 when scene
        // 4 comes up, so the gap is 4 - 1 - 1 = 2 slots, filled with 102 bytes of 0xFF.
        const int nLuecke = s.nSzenenNummer - 1 - nNaechste;
        if (nLuecke > 0)
        {
            const std::vector<std::uint8_t> aLeer(static_cast<std::size_t>(nLuecke * nSlotGroesse), 0xFF);
            BlockEEPROM->AddData(aLeer.data(), static_cast<std::uint32_t>(aLeer.size()));
            nNaechste += nLuecke;
        }
        ErstellenSzene(s);
        ++nNaechste;
    }
    TRBGeTexte& Store = *Compiler->RBGeTexte;
    for (int n = 0; n < nAusgaenge; ++n)
    {
        const TAusgang& a = Ausgang[static_cast<std::size_t>(n)];
        const std::array<AnsiString, 4> sZustand = {a.sAbbildung0Sprache1, a.sAbbildung0Sprache2,
                                                    a.sAbbildung1Sprache1, a.sAbbildung1Sprache2};
        std::uint8_t eTyp = 0;
        std::uint8_t nMax = 0;
        std::int32_t nAdresse = 0;
        std::uint32_t fFaktor = Bits(1.0f);
        if (a.eDatentypAusgang == 1 || a.eDatentypAusgang == 3)
        {
            nMax = 1;
            int nSumme = 0;
            for (const AnsiString& t : sZustand)
                nSumme += t.Length() + 1;
            // Checked for the four texts together before the first is stored. Each takes its
            // length plus one byte, so texts of 3, 3, 2 and 2 characters need 14.
            if (Store.EnumTextAdresse + nSumme > 0x16100 + 32000)
                CompilerFehler(sWo, "Zu viele Aufzählungstexte für Raumbediengerät"_ansi);
            nAdresse = Store.EnumTextAdresse;
            for (const AnsiString& t : sZustand)
                Store.EinlesenEnumText(t);
            Store.EnumTextAdresse += nSumme;
        }
        else if (a.eDatentypAusgang == 2)
        {
            eTyp = 1;
            // The bit pattern is the single-precision number nearest 100/255, which takes a raw
            // value back to percent, the reverse of Prozentwert in ErstellenSzene.
            if (a.eWerteTyp == 1)
                fFaktor = 0x3EC8C8C9;
            else if (a.eWerteTyp != 2)
                EnumNichtUnterstuetzt(sWo, "TEnumWerteTyp", static_cast<std::int8_t>(a.eWerteTyp));
        }
        else
            EnumNichtUnterstuetzt(sWo, "TEnumDatentypAusgang", static_cast<std::int8_t>(a.eDatentypAusgang));
        // Only points already in the list are changed. The line table registers 149 to 160 for its
        // rows 171 to 182, so its Erstellen must have run, or this loop would find nothing to set.
        // Output 2 pairs point 151 with row 173.
        for (TDbRBGeDatenpunkt& d : Compiler->ParameterRBGeDatenpunkt->Datenpunkte)
            if (d.nIndex == 149 + n)
                d.SetDatenpunkt(149 + n, eTyp, nMax, nAdresse, 0, 255, 0, fFaktor, Bits(1.0f), Bits(1.0f), 1, 0);
        Store.EinlesenZeilenText(a.sTextSprache1, a.sTextSprache2, 171 + n);
    }
}

void TParameterRBGeSzenen::ErstellenSzene(const TDbParameterRBGLichtszene& Szene)
{
    CompilerLogEintrag("TParameterRBGeSzenen::ErstellenSzene()");
    // Scene 1 takes line text 161, the row the line table keeps for that scene.
    Compiler->RBGeTexte->EinlesenZeilenText(Szene.sTextSprache1, Szene.sTextSprache2, 160 + Szene.nSzenenNummer);
    std::uint8_t b0 = 0;
    TFunktionen::SetBitfeld(b0, 1, 0, bGelesen ? 1 : 0);
    BlockEEPROM->AddData(b0);
    // One 32-bit word per output whatever its type, so a slot is 1 + 12 * 4 + 2 = 51 bytes,
    // matching nSlotGroesse.
    for (std::size_t n = 0; n < nAusgaenge; ++n)
    {
        const TAusgang& a = Ausgang[n];
        const tagSzenenAusgangWert& s = Szene.Ausgaenge[n];
        std::uint32_t dwWert = 0;
        switch (a.eDatentypAusgang)
        {
        case 1:
            if (s.eEinAus > 1)
                EnumNichtUnterstuetzt(sWoSzene, "TEnumBool", static_cast<std::int8_t>(s.eEinAus));
            dwWert = s.eEinAus;
            break;
        case 2:
            if (a.eWerteTyp == 1)
                dwWert = Prozentwert(s.nProzentwert);
            else if (a.eWerteTyp == 2)
                dwWert = s.nWert;
            else
                EnumNichtUnterstuetzt(sWoSzene, "TEnumWerteTyp", static_cast<std::int8_t>(a.eWerteTyp));
            break;
        case 3:
            if (s.eJalousiePosition > 1)
                EnumNichtUnterstuetzt(sWoSzene, "TEnumJalousiePosition",
                                      static_cast<std::int8_t>(s.eJalousiePosition));
            dwWert = s.eJalousiePosition;
            break;
        default:
            EnumNichtUnterstuetzt(sWoSzene, "TEnumDatentypAusgang", static_cast<std::int8_t>(a.eDatentypAusgang));
        }
        BlockEEPROM->AddData(dwWert);
    }
    // Bit n stands for output n: sending outputs 0 and 2 gives 0x0005.
    std::uint16_t wMaske = 0;
    for (int n = 0; n < nAusgaenge; ++n)
    {
        const std::uint8_t b = Szene.Ausgaenge[static_cast<std::size_t>(n)].eAusgangSenden;
        if (b > 1)
            EnumNichtUnterstuetzt(sWoSzene, "TEnumBool", static_cast<std::int8_t>(b));
        TFunktionen::SetBitfeld(wMaske, 1, n, b);
    }
    BlockEEPROM->AddData(wMaske);
}

} // namespace KavCompiler
