// The 8 x 8 CP866 font, generated at build time from the system console font.
// Row r of glyph c is kFont8x8[c][r]; bit 7 is the leftmost pixel.
#pragma once

#include <cstdint>

namespace grani {

extern const uint8_t kFont8x8[256][8];

}  // namespace grani
