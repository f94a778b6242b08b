// Support of the bad-input tests: tables of cases in a folder of their own,
// the bad files themselves, and reading back the text a program drew. The
// programs run through the shared runner, the modeler with its script pieces.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "helpview/help_view.h"
#include "helpview/helpview_program.h"
#include "platform/dos.h"
#include "tests/support/modeler_script.h"
#include "tests/support/picture.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "viewer/viewer.h"
#include "viewer/viewer_program.h"

namespace grani::bad_input {

// The programs' runs, and the modeler's script pieces.
using testing::Name;
using testing::ProgramRun;
using testing::VertexByClicks;
namespace menu = testing::menu;

using testing::TempFolder;

// --- Tables of cases ------------------------------------------------------

// The fixture of a table whose every row runs in a folder of its own.
template <class Row>
class InFolder : public ::testing::TestWithParam<Row> {
 protected:
  TempFolder folder_;
};

// A row's test name: its `what`, letters and digits kept, the rest '_'.
template <class Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char* p = info.param.what; *p; ++p) name += std::isalnum(uint8_t(*p)) ? *p : '_';
  return name;
}

// --- The bad files --------------------------------------------------------

// A model of n vertices (vertex i at (i, 0, 0)) and m faces on vertex 1.
std::string ModelOf(int n, int m);
// A valid three-vertex model followed by text to 10 MB.
std::string TenMegabyteModel();
// Bytes of no format, the same every time; the first token is not a number.
std::string BinaryJunk(size_t size);
// A help text of 10 MB: lines "line 1", "line 2", ... ended by CR LF.
std::string TenMegabyteHelp();

// --- Reading the screen --------------------------------------------------------

// The CP866 text drawn in `colour` in the cells from (x, y) on: a cell whose
// pixels of that colour hold no glyph reads as '?', one without any as ' '.
std::string TextAt(const Picture& picture, int x, int y, int cells, int colour);

// True when every pixel of the text drawn at (x, y) has the colour, and some
// had another before: the text was drawn between the two pictures.
bool TextDrawn(const Picture& before, const Picture& after, int x, int y, int colour, std::string_view cp866Text);

// --- Where the programs write their messages ---------------------------------

// Where the viewer's one-line messages stand (in its prompt's box), in red.
inline constexpr int kViewerMessageX = 166, kViewerMessageY = 82, kViewerMessageColour = 4;
// Where the modeler's status messages stand, after "послание : ", in red.
inline constexpr int kStatusX = 98, kStatusY = 470, kStatusColour = 4;

}  // namespace grani::bad_input
