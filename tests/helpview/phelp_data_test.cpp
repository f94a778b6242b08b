// The project's help text: the committed data/phelp.hlp fits both readers
// (50 lines of 52 characters, a clean cut at 30), and the converter from its
// UTF-8 source refuses what would not.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/cp866.h"
#include "toolkit/help_text.h"
#include "tools/helptext/help_source.h"

namespace grani {
namespace {

// Binary mode lets the CR LF pairs through unchanged. A file that cannot be opened comes back as
// an empty string, which the caller has to check for.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PhelpData, FitsTheModelerWindowAndReadsWellCutTo30) {
  const std::string bytes = ReadAll(GRANI_DATA_DIR "/phelp.hlp");
  ASSERT_FALSE(bytes.empty());
  // Every line ends in CR LF, and no limit cuts anything off for the modeler.
  ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  // Limits far above the real ones, so a 51st line or a 53rd character would survive here and make
  // the comparison with the {50, 52} reading fail.
  const auto all = ParseHelpText(bytes, {1000, 1000});
  EXPECT_EQ(ParseHelpText(bytes, {50, 52}), all);
  EXPECT_GE(all.size(), 30u);
  size_t crlf = 0;
  // Steps over both bytes of each pair. The count matches the parsed lines only if no line ends in
  // a lone CR, which would add a line without a pair, and no Ctrl-Z hides pairs behind it.
  for (size_t p = bytes.find("\r\n"); p != std::string::npos; p = bytes.find("\r\n", p + 2)) ++crlf;
  EXPECT_EQ(crlf, all.size());
  for (const std::string& line : all) {
    // Unsigned, because the Cyrillic letters of CP866 lie above 127 and would compare as negative
    // where char is signed.
    for (unsigned char c : line) EXPECT_GE(c, 32) << cp866::ToUtf8(line);
    if (line.size() > 30) {
      // line[29] is the last character kept and line[30] the first one dropped; a space at either
      // place means that no word is split. The length check above makes index 30 valid.
      EXPECT_TRUE(line[29] == ' ' || line[30] == ' ') << cp866::ToUtf8(line);
    }
  }
  EXPECT_EQ(all.front(), "СПРАВКА РЕДАКТОРА МОДЕЛЕЙ"_cp.str());
}

TEST(PhelpData, TheConverterChecksItsSource) {
  struct Case {
    const char* name;
    std::string utf8;
    bool ok;
    std::string cp866;  // the file, when ok
  };
  // 30 + 1 + 21 = 52 characters with the space at index 30, so the row with one more "w" fails on
  // width alone and not on the cut.
  const std::string wide = std::string(30, 'w') + " " + std::string(21, 'w');
  std::string fifty;
  for (int i = 0; i < 50; ++i) fifty += "a\n";
  const Case cases[] = {
      {"every line gets CR LF", "Файл\n\nX\n", true, "Файл"_cp.str() + "\r\n\r\nX\r\n"},
      {"a last line without LF", "a\nb", true, "a\r\nb\r\n"},
      {"an empty source", "", true, ""},
      {"52 characters", wide + "\n", true, wide + "\r\n"},
      {"53 characters", wide + "w\n", false, ""},
      {"a word across the cut", std::string(52, 'w') + "\n", false, ""},
      {"the cut after a word", std::string(30, 'a') + " b\n", true, std::string(30, 'a') + " b\r\n"},
      {"the cut before a word", std::string(29, 'a') + " bb\n", true, std::string(29, 'a') + " bb\r\n"},
      {"the cut inside a word", std::string(28, 'a') + " bbbbbb\n", false, ""},
      {"50 lines", fifty, true, []{ std::string f; for (int i = 0; i < 50; ++i) f += "a\r\n"; return f; }()},
      {"51 lines", fifty + "b\n", false, ""},
      {"a CR", "a\r\n", false, ""},
      {"a tab", "a\tb\n", false, ""},
      {"a picture character", "a☺\n", false, ""},
      {"a character CP866 lacks", "a€\n", false, ""},
  };
  for (const Case& c : cases) {
    const helptext::Converted out = helptext::Convert(c.utf8);
    // An empty source and a refused one both give empty output, so only the error text tells them
    // apart.
    EXPECT_EQ(out.error.empty(), c.ok) << c.name << ": " << out.error;
    EXPECT_EQ(out.cp866, c.cp866) << c.name;
  }
}

}  // namespace
}  // namespace grani
