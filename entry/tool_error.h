// How the host-side tools (playback, plnconv, the window's set-up) report a
// failure: one line "tool: message" on the error stream, and the status the
// tool ends with, so every tool reads alike to a user and a script.
#pragma once

#include <ostream>
#include <string_view>

namespace grani {

// Writes "tool: message" and a line end; returns `status` for the caller to
// end with.
inline int ReportError(std::ostream& err, std::string_view tool, std::string_view message, int status) {
  err << tool << ": " << message << "\n";
  return status;
}

}  // namespace grani
