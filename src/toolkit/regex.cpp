/*
 * Wraps PCRE2 behind RegEx. Search compiles SearchPattern with the current case option when
 * needed. It keeps the compiled code and its match block in one Compiled record and reuses them
 * until the pattern or the option changes. A compile failure becomes a RegExException, and so does
 * any engine error other than no match, which is flagged as raised during the search. A hit yields
 * only the whole matched text.
 */
#include "toolkit/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

// The pattern and case flag it was built from are kept beside the code so that Search can tell
// when they are stale. The destructor frees the match block before the code it was sized from.
struct RegEx::Compiled {
  std::string pattern;
  bool caseSensitive = false;
  pcre2_code* code = nullptr;
  pcre2_match_data* matchData = nullptr;
  ~Compiled() {
    pcre2_match_data_free(matchData);
    pcre2_code_free(code);
  }
};

RegEx::RegEx() = default;
RegEx::~RegEx() = default;

std::optional<RegExMatch> RegEx::Search(const std::string& target) {
  if (!compiled_ || compiled_->pattern != SearchPattern || compiled_->caseSensitive != Options.CaseSensitive) {
    // Built aside and moved in last: a pattern that fails to compile throws and leaves the
    // previous compiled state in place.
    auto fresh = std::make_unique<Compiled>();
    fresh->pattern = SearchPattern;
    fresh->caseSensitive = Options.CaseSensitive;
    int errorNumber = 0;
    PCRE2_SIZE errorOffset = 0;
    // UTF mode so that letters outside ASCII fold case; invalid UTF-8 in the text is tolerated
    // below by matching without the engine's UTF check.
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_UCP;
    if (!Options.CaseSensitive) options |= PCRE2_CASELESS;
    fresh->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(SearchPattern.data()), SearchPattern.size(), options,
                                &errorNumber, &errorOffset, nullptr);
    if (!fresh->code) {
      PCRE2_UCHAR message[256];
      pcre2_get_error_message(errorNumber, message, sizeof message);
      throw RegExException(SearchPattern, std::string(reinterpret_cast<const char*>(message)) + " at offset " +
                                              std::to_string(errorOffset));
    }
    pcre2_jit_compile(fresh->code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter if unavailable
    fresh->matchData = pcre2_match_data_create_from_pattern(fresh->code, nullptr);
    compiled_ = std::move(fresh);
  }
  const int rc = pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(target.data()), target.size(), 0, 0,
                             compiled_->matchData, nullptr);
  if (rc < 0) {
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(rc, message, sizeof message);
    throw RegExException(SearchPattern, reinterpret_cast<const char*>(message), true);
  }
  const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(compiled_->matchData);
  RegExMatch match;
  if (offsets[1] >= offsets[0]) match.SubExpressionString = target.substr(offsets[0], offsets[1] - offsets[0]);
  return match;
}
