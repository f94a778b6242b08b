// Host files read and written safely, for every part of the system that
// touches them (the programs' Disk, playback's script and shots, plnconv).
//
// Reading opens only regular files: a device, a FIFO or a folder is refused
// without a byte read (opened non-blocking and checked before reading, so a
// FIFO with no writer cannot hang the caller). Readers either stream a file
// in chunks and stop as soon as they have what they need, or take the whole
// file up to a bound they name.
//
// Writing never touches the target until the new contents are whole on disk:
// they go to a temporary file created new beside the target (a name of its
// own, created exclusively, so a link planted under any name is never
// followed), synced, given the target's mode and owner, and renamed over the
// target. A target that is a symbolic link is resolved first: the file the
// link points to is replaced, beside itself, and the link stays a link.
//
// Errors are errno values, or the two of this piece below; ErrorText names
// each one as the system does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace grani::file_io {

// The name exists but is no regular file (a device, a FIFO, a socket).
inline constexpr int kNotRegularFile = -1;
// More bytes than the reader's bound (whole-file reads only).
inline constexpr int kTooLarge = -2;

// strerror's text for an errno value, or this piece's own words for its two.
std::string ErrorText(int error);

// A regular file open for reading, read in chunks through a buffer of its own.
class FileSource {
 public:
  static constexpr std::size_t kChunkBytes = 64 * 1024;

  // Opens the file; Error() says why when it is not open.
  explicit FileSource(const std::filesystem::path& file);
  ~FileSource();
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // 0 while the file is open and every read so far succeeded.
  int Error() const { return error_; }
  // The size the file had when it was opened.
  std::uint64_t Size() const { return size_; }

  // The next byte without taking it, or -1 at the end of the file (or after
  // a failed read: Error() then says why).
  int Peek() {
    if (pos_ == len_ && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
  }
  // Takes the next byte; -1 as Peek.
  int Next() {
    const int c = Peek();
    if (c >= 0) ++pos_;
    return c;
  }
  // Takes every byte up to the end of the next chunk; empty at the end.
  std::string_view TakeChunk();

 private:
  bool Fill();

  int fd_ = -1;
  int error_ = 0;
  bool ended_ = false;
  std::uint64_t size_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
};

// The bytes of a text in memory, read through the calls of a FileSource, so
// one reader serves files and texts alike.
class TextSource {
 public:
  explicit TextSource(std::string_view text) : text_(text) {}
  int Peek() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1; }
  int Next() { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_++]) : -1; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

struct WholeFile {
  int error = 0;      // 0, an errno value, kNotRegularFile or kTooLarge
  std::string bytes;  // the whole file when error is 0
};

// Reads the whole of a regular file of at most maxBytes bytes.
WholeFile ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes);

// True when the name is taken by something other than a folder: a regular
// file that can be opened for reading, or any device, FIFO or socket (which
// is not opened). A dangling link names nothing.
bool NameIsTaken(const std::filesystem::path& file);

// Test hook of a disk that fails: the write stops after afterBytes bytes of a
// file with the error, as a full or failing disk would stop it.
struct WriteFault {
  std::size_t afterBytes = 0;
  int error = 0;  // errno value, e.g. EIO or ENOSPC
};

// Replaces the file with the bytes, as the top of this file tells. A target
// that exists and is no regular file is refused (EISDIR for a folder,
// kNotRegularFile else). Returns 0 or the error; on an error the target is as
// it was and no temporary file is left.
int WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes,
                       const std::optional<WriteFault>& fault = std::nullopt);

}  // namespace grani::file_io
