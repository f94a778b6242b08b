// Real files nobody here wrote: the import library's own test models
// (Debian's assimp-testmodels, some forty formats, valid and broken). Each
// file of a format plnconv reads either converts — the .pln reads back as a
// whole model with faces, and written on as GLB it reads back through the
// library — or is refused with status 1 and one line naming the file; none
// crashes, hangs or gives an empty model with status 0. One test per folder
// of the collection, so they run side by side.
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "model_import/model_import.h"
#include "platform/address_sanitizer.h"
#include "tests/plnconv/plnconv_fixture.h"

namespace grani::plnconv::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = GRANI_ASSIMP_MODELS;
constexpr int kSecondsPerFile = 30;  // the reading itself is stopped after 5 s of work
// What a file may take on the clock: the 5 s of work and the writing, with
// room for a loaded machine; AddressSanitizer's checks make every step
// slower, so there the bound is wider.
constexpr double kWallSecondsPerFile = kUnderAddressSanitizer ? 25.0 : 10.0;

std::vector<std::string> Folders() {
  std::vector<std::string> folders;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kCorpus, ec))
    if (entry.is_directory()) folders.push_back(entry.path().filename().string());
  std::sort(folders.begin(), folders.end());
  if (folders.empty()) folders.push_back("none");  // the test then says the collection is missing
  return folders;
}

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class CorpusFolder : public PlnconvTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorpusFolder, EveryFileConvertsOrIsRefusedInOneLine) {
  if (!fs::is_directory(kCorpus / GetParam())) GTEST_SKIP() << "assimp-testmodels is not installed";
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kCorpus / GetParam()))
    if (entry.is_regular_file() && model_import::IsImportedName(entry.path())) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  int converted = 0, refused = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    fs::remove(Path("o.pln"));
    const auto start = std::chrono::steady_clock::now();
    const Result r = Shell("timeout " + std::to_string(kSecondsPerFile) + " " + Quoted(GRANI_PLNCONV_EXE) + " " +
                           Quoted(file.string()) + " o.pln");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, kWallSecondsPerFile) << "took " << seconds << " s";
    ASSERT_TRUE(r.status == 0 || r.status == 1) << "status " << r.status << ": " << r.err;
    // Every line on stderr is the tool's.
    std::istringstream lines(r.err);
    std::string last;
    for (std::string line; std::getline(lines, line); last = line) EXPECT_TRUE(line.starts_with("plnconv: ")) << line;
    if (r.status == 1) {
      ++refused;
      EXPECT_TRUE(last.starts_with("plnconv: " + file.string() + ":")) << last;  // and the line, where it has lines
      EXPECT_FALSE(HasFile("o.pln"));
      continue;
    }
    ++converted;
    const ModelRead read = ParseModel(ReadFile("o.pln"), kModelerLimits);
    EXPECT_FALSE(read.Refused() || read.Damaged());
    EXPECT_GT(read.faces.size(), 0u) << "an empty model with status 0";
    ASSERT_EQ(Run({"o.pln", "o.glb"}).status, 0);
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(Path("o.glb").string(), 0);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    unsigned faces = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) faces += scene->mMeshes[m]->mNumFaces;
    EXPECT_GE(faces, read.faces.size());
  }
  std::cout << GetParam() << ": " << files.size() << " files, " << converted << " converted, " << refused
            << " refused\n";
}

// Real models are larger than the tables: refused as they are, they come in
// with --simplify within the viewer's limits, keeping most of their faces.
TEST_F(PlnconvTest, LargeRealModelsComeInSimplified) {
  const fs::path spider = kCorpus / "OBJ" / "spider.obj", wuson = kCorpus / "OBJ" / "WusonOBJ.obj";
  if (!fs::exists(spider) || !fs::exists(wuson)) GTEST_SKIP() << "assimp-testmodels is not installed";
  const struct {
    fs::path file;
    std::string refusal;
  } cases[] = {{spider, ":3007: more than 1000 faces"}, {wuson, ":1003: more than 1000 vertices"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    const Result refused = Run({c.file.string(), "m.pln"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(c.file.string() + c.refusal), std::string::npos) << refused.err;
    const Result r = Run({c.file.string(), "m.pln", "--simplify", "--viewer", "--fit", "250"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("simplified: "), std::string::npos) << r.err;
    const ModelRead read = ParseModel(ReadFile("m.pln"), kViewerLimits);
    EXPECT_FALSE(read.Refused() || read.Damaged());
    EXPECT_GE(read.faces.size(), 700u);
    ASSERT_EQ(Run({"m.pln", "m.png"}).status, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusFolder, ::testing::ValuesIn(Folders()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace grani::plnconv::testing
