// File services: the old system's error numbers for missing files and
// folders, and writes that replace a file only when they complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp866.h"
#include "platform/disk.h"
#include "tests/support/temp_folder.h"

namespace grani {
namespace {

namespace fs = std::filesystem;

class DiskTest : public ::testing::Test {
 protected:
  std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  testing::TempFolder folder_;
  const fs::path dir_ = folder_.path();
};

TEST_F(DiskTest, MissingFileIsTwoAndMissingFolderThree) {
  Disk disk(dir_);
  EXPECT_EQ(disk.ReadFile("absent.pln"_cp, 100).error, io_error::kFileNotFound);
  EXPECT_EQ(disk.ReadFile("nofolder/absent.pln"_cp, 100).error, io_error::kPathNotFound);
  EXPECT_EQ(disk.WriteFileReplacing("nofolder/new.pln"_cp, "x"), io_error::kPathNotFound);
  EXPECT_FALSE(disk.NameIsTaken("absent.pln"_cp));
  EXPECT_FALSE(disk.NameIsTaken("."_cp));  // a folder is not a file
}

TEST_F(DiskTest, WriteReplacesAndReadsBackWithCp866Names) {
  Disk disk(dir_);
  const auto name = "модель.pln"_cp;
  EXPECT_EQ(disk.WriteFileReplacing(name, "1\r\n2\r\n"), io_error::kNone);
  EXPECT_TRUE(fs::exists(dir_ / "модель.pln"));  // the host sees the UTF-8 name
  EXPECT_TRUE(disk.NameIsTaken(name));
  EXPECT_EQ(disk.WriteFileReplacing(name, "3\r\n"), io_error::kNone);
  const FileRead r = disk.ReadFile(name, 100);
  EXPECT_EQ(r.error, io_error::kNone);
  EXPECT_EQ(r.bytes, "3\r\n");
}

TEST_F(DiskTest, FailedWriteLeavesTheOldFileWhole) {
  Disk disk(dir_);
  ASSERT_EQ(disk.WriteFileReplacing("keep.pln"_cp, "old contents\r\n"), io_error::kNone);
  disk.InjectWriteFailureAfter(4);
  EXPECT_EQ(disk.WriteFileReplacing("keep.pln"_cp, "new contents that are cut off\r\n"), io_error::kWriteError);
  EXPECT_EQ(Slurp(dir_ / "keep.pln"), "old contents\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no temporary left
  EXPECT_EQ(disk.WriteFileReplacing("fresh.pln"_cp, "abcdefgh"), io_error::kWriteError);
  EXPECT_FALSE(fs::exists(dir_ / "fresh.pln"));
  disk.InjectWriteFailureAfter(std::nullopt);
  EXPECT_EQ(disk.WriteFileReplacing("keep.pln"_cp, "new\r\n"), io_error::kNone);
  EXPECT_EQ(Slurp(dir_ / "keep.pln"), "new\r\n");
}

// A data file read by its name comes from the current folder when it is
// there, else from the first data folder holding it; other names and every
// write stay in the current folder.
TEST_F(DiskTest, DataFilesFallBackToTheDataFoldersForReadsOnly) {
  for (const char* sub : {"here", "first", "second"}) fs::create_directories(dir_ / sub);
  std::ofstream(dir_ / "second" / "phelp.hlp") << "second help";
  std::ofstream(dir_ / "second" / "spiral.pln") << "second spiral";
  std::ofstream(dir_ / "first" / "spiral.pln") << "first spiral";
  std::ofstream(dir_ / "first" / "other.pln") << "not a data file";
  Disk disk(dir_ / "here");
  disk.SetDataFolders({"phelp.hlp"_cp.str(), "spiral.pln"_cp.str()}, {dir_ / "first", dir_ / "absent", dir_ / "second"});

  EXPECT_EQ(disk.ReadFile("spiral.pln"_cp, 100).bytes, "first spiral");
  EXPECT_EQ(disk.ReadFile("phelp.hlp"_cp, 100).bytes, "second help");
  EXPECT_EQ(disk.ReadFile("other.pln"_cp, 100).error, io_error::kFileNotFound);
  // Whether a name is free to save under is asked of the current folder.
  EXPECT_FALSE(disk.NameIsTaken("spiral.pln"_cp));

  ASSERT_EQ(disk.WriteFileReplacing("spiral.pln"_cp, "saved here"), io_error::kNone);
  EXPECT_EQ(Slurp(dir_ / "here" / "spiral.pln"), "saved here");
  EXPECT_EQ(Slurp(dir_ / "first" / "spiral.pln"), "first spiral");
  EXPECT_EQ(disk.ReadFile("spiral.pln"_cp, 100).bytes, "saved here");
}

// The written hook sees each whole file once it is in place (not a failed
// one), and a hook that cannot keep it makes the save a write error.
TEST_F(DiskTest, WrittenHookSeesEachWholeFileAndCanFailTheSave) {
  Disk disk(dir_);
  std::vector<std::pair<fs::path, std::string>> seen;
  bool keep = true;
  disk.SetWrittenHook([&](const fs::path& written) {
    seen.emplace_back(written, Slurp(written));
    return keep;
  });
  EXPECT_EQ(disk.WriteFileReplacing("модель.pln"_cp, "1\r\n"), io_error::kNone);
  disk.InjectWriteFailureAfter(1);
  EXPECT_EQ(disk.WriteFileReplacing("cut.pln"_cp, "12345"), io_error::kWriteError);
  disk.InjectWriteFailureAfter(std::nullopt);
  keep = false;
  EXPECT_EQ(disk.WriteFileReplacing("lost.pln"_cp, "2\r\n"), io_error::kWriteError);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, dir_ / "модель.pln");
  EXPECT_EQ(seen[0].second, "1\r\n");
  EXPECT_EQ(seen[1].first, dir_ / "lost.pln");
}

}  // namespace
}  // namespace grani
