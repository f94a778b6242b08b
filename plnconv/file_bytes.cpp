// Reading and writing whole host files.
#include "plnconv/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace grani::plnconv {

namespace fs = std::filesystem;

std::optional<std::string> ReadFileBytes(const fs::path& file, std::string* error) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) {
    *error = "is a folder";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = std::strerror(errno);
    return std::nullopt;
  }
  std::string bytes;
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, size_t(in.gcount()));
  if (in.bad()) {
    *error = "read error";
    return std::nullopt;
  }
  return bytes;
}

std::string WriteFileBytes(const fs::path& file, std::string_view bytes) {
  fs::path temporary = file;
  temporary += ".plnconv-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return std::strerror(errno);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return "write error";
    }
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return ec.message();
  }
  return "";
}

}  // namespace grani::plnconv
