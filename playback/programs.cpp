// The programs of this build. Each is compiled in only when its library is
// (GRANI_HAVE_MODELER, ..._VIEWER, ..._HELPVIEW, set by CMake).
#include "playback/programs.h"

#include "platform/dos.h"

#ifdef GRANI_HAVE_MODELER
#include "modeler/modeler_program.h"
#endif
#ifdef GRANI_HAVE_VIEWER
#include "viewer/viewer_program.h"
#endif
#ifdef GRANI_HAVE_HELPVIEW
#include "helpview/helpview_program.h"
#endif

namespace grani {

ProgramTable GraniPrograms() {
  ProgramTable table;
#ifdef GRANI_HAVE_MODELER
  table.push_back({"modeler", [](Dos& dos) { RunModeler(dos); }});
#else
  table.push_back({"modeler", nullptr});
#endif
#ifdef GRANI_HAVE_VIEWER
  table.push_back({"viewer", [](Dos& dos) { RunViewer(dos); }});
#else
  table.push_back({"viewer", nullptr});
#endif
#ifdef GRANI_HAVE_HELPVIEW
  table.push_back({"helpview", [](Dos& dos) { RunHelpView(dos); }});
#else
  table.push_back({"helpview", nullptr});
#endif
  return table;
}

}  // namespace grani
