// Models of other tools' files, for plnconv and for the viewer's start-up:
// OBJ through its own exact reader, every other format assimp reads through
// assimp, then placed, checked against the limits and, when asked, reduced to
// fit them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model_import/import_options.h"
#include "toolkit/model_file.h"

namespace grani {
class Disk;
}

namespace grani::model_import {

// Whether a file of this name is imported: any extension read here but .pln.
bool IsImportedName(const std::filesystem::path& file);

// The extensions read here (lower case, without the dot, sorted), "obj"
// among them.
std::vector<std::string> ReadableExtensions();

// Reads the file in the format its extension names.
ImportedModel ImportModel(const std::filesystem::path& file, std::string_view shownName,
                          const ImportOptions& options);

// A program's model file of any readable format, in the form the programs
// read a .pln: a .pln (or a name of no format read here) through the model
// file reader as it always was, any other through the import with these
// limits. For an import, *importProblem is the short reason it was refused
// (empty when it was read); a .pln's problems are in the result as ever.
ModelRead ReadAnyModelFile(const Disk& disk, std::string_view cp866Name, const ModelLimits& limits,
                           std::string* importProblem);

}  // namespace grani::model_import
