// Where an installed program looks for its data: its own prefix first, then
// the XDG data folders (absolute ones only, the default when none are set),
// each once. bin/ and share/ are the build's install folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entry/data_folders.h"

namespace grani {
namespace {

namespace fs = std::filesystem;

TEST(DataFolders, PrefixOfTheExecutableThenEachXdgFolder) {
  struct Case {
    const char* what;
    fs::path executable;
    const char* xdg;
    std::vector<fs::path> folders;
  };
  const Case cases[] = {
      {"unset: the default XDG folders", "/opt/p/bin/viewer", nullptr,
       {"/opt/p/share/grani", "/usr/local/share/grani", "/usr/share/grani"}},
      {"empty is unset", "/opt/p/bin/viewer", "", {"/opt/p/share/grani", "/usr/local/share/grani", "/usr/share/grani"}},
      {"set: only those, in order", "/home/u/x/bin/modeler", "/b:/a/", {"/home/u/x/share/grani", "/b/grani", "/a/grani"}},
      {"relative and empty entries are skipped", "/p/bin/helpview", "rel::/c", {"/p/share/grani", "/c/grani"}},
      {"a folder named twice comes once", "/usr/bin/viewer", "/usr/share:/usr/share/", {"/usr/share/grani"}},
      {"an unknown executable: XDG alone", "", "/d", {"/d/grani"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DataFolders(c.executable, c.xdg), c.folders) << c.what;
}

TEST(DataFolders, RunningExecutableIsThisTest) {
  const fs::path self = RunningExecutable();
  EXPECT_TRUE(self.is_absolute()) << self;
  EXPECT_EQ(self.filename(), "entry_tests");
}

}  // namespace
}  // namespace grani
