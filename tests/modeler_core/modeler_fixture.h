// A modeler on a headless machine for tests: the store started and graphics
// open, so pieces can be called directly without running the main loop.
#pragma once

#include <sstream>

#include "backends/headless/headless_backend.h"
#include "modeler/modeler.h"
#include "platform/dos.h"
#include "tests/support/modeler_run.h"

namespace grani::testing {

struct BareModeler {
  HeadlessBackend backend{""};
  std::ostringstream out;
  Dos dos{backend, TestOptions(out)};
  Modeler modeler{dos};

  BareModeler() {
    modeler.store.startUp();
    dos.graph.InitGraph();
  }

  void AddVertex(int16_t x, int16_t y, int16_t z) { modeler.store.addVertex(x, y, z); }
  void AddFace(int16_t colour, std::initializer_list<int16_t> slots, int8_t cullMark = -1) {
    ModelStore& s = modeler.store;
    Face& f = s.faces[++s.faceCount];
    f.colour = colour;
    f.count = int16_t(slots.size());
    int k = 0;
    for (int16_t v : slots) f.index[++k] = v;
    s.cullMarks[s.faceCount] = cullMark;
  }
  // Screen coordinates, whatever the viewport.
  int Pixel(int x, int y) const { return PagePixel(dos.graph, x, y); }
};

}  // namespace grani::testing
