// PlnconvMain: the command line, the three conversions and their messages.
#include "plnconv/plnconv_main.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "backends/headless/palette_png.h"
#include "entry/tool_error.h"
#include "plnconv/file_bytes.h"
#include "plnconv/obj_reader.h"
#include "plnconv/obj_writer.h"
#include "plnconv/standard_colours.h"
#include "plnconv/viewer_picture.h"
#include "toolkit/model_file.h"

namespace grani::plnconv {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTool = "plnconv";
constexpr int kDone = 0;
constexpr int kBadInput = 1;
constexpr int kBadUsage = 2;

constexpr std::string_view kUsage =
    "usage: plnconv FILE.pln OUT.obj\n"
    "       plnconv FILE.obj OUT.pln [--scale S] [--viewer]\n"
    "       plnconv FILE.pln OUT.png [--angles X,Y,Z] [--wire]\n"
    "       plnconv --help\n";

constexpr std::string_view kHelp = R"(
Converts grani models (.pln, as modeler and viewer write them) to and from
Wavefront OBJ, which Blender, MeshLab and most other 3D tools read, and draws
a model as the viewer shows it.

.pln -> .obj
  OUT.obj holds one "v x y z" per vertex, in the model's order, and one
  element per face: "f" with the face's corners for a face of three or more
  distinct corners (the closing repeat of the first corner, and any other
  repeat, left out), "l" for a face of one or two (one corner: "l I I", as
  a line names two vertices); a face without indices has no element.
  Coordinates stay as they are; z is up in grani, so import with Z up.
  Each face's colour is a material of OUT.mtl ("mtllib"), which holds the
  16 standard colours in colour-number order: black, blue, green, cyan,
  red, magenta, brown, lightgray, darkgray, lightblue, lightgreen,
  lightcyan, lightred, lightmagenta, yellow, white ("usemtl" before each
  change; a colour outside 0..15 uses the material of its low four bits,
  the colour the screen shows).
  Comments keep what OBJ has no room for:
    # pln model N M                   the vertex and face counts, at the top
    # pln face COLOUR K I1 .. IK CULL  before each face: its colour, index
                                      count, indices and cull mark
  so .obj -> .pln of this file gives the same .pln back, byte for byte.

.obj -> .pln
  The file is read with tinyobjloader (its .mtl files from beside it).
  Vertices: each coordinate times S (--scale, default 1), rounded to the
  nearest integer, halves away from zero; a coordinate that does not fit
  16 bits (-32768..32767) after scaling is refused, not wrapped.
  Faces: a polygon of up to 5 corners becomes one face closed as the
  modeler closes the faces it captures: the corners in the file's order,
  then the first corner again. A larger polygon is split into a fan of
  triangles from its first corner, each closed the same way. The colour is
  the standard colour nearest to the diffuse colour (Kd) of the polygon's
  material, or 7 (light grey) without one; the cull mark is -1 (always
  drawn). Lines, points, normals and texture coordinates are left out.
  Limits: 1000 vertices and 1000 faces, what the modeler holds; --viewer:
  800 and 800, what the viewer holds as well.
  A file plnconv wrote gets its exact faces back: besides tinyobjloader,
  plnconv scans the file's lines itself for its "# pln" comments (and to name
  the line of a refused vertex or face). When the "# pln model" comment is
  there and the comments agree with what tinyobjloader read (the counts,
  and each polygon with the corners and material of its comment, in order),
  the faces are taken from the comments: "l" lines and faces without
  indices included, with their colours, counts and cull marks. When they do
  not agree (the file was edited), a note says where, and the faces are
  taken from the geometry as for any other file.

.pln -> .png
  The picture the viewer shows of the model, drawn by the viewer itself, run
  without a window: started with the model (so in outline mode), switched
  to filled drawing by one "wire" command unless --wire is given, then
  turned by its key steps of 8 degrees towards the angles X,Y,Z (whole
  degrees, default 0,0,0; reduced by the remainder of 360 as the viewer
  reduces them): "6" or "4" for X, then "1" or "9" for Y, then "2" or "8"
  for Z, and what is left below a step of an axis set directly after its
  presses. So --angles 16,0,0 is the picture after two presses of "6".
  Written as a 640 x 350 8-bit palette PNG whose palette index is the colour
  number. The model must fit the viewer (800 vertices, 800 faces).

A .pln file is read as the programs read it, but one they would misread (a
value that is not a whole number in -32768..32767, a face of more than six
indices or naming a missing vertex, more vertices or faces than the
program holds) is refused rather than converted.

Errors go to stderr as plnconv: FILE:LINE: what is wrong (FILE: alone where
no line can be named, as for .pln files); notes (what was left out) likewise.
Exit status: 0 written; 1 bad input (a file that cannot be read, is not a
model, breaks a limit or holds a coordinate out of range, or an output that
cannot be written); 2 bad usage.
)";

struct UsageError {
  std::string message;
};

enum class Conversion { PlnToObj, ObjToPln, PlnToPng };

struct Invocation {
  Conversion conversion = Conversion::PlnToObj;
  fs::path input;
  fs::path output;
  double scale = 1.0;
  bool viewerLimits = false;
  std::array<int32_t, 3> angles{};
  bool wire = false;
};

std::string Extension(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

double ReadScale(const std::string& value) {
  char* end = nullptr;
  const double s = std::strtod(value.c_str(), &end);
  if (value.empty() || *end != '\0' || !std::isfinite(s) || s <= 0)
    throw UsageError{"--scale needs a number above 0"};
  return s;
}

std::array<int32_t, 3> ReadAngles(const std::string& value) {
  std::array<int32_t, 3> angles{};
  const char* p = value.data();
  const char* end = value.data() + value.size();
  for (size_t i = 0; i < 3; ++i) {
    const auto [next, ec] = std::from_chars(p, end, angles[i]);
    const bool last = i == 2;
    if (ec != std::errc() || (last ? next != end : next == end || *next != ','))
      throw UsageError{"--angles needs three whole numbers of degrees, X,Y,Z"};
    p = next + (last ? 0 : 1);
  }
  return angles;
}

// Null when --help was asked for.
std::optional<Invocation> ReadCommandLine(int argc, const char* const* argv) {
  Invocation inv;
  std::vector<std::string> files;
  std::vector<std::string> given;
  const auto once = [&](const std::string& option) {
    if (std::find(given.begin(), given.end(), option) != given.end()) throw UsageError{option + " given twice"};
    given.push_back(option);
  };
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") return std::nullopt;
    if (word.size() < 2 || word[0] != '-') {
      files.push_back(word);
      continue;
    }
    if (word == "--viewer" || word == "--wire") {
      once(word);
      (word == "--viewer" ? inv.viewerLimits : inv.wire) = true;
      continue;
    }
    if (word != "--scale" && word != "--angles") throw UsageError{"unknown option " + word};
    once(word);
    if (i + 1 >= argc) throw UsageError{word + " needs a value"};
    const std::string value = argv[++i];
    if (word == "--scale")
      inv.scale = ReadScale(value);
    else
      inv.angles = ReadAngles(value);
  }
  if (files.size() != 2) throw UsageError{files.size() < 2 ? "FILE and OUT are needed" : "too many files"};
  inv.input = files[0];
  inv.output = files[1];

  const std::string from = Extension(inv.input), to = Extension(inv.output);
  if (from == ".pln" && to == ".obj")
    inv.conversion = Conversion::PlnToObj;
  else if (from == ".obj" && to == ".pln")
    inv.conversion = Conversion::ObjToPln;
  else if (from == ".pln" && to == ".png")
    inv.conversion = Conversion::PlnToPng;
  else
    throw UsageError{"converts .pln to .obj or .png, and .obj to .pln (by the names' extensions)"};

  const auto has = [&](const char* option) { return std::find(given.begin(), given.end(), option) != given.end(); };
  if (inv.conversion != Conversion::ObjToPln && (has("--scale") || has("--viewer")))
    throw UsageError{"--scale and --viewer are for .obj -> .pln"};
  if (inv.conversion != Conversion::PlnToPng && (has("--angles") || has("--wire")))
    throw UsageError{"--angles and --wire are for .pln -> .png"};
  return inv;
}

// The reason a .pln file cannot be converted, or the empty text.
std::string ModelFileProblem(const ModelRead& read, const ModelLimits& limits, std::string_view holder) {
  if (read.problem == ModelProblem::TooManyVertices)
    return std::to_string(read.problemItem) + " vertices; " + std::string(holder) + " takes at most " +
           std::to_string(limits.maxVertices);
  if (read.problem == ModelProblem::TooManyFaces)
    return std::to_string(read.problemItem) + " faces; " + std::string(holder) + " takes at most " +
           std::to_string(limits.maxFaces);
  if (read.problem == ModelProblem::TooManyIndices)
    return "face " + std::to_string(read.problemItem) + " has more than 6 indices";
  if (read.problem == ModelProblem::IndexOutOfRange)
    return "face " + std::to_string(read.problemItem) + " names a vertex outside 1.." +
           std::to_string(read.vertices.size());
  if (read.badNumber) return "a value that is not a whole number in -32768..32767; this is not a model file";
  return "";
}

// Reads a .pln file; on failure says why on err and gives nullopt.
std::optional<ModelRead> ReadPln(const fs::path& file, const ModelLimits& limits, std::string_view holder,
                                 std::ostream& err) {
  std::string why;
  const std::optional<std::string> bytes = ReadFileBytes(file, &why);
  if (!bytes) {
    Report(err, kTool, file.string() + ": cannot read: " + why);
    return std::nullopt;
  }
  ModelRead read = ParseModel(*bytes, limits);
  const std::string problem = ModelFileProblem(read, limits, holder);
  if (!problem.empty()) {
    Report(err, kTool, file.string() + ": " + problem);
    return std::nullopt;
  }
  return read;
}

bool Written(const fs::path& file, const std::string& failure, std::ostream& err) {
  if (failure.empty()) return true;
  Report(err, kTool, file.string() + ": cannot write: " + failure);
  return false;
}

int PlnToObj(const Invocation& inv, std::ostream& out, std::ostream& err) {
  const std::optional<ModelRead> model = ReadPln(inv.input, kModelerLimits, "the modeler", err);
  if (!model) return kBadInput;
  fs::path mtl = inv.output;
  mtl.replace_extension(".mtl");
  if (!Written(mtl, WriteFileBytes(mtl, FormatStandardMtl()), err)) return kBadInput;
  if (!Written(inv.output, WriteFileBytes(inv.output, FormatObj(*model, mtl.filename().string())), err))
    return kBadInput;
  out << inv.output.string() << ": " << model->vertices.size() << " vertices, " << model->faces.size()
      << " faces; " << mtl.string() << ": the 16 colours\n";
  return kDone;
}

int ObjToPln(const Invocation& inv, std::ostream& out, std::ostream& err) {
  const ObjReadOptions options{.scale = inv.scale, .limits = inv.viewerLimits ? kViewerLimits : kModelerLimits};
  const ObjModel read = ReadObjModel(inv.input, inv.input.string(), options);
  for (const std::string& note : read.notes) Report(err, kTool, note);
  if (!read.error.empty()) return ReportError(err, kTool, read.error, kBadInput);
  if (!Written(inv.output, WriteFileBytes(inv.output, FormatModel(read.model)), err)) return kBadInput;
  out << inv.output.string() << ": " << read.model.vertices.size() << " vertices, " << read.model.faces.size()
      << " faces" << (read.exactFaces ? " (exact faces from the comments)" : "") << "\n";
  return kDone;
}

int PlnToPng(const Invocation& inv, std::ostream& out, std::ostream& err) {
  // Checked here first, so that a file the viewer would refuse or misread is
  // an error rather than a picture of an empty model.
  if (!ReadPln(inv.input, kViewerLimits, "the viewer", err)) return kBadInput;
  std::string why;
  const std::optional<ViewerPicture> picture = DrawAsViewer(inv.input, inv.angles, inv.wire, &why);
  if (!picture) {
    return ReportError(err, kTool, inv.input.string() + ": " + why, kBadInput);
  }
  if (!Written(inv.output, WritePalettePng(inv.output, picture->width, picture->height, picture->pixels.data()),
               err))
    return kBadInput;
  out << inv.output.string() << ": " << picture->width << " x " << picture->height << "\n";
  return kDone;
}

}  // namespace

int PlnconvMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  std::optional<Invocation> inv;
  try {
    inv = ReadCommandLine(argc, argv);
  } catch (const UsageError& e) {
    Report(err, kTool, e.message);
    err << kUsage;
    return kBadUsage;
  }
  if (!inv) {
    out << kUsage << kHelp;
    return kDone;
  }
  switch (inv->conversion) {
    case Conversion::PlnToObj: return PlnToObj(*inv, out, err);
    case Conversion::ObjToPln: return ObjToPln(*inv, out, err);
    case Conversion::PlnToPng: return PlnToPng(*inv, out, err);
  }
  return kBadUsage;
}

}  // namespace grani::plnconv
