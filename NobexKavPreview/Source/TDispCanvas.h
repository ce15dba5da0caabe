// TDispCanvas: the drawing surface of the pixel drawing classes - a current pen and brush colour,
// saving and restoring both, and filling a rectangle with the current brush. The character-set
// window and dialog put a QPainter behind it; tests record what is drawn.
#pragma once

#include <cstdint>
#include <ostream>

namespace NobexKavPreview {

// A rectangle in canvas pixels: left and top inside, right and bottom outside.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const TRect&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const TRect& r)
{
    return os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

// Colours as the class library keeps them: 0x00BBGGRR.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSilver = 0xC0C0C0;

class TDispCanvas
{
public:
    // The pen and the brush as a pair, for saving and restoring both.
    struct TZustand
    {
        TColor nPen = clBlack;
        TColor nBrush = clWhite;
    };

    virtual ~TDispCanvas() = default;

    TColor GetPenColor() const { return m_Zustand.nPen; }
    TColor GetBrushColor() const { return m_Zustand.nBrush; }
    void SetPenColor(TColor n) { m_Zustand.nPen = n; }
    void SetBrushColor(TColor n) { m_Zustand.nBrush = n; }
    TZustand Save() const { return m_Zustand; }
    void Restore(const TZustand& z) { m_Zustand = z; }

    // Called by the drawing classes to fill r with the current brush colour.
    virtual void FillRect(const TRect& r) = 0;

private:
    TZustand m_Zustand;
};

} // namespace NobexKavPreview
