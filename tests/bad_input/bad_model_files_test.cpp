// Bad model files, each given to the three readers through the programs
// themselves: the modeler's File Open and Object Add, typed into their
// prompts over a model of one vertex, and the viewer's start-up. For each,
// what the program shows and what model it holds afterwards; a refused file
// leaves the modeler's model as it was, one read in part is taken as the
// reading rules give it.
#include <gtest/gtest.h>

#include <optional>

#include "tests/bad_input/bad_input_support.h"

namespace grani::bad_input {
namespace {

constexpr int kKept = -1;  // the model before the command: one vertex

struct Row {
  const char* what;
  std::optional<std::string> bytes;  // none: the file does not exist
  // Open: the counts afterwards (kKept: unchanged) and the status message.
  int openVertices, openFaces;
  const char* openMessage;
  // Add: the vertices and faces added (kKept: refused) and the message
  // written at the top-left corner.
  int addVertices, addFaces;
  const char* addMessage;
  // The viewer's start-up: the counts and the message in its box.
  int viewerVertices, viewerFaces;
  const char* viewerMessage;
};

std::vector<Row> Rows() {
  const std::string threeVertices = "3 \r\n0 0 0 \r\n1 0 0 \r\n0 1 0 \r\n1 \r\n";
  return {
      {"a missing file", std::nullopt, kKept, 0, "", kKept, 0, "", 0, 0, ""},
      {"an empty file", "", 0, 0, " read in part: file ends early", 0, 0, "", 0, 0, ""},
      {"a 10 MB file", TenMegabyteModel(), 3, 1, "", 3, 1, "", 3, 1, ""},
      {"binary junk", BinaryJunk(3000), 0, 0, " read in part: bad number", 0, 0, "", 0, 0, ""},
      {"1001 vertices", ModelOf(1001, 0), kKept, 0, " refused: too many vertices", kKept, 0, "object too large", 0, 0,
       "model refused: too many vertices"},
      {"801 faces", ModelOf(10, 801), 10, 801, "", kKept, 0, "object too large", 0, 0, "model refused: too many faces"},
      {"301 vertices", ModelOf(301, 1), 301, 1, "", kKept, 0, "object too large", 301, 1, ""},
      {"negative counts", "-5 \r\n-3 \r\n\r\n", 0, 0, "", 0, 0, "", 0, 0, ""},
      {"a negative k", threeVertices + "7 -2 \r\n\r\n-1 ", 3, 1, "", 3, 1, "", 3, 1, ""},
      {"k = 7", threeVertices + "7 7 1 2 3 1 2 3 1 \r\n\r\n-1 ", kKept, 0, " refused: face 1 too long", kKept, 0,
       "object refused: face 1 too long", 0, 0, "model refused: face 1 too long"},
      {"index 0", threeVertices + "7 3 0 1 2 \r\n\r\n-1 ", kKept, 0, " refused: bad index in face 1", kKept, 0,
       "object refused: bad index in face 1", 0, 0, "model refused: bad index in face 1"},
      {"index N + 1", threeVertices + "7 3 1 2 4 \r\n\r\n-1 ", kKept, 0, " refused: bad index in face 1", kKept, 0,
       "object refused: bad index in face 1", 0, 0, "model refused: bad index in face 1"},
      {"a coordinate beyond 16 bits", "3 \r\n1 2 3 \r\n40000 0 0 \r\n4 5 6 \r\n1 \r\n7 3 1 2 3 \r\n\r\n-1 ", 3, 0,
       " read in part: bad number", 3, 0, "", 3, 0, ""},
      {"a count beyond 16 bits", "70000 \r\n1 2 3 \r\n", 0, 0, " read in part: bad number", 0, 0, "", 0, 0, ""},
  };
}

const char* const kFile = "bad.pln";

class BadModelFile : public InFolder<Row> {
 protected:
  void SetUp() override {
    if (GetParam().bytes) folder_.Write(kFile, *GetParam().bytes);
  }
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

// The Add's message stands at the top-left corner, where the menu bar's
// "Объект" title, unhighlighted when the command is over, paints over cells
// 15..22 of it; those cells are left out of the comparison.
std::string OutsideObjectTitle(std::string text) {
  for (size_t i = 15; i <= 22 && i < text.size(); ++i) text[i] = '*';
  return text;
}

// The one vertex the modeler holds before the command, at (8, 8, 8).
void ExpectKept(const Modeler& m, const char* what) {
  EXPECT_EQ(m.store.vertexCount, 1) << what;
  EXPECT_EQ(m.store.faceCount, 0) << what;
  EXPECT_EQ(m.store.vertices[1].x, 8) << what;
  EXPECT_EQ(m.store.vertices[1].z, 8) << what;
}

TEST_P(BadModelFile, ModelerOpen) {
  const Row& row = GetParam();
  // A name that is not there is asked for again; Esc then gives up.
  ProgramRun<Modeler> run(
      "wait 50\n" + VertexByClicks(8, 8, 8) + menu::Open() + Name(kFile) + "wait 300\nshot shown\nkey Esc\nwait 300\n",
      {.folder = folder_.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  const Modeler& m = *run.program;
  const Picture shown = run.Shot("shown");
  if (row.openVertices == kKept) {
    ExpectKept(m, row.what);
    EXPECT_EQ(m.files.currentFileName, "") << row.what;
  } else {
    EXPECT_EQ(m.store.vertexCount, row.openVertices) << row.what;
    EXPECT_EQ(m.store.faceCount, row.openFaces) << row.what;
    EXPECT_EQ(m.files.currentFileName, kFile) << row.what;
  }
  if (*row.openMessage) {
    const std::string message = kFile + std::string(row.openMessage);
    EXPECT_EQ(TextAt(shown, kStatusX, kStatusY, int(message.size()), kStatusColour), message) << row.what;
  }
  if (!row.bytes) {
    EXPECT_EQ(shown.At(10, 120), 15) << "the prompt asks again";
  }
}

TEST_P(BadModelFile, ModelerAdd) {
  const Row& row = GetParam();
  // "O`K" places an object that was read; after a refusal it hits nothing.
  ProgramRun<Modeler> run("wait 50\n" + VertexByClicks(8, 8, 8) + menu::Add() + Name(kFile) +
                              "wait 300\nshot shown\nkey Esc\nwait 100\nclick 612 296\nwait 300\n",
                          {.folder = folder_.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  const Modeler& m = *run.program;
  if (row.addVertices == kKept) {
    ExpectKept(m, row.what);
  } else {
    EXPECT_EQ(m.store.vertexCount, 1 + row.addVertices) << row.what;
    EXPECT_EQ(m.store.faceCount, row.addFaces) << row.what;
    for (int f = 1; f <= m.store.faceCount; ++f)
      for (int k = 1; k <= m.store.faces[f].count; ++k) EXPECT_GT(m.store.faces[f].index[k], 1) << row.what;
  }
  if (*row.addMessage) {
    const std::string message = row.addMessage;
    EXPECT_EQ(OutsideObjectTitle(TextAt(run.Shot("shown"), 0, 0, int(message.size()), 0)),
              OutsideObjectTitle(message))
        << row.what;
  }
  // A file read in part says so in the status line while it is placed, as
  // its Open does.
  if (row.addVertices != kKept && *row.openMessage) {
    const std::string message = kFile + std::string(row.openMessage);
    EXPECT_EQ(TextAt(run.Shot("shown"), kStatusX, kStatusY, int(message.size()), kStatusColour), message) << row.what;
  }
}

TEST_P(BadModelFile, ViewerStartUp) {
  const Row& row = GetParam();
  ProgramRun<Viewer> run("wait 300\nshot shown\n", {.folder = folder_.path(), .args = {kFile}});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  const Viewer& v = *run.program;
  EXPECT_EQ(v.VertexCount, row.viewerVertices) << row.what;
  EXPECT_EQ(v.FaceCount, row.viewerFaces) << row.what;
  const std::string message = row.viewerMessage;
  const int cells = std::max<int>(int(message.size()), 20);
  EXPECT_EQ(TextAt(run.Shot("shown"), kViewerMessageX, kViewerMessageY, cells, kViewerMessageColour),
            message + std::string(size_t(cells) - message.size(), ' '))
      << row.what;
}

INSTANTIATE_TEST_SUITE_P(Rows, BadModelFile, ::testing::ValuesIn(Rows()), RowName<Row>);

// The sum rule of Add: an object of 50 vertices does not go into a model of
// 960, though each count is within its own limit.
TEST(BadModelFileSum, AddOfFiftyIntoNineHundredSixtyIsTooLarge) {
  TempFolder folder;
  folder.Write("base.pln", ModelOf(960, 0));
  folder.Write("fifty.pln", ModelOf(50, 0));
  ProgramRun<Modeler> run("wait 50\n" + menu::Open() + Name("base.pln") + "wait 100\n" + menu::Add() +
                              Name("fifty.pln") + "wait 300\nshot shown\nclick 612 296\nwait 300\n",
                          {.folder = folder.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  EXPECT_EQ(run.program->store.vertexCount, 960);
  EXPECT_EQ(OutsideObjectTitle(TextAt(run.Shot("shown"), 0, 0, 16, 0)), OutsideObjectTitle("object too large"));
}

}  // namespace
}  // namespace grani::bad_input
