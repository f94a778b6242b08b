// The help text format on a table of small files: line ends, Ctrl-Z, a last
// line without a line end, empty lines, and the limits of lines and width.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "tests/support/temp_folder.h"
#include "toolkit/help_text.h"

namespace grani {
namespace {

std::string Lines(int n, const std::string& end) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += "line " + std::to_string(i) + end;
  return out;
}

// What a reader should return for Lines(n, end): the same words without the line ends. The two
// loops must keep the same wording and both count from 1.
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back("line " + std::to_string(i));
  return out;
}

class HelpTextFiles : public ::testing::Test {
 protected:
  HelpTextRead ReadBytes(const std::string& bytes, HelpTextLimits limits) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadHelpText opens it. Binary mode keeps CR, LF and Ctrl-Z exactly as the case
    // spells them, and opening truncates, so each case replaces the bytes of the one before.
    std::ofstream(dir_ / "t.hlp", std::ios::binary) << bytes;
    return ReadHelpText(Disk(dir_), "t.hlp", limits);
  }

  testing::TempFolder folder_;
  // Must stay below folder_: members are initialised in declaration order, and this one takes its
  // path from it.
  const std::filesystem::path dir_ = folder_.path();
};

TEST_F(HelpTextFiles, ReadsLinesAsTheFormatEndsThem) {
  const HelpTextLimits helpview{50, 30};
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string forty = "0123456789abcdefghijABCDEFGHIJ0123456789";
  // The rows pin one rule: CR ends a line and takes an LF directly after it along, while any other
  // LF is text. So "a\r\n\nb\r\n" gives "a" and then "\nb", and the stray LF uses up one of the 30
  // characters.
  const Case cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"CR alone", "one\rtwo\r", {"one", "two"}},
      {"a lone LF is a character of its line", "one\ntwo\r\nthree", {"one\ntwo", "three"}},
      {"LF after CR LF starts the next line", "a\r\n\nb\r\n", {"a", "\nb"}},
      {"LF before CR stays in the line", "a\n\r\nb", {"a\n", "b"}},
      {"Ctrl-Z ends the text", "one\r\ntwo\x1A" "three\r\nfour\r\n", {"one", "two"}},
      {"Ctrl-Z at the start of a line", "one\r\n\x1Atwo\r\n", {"one"}},
      {"a last line without a line end counts", "one\r\ntwo", {"one", "two"}},
      {"no empty line after the final line end", "one\r\n", {"one"}},
      {"empty lines before the end count", "\r\n\r\none\r\n\r\n\r\n", {"", "", "one", "", ""}},
      {"a lone CR LF is one empty line", "\r\n", {""}},
      {"an empty file has no lines", "", {}},
      {"a file that is only Ctrl-Z", "\x1A\r\n", {}},
      {"60 lines: the first 50", Lines(60, "\r\n"), Numbered(50)},
      {"50 lines and no final line end", Lines(49, "\r\n") + "line 50", Numbered(50)},
      {"40 characters: the first 30", forty + "\r\n" + forty, {forty.substr(0, 30), forty.substr(0, 30)}},
      {"a lone LF counts towards the 30", std::string(29, 'a') + "\nbb\r\n", {std::string(29, 'a') + "\n"}},
      {"every other byte is kept", std::string("\x01\x7F\xE0\xFF\t", 5) + "\r\n", {std::string("\x01\x7F\xE0\xFF\t", 5)}},
  };
  for (const Case& c : cases) {
    const HelpTextRead read = ReadBytes(c.bytes, helpview);
    // Zero is expected for the empty file too: having no lines is a good read, unlike a missing
    // file.
    EXPECT_EQ(read.ioError, 0) << c.name;
    EXPECT_EQ(read.lines, c.lines) << c.name;
  }
}

TEST_F(HelpTextFiles, LimitsAreTheReadersOwn) {
  // The modeler's help window keeps 52 characters of 50 lines.
  const std::string sixty(60, 'w');
  EXPECT_EQ(ReadBytes(sixty + "\r\n", {50, 52}).lines, std::vector<std::string>{sixty.substr(0, 52)});
  EXPECT_EQ(ReadBytes(Lines(5, "\r"), {3, 52}).lines, Numbered(3));
  // The two limits act separately at zero: no lines allowed gives an empty list, while no width
  // still gives one entry per line, each of them empty.
  EXPECT_EQ(ParseHelpText("abc\r\ndef", {0, 30}), std::vector<std::string>{});
  EXPECT_EQ(ParseHelpText("abc\r\ndef", {2, 0}), (std::vector<std::string>{"", ""}));
}

TEST_F(HelpTextFiles, AFileThatCannotBeReadGivesItsErrorNumber) {
  const Disk disk(dir_);
  const HelpTextRead missing = ReadHelpText(disk, "none.hlp", {50, 30});
  EXPECT_EQ(missing.ioError, io_error::kFileNotFound);
  EXPECT_TRUE(missing.lines.empty());
  // A missing folder has an error number of its own, different from that of a missing file in a
  // folder that exists.
  EXPECT_EQ(ReadHelpText(disk, "nofolder/phelp.hlp", {50, 30}).ioError, io_error::kPathNotFound);
}

}  // namespace
}  // namespace grani
