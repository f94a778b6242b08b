// What the fuzz targets share: a scratch folder for the files a program is
// given, and a check that stops the run with a message when a property of
// the code under test does not hold (a finding, like a crash).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace grani::fuzz {

// One folder per fuzzing process, removed when the process ends.
const std::filesystem::path& ScratchFolder();
// Writes the bytes as a file of that name in the scratch folder.
void PutFile(const std::string& name, std::string_view bytes);

// Prints what does not hold and aborts, so libFuzzer keeps the input.
[[noreturn]] void Fail(const char* what, const char* file, int line);

}  // namespace grani::fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::grani::fuzz::Fail(#condition, __FILE__, __LINE__))

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
