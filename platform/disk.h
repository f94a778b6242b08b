// File services of one run: names as the programs hold them (CP866 text,
// relative to the run's current folder), reads of regular files only, and
// writes that replace a file only once its new contents are safely on disk
// (platform/file_io.h tells how). Errors are the old system's numbers: 2 file
// not found, 3 path not found, 5 access denied (also a folder, a device or a
// FIFO where a file is wanted), 8 not enough memory, 100 read error, 101
// write error (a full disk among them).
#pragma once

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

namespace grani {

namespace io_error {
inline constexpr int kNone = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kNotEnoughMemory = 8;
inline constexpr int kReadError = 100;
inline constexpr int kWriteError = 101;
}  // namespace io_error

struct FileRead {
  int error = io_error::kNone;
  std::string bytes;  // the whole file when error is kNone
};

class Disk {
 public:
  explicit Disk(std::filesystem::path currentDir) : currentDir_(std::move(currentDir)) {}

  const std::filesystem::path& CurrentDir() const { return currentDir_; }
  // The host path of a program's file name.
  std::filesystem::path Resolve(std::string_view cp866Name) const;

  // True when a file of that name is there for the file-name prompts: a
  // regular file that can be opened for reading, or a device or FIFO (never
  // opened; reading one is refused, and a save prompt must not take its
  // name). A folder is no file.
  bool NameIsTaken(std::string_view cp866Name) const;
  // Opens a regular file to be read in chunks; null with *error set when it
  // cannot be. A read that fails later shows in the source's Error(), which
  // is a read error (100).
  std::unique_ptr<file_io::FileSource> OpenForReading(std::string_view cp866Name, int* error) const;
  // The whole of a regular file of at most maxBytes bytes (a longer one is
  // a read error).
  FileRead ReadFile(std::string_view cp866Name, std::size_t maxBytes) const;
  // Replaces the file as file_io::WriteFileReplacing does: a failed or
  // cut-off write leaves the old file whole. Returns the error number (0 on
  // success).
  int WriteFileReplacing(std::string_view cp866Name, std::string_view bytes) const;

  // Where reads of the data files (plain names, CP866, such as "phelp.hlp")
  // look when the current folder has no such file: each folder in turn, so
  // an installed program finds its data. Writes and other names never do.
  void SetDataFolders(std::vector<std::string> dataNames, std::vector<std::filesystem::path> folders) {
    dataNames_ = std::move(dataNames);
    dataFolders_ = std::move(folders);
  }

  // Called after each file written whole by WriteFileReplacing, with its host
  // path; false makes the write a write error. The web build keeps the file
  // in the browser's storage here, so a save reported done survives a reload.
  using WrittenHook = std::function<bool(const std::filesystem::path& written)>;
  void SetWrittenHook(WrittenHook hook) { writtenHook_ = std::move(hook); }

  // Test hook: every later write fails with the errno value (a failing disk's
  // EIO unless told) after this many bytes of a file have been written
  // (nullopt: writes succeed).
  void InjectWriteFailureAfter(std::optional<std::size_t> bytes, int error = EIO);

 private:
  // The host path a read of the name opens.
  std::filesystem::path ResolveForReading(std::string_view cp866Name) const;

  std::filesystem::path currentDir_;
  std::vector<std::string> dataNames_;
  std::vector<std::filesystem::path> dataFolders_;
  std::optional<file_io::WriteFault> fault_;
  WrittenHook writtenHook_;
};

}  // namespace grani
