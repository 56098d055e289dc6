// The number scan's quick way with short decimals against its reference scan, at the edges of
// that way: where the digits stop fitting a float, where the power of ten stops being exact,
// signs and zeros, and the numbers that must go the long way.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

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

// Each number as a double beside its float, scanned once (numberscan::ScanExact) and by the
// line's quick scan where it takes it: the double nearest the text and the float the float
// scan gives, bit for bit, to the same end, where the double alone cannot tell the float
// (halfway between two floats) as well as where it can.
struct ExactRow {
    std::string text;
    double exact;
    float value;
    std::ptrdiff_t end;
};

TEST(NumberScanTest, ExactNumbersAreTheDoubleNearestTheTextBesideItsFloat)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr double kDoubleInf = std::numeric_limits<double>::infinity();
    constexpr float kMax = std::numeric_limits<float>::max();
    const ExactRow rows[] = {
        // Whole numbers that floats hold only to a few units.
        {"1700000060", 1700000060.0, 1700000000.0f, 10},
        {"19580309", 19580309.0, 19580308.0f, 8},
        {"-123456789012345", -123456789012345.0, -123456788103168.0f, 16},
        {"1234567890123456", 1234567890123456.0, 1234567939550609408.0f / 1000.0f, 16},
        // The digits' integer on either side of 2^53, and nineteen and twenty of them.
        {"9007199254740992", 9007199254740992.0, 9007199254740992.0f, 16},
        {"9007199254740993", 9007199254740992.0, 9007199254740992.0f, 16},
        {"900719925474099.3", 900719925474099.3, 900719925474099.3f, 17},
        {"1234567890123456789", 1234567890123456789.0, 1234567890123456789.0f, 19},
        {"12345678901234567890", 12345678901234567890.0, 12345678901234567890.0f, 20},
        // Powers of ten on either side of 10^22.
        {"1e22", 1e22, 1e22f, 4},
        {"1e23", 1e23, 1e23f, 4},
        {"1.5e-22", 1.5e-22, 1.5e-22f, 7},
        {"1.5e-23", 1.5e-23, 1.5e-23f, 7},
        {"1000000000000.2", 1000000000000.2, 1000000000000.0f, 15},
        {"59000.0001", 59000.0001, 59000.0f, 10},
        {"0.1", 0.1, 0.1f, 3},
        {"0.123456789012345678", 0.123456789012345678, 0.123456789012345678f, 20},
        // Signs and zeros; exponents without digits.
        {"-0", -0.0, -0.0f, 2},
        {"-.0e5", -0.0, -0.0f, 5},
        {"+1.5", 1.5, 1.5f, 4},
        {"2.5E+", 2.5, 2.5f, 5},
        {"3e-x", 3.0, 3.0f, 3},
        {"0e99999999999999999999", 0.0, 0.0f, 22},
        // Ends of the float range and of the double's.
        {"1e39", 1e39, kInf, 4},
        {"-1e39", -1e39, -kInf, 5},
        {"1e309", kDoubleInf, kInf, 5},
        {"-1e99999999999999999999", -kDoubleInf, -kInf, 23},
        {"1e-40", 1e-40, 0x1.16c2p-133f, 5},
        {"4.9e-324", std::numeric_limits<double>::denorm_min(), 0.0f, 8},
        {"2e-324", 0.0, 0.0f, 6},
        {"-1e-400", -0.0, -0.0f, 7},
        // Halfway between two floats with the text on the point: ties to even.
        {"16777217", 16777217.0, 16777216.0f, 8},
        {"16777219", 16777219.0, 16777220.0f, 8},
        {"340282356779733661637539395458142568448", 0x1.ffffffp+127, kInf, 39},
        // The text beside the point, its double on it: the float is the text's, not the
        // double's. Short enough for one double operation, or long.
        {"7378698069.288472e10", 0x1.000001p+66, 0x1.000002p+66f, 20},
        {"-7378698069288472e4", -0x1.000001p+66, -0x1.000002p+66f, 19},
        {"1.00000005960464477539062500000001", 1.000000059604644775390625, 0x1.000002p+0f, 34},
        {"1.00000005960464477539062499999999", 1.000000059604644775390625, 1.0f, 34},
        {"340282356779733661637539395458142568447", 0x1.ffffffp+127, kMax, 39},
        {"7.0064923216240853546186479164495806564013097093825788587853414194489554134293030074331"
         "909418106079101562500001e-46",
         0x1p-150, std::numeric_limits<float>::denorm_min(), 115},
        {"7.0064923216240853546186479164495806564013097093825788587853414194489554134293030074331"
         "909418106079101562499999e-46",
         0x1p-150, 0.0f, 115},
        // Where the number stops.
        {"12,5", 12.0, 12.0f, 2},
        {"0x1p3", 0.0, 0.0f, 1},
    };
    constexpr std::uint64_t kUntouched = 0x7ff8dead0000beefULL;
    for (const ExactRow& row : rows) {
        SCOPED_TRACE(row.text);
        auto expect = [&row](const char* what, const char* text, const char* end,
                             const numberscan::Exact& number) {
            EXPECT_EQ(end == nullptr ? -1 : end - text, row.end) << what;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(number.exact),
                      std::bit_cast<std::uint64_t>(row.exact))
                << what;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(number.value),
                      std::bit_cast<std::uint32_t>(row.value))
                << what;
        };
        const char* const begin = row.text.data();
        const char* const end = begin + row.text.size();
        numberscan::Exact number;
        expect("reference", begin, numberscan::ScanExactReference(begin, end, number), number);
        expect("scan", begin, numberscan::ScanExact(begin, end, number), number);
        float value = std::bit_cast<float>(kSentinelBits);
        EXPECT_EQ(std::bit_cast<std::uint32_t>((numberscan::ScanFloat(begin, end, value), value)),
                  std::bit_cast<std::uint32_t>(row.value));
        // With room to read past the text, and as the line of a buffer.
        const std::string padded = row.text + "99999999999999999999999999999999";
        number = {};
        expect("scan with room", padded.data(),
               numberscan::ScanExact(padded.data(), padded.data() + row.text.size(),
                                     padded.data() + padded.size(), number),
               number);
        const std::string line = row.text + "\n" + std::string(numberscan::kLinePairSlack, '7');
        numberscan::Exact quick{std::bit_cast<double>(kUntouched), 0.0f};
        const char* const quickEnd = numberscan::ScanShortDecimalInLine(line.data(), quick);
        if (quickEnd != nullptr)
            expect("line", line.data(), quickEnd, quick);
        else
            EXPECT_EQ(std::bit_cast<std::uint64_t>(quick.exact), kUntouched);
    }
}

TEST(NumberScanTest, AFloatHalfwayPointIsKnownInEveryRange)
{
    struct Row {
        double value;
        bool halfway;
    };
    const Row rows[] = {
        {1.0, false},
        {0x1.000001p+0, true},
        {-0x1.000001p+0, true},
        {0x1.000003p+0, true},
        {0x1.0000011p+0, false},
        {0x1.000002p+0, false},
        // From the least normal float down through the denormals to 0.
        {0x1.000001p-126, true},
        {0x1p-126, false},
        {0x1p-126 - 0x1p-150, true},
        {0x1p-126 - 0x1p-149, false},
        {0x3p-150, true},
        {0x1p-149, false},
        {0x1p-150, true},
        {-0x1p-150, true},
        {0x1p-151, false},
        {std::numeric_limits<double>::denorm_min(), false},
        {0.0, false},
        // The largest float, the point between it and 2^128, and infinity.
        {static_cast<double>(std::numeric_limits<float>::max()), false},
        {0x1.ffffffp+127, true},
        {std::numeric_limits<double>::infinity(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << row.value);
        EXPECT_EQ(numberscan::IsFloatHalfway(row.value), row.halfway);
    }
}

// The pairs of a line with their doubles: the same fields and floats as the float scans, the
// doubles of the reference, whether a line is read at once or a character at a time.
TEST(NumberScanTest, ExactPairsAreThePairInStepsWithTheirDoubles)
{
    std::vector<std::string> lines(std::begin(kPairLines), std::end(kPairLines));
    for (const char* line :
         {"1700000060 19580309\n", "1000000000000.2,59000.0001\n", "123456789012345.6 1\n",
          "1234567890123456.7 1\n", "7378698069.288472e10 -7378698069288472e4\n",
          "0.1234567812345678 0.12345678123456789\n", "9007199254740993e-22 1\n",
          "1.00000005960464477539062500000001\t1e39\n"})
        lines.push_back(line);
    auto same = [](const numberscan::Exact& a, const numberscan::Exact& b) {
        return std::bit_cast<std::uint64_t>(a.exact) == std::bit_cast<std::uint64_t>(b.exact) &&
               std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
    };
    for (const std::string& line : lines) {
        const std::string text = line.substr(0, line.find('\n'));
        const std::string padded = text + "\n" + std::string(64, '7');
        const char* const begin = padded.data();
        const char* const end = begin + text.size();
        for (const numberscan::PairForm form : kForms) {
            SCOPED_TRACE(::testing::Message()
                         << ::testing::PrintToString(line) << ", form " << static_cast<int>(form));
            const numberscan::Exact before{-0.0, 11.0f};
            numberscan::Exact wantX = before;
            numberscan::Exact wantY = before;
            const int fields = numberscan::ScanPairReference(begin, end, form, wantX, wantY);
            float floatX = before.value;
            float floatY = before.value;
            EXPECT_EQ(numberscan::ScanPairReference(begin, end, form, floatX, floatY), fields);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(wantX.value),
                      std::bit_cast<std::uint32_t>(floatX));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(wantY.value),
                      std::bit_cast<std::uint32_t>(floatY));
            numberscan::Exact x = before;
            numberscan::Exact y = before;
            EXPECT_EQ(numberscan::ScanPair(begin, end, begin + padded.size(), form, x, y), fields);
            EXPECT_TRUE(same(x, wantX) && same(y, wantY));
            x = y = before;
            numberscan::ScanFields(begin, end, begin + padded.size(), form, 2, 1, x, y);
            EXPECT_TRUE(same(x, wantY) && same(y, wantX));
            x = y = before;
            if (numberscan::ScanLinePair(begin, form, x, y))
                EXPECT_TRUE(same(x, wantX) && same(y, wantY));
            else
                EXPECT_TRUE(same(x, before) && same(y, before));
        }
    }
}

// The columns that doubles are kept for are read at once.
TEST(NumberScanTest, TheCommonLinesOfExactColumnsAreReadAtOnce)
{
    for (const char* line :
         {"1700000060 19580309\n", "1000000000000.2 59000.0001\n", "1700000060.125,-2.65594e-05\n",
          "0.0010 0.0399494\n", "123456789012345 1e-22\n"}) {
        SCOPED_TRACE(line);
        const std::string padded = line + std::string(numberscan::kLinePairSlack, '7');
        numberscan::Exact x;
        numberscan::Exact y;
        const numberscan::PairForm form = std::string(line).find(',') != std::string::npos
                                              ? numberscan::PairForm::Comma
                                              : numberscan::PairForm::Blanks;
        EXPECT_TRUE(numberscan::ScanLinePair(padded.data(), form, x, y));
    }
}

}  // namespace
