// The modeler on the host: its command line, its data folders, a real window.
#include "entry/program_entry.h"
#include "modeler/modeler_program.h"

namespace {

const grani::ProgramInfo kModeler = {
    .name = "modeler",
    .arguments = "",
    .about = "An editor of 3D polygon models (.pln): three projection views, a rotating\nperspective view and a menu bar of file, edit, object, help and view\ncommands. It takes no argument.",
    .dataFiles = {"phelp.hlp"},
    .defaultFile = nullptr,
    .run = grani::RunModeler,
};

}  // namespace

int main(int argc, char** argv) { return grani::RunProgram(kModeler, argc, argv); }
