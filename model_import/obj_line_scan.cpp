// The line scan of an OBJ text: element lines, the lines no model can be
// read from, and the "# pln" comments.
#include "model_import/obj_line_scan.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace grani::model_import {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || value < lo || value > hi) return std::nullopt;
  return int(value);
}

// A decimal number as OBJ writes one: a sign, digits with or without a
// point, an exponent. What the reader would read as 0 or as something else
// (nan, inf, 0x10, a word) is not one.
bool IsDecimal(std::string_view w) {
  size_t i = 0;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
  size_t digits = 0;
  while (i < w.size() && IsDigit(w[i])) ++i, ++digits;
  if (i < w.size() && w[i] == '.') {
    ++i;
    while (i < w.size() && IsDigit(w[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
    ++i;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    const size_t start = i;
    while (i < w.size() && IsDigit(w[i])) ++i;
    if (i == start) return false;
  }
  return i == w.size();
}

// Digits with an optional sign: a vertex number as written, of any size.
bool IsWholeNumber(std::string_view w) {
  size_t i = (!w.empty() && (w[0] == '+' || w[0] == '-')) ? 1 : 0;
  if (i == w.size()) return false;
  for (; i < w.size(); ++i)
    if (!IsDigit(w[i])) return false;
  return true;
}

std::string Quoted(std::string_view word) {
  constexpr size_t kShown = 24;
  // Appended in place: "\"" + std::string(...) inserts at the front, which
  // GCC 12 takes for an overlapping copy (-Wrestrict).
  std::string quoted = "\"";
  quoted += word.substr(0, kShown);
  quoted += word.size() > kShown ? "...\"" : "\"";
  return quoted;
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
    if (!colour || !count || words.size() != size_t(*count) + 5)
      return "a face comment is \"# pln face COLOUR K I1 .. IK CULL\" with K at most 6";
    PlnFaceComment face;
    face.line = line;
    face.face.colour = int16_t(*colour);
    face.face.count = int16_t(*count);
    for (int j = 0; j < *count; ++j) {
      const auto index = Integer(words[size_t(4 + j)], 1, kInt16Max);
      if (!index) return "a face comment's indices are vertex numbers from 1";
      face.face.index[j + 1] = int16_t(*index);
    }
    const auto mark = Integer(words.back(), -128, 127);
    if (!mark) return "a face comment's cull mark lies in -128..127";
    face.cullMark = int8_t(*mark);
    scan.faces.push_back(face);
    return "";
  }
  return "a \"# pln\" comment is a model or a face comment";
}

class Scanner {
 public:
  explicit Scanner(ObjLineScan& scan) : scan_(scan) {}

  void Line(std::string_view text, int line);
  void Finish();

 private:
  void Bad(int line, std::string why) {
    if (scan_.badLine == 0) {
      scan_.badLine = line;
      scan_.badLineWhy = std::move(why);
    }
  }
  void Vertex(const std::vector<std::string_view>& words, int line);
  void FaceCorner(std::string_view word, int line);

  ObjLineScan& scan_;
  // Corners that name a vertex not read yet: OBJ lets a face name a vertex
  // of a later line, so one is wrong only if the file has too few. Each kept
  // corner names more than every earlier one, so the first that names more
  // than the file has is the first wrong one.
  struct Forward {
    int line;
    std::string_view word;
    unsigned long long number;
  };
  std::vector<Forward> forward_;
};

void Scanner::Vertex(const std::vector<std::string_view>& words, int line) {
  scan_.vertexLines.push_back(line);
  if (words.size() < 4) return Bad(line, "a vertex needs three coordinates");
  for (size_t a = 1; a <= 3; ++a)
    if (!IsDecimal(words[a]))
      return Bad(line, "the coordinate " + Quoted(words[a]) + " is not a decimal number");
}

void Scanner::FaceCorner(std::string_view word, int line) {
  const std::string_view vertex = word.substr(0, word.find('/'));
  const size_t readSoFar = scan_.vertexLines.size();
  unsigned long long number = 0;
  const bool negative = !vertex.empty() && vertex[0] == '-';
  const std::string_view digits = vertex.substr(!vertex.empty() && (vertex[0] == '-' || vertex[0] == '+') ? 1 : 0);
  const bool fits = IsWholeNumber(vertex) &&
                    std::from_chars(digits.data(), digits.data() + digits.size(), number).ec == std::errc();
  if (!IsWholeNumber(vertex) || (fits && number == 0))
    return Bad(line, "the corner " + Quoted(word) + " names no vertex (vertices are numbered from 1, or from -1 back)");
  if (negative) {
    if (!fits || number > readSoFar)
      Bad(line, "the relative index " + Quoted(vertex) + " reaches before the first vertex (" +
                    std::to_string(readSoFar) + " read so far)");
    return;
  }
  if (!fits) number = std::numeric_limits<unsigned long long>::max();
  if (number > readSoFar && (forward_.empty() || number > forward_.back().number))
    forward_.push_back({line, vertex, number});
}

void Scanner::Line(std::string_view text, int line) {
  // A character of code 0 is in no text file: binary data, or UTF-16 text
  // (which the reader would take as lines of nothing).
  if (text.find('\0') != std::string_view::npos)
    return Bad(line, "a character of code 0: binary data or UTF-16 text, not an OBJ line");
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  text.remove_prefix(start);
  if (text.empty()) return;

  if (text[0] == '#') {
    const std::vector<std::string_view> words = Words(text.substr(1));
    if (words.empty() || words[0] != kCommentWord) return;
    std::string problem = ReadPlnComment(words, line, scan_);
    if (!problem.empty() && scan_.badCommentLine == 0) {
      scan_.badCommentLine = line;
      scan_.badComment = std::move(problem);
    }
    return;
  }
  if (text.size() < 2 || !IsBlank(text[1])) return;
  switch (text[0]) {
    case 'v': Vertex(Words(text), line); break;
    case 'f': {
      const std::vector<std::string_view> words = Words(text.substr(2));
      scan_.faceLines.push_back({line, int(words.size())});
      for (const std::string_view w : words) FaceCorner(w, line);
      break;
    }
    case 'l': ++scan_.lineElements; break;
    case 'p': ++scan_.pointElements; break;
    default: break;
  }
}

void Scanner::Finish() {
  const size_t count = scan_.vertexLines.size();
  for (const Forward& f : forward_) {
    if (f.number <= count) continue;
    // Reported only if no earlier line is bad.
    if (scan_.badLine == 0 || f.line < scan_.badLine) {
      scan_.badLine = f.line;
      scan_.badLineWhy = "a corner names vertex " + std::string(f.word) + ", but there are " +
                         std::to_string(count) + " vertices";
    }
    return;
  }
}

}  // namespace

ObjLineScan ScanObjLines(std::string_view text) {
  ObjLineScan scan;
  Scanner scanner(scan);
  int line = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    scanner.Line(text.substr(pos, end - pos), ++line);
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    pos = end + 1;
  }
  scanner.Finish();
  return scan;
}

std::vector<int16_t> FaceCorners(const Face& face) {
  int n = std::clamp<int>(face.count, 0, 6);
  if (n >= 2 && face.index[n] == face.index[1]) --n;
  std::vector<int16_t> corners;
  for (int j = 1; j <= n; ++j) {
    const int16_t i = face.index[j];
    if (std::find(corners.begin(), corners.end(), i) == corners.end()) corners.push_back(i);
  }
  return corners;
}

}  // namespace grani::model_import
