// The screen saved under a box: put back pixel for pixel with its heap charge
// given back, and the two ways of going on when the heap is short.
#include <gtest/gtest.h>

#include <sstream>

#include "backends/headless/run_headless.h"
#include "platform/dos.h"
#include "toolkit/saved_rectangle.h"

namespace grani {
namespace {

constexpr Rect kBox{20, 30, 90, 52};

// A picture with a different colour in every column and row of the box.
void DrawPattern(Graph& g) {
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) g.PutPixel(x, y, (x + 3 * y) % 16);
}

TEST(SavedRectangle, PutsTheScreenBackAndGivesItsBytesBack) {
  HeadlessBackend backend("");
  Dos dos(backend);
  const uint64_t heapBefore = dos.heap.MaxAvail();
  RunOutcome outcome = RunScript(backend, [&] {
    Graph& g = dos.graph;
    g.InitGraph();
    DrawPattern(g);
    SavedRectangle under;
    ASSERT_TRUE(under.Save(dos, kBox, WhenHeapShort::EndProgram));
    EXPECT_TRUE(under.Held());
    EXPECT_EQ(dos.heap.MaxAvail(), heapBefore - Graph::ImageSize(20, 30, 90, 52));
    g.SetFillStyle(SolidFill, 15);
    g.Bar(0, 0, 119, 79);  // the box drawn over it, and past it
    ASSERT_TRUE(under.Restore());
    EXPECT_FALSE(under.Held());
    EXPECT_EQ(dos.heap.MaxAvail(), heapBefore);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) {
        const bool inside = pointInRect(x, y, kBox);
        ASSERT_EQ(g.GetPixel(x, y), inside ? (x + 3 * y) % 16 : 15) << x << "," << y;
      }
    EXPECT_FALSE(under.Restore()) << "put back once";
  });
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
}

TEST(SavedRectangle, AShortHeapGoesOnWithoutOrEndsTheProgram) {
  const uint64_t justShort = SavedRectangle::Bytes(kBox) - 1;
  {
    HeadlessBackend backend("");
    Dos dos(backend, DosOptions{.heapBytes = justShort});
    RunOutcome outcome = RunScript(backend, [&] {
      dos.graph.InitGraph();
      SavedRectangle under;
      EXPECT_FALSE(under.Save(dos, kBox, WhenHeapShort::GoOn));
      EXPECT_EQ(dos.heap.MaxAvail(), justShort) << "nothing charged";
      EXPECT_FALSE(under.Restore()) << "the caller rebuilds the picture";
    });
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
    EXPECT_EQ(outcome.exitCode, 0);
  }
  {
    HeadlessBackend backend("");
    std::ostringstream out;
    Dos dos(backend, DosOptions{.heapBytes = justShort, .out = &out});
    RunOutcome outcome = RunScript(backend, [&] {
      dos.graph.InitGraph();
      SavedRectangle under;
      under.Save(dos, kBox, WhenHeapShort::EndProgram);
      ADD_FAILURE() << "the program goes on";
    });
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(out.str(), "screen not saved - no free memory\n");
    EXPECT_FALSE(dos.graph.GraphicsOn()) << "the message is shown in text mode";
  }
}

}  // namespace
}  // namespace grani
