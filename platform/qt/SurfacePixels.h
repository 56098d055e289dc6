#pragma once
// The surface's pixels as Qt's: COLORREF is 0x00BBGGRR and an opaque QRgb 0xFFRRGGBB.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

class Framebuffer;

// Writes the surface's pixels of `part` (on the surface) as Qt's into the image whose pixel
// (0, 0) is `target`, `offset` pixels to the right of and below the surface's. COLORREF is
// 0x00BBGGRR and an opaque QRgb 0xFFRRGGBB (ARGB32 premultiplied alike): swapping the outer
// bytes and setting the alpha, eight pixels a shuffle where the processor has AVX2.
void ConvertSurfacePart(const Framebuffer& surface, const QRect& part, uchar* target,
                        qsizetype bytesPerLine, QPoint offset);

// What a window's backing store holds of the surface: the pixels it was last given, as Qt's,
// tile by tile of the surface's tiles where it is known. A change that draws the pixels that
// are shown once more (a replot of a view that stands still clears the plot and draws the same
// curve) then need not reach the screen.
//
// Keeping costs a second store of every pixel painted, which pays only when later changes draw
// the same pixels again. While they keep drawing new ones (a drag, ranges typed anew), nothing
// is kept: after a change found different, paints keep nothing until kSettlingChanges changes
// in a row have found nothing different.
class ShownPixels {
public:
    enum class Holding { Same, Different, Unknown };
    static constexpr int kSettlingChanges = 8;

    // ConvertSurfacePart into the backing store's image: keeps what it wrote where keeping
    // pays, and forgets the tiles of `part` otherwise.
    void ConvertToScreen(const Framebuffer& surface, const QRect& part, uchar* target,
                         qsizetype bytesPerLine, QPoint offset);
    // The backing store was given `part` in a way not kept here (scaled, through QPainter).
    void Forget(const QRect& part);
    // Whether the backing store holds `part` (on the surface) as the surface holds it now:
    // Unknown where it holds a tile of it not known here.
    Holding Holds(const Framebuffer& surface, const QRect& part) const;
    // After the changes of one update were held against this: whether one was found
    // different.
    void NoteChanges(bool foundDifferent);
    bool Keeping() const { return m_unsettled == 0; }

private:
    // Forgets everything when the surface's size is not the record's.
    void FitTo(const Framebuffer& surface);
    // The pixels of `part` are now known as shown, or no longer known.
    void MarkTiles(const QRect& part, bool known);
    // Whether every pixel of `part` (on the record) is known.
    bool Known(const QRect& part) const;

    int m_width = 0;
    int m_height = 0;
    int m_tilesWide = 0;
    std::vector<QRgb> m_pixels;  // row by row at the surface's width
    // Per tile, a rectangle of its pixels whose kept value is what the backing store holds:
    // the whole tile, a part of it (a tile that a plot's edge cuts, a crosshair's line painted
    // through it without being kept) or nothing.
    std::vector<std::uint32_t> m_known;
    int m_unsettled = 0;
};

// The whole surface as an opaque image of its size.
QImage FramebufferImage(const Framebuffer& pixels);
