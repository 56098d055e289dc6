// Prints what the reader makes of a file, for the real-files check: the points on stdout, one
// "x y exactX exactY" a line (the floats in nine digits, which read back to the same float, and
// the values kept exactly in seventeen, which read back to the same double), and the read's
// note on stderr. Arguments: FILE [skip lines] [comment character] [x as time], the time as
// "auto", "iso", "seconds" or "format:" and a strftime-style format ("format:%d-%b-%y").

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/DataFile.h"
#include "data/ParallelRead.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [SKIP] [COMMENT] [TIME]\n", argv[0]);
        return 2;
    }
    ParallelReadOptions read;
    DataReadOptions& options = read.read;
    if (argc > 2)
        options.skipLines = std::atoi(argv[2]);
    if (argc > 3 && argv[3][0] != '\0')
        options.comment = argv[3][0];
    options.exact = true;
    if (argc > 4) {
        const std::string time = argv[4];
        const std::string format = "format:";
        if (time == "auto") {
            options.xTime = TimeReading::Automatic;
        } else if (time == "iso") {
            options.xTime = TimeReading::Iso;
        } else if (time == "seconds") {
            options.xTime = TimeReading::Seconds;
        } else if (time.compare(0, format.size(), format) == 0) {
            options.xTime = TimeReading::Format;
            options.xTimeFormat = time.substr(format.size());
        } else if (!time.empty()) {
            std::fprintf(stderr, "unknown time reading: %s\n", argv[4]);
            return 2;
        }
    }
    const DataFilePoints points = ReadDataFilePoints(argv[1], 0, 0, read);
    if (!points.error.empty()) {
        std::fprintf(stderr, "error: %s\n", points.error.c_str());
        return 1;
    }
    for (std::size_t i = 0; i < points.x.size(); ++i)
        std::printf("%.9g %.9g %.17g %.17g\n", static_cast<double>(points.x[i]),
                    static_cast<double>(points.y[i]), points.xExact[i], points.yExact[i]);
    // A read without points says why, when the text is to blame.
    const std::string note =
        points.x.empty() ? DataFileReadProblem(argv[1]) : DataReadNote(points.report, options);
    std::fprintf(stderr, "%s\n", note.c_str());
    return 0;
}
