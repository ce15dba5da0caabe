// TObjektTabelle: building the communication-object table.
#include "TObjektTabelle.h"

#include "CompilerFehler.h"
#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"

#include <algorithm>

namespace KavCompiler {

namespace {

// The memory address of a value and the memory flag by TEnumMemoryDirection: 0 and 4 as they are,
// 3 at +0x50 (the second memory); false for any other direction.
bool Speicherrichtung(std::uint8_t eRichtung, std::uint16_t wWertAdresse, std::uint16_t& rAdresse, bool& rSpeicherFlag)
{
    // On false, both output arguments stay untouched, so a caller may use them only after true.
    switch (eRichtung)
    {
    case 0: rAdresse = wWertAdresse; rSpeicherFlag = false; return true;
    case 3: rAdresse = static_cast<std::uint16_t>(wWertAdresse + 0x50); rSpeicherFlag = true; return true;
    case 4: rAdresse = wWertAdresse; rSpeicherFlag = true; return true;
    default: return false;
    }
}

} // namespace

TObjektTabelle::TObjektTabelle(TCompiler* pCompiler, TAsmBlock* pBlock) : Compiler(pCompiler), Block(pBlock)
{
}

void TObjektTabelle::Einlesen()
{
    CompilerLogEintrag("TObjektTabelle::Einlesen()");
    TDbObjektTabelle::Einlesen(Compiler);
}

// Sorts pointers into Objekte, so the list itself keeps its row order. After the count word it
// walks the sorted pointers, fills number gaps and leaves each entry to ErstellenObjektDeskriptor.
// The objects are read as they stand now, so later changes to module index or wAdresse don't reach
// the block.
void TObjektTabelle::Erstellen()
{
    CompilerLogEintrag("TObjektTabelle::Erstellen()");
    // The rows in ascending number order (stable, so equal numbers would keep the row order).
    std::vector<const TDbKavObjekt*> Sortiert;
    for (const TDbKavObjekt& Objekt : Objekte)
        Sortiert.push_back(&Objekt);
    std::stable_sort(Sortiert.begin(), Sortiert.end(), [](const TDbKavObjekt* a, const TDbKavObjekt* b) {
        return a->wObjektNummer < b->wObjektNummer;
    });
    // One entry per number: a number twice would write two entries and shift every later one.
    const auto itDoppelt =
        std::adjacent_find(Sortiert.begin(), Sortiert.end(), [](const TDbKavObjekt* a, const TDbKavObjekt* b) {
            return a->wObjektNummer == b->wObjektNummer;
        });
    // Comparing neighbours is enough because the pointers are sorted; the message names the lowest
    // repeated number.
    if (itDoppelt != Sortiert.end())
        CompilerFehler("TObjektTabelle::Erstellen()",
                       "Die Objektnummer " + AnsiString(static_cast<unsigned>((*itDoppelt)->wObjektNummer)) +
                           " ist mehrfach vergeben");

    // back() must not be called on an empty vector, so 0 stands in for the highest number and the
    // word written is then 1.
    const std::uint16_t wHoechste = Sortiert.empty() ? 0 : Sortiert.back()->wObjektNummer;
    Block->AddData(static_cast<std::uint16_t>(wHoechste + 1));
    // Counts the entries written so far, gaps included, and so equals the next object number due.
    std::uint32_t nGeschrieben = 0;
    for (const TDbKavObjekt* pObjekt : Sortiert)
    {
        if (pObjekt->wObjektNummer > nGeschrieben)
        {
            // With objects 0 and 3, nGeschrieben is 1 when 3 comes up: (3 - 1) * 8 = 16 filler
            // bytes stand for numbers 1 and 2. This keeps an entry's position equal to its object
            // number.
            const std::vector<std::uint8_t> Luecke((pObjekt->wObjektNummer - nGeschrieben) * 8, 0xFF);
            Block->AddData(Luecke.data(), static_cast<std::uint32_t>(Luecke.size()));
            nGeschrieben = pObjekt->wObjektNummer;
        }
        ErstellenObjektDeskriptor(*pObjekt);
        ++nGeschrieben;
    }
}

// The order of the AddData calls is the entry layout: two words and four bytes, 8 in all. The gap
// filler in Erstellen counts on the same size, so both must change together.
void TObjektTabelle::ErstellenObjektDeskriptor(const TDbKavObjekt& Objekt)
{
    CompilerLogEintrag("TObjektTabelle::ErstellenObjektDeskriptor()");
    std::uint16_t wAdresseWert = 0;
    bool bSpeicherFlag = false;
    if (!Speicherrichtung(Objekt.eMemoryDirection, Objekt.wWertAdresse, wAdresseWert, bSpeicherFlag))
        EnumNichtUnterstuetzt("TObjektTabelle::ErstellenObjektDeskriptor()", "TEnumMemoryDirection",
                              static_cast<int>(Objekt.eMemoryDirection));
    Block->AddData(wAdresseWert);
    Block->AddData(Objekt.wModulIndex);
    // The twelve low bits of wAdresse are split over two bytes. For wAdresse 0x235 and bit
    // position 3, this byte is 0x23 and the next one 0x35. Bits 12 and up of wAdresse are not
    // stored.
    Block->AddData(static_cast<std::uint8_t>((Objekt.bBitPosition & 0x0F) | ((Objekt.wAdresse >> 4) & 0xF0)));
    Block->AddData(static_cast<std::uint8_t>(Objekt.wAdresse));

    // Starts with both priority bits set. Each flag is cut to its lowest bit before the shift, so
    // that a larger value can't spill into its neighbours. With only communication and transmit
    // set, the byte is 0x03 + 0x04 + 0x40 = 0x47.
    std::uint8_t bFlags = 0x03;
    bFlags |= static_cast<std::uint8_t>((Objekt.bKommunikationsFlag & 1) << 2);
    bFlags |= static_cast<std::uint8_t>((Objekt.bLeseFlag & 1) << 3);
    bFlags |= static_cast<std::uint8_t>((Objekt.bSchreibFlag & 1) << 4);
    bFlags |= static_cast<std::uint8_t>((bSpeicherFlag ? 1 : 0) << 5);
    bFlags |= static_cast<std::uint8_t>((Objekt.bUebertragenFlag & 1) << 6);
    bFlags |= static_cast<std::uint8_t>((Objekt.bStatusRequestFlag & 1) << 7);
    Block->AddData(bFlags);

    // TEnumObjectType -> type code: 0 invisible, 1..16 -> 0..15.
    if (Objekt.eObjectType < 0 || Objekt.eObjectType > 16)
        CompilerFehler("TObjektTabelle::ErstellenObjektDeskriptor()",
                       "Dieses enum 'TEnumObjectType' wird nicht unterstuetzt!");
    Block->AddData(static_cast<std::uint8_t>(Objekt.eObjectType == 0 ? 0xFF : Objekt.eObjectType - 1));
}

} // namespace KavCompiler
