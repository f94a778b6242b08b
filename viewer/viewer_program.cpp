// The viewer's entry point.
#include "viewer/viewer_program.h"

#include <memory>

#include "viewer/viewer.h"

namespace grani {

void RunViewer(Dos& dos) {
  const auto viewer = std::make_unique<Viewer>(dos);
  RunProgram(*viewer);
}

void RunProgram(Viewer& viewer) { viewer.Run(); }

}  // namespace grani
