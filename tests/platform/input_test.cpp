// The mouse driver's counting rule and position, and the BIOS key buffer, in
// a Dos run fed by a fake backend.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "fake_backend.h"
#include "platform/dos.h"

namespace grani {
namespace {

using testing::FakeBackend;

TEST(Mouse, CursorCounterStartsHiddenAndShowNeverPassesZero) {
  FakeBackend backend;
  Dos dos(backend);
  Mouse& m = dos.mouse;
  EXPECT_EQ(m.CursorCounter(), -1);
  EXPECT_FALSE(m.CursorVisible());
  m.Show();
  EXPECT_TRUE(m.CursorVisible());
  m.Show();
  EXPECT_EQ(m.CursorCounter(), 0);
  m.Hide();
  m.Hide();
  m.Hide();
  EXPECT_EQ(m.CursorCounter(), -3);
  m.Show();
  m.Show();
  EXPECT_FALSE(m.CursorVisible());  // two hides are still owed one show
  m.Show();
  EXPECT_TRUE(m.CursorVisible());
}

TEST(Mouse, PositionStaysInsideTheScreenOfTheMode) {
  FakeBackend backend;
  Dos dos(backend);
  Mouse& m = dos.mouse;
  EXPECT_EQ(m.X(), 320);
  EXPECT_EQ(m.Y(), 240);
  EXPECT_EQ(m.Buttons(), 0);
  dos.graph.InitGraph();
  dos.Deliver({InputEvent::Kind::MouseMove, 900, -20});
  EXPECT_EQ(m.X(), 639);
  EXPECT_EQ(m.Y(), 0);
  dos.Deliver({InputEvent::Kind::MouseMove, 100, 470});
  dos.graph.SetGraphMode(VGAMed);  // the mode change keeps it inside
  EXPECT_EQ(m.X(), 100);
  EXPECT_EQ(m.Y(), 349);
  m.SetPosition(-5, 400);
  EXPECT_EQ(backend.warpX, 0);
  EXPECT_EQ(backend.warpY, 349);

  dos.Deliver({InputEvent::Kind::ButtonDown, 0, 0, Mouse::Right});
  const int polls = backend.polls;
  const MouseReading r = m.Read();
  EXPECT_EQ(backend.polls, polls + 1);  // function 3 is a service call
  EXPECT_EQ(r.buttons, Mouse::Right);
  EXPECT_EQ(r.x, 0);
  dos.Deliver({InputEvent::Kind::ButtonUp, 0, 0, Mouse::Right});
  EXPECT_EQ(m.Read().buttons, 0);
}

TEST(Keyboard, BufferHoldsFifteenKeysAndLosesTheRest) {
  FakeBackend backend;
  Dos dos(backend);
  for (int i = 0; i < 20; ++i) dos.Deliver({InputEvent::Kind::Key, 0, 0, 0, uint8_t('a' + i), 0});
  EXPECT_EQ(dos.keyboard.Waiting(), 15);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(dos.keyboard.ReadKey(), 'a' + i);
  EXPECT_FALSE(dos.keyboard.KeyPressed());
  EXPECT_TRUE(dos.keyboard.Push(keys::Enter));  // room again once read
}

TEST(Keyboard, ExtendedKeysReadAsZeroThenTheScanCode) {
  FakeBackend backend;
  Dos dos(backend);
  Keyboard& kb = dos.keyboard;
  kb.Push(keys::Up);
  kb.Push(keys::Char('x'));
  kb.Push(keys::F(10));
  EXPECT_EQ(kb.ReadKey(), 0);
  EXPECT_TRUE(kb.KeyPressed());  // the scan code still waits
  EXPECT_EQ(kb.ReadKey(), 72);
  EXPECT_EQ(kb.ReadKey(), 'x');
  EXPECT_EQ(kb.ReadKey(), 0);
  EXPECT_EQ(kb.ReadKey(), 68);
  EXPECT_FALSE(kb.KeyPressed());

  // ReadKey on an empty buffer waits for input, then reads it.
  backend.later.push_back(keys::ShiftTab);
  const int waits = backend.waits;
  EXPECT_EQ(kb.ReadKey(), 0);
  EXPECT_EQ(kb.ReadKey(), 15);
  EXPECT_EQ(backend.waits, waits + 1);
}

// The window backend tells a program working through its keys from an idle
// one by the call each poll comes from.
TEST(ServiceCalls, EachPollSaysWhichServiceWasCalled) {
  FakeBackend backend;
  Dos dos(backend);
  dos.keyboard.Push(keys::Char('k'));
  const std::pair<ServiceCall, std::function<void()>> calls[] = {
      {ServiceCall::MouseRead, [&] { dos.mouse.Read(); }},
      {ServiceCall::KeyPressed, [&] { dos.keyboard.KeyPressed(); }},
      {ServiceCall::ReadKey, [&] { dos.keyboard.ReadKey(); }},
      {ServiceCall::Clock, [&] { dos.clock.Ticks(); }},
      {ServiceCall::KeyPressed, [&] { dos.keyboard.KeyPressed(); }},
      {ServiceCall::Clock, [&] { dos.clock.TimeOfDayMicros(); }},
  };
  for (const auto& [expected, call] : calls) {
    const int polls = backend.polls;
    call();
    EXPECT_EQ(backend.polls, polls + 1);
    EXPECT_EQ(backend.lastCall, expected);
  }
}

}  // namespace
}  // namespace grani
