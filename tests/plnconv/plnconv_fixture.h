// Test support for plnconv: a scratch folder per test, files in it, runs of
// the tool's main function (in process) and of the installed executables,
// and model texts built as the programs write them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/model_file.h"

namespace grani::plnconv::testing {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// A model's bytes from vertices, faces (colour, then the indices) and marks.
std::string ModelText(const std::vector<std::array<int32_t, 3>>& vertices,
                      const std::vector<std::vector<int16_t>>& faces, const std::vector<int8_t>& marks);
// The project's sample model.
std::string SpiralText();

class PlnconvTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
  void WriteFile(const std::string& name, std::string_view bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool HasFile(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

  // PlnconvMain with these words after the program name, in the test's folder
  // (file words are taken relative to it).
  Result Run(const std::vector<std::string>& words);
  // A command line run in the test's folder, stdout and stderr kept.
  Result Shell(const std::string& command) const;

  std::filesystem::path dir_;

 private:
  std::filesystem::path previousDir_;
};

}  // namespace grani::plnconv::testing
