// SDL keyboard events as BIOS keys. Keys that type nothing (Enter, Esc,
// arrows, F1..F10, ...) become keys from their scan codes; characters come
// from text input, as CP866, so a Russian layout types Cyrillic. Pure: it
// takes the event's fields, not the event, and is tested without a display.
#pragma once

#include <SDL_keyboard.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace grani::sdl {

// The BIOS scan code of the key at an SDL scan code (0 for keys the PC
// keyboard's BIOS does not report).
uint8_t BiosScanCode(SDL_Scancode scancode);

// Alt+Enter switches between window and full screen; the program never sees it.
constexpr bool IsFullscreenToggle(SDL_Scancode scancode, uint16_t mod) {
  return (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) && (mod & KMOD_ALT) != 0;
}

class KeyTranslator {
 public:
  // A key went down or repeats (mod: the SDL modifier state with the event).
  // Returns the key it makes by itself; a key that types a character makes
  // none here, its character arrives through OnText.
  std::optional<KeyCode> OnKeyDown(SDL_Scancode scancode, uint16_t mod);

  // Text typed (UTF-8): one key for each character CP866 has, others dropped.
  std::vector<KeyCode> OnText(std::string_view utf8);

 private:
  uint8_t lastScan_ = 0;        // of the key whose text is expected next
  bool dropKeypadText_ = false;  // a keypad digit already made its key
};

}  // namespace grani::sdl
