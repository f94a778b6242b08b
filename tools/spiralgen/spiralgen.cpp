// spiralgen: writes the viewer's sample model, a tube wound as a conical
// spiral, in coloured bands. The committed data/spiral.pln is its output;
// `spiralgen --check FILE` says whether FILE still is.
//
// The tube follows a helix about the vertical z axis that narrows as it
// rises; each ring of the tube is a polygon in the plane across the helix,
// and each face joins two neighbouring points of one ring to the matching
// points of the next, closed by repeating its first index.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numbers>
#include <string>

#include "toolkit/helpers.h"
#include "toolkit/model_file.h"

namespace {

constexpr int kRings = 100;          // along the tube
constexpr int kSides = 8;            // points per ring: 800 vertices, 792 faces
constexpr double kTurns = 3.0;
// Sized to stay on the 640 x 350 screen at any turn: at depth 0 the viewer
// draws 2/3 of a unit a pixel.
constexpr double kBottomZ = -125.0;
constexpr double kTopZ = 125.0;
constexpr double kBottomRadius = 110.0;  // of the helix
constexpr double kTopRadius = 45.0;
constexpr double kBottomTube = 22.0;     // of the tube
constexpr double kTopTube = 10.0;
constexpr int kRingsPerBand = 11;
constexpr int kBandColours[] = {9, 10, 11, 12, 13, 14};

struct Vec {
  double x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Unit(Vec a) { return (1.0 / std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z)) * a; }

// The centre of the tube at u in 0..1 from the bottom to the top.
Vec Centre(double u) {
  const double t = u * kTurns * 2.0 * std::numbers::pi;
  const double r = kBottomRadius + (kTopRadius - kBottomRadius) * u;
  return {r * std::cos(t), r * std::sin(t), kBottomZ + (kTopZ - kBottomZ) * u};
}

grani::Model BuildSpiral() {
  grani::Model model;
  for (int i = 0; i < kRings; ++i) {
    const double u = double(i) / double(kRings - 1);
    const double du = 1e-4;
    const Vec c = Centre(u);
    const Vec tangent = Unit(Centre(std::min(1.0, u + du)) - Centre(std::max(0.0, u - du)));
    // Across the tube: towards the axis (level), and the direction at right
    // angles to it and to the tangent.
    const Vec inward = Unit(Vec{-c.x, -c.y, 0.0});
    const Vec side = Unit(Cross(tangent, inward));
    const Vec across = Unit(Cross(side, tangent));
    const double tube = kBottomTube + (kTopTube - kBottomTube) * u;
    for (int j = 1; j <= kSides; ++j) {
      const double phi = j * 2.0 * std::numbers::pi / kSides;
      const Vec p = c + (tube * std::cos(phi)) * across + (tube * std::sin(phi)) * side;
      model.vertices.push_back({grani::RoundAway(p.x), grani::RoundAway(p.y), grani::RoundAway(p.z)});
    }
  }
  for (int b = 0; b + 1 < kRings; ++b) {
    const int colour = kBandColours[(b / kRingsPerBand) % std::size(kBandColours)];
    for (int j = 1; j <= kSides; ++j) {
      const int k = kSides * b + j;
      const int q = j < kSides ? k + 1 : kSides * b + 1;
      grani::Face face;
      face.colour = int16_t(colour);
      face.count = 5;
      const int indices[] = {k, q, q + kSides, k + kSides, k};
      for (int s = 1; s <= 5; ++s) face.index[s] = int16_t(indices[s - 1]);
      model.faces.push_back(face);
      model.cullMarks.push_back(-1);  // always drawn
    }
  }
  return model;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string bytes = grani::FormatModel(BuildSpiral());
  if (argc == 3 && std::string(argv[1]) == "--check") {
    std::ifstream in(argv[2], std::ios::binary);
    const std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (committed == bytes) return 0;
    std::cerr << argv[2] << " differs from the generated spiral; run spiralgen " << argv[2] << " to renew it\n";
    return 1;
  }
  if (argc != 2) {
    std::cerr << "usage: spiralgen FILE | spiralgen --check FILE\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << bytes;
  return out.good() ? 0 : 1;
}
