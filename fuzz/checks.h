#pragma once
// What the fuzz targets share: the stop on a broken rule, and the forms of number text.

#include <cstdlib>
#include <string_view>

inline void Check(bool condition) {
  if (!condition) std::abort();
}

inline bool Digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// What Str writes: a plain decimal, never an exponent, or the words for the non-finite.
inline bool PlainNumber(std::string_view text) {
  if (text == "NAN" || text == "INF" || text == "-INF") return true;
  const std::string_view unsigned_ = text.substr(text.starts_with('-') ? 1 : 0);
  const size_t point = unsigned_.find('.');
  if (point == std::string_view::npos) return Digits(unsigned_);
  return Digits(unsigned_.substr(0, point)) && Digits(unsigned_.substr(point + 1));
}
