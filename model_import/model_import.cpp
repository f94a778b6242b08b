// Choosing the reader by the extension, and the steps after reading.
#include "model_import/model_import.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "model_import/assimp_reader.h"
#include "model_import/contained_read.h"
#include "model_import/obj_reader.h"
#include "model_import/simplify.h"
#include "model_import/vertex_placement.h"
#include "platform/disk.h"

namespace grani::model_import {

namespace {

namespace fs = std::filesystem;

// What is read before --simplify reduces it: as many vertices as a face can
// number in 16 bits, and faces in proportion.
constexpr ModelLimits kSimplifyReadLimits{32767, 262144};

// Only the last extension counts: "part.v2.OBJ" gives "obj". A name without one, or a dot file
// such as ".obj", gives an empty string.
std::string Extension(const fs::path& file) {
  std::string ext = file.extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  // The lambda takes an unsigned char because tolower is undefined for negative values, which
  // bytes above 127 become where char is signed.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

// Takes a share of one, not a percentage: 0.0123 becomes "1.23 %".
std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%", share * 100);
  return text;
}

}  // namespace

std::vector<std::string> ReadableExtensions() {
  std::vector<std::string> extensions = AssimpReadExtensions();
  // The search and the insertion at lower_bound both rely on a sorted list, and the insertion
  // keeps it sorted for the binary search in IsImportedName.
  if (!std::binary_search(extensions.begin(), extensions.end(), "obj"))
    extensions.insert(std::lower_bound(extensions.begin(), extensions.end(), "obj"), "obj");
  extensions.erase(std::remove(extensions.begin(), extensions.end(), "pln"), extensions.end());
  return extensions;
}

bool IsImportedName(const fs::path& file) {
  const std::string ext = Extension(file);
  if (ext.empty() || ext == "pln") return false;
  const std::vector<std::string> extensions = ReadableExtensions();
  return std::binary_search(extensions.begin(), extensions.end(), ext);
}

ImportedModel ImportModel(const fs::path& file, std::string_view shownName, const ImportOptions& options) {
  ImportOptions reading = options;
  // Only the copy gets the wider limits. The caller's own stay in options, as the target of
  // SimplifyToFit and for the refusal message.
  if (options.simplify) reading.limits = kSimplifyReadLimits;
  ImportedModel model = Extension(file) == "obj" ? ReadObjModel(file, shownName, reading)
                                                 : ReadWithAssimpContained(file, shownName, reading);
  if (!model.error.empty()) return model;
  const std::string where = std::string(shownName) + ": ";
  if (options.simplify) {
    // Counted before the reduction, since the note below still needs the old numbers once the
    // model is replaced.
    const size_t vertices = model.model.vertices.size(), faces = model.model.faces.size();
    Simplified reduced = SimplifyToFit(model.model, options.limits);
    if (!reduced.fits) {
      model.error = where + "--simplify could not bring " + std::to_string(vertices) + " vertices and " +
                    std::to_string(faces) + " faces within " + std::to_string(options.limits.maxVertices) + " and " +
                    std::to_string(options.limits.maxFaces);
      model.shortError = "too large to simplify";
      // A refused import carries no model, though notes gathered while reading stay.
      model.model = {};
      return model;
    }
    // With both counts unchanged the model stays as read, so faces taken from "# pln" comments
    // remain exact and no note is added.
    if (reduced.model.vertices.size() != vertices || reduced.model.faces.size() != faces) {
      model.notes.push_back(where + "simplified: " + std::to_string(vertices) + " -> " +
                            std::to_string(reduced.model.vertices.size()) + " vertices, " + std::to_string(faces) +
                            " -> " + std::to_string(reduced.model.faces.size()) + " faces (triangles); error " +
                            Percent(reduced.error) + " of its size" +
                            (reduced.bordersMoved ? ", borders moved" : ", borders kept"));
      model.model = std::move(reduced.model);
      model.exactFaces = false;
    }
  }
  // Judged on the final vertices, after any reduction.
  const std::string small = SmallModelNote(model.model.vertices, options);
  if (!small.empty()) model.notes.push_back(where + small);
  return model;
}

ModelRead ReadAnyModelFile(const Disk& disk, std::string_view cp866Name, const ModelLimits& limits,
                           std::string* importProblem) {
  importProblem->clear();
  const fs::path file = disk.Resolve(cp866Name);
  if (!IsImportedName(file)) return ReadModelFile(disk, cp866Name, limits);
  ImportOptions options;
  // Scale, fit and simplify keep their defaults, so a model over the limits is refused here, not
  // reduced.
  options.limits = limits;
  const ImportedModel imported = ImportModel(file, file.filename().string(), options);
  ModelRead read;
  if (!imported.error.empty()) {
    *importProblem = imported.shortError;
    return read;
  }
  // Assigns only the Model part; the other fields of the result keep their initial values, and the
  // import's notes and exactFaces are dropped.
  static_cast<Model&>(read) = imported.model;
  return read;
}

}  // namespace grani::model_import
