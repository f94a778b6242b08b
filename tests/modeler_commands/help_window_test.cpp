// The help window and About run headless: the text kept (50 lines of 52
// characters), paging with the buttons and the keys, the list rows and the
// thumb, closing by Esc or "X" with the editor rebuilt, a missing help text,
// keys already waiting; and the credit bouncing in the hint line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/model_text.h"
#include "tests/support/modeler_script.h"
#include "tests/support/temp_folder.h"

namespace grani {
namespace {

using namespace testing;

// A point on each of the five buttons.
namespace help {
const std::string kNext = "click 110 313\nwait 30\n";  // "след"
const std::string kPrev = "click 150 313\nwait 30\n";  // "пред"
const std::string kQuit = "click 532 88\nwait 30\n";   // "X"
const std::string kUp = "click 532 105\nwait 30\n";    // up arrow
const std::string kDown = "click 532 292\nwait 30\n";  // down arrow
}  // namespace help

// Line i of the test text: its number, then letters up to 60 characters.
std::string TextLine(int i) {
  std::string line = "строка "_cp.str() + std::to_string(i) + " ";
  while (line.size() < 60) line += char('a' + line.size() % 26);
  return line;
}
std::string HelpText(int lines) {
  std::string out;
  for (int i = 1; i <= lines; ++i) out += TextLine(i) + "\r\n";
  return out;
}

// The thumb for the cursor line: a raised outline whose top row is t + 111.
int ThumbTop(int cursor, int lines) { return int(RoundAway(cursor * 160.0 / lines)) + 111; }

struct Moment {
  std::string shot;
  int16_t cursor, top;
};

TEST(HelpWindow, ShowsFiftyLinesOfFiftyTwoAndPagesWithButtonsAndKeys) {
  TempFolder folder;
  folder.Write("phelp.hlp", HelpText(60));
  struct Step {
    std::string input;
    int16_t cursor, top;
  } steps[] = {
      {"", 1, 1},
      {help::kNext, 25, 13},
      {help::kNext, 49, 37},
      {help::kDown, 50, 38},
      {help::kNext, 50, 38},
      {help::kPrev, 26, 26},
      {help::kUp, 24, 24},
      {"key Down\nwait 30\n", 25, 24},
      {"key Up\nkey Up\nwait 30\n", 23, 23},  // each key read as it comes
      {"type P\nwait 30\n", 24, 23},          // the plain P moves like Down
  };
  std::string script = "wait 50\n" + menu::HelpWindow() + "wait 50\n";
  std::vector<Moment> moments;
  std::map<std::string, ProgramRun<Modeler>::Action> actions;
  for (size_t i = 0; i < std::size(steps); ++i) {
    const std::string name = "step" + std::to_string(i);
    script += steps[i].input + "shot " + name + "\n";
    actions[name] = [&, name](Modeler& m, Dos&) {
      moments.push_back({name, m.help.helpCursor(), m.help.helpTop()});
    };
  }
  script += "key Esc\nwait 100\nshot closed\n";
  bool sawClosed = false;
  actions["closed"] = [&](Modeler& m, Dos&) {
    sawClosed = true;
    EXPECT_EQ(m.buttons.ButtonCount(), 6);
    EXPECT_EQ(m.screen.reloadRequested, 0);  // the rebuild has run
  };
  ProgramRun<Modeler> run(script, {.folder = folder.path(), .actions = actions});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  ASSERT_EQ(moments.size(), std::size(steps));
  ASSERT_TRUE(sawClosed);
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(moments[i].cursor, steps[i].cursor) << moments[i].shot;
    EXPECT_EQ(moments[i].top, steps[i].top) << moments[i].shot;
    // The thumb follows the cursor.
    const Picture shot = run.Shot(moments[i].shot);
    const int t = ThumbTop(steps[i].cursor, 50);
    EXPECT_EQ(shot.At(533, t), 15) << moments[i].shot;
    EXPECT_EQ(shot.At(527, t + 7), 15) << moments[i].shot;
    EXPECT_EQ(shot.At(533, t + 14), 0) << moments[i].shot;
    if (t > 114) {  // row 113 is the up arrow's bottom edge
      EXPECT_EQ(shot.At(533, t - 1), 7) << moments[i].shot;
    }
  }

  const Modeler& m = *run.program;
  EXPECT_EQ(m.help.helpLineCount(), 50);
  EXPECT_EQ(m.help.helpLines()[0], TextLine(1).substr(0, 52));
  EXPECT_EQ(m.help.helpKey(), 27);
  EXPECT_FALSE(m.help.helpClosed());
  // Cursor on line 1: the thumb's top edge on row 114 (t = 3).
  EXPECT_EQ(ThumbTop(1, 50), 114);

  // The first picture: the raised window, its title, the first rows in white
  // with the cursor under the first character of line 1.
  const Picture first = run.Shot("step0");
  EXPECT_EQ(first.At(95, 80), 15);
  EXPECT_EQ(first.At(546, 324), 0);
  EXPECT_EQ(first.At(547, 325), 7);  // the fill one pixel past the frame
  EXPECT_EQ(first.At(98, 98), 0);    // sunken list box
  const Picture rows = DrawnOver(first, [](Graph& g) {
    g.SetFillStyle(SolidFill, 7);
    g.SetColor(15);
    for (int i = 1; i <= 13; ++i) {
      const int y = 100 + 16 * (i - 1);
      g.Bar(99, y, 517, y + 8);
      g.OutTextXY(100, y, TextLine(i).substr(0, 52));
    }
    g.OutTextXY(100, 100, "_");
  });
  EXPECT_EQ(FirstDifference(rows, first, 99, 100, 517, 300).Text(), "");

  // Closed: the desk and the menu bar repainted, no title highlighted, the
  // editor's views rebuilt over them.
  const Picture closed = run.Shot("closed");
  EXPECT_EQ(closed.At(335, 4), 7);
  EXPECT_EQ(closed.At(533, 114), 7);  // where the scroll bar was
  EXPECT_EQ(closed.At(289, 100), 0);  // view 3's frame
  EXPECT_EQ(closed.At(546, 324), 7);
  EXPECT_TRUE(run.dos.mouse.CursorVisible());
}

TEST(HelpWindow, CloseButtonClosesAndTheWindowOpensAgain) {
  TempFolder folder;
  folder.Write("phelp.hlp", HelpText(5));
  ProgramRun<Modeler> run("wait 50\n" + menu::HelpWindow() + "wait 50\n" + help::kDown + help::kQuit +
                              "wait 100\nshot closed\n" + menu::HelpWindow() + "wait 50\nshot again\n",
                          {.folder = folder.path()});
  int16_t cursorAgain = 0;
  run.actions["again"] = [&](Modeler& m, Dos&) { cursorAgain = m.help.helpCursor(); };
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  EXPECT_EQ(run.Shot("closed").At(533, 114), 7);
  EXPECT_EQ(run.Shot("again").At(95, 80), 15);
  EXPECT_EQ(cursorAgain, 1);  // set afresh
  EXPECT_EQ(run.program->help.helpLineCount(), 5);
}

TEST(HelpWindow, MissingTextShowsAnEmptyListUntilEsc) {
  TempFolder folder;
  ProgramRun<Modeler> run("wait 50\n" + menu::HelpWindow() + "wait 50\n" + help::kNext + help::kDown + help::kPrev +
                              help::kUp + "key Down\nkey Up\nwait 30\nshot empty\nkey Esc\nwait 100\n",
                          {.folder = folder.path()});
  int16_t cursor = 0;
  run.actions["empty"] = [&](Modeler& m, Dos&) { cursor = m.help.helpCursor(); };
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  EXPECT_EQ(run.program->help.helpLineCount(), 0);
  EXPECT_EQ(cursor, 1);
  const Picture empty = run.Shot("empty");
  EXPECT_EQ(empty.At(533, 114), 15);  // the thumb at the top of the track
  for (int x = 99; x <= 517; ++x)
    for (int y = 99; y <= 300; ++y) ASSERT_EQ(empty.At(x, y), 7) << x << ", " << y;  // no rows, no cursor
  EXPECT_EQ(run.out.str(), "");  // nothing reported
  EXPECT_EQ(run.program->buttons.ButtonCount(), 6);  // closed by Esc
}

TEST(HelpWindow, KeysWaitingTogetherMoveTheCursorAndThenClose) {
  TempFolder folder;
  folder.Write("phelp.hlp", HelpText(20));
  // The up-arrow button held while Down and Esc arrive; both wait when the
  // button's handler is done.
  ProgramRun<Modeler> run(
      "wait 50\n" + menu::HelpWindow() + "wait 50\nmove 532 105\npress\nkey Down\nkey Esc\nrelease\nwait 100\n",
      {.folder = folder.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  const Modeler& m = *run.program;
  EXPECT_EQ(m.help.helpCursor(), 2);
  EXPECT_EQ(m.help.helpKey(), 27);
  EXPECT_EQ(m.buttons.ButtonCount(), 6);
  EXPECT_EQ(run.dos.keyboard.Waiting(), 0);
}

TEST(About, TheHintBouncesTheCreditInPlaceOfTheFirstHint) {
  // 39 characters: the credit turns back at x 639 - 312 = 327 or beyond.
  constexpr int kTurn = 639 - 8 * 39;
  struct Case {
    const char* what;
    int waitMs;  // before the About item is clicked
    bool pulledIn;
  } cases[] = {
      // The first hint runs left from 478 by 2 a tick: after 5 s it stands
      // left of the credit's turning point, and the credit carries on there.
      {"from where the hint stood", 5000, false},
      // Right of it the credit would turn on every tick, cut off by the
      // screen's edge: it starts just left of its turning point instead.
      {"brought in from the right", 50, true},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const int y = 20 + 16 + 8;  // the second item of the Help pull-down
    const std::string script = "wait " + std::to_string(c.waitMs) + "\n" + Title(menu::kHelp) + "move " +
                               At(menu::kHelp + 20, y) + "wait 30\nshot item\nclick " + At(menu::kHelp + 20, y) +
                               "shot about\nwait 500\nshot later\n" + menu::About() + "wait 300\nshot again\n";
    struct Hint {
      std::string text;
      int16_t x;
      Picture row;
    };
    std::map<std::string, Hint> hints;
    ProgramRun<Modeler> run(script, {.folder = folder.path()});
    for (const char* name : {"item", "about", "later", "again"})
      run.actions[name] = [&, name](Modeler& m, Dos& dos) {
        hints[name] = {m.status.hintText(), m.status.hintX(), dos.graph.PageCopy(0)};
      };
    ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << c.what;
    ASSERT_EQ(hints.size(), 4u) << c.what;
    EXPECT_EQ(hints["item"].text, "Пользуйтесь HELP`ом"_cp.str()) << c.what;
    EXPECT_EQ(hints["item"].x >= kTurn, c.pulledIn) << c.what;
    // A hint step may have followed the click.
    EXPECT_NEAR(hints["about"].x, c.pulledIn ? kTurn - 1 : hints["item"].x, 2) << c.what;
    for (const char* name : {"later", "again"}) {
      const Hint& h = hints[name];
      EXPECT_EQ(h.text, kCreditText.str()) << c.what << ", " << name;
      // Within the bounce, the whole credit on the screen.
      EXPECT_GE(h.x, 96) << c.what << ", " << name;
      EXPECT_LE(h.x, kTurn + 1) << c.what << ", " << name;
      // The row shows the credit at the hint's place.
      const Picture expected = DrawnOver(h.row, [&](Graph& g) {
        g.SetFillStyle(SolidFill, 7);
        g.Bar(97, 470, 640, 479);
        g.SetColor(4);
        g.OutTextXY(h.x, 470, h.text);
        if (h.x < 97) {
          g.Bar(0, 470, 97, 479);
          g.OutTextXY(10, 470, "послание : "_cp);
        }
      });
      EXPECT_EQ(FirstDifference(expected, h.row, 0, 470, 639, 479).Text(), "") << c.what << ", " << name;
    }
    // It keeps moving, and a second About changes nothing further.
    EXPECT_NE(hints["later"].x, hints["about"].x) << c.what;
    EXPECT_NE(hints["again"].x, hints["later"].x) << c.what;
  }
}

}  // namespace
}  // namespace grani
