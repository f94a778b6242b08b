// The model the editor holds: the vertex and face tables with their counts,
// one cull mark per face, and the rotating view's per-face work arrays and
// sine/cosine tables, which are charged to the heap once at start-up.
#pragma once

#include <cstdint>

#include "toolkit/model_file.h"
#include "toolkit/table.h"

namespace grani {

class Dos;

inline constexpr int16_t kMaxVertices = 1000;
inline constexpr int16_t kMaxFaces = 1000;

// A model point: its coordinates (always made from 16-bit values) and what
// the rotating view derives from them on every redraw.
struct Vertex {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  int32_t rotX = 0;  // horizontal after the rotation
  int32_t rotY = 0;  // depth after the rotation, larger is nearer the eye
  int32_t rotZ = 0;  // vertical after the rotation
  int16_t screenX = 0;  // in the rotating picture, from its top-left corner
  int16_t screenY = 0;

  Vertex() = default;
  // Stores the coordinates widened with their sign; the derived fields stay.
  void init(int16_t newX, int16_t newY, int16_t newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }
};

// Whole degrees -360..360; 128 stands for 1.0.
using TrigTable = IndexedTable<int16_t, -360, 360>;

class ModelStore {
 public:
  // What each block costs on the heap.
  static constexpr uint64_t kTrigTableBytes = TrigTable::kSize * sizeof(int16_t);
  static constexpr uint64_t kOrientationBytes = kMaxFaces * sizeof(uint8_t);
  static constexpr uint64_t kDepthKeysBytes = kMaxFaces * sizeof(int32_t);
  static constexpr uint64_t kDrawOrderBytes = kMaxFaces * sizeof(int16_t);

  explicit ModelStore(Dos& dos) : dos_(dos) {}
  ModelStore(const ModelStore&) = delete;
  ModelStore& operator=(const ModelStore&) = delete;

  // Before graphics start: obtains and fills the trig tables, then obtains the
  // work arrays and sets the drawing order to 1..1000. On a shortage it writes
  // its line to the console and ends the program (exit 1 for the tables, 0
  // for the arrays).
  void startUp();
  // Gives back the tables and the work arrays, if the arrays were obtained.
  void release();

  // After the face table is replaced or shrinks: drawing order 1, 2, ..., 1000.
  void resetDrawOrder();
  // Raises vertexCount and inits the new vertex; false (nothing changed) when
  // the table is full.
  bool addVertex(int16_t x, int16_t y, int16_t z);

  // True when the face may be read slot by slot: count in minSlots..6 and
  // every used slot naming a vertex record in 1..1000.
  static bool faceReadable(const Face& face, int minSlots);

  Table1<Vertex, kMaxVertices> vertices;
  int16_t vertexCount = 0;
  Table1<Face, kMaxFaces> faces;
  int16_t faceCount = 0;
  Table1<int8_t, kMaxFaces> cullMarks;  // -1: always drawn

  // Work arrays of the rotating view, one element per face slot.
  Table1<int32_t, kMaxFaces> depthKeys;
  Table1<int16_t, kMaxFaces> drawOrder;
  Table1<uint8_t, kMaxFaces> orientation;

  TrigTable sinTable;
  TrigTable cosTable;

  bool arraysObtained() const { return arraysObtained_; }

 private:
  Dos& dos_;
  bool arraysObtained_ = false;
};

}  // namespace grani
