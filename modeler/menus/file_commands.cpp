// New, Open, Save and Save as.
#include "modeler/menus/file_commands.h"

#include "modeler/core/editor_screen.h"
#include "modeler/core/model_store.h"
#include "modeler/menus/file_prompt.h"
#include "modeler/menus/partial_read.h"
#include "modeler/menus/status_line.h"
#include "platform/disk.h"
#include "toolkit/model_tables.h"

namespace grani {

void FileCommands::newModel() {
  store_.vertexCount = 0;
  store_.faceCount = 0;
  store_.resetDrawOrder();
  screen_.lastEdit = EditorScreen::kNothingToUndo;
  screen_.reloadRequested = 1;
}

void FileCommands::openModel() {
  const std::string name = prompt_.promptFileName(NameRule::mustExist);
  if (IsCancel(name)) return;

  const ModelRead whole = ReadModelFile(disk_, name, kModelerLimits);
  if (whole.ioError != 0 || refusedWhole(whole)) {
    // Nothing of a file the tables cannot take is kept.
    report(name + (whole.ioError != 0 ? " not read: " : " refused: ") + DescribeModelProblem(whole));
    return;
  }
  const ModelRead read = completedAsRead(whole);

  ModelStore& s = store_;
  CopyModelIntoTables(
      read, [&s](int i, const ModelVertex& v) { s.vertices[i].init(int16_t(v.x), int16_t(v.y), int16_t(v.z)); },
      s.faces, s.cullMarks);
  s.vertexCount = int16_t(read.vertices.size());
  s.faceCount = int16_t(read.faces.size());
  s.resetDrawOrder();
  currentFileName = name;
  if (read.Damaged()) {
    // What could be read is not the file: the next Save asks for a name, so
    // it never goes back over the file as a cut-down model.
    saveAsPending = true;
    screen_.rebuildMessage = partReadMessage(name, read);
  }
  screen_.lastEdit = EditorScreen::kNothingToUndo;
  screen_.reloadRequested = 1;
}

void FileCommands::saveModel() {
  const bool wasPending = saveAsPending;
  std::string name;
  if (saveAsPending || currentFileName.empty()) {
    name = prompt_.promptFileName(NameRule::mustNotExist);
    if (IsCancel(name)) return;
    saveAsPending = false;
  } else {
    name = currentFileName;  // overwritten without a question
  }

  const int error = WriteModelFile(disk_, name, modelToWrite());
  if (error != io_error::kNone) {
    // The name is not taken for a file that was not written: the next Save
    // asks again if this one did.
    saveAsPending = wasPending;
    report(name + " not written: error " + std::to_string(error));
    return;
  }
  currentFileName = name;
  screen_.reloadRequested = 1;
}

void FileCommands::saveModelAs() {
  saveAsPending = true;
  saveModel();
}

Model FileCommands::modelToWrite() const {
  const ModelStore& s = store_;
  return ModelFromTables(
      s.vertexCount, [&s](int i) { return ModelVertex{s.vertices[i].x, s.vertices[i].y, s.vertices[i].z}; },
      s.faceCount, s.faces, s.cullMarks);
}

void FileCommands::report(std::string_view cp866Message) {
  status_.showStatus(cp866Message);
  status_.holdHint(StatusLine::kReportTicks);
}

}  // namespace grani
