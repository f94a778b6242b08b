// plnconv's conversions of the sample model (spiral.pln, 800 vertices and
// 792 faces) to each format it writes and from each back to .pln, run as
// the tool runs them (its main function: reading, converting, the safe
// write into a scratch folder). One benchmark per format and direction.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plnconv/model_export.h"
#include "plnconv/plnconv_main.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder of this run, with the sample model in it.
const fs::path& Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "plnconv-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    fs::copy_file(fs::path(GRANI_DATA_DIR) / "spiral.pln", fs::path(pattern) / "spiral.pln");
    return fs::path(pattern);
  }();
  return folder;
}

int Convert(const std::string& from, const std::string& to, std::vector<std::string> options = {}) {
  std::vector<std::string> words{"plnconv", (Folder() / from).string(), (Folder() / to).string()};
  words.insert(words.end(), options.begin(), options.end());
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  std::ostringstream out, err;
  return grani::plnconv::PlnconvMain(int(argv.size()), argv.data(), out, err);
}

void BM_To(benchmark::State& state, const std::string& id, const std::string& extension) {
  const std::vector<std::string> options = id == "obj" ? std::vector<std::string>{}
                                                        : std::vector<std::string>{"--format", id};
  for (auto _ : state)
    if (Convert("spiral.pln", "out-" + id + "." + extension, options) != 0) state.SkipWithError("not written");
}

void BM_From(benchmark::State& state, const std::string& id, const std::string& extension) {
  const std::string file = "in-" + id + "." + extension;
  const std::vector<std::string> options = id == "obj" ? std::vector<std::string>{}
                                                        : std::vector<std::string>{"--format", id};
  if (Convert("spiral.pln", file, options) != 0) state.SkipWithError("not written");
  for (auto _ : state)
    if (Convert(file, "back-" + id + ".pln") != 0) state.SkipWithError("not read back");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> formats{{"obj", "obj"}};
  for (const grani::plnconv::ExportFormat& f : grani::plnconv::ExportFormats()) formats.emplace_back(f.id, f.extension);
  for (const auto& [id, extension] : formats) {
    benchmark::RegisterBenchmark(("spiral.pln to " + id).c_str(), BM_To, id, extension)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((id + " to .pln").c_str(), BM_From, id, extension)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(Folder(), ignored);
  return 0;
}
