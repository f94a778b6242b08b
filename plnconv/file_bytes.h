// The converter's outputs written safely, through the platform's one writer
// (platform/file_io.h): the bytes go to a new temporary
// file created exclusively beside the target (never through a link planted
// at its name), are synced to disk, take the target's mode, and the file is
// renamed over the target. A failed write leaves the old file whole and no
// half file behind. A target that is a symbolic link has the file it points
// to replaced, and stays a link.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace grani::plnconv {

// The empty text on success, else what the system said went wrong.
std::string WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace grani::plnconv
