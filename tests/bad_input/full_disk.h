// A full disk for the tests: a small file system of its own (a 256 KB
// tmpfs) mounted at a folder where this machine allows mounting (root, and
// no container forbidding it), filled to its last block when asked.
#pragma once

#include <filesystem>

namespace grani::bad_input {

class FullDisk {
 public:
  // Makes the folder and mounts the file system on it if it can.
  explicit FullDisk(std::filesystem::path at);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool Mounted() const { return mounted_; }
  // Writes a filler file until the file system has no room left.
  void Fill() const;
  // Removes the filler: the folder holds what the run left in it.
  void Empty() const;

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

}  // namespace grani::bad_input
