// ZeichensatzFehlerFaelle: damaged character-set texts that every reader of the editor refuses, for
// the reader's tests and the window's import: each row names the damage, the caption of the one box
// the editor's road shows (none for a record error) and a part of its text, which is also the
// error text a caller that asks for it gets.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ZeichensatzText.h"

namespace ZeichensatzText {

// Every line of a text, CR LF removed, and back.
inline std::vector<std::string> Zeilen(const std::string& s)
{
    std::vector<std::string> a;
    std::size_t p = 0;
    while (p < s.size())
    {
        const std::size_t e = s.find("\r\n", p);
        a.push_back(s.substr(p, e - p));
        p = e == std::string::npos ? s.size() : e + 2;
    }
    return a;
}

inline std::string Zusammen(const std::vector<std::string>& a)
{
    std::string s;
    for (const std::string& z : a)
        s += z + "\r\n";
    return s;
}

struct TFehlerText
{
    const char* sName;
    std::string sText;
    const char* sCaption;   // part of the box's caption (Windows-1252); null: no box
    const char* sBox;       // part of the box's text (Windows-1252)
};

inline std::ostream& operator<<(std::ostream& os, const TFehlerText& f) { return os << f.sName; }

// The rows, made from a good text of the pattern font.
inline std::vector<TFehlerText> FehlerTexte()
{
    const std::vector<std::string> aGut = Zeilen(Text(Bild(MusterWort)));
    std::vector<TFehlerText> aFaelle;
    auto a = aGut;
    a[0] = "SX Version: 2. 0 Typ:ULVO/Characterset_Pertano";
    aFaelle.push_back({"Version20", Zusammen(a), "Versions-",
                       "Unbekannte Version\nSX Version: 2. 0 Typ:ULVO/Characterset_Pertano"});
    a = aGut;
    a[0] = "SX Version: 1. 0 Typ:ULVO/Fremd";
    aFaelle.push_back({"FalscherTyp", Zusammen(a), "Versions-", "Unbekannter Versionstyp."});
    a = aGut;
    a[6].back() = a[6].back() == '0' ? '1' : '0';
    aFaelle.push_back({"PruefsummeZeile7", Zusammen(a), nullptr, "Zeile 7: S1-Record mit falscher Pr\xFC" "fsumme: '"});
    a = aGut;
    a[4] = "S2040000FB";
    aFaelle.push_back({"S2Zeile", Zusammen(a), "ERROR: TCdiHexData", "unknown Motorola-S29 not supported '"});
    return aFaelle;
}

} // namespace ZeichensatzText
