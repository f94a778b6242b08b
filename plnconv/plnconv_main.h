// The plnconv tool as a function: reads its command line, converts one file
// and says what went wrong. The executable passes the real streams; tests
// pass their own.
//
//   plnconv FILE.pln OUT.obj
//   plnconv FILE.obj OUT.pln [--scale S] [--viewer]
//   plnconv FILE.pln OUT.png [--angles X,Y,Z] [--wire]
//   plnconv --help
//
// Returns 0 when the file is written, 1 for bad input (with FILE:LINE: and
// what is wrong on err), 2 for bad usage (with the usage on err).
#pragma once

#include <iosfwd>

namespace grani::plnconv {

int PlnconvMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace grani::plnconv
