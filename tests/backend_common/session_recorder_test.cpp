// The recorder's script, read back by playback's parser, puts every input at
// the service call it was handed over at, with the same key, button and
// place - the keys of every kind the window makes included.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "backends/common/session_recorder.h"
#include "backends/headless/script.h"
#include "platform/mouse.h"

namespace grani::common {
namespace {

struct Delivered {
  uint64_t at;  // microseconds of the recording's clock
  InputEvent event;
};

TEST(SessionRecorder, ScriptReadBackPutsEachInputWhereItWasHandedOver) {
  const std::vector<InputEvent> inputs = {
      {.kind = InputEvent::Kind::MouseMove, .x = 320, .y = 240},
      {.kind = InputEvent::Kind::ButtonDown, .button = Mouse::Left},
      {.kind = InputEvent::Kind::ButtonUp, .button = Mouse::Left},
      {.kind = InputEvent::Kind::ButtonDown, .button = Mouse::Right},
      {.kind = InputEvent::Kind::ButtonUp, .button = Mouse::Middle},
      {.kind = InputEvent::Kind::MouseMove, .x = 0, .y = 479},
      {.kind = InputEvent::Kind::Key, .ascii = keys::Enter.ascii, .scan = keys::Enter.scan},
      {.kind = InputEvent::Kind::Key, .ascii = keys::Esc.ascii, .scan = keys::Esc.scan},
      {.kind = InputEvent::Kind::Key, .ascii = keys::ShiftTab.ascii, .scan = keys::ShiftTab.scan},
      {.kind = InputEvent::Kind::Key, .ascii = 0, .scan = keys::F(10).scan},
      {.kind = InputEvent::Kind::Key, .ascii = 0, .scan = keys::PgDn.scan},
      {.kind = InputEvent::Kind::Key, .ascii = 'x', .scan = 45},
      {.kind = InputEvent::Kind::Key, .ascii = '\'', .scan = 40},
      {.kind = InputEvent::Kind::Key, .ascii = '#', .scan = 4},
      {.kind = InputEvent::Kind::Key, .ascii = ' ', .scan = 57},
      {.kind = InputEvent::Kind::Key, .ascii = 0xA0, .scan = 33},  // а
  };
  std::ostringstream out;
  SessionRecorder recorder(out, "modeler");
  std::vector<Delivered> delivered;
  // Handed over after 3 service calls, then each after a few more than the
  // 20 a script step holds, some with a shot between.
  for (size_t i = 0; i < inputs.size(); ++i) {
    do recorder.Poll();
    while (!recorder.MayDeliver() || recorder.NowMicros() < (i == 0 ? 3000 : delivered.back().at + 20000 + i * 1000));
    if (i % 5 == 4) recorder.RecordShot("s" + std::to_string(i));
    recorder.Record(inputs[i]);
    delivered.push_back({recorder.NowMicros(), inputs[i]});
  }
  recorder.Record({.kind = InputEvent::Kind::Close});

  // Times as the headless backend lays the steps out.
  const PlaybackScript script = ParseScript(out.str());
  uint64_t t = 0;
  size_t next = 0;
  for (const ScriptStep& step : script.steps) {
    if (step.kind == ScriptStep::Kind::Wait) {
      t += uint64_t(step.ms) * 1000;
      continue;
    }
    if (step.kind == ScriptStep::Kind::Shot) {
      EXPECT_EQ(t, delivered[next].at) << step.name;  // taken where its input comes
      continue;
    }
    ASSERT_LT(next, delivered.size());
    const Delivered& d = delivered[next++];
    SCOPED_TRACE("input " + std::to_string(next) + ", line " + std::to_string(step.line));
    EXPECT_EQ(t, d.at);
    switch (d.event.kind) {
      case InputEvent::Kind::MouseMove:
        EXPECT_EQ(step.kind, ScriptStep::Kind::Move);
        EXPECT_EQ(step.x, d.event.x);
        EXPECT_EQ(step.y, d.event.y);
        break;
      case InputEvent::Kind::ButtonDown:
      case InputEvent::Kind::ButtonUp:
        EXPECT_EQ(step.kind, d.event.kind == InputEvent::Kind::ButtonDown ? ScriptStep::Kind::Press
                                                                          : ScriptStep::Kind::Release);
        EXPECT_EQ(step.buttons, d.event.button);
        break;
      default:
        EXPECT_EQ(step.kind, ScriptStep::Kind::Key);
        EXPECT_EQ(step.key.ascii, d.event.ascii);
        // Only an extended key's scan code reaches the programs.
        if (d.event.ascii == 0) {
          EXPECT_EQ(step.key.scan, d.event.scan);
        }
        break;
    }
    t += 20000;
  }
  EXPECT_EQ(next, delivered.size());
  EXPECT_NE(out.str().find("# the window was closed"), std::string::npos);
}

}  // namespace
}  // namespace grani::common
