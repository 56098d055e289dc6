// When the readout may put a pair of letters together from the letters alone: only when the
// pair's layout is the two glyphs side by side and no wider or narrower than their advances.

#include <gtest/gtest.h>

#include <vector>

#include "platform/qt/PlainPair.h"

namespace {

TEST(PlainPairTest, OnlyTheTwoGlyphsSideBySideAreTakenAsPlain)
{
    const PlainLetter a{7, 6.5};
    const PlainLetter b{9, 5.0};
    constexpr double kAscent = 11.0;
    const LaidPair plain{true, 2, 7, 9, 0.0, kAscent, 6.5, kAscent, 11.5};
    struct Row {
        const char* name;
        LaidPair laid;
        bool taken;
    };
    std::vector<Row> rows = {{"the two letters side by side", plain, true}};
    const auto with = [&plain](auto change) {
        LaidPair laid = plain;
        change(laid);
        return laid;
    };
    rows.push_back(
        {"another font's run", with([](LaidPair& l) { l.oneRunOfTheLettersFont = false; }), false});
    rows.push_back({"a ligature: one glyph", with([](LaidPair& l) { l.glyphs = 1; }), false});
    rows.push_back({"another first glyph", with([](LaidPair& l) { l.firstGlyph = 8; }), false});
    rows.push_back({"another second glyph", with([](LaidPair& l) { l.secondGlyph = 8; }), false});
    rows.push_back({"the first off the pen", with([](LaidPair& l) { l.firstX = 0.25; }), false});
    rows.push_back(
        {"the first off the baseline", with([](LaidPair& l) { l.firstY = 10.0; }), false});
    rows.push_back(
        {"kerned: the second closer", with([](LaidPair& l) { l.secondX = 6.0; }), false});
    rows.push_back(
        {"the second off the baseline", with([](LaidPair& l) { l.secondY = 12.0; }), false});
    rows.push_back(
        {"the glyphs in place, the width not", with([](LaidPair& l) { l.width = 11.0; }), false});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PairLaysPlain(row.laid, a, b, kAscent), row.taken);
    }
}

}  // namespace
