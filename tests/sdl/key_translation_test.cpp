// Key events and text input to BIOS keys: the table of keys that make a key
// by themselves, the keypad by NumLock and Shift, and text as CP866.
#include "backends/sdl/key_translation.h"

#include <gtest/gtest.h>

#include <optional>

namespace grani::sdl {
namespace {

struct KeyCase {
  SDL_Scancode scancode;
  uint16_t mod;
  std::optional<KeyCode> want;
};

TEST(KeyTranslation, KeysThatTypeNoCharacter) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_RETURN, 0, keys::Enter},
      {SDL_SCANCODE_KP_ENTER, KMOD_NUM, keys::Enter},
      {SDL_SCANCODE_ESCAPE, 0, keys::Esc},
      {SDL_SCANCODE_BACKSPACE, 0, keys::Backspace},
      {SDL_SCANCODE_TAB, 0, keys::Tab},
      {SDL_SCANCODE_TAB, KMOD_LSHIFT, keys::ShiftTab},
      {SDL_SCANCODE_TAB, KMOD_RSHIFT, keys::ShiftTab},
      {SDL_SCANCODE_UP, 0, keys::Up},
      {SDL_SCANCODE_DOWN, 0, keys::Down},
      {SDL_SCANCODE_LEFT, 0, keys::Left},
      {SDL_SCANCODE_RIGHT, KMOD_NUM, keys::Right},  // grey arrows ignore NumLock
      {SDL_SCANCODE_HOME, 0, keys::Home},
      {SDL_SCANCODE_END, 0, keys::End},
      {SDL_SCANCODE_PAGEUP, 0, keys::PgUp},
      {SDL_SCANCODE_PAGEDOWN, 0, keys::PgDn},
      {SDL_SCANCODE_INSERT, 0, keys::Ins},
      {SDL_SCANCODE_DELETE, 0, keys::Del},
      {SDL_SCANCODE_F1, 0, keys::F(1)},
      {SDL_SCANCODE_F5, 0, KeyCode{0, 63}},
      {SDL_SCANCODE_F10, 0, keys::F(10)},
      // The PC's BIOS reports neither F11 nor the modifiers alone.
      {SDL_SCANCODE_F11, 0, std::nullopt},
      {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, std::nullopt},
      // Keys that type: their character comes as text.
      {SDL_SCANCODE_A, 0, std::nullopt},
      {SDL_SCANCODE_1, 0, std::nullopt},
      {SDL_SCANCODE_SPACE, 0, std::nullopt},
      {SDL_SCANCODE_KP_PLUS, KMOD_NUM, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    KeyTranslator t;
    EXPECT_EQ(t.OnKeyDown(c.scancode, c.mod), c.want) << SDL_GetScancodeName(c.scancode) << " mod " << c.mod;
  }
}

TEST(KeyTranslation, KeypadDigitsByNumLockAndShift) {
  struct Case {
    SDL_Scancode scancode;
    char digit;
    std::optional<KeyCode> navigation;
  };
  const Case cases[] = {
      {SDL_SCANCODE_KP_0, '0', keys::Ins},   {SDL_SCANCODE_KP_1, '1', keys::End},  {SDL_SCANCODE_KP_2, '2', keys::Down},
      {SDL_SCANCODE_KP_3, '3', keys::PgDn},  {SDL_SCANCODE_KP_4, '4', keys::Left}, {SDL_SCANCODE_KP_5, '5', std::nullopt},
      {SDL_SCANCODE_KP_6, '6', keys::Right}, {SDL_SCANCODE_KP_7, '7', keys::Home}, {SDL_SCANCODE_KP_8, '8', keys::Up},
      {SDL_SCANCODE_KP_9, '9', keys::PgUp},  {SDL_SCANCODE_KP_PERIOD, '.', keys::Del},
  };
  for (const Case& c : cases) {
    KeyTranslator t;
    const std::optional<KeyCode> digit = t.OnKeyDown(c.scancode, KMOD_NUM);
    ASSERT_TRUE(digit) << c.digit;
    EXPECT_EQ(digit->ascii, uint8_t(c.digit));
    EXPECT_EQ(digit->scan, BiosScanCode(c.scancode));
    EXPECT_EQ(t.OnKeyDown(c.scancode, 0), c.navigation) << c.digit;
    EXPECT_EQ(t.OnKeyDown(c.scancode, KMOD_NUM | KMOD_LSHIFT), c.navigation) << c.digit;  // Shift undoes NumLock
    const std::optional<KeyCode> shifted = t.OnKeyDown(c.scancode, KMOD_RSHIFT);          // and stands in for it
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->ascii, uint8_t(c.digit));
  }
}

TEST(KeyTranslation, KeypadDigitIsNotTypedTwice) {
  KeyTranslator t;
  ASSERT_EQ(t.OnKeyDown(SDL_SCANCODE_KP_7, KMOD_NUM), (KeyCode{'7', 71}));
  EXPECT_TRUE(t.OnText("7").empty());  // the host's text for the same key press
  // The next key's text comes through again.
  EXPECT_EQ(t.OnKeyDown(SDL_SCANCODE_7, 0), std::nullopt);
  EXPECT_EQ(t.OnText("7"), (std::vector<KeyCode>{{'7', 8}}));
  // A keypad digit whose text never comes does not swallow the next text.
  ASSERT_TRUE(t.OnKeyDown(SDL_SCANCODE_KP_1, KMOD_NUM));
  EXPECT_EQ(t.OnKeyDown(SDL_SCANCODE_A, 0), std::nullopt);
  EXPECT_EQ(t.OnText("a"), (std::vector<KeyCode>{{'a', 30}}));
}

TEST(KeyTranslation, TextBecomesCp866) {
  struct Case {
    const char* utf8;
    std::vector<uint8_t> codes;
  };
  const Case cases[] = {
      {"a", {'a'}},
      {"Z", {'Z'}},
      {" ", {' '}},
      {"~", {'~'}},
      {"Ж", {0x86}},         // Cyrillic from a Russian layout
      {"я", {0xEF}},
      {"ё", {0xF1}},
      {"Ё", {0xF0}},
      {"№", {0xFC}},
      {"€", {}},             // CP866 has no euro sign: dropped
      {"ab", {'a', 'b'}},    // one text, two characters (an input method)
      {"д€ж", {0xA4, 0xA6}},
  };
  for (const Case& c : cases) {
    KeyTranslator t;
    std::vector<uint8_t> got;
    for (KeyCode k : t.OnText(c.utf8)) got.push_back(k.ascii);
    EXPECT_EQ(got, c.codes) << c.utf8;
  }
}

TEST(KeyTranslation, TextCarriesTheScanCodeOfItsKey) {
  KeyTranslator t;
  EXPECT_EQ(t.OnKeyDown(SDL_SCANCODE_Q, KMOD_LSHIFT), std::nullopt);
  // "Й" is on the Q key of a Russian layout: the character from the text, the
  // scan code from the key.
  EXPECT_EQ(t.OnText("Й"), (std::vector<KeyCode>{{0x89, 16}}));
  EXPECT_EQ(t.OnText("xy"), (std::vector<KeyCode>{{'x', 0}, {'y', 0}}));  // text from no key
}

TEST(KeyTranslation, AltEnterIsTheWindowsOwn) {
  EXPECT_TRUE(IsFullscreenToggle(SDL_SCANCODE_RETURN, KMOD_LALT));
  EXPECT_TRUE(IsFullscreenToggle(SDL_SCANCODE_RETURN, KMOD_RALT | KMOD_NUM));
  EXPECT_TRUE(IsFullscreenToggle(SDL_SCANCODE_KP_ENTER, KMOD_LALT));
  EXPECT_FALSE(IsFullscreenToggle(SDL_SCANCODE_RETURN, KMOD_LCTRL));
  EXPECT_FALSE(IsFullscreenToggle(SDL_SCANCODE_RETURN, 0));
  EXPECT_FALSE(IsFullscreenToggle(SDL_SCANCODE_A, KMOD_LALT));
}

TEST(KeyTranslation, BiosScanCodes) {
  const std::pair<SDL_Scancode, uint8_t> cases[] = {
      {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_1, 2},  {SDL_SCANCODE_0, 11},  {SDL_SCANCODE_Q, 16},
      {SDL_SCANCODE_P, 25},     {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_L, 38},  {SDL_SCANCODE_Z, 44},
      {SDL_SCANCODE_M, 50},     {SDL_SCANCODE_G, 34}, {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_F1, 59},
      {SDL_SCANCODE_F10, 68},   {SDL_SCANCODE_KP_5, 76}, {SDL_SCANCODE_F12, 0},
  };
  for (const auto& [scancode, want] : cases) EXPECT_EQ(BiosScanCode(scancode), want) << SDL_GetScancodeName(scancode);
}

}  // namespace
}  // namespace grani::sdl
