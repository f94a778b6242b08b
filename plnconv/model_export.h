// A model in the formats other tools take, written by the field's import
// library (assimp): STL for printing, glTF/GLB for the web, 3MF, PLY,
// Collada and every other polygon exporter it offers. Each colour is a mesh
// with a material of the standard colours; each face keeps its corners
// (triangulated where the format holds only triangles) and its orientation,
// so that its normal points the way the programs cull it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/model_file.h"

namespace grani::plnconv {

struct ExportFormat {
  std::string id;         // the exporter's own name ("stlb", "glb2", ...)
  std::string extension;  // without the dot
  std::string description;
  bool trianglesOnly = false;
};

// Every exporter but OBJ (plnconv writes OBJ itself), in the library's order.
std::vector<ExportFormat> ExportFormats();
// The exporter an output of this extension (lower case, without the dot)
// gets, or of this id.
std::optional<ExportFormat> FormatForExtension(std::string_view extension);
std::optional<ExportFormat> FormatById(std::string_view id);

struct ExportedFile {
  std::string name;   // empty: the output itself; else a file beside it (e.g. glTF's buffer)
  std::string bytes;
};

struct Exported {
  std::string error;  // empty when the model was exported
  std::vector<ExportedFile> files;
  int facesLeftOut = 0;  // faces of fewer than three corners: the formats hold surfaces
  size_t faces = 0;      // the faces (or triangles) written
};

// The model in the format; stem names the output (the base of the names of
// any files beside it).
Exported ExportModel(const ModelRead& model, const ExportFormat& format, const std::string& stem);

}  // namespace grani::plnconv
