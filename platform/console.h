// Standard output and the process exit of one run. Exit throws ProgramExit.
#pragma once

#include <ostream>
#include <string_view>

#include "platform/cp866.h"
#include "platform/program_exit.h"

namespace grani {

class Console {
 public:
  explicit Console(std::ostream& out) : out_(out) {}
  // One line of CP866 text, shown on the host as UTF-8.
  void WriteLine(std::string_view cp866Text) { out_ << cp866::ToUtf8(cp866Text) << '\n' << std::flush; }
  [[noreturn]] void Exit(int code) { throw ProgramExit{code}; }

 private:
  std::ostream& out_;
};

}  // namespace grani
