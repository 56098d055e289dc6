// The preference options of the command line: each switch on its own, the dot size's value,
// and --no-preferences; a dot size out of 1-3 is refused as any wrong option is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/QtCommandLine.h"
#include "tests/platform/ParseArguments.h"

namespace {

using Outcome = ParsedCommandLine::Outcome;

TEST(PreferenceOptions, EachSwitchAndTheDotSizeGoIntoTheirFields)
{
    // The baseline for the line below with everything given: a data file alone must run and leave
    // each switch false, so a true value there can come only from its switch.
    const ParsedCommandLine none = Parse({"good.dat"});
    ASSERT_EQ(none.outcome, Outcome::Run);
    EXPECT_FALSE(none.options.clip || none.options.keepOpen || none.options.preciseReadout ||
                 none.options.light || none.options.logValues || none.options.remember ||
                 none.options.noPreferences);
    // Zero lies outside the accepted sizes 1 to 3, so it can mark an absent option without being
    // mistaken for a size.
    EXPECT_EQ(none.options.dotSize, 0) << "not given";

    // Here the size is an argument of its own, while the next test joins it with an equals sign,
    // so both spellings are covered.
    const ParsedCommandLine all =
        Parse({"--clip", "--keep-open", "--precise-readout", "--light", "--log-values",
               "--remember", "--dot-size", "3", "--no-preferences", "good.dat"});
    ASSERT_EQ(all.outcome, Outcome::Run) << all.error;
    EXPECT_TRUE(all.options.clip);
    EXPECT_TRUE(all.options.keepOpen);
    EXPECT_TRUE(all.options.preciseReadout);
    EXPECT_TRUE(all.options.light);
    EXPECT_TRUE(all.options.logValues);
    EXPECT_TRUE(all.options.remember);
    EXPECT_TRUE(all.options.noPreferences);
    EXPECT_EQ(all.options.dotSize, 3);
    EXPECT_EQ(all.options.dataFile, "good.dat");
}

TEST(PreferenceOptions, ADotSizeOtherThanOneToThreeIsRefused)
{
    struct Case {
        const char* value;
        int size;  // 0: refused
    };
    // The text must be a whole number, so "2.0" is refused, yet a leading zero is allowed and "03"
    // gives 3. The last value does not fit a 32-bit int.
    const Case cases[] = {{"1", 1},  {"2", 2}, {"3", 3},   {"0", 0},  {"4", 0},
                          {"-1", 0}, {"", 0},  {"2.0", 0}, {"03", 3}, {"99999999999", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Joined by the equals sign, "-1" and the empty text can only be this option's value;
        // standing alone, "-1" could be read as another option.
        const ParsedCommandLine parsed = Parse({std::string("--dot-size=") + c.value});
        if (c.size == 0) {
            EXPECT_EQ(parsed.outcome, Outcome::Refuse);
            // The message quotes the value as typed, so the empty one shows as two quotes with
            // nothing between.
            EXPECT_EQ(parsed.error,
                      std::string("bad --dot-size '") + c.value + "': 1, 2 or 3 pixels");
        } else {
            EXPECT_EQ(parsed.outcome, Outcome::Run);
            EXPECT_EQ(parsed.options.dotSize, c.size);
        }
    }
}

TEST(PreferenceOptions, TheUsageListsThem)
{
    const std::string usage = CommandLineUsage();
    // The N is part of the searched text, so the usage must also show that the dot size takes a
    // value.
    for (const char* option : {"--clip", "--keep-open", "--precise-readout", "--light",
                               "--log-values", "--remember", "--dot-size N", "--no-preferences"}) {
        SCOPED_TRACE(option);
        EXPECT_NE(usage.find(option), std::string::npos);
    }
}

}  // namespace
