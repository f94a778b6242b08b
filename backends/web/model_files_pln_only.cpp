// The web build's model files: the browser build has no importer of other
// tools' formats (no assimp), so every name is read as a .pln, as the
// programs always read their models; a file of another format is refused by
// the model file reader like any file it cannot take.
#include "model_import/model_import.h"

namespace grani::model_import {

bool IsImportedName(const std::filesystem::path&) { return false; }

ModelRead ReadAnyModelFile(const Disk& disk, std::string_view cp866Name, const ModelLimits& limits,
                           std::string* importProblem) {
  importProblem->clear();
  return ReadModelFile(disk, cp866Name, limits);
}

}  // namespace grani::model_import
