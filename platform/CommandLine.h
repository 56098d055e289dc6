#pragma once
// What the command line asks of the program, as the entry hands it to the application before
// InitInstance. The desktop's parser fills it (platform/qt/QtCommandLine.h); the application
// decides what each field means. A field left at its default asks for the start without it.

#include <optional>
#include <string>
#include <vector>

struct CommandLineOptions {
    // The data file to show instead of the default one: the bytes given, UTF-8 or not.
    std::optional<std::string> dataFile;
    // The files after it, whose curves the plot draws over the first file's.
    std::vector<std::string> moreFiles;

    // The graph window's state at start, set as a user sets it: the check boxes clicked
    // first, then the ranges typed into their boxes and confirmed with Replot.
    struct TypedRange {
        // Each as it was given: text the range boxes take as a finite number, in the units
        // the boxes show (powers of ten on a log axis).
        std::string min;
        std::string max;
    };
    bool logX = false;
    bool logY = false;
    bool includeOrigin = false;
    bool dots = false;
    std::optional<TypedRange> xRange;
    std::optional<TypedRange> yRange;
    // Whether any of the start state above is asked for.
    bool HasStartState() const { return logX || logY || includeOrigin || dots || xRange || yRange; }

    // How many points every read of a data file keeps (0 for all); unset for the usual cap.
    std::optional<int> maxPoints;
    // Which fields of a data line are x and y, counted from 1.
    int xColumn = 1;
    int yColumn = 2;
    // The y fields of the curves after the first (--columns X,Y,Y2,...).
    std::vector<int> moreYColumns;
    // Lines passed over at a file's start, and the character that begins a comment line,
    // passed over anywhere ('\0' for none).
    int skipLines = 0;
    char comment = '\0';
    // A gap in the curve at a missing value, instead of the value before it.
    bool gaps = false;
    // Every block of data lines in the file, each its own sweep, instead of the first alone.
    bool allBlocks = false;
    // The x field read as a date and time written in this strftime-style format (checked by
    // the program, which knows the formats), or its numbers as seconds since 1970; neither
    // for the usual reading, where an ISO date on the first data line makes x a time.
    std::optional<std::string> timeFormat;
    bool epoch = false;
    // Follow the data file as it grows, from the start (the graph window's Follow File).
    bool follow = false;

    // Export: write the graph to this picture file (.png or .svg) and end, without a window;
    // the bytes given, as for dataFile.
    std::optional<std::string> exportPath;
    // The picture's client size with the export; 0 for the graph window's own.
    int exportWidth = 0;
    int exportHeight = 0;

    // Preferences for this run alone, over the ones the user keeps; never kept themselves.
    // A switch given turns its preference on; a dot size of 0 was not given.
    bool clip = false;
    bool keepOpen = false;
    bool preciseReadout = false;
    bool light = false;
    bool logValues = false;
    bool axisNames = false;
    bool remember = false;
    int dotSize = 0;
    // Run without the kept preferences: the defaults, with the options above on them.
    bool noPreferences = false;
};
