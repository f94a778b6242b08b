// The save path: a model made from any bytes is written through the
// programs' Disk (the safe writer: a fresh temporary file, synced, renamed
// over the target) and read back with the modeler's reader, which must give
// the same model; with the disk failing part-way (the write-failure hook,
// as a failing or full disk), the save reports a write error, the old file
// stays whole and no temporary file is left.
//
// Input: byte 0 picks the disk (0 or 3 sound, 1 failing with EIO, 2 full
// with ENOSPC), bytes 1..2 after how many bytes it fails; then the model:
// a byte of vertex count and one of face count (0..39 each), then 16-bit
// values for the coordinates, colours, counts, indices and marks, read as
// 0 once the bytes run out.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/fuzz_support.h"
#include "platform/disk.h"
#include "toolkit/model_file.h"

namespace {

using namespace grani;

class Values {
 public:
  explicit Values(std::string_view bytes) : bytes_(bytes) {}
  uint8_t Byte() { return pos_ < bytes_.size() ? uint8_t(bytes_[pos_++]) : 0; }
  int16_t Int16() { return int16_t(uint16_t(Byte() | (Byte() << 8))); }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

Model MakeModel(Values& in) {
  Model model;
  const int n = in.Byte() % 40, m = in.Byte() % 40;
  for (int i = 0; i < n; ++i) model.vertices.push_back({in.Int16(), in.Int16(), in.Int16()});
  for (int f = 0; f < m; ++f) {
    Face face;
    face.colour = in.Int16();
    face.count = n == 0 ? 0 : int16_t(uint16_t(in.Int16()) % 7);
    for (int s = 1; s <= face.count; ++s) face.index[s] = int16_t(1 + uint16_t(in.Int16()) % n);
    model.faces.push_back(face);
    model.cullMarks.push_back(int8_t(in.Byte()));
  }
  return model;
}

std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Values in(std::string_view(reinterpret_cast<const char*>(data), size));
  const uint8_t disk = in.Byte() % 4;
  const size_t failAfter = size_t(in.Byte()) | size_t(in.Byte()) << 8;
  const Model model = MakeModel(in);
  const std::string bytes = FormatModel(model);

  const std::filesystem::path folder = fuzz::ScratchFolder() / "save";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  Disk target(folder);
  const std::string old = "3 \r\n1 2 3 \r\n4 5 6 \r\n7 8 9 \r\n0 \r\n\r\n";
  FUZZ_CHECK(target.WriteFileReplacing("m.pln", old) == io_error::kNone);

  const bool failing = disk == 1 || disk == 2;
  if (failing) target.InjectWriteFailureAfter(failAfter, disk == 1 ? EIO : ENOSPC);
  const int error = WriteModelFile(target, "m.pln", model);
  FUZZ_CHECK(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()) == 1);
  if (failing && failAfter < bytes.size()) {
    FUZZ_CHECK(error == io_error::kWriteError);
    FUZZ_CHECK(Slurp(folder / "m.pln") == old);
    return 0;
  }
  FUZZ_CHECK(error == io_error::kNone);
  FUZZ_CHECK(Slurp(folder / "m.pln") == bytes);
  const ModelRead back = ReadModelFile(target, "m.pln", kModelerLimits);
  FUZZ_CHECK(back.ioError == 0 && !back.Refused() && !back.Damaged());
  FUZZ_CHECK(back.vertices == model.vertices);
  FUZZ_CHECK(back.faces == model.faces);
  FUZZ_CHECK(back.cullMarks == model.cullMarks);
  return 0;
}
