#pragma once
// Reading numbers out of a data line the way the C library's scanf "%f" reads plain decimal
// text, but the same in every locale: Qt sets the C library's locale from the environment, and
// a desktop in a German locale must still read "1.5" as one and a half.

namespace numberscan {

// The white space that scanf skips, as the C locale knows it: space, tab, newline, vertical
// tab, form feed and carriage return.
constexpr bool IsScanSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads one number that starts right at p (no white space is skipped): an optional sign,
// digits with an optional decimal point (at least one digit), then an optional exponent,
// e or E with an optional sign and digits. As glibc's scanf does, an exponent letter or sign
// that no digit follows is taken as part of the number and adds nothing, so "1e 2" reads as
// 1 and then 2. "inf", "nan" and hexadecimal forms are not numbers here; "0x1p3" reads as 0
// and the number stops before the x.
// Returns the end of the number and stores its value, correctly rounded to a float, with
// ±inf beyond the float range and a denormal or a signed 0 below it, as strtof gives them.
// Returns nullptr and leaves value alone when no number starts at p.
//
// Short decimals, the numbers that data files are made of, are worked out here at once: the
// others go to ScanFloatReference, whose rules are the rules, and the two agree bit for bit.
const char* ScanFloat(const char* p, const char* end, float& value);

// The same, where the bytes from end up to readable may be read too, though they are no part
// of the text: with room to read a word at a time past the number, the scan goes faster.
const char* ScanFloat(const char* p, const char* end, const char* readable, float& value);

// ScanFloat's rules in their plain form: the syntax scan, then std::from_chars for the value.
// ScanFloat hands it every number it does not take itself, and the tests and the fuzzer hold
// ScanFloat to it.
const char* ScanFloatReference(const char* p, const char* end, float& value);

// How a line's two numbers are separated: scanf's " %f %f" (Blanks) or " %f , %f" (Comma),
// or the comma form on the line with its tabs made commas (TabAsComma: a tab is then the comma
// and no white space).
enum class PairForm { Blanks, Comma, TabAsComma };

// Reads a line's x and then y as scanf does with that form: the parse stops at the first thing
// that does not fit, and whatever it has not reached keeps its value. The bytes from end up to
// readable may be read, never taken; with room for it, a short line is looked at whole at once.
// Returns how many of the two it read: 0, 1 (x alone) or 2.
int ScanPair(const char* p, const char* end, const char* readable, PairForm form, float& x,
             float& y);

// Reads a line's numbers one after another in the same form (" %f %f %f ..." or
// " %f , %f , %f ..."), up to the later of fields xField and yField (counted from 1), and
// takes field xField as x and field yField as y; the two may be the same field. As with the
// pair, the parse stops at the first thing that does not fit, and a field it has not reached
// leaves its value alone. Fields 1 and 2 are ScanPair exactly, and go to it. Returns how many
// fields it read, which is the line's count of fields up to the later of the two and no
// further: a line that reaches both gives that field's number.
int ScanFields(const char* p, const char* end, const char* readable, PairForm form, int xField,
               int yField, float& x, float& y);

// The same, a character at a time with ScanFloatReference, for the tests and the fuzzer.
int ScanPairReference(const char* p, const char* end, PairForm form, float& x, float& y);

// A number of the file kept exactly, beside the float it is drawn with: `exact` is the double
// nearest the text, correctly rounded as std::from_chars gives it, with ±inf beyond the double
// range and a denormal or a signed 0 below it; `value` is the float ScanFloat gives the same
// text. 1e39 is a double like any other, and an infinite float.
struct Exact {
    double exact = 0.0;
    float value = 0.0f;
};

// ScanFloat's number, at once as a double and as a float: the same text taken, the same end,
// the same float bit for bit. The text is scanned once, for the double; the float is that
// double rounded, which is the float nearest the text itself except where the double lies
// exactly halfway between two floats (IsFloatHalfway) and may not be the number itself (as a
// whole number below 2^53 is), where the text is read for the float again.
const char* ScanExact(const char* p, const char* end, Exact& number);
const char* ScanExact(const char* p, const char* end, const char* readable, Exact& number);

// ScanExact's rules in their plain form: the syntax scan with std::from_chars for the double
// (ScanDoubleReference), and ScanFloatReference for the float, each from the text.
const char* ScanExactReference(const char* p, const char* end, Exact& number);
const char* ScanDoubleReference(const char* p, const char* end, double& value);

// Whether rounding the double to a float would meet a tie: the double lies exactly halfway
// between two neighbouring floats (in the denormal range too), or between the largest float
// and 2^128, beyond which a float is infinite. A decimal text near such a point may lie on
// either side of it while its double lies on it, so the double cannot tell which float is the
// nearest; everywhere else the double and the text round to the same float, since every
// halfway point is a double and rounding to the nearest double never crosses a double. May say
// yes, needlessly, for a few doubles beyond the float range.
bool IsFloatHalfway(double value);

// ScanPair, ScanFields and ScanPairReference with exact numbers: the same fields taken, and
// the same floats, with the double of each beside it (ScanExact, and ScanExactReference for
// the reference). A field not reached leaves both alone.
int ScanPair(const char* p, const char* end, const char* readable, PairForm form, Exact& x,
             Exact& y);
int ScanFields(const char* p, const char* end, const char* readable, PairForm form, int xField,
               int yField, Exact& x, Exact& y);
int ScanPairReference(const char* p, const char* end, PairForm form, Exact& x, Exact& y);

}  // namespace numberscan
