// The File menu's commands: New, Open, Save, Save as and Exit. Open and Save
// exchange the whole model with a model file; the name of the file last
// opened or saved is remembered, and Save writes to it without asking until
// Save as is chosen. Exit only asks the menu poll for the shutdown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/model_file.h"

namespace grani {

class Disk;
class EditorScreen;
class FilePrompt;
class ModelStore;
class StatusLine;

class FileCommands {
 public:
  FileCommands(const Disk& disk, ModelStore& store, FilePrompt& prompt, StatusLine& status, EditorScreen& screen)
      : disk_(disk), store_(store), prompt_(prompt), status_(status), screen_(screen) {}

  // The model emptied; the file name and saveAsPending stay.
  void newModel();
  // Asks for an existing file and reads it in place of the model. A file
  // that cannot be read, or that the tables cannot take, is refused with a
  // message and the model stays as it was. A file read only in part is taken
  // as the reading rules give it, says so in the status line, and sets
  // saveAsPending.
  void openModel();
  // Writes the model to currentFileName, or to a new name asked for when
  // saveAsPending is set or there is no name yet. A failed write is reported
  // and changes neither the name nor saveAsPending; the old file stays whole.
  void saveModel();
  void saveModelAs();
  // Asks for the shutdown, which the menu poll runs once the pull-down has
  // closed.
  void exitProgram() { exitRequested = true; }

  // The model as the file holds it.
  Model modelToWrite() const;
  // A failure the user must see: in the status line, the hint held off it.
  void report(std::string_view cp866Message);

  std::string currentFileName;  // CP866, at most 12 characters
  bool saveAsPending = true;
  bool exitRequested = false;

 private:
  const Disk& disk_;
  ModelStore& store_;
  FilePrompt& prompt_;
  StatusLine& status_;
  EditorScreen& screen_;
};

}  // namespace grani
