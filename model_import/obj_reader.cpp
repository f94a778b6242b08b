// Reading an OBJ file into a model: tinyobjloader reads the file; the line
// scan names lines in messages and supplies the "# pln" comments.
#include "model_import/obj_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>

#include "model_import/bounded_read.h"
#include "model_import/obj_line_scan.h"
#include "model_import/standard_colours.h"
#include "model_import/vertex_placement.h"
#include "tiny_obj_loader.h"

namespace grani::model_import {

namespace {

namespace fs = std::filesystem;

constexpr int kColourWithoutMaterial = 7;
constexpr int kMaxClosedCorners = 5;  // a face has room for five corners and the closing repeat
constexpr int kMaxReaderCorners = 255;  // the reader counts a face's corners in one byte
constexpr int8_t kAlwaysDrawn = -1;

// Opens a file of an mtllib line in the .obj's folder (names with any
// characters, the folder's own included): a regular file of a sensible size,
// so that "mtllib /dev/zero" is a note, not the end of the memory.
class MtlBesideObj : public tinyobj::MaterialReader {
 public:
  explicit MtlBesideObj(fs::path folder) : folder_(std::move(folder)) {}
  bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                  std::map<std::string, int>* names, std::string* warn, std::string* err) override {
    std::string why;
    const std::optional<std::string> text =
        ReadRegularFile(folder_.empty() ? fs::path(name) : folder_ / name, kMaxMaterialBytes, &why);
    if (!text) {
      *warn += "material file " + name + (why == std::strerror(ENOENT) ? " not found beside the .obj"
                                                                       : " not read: " + why) + "\n";
      return false;
    }
    std::istringstream in(*text);
    tinyobj::LoadMtl(names, materials, &in, warn, err);
    return true;
  }

 private:
  fs::path folder_;
};

// A polygon as the reader gave it: 0-based vertex numbers in order.
struct Polygon {
  std::vector<int> corners;
  int colour = kColourWithoutMaterial;
  bool hasMaterial = false;
  int line = 0;
};

class Reading {
 public:
  Reading(std::string_view shownName, const ImportOptions& options) : name_(shownName), options_(options) {}

  ImportedModel Run(std::string_view text, const fs::path& mtlFolder);

 private:
  std::string Where(int line) const {
    return line > 0 ? name_ + ":" + std::to_string(line) + ": " : name_ + ": ";
  }
  void Fail(int line, const std::string& what, std::string_view shortError = "not a usable OBJ model") {
    if (result_.error.empty()) {
      result_.error = Where(line) + what;
      result_.shortError = shortError;
    }
  }
  void Note(const std::string& note) {
    if (std::find(result_.notes.begin(), result_.notes.end(), note) == result_.notes.end())
      result_.notes.push_back(note);
  }
  bool Failed() const { return !result_.error.empty(); }

  void TakeReaderMessages(const std::string& warnings, const std::string& errors);
  void TakeVertices(const tinyobj::attrib_t& attrib);
  void TakePolygons(const std::vector<tinyobj::shape_t>& shapes, const std::vector<tinyobj::material_t>& materials);
  bool CommentsAgree();
  void TakeCommentFaces();
  void TakeGeometryFaces();
  void AddFace(const Face& face, int8_t cullMark, int line);

  std::string name_;
  ImportOptions options_;
  ObjLineScan scan_;
  std::vector<Polygon> polygons_;
  ImportedModel result_;
};

// The number in "... line N ..." of a reader message, or 0.
int LineOfMessage(const std::string& message) {
  const size_t at = message.rfind("line ");
  if (at == std::string::npos) return 0;
  return std::atoi(message.c_str() + at + 5);
}

std::vector<std::string> MessageLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line != ".") lines.push_back(line);
  }
  return lines;
}

ImportedModel Reading::Run(std::string_view text, const fs::path& mtlFolder) {
  // A byte order mark of UTF-8 would hide the first line from the reader.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  scan_ = ScanObjLines(text);
  if (scan_.badLine != 0) {
    Fail(scan_.badLine, scan_.badLineWhy);
    return result_;
  }
  // A face of more corners than the reader can count would be read wrongly.
  for (const ObjFaceLine& f : scan_.faceLines)
    if (f.corners > kMaxReaderCorners) {
      Fail(f.line, "a face of " + std::to_string(f.corners) + " corners; at most " +
                       std::to_string(kMaxReaderCorners) + " can be read");
      return result_;
    }

  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string warnings, errors;
  std::istringstream in{std::string(text)};
  MtlBesideObj mtl(mtlFolder);
  const bool read = tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, &in, &mtl,
                                     /*triangulate=*/false);
  if (!read) {
    const std::vector<std::string> lines = MessageLines(errors);
    const std::string first = lines.empty() ? "not readable as OBJ" : lines.front();
    if (first.rfind("Failed parse `", 0) == 0 && first.size() > 15)
      Fail(LineOfMessage(first), std::string("an index of the '") + first[14] + "' line is 0 or not a number");
    else
      Fail(LineOfMessage(first), first);
    return result_;
  }
  TakeReaderMessages(warnings, errors);
  // A file of nothing the reader takes (another format, a text) is no model;
  // an empty model is one only as plnconv writes it, with its comment.
  if (attrib.vertices.empty() && !scan_.model) {
    Fail(0, "no vertices: not an OBJ model");
    return result_;
  }
  TakeVertices(attrib);
  if (Failed()) return result_;
  TakePolygons(shapes, materials);
  if (Failed()) return result_;
  if (CommentsAgree())
    TakeCommentFaces();
  else
    TakeGeometryFaces();
  if (!Failed() && result_.model.faces.empty() && !scan_.model)
    Fail(0, "no faces, only " + std::to_string(result_.model.vertices.size()) + " vertices: a model holds faces",
         "no faces in it");
  return result_;
}

void Reading::TakeReaderMessages(const std::string& warnings, const std::string& errors) {
  // What the scan reports better (with its line) is left out here; normals
  // and texture coordinates are not used at all.
  static constexpr std::string_view kOwnReports[] = {"Degenerated face", "Vertex indices out of bounds",
                                                     "Vertex normal indices out of bounds",
                                                     "Vertex texcoord indices out of bounds"};
  for (const std::string& text : {warnings, errors})
    for (const std::string& line : MessageLines(text)) {
      const bool own = std::any_of(std::begin(kOwnReports), std::end(kOwnReports),
                                   [&](std::string_view r) { return line.rfind(r, 0) == 0; });
      if (!own) Note(Where(0) + "reader: " + line);
    }
}

void Reading::TakeVertices(const tinyobj::attrib_t& attrib) {
  const size_t count = attrib.vertices.size() / 3;
  // The scan finds exactly the reader's vertex lines; should it not, no line
  // is named rather than a wrong one.
  const bool linesKnown = scan_.vertexLines.size() == count;
  const auto lineOf = [&](size_t i) { return linesKnown ? scan_.vertexLines[i] : 0; };
  const size_t limit = size_t(options_.limits.maxVertices);
  if (count > limit) {
    Fail(lineOf(limit), "more than " + std::to_string(limit) + " vertices; the model may have at most " +
                            std::to_string(limit), "too many vertices");
    return;
  }
  std::vector<Point> points(count);
  for (size_t i = 0; i < count; ++i)
    for (size_t a = 0; a < 3; ++a) points[i][a] = attrib.vertices[3 * i + a];
  Rounded rounded = RoundPoints(points, PlacementFor(points, options_));
  if (rounded.badPoint) {
    Fail(lineOf(*rounded.badPoint), rounded.why, "coordinate out of range");
    return;
  }
  result_.model.vertices = std::move(rounded.vertices);
}

void Reading::TakePolygons(const std::vector<tinyobj::shape_t>& shapes,
                           const std::vector<tinyobj::material_t>& materials) {
  // The reader keeps the faces of three or more corners, in file order.
  std::vector<int> lines;
  int leftOut = 0, firstLeftOut = 0;
  for (const ObjFaceLine& f : scan_.faceLines) {
    if (f.corners >= 3) {
      lines.push_back(f.line);
    } else if (leftOut++ == 0) {
      firstLeftOut = f.line;
    }
  }
  const int vertexCount = int(result_.model.vertices.size());
  size_t number = 0;
  for (const tinyobj::shape_t& shape : shapes) {
    size_t at = 0;
    for (size_t f = 0; f < shape.mesh.num_face_vertices.size(); ++f, ++number) {
      Polygon p;
      p.line = number < lines.size() ? lines[number] : 0;
      const size_t n = shape.mesh.num_face_vertices[f];
      for (size_t j = 0; j < n; ++j) {
        const int v = shape.mesh.indices[at + j].vertex_index;
        // The scan has named any index that is out of range as written; this
        // is what the reader made of one all the same.
        if (v < 0) {
          Fail(p.line, "a relative index reaches before the first vertex");
          return;
        }
        if (v >= vertexCount) {
          Fail(p.line, "a corner names vertex " + std::to_string(v + 1) + ", but there are " +
                           std::to_string(vertexCount) + " vertices");
          return;
        }
        p.corners.push_back(v);
      }
      at += n;
      const int id = f < shape.mesh.material_ids.size() ? shape.mesh.material_ids[f] : -1;
      if (id >= 0 && size_t(id) < materials.size()) {
        const auto& kd = materials[size_t(id)].diffuse;
        p.colour = NearestColour(kd[0], kd[1], kd[2]);
        p.hasMaterial = true;
      }
      polygons_.push_back(std::move(p));
    }
  }
  if (leftOut > 0)
    Note(Where(firstLeftOut) + std::to_string(leftOut) + " face(s) of fewer than three corners left out");
}

// The comments of a file plnconv wrote stand for its faces when the file
// still has what they describe: the counts, and each polygon with the
// corners (and, where a material is known, the colour) of its comment.
bool Reading::CommentsAgree() {
  if (!scan_.model) return false;
  const auto differ = [&](int line, const std::string& why) {
    Note(Where(line) + why + "; the faces are taken from the geometry instead");
    return false;
  };
  if (scan_.badCommentLine != 0) return differ(scan_.badCommentLine, scan_.badComment);
  const int vertexCount = int(result_.model.vertices.size());
  if (scan_.model->vertexCount != vertexCount)
    return differ(scan_.model->line, "the model comment counts " + std::to_string(scan_.model->vertexCount) +
                                         " vertices, the file has " + std::to_string(vertexCount));
  if (size_t(scan_.model->faceCount) != scan_.faces.size())
    return differ(scan_.model->line, "the model comment counts " + std::to_string(scan_.model->faceCount) +
                                         " faces, the file has " + std::to_string(scan_.faces.size()) +
                                         " face comments");
  size_t next = 0;
  for (const PlnFaceComment& c : scan_.faces) {
    for (int j = 1; j <= c.face.count; ++j)
      if (c.face.index[j] > vertexCount)
        return differ(c.line, "the face comment names vertex " + std::to_string(c.face.index[j]) +
                                  " of " + std::to_string(vertexCount));
    const std::vector<int16_t> corners = FaceCorners(c.face);
    if (corners.size() < 3) continue;  // an "l" line or nothing: the reader does not keep it
    if (next == polygons_.size()) return differ(c.line, "the face of this comment is missing");
    const Polygon& p = polygons_[next++];
    const bool sameCorners = std::equal(corners.begin(), corners.end(), p.corners.begin(), p.corners.end(),
                                        [](int16_t a, int b) { return a == b + 1; });
    if (!sameCorners) return differ(p.line, "the face differs from its comment on line " + std::to_string(c.line));
    if (p.hasMaterial && p.colour != MaterialOf(c.face.colour))
      return differ(p.line, "the face's material differs from the colour of its comment on line " +
                                std::to_string(c.line));
  }
  if (next != polygons_.size()) return differ(polygons_[next].line, "a face without a comment");
  return true;
}

void Reading::AddFace(const Face& face, int8_t cullMark, int line) {
  if (Failed()) return;
  const size_t limit = size_t(options_.limits.maxFaces);
  if (result_.model.faces.size() == limit) {
    Fail(line, "more than " + std::to_string(limit) + " faces; the model may have at most " + std::to_string(limit),
         "too many faces");
    return;
  }
  result_.model.faces.push_back(face);
  result_.model.cullMarks.push_back(cullMark);
}

void Reading::TakeCommentFaces() {
  result_.exactFaces = true;
  for (const PlnFaceComment& c : scan_.faces) {
    Face face;
    StoreFace(face, c.face);
    AddFace(face, c.cullMark, c.line);
  }
}

// The outline through the corners (0-based numbers), closed by repeating the
// first as the modeler closes a captured face.
Face ClosedFace(const std::vector<int>& corners, int colour) {
  Face face;
  face.colour = int16_t(colour);
  int slot = 0;
  for (const int v : corners) face.index[++slot] = int16_t(v + 1);
  face.index[++slot] = int16_t(corners.front() + 1);
  face.count = int16_t(slot);
  return face;
}

void Reading::TakeGeometryFaces() {
  if (scan_.lineElements + scan_.pointElements > 0)
    Note(Where(0) + std::to_string(scan_.lineElements) + " line(s) (l) and " + std::to_string(scan_.pointElements) +
         " point(s) (p) left out: a model holds faces");
  for (const Polygon& p : polygons_) {
    const size_t n = p.corners.size();
    if (n <= size_t(kMaxClosedCorners)) {
      AddFace(ClosedFace(p.corners, p.colour), kAlwaysDrawn, p.line);
    } else {
      // A fan of triangles from the first corner.
      for (size_t j = 1; j + 1 < n; ++j)
        AddFace(ClosedFace({p.corners[0], p.corners[j], p.corners[j + 1]}, p.colour), kAlwaysDrawn, p.line);
    }
    if (Failed()) return;
  }
}

// Counts the vertices and faces of the lines read so far, as the reading
// would take them (a polygon of more than five corners is a fan of
// triangles), so that a file over the limits is refused at the line that
// passes them, without reading the rest of it.
class LimitWatch {
 public:
  explicit LimitWatch(const ModelLimits& limits) : limits_(limits) {}

  // False once the lines read so far are over a limit.
  bool operator()(std::string_view soFar) {
    for (;;) {
      size_t end = scanned_;
      while (end < soFar.size() && soFar[end] != '\n' && soFar[end] != '\r') ++end;
      // A line is counted once its end is known (a CR may be followed by LF).
      if (end + 1 >= soFar.size() && !(end < soFar.size() && soFar[end] == '\n')) return true;
      if (!Count(soFar.substr(scanned_, end - scanned_))) return false;
      if (soFar[end] == '\r' && soFar[end + 1] == '\n') ++end;
      scanned_ = end + 1;
    }
  }

  int overLine = 0;
  std::string over;

 private:
  bool Count(std::string_view text) {
    ++line_;
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos || text.size() < start + 2) return true;
    const char kind = text[start];
    if ((kind != 'v' && kind != 'f') || (text[start + 1] != ' ' && text[start + 1] != '\t')) return true;
    if (kind == 'v') {
      if (++vertices_ <= limits_.maxVertices) return true;
      return Over("more than " + std::to_string(limits_.maxVertices) + " vertices; the model may have at most " +
                  std::to_string(limits_.maxVertices));
    }
    int corners = 0;
    for (size_t i = start + 1; i < text.size(); ++i)
      if (text[i] != ' ' && text[i] != '\t' && (text[i - 1] == ' ' || text[i - 1] == '\t')) ++corners;
    faces_ += corners < 3 ? 0 : corners <= kMaxClosedCorners ? 1 : corners - 2;
    if (faces_ <= limits_.maxFaces) return true;
    return Over("more than " + std::to_string(limits_.maxFaces) + " faces; the model may have at most " +
                std::to_string(limits_.maxFaces));
  }
  bool Over(std::string what) {
    overLine = line_;
    over = std::move(what);
    return false;
  }

  ModelLimits limits_;
  size_t scanned_ = 0;
  int line_ = 0;
  long long vertices_ = 0;
  long long faces_ = 0;
};

}  // namespace

ImportedModel ParseObjModel(std::string_view text, const fs::path& mtlFolder, std::string_view shownName,
                            const ImportOptions& options) {
  return Reading(shownName, options).Run(text, mtlFolder);
}

ImportedModel ReadObjModel(const fs::path& file, std::string_view shownName, const ImportOptions& options) {
  std::string why;
  LimitWatch watch(options.limits);
  const std::optional<std::string> text =
      ReadRegularFile(file, kMaxModelBytes, &why, [&](std::string_view soFar) { return watch(soFar); });
  ImportedModel failed;
  if (!text) {
    failed.error = std::string(shownName) + ": cannot read: " + why;
    failed.shortError = "cannot read: " + why;
  } else if (watch.overLine != 0) {
    failed.error = std::string(shownName) + ":" + std::to_string(watch.overLine) + ": " + watch.over;
    failed.shortError = watch.over.find("vertices") != std::string::npos ? "too many vertices" : "too many faces";
  } else {
    return ParseObjModel(*text, file.parent_path(), shownName, options);
  }
  return failed;
}

}  // namespace grani::model_import
