// Between a model file and a program's 1-based tables: copying a read model
// into the tables, and building the model to write from them. The programs'
// vertices differ (the viewer's ViewPoint, the modeler's Vertex), so each
// passes how one vertex is stored or read; faces and cull marks are the
// shared Face and int8_t in any 1-based table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/model_file.h"

namespace grani {

// Vertex i (1..N) is handed to storeVertex(i, vertex); face f and its mark go
// to faces[f] (by StoreFace, so slots above its count keep what they held)
// and cullMarks[f]. The caller sets its counts from the model's sizes; the
// tables must hold them (the reader's limits see to that).
template <class StoreVertex, class FaceTable, class MarkTable>
void CopyModelIntoTables(const Model& model, StoreVertex&& storeVertex, FaceTable& faces, MarkTable& cullMarks) {
  for (size_t i = 1; i <= model.vertices.size(); ++i) storeVertex(int(i), model.vertices[i - 1]);
  for (size_t f = 1; f <= model.faces.size(); ++f) {
    StoreFace(faces[long(f)], model.faces[f - 1]);
    cullMarks[long(f)] = model.cullMarks[f - 1];
  }
}

// The model of vertices 1..vertexCount, each as vertexAt(i) gives it, and of
// faces and marks 1..faceCount.
template <class VertexAt, class FaceTable, class MarkTable>
Model ModelFromTables(int vertexCount, VertexAt&& vertexAt, int faceCount, const FaceTable& faces,
                      const MarkTable& cullMarks) {
  Model model;
  model.vertices.reserve(size_t(vertexCount > 0 ? vertexCount : 0));
  for (int i = 1; i <= vertexCount; ++i) model.vertices.push_back(vertexAt(i));
  model.faces.reserve(size_t(faceCount > 0 ? faceCount : 0));
  model.cullMarks.reserve(size_t(faceCount > 0 ? faceCount : 0));
  for (int f = 1; f <= faceCount; ++f) {
    model.faces.push_back(faces[f]);
    model.cullMarks.push_back(cullMarks[f]);
  }
  return model;
}

}  // namespace grani
