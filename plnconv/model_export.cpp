// Building a scene of the model for assimp's exporters.
#include "plnconv/model_export.h"

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <array>
#include <map>
#include <memory>

#include "model_import/obj_line_scan.h"
#include "model_import/standard_colours.h"
#include "platform/palette.h"

namespace grani::plnconv {

namespace {

using model_import::FaceCorners;
using model_import::kColourNames;
using model_import::MaterialOf;

// What each format's writer expects: only triangles, or any polygon.
bool HoldsPolygons(std::string_view id) {
  static constexpr std::string_view kPolygonFormats[] = {"collada", "x",      "ply",     "plyb",
                                                         "fbx",     "fbxa",   "assbin",  "assxml", "assjson"};
  return std::find(std::begin(kPolygonFormats), std::end(kPolygonFormats), id) != std::end(kPolygonFormats);
}

// Where two exporters write one extension, the one an output gets.
constexpr std::pair<std::string_view, std::string_view> kPreferred[] = {
    {"stl", "stlb"}, {"ply", "plyb"}, {"gltf", "gltf2"}, {"glb", "glb2"}};

// The corners of a face as the format gets them: in the order that makes its
// normal (right-handed, counter-clockwise seen from the front) point to the
// side the programs draw. A face of cull mark 0 is drawn when the eye sees
// its outline turn clockwise, so its corners are reversed.
std::vector<int16_t> OrientedCorners(const Face& face, int8_t cullMark) {
  std::vector<int16_t> corners = FaceCorners(face);
  if (cullMark == 0) std::reverse(corners.begin(), corners.end());
  return corners;
}

std::unique_ptr<aiScene> BuildScene(const ModelRead& model, bool triangles, Exported* result) {
  // The faces of each colour, as 1-based vertex numbers.
  std::map<int, std::vector<std::vector<int16_t>>> byColour;
  for (size_t f = 0; f < model.faces.size(); ++f) {
    const std::vector<int16_t> corners = OrientedCorners(model.faces[f], model.cullMarks[f]);
    if (corners.size() < 3) {
      ++result->facesLeftOut;
      continue;
    }
    auto& faces = byColour[MaterialOf(model.faces[f].colour)];
    if (!triangles) {
      faces.push_back(corners);
      continue;
    }
    for (size_t j = 1; j + 1 < corners.size(); ++j) faces.push_back({corners[0], corners[j], corners[j + 1]});
  }

  auto scene = std::make_unique<aiScene>();
  scene->mNumMaterials = 16;
  scene->mMaterials = new aiMaterial*[16];
  for (unsigned c = 0; c < 16; ++c) {
    auto* material = new aiMaterial;
    const aiString name{std::string(kColourNames[c])};
    material->AddProperty(&name, AI_MATKEY_NAME);
    const aiColor4D colour(kPalette[c].r / 255.0f, kPalette[c].g / 255.0f, kPalette[c].b / 255.0f, 1.0f);
    material->AddProperty(&colour, 1, AI_MATKEY_COLOR_DIFFUSE);
    material->AddProperty(&colour, 1, AI_MATKEY_BASE_COLOR);
    scene->mMaterials[c] = material;
  }

  // The meshes hang from one node below the root: some writers (3MF) write
  // only the root's children.
  scene->mRootNode = new aiNode("scene");
  auto* node = new aiNode("model");
  scene->mRootNode->addChildren(1, &node);
  // Every scene has a mesh, even a model without faces: some writers need one.
  if (byColour.empty()) byColour[7];
  scene->mNumMeshes = unsigned(byColour.size());
  scene->mMeshes = new aiMesh*[scene->mNumMeshes];
  node->mNumMeshes = scene->mNumMeshes;
  node->mMeshes = new unsigned[scene->mNumMeshes];
  unsigned m = 0;
  for (const auto& [colour, faces] : byColour) {
    auto* mesh = new aiMesh;
    mesh->mName = kColourNames[size_t(colour)].data();
    mesh->mMaterialIndex = unsigned(colour);
    // The kinds of faces the mesh holds, as readers check them.
    mesh->mPrimitiveTypes = 0;
    for (const auto& corners : faces)
      mesh->mPrimitiveTypes |= corners.size() == 3 ? aiPrimitiveType_TRIANGLE : aiPrimitiveType_POLYGON;
    if (faces.empty()) mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    // The mesh's own vertices, numbered in the order its faces first use them.
    std::vector<int> local(model.vertices.size() + 1, -1);
    std::vector<aiVector3D> vertices;
    for (const auto& corners : faces)
      for (const int16_t v : corners)
        if (local[size_t(v)] < 0) {
          local[size_t(v)] = int(vertices.size());
          const ModelVertex& p = model.vertices[size_t(v - 1)];
          vertices.emplace_back(float(p.x), float(p.y), float(p.z));
        }
    if (vertices.empty()) vertices.emplace_back(0.0f, 0.0f, 0.0f);
    mesh->mNumVertices = unsigned(vertices.size());
    mesh->mVertices = new aiVector3D[vertices.size()];
    std::copy(vertices.begin(), vertices.end(), mesh->mVertices);
    mesh->mNumFaces = unsigned(faces.size());
    mesh->mFaces = faces.empty() ? nullptr : new aiFace[faces.size()];
    for (size_t f = 0; f < faces.size(); ++f) {
      aiFace& face = mesh->mFaces[f];
      face.mNumIndices = unsigned(faces[f].size());
      face.mIndices = new unsigned[face.mNumIndices];
      for (size_t j = 0; j < faces[f].size(); ++j) face.mIndices[j] = unsigned(local[size_t(faces[f][j])]);
    }
    result->faces += faces.size();
    scene->mMeshes[m] = mesh;
    node->mMeshes[m] = m;
    ++m;
  }
  return scene;
}

// A new folder only this run uses, removed with what is in it.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plnconv-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bool ExportThroughFolder(Assimp::Exporter& exporter, const aiScene& scene, const ExportFormat& format,
                         const std::string& stem, std::vector<ExportedFile>* files, std::string* why) {
  const PrivateFolder folder;
  if (folder.path().empty()) {
    *why = std::string("no temporary folder: ") + std::strerror(errno);
    return false;
  }
  const std::string main = stem + "." + format.extension;
  if (exporter.Export(&scene, format.id, (folder.path() / main).string()) != aiReturn_SUCCESS) {
    *why = exporter.GetErrorString();
    return false;
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path(), ec)) {
    std::string bytes;
    std::ifstream in(entry.path(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::string name = entry.path().filename().string();
    files->push_back({name == main ? "" : name, std::move(bytes)});
  }
  // The output first, as from the blobs.
  std::stable_partition(files->begin(), files->end(), [](const ExportedFile& f) { return f.name.empty(); });
  if (files->empty() || !files->front().name.empty()) {
    *why = "it wrote no " + main;
    return false;
  }
  return true;
}

}  // namespace

std::vector<ExportFormat> ExportFormats() {
  Assimp::Exporter exporter;
  std::vector<ExportFormat> formats;
  for (size_t i = 0; i < exporter.GetExportFormatCount(); ++i) {
    const aiExportFormatDesc* d = exporter.GetExportFormatDescription(i);
    const std::string id = d->id;
    // OBJ is plnconv's own. The others left out write what the library's own
    // reader does not give back: a renderer's scene, STEP, its dumps as text,
    // glTF 1 (whose reader fails on them), and 3DS (whose reader turns the
    // axes its writer kept), binary FBX (whose reader refuses them; the text
    // FBX writer's are read).
    static constexpr std::string_view kLeftOut[] = {"obj",  "objnomtl", "pbrt", "stp", "assxml",
                                                    "assjson", "gltf", "glb", "3ds", "fbx"};
    if (std::find(std::begin(kLeftOut), std::end(kLeftOut), id) != std::end(kLeftOut)) continue;
    formats.push_back({id, d->fileExtension, d->description, !HoldsPolygons(id)});
  }
  return formats;
}

std::optional<ExportFormat> FormatById(std::string_view id) {
  for (ExportFormat& f : ExportFormats())
    if (f.id == id) return f;
  return std::nullopt;
}

std::optional<ExportFormat> FormatForExtension(std::string_view extension) {
  for (const auto& [ext, id] : kPreferred)
    if (ext == extension) return FormatById(id);
  for (ExportFormat& f : ExportFormats())
    if (f.extension == extension) return f;
  return std::nullopt;
}

Exported ExportModel(const ModelRead& model, const ExportFormat& format, const std::string& stem) {
  Exported result;
  const std::unique_ptr<aiScene> scene = BuildScene(model, format.trianglesOnly, &result);
  Assimp::Exporter exporter;
  // Always into a folder of this run's own, read back from there: the 3MF
  // writer opens its zip by name on the disk even when asked for memory
  // blobs, and would leave a file named after the output in the current
  // folder. A glTF's buffer is written beside it there as STEM.bin.
  std::string why;
  if (!ExportThroughFolder(exporter, *scene, format, stem, &result.files, &why))
    result.error = "the " + format.id + " writer failed: " + why;
  return result;
}

}  // namespace grani::plnconv
