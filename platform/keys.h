// Keys as the BIOS keyboard buffer holds them: a character code and a scan
// code. An extended key has character 0 and is read as 0 followed by its scan
// code. Both backends translate their input into these, and the programs
// compare what ReadKey gives with them: a character key's `.ascii`, an
// extended key's `.scan` after the 0 (`keys::Up.scan` is 72, also "H").
#pragma once

#include <cstdint>

namespace grani {

struct KeyCode {
  uint8_t ascii;
  uint8_t scan;
  friend constexpr bool operator==(KeyCode, KeyCode) = default;
};

namespace keys {
inline constexpr KeyCode Enter{13, 28};
inline constexpr KeyCode Esc{27, 1};
inline constexpr KeyCode Backspace{8, 14};
inline constexpr KeyCode Tab{9, 15};
inline constexpr KeyCode ShiftTab{0, 15};
inline constexpr KeyCode Home{0, 71};
inline constexpr KeyCode Up{0, 72};
inline constexpr KeyCode PgUp{0, 73};
inline constexpr KeyCode Left{0, 75};
inline constexpr KeyCode Right{0, 77};
inline constexpr KeyCode End{0, 79};
inline constexpr KeyCode Down{0, 80};
inline constexpr KeyCode PgDn{0, 81};
inline constexpr KeyCode Ins{0, 82};
inline constexpr KeyCode Del{0, 83};
// F1..F10 are scan codes 59..68.
constexpr KeyCode F(int n) { return KeyCode{0, uint8_t(58 + n)}; }
// A typed character (CP866 code); the scan code is not used by the programs.
constexpr KeyCode Char(uint8_t c) { return KeyCode{c, 0}; }
}  // namespace keys

}  // namespace grani
