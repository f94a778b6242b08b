// helpview on the host: its command line, its data folders, a real window.
#include "entry/program_entry.h"
#include "helpview/helpview_program.h"

namespace {

const grani::ProgramInfo kHelpview = {
    .name = "helpview",
    .arguments = "[FILE.hlp]",
    .about = "Shows a help text (default phelp.hlp) in a framed list.",
    .dataFiles = {"phelp.hlp"},
    .defaultFile = "phelp.hlp",
    .run = grani::RunHelpView,
};

}  // namespace

int main(int argc, char** argv) { return grani::RunProgram(kHelpview, argc, argv); }
