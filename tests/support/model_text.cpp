// Model files for tests, written by the programs' own writer.
#include "tests/support/model_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "toolkit/model_file.h"

#ifndef GRANI_DATA_DIR
#error "GRANI_DATA_DIR names the project's data folder"
#endif

namespace grani::testing {

// A list {7, 1, 2, 3} becomes colour 7, count 3 and index[1..3] = 1, 2, 3, as face slots are
// numbered from 1.
std::string ModelText(const std::vector<std::array<int32_t, 3>>& vertices,
                      const std::vector<std::vector<int16_t>>& faces, const std::vector<int8_t>& marks) {
  Model model;
  for (const auto& v : vertices) model.vertices.push_back({v[0], v[1], v[2]});
  for (const auto& f : faces) {
    Face face;
    EXPECT_LE(f.size(), 7u) << "a face has room for 6 indices";
    // EXPECT_LE records a failure without stopping, so this skip keeps the loop below within slot
    // 6; the marks still go in whole.
    if (f.size() > 7) continue;
    // at(0) throws on an empty list, before count could become -1.
    face.colour = f.at(0);
    face.count = int16_t(f.size() - 1);
    for (size_t i = 1; i < f.size(); ++i) face.index[long(i)] = f[i];
    model.faces.push_back(face);
  }
  model.cullMarks = marks;
  return FormatModel(model);
}

std::string SpiralText() {
  // Binary mode keeps the CR LF pairs; a file that cannot be opened gives an empty string.
  std::ifstream in(std::filesystem::path(GRANI_DATA_DIR) / "spiral.pln", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace grani::testing
