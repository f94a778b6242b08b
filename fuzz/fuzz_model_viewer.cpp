// The viewer's start-up on a model file of any bytes: the reader with the
// viewer's limits (800 vertices, 800 faces), the refusal of a file its tables
// cannot take, and the first pictures of what it kept, as outlines, filled
// and turned. What it kept must also survive its save format unchanged.
#include "fuzz/fuzz_support.h"
#include "platform/program_exit.h"
#include "tests/support/program_run.h"
#include "toolkit/model_file.h"
#include "viewer/viewer.h"

namespace grani::fuzz {
namespace {

// The model as the viewer holds it, in the shape its save writes.
Model Held(const Viewer& viewer) {
  Model out;
  for (int i = 1; i <= viewer.VertexCount; ++i) {
    const ViewPoint& v = viewer.Vertices[i];
    out.vertices.push_back({v.x, v.y, v.z});
  }
  for (int f = 1; f <= viewer.FaceCount; ++f) {
    out.faces.push_back(viewer.Faces[f]);
    out.cullMarks.push_back(viewer.CullMarks[f]);
  }
  return out;
}

void CheckKept(const Viewer& viewer, const ModelRead& read) {
  FUZZ_CHECK(viewer.VertexCount >= 0 && viewer.VertexCount <= Viewer::kMaxVertices);
  FUZZ_CHECK(viewer.FaceCount >= 0 && viewer.FaceCount <= Viewer::kMaxFaces);
  if (read.Refused()) {
    FUZZ_CHECK(viewer.VertexCount == 0 && viewer.FaceCount == 0);
    FUZZ_CHECK(!viewer.LoadProblem.empty());
    return;
  }
  FUZZ_CHECK(size_t(viewer.VertexCount) == read.vertices.size());
  FUZZ_CHECK(size_t(viewer.FaceCount) == read.faces.size());
  for (int f = 1; f <= viewer.FaceCount; ++f) {
    const Face& face = viewer.Faces[f];
    FUZZ_CHECK(face.count >= 0 && face.count <= Viewer::kMaxIndices);
    for (int s = 1; s <= face.count; ++s) FUZZ_CHECK(face.index[s] >= 1 && face.index[s] <= viewer.VertexCount);
  }
  // Saved and read again, the model is the same.
  const ModelRead again = ParseModel(FormatModel(Held(viewer)), kViewerLimits);
  FUZZ_CHECK(!again.Refused() && !again.badNumber);
  FUZZ_CHECK(again.vertices.size() == read.vertices.size() && again.faces.size() == read.faces.size());
  for (size_t i = 0; i < read.vertices.size(); ++i) {
    FUZZ_CHECK(again.vertices[i].x == read.vertices[i].x && again.vertices[i].y == read.vertices[i].y &&
               again.vertices[i].z == read.vertices[i].z);
  }
  for (size_t f = 0; f < read.faces.size(); ++f) {
    FUZZ_CHECK(again.faces[f].colour == read.faces[f].colour && again.faces[f].count == read.faces[f].count);
    FUZZ_CHECK(again.faces[f].index == read.faces[f].index);
    FUZZ_CHECK(again.cullMarks[f] == read.cullMarks[f]);
  }
}

}  // namespace
}  // namespace grani::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace grani;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::PutFile("model.pln", bytes);

  testing::ProgramRun<Viewer> run("", {.folder = fuzz::ScratchFolder(), .args = {"model.pln"}});
  Viewer* const viewer = run.program.get();
  try {
    viewer->StartUp();
    fuzz::CheckKept(*viewer, ParseModel(bytes, kViewerLimits));
    viewer->ToggleWire();  // filled faces
    viewer->TurnX(8);
    viewer->TurnY(-16);
    viewer->TurnZ(24);
    viewer->ToggleWire();
    viewer->ShutDown();
  } catch (const PlaybackStop&) {
    FUZZ_CHECK(!"the start-up used up the run's virtual time");
  } catch (const ProgramExit&) {
    FUZZ_CHECK(!"the start-up ended the program");
  }
  return 0;
}
