#pragma once
// GDI-style drawing on a window's client-area framebuffer (see Framebuffer.h for the
// conventions: half-open lines and fills, everything clipped).
//
// Device contexts are cheap: a CClientDC allocates nothing and creates no Qt object; it draws
// into the window's framebuffer and, when it goes, asks the window to show the part it
// touched. Pens are values; fonts, brushes and regions made by the Create* functions live
// until DeleteObject (or the CGdiObject they are attached to) frees them.

#include <climits>
#include <string>

#include <vector>

#include "platform/PaintRecord.h"
#include "platform/TextRaster.h"
#include "platform/Types.h"

class CWnd;
class CDC;
class Framebuffer;
struct IconResource;

enum class GdiKind { None, Pen, Brush, Font, Region };

// What a GDI handle points at. Handles made by the Create* functions are heap objects
// (`ownedByHandle`); a CPen keeps its data inline. A font handle points at the GdiFontData
// that holds it, so that pens, brushes and regions stay plain data, cheap to make per line.
struct GdiObjectData {
    GdiKind kind = GdiKind::None;
    COLORREF colour = 0;      // pen or brush colour
    int penStyle = PS_SOLID;  // every pen draws solid, one pixel wide
    int penWidth = 1;
    CRect rect;  // region
    bool ownedByHandle = false;
};

struct GdiFontData : GdiObjectData {
    FontSpec font;
};

using HGDIOBJ = GdiObjectData*;
using HPEN = GdiObjectData*;
using HBRUSH = GdiObjectData*;
using HFONT = GdiObjectData*;
using HRGN = GdiObjectData*;
using HDC = CDC*;
using HICON = const IconResource*;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HBRUSH CreateSolidBrush(COLORREF colour);
// A positive height is the cell height in pixels (ascent plus descent), 0 the default 16;
// weight 0 means FW_NORMAL; the face defaults to "Arial". Width, escapement, orientation,
// character set, precisions, quality and pitch are not used: text is upright and unsmoothed.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
// Frees an object made by a Create* function; anything else is left alone.
BOOL DeleteObject(HGDIOBJ object);
// Fills the region's rectangle (right and bottom edges exclusive) with the brush's colour.
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() { DeleteObject(); }

    // Takes over a handle from a Create* function; the object frees it when it goes.
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach()
    {
        HGDIOBJ object = m_hObject;
        m_hObject = nullptr;
        return object;
    }
    BOOL DeleteObject()
    {
        if (!m_hObject)
            return FALSE;
        HGDIOBJ object = Detach();
        if (object->ownedByHandle)
            ::DeleteObject(object);
        return TRUE;
    }
    operator HGDIOBJ() const { return m_hObject; }

    HGDIOBJ m_hObject = nullptr;
};

// The plot makes a pen for every line, so a pen is a value held in the object itself, made
// and freed without a call.
class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    // Lets go of the handle while the data it points at still exists.
    ~CPen() override { DeleteObject(); }
    BOOL CreatePen(int style, int width, COLORREF colour)
    {
        DeleteObject();
        m_data.kind = GdiKind::Pen;
        m_data.colour = colour;
        m_data.penStyle = style;
        m_data.penWidth = width;
        m_data.ownedByHandle = false;
        m_hObject = &m_data;
        return TRUE;
    }

private:
    GdiObjectData m_data;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour);
    BOOL CreateSolidBrush(COLORREF colour);
};

class CFont : public CGdiObject {};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
};

// A drawing context on one window's client area. The defaults of a fresh context: black
// one-pixel pen, default font (16-pixel "Arial"), text colour black, background mode OPAQUE
// with a white background, alignment TA_LEFT | TA_TOP, current position (0, 0), clipped to
// the client area alone. It collects the rectangle its drawing touched; when it goes, the
// window is asked to show that rectangle, or nothing if nothing was drawn. A context on no
// window (null) draws nothing.
class CDC {
public:
    explicit CDC(CWnd* window);
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    HDC GetSafeHdc() { return this; }
    operator HDC() { return this; }

    // Selecting returns what was selected before: the stock object shows as nullptr, and
    // selecting nullptr selects the stock object again. An object whose handle is of another
    // kind (a font handle attached to a CPen, say) selects nothing and gives nullptr; the
    // general overload goes by the object's class, and a CRgn or bare CGdiObject selects
    // nothing. An object must stay alive while it is selected.
    CGdiObject* SelectObject(CGdiObject* object);
    CPen* SelectObject(CPen* pen)
    {
        HGDIOBJ object = pen ? pen->m_hObject : nullptr;
        if (object && object->kind != GdiKind::Pen)
            return nullptr;
        CGdiObject* previous = m_selectedPen;
        m_selectedPen = object ? pen : nullptr;
        m_pen = object ? object : &kStockPen;
        return static_cast<CPen*>(previous);
    }
    CFont* SelectObject(CFont* font);
    CBrush* SelectObject(CBrush* brush);

    CPoint MoveTo(int x, int y)
    {
        const CPoint previous = m_position;
        m_position = CPoint(x, y);
        return previous;
    }
    CPoint MoveTo(CPoint point) { return MoveTo(point.x, point.y); }
    // Line in the selected pen from the current position up to, not including, (x, y); the
    // current position becomes (x, y).
    BOOL LineTo(int x, int y);
    BOOL LineTo(CPoint point) { return LineTo(point.x, point.y); }
    CPoint GetCurrentPosition() const { return m_position; }
    // LineTo from each point to the next, starting at the first; the current position
    // becomes the last point.
    void Polyline(const CPoint* points, int count);

    // Narrows the clip rectangle to its part inside (left, top, right, bottom), right and
    // bottom exclusive. Every primitive of the context keeps to it: lines set exactly the
    // pixels of their unclipped walk that lie inside, fills, text and icons their part inside,
    // and pixels outside read as CLR_INVALID and are not written. NULLREGION when nothing is
    // left, else SIMPLEREGION.
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const CRect& rect)
    {
        return IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom);
    }

    COLORREF GetPixel(int x, int y) const;
    COLORREF SetPixel(int x, int y, COLORREF colour);
    // SetPixel for each point in turn, in one colour.
    void SetPixels(const CPoint* points, int count, COLORREF colour);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    void FillSolidRect(const CRect& rect, COLORREF colour);
    BOOL DrawIcon(int x, int y, HICON icon);

    int SetBkMode(int mode);
    COLORREF SetBkColor(COLORREF colour);
    COLORREF SetTextColor(COLORREF colour);
    UINT SetTextAlign(UINT align);
    // TA_LEFT places the text's top-left corner at (x, y), TA_RIGHT its top-right corner;
    // the text is the rasterizer's mask in the text colour, on its cell filled with the
    // background colour when the mode is OPAQUE. Without a rasterizer it draws nothing and
    // gives FALSE.
    BOOL TextOut(int x, int y, const char* text, int length);
    BOOL TextOut(int x, int y, const std::string& text)
    {
        return TextOut(x, y, text.c_str(), static_cast<int>(text.size()));
    }
    // Width and height of the text in the selected font, in pixels.
    CSize GetTextExtent(const char* text, int length) const;

protected:
    // What a fresh context has selected.
    static constexpr GdiObjectData kStockPen{GdiKind::Pen, RGB(0, 0, 0), PS_SOLID, 1, {}, false};
    static constexpr GdiObjectData kStockBrush{GdiKind::Brush, RGB(255, 255, 255), PS_SOLID, 1, {},
                                               false};
    static constexpr CRect kNoClip{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    // Records that pixels in `rect` changed, so the window shows them when the context goes.
    void Touch(const CRect& rect)
    {
        if (rect.IsRectEmpty())
            return;
        if (m_touched.IsRectEmpty()) {
            m_touched = rect;
            return;
        }
        m_touched.left = rect.left < m_touched.left ? rect.left : m_touched.left;
        m_touched.top = rect.top < m_touched.top ? rect.top : m_touched.top;
        m_touched.right = rect.right > m_touched.right ? rect.right : m_touched.right;
        m_touched.bottom = rect.bottom > m_touched.bottom ? rect.bottom : m_touched.bottom;
    }

    bool InClip(int x, int y) const
    {
        return x >= m_clip.left && x < m_clip.right && y >= m_clip.top && y < m_clip.bottom;
    }

    // Notes a primitive when the window records its paint.
    void Record(PaintRecord record);
    bool MayReachClip(CPoint from, CPoint to) const;

    CWnd* m_window;
    // The window's paint record while it records; null otherwise.
    std::vector<PaintRecord>* m_record;
    Framebuffer* m_framebuffer;  // an empty one when there is no window
    CRect m_clip = kNoClip;      // besides the framebuffer's own edges, which every call keeps to
    CPoint m_position;
    const GdiObjectData* m_pen;
    const GdiFontData* m_font;
    const GdiObjectData* m_brush;
    CGdiObject* m_selectedPen = nullptr;
    CGdiObject* m_selectedFont = nullptr;
    CGdiObject* m_selectedBrush = nullptr;
    int m_bkMode = OPAQUE;
    COLORREF m_bkColour = RGB(255, 255, 255);
    COLORREF m_textColour = RGB(0, 0, 0);
    UINT m_textAlign = TA_LEFT | TA_TOP;
    CRect m_touched;  // empty while nothing was drawn
};

// A context for drawing on the whole client area at any time.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window) : CDC(window) {}
};

// Begins a paint cycle: constructing one validates the window (the pending paint request is
// answered); destroying it ends the cycle.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    HDC m_hDC;
};
