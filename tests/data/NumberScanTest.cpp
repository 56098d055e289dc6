// The number scan's quick way with short decimals against its reference scan, at the edges of
// that way: where the digits stop fitting a float, where the power of ten stops being exact,
// signs and zeros, and the numbers that must go the long way.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "data/LinePairScan.h"
#include "data/NumberScan.h"

namespace {

constexpr std::uint32_t kSentinelBits = 0x7fc0dead;  // a NaN that no scan produces

struct Scan {
    std::ptrdiff_t end;  // -1 for no number
    std::uint32_t bits;
};

template <typename Function>
Scan ScanText(const std::string& text, Function scan)
{
    float value = std::bit_cast<float>(kSentinelBits);
    const char* const end = scan(text.data(), text.data() + text.size(), value);
    return {end == nullptr ? -1 : end - text.data(), std::bit_cast<std::uint32_t>(value)};
}

// The text, then the value the reference gives it (the row says it, so that a wrong reference
// shows too), where the number ends.
struct Row {
    std::string text;
    float value;
    std::ptrdiff_t end;
};

TEST(NumberScanTest, ShortDecimalsAreTheReferenceScansBitForBit)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const Row rows[] = {
        // The digits' integer on either side of 2^24, with and without a point among them.
        {"16777215", 16777215.0f, 8},
        {"16777216", 16777216.0f, 8},
        {"16777217", 16777216.0f, 8},
        {"1677721.5", 1677721.5f, 9},
        {"1677721.7", 1677721.75f, 9},
        {"0.16777217", 0.16777217f, 10},
        {"99999999", 1e8f, 8},
        // Leading zeros add no digits; trailing ones do.
        {"0000000000000000000001.25", 1.25f, 25},
        {"0.000000001", 1e-9f, 11},
        {"1.00000000000000000000", 1.0f, 22},
        // Digits that would wrap a 64-bit integer to a small one.
        {"18446744073709551617", 18446744073709551617.0f, 20},
        {"1844674407370955161.7", 1844674407370955161.7f, 21},
        {"0.0000000000000000000001", 1e-22f, 24},
        // Fractions that no float holds, rounded once.
        {"0.1", 0.1f, 3},
        {"123.456e-3", 0.123456f, 10},
        {"-0.00272249", -0.00272249f, 11},
        {"9.9990", 9.999f, 6},
        // Signs and zeros.
        {"+1.5", 1.5f, 4},
        {"-1.5", -1.5f, 4},
        {"-0.0", -0.0f, 4},
        {"-0", -0.0f, 2},
        {"+0.", 0.0f, 3},
        {"-.0e5", -0.0f, 5},
        // Powers of ten up to 10^10 are exact floats, 10^11 is not.
        {"1e10", 1e10f, 4},
        {"1e11", 1e11f, 4},
        {"16777215e10", 16777215e10f, 11},
        {"16777215e-10", 16777215e-10f, 12},
        {"16777215e11", 16777215e11f, 11},
        {"1.2345678e-3", 1.2345678e-3f, 12},
        {"0.00000000001", 1e-11f, 13},
        {"5e-0000000011", 5e-11f, 13},
        {"1e+0010", 1e10f, 7},
        // The long way: ends of the float range, and exponents of any length.
        {"3.4028235e38", std::numeric_limits<float>::max(), 12},
        {"1e39", kInf, 4},
        {"-1e39", -kInf, 5},
        {"1e-46", 0.0f, 5},
        {"-1e-50", -0.0f, 6},
        {"1.4e-45", std::numeric_limits<float>::denorm_min(), 7},
        {"1e99999999999999999999", kInf, 22},
        {"0e99999999999999999999", 0.0f, 22},
        // An exponent letter or sign without digits is taken and adds nothing.
        {"1e", 1.0f, 2},
        {"2.5E+", 2.5f, 5},
        {"3e-x", 3.0f, 3},
        // Where the number stops.
        {"12,5", 12.0f, 2},
        {"7 8", 7.0f, 1},
        {"0x1p3", 0.0f, 1},
        {"1.5.5", 1.5f, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const Scan reference = ScanText(row.text, numberscan::ScanFloatReference);
        EXPECT_EQ(reference.bits, std::bit_cast<std::uint32_t>(row.value));
        EXPECT_EQ(reference.end, row.end);
        const Scan quick = ScanText(row.text, [](const char* p, const char* end, float& value) {
            return numberscan::ScanFloat(p, end, value);
        });
        EXPECT_EQ(quick.end, reference.end);
        EXPECT_EQ(quick.bits, reference.bits);
        // With room to read past the text: digits there belong to nothing.
        const std::string padded = row.text + "99999999999999999999999999999999";
        float value = std::bit_cast<float>(kSentinelBits);
        const char* const begin = padded.data();
        const char* const end =
            numberscan::ScanFloat(begin, begin + row.text.size(), begin + padded.size(), value);
        EXPECT_EQ(end == nullptr ? -1 : end - begin, reference.end);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), reference.bits);
    }
}

TEST(NumberScanTest, NoNumberLeavesTheValueAlone)
{
    for (const std::string text : {"", "+", "-", ".", "-.", "e5", "+e", " 1", "inf", "nan"}) {
        SCOPED_TRACE(text);
        const std::string padded = text + "12345678901234567890";
        for (const char* readable : {padded.data() + text.size(), padded.data() + padded.size()}) {
            float value = std::bit_cast<float>(kSentinelBits);
            EXPECT_EQ(
                numberscan::ScanFloat(padded.data(), padded.data() + text.size(), readable, value),
                nullptr);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(value), kSentinelBits);
        }
    }
}

using namespace std::string_literals;  // for the rows that hold a NUL

// Lines at the pair scan's edges: separators, signs, exponents, NULs, lines that stop early.
const std::string kPairLines[] = {
    "9.9990 -0.00272249\n",
    "  +1.5\t-0.0e1\r\n",
    "0.000123457 1.23457e-05\n",
    "123456789 0.12345678901\n",
    "16777216.5 -7\n",
    "1,2\n",
    "1 , 2\n",
    "1\t2\n",
    "1 \t ,2\n",
    "\t1\t2\n",
    ",5 6\n",
    "3\n",
    "-\n",
    ".5 .\n",
    "1e 2\n",
    "7 8e+\n",
    "3\0 9\n"s,
    "1 2\0"s,
    "1.5 2.5",
    "0000000000000000000000000001 2\n",
    "1 2" + std::string(40, ' ') + "3\n",
    // Where the quick pair of a buffered line hands over: digits before the point, after it
    // (one word, two words, more), powers of ten, exponent digits, and other white space.
    "1234567 0.1234567812345678\n",
    "12345678 0.12345678123456789\n",
    "0.0000000001 1.5e-10\n",
    "0.00000000001 1.5e-11\n",
    "1677721.5 1677721.7e1\n",
    "-0 +0.e5\n",
    "5e00000001 5e0000001\n",
    "1\v2\n",
    "1 2\r\n",
    "1\r\n",
    "1 ,\t2\n",
    // Beyond the exact float range, the double range up to 10^22 either way and 2^53 digits;
    // signed zeros there; and doubles exactly halfway between two floats where the number is
    // not, which only the long way rounds right.
    "9.9990 2.39314e-06\n",
    "1e-22 -1e22\n",
    "1e-23 -1e23\n",
    "-0e-22 -0.0e22\n",
    "1677721.7 -0.1234567e-15\n",
    "2786711.1384694e-11 3631707.8769207e-7\n",
    "699.0283569e-14,-699.0283569e-14\n",
};
const numberscan::PairForm kForms[] = {numberscan::PairForm::Blanks, numberscan::PairForm::Comma,
                                       numberscan::PairForm::TabAsComma};

// A short line is read whole at once; it must give what the pair a character at a time gives,
// wherever it hands a number back to the character scan and wherever the parse stops.
TEST(NumberScanTest, ALineReadAtOnceIsThePairInSteps)
{
    for (const std::string& line : kPairLines) {
        const std::string padded = line + std::string(64, '7');
        const char* const begin = padded.data();
        for (const numberscan::PairForm form : kForms) {
            SCOPED_TRACE(::testing::Message()
                         << ::testing::PrintToString(line) << ", form " << static_cast<int>(form));
            float x = 11.0f;
            float y = -0.0f;
            float wantX = x;
            float wantY = y;
            numberscan::ScanPair(begin, begin + line.size(), begin + padded.size(), form, x, y);
            numberscan::ScanPairReference(begin, begin + line.size(), form, wantX, wantY);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(wantX));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(y), std::bit_cast<std::uint32_t>(wantY));
        }
    }
}

// A line of the buffer that a newline ends may be read at once (ScanLinePair): when it is, it
// must give what the pair a character at a time gives; when it is not, it must leave the values
// alone. Digits past the newline belong to nothing.
TEST(NumberScanTest, ABufferedLineReadAtOnceIsThePairInSteps)
{
    for (const std::string& line : kPairLines) {
        const std::string text = line.substr(0, line.find('\n'));
        const std::string padded = text + "\n" + std::string(numberscan::kLinePairSlack, '7');
        const char* const begin = padded.data();
        for (const numberscan::PairForm form : kForms) {
            SCOPED_TRACE(::testing::Message()
                         << ::testing::PrintToString(line) << ", form " << static_cast<int>(form));
            float x = std::bit_cast<float>(kSentinelBits);
            float y = std::bit_cast<float>(kSentinelBits);
            if (!numberscan::ScanLinePair(begin, form, x, y)) {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(x), kSentinelBits);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(y), kSentinelBits);
                continue;
            }
            float wantX = std::bit_cast<float>(kSentinelBits);
            float wantY = std::bit_cast<float>(kSentinelBits);
            numberscan::ScanPairReference(begin, begin + text.size(), form, wantX, wantY);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(wantX));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(y), std::bit_cast<std::uint32_t>(wantY));
        }
    }
}

// The lines that data files are made of are the ones read at once.
TEST(NumberScanTest, TheCommonLinesAreReadAtOnce)
{
    struct Row {
        std::string line;
        numberscan::PairForm form;
    };
    const Row rows[] = {
        {"0.0010 0.0399494\n", numberscan::PairForm::Blanks},
        {"9.9990 -2.65594e-05\r\n", numberscan::PairForm::Blanks},
        {"  -12.5   +3\n", numberscan::PairForm::Blanks},
        {"0.000123457\t-0.00000001\n", numberscan::PairForm::Blanks},
        {"9.9990 2.39314e-06\n", numberscan::PairForm::Blanks},
        {"1e-22 -1e22\n", numberscan::PairForm::Blanks},
        {"1677721.7 -0.1234567e-15\n", numberscan::PairForm::Blanks},
        {"1.5,2.5\n", numberscan::PairForm::Comma},
        {"1.5 , 2.5e3\n", numberscan::PairForm::Comma},
        {"1.5\t2.5\n", numberscan::PairForm::TabAsComma},
        {"1.5,2.5\n", numberscan::PairForm::TabAsComma},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.line));
        const std::string padded = row.line + std::string(numberscan::kLinePairSlack, '7');
        float x = 0.0f;
        float y = 0.0f;
        EXPECT_TRUE(numberscan::ScanLinePair(padded.data(), row.form, x, y));
    }
}

// The scan of any fields reads the first two as the pair does, a character at a time: field 1
// alone is the pair's x, field 2 alone its y, and fields 2 and 1 are the pair turned round.
TEST(NumberScanTest, TheFirstTwoFieldsAreThePairInAnyOrder)
{
    struct Fields {
        int x;
        int y;
    };
    for (const std::string& line : kPairLines) {
        const std::string padded = line + std::string(64, '7');
        const char* const begin = padded.data();
        const char* const end = begin + line.size();
        const char* const readable = begin + padded.size();
        for (const numberscan::PairForm form : kForms) {
            SCOPED_TRACE(::testing::Message()
                         << ::testing::PrintToString(line) << ", form " << static_cast<int>(form));
            float pairX = 11.0f;
            float pairY = -0.0f;
            numberscan::ScanPair(begin, end, readable, form, pairX, pairY);
            for (const Fields fields : {Fields{1, 1}, Fields{2, 2}, Fields{2, 1}}) {
                // A field the scan does not reach keeps what the pair's would keep.
                float x = fields.x == 1 ? 11.0f : -0.0f;
                float y = fields.y == 1 ? 11.0f : -0.0f;
                numberscan::ScanFields(begin, end, readable, form, fields.x, fields.y, x, y);
                const float wantX = fields.x == 1 ? pairX : pairY;
                const float wantY = fields.y == 1 ? pairX : pairY;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(wantX))
                    << "fields " << fields.x << "," << fields.y;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(y), std::bit_cast<std::uint32_t>(wantY))
                    << "fields " << fields.x << "," << fields.y;
            }
        }
    }
}

}  // namespace
