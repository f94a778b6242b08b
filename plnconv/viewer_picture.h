// The viewer's picture of a model, drawn by the viewer itself: it is started
// on a headless machine with the model, switched to filled drawing by its
// "wire" command unless outlines are asked for, and turned by its key steps
// of 8 degrees towards the angles (X, then Y, then Z; what is left below a
// step is set last), each step drawn as the viewer draws it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/picture.h"

namespace grani::plnconv {

// The key presses that turn the viewer from 0 to the angle (reduced as the
// viewer reduces it): that many presses of one key, then the rest set
// directly (0 when the angle is a whole number of steps).
struct TurnSteps {
  int presses = 0;
  bool up = true;   // the key that adds 8 ("6", "1", "2"), else the one that takes 8 off
  int32_t angle = 0;  // the reduced angle
};
TurnSteps StepsTo(int32_t angle);

struct PictureOptions {
  bool wire = false;       // outlines, as the viewer starts
  bool aspect = false;     // 640 x 480: the 350 lines in the window's 4:3 shape
  bool modelOnly = false;  // the model drawn without the panel
};

// The visual page after the turns; nullopt with the reason in *error when the
// viewer could not draw it (the model is then not shown as asked).
std::optional<Picture> DrawAsViewer(const std::filesystem::path& model, const std::array<int32_t, 3>& angles,
                                    const PictureOptions& options, std::string* error);

// The picture with its rows repeated to the height (nearest row above).
Picture Stretched(const Picture& picture, int height);

}  // namespace grani::plnconv
