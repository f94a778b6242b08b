// The web build plays scripts headless with the shots kept in memory and
// handed to the page; it has no PNG library, so it writes no PNG files, and
// says so if it is ever asked to.
#include "backends/headless/palette_png.h"

namespace grani {

std::string WritePalettePng(const std::filesystem::path& file, int, int, const uint8_t*) {
  return "cannot write " + file.string() + ": the web build writes no PNG files";
}

}  // namespace grani
