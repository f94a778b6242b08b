// Scratch folder and failing checks of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace grani::fuzz {

namespace {

// The first ScratchFolder call makes a uniquely named folder under the system's temporary
// directory; later calls, including PutFile's, return that same path. A folder that cannot be made
// or a write that fails aborts the run.
struct Folder {
  std::filesystem::path path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "grani-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the folder's real name only after
    // this call.
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
  static const Folder folder;
  return folder.path;
}

void PutFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(ScratchFolder() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) Fail("the scratch file could not be written", __FILE__, __LINE__);
}

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace grani::fuzz
