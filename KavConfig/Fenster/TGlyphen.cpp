#include "TGlyphen.h"

#include "AnsiString.h"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <iterator>
#include <utility>

namespace KavFenster {

namespace {

struct TBild
{
    int nIndex;
    const char* sDatei;   // below the theme's folder, without ".svg"
};

// The tree's image list: the model objects' icons and those of the module actions.
const TBild aBaum[] = {
    {0, "actions/22/code-function"},             // a function (of a line, a key, a menu item)
    {23, "devices/22/media-flash-memory-stick"}, // register
    {24, "actions/22/code-variable"},            // variable
    {25, "actions/22/chronometer"},              // timer
    {30, "devices/22/input-tablet"},             // the panel device (its system object)
    {31, "devices/22/monitor"},                  // display
    {32, "actions/22/view-list-text"},           // display level
    {33, "actions/22/text-field"},               // display line
    {34, "status/22/temperature-normal"},        // room temperature measurement
    {35, "devices/22/input-touchscreen"},        // room operating device
    {36, "actions/22/brightness-high"},          // light scene
    {38, "actions/22/notifications"},            // call system
    {40, "actions/22/object"},                   // communication object (and call message 1)
    {41, "actions/22/format-connect-node"},      // linked communication object (call message 2)
    {42, "actions/22/object"},                   // object of the program's own (call message 3)
    {43, "actions/22/format-connect-node"},      // linked object of the program's own (call message 4)
    {44, "actions/22/object"},                   // call message 5
    {45, "actions/22/adjustlevels"},             // controller
    {46, "status/22/temperature-warm"},          // controller set points
    {49, "places/22/folder"},                    // folder of the logic controllers
    {50, "actions/22/code-block"},               // logic gate (and)
    {51, "actions/22/code-block"},               // logic gate (or)
    {52, "actions/22/code-block"},               // logic gate (exclusive or)
    {54, "actions/22/document-import"},          // gate input
    {55, "actions/22/document-import"},          // gate input, inverted
    {56, "actions/22/document-export"},          // gate output
    {57, "actions/22/document-export"},          // gate output, inverted
    {59, "devices/22/input-dialpad"},            // push-button module
    {60, "actions/22/object-locked"},            // lock behaviour
    {62, "actions/22/input-mouse-click-left"},   // actuation
    {63, "devices/22/input-keyboard"},           // key
    {64, "actions/22/object-flip-vertical"},     // rocker
    {66, "status/22/dialog-warning"},            // display line with an alarm
    {67, "actions/22/code-block"},               // logic gate (the add action)
    {68, "places/22/folder"},                    // software-module folder
    {69, "places/22/folder"},                    // hardware-module folder
    {70, "devices/22/media-flash-memory-stick"}, // register
    {71, "actions/22/chronometer"},              // timer
    {72, "actions/22/code-variable"},            // variable
    {73, "actions/22/link"},                     // link
    {80, "places/22/folder-network"},            // group-address folder
    {81, "places/22/folder"},                    // folder of the internal groups
    {90, "actions/22/tag-folder"},               // main group
    {91, "actions/22/tag-folder"},               // middle group
    {92, "actions/22/tag"},                      // group address
    {94, "actions/22/tag"},                      // internal group
};

// The program's commands, by the command each index stands for.
const TBild aMenue[] = {
    {0, "actions/22/application-exit"},        // back to the engineering tool
    {1, "actions/22/document-print"},          // print
    {2, "actions/22/document-print-preview"},  // page preview
    {3, "actions/22/window-duplicate"},        // cascade the windows
    {4, "actions/22/view-split-top-bottom"},   // windows stacked
    {5, "actions/22/view-split-left-right"},   // windows side by side
    {6, "actions/22/help-contents"},           // help
    {7, "actions/22/collapse-all"},            // collapse the tree
    {8, "actions/22/expand-all"},              // expand the tree
    {9, "actions/22/go-up"},                   // node up
    {10, "actions/22/go-down"},                // node down
    {11, "actions/22/view-statistics"},        // resource monitor
    {12, "actions/22/group-new"},              // create an internal group
    {13, "actions/22/character-set"},          // character set
    {14, "actions/22/view-preview"},           // preview
    {15, "actions/22/zoom-out"},               // small preview
    {16, "actions/22/view-refresh"},           // update the preview
    {17, "actions/22/languages"},              // line names to languages
    {18, "actions/22/go-jump"},                // jump to an object
};

// The tree of the group-address change dialog: each kind of node its own picture; the folders in
// colour, since the theme's small folders differ too little at the glyph size.
const TBild aGrpAdr[] = {
    {0, "status/22/data-warning"},     // a sub group whose type does not fit
    {1, "places/32/folder-network"},   // the root: the project's group addresses
    {2, "places/32/folder-yellow"},    // main group
    {3, "places/32/folder-green"},     // middle group
    {4, "actions/22/tag"},             // sub group (a group address)
};

// The categories of the module actions (their images are the tree's).
const char* const aModulKategorien[] = {"VerknuepfungsKontroller", "DisplayEbene", "Szene", "Hardwaremodule",
                                        "Rekonstruktion"};

template <std::size_t N>
const char* Suche(const TBild (&a)[N], int nIndex)
{
    const auto it = std::find_if(std::begin(a), std::end(a), [nIndex](const TBild& b) { return b.nIndex == nIndex; });
    return it == std::end(a) ? nullptr : it->sDatei;
}

// One glyph for every index without a fitting icon: a plain grey tile, drawn without antialiasing
// so that its pixels are the same everywhere.
QPixmap SchlichtesBild()
{
    QPixmap Bild(TGlyphen::nGroesse, TGlyphen::nGroesse);
    Bild.fill(Qt::transparent);
    QPainter p(&Bild);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    p.drawRect(3, 3, TGlyphen::nGroesse - 7, TGlyphen::nGroesse - 7);
    return Bild;
}

// The theme's picture at the glyph size; a null pixmap when the file is missing or unreadable.
QPixmap ThemaBild(const QString& sDatei)
{
    QImageReader Leser(sDatei);
    Leser.setScaledSize(QSize(TGlyphen::nGroesse, TGlyphen::nGroesse));
    const QImage Bild = Leser.read();
    return Bild.isNull() ? QPixmap() : QPixmap::fromImage(Bild);
}

} // namespace

QString TGlyphen::Datei(int nIndex, TListe eListe)
{
    const char* s = eListe == TListe::ilMenue    ? Suche(aMenue, nIndex)
                    : eListe == TListe::ilGrpAdr ? Suche(aGrpAdr, nIndex)
                                                 : Suche(aBaum, nIndex);
    return s == nullptr ? QString() : QString(sThemaOrdner) + s + ".svg";
}

std::vector<std::pair<int, QString>> TGlyphen::Tabelle(TListe eListe)
{
    std::vector<std::pair<int, QString>> lst;
    const auto Nimm = [&](const auto& a) {
        for (const TBild& b : a)
            lst.emplace_back(b.nIndex, QString(sThemaOrdner) + b.sDatei + ".svg");
    };
    if (eListe == TListe::ilMenue)
        Nimm(aMenue);
    else if (eListe == TListe::ilGrpAdr)
        Nimm(aGrpAdr);
    else
        Nimm(aBaum);
    return lst;
}

TGlyphen::TListe TGlyphen::ListeDerAktion(const AnsiString& sKategorie)
{
    for (const char* s : aModulKategorien)
        if (sKategorie == s)
            return TListe::ilBaum;
    return TListe::ilMenue;
}

QIcon TGlyphen::Icon(int nIndex, TListe eListe)
{
    if (nIndex < 0)
        return QIcon();
    static QHash<std::pair<int, int>, QIcon> cache;
    const std::pair<int, int> Schluessel(static_cast<int>(eListe), nIndex);
    if (auto it = cache.find(Schluessel); it != cache.end())
        return *it;
    const QString sDatei = Datei(nIndex, eListe);
    QPixmap Bild = sDatei.isEmpty() ? QPixmap() : ThemaBild(sDatei);
    if (Bild.isNull())
        Bild = SchlichtesBild();
    return cache[Schluessel] = QIcon(Bild);
}

QIcon TGlyphen::MitMarke(int nIndex, int nMarke, TListe eListe)
{
    if (nMarke < 0 || nIndex < 0)
        return Icon(nIndex, eListe);
    QPixmap Bild = Icon(nIndex, eListe).pixmap(nGroesse, nGroesse);
    // Two thirds of the size, so that the node's own image stays visible beside the mark.
    constexpr int nMarkeGroesse = nGroesse * 2 / 3;
    const QPixmap Marke = Icon(nMarke, eListe).pixmap(nMarkeGroesse, nMarkeGroesse);
    QPainter Maler(&Bild);
    Maler.drawPixmap(0, nGroesse - nMarkeGroesse, Marke);
    Maler.end();
    return QIcon(Bild);
}

std::vector<std::uint32_t> TGlyphen::Pixel(int nIndex)
{
    std::vector<std::uint32_t> lst;
    if (nIndex < 0)
        return lst;
    const QImage Bild = Icon(nIndex).pixmap(nGroesse, nGroesse).toImage().convertToFormat(QImage::Format_ARGB32);
    if (Bild.width() != nGroesse || Bild.height() != nGroesse)
        return lst;
    lst.reserve(static_cast<std::size_t>(nGroesse) * nGroesse);
    for (int y = 0; y < nGroesse; ++y)
    {
        const auto* pZeile = reinterpret_cast<const QRgb*>(Bild.constScanLine(y));
        lst.insert(lst.end(), pZeile, pZeile + nGroesse);
    }
    return lst;
}

} // namespace KavFenster
