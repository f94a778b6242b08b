// Where an installed program finds its data files (phelp.hlp, spiral.pln)
// when the current folder has none: the share/grani folder of the prefix it
// was installed under, wherever that prefix is, then grani/ in each folder
// the freedesktop base-directory rules name for data.
#pragma once

#include <filesystem>
#include <vector>

namespace grani {

// In lookup order: PREFIX/share/grani, where PREFIX is the folder holding
// the executable's bin/ (so `cmake --install --prefix P` and an unpacked
// package both work), then DIR/grani for each absolute DIR of
// `xdgDataDirs` (colon-separated; /usr/local/share:/usr/share when null or
// empty). Relative entries are ignored, as the rules ask; no folder is
// named twice. The folders need not exist.
std::vector<std::filesystem::path> DataFolders(const std::filesystem::path& executable, const char* xdgDataDirs);

// The running executable's own path; empty when the system cannot say.
std::filesystem::path RunningExecutable();

}  // namespace grani
