// Writing whole host files through an exclusive temporary file.
#include "plnconv/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace grani::plnconv {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;  // as the system follows them
constexpr int kMaxNameTries = 100;

// The file a name stands for once its symbolic links are followed (it may not
// exist yet); a name that is no link stands for itself.
fs::path FinalTarget(fs::path file, std::string* error) {
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(file, ec))) return file;
    const fs::path next = fs::read_symlink(file, ec);
    if (ec) {
      *error = ec.message();
      return {};
    }
    file = next.is_absolute() ? next : file.parent_path() / next;
  }
  *error = std::strerror(ELOOP);
  return {};
}

// A new file beside the target under a name nobody else has: created with
// O_EXCL, so an existing file or link at that name is never opened.
int CreateTemporary(const fs::path& target, fs::path* temporary) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".plnconv-%016llx", static_cast<unsigned long long>(random()));
    *temporary = target;
    *temporary += suffix;
    const int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

// The mode a new file gets (what the umask leaves of rw for all), or the
// mode of the file it replaces.
mode_t ModeFor(const fs::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string WriteFileBytes(const fs::path& file, std::string_view bytes) {
  std::string error;
  const fs::path target = FinalTarget(file, &error);
  if (!error.empty()) return error;
  fs::path temporary;
  const int fd = CreateTemporary(target, &temporary);
  if (fd < 0) return std::strerror(errno);
  const auto fail = [&](int code) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return std::string(std::strerror(code));
  };
  if (::fchmod(fd, ModeFor(target)) != 0) return fail(errno);
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(temporary.c_str());
    return std::strerror(code);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int code = errno;
    ::unlink(temporary.c_str());
    return std::strerror(code);
  }
  return "";
}

}  // namespace grani::plnconv
