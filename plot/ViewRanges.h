#pragma once
// A view's ranges: the ends of both axes as the range boxes hold them, 32-bit floats in the
// units the axes show (logarithms on a log axis), and the arithmetic the window's ways of
// moving about are made of. Each operation computes in double between the stored ends and
// stores each new end as a float once, so the ranges a command leaves are those it always left.
//
// The window's commands compute the ranges here and then show them; what a plot can be drawn
// on (finite, ordered, a scale that is a float) is the window's to decide.

#include <cmath>
#include <utility>

struct ViewRanges {
    float xMin = 0.0f;
    float xMax = 1.0f;
    float yMin = 0.0f;
    float yMax = 1.0f;

    bool operator==(const ViewRanges&) const = default;

    double XSpan() const { return static_cast<double>(xMax) - xMin; }
    double YSpan() const { return static_cast<double>(yMax) - yMin; }

    // Both ends of x moved by dx and both ends of y by dy, in data units.
    ViewRanges Shifted(double dx, double dy) const;
    // Each end's distance from (x, y) times the axis's factor, so that the point keeps its
    // place: a factor below 1 zooms in. A factor of 1 leaves that axis exactly as it is.
    ViewRanges ZoomedAbout(double x, double y, double xFactor, double yFactor) const;
    // Both axes widened (factor above 1) or narrowed about their centres. An axis whose new
    // ends would leave the float range stays as it is; a reversed result is taken in order.
    ViewRanges ZoomedAboutCentre(double factor) const;
};

namespace viewranges {

// The widened or narrowed ends of one axis; the axis as it was when an end leaves the floats.
inline void ZoomAxisAboutCentre(float& low, float& high, double factor)
{
    const double centre = (static_cast<double>(high) + low) * 0.5;
    const double half = (static_cast<double>(high) - low) * 0.5;
    float newHigh = static_cast<float>(centre + half * factor);
    float newLow = static_cast<float>(centre - half * factor);
    if (!std::isfinite(newLow) || !std::isfinite(newHigh))
        return;
    if (newLow > newHigh)
        std::swap(newLow, newHigh);
    low = newLow;
    high = newHigh;
}

}  // namespace viewranges

inline ViewRanges ViewRanges::Shifted(double dx, double dy) const
{
    return {static_cast<float>(xMin + dx), static_cast<float>(xMax + dx),
            static_cast<float>(yMin + dy), static_cast<float>(yMax + dy)};
}

inline ViewRanges ViewRanges::ZoomedAbout(double x, double y, double xFactor, double yFactor) const
{
    ViewRanges zoomed = *this;
    if (xFactor != 1.0) {
        zoomed.xMin = static_cast<float>(x - (x - xMin) * xFactor);
        zoomed.xMax = static_cast<float>(x + (xMax - x) * xFactor);
    }
    if (yFactor != 1.0) {
        zoomed.yMin = static_cast<float>(y - (y - yMin) * yFactor);
        zoomed.yMax = static_cast<float>(y + (yMax - y) * yFactor);
    }
    return zoomed;
}

inline ViewRanges ViewRanges::ZoomedAboutCentre(double factor) const
{
    ViewRanges zoomed = *this;
    viewranges::ZoomAxisAboutCentre(zoomed.xMin, zoomed.xMax, factor);
    viewranges::ZoomAxisAboutCentre(zoomed.yMin, zoomed.yMax, factor);
    return zoomed;
}
