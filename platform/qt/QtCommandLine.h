#pragma once
// The command line, trazel [OPTIONS] [FILE], read with Qt's parser before any application
// object exists, so that help, the version and a mistake are answered without a display.
// Qt's own options (-platform NAME, -display, -style, -qwindowgeometry ...) are accepted
// here and stay in argv for the application object to take, as they always have.
//
// Adding an option is a row of kOptions in QtCommandLine.cpp and the lines of StoreOptions
// that put its value into CommandLineOptions (or refuse a malformed one).

#include <string>

#include "platform/CommandLine.h"

struct ParsedCommandLine {
    enum class Outcome { Run, ShowHelp, ShowVersion, Refuse };
    Outcome outcome = Outcome::Run;
    CommandLineOptions options;
    // For Refuse: one line naming the argument that is wrong, without a newline.
    std::string error;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);
// What -h prints: the synopsis and the options, ending in a newline.
std::string CommandLineUsage();
// What -v prints, without a newline: the name and product version of the version block.
std::string VersionLine();
