// Whole files of the host, for the converter: read at once, and written
// through a temporary file beside the target that is renamed over it, so a
// failed write leaves no half file behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace grani::plnconv {

// The file's bytes, or nullopt with the reason in *error.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, std::string* error);
// The empty text on success, else what went wrong.
std::string WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace grani::plnconv
