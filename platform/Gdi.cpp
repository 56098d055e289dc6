// GDI-style objects and device contexts over a window's framebuffer.
//
// [SECTION] Objects and handles
// [SECTION] Device contexts: lifetime and selection
// [SECTION] Device contexts: drawing
// [SECTION] Device contexts: text
// [SECTION] Free functions on handles

#include "platform/Gdi.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/Framebuffer.h"
#include "platform/Resources.h"
#include "platform/Window.h"

namespace {

// The font of a fresh context: 16-pixel Arial. SelectObject shows it as nullptr.
const GdiFontData kStockFont{{GdiKind::Font, 0, PS_SOLID, 1, {}, false}, FontSpec{}};

// A context on no window draws on this empty framebuffer, so that every call clips to nothing
// instead of testing for a missing window.
constinit Framebuffer g_noFramebuffer;

// TA_LEFT, TA_RIGHT and the centred alignment (both bits) share these bits.
constexpr UINT kHorizontalAlignBits = 6;
constexpr UINT kCentredAlign = 6;

// Lets callers add coordinates in 64 bits and bring the sum back without signed overflow:
// 2147483647 + 16 comes back as 2147483647, not as a negative number that would land on the other
// side of the surface.
int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

// [SECTION] Objects and handles

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    // A null handle, as from a failed create, leaves the current object attached.
    if (!object)
        return FALSE;
    // Attaching the handle already held must not free it, or the object would keep a pointer to
    // deleted data. The call here is the member, which detaches and then frees.
    if (m_hObject != object)
        DeleteObject();
    m_hObject = object;
    return TRUE;
}

CBrush::CBrush(COLORREF colour) { CreateSolidBrush(colour); }

// The :: picks the free function, since the plain name would find this member again. Attach frees
// any brush held before, so one CBrush can be given a new colour repeatedly.
BOOL CBrush::CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto* region = new GdiObjectData;
    region->kind = GdiKind::Region;
    // The corners are stored as given, without swapping a left that lies beyond its right.
    region->rect = CRect(left, top, right, bottom);
    // Marks the data as heap-allocated, which is what lets DeleteObject free it. Stock objects and
    // inline pens leave this false.
    region->ownedByHandle = true;
    return region;
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    auto* brush = new GdiObjectData;
    brush->kind = GdiKind::Brush;
    brush->colour = colour;
    brush->ownedByHandle = true;
    return brush;
}

HFONT CreateFontA(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD /*charSet*/,
                  DWORD /*outPrecision*/, DWORD /*clipPrecision*/, DWORD /*quality*/,
                  DWORD /*pitchAndFamily*/, LPCSTR face)
{
    // Widths, angles and the precision and quality hints have no use here: text is drawn
    // upright at the face's own widths, without smoothing.
    auto* font = new GdiFontData;
    // Fonts are allocated as the larger GdiFontData, and DeleteObject relies on this kind to
    // delete them as that type.
    font->kind = GdiKind::Font;
    // FIXME: a negative height asks for the character height rather than the cell height;
    // it is taken as a cell height of the same size.
    font->font.height =
        height == 0
            ? kDefaultFontHeight
            : static_cast<int>(std::min<std::int64_t>(height < 0 ? -std::int64_t{height} : height,
                                                      std::numeric_limits<int>::max()));
    font->font.weight = weight == 0 ? FW_NORMAL : weight;
    font->font.italic = italic != 0;
    font->font.underline = underline != 0;
    font->font.strikeOut = strikeOut != 0;
    // A null or empty face name falls back to the default of FontSpec.
    font->font.face = face && *face ? face : FontSpec{}.face;
    font->ownedByHandle = true;
    return font;
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    // Stock objects and a CPen's inline data were not made with new, so they are left in place and
    // the call still reports success.
    if (!object->ownedByHandle)
        return TRUE;
    // GdiObjectData has no virtual destructor, so a font must be deleted through its real type.
    // Deleting it through the base pointer would be undefined behaviour.
    if (object->kind == GdiKind::Font)
        delete static_cast<GdiFontData*>(object);
    else
        delete object;
    return TRUE;
}

// [SECTION] Device contexts: lifetime and selection

CDC::CDC(CWnd* window)
    : m_window(window), m_record(window ? window->ActiveRecording() : nullptr),
      m_framebuffer(window ? &window->ClientFramebuffer() : &g_noFramebuffer), m_pen(&kStockPen),
      m_font(&kStockFont), m_brush(&kStockBrush)
{}

CDC::~CDC()
{
    // Drawing goes straight into the framebuffer; the window hears of it once, here, with the
    // bounding box of everything touched. The window must therefore outlive the context.
    if (m_window && !m_touched.IsRectEmpty())
        m_window->ShowClientPart(m_touched);
}

void CDC::Record(PaintRecord record)
{
    record.clip = m_framebuffer->ClipRect(m_clip);
    m_record->push_back(std::move(record));
}

CFont* CDC::SelectObject(CFont* font)
{
    HGDIOBJ object = font ? font->m_hObject : nullptr;
    // A handle of another kind is refused before anything changes, so the earlier selection stays
    // in force. It also makes the downcast to GdiFontData below valid.
    if (object && object->kind != GdiKind::Font)
        return nullptr;
    CGdiObject* previous = m_selectedFont;
    m_selectedFont = object ? font : nullptr;
    // The data pointer is cached beside the object, so the font must keep its handle, not just
    // stay alive, while it is selected. A font object with no handle selects the stock font.
    m_font = object ? static_cast<const GdiFontData*>(object) : &kStockFont;
    return static_cast<CFont*>(previous);
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    HGDIOBJ object = brush ? brush->m_hObject : nullptr;
    if (object && object->kind != GdiKind::Brush)
        return nullptr;
    CGdiObject* previous = m_selectedBrush;
    m_selectedBrush = object ? brush : nullptr;
    // As with fonts, the handle's data is cached, so giving the selected brush a new handle would
    // leave this pointing at freed data.
    m_brush = object ? object : &kStockBrush;
    return static_cast<CBrush*>(previous);
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    // Each slot holds only objects of its own class, so the typed overloads can hand back
    // what they replace as that class.
    if (auto* pen = dynamic_cast<CPen*>(object))
        return SelectObject(pen);
    if (auto* font = dynamic_cast<CFont*>(object))
        return SelectObject(font);
    if (auto* brush = dynamic_cast<CBrush*>(object))
        return SelectObject(brush);
    // Reached for regions and bare objects, and also for null, because a dynamic_cast of null
    // gives null. Going back to a stock object takes a typed null pointer.
    return nullptr;
}

// [SECTION] Device contexts: drawing

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    m_clip = CRect(std::max(m_clip.left, left), std::max(m_clip.top, top),
                   std::min(m_clip.right, right), std::min(m_clip.bottom, bottom));
    return m_framebuffer->ClipRect(m_clip).IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

BOOL CDC::LineTo(int x, int y)
{
    Touch(m_framebuffer->DrawLine(m_position.x, m_position.y, x, y, m_pen->colour, m_clip));
    if (m_record && MayReachClip(m_position, CPoint(x, y))) {
        PaintRecord line;
        line.kind = PaintRecord::Kind::Line;
        line.colour = m_pen->colour;
        line.from = m_position;
        line.to = CPoint(x, y);
        Record(std::move(line));
    }
    m_position = CPoint(x, y);
    return TRUE;
}

// A line wholly to one side of the clip sets no pixel, so a picture made from the record has
// nothing to draw of it; a curve that runs far outside the view is recorded as what it shows.
bool CDC::MayReachClip(CPoint from, CPoint to) const
{
    const CRect clip = m_framebuffer->ClipRect(m_clip);
    return std::max(from.x, to.x) >= clip.left && std::min(from.x, to.x) < clip.right &&
           std::max(from.y, to.y) >= clip.top && std::min(from.y, to.y) < clip.bottom;
}

void CDC::Polyline(const CPoint* points, int count)
{
    if (count <= 0)
        return;
    if (m_record) {
        MoveTo(points[0]);
        for (int i = 1; i < count; ++i)
            LineTo(points[i]);
        return;
    }
    Touch(m_framebuffer->DrawPolyline(points, count, m_pen->colour, m_clip));
    m_position = points[count - 1];
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!InClip(x, y))
        return CLR_INVALID;
    return m_framebuffer->GetPixel(x, y);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour)
{
    if (!m_framebuffer->Contains(x, y) || !InClip(x, y))
        return CLR_INVALID;
    m_framebuffer->SetPixel(x, y, colour);
    Touch(CRect(x, y, x + 1, y + 1));
    if (m_record) {
        PaintRecord pixel;
        pixel.kind = PaintRecord::Kind::Pixel;
        pixel.colour = colour;
        pixel.from = CPoint(x, y);
        Record(std::move(pixel));
    }
    return colour;
}

void CDC::SetPixels(const CPoint* points, int count, COLORREF colour)
{
    if (m_record) {
        for (int i = 0; i < count; ++i)
            SetPixel(points[i].x, points[i].y, colour);
        return;
    }
    Touch(m_framebuffer->SetPixels(points, count, colour, m_clip));
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    return ::FillRgn(this, region ? region->m_hObject : nullptr,
                     brush ? brush->m_hObject : nullptr);
}

void CDC::FillSolidRect(const CRect& rect, COLORREF colour)
{
    const CRect filled = m_framebuffer->FillRect(m_framebuffer->ClipRect(rect, m_clip), colour);
    Touch(filled);
    if (m_record && !filled.IsRectEmpty()) {
        PaintRecord fill;
        fill.kind = PaintRecord::Kind::Fill;
        fill.colour = colour;
        fill.rect = filled;
        Record(std::move(fill));
    }
}

BOOL CDC::DrawIcon(int x, int y, HICON icon)
{
    if (!icon || !icon->large.palette || !icon->large.pixels)
        return FALSE;
    const IconImage& image = icon->large;
    constexpr int kPaletteSize = 16;
    for (int row = 0; row < image.size; ++row) {
        for (int column = 0; column < image.size; ++column) {
            const int index = image.pixels[row * image.size + column];
            const int px = ClampToInt(std::int64_t{x} + column);
            const int py = ClampToInt(std::int64_t{y} + row);
            if (index == image.transparentIndex || index >= kPaletteSize || !InClip(px, py))
                continue;
            m_framebuffer->SetPixel(px, py, image.palette[index]);
        }
    }
    Touch(m_framebuffer->ClipRect(CRect(ClampToInt(x), ClampToInt(y),
                                        ClampToInt(std::int64_t{x} + image.size),
                                        ClampToInt(std::int64_t{y} + image.size)),
                                  m_clip));
    return TRUE;
}

// [SECTION] Device contexts: text

int CDC::SetBkMode(int mode) { return std::exchange(m_bkMode, mode); }

COLORREF CDC::SetBkColor(COLORREF colour) { return std::exchange(m_bkColour, colour); }

COLORREF CDC::SetTextColor(COLORREF colour) { return std::exchange(m_textColour, colour); }

UINT CDC::SetTextAlign(UINT align) { return std::exchange(m_textAlign, align); }

BOOL CDC::TextOut(int x, int y, const char* text, int length)
{
    TextRasterizer* rasterizer = GetTextRasterizer();
    if (!rasterizer || !text || length < 0)
        return FALSE;
    if (length == 0)
        return TRUE;
    const TextMask& mask = rasterizer->Render(m_font->font, std::string_view(text, length));

    std::int64_t left = x;
    if ((m_textAlign & kHorizontalAlignBits) == kCentredAlign)
        left -= mask.width / 2;
    else if (m_textAlign & TA_RIGHT)
        left -= mask.width;
    // Far-off text stays off the framebuffer when clamped; only its distance from it shrinks.
    const int cellLeft = ClampToInt(left);
    if (m_bkMode == OPAQUE)
        FillSolidRect(CRect(cellLeft, y, ClampToInt(left + mask.width),
                            ClampToInt(std::int64_t{y} + mask.height)),
                      m_bkColour);
    Touch(m_framebuffer->DrawMask(cellLeft, y, mask.width, mask.height, mask.bits.data(),
                                  m_textColour, m_clip));
    if (m_record) {
        PaintRecord cell;
        cell.kind = PaintRecord::Kind::Text;
        cell.colour = m_textColour;
        cell.rect = CRect(cellLeft, y, ClampToInt(left + mask.width),
                          ClampToInt(std::int64_t{y} + mask.height));
        cell.text.assign(text, static_cast<std::size_t>(length));
        cell.font = m_font->font;
        Record(std::move(cell));
    }
    return TRUE;
}

CSize CDC::GetTextExtent(const char* text, int length) const
{
    TextRasterizer* rasterizer = GetTextRasterizer();
    // Empty text, or a missing rasterizer, still gives the font's height with zero width, so line
    // spacing can be worked out from it.
    if (!rasterizer || !text || length <= 0)
        return CSize(0, m_font->font.height);
    const TextMask& mask = rasterizer->Render(m_font->font, std::string_view(text, length));
    return CSize(mask.width, mask.height);
}

CPaintDC::CPaintDC(CWnd* window) : CDC(window), m_hDC(this)
{
    // The base constructor has already picked up the window's surface and recording by the time
    // the window is validated.
    if (window)
        window->ValidateClient();
}

CPaintDC::~CPaintDC() = default;

// [SECTION] Free functions on handles

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    if (!dc || !region || !brush || region->kind != GdiKind::Region ||
        brush->kind != GdiKind::Brush)
        return FALSE;
    // Going through FillSolidRect gives the fill the context's clipping, touched area and
    // recording. The brush passed in supplies the colour; the one selected in the context plays no
    // part.
    dc->FillSolidRect(region->rect, brush->colour);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return dc ? dc->DrawIcon(x, y, icon) : FALSE; }

// A null context gives the same CLR_INVALID as a pixel outside the clip, so the caller can't tell
// the two apart.
COLORREF GetPixel(HDC dc, int x, int y) { return dc ? dc->GetPixel(x, y) : CLR_INVALID; }

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour)
{
    return dc ? dc->SetPixel(x, y, colour) : CLR_INVALID;
}
