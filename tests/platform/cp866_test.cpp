// The _cp literal and the run-time conversions: texts to their exact CP866
// bytes, and back to UTF-8 for the host.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"

namespace grani {
namespace {

std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += char(c);
  return s;
}

TEST(Cp866, LiteralsBecomeTheirExactBytes) {
  EXPECT_EQ(std::string("послание : "_cp), Bytes({0xAF, 0xAE, 0xE1, 0xAB, 0xA0, 0xAD, 0xA8, 0xA5, ' ', ':', ' '}));
  EXPECT_EQ(std::string("П о м о щ ь"_cp), Bytes({0x8F, ' ', 0xAE, ' ', 0xAC, ' ', 0xAE, ' ', 0xE9, ' ', 0xEC}));
  EXPECT_EQ(std::string("Выход            Alt-В"_cp).substr(0, 5), Bytes({0x82, 0xEB, 0xE5, 0xAE, 0xA4}));
  EXPECT_EQ(std::string("АЯаяпрЁё"_cp), Bytes({0x80, 0x9F, 0xA0, 0xEF, 0xAF, 0xE0, 0xF0, 0xF1}));
  EXPECT_EQ(std::string("☺↑↓⌂█"_cp), Bytes({1, 24, 25, 127, 0xDB}));
  EXPECT_EQ(std::string("enter file name : "_cp), "enter file name : ");
  static_assert("ж"_cp.size() == 1 && "ж"_cp.view()[0] == char(0xA6), "converted at compile time");
  EXPECT_EQ(""_cp.size(), 0u);
}

TEST(Cp866, RunTimeConversionsRoundTrip) {
  const std::string cyrillic = "Модель_1.pln";
  EXPECT_EQ(cp866::ToUtf8(cp866::FromUtf8(cyrillic)), cyrillic);
  for (int c = 1; c < 256; ++c) {
    const std::string one(1, char(c));
    EXPECT_EQ(cp866::FromUtf8(cp866::ToUtf8(one)), one) << "code " << c;
  }
  EXPECT_EQ(cp866::FromUtf8("a€b"), "ab");  // characters CP866 lacks are dropped
  EXPECT_EQ(cp866::FromUtf8("x\xFFy"), "xy");  // so are malformed bytes
}

}  // namespace
}  // namespace grani
