// The playback script parser: every command, comments and blank lines, and a
// bad line reported with its number and text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/script.h"
#include "platform/cp866.h"
#include "platform/mouse.h"

namespace grani {
namespace {

using Kind = ScriptStep::Kind;

// A step as text, so a whole script compares in one expectation.
std::string Describe(const ScriptStep& s) {
  // Each step keeps the number of the line it came from, so the expectations also check line
  // counting across comments, blank lines and commands that give several steps.
  const std::string at = "@" + std::to_string(s.line) + " ";
  switch (s.kind) {
    case Kind::Move: return at + "move " + std::to_string(s.x) + " " + std::to_string(s.y);
    case Kind::Press: return at + "press " + std::to_string(s.buttons);
    case Kind::Release: return at + "release " + std::to_string(s.buttons);
    case Kind::Key: return at + "key " + std::to_string(s.key.ascii) + ":" + std::to_string(s.key.scan);
    case Kind::Wait: return at + "wait " + std::to_string(s.ms);
    case Kind::Shot: return at + "shot " + s.name;
  }
  return "?";
}

std::vector<std::string> Steps(std::string_view text) {
  std::vector<std::string> out;
  // The loop binds to a data member of the returned script, which keeps the whole temporary alive
  // until the loop ends. Going through an accessor that returns a reference would not give that
  // guarantee before C++23.
  for (const ScriptStep& s : ParseScript(text).steps) out.push_back(Describe(s));
  return out;
}

TEST(ScriptParse, EveryCommandUnfoldsIntoItsSteps) {
  // The input mixes forms on purpose: a negative coordinate, a missing button, a comment after an
  // argument, a line ending in CR LF and an indented command. None of these may change the steps
  // or shift the line numbers.
  const std::vector<std::string> steps = Steps(
      "# a comment line\n"
      "move 10 -20\n"
      "\n"
      "press\n"
      "press right   # trailing comment\n"
      "release middle\n"
      "release\n"
      "click 5 6\n"
      "click 7 8 right\r\n"
      "  wait 250\n"
      "shot first_screen\n");
  // Buttons are bits: left 1, right 2, middle 4. A press without a button means left, giving 1,
  // while a release without one lets go of all three, 1 + 2 + 4 = 7. A click becomes move, press
  // and release, all under the same line number.
  const std::vector<std::string> expected{
      "@2 move 10 -20", "@4 press 1",   "@5 press 2",   "@6 release 4", "@7 release 7",
      "@8 move 5 6",    "@8 press 1",   "@8 release 1", "@9 move 7 8",  "@9 press 2",
      "@9 release 2",   "@10 wait 250", "@11 shot first_screen"};
  EXPECT_EQ(steps, expected);
}

TEST(ScriptParse, KeysByNameQuotedCharacterAndCode) {
  // Rows: each named key, case ignored; quoted characters incl. '#', a blank
  // and a Cyrillic one; decimal codes.
  struct Case {
    const char* word;
    KeyCode key;
  };
  // Quoted characters are taken literally: '#' starts no comment, and ''' is the apostrophe
  // between two quotes. The Cyrillic letter takes two bytes in UTF-8 but must become the single
  // CP866 byte 0x86. A decimal code sets the ASCII part and leaves the scan code 0.
  const Case cases[] = {
      {"Enter", keys::Enter}, {"Esc", keys::Esc},   {"Backspace", keys::Backspace}, {"Tab", keys::Tab},
      {"ShiftTab", keys::ShiftTab}, {"Up", keys::Up}, {"Down", keys::Down},        {"Left", keys::Left},
      {"Right", keys::Right}, {"Home", keys::Home}, {"End", keys::End},           {"PgUp", keys::PgUp},
      {"PgDn", keys::PgDn},   {"Ins", keys::Ins},   {"Del", keys::Del},           {"F1", keys::F(1)},
      {"F10", keys::F(10)},   {"esc", keys::Esc},   {"f5", keys::F(5)},           {"'a'", keys::Char('a')},
      {"'6'", keys::Char('6')}, {"'#'", keys::Char('#')}, {"'''", keys::Char('\'')}, {"' '", keys::Char(' ')},
      {"'Ж'", keys::Char(0x86)}, {"13", KeyCode{13, 0}}, {"0", KeyCode{0, 0}},     {"255", KeyCode{255, 0}},
  };
  for (const Case& c : cases) {
    // The note after every key checks that the comment is cut off behind the word, even where the
    // word itself holds a '#' or a blank.
    const PlaybackScript script = ParseScript(std::string("key ") + c.word + " # note");
    // Stops the test on a wrong count, because the lines below index the first step.
    ASSERT_EQ(script.steps.size(), 1u) << c.word;
    EXPECT_EQ(script.steps[0].kind, Kind::Key) << c.word;
    EXPECT_EQ(script.steps[0].key, c.key) << c.word;
  }
}

TEST(ScriptParse, TypeTakesTheRestOfTheLineAsCp866Keys) {
  EXPECT_EQ(Steps("type a b"), (std::vector<std::string>{"@1 key 97:0", "@1 key 32:0", "@1 key 98:0"}));
  // One blank separates the command; further blanks are typed.
  EXPECT_EQ(Steps("type  x"), (std::vector<std::string>{"@1 key 32:0", "@1 key 120:0"}));
  // The blanks before a comment go with it.
  EXPECT_EQ(Steps("type x   # comment"), (std::vector<std::string>{"@1 key 120:0"}));
  // No text means no keys and no error, unlike key, wait and shot, which refuse a missing
  // argument.
  EXPECT_TRUE(Steps("type").empty());
  const std::string russian = "Привет"_cp.str();
  std::vector<std::string> expected;
  // Read as unsigned, because CP866 puts Cyrillic letters above 127 and a signed char would print
  // them as negative numbers. The first letter is 0x8F, so its step reads 143:0.
  for (unsigned char c : russian) expected.push_back("@1 key " + std::to_string(c) + ":0");
  EXPECT_EQ(Steps("type Привет"), expected);
}

TEST(ScriptParse, ABadLineIsReportedWithItsNumberAndText) {
  // Rows: unknown command, wrong counts, bad numbers, bad button, bad key,
  // a character CP866 lacks, upper-case command word.
  struct Case {
    const char* line;
    const char* reason;
  };
  // Some rows sit just past a limit: 256 follows 255, the highest code accepted above, and 40000
  // is a proper number but too large for a coordinate. A bare letter is no key, since characters
  // need quotes, and command words, unlike key names, are case-sensitive.
  const Case cases[] = {
      {"jump 1 2", "unknown command"},
      {"move 10", "missing argument"},
      {"move 1 2 3", "too many arguments"},
      {"move x 2", "bad coordinate"},
      {"move 40000 2", "bad coordinate"},
      {"click 1", "missing argument"},
      {"click 1 2 centre", "bad button"},
      {"press both", "bad button"},
      {"release left right", "too many arguments"},
      {"key", "missing argument"},
      {"key Space", "bad key"},
      {"key 'ab'", "bad key"},
      {"key ''", "bad key"},
      {"key 256", "bad key"},
      {"key a", "bad key"},
      {"key '€'", "bad key"},
      {"type price 5€", "a character CP866 lacks"},
      {"wait", "missing argument"},
      {"wait -5", "bad time"},
      {"wait 1.5", "bad time"},
      {"shot", "missing argument"},
      {"shot a b", "too many arguments"},
      {"Move 1 2", "unknown command"},
  };
  for (const Case& c : cases) {
    // The bad line is the fourth: a valid command, a comment and a blank line come before it, and
    // all three count. The valid line after it must not hide the error.
    const std::string text = std::string("move 1 1\n# fine\n\n") + c.line + "\nwait 10\n";
    try {
      ParseScript(text);
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining rows are still tried.
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), 4) << c.line;
      EXPECT_EQ(e.text(), c.line);
      // Only part of the reason is compared, so its wording may carry more detail than the table.
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.line << " -> " << e.reason();
      EXPECT_NE(std::string(e.what()).find(std::string("line 4: ")), std::string::npos);
    }
  }
}

TEST(ScriptParse, CommentsAndBlankLinesAreSkipped) {
  EXPECT_TRUE(Steps("").empty());
  EXPECT_TRUE(Steps("\n\n   \t\n# only comments\n   # indented\r\n").empty());
  // A '#' needs no blank before it to start a comment, even directly behind a number.
  EXPECT_EQ(Steps("wait 5#glued"), (std::vector<std::string>{"@1 wait 5"}));
  EXPECT_EQ(Steps("\n\nshot x"), (std::vector<std::string>{"@3 shot x"}));
  EXPECT_EQ(Steps("\xEF\xBB\xBFwait 1"), (std::vector<std::string>{"@1 wait 1"}));  // byte-order mark
}

}  // namespace
}  // namespace grani
