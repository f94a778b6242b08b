// Writing a model as OBJ text, the exact faces kept in comments.
#include "plnconv/obj_writer.h"

#include "model_import/standard_colours.h"

namespace grani::plnconv {

using model_import::FaceCorners;
using model_import::kColourNames;
using model_import::kCommentWord;
using model_import::kFaceTag;
using model_import::kModelTag;
using model_import::MaterialOf;

namespace {

// A space and a number appended in place: `" " + std::to_string(n)` builds a
// temporary by inserting at its front, which GCC 12 wrongly reports as an
// overlapping copy (-Wrestrict).
void AppendNumber(std::string& text, long long n) {
  text += ' ';
  text += std::to_string(n);
}

}  // namespace

std::string FormatObj(const ModelRead& model, std::string_view mtlName) {
  std::string text =
      "# A grani model (.pln) as Wavefront OBJ, written by plnconv. Coordinates as in\n"
      "# the model (z is up). The \"# pln\" comments keep each face exactly (colour,\n"
      "# index count, indices, cull mark): plnconv reads them back to .pln.\n";
  text += "# " + std::string(kCommentWord) + " " + std::string(kModelTag) + " " +
          std::to_string(model.vertices.size()) + " " + std::to_string(model.faces.size()) + "\n";
  text += "mtllib " + std::string(mtlName) + "\n";
  for (const ModelVertex& v : model.vertices)
    text += "v " + std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z) + "\n";

  int material = -1;
  for (size_t f = 0; f < model.faces.size(); ++f) {
    const Face& face = model.faces[f];
    text += "# " + std::string(kCommentWord) + " " + std::string(kFaceTag);
    AppendNumber(text, face.colour);
    AppendNumber(text, face.count);
    for (int j = 1; j <= face.count; ++j) AppendNumber(text, face.index[j]);
    AppendNumber(text, model.cullMarks[f]);
    text += "\n";

    const std::vector<int16_t> corners = FaceCorners(face);
    if (corners.empty()) continue;  // a face without indices has no element
    if (MaterialOf(face.colour) != material) {
      material = MaterialOf(face.colour);
      text += "usemtl " + std::string(kColourNames[size_t(material)]) + "\n";
    }
    text += corners.size() >= 3 ? "f" : "l";
    for (const int16_t i : corners) AppendNumber(text, i);
    // A line names two vertices: a face of one corner is a line to itself.
    if (corners.size() == 1) AppendNumber(text, corners[0]);
    text += "\n";
  }
  return text;
}

}  // namespace grani::plnconv
