// Key translation tables (see key_translation.h).
#include "backends/sdl/key_translation.h"

#include "platform/cp866.h"

namespace grani::sdl {

namespace {

// Keys that make a key of their own, whatever the layout.
struct ControlKey {
  SDL_Scancode scancode;
  KeyCode key;
};
constexpr ControlKey kControlKeys[] = {
    {SDL_SCANCODE_RETURN, keys::Enter},       {SDL_SCANCODE_KP_ENTER, keys::Enter}, {SDL_SCANCODE_ESCAPE, keys::Esc},
    {SDL_SCANCODE_BACKSPACE, keys::Backspace}, {SDL_SCANCODE_TAB, keys::Tab},
};

// The navigation keys and the keypad: each grey key reports the scan code of
// its keypad twin, and a keypad key types its digit with NumLock on, else
// acts as the grey key (5 has none).
struct NavigationKey {
  SDL_Scancode grey;  // SDL_SCANCODE_UNKNOWN: none
  SDL_Scancode keypad;
  char digit;
  uint8_t scan;
};
constexpr NavigationKey kNavigationKeys[] = {
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, '0', keys::Ins.scan},
    {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, '1', keys::End.scan},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, '2', keys::Down.scan},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, '3', keys::PgDn.scan},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, '4', keys::Left.scan},
    {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_KP_5, '5', 76},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, '6', keys::Right.scan},
    {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, '7', keys::Home.scan},
    {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, '8', keys::Up.scan},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, '9', keys::PgUp.scan},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, '.', keys::Del.scan},
};

const ControlKey* FindControlKey(SDL_Scancode sc) {
  for (const ControlKey& k : kControlKeys)
    if (k.scancode == sc) return &k;
  return nullptr;
}

const NavigationKey* FindNavigationKey(SDL_Scancode sc) {
  for (const NavigationKey& k : kNavigationKeys)
    if (k.keypad == sc || (k.grey != SDL_SCANCODE_UNKNOWN && k.grey == sc)) return &k;
  return nullptr;
}

}  // namespace

uint8_t BiosScanCode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return uint8_t(59 + (sc - SDL_SCANCODE_F1));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return uint8_t(2 + (sc - SDL_SCANCODE_1));
  if (const ControlKey* k = FindControlKey(sc)) return k->key.scan;
  if (const NavigationKey* k = FindNavigationKey(sc)) return k->scan;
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
    case SDL_SCANCODE_KP_MULTIPLY: return 55;
    case SDL_SCANCODE_KP_MINUS: return 74;
    case SDL_SCANCODE_KP_PLUS: return 78;
    case SDL_SCANCODE_KP_DIVIDE: return 53;
    default: return 0;
  }
}

std::optional<KeyCode> KeyTranslator::OnKeyDown(SDL_Scancode sc, uint16_t mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  lastScan_ = BiosScanCode(sc);
  dropKeypadText_ = false;
  if (const NavigationKey* k = FindNavigationKey(sc)) {
    // Shift swaps the keypad's halves, as NumLock does; the grey keys ignore both.
    const bool digits = sc == k->keypad && ((mod & KMOD_NUM) != 0) != shift;
    if (!digits) return k->grey != SDL_SCANCODE_UNKNOWN ? std::optional(KeyCode{0, k->scan}) : std::nullopt;
    // The digit is made here, from the key, so it does not depend on the
    // host turning the keypad into text; the host's text for it is dropped.
    dropKeypadText_ = true;
    return KeyCode{uint8_t(k->digit), lastScan_};
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return KeyCode{0, lastScan_};
  if (const ControlKey* k = FindControlKey(sc)) return k->key == keys::Tab && shift ? keys::ShiftTab : k->key;
  return std::nullopt;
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
