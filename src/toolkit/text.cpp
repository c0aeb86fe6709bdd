/*
 * Implements the byte-string helpers declared in text.h: splitting and replacing by exact byte
 * search, line-end conversion, number parsing and printing, UTF-8 encoding and address escaping.
 * Numbers go through std::from_chars and std::to_chars, which ignore the locale, so "." is the
 * decimal mark everywhere. Str and Format reshape the to_chars output into plain text without an
 * exponent. The platform line end lives in one mutable string behind PlatformLineEnd, which Native
 * reads and only the testing hooks change.
 */
#include "toolkit/text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

#ifdef _WIN32
const std::string kNativeLineEnd = "\r\n";
#else
const std::string kNativeLineEnd = "\n";
#endif

// A function-local static, initialised on first use, so the testing hooks can overwrite the very
// string that Native returns.
std::string& PlatformLineEnd() {
  static std::string lineEnd = kNativeLineEnd;
  return lineEnd;
}

// Plain decimal text from a mantissa of significant digits and a decimal exponent.
std::string PlainDecimal(bool negative, std::string digits, int exponent) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = negative ? "-" : "";
  // Trailing zeros are already trimmed, so a whole number ends without a point. Digits "125" with
  // exponent -4 give pointAfter -3 and "0.000125". Digits "1" with exponent 10 give "1" followed
  // by ten zeros. Digits "12345" with exponent 3 give "1234.5".
  const int pointAfter = exponent + 1;  // digits before the decimal point
  if (pointAfter <= 0) {
    out += "0." + std::string(static_cast<size_t>(-pointAfter), '0') + digits;
  } else if (static_cast<size_t>(pointAfter) >= digits.size()) {
    out += digits + std::string(static_cast<size_t>(pointAfter) - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<size_t>(pointAfter)) + "." + digits.substr(static_cast<size_t>(pointAfter));
  }
  return out;
}

}  // namespace

const EndOfLineMarks EndOfLine;

const std::string& EndOfLineMarks::Native() const { return PlatformLineEnd(); }

// The line end is read at each call, so one set for testing takes effect at once. On Windows, "ab"
// + EndOfLine is "ab\r\n".
std::string operator+(const std::string& text, const EndOfLineMarks& lineEnd) {
  return text + lineEnd.Native();
}

void SetPlatformLineEndForTesting(std::string lineEnd) { PlatformLineEnd() = std::move(lineEnd); }
void ResetPlatformLineEndForTesting() { PlatformLineEnd() = kNativeLineEnd; }

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  // Every byte becomes its own piece. An empty text still gives one empty piece, so the result is
  // never an empty vector.
  if (separator.empty()) {
    for (char c : text) pieces.emplace_back(1, c);
    if (pieces.empty()) pieces.emplace_back();
    return pieces;
  }
  size_t start = 0;
  // Each search resumes just after the separator consumed, so "a,,b" split on "," gives "a", ""
  // and "b", and a trailing separator leaves a last empty piece.
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::string Replace(std::string_view text, std::string_view find, std::string_view with) {
  // An empty find counts as not found, so the text comes back unchanged instead of getting `with`
  // inserted at the start, the same as in ReplaceAll.
  const size_t at = find.empty() ? std::string_view::npos : text.find(find);
  if (at == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() - find.size() + with.size());
  out.append(text.substr(0, at)).append(with).append(text.substr(at + find.size()));
  return out;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view with) {
  if (find.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  // Searching on from the end of the previous match keeps matches from overlapping: in "aaa", a
  // find of "aa" replaces only the first two bytes.
  for (size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, start)) {
    out.append(text.substr(start, at - start)).append(with);
    start = at + find.size();
  }
  out.append(text.substr(start));
  return out;
}

std::string ReplaceLineEndings(std::string_view text, std::string_view with) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // A CR directly followed by LF is consumed as one line end, so "a\r\nb\rc" gives a, with, b,
      // with, c.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.append(with);
    } else if (text[i] == '\n') {
      out.append(with);
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

double Val(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  const size_t start = i;
  if (i < text.size() && text[i] == '-') ++i;
  bool anyDigit = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, anyDigit = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, anyDigit = true;
  }
  // A lone "-" or "." has no digit and gives 0. For "  -3.5x", from_chars sees only "-3.5",
  // because start sits on the minus sign and i stops at the x.
  if (!anyDigit) return 0;
  // from_chars: "." whatever the locale, and far cheaper than strtod on the caption lists.
  double value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + i, value);
  if (error == std::errc::result_out_of_range) {
    return std::strtod(std::string(text.substr(start, i - start)).c_str(), nullptr);  // inf or 0, as strtod
  }
  return value;
}

std::string Str(double number) {
  if (std::isnan(number)) return "NAN";
  if (std::isinf(number)) return number < 0 ? "-INF" : "INF";
  if (number == 0) return "0";
  // Seven significant digits, rounded, then written out without an exponent.
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(number), std::chars_format::scientific, 6);
  // For 1234.5 the buffer holds "1.234500e+03". Dropping the point gives digits "1234500" with
  // exponent 3, and PlainDecimal trims that to "1234.5".
  const std::string_view scientific(buffer, static_cast<size_t>(written.ptr - buffer));  // d.dddddde[+-]xx
  const size_t e = scientific.find('e');
  std::string digits = std::string(scientific.substr(0, 1)).append(scientific.substr(2, e - 2));
  const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  return PlainDecimal(number < 0, digits, exponent);
}

std::string Str(std::int64_t number) { return std::to_string(number); }

std::string Format(double number, std::string_view pattern) {
  // Only the zeros count. In "00.00", the two before the point set the minimum integer width and
  // the two after it the rounding; other characters in the pattern are ignored.
  const size_t point = pattern.find('.');
  const std::string_view whole = pattern.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);
  int integerDigits = 0, fractionDigits = 0;
  for (char c : whole) integerDigits += c == '0';
  for (char c : fraction) fractionDigits += c == '0';
  std::string text(320 + static_cast<size_t>(fractionDigits), '\0');  // room for every finite double
  const auto written = std::to_chars(text.data(), text.data() + text.size(), std::fabs(number),
                                     std::chars_format::fixed, fractionDigits);
  text.resize(static_cast<size_t>(written.ptr - text.data()));
  // The sign is kept only when a non-zero digit survives rounding, so -0.001 with "0.00" gives
  // "0.00", not "-0.00".
  const bool negative = std::signbit(number) && text.find_first_not_of("0.") != std::string::npos;
  size_t wholeLength = text.find('.');
  if (wholeLength == std::string::npos) wholeLength = text.size();
  // With no zeros before the point, a lone leading 0 is dropped: 0.25 with ".00" gives ".25".
  if (wholeLength == 1 && text[0] == '0' && integerDigits == 0) text.erase(0, 1), wholeLength = 0;
  // Pads on the left: 5.2 with "00.00" comes from to_chars as "5.20" and becomes "05.20".
  if (static_cast<int>(wholeLength) < integerDigits) text.insert(0, static_cast<size_t>(integerDigits) - wholeLength, '0');
  return negative ? "-" + text : text;
}

double Floor(double number) { return std::floor(number); }

std::string Chr(std::uint32_t codePoint) {
  std::string out;
  // The byte length grows with the code point: one byte below 0x80, two below 0x800, three below
  // 0x10000, four above. For example, 0xE9 gives the bytes C3 A9.
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
  return out;
}

std::string ChrB(std::uint8_t byte) { return std::string(1, static_cast<char>(byte)); }

std::string_view Trimmed(std::string_view text, std::string_view around) {
  const size_t first = text.find_first_not_of(around);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(around) - first + 1);
}

std::string EscapeForAddress(std::string_view text) {
  auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  static constexpr std::string_view kUnsafe = " \"<>{}|\\^`#";
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A "%" followed by two hex digits is an existing escape and is copied as is, so escaping an
    // already escaped text leaves its escapes alone, while "%zz" becomes "%25zz".
    const bool escapeStart = byte == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]);
    if (byte <= 0x20 || byte >= 0x7f || kUnsafe.find(static_cast<char>(byte)) != std::string_view::npos ||
        (byte == '%' && !escapeStart)) {
      out += '%';
      out += kDigits[byte >> 4];
      out += kDigits[byte & 0x0F];
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}
