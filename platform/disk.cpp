// File services: the old system's error numbers over the host's file system.
#include "platform/disk.h"

#include <algorithm>
#include <cerrno>

#include "platform/cp866.h"

namespace grani {

namespace {

// Turns the program's file names into host paths, hands the work to file_io and translates its
// results into the io_error numbers. Opens and whole-file reads resolve through ResolveForReading,
// which may turn to the data folders; writes and name checks use Resolve alone. Both sides end in
// ErrorNumber, where the caller's fallback covers errors without a number of their own.
int ErrorNumber(int error, const std::filesystem::path& path, int fallback) {
  switch (error) {
    case ENOENT: {
      std::error_code ec;
      const auto parent = path.parent_path();
      // ENOENT comes for a missing file and for a missing folder alike, so the parent is looked at
      // to tell 3 from 2.
      if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) return io_error::kPathNotFound;
      return io_error::kFileNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return io_error::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case file_io::kNotRegularFile: return io_error::kAccessDenied;
    case ENOMEM: return io_error::kNotEnoughMemory;
    default: return fallback;
  }
}

}  // namespace

std::filesystem::path Disk::Resolve(std::string_view cp866Name) const {
  std::filesystem::path name(cp866::ToUtf8(cp866Name));
  return name.is_absolute() ? name : currentDir_ / name;
}

std::filesystem::path Disk::ResolveForReading(std::string_view cp866Name) const {
  const auto here = Resolve(cp866Name);
  // The name must equal a listed one byte for byte, so the same file named with a folder or in
  // other case stays where it was asked for.
  if (std::find(dataNames_.begin(), dataNames_.end(), cp866Name) == dataNames_.end()) return here;
  std::error_code ec;
  if (std::filesystem::exists(here, ec)) return here;
  const std::filesystem::path name(cp866::ToUtf8(cp866Name));
  for (const auto& folder : dataFolders_)
    if (std::filesystem::is_regular_file(folder / name, ec)) return folder / name;
  return here;
}

bool Disk::NameIsTaken(std::string_view cp866Name) const {
  return !cp866Name.empty() && file_io::NameIsTaken(Resolve(cp866Name));
}

std::unique_ptr<file_io::FileSource> Disk::OpenForReading(std::string_view cp866Name, int* error) const {
  // An empty name would resolve to the current folder itself and be refused as a folder, not
  // reported as missing.
  if (cp866Name.empty()) {
    *error = io_error::kFileNotFound;
    return nullptr;
  }
  const auto path = ResolveForReading(cp866Name);
  auto source = std::make_unique<file_io::FileSource>(path);
  if (source->Error() != 0) {
    *error = ErrorNumber(source->Error(), path, io_error::kReadError);
    return nullptr;
  }
  *error = io_error::kNone;
  return source;
}

FileRead Disk::ReadFile(std::string_view cp866Name, std::size_t maxBytes) const {
  FileRead result;
  if (cp866Name.empty()) {
    result.error = io_error::kFileNotFound;
    return result;
  }
  const auto path = ResolveForReading(cp866Name);
  file_io::WholeFile file = file_io::ReadWholeFile(path, maxBytes);
  // kTooLarge has no case in ErrorNumber, so a file over maxBytes comes out as the fallback, 100.
  result.error = file.error == 0 ? io_error::kNone : ErrorNumber(file.error, path, io_error::kReadError);
  result.bytes = std::move(file.bytes);
  return result;
}

int Disk::WriteFileReplacing(std::string_view cp866Name, std::string_view bytes) const {
  if (cp866Name.empty()) return io_error::kFileNotFound;
  const auto target = Resolve(cp866Name);
  int error = file_io::WriteFileReplacing(target, bytes, fault_);
  if (error != 0) return ErrorNumber(error, target, io_error::kWriteError);
  // Runs after the rename, so the hook finds the new contents under target.
  if (writtenHook_ && !writtenHook_(target)) return io_error::kWriteError;
  return io_error::kNone;
}

void Disk::InjectWriteFailureAfter(std::optional<std::size_t> bytes, int error) {
  fault_.reset();
  if (bytes) fault_ = file_io::WriteFault{*bytes, error};
}

}  // namespace grani
