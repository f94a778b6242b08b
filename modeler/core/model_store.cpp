// The model store's start-up, release and the small table operations.
#include "modeler/core/model_store.h"

#include "modeler/core/trig_tables.h"
#include "platform/cp866.h"
#include "platform/dos.h"

namespace grani {

// Charges the rotating view's tables and work arrays to the heap by size, while the values
// themselves go into the store's members. startUp sets a flag once the arrays are obtained.
// release returns the same totals and clears it, so a second call does nothing.
void ModelStore::startUp() {
  Heap& heap = dos_.heap;
  if (heap.MaxAvail() < 2 * kTrigTableBytes) {
    dos_.console.WriteLine("no free memory for (co)sine table"_cp);
    dos_.console.Exit(1);
  }
  heap.Obtain(kTrigTableBytes);  // sine
  heap.Obtain(kTrigTableBytes);  // cosine
  fillTrigTables(sinTable, cosTable);

  if (!heap.Obtain(kOrientationBytes) || !heap.Obtain(kDepthKeysBytes) || !heap.Obtain(kDrawOrderBytes)) {
    dos_.console.WriteLine("sorry, not enough memory for some arrays ..."_cp);
    dos_.console.Exit(0);
  }
  arraysObtained_ = true;
  resetDrawOrder();
}

void ModelStore::release() {
  if (!arraysObtained_) return;
  Heap& heap = dos_.heap;
  heap.Release(2 * kTrigTableBytes);
  heap.Release(kOrientationBytes + kDepthKeysBytes + kDrawOrderBytes);
  arraysObtained_ = false;
}

void ModelStore::resetDrawOrder() {
  // Sorting only swaps entries, so each face number must start here exactly once.
  for (int16_t i = 1; i <= kMaxFaces; ++i) drawOrder[i] = i;
}

bool ModelStore::addVertex(int16_t x, int16_t y, int16_t z) {
  if (vertexCount >= kMaxVertices) return false;
  // Slots count from 1, so the raised count is the new vertex's index.
  ++vertexCount;
  vertices[vertexCount].init(x, y, z);
  return true;
}

bool ModelStore::faceReadable(const Face& face, int minSlots) {
  if (face.count < minSlots || face.count > 6) return false;
  // Checked against the table size, not vertexCount, so records above the count pass.
  for (int k = 1; k <= face.count; ++k)
    if (face.index[k] < 1 || face.index[k] > kMaxVertices) return false;
  return true;
}

}  // namespace grani
