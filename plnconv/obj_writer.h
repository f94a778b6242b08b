// A model as Wavefront OBJ: one "v" per vertex, one "f" per face of three or
// more distinct corners and one "l" per face of one or two, each face's
// colour as a material of the standard .mtl, and before each face a comment
// "# pln face COLOUR K I1 .. IK CULL" that keeps it exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model_import/obj_line_scan.h"
#include "toolkit/model_file.h"

namespace grani::plnconv {

// The OBJ text of a model read from a .pln file; mtlName is the name the
// mtllib line gives (the .mtl beside the .obj).
std::string FormatObj(const ModelRead& model, std::string_view mtlName);

}  // namespace grani::plnconv
