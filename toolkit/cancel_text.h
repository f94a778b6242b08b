// The text every prompt of the programs gives back for Esc: the three
// letters "esc". A prompt's callers tell a cancel from a typed line by it, so
// a line typed as exactly these letters reads as a cancel too.
#pragma once

#include <string_view>

#include "platform/cp866.h"

namespace grani {

inline constexpr auto kCancelText = "esc"_cp;

inline bool IsCancel(std::string_view text) { return text == kCancelText.view(); }

}  // namespace grani
