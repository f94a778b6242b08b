// DataFolders: the installed prefix's data folder and the XDG data folders.
#include "entry/data_folders.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace grani {

namespace fs = std::filesystem;

namespace {

// Set by CMake from GNUInstallDirs: bin and share unless configured otherwise.
constexpr std::string_view kBinDir = GRANI_INSTALL_BINDIR;
constexpr std::string_view kDataDir = GRANI_INSTALL_DATADIR;
constexpr std::string_view kDefaultXdgDataDirs = "/usr/local/share:/usr/share";

void AddOnce(std::vector<fs::path>& folders, fs::path folder) {
  folder = folder.lexically_normal();
  if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
}

}  // namespace

std::vector<fs::path> DataFolders(const fs::path& executable, const char* xdgDataDirs) {
  std::vector<fs::path> folders;
  if (executable.is_absolute() && fs::path(kBinDir).is_relative() && fs::path(kDataDir).is_relative()) {
    // Up from the executable's folder by as many steps as bin/ has parts.
    fs::path prefix = executable.parent_path();
    for (const auto& part : fs::path(kBinDir)) {
      if (!part.empty()) prefix = prefix.parent_path();
    }
    AddOnce(folders, prefix / kDataDir / "grani");
  }
  std::string_view dirs = xdgDataDirs && *xdgDataDirs ? std::string_view(xdgDataDirs) : kDefaultXdgDataDirs;
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    const fs::path dir(dirs.substr(0, colon));
    if (dir.is_absolute()) AddOnce(folders, dir / "grani");
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
  }
  return folders;
}

fs::path RunningExecutable() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

}  // namespace grani
