// ReadDouble: std::from_chars where the library has it for double; else the
// span from_chars would take is found here and handed to strtod, whose
// rounding is as exact, and its range errors are mapped to from_chars' own.
#include "viewer/formula/expression/decimal_read.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace grani {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// True when [p, last) starts with `word` (lower case), in any case.
bool StartsWithNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || Lower(*p) != *word) return false;
  return true;
}

// The end of the number from_chars would read at `first`, or null when there
// is none: an optional '-', then "inf", "infinity", "nan", "nan(chars)", or
// digits with an optional point (one digit at least) and an optional exponent
// that counts only when a digit follows its sign. No blanks, no '+', no hex.
const char* NumberEnd(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (StartsWithNoCase(p, last, "inf")) return StartsWithNoCase(p, last, "infinity") ? p + 8 : p + 3;
  if (StartsWithNoCase(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_')) ++q;
      if (q != last && *q == ')') return q + 1;
    }
    return p;
  }
  int digits = 0;
  while (p != last && IsDigit(*p)) ++p, ++digits;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && IsDigit(*p)) ++p, ++digits;
  }
  if (digits == 0) return nullptr;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  return p;
}

}  // namespace

std::from_chars_result ReadDoubleByStrtod(const char* first, const char* last, double& value) {
  const char* end = NumberEnd(first, last);
  if (!end) return {first, std::errc::invalid_argument};
  // strtod needs a terminated text; the programs never change the "C" locale,
  // so its decimal point is '.' as from_chars'.
  const std::string text(first, end);
  errno = 0;
  char* stop = nullptr;
  const double read = std::strtod(text.c_str(), &stop);
  // from_chars reports a number too large (infinity) or too small (zero) for
  // a double as out of range and leaves the value alone; a subnormal result
  // it keeps, though strtod reports that too.
  if (errno == ERANGE && (std::isinf(read) || read == 0)) return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

std::from_chars_result ReadDouble(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  return std::from_chars(first, last, value);
#else
  return ReadDoubleByStrtod(first, last, value);
#endif
}

}  // namespace grani
