#pragma once
// The framebuffer's pixels as Qt's, and what a window's backing store shows of them.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

class Framebuffer;

// Writes the framebuffer's pixels of `part` (on the framebuffer) as Qt's into the image whose
// pixel (0, 0) is `target`, `offset` pixels to the right of and below the framebuffer's.
// COLORREF is 0x00BBGGRR and an opaque QRgb 0xFFRRGGBB (ARGB32 premultiplied alike): swapping
// the outer bytes and setting the alpha, eight pixels a shuffle where the processor has AVX2.
void ConvertFramebufferPart(const Framebuffer& framebuffer, const QRect& part, uchar* target,
                            qsizetype bytesPerLine, QPoint offset);

// What a window's backing store shows of the framebuffer: a copy of the pixels it was last
// given, as Qt's, and per tile of the framebuffer's tiles the part where the copy is known to
// be what the backing store holds. A change that draws the pixels that are shown once more (a
// replot of a view that stands still clears the plot and draws the same curve) then need not
// reach the screen.
//
// The copy costs a second store of every pixel painted, which pays only when later changes
// draw the same pixels again. While they go on drawing new ones (a drag, ranges typed anew),
// paints copy nothing: after a change found different, until kSettlingChanges changes in a
// row have found nothing different.
class ShownPixels {
public:
    enum class Holding { Same, Different, Unknown };
    static constexpr int kSettlingChanges = 8;

    // ConvertFramebufferPart into the backing store's image: copies what it wrote where the
    // copy pays, and forgets the tiles of `part` otherwise.
    void ConvertToScreen(const Framebuffer& framebuffer, const QRect& part, uchar* target,
                         qsizetype bytesPerLine, QPoint offset);
    // The backing store was given `part` in a way the copy cannot follow (scaled, through
    // QPainter).
    void Forget(const QRect& part);
    // Whether the backing store holds `part` (on the framebuffer) as the framebuffer holds it
    // now: Unknown where a tile of it is not known.
    Holding Holds(const Framebuffer& framebuffer, const QRect& part) const;
    // After the changes of one update were held against this: whether one was found
    // different.
    void NoteChanges(bool foundDifferent);
    bool Copying() const { return m_unsettled == 0; }

private:
    // Forgets everything when the framebuffer's size is not the copy's.
    void FitTo(const Framebuffer& framebuffer);
    // The pixels of `part` are now known as shown, or no longer known.
    void SetKnown(const QRect& part, bool known);
    // Whether every pixel of `part` (on the copy) is known.
    bool Known(const QRect& part) const;

    int m_width = 0;
    int m_height = 0;
    int m_tilesWide = 0;
    std::vector<QRgb> m_copy;  // row by row at the framebuffer's width
    // Per tile, a rectangle of its pixels whose copy is what the backing store holds: the
    // whole tile, a part of it (a tile that a plot's edge cuts, a crosshair's line painted
    // through it without a copy) or nothing.
    std::vector<std::uint32_t> m_known;
    int m_unsettled = 0;
};

// The whole framebuffer as an opaque image of its size.
QImage FramebufferImage(const Framebuffer& pixels);
