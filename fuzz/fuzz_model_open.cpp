// A model file of any bytes opened with the modeler's File Open: the name
// typed into the prompt, the reader with the editor's limits (1000 vertices,
// 1000 faces), the editor's acceptance or refusal of the result, the
// rebuilt screen with the rotating view turned and zoomed views, and the
// full-screen view mode with one turn. A refused file leaves the model as it
// was; an accepted one, also one read only in part, is the file's model as
// the reading rules give it and saves unchanged.
#include "fuzz/fuzz_support.h"
#include "fuzz/model_checks.h"
#include "modeler/modeler.h"
#include "modeler/menus/partial_read.h"
#include "platform/program_exit.h"
#include "tests/support/program_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace grani;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::PutFile("model.pln", bytes);
  const ModelRead parsed = ParseModel(bytes, kModelerLimits);
  const ModelRead read = completedAsRead(parsed);

  // The script opens with a wait: keys that come while the editor starts
  // are taken by its rotating view.
  // The view mode's "+" for one angle, then "назад".
  testing::ProgramRun<Modeler> run("wait 200\ntype model.pln\nkey Enter\nkey '6'\nwait 100\nclick 9 11\nclick 14 71\n",
                                   {.folder = fuzz::ScratchFolder()});
  Modeler& m = *run.program;
  try {
    m.startUp();
    fuzz::FillModel(m.store, 5, 2);
    const Model before = m.files.modelToWrite();
    m.files.openModel();
    if (refusedWhole(parsed)) {
      FUZZ_CHECK(fuzz::SameModel(m.files.modelToWrite(), before));
      FUZZ_CHECK(m.files.currentFileName.empty());
    } else {
      FUZZ_CHECK(size_t(m.store.vertexCount) == read.vertices.size());
      FUZZ_CHECK(size_t(m.store.faceCount) == read.faces.size());
      FUZZ_CHECK(fuzz::FacesNameVertices(m.store, read.Damaged()));
      FUZZ_CHECK(m.files.currentFileName == "model.pln");
      FUZZ_CHECK(m.files.saveAsPending || !read.Damaged());
      // What Save would write reads back whole as the same model; only a slot
      // the cut left 0 is refused then, as a bad index.
      const ModelRead again = ParseModel(FormatModel(m.files.modelToWrite()), kModelerLimits);
      FUZZ_CHECK(!again.Damaged());
      FUZZ_CHECK(!again.Refused() || (read.Damaged() && again.problem == ModelProblem::IndexOutOfRange));
      if (!again.Refused()) {
        FUZZ_CHECK(again.vertices.size() == read.vertices.size() && again.faces.size() == read.faces.size());
        for (size_t f = 0; f < read.faces.size(); ++f) {
          FUZZ_CHECK(again.faces[f].index == read.faces[f].index && again.cullMarks[f] == read.cullMarks[f]);
        }
      }
    }
    m.mainLoopTurn();  // the rebuild: buttons, all four views, the status line
    m.screen.rotatedViewDirty = 1;
    m.rotation.drawRotatingView(m.screen.rotatedViewDirty);  // turned by the waiting key
    m.zoom(1, -1);
    m.zoom(3, +1);
    m.viewMode.enterViewMode();
  } catch (const PlaybackStop&) {
    FUZZ_CHECK(!"the open did not end within the script");
  } catch (const ProgramExit&) {
    FUZZ_CHECK(!"the open ended the program");
  }
  return 0;
}
