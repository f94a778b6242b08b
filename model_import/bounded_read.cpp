// Regular files only, read up to a cap.
#include "model_import/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace grani::model_import {

namespace {

// An open descriptor closed on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens without blocking (a FIFO with no writer would hang a plain open) and
// keeps the descriptor only for a regular file within the cap.
int OpenRegular(const std::filesystem::path& file, size_t maxBytes, std::string* error) {
  // maxBytes 0: any size (the reading keeps to its cap itself).
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    *error = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    *error = "is a folder";
  } else if (!S_ISREG(st.st_mode)) {
    *error = "not a regular file (a device, FIFO or socket)";
  } else if (maxBytes != 0 && uint64_t(st.st_size) > maxBytes) {
    *error = OverCap(maxBytes);
  } else {
    // Reads of a regular file never wait; the flag is cleared all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

std::string OverCap(size_t maxBytes) { return "over " + std::to_string(maxBytes >> 20) + " MB, more than is read"; }

std::string CheckRegularFile(const std::filesystem::path& file, size_t maxBytes) {
  std::string error;
  const Descriptor fd(OpenRegular(file, maxBytes, &error));
  return error;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string* error,
                                           const std::function<bool(std::string_view)>& keepReading) {
  // A reading that may stop early reads a large file up to where it stops.
  const Descriptor fd(OpenRegular(file, keepReading ? 0 : maxBytes, error));
  if (fd.get() < 0) return std::nullopt;
  std::string bytes;
  char piece[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), piece, sizeof piece);
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) return bytes;
    // The file may have grown since it was measured.
    if (bytes.size() + size_t(n) > maxBytes) {
      *error = OverCap(maxBytes);
      return std::nullopt;
    }
    bytes.append(piece, size_t(n));
    if (keepReading && !keepReading(bytes)) return bytes;
  }
}

}  // namespace grani::model_import
