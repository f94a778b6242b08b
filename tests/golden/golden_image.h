// Compares a picture of colour numbers with its reference PNG so that a test
// cannot pass by accident: a missing reference is written and counts as a
// failure, a mismatch leaves NAME-ACTUAL.png beside a copy of the reference
// and names the first differing pixel. Rewriting references is a mode of its
// own, chosen on purpose (see README.md in this folder).
#pragma once

#include <filesystem>
#include <string>

#include "platform/picture.h"

namespace grani::golden {

struct Verdict {
  enum class Kind {
    Match,     // equal to the reference
    Missing,   // no reference: it has been written from the picture (fails)
    Mismatch,  // differs: NAME-ACTUAL.png and a copy of NAME.png are in the output folder (fails)
    Broken,    // the reference cannot be read or is not a picture of the 16 colours (fails)
    Updated,   // update mode: the reference was missing or differed and has been rewritten
  };
  Kind kind = Kind::Match;
  int differing = 0;  // pixels that differ (Mismatch, Updated)
  std::string message;

  bool Passed() const { return kind == Kind::Match || kind == Kind::Updated; }
};

// Checks `actual` against `reference` (a file NAME.png). `outputDir` is where
// a mismatch leaves NAME.png (the reference's copy) and NAME-ACTUAL.png; a
// match removes an ACTUAL left there by an earlier run. With `update`, a
// missing, broken or differing reference is rewritten from `actual`.
Verdict CompareWithReference(const Picture& actual, const std::filesystem::path& reference,
                             const std::filesystem::path& outputDir, bool update);

// True when the environment asks for references to be rewritten
// (GRANI_GOLDEN_UPDATE=1).
bool UpdateRequested();

}  // namespace grani::golden
