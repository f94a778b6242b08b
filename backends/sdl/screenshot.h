// The window's screenshot: the picture the program shows (its visual page,
// without the mouse cursor), as an 8-bit palette PNG like playback's shots,
// under the next free name grani-0001.png, grani-0002.png, ... in a folder.
#pragma once

#include <filesystem>
#include <string>

namespace grani {

class ScreenView;

namespace sdl {

struct Screenshot {
  std::string name;   // the file's name, when saved
  std::string error;  // empty when saved
};

// Saves the visual page of `screen` in `folder`. Names already taken are
// skipped, never overwritten; after grani-9999.png there is no free name.
Screenshot SaveScreenshot(const std::filesystem::path& folder, const ScreenView& screen);

}  // namespace sdl
}  // namespace grani
