// Test support for the viewer: scratch folders, model texts, scripted runs.
#include "tests/viewer/viewer_scenario.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "toolkit/model_file.h"

#ifndef GRANI_DATA_DIR
#error "GRANI_DATA_DIR names the project's data folder"
#endif

namespace grani::testing {

std::string Click(PanelButton b) { return "click " + std::to_string(b.x) + " " + std::to_string(b.y) + "\n"; }

std::string ModelText(const std::vector<std::array<int32_t, 3>>& vertices,
                      const std::vector<std::vector<int16_t>>& faces, const std::vector<int8_t>& marks) {
  ModelOut model;
  model.vertices = vertices;
  for (const auto& f : faces) {
    Face face;
    EXPECT_LE(f.size(), 7u) << "a face has room for 6 indices";
    if (f.size() > 7) continue;
    face.colour = f.at(0);
    face.count = int16_t(f.size() - 1);
    for (size_t i = 1; i < f.size(); ++i) face.index[long(i)] = f[i];
    model.faces.push_back(face);
  }
  model.cullMarks = marks;
  return FormatModel(model);
}

std::string SpiralText() {
  std::ifstream in(std::filesystem::path(GRANI_DATA_DIR) / "spiral.pln", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void ViewerScenario::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  dir = std::filesystem::temp_directory_path() / ("grani-viewer-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
}

void ViewerScenario::TearDown() {
  viewer.reset();
  dos.reset();
  backend.reset();
  std::filesystem::remove_all(dir);
}

void ViewerScenario::WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream f(dir / name, std::ios::binary);
  f << bytes;
}

std::string ViewerScenario::ReadFile(const std::string& name) const {
  std::ifstream in(dir / name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool ViewerScenario::HasFile(const std::string& name) const { return std::filesystem::exists(dir / name); }

RunOutcome ViewerScenario::Run(std::string_view script, RunOptions options) {
  HeadlessOptions headless;
  if (options.onShot)
    headless.onShot = [this, onShot = options.onShot](const std::string& name, const Graph&) { onShot(name, *viewer); };
  backend = std::make_unique<HeadlessBackend>(script, headless);
  dos = std::make_unique<Dos>(
      *backend, DosOptions{.currentDir = dir, .heapBytes = options.heapBytes, .args = options.args, .out = &out});
  viewer = std::make_unique<Viewer>(*dos);
  if (options.prepare) options.prepare(*dos);
  return RunScript(*backend, [this] { viewer->Run(); });
}

void ViewerScenario::StartOnly(std::vector<std::string> args) {
  backend = std::make_unique<HeadlessBackend>("");
  dos = std::make_unique<Dos>(*backend, DosOptions{.currentDir = dir, .args = std::move(args), .out = &out});
  viewer = std::make_unique<Viewer>(*dos);
  viewer->StartUp();
}

std::map<int, int> ColoursIn(const Graph& graph, int page, int x1, int y1, int x2, int y2) {
  std::map<int, int> seen;
  const uint8_t* p = graph.PagePixels(page);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) ++seen[p[y * graph.Width() + x]];
  return seen;
}

std::vector<uint8_t> PageCopy(const Graph& graph, int page) {
  const uint8_t* p = graph.PagePixels(page);
  return std::vector<uint8_t>(p, p + graph.Width() * graph.Height());
}

}  // namespace grani::testing
