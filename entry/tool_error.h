// How the host-side tools (playback, plnconv, the window's set-up) report a
// failure: one line "tool: message" on the error stream, and the status the
// tool ends with, so every tool reads alike to a user and a script.
#pragma once

#include <ostream>
#include <string_view>

namespace grani {

// Writes "tool: message" and a line end (also for a note that is no failure).
inline void Report(std::ostream& err, std::string_view tool, std::string_view message) {
  err << tool << ": " << message << "\n";
}

// Reports the failure; returns `status` for the caller to end with.
inline int ReportError(std::ostream& err, std::string_view tool, std::string_view message, int status) {
  Report(err, tool, message);
  return status;
}

}  // namespace grani
