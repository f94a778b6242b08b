// The help text's source: UTF-8 lines ended by LF, as we write and review
// it, turned into the file the programs read (CP866, every line ended by
// CR LF), with the checks that keep it fit for both readers: at most 50 lines
// of at most 52 characters, and a cut after 30 characters (helpview keeps no
// more) falling between words.
#pragma once

#include <string>
#include <string_view>

#include "platform/cp866.h"

namespace grani::helptext {

inline constexpr int kMaxLines = 50;
inline constexpr int kMaxWidth = 52;
inline constexpr int kNarrowWidth = 30;

struct Converted {
  std::string cp866;  // the file's bytes, when error is empty
  std::string error;  // what is wrong, naming the line
};

inline Converted Convert(std::string_view utf8) {
  if (!utf8.empty() && utf8.back() == '\n') utf8.remove_suffix(1);
  Converted out;
  if (utf8.empty()) return out;
  int number = 0;
  const auto fail = [&number](const std::string& why) {
    return Converted{"", "line " + std::to_string(number) + ": " + why};
  };
  for (size_t start = 0;;) {
    size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    const std::string_view line = utf8.substr(start, end - start);
    ++number;
    std::string bytes;
    for (size_t pos = 0; pos < line.size();) {
      const auto code = cp866::FromUnicode(cp866::DecodeUtf8(line, pos));
      if (!code || *code < 32) return fail("a character CP866 lacks, or a control code");
      bytes += char(*code);
    }
    if (bytes.size() > size_t(kMaxWidth)) return fail("longer than 52 characters");
    if (bytes.size() > size_t(kNarrowWidth) && bytes[kNarrowWidth - 1] != ' ' && bytes[kNarrowWidth] != ' ')
      return fail("the cut after 30 characters splits a word");
    out.cp866 += bytes + "\r\n";
    if (end == utf8.size()) break;
    start = end + 1;
  }
  if (number > kMaxLines) return Converted{"", "more than 50 lines"};
  return out;
}

}  // namespace grani::helptext
