// Fuzz target for what a window knows of its screen: a framebuffer drawn with few colours (so
// that the same pixels come back often), paints of any rectangles into a backing store held
// beside a plain model of it, paints that bypass the copy, the settling of changes, and
// resizes. The rules:
// - A paint writes the framebuffer's pixels of its rectangle, converted, into the backing store
//   and nothing else: after every paint the backing store equals its model.
// - Whatever part is asked about, "Same" means every pixel of it in the backing store is the
//   framebuffer's, converted, and "Different" that one is not; "Unknown" claims nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Framebuffer.h"
#include "platform/qt/ShownPixels.h"

namespace {

constexpr int kMaxSide = 40;
constexpr int kMaxOperations = 96;
// What the backing store holds where nothing was painted yet: no converted pixel is this.
constexpr QRgb kUnpainted = 0x12345678u;

[[noreturn]] void Fail(const char* what, int operation)
{
    std::fprintf(stderr, "%s (operation %d)\n", what, operation);
    std::abort();
}

QRgb Converted(COLORREF colour)
{
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// The window's backing store: the framebuffer's pixels at an offset, in rows longer than the
// framebuffer's, and its model.
struct BackingStore {
    QPoint offset;
    int stride = 0;  // pixels a row
    std::vector<QRgb> pixels;
    std::vector<QRgb> model;

    void Reset(const Framebuffer& framebuffer, QPoint at, int spare)
    {
        offset = at;
        stride = framebuffer.Width() + at.x() + spare;
        const auto count = static_cast<std::size_t>(stride) * (framebuffer.Height() + at.y());
        pixels.assign(count, kUnpainted);
        model = pixels;
    }
    std::size_t At(int px, int py) const
    {
        return static_cast<std::size_t>(py + offset.y()) * stride + px + offset.x();
    }
    uchar* Bits() { return reinterpret_cast<uchar*>(pixels.data()); }
    qsizetype BytesPerLine() const { return qsizetype{stride} * qsizetype{sizeof(QRgb)}; }
    // What a paint of `part` must leave.
    void Paint(const Framebuffer& framebuffer, const QRect& part)
    {
        for (int py = part.y(); py < part.y() + part.height(); ++py)
            for (int px = part.x(); px < part.x() + part.width(); ++px)
                model[At(px, py)] = Converted(framebuffer.GetPixel(px, py));
    }
};

// A rectangle on a framebuffer of at least one pixel: any size, any place, edges cut by nothing.
QRect AnyPart(FuzzedDataProvider& in, const Framebuffer& framebuffer)
{
    const int left = in.ConsumeIntegralInRange(0, framebuffer.Width() - 1);
    const int top = in.ConsumeIntegralInRange(0, framebuffer.Height() - 1);
    const int width = in.ConsumeIntegralInRange(1, framebuffer.Width() - left);
    const int height = in.ConsumeIntegralInRange(1, framebuffer.Height() - top);
    return QRect(left, top, width, height);
}

COLORREF AnyInk(FuzzedDataProvider& in)
{
    static constexpr COLORREF kInks[] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(10, 20, 200)};
    return kInks[in.ConsumeIntegralInRange(0, 2)];
}

void Check(const Framebuffer& framebuffer, const ShownPixels& shown, const BackingStore& store,
           const QRect& part, int operation)
{
    bool same = true;
    for (int py = part.y(); py < part.y() + part.height(); ++py)
        for (int px = part.x(); px < part.x() + part.width(); ++px)
            same =
                same && store.pixels[store.At(px, py)] == Converted(framebuffer.GetPixel(px, py));
    switch (shown.Holds(framebuffer, part)) {
    case ShownPixels::Holding::Same:
        if (!same)
            Fail("said Same of a part the screen shows otherwise", operation);
        break;
    case ShownPixels::Holding::Different:
        if (same)
            Fail("said Different of a part the screen shows as it is", operation);
        break;
    case ShownPixels::Holding::Unknown:
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    Framebuffer framebuffer(in.ConsumeIntegralInRange(1, kMaxSide),
                            in.ConsumeIntegralInRange(1, kMaxSide), AnyInk(in));
    ShownPixels shown;
    BackingStore store;
    store.Reset(framebuffer,
                QPoint(in.ConsumeIntegralInRange(0, 3), in.ConsumeIntegralInRange(0, 3)),
                in.ConsumeIntegralInRange(0, 9));

    for (int operation = 0; operation < kMaxOperations && in.remaining_bytes() > 0; ++operation) {
        switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0: {
            const QRect part = AnyPart(in, framebuffer);
            framebuffer.FillRect(
                CRect(part.x(), part.y(), part.x() + part.width(), part.y() + part.height()),
                AnyInk(in));
            break;
        }
        case 1: {
            const QRect part = AnyPart(in, framebuffer);
            framebuffer.SetPixel(part.x(), part.y(), AnyInk(in));
            break;
        }
        case 2:
        case 3: {
            const QRect part = AnyPart(in, framebuffer);
            shown.ConvertToScreen(framebuffer, part, store.Bits(), store.BytesPerLine(),
                                  store.offset);
            store.Paint(framebuffer, part);
            if (store.pixels != store.model)
                Fail("a paint wrote other pixels than its part's", operation);
            break;
        }
        case 4: {
            // Painted another way (scaled, through QPainter): not what the copy holds.
            const QRect part = AnyPart(in, framebuffer);
            store.Paint(framebuffer, part);
            store.pixels = store.model;
            shown.Forget(part);
            break;
        }
        case 5:
            shown.NoteChanges(in.ConsumeBool());
            break;
        case 6: {
            // A new size gets a new backing store, painted whole, as the desktop does.
            framebuffer.Resize(in.ConsumeIntegralInRange(1, kMaxSide),
                               in.ConsumeIntegralInRange(1, kMaxSide), AnyInk(in));
            store.Reset(framebuffer, store.offset, in.ConsumeIntegralInRange(0, 9));
            const QRect whole(0, 0, framebuffer.Width(), framebuffer.Height());
            shown.ConvertToScreen(framebuffer, whole, store.Bits(), store.BytesPerLine(),
                                  store.offset);
            store.Paint(framebuffer, whole);
            break;
        }
        default:
            Check(framebuffer, shown, store, AnyPart(in, framebuffer), operation);
        }
    }
    return 0;
}
