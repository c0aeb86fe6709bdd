#pragma once
// Regular expressions on PCRE2. Default options: case-insensitive, as users of a word search
// expect; UTF mode that tolerates invalid UTF-8 in the searched text.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// A pattern the engine rejects, or a search it gives up on (a pattern that backtracks past the
// engine's limits); what() carries the engine's own message.
class RegExException : public std::runtime_error {
 public:
  RegExException(const std::string& pattern, const std::string& reason, bool duringSearch = false)
      : std::runtime_error(reason), pattern_(pattern), reason_(reason), duringSearch_(duringSearch) {}
  const std::string& Pattern() const { return pattern_; }
  const std::string& Reason() const { return reason_; }
  // True when the pattern was accepted but the engine gave up while searching.
  bool DuringSearch() const { return duringSearch_; }

 private:
  std::string pattern_;
  std::string reason_;
  bool duringSearch_ = false;
};

struct RegExOptions {
  bool CaseSensitive = false;
};

struct RegExMatch {
  std::string SubExpressionString;  // the whole match
};

class RegEx {
 public:
  RegEx();
  ~RegEx();
  RegEx(const RegEx&) = delete;
  RegEx& operator=(const RegEx&) = delete;

  // Set before searching; the pattern is compiled at the first Search after it changes.
  std::string SearchPattern;
  RegExOptions Options;

  // A match anywhere in target, or none. Throws RegExException when the pattern is rejected.
  std::optional<RegExMatch> Search(const std::string& target);

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};
