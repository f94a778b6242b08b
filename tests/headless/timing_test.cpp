// Virtual time of the headless backend: 1 ms per service call, 20 ms after
// each input step, wait, ReadKey jumping ahead, the grace time, and how a
// run ends. Each test drives a tiny "program" that records what it saw.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "backends/headless/run_headless.h"
#include "platform/dos.h"

namespace grani {
namespace {

// What the program saw at one mouse reading.
struct Seen {
  uint64_t at;
  int16_t x, y;
  uint16_t buttons;
};

// Reads the mouse until stopped, recording every change and when it came.
std::vector<Seen> WatchMouse(HeadlessBackend& backend, Dos& dos, RunOutcome& outcome) {
  std::vector<Seen> changes;
  outcome = RunScript(backend, [&] {
    for (;;) {
      const MouseReading m = dos.mouse.Read();
      if (changes.empty() || m.x != changes.back().x || m.y != changes.back().y || m.buttons != changes.back().buttons)
        changes.push_back({backend.NowMicros(), m.x, m.y, m.buttons});
    }
  });
  return changes;
}

TEST(HeadlessTiming, EachServiceCallTakesOneMillisecond) {
  HeadlessBackend backend("");
  Dos dos(backend);
  std::vector<uint64_t> times;
  const RunOutcome outcome = RunScript(backend, [&] {
    dos.clock.Ticks();
    times.push_back(backend.NowMicros());
    dos.mouse.Read();
    times.push_back(backend.NowMicros());
    dos.keyboard.KeyPressed();
    times.push_back(backend.NowMicros());
  });
  EXPECT_EQ(times, (std::vector<uint64_t>{1000, 2000, 3000}));
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
  EXPECT_EQ(outcome.exitCode, 0);
}

TEST(HeadlessTiming, ClickHoldsStillThenHoldsTheButtonThenLeavesTwentyMs) {
  HeadlessBackend backend("click 100 50 right\nmove 7 8\n");
  Dos dos(backend);
  RunOutcome outcome;
  const std::vector<Seen> seen = WatchMouse(backend, dos, outcome);
  ASSERT_EQ(seen.size(), 4u);
  // The move (at 0) is seen at the first call; press at 20 ms, release at 40,
  // the next command at 60.
  EXPECT_EQ(seen[0].at, 1000u);
  EXPECT_EQ(seen[0].x, 100);
  EXPECT_EQ(seen[0].y, 50);
  EXPECT_EQ(seen[0].buttons, 0);
  EXPECT_EQ(seen[1].at, 20000u);
  EXPECT_EQ(seen[1].buttons, Mouse::Right);
  EXPECT_EQ(seen[2].at, 40000u);
  EXPECT_EQ(seen[2].buttons, 0);
  EXPECT_EQ(seen[3].at, 60000u);
  EXPECT_EQ(seen[3].x, 7);
  // 20 ms after the move, then the grace second; the call that reaches it stops.
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Running);
  EXPECT_EQ(backend.NowMicros(), 80000u + 1'000'000u);
}

TEST(HeadlessTiming, WaitAndBareReleaseLetEveryButtonGo) {
  HeadlessBackend backend("press left\npress middle\nwait 100\nrelease\n");
  Dos dos(backend);
  RunOutcome outcome;
  const std::vector<Seen> seen = WatchMouse(backend, dos, outcome);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].buttons, Mouse::Left);
  EXPECT_EQ(seen[1].at, 20000u);
  EXPECT_EQ(seen[1].buttons, Mouse::Left | Mouse::Middle);
  EXPECT_EQ(seen[2].at, 140000u);  // 20 + 20 + 100
  EXPECT_EQ(seen[2].buttons, 0);
  EXPECT_EQ(backend.ScriptEndMicros(), 160000u);
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Running);
}

TEST(HeadlessTiming, ReadKeyJumpsToTheNextKeyThenToTheEndOfGrace) {
  HeadlessBackend backend("wait 500\nkey F1\ntype ab\n");
  Dos dos(backend);
  std::vector<std::pair<uint8_t, uint64_t>> read;
  const RunOutcome outcome = RunScript(backend, [&] {
    for (;;) {
      const uint8_t c = dos.keyboard.ReadKey();
      read.push_back({c, backend.NowMicros()});
    }
  });
  // F1 arrives at 500 ms as 0 then scan 59 (the second half costs one call).
  const std::vector<std::pair<uint8_t, uint64_t>> expected{
      {0, 500000}, {59, 501000}, {'a', 520000}, {'b', 540000}};
  EXPECT_EQ(read, expected);
  // The last ReadKey waits: the clock jumps to the end of the grace time.
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Running);
  EXPECT_EQ(backend.NowMicros(), 560000u + 1'000'000u);
}

TEST(HeadlessTiming, KeysTypedBeforeTheProgramLooksWaitInTheBuffer) {
  HeadlessBackend backend("type xyz\n");
  Dos dos(backend);
  std::vector<uint64_t> ticks;
  std::string typed;
  RunScript(backend, [&] {
    while (backend.NowMicros() < 100000) ticks.push_back(dos.clock.Ticks());
    while (dos.keyboard.KeyPressed()) typed += char(dos.keyboard.ReadKey());
  });
  EXPECT_EQ(typed, "xyz");
  ASSERT_EQ(ticks.size(), 100u);
  // 18.2065 ticks a second: the 55th millisecond is the first of tick 1.
  EXPECT_EQ(ticks[53], 0u);
  EXPECT_EQ(ticks[54], 1u);
}

TEST(HeadlessTiming, ProgramExitCodeAndStopAreReported) {
  {
    HeadlessBackend backend("key Esc\n");
    Dos dos(backend);
    const RunOutcome outcome = RunScript(backend, [&] {
      while (dos.keyboard.ReadKey() != 27) {
      }
      dos.console.Exit(3);
    });
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
    EXPECT_EQ(outcome.exitCode, 3);
  }
  {
    // A program that swallows the stop and asks again is stopped again.
    HeadlessBackend backend("");
    Dos dos(backend);
    int stops = 0;
    const RunOutcome outcome = RunScript(backend, [&] {
      for (;;) {
        try {
          for (;;) dos.mouse.Read();
        } catch (const PlaybackStop&) {
          if (++stops == 3) throw;
        }
      }
    });
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::Running);
    EXPECT_EQ(stops, 3);
  }
}

TEST(HeadlessTiming, WallClockLimitStopsABusyProgram) {
  HeadlessOptions options;
  options.timeout = std::chrono::milliseconds(50);
  HeadlessBackend backend("wait 4000000000\n", options);
  Dos dos(backend);
  const RunOutcome outcome = RunScript(backend, [&] {
    for (;;) dos.clock.Ticks();
  });
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Timeout);
  EXPECT_LT(backend.NowMicros(), backend.ScriptEndMicros());
}

}  // namespace
}  // namespace grani
