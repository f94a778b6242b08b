// The three programs by name, each with its entry: the one list that the
// playback tool and the golden tests run programs from.
#pragma once

#include "playback/playback_main.h"

namespace grani {

// modeler, viewer and helpview.
ProgramTable GraniPrograms();

}  // namespace grani
