#pragma once
// The plot engine: the graph window's plot state, the mapping between data and pixels, axis
// ranges and ticks, tick labels, the axes, the curve and the paint pass. Every member is public
// and plain, so that the window's handlers and the tests drive them directly.
//
// Spaces are in the names: px/py are client pixels (y grows downward), x/y are data values.
// Ranges, steps, ticks and scales are stored as 32-bit floats and computed in double between
// stores; where the code rounds to float, a float variable or a named cast shows it.

#include "plot/Surface.h"

// Layout of the client area, in pixels.
inline constexpr int kPlotLeft = 80;
inline constexpr int kPlotTop = 70;
inline constexpr int kPlotRightMargin = 15;
inline constexpr int kPlotBottomMargin = 30;
// The plot strip starts this far above the plot area's top edge.
inline constexpr int kPlotStripOffset = 25;

inline constexpr COLORREF kAxisColour = RGB(0, 200, 0);
inline constexpr COLORREF kCurveColour = RGB(255, 255, 0);
inline constexpr COLORREF kDotColour = RGB(255, 255, 255);
inline constexpr COLORREF kLabelColour = RGB(0, 255, 0);

inline constexpr int kOptionsSize = 20;  // m_options with its NUL

// Pixel rows of mapped points are limited to this band; columns to the wider one, which keeps
// every line's end a finite int whose differences fit an int.
inline constexpr double kMinPixelRow = -100.0;
inline constexpr double kMaxPixelRow = 2000.0;
inline constexpr double kMinPixelColumn = -1.0e9;
inline constexpr double kMaxPixelColumn = 1.0e9;

class CPlotView : public CDialog {
public:
    CPlotView(UINT templateId, CWnd* parent);

    // Mapping.
    double PixelToDataX(int px) const;
    double PixelToDataY(int py) const;
    // The pixel a data point maps to, as PlotTo, PlotDot and the snapped cursor use it.
    int DataToPixelX(float x) const;
    int DataToPixelY(float y) const;
    void PlotTo(float x, float y, int draw);
    void StepPen(int dx, int dy, int draw);
    // Point i's x: m_xValues[i], or i itself without an x array.
    float PointX(int i) const;

    // Ranges and ticks.
    void FindDataRange(const float* values, int count, float* min, float* max);
    float ComputeTicks(float low, float high);
    void SetAxisRanges(float xLow, float xHigh, float yLow, float yHigh);

    // Tick labels.
    int DrawTickLabel(float value, int digits, int alignRight);
    void DrawLabelText(const char* text);
    int LabelTextWidth(const char* text) const;

    // Axes.
    void DrawFrame();
    void DrawXTicks();
    void DrawYTicks();

    // Curve and paint pass.
    void ClearPlotArea();
    void DrawPlot();
    void DrawMarker(float x, float y, int h);
    void PlotDot(float x, float y, COLORREF colour);
    void OnPaint();
    BOOL HasOption(char letter) const;

    float* m_xValues = nullptr;
    float* m_yValues = nullptr;
    int m_count = 0;
    char m_options[kOptionsSize] = {};
    float m_tickStep = 0.0f;
    float m_firstTick = 0.0f;
    float m_lastTick = 0.0f;
    int m_labelDigits = 3;
    int m_left = kPlotLeft;
    int m_top = kPlotTop;
    int m_width = 0;
    int m_height = 0;
    float m_xScale = 1.0f;
    float m_yScale = 1.0f;
    int m_penX = 0;
    int m_penY = 0;
    COLORREF m_axisColour = kAxisColour;
    COLORREF m_curveColour = kCurveColour;
    COLORREF m_dotColour = kDotColour;
    // Markers drawn before anything else set the pen take the axis colour.
    COLORREF m_penColour = kAxisColour;
    int m_fontHeight = 16;
    int m_alignRight = 0;
    int m_textRaise = 0;
    // Empty, so the hover outline is never drawn.
    CRect m_hoverRect{0, 0, 0, 0};
    int m_hoverShown = 0;
    int m_logX = 0;
    int m_logY = 0;
    int m_beforeFirstPaint = 1;
    int m_includeOrigin = 0;
    int m_lockToCurve = 0;
    int m_linesOff = 0;
    int m_crossX = 0;
    int m_crossY = 0;
    int m_downX = 0;
    int m_downY = 0;
    int m_cursorX = 0;
    int m_cursorY = 0;
    int m_needsPaint = 1;
    float m_xMax = 1.0f;
    float m_xMin = 0.0f;
    float m_yMax = 1.0f;
    float m_yMin = 0.0f;
};
