// TGlyphen: the program's icons, drawn by image index - the tree's and the actions' image indices
// become small glyphs of our own (a coloured tile with the index's mark), 18 x 18 as the image list.
#pragma once

#include <QIcon>

namespace KavFenster {

class TGlyphen
{
public:
    static constexpr int nGroesse = 18;
    // The icon of an image index; a null icon for a negative index.
    static QIcon Icon(int nIndex);
};

} // namespace KavFenster
