// The help text file ("phelp.hlp"): single-byte lines, read once and kept cut
// to a number of lines and of characters per line that each reader chooses
// (helpview keeps 50 of 30, the modeler's help window 50 of 52).
//
// The format: a carriage return (13) ends a line, and a line feed (10) right
// after it belongs to that line end; a line feed anywhere else is a character
// of the line. The text ends at the end of the file or at the first Ctrl-Z
// (26). A last line without a line end still counts; a final line end adds no
// empty line after it. Every other byte is shown as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace grani {

class Disk;

struct HelpTextLimits {
  int maxLines;   // lines after this many are not read
  int lineWidth;  // characters after this many in a line are dropped
};

// The lines of a help text, each cut to the width, at most maxLines of them.
std::vector<std::string> ParseHelpText(std::string_view bytes, const HelpTextLimits& limits);

struct HelpTextRead {
  int ioError = 0;  // io_error number; no lines when it is not 0
  std::vector<std::string> lines;
};

// Reads the named file (CP866 name, relative to the run's folder) up to the
// end of its last line kept; a device, FIFO or folder is refused (ioError 5).
HelpTextRead ReadHelpText(const Disk& disk, std::string_view cp866Name, const HelpTextLimits& limits);

}  // namespace grani
