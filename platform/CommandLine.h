#pragma once
// What the command line asks of the program, as the entry hands it to the application before
// InitInstance. The desktop's parser fills it (platform/qt/QtCommandLine.h); the application
// decides what each field means. A field left at its default asks for the start without it.

#include <optional>
#include <string>

struct CommandLineOptions {
    // The data file to show instead of the default one, as it was given.
    std::optional<std::string> dataFile;
};
