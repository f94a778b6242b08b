// The menu and capture tests' helper on top of the shared modeler run and
// page copies: a reference page with text drawn over a copy.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/modeler_script.h"
#include "tests/support/picture.h"

namespace grani::testing {

// The page as it would look with the text drawn at (x, y) in the colour over
// the background page given.
inline Picture WithText(const Picture& background, int x, int y, int colour, std::string_view cp866Text) {
  return DrawnOver(background, [&](Graph& g) {
    g.SetColor(colour);
    g.OutTextXY(x, y, cp866Text);
  });
}

}  // namespace grani::testing
