#pragma once
// The command line's parser on arguments as a test writes them, after the program's name.

#include <string>
#include <vector>

#include "platform/qt/QtCommandLine.h"

inline ParsedCommandLine Parse(const std::vector<std::string>& arguments)
{
    std::vector<const char*> argv = {"trazel"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}
