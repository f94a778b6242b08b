// An OBJ text of any bytes as plnconv reads it, with the modeler's limits:
// the line scan, tinyobjloader, the "# pln" comments, the vertex checks and
// the faces. A refused file names it; an accepted one is a model the
// programs take whole: within the tables, every corner a vertex of it,
// every coordinate 16-bit, and written as a .pln it reads back the same.
#include "fuzz/fuzz_support.h"
#include "model_import/obj_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace grani;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  model_import::ImportOptions options;
  const model_import::ImportedModel read =
      model_import::ParseObjModel(text, fuzz::ScratchFolder(), "fuzz.obj", options);
  if (!read.error.empty()) {
    FUZZ_CHECK(read.error.rfind("fuzz.obj:", 0) == 0);
    FUZZ_CHECK(!read.shortError.empty());
    return 0;
  }
  const Model& m = read.model;
  FUZZ_CHECK(m.vertices.size() <= size_t(kModelerLimits.maxVertices));
  FUZZ_CHECK(m.faces.size() <= size_t(kModelerLimits.maxFaces));
  FUZZ_CHECK(m.cullMarks.size() == m.faces.size());
  for (const ModelVertex& v : m.vertices)
    for (const int32_t c : {v.x, v.y, v.z}) FUZZ_CHECK(c >= -32768 && c <= 32767);
  for (const Face& f : m.faces) {
    FUZZ_CHECK(f.count >= 0 && f.count <= 6);
    for (int s = 1; s <= f.count; ++s) FUZZ_CHECK(f.index[s] >= 1 && size_t(f.index[s]) <= m.vertices.size());
  }
  const ModelRead again = ParseModel(FormatModel(m), kModelerLimits);
  FUZZ_CHECK(!again.Refused() && !again.Damaged());
  FUZZ_CHECK(again.vertices == m.vertices && again.faces == m.faces && again.cullMarks == m.cullMarks);
  return 0;
}
