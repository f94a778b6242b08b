// The reference check of golden shots: read NAME.png, compare colour numbers,
// and on a difference leave the evidence in the build's output folder.
#include "tests/golden/golden_image.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "backends/headless/palette_png.h"

namespace grani::golden {

namespace fs = std::filesystem;

namespace {

// Writes the picture; the empty text on success.
std::string Write(const fs::path& file, const Picture& picture) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  return WritePalettePng(file, picture.width, picture.height, picture.pixels.data());
}

// The reference as a picture of colour numbers, or the reason it is none: a
// palette that is not the adapter's 16 colours would make equal numbers mean
// other colours.
std::string Load(const fs::path& file, Picture& picture) {
  std::string error;
  auto image = ReadPalettePng(file, &error);
  if (!image) return error.empty() ? "unreadable" : error;
  if (image->palette.size() < kPalette.size()) return "its palette has fewer than 16 colours";
  for (size_t i = 0; i < kPalette.size(); ++i)
    if (!(image->palette[i] == kPalette[i])) return "its palette entry " + std::to_string(i) + " is not the standard colour";
  for (uint8_t c : image->pixels)
    if (c >= kPalette.size()) return "it holds a colour number above 15";
  picture = std::move(*image);
  return {};
}

Verdict Rewrite(const Picture& actual, const fs::path& reference, std::string why, int differing) {
  if (std::string error = Write(reference, actual); !error.empty())
    return {Verdict::Kind::Broken, differing, "cannot write " + reference.string() + ": " + error};
  return {Verdict::Kind::Updated, differing, "rewrote " + reference.string() + " (" + why + ")"};
}

}  // namespace

Verdict CompareWithReference(const Picture& actual, const fs::path& reference, const fs::path& outputDir,
                             bool update) {
  const std::string name = reference.stem().string();
  const fs::path actualFile = outputDir / (name + "-ACTUAL.png");
  std::error_code ec;

  if (!fs::exists(reference)) {
    if (update) return Rewrite(actual, reference, "it was missing", 0);
    if (std::string error = Write(reference, actual); !error.empty())
      return {Verdict::Kind::Broken, 0, "no reference, and cannot write " + reference.string() + ": " + error};
    return {Verdict::Kind::Missing, 0,
            "no reference: wrote " + reference.string() + " from this run; look at it, then commit it"};
  }

  Picture expected;
  if (std::string error = Load(reference, expected); !error.empty()) {
    if (update) return Rewrite(actual, reference, "it was broken: " + error, 0);
    return {Verdict::Kind::Broken, 0, reference.string() + " is no reference: " + error};
  }

  std::string what;
  int differing = 0;
  if (expected.width != actual.width || expected.height != actual.height) {
    differing = actual.width * actual.height;
    what = "the size is " + std::to_string(actual.width) + " x " + std::to_string(actual.height) +
           ", the reference's " + std::to_string(expected.width) + " x " + std::to_string(expected.height);
  } else if (Difference d = FirstDifference(expected, actual); d.count > 0) {
    differing = d.count;
    what = d.Text();
  } else {
    fs::remove(actualFile, ec);
    return {Verdict::Kind::Match, 0, {}};
  }

  if (update) return Rewrite(actual, reference, what, differing);
  // Both side by side in the build, to look at or to diff.
  fs::create_directories(outputDir, ec);
  if (const fs::path copy = outputDir / (name + ".png"); !fs::equivalent(copy, reference, ec))
    fs::copy_file(reference, copy, fs::copy_options::overwrite_existing, ec);
  std::string written = Write(actualFile, actual);
  return {Verdict::Kind::Mismatch, differing,
          what + (written.empty() ? "; this run's picture is " + actualFile.string()
                                  : "; cannot write " + actualFile.string() + ": " + written)};
}

bool UpdateRequested() {
  const char* value = std::getenv("GRANI_GOLDEN_UPDATE");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace grani::golden
