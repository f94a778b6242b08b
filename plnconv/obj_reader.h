// An OBJ file as a model: read with tinyobjloader, coordinates scaled and
// rounded into 16 bits, polygons of up to five corners closed as the modeler
// closes its faces and larger ones split into triangle fans, colours from the
// materials. A file plnconv wrote gets its exact faces back from its
// "# pln" comments when they still agree with the geometry.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/model_file.h"

namespace grani::plnconv {

struct ObjReadOptions {
  double scale = 1.0;
  ModelLimits limits = kModelerLimits;
};

struct ObjModel {
  // "FILE:LINE: what is wrong" (or "FILE: ..."); empty when the model was read.
  std::string error;
  // What was left out or not taken as it stood, in the same form.
  std::vector<std::string> notes;
  Model model;
  bool exactFaces = false;  // the faces came from the "# pln" comments
};

// Reads an OBJ text; its .mtl files are looked for in mtlFolder (empty: the
// current folder). shownName is the file's name in messages.
ObjModel ParseObjModel(std::string_view text, const std::filesystem::path& mtlFolder, std::string_view shownName,
                       const ObjReadOptions& options);
// Reads the file, its .mtl files from beside it.
ObjModel ReadObjModel(const std::filesystem::path& file, std::string_view shownName, const ObjReadOptions& options);

}  // namespace grani::plnconv
