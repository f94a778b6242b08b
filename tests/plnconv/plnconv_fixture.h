// Test support for plnconv: a scratch folder per test, files in it, runs of
// the tool's main function (in process) and of the installed executables,
// and model texts built as the programs write them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/model_text.h"
#include "tests/support/temp_folder.h"

namespace grani::plnconv::testing {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Model texts: a model's bytes from vertices, faces (colour, then the
// indices) and marks; the project's sample model.
using grani::testing::ModelText;
using grani::testing::SpiralText;
// A surface of revolution as the viewer's "rotbody" builds it: rings of 15
// points, closed quadrilaterals with cull mark 1.
std::string RotBodyText();

// Each test runs in a scratch folder of its own as the current directory.
class PlnconvTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
  void WriteFile(const std::string& name, std::string_view bytes) const { folder_.Write(name, bytes); }
  std::string ReadFile(const std::string& name) const { return folder_.Read(name); }
  bool HasFile(const std::string& name) const { return folder_.Has(name); }

  // PlnconvMain with these words after the program name, in the test's folder
  // (file words are taken relative to it).
  Result Run(const std::vector<std::string>& words);
  // A command line run in the test's folder, stdout and stderr kept.
  Result Shell(const std::string& command) const;

  grani::testing::TempFolder folder_;
  const std::filesystem::path dir_ = folder_.path();

 private:
  std::filesystem::path previousDir_;
};

}  // namespace grani::plnconv::testing
