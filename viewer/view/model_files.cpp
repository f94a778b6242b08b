// Loading the start-up model, and "save" / "now ": the file-name prompt and
// writing the model as loaded or as turned. The viewer never overwrites a file.
#include <string>

#include "model_import/model_import.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "toolkit/cancel_text.h"
#include "toolkit/helpers.h"
#include "toolkit/model_tables.h"
#include "toolkit/saved_rectangle.h"
#include "viewer/viewer.h"

namespace grani {

namespace {

constexpr int kNameLength = 12;
constexpr int kPromptColour = 4;
constexpr int kBoxColour = 7;

// A name from the prompt ends at its character of code 0.
std::string_view FileNamePart(const std::string& name) {
  const std::string_view all(name);
  return all.substr(0, all.find('\0'));
}

}  // namespace

void Viewer::LoadModel(std::string_view cp866Name) {
  // A file of another tool's format (STL, glTF, ...) comes in through the
  // import with the same limits; a .pln is read as it always was.
  std::string importProblem;
  const ModelRead read = model_import::ReadAnyModelFile(dos.disk, cp866Name, kViewerLimits, &importProblem);
  if (read.Refused() || !importProblem.empty()) {
    // Nothing of a file the tables cannot take is kept.
    VertexCount = 0;
    FaceCount = 0;
    LoadProblem =
        std::string("model refused: "_cp.view()) + (importProblem.empty() ? DescribeModelProblem(read) : importProblem);
    return;
  }
  LoadProblem.clear();
  VertexCount = int16_t(read.vertices.size());
  FaceCount = int16_t(read.faces.size());
  // The reader gives 16-bit coordinates.
  CopyModelIntoTables(
      read, [this](int i, const ModelVertex& v) { Vertices[i].Init(int16_t(v.x), int16_t(v.y), int16_t(v.z)); },
      Faces, CullMarks);
  for (int f = 1; f <= FaceCount; ++f) DrawOrder[f] = int16_t(f);
}

void Viewer::SaveModel() {
  const std::string name = AskSaveName();
  if (IsCancel(name)) return;

  const Model out = ModelFromTables(
      VertexCount,
      [this](int i) {
        const ViewPoint& v = Vertices[i];
        return SaveAsLoaded ? ModelVertex{v.x, v.y, v.z} : ModelVertex{v.rx, v.ry, v.rz};
      },
      FaceCount, Faces, CullMarks);
  const int error = WriteModelFile(dos.disk, FileNamePart(name), out);
  if (error != io_error::kNone) ShowMessage("file not written, error " + std::to_string(error));
}

int Viewer::PromptX0() const { return RoundAway(dos.graph.GetMaxX() / 4.0); }
int Viewer::PromptY0() const { return RoundAway(dos.graph.GetMaxY() / 4.0); }

void Viewer::DrawPromptBox() {
  Graph& g = dos.graph;
  const int x0 = PromptX0(), y0 = PromptY0();
  g.SetFillStyle(SolidFill, kBoxColour);
  g.Bar(x0, y0 - 10, 3 * x0, y0 + 10);
  bevelFrame(g, Rect{int16_t(x0), int16_t(y0 - 10), int16_t(3 * x0), int16_t(y0 + 10)}, true);
  g.SetFillStyle(SolidFill, kBoxColour);
  g.Bar(x0 + 149, y0 - 6, 3 * x0 - 4, y0 + 5);
  bevelFrame(g, Rect{int16_t(x0 + 147), int16_t(y0 - 6), int16_t(3 * x0 - 4), int16_t(y0 + 5)}, false);
}

std::string Viewer::AskSaveName() {
  Graph& g = dos.graph;
  const int x0 = PromptX0(), y0 = PromptY0();
  // Without room for the rectangle the prompt still works; the picture is then
  // rebuilt instead of put back.
  SavedRectangle under;
  under.Save(dos, Rect{int16_t(x0), int16_t(y0 - 10), int16_t(3 * x0), int16_t(y0 + 10)}, WhenHeapShort::GoOn);

  std::string name;
  do {
    mouse.HideMouse();
    DrawPromptBox();
    g.SetColor(kPromptColour);
    g.OutTextXY(x0 + 6, y0 - 5, "enter file name : "_cp);
    mouse.ShowMouse();
    name = ReadNameField(x0 + 149, y0 - 5);
    // An empty name is asked again, as is the name of a file that exists.
  } while (!IsCancel(name) && (FileNamePart(name).empty() || fileExists(dos.disk, FileNamePart(name))));

  if (!under.Restore()) Redraw();
  return name;
}

std::string Viewer::ReadNameField(int x, int y) {
  Graph& g = dos.graph;
  std::string field(kNameLength, ' ');
  int stored = 0;
  for (;;) {
    const uint8_t code = dos.keyboard.ReadKey();
    if (code == keys::Enter.ascii) break;
    if (stored == kNameLength) break;  // this key is dropped, whatever it is
    if (code == keys::Esc.ascii) return kCancelText.str();
    if (code == keys::Backspace.ascii) {
      if (stored > 0) {
        g.SetFillStyle(SolidFill, kBoxColour);
        mouse.HideMouse();
        g.Bar(x + 8 * (stored - 1), y, x + 8 * stored, y + 8);
        mouse.ShowMouse();
        field[size_t(stored - 1)] = ' ';
        --stored;
      }
    } else {
      field[size_t(stored)] = char(code);
      ++stored;
    }
    mouse.HideMouse();
    g.OutTextXY(x, y, field);
    mouse.ShowMouse();
  }
  std::string name = field.substr(0, size_t(stored));
  name += '\0';
  return name;
}

void Viewer::ShowMessage(std::string_view cp866Text) {
  Graph& g = dos.graph;
  const int x0 = PromptX0(), y0 = PromptY0();
  const int colour = g.GetColor();
  mouse.HideMouse();
  g.SetFillStyle(SolidFill, kBoxColour);
  g.Bar(x0, y0 - 10, 3 * x0, y0 + 10);
  bevelFrame(g, Rect{int16_t(x0), int16_t(y0 - 10), int16_t(3 * x0), int16_t(y0 + 10)}, true);
  g.SetColor(kPromptColour);
  // As many characters as the box holds.
  const size_t room = size_t((2 * x0 - 12) / 8);
  g.OutTextXY(x0 + 6, y0 - 5, cp866Text.substr(0, room));
  mouse.ShowMouse();
  g.SetColor(colour);
}

}  // namespace grani
