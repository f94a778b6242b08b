// The reference check itself: a missing reference fails and is written, a
// difference fails and leaves its evidence, and only update mode rewrites.
#include "tests/golden/golden_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backends/headless/palette_png.h"
#include "tests/support/temp_folder.h"

namespace grani::golden {
namespace {

namespace fs = std::filesystem;

// A 6 x 4 picture of colours 0..15 in turn.
Picture Sample() {
  // The 24 pixels are 6 * 4 in row order, so pixel (x, y) is at y * 6 + x. Numbers wrap after 15:
  // pixel 16 is colour 0 again and the last one, pixel 23, is colour 7.
  Picture p{6, 4, std::vector<uint8_t>(24)};
  for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = uint8_t(i % 16);
  return p;
}

class ReferenceCheck : public ::testing::Test {
 protected:
  // Several cases put a reference in place themselves, before any comparison runs, so its folder
  // has to exist. The out folder is not made here: a mismatch creates it.
  void SetUp() override { fs::create_directories(dir_ / "refs"); }

  fs::path Ref() const { return dir_ / "refs" / "screen.png"; }
  fs::path Out() const { return dir_ / "out"; }
  // An unreadable file records a failure and yields an empty picture, so the caller's pixel
  // comparison fails too instead of dereferencing an empty optional.
  Picture Reread(const fs::path& file) const {
    auto image = ReadPalettePng(file);
    EXPECT_TRUE(image.has_value()) << file;
    return image ? Picture(*image) : Picture{};
  }
  // Must stay declared before dir_, which is initialised from it; members are initialised in order
  // of declaration.
  testing::TempFolder folder_;
  const fs::path dir_ = folder_.path();
};

TEST_F(ReferenceCheck, MissingReferenceIsWrittenAndFails) {
  // The reference is written even though update is false; the failing verdict is what keeps a
  // first run from passing unnoticed.
  const Verdict first = CompareWithReference(Sample(), Ref(), Out(), false);
  EXPECT_EQ(first.kind, Verdict::Kind::Missing);
  EXPECT_FALSE(first.Passed());
  EXPECT_NE(first.message.find(Ref().string()), std::string::npos) << first.message;
  EXPECT_EQ(Reread(Ref()).pixels, Sample().pixels);
  // The next run compares with what was written.
  EXPECT_EQ(CompareWithReference(Sample(), Ref(), Out(), false).kind, Verdict::Kind::Match);
}

TEST_F(ReferenceCheck, DifferenceLeavesActualBesideACopyAndNamesTheFirstPixel) {
  ASSERT_EQ(WritePalettePng(Ref(), 6, 4, Sample().pixels.data()), "");
  Picture changed = Sample();
  // Index 2 * 6 + 3 = 15 holds colour 15, and 3 * 6 + 5 = 23 holds 23 % 16 = 7. Both new values
  // differ from these, so exactly two pixels change, and row order makes (3, 2) the first.
  changed.pixels[2 * 6 + 3] = 9;   // (3, 2) was 15
  changed.pixels[3 * 6 + 5] = 0;   // (5, 3) was 7
  const Verdict v = CompareWithReference(changed, Ref(), Out(), false);
  EXPECT_EQ(v.kind, Verdict::Kind::Mismatch);
  EXPECT_EQ(v.differing, 2);
  EXPECT_NE(v.message.find("2 pixels differ; the first at (3, 2): expected colour 15, got 9"), std::string::npos)
      << v.message;
  EXPECT_EQ(Reread(Out() / "screen-ACTUAL.png").pixels, changed.pixels);
  EXPECT_EQ(Reread(Out() / "screen.png").pixels, Sample().pixels);
  EXPECT_EQ(Reread(Ref()).pixels, Sample().pixels) << "the reference must stay as it was";

  // Once the picture agrees again, the stale ACTUAL goes.
  EXPECT_EQ(CompareWithReference(Sample(), Ref(), Out(), false).kind, Verdict::Kind::Match);
  EXPECT_FALSE(fs::exists(Out() / "screen-ACTUAL.png"));
}

TEST_F(ReferenceCheck, OtherSizeIsAMismatch) {
  ASSERT_EQ(WritePalettePng(Ref(), 6, 4, Sample().pixels.data()), "");
  // Same width, one row more. Sizes are compared before pixels, so the message gives the sizes and
  // no pixel position.
  Picture taller{6, 5, std::vector<uint8_t>(30, 7)};
  const Verdict v = CompareWithReference(taller, Ref(), Out(), false);
  EXPECT_EQ(v.kind, Verdict::Kind::Mismatch);
  EXPECT_NE(v.message.find("6 x 5"), std::string::npos) << v.message;
  EXPECT_TRUE(fs::exists(Out() / "screen-ACTUAL.png"));
}

TEST_F(ReferenceCheck, UnreadableReferenceFails) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the comparison opens it.
  std::ofstream(Ref()) << "not a picture";
  const Verdict v = CompareWithReference(Sample(), Ref(), Out(), false);
  EXPECT_EQ(v.kind, Verdict::Kind::Broken);
  EXPECT_FALSE(v.Passed());
}

TEST_F(ReferenceCheck, UpdateModeRewritesMissingAndDifferingReferences) {
  // With no reference yet, this call creates it from the sample, which the second call then finds
  // differing in pixel 0 only.
  EXPECT_EQ(CompareWithReference(Sample(), Ref(), Out(), true).kind, Verdict::Kind::Updated);
  Picture changed = Sample();
  changed.pixels[0] = 4;
  const Verdict v = CompareWithReference(changed, Ref(), Out(), true);
  EXPECT_EQ(v.kind, Verdict::Kind::Updated);
  EXPECT_TRUE(v.Passed());
  EXPECT_EQ(v.differing, 1);
  EXPECT_EQ(Reread(Ref()).pixels, changed.pixels);
  // Update mode returns before the step that leaves evidence, so a rewritten reference has no
  // ACTUAL beside it.
  EXPECT_FALSE(fs::exists(Out() / "screen-ACTUAL.png"));
  // A reference that agrees is left alone, even in update mode.
  EXPECT_EQ(CompareWithReference(changed, Ref(), Out(), true).kind, Verdict::Kind::Match);
}

}  // namespace
}  // namespace grani::golden
