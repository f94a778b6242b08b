// The tmpfs of a full disk.
#include "tests/bad_input/full_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace grani::bad_input {

namespace {
constexpr const char* kFiller = ".filler";
}

FullDisk::FullDisk(std::filesystem::path at) : at_(std::move(at)) {
  std::filesystem::create_directories(at_);
  mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") == 0;
}

FullDisk::~FullDisk() {
  if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
}

void FullDisk::Fill() const {
  const int fd = ::open((at_ / kFiller).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return;
  const std::vector<char> block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // The last partial block, byte by byte, until nothing more fits.
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

void FullDisk::Empty() const { ::unlink((at_ / kFiller).c_str()); }

}  // namespace grani::bad_input
