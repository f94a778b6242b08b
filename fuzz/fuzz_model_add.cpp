// A model file of any bytes merged with the modeler's Object Add. The input's
// first line gives the model's size before the Add ("V F", each 0..1000);
// the rest is the object file. The reader takes at most 300 vertices and 300
// faces, and the merged model at most 1000 of each. The object is moved
// once with "X+" and placed with "O`K"; a refused object leaves the model as
// it was, a merged one (also one read only in part, as the reading rules give
// it) is appended with its indices moved past the model's.
#include <algorithm>
#include <charconv>

#include "fuzz/fuzz_support.h"
#include "fuzz/model_checks.h"
#include "modeler/modeler.h"
#include "modeler/menus/partial_read.h"
#include "platform/program_exit.h"
#include "tests/support/program_run.h"

namespace {

int Count(std::string_view& header) {
  while (!header.empty() && header.front() == ' ') header.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(header.data(), header.data() + header.size(), value);
  header.remove_prefix(size_t(end - header.data()));
  return ec == std::errc() ? std::clamp(value, 0, 1000) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace grani;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t lineEnd = std::min(bytes.find('\n'), bytes.size());
  std::string_view header = bytes.substr(0, lineEnd);
  const int modelVertices = Count(header);
  const int modelFaces = Count(header);
  const std::string_view object = bytes.substr(std::min(lineEnd + 1, bytes.size()));
  fuzz::PutFile("object.pln", object);
  const ModelRead read = ParseModel(object, kObjectLimits);

  // The script opens with a wait: keys that come while the editor starts
  // are taken by its rotating view.
  // "X+" once, then "O`K".
  testing::ProgramRun<Modeler> run("wait 200\ntype object.pln\nkey Enter\nclick 606 236\nclick 610 296\n",
                                   {.folder = fuzz::ScratchFolder()});
  Modeler& m = *run.program;
  try {
    m.startUp();
    fuzz::FillModel(m.store, modelVertices, modelFaces);
    const Model before = m.files.modelToWrite();
    const uint64_t heapBefore = run.dos.heap.MaxAvail();
    m.placement.requestAdd();
    m.placement.runPlacement();
    FUZZ_CHECK(run.dos.heap.MaxAvail() == heapBefore);  // every block given back
    FUZZ_CHECK(!m.placement.objectVertices && !m.placement.objectFaces && !m.placement.objectCullMarks);

    const bool fits = !refusedWhole(read) && modelVertices + int(read.vertices.size()) <= kMaxVertices &&
                      modelFaces + int(read.faces.size()) <= kMaxFaces;
    const Model after = m.files.modelToWrite();
    if (!fits) {
      FUZZ_CHECK(fuzz::SameModel(after, before));
    } else {
      FUZZ_CHECK(size_t(m.store.vertexCount) == size_t(modelVertices) + read.vertices.size());
      FUZZ_CHECK(size_t(m.store.faceCount) == size_t(modelFaces) + read.faces.size());
      FUZZ_CHECK(fuzz::FacesNameVertices(m.store, read.Damaged()));
      for (size_t i = 0; i < read.vertices.size(); ++i) {
        const auto& v = after.vertices[size_t(modelVertices) + i];
        FUZZ_CHECK(v.x == read.vertices[i].x + 2 && v.y == read.vertices[i].y && v.z == read.vertices[i].z);
      }
      for (size_t f = 0; f < read.faces.size(); ++f) {
        const Face& face = after.faces[size_t(modelFaces) + f];
        FUZZ_CHECK(face.count == read.faces[f].count);
        // A slot a cut-short file left 0 names no vertex after the merge either.
        for (int k = 1; k <= face.count; ++k) {
          const int16_t slot = read.faces[f].index[k];
          FUZZ_CHECK(face.index[k] == (slot == 0 ? 0 : slot + modelVertices));
        }
      }
    }
    m.mainLoopTurn();  // the rebuild with the merged model
  } catch (const PlaybackStop&) {
    FUZZ_CHECK(!"the placement did not end within the script");
  } catch (const ProgramExit&) {
    FUZZ_CHECK(!"the Add ended the program");
  }
  return 0;
}
