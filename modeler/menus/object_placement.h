// The Object menu's placement mode: a panel of eight push buttons at the
// right edge of the screen chooses an offset in steps of 2 model units. Move
// shifts the whole model by it; Add reads a second model file, the object,
// shows it at the offset over the projection views and merges it into the
// model. The last button, "O`K", always applies the offset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modeler/core/model_store.h"
#include "platform/graph.h"
#include "toolkit/model_file.h"
#include "toolkit/saved_rectangle.h"
#include "toolkit/table.h"

namespace grani {

class Dos;
class EditorScreen;
class FilePrompt;
class ProjectionViews;
class MouseState;
class PushButtons;
class StatusLine;

class ObjectPlacement {
 public:
  static constexpr int16_t kObjectMax = 300;
  static constexpr int16_t kStep = 2;
  // What the object buffers and the three saved views cost on the heap: the
  // records as the editor lays them out (a Vertex six 32-bit and two 16-bit
  // fields, a Face eight 16-bit fields).
  static constexpr uint64_t kVertexRecordBytes = 6 * 4 + 2 * 2;
  static constexpr uint64_t kFaceRecordBytes = 8 * 2;
  static constexpr uint64_t kObjectVerticesBytes = kObjectMax * kVertexRecordBytes;
  static constexpr uint64_t kObjectFacesBytes = kObjectMax * kFaceRecordBytes;
  static constexpr uint64_t kObjectCullMarksBytes = kObjectMax;
  static uint64_t previewBytes() { return 3 * uint64_t(Graph::ImageSize(0, 0, 200, 200)); }

  using ObjectVertices = Table1<Vertex, kObjectMax>;
  using ObjectFaces = Table1<Face, kObjectMax>;
  using ObjectCullMarks = Table1<int8_t, kObjectMax>;

  ObjectPlacement(Dos& dos, MouseState& mouse, PushButtons& buttons, ModelStore& store, const ProjectionViews& views,
                  FilePrompt& prompt, StatusLine& status, EditorScreen& screen)
      : dos_(dos),
        mouse_(mouse),
        buttons_(buttons),
        store_(store),
        views_(views),
        prompt_(prompt),
        status_(status),
        screen_(screen) {}

  // The menu entries: each asks pollMenuBar for the placement mode, which it
  // runs once the pull-down has closed.
  void requestMove();
  void requestAdd();
  // The whole mode, from the panel to the rebuild request.
  void runPlacement();
  // Asks for the object file and reads it into the object buffers; false
  // when cancelled or refused (a refusal is written at the graphics
  // position, as "object too large" is). A file read only in part is taken
  // as the reading rules give it and says so in the status line.
  bool loadObject();
  // The preview in the three projection views at the current offsets: the
  // model itself on a fresh grid (Move) or the object over the saved views
  // (Add).
  void drawPlacementPreview();

  int16_t offsetX = 0;
  int16_t offsetY = 0;
  int16_t offsetZ = 0;
  bool placementChanged = false;
  bool placementRunning = false;
  bool previewModel = false;
  bool moveRequested = false;
  bool objectModeRequested = false;

  // The object of an Add, held only from a successful loadObject to the end
  // of its placement.
  std::unique_ptr<ObjectVertices> objectVertices;
  std::unique_ptr<ObjectFaces> objectFaces;
  std::unique_ptr<ObjectCullMarks> objectCullMarks;
  int16_t objectVertexCount = 0;
  int16_t objectFaceCount = 0;
  std::string objectFileName;  // CP866, at most 12 characters

 private:
  void registerPanel();
  // Runs the panel until "O`K"; afterChange redraws the preview.
  template <class AfterChange>
  void servePanel(AfterChange afterChange);
  void mergeObject();
  void releaseObject();
  // Written at the graphics position in the current colour, where the last
  // view redraw left it.
  void refuse(std::string_view cp866Message);

  Dos& dos_;
  MouseState& mouse_;
  PushButtons& buttons_;
  ModelStore& store_;
  const ProjectionViews& views_;
  FilePrompt& prompt_;
  StatusLine& status_;
  EditorScreen& screen_;
  Table1<SavedRectangle, 3> savedViews_;
};

}  // namespace grani
