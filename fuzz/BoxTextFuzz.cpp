// Fuzz target for the text of the range boxes: BoxTextToFloat on any text, FloatToBoxText on
// any float.
//
// Reading: a text is a number when, blanks (spaces and tabs) at either end aside, it is a
// decimal number as strtof takes it in the C locale (sign, digits with or without a point,
// exponent; no hexadecimal, no inf or nan), strtof takes all of it, and its value is a finite
// float. Such a text must be accepted with strtof's value, bit for bit; any other must be
// refused and leave the value alone.
//
// Writing: the text for a finite float is printf's "%.6g" of it in the C locale, and it must
// be accepted and read back as that rounding to six significant digits (strtof of the text
// printf writes), bit for bit.

#include <fuzzer/FuzzedDataProvider.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Dialog.h"

namespace {

constexpr float kUntouched = -12345.678f;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What the box should make of `text`: true and the value when it is a number.
bool ReadAsCLibrary(const std::string& text, float& value)
{
    std::size_t from = 0;
    std::size_t to = text.size();
    while (from < to && IsBlank(text[from]))
        ++from;
    while (to > from && IsBlank(text[to - 1]))
        --to;
    const std::string number = text.substr(from, to - from);
    // strtof would pass over other white space, and take hexadecimal, inf and nan.
    if (number.empty() || number.find_first_not_of("+-.0123456789eE") != std::string::npos)
        return false;
    char* end = nullptr;
    const float parsed = std::strtof(number.c_str(), &end);
    if (end != number.c_str() + number.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckReading(const std::string& text)
{
    float expected = 0.0f;
    const bool number = ReadAsCLibrary(text, expected);
    float value = kUntouched;
    const bool accepted = BoxTextToFloat(text, value);
    if (accepted != number) {
        std::fprintf(stderr, "\"%s\" %s, strtof says it %s a number\n", text.c_str(),
                     accepted ? "accepted" : "refused", number ? "is" : "is not");
        std::abort();
    }
    if (accepted && !SameBits(value, expected)) {
        std::fprintf(stderr, "\"%s\" read as %a, strtof gives %a\n", text.c_str(), value, expected);
        std::abort();
    }
    if (!accepted && !SameBits(value, kUntouched)) {
        std::fprintf(stderr, "\"%s\" refused but the value changed to %a\n", text.c_str(), value);
        std::abort();
    }
}

void CheckWriting(float value)
{
    if (!std::isfinite(value))
        return;
    const std::string text = FloatToBoxText(value);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.6g", static_cast<double>(value));
    if (text != expected) {
        std::fprintf(stderr, "%a is written \"%s\", printf writes \"%s\"\n", value, text.c_str(),
                     expected);
        std::abort();
    }
    float back = kUntouched;
    if (!BoxTextToFloat(text, back) || !SameBits(back, std::strtof(expected, nullptr))) {
        std::fprintf(stderr, "%a is written \"%s\", which reads back as %a\n", value, text.c_str(),
                     back);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The oracle is strtof in the C locale; the box itself reads the same in every locale.
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A NUL byte is a character like any other here, so a text holding one is no number.
    CheckReading(text);
    if (size >= 4) {
        float value;
        std::memcpy(&value, data, sizeof value);
        CheckWriting(value);
    }
    return 0;
}
