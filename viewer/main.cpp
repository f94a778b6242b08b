// The viewer on the host: its command line, its data folders, a real window.
#include "entry/program_entry.h"
#include "viewer/viewer_program.h"

namespace {

const grani::ProgramInfo kViewer = {
    .name = "viewer",
    .arguments = "[MODEL.pln]",
    .about = "Turns, scales, spins and saves a polygon model (default spiral.pln), and\nreplaces it by a surface of revolution from a formula or a clicked profile.",
    .dataFiles = {"spiral.pln"},
    .defaultFile = "spiral.pln",
    .run = grani::RunViewer,
};

}  // namespace

int main(int argc, char** argv) { return grani::RunProgram(kViewer, argc, argv); }
