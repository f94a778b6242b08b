// Reading a file through assimp into the model's tables.
#include "model_import/assimp_reader.h"

#include <algorithm>
#include <cmath>
#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <map>
#include <sstream>

#include "model_import/bounded_read.h"
#include "model_import/standard_colours.h"
#include "model_import/vertex_placement.h"

namespace grani::model_import {

namespace {

namespace fs = std::filesystem;

constexpr int kColourWithoutMaterial = 7;
constexpr int kMaxClosedCorners = 5;  // a face has room for five corners and the closing repeat
constexpr int8_t kAlwaysDrawn = -1;
constexpr size_t kMaxMessage = 160;
// How far from a polygon's plane, as a share of its size, a triangle that
// continues its fan may reach: a face of the programs' integer coordinates
// is seldom flat (the sample spiral's small faces bend by up to 14 %), and
// the programs fill a face flat in one colour, so a bent one looks as its
// two triangles would.
constexpr double kFanFlatness = 0.25;

// Files for the importer: only regular ones within the cap, only for
// reading, so a scene that names /dev/zero as its buffer cannot take the
// memory of the process.
class BoundedFiles : public Assimp::DefaultIOSystem {
 public:
  Assimp::IOStream* Open(const char* file, const char* mode) override {
    if (std::string_view(mode).find_first_of("wa+") != std::string_view::npos) return nullptr;
    if (!CheckRegularFile(file, kMaxModelBytes).empty()) return nullptr;
    return DefaultIOSystem::Open(file, mode);
  }
};

// The importer's message on one line, not too long.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() > kMaxMessage) text = text.substr(0, kMaxMessage) + "...";
  return text.empty() ? "not readable" : text;
}

int ColourOf(const aiMaterial* material) {
  if (material == nullptr) return kColourWithoutMaterial;
  // The material the library makes up for a format without any (STL, PLY).
  aiString name;
  if (material->Get(AI_MATKEY_NAME, name) == aiReturn_SUCCESS && std::string_view(name.C_Str()) == AI_DEFAULT_MATERIAL_NAME)
    return kColourWithoutMaterial;
  aiColor4D colour;
  if (material->Get(AI_MATKEY_COLOR_DIFFUSE, colour) == aiReturn_SUCCESS ||
      material->Get(AI_MATKEY_BASE_COLOR, colour) == aiReturn_SUCCESS)
    return NearestColour(colour.r, colour.g, colour.b);
  return kColourWithoutMaterial;
}

// The outline through the corners (0-based), closed by repeating the first.
Face ClosedFace(const int* corners, size_t n, int colour) {
  Face face;
  face.colour = int16_t(colour);
  int slot = 0;
  for (size_t j = 0; j < n; ++j) face.index[++slot] = int16_t(corners[j] + 1);
  face.index[++slot] = int16_t(corners[0] + 1);
  face.count = int16_t(slot);
  return face;
}

class SceneReading {
 public:
  SceneReading(std::string_view shownName, const ImportOptions& options) : name_(shownName), options_(options) {}

  ImportedModel Run(const aiScene& scene);

 private:
  void Fail(const std::string& what, std::string_view shortError) {
    if (result_.error.empty()) {
      result_.error = name_ + ": " + what;
      result_.shortError = shortError;
    }
  }
  // The number of the point, joining points equal to one read before.
  int Join(const aiVector3D& p);
  void TakeMesh(const aiMesh& mesh, int colour);
  struct Polygon;
  bool ContinuesFan(const Polygon& polygon, const Polygon& triangle) const;

  std::string name_;
  ImportOptions options_;
  std::map<Point, int> numbers_;
  std::vector<Point> points_;
  // The faces as 0-based corners, before the points are rounded.
  struct Polygon {
    std::vector<int> corners;
    int colour;
  };
  std::vector<Polygon> polygons_;
  size_t leftOut_ = 0;
  ImportedModel result_;
};

int SceneReading::Join(const aiVector3D& p) {
  const Point point{p.x, p.y, p.z};
  const auto [at, added] = numbers_.try_emplace(point, int(points_.size()));
  if (added) points_.push_back(point);
  return at->second;
}

void SceneReading::TakeMesh(const aiMesh& mesh, int colour) {
  const size_t firstOfMesh = polygons_.size();
  for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
    const aiFace& face = mesh.mFaces[f];
    if (face.mNumIndices < 3) {
      ++leftOut_;
      continue;
    }
    Polygon polygon{{}, colour};
    for (unsigned j = 0; j < face.mNumIndices; ++j) {
      const unsigned v = face.mIndices[j];
      if (v >= mesh.mNumVertices) continue;  // the importer's validation refuses these; kept safe regardless
      const int number = Join(mesh.mVertices[v]);
      // A corner equal to the one before adds nothing to the outline.
      if (polygon.corners.empty() || polygon.corners.back() != number) polygon.corners.push_back(number);
    }
    while (polygon.corners.size() > 1 && polygon.corners.back() == polygon.corners.front()) polygon.corners.pop_back();
    if (polygon.corners.size() < 3) {
      ++leftOut_;
      continue;
    }
    if (polygon.corners.size() == 3 && polygons_.size() > firstOfMesh && ContinuesFan(polygons_.back(), polygon))
      polygons_.back().corners.push_back(polygon.corners[2]);
    else
      polygons_.push_back(std::move(polygon));
  }
}

// A triangle (a, c, d) right after a polygon (a, b, ..., c) of the same mesh
// continues its fan when d lies on the far side of the edge a-c and, within
// a small share of the polygon's size, in its plane: it is then a piece of
// the same face, as a format of only triangles splits a polygon (plnconv's
// own exports among them), and the face is taken whole again.
bool SceneReading::ContinuesFan(const Polygon& polygon, const Polygon& triangle) const {
  const std::vector<int>& p = polygon.corners;
  const std::vector<int>& t = triangle.corners;
  if (p.size() >= size_t(kMaxClosedCorners) || polygon.colour != triangle.colour) return false;
  if (t[0] != p.front() || t[1] != p.back() || std::find(p.begin(), p.end(), t[2]) != p.end()) return false;
  const auto sub = [](const Point& x, const Point& y) { return Point{x[0] - y[0], x[1] - y[1], x[2] - y[2]}; };
  const auto cross = [](const Point& x, const Point& y) {
    return Point{x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
  };
  const auto dot = [](const Point& x, const Point& y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
  const Point& a = points_[size_t(p[0])];
  const Point& b = points_[size_t(p[1])];
  const Point& c = points_[size_t(p.back())];
  const Point& d = points_[size_t(t[2])];
  const Point normal = cross(sub(b, a), sub(c, a));
  const double area = std::sqrt(dot(normal, normal));
  if (area == 0) return false;
  // d beyond the edge a-c, away from b.
  if (dot(cross(sub(c, a), sub(d, a)), normal) <= 0) return false;
  const double distance = std::abs(dot(normal, sub(d, a))) / area;
  const double size = std::sqrt(std::max(dot(sub(c, a), sub(c, a)), dot(sub(d, b), sub(d, b))));
  return distance <= kFanFlatness * size;
}

ImportedModel SceneReading::Run(const aiScene& scene) {
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh* mesh = scene.mMeshes[m];
    for (unsigned v = 0; mesh != nullptr && v < mesh->mNumVertices; ++v)
      if (!std::isfinite(mesh->mVertices[v].x) || !std::isfinite(mesh->mVertices[v].y) ||
          !std::isfinite(mesh->mVertices[v].z)) {
        Fail("a coordinate that is not a number (nan or infinite)", "bad coordinate");
        return result_;
      }
  }
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh* mesh = scene.mMeshes[m];
    if (mesh == nullptr) continue;
    const aiMaterial* material = mesh->mMaterialIndex < scene.mNumMaterials ? scene.mMaterials[mesh->mMaterialIndex]
                                                                            : nullptr;
    TakeMesh(*mesh, ColourOf(material));
  }
  if (polygons_.empty()) {
    Fail(leftOut_ > 0 ? "no faces, only " + std::to_string(leftOut_) + " point(s) and line(s): a model holds faces"
                      : "no faces: nothing of a model in it",
         "no faces in it");
    return result_;
  }
  size_t faces = 0;
  for (const Polygon& p : polygons_) faces += p.corners.size() <= size_t(kMaxClosedCorners) ? 1 : p.corners.size() - 2;
  const ModelLimits& limits = options_.limits;
  if (points_.size() > size_t(limits.maxVertices) || faces > size_t(limits.maxFaces)) {
    Fail(std::to_string(points_.size()) + " vertices and " + std::to_string(faces) +
             " faces; the model may have at most " + std::to_string(limits.maxVertices) + " and " +
             std::to_string(limits.maxFaces) + " (--simplify reduces it to fit)",
         points_.size() > size_t(limits.maxVertices) ? "too many vertices" : "too many faces");
    return result_;
  }
  Rounded rounded = RoundPoints(points_, PlacementFor(points_, options_));
  if (rounded.badPoint) {
    Fail("vertex " + std::to_string(*rounded.badPoint + 1) + ": " + rounded.why, "coordinate out of range");
    return result_;
  }
  result_.model.vertices = std::move(rounded.vertices);
  for (const Polygon& p : polygons_) {
    const size_t n = p.corners.size();
    if (n <= size_t(kMaxClosedCorners)) {
      result_.model.faces.push_back(ClosedFace(p.corners.data(), n, p.colour));
    } else {
      for (size_t j = 1; j + 1 < n; ++j) {
        const int triangle[3] = {p.corners[0], p.corners[j], p.corners[j + 1]};
        result_.model.faces.push_back(ClosedFace(triangle, 3, p.colour));
      }
    }
  }
  result_.model.cullMarks.assign(result_.model.faces.size(), kAlwaysDrawn);
  if (leftOut_ > 0)
    result_.notes.push_back(name_ + ": " + std::to_string(leftOut_) +
                            " point(s), line(s) and face(s) of fewer than three corners left out");
  return result_;
}

// Why a text PLY file is cut short (fewer lines after its header than the
// elements it declares), or the empty text: the library's reader takes such
// a file as what it found.
std::string CutPly(const fs::path& file) {
  std::string why;
  const std::optional<std::string> bytes = ReadRegularFile(file, kMaxModelBytes, &why);
  if (!bytes) return "";
  const size_t end = bytes->find("end_header");
  if (end == std::string::npos) return "";
  std::istringstream header(bytes->substr(0, end));
  long declared = 0;
  bool ascii = false;
  for (std::string line; std::getline(header, line);) {
    std::istringstream words(line);
    std::string first, second;
    long count = 0;
    words >> first >> second;
    if (first == "format") ascii = second == "ascii";
    if (first == "element" && words >> count && count > 0) declared += count;
  }
  if (!ascii) return "";
  long lines = 0;
  std::istringstream body(bytes->substr(end));
  std::string line;
  std::getline(body, line);  // the end_header line
  while (std::getline(body, line))
    if (line.find_first_not_of(" \t\r") != std::string::npos) ++lines;
  if (lines >= declared) return "";
  return "file ends early: its header declares " + std::to_string(declared) + " elements, " + std::to_string(lines) +
         " lines hold them";
}

}  // namespace

ImportedModel ReadWithAssimp(const fs::path& file, std::string_view shownName, const ImportOptions& options) {
  ImportedModel failed;
  const std::string why = CheckRegularFile(file, kMaxModelBytes);
  if (!why.empty()) {
    failed.error = std::string(shownName) + ": cannot read: " + why;
    failed.shortError = "cannot read: " + why;
    return failed;
  }
  Assimp::Importer importer;
  importer.SetIOHandler(new BoundedFiles);  // the importer owns it
  // Each mesh placed where its nodes put it; equal corners of a mesh joined;
  // what is broken refused rather than read on.
  const unsigned steps = aiProcess_PreTransformVertices | aiProcess_JoinIdenticalVertices |
                         aiProcess_ValidateDataStructure;
  const aiScene* scene = importer.ReadFile(file.string(), steps);
  if (scene == nullptr) {
    failed.error = std::string(shownName) + ": not read: " + OneLine(importer.GetErrorString());
    failed.shortError = "not a model it reads";
    return failed;
  }
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".ply") {
    const std::string cut = CutPly(file);
    if (!cut.empty()) {
      failed.error = std::string(shownName) + ": " + cut;
      failed.shortError = "file ends early";
      return failed;
    }
  }
  return SceneReading(shownName, options).Run(*scene);
}

std::vector<std::string> AssimpReadExtensions() {
  Assimp::Importer importer;
  std::string list;  // "*.3ds;*.obj;..."
  importer.GetExtensionList(list);
  std::vector<std::string> extensions;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, ';');) {
    if (item.rfind("*.", 0) == 0) item.erase(0, 2);
    std::transform(item.begin(), item.end(), item.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (!item.empty()) extensions.push_back(item);
  }
  std::sort(extensions.begin(), extensions.end());
  extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());
  return extensions;
}

}  // namespace grani::model_import
