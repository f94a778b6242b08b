// What is read of an OBJ text itself, beside the OBJ reader: on which lines
// the vertices and faces stand (to name the line of a refused vertex or
// face), the first line no model can be read from (a coordinate or an index
// that is not a number, binary or UTF-16 text), and the "# pln" comments of a
// file plnconv wrote, which restore its model's exact faces. Lines are split
// as the reader splits them (LF, CR LF or CR), numbered from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/model_file.h"

namespace grani::model_import {

// The comment words: "# pln model N M" heads a file plnconv writes, "# pln
// face ..." goes before each face.
inline constexpr std::string_view kModelTag = "model";
inline constexpr std::string_view kFaceTag = "face";
inline constexpr std::string_view kCommentWord = "pln";

struct ObjFaceLine {
  int line = 0;
  int corners = 0;  // the words after "f"
};

struct PlnModelComment {
  int line = 0;
  int vertexCount = 0;
  int faceCount = 0;
};

struct PlnFaceComment {
  int line = 0;
  Face face;
  int8_t cullMark = -1;
};

struct ObjLineScan {
  std::vector<int> vertexLines;         // the line of each "v", in order
  std::vector<ObjFaceLine> faceLines;   // each "f", in order
  int lineElements = 0;                 // "l" lines
  int pointElements = 0;                // "p" lines
  std::optional<PlnModelComment> model;  // "# pln model N M"
  std::vector<PlnFaceComment> faces;    // "# pln face ...", in order
  // The first "# pln" comment that could not be read (0: none), and why.
  int badCommentLine = 0;
  std::string badComment;
  // The first line that cannot be read as OBJ (0: none), and why.
  int badLine = 0;
  std::string badLineWhy;
};

ObjLineScan ScanObjLines(std::string_view text);

// The corners an OBJ element of the face names: its indices in outline order,
// each vertex once (the closing repeat of the first and any later repeat
// left out).
std::vector<int16_t> FaceCorners(const Face& face);

}  // namespace grani::model_import
