// What a save does to what stands at its target, through the programs: a
// link planted at a temporary name beside it redirects nothing, a replaced
// file keeps its mode and (for root, who may give it) its owner, and a save
// to a link replaces the file the link points to and leaves the link. The
// modeler opens m.pln, saves it as keep.pln, the target is then set up as the
// test needs, and after one more vertex a plain Save writes over it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/bad_input/bad_input_support.h"

namespace grani::bad_input {
namespace {

namespace fs = std::filesystem;

class SaveTarget : public ::testing::Test {
 protected:
  SaveTarget() {
    folder_.Write("m.pln", ModelOf(3, 1));
    folder_.Write("victim.txt", "victim");
  }
  // The modeler's run; `prepare` sets up keep.pln before the plain Save.
  void ModelerSavesTwice(const std::function<void()>& prepare) {
    ProgramRun<Modeler> run("wait 50\n" + menu::Open() + Name("m.pln") + "wait 50\n" + menu::SaveAs() +
                                Name("keep.pln") + "wait 50\nshot prepare\n" + VertexByClicks(8, 8, 8) + menu::Save() +
                                "wait 300\n",
                            {.folder = folder_.path(), .actions = {{"prepare", [&](Modeler&, Dos&) { prepare(); }}}});
    ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
    EXPECT_EQ(run.program->store.vertexCount, 4);
  }
  int SavedVertices(const std::string& name) const {
    return int(ParseModel(folder_.Read(name), kModelerLimits).vertices.size());
  }
  TempFolder folder_;
};

TEST_F(SaveTarget, ThePlantedLinkRedirectsNothingAndTheModeAndOwnerStay) {
  const bool root = ::geteuid() == 0;
  ModelerSavesTwice([&] {
    const fs::path keep = folder_.path() / "keep.pln";
    ::chmod(keep.c_str(), 0600);
    if (root) {
      ASSERT_EQ(::chown(keep.c_str(), 4321, 4321), 0);  // another user's file
    }
    fs::create_symlink(folder_.path() / "victim.txt", folder_.path() / "keep.pln.grani-tmp");
  });
  EXPECT_EQ(folder_.Read("victim.txt"), "victim");
  EXPECT_FALSE(fs::is_symlink(folder_.path() / "keep.pln"));
  EXPECT_EQ(SavedVertices("keep.pln"), 4);
  struct stat st {};
  ASSERT_EQ(::stat((folder_.path() / "keep.pln").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(st.st_uid, 4321u);
  }
  EXPECT_EQ(folder_.Files(), (std::vector<std::string>{"keep.pln", "keep.pln.grani-tmp", "m.pln", "victim.txt"}));
}

TEST_F(SaveTarget, ASaveToALinkReplacesTheFileItPointsTo) {
  fs::create_directory(folder_.path() / "real");
  ModelerSavesTwice([&] {
    fs::rename(folder_.path() / "keep.pln", folder_.path() / "real" / "kept.pln");
    fs::create_symlink("real/kept.pln", folder_.path() / "keep.pln");
  });
  EXPECT_TRUE(fs::is_symlink(folder_.path() / "keep.pln"));
  EXPECT_EQ(SavedVertices("real/kept.pln"), 4);
  EXPECT_EQ(folder_.Files("real"), std::vector<std::string>{"kept.pln"});
}

// The viewer's save of a new name, with a link planted at the fixed
// temporary name of that name.
TEST_F(SaveTarget, TheViewersSaveIsNotRedirectedByAPlantedLink) {
  fs::create_symlink(folder_.path() / "victim.txt", folder_.path() / "n.pln.grani-tmp");
  ProgramRun<Viewer> run("wait 200\nclick 14 6\ntype n.pln\nkey Enter\nwait 300\n",
                         {.folder = folder_.path(), .args = {"m.pln"}});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  EXPECT_EQ(folder_.Read("victim.txt"), "victim");
  EXPECT_FALSE(fs::is_symlink(folder_.path() / "n.pln"));
  EXPECT_EQ(folder_.Read("n.pln"), ModelOf(3, 1));
}

}  // namespace
}  // namespace grani::bad_input
