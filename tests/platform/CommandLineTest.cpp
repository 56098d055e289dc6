// The command line's parser: what reaches the application, and Qt's own options left alone.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/qt/QtCommandLine.h"

namespace {

using Outcome = ParsedCommandLine::Outcome;

ParsedCommandLine Parse(const std::vector<std::string>& arguments)
{
    std::vector<const char*> argv = {"trazel"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, ParsesOurOptionsAndPassesQtsOver)
{
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        Outcome outcome;
        std::optional<std::string> dataFile;
        std::string error;
    };
    const Row rows[] = {
        {"nothing", {}, Outcome::Run, std::nullopt, ""},
        {"a file", {"f.dat"}, Outcome::Run, "f.dat", ""},
        {"an empty name is a name", {""}, Outcome::Run, "", ""},
        {"Qt's options with their values",
         {"-platform", "offscreen", "-style", "fusion", "-qwindowgeometry", "640x480+0+0",
          "-display", ":1", "-reverse", "f.dat"},
         Outcome::Run,
         "f.dat",
         ""},
        {"Qt's option behind two dashes",
         {"--platform", "offscreen", "f.dat"},
         Outcome::Run,
         "f.dat",
         ""},
        {"a Qt option's value is no file", {"-style", "f.dat"}, Outcome::Run, std::nullopt, ""},
        {"after --, a dash starts a name", {"--", "-h"}, Outcome::Run, "-h", ""},
        {"a name that is not UTF-8 keeps its bytes",
         {"\xff\xfe.dat"},
         Outcome::Run,
         "\xff\xfe.dat",
         ""},
        {"help after a file", {"f.dat", "--help"}, Outcome::ShowHelp, std::nullopt, ""},
        {"-V", {"-V"}, Outcome::ShowVersion, std::nullopt, ""},
        {"letters do not bundle", {"-hv"}, Outcome::Refuse, std::nullopt, "Unknown option 'hv'."},
        {"a wrong option wins over the version",
         {"-v", "--nope"},
         Outcome::Refuse,
         std::nullopt,
         "Unknown option 'nope'."},
        {"two files",
         {"a.dat", "b.dat"},
         Outcome::Refuse,
         std::nullopt,
         "unexpected argument 'b.dat': one FILE at most"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ParsedCommandLine parsed = Parse(row.arguments);
        EXPECT_EQ(parsed.outcome, row.outcome);
        EXPECT_EQ(parsed.error, row.error);
        if (row.outcome == Outcome::Run) {
            EXPECT_EQ(parsed.options.dataFile, row.dataFile);
        }
    }
}

}  // namespace
