// Move and Add: the panel, the preview, reading the object and merging it.
#include "modeler/menus/object_placement.h"

#include <string>

#include "modeler/core/editor_screen.h"
#include "modeler/core/projection_views.h"
#include "modeler/menus/file_prompt.h"
#include "modeler/menus/partial_read.h"
#include "modeler/menus/status_line.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "toolkit/cancel_text.h"
#include "toolkit/model_tables.h"
#include "toolkit/mouse_state.h"
#include "toolkit/push_buttons.h"

namespace grani {

namespace {

constexpr auto kTooLarge = "object too large"_cp;
constexpr auto kNoFreeMem = "no free mem "_cp;

// A view's rectangle, as the preview saves and clears it.
Rect viewRect(const ProjectionView& v) {
  return {v.left, v.top, int16_t(v.left + ProjectionViews::kSide), int16_t(v.top + ProjectionViews::kSide)};
}

// Faces as open blue polylines and vertices as white dots, moved by the
// offsets, into the view's viewport. Faces whose slots do not all name a
// vertex record of the table are left out.
template <class Vertices, class Faces>
void drawMoved(Graph& g, const ProjectionView& v, const Vertices& vertices, int16_t vertexCount, const Faces& faces,
               int16_t faceCount, const int16_t (&offset)[3]) {
  const auto pixel = [&](const Vertex& p) {
    return Point{ProjectionViews::toViewPixel(int32_t(ProjectionViews::coordinate(p, v.hAxis)) + offset[v.hAxis],
                                              v.hSign, v.scale),
                 ProjectionViews::toViewPixel(int32_t(ProjectionViews::coordinate(p, v.vAxis)) + offset[v.vAxis],
                                              v.vSign, v.scale)};
  };
  Point points[6];
  for (int f = 1; f <= faceCount; ++f) {
    const Face& face = faces[f];
    g.SetColor(1);  // for every face, as the views take it
    if (face.count < 1 || face.count > 6) continue;
    bool readable = true;
    for (int k = 1; k <= face.count; ++k) {
      if (!Vertices::Contains(face.index[k])) {
        readable = false;
        break;
      }
      points[k - 1] = pixel(vertices[face.index[k]]);
    }
    if (!readable) continue;
    g.DrawPoly(face.count, points);
  }
  for (int n = 1; n <= vertexCount; ++n) {
    const Point p = pixel(vertices[n]);
    g.PutPixel(p.x, p.y, 15);
  }
}

}  // namespace

void ObjectPlacement::requestMove() {
  objectModeRequested = true;
  moveRequested = true;
}

void ObjectPlacement::requestAdd() { objectModeRequested = true; }

void ObjectPlacement::registerPanel() {
  PushButtons& b = buttons_;
  const auto step = [this](int16_t& offset, int sign) {
    return [this, &offset, sign] {
      offset = int16_t(offset + sign * kStep);
      placementChanged = true;
    };
  };
  b.AddButton(602, 230, "X+"_cp, step(offsetX, +1));
  b.AddButton(625, 230, "-"_cp, step(offsetX, -1));
  b.AddButton(602, 245, "Y+"_cp, step(offsetY, +1));
  b.AddButton(625, 245, "-"_cp, step(offsetY, -1));
  b.AddButton(602, 260, "Z+"_cp, step(offsetZ, +1));
  b.AddButton(625, 260, "-"_cp, step(offsetZ, -1));
  b.AddButton(605, 275, "000"_cp, [this] {
    offsetX = offsetY = offsetZ = 0;
    placementChanged = true;
  });
  b.AddButton(605, 290, "O`K"_cp, [this] { placementRunning = false; });
}

template <class AfterChange>
void ObjectPlacement::servePanel(AfterChange afterChange) {
  while (placementRunning) {
    buttons_.PollButtons();
    if (placementChanged) afterChange();
  }
}

void ObjectPlacement::runPlacement() {
  Dos& dos = dos_;
  PushButtons& b = buttons_;
  Graph& g = dos.graph;

  // The zoom buttons stay drawn but do nothing until the rebuild.
  b.ClearButtons();
  registerPanel();
  mouse_.HideMouse();
  b.DrawButtons();
  mouse_.ShowMouse();
  placementChanged = false;
  placementRunning = true;
  offsetX = offsetY = offsetZ = 0;

  if (moveRequested) {
    servePanel([this] {
      previewModel = true;
      drawPlacementPreview();
    });
    ModelStore& s = store_;
    for (int i = 1; i <= s.vertexCount; ++i) {
      Vertex& v = s.vertices[i];
      v.x += offsetX;
      v.y += offsetY;
      v.z += offsetZ;
    }
  } else if (loadObject()) {
    // All three views or none: the test is made once, for the three.
    if (dos.heap.MaxAvail() < previewBytes()) {
      g.OutText(kNoFreeMem);
      dos.console.Exit(0);  // graphics stay open, as they were
    }
    const auto saveViews = [&] {
      for (int i = 1; i <= ProjectionViews::kViews; ++i)
        savedViews_[i].Save(dos, viewRect(views_.views[i]), WhenHeapShort::GoOn);
    };
    const auto restoreViews = [&] {
      for (int i = 1; i <= ProjectionViews::kViews; ++i) savedViews_[i].Restore();
    };
    saveViews();

    previewModel = false;
    drawPlacementPreview();
    // Every change puts the views back first, so no trace of the object's
    // earlier positions remains.
    // A saved view gives its bytes back as it is put back: the same pixels
    // are saved again at once for the next change.
    servePanel([&] {
      restoreViews();
      saveViews();
      drawPlacementPreview();
    });
    restoreViews();

    mergeObject();
    releaseObject();
  }

  // Keys typed meanwhile are dropped; the panel goes, the rebuild brings the
  // zoom buttons and the views back.
  while (dos.keyboard.KeyPressed()) dos.keyboard.ReadKey();
  b.ClearButtons();
  mouse_.HideMouse();
  g.SetFillStyle(SolidFill, 7);
  g.Bar(601, 229, 641, 306);
  mouse_.ShowMouse();
  objectModeRequested = false;
  moveRequested = false;
  screen_.reloadRequested = 1;
}

void ObjectPlacement::refuse(std::string_view cp866Message) { dos_.graph.OutText(cp866Message); }

bool ObjectPlacement::loadObject() {
  Dos& dos = dos_;
  objectFileName = prompt_.promptFileName(NameRule::mustExist);
  if (IsCancel(objectFileName)) return false;

  const ModelRead whole = ReadModelFile(dos.disk, objectFileName, kObjectLimits);
  if (whole.ioError != 0) {
    refuse("object not read: "_cp.str() + objectFileName + ", error " + std::to_string(whole.ioError));
    return false;
  }
  const ModelRead read = completedAsRead(whole);
  // The counts as the file gives them, also where the reader stopped at one.
  const int n = read.problem == ModelProblem::TooManyVertices ? read.problemItem : int(read.vertices.size());
  if (n + store_.vertexCount > kMaxVertices || n > kObjectMax) {
    refuse(kTooLarge);
    return false;
  }

  const auto obtain = [&](uint64_t bytes) {
    if (!dos.heap.Obtain(bytes)) {
      dos.graph.OutText(kNoFreeMem);
      dos.console.Exit(0);
    }
  };
  obtain(kObjectVerticesBytes);
  objectVertices = std::make_unique<ObjectVertices>();
  objectVertexCount = int16_t(n);

  const int faces = read.problem == ModelProblem::TooManyFaces ? read.problemItem : int(read.faces.size());
  if (faces + store_.faceCount > kMaxFaces || faces > kObjectMax) {
    refuse(kTooLarge);
    releaseObject();
    return false;
  }
  if (refusedWhole(read)) {
    // A face of more than six indices, or naming a vertex the object lacks.
    refuse("object refused: "_cp.str() + DescribeModelProblem(read));
    releaseObject();
    return false;
  }

  obtain(kObjectFacesBytes);
  objectFaces = std::make_unique<ObjectFaces>();
  obtain(kObjectCullMarksBytes);
  objectCullMarks = std::make_unique<ObjectCullMarks>();
  ObjectVertices& vertices = *objectVertices;
  CopyModelIntoTables(
      read, [&vertices](int k, const ModelVertex& v) { vertices[k].init(int16_t(v.x), int16_t(v.y), int16_t(v.z)); },
      *objectFaces, *objectCullMarks);
  objectFaceCount = int16_t(faces);
  screen_.lastEdit = EditorScreen::kNothingToUndo;  // the merge cannot be undone
  if (read.Damaged()) {
    // Said while the object is placed, and again over the rebuild after it.
    screen_.rebuildMessage = partReadMessage(objectFileName, read);
    status_.showStatus(screen_.rebuildMessage);
  }
  return true;
}

void ObjectPlacement::mergeObject() {
  ModelStore& s = store_;
  for (int k = 1; k <= objectVertexCount; ++k) {
    Vertex& v = (*objectVertices)[k];
    v.x += offsetX;
    v.y += offsetY;
    v.z += offsetZ;
    s.vertices[s.vertexCount + k] = v;
  }
  // The object's indices name the places its vertices take in the model. A
  // slot a cut-short file left 0 names no vertex, in the model as in the
  // object.
  for (int f = 1; f <= objectFaceCount; ++f) {
    Face& face = (*objectFaces)[f];
    for (int k = 1; k <= face.count; ++k)
      if (face.index[k] >= 1 && face.index[k] <= objectVertexCount)
        face.index[k] = int16_t(face.index[k] + s.vertexCount);
    s.faces[s.faceCount + f] = face;
    s.cullMarks[s.faceCount + f] = (*objectCullMarks)[f];
  }
  s.vertexCount = int16_t(s.vertexCount + objectVertexCount);
  s.faceCount = int16_t(s.faceCount + objectFaceCount);
}

void ObjectPlacement::releaseObject() {
  Heap& heap = dos_.heap;
  // Only what was obtained goes back.
  if (objectVertices) heap.Release(kObjectVerticesBytes);
  if (objectFaces) heap.Release(kObjectFacesBytes);
  if (objectCullMarks) heap.Release(kObjectCullMarksBytes);
  objectVertices.reset();
  objectFaces.reset();
  objectCullMarks.reset();
}

void ObjectPlacement::drawPlacementPreview() {
  Graph& g = dos_.graph;
  const int16_t offset[3] = {offsetX, offsetY, offsetZ};  // by axis code
  mouse_.HideMouse();
  for (int i = 1; i <= ProjectionViews::kViews; ++i) {
    const ProjectionView& v = views_.views[i];
    const Rect r = viewRect(v);
    if (previewModel) {
      g.SetFillStyle(SolidFill, 7);
      g.Bar(r.x1, r.y1, r.x2, r.y2);
      ProjectionViews::drawAxesAndGrid(g, v);
    }
    g.SetViewPort(r.x1, r.y1, r.x2, r.y2, true);
    if (previewModel)
      drawMoved(g, v, store_.vertices, store_.vertexCount, store_.faces, store_.faceCount, offset);
    else
      drawMoved(g, v, *objectVertices, objectVertexCount, *objectFaces, objectFaceCount, offset);
    g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
  }
  placementChanged = false;
  mouse_.ShowMouse();
}

}  // namespace grani
