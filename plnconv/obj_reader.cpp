// Reading an OBJ file into a model: tinyobjloader reads the file; the line
// scan names lines in messages and supplies the "# pln" comments.
#include "plnconv/obj_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "plnconv/file_bytes.h"
#include "plnconv/obj_line_scan.h"
#include "plnconv/obj_writer.h"
#include "plnconv/standard_colours.h"
#include "tiny_obj_loader.h"
#include "toolkit/helpers.h"

namespace grani::plnconv {

namespace {

namespace fs = std::filesystem;

// Turns OBJ text into a model of 16-bit vertices and coloured faces. Run scans the lines, lets
// tinyobjloader parse the same text, then takes the vertices and after them the polygons, whose
// corners are checked against the vertex count. The faces come from the "# pln" comments if these
// match the polygons, else from the polygons themselves. The steps share one Reading object: the
// first error stays in result_.error and ends the run, while notes only gather. Vertex numbers are
// 0-based in polygons, but 1-based in faces and comments.
constexpr int kColourWithoutMaterial = 7;
constexpr int kMaxClosedCorners = 5;  // a face has room for five corners and the closing repeat
constexpr int kMaxReaderCorners = 255;  // the reader counts a face's corners in one byte
// The cull mark given to faces taken from the geometry, where no comment supplies one.
constexpr int8_t kAlwaysDrawn = -1;

// Opens a file of an mtllib line in the .obj's folder (names with any
// characters, the folder's own included).
class MtlBesideObj : public tinyobj::MaterialReader {
 public:
  explicit MtlBesideObj(fs::path folder) : folder_(std::move(folder)) {}
  bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                  std::map<std::string, int>* names, std::string* warn, std::string* err) override {
    // An .obj named without a folder has an empty parent path; the name is then opened from the
    // current folder.
    std::ifstream in(folder_.empty() ? fs::path(name) : folder_ / name);
    if (!in) {
      *warn += "material file " + name + " not found beside the .obj\n";
      return false;
    }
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
  // Tells a colour found in a material from the default 7; CommentsAgree compares only the former.
  bool hasMaterial = false;
  // The line of its "f" element, or 0 when that is not known.
  int line = 0;
};

// Holds what one run gathers. Run adds to polygons_ and result_ without clearing them, so an
// object serves one text only.
class Reading {
 public:
  Reading(std::string_view shownName, const ObjReadOptions& options) : name_(shownName), options_(options) {}

  ObjModel Run(std::string_view text, const fs::path& mtlFolder);

 private:
  std::string Where(int line) const {
    return line > 0 ? name_ + ":" + std::to_string(line) + ": " : name_ + ": ";
  }
  // Only the first failure is kept, so that one that follows from it cannot hide the cause.
  void Fail(int line, const std::string& what) {
    if (result_.error.empty()) result_.error = Where(line) + what;
  }
  // A note already in the list is not added again, so a message the reader repeats shows once.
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
  ObjReadOptions options_;
  ObjLineScan scan_;
  std::vector<Polygon> polygons_;
  ObjModel result_;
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
    // Empty lines and a lone dot carry no message.
    if (!line.empty() && line != ".") lines.push_back(line);
  }
  return lines;
}

ObjModel Reading::Run(std::string_view text, const fs::path& mtlFolder) {
  // The scan comes before the reader because the corner check below must stop the run before the
  // reader sees such a face. Its line numbers also serve the messages of the later steps.
  scan_ = ScanObjLines(text);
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
  // Polygons must stay whole: TakePolygons pairs them one to one with the "f" lines of three or
  // more corners, and CommentsAgree matches them corner by corner. Triangles would break both.
  const bool read = tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, &in, &mtl,
                                     /*triangulate=*/false);
  if (!read) {
    const std::vector<std::string> lines = MessageLines(errors);
    const std::string first = lines.empty() ? "not readable as OBJ" : lines.front();
    // The prefix is 14 characters long, so position 14 holds the letter of the element: "Failed
    // parse `f' line" gives f. The size test keeps that access inside the text.
    if (first.rfind("Failed parse `", 0) == 0 && first.size() > 15)
      Fail(LineOfMessage(first), std::string("an index of the '") + first[14] + "' line is 0 or not a number");
    else
      Fail(LineOfMessage(first), first);
    return result_;
  }
  TakeReaderMessages(warnings, errors);
  TakeVertices(attrib);
  if (Failed()) return result_;
  TakePolygons(shapes, materials);
  if (Failed()) return result_;
  // Either all faces come from the comments or all from the geometry; the two are not mixed.
  if (CommentsAgree())
    TakeCommentFaces();
  else
    TakeGeometryFaces();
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
      // A message is left out when it begins with one of these texts, whatever details follow.
      const bool own = std::any_of(std::begin(kOwnReports), std::end(kOwnReports),
                                   [&](std::string_view r) { return line.rfind(r, 0) == 0; });
      if (!own) Note(Where(0) + "reader: " + line);
    }
}

void Reading::TakeVertices(const tinyobj::attrib_t& attrib) {
  // The coordinates lie flat, three to a vertex: vertex i starts at 3 * i.
  const size_t count = attrib.vertices.size() / 3;
  // The scan finds exactly the reader's vertex lines; should it not, no line
  // is named rather than a wrong one.
  const bool linesKnown = scan_.vertexLines.size() == count;
  const auto lineOf = [&](size_t i) { return linesKnown ? scan_.vertexLines[i] : 0; };
  const size_t limit = size_t(options_.limits.maxVertices);
  if (count > limit) {
    // Index limit is the first vertex too many: with a limit of 100, the line named is that of the
    // 101st.
    Fail(lineOf(limit), "more than " + std::to_string(limit) + " vertices; the model may have at most " +
                            std::to_string(limit));
    return;
  }
  static constexpr char kAxis[] = {'x', 'y', 'z'};
  for (size_t i = 0; i < count; ++i) {
    std::array<int32_t, 3> v{};
    for (size_t a = 0; a < 3; ++a) {
      const double read = attrib.vertices[3 * i + a];
      // The range is checked after scaling and before rounding: 16383.75 times 2 is 32767.5 and
      // fails, while -32768.4 passes and becomes -32768. NaN makes both comparisons false, so
      // without the isfinite test it would get through.
      const double scaled = read * options_.scale;
      // Halves round away from zero, so 32767.5 would become 32768.
      if (!std::isfinite(scaled) || scaled <= -32768.5 || scaled >= 32767.5) {
        std::ostringstream what;
        // The default six digits would print 32768.75 as 32768.8, which is not the value that was
        // tested.
        what.precision(10);
        what << kAxis[a] << " = " << read;
        if (options_.scale != 1.0) what << " times " << options_.scale << " = " << scaled;
        what << " does not fit 16 bits (-32768..32767)";
        Fail(lineOf(i), what.str());
        return;
      }
      v[a] = RoundAway(scaled);
    }
    result_.model.vertices.push_back({v[0], v[1], v[2]});
  }
}

void Reading::TakePolygons(const std::vector<tinyobj::shape_t>& shapes,
                           const std::vector<tinyobj::material_t>& materials) {
  // The reader keeps the faces of three or more corners, in file order.
  std::vector<int> lines;
  int leftOut = 0, firstLeftOut = 0;
  for (const ObjFaceLine& f : scan_.faceLines) {
    // Skipping the short faces keeps the lists in step, so that lines[k] belongs to the reader's
    // polygon k. Of the faces left out, the first one's line and the count are enough for the
    // single note at the end.
    if (f.corners >= 3) {
      lines.push_back(f.line);
    } else if (leftOut++ == 0) {
      firstLeftOut = f.line;
    }
  }
  const int vertexCount = int(result_.model.vertices.size());
  // Runs on across the shapes, because lines covers the whole file. The offset into the corner
  // indices starts again at 0 in each shape.
  size_t number = 0;
  for (const tinyobj::shape_t& shape : shapes) {
    size_t at = 0;
    for (size_t f = 0; f < shape.mesh.num_face_vertices.size(); ++f, ++number) {
      Polygon p;
      p.line = number < lines.size() ? lines[number] : 0;
      const size_t n = shape.mesh.num_face_vertices[f];
      for (size_t j = 0; j < n; ++j) {
        const int v = shape.mesh.indices[at + j].vertex_index;
        if (v < 0) {
          Fail(p.line, "a relative index reaches before the first vertex");
          return;
        }
        // The count is that of the whole file, so a face may name a vertex that comes after it.
        // Later steps store the number without another check.
        if (v >= vertexCount) {
          Fail(p.line, "a corner names vertex " + std::to_string(v + 1) + ", but there are " +
                           std::to_string(vertexCount) + " vertices");
          return;
        }
        p.corners.push_back(v);
      }
      at += n;
      // The reader gives -1 for a face without a known material; the polygon then keeps colour 7.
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
  // A file without the model comment is simply taken by its geometry, without a note. Every other
  // mismatch goes through differ, which notes the reason.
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
  // The first polygon not yet paired with a comment. Both lists are in file order, so one pass
  // pairs them.
  size_t next = 0;
  for (const PlnFaceComment& c : scan_.faces) {
    // The scan already made sure that indices are at least 1, so only the upper end is tested.
    for (int j = 1; j <= c.face.count; ++j)
      if (c.face.index[j] > vertexCount)
        return differ(c.line, "the face comment names vertex " + std::to_string(c.face.index[j]) +
                                  " of " + std::to_string(vertexCount));
    const std::vector<int16_t> corners = FaceCorners(c.face);
    if (corners.size() < 3) continue;  // an "l" line or nothing: the reader does not keep it
    if (next == polygons_.size()) return differ(c.line, "the face of this comment is missing");
    const Polygon& p = polygons_[next++];
    // Vertex 5 in the comment is 4 in the polygon. Length, order and starting corner all count: an
    // outline 2 3 1 does not match a comment of 1 2 3.
    const bool sameCorners = std::equal(corners.begin(), corners.end(), p.corners.begin(), p.corners.end(),
                                        [](int16_t a, int b) { return a == b + 1; });
    if (!sameCorners) return differ(p.line, "the face differs from its comment on line " + std::to_string(c.line));
    // Without a known material the polygon's colour is just the default 7. Comparing it would
    // reject comments of other colours merely because the material file was not found.
    if (p.hasMaterial && p.colour != MaterialOf(c.face.colour))
      return differ(p.line, "the face's material differs from the colour of its comment on line " +
                                std::to_string(c.line));
  }
  // Each comment found its polygon, but some are left over, such as a face another tool added.
  if (next != polygons_.size()) return differ(polygons_[next].line, "a face without a comment");
  return true;
}

void Reading::AddFace(const Face& face, int8_t cullMark, int line) {
  // After a failure nothing more is added, so TakeCommentFaces can run its loop to the end without
  // checking.
  if (Failed()) return;
  const size_t limit = size_t(options_.limits.maxFaces);
  if (result_.model.faces.size() == limit) {
    Fail(line, "more than " + std::to_string(limit) + " faces; the model may have at most " + std::to_string(limit));
    return;
  }
  result_.model.faces.push_back(face);
  // The two lists grow together: cullMarks[i] belongs to faces[i], and users of the model index
  // both alike.
  result_.model.cullMarks.push_back(cullMark);
}

void Reading::TakeCommentFaces() {
  result_.exactFaces = true;
  // Every comment gives a face, even one of fewer than three corners that has no polygon. The
  // number of faces is thus the one in the model comment, which CommentsAgree has checked.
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
  // Slots start at 1 and hold 1-based numbers: corners 0, 1, 2 become 1, 2, 3 and the closing 1,
  // with count 4. Five corners fill all six slots, so callers must split larger outlines first.
  // The list must not be empty, as its first corner is read again below.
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
    // Six corners are one too many and give four triangles: (0 1 2), (0 2 3), (0 3 4) and (0 4 5).
    // Each counts towards the face limit, so a file with fewer polygons than maxFaces can still
    // exceed it.
    if (n <= size_t(kMaxClosedCorners)) {
      AddFace(ClosedFace(p.corners, p.colour), kAlwaysDrawn, p.line);
    } else {
      // A fan of triangles from the first corner.
      for (size_t j = 1; j + 1 < n; ++j)
        AddFace(ClosedFace({p.corners[0], p.corners[j], p.corners[j + 1]}, p.colour), kAlwaysDrawn, p.line);
    }
    // AddFace fails when the model is full; the remaining polygons could add nothing.
    if (Failed()) return;
  }
}

}  // namespace

ObjModel ParseObjModel(std::string_view text, const fs::path& mtlFolder, std::string_view shownName,
                       const ObjReadOptions& options) {
  return Reading(shownName, options).Run(text, mtlFolder);
}

ObjModel ReadObjModel(const fs::path& file, std::string_view shownName, const ObjReadOptions& options) {
  std::string why;
  const std::optional<std::string> text = ReadFileBytes(file, &why);
  if (!text) {
    ObjModel failed;
    // The result then holds no model, only this error, so callers must look at error first.
    failed.error = std::string(shownName) + ": cannot read: " + why;
    return failed;
  }
  // The .obj's own folder is where its material files are looked for; shownName serves only the
  // messages.
  return ParseObjModel(*text, file.parent_path(), shownName, options);
}

}  // namespace grani::plnconv
