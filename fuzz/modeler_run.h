// A modeler for the fuzz targets: started on a headless machine in the
// scratch folder, with a small model of its own, so a target can run one of
// its commands against scripted keys and clicks and compare the model after.
#pragma once

#include <memory>
#include <sstream>
#include <string_view>

#include "backends/headless/headless_backend.h"
#include "modeler/modeler.h"
#include "platform/dos.h"
#include "toolkit/model_file.h"

namespace grani::fuzz {

struct ModelerRun {
  // The script should open with a wait: keys that come while the editor
  // starts are taken by its rotating view.
  explicit ModelerRun(std::string_view script);

  // Gives the model vertexCount vertices and faceCount faces (0..1000 each):
  // vertex i at (i, 2i, -i), each face four slots naming vertex 1 (none when
  // there is no vertex).
  void FillModel(int vertexCount, int faceCount);
  // The model as its Save would write it.
  Model ModelToWrite() const { return modeler->files.modelToWrite(); }

  HeadlessBackend backend;
  std::ostringstream out;
  Dos dos;
  std::unique_ptr<Modeler> modeler;
};

// The same vertices, faces (colour, count, used slots) and cull marks.
bool SameModel(const Model& a, const Model& b);
// The model holds only faces whose used slots name its own vertices; with
// cutSlots, also slots left 0 by a file read only in part.
bool FacesNameVertices(const ModelStore& store, bool cutSlots = false);

}  // namespace grani::fuzz
