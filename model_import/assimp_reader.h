// Every other format the field's import library (assimp) reads — STL, PLY,
// glTF, OFF, 3DS, Collada and some forty more — as a model: the scene's
// meshes placed by their nodes, equal points joined, polygons of up to five
// corners closed as the modeler closes its faces and larger ones split into
// fans, each colour the standard colour nearest to its material's.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model_import/import_options.h"

namespace grani::model_import {

// The file as a model; the limits are the reader's own (simplify is not
// looked at). What the file names (textures, buffers, materials) is read
// from beside it, regular files only, each within the size cap.
ImportedModel ReadWithAssimp(const std::filesystem::path& file, std::string_view shownName,
                             const ImportOptions& options);

// The extensions the library reads, lower case without the dot, sorted.
std::vector<std::string> AssimpReadExtensions();

}  // namespace grani::model_import
