// Regular files only, read up to a cap, through the platform's one reader
// (platform/file_io.h), with the converter's words for what went wrong.
#include "model_import/bounded_read.h"

#include <cerrno>

#include "platform/file_io.h"

namespace grani::model_import {

namespace {

std::string Why(int error, size_t maxBytes) {
  if (error == EISDIR) return "is a folder";
  if (error == file_io::kNotRegularFile) return "not a regular file (a device, FIFO or socket)";
  if (error == file_io::kTooLarge) return OverCap(maxBytes);
  return file_io::ErrorText(error);
}

}  // namespace

std::string OverCap(size_t maxBytes) { return "over " + std::to_string(maxBytes >> 20) + " MB, more than is read"; }

std::string CheckRegularFile(const std::filesystem::path& file, size_t maxBytes) {
  const file_io::FileSource source(file);
  if (source.Error() != 0) return Why(source.Error(), maxBytes);
  if (source.Size() > maxBytes) return OverCap(maxBytes);
  return {};
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string* error,
                                           const std::function<bool(std::string_view)>& keepReading) {
  file_io::FileSource source(file);
  // A reading that may stop early reads a large file up to where it stops.
  const int openError = source.Error() != 0 ? source.Error()
                        : !keepReading && source.Size() > maxBytes ? file_io::kTooLarge
                                                                     : 0;
  if (openError != 0) {
    *error = Why(openError, maxBytes);
    return std::nullopt;
  }
  std::string bytes;
  for (std::string_view piece = source.TakeChunk(); !piece.empty(); piece = source.TakeChunk()) {
    // The file may have grown since it was measured.
    if (piece.size() > maxBytes - bytes.size()) {
      *error = OverCap(maxBytes);
      return std::nullopt;
    }
    bytes.append(piece);
    if (keepReading && !keepReading(bytes)) return bytes;
  }
  if (source.Error() != 0) {
    *error = Why(source.Error(), maxBytes);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace grani::model_import
