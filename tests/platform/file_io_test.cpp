// Safe host file reads and writes: only regular files are read, and within
// the reader's bound; a write goes through a fresh temporary file that no
// planted link can redirect, keeps the target's mode and owner, and replaces
// the file a link points to rather than the link.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/file_io.h"
#include "tests/support/temp_folder.h"

namespace grani::file_io {
namespace {

namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test {
 protected:
  fs::path At(const std::string& name) const { return folder_.path() / name; }
  mode_t ModeOf(const std::string& name) const {
    struct stat st {};
    EXPECT_EQ(::stat(At(name).c_str(), &st), 0);
    return st.st_mode & 07777;
  }
  testing::TempFolder folder_;
};

TEST_F(FileIoTest, OnlyRegularFilesAreReadAndNoFifoHangs) {
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);  // no writer: a blocking open would hang
  fs::create_directory(At("folder"));
  fs::create_symlink("/dev/zero", At("zero-link"));
  struct Case {
    fs::path file;
    int error;
  };
  for (const Case& c : {Case{At("fifo"), kNotRegularFile}, Case{"/dev/zero", kNotRegularFile},
                        Case{"/dev/full", kNotRegularFile}, Case{At("zero-link"), kNotRegularFile},
                        Case{At("folder"), EISDIR}, Case{At("missing"), ENOENT}}) {
    FileSource source(c.file);
    EXPECT_EQ(source.Error(), c.error) << c.file;
    EXPECT_EQ(source.Next(), -1) << c.file;
    EXPECT_EQ(ReadWholeFile(c.file, 100).error, c.error) << c.file;
  }
  // A name the prompts must treat as taken, without opening it; a folder is none.
  EXPECT_TRUE(NameIsTaken(At("fifo")));
  EXPECT_TRUE(NameIsTaken("/dev/zero"));
  EXPECT_FALSE(NameIsTaken(At("folder")));
  EXPECT_FALSE(NameIsTaken(At("missing")));
}

TEST_F(FileIoTest, WholeFileReadsStopAtTheirBound) {
  const std::string bytes(FileSource::kChunkBytes * 2 + 7, 'x');  // more than one chunk
  folder_.Write("f", bytes);
  EXPECT_EQ(ReadWholeFile(At("f"), bytes.size()).bytes, bytes);
  const WholeFile over = ReadWholeFile(At("f"), bytes.size() - 1);
  EXPECT_EQ(over.error, kTooLarge);
  EXPECT_TRUE(over.bytes.empty());
  EXPECT_EQ(ErrorText(kTooLarge), "file too large");
  EXPECT_EQ(ErrorText(EIO), "Input/output error");
}

// A link planted at the fixed name older versions used, and links at every
// name a temporary file could be given a prefix of, redirect nothing.
TEST_F(FileIoTest, APlantedLinkAtATemporaryNameRedirectsNothing) {
  folder_.Write("victim.txt", "victim");
  folder_.Write("n.pln", "old");
  fs::create_symlink(At("victim.txt"), At("n.pln.grani-tmp"));
  fs::create_symlink(At("victim.txt"), At("n.pln.grani-"));
  ASSERT_EQ(WriteFileReplacing(At("n.pln"), "new"), 0);
  EXPECT_EQ(folder_.Read("victim.txt"), "victim");
  EXPECT_FALSE(fs::is_symlink(At("n.pln")));
  EXPECT_EQ(folder_.Read("n.pln"), "new");
  EXPECT_EQ(folder_.Files(), (std::vector<std::string>{"n.pln", "n.pln.grani-", "n.pln.grani-tmp", "victim.txt"}));
}

TEST_F(FileIoTest, AReplacedFileKeepsItsModeAndOwnerAndANewOneTheUmask) {
  folder_.Write("secret", "old");
  ASSERT_EQ(::chmod(At("secret").c_str(), 0600), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(At("secret").c_str(), 4321, 4321), 0);  // another user's file
  }
  ASSERT_EQ(WriteFileReplacing(At("secret"), "new"), 0);
  EXPECT_EQ(ModeOf("secret"), 0600u);
  EXPECT_EQ(folder_.Read("secret"), "new");
  struct stat st {};
  ASSERT_EQ(::stat(At("secret").c_str(), &st), 0);
  if (root) {
    EXPECT_EQ(st.st_uid, 4321u);
  }

  const mode_t mask = ::umask(022);
  ASSERT_EQ(WriteFileReplacing(At("fresh"), "x"), 0);
  ::umask(mask);
  EXPECT_EQ(ModeOf("fresh"), 0644u);
}

// A save through a link writes the file at the end of the chain, beside that
// file, and leaves the links as they were; a dangling link's file is made.
// A hard link is another name of the old file: it keeps the old contents.
TEST_F(FileIoTest, LinksAreFollowedToTheFileAndHardLinksKeepTheOldContents) {
  fs::create_directory(At("real"));
  folder_.Write("real/m.pln", "old");
  fs::create_symlink("real/m.pln", At("hop"));  // relative to the link's folder
  fs::create_symlink(At("hop"), At("link"));
  ASSERT_EQ(WriteFileReplacing(At("link"), "new"), 0);
  EXPECT_TRUE(fs::is_symlink(At("link")));
  EXPECT_TRUE(fs::is_symlink(At("hop")));
  EXPECT_EQ(folder_.Read("real/m.pln"), "new");
  EXPECT_EQ(folder_.Files(), (std::vector<std::string>{"hop", "link", "real"}));

  fs::create_symlink("real/made.pln", At("dangling"));
  ASSERT_EQ(WriteFileReplacing(At("dangling"), "made"), 0);
  EXPECT_EQ(folder_.Read("real/made.pln"), "made");

  fs::create_symlink("loop", At("loop"));
  EXPECT_EQ(WriteFileReplacing(At("loop"), "x"), ELOOP);

  fs::create_hard_link(At("real/m.pln"), At("hard"));
  ASSERT_EQ(WriteFileReplacing(At("real/m.pln"), "newer"), 0);
  EXPECT_EQ(folder_.Read("real/m.pln"), "newer");
  EXPECT_EQ(folder_.Read("hard"), "new");
}

TEST_F(FileIoTest, NoRegularTargetIsReplacedAndLongNamesGetATemporaryFile) {
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
  fs::create_directory(At("folder"));
  EXPECT_EQ(WriteFileReplacing(At("fifo"), "x"), kNotRegularFile);
  EXPECT_EQ(WriteFileReplacing(At("folder"), "x"), EISDIR);
  EXPECT_TRUE(fs::is_fifo(At("fifo")));

  const std::string longest(255, 'n');  // the longest name a file can have
  ASSERT_EQ(WriteFileReplacing(At(longest), "x"), 0);
  EXPECT_EQ(folder_.Read(longest), "x");
  EXPECT_EQ(folder_.Files().size(), 3u);
}

// The failing disk of the test hook: the system's error comes back, the old
// file stays whole and nothing is left beside it.
TEST_F(FileIoTest, AWriteThatFailsLeavesTheOldFileAndNoTemporary) {
  folder_.Write("keep", "old contents");
  for (const int error : {EIO, ENOSPC}) {
    EXPECT_EQ(WriteFileReplacing(At("keep"), "new contents", WriteFault{4, error}), error);
    EXPECT_EQ(folder_.Read("keep"), "old contents");
    EXPECT_EQ(folder_.Files(), std::vector<std::string>{"keep"});
  }
  EXPECT_EQ(WriteFileReplacing(At("keep"), "abc", WriteFault{3, EIO}), 0);  // all written before the fault
}

}  // namespace
}  // namespace grani::file_io
