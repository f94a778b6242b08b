// Help text reader: lines ended by CR (CR LF), cut to the reader's limits.
#include "toolkit/help_text.h"

#include <algorithm>

#include "platform/disk.h"

namespace grani {

namespace {
constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kCtrlZ = 26;
}  // namespace

std::vector<std::string> ParseHelpText(std::string_view bytes, const HelpTextLimits& limits) {
  const std::string_view text = bytes.substr(0, std::min(bytes.find(kCtrlZ), bytes.size()));
  std::vector<std::string> lines;
  const size_t width = size_t(std::max(0, limits.lineWidth));
  size_t pos = 0;
  while (pos < text.size() && int(lines.size()) < limits.maxLines) {
    size_t end = text.find(kCr, pos);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(pos, std::min(end - pos, width)));
    pos = end;
    if (pos < text.size()) {  // the CR, and a LF right after it
      ++pos;
      if (pos < text.size() && text[pos] == kLf) ++pos;
    }
  }
  return lines;
}

HelpTextRead ReadHelpText(const Disk& disk, std::string_view cp866Name, const HelpTextLimits& limits) {
  HelpTextRead read;
  FileRead file = disk.ReadFile(cp866Name);
  read.ioError = file.error;
  if (file.error == 0) read.lines = ParseHelpText(file.bytes, limits);
  return read;
}

}  // namespace grani
