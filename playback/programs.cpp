// The programs' list.
#include "playback/programs.h"

#include "helpview/helpview_program.h"
#include "modeler/modeler_program.h"
#include "viewer/viewer_program.h"

namespace grani {

// Pairs each name with its entry function, in a table built anew and returned by value.
ProgramTable GraniPrograms() {
  return {
      {"modeler", RunModeler},
      {"viewer", RunViewer},
      {"helpview", RunHelpView},
  };
}

}  // namespace grani
