// Reads a data file and ranges it as the plot would, through the engine's own headers (which
// need C++20), and prints the axis it gets.

#include <cstdio>
#include <vector>

#include "data/DataFile.h"
#include "plot/PlotView.h"

namespace {
constexpr int kMaxPoints = 10000;
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: consumer DATA_FILE\n", stderr);
        return 2;
    }
    std::vector<float> x(kMaxPoints);
    std::vector<float> y(kMaxPoints);
    const int count = ReadDataFile(argv[1], 0, x.data(), y.data(), kMaxPoints);
    if (count == 0) {
        std::fprintf(stderr, "no points in %s\n", argv[1]);
        return 1;
    }
    CPlotView view(0, nullptr);
    float low = 0.0f;
    float high = 0.0f;
    view.FindDataRange(x.data(), count, &low, &high);
    view.ComputeTicks(low, high);
    std::printf("%d points, x axis %g to %g in steps of %g\n", count, view.m_firstTick,
                view.m_lastTick, view.m_tickStep);
    return 0;
}
