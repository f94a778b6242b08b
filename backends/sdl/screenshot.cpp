// SaveScreenshot: the next free name, and the page written as playback
// writes its shots.
#include "backends/sdl/screenshot.h"

#include <cstdio>
#include <system_error>

#include "backends/headless/palette_png.h"
#include "platform/screen_view.h"

namespace grani::sdl {

Screenshot SaveScreenshot(const std::filesystem::path& folder, const ScreenView& screen) {
  Screenshot shot;
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "grani-%04d.png", n);
    std::error_code ec;
    if (std::filesystem::exists(folder / name, ec) || ec) continue;
    shot.name = name;
    // With graphics closed this is the cleared page of the last mode, as in
    // playback's shots.
    shot.error = WritePalettePng(folder / name, screen.Width(), screen.Height(), screen.Pixels());
    return shot;
  }
  shot.error = "no free name up to grani-9999.png";
  return shot;
}

}  // namespace grani::sdl
