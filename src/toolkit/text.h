#pragma once
// Text and number functions. Strings are bytes: UTF-8 as received, never converted, and
// invalid UTF-8 passes through untouched. Comparisons are byte-exact (case-sensitive).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The pieces between every occurrence of separator, in order. A text without the separator is
// one piece, the whole text; an empty separator cuts the text into single bytes.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

// Only the first occurrence.
std::string Replace(std::string_view text, std::string_view find, std::string_view with);

// Every occurrence, found in one left-to-right pass; replacements are never searched again.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view with);

// Every line end, CR LF, CR or LF, becomes `with`.
std::string ReplaceLineEndings(std::string_view text, std::string_view with);

// The number a text starts with: leading blanks and line ends skipped, an optional "-", digits,
// optionally "." and digits. Any other character ends it; a text without a number gives 0.
double Val(std::string_view text);

// Decimal notation with at least seven significant digits, "." as decimal mark, no grouping and
// no exponent; a whole number has no point.
std::string Str(double number);
std::string Str(std::int64_t number);
inline std::string Str(int number) { return Str(static_cast<std::int64_t>(number)); }

// Pattern of "0"s with an optional "." : at least as many integer digits as "0"s before the
// point, rounded to as many fraction digits as "0"s after it ("00.00" gives 05.20).
std::string Format(double number, std::string_view pattern);

double Floor(double number);

// The character of a Unicode code point, UTF-8 encoded.
std::string Chr(std::uint32_t codePoint);

// One raw byte.
std::string ChrB(std::uint8_t byte);

// The text without the bytes of `around` at either end.
std::string_view Trimmed(std::string_view text, std::string_view around);

// The text with every byte that cannot stand in an address's path or query written as %XX:
// blanks, controls, bytes outside ASCII, quotes, angle brackets, braces, "|", "\\", "^", "`",
// "#", and a "%" that does not start an escape. Everything else, "&" and "=" included, stays.
std::string EscapeForAddress(std::string_view text);

// Line ends. `text + EndOfLine` appends the platform's line end (LF on Linux, CR LF on
// Windows); EndOfLine.OSX is a single LF whatever the platform.
struct EndOfLineMarks {
  std::string OSX = "\n";
  std::string Unix = "\n";
  std::string Windows = "\r\n";
  const std::string& Native() const;
  operator const std::string&() const { return Native(); }
};
extern const EndOfLineMarks EndOfLine;
std::string operator+(const std::string& text, const EndOfLineMarks& lineEnd);

// Test seam: the platform line end used by EndOfLine and by TextOutputStream.WriteLine, so that
// tests can produce Windows files on Linux. Production code never calls it.
void SetPlatformLineEndForTesting(std::string lineEnd);
void ResetPlatformLineEndForTesting();
