/*
 * Packs address parts into 16-bit words and prints such words as text, without any state. The
 * packing functions mask each part to its field before shifting, so an oversized part wraps inside
 * its field instead of spilling into a neighbour.
 */
#include "TGruppenAdresse.h"

#include "NobexLogFkt.h"

namespace NobexUlvoEts {

// 1/2/5 becomes 0x0800 | 0x0200 | 0x05 = 0x0A05; a main group of 17 is masked to 1.
std::uint16_t TGruppenAdresse::Wort(int nHaupt, int nMittel, int nUnter)
{
    LOGFKT("TGruppenAdresse::Wort");
    return static_cast<std::uint16_t>(((nHaupt & 0x0F) << 11) | ((nMittel & 0x07) << 8) | (nUnter & 0xFF));
}

std::uint16_t TGruppenAdresse::Wort2(int nHaupt, int nUnter)
{
    LOGFKT("TGruppenAdresse::Wort2");
    return static_cast<std::uint16_t>(((nHaupt & 0x0F) << 11) | (nUnter & 0x7FF));
}

// The word does not record its number of levels, so the caller has to choose.
AnsiString TGruppenAdresse::Text(std::uint16_t w, bool bDreiStufig)
{
    LOGFKT("TGruppenAdresse::Text");
    AnsiString s;
    if (bDreiStufig)
        s.printf("%d/%d/%d", Hauptgruppe(w), Mittelgruppe(w), Untergruppe(w, true));
    else
        s.printf("%d/%d", Hauptgruppe(w), Untergruppe(w, false));
    return s;
}

AnsiString TGruppenAdresse::InternText(int nNummer)
{
    LOGFKT("TGruppenAdresse::InternText");
    AnsiString s;
    s.printf("int/%d", nNummer);
    return s;
}

std::uint16_t TGruppenAdresse::PhysAdrWort(int nBereich, int nLinie, int nTeilnehmer)
{
    LOGFKT("TGruppenAdresse::PhysAdrWort");
    return static_cast<std::uint16_t>(((nBereich & 0x0F) << 12) | ((nLinie & 0x0F) << 8) | (nTeilnehmer & 0xFF));
}

AnsiString TGruppenAdresse::PhysAdrText(std::uint16_t w)
{
    LOGFKT("TGruppenAdresse::PhysAdrText");
    AnsiString s;
    s.printf("%d.%d.%d", (w >> 12) & 0x0F, (w >> 8) & 0x0F, w & 0xFF);
    return s;
}

} // namespace NobexUlvoEts
