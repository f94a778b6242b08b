// 8-bit palette PNGs of colour-number pictures, whose palette index is the
// colour number: the shots of playback and the reference images of tests.
// The 16 colours are those of platform/palette.h.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/picture.h"

namespace grani {

// A palette picture as read back from a file: its pixels are palette
// indices (the colour numbers, in the files we write), unpacked to a byte each.
struct IndexedImage : Picture {
  int bitDepth = 0;          // as stored in the file
  std::vector<Rgb> palette;  // the file's palette entries
};

// Writes width x height colour numbers (row by row) as an 8-bit palette PNG
// with kPalette, replacing the file safely (platform/file_io.h). Returns the
// empty text on success, else the system's reason ("No space left on
// device"), for the caller to name the file with; a failed write leaves the
// old file, or none, as it was.
std::string WritePalettePng(const std::filesystem::path& file, int width, int height, const uint8_t* pixels);

// The bytes of that PNG, for a writer of its own (nullopt: out of memory).
std::optional<std::string> EncodePalettePng(int width, int height, const uint8_t* pixels);

// Reads a palette PNG (any bit depth); nullopt, with the reason in *error,
// when the file is missing, broken or not a palette picture.
std::optional<IndexedImage> ReadPalettePng(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace grani
