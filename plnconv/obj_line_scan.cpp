// The line scan of an OBJ text: element lines and the "# pln" comments.
#include "plnconv/obj_line_scan.h"

#include <charconv>
#include <limits>

#include "plnconv/obj_writer.h"

namespace grani::plnconv {

namespace {

// Walks an OBJ text once, line by line, and records where its vertex and face lines are, how many
// line and point elements it has, and what its "# pln" comments say. ScanObjLines cuts and numbers
// the lines, ScanLine sorts each by its first characters, and ReadPlnComment turns a comment's
// words into records. A malformed comment does not stop the scan: it is remembered with its line,
// for the caller to act on.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words are views into the text, so they must not outlive it.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    const size_t start = pos;
    while (pos < text.size() && !IsBlank(text[pos])) ++pos;
    if (pos > start) words.push_back(text.substr(start, pos - start));
  }
  return words;
}

// A whole word as an integer within lo..hi.
std::optional<int> Integer(std::string_view word, int lo, int hi) {
  long long value = 0;
  const char* end = word.data() + word.size();
  // from_chars takes no leading blank or plus sign and must use up the word: "12x" gives nothing,
  // and neither does a number too large for long long.
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || value < lo || value > hi) return std::nullopt;
  return int(value);
}

constexpr int kInt16Min = std::numeric_limits<int16_t>::min();
constexpr int kInt16Max = std::numeric_limits<int16_t>::max();

// "model N M" or "face COLOUR K I1 .. IK CULL" (the words after "# pln"); the
// reason when the words do not make one.
std::string ReadPlnComment(const std::vector<std::string_view>& words, int line, ObjLineScan& scan) {
  if (words.size() >= 2 && words[1] == kModelTag) {
    const auto n = words.size() == 4 ? Integer(words[2], 0, kInt16Max) : std::nullopt;
    const auto m = words.size() == 4 ? Integer(words[3], 0, kInt16Max) : std::nullopt;
    if (!n || !m) return "a model comment is \"# pln model N M\"";
    if (scan.model) return "a second model comment";
    scan.model = PlnModelComment{line, *n, *m};
    return "";
  }
  if (words.size() >= 2 && words[1] == kFaceTag) {
    const auto colour = words.size() >= 4 ? Integer(words[2], kInt16Min, kInt16Max) : std::nullopt;
    const auto count = words.size() >= 4 ? Integer(words[3], 0, 6) : std::nullopt;
    // Besides the K indices there are five words, the comment word itself included: with K = 3
    // there must be 8.
    if (!colour || !count || words.size() != size_t(*count) + 5)
      return "a face comment is \"# pln face COLOUR K I1 .. IK CULL\" with K at most 6";
    PlnFaceComment face;
    face.line = line;
    face.face.colour = int16_t(*colour);
    face.face.count = int16_t(*count);
    for (int j = 0; j < *count; ++j) {
      const auto index = Integer(words[size_t(4 + j)], 1, kInt16Max);
      if (!index) return "a face comment's indices are vertex numbers from 1";
      // The corners fill slots 1..K; slot 0 is not set here.
      face.face.index[j + 1] = int16_t(*index);
    }
    const auto mark = Integer(words.back(), -128, 127);
    if (!mark) return "a face comment's cull mark lies in -128..127";
    face.cullMark = int8_t(*mark);
    // Added only after every word was read, so a bad comment leaves no half-read face.
    scan.faces.push_back(face);
    return "";
  }
  return "a \"# pln\" comment is a model or a face comment";
}

void ScanLine(std::string_view text, int line, ObjLineScan& scan) {
  // The reader stops a line at a character of code 0 and skips leading blanks.
  text = text.substr(0, text.find('\0'));
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  text.remove_prefix(start);
  if (text.empty()) return;

  if (text[0] == '#') {
    const std::vector<std::string_view> words = Words(text.substr(1));
    if (words.empty() || words[0] != kCommentWord) return;
    std::string problem = ReadPlnComment(words, line, scan);
    // Only the first problem is kept. Lines count from 1, so 0 means none so far.
    if (!problem.empty() && scan.badCommentLine == 0) {
      scan.badCommentLine = line;
      scan.badComment = std::move(problem);
    }
    return;
  }
  // A blank must follow the letter, which keeps "vn" and "vt" lines out of the vertices.
  if (text.size() < 2 || !IsBlank(text[1])) return;
  switch (text[0]) {
    case 'v': scan.vertexLines.push_back(line); break;
    case 'f': scan.faceLines.push_back({line, int(Words(text.substr(2)).size())}); break;
    case 'l': ++scan.lineElements; break;
    case 'p': ++scan.pointElements; break;
    default: break;
  }
}

}  // namespace

ObjLineScan ScanObjLines(std::string_view text) {
  ObjLineScan scan;
  int line = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    ScanLine(text.substr(pos, end - pos), ++line, scan);
    // CR LF is one line end, while a CR alone also ends a line. Taking the pair as two would shift
    // the later line numbers.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    pos = end + 1;
  }
  return scan;
}

}  // namespace grani::plnconv
