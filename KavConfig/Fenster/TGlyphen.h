// TGlyphen: the program's icons by image index. The two image lists of the data module (the tree's,
// which the module actions share, and the program commands' list) map each index to an icon of the
// breeze theme by its meaning; the icons are read from the theme's installed files by path, so that
// every machine draws the same pixels. An index without a fitting icon gets one plain glyph.
#pragma once

#include <QIcon>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class AnsiString;

namespace KavFenster {

class TGlyphen
{
public:
    static constexpr int nGroesse = 18;
    // The theme's installed folder; the tables name files below it.
    static constexpr const char* sThemaOrdner = "/usr/share/icons/breeze/";

    // ilBaum: the tree's image list (tree nodes, list items, the module actions, the printout);
    // ilMenue: the image list of the program's commands; ilGrpAdr: the tree of the group-address
    // change dialog (0 the mark of a sub group of another type, 1 root, 2 main, 3 middle, 4 sub group).
    enum class TListe { ilBaum, ilMenue, ilGrpAdr };

    // The icon of an image index, nGroesse x nGroesse; a null icon for a negative index.
    static QIcon Icon(int nIndex, TListe eListe = TListe::ilBaum);
    // The icon of an image index with the overlay image nMarke drawn over its lower left corner, as an
    // image list draws an overlay over a node's image; the index's own icon for a negative nMarke.
    static QIcon MitMarke(int nIndex, int nMarke, TListe eListe);
    // The theme file an index shows; empty when the index has no fitting icon (the plain glyph).
    static QString Datei(int nIndex, TListe eListe);
    // Every index of a list's table with its file, for the check that each file exists.
    static std::vector<std::pair<int, QString>> Tabelle(TListe eListe);
    // The list whose images an action of the data module takes: the module actions take the tree's.
    static TListe ListeDerAktion(const AnsiString& sKategorie);
    // The tree's icon as pixels for the printout's image list: nGroesse x nGroesse, row by row,
    // 0xAARRGGBB; empty for a negative index.
    static std::vector<std::uint32_t> Pixel(int nIndex);
};

} // namespace KavFenster
