// The status line and the hint: the groove, the label and the message as
// drawn; the caller's colour kept; the hint stepping once per timer tick,
// bouncing between x 96 and 639 - 8 L, and the label repainted over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "backends/headless/headless_backend.h"
#include "menus_fixture.h"
#include "modeler/menus/status_line.h"
#include "platform/cp866.h"
#include "platform/dos.h"

namespace grani {
namespace {

using testing::WithText;

// A status line on a machine of its own, with a long virtual day ahead.
struct Bottom {
  HeadlessBackend backend{"wait 600000"};
  std::ostringstream out;
  Dos dos{backend, DosOptions{.out = &out}};
  StatusLine status{dos};

  Bottom() {
    dos.graph.InitGraph();
    // A grey screen, as the menu bar's desk leaves it.
    dos.graph.SetFillStyle(SolidFill, 7);
    dos.graph.Bar(0, 0, 639, 479);
    status.start();
  }
  Picture Grey() const {
    Picture p = dos.graph.PageCopy(0);
    std::fill(p.pixels.begin(), p.pixels.end(), uint8_t(7));
    return p;
  }
};

TEST(StatusLine, MessageWithGrooveAndLabelKeepsCallersColour) {
  Bottom b;
  Graph& g = b.dos.graph;
  // Something left in the message area must go; the label area is not cleared.
  g.SetFillStyle(SolidFill, 12);
  g.Bar(300, 471, 310, 476);
  g.SetColor(9);
  b.status.showStatus("got it ...3"_cp);
  EXPECT_EQ(g.GetColor(), 9);

  Picture expected = b.Grey();
  for (int x = 0; x < 640; ++x) {
    expected.pixels[467 * 640 + x] = 0;
    expected.pixels[468 * 640 + x] = 15;
  }
  expected = WithText(expected, 10, 470, 4, "послание : got it ...3"_cp);
  EXPECT_EQ(FirstDifference(expected, g.PageCopy(0), 0, 460, 639, 479).Text(), "");

  // An empty message: the label alone on a cleared message area.
  b.status.showStatus("");
  expected = b.Grey();
  for (int x = 0; x < 640; ++x) {
    expected.pixels[467 * 640 + x] = 0;
    expected.pixels[468 * 640 + x] = 15;
  }
  expected = WithText(expected, 10, 470, 4, "послание : "_cp);
  EXPECT_EQ(FirstDifference(expected, g.PageCopy(0), 0, 460, 639, 479).Text(), "");
}

TEST(StatusLine, HintRunningIntoTheLabelLeavesTheLabelIntact) {
  // At x 96 and below the hint's first columns fall under the label area:
  // they are wiped and the label is drawn again.
  for (int16_t x : {96, 90, 40}) {
    Bottom b;
    b.dos.graph.SetColor(2);
    b.status.drawHint("WWWWWWWWWW", x);
    EXPECT_EQ(b.dos.graph.GetColor(), 2);
    const Picture hint = WithText(b.Grey(), x, 470, 4, "WWWWWWWWWW");
    const Picture label = WithText(b.Grey(), 10, 470, 4, "послание : "_cp);
    const Picture drawn = b.dos.graph.PageCopy(0);
    EXPECT_EQ(FirstDifference(label, drawn, 0, 470, 97, 479).Text(), "") << "x " << x;
    EXPECT_EQ(FirstDifference(hint, drawn, 98, 470, 639, 479).Text(), "") << "x " << x;
  }
}

TEST(StatusLine, HintAtItsStartPositionKeepsTheLabelAreaAsItWas) {
  Bottom b;
  b.status.drawHint(b.status.hintText(), 478);
  const Picture expected = WithText(b.Grey(), 478, 470, 4, "Пользуйтесь HELP`ом"_cp);
  EXPECT_EQ(FirstDifference(expected, b.dos.graph.PageCopy(0), 0, 460, 639, 479).Text(), "");
}

TEST(StatusLine, HintStepsOncePerTimerTick) {
  Bottom b;
  const uint32_t first = b.status.lastTick();
  int steps = 0;
  int16_t x = b.status.hintX();
  // Each call reads the clock once (a virtual millisecond): about 55 calls a tick.
  for (int call = 0; call < 1000; ++call) {
    b.status.tickHint();
    if (b.status.hintX() != x) {
      EXPECT_EQ(b.status.hintX(), x - 2);
      x = b.status.hintX();
      ++steps;
    }
  }
  const uint32_t ticks = b.status.lastTick() - first;
  EXPECT_GT(ticks, 10u);
  EXPECT_EQ(steps, int(ticks));
  EXPECT_EQ(b.status.hintX(), 478 - 2 * int(ticks));
  // The label and the hint as the last step drew them.
  const Picture expected =
      WithText(b.Grey(), b.status.hintX(), 470, 4, "Пользуйтесь HELP`ом"_cp);
  EXPECT_EQ(FirstDifference(expected, b.dos.graph.PageCopy(0), 0, 460, 639, 479).Text(), "");
}

TEST(StatusLine, HintBouncesBetweenTheLabelAndTheRightEdge) {
  struct Case {
    std::string text;  // CP866
    int low, high;     // the positions the hint reaches
  } cases[] = {
      {"Пользуйтесь HELP`ом"_cp.str(), 96, 488},  // 19 characters: 639 - 152 = 487, overshoot to 488
      {std::string(10, 'a'), 96, 560},            // 639 - 80 = 559
      // 68 characters: 639 - 544 = 95 lies below 97: the direction turns on
      // every tick and the text jitters between two places.
      {std::string(68, 'a'), 478, 480},
  };
  for (const Case& c : cases) {
    Bottom b;
    b.status.setHintText(c.text);
    int low = b.status.hintX(), high = b.status.hintX();
    for (int call = 0; call < 100000; ++call) {
      b.status.tickHint();
      low = std::min<int>(low, b.status.hintX());
      high = std::max<int>(high, b.status.hintX());
    }
    EXPECT_EQ(low, c.low) << c.text.size() << " characters";
    EXPECT_EQ(high, c.high) << c.text.size() << " characters";
  }
}

}  // namespace
}  // namespace grani
