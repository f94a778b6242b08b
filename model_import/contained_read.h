// The third-party reading kept apart from the program: assimp's readers are
// large and meet every kind of broken file, and some of them take
// gigabytes or minutes over a few bytes (an OFF file that declares three
// billion vertices). So the reading runs in a child process with a bound on
// its memory and its time; a crash, a hang or an exhausted bound there is a
// clear refusal of the file here, and a program holding unsaved work or a
// window goes on.
#pragma once

#include <filesystem>
#include <string_view>

#include "model_import/import_options.h"
#include "platform/address_sanitizer.h"

namespace grani::model_import {

// The most memory (address space) and processor time the reading may take.
inline constexpr int kReadingMegabytes = 2048;
inline constexpr int kReadingSeconds = 5;

// Whether the memory bound is set: not under AddressSanitizer, whose shadow
// memory needs the whole address space (its own allocator then ends a reading
// that asks for too much).
inline constexpr bool kReadingMemoryBounded = !kUnderAddressSanitizer;

// ReadWithAssimp, run in a child process within those bounds.
ImportedModel ReadWithAssimpContained(const std::filesystem::path& file, std::string_view shownName,
                                      const ImportOptions& options);

}  // namespace grani::model_import
