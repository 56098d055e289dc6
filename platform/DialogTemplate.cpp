// Dialog units to pixels.

#include "platform/DialogTemplate.h"

#include <cstdlib>
#include <string_view>

namespace {

// Base units of the two fonts our templates name; anything else is measured as the first.
constexpr DialogUnits kSansSerif8Units{6, 13};
constexpr DialogUnits kSystem10Units{8, 16};

// value * numerator / denominator, rounded to nearest with halves away from zero, the usual
// dialog-unit rounding (721.5 pixels become 722).
int ScaleRounded(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long magnitude = (std::llabs(product) * 2 + denominator) / (2LL * denominator);
    return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

}  // namespace

DialogUnits DialogBaseUnits(const DialogTemplate& dialog)
{
    const std::string_view face = dialog.fontFace ? dialog.fontFace : "";
    if (face == "System" && dialog.fontPoints == 10)
        return kSystem10Units;
    return kSansSerif8Units;
}

int DluToPixelsX(int dlu, DialogUnits units) { return ScaleRounded(dlu, units.baseX, 4); }

int DluToPixelsY(int dlu, DialogUnits units) { return ScaleRounded(dlu, units.baseY, 8); }

CRect ControlRectPixels(const ControlTemplate& control, DialogUnits units)
{
    // Each edge is mapped on its own, so that controls that meet in dialog units meet in
    // pixels too.
    return CRect(DluToPixelsX(control.x, units), DluToPixelsY(control.y, units),
                 DluToPixelsX(control.x + control.cx, units),
                 DluToPixelsY(control.y + control.cy, units));
}

CSize DialogClientSize(const DialogTemplate& dialog)
{
    const DialogUnits units = DialogBaseUnits(dialog);
    return CSize(DluToPixelsX(dialog.cx, units), DluToPixelsY(dialog.cy, units));
}
