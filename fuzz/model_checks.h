// What the modeler's fuzz targets check a model with: a small model of its
// own put into the store before a command runs, and comparisons of the
// model after. The modeler itself runs through the tests' runner.
#pragma once

#include "modeler/core/model_store.h"
#include "toolkit/model_file.h"

namespace grani::fuzz {

// Gives the model vertexCount vertices and faceCount faces (0..1000 each):
// vertex i at (i, 2i, -i), each face four slots naming vertex 1 (none when
// there is no vertex).
void FillModel(ModelStore& store, int vertexCount, int faceCount);
// The same vertices, faces (colour, count, used slots) and cull marks.
bool SameModel(const Model& a, const Model& b);
// The model holds only faces whose used slots name its own vertices; with
// cutSlots, also slots left 0 by a file read only in part.
bool FacesNameVertices(const ModelStore& store, bool cutSlots = false);

}  // namespace grani::fuzz
