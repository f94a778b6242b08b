// The sample model: within the viewer's tables, closed quadrilaterals in
// coloured bands.
#include <set>

#include <gtest/gtest.h>

#include "tests/viewer/viewer_scenario.h"
#include "toolkit/model_file.h"

namespace grani::testing {
namespace {

// Parses the sample text under the viewer's own limits, so a model its tables would refuse fails
// here first.
TEST(SpiralFile, FitsTheViewerAndIsMadeOfClosedBandedFaces) {
  const ModelRead read = ParseModel(SpiralText(), kViewerLimits);
  ASSERT_FALSE(read.Refused());
  EXPECT_FALSE(read.badNumber);
  EXPECT_LE(read.vertices.size(), 800u);
  EXPECT_LE(read.faces.size(), 800u);
  EXPECT_GT(read.faces.size(), 700u);
  std::set<int> colours;
  for (const Face& f : read.faces) {
    EXPECT_EQ(f.count, 5);
    // Indices start at 1 and the count includes the repeat: 5 entries, index[1] to index[5], give
    // four corners.
    EXPECT_EQ(f.index[5], f.index[1]) << "closed by repeating the first index";
    colours.insert(f.colour);
  }
  EXPECT_GE(colours.size(), 4u);
  EXPECT_EQ(colours.count(0), 0u);
}

}  // namespace
}  // namespace grani::testing
