// The model file (".pln"): a text of decimal integers holding the vertex
// table, the face table and one cull mark per face. The writer produces the
// layout byte for byte; the reader forgives layout, and reports what the
// receiving program must not take (counts over its tables, faces of more than
// six indices, indices outside 1..N) so that it can refuse the file whole.
//
// Layout: N; N lines "x y z"; M; M lines "colour k i1 .. ik"; an empty line;
// the M cull marks on one line without a line end. Every integer is followed
// by one space; lines end in CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/table.h"

namespace grani {

class Disk;

// A face as the programs hold it and as the file reader gives it: colour,
// used index slots, 1-based vertex numbers in outline order. A closed outline
// repeats its first vertex.
struct Face {
  int16_t colour = 0;
  int16_t count = 0;  // k, 0..6 when read from an acceptable file
  Table1<int16_t, 6> index;
  friend bool operator==(const Face&, const Face&) = default;
};

struct ModelLimits {
  int maxVertices;
  int maxFaces;
};
inline constexpr ModelLimits kModelerLimits{1000, 1000};
inline constexpr ModelLimits kViewerLimits{800, 800};
inline constexpr ModelLimits kObjectLimits{300, 300};

// Read from a file a coordinate is 16-bit; the modeler writes 32-bit ones.
struct ModelVertex {
  int32_t x = 0, y = 0, z = 0;
  friend bool operator==(const ModelVertex&, const ModelVertex&) = default;
};

// A whole model as the file holds it: what the reader gives and what a
// program writes.
struct Model {
  std::vector<ModelVertex> vertices;  // vertex i is vertices[i - 1]
  std::vector<Face> faces;
  std::vector<int8_t> cullMarks;  // one per face: the low byte of each mark
};

enum class ModelProblem : uint8_t {
  None,
  TooManyVertices,  // N over the limit (problemItem: N)
  TooManyFaces,     // M over the limit (problemItem: M)
  TooManyIndices,   // a face's k over 6 (problemItem: the face number)
  IndexOutOfRange,  // an index outside 1..N (problemItem: the face number)
};

struct ModelRead : Model {
  // The file could not be opened or read (io_error numbers); the model then
  // reads as empty, as every value read gives 0.
  int ioError = 0;
  // A token that is not an integer in the 16-bit range was met: it and every
  // later value of the file read as 0; what was read before stays. Also set
  // on a refused read whose refusal followed a bad token (an index read as 0).
  bool badNumber = false;
  // The file ended while values were still to be read; they read as 0.
  bool endedEarly = false;
  ModelProblem problem = ModelProblem::None;
  int problemItem = 0;
  // The model holds N vertices and M faces and marks (a negative count
  // reads as 0).

  bool Refused() const { return problem != ModelProblem::None; }
  // Read in part only: what a program that writes the model back must not
  // take as a whole model.
  bool Damaged() const { return badNumber || endedEarly; }
};

// Reads a model from the bytes of a file.
ModelRead ParseModel(std::string_view bytes, const ModelLimits& limits);
// Reads the named file as far as the model's last value (or its first bad
// token), never further: memory and time do not grow with what follows. A
// file that cannot be read (missing, no regular file, a read or memory
// failure) gives an empty model with ioError set.
ModelRead ReadModelFile(const Disk& disk, std::string_view cp866Name, const ModelLimits& limits);

// Stores a face read from a file: colour, count and slots 1..count. Slots
// above count keep what they held.
void StoreFace(Face& face, const Face& read);

// The file's bytes, exactly.
std::string FormatModel(const Model& model);
// Writes the file (through a temporary file renamed over the target, so a
// failed write leaves the old file whole). Returns the io_error number.
int WriteModelFile(const Disk& disk, std::string_view cp866Name, const Model& model);

// A short text naming what is wrong with a refused or unreadable file, for
// the programs' messages (CP866, plain ASCII words).
std::string DescribeModelProblem(const ModelRead& read);

}  // namespace grani
