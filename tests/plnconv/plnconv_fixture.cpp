// Test support for plnconv: scratch folders, files, runs.
#include "tests/plnconv/plnconv_fixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "plnconv/plnconv_main.h"

namespace grani::plnconv::testing {

namespace fs = std::filesystem;

void PlnconvTest::SetUp() {
  previousDir_ = fs::current_path();
  fs::current_path(dir_);
}

void PlnconvTest::TearDown() { fs::current_path(previousDir_); }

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
