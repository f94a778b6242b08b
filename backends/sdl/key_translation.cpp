// Key translation tables (see key_translation.h).
#include "backends/sdl/key_translation.h"

#include "platform/cp866.h"

namespace grani::sdl {

uint8_t BiosScanCode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return uint8_t(59 + (sc - SDL_SCANCODE_F1));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return uint8_t(2 + (sc - SDL_SCANCODE_1));
  switch (sc) {
    // Letters by their place on the keyboard, row by row.
    case SDL_SCANCODE_Q: return 16;
    case SDL_SCANCODE_W: return 17;
    case SDL_SCANCODE_E: return 18;
    case SDL_SCANCODE_R: return 19;
    case SDL_SCANCODE_T: return 20;
    case SDL_SCANCODE_Y: return 21;
    case SDL_SCANCODE_U: return 22;
    case SDL_SCANCODE_I: return 23;
    case SDL_SCANCODE_O: return 24;
    case SDL_SCANCODE_P: return 25;
    case SDL_SCANCODE_LEFTBRACKET: return 26;
    case SDL_SCANCODE_RIGHTBRACKET: return 27;
    case SDL_SCANCODE_A: return 30;
    case SDL_SCANCODE_S: return 31;
    case SDL_SCANCODE_D: return 32;
    case SDL_SCANCODE_F: return 33;
    case SDL_SCANCODE_G: return 34;
    case SDL_SCANCODE_H: return 35;
    case SDL_SCANCODE_J: return 36;
    case SDL_SCANCODE_K: return 37;
    case SDL_SCANCODE_L: return 38;
    case SDL_SCANCODE_SEMICOLON: return 39;
    case SDL_SCANCODE_APOSTROPHE: return 40;
    case SDL_SCANCODE_GRAVE: return 41;
    case SDL_SCANCODE_BACKSLASH: return 43;
    case SDL_SCANCODE_Z: return 44;
    case SDL_SCANCODE_X: return 45;
    case SDL_SCANCODE_C: return 46;
    case SDL_SCANCODE_V: return 47;
    case SDL_SCANCODE_B: return 48;
    case SDL_SCANCODE_N: return 49;
    case SDL_SCANCODE_M: return 50;
    case SDL_SCANCODE_COMMA: return 51;
    case SDL_SCANCODE_PERIOD: return 52;
    case SDL_SCANCODE_SLASH: return 53;
    case SDL_SCANCODE_MINUS: return 12;
    case SDL_SCANCODE_EQUALS: return 13;
    case SDL_SCANCODE_SPACE: return 57;
    case SDL_SCANCODE_ESCAPE: return 1;
    case SDL_SCANCODE_BACKSPACE: return 14;
    case SDL_SCANCODE_TAB: return 15;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 28;
    case SDL_SCANCODE_KP_MULTIPLY: return 55;
    case SDL_SCANCODE_KP_MINUS: return 74;
    case SDL_SCANCODE_KP_PLUS: return 78;
    case SDL_SCANCODE_KP_DIVIDE: return 53;
    // The grey keys report the scan codes of their keypad twins.
    case SDL_SCANCODE_HOME: case SDL_SCANCODE_KP_7: return 71;
    case SDL_SCANCODE_UP: case SDL_SCANCODE_KP_8: return 72;
    case SDL_SCANCODE_PAGEUP: case SDL_SCANCODE_KP_9: return 73;
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_KP_4: return 75;
    case SDL_SCANCODE_KP_5: return 76;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_KP_6: return 77;
    case SDL_SCANCODE_END: case SDL_SCANCODE_KP_1: return 79;
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_KP_2: return 80;
    case SDL_SCANCODE_PAGEDOWN: case SDL_SCANCODE_KP_3: return 81;
    case SDL_SCANCODE_INSERT: case SDL_SCANCODE_KP_0: return 82;
    case SDL_SCANCODE_DELETE: case SDL_SCANCODE_KP_PERIOD: return 83;
    default: return 0;
  }
}

namespace {

// The keypad's digit keys: their digit with NumLock on, else the key printed
// under it (5 has none).
struct KeypadKey {
  SDL_Scancode scancode;
  char digit;
  std::optional<KeyCode> navigation;
};
constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_0, '0', keys::Ins},  {SDL_SCANCODE_KP_1, '1', keys::End},
    {SDL_SCANCODE_KP_2, '2', keys::Down}, {SDL_SCANCODE_KP_3, '3', keys::PgDn},
    {SDL_SCANCODE_KP_4, '4', keys::Left}, {SDL_SCANCODE_KP_5, '5', std::nullopt},
    {SDL_SCANCODE_KP_6, '6', keys::Right}, {SDL_SCANCODE_KP_7, '7', keys::Home},
    {SDL_SCANCODE_KP_8, '8', keys::Up},   {SDL_SCANCODE_KP_9, '9', keys::PgUp},
    {SDL_SCANCODE_KP_PERIOD, '.', keys::Del},
};

}  // namespace

std::optional<KeyCode> KeyTranslator::OnKeyDown(SDL_Scancode sc, uint16_t mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  lastScan_ = BiosScanCode(sc);
  dropKeypadText_ = false;
  for (const KeypadKey& k : kKeypad) {
    if (k.scancode != sc) continue;
    // Shift swaps the keypad's halves, as NumLock does.
    const bool digits = ((mod & KMOD_NUM) != 0) != shift;
    if (!digits) return k.navigation;
    // The digit is made here, from the key, so it does not depend on the
    // host turning the keypad into text; the host's text for it is dropped.
    dropKeypadText_ = true;
    return KeyCode{uint8_t(k.digit), lastScan_};
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return KeyCode{0, lastScan_};
  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return keys::Enter;
    case SDL_SCANCODE_ESCAPE: return keys::Esc;
    case SDL_SCANCODE_BACKSPACE: return keys::Backspace;
    case SDL_SCANCODE_TAB: return shift ? keys::ShiftTab : keys::Tab;
    case SDL_SCANCODE_HOME: return keys::Home;
    case SDL_SCANCODE_UP: return keys::Up;
    case SDL_SCANCODE_PAGEUP: return keys::PgUp;
    case SDL_SCANCODE_LEFT: return keys::Left;
    case SDL_SCANCODE_RIGHT: return keys::Right;
    case SDL_SCANCODE_END: return keys::End;
    case SDL_SCANCODE_DOWN: return keys::Down;
    case SDL_SCANCODE_PAGEDOWN: return keys::PgDn;
    case SDL_SCANCODE_INSERT: return keys::Ins;
    case SDL_SCANCODE_DELETE: return keys::Del;
    default: return std::nullopt;
  }
}

std::vector<KeyCode> KeyTranslator::OnText(std::string_view utf8) {
  std::vector<KeyCode> out;
  if (dropKeypadText_) {
    dropKeypadText_ = false;
    // The keypad's own text: its digit, or the decimal sign of the locale.
    if (utf8.size() == 1 && ((utf8[0] >= '0' && utf8[0] <= '9') || utf8[0] == '.' || utf8[0] == ',')) return out;
  }
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<uint8_t> code = cp866::FromUnicode(cp866::DecodeUtf8(utf8, pos));
    if (!code || *code == 0) continue;
    out.push_back(KeyCode{*code, lastScan_});
    lastScan_ = 0;  // further characters of the same text came from no key
  }
  return out;
}

}  // namespace grani::sdl
