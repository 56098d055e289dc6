// The command line's parser: what reaches the application, and Qt's own options left alone.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/QtCommandLine.h"
#include "tests/platform/ParseArguments.h"

namespace {

using Outcome = ParsedCommandLine::Outcome;

// Each row goes through Parse alone, and its outcome and error text are compared exactly, an empty
// error standing for a command line without complaint. The rows set this program's options beside
// Qt's, because a Qt option that takes a value must take it along: in "-style f.dat" the name is
// the style's value, so no data file is left.
TEST(CommandLineTest, ParsesOurOptionsAndPassesQtsOver)
{
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        Outcome outcome;
        // std::nullopt means that no file was named, which is not the same as an empty name: the
        // argument "" has to come back as a file called "".
        std::optional<std::string> dataFile;
        std::string error;
    };
    // Precedence is tested by mixing arguments: --help wins over a file named before it, and an
    // unknown option wins over -v even though -v comes first. An unknown option is quoted with the
    // dashes it was typed with but without a value joined by =, so "--bogus=3" is reported as
    // '--bogus'.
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
        {"letters do not bundle", {"-hv"}, Outcome::Refuse, std::nullopt, "Unknown option '-hv'."},
        {"a wrong option wins over the version",
         {"-v", "--nope"},
         Outcome::Refuse,
         std::nullopt,
         "Unknown option '--nope'."},
        {"an unknown letter as typed",
         {"-x", "f.dat"},
         Outcome::Refuse,
         std::nullopt,
         "Unknown option '-x'."},
        {"an unknown option without the value given to it",
         {"--bogus=3"},
         Outcome::Refuse,
         std::nullopt,
         "Unknown option '--bogus'."},
        {"an option's value that looks like one is no option",
         {"--comment", "-x", "---x"},
         Outcome::Refuse,
         std::nullopt,
         "Unknown option '---x'."},
        {"several, each as typed",
         {"-style", "fusion", "--nope", "f.dat", "-bogus"},
         Outcome::Refuse,
         std::nullopt,
         "Unknown options '--nope', '-bogus'."},
        {"two files: the first is the first curve's",
         {"a.dat", "b.dat"},
         Outcome::Run,
         "a.dat",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ParsedCommandLine parsed = Parse(row.arguments);
        EXPECT_EQ(parsed.outcome, row.outcome);
        EXPECT_EQ(parsed.error, row.error);
        // The file name counts only when the program is to run. For the other outcomes the row's
        // std::nullopt is a filler: the help row names f.dat and still holds std::nullopt.
        if (row.outcome == Outcome::Run) {
            EXPECT_EQ(parsed.options.dataFile, row.dataFile);
        }
    }
}

// Paths are bytes: the export path and the data file reach the program as they were given,
// UTF-8 or not, and so do the arguments a message quotes. Bytes that only look like UTF-8
// (an overlong form, a surrogate, beyond U+10FFFF, cut short) are kept as well, and two
// names that differ only in such bytes stay two names.
TEST(CommandLineTest, KeepsTheBytesOfEveryPath)
{
    // A row with an error expects a refusal, and its two paths are then not compared. Otherwise
    // both paths must match byte for byte, std::nullopt meaning that none was given.
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::optional<std::string> exportPath;
        std::optional<std::string> dataFile;
        std::string error;  // empty: taken
    };
    // Some literals are split in two, as in "\x9f" "e", because a hex escape takes in every hex
    // digit that follows it: unsplit, the e would become part of the escape. A letter such as x or
    // a full stop ends the escape by itself. In the row of malformed bytes, c0 af is the overlong
    // form, ed a0 80 the surrogate U+D800, f4 90 80 80 would be U+110000, and e2 82 lacks its
    // third byte.
    const Row rows[] = {
        {"a byte that is not UTF-8", {"-o", "out\xff.png", "f.dat"}, "out\xff.png", "f.dat", ""},
        {"behind =", {"--export=out\xff.png"}, "out\xff.png", std::nullopt, ""},
        {"in a folder's name",
         {"-o", "pictures\xfe/out\xff.svg", "data\xfe/f.dat"},
         "pictures\xfe/out\xff.svg",
         "data\xfe/f.dat",
         ""},
        {"two names alike but for a byte",
         {"-o", "x\xff.png", "x\xfe.png"},
         "x\xff.png",
         "x\xfe.png",
         ""},
        {"UTF-8 stays as it is",
         {"--export=Gr\xc3\xb6\xc3\x9f"
          "e \xf0\x9f\x93\x88.svg",
          "\xd0\xb4.dat"},
         "Gr\xc3\xb6\xc3\x9f"
         "e \xf0\x9f\x93\x88.svg",
         "\xd0\xb4.dat",
         ""},
        {"overlong, surrogate, too large, cut short",
         {"--export=\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xe2\x82.png", "\xed\xbf\xbf\xf8.dat"},
         "\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xe2\x82.png",
         "\xed\xbf\xbf\xf8.dat",
         ""},
        {"a second file kept as given", {"a.dat", "b\xff.dat"}, std::nullopt, "a.dat", ""},
        {"a bad value quoted as given",
         {"-o", "a.png", "--size", "3\xb2x2"},
         std::nullopt,
         std::nullopt,
         "bad --size '3\xb2x2': WxH, W from 200 and H from 150, both up to 16384"},
        {"an unknown option quoted as given",
         {"--gr\xf6\xdf"
          "e"},
         std::nullopt,
         std::nullopt,
         "Unknown option '--gr\xf6\xdf"
         "e'."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ParsedCommandLine parsed = Parse(row.arguments);
        EXPECT_EQ(parsed.error, row.error);
        // The message is compared before this branch, so a refused row still proves that the
        // offending bytes are quoted unchanged. Its paths are skipped.
        if (!row.error.empty()) {
            EXPECT_EQ(parsed.outcome, Outcome::Refuse);
            continue;
        }
        // A fatal check: if it fails, the test returns here and the rows after this one are not
        // run.
        ASSERT_EQ(parsed.outcome, Outcome::Run);
        EXPECT_EQ(parsed.options.exportPath, row.exportPath);
        EXPECT_EQ(parsed.options.dataFile, row.dataFile);
    }
}

// The start-state options: the four switches, and the two ranges, whose ends are refused at
// once unless the range boxes would take them.
// The read options at the ends of what they take: each end itself is taken, one beyond it not.
TEST(CommandLineTest, TakesThePointCountAndTheColumnsUpToTheirEnds)
{
    // The defaults are what the parser must report when the option is not given: no point limit, x
    // from column 1 and y from column 2. A row about one option therefore also checks that the
    // other was left alone.
    struct Row {
        std::vector<std::string> arguments;
        bool taken;
        std::optional<int> maxPoints = std::nullopt;
        int xColumn = 1, yColumn = 2;
        std::vector<int> moreYColumns = {};
    };
    // 2147483647 is the largest 32-bit int, so one more must be refused and not wrapped to a
    // negative count. Columns run from 1 to 100. The first number is x, the second the first y,
    // and the rest are further y columns with order and repeats kept: "1,3,2,3" gives x 1, y 3 and
    // then {2, 3}. One column alone or a trailing comma is refused.
    const Row rows[] = {
        {{"--max-points", "2147483647"}, true, 2147483647},
        {{"--max-points", "0"}, true, 0},
        {{"--max-points", "2147483648"}, false},
        {{"--columns", "100,1"}, true, std::nullopt, 100, 1},
        {{"--columns", "1,100"}, true, std::nullopt, 1, 100},
        {{"--columns", "101,1"}, false},
        {{"--columns", "0,1"}, false},
        {{"--columns", "1,3,2,3"}, true, std::nullopt, 1, 3, {2, 3}},
        {{"--columns", "1,2,101"}, false},
        {{"--columns", "1,2,"}, false},
        {{"--columns", "4"}, false},
    };
    for (const Row& row : rows) {
        // The trace reads two arguments by index, so a row added here needs at least two.
        SCOPED_TRACE(row.arguments[0] + " " + row.arguments[1]);
        const ParsedCommandLine parsed = Parse(row.arguments);
        ASSERT_EQ(parsed.outcome, row.taken ? Outcome::Run : Outcome::Refuse) << parsed.error;
        // A refused row checks the outcome only; the wording of its message is not compared here.
        if (!row.taken)
            continue;
        EXPECT_EQ(parsed.options.maxPoints, row.maxPoints);
        EXPECT_EQ(parsed.options.xColumn, row.xColumn);
        EXPECT_EQ(parsed.options.yColumn, row.yColumn);
        EXPECT_EQ(parsed.options.moreYColumns, row.moreYColumns);
    }
}

// Every FILE named is a file of the plot, the first the first curve's, in the order given.
TEST(CommandLineTest, TakesEveryFileInOrder)
{
    // The switch between the names must neither end the list of files nor be taken for one, and
    // the byte ff must survive in the later names as it does in the first.
    const ParsedCommandLine parsed = Parse({"a.dat", "--dots", "b\xff.dat", "c.dat"});
    ASSERT_EQ(parsed.outcome, Outcome::Run) << parsed.error;
    EXPECT_EQ(parsed.options.dataFile, "a.dat");
    // The parentheses around the vector are needed: the preprocessor does not treat braces as
    // grouping, so the comma in the list would otherwise split the macro's arguments.
    EXPECT_EQ(parsed.options.moreFiles, (std::vector<std::string>{"b\xff.dat", "c.dat"}));
}

// The ways to read a file: lines skipped at its start, a comment character, gaps.
TEST(CommandLineTest, TakesTheLinesToSkipAndTheCommentCharacter)
{
    // The rows fill these members by position, so a new member belongs at the end, with a default.
    // A comment of '\0' means that no comment character was given.
    struct Row {
        std::vector<std::string> arguments;
        std::string error;  // empty: taken
        int skipLines = 0;
        char comment = '\0';
        bool gaps = false;
        bool allBlocks = false;
    };
    // The ends are tested here too: 0 lines is a valid skip and -1 is not. The rows for --gaps and
    // --all-blocks also name a file, which gives them the second argument that the trace below
    // reads.
    const Row rows[] = {
        {{"--skip", "1", "f.dat"}, "", 1},
        {{"--gaps", "f.dat"}, "", 0, '\0', true},
        {{"--all-blocks", "f.dat"}, "", 0, '\0', false, true},
        {{"--skip=0", "--comment", "#"}, "", 0, '#'},
        {{"--comment", "%", "--skip", "12"}, "", 12, '%'},
        {{"--skip", "-1"}, "bad --skip '-1': a whole number of lines from 0"},
        {{"--skip", "two"}, "bad --skip 'two': a whole number of lines from 0"},
        {{"--comment", "##"},
         "bad --comment '##': one printable character that is no digit, sign, point, e or comma"},
        {{"--comment", "5"},
         "bad --comment '5': one printable character that is no digit, sign, point, e or comma"},
        {{"--comment", " "},
         "bad --comment ' ': one printable character that is no digit, sign, point, e or comma"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments[0] + " " + row.arguments[1]);
        const ParsedCommandLine parsed = Parse(row.arguments);
        EXPECT_EQ(parsed.error, row.error);
        if (!row.error.empty()) {
            EXPECT_EQ(parsed.outcome, Outcome::Refuse);
            continue;
        }
        // All four settings are compared in each accepted row, so an option that also changed
        // another one would show up.
        EXPECT_EQ(parsed.options.skipLines, row.skipLines);
        EXPECT_EQ(parsed.options.comment, row.comment);
        EXPECT_EQ(parsed.options.gaps, row.gaps);
        EXPECT_EQ(parsed.options.allBlocks, row.allBlocks);
    }
}

// Without either option x has no time reading. A format is kept as typed, percent signs included,
// and --epoch is a plain switch. Each is accepted alone, but together they are refused, since x
// can be read in one way only.
TEST(CommandLineTest, TakesATimeReadingOfX)
{
    const ParsedCommandLine none = Parse({"f.dat"});
    EXPECT_FALSE(none.options.timeFormat.has_value());
    EXPECT_FALSE(none.options.epoch);
    const ParsedCommandLine format = Parse({"--time-format", "%d-%b-%y", "f.dat"});
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(format.options.timeFormat.has_value());
    EXPECT_EQ(*format.options.timeFormat, "%d-%b-%y");
    EXPECT_TRUE(Parse({"--epoch", "f.dat"}).options.epoch);
    const ParsedCommandLine both = Parse({"--time-format", "%Y", "--epoch", "f.dat"});
    EXPECT_EQ(both.error, "--time-format and --epoch are two readings of x: give one");
}

// Range ends are checked as numbers or times but stored as the text that was typed, so " 7 : 2.50"
// comes back as " 7 " and " 2.50", blanks and trailing zero included. A minimum above the maximum
// is accepted at this stage, and a repeated option keeps its last value.
TEST(CommandLineTest, TakesTheStartStateAndRefusesARangeTheBoxesWouldNot)
{
    using Range = CommandLineOptions::TypedRange;
    // The four switches are set by position, in the order logX, logY, origin, dots, which is why a
    // row that tests only a range spells out four values first.
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::string error;  // empty: taken
        bool logX = false, logY = false, origin = false, dots = false;
        std::optional<Range> xRange = std::nullopt, yRange = std::nullopt;
    };
    // A time contains colons itself, so the dividing colon is the one with a complete end on both
    // sides. Of the five in "2003-01-01T12:30:2003-06-30 18:00:05.5+01:00" that is the second.
    // "2003-01-01T12:30" has a single colon, which leaves '2003-01-01T12' as the minimum, and the
    // message names that half. 1e39 is a finite double but exceeds the largest float, about
    // 3.4e38, so it is refused as well.
    const Row rows[] = {
        {"nothing asked", {"f.dat"}, ""},
        {"the switches",
         {"--logx", "--logy", "--origin", "--dots", "f.dat"},
         "",
         true,
         true,
         true,
         true},
        {"negative ends after the option",
         {"--logy", "--xrange", "-3:2", "--yrange", "-1e-3:+5"},
         "",
         false,
         true,
         false,
         false,
         Range{"-3", "2"},
         Range{"-1e-3", "+5"}},
        {"with = and one dash",
         {"--xrange=1:2", "-yrange", "-2:-1"},
         "",
         false,
         false,
         false,
         false,
         Range{"1", "2"},
         Range{"-2", "-1"}},
        {"kept as typed, blanks and all; minimum above maximum too",
         {"--xrange", " 7 : 2.50"},
         "",
         false,
         false,
         false,
         false,
         Range{" 7 ", " 2.50"}},
        {"the last of two",
         {"--yrange", "1:2", "--yrange", "3:4"},
         "",
         false,
         false,
         false,
         false,
         std::nullopt,
         Range{"3", "4"}},
        {"dates, parted by the one colon between them",
         {"--xrange", "2003-01-01:2003-06-30"},
         "",
         false,
         false,
         false,
         false,
         Range{"2003-01-01", "2003-06-30"}},
        {"dates and times, parted by the colon that leaves a time on each side",
         {"--xrange", "2003-01-01T12:30:2003-06-30 18:00:05.5+01:00"},
         "",
         false,
         false,
         false,
         false,
         Range{"2003-01-01T12:30", "2003-06-30 18:00:05.5+01:00"}},
        {"a time and no second end",
         {"--xrange", "2003-01-01T12:30"},
         "--xrange '2003-01-01T12:30': '2003-01-01T12' is not a finite number"},
        {"no colon", {"--xrange", "12"}, "--xrange '12': expected MIN:MAX"},
        {"two colons", {"--yrange", "1:2:3"}, "--yrange '1:2:3': expected MIN:MAX"},
        {"an empty end", {"--xrange", "1:"}, "--xrange '1:': '' is not a finite number"},
        {"words", {"--yrange", "low:2"}, "--yrange 'low:2': 'low' is not a finite number"},
        {"not a number", {"--xrange", "0:nan"}, "--xrange '0:nan': 'nan' is not a finite number"},
        {"infinite", {"--xrange", "-inf:0"}, "--xrange '-inf:0': '-inf' is not a finite number"},
        {"beyond the float range",
         {"--yrange", "0:1e39"},
         "--yrange '0:1e39': '1e39' is not a finite number"},
        {"a comma", {"--xrange", "1,5:2"}, "--xrange '1,5:2': '1,5' is not a finite number"},
        {"no value", {"--xrange"}, "Missing value after '--xrange'."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ParsedCommandLine parsed = Parse(row.arguments);
        EXPECT_EQ(parsed.error, row.error);
        if (!row.error.empty()) {
            EXPECT_EQ(parsed.outcome, Outcome::Refuse);
            continue;
        }
        ASSERT_EQ(parsed.outcome, Outcome::Run);
        const CommandLineOptions& options = parsed.options;
        EXPECT_EQ(options.logX, row.logX);
        EXPECT_EQ(options.logY, row.logY);
        EXPECT_EQ(options.includeOrigin, row.origin);
        EXPECT_EQ(options.dots, row.dots);
        // The pairs hold pointers, so both ranges go through the same checks without being copied.
        for (const auto& [got, wanted] :
             {std::pair{&options.xRange, &row.xRange}, std::pair{&options.yRange, &row.yRange}}) {
            // Presence is compared first and fatally: reading through an empty optional below
            // would be undefined. Two absent ranges count as equal.
            ASSERT_EQ(got->has_value(), wanted->has_value());
            if (wanted->has_value()) {
                EXPECT_EQ((*got)->min, (*wanted)->min);
                EXPECT_EQ((*got)->max, (*wanted)->max);
            }
        }
        // Any one switch or range is enough to make a start state; a data file alone, as in the
        // first row, is not. The optionals convert to bool here by whether they hold a range,
        // whatever its ends are.
        EXPECT_EQ(options.HasStartState(),
                  row.logX || row.logY || row.origin || row.dots || row.xRange || row.yRange);
    }
}

}  // namespace
