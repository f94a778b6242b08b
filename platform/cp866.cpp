// CP866 to UTF-8 at run time.
#include "platform/cp866.h"

namespace grani::cp866 {

// Widens each CP866 byte to Unicode through kToUnicode and writes it as one to three UTF-8 bytes:
// 0x80 is U+0410, which goes out as D0 90.
std::string ToUtf8(std::string_view cp866Text) {
  std::string out;
  for (unsigned char c : cp866Text) {
    const char32_t u = c == 0 ? 0 : kToUnicode[c];
    if (u < 0x80) {
      out += char(u);
    } else if (u < 0x800) {
      out += char(0xC0 | (u >> 6));
      out += char(0x80 | (u & 0x3F));
    } else {
      out += char(0xE0 | (u >> 12));
      out += char(0x80 | ((u >> 6) & 0x3F));
      out += char(0x80 | (u & 0x3F));
    }
  }
  return out;
}

}  // namespace grani::cp866
