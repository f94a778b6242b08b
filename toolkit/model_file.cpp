// Model file reader and writer.
#include "toolkit/model_file.h"

#include <algorithm>
#include <charconv>
#include <new>

#include "platform/disk.h"

namespace grani {

namespace {

constexpr int kCtrlZ = 26;

using file_io::TextSource;

// Integers token by token, as the old runtime read them from a text file:
// characters 0..32 separate tokens, Ctrl-Z ends the file, an empty token
// reads as 0, and after a token that is not an integer every read gives 0.
// A token is judged as it streams by, so nothing of a file is held, and once
// the answer is known (a bad token) nothing more is read.
template <class Source>
class TokenReader {
 public:
  explicit TokenReader(Source& in) : in_(in) {}

  int16_t ReadInt() {
    if (failed_) return 0;
    int c = in_.Peek();
    while (c >= 0 && c != kCtrlZ && c <= 32) {
      in_.Next();
      c = in_.Peek();
    }
    if (c < 0 || c == kCtrlZ) {
      ranOut_ = true;
      return 0;
    }
    // A token is an optional '+', an optional '-' and at least one digit,
    // within 16 bits; leading zeros are allowed.
    bool first = true, negative = false, signAllowed = true;
    int digits = 0;
    int32_t value = 0;
    for (; c > 32; in_.Next(), c = in_.Peek()) {
      if (first && c == '+') {
        first = false;
        continue;
      }
      first = false;
      if (signAllowed && c == '-') {
        negative = true;
        signAllowed = false;
        continue;
      }
      signAllowed = false;
      if (c < '0' || c > '9' || (value = value * 10 + (c - '0')) > 32768) return Fail();
      ++digits;
    }
    if (digits == 0 || (!negative && value > INT16_MAX)) return Fail();
    return int16_t(negative ? -value : value);
  }

  // Skips the rest of the line and its line end (CR, CR LF or a lone LF).
  void SkipLine() {
    if (failed_) return;
    int c = in_.Peek();
    while (c >= 0 && c != kCtrlZ && c != '\r' && c != '\n') {
      in_.Next();
      c = in_.Peek();
    }
    if (c < 0 || c == kCtrlZ) return;
    in_.Next();
    if (c == '\r' && in_.Peek() == '\n') in_.Next();
  }

  bool Failed() const { return failed_; }
  // A value was still to be read when the text ended.
  bool RanOut() const { return ranOut_; }

 private:
  int16_t Fail() {
    failed_ = true;
    return 0;
  }

  Source& in_;
  bool failed_ = false;
  bool ranOut_ = false;
};

// A refused read still says whether a bad token came first: an index read
// as 0 after a bad token is refused, and the bad token is the cause to name.
template <class Source>
ModelRead Refuse(ModelRead read, const TokenReader<Source>& in, ModelProblem problem, int item) {
  read.problem = problem;
  read.problemItem = item;
  read.badNumber = in.Failed();
  read.endedEarly = in.RanOut();
  return read;
}

// Reads the model and stops after its last value: the rest of a file is
// never looked at.
template <class Source>
ModelRead Parse(Source& source, const ModelLimits& limits) {
  ModelRead read;
  TokenReader in(source);

  const int n = std::max<int>(0, in.ReadInt());
  in.SkipLine();
  if (n > limits.maxVertices) return Refuse(std::move(read), in, ModelProblem::TooManyVertices, n);
  read.vertices.resize(size_t(n));
  for (ModelVertex& v : read.vertices) {
    v.x = in.ReadInt();
    v.y = in.ReadInt();
    v.z = in.ReadInt();
    in.SkipLine();
  }

  const int m = std::max<int>(0, in.ReadInt());
  in.SkipLine();
  if (m > limits.maxFaces) return Refuse(std::move(read), in, ModelProblem::TooManyFaces, m);
  read.faces.resize(size_t(m));
  for (int f = 1; f <= m; ++f) {
    Face& face = read.faces[size_t(f - 1)];
    face.colour = in.ReadInt();
    const int k = in.ReadInt();
    if (k > 6) return Refuse(std::move(read), in, ModelProblem::TooManyIndices, f);
    face.count = int16_t(std::max(0, k));
    for (int s = 1; s <= face.count; ++s) {
      face.index[s] = in.ReadInt();
      if (face.index[s] < 1 || face.index[s] > n) return Refuse(std::move(read), in, ModelProblem::IndexOutOfRange, f);
    }
    in.SkipLine();
  }

  read.cullMarks.resize(size_t(m));
  for (int8_t& mark : read.cullMarks) mark = int8_t(uint8_t(in.ReadInt() & 0xFF));
  read.badNumber = in.Failed();
  read.endedEarly = in.RanOut();
  return read;
}

}  // namespace

ModelRead ParseModel(std::string_view bytes, const ModelLimits& limits) {
  TextSource source(bytes);
  return Parse(source, limits);
}

ModelRead ReadModelFile(const Disk& disk, std::string_view cp866Name, const ModelLimits& limits) {
  ModelRead failed;
  try {
    const auto source = disk.OpenForReading(cp866Name, &failed.ioError);
    if (!source) return failed;
    ModelRead read = Parse(*source, limits);
    if (source->Error() == 0) return read;
    failed.ioError = io_error::kReadError;
  } catch (const std::bad_alloc&) {
    // A program holding unsaved work must not end over a file it reads.
    failed.ioError = io_error::kNotEnoughMemory;
  }
  return failed;
}

void StoreFace(Face& face, const Face& read) {
  face.colour = read.colour;
  face.count = read.count;
  for (int s = 1; s <= std::min<int>(read.count, 6); ++s) face.index[s] = read.index[s];
}

std::string FormatModel(const Model& model) {
  std::string out;
  out.reserve(32 + model.vertices.size() * 24 + model.faces.size() * 32);
  const auto put = [&out](long value) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, end);
    out += ' ';
  };
  put(long(model.vertices.size()));
  out += "\r\n";
  for (const auto& v : model.vertices) {
    put(v.x);
    put(v.y);
    put(v.z);
    out += "\r\n";
  }
  put(long(model.faces.size()));
  out += "\r\n";
  for (const Face& f : model.faces) {
    put(f.colour);
    put(f.count);
    for (int s = 1; s <= std::min<int>(f.count, 6); ++s) put(f.index[s]);
    out += "\r\n";
  }
  out += "\r\n";
  for (size_t i = 0; i < model.faces.size(); ++i) put(i < model.cullMarks.size() ? model.cullMarks[i] : -1);
  return out;
}

int WriteModelFile(const Disk& disk, std::string_view cp866Name, const Model& model) {
  return disk.WriteFileReplacing(cp866Name, FormatModel(model));
}

std::string DescribeModelProblem(const ModelRead& read) {
  if (read.ioError != 0) return "read error " + std::to_string(read.ioError);
  if (read.badNumber) return "bad number";
  if (read.endedEarly) return "file ends early";
  switch (read.problem) {
    case ModelProblem::TooManyVertices: return "too many vertices";
    case ModelProblem::TooManyFaces: return "too many faces";
    case ModelProblem::TooManyIndices: return "face " + std::to_string(read.problemItem) + " too long";
    case ModelProblem::IndexOutOfRange: return "bad index in face " + std::to_string(read.problemItem);
    case ModelProblem::None: break;
  }
  return "";
}

}  // namespace grani
