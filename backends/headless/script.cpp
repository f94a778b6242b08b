// The playback script parser: splits lines, cuts comments, reads each command
// and its arguments, and unfolds click and type into their steps.
#include "backends/headless/script.h"

#include <array>
#include <charconv>
#include <limits>
#include <optional>

#include "platform/cp866.h"
#include "platform/mouse.h"

namespace grani {

// Turns script text into one flat vector of steps, a line at a time. ParseScript counts the lines,
// cuts comments and hands each remaining command to a LineParser, which appends to the vector it
// was given. The parser works on views into the caller's text. A bad line is thrown as BadLine,
// which knows only the reason; ParseScript catches it and throws ScriptError with the line's
// number and text added.
ScriptError::ScriptError(int line, std::string text, std::string reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason + ": " + text),
      line_(line),
      text_(std::move(text)),
      reason_(std::move(reason)) {}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Length of a quoted character ('x', x one UTF-8 character) at s[pos], or 0.
std::size_t QuotedCharLength(std::string_view s, std::size_t pos) {
  // pos must lie inside s, because s[pos] is read before the length is looked at. A quote that
  // ends the text opens nothing.
  if (s[pos] != '\'' || pos + 1 >= s.size()) return 0;
  std::size_t after = pos + 1;
  cp866::DecodeUtf8(s, after);
  // For '#' at pos 0, decoding moves after from 1 to 2, the closing quote is there, and the result
  // is 3. A two-byte letter gives 4.
  return after < s.size() && s[after] == '\'' ? after + 1 - pos : 0;
}

// The line without its comment; the blanks before a comment go with it.
std::string_view CutComment(std::string_view line) {
  for (std::size_t pos = 0; pos < line.size();) {
    // Tested before the '#' branch, so a quoted '#' is stepped over whole: key '#' # note is cut
    // to key '#'. A lone apostrophe, as in type it's, gives 0 and counts as an ordinary character.
    if (const std::size_t n = QuotedCharLength(line, pos)) {
      pos += n;
    } else if (line[pos] == '#') {
      return TrimRight(line.substr(0, pos));
    } else {
      ++pos;
    }
  }
  // Without a comment the trailing blanks stay, so type can end in blanks.
  return line;
}

std::vector<std::string_view> SplitWords(std::string_view s) {
  std::vector<std::string_view> words;
  // Trimming before each test means the loop body starts on a non-blank, so n is at least 1 and
  // the loop moves on.
  for (s = TrimLeft(s); !s.empty(); s = TrimLeft(s)) {
    std::size_t n = 0;
    while (n < s.size() && !IsBlank(s[n])) ++n;
    words.push_back(s.substr(0, n));
    s.remove_prefix(n);
  }
  return words;
}

template <typename T>
std::optional<T> ParseNumber(std::string_view word) {
  T value{};
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // from_chars stops at the first character it can't use, so ptr != end turns down 12px. A value
  // too big for T sets ec, as 32768 does for int16_t.
  if (ec != std::errc() || ptr != end || word.empty() || word.front() == '+') return std::nullopt;
  return value;
}

std::optional<uint16_t> ParseButton(std::string_view word) {
  if (word == "left") return Mouse::Left;
  if (word == "right") return Mouse::Right;
  if (word == "middle") return Mouse::Middle;
  return std::nullopt;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters only and leaves other bytes alone, so the result doesn't depend on the
    // locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct NamedKey {
  std::string_view name;
  KeyCode code;
};
constexpr std::array<NamedKey, 15> kNamedKeys{{
    {"Enter", keys::Enter}, {"Esc", keys::Esc},     {"Backspace", keys::Backspace},
    {"Tab", keys::Tab},     {"ShiftTab", keys::ShiftTab}, {"Up", keys::Up},
    {"Down", keys::Down},   {"Left", keys::Left},   {"Right", keys::Right},
    {"Home", keys::Home},   {"End", keys::End},     {"PgUp", keys::PgUp},
    {"PgDn", keys::PgDn},   {"Ins", keys::Ins},     {"Del", keys::Del},
}};

// A key word: a name, a quoted character or a decimal code 0..255.
std::optional<KeyCode> ParseKey(std::string_view word) {
  for (const NamedKey& k : kNamedKeys)
    if (SameNoCase(word, k.name)) return k.code;
  if (word.size() >= 2 && (word[0] == 'F' || word[0] == 'f'))
    if (const auto n = ParseNumber<int>(word.substr(1)); n && *n >= 1 && *n <= 10) return keys::F(*n);
  if (!word.empty() && word[0] == '\'') {
    // The quoted character must fill the word: 'ab' has length 0 here, not 4, and is refused.
    if (QuotedCharLength(word, 0) != word.size()) return std::nullopt;
    std::size_t pos = 1;
    if (const auto c = cp866::FromUnicode(cp866::DecodeUtf8(word, pos))) return keys::Char(*c);
    return std::nullopt;
  }
  // An unquoted digit is a code, not a character: key 5 gives code 5, while key '5' gives the
  // character 5.
  if (const auto n = ParseNumber<int>(word); n && *n >= 0 && *n <= 255) return KeyCode{uint8_t(*n), 0};
  return std::nullopt;
}

// Why a line does not parse.
struct BadLine {
  // Points at a string literal, so it stays valid while the exception unwinds.
  const char* reason;
};

// Reads one line (comment already cut) into steps; throws BadLine.
class LineParser {
 public:
  // Keeps a reference to steps, which must outlive the parser.
  LineParser(int line, std::vector<ScriptStep>& steps) : line_(line), steps_(steps) {}

  void Parse(std::string_view text) {
    text = TrimLeft(text);
    std::size_t n = 0;
    while (n < text.size() && !IsBlank(text[n])) ++n;
    const std::string_view command = text.substr(0, n);
    const std::string_view rest = text.substr(n);
    // Handled before the words are split, since splitting would lose the blanks in the text. Only
    // the one separating blank is dropped: with two blanks before a, the keys are a blank and a. A
    // bare type adds no steps.
    if (command == "type") return Type(rest.empty() ? rest : rest.substr(1));
    // A quoted blank (' ') is one word, not two quotes.
    if (command == "key") {
      const std::string_view word = TrimRight(TrimLeft(rest));
      if (!word.empty() && QuotedCharLength(word, 0) == word.size()) return Key({word});
    }
    const std::vector<std::string_view> args = SplitWords(rest);
    if (command == "move") return Move(args);
    if (command == "press" || command == "release") return Button(command == "press", args);
    if (command == "click") return Click(args);
    if (command == "key") return Key(args);
    if (command == "wait") return Wait(args);
    if (command == "shot") return Shot(args);
    throw BadLine{"unknown command"};
  }

 private:
  // Both bounds are inclusive.
  static void Arity(const std::vector<std::string_view>& args, std::size_t least, std::size_t most) {
    if (args.size() < least) throw BadLine{"missing argument"};
    if (args.size() > most) throw BadLine{"too many arguments"};
  }
  static int16_t Coordinate(std::string_view word) {
    const auto v = ParseNumber<int16_t>(word);
    if (!v) throw BadLine{"bad coordinate"};
    return *v;
  }
  static uint16_t ButtonWord(std::string_view word) {
    const auto b = ParseButton(word);
    if (!b) throw BadLine{"bad button (left, right or middle)"};
    return *b;
  }

  // The reference holds only until the next Add, because emplace_back may move the vector's
  // elements. Callers fill in the step at once.
  ScriptStep& Add(ScriptStep::Kind kind) {
    ScriptStep& step = steps_.emplace_back();
    step.kind = kind;
    step.line = line_;
    return step;
  }
  void AddMove(int16_t x, int16_t y) {
    ScriptStep& s = Add(ScriptStep::Kind::Move);
    s.x = x;
    s.y = y;
  }
  void AddButton(ScriptStep::Kind kind, uint16_t buttons) { Add(kind).buttons = buttons; }

  void Move(const std::vector<std::string_view>& args) {
    Arity(args, 2, 2);
    AddMove(Coordinate(args[0]), Coordinate(args[1]));
  }
  void Button(bool press, const std::vector<std::string_view>& args) {
    Arity(args, 0, 1);
    const uint16_t every = Mouse::Left | Mouse::Right | Mouse::Middle;
    // A bare press means the left button, but a bare release lets go of all three.
    const uint16_t buttons = args.empty() ? (press ? uint16_t(Mouse::Left) : every) : ButtonWord(args[0]);
    AddButton(press ? ScriptStep::Kind::Press : ScriptStep::Kind::Release, buttons);
  }
  void Click(const std::vector<std::string_view>& args) {
    Arity(args, 2, 3);
    // Coordinates and button are read before the first step is added, so a bad argument leaves no
    // half click behind.
    const int16_t x = Coordinate(args[0]), y = Coordinate(args[1]);
    const uint16_t button = args.size() == 3 ? ButtonWord(args[2]) : uint16_t(Mouse::Left);
    // click 100 200 becomes Move to 100,200, then Press and Release of the left button, all with
    // the same line number.
    AddMove(x, y);
    AddButton(ScriptStep::Kind::Press, button);
    AddButton(ScriptStep::Kind::Release, button);
  }
  void Key(const std::vector<std::string_view>& args) {
    Arity(args, 1, 1);
    const auto key = ParseKey(args[0]);
    if (!key) throw BadLine{"bad key (a name, a quoted character or a code 0..255)"};
    Add(ScriptStep::Kind::Key).key = *key;
  }
  void Type(std::string_view text) {
    // Characters are gathered first and become steps only once the whole text has converted.
    std::vector<KeyCode> typed;
    for (std::size_t pos = 0; pos < text.size();) {
      // DecodeUtf8 moves pos past the character it read, which is what advances this loop.
      const auto c = cp866::FromUnicode(cp866::DecodeUtf8(text, pos));
      if (!c || *c == 0) throw BadLine{"a character CP866 lacks"};
      typed.push_back(keys::Char(*c));
    }
    for (KeyCode k : typed) Add(ScriptStep::Kind::Key).key = k;
  }
  void Wait(const std::vector<std::string_view>& args) {
    Arity(args, 1, 1);
    // The unsigned type makes -5 fail, 1.5 fails on its leftover .5, and 4294967296 is out of
    // range.
    const auto ms = ParseNumber<uint32_t>(args[0]);
    if (!ms) throw BadLine{"bad time (whole milliseconds)"};
    Add(ScriptStep::Kind::Wait).ms = *ms;
  }
  void Shot(const std::vector<std::string_view>& args) {
    Arity(args, 1, 1);
    Add(ScriptStep::Kind::Shot).name = std::string(args[0]);
  }

  int line_;
  std::vector<ScriptStep>& steps_;
};

}  // namespace

PlaybackScript ParseScript(std::string_view text) {
  PlaybackScript script;
  // Some editors open a UTF-8 file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNumber = 0;
  while (!text.empty()) {
    // Counted before blank and comment lines are skipped, so the number matches what an editor
    // shows.
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline; then the rest of the text is taken and the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Drops the CR of a CRLF ending, which IsBlank doesn't count as a blank and which would
    // otherwise stick to the last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::string_view command = CutComment(line);
    if (TrimLeft(command).empty()) continue;
    const std::size_t before = script.steps.size();
    try {
      LineParser(lineNumber, script.steps).Parse(command);
    } catch (const BadLine& bad) {
      script.steps.resize(before);
      // Reports the line with its comment still on, copied into a string of its own so the error
      // doesn't depend on the caller's text.
      throw ScriptError(lineNumber, std::string(line), bad.reason);
    }
  }
  return script;
}

}  // namespace grani
