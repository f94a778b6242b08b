// An OBJ file as a model: read with tinyobjloader, coordinates scaled and
// rounded into 16 bits, polygons of up to five corners closed as the modeler
// closes its faces and larger ones split into triangle fans, colours from the
// materials. A file plnconv wrote gets its exact faces back from its
// "# pln" comments when they still agree with the geometry.
#pragma once

#include <filesystem>
#include <string_view>

#include "model_import/import_options.h"

namespace grani::model_import {

// Reads an OBJ text; its .mtl files are looked for in mtlFolder (empty: the
// current folder). shownName is the file's name in messages. The limits
// are the reader's own; simplify is not looked at.
ImportedModel ParseObjModel(std::string_view text, const std::filesystem::path& mtlFolder, std::string_view shownName,
                            const ImportOptions& options);
// Reads the file, its .mtl files from beside it. A file over the limits is
// refused at the line that passes them, and read no further.
ImportedModel ReadObjModel(const std::filesystem::path& file, std::string_view shownName,
                           const ImportOptions& options);

}  // namespace grani::model_import
