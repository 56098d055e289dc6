#pragma once
// Where the texts of the tick labels and the axis offsets land, worked out before anything is
// drawn: each label is kept inside the picture, moved in from an edge as little as it needs, and
// a label that would touch another is left out rather than drawn over it.

#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "plot/AxisOffset.h"
#include "plot/TickLabelFormat.h"
#include "plot/TimeAxis.h"

class CPlotView;

// One text of a label, as DrawLabelText draws it from these pen and text settings.
struct LabelPiece {
    std::string text;
    int x = 0;
    int y = 0;
    int height = 0;
    int raise = 0;
    int alignRight = 0;
};

// A label's texts, each with the bounds of the pixels it inks (right and bottom exclusive; an
// empty rectangle for a text that inks nothing), and the pen and alignment that drawing it
// leaves behind, as DrawLabel leaves them.
struct PlacedLabel {
    std::vector<LabelPiece> pieces;
    std::vector<CRect> ink;
    int endX = 0;
    int endY = 0;
    int endAlign = 0;

    void Shift(int dx, int dy);
    // The bounds of all the pixels inked; empty when none is.
    CRect Bounds() const;
};

// The label laid out from the pen at (x, y) as DrawLabel lays it out at the view's font height,
// its ink not yet measured (left empty).
PlacedLabel LayOutLabel(const CPlotView& view, const TickLabelText& label, int alignRight, int x,
                        int y);
// The same with the ink of each text measured from the masks the rasterizer draws them with.
PlacedLabel MeasuredLabel(const CPlotView& view, const TickLabelText& label, int alignRight, int x,
                          int y);

// Whether some text of one inks a pixel with no clear row or column between it and a pixel of
// the other: glyphs that touch read as one.
bool LabelsTouch(const PlacedLabel& a, const PlacedLabel& b);

// Moves the label the least it takes to ink only inside `area`, where it reaches more than one
// column or row past an edge (one is left as it always was); false, and the label as it was,
// where it is wider or taller than the area.
bool FitInside(PlacedLabel& label, const CRect& area);

// Where labels may ink: the plot strip as far as the client area holds it (the pass clears it
// and clips to it), or nothing for a window without a client area.
CRect LabelArea(const CPlotView& view);

// The calendar ticks of the frame's x span where the x axis is time and has them; none, and the
// axis ticks as numbers, otherwise.
std::optional<TimeTicks> XTimeTicks(const CPlotView& view);

// The axis offsets as DrawAxisOffsets writes them, and on a time x axis its context in the x
// offset's place. An axis whose offset has no room is not labelled at all: its tick labels
// would state values without the base they need.
struct OffsetPlacement {
    std::optional<PlacedLabel> y;
    std::optional<PlacedLabel> x;
    bool yUnlabelled = false;
    bool xUnlabelled = false;
};
OffsetPlacement PlaceAxisOffsets(const CPlotView& view);

// The text of tick t's label on an axis with this offset.
TickLabelText AxisTickLabelText(float t, const AxisOffset& offset, int digits);
