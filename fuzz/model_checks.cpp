// The model checks of the modeler's fuzz targets.
#include "fuzz/model_checks.h"

namespace grani::fuzz {

// FillModel writes a known model straight into the store's tables, whose entries count from 1, and
// two read-only checks judge models: SameModel compares two, FacesNameVertices tests the slot
// numbers of one.
void FillModel(ModelStore& s, int vertexCount, int faceCount) {
  s.vertexCount = 0;
  for (int i = 1; i <= vertexCount; ++i) s.addVertex(int16_t(i), int16_t(2 * i), int16_t(-i));
  s.faceCount = int16_t(faceCount);
  for (int f = 1; f <= faceCount; ++f) {
    Face& face = s.faces[f];
    face.colour = int16_t(f % 16);
    face.count = vertexCount > 0 ? 4 : 0;
    for (int k = 1; k <= face.count; ++k) face.index[k] = 1;
    // The marks cycle through all three values: face 1 gets 0, face 2 gets 1, face 3 gets -1.
    s.cullMarks[f] = int8_t(f % 3 - 1);
  }
  s.resetDrawOrder();
}

bool SameModel(const Model& a, const Model& b) {
  if (a.vertices != b.vertices || a.faces.size() != b.faces.size() || a.cullMarks != b.cullMarks) return false;
  for (size_t f = 0; f < a.faces.size(); ++f) {
    const Face &x = a.faces[f], &y = b.faces[f];
    if (x.colour != y.colour || x.count != y.count) return false;
    // A count above 6 can reach this loop, since only equality was tested, so the second bound
    // keeps the index within slots 1 to 6.
    for (int k = 1; k <= x.count && k <= 6; ++k)
      if (x.index[k] != y.index[k]) return false;
  }
  return true;
}

bool FacesNameVertices(const ModelStore& s, bool cutSlots) {
  for (int f = 1; f <= s.faceCount; ++f) {
    const Face& face = s.faces[f];
    if (face.count < 0 || face.count > 6) return false;
    for (int k = 1; k <= face.count; ++k)
      if ((face.index[k] < 1 && !(cutSlots && face.index[k] == 0)) || face.index[k] > s.vertexCount) return false;
  }
  return true;
}

}  // namespace grani::fuzz
