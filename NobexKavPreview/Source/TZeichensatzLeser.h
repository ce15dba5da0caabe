// TZeichensatzLeser: reads a character-set text (the panel display font in S-record form) into a
// character map: the header check and the glyph reading of the character-table window, without the
// window.
//
// Character-set text: "SX Version: 1. 0 Typ:ULVO/Characterset_Pertano", an S0 record, the glyph
// image (256 glyphs of 6 big-endian column words, 12 bytes each, at 0x0000..0x0BFF) as S1 records,
// "S9030000FC" and an empty line. The map holds, per character code 0 to 255, the six column words.
// Only version 1.0 is read: no conversion of another version exists, so such a text is refused
// (it used to pass unread, which emptied a device's map silently). A load reads into a new map and
// takes it over only when every record was read; bytes that no record wrote read 0xFF, as the
// format defines them. A failed load shows at most one box (a record error none) and leaves the map
// as it was.
#pragma once

#include <map>
#include <vector>

#include "AnsiString.h"

class TStream;
class TStringList;
class TMemoryStream;

namespace NobexKavPreview {

// Character code -> the glyph's six column words.
using MZeichenMap = std::map<int, std::vector<unsigned long>>;

class TZeichensatzLeser
{
public:
    static constexpr int ncMajor = 1;
    static constexpr int ncMinor = 0;
    static constexpr const char* ncTyp = "ULVO/Characterset_Pertano";
    static constexpr const char* ncFormat = "SX Version:%2d.%2d Typ:%s";
    static constexpr unsigned ncStart = 0x0000;
    static constexpr unsigned ncEnde = 0x0BFF;

    // pTexte: the user-interface texts of the character table (entries 2, 3 and 4 are the header
    // messages); null or a shorter list gives the system's own texts.
    explicit TZeichensatzLeser(MZeichenMap& mapZeichen, const TStringList* pTexte = nullptr);
    // With psFehler set, a failed check or load shows no box: psFehler gets what is wrong.
    void SetFehlerText(AnsiString* psFehler) { m_psFehler = psFehler; }

    // Checks the header line; bKonvertiert is set when the version differs from 1.0 and a
    // conversion took it (none exists, so a check that passes leaves it false).
    bool CheckHeader(TStream* pS19, bool& bKonvertiert);
    // The conversion of a text of another version: true only for 1.0, which needs none.
    bool ConvertVersion(int nMajor, int nMinor, TStream* pS19);
    // Header check, then the glyphs into the map.
    bool LoadS19Stream(TStream* pS19);
    // Writes a complete character-set text of the glyphs into pOut (emptied first): header line,
    // S0, 96 S1 records of 32 bytes, S9, an empty line. vecWorte holds six column words per glyph in
    // code order; only the low 16 bits of each are written, glyphs past its end are written as 0.
    static void SaveS19Stream(TMemoryStream* pOut, const std::vector<unsigned long>& vecWorte);

private:
    AnsiString Text(int nIndex) const;
    // The box of a failure, or its text into m_psFehler.
    void Melde(const AnsiString& sText, const AnsiString& sCaption, unsigned nFlags);

    MZeichenMap& m_mapZeichen;
    const TStringList* m_pTexte;
    AnsiString* m_psFehler = nullptr;
};

// Reads a character-set text into the map; false, with the map unchanged, when the text is no valid
// character set. With psFehler no box is shown: psFehler gets what is wrong.
bool _LoadS19StreamToMap(TMemoryStream* pS19, MZeichenMap& mapZeichen, TStringList* pTexte,
                         AnsiString* psFehler = nullptr);

} // namespace NobexKavPreview
