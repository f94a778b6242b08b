// Help text reader: lines ended by CR (CR LF), cut to the reader's limits.
#include "toolkit/help_text.h"

#include <algorithm>
#include <new>

#include "platform/disk.h"

namespace grani {

namespace {

constexpr int kCr = 13;
constexpr int kLf = 10;
constexpr int kCtrlZ = 26;

using file_io::TextSource;

// The lines as they stream by: nothing after the last line kept is read.
template <class Source>
std::vector<std::string> Parse(Source& in, const HelpTextLimits& limits) {
  std::vector<std::string> lines;
  const size_t width = size_t(std::max(0, limits.lineWidth));
  const auto ended = [](int c) { return c < 0 || c == kCtrlZ; };
  while (int(lines.size()) < limits.maxLines && !ended(in.Peek())) {
    std::string& line = lines.emplace_back();
    int c;
    while (!ended(c = in.Peek()) && c != kCr) {
      if (line.size() < width) line += char(c);
      in.Next();
    }
    if (c == kCr) {  // the CR, and a LF right after it
      in.Next();
      if (in.Peek() == kLf) in.Next();
    }
  }
  return lines;
}

}  // namespace

std::vector<std::string> ParseHelpText(std::string_view bytes, const HelpTextLimits& limits) {
  TextSource source(bytes);
  return Parse(source, limits);
}

HelpTextRead ReadHelpText(const Disk& disk, std::string_view cp866Name, const HelpTextLimits& limits) {
  HelpTextRead read;
  try {
    const auto source = disk.OpenForReading(cp866Name, &read.ioError);
    if (!source) return read;
    read.lines = Parse(*source, limits);
    if (source->Error() != 0) {
      read.ioError = io_error::kReadError;
      read.lines.clear();
    }
  } catch (const std::bad_alloc&) {
    // The modeler's help window must not end a program holding unsaved work.
    read.ioError = io_error::kNotEnoughMemory;
    read.lines.clear();
  }
  return read;
}

}  // namespace grani
