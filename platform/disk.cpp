// File services: DOS-style error numbers over the host's file system.
#include "platform/disk.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "platform/cp866.h"

namespace grani {

namespace {

int ErrorFromErrno(int err, const std::filesystem::path& path, int fallback) {
  switch (err) {
    case ENOENT: {
      std::error_code ec;
      const auto parent = path.parent_path();
      if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) return io_error::kPathNotFound;
      return io_error::kFileNotFound;
    }
    case ENOTDIR: return io_error::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return io_error::kAccessDenied;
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
  if (std::find(dataNames_.begin(), dataNames_.end(), cp866Name) == dataNames_.end()) return here;
  std::error_code ec;
  if (std::filesystem::exists(here, ec)) return here;
  const std::filesystem::path name(cp866::ToUtf8(cp866Name));
  for (const auto& folder : dataFolders_)
    if (std::filesystem::is_regular_file(folder / name, ec)) return folder / name;
  return here;
}

bool Disk::CanOpenForReading(std::string_view cp866Name) const {
  if (cp866Name.empty()) return false;
  const int fd = ::open(Resolve(cp866Name).c_str(), O_RDONLY);
  if (fd < 0) return false;
  ::close(fd);
  return !std::filesystem::is_directory(Resolve(cp866Name));
}

FileRead Disk::ReadFile(std::string_view cp866Name) const {
  FileRead result;
  if (cp866Name.empty()) {
    result.error = io_error::kFileNotFound;
    return result;
  }
  const auto path = ResolveForReading(cp866Name);
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    result.error = ErrorFromErrno(errno, path, io_error::kReadError);
    return result;
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = errno == EISDIR ? io_error::kAccessDenied : io_error::kReadError;
      result.bytes.clear();
      break;
    }
    result.bytes.append(buf, size_t(n));
  }
  ::close(fd);
  return result;
}

int Disk::WriteFileReplacing(std::string_view cp866Name, std::string_view bytes) const {
  if (cp866Name.empty()) return io_error::kFileNotFound;
  const auto target = Resolve(cp866Name);
  std::error_code ec;
  if (std::filesystem::is_directory(target, ec)) return io_error::kAccessDenied;
  auto temp = target;
  temp += ".grani-tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return ErrorFromErrno(errno, temp, io_error::kWriteError);
  size_t limit = failAfter_ ? std::min(*failAfter_, bytes.size()) : bytes.size();
  size_t done = 0;
  int error = io_error::kNone;
  while (done < limit) {
    const ssize_t n = ::write(fd, bytes.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = io_error::kWriteError;
      break;
    }
    done += size_t(n);
  }
  if (error == io_error::kNone && failAfter_ && done < bytes.size()) error = io_error::kWriteError;
  if (error == io_error::kNone && ::fsync(fd) != 0) error = io_error::kWriteError;
  if (::close(fd) != 0 && error == io_error::kNone) error = io_error::kWriteError;
  if (error == io_error::kNone && std::rename(temp.c_str(), target.c_str()) != 0)
    error = ErrorFromErrno(errno, target, io_error::kWriteError);
  if (error != io_error::kNone) ::unlink(temp.c_str());
  if (error == io_error::kNone && writtenHook_ && !writtenHook_(target)) error = io_error::kWriteError;
  return error;
}

}  // namespace grani
