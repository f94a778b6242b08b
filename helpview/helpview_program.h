// helpview's entry points: RunHelpView builds the program object on the
// run's machine and runs it until Esc, "X" or a file error ends it;
// RunProgram runs an object a test has built and looks at after.
#pragma once

namespace grani {

class Dos;
class HelpView;

void RunHelpView(Dos& dos);
void RunProgram(HelpView& helpView);

}  // namespace grani
