// Safe reading and writing of host files over POSIX calls.
#include "platform/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace grani::file_io {

namespace fs = std::filesystem;

namespace {

// The kernel's own limit of links followed in one name.
constexpr int kMaxLinksFollowed = 40;
// Names tried for a temporary file before giving up (each is random).
constexpr int kTemporaryNameTries = 100;
// Of a long target name, this many bytes start the temporary file's name,
// so that it stays within the file system's limit on a name.
constexpr std::size_t kTemporaryStemBytes = 200;

int OpenRegularForReading(const fs::path& file, int* error) {
  // A device is never opened (opening some does something); what is there is
  // looked at first and again once open, in case it was swapped meanwhile.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    *error = errno;
    return -1;
  }
  if (S_ISDIR(st.st_mode)) {
    *error = EISDIR;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    *error = kNotRegularFile;
    return -1;
  }
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = errno;
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Where a write to `target` goes: the file at the end of its chain of links
// (a link's relative target is taken from the link's own folder). A name
// that does not exist yet is its own end.
bool FollowLinks(fs::path target, fs::path* end, int* error) {
  for (int hop = 0; hop <= kMaxLinksFollowed; ++hop) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *end = std::move(target);
      return true;
    }
    std::string to(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
    if (n < 0) {
      *error = errno;
      return false;
    }
    to.resize(std::size_t(n));
    const fs::path next(to);
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  *error = ELOOP;
  return false;
}

// Creates a temporary file of a fresh name beside the target, never through
// a link: O_EXCL refuses any name that exists, a planted link included.
int CreateTemporary(const fs::path& target, mode_t mode, fs::path* temporary, int* error) {
  std::string stem = target.filename().string().substr(0, kTemporaryStemBytes);
  std::random_device entropy;
  std::mt19937_64 pick((uint64_t(entropy()) << 32) ^ entropy() ^ uint64_t(::getpid()));
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::string name = stem + ".grani-";
    for (int i = 0; i < 10; ++i) name += kDigits[pick() % 36];
    fs::path candidate = target.parent_path() / name;
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      *temporary = std::move(candidate);
      return fd;
    }
    if (errno != EEXIST) {
      *error = errno;
      return -1;
    }
  }
  *error = EEXIST;
  return -1;
}

// The old file's owner and mode on the new one. The owner only where this
// process may give it (root may; others keep at least the group when they
// belong to it); chown first, as it may clear set-id bits that chmod sets.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, uid_t(-1), old.st_gid);
  (void)::fchmod(fd, old.st_mode & 07777);
}

int WriteAll(int fd, std::string_view bytes, const std::optional<WriteFault>& fault) {
  const std::size_t limit = fault ? std::min(fault->afterBytes, bytes.size()) : bytes.size();
  std::size_t done = 0;
  while (done < limit) {
    const ssize_t n = ::write(fd, bytes.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += std::size_t(n);
  }
  if (fault && done < bytes.size()) return fault->error;
  return 0;
}

// The rename itself made durable; a folder that cannot be synced (some file
// systems refuse) leaves the rename done all the same.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string ErrorText(int error) {
  switch (error) {
    case 0: return "no error";
    case kNotRegularFile: return "not a regular file";
    case kTooLarge: return "file too large";
    default: return std::strerror(error);
  }
}

FileSource::FileSource(const fs::path& file) {
  fd_ = OpenRegularForReading(file, &error_);
  if (fd_ < 0) return;
  struct stat st {};
  if (::fstat(fd_, &st) == 0) size_ = std::uint64_t(st.st_size);
  buffer_ = std::make_unique<char[]>(kChunkBytes);
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileSource::Fill() {
  if (fd_ < 0 || ended_) return false;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.get(), kChunkBytes);
    if (n > 0) {
      pos_ = 0;
      len_ = std::size_t(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = errno;
    ended_ = true;
    return false;
  }
}

std::string_view FileSource::TakeChunk() {
  if (pos_ == len_ && !Fill()) return {};
  const std::string_view chunk(buffer_.get() + pos_, len_ - pos_);
  pos_ = len_;
  return chunk;
}

WholeFile ReadWholeFile(const fs::path& file, std::size_t maxBytes) {
  WholeFile result;
  FileSource source(file);
  if (source.Error() != 0) {
    result.error = source.Error();
    return result;
  }
  if (source.Size() > maxBytes) {
    result.error = kTooLarge;
    return result;
  }
  result.bytes.reserve(std::size_t(source.Size()));
  // The file may grow while it is read: the bound holds for what is read.
  for (std::string_view chunk = source.TakeChunk(); !chunk.empty(); chunk = source.TakeChunk()) {
    if (chunk.size() > maxBytes - result.bytes.size()) {
      result.error = kTooLarge;
      break;
    }
    result.bytes.append(chunk);
  }
  if (result.error == 0) result.error = source.Error();
  if (result.error != 0) result.bytes.clear();
  return result;
}

bool NameIsTaken(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (!S_ISREG(st.st_mode)) return true;
  int error = 0;
  const int fd = OpenRegularForReading(file, &error);
  if (fd < 0) return error == kNotRegularFile;
  ::close(fd);
  return true;
}

int WriteFileReplacing(const fs::path& target, std::string_view bytes, const std::optional<WriteFault>& fault) {
  fs::path file;
  int error = 0;
  if (!FollowLinks(target, &file, &error)) return error;

  struct stat old {};
  const bool exists = ::lstat(file.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return EISDIR;
  if (exists && !S_ISREG(old.st_mode)) return kNotRegularFile;

  fs::path temporary;
  // A new file gets the usual mode less the umask; a replaced one starts
  // private and gets the old file's owner and mode before it holds anything.
  const int fd = CreateTemporary(file, exists ? 0600 : 0666, &temporary, &error);
  if (fd < 0) return error;
  if (exists) KeepOwnerAndMode(fd, old);

  error = WriteAll(fd, bytes, fault);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  SyncFolder(file.parent_path());
  return 0;
}

}  // namespace grani::file_io
