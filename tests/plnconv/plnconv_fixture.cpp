// Test support for plnconv: scratch folders, files, runs.
#include "tests/plnconv/plnconv_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "plnconv/plnconv_main.h"

#ifndef GRANI_DATA_DIR
#error "GRANI_DATA_DIR names the project's data folder"
#endif

namespace grani::plnconv::testing {

namespace fs = std::filesystem;

std::string ModelText(const std::vector<std::array<int32_t, 3>>& vertices,
                      const std::vector<std::vector<int16_t>>& faces, const std::vector<int8_t>& marks) {
  ModelOut model;
  model.vertices = vertices;
  for (const auto& f : faces) {
    Face face;
    face.colour = f.at(0);
    face.count = int16_t(f.size() - 1);
    for (size_t i = 1; i < f.size(); ++i) face.index[int(i)] = f[i];
    model.faces.push_back(face);
  }
  model.cullMarks = marks;
  return FormatModel(model);
}

std::string SpiralText() {
  std::ifstream in(fs::path(GRANI_DATA_DIR) / "spiral.pln", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void PlnconvTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  dir_ = fs::temp_directory_path() / ("grani-plnconv-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  previousDir_ = fs::current_path();
  fs::current_path(dir_);
}

void PlnconvTest::TearDown() {
  fs::current_path(previousDir_);
  fs::remove_all(dir_);
}

void PlnconvTest::WriteFile(const std::string& name, std::string_view bytes) const {
  std::ofstream f(dir_ / name, std::ios::binary);
  f << bytes;
}

std::string PlnconvTest::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Result PlnconvTest::Run(const std::vector<std::string>& words) {
  std::vector<const char*> argv{"plnconv"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  std::ostringstream out, err;
  Result r;
  r.status = PlnconvMain(int(argv.size()), argv.data(), out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

Result PlnconvTest::Shell(const std::string& command) const {
  const std::string line = "cd '" + dir_.string() + "' && " + command + " >shell-out.txt 2>shell-err.txt";
  const int raw = std::system(line.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile("shell-out.txt"), ReadFile("shell-err.txt")};
}

}  // namespace grani::plnconv::testing
