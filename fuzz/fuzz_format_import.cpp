// A file of any other format as plnconv and the viewer read it: the first
// byte picks the extension, the rest is the file, read by the import path
// (assimp in its bounded child process, the scene into the tables, the
// limits of the viewer). The reading ends in a refusal that names the file,
// or in a model the viewer takes whole.
#include "fuzz/fuzz_support.h"
#include "model_import/model_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace grani;
  static constexpr const char* kExtensions[] = {"stl", "ply", "off", "gltf", "glb", "dae", "3ds", "x",  "fbx",
                                                "3mf", "ac",  "ase", "lwo",  "md2", "ms3d", "nff", "smd", "x3d",
                                                "amf", "xgl", "obj", "cob",  "b3d", "irrmesh"};
  if (size == 0) return 0;
  const std::string name = std::string("m.") + kExtensions[data[0] % std::size(kExtensions)];
  fuzz::PutFile(name, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  model_import::ImportOptions options;
  options.limits = kViewerLimits;
  const model_import::ImportedModel read = model_import::ImportModel(fuzz::ScratchFolder() / name, name, options);
  if (!read.error.empty()) {
    FUZZ_CHECK(read.error.rfind(name + ":", 0) == 0);
    FUZZ_CHECK(read.error.find('\n') == std::string::npos);
    return 0;
  }
  const Model& m = read.model;
  FUZZ_CHECK(!m.faces.empty());
  FUZZ_CHECK(m.vertices.size() <= size_t(kViewerLimits.maxVertices));
  FUZZ_CHECK(m.faces.size() <= size_t(kViewerLimits.maxFaces));
  for (const ModelVertex& v : m.vertices)
    for (const int32_t c : {v.x, v.y, v.z}) FUZZ_CHECK(c >= -32768 && c <= 32767);
  for (const Face& f : m.faces) {
    FUZZ_CHECK(f.count >= 4 && f.count <= 6);  // three to five corners and the closing repeat
    for (int s = 1; s <= f.count; ++s) FUZZ_CHECK(f.index[s] >= 1 && size_t(f.index[s]) <= m.vertices.size());
  }
  return 0;
}
