// The input queue's hold on button changes, and the frame pacer: the two
// timing rules every window backend follows, on made-up times.
#include <gtest/gtest.h>

#include <cmath>

#include "backends/common/frame_pacer.h"
#include "backends/common/input_queue.h"

namespace grani::common {
namespace {

using Kind = InputEvent::Kind;

InputEvent Move(int16_t x, int16_t y) { return {.kind = Kind::MouseMove, .x = x, .y = y}; }
InputEvent Down() { return {.kind = Kind::ButtonDown, .button = 1}; }
InputEvent Up() { return {.kind = Kind::ButtonUp, .button = 1}; }
InputEvent Key(uint8_t c) { return {.kind = Kind::Key, .ascii = c}; }

void Polls(InputQueue& q, int n) {
  for (int i = 0; i < n; ++i) q.NotePoll();
}

// Waits out one hold: its time and its polls.
uint64_t AfterHold(InputQueue& q, uint64_t t) {
  Polls(q, InputQueue::kButtonHoldPolls);
  return t + InputQueue::kButtonHoldMicros;
}

TEST(InputQueue, AClickThatArrivesAtOnceIsSeenStepByStep) {
  InputQueue q;
  // A move, a press and release, a move on and a key, all in one batch.
  q.Push(Move(10, 20));
  q.Push(Down());
  q.Push(Up());
  q.Push(Move(30, 40));
  q.Push(Key('a'));
  uint64_t t = 1000;
  // The pointer's place stands before the press comes.
  EXPECT_EQ(q.Take(t)->x, 10);
  EXPECT_FALSE(q.Take(t));
  EXPECT_EQ(q.HeldUntil(t), t + InputQueue::kButtonHoldMicros);
  t = AfterHold(q, t);
  EXPECT_FALSE(q.Take(t - 1));
  EXPECT_EQ(q.Take(t)->kind, Kind::ButtonDown);
  // The press stands, then the release, each with the pointer where it was.
  EXPECT_FALSE(q.Take(t));
  t = AfterHold(q, t);
  EXPECT_EQ(q.Take(t)->kind, Kind::ButtonUp);
  EXPECT_FALSE(q.Take(t));
  t = AfterHold(q, t);
  // Then the move on and the key, which wait for nothing.
  EXPECT_EQ(q.Take(t)->x, 30);
  EXPECT_EQ(q.Take(t)->ascii, 'a');
  EXPECT_TRUE(q.Empty());
  EXPECT_FALSE(q.HeldUntil(t));
}

TEST(InputQueue, TimeAloneDoesNotReleaseTheHold) {
  InputQueue q;
  q.Push(Down());
  q.Push(Up());
  ASSERT_EQ(q.Take(0)->kind, Kind::ButtonDown);
  Polls(q, InputQueue::kButtonHoldPolls - 1);  // a slow program: few reads
  EXPECT_FALSE(q.Take(1'000'000));
  EXPECT_EQ(q.HeldUntil(1'000'000), 1'000'000u);  // due as soon as it polls
  q.NotePoll();
  EXPECT_EQ(q.Take(1'000'000)->kind, Kind::ButtonUp);
}

TEST(InputQueue, MovesMergeAndKeysPassWhenNoButtonWaits) {
  InputQueue q;
  q.Push(Move(1, 1));
  q.Push(Move(2, 2));
  q.Push(Key('x'));
  q.Push(Move(3, 3));
  q.Push(Move(4, 4));
  EXPECT_EQ(q.Take(0)->x, 2);
  EXPECT_EQ(q.Take(0)->ascii, 'x');
  EXPECT_EQ(q.Take(0)->x, 4);
  EXPECT_FALSE(q.Take(0));
  EXPECT_FALSE(q.HeldUntil(0));
}

TEST(InputQueue, APointerMovedByTheProgramDropsQueuedMoves) {
  InputQueue q;
  q.Push(Move(1, 1));
  q.Push(Down());
  q.Push(Move(5, 5));
  q.DropMoves();
  EXPECT_EQ(q.Take(0)->kind, Kind::ButtonDown);
  EXPECT_TRUE(q.Empty());
}

TEST(FramePacer, OnePicturePerRefresh) {
  FramePacer pacer(60);
  EXPECT_EQ(pacer.PeriodMicros(), 16667u);  // rounded up: never faster than 60
  EXPECT_EQ(FramePacer(0).PeriodMicros(), 16667u);  // unknown rate: 60
  EXPECT_EQ(FramePacer(144).PeriodMicros(), 6945u);
  EXPECT_EQ(pacer.NextPresentAt(5000), 5000u);  // the first at once
  pacer.Presented(5000);
  EXPECT_EQ(pacer.NextPresentAt(6000), 16667u);  // then the next frame
  EXPECT_EQ(pacer.NextPresentAt(16667), 16667u);
}

// A page-flipping loop with 1 ms of drawing per frame, for ten seconds:
// presents on a display that has no vsync (present returns at once) and on
// one that waits for the next refresh (at `displayHz`, which may differ a
// little from the rate the pacer was told).
int FramesInTenSeconds(int pacerHz, double displayHz, bool vsync) {
  FramePacer pacer(pacerHz);
  const double refresh = 1e6 / displayHz;
  const uint64_t end = 10'000'000 + 3000;
  uint64_t t = 3000;
  int frames = 0;
  for (;;) {
    t += 1000;  // drawing the frame
    t = std::max(t, pacer.NextPresentAt(t));
    if (t >= end) return frames;
    pacer.Presented(t);
    ++frames;
    if (vsync) t = uint64_t(std::ceil((double(t) + 1) / refresh) * refresh);  // waits for the refresh
  }
}

TEST(FramePacer, APageFlippingLoopRunsAtTheDisplaysRate) {
  EXPECT_LE(FramesInTenSeconds(60, 60, false), 601);
  EXPECT_GE(FramesInTenSeconds(60, 60, false), 599);
  EXPECT_LE(FramesInTenSeconds(144, 144, false), 1441);
  // With vsync the slot rule costs no frame, whatever the phase or a small
  // error in the rate the display reported.
  EXPECT_GE(FramesInTenSeconds(60, 60, true), 595);
  EXPECT_GE(FramesInTenSeconds(60, 59.94, true), 594);
  EXPECT_LE(FramesInTenSeconds(60, 60.5, true), 601);
}

}  // namespace
}  // namespace grani::common
