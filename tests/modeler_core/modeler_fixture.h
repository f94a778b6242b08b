// A modeler run that never starts its main loop, for tests of its pieces: the
// store started and graphics open, so pieces can be called directly; and
// faces put straight into the store.
#pragma once

#include <initializer_list>

#include "modeler/modeler.h"
#include "tests/support/modeler_script.h"

namespace grani::testing {

struct BareModeler : ProgramRun<Modeler> {
  BareModeler() : ProgramRun("") {
    program->store.startUp();
    dos.graph.InitGraph();
  }

  void AddFace(int16_t colour, std::initializer_list<int16_t> slots, int8_t cullMark = -1) {
    ModelStore& s = program->store;
    Face& f = s.faces[++s.faceCount];
    f.colour = colour;
    f.count = int16_t(slots.size());
    int k = 0;
    for (int16_t v : slots) f.index[++k] = v;
    s.cullMarks[s.faceCount] = cullMark;
  }
};

}  // namespace grani::testing
