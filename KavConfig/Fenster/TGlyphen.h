// TGlyphen: the program's icons, drawn by image index - the tree's and the actions' image indices
// become small glyphs of our own (a coloured tile with the index's mark), 18 x 18 as the image list.
#pragma once

#include <QIcon>

#include <cstdint>
#include <vector>

namespace KavFenster {

class TGlyphen
{
public:
    static constexpr int nGroesse = 18;
    // The icon of an image index; a null icon for a negative index.
    static QIcon Icon(int nIndex);
    // The same glyph as pixels for the printout's image list: nGroesse x nGroesse, row by row,
    // 0xAARRGGBB; empty for a negative index.
    static std::vector<std::uint32_t> Pixel(int nIndex);
};

} // namespace KavFenster
