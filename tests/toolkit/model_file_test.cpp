// The model file: the writer's exact bytes, and the reader on a table of
// files that bend the layout, break a number, end early or go over a limit.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "tests/support/temp_folder.h"
#include "toolkit/model_file.h"

namespace grani {
namespace {

// Builds a face with its slots numbered from 1: MakeFace(4, {3, 2, 1}) has count 3 and index[1] =
// 3. The length is not checked, so callers pass at most six indices.
Face MakeFace(int16_t colour, std::vector<int16_t> indices) {
  Face f;
  f.colour = colour;
  f.count = int16_t(indices.size());
  for (size_t s = 0; s < indices.size(); ++s) f.index[long(s + 1)] = indices[s];
  return f;
}

// --- Writer ---------------------------------------------------------------

struct WriteCase {
  const char* name;
  Model model;
  // The whole file as one string, so the space after a number and the CR LF pairs are part of what
  // is compared.
  std::string bytes;
};

// The layout runs: vertex count, vertices, face count, faces as colour, k and k indices, an empty
// line, then the marks. The writer takes -40000 as it stands, though the reader accepts only
// 16-bit coordinates, so that row could not be read back.
TEST(ModelFileWriter, WritesTheLayoutByteForByte) {
  const WriteCase cases[] = {
      // Two counts of 0, the empty line, and an empty last line.
      {"empty model", {}, "0 \r\n0 \r\n\r\n"},
      // A face of k = 3 writes exactly three indices; the mark line has no line end.
      {"face of three",
       {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {MakeFace(7, {1, 2, 3})}, {-1}},
       "3 \r\n1 2 3 \r\n4 5 6 \r\n7 8 9 \r\n1 \r\n7 3 1 2 3 \r\n\r\n-1 "},
      // Negative values with a leading "-"; a modeler coordinate beyond 16 bits in full.
      {"negative coordinates",
       {{{-5, 0, -32768}, {-40000, 12, -1}}, {}, {}},
       "2 \r\n-5 0 -32768 \r\n-40000 12 -1 \r\n0 \r\n\r\n"},
      // Marks in face order, one space after each.
      {"marks of two faces",
       {{{0, 0, 0}}, {MakeFace(1, {1, 1, 1, 1}), MakeFace(15, {1, 1, 1})}, {1, 0}},
       "1 \r\n0 0 0 \r\n2 \r\n1 4 1 1 1 1 \r\n15 3 1 1 1 \r\n\r\n1 0 "},
  };
  for (const WriteCase& c : cases) EXPECT_EQ(FormatModel(c.model), c.bytes) << c.name;
}

TEST(ModelFileWriter, WrittenFileReadsBack) {
  const testing::TempFolder folder;
  const Disk disk(folder.path());
  // 32767 and -32768 are the ends of the range the reader accepts, so a round trip that narrowed
  // or clipped one step too early would show here.
  const Model model{{{-7, 32767, -32768}, {1, 2, 3}, {4, 5, 6}}, {MakeFace(4, {3, 2, 1})}, {1}};
  // ASSERT, as the reads below need the file on disk.
  ASSERT_EQ(WriteModelFile(disk, "m.pln", model), 0);

  const ModelRead read = ReadModelFile(disk, "m.pln", kModelerLimits);
  EXPECT_EQ(read.ioError, 0);
  EXPECT_FALSE(read.badNumber);
  EXPECT_FALSE(read.Refused());
  // The size is asserted before elements are taken by position; a short read would otherwise index
  // past the end.
  ASSERT_EQ(read.vertices.size(), 3u);
  EXPECT_EQ(read.vertices[0].x, -7);
  EXPECT_EQ(read.vertices[0].y, 32767);
  EXPECT_EQ(read.vertices[0].z, -32768);
  ASSERT_EQ(read.faces.size(), 1u);
  EXPECT_EQ(read.cullMarks, std::vector<int8_t>{1});

  // A face of three stored over a face of six keeps slots 4..6.
  Face held = MakeFace(9, {11, 12, 13, 14, 15, 16});
  // StoreFace goes by the count of the face stored, 3 here, so it replaces 11, 12, 13 with 3, 2, 1
  // and leaves 14, 15, 16 behind as leftovers beyond count.
  StoreFace(held, read.faces[0]);
  EXPECT_EQ(held.colour, 4);
  EXPECT_EQ(held.count, 3);
  // The six slots are listed by hand because FacesOf stops at count and would hide the leftovers.
  const std::array<int16_t, 6> slots{held.index[1], held.index[2], held.index[3],
                                     held.index[4], held.index[5], held.index[6]};
  EXPECT_EQ(slots, (std::array<int16_t, 6>{3, 2, 1, 14, 15, 16}));

  // The two failures must stay apart: here the folder exists and the file does not, in the next
  // read the folder itself is absent.
  EXPECT_EQ(ReadModelFile(disk, "missing.pln", kModelerLimits).ioError, io_error::kFileNotFound);
  EXPECT_EQ(ReadModelFile(disk, "nofolder/m.pln", kModelerLimits).ioError, io_error::kPathNotFound);
}

// --- Reader -----------------------------------------------------------------

struct ExpectedFace {
  int16_t colour;
  // Holds just the indices within count, so whatever lies in a face's later slots never takes part
  // in a comparison.
  std::vector<int16_t> indices;
  // EXPECT_EQ on vectors of faces needs this equality.
  friend bool operator==(const ExpectedFace&, const ExpectedFace&) = default;
};

struct ReadCase {
  const char* name;
  std::string bytes;
  ModelLimits limits;
  // What a file that is taken must hold. For a refused file these three lists stay empty and are
  // not compared.
  std::vector<std::array<int16_t, 3>> vertices;
  std::vector<ExpectedFace> faces;
  std::vector<int8_t> marks;
  // The defaults describe a file taken without complaint, so such rows can end after the marks.
  bool badNumber = false;
  ModelProblem problem = ModelProblem::None;
  // Depends on the problem: for too many vertices or faces it is the count the file claims, such
  // as 1001; for a bad index or index count it is the number of the face, from 1.
  int problemItem = 0;
};

// Narrowing to 16 bits loses nothing for parsed files, since a larger number such as 40000 counts
// as a bad number and reads as 0.
std::vector<std::array<int16_t, 3>> VerticesOf(const ModelRead& r) {
  std::vector<std::array<int16_t, 3>> out;
  for (const ModelVertex& v : r.vertices) out.push_back({int16_t(v.x), int16_t(v.y), int16_t(v.z)});
  return out;
}

// Copies slots 1 to count. A count of zero or below gives an empty list, so the row with k = -2
// expects {7, {}} whatever count the reader keeps for it.
std::vector<ExpectedFace> FacesOf(const ModelRead& r) {
  std::vector<ExpectedFace> out;
  for (const Face& f : r.faces) {
    ExpectedFace e{f.colour, {}};
    for (int s = 1; s <= f.count; ++s) e.indices.push_back(f.index[s]);
    out.push_back(e);
  }
  return out;
}

// n zero vertices, then the given tail.
std::string Zeros(int n, const std::string& tail) { return std::to_string(n) + " \r\n" + tail; }

// Parses one row and compares the outcome first, then the contents. The checks do not stop the
// test, so the remaining rows still run and the row's name tells which failed. Whether the file
// ended early is not compared here; SaysWhenTheFileEndsEarly covers that.
void CheckRead(const ReadCase& c) {
  const ModelRead r = ParseModel(c.bytes, c.limits);
  EXPECT_EQ(r.problem, c.problem) << c.name;
  EXPECT_EQ(r.problemItem, c.problemItem) << c.name;
  EXPECT_EQ(r.badNumber, c.badNumber) << c.name;
  if (c.problem != ModelProblem::None) {
    // Any text will do here; the wording for a refusal is left open.
    EXPECT_FALSE(DescribeModelProblem(r).empty()) << c.name;
    return;  // a refused file is not taken: what it holds does not matter
  }
  EXPECT_EQ(VerticesOf(r), c.vertices) << c.name;
  EXPECT_EQ(FacesOf(r), c.faces) << c.name;
  EXPECT_EQ(r.cullMarks, c.marks) << c.name;
}

// Missing values read as 0, and a 0 for a count means nothing follows. With Ctrl-Z after the 4,
// the second vertex becomes {4, 0, 0} and the face count 0, so no faces or marks are expected.
// When the file ends after the first of two faces, the count of 2 is already known: the second
// face reads as colour 0 with k = 0, which leaves no index to be out of range, and both marks read
// as 0. A mark of 255 keeps its low byte as -1, and 257 as 1.
TEST(ModelFileReader, ForgivesLayout) {
  const ReadCase cases[] = {
      {"extra text after the integers is skipped with the rest of the line",
       "2 vertices\r\n1 2 3 4 five\r\n-1 -2 -3 x\r\n1 face\r\n7 3 1 2 1 99 zz\r\n\r\n-1 ", kModelerLimits,
       {{1, 2, 3}, {-1, -2, -3}}, {{7, {1, 2, 1}}}, {-1}},
      {"cull marks spread over several lines, empty lines between",
       "1 \r\n0 0 0 \r\n3 \r\n1 3 1 1 1 \r\n2 3 1 1 1 \r\n3 3 1 1 1 \r\n\r\n1\r\n\r\n-1\r\n  0 ", kModelerLimits,
       {{0, 0, 0}}, {{1, {1, 1, 1}}, {2, {1, 1, 1}}, {3, {1, 1, 1}}}, {1, -1, 0}},
      {"tabs separate, CR alone ends a line",
       "1\t\r5\t-6\t7\r1\r7\t3\t1\t1\t1\r\r-1\t", kModelerLimits, {{5, -6, 7}}, {{7, {1, 1, 1}}}, {-1}},
      {"LF alone ends a line",
       "1 \n5 6 7 extra\n1 \n7 3 1 1 1 \n\n1 ", kModelerLimits, {{5, 6, 7}}, {{7, {1, 1, 1}}}, {1}},
      {"a number may wait on a later line", "\r\n\r\n1\r\n\r\n 4\r\n5\r\n6\r\n0 ", kModelerLimits,
       {{4, 5, 6}}, {}, {}},
      {"a mark keeps its low byte", "0 \r\n2 \r\n1 0 \r\n1 0 \r\n\r\n255 257 ", kModelerLimits, {},
       {{1, {}}, {1, {}}}, {-1, 1}},
      {"Ctrl-Z ends the file: later values read as 0",
       "2 \r\n1 2 3 \r\n4\x1A 5 6 \r\n1 \r\n7 3 1 2 1 \r\n\r\n-1 ", kModelerLimits, {{1, 2, 3}, {4, 0, 0}}, {}, {}},
      {"Ctrl-Z right after the last mark", "0 \r\n1 \r\n2 0 \r\n\r\n1\x1A", kModelerLimits, {}, {{2, {}}}, {1}},
      {"the file ends inside a vertex", "2 \r\n1 2 3 \r\n4 5", kModelerLimits, {{1, 2, 3}, {4, 5, 0}}, {}, {}},
      {"the file ends after the first face", "1 \r\n1 1 1 \r\n2 \r\n7 3 1 1 1 \r\n", kModelerLimits,
       {{1, 1, 1}}, {{7, {1, 1, 1}}, {0, {}}}, {0, 0}},
      {"an empty file is an empty model", "", kModelerLimits, {}, {}, {}},
      {"a negative vertex count reads no vertices", "-3 \r\n1 \r\n7 0 \r\n\r\n5 ", kModelerLimits, {},
       {{7, {}}}, {5}},
      {"a negative face count reads no faces", "1 \r\n1 2 3 \r\n-2 \r\n7 3 1 1 1 \r\n", kModelerLimits,
       {{1, 2, 3}}, {}, {}},
      {"a negative index count reads no indices", "1 \r\n1 2 3 \r\n1 \r\n7 -2 1 1 \r\n\r\n-1 ",
       kModelerLimits, {{1, 2, 3}}, {{7, {}}}, {-1}},
      {"a leading plus is a sign", "1 \r\n+5 6 7 \r\n0 ", kModelerLimits, {{5, 6, 7}}, {}, {}},
  };
  for (const ReadCase& c : cases) CheckRead(c);
}

// After a bad token even well-formed numbers read as 0. In "4 x5 6" the 6 is lost too, and so is
// the face count further on, hence no faces. Counts read earlier still hold: 40000 in the first of
// two vertices leaves two vertices of zeros. A bad number alone does not refuse the file; it does
// so only where the resulting 0 is not allowed, as for an index.
TEST(ModelFileReader, ABadTokenZeroesTheRest) {
  const ReadCase cases[] = {
      {"among the vertices: the rest of the file reads as 0",
       "3 \r\n1 2 3 \r\n4 x5 6 \r\n7 8 9 \r\n1 \r\n7 3 1 2 1 \r\n\r\n-1 ", kModelerLimits,
       {{1, 2, 3}, {4, 0, 0}, {0, 0, 0}}, {}, {}, true},
      {"a coordinate beyond 16 bits is not a 16-bit number", "2 \r\n40000 1 2 \r\n3 4 5 \r\n0 ", kModelerLimits,
       {{0, 0, 0}, {0, 0, 0}}, {}, {}, true},
      {"a colour: the face reads as colour 0 with no indices",
       "1 \r\n1 2 3 \r\n2 \r\n7 3 1 1 1 \r\nq 3 1 1 1 \r\n\r\n-1 -1 ", kModelerLimits, {{1, 2, 3}},
       {{7, {1, 1, 1}}, {0, {}}}, {0, 0}, true},
      {"a cull mark: it and the later marks read as 0",
       "0 \r\n3 \r\n1 0 \r\n2 0 \r\n3 0 \r\n\r\n1 1- 1 ", kModelerLimits, {}, {{1, {}}, {2, {}}, {3, {}}},
       {1, 0, 0}, true},
      // An index that reads as 0 lies outside 1..N: the file is refused, and the
      // bad token is named as the cause.
      {"an index: refused, the bad number named",
       "2 \r\n1 2 3 \r\n4 5 6 \r\n2 \r\n7 3 1 2 1 \r\n8 3 1 q 2 \r\n\r\n-1 -1 ", kModelerLimits, {}, {}, {}, true,
       ModelProblem::IndexOutOfRange, 2},
  };
  for (const ReadCase& c : cases) CheckRead(c);
}

// Each limit is tried at its value and one above. Indices run from 1 to N, the vertex count: with
// two vertices, 2 is taken while 0, 3 and -2 are refused. An early end inside a face is refused
// too, because "7 3 1 1" has promised three indices and the third reads as 0.
TEST(ModelFileReader, RefusesWhatTheTablesCannotTake) {
  // Three vertices and two faces, so the edges of both limits can be reached with very short
  // files.
  const ModelLimits small{3, 2};
  const ReadCase cases[] = {
      {"vertex count at the limit", Zeros(3, "0 "), small, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {}, {}},
      {"vertex count over the limit", Zeros(4, "0 "), small, {}, {}, {}, false, ModelProblem::TooManyVertices, 4},
      {"modeler: 1001 vertices", Zeros(1001, ""), kModelerLimits, {}, {}, {}, false,
       ModelProblem::TooManyVertices, 1001},
      {"face count at the limit", "0 \r\n2 \r\n1 0 \r\n2 0 \r\n\r\n-1 -1 ", small, {}, {{1, {}}, {2, {}}},
       {-1, -1}},
      {"face count over the limit", "0 \r\n3 \r\n", small, {}, {}, {}, false, ModelProblem::TooManyFaces, 3},
      {"viewer: 801 faces", "0 \r\n801 \r\n", kViewerLimits, {}, {}, {}, false, ModelProblem::TooManyFaces, 801},
      {"k = 7 is refused", "1 \r\n1 1 1 \r\n2 \r\n7 3 1 1 1 \r\n7 7 1 1 1 1 1 1 1 \r\n\r\n-1 -1 ", kModelerLimits,
       {}, {}, {}, false, ModelProblem::TooManyIndices, 2},
      {"index 0 is refused", "1 \r\n1 1 1 \r\n1 \r\n7 3 1 0 1 \r\n\r\n-1 ", kModelerLimits, {}, {}, {}, false,
       ModelProblem::IndexOutOfRange, 1},
      {"index N + 1 is refused", "2 \r\n1 1 1 \r\n2 2 2 \r\n1 \r\n7 3 1 2 3 \r\n\r\n-1 ", kModelerLimits, {}, {},
       {}, false, ModelProblem::IndexOutOfRange, 1},
      {"a negative index is refused", "2 \r\n1 1 1 \r\n2 2 2 \r\n1 \r\n7 3 1 -2 1 \r\n\r\n-1 ", kModelerLimits, {},
       {}, {}, false, ModelProblem::IndexOutOfRange, 1},
      {"index N is taken", "2 \r\n1 1 1 \r\n2 2 2 \r\n1 \r\n7 6 1 2 2 1 2 1 \r\n\r\n-1 ", kModelerLimits,
       {{1, 1, 1}, {2, 2, 2}}, {{7, {1, 2, 2, 1, 2, 1}}}, {-1}},
      {"a face ending early reads index 0 and is refused", "1 \r\n1 1 1 \r\n1 \r\n7 3 1 1", kModelerLimits, {},
       {}, {}, false, ModelProblem::IndexOutOfRange, 1},
  };
  // The rows built by Zeros hold little more than the count: "3" and a single 0 still give three
  // vertices, the other coordinates being read as 0 past the end.
  for (const ReadCase& c : cases) CheckRead(c);
}

}  // namespace
}  // namespace grani

namespace grani {
namespace {

// A file that ends while values are still to be read reads them as 0 and says
// so, so that a program can refuse to take the part it read as a whole model.
TEST(ModelFileReader, SaysWhenTheFileEndsEarly) {
  // Ending early means that a value was still wanted when the data ran out, not that the text
  // stops abruptly. With no faces no marks are due, so the empty model is whole; with one face and
  // no mark, one value is missing. An empty file lacks even its vertex count, so it is flagged
  // although it parses as an empty model.
  const struct {
    const char* name;
    std::string bytes;
    bool endedEarly;
  } cases[] = {
      {"the empty model as written", "0 \r\n0 \r\n\r\n", false},
      {"a whole model", "1 \r\n1 2 3 \r\n1 \r\n7 3 1 1 1 \r\n\r\n-1 ", false},
      {"Ctrl-Z right after the last mark", "0 \r\n1 \r\n2 0 \r\n\r\n1\x1A", false},
      {"an empty file", "", true},
      {"inside a vertex", "2 \r\n1 2 3 \r\n4 5", true},
      {"before the cull marks", "1 \r\n1 1 1 \r\n1 \r\n7 3 1 1 1 \r\n", true},
      {"Ctrl-Z inside the faces", "1 \r\n1 1 1 \r\n2 \r\n7 3 1 1 1 \r\n\x1A 7 3 1 1 1 \r\n\r\n-1 -1 ", true},
  };
  for (const auto& c : cases) {
    const ModelRead r = ParseModel(c.bytes, kModelerLimits);
    EXPECT_EQ(r.endedEarly, c.endedEarly) << c.name;
    // No row here has a bad number or breaks a limit, so Damaged() has to follow endedEarly alone.
    EXPECT_EQ(r.Damaged(), c.endedEarly) << c.name;
    if (c.endedEarly) {
      // Unlike in CheckRead, the exact wording is fixed here.
      EXPECT_EQ(DescribeModelProblem(r), "file ends early") << c.name;
    }
  }
}

}  // namespace
}  // namespace grani
