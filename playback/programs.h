// The programs playback can run, by name. A program not part of this build
// is listed without an entry function, so playback can say so.
#pragma once

#include "playback/playback_main.h"

namespace grani {

// modeler, viewer and helpview.
ProgramTable GraniPrograms();

}  // namespace grani
