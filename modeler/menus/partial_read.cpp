// Judging and completing a model file read only in part.
#include "modeler/menus/partial_read.h"

namespace grani {

bool refusedWhole(const ModelRead& read) {
  if (!read.Refused()) return false;
  // Once the reader has failed or run out, every value it gives is 0: an
  // index it then refused is one the cut made, not one the file wrote.
  return !(read.Damaged() && read.problem == ModelProblem::IndexOutOfRange);
}

ModelRead completedAsRead(ModelRead read) {
  // Faces past the one the reader stopped in are already colour 0 with no
  // slots, and the slots the cut made are 0.
  read.cullMarks.resize(read.faces.size(), 0);
  return read;
}

std::string partReadMessage(std::string_view name, const ModelRead& read) {
  if (!read.Damaged()) return "";
  return std::string(name) + " read in part: " + DescribeModelProblem(read);
}

}  // namespace grani
