// File services of one run: names as the programs hold them (CP866 text,
// relative to the run's current folder), whole-file reads, and writes that
// replace a file only once its new contents are safely on disk. Errors are
// the old system's numbers: 2 file not found, 3 path not found, 5 access
// denied, 100 read error, 101 write error.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grani {

namespace io_error {
inline constexpr int kNone = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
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

  // True when the file can be opened for reading (and is closed again).
  bool CanOpenForReading(std::string_view cp866Name) const;
  FileRead ReadFile(std::string_view cp866Name) const;
  // Writes to a temporary file beside the target, then renames it over the
  // target: a failed or cut-off write leaves the old file whole. Returns the
  // error number (0 on success).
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

  // Test hook: every later write fails with a write error after this many
  // bytes of a file have been written (nullopt: writes succeed).
  void InjectWriteFailureAfter(std::optional<std::size_t> bytes) { failAfter_ = bytes; }

 private:
  // The host path a read of the name opens.
  std::filesystem::path ResolveForReading(std::string_view cp866Name) const;

  std::filesystem::path currentDir_;
  std::vector<std::string> dataNames_;
  std::vector<std::filesystem::path> dataFolders_;
  std::optional<std::size_t> failAfter_;
  WrittenHook writtenHook_;
};

}  // namespace grani
