// Model files for tests: the bytes the programs write for given vertices,
// faces and cull marks, and the project's sample model.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace grani::testing {

// The bytes of a model file, from vertex and face lists (a face: its colour,
// then its indices, at most six) and cull marks, as the programs write them.
std::string ModelText(const std::vector<std::array<int32_t, 3>>& vertices,
                      const std::vector<std::vector<int16_t>>& faces, const std::vector<int8_t>& marks);
// The bytes of the project's sample model, data/spiral.pln.
std::string SpiralText();

}  // namespace grani::testing
