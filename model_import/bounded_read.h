// Reading another tool's file without trusting it: only a regular file is
// opened (a device, FIFO or folder is refused at once, without blocking on
// it), and no more than a cap of bytes is read, so /dev/zero or a huge file
// cannot take the memory of the process.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace grani::model_import {

// The most a model file (and what it names: materials, buffers) may hold.
inline constexpr size_t kMaxModelBytes = size_t(32) << 20;
// The most a material file (.mtl) may hold.
inline constexpr size_t kMaxMaterialBytes = size_t(4) << 20;

// The words for a file over a cap, e.g. "over 32 MB".
std::string OverCap(size_t maxBytes);

// Why the file cannot be read (not there, not a regular file, over the cap),
// or the empty text. Opens and closes it.
std::string CheckRegularFile(const std::filesystem::path& file, size_t maxBytes);

// The file's bytes, or nullopt with the reason in *error. keepReading, when
// given, sees the bytes read so far after each piece and can stop the read
// early by returning false (the bytes so far are then returned).
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string* error,
                                           const std::function<bool(std::string_view)>& keepReading = {});

}  // namespace grani::model_import
