// TTextTabelle: a module's user-interface texts by text id, written in the source as UTF-8 and held
// as Windows-1252.
//
// Each module text unit keeps its own table of TTextEintrag rows (and its own check of the ids) and
// hands it to one TTextTabelle, which converts every text once.
#pragma once

#include <map>
#include <span>
#include <string_view>

#include "AnsiString.h"

namespace NobexBasic {

// One row of a module's text table: the id and the text in UTF-8.
struct TTextEintrag
{
    int nId;
    std::string_view sUtf8;
};

class TTextTabelle
{
public:
    // Converts every row to Windows-1252; a later row with an id already present is ignored.
    explicit TTextTabelle(std::span<const TTextEintrag> aTexte);

    // The text of an id; "" for an id that is not in the table.
    const AnsiString& Text(int nTextId) const;

private:
    std::map<int, AnsiString> m_mapTexte;
};

} // namespace NobexBasic
