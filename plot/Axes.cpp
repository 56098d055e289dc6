// The axes: the frame with the two zero lines, and the tick marks with their labels on the
// bottom and left edges and mirror marks on the top and right edges; and the optional grid,
// dotted lines across the plot area at the labelled ticks. A time x axis ticks on the calendar.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plot/LabelLayout.h"
#include "plot/PlotView.h"

namespace {

constexpr int kTickMark = 4;      // each stroke of a mark, and a mirror mark
constexpr int kXLabelPeriod = 2;  // x labels on ticks 0, 2, 4, ...
// y labels on ticks 0, 4, 8, ... on a plot area this high or lower, else 0, 2, 4, ...
constexpr int kShortPlotHeight = 100;
constexpr int kShortYLabelPeriod = 4;
constexpr int kTallYLabelPeriod = 2;
// From the end of an 8-pixel mark to the label's anchor.
constexpr int kXLabelDx = -6;
constexpr int kXLabelDy = 12;
constexpr int kYLabelDx = -12;
constexpr int kYLabelDy = -7;
// A tick this close to zero, in steps, is the tick at zero with a rounding residue.
constexpr double kZeroSnap = 0.001;
// The grid's lines set every other pixel.
constexpr int kGridDotSpacing = 2;

// Every how many ticks one carries a label.
int LabelPeriod(const CPlotView& view, bool isX)
{
    if (isX)
        return kXLabelPeriod;
    return view.m_height <= kShortPlotHeight ? kShortYLabelPeriod : kTallYLabelPeriod;
}

// Whether tick t lies on the frame's span of its axis in pixels: -1 before its low end, 1
// past its high end, else 0. A range that is not a whole number of steps (a drag zoom, a
// wheel turn, a typed range) has its last tick, which covers the end, beyond the frame.
int TickSide(const CPlotView& view, bool isX, float t)
{
    const int at = isX ? view.DataToPixelX(t) : view.DataToPixelY(t);
    const int low = isX ? view.DataToPixelX(view.m_xMin) : view.DataToPixelY(view.m_yMin);
    const int high = isX ? view.DataToPixelX(view.m_xMax) : view.DataToPixelY(view.m_yMax);
    if (at >= std::min(low, high) && at <= std::max(low, high))
        return 0;
    return t > (isX ? view.m_xMax : view.m_yMax) ? 1 : -1;
}

// A time x axis's ticks: visit(t, k, label) for each calendar tick on the frame, t its value
// in the axis's floats and k its number along the calendar, so that the labelled ones (every
// second) stay the same ones as the view moves. The number of ticks walked.
template <typename Visit>
int WalkTimeTicks(CPlotView& view, const TimeTicks& ticks, Visit&& visit)
{
    // The tick state as the number walk leaves it, for the y axis drawn after it.
    view.ComputeTicks(view.m_xMin, view.m_xMax);
    for (const TimeTick& tick : ticks.ticks) {
        const float t = view.m_xOffset.ToView(tick.seconds);
        if (TickSide(view, true, t) == 0)
            visit(t, tick.index, &tick.label);
    }
    return static_cast<int>(ticks.ticks.size());
}

// The ticks of one axis as the axes draw them: ComputeTicks on the range shown, then
// visit(t, k, nullptr) for the k-th tick t, from the first at or above the low end while the
// ticks stay at or below the last one and on the frame; a time x axis's calendar ticks instead.
// The number of ticks walked.
template <typename Visit>
int WalkTicks(CPlotView& view, bool isX, Visit&& visit)
{
    if (isX) {
        if (const std::optional<TimeTicks> time = XTimeTicks(view))
            return WalkTimeTicks(view, *time, visit);
    }
    const float low = isX ? view.m_xMin : view.m_yMin;
    float t = isX ? view.ComputeTicks(view.m_xMin, view.m_xMax)
                  : view.ComputeTicks(view.m_yMin, view.m_yMax);
    if (t < low)
        t = static_cast<float>(static_cast<double>(t) + view.m_tickStep);
    int k = 0;
    for (;;) {
        const int side = TickSide(view, isX, t);
        if (side > 0)
            break;
        if (side == 0)
            visit(t, k, nullptr);
        const float nextTick = CPlotView::NextTick(t, view.m_tickStep);
        ++k;
        // Where the step no longer moves a float tick (a range narrow for its distance from
        // zero) the loop would never end.
        if (!(nextTick > t) || k >= kMaxTicks)
            break;
        t = nextTick;
        if (!(t <= view.m_lastTick))
            break;
    }
    return k;
}

// The tick state the walks leave behind, put back: a walk made only to plan must leave the
// axes drawn after it the state they would have found (a both-zero range ticks on).
class SavedTickState {
public:
    explicit SavedTickState(CPlotView& view)
        : m_view(view), m_step(view.m_tickStep), m_first(view.m_firstTick), m_last(view.m_lastTick),
          m_digits(view.m_labelDigits)
    {}
    ~SavedTickState()
    {
        m_view.m_tickStep = m_step;
        m_view.m_firstTick = m_first;
        m_view.m_lastTick = m_last;
        m_view.m_labelDigits = m_digits;
    }
    SavedTickState(const SavedTickState&) = delete;
    SavedTickState& operator=(const SavedTickState&) = delete;

private:
    CPlotView& m_view;
    float m_step, m_first, m_last;
    int m_digits;
};

// The labels of one axis as they are drawn: every how many ticks one is, and the labels with
// the index of their tick.
struct TickLabelPlan {
    int period = 1;
    std::vector<std::pair<std::int64_t, PlacedLabel>> labels;

    const PlacedLabel* At(std::int64_t k) const
    {
        for (const auto& [tick, label] : labels)
            if (tick == k)
                return &label;
        return nullptr;
    }
};

bool AnyTwoTouch(const std::vector<std::pair<std::int64_t, PlacedLabel>>& labels)
{
    for (std::size_t a = 0; a < labels.size(); ++a)
        for (std::size_t b = a + 1; b < labels.size(); ++b)
            if (LabelsTouch(labels[a].second, labels[b].second))
                return true;
    return false;
}

bool TouchesOffset(const PlacedLabel& label, const OffsetPlacement& offsets)
{
    return (offsets.x && LabelsTouch(label, *offsets.x)) ||
           (offsets.y && LabelsTouch(label, *offsets.y));
}

// Every label of the axis at its tick, moved into the picture where it would leave it. Labels
// that touch each other thin out as a whole, every second one left out and so on, so that the
// labelled ticks stay evenly spaced; one that has no room at all, or would write over an axis
// offset, is left out alone. A y label that would touch an x label gives way to it.
TickLabelPlan PlanTickLabels(CPlotView& view, bool isX)
{
    TickLabelPlan plan;
    plan.period = LabelPeriod(view, isX);
    const CRect area = LabelArea(view);
    const OffsetPlacement offsets = PlaceAxisOffsets(view);
    if (area.IsRectEmpty() || (isX ? offsets.xUnlabelled : offsets.yUnlabelled))
        return plan;

    std::vector<std::pair<std::int64_t, PlacedLabel>> candidates;
    {
        const SavedTickState saved(view);
        WalkTicks(view, isX, [&](float t, std::int64_t k, const std::string* timeLabel) {
            if (k % plan.period != 0)
                return;
            const int x = isX ? view.DataToPixelX(t) + kXLabelDx
                              : view.DataToPixelX(view.m_xMin) + 2 * kTickMark + kYLabelDx;
            const int y = isX ? view.DataToPixelY(view.m_yMin) - 2 * kTickMark + kXLabelDy
                              : view.DataToPixelY(t) + kYLabelDy;
            const TickLabelText text =
                timeLabel ? TickLabelText{*timeLabel, 0} : view.TickLabelFor(t, isX);
            PlacedLabel label = MeasuredLabel(view, text, isX ? 0 : 1, x, y);
            if (FitInside(label, area) && !TouchesOffset(label, offsets))
                candidates.emplace_back(k, std::move(label));
        });
    }
    for (;;) {
        plan.labels.clear();
        for (const auto& candidate : candidates)
            if (candidate.first % plan.period == 0)
                plan.labels.push_back(candidate);
        if (plan.labels.size() <= 1 || !AnyTwoTouch(plan.labels))
            break;
        plan.period *= 2;
    }
    if (!isX) {
        const TickLabelPlan xPlan = PlanTickLabels(view, true);
        std::erase_if(plan.labels, [&xPlan](const auto& yLabel) {
            return std::any_of(xPlan.labels.begin(), xPlan.labels.end(), [&](const auto& xLabel) {
                return LabelsTouch(yLabel.second, xLabel.second);
            });
        });
    }
    return plan;
}

}  // namespace

void CPlotView::DrawFrame()
{
    m_penColour = m_axisColour;
    PlotTo(m_xMin, m_yMin, 0);
    PlotTo(m_xMax, m_yMin, 1);
    PlotTo(m_xMax, m_yMax, 1);
    PlotTo(m_xMin, m_yMax, 1);
    PlotTo(m_xMin, m_yMin, 1);
    // The zero lines, wherever zero maps, inside the frame or not.
    PlotTo(ZeroX(), m_yMin, 0);
    PlotTo(ZeroX(), m_yMax, 1);
    PlotTo(m_xMin, ZeroY(), 0);
    PlotTo(m_xMax, ZeroY(), 1);
}

float CPlotView::NextTick(float t, float step)
{
    // Ticks accumulate by addition rather than as first tick plus a multiple of the step; the
    // snap turns the rounding residue near zero into a true zero.
    const double next = static_cast<double>(t) + step;
    if (std::fabs(next / step) < kZeroSnap)
        return 0.0f;
    return static_cast<float>(next);
}

void CPlotView::DrawXTicks() { DrawTicks(TickAxis::X); }

void CPlotView::DrawYTicks() { DrawTicks(TickAxis::Y); }

int CPlotView::DrawTicks(TickAxis axis)
{
    const bool isX = axis == TickAxis::X;
    const TickLabelPlan plan = PlanTickLabels(*this, isX);
    m_penColour = m_axisColour;
    // Strokes go into the plot area: up from the bottom edge, right from the left edge.
    const int strokeDx = isX ? 0 : kTickMark;
    const int strokeDy = isX ? -kTickMark : 0;
    return WalkTicks(*this, isX, [&](float t, std::int64_t k, const std::string*) {
        if (isX)
            PlotTo(t, m_yMin, 0);
        else
            PlotTo(m_xMin, t, 0);
        StepPen(strokeDx, strokeDy, 1);
        if (k % plan.period == 0) {
            StepPen(strokeDx, strokeDy, 1);
            if (const PlacedLabel* label = plan.At(k))
                DrawPlacedLabel(*label);
        }
        if (isX)
            PlotTo(t, m_yMax, 0);
        else
            PlotTo(m_xMax, t, 0);
        StepPen(-strokeDx, -strokeDy, 1);
    });
}

void CPlotView::DrawGrid()
{
    // The walk below leaves its own tick state behind; the axes after it must start from the
    // state they would have found without the grid, or a both-zero range would tick on.
    const float savedStep = m_tickStep;
    const float savedFirst = m_firstTick;
    const float savedLast = m_lastTick;
    const int savedDigits = m_labelDigits;

    // Inside the frame, as the frame's own pixels lie, and never beyond what the pass clears;
    // the frame drawn afterwards covers the grid's ends on its edges.
    const CRect strip = PlotStripRect();
    const int frameLeft = std::max(DataToPixelX(m_xMin), static_cast<int>(strip.left));
    const int frameRight = std::min(DataToPixelX(m_xMax), static_cast<int>(strip.right) - 1);
    const int frameTop = std::max(DataToPixelY(m_yMax), static_cast<int>(strip.top));
    const int frameBottom = std::min(DataToPixelY(m_yMin), static_cast<int>(strip.bottom) - 1);
    m_pass.gridPoints.clear();
    if (frameLeft <= frameRight && frameTop <= frameBottom) {
        // Every other pixel, counted from the frame's top-left corner on both axes, so
        // that crossing lines share their dots.
        WalkTicks(*this, true, [&](float t, std::int64_t k, const std::string*) {
            const int column = DataToPixelX(t);
            if (k % LabelPeriod(*this, true) != 0 || column < frameLeft || column > frameRight)
                return;
            for (int row = frameTop; row <= frameBottom; row += kGridDotSpacing)
                m_pass.gridPoints.emplace_back(column, row);
        });
        WalkTicks(*this, false, [&](float t, std::int64_t k, const std::string*) {
            const int row = DataToPixelY(t);
            if (k % LabelPeriod(*this, false) != 0 || row < frameTop || row > frameBottom)
                return;
            for (int column = frameLeft; column <= frameRight; column += kGridDotSpacing)
                m_pass.gridPoints.emplace_back(column, row);
        });
    }
    m_tickStep = savedStep;
    m_firstTick = savedFirst;
    m_lastTick = savedLast;
    m_labelDigits = savedDigits;

    if (m_pass.gridPoints.empty())
        return;
    // Dots, as the data's dots are drawn: a recorded pass keeps them for the vector picture.
    CClientDC dc(this);
    ApplyPassClip(dc);
    dc.SetPixels(m_pass.gridPoints.data(), static_cast<int>(m_pass.gridPoints.size()),
                 m_gridColour);
}
