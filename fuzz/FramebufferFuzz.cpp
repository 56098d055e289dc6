// Fuzz target for the drawing surface: lines, pixels, filled regions and text masks drawn
// through a device context, and resizing, each compared with a plain reference image that is
// drawn from the surface's documented conventions alone.
//
// - Lines cover their start pixel and not their end; pixel i of a line of n = max(|dx|, |dy|)
//   pixels is i steps along the major axis and i * minor / major steps along the other,
//   rounded to nearest with halves towards the start. A short line is walked with the
//   textbook error term, pixel by pixel over its whole length; a long one (ends anywhere in
//   the int range) is evaluated at each column or row of the surface it crosses.
// - Fills cover left .. right - 1 and top .. bottom - 1; text is its mask in the text colour
//   at the aligned position, on its cell in the background colour when opaque.
// - Everything is clipped: nothing lands off the surface and reads there give CLR_INVALID.
// After every operation the surface must equal the reference, and every pixel it changed must
// lie in a rectangle the context asked the window to show, and in the parts of it that the
// surface reports as changed (which is all a window shows of a large rectangle).

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/Framebuffer.h"
#include "platform/Gdi.h"
#include "platform/TextRaster.h"
#include "platform/Window.h"
#include "platform/WindowHost.h"

namespace {

constexpr int kMaxSide = 48;
constexpr int kMaxOperations = 64;
constexpr int kMaxMaskSide = 40;
// Lines up to this many pixels are walked whole.
constexpr std::int64_t kWalkedLength = 1 << 16;
constexpr UINT kCentredAlign = 6;

[[noreturn]] void Fail(const char* what, std::int64_t a = 0, std::int64_t b = 0)
{
    std::fprintf(stderr, "%s (%lld, %lld)\n", what, static_cast<long long>(a),
                 static_cast<long long>(b));
    std::abort();
}

// The picture as the conventions say it must be.
struct Reference {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    bool Contains(std::int64_t px, std::int64_t py) const
    {
        return px >= 0 && px < width && py >= 0 && py < height;
    }
    void Set(std::int64_t px, std::int64_t py, COLORREF colour)
    {
        if (Contains(px, py))
            pixels[static_cast<std::size_t>(py * width + px)] = colour;
    }
    void Fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
              COLORREF colour)
    {
        const std::int64_t fromX = std::max<std::int64_t>(left, 0);
        const std::int64_t toX = std::min<std::int64_t>(right, width);
        const std::int64_t fromY = std::max<std::int64_t>(top, 0);
        const std::int64_t toY = std::min<std::int64_t>(bottom, height);
        for (std::int64_t py = fromY; py < toY; ++py)
            for (std::int64_t px = fromX; px < toX; ++px)
                Set(px, py, colour);
    }
    void Resize(int newWidth, int newHeight, COLORREF fill)
    {
        std::vector<COLORREF> resized(static_cast<std::size_t>(newWidth) * newHeight, fill);
        for (int py = 0; py < std::min(height, newHeight); ++py)
            for (int px = 0; px < std::min(width, newWidth); ++px)
                resized[static_cast<std::size_t>(py) * newWidth + px] =
                    pixels[static_cast<std::size_t>(py) * width + px];
        pixels.swap(resized);
        width = newWidth;
        height = newHeight;
    }
};

// i * minor / major rounded to nearest, an exact half towards the start (0 <= i < major).
std::uint64_t MinorOffset(std::uint64_t i, std::uint64_t aMinor, std::uint64_t aMajor)
{
    const std::uint64_t product = i * aMinor;  // below 2^64: both factors below 2^32
    const std::uint64_t quotient = product / aMajor;
    const std::uint64_t remainder = product % aMajor;
    return quotient + (2 * remainder > aMajor ? 1 : 0);
}

void ReferenceLine(Reference& ref, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                   std::int64_t y2, COLORREF colour)
{
    const std::int64_t dx = x2 - x1;
    const std::int64_t dy = y2 - y1;
    const std::uint64_t ax = static_cast<std::uint64_t>(dx < 0 ? -dx : dx);
    const std::uint64_t ay = static_cast<std::uint64_t>(dy < 0 ? -dy : dy);
    const bool xMajor = ax >= ay;
    const std::uint64_t aMajor = xMajor ? ax : ay;
    const std::uint64_t aMinor = xMajor ? ay : ax;
    if (aMajor == 0)
        return;
    const std::int64_t sx = dx < 0 ? -1 : 1;
    const std::int64_t sy = dy < 0 ? -1 : 1;
    auto plot = [&](std::int64_t i, std::int64_t m) {
        if (xMajor)
            ref.Set(x1 + sx * i, y1 + sy * m, colour);
        else
            ref.Set(x1 + sx * m, y1 + sy * i, colour);
    };
    if (static_cast<std::int64_t>(aMajor) <= kWalkedLength) {
        // The textbook walk: error 2 * minor - major, a minor step when it is above zero.
        const auto major = static_cast<std::int64_t>(aMajor);
        const auto minor = static_cast<std::int64_t>(aMinor);
        std::int64_t error = 2 * minor - major;
        std::int64_t m = 0;
        for (std::int64_t i = 0; i < major; ++i) {
            if (static_cast<std::uint64_t>(m) != MinorOffset(i, aMinor, aMajor))
                Fail("the textbook walk and the rounding rule disagree", i, m);
            plot(i, m);
            if (error > 0) {
                ++m;
                error -= 2 * major;
            }
            error += 2 * minor;
        }
        return;
    }
    // A long line: the step index of each column (row) of the surface along the major axis.
    const std::int64_t majorStart = xMajor ? x1 : y1;
    const std::int64_t majorStep = xMajor ? sx : sy;
    const int limit = xMajor ? ref.width : ref.height;
    for (std::int64_t at = 0; at < limit; ++at) {
        const std::int64_t i = (at - majorStart) * majorStep;
        if (i < 0 || i >= static_cast<std::int64_t>(aMajor))
            continue;
        const std::uint64_t m = MinorOffset(static_cast<std::uint64_t>(i), aMinor, aMajor);
        plot(i, static_cast<std::int64_t>(m));
    }
}

// The one window of an input, with a host that records what it is asked to show.
class RecordingHost : public WindowHost {
public:
    void Show(int) override {}
    bool IsVisible() const override { return true; }
    bool IsMinimized() const override { return false; }
    bool IsMaximized() const override { return false; }
    CSize ClientSize() const override { return {}; }
    void SetIcon(const IconResource*, bool) override {}
    void Update(const CRect& rect) override { shown.push_back(rect); }
    void RunModalLoop() override {}
    void ExitModalLoop() override {}
    void SetText(const std::string&) override {}
    std::string GetText() const override { return {}; }
    void SetFocus() override {}
    bool HasFocus() const override { return false; }
    int GetCheck() const override { return 0; }
    void SetCheck(int) override {}

    std::vector<CRect> shown;
};

// Masks straight from the input.
class InputRasterizer : public TextRasterizer {
public:
    const TextMask& Render(const FontSpec&, std::string_view) override { return mask; }
    TextMask mask;
};

InputRasterizer& Rasterizer()
{
    static InputRasterizer* rasterizer = [] {
        auto* made = new InputRasterizer;
        SetTextRasterizer(made);
        return made;
    }();
    return *rasterizer;
}

// Mostly near the surface, where the clipping decides; sometimes anywhere in the int range.
int AnyCoordinate(FuzzedDataProvider& in)
{
    const std::uint8_t kind = in.ConsumeIntegral<std::uint8_t>();
    if (kind < 200)
        return in.ConsumeIntegralInRange(-2 * kMaxSide, 3 * kMaxSide);
    if (kind < 230)
        return in.ConsumeIntegral<int>();
    return kind & 1 ? std::numeric_limits<int>::max() - (kind & 14)
                    : std::numeric_limits<int>::min() + (kind & 14);
}

COLORREF AnyColour(FuzzedDataProvider& in) { return in.ConsumeIntegral<COLORREF>(); }

void CheckSurface(Framebuffer& surface, const Reference& ref, const Reference& before,
                  const std::vector<CRect>& asked, int operation)
{
    if (surface.Width() != ref.width || surface.Height() != ref.height)
        Fail("surface size", surface.Width(), surface.Height());
    std::vector<CRect> shown;
    for (const CRect& rect : asked) {
        if (rect.IsRectEmpty() || rect.left < 0 || rect.top < 0 || rect.right > ref.width ||
            rect.bottom > ref.height)
            Fail("shown rectangle empty or off the surface", rect.left, rect.top);
        const std::size_t first = shown.size();
        surface.AppendChangedParts(rect, shown);
        for (std::size_t i = first; i < shown.size(); ++i) {
            const CRect& part = shown[i];
            if (part.IsRectEmpty() || part.left < rect.left || part.top < rect.top ||
                part.right > rect.right || part.bottom > rect.bottom)
                Fail("changed part outside its rectangle", part.left, part.top);
            if (i > first && part.top == shown[i - 1].top &&
                (part.bottom != shown[i - 1].bottom || part.left <= shown[i - 1].right))
                Fail("changed parts of a band overlap or differ in height", part.left, part.top);
            if (i > first && part.top != shown[i - 1].top && part.top < shown[i - 1].bottom)
                Fail("bands of changed parts overlap", part.left, part.top);
        }
    }
    // As a window does once it has asked for them.
    surface.ForgetChanges(surface.Bounds());
    for (int py = 0; py < ref.height; ++py) {
        for (int px = 0; px < ref.width; ++px) {
            const COLORREF is = surface.GetPixel(px, py);
            if (is != ref.pixels[static_cast<std::size_t>(py) * ref.width + px]) {
                std::fprintf(stderr, "operation %d\n", operation);
                Fail("pixel differs from the reference", px, py);
            }
            const bool changed = before.width == ref.width && before.height == ref.height &&
                                 before.pixels[static_cast<std::size_t>(py) * ref.width + px] != is;
            if (changed && std::none_of(shown.begin(), shown.end(), [&](const CRect& r) {
                    return px >= r.left && px < r.right && py >= r.top && py < r.bottom;
                }))
                Fail("changed pixel not shown", px, py);
        }
    }
    if (surface.GetPixel(-1, 0) != CLR_INVALID || surface.GetPixel(0, ref.height) != CLR_INVALID ||
        surface.GetPixel(ref.width, 0) != CLR_INVALID)
        Fail("read off the surface");
}

void DrawText(FuzzedDataProvider& in, CWnd& window, Reference& ref)
{
    TextMask& mask = Rasterizer().mask;
    mask.width = in.ConsumeIntegralInRange(0, kMaxMaskSide);
    mask.height = in.ConsumeIntegralInRange(0, kMaxMaskSide);
    mask.bits.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
    // The set bits: runs from the input, so that masks have shapes and not only noise.
    for (std::size_t k = 0; k < mask.bits.size() && in.remaining_bytes() > 0;) {
        const std::uint8_t run = in.ConsumeIntegral<std::uint8_t>();
        const std::size_t length = std::min<std::size_t>(run & 0x7f, mask.bits.size() - k);
        std::fill_n(mask.bits.begin() + static_cast<std::ptrdiff_t>(k), length, run >> 7);
        k += length + 1;
    }
    const int x = AnyCoordinate(in);
    const int y = AnyCoordinate(in);
    constexpr std::array<UINT, 3> kAlignments = {TA_LEFT, TA_RIGHT, kCentredAlign};
    const UINT align = kAlignments[in.ConsumeIntegralInRange(0, 2)];
    const bool opaque = in.ConsumeBool();
    const COLORREF text = AnyColour(in);
    const COLORREF background = AnyColour(in);

    CClientDC dc(&window);
    dc.SetBkMode(opaque ? OPAQUE : TRANSPARENT);
    dc.SetBkColor(background);
    dc.SetTextColor(text);
    dc.SetTextAlign(align | TA_TOP);
    dc.TextOut(x, y, "text", 4);

    std::int64_t left = x;
    if (align == kCentredAlign)
        left -= mask.width / 2;
    else if (align == TA_RIGHT)
        left -= mask.width;
    if (opaque)
        ref.Fill(left, y, left + mask.width, std::int64_t{y} + mask.height, background);
    for (int row = 0; row < mask.height; ++row)
        for (int column = 0; column < mask.width; ++column)
            if (mask.bits[static_cast<std::size_t>(row) * mask.width + column])
                ref.Set(left + column, std::int64_t{y} + row, text);
}

void Operate(FuzzedDataProvider& in, CWnd& window, Reference& ref)
{
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: {
        const int x1 = AnyCoordinate(in);
        const int y1 = AnyCoordinate(in);
        const int x2 = AnyCoordinate(in);
        const int y2 = AnyCoordinate(in);
        const COLORREF colour = AnyColour(in);
        CClientDC dc(&window);
        dc.MoveTo(x1, y1);
        CPen pen(PS_SOLID, 1, colour);
        CPen* previous = dc.SelectObject(&pen);
        dc.LineTo(x2, y2);
        dc.SelectObject(previous);
        if (dc.GetCurrentPosition() != CPoint(x2, y2))
            Fail("pen not at the line's end");
        ReferenceLine(ref, x1, y1, x2, y2, colour);
        break;
    }
    case 1: {
        const int x = AnyCoordinate(in);
        const int y = AnyCoordinate(in);
        const COLORREF colour = AnyColour(in);
        CClientDC dc(&window);
        const COLORREF result = dc.SetPixel(x, y, colour);
        if (result != (ref.Contains(x, y) ? colour : CLR_INVALID))
            Fail("SetPixel result", x, y);
        ref.Set(x, y, colour);
        break;
    }
    case 2: {
        const int left = AnyCoordinate(in);
        const int top = AnyCoordinate(in);
        const int right = AnyCoordinate(in);
        const int bottom = AnyCoordinate(in);
        const COLORREF colour = AnyColour(in);
        CClientDC dc(&window);
        HRGN region = CreateRectRgn(left, top, right, bottom);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRgn(dc, region, brush);
        DeleteObject(region);
        DeleteObject(brush);
        ref.Fill(left, top, right, bottom, colour);
        break;
    }
    case 3:
        DrawText(in, window, ref);
        break;
    case 4: {
        const int x = AnyCoordinate(in);
        const int y = AnyCoordinate(in);
        CClientDC dc(&window);
        const COLORREF expected = ref.Contains(x, y)
                                      ? ref.pixels[static_cast<std::size_t>(y) * ref.width + x]
                                      : CLR_INVALID;
        if (dc.GetPixel(x, y) != expected)
            Fail("GetPixel", x, y);
        break;
    }
    default: {
        const int width = in.ConsumeIntegralInRange(0, kMaxSide);
        const int height = in.ConsumeIntegralInRange(0, kMaxSide);
        const COLORREF fill = AnyColour(in);
        window.ClientFramebuffer().Resize(width, height, fill);
        ref.Resize(width, height, fill);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    Rasterizer();
    RecordingHost host;
    CWnd window;
    window.AttachHost(&host);

    Reference ref;
    const int width = in.ConsumeIntegralInRange(0, kMaxSide);
    const int height = in.ConsumeIntegralInRange(0, kMaxSide);
    const COLORREF fill = AnyColour(in);
    window.ClientFramebuffer().Resize(width, height, fill);
    ref.Resize(width, height, fill);

    for (int operation = 0; operation < kMaxOperations && in.remaining_bytes() > 0; ++operation) {
        const Reference before = ref;
        host.shown.clear();
        Operate(in, window, ref);
        CheckSurface(window.ClientFramebuffer(), ref, before, host.shown, operation);
    }
    window.DetachHost();
    return 0;
}
