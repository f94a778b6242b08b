// PlnconvMain: the command line, the three conversions and their messages.
#include "plnconv/plnconv_main.h"

#include <algorithm>
#include <array>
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
#include "model_import/bounded_read.h"
#include "model_import/model_import.h"
#include "model_import/standard_colours.h"
#include "plnconv/file_bytes.h"
#include "plnconv/model_export.h"
#include "plnconv/obj_writer.h"
#include "plnconv/viewer_picture.h"
#include "toolkit/model_file.h"

namespace grani::plnconv {

namespace {

namespace fs = std::filesystem;

// Turns a command line into one file conversion, or a list of formats, and reports the result
// through the two streams it is given. ReadCommandLine settles everything that can be judged from
// the words alone and fills an Invocation; PlnconvMain then hands that to the function for its
// conversion. The three conversions from .pln first pass the input through ReadPln, which refuses
// a damaged or oversized model before anything is written. Errors and notes go to err, a closing
// summary to out only after the writing succeeded, and the return value is the exit status.
constexpr std::string_view kTool = "plnconv";
// The help text promises these values to scripts. The conversion functions return only the first
// two; kBadUsage comes from PlnconvMain, when the command line itself is refused and no file has
// been opened for conversion.
constexpr int kDone = 0;
constexpr int kBadInput = 1;
constexpr int kBadUsage = 2;

constexpr std::string_view kUsage =
    "usage: plnconv FILE.pln OUT.obj\n"
    "       plnconv FILE.pln OUT.stl|.ply|.gltf|.glb|.3mf|.dae|... [--format ID]\n"
    "       plnconv FILE.obj|.stl|.ply|... OUT.pln [--scale S | --fit N] [--viewer] [--simplify]\n"
    "       plnconv FILE.pln OUT.png [--angles X,Y,Z] [--wire] [--aspect] [--model-only]\n"
    "       plnconv --formats | --help\n";

// Printed as it stands after kUsage; the line break right after the opening parenthesis gives the
// blank line between the two. The raw string ends at the first closing parenthesis followed by a
// double quote, so the text must not contain that pair. Limits, the 8 degree step and the picture
// sizes are written out here by hand, so a change to the constants behind them has to be repeated
// in this text.
constexpr std::string_view kHelp = R"(
Converts grani models (.pln, as modeler and viewer write them) to and from
Wavefront OBJ, which Blender, MeshLab and most other 3D tools read, to and
from every other format the assimp library reads or writes (STL, PLY, glTF,
3MF, Collada, ...; plnconv --formats lists them), and draws a model as the
viewer shows it.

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

.pln -> .stl .ply .gltf .glb .3mf .dae ... (any format --formats lists)
  Written by assimp's exporter for the extension (--format ID picks one by
  the id --formats shows: --format stl for ASCII STL, as .stl is binary).
  Each colour is a mesh with its standard colour as material; each face
  keeps its corners in outline order, split into a fan of triangles where
  the format holds only triangles, and faces the way the programs draw it:
  a face of cull mark 1 or -1 has its corners counter-clockwise seen from
  its drawn side (its normal points there), a face of mark 0 is reversed.
  Coordinates stay as they are (z is up). Faces of fewer than three
  corners are left out, with a note saying how many; cull marks and
  colours outside 0..15 are not kept. A glTF's buffer goes beside it as
  OUT-NAME.bin.

.obj -> .pln
  The file is read with tinyobjloader (its .mtl files from beside it).
  Vertices: each coordinate times S (--scale, default 1), rounded to the
  nearest integer, halves away from zero; a coordinate that does not fit
  16 bits (-32768..32767) after scaling is refused, not wrapped, and one
  that is not a decimal number (nan, inf, 0x10, a word) is refused with its
  line, as is a corner that names no vertex, a line of binary data or
  UTF-16 text, and a file with no vertex at all.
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

.stl .ply .gltf .glb .off .3ds .dae ... -> .pln (any format --formats lists)
  Read with assimp: the meshes placed where the scene's nodes put them,
  equal points joined into one vertex, then as for OBJ: polygons of up to
  5 corners closed, larger ones split into fans, the colour nearest to the
  material's diffuse colour, cull mark -1, points and lines left out.

Options for -> .pln:
  --scale S      each coordinate times S (a number above 0)
  --fit N        instead: centred on the origin and scaled so that the
                 largest extent is N units. Without either, a model under
                 10 units across gets a note suggesting --fit.
  --viewer       the viewer's limits (800 and 800) instead of the modeler's
  --simplify     a model over the limits is reduced to fit them with
                 meshoptimizer's simplifier (its faces as triangles, each
                 colour on its own, borders kept where that is enough) at
                 the least error that fits; a note says how many vertices
                 and faces went and the error reached. Without it a model
                 over the limits is refused, naming the counts.
  A file over 32 MB, or anything but a regular file (a device, a FIFO, a
  folder), is not read; an OBJ over the limits is refused at the line that
  passes them, without reading on. A material (.mtl) file is read only if
  it is a regular file of at most 4 MB (else a note). assimp reads in a
  process of its own, within 2048 MB and 5 s of work: a file that would
  take more (or that its reader fails on) is refused, saying so.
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
  --aspect       a 640 x 480 picture of the same 350 lines, rows repeated
                 as the window shows them, in its 4:3 shape
  --model-only   the model alone, without the viewer's panel

A .pln file is read as the programs read it, but one they refuse or read
only in part is refused rather than converted, in the modeler's words: "bad
number" (a value that is not a whole number in -32768..32767), "file ends
early" (an empty or cut-off file, or one without its cull marks), "face N
too long" (more than six indices), "bad index in face N", "too many
vertices" or "too many faces" (more than the program holds).

Every file written (.obj, .mtl, .pln, .png, any other) goes to a new
temporary file beside it that is synced and renamed over it, so a failed
write leaves the old file whole; a target that is a symbolic link has the
file it points to replaced. The .mtl is written after the .obj.

Errors go to stderr as plnconv: FILE:LINE: what is wrong (FILE: alone where
no line can be named, as for .pln files); notes (what was left out) likewise.
Exit status: 0 written; 1 bad input (a file that cannot be read, is not a
model, breaks a limit or holds a coordinate out of range, or an output that
cannot be written); 2 bad usage.
)";

// Thrown by ReadCommandLine and its helpers, caught only in PlnconvMain, which reports the message
// and then prints the usage. It does not derive from std::exception, so a handler for that type
// would not catch it. The message leaves out the tool's name, which is passed to Report
// separately.
struct UsageError {
  std::string message;
};

// Chosen once in ReadCommandLine. A new value needs a branch there and a case in PlnconvMain's
// switch, which otherwise falls through to the bad usage status.
enum class Conversion { PlnToObj, PlnToPng, PlnToFormat, ImportToPln, ListFormats };

// The checked command line. The import options matter only for ImportToPln, the angles and picture
// options only for PlnToPng; ReadCommandLine refuses an option given for the wrong conversion, so
// the fields a conversion does not use are not silently ignored requests.
struct Invocation {
  Conversion conversion = Conversion::PlnToObj;
  fs::path input;
  fs::path output;
  model_import::ImportOptions import;
  std::array<int32_t, 3> angles{};
  PictureOptions picture;
  // Holds a value exactly when the conversion is PlnToFormat, whether from --format or from the
  // output's extension. PlnToFormat dereferences it without a test and relies on this.
  std::optional<ExportFormat> format;
};

// The extension, lower case, without the dot.
std::string Extension(const fs::path& file) {
  // The path's extension keeps its dot, so "Ship.PLN" gives ".PLN" here and "pln" at the end. A
  // name without an extension gives an empty string, which the erase must not touch.
  std::string ext = file.extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  // The character goes through unsigned char because std::tolower is undefined for negative
  // values, which bytes above 127 would be where char is signed.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

// Reads the value of --scale or --fit; the whole word must be the number.
double ReadPositive(const std::string& option, const std::string& value) {
  char* end = nullptr;
  const double s = std::strtod(value.c_str(), &end);
  // Each test catches something the others miss. An empty word leaves end on the terminator, as a
  // complete number does; "2.5x" stops at the x; "1e999" overflows to infinity; and nan would pass
  // the comparison with 0, since comparisons with it are false.
  if (value.empty() || *end != '\0' || !std::isfinite(s) || s <= 0)
    throw UsageError{option + " needs a number above 0"};
  return s;
}

// Reads exactly three comma-separated integers, negative ones included. They are returned
// unreduced; StepsTo takes the remainder of 360 later.
std::array<int32_t, 3> ReadAngles(const std::string& value) {
  std::array<int32_t, 3> angles{};
  const char* p = value.data();
  const char* end = value.data() + value.size();
  for (size_t i = 0; i < 3; ++i) {
    // std::from_chars skips no blanks and takes no plus sign, so "16, 0,0" is refused. A number
    // too large for 32 bits comes back as an error in ec rather than wrapped.
    const auto [next, ec] = std::from_chars(p, end, angles[i]);
    const bool last = i == 2;
    // For "16,0,0" the first two numbers must stop at a comma and the third at the end of the
    // word, so "16,0" and "16,0,0,5" both fail. The test against end comes before the dereference
    // because the range is only valid up to there.
    if (ec != std::errc() || (last ? next != end : next == end || *next != ','))
      throw UsageError{"--angles needs three whole numbers of degrees, X,Y,Z"};
    // Steps over the comma after the first two numbers; after the third there is none to skip.
    p = next + (last ? 0 : 1);
  }
  return angles;
}

// Which list an option stands in decides whether the word after it is consumed as its value. A new
// flag also needs a has() lookup after the loop, and a new valued option a line among the value
// readers, or it is accepted without effect.
constexpr std::string_view kFlags[] = {"--viewer", "--wire", "--simplify", "--aspect", "--model-only"};
constexpr std::string_view kValued[] = {"--scale", "--fit", "--angles", "--format"};

// Takes the array by reference so that its length N is deduced and std::end works on it; as a
// pointer the length would be lost.
template <size_t N>
bool OneOf(const std::string& word, const std::string_view (&options)[N]) {
  return std::find(std::begin(options), std::end(options), word) != std::end(options);
}

// Null when --help was asked for.
std::optional<Invocation> ReadCommandLine(int argc, const char* const* argv) {
  Invocation inv;
  std::vector<std::string> files;
  // The options seen so far, kept as words. They serve to refuse repeats, to read the flags after
  // the loop and to check that each option fits the conversion, which is not known until both file
  // names are.
  std::vector<std::string> given;
  const auto has = [&](std::string_view option) { return std::find(given.begin(), given.end(), option) != given.end(); };
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // Takes effect when the loop reaches it: "--help --bogus" shows the help, while "--bogus
    // --help" is refused at its first word.
    if (word == "--help" || word == "-h") return std::nullopt;
    // A lone "-" and an empty word count as file names. A file whose name starts with a dash has
    // to be given with a folder, as "./-ship.pln".
    if (word.size() < 2 || word[0] != '-') {
      files.push_back(word);
      continue;
    }
    // Recorded without the check for repeats below, but a second --formats makes the count of
    // given options 2 and is refused after the loop.
    if (word == "--formats") {
      inv.conversion = Conversion::ListFormats;
      given.push_back(word);
      continue;
    }
    if (!OneOf(word, kFlags) && !OneOf(word, kValued)) throw UsageError{"unknown option " + word};
    if (has(word)) throw UsageError{word + " given twice"};
    given.push_back(word);
    if (OneOf(word, kFlags)) continue;
    if (i + 1 >= argc) throw UsageError{word + " needs a value"};
    // The next word is the value whatever it looks like, so "--angles -8,0,0" works although it
    // starts with a dash. Advancing i keeps the loop from reading it again as an option.
    const std::string value = argv[++i];
    if (word == "--scale") inv.import.scale = ReadPositive(word, value);
    if (word == "--fit") inv.import.fit = ReadPositive(word, value);
    if (word == "--angles") inv.angles = ReadAngles(value);
    if (word == "--format") {
      inv.format = FormatById(value);
      if (!inv.format) throw UsageError{"no format " + value + "; plnconv --formats lists them"};
    }
  }
  // Decided before the files are counted, because the list needs none and the check for two names
  // would refuse it.
  if (inv.conversion == Conversion::ListFormats) {
    if (!files.empty() || given.size() > 1) throw UsageError{"--formats takes nothing else"};
    return inv;
  }
  if (files.size() != 2) throw UsageError{files.size() < 2 ? "FILE and OUT are needed" : "too many files"};
  inv.input = files[0];
  inv.output = files[1];
  inv.import.limits = has("--viewer") ? kViewerLimits : kModelerLimits;
  inv.import.simplify = has("--simplify");
  inv.picture.wire = has("--wire");
  inv.picture.aspect = has("--aspect");
  inv.picture.modelOnly = has("--model-only");

  // The names alone decide the conversion; no file is opened to look at its contents here.
  const std::string from = Extension(inv.input), to = Extension(inv.output);
  // The order of the branches matters. Without --format, .obj and .png go to plnconv's own
  // writers; with it, even "a.pln b.obj" falls to the third branch and is exported in the named
  // format. There --format also makes an output extension acceptable that FormatForExtension does
  // not know.
  if (from == "pln" && to == "obj" && !inv.format) {
    inv.conversion = Conversion::PlnToObj;
  } else if (from == "pln" && to == "png" && !inv.format) {
    inv.conversion = Conversion::PlnToPng;
  } else if (from == "pln" && to != "pln" && (inv.format || FormatForExtension(to))) {
    inv.conversion = Conversion::PlnToFormat;
    if (!inv.format) inv.format = FormatForExtension(to);
  } else if (to == "pln" && model_import::IsImportedName(inv.input)) {
    inv.conversion = Conversion::ImportToPln;
  } else {
    throw UsageError{"converts .pln to .obj, .png or another format --formats lists, and any format it reads "
                     "to .pln (by the names' extensions)"};
  }

  // From here on the conversion is known, so options that would have no effect on it can be
  // refused instead of ignored.
  const bool toPln = inv.conversion == Conversion::ImportToPln;
  if (!toPln && (has("--scale") || has("--fit") || has("--viewer") || has("--simplify")))
    throw UsageError{"--scale, --fit, --viewer and --simplify are for a conversion to .pln"};
  if (has("--scale") && has("--fit")) throw UsageError{"--scale and --fit do not go together"};
  if (inv.conversion != Conversion::PlnToPng &&
      (has("--angles") || has("--wire") || has("--aspect") || has("--model-only")))
    throw UsageError{"--angles, --wire, --aspect and --model-only are for .pln -> .png"};
  // Catches --format on a conversion to .pln, which the branches above let through, and so
  // completes the rule that format is set only for PlnToFormat.
  if (inv.format && inv.conversion != Conversion::PlnToFormat) throw UsageError{"--format is for .pln -> another format"};
  return inv;
}

// Reads a .pln file as the programs read it; on a file they refuse or read
// only in part says why on err, in the words the modeler uses, and gives
// nullopt.
std::optional<ModelRead> ReadPln(const fs::path& file, const ModelLimits& limits, std::string_view holder,
                                 std::ostream& err) {
  // The holder is only the wording for the program whose limits apply; the limits themselves
  // decide what is refused. The file is read whole, up to kMaxModelBytes, before parsing starts.
  std::string why;
  const std::optional<std::string> bytes = model_import::ReadRegularFile(file, model_import::kMaxModelBytes, &why);
  if (!bytes) {
    Report(err, kTool, file.string() + ": cannot read: " + why);
    return std::nullopt;
  }
  const ModelRead read = ParseModel(*bytes, limits);
  // Both must be false: a model read only in part is as unacceptable here as a refused one, since
  // its missing rest would vanish from the output.
  if (!read.Refused() && !read.Damaged()) return read;
  // Adds the figure or the rule behind the modeler's words. Only the first matching case is used,
  // so a specific problem comes before the general bad number and early end; when none matches,
  // the message goes out without an addition.
  std::string detail;
  if (read.problem == ModelProblem::TooManyVertices)
    detail = " (" + std::to_string(read.problemItem) + "; " + std::string(holder) + " takes at most " +
             std::to_string(limits.maxVertices) + ")";
  else if (read.problem == ModelProblem::TooManyFaces)
    detail = " (" + std::to_string(read.problemItem) + "; " + std::string(holder) + " takes at most " +
             std::to_string(limits.maxFaces) + ")";
  else if (read.problem == ModelProblem::IndexOutOfRange)
    detail = " (a vertex outside 1.." + std::to_string(read.vertices.size()) + ")";
  else if (read.badNumber)
    detail = " (a value that is not a whole number in -32768..32767)";
  else if (read.endedEarly)
    detail = " (values still to be read; nothing is converted from a part of a model)";
  Report(err, kTool, file.string() + ": " + DescribeModelProblem(read) + detail);
  return std::nullopt;
}

// Callers pass the result of the write as failure, so the writing has already happened when this
// runs; an empty string means success. It only reports, and leaves the exit status to the caller.
bool Written(const fs::path& file, const std::string& failure, std::ostream& err) {
  if (failure.empty()) return true;
  Report(err, kTool, file.string() + ": cannot write: " + failure);
  return false;
}

int PlnToObj(const Invocation& inv, std::ostream& out, std::ostream& err) {
  const std::optional<ModelRead> model = ReadPln(inv.input, kModelerLimits, "the modeler", err);
  if (!model) return kBadInput;
  // For out/ship.obj the materials go to out/ship.mtl, but the OBJ text gets only "ship.mtl", so
  // the pair can be moved to another folder together.
  fs::path mtl = inv.output;
  mtl.replace_extension(".mtl");
  // The .mtl only once the .obj that names it is there.
  if (!Written(inv.output, WriteFileBytes(inv.output, FormatObj(*model, mtl.filename().string())), err))
    return kBadInput;
  // If this write fails the status is 1 although the .obj has already been written.
  if (!Written(mtl, WriteFileBytes(mtl, model_import::FormatStandardMtl()), err)) return kBadInput;
  out << inv.output.string() << ": " << model->vertices.size() << " vertices, " << model->faces.size()
      << " faces; " << mtl.string() << ": the 16 colours\n";
  return kDone;
}

int PlnToFormat(const Invocation& inv, std::ostream& out, std::ostream& err) {
  const std::optional<ModelRead> model = ReadPln(inv.input, kModelerLimits, "the modeler", err);
  if (!model) return kBadInput;
  // The exporter gets the output's name without folder or extension, "ship" for out/ship.gltf.
  const Exported exported = ExportModel(*model, *inv.format, inv.output.stem().string());
  if (!exported.error.empty()) {
    return ReportError(err, kTool, inv.output.string() + ": " + exported.error, kBadInput);
  }
  // A note and not an error: the remaining faces are still written and the status stays 0.
  if (exported.facesLeftOut > 0)
    Report(err, kTool,
           inv.output.string() + ": " + std::to_string(exported.facesLeftOut) +
               " face(s) of fewer than three corners left out: the format holds surfaces");
  // The files beside the output first, so the output never names a missing one.
  for (size_t i = exported.files.size(); i-- > 0;) {
    const ExportedFile& f = exported.files[i];
    // An empty name stands for the output itself. For the others only the last part of the name is
    // used, so they land in the output's folder whatever folder the name carries.
    const fs::path file = f.name.empty() ? inv.output : inv.output.parent_path() / fs::path(f.name).filename();
    if (!Written(file, WriteFileBytes(file, f.bytes), err)) return kBadInput;
  }
  out << inv.output.string() << ": " << model->vertices.size() << " vertices, " << exported.faces
      << (inv.format->trianglesOnly ? " triangles" : " faces") << " (" << inv.format->id << ")\n";
  return kDone;
}

int ImportToPln(const Invocation& inv, std::ostream& out, std::ostream& err) {
  const model_import::ImportedModel read = model_import::ImportModel(inv.input, inv.input.string(), inv.import);
  // Notes are printed before the error is looked at, so they appear even when the import fails.
  // The model is used only once the error is known to be empty.
  for (const std::string& note : read.notes) Report(err, kTool, note);
  if (!read.error.empty()) {
    return ReportError(err, kTool, read.error, kBadInput);
  }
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
  // The viewer is given the path and loads the file itself; the model parsed in the check above is
  // dropped. A refusal by the viewer still arrives here as an empty result with its reason in why.
  const std::optional<Picture> picture = DrawAsViewer(inv.input, inv.angles, inv.picture, &why);
  if (!picture) {
    return ReportError(err, kTool, inv.input.string() + ": " + why, kBadInput);
  }
  const std::optional<std::string> png = EncodePalettePng(picture->width, picture->height, picture->pixels.data());
  // Without encoded bytes nothing is written, and the fixed text takes the place of the writer's
  // failure, so both cases end in the same message and status.
  if (!Written(inv.output, png ? WriteFileBytes(inv.output, *png) : "out of memory", err)) return kBadInput;
  out << inv.output.string() << ": " << picture->width << " x " << picture->height << "\n";
  return kDone;
}

int ListFormats(std::ostream& out) {
  out << "reads (to .pln): pln";
  for (const std::string& ext : model_import::ReadableExtensions()) out << " " << ext;
  out << "\nwrites (from .pln): obj (plnconv's own, exact), png (the viewer's picture)\n";
  for (const ExportFormat& f : ExportFormats()) {
    // Several formats may share an extension. Looking the extension up again and comparing ids
    // marks the one that is used when --format is left out.
    const std::optional<ExportFormat> chosen = FormatForExtension(f.extension);
    out << "  " << f.extension << "  --format " << f.id << (chosen && chosen->id == f.id ? " (the default)" : "")
        << ": " << f.description << (f.trianglesOnly ? ", as triangles" : "") << "\n";
  }
  return kDone;
}

}  // namespace

// Only the reading of the command line stands inside the try block, so the usage text is printed
// for a misused command line and not for a conversion that fails.
int PlnconvMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  std::optional<Invocation> inv;
  try {
    inv = ReadCommandLine(argc, argv);
  } catch (const UsageError& e) {
    Report(err, kTool, e.message);
    err << kUsage;
    return kBadUsage;
  }
  // Help that was asked for goes to out with status 0, unlike the usage printed on err after a
  // mistake.
  if (!inv) {
    out << kUsage << kHelp;
    return kDone;
  }
  switch (inv->conversion) {
    case Conversion::PlnToObj: return PlnToObj(*inv, out, err);
    case Conversion::PlnToPng: return PlnToPng(*inv, out, err);
    case Conversion::PlnToFormat: return PlnToFormat(*inv, out, err);
    case Conversion::ImportToPln: return ImportToPln(*inv, out, err);
    case Conversion::ListFormats: return ListFormats(out);
  }
  // Reached only if conversion holds a value without a case above; each present one returns from
  // the switch.
  return kBadUsage;
}

}  // namespace grani::plnconv
