// A model as Wavefront OBJ: one "v" per vertex, one "f" per face of three or
// more distinct corners and one "l" per face of one or two, each face's
// colour as a material of the standard .mtl, and before each face a comment
// "# pln face COLOUR K I1 .. IK CULL" that keeps it exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/model_file.h"

namespace grani::plnconv {

// The comment words: "# pln model N M" heads the file, "# pln face ..." goes
// before each face.
inline constexpr std::string_view kModelTag = "model";
inline constexpr std::string_view kFaceTag = "face";
inline constexpr std::string_view kCommentWord = "pln";

// The corners an OBJ element of the face names: its indices in outline order,
// each vertex once (the closing repeat of the first and any later repeat
// left out).
std::vector<int16_t> FaceCorners(const Face& face);

// The OBJ text of a model read from a .pln file; mtlName is the name the
// mtllib line gives (the .mtl beside the .obj).
std::string FormatObj(const ModelRead& model, std::string_view mtlName);

}  // namespace grani::plnconv
