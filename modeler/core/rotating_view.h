// The editor's fourth picture: the model turned by three whole-degree angles
// in fixed point (128 = 1.0), seen in perspective, its faces painted back to
// front with back-face culling. renderRotated also draws the view mode's
// full-screen picture, with other centre and distances.
#pragma once

#include <array>
#include <cstdint>

#include "modeler/core/model_store.h"

namespace grani {

class Graph;
class Keyboard;

// Division by 2^n rounded toward zero, for a 32-bit value.
constexpr int32_t shr(int32_t v, int n) {
  return v >= 0 ? int32_t(uint32_t(v) >> n) : -int32_t(uint32_t(-int64_t(v)) >> n);
}

// Row-major 3 x 3, 128 standing for 1.0.
using RotationMatrix = std::array<std::array<int32_t, 3>, 3>;

class RotatingView {
 public:
  static constexpr int32_t kStartAngleY = -30;
  static constexpr int32_t kStartAngleZ = -70;
  static constexpr int32_t kStartAngleX = 30;
  static constexpr int16_t kStartDistance = 600;
  static constexpr int16_t kAngleStep = 8;

  RotatingView(Graph& graph, Keyboard& keyboard, ModelStore& store)
      : graph_(graph), keyboard_(keyboard), store_(store) {}

  // The editor's values: angles -30, -70, 30; centre (100, 100); both
  // distances 600.
  void setEditorState();

  // The picture in (290, 248)-(490, 448) with its frame, after applying the
  // first waiting key (the others are discarded). Does nothing unless the
  // flag is set; clears it.
  void drawRotatingView(uint8_t& rotatedViewDirty);
  // Paints the faces into the current viewport; the background must be drawn.
  void renderRotated();

  int16_t sinDeg(int32_t angle) const;
  int16_t cosDeg(int32_t angle) const;
  RotationMatrix matrix() const;
  // One rotation key (the character or an extended key's second code).
  void applyKey(uint8_t key);

  int32_t angleY = kStartAngleY;
  int32_t angleZ = kStartAngleZ;
  int32_t angleX = kStartAngleX;
  int16_t pictureCentreX = 100;
  int16_t pictureCentreY = 100;
  int16_t viewDistance = kStartDistance;
  int16_t focalDistance = kStartDistance;

 private:
  void transformVertices();
  void computeFaceKeys();
  void sortFaces();
  void fillFaces();

  Graph& graph_;
  Keyboard& keyboard_;
  ModelStore& store_;
};

}  // namespace grani
