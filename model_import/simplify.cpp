// Reducing a model with meshoptimizer until it fits the tables.
#include "model_import/simplify.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cfloat>
#include <map>

namespace grani::model_import {

namespace {

// Fits a model into the face and vertex limits by cutting its polygons into triangles, grouping
// them by colour and running the simplifier on each group with ever smaller targets. SimplifyToFit
// builds the groups once, and Reduce starts from them on each try, so errors do not pile up from
// try to try. The first try within both limits is written back as closed triangles with renumbered
// vertices; if none is, the result keeps fits false.
constexpr int8_t kAlwaysDrawn = -1;
// Each try asks for this share of the faces of the try before.
constexpr double kStep = 0.9;
constexpr int kMaxTries = 60;

// The distinct corners of a face, 0-based, in outline order.
std::vector<unsigned> Corners(const Face& face, size_t vertexCount) {
  // Numbers outside the vertex table are dropped here, so later indexing by a corner stays in
  // range. The closing repeat goes too: the outline 1, 2, 3, 1 gives 0, 1, 2.
  std::vector<unsigned> corners;
  for (int s = 1; s <= std::min<int>(face.count, 6); ++s) {
    const int v = face.index[s] - 1;
    if (v < 0 || size_t(v) >= vertexCount) continue;
    if (std::find(corners.begin(), corners.end(), unsigned(v)) == corners.end()) corners.push_back(unsigned(v));
  }
  return corners;
}

struct Reduction {
  std::map<int, std::vector<unsigned>> triangles;  // per colour
  double error = 0;
};

Reduction Reduce(const std::map<int, std::vector<unsigned>>& groups, const std::vector<float>& positions,
                 size_t totalTriangles, size_t targetTriangles, unsigned options) {
  Reduction r;
  const size_t vertexCount = positions.size() / 3;
  for (const auto& [colour, indices] : groups) {
    const size_t triangles = indices.size() / 3;
    // Each colour gets its share of the target, rounded down but at least one triangle: 3000 of
    // 12000 triangles with a target of 8000 give 2000, or 6000 indices. totalTriangles must not be
    // zero.
    const size_t target = std::max<size_t>(1, triangles * targetTriangles / totalTriangles) * 3;
    std::vector<unsigned> out(indices.size());
    float error = 0;
    // With FLT_MAX as the error bound, error does not hold the reduction back. The call may still
    // stop above its target, so the caller counts what came back.
    const size_t n = meshopt_simplify(out.data(), indices.data(), indices.size(), positions.data(), vertexCount,
                                      3 * sizeof(float), std::min(target, indices.size()), FLT_MAX, options, &error);
    out.resize(n);
    r.error = std::max(r.error, double(error));
    r.triangles[colour] = std::move(out);
  }
  return r;
}

}  // namespace

Simplified SimplifyToFit(const Model& model, const ModelLimits& limits) {
  Simplified result;
  if (model.vertices.size() <= size_t(limits.maxVertices) && model.faces.size() <= size_t(limits.maxFaces)) {
    result.fits = true;
    result.model = model;
    return result;
  }
  std::vector<float> positions;
  positions.reserve(model.vertices.size() * 3);
  for (const auto& v : model.vertices)
    for (const int32_t c : {v.x, v.y, v.z}) positions.push_back(float(c));
  std::map<int, std::vector<unsigned>> groups;
  size_t totalTriangles = 0;
  for (const Face& face : model.faces) {
    const std::vector<unsigned> c = Corners(face, model.vertices.size());
    // A fan round the first corner: five corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (size_t j = 1; j + 1 < c.size(); ++j) {
      groups[face.colour].insert(groups[face.colour].end(), {c[0], c[j], c[j + 1]});
      ++totalTriangles;
    }
  }
  if (totalTriangles == 0) return result;

  // Fewer faces each try: first with every border kept, then, should that
  // not get the model small enough, with the borders free to move.
  for (const unsigned options : {unsigned(meshopt_SimplifyLockBorder), 0u}) {
    size_t target = std::min<size_t>(totalTriangles, size_t(limits.maxFaces));
    for (int attempt = 0; attempt < kMaxTries && target > 0; ++attempt, target = size_t(double(target) * kStep)) {
      const Reduction r = Reduce(groups, positions, totalTriangles, target, options);
      size_t faces = 0;
      // Numbers are given in order of first use, so vertices that no triangle uses drop out and
      // the others retain their exact coordinates.
      std::vector<int> number(model.vertices.size(), 0);  // new 1-based numbers, 0: not used
      int used = 0;
      for (const auto& [colour, tris] : r.triangles) {
        faces += tris.size() / 3;
        for (const unsigned v : tris)
          if (number[v] == 0) number[v] = ++used;
      }
      if (faces > size_t(limits.maxFaces) || used > limits.maxVertices) continue;

      Model& out = result.model;
      out.vertices.resize(size_t(used));
      for (size_t v = 0; v < number.size(); ++v)
        if (number[v] != 0) out.vertices[size_t(number[v] - 1)] = model.vertices[v];
      for (const auto& [colour, tris] : r.triangles)
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
          Face face;
          face.colour = int16_t(colour);
          face.count = 4;
          face.index[1] = int16_t(number[tris[t]]);
          face.index[2] = int16_t(number[tris[t + 1]]);
          face.index[3] = int16_t(number[tris[t + 2]]);
          face.index[4] = face.index[1];
          out.faces.push_back(face);
        }
      out.cullMarks.assign(out.faces.size(), kAlwaysDrawn);
      result.fits = true;
      result.error = r.error;
      result.bordersMoved = options == 0;
      return result;
    }
  }
  return result;
}

}  // namespace grani::model_import
