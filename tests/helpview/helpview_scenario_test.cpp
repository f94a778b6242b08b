// helpview driven headless: which file it shows, how the keys and the five
// buttons move the cursor and the list, the scroll bar's thumb, the pixels of
// its window and rows, and how it ends (Esc, "X", a file it cannot read).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "helpview/help_view.h"
#include "helpview/helpview_program.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace grani {
namespace {

// Where the five buttons are: a point inside each face.
constexpr const char* kNext = "30 243";   // "след"
constexpr const char* kPrev = "70 243";   // "пред"
constexpr const char* kQuit = "452 18";   // "X"
constexpr const char* kUp = "452 35";     // up arrow
constexpr const char* kDown = "452 222";  // down arrow

std::string Click(const char* at) { return std::string("click ") + at + "\n"; }
std::string Repeat(const std::string& line, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += line;
  return out;
}
std::string Keys(const char* key, int n) { return Repeat(std::string("key ") + key + "\n", n); }

// A help text of n numbered lines, "строка 1" ... (CP866, CR LF).
std::string NumberedText(int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += "строка "_cp.str() + std::to_string(i) + "\r\n";
  return out;
}
std::string NumberedLine(int i) { return "строка "_cp.str() + std::to_string(i); }

// What the program showed and held when a shot was taken.
struct Moment {
  std::string shot;
  int16_t currentLine;
  int16_t topLine;
  uint64_t heapFree;
  uint32_t pageVersion;  // raised by every drawing
};

// The scenario fixture on the shared runner: helpview run in a folder of the
// test's own, with what it held at each shot, and the latest run's pieces.
class HelpViewRun : public ::testing::Test {
 protected:
  void WriteFile(const std::string& name, const std::string& bytes) { folder_.Write(name, bytes); }

  // Runs helpview on the script. The script starts after 10 ms, once the
  // program has discarded the keys waiting at its start.
  RunOutcome Run(const std::string& script, std::vector<std::string> args = {}, uint64_t heap = Heap::kDefaultBytes) {
    run_.reset();
    using Runner = testing::ProgramRun<HelpView>;
    run_ = std::make_unique<Runner>(
        "wait 10\n" + script,
        Runner::Setup{.folder = dir_, .args = std::move(args), .heapBytes = heap, .console = &out_});
    run_->onShot = [this](const ShotImage& shot, HelpView& program, Dos& dos) {
      moments_.push_back({shot.name, program.List().CurrentLine(), program.List().TopLine(), dos.heap.MaxAvail(),
                          dos.graph.PageVersion(0)});
      // The user closes the window, as the window backend would report it.
      if (shot.name == "close-window") dos.Deliver({.kind = InputEvent::Kind::Close});
    };
    dos_ = &run_->dos;
    program_ = run_->program.get();
    return run_->Run();
  }

  const ShotImage& Shot(const std::string& name) {
    const ShotImage* shot = run_->backend.FindShot(name);
    if (!shot) throw std::runtime_error("no shot " + name);
    return *shot;
  }
  const Moment& At(const std::string& name) {
    for (const Moment& m : moments_)
      if (m.shot == name) return m;
    throw std::runtime_error("no moment " + name);
  }
  const HelpList& List() const { return program_->List(); }

  testing::TempFolder folder_;
  const std::filesystem::path dir_ = folder_.path();
  std::ostringstream out_;  // the console of every run
  std::unique_ptr<testing::ProgramRun<HelpView>> run_;
  std::vector<Moment> moments_;
  // The latest run's pieces.
  Dos* dos_ = nullptr;
  HelpView* program_ = nullptr;
};

// The pixels row r (0..12) of the list must have: the grey bar from x 19 to
// 437 with the text in white, and the cursor underscore when it is there.
void ExpectRow(const ShotImage& shot, int r, const std::string& cp866Text, bool cursor, const std::string& what) {
  Graph reference;
  reference.InitGraph();
  const int y = 30 + 16 * r;
  reference.SetFillStyle(SolidFill, 7);
  reference.Bar(19, y, 437, y + 8);
  reference.SetColor(15);
  reference.OutTextXY(20, y, cp866Text);
  if (cursor) reference.OutTextXY(20, y, "_");
  int differing = 0;
  for (int j = y; j <= y + 8; ++j)
    for (int i = 19; i <= 437; ++i) differing += shot.At(i, j) != reference.PagePixels(0)[j * Graph::kWidth + i];
  EXPECT_EQ(differing, 0) << what << ": row " << r;
}

// Rows 0..12 show lines top..top+12 of the numbered text; the cursor on `line`.
void ExpectNumberedRows(const ShotImage& shot, int top, int line, int lineCount, const std::string& what) {
  for (int r = 0; r < 13 && top + r <= lineCount; ++r)
    ExpectRow(shot, r, NumberedLine(top + r), top + r == line, what);
}

// The track (447..460, 44..215) is grey except for the thumb at t.
void ExpectThumb(const ShotImage& shot, int t, const std::string& what) {
  for (int y = 44; y <= 215; ++y)
    for (int x = 447; x <= 460; ++x) {
      uint8_t want = 7;
      const bool top = y == t + 41, bottom = y == t + 55, inside = y > t + 41 && y < t + 55;
      // White top and left, then black bottom and right over the corners.
      if (top) want = x == 460 ? 0 : 15;
      if (bottom) want = 0;
      if (inside && x == 447) want = 15;
      if (inside && x == 460) want = 0;
      if (shot.At(x, y) != want) {
        ADD_FAILURE() << what << ": track pixel " << x << "," << y << " is " << int(shot.At(x, y)) << ", not "
                      << int(want) << " (t = " << t << ")";
        return;
      }
    }
}

TEST_F(HelpViewRun, WithoutAParameterItShowsPhelpHlp) {
  WriteFile("phelp.hlp", "Первая строка"_cp.str() + "\r\n" + "Вторая"_cp.str() + "\r\n");
  WriteFile("other.hlp", "Другой файл"_cp.str() + "\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string file;
    std::string firstLine;
  };
  const Case cases[] = {
      {{}, "phelp.hlp", "Первая строка"_cp.str()},
      {{""}, "phelp.hlp", "Первая строка"_cp.str()},  // an empty parameter keeps the default
      {{"other.hlp"}, "other.hlp", "Другой файл"_cp.str()},
  };
  for (const Case& c : cases) {
    moments_.clear();
    EXPECT_EQ(Run("shot start\n", c.args).kind, RunOutcome::Kind::Running);
    EXPECT_EQ(program_->HelpFileName(), c.file);
    ASSERT_GE(List().LineCount(), 1);
    EXPECT_EQ(List().HelpLine(1), c.firstLine);
    ExpectRow(Shot("start"), 0, c.firstLine, true, c.file);
  }
}

TEST_F(HelpViewRun, DrawsItsWindowAsLaidOut) {
  WriteFile("phelp.hlp", NumberedText(3));
  Run("shot start\n");
  const ShotImage& s = Shot("start");
  struct Px {
    int x, y;
    uint8_t colour;
    const char* what;
  };
  const Px pixels[] = {
      {15, 10, 15, "window top-left"},      {300, 10, 15, "window top"},
      {15, 100, 15, "window left"},         {466, 10, 0, "window top-right, right edge drawn last"},
      {15, 254, 0, "window bottom-left"},   {300, 254, 0, "window bottom"},
      {466, 100, 0, "window right"},        {467, 100, 0, "outside the window"},
      {16, 11, 7, "window fill"},           {465, 253, 7, "window fill, far corner"},
      {18, 28, 0, "list top-left"},         {442, 28, 0, "list top-right, top edge drawn last"},
      {18, 231, 0, "list bottom-left"},     {300, 231, 15, "list bottom"},
      {442, 100, 15, "list right"},         {300, 28, 0, "list top"},
      {300, 200, 7, "list inside"},         {446, 28, 0, "scroll box top-left"},
      {462, 28, 0, "scroll box top-right"}, {462, 29, 15, "scroll box right"},
      {446, 231, 0, "scroll box bottom-left, left edge drawn last"}, {450, 231, 15, "scroll box bottom"},
      {446, 100, 0, "scroll box left"},
      {300, 14, 7, "right of the title"},
  };
  for (const Px& p : pixels) EXPECT_EQ(s.At(p.x, p.y), p.colour) << p.what;
  // The title in red, inside its cells from (20, 14); nothing red elsewhere.
  int red = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (s.At(x, y) == 4) {
        ++red;
        EXPECT_TRUE(x >= 20 && x < 20 + 8 * 11 && y >= 14 && y < 22) << x << "," << y;
      }
  EXPECT_GT(red, 30);
  // The five buttons, raised, where they were registered.
  const int buttonCorners[][2] = {{20, 237}, {60, 237}, {448, 13}, {448, 30}, {448, 217}};
  for (const auto& [x, y] : buttonCorners) {
    EXPECT_EQ(s.At(x - 1, y - 1), 15) << x << "," << y;
    EXPECT_EQ(s.At(x, y), 7) << x << "," << y;
  }
  ExpectNumberedRows(s, 1, 1, 3, "start");
  EXPECT_EQ(s.At(300, 30 + 16 * 3), 7);  // rows below a short text stay window grey
}

TEST_F(HelpViewRun, TheKeysMoveTheCursorByOneLine) {
  struct Case {
    const char* name;
    int lines;
    std::string keys;
    int16_t line;
  };
  const Case cases[] = {
      {"Down", 5, Keys("Down", 2), 3},
      {"plain P moves like Down", 5, Keys("'P'", 2), 3},
      {"Up", 5, Keys("Down", 3) + Keys("Up", 1), 3},
      {"plain H moves like Up", 5, Keys("Down", 3) + Keys("'H'", 2), 2},
      {"Up on line 1 stays", 5, Keys("Up", 2), 1},
      {"Down on the last line stays", 3, Keys("Down", 5), 3},
      {"other keys do nothing", 5, Keys("Left", 1) + Keys("'p'", 1) + Keys("Enter", 1), 1},
  };
  for (const Case& c : cases) {
    moments_.clear();
    WriteFile("phelp.hlp", NumberedText(c.lines));
    EXPECT_EQ(Run(c.keys + "shot end\n").kind, RunOutcome::Kind::Running) << c.name;
    EXPECT_EQ(List().CurrentLine(), c.line) << c.name;
    ExpectNumberedRows(Shot("end"), 1, c.line, c.lines, c.name);
  }
}

TEST_F(HelpViewRun, UpOnLineOneStillRedrawsTheListAndOtherKeysDoNot) {
  WriteFile("phelp.hlp", NumberedText(5));
  // Nothing else draws while the loop idles, so a new page version is a redraw.
  Run("shot start\nkey Left\nshot left\nkey Up\nshot up\nkey Down\nkey Up\nshot back\n");
  EXPECT_EQ(At("left").pageVersion, At("start").pageVersion);
  EXPECT_NE(At("up").pageVersion, At("left").pageVersion);
  EXPECT_EQ(At("up").currentLine, 1);
  EXPECT_EQ(At("back").currentLine, 1);
  ExpectNumberedRows(Shot("back"), 1, 1, 5, "back on 1");  // the cursor of line 2 is gone
}

TEST_F(HelpViewRun, ThirteenLinesFitWhateverTheCursorDoes) {
  WriteFile("phelp.hlp", NumberedText(13));
  std::string script;
  for (int i = 0; i < 14; ++i) script += "key Down\nshot d" + std::to_string(i) + "\n";
  script += Click(kUp) + Click(kNext) + "shot next\n" + Click(kPrev) + "shot prev\n" + Click(kDown) + Click(kDown);
  Run(script + "shot end\n");
  for (const Moment& m : moments_) EXPECT_EQ(m.topLine, 1) << m.shot;
  EXPECT_EQ(At("d11").currentLine, 13);
  EXPECT_EQ(At("d13").currentLine, 13);
  EXPECT_EQ(At("next").currentLine, 13);
  EXPECT_EQ(At("prev").currentLine, 1);
  EXPECT_EQ(At("end").currentLine, 5);
  ExpectNumberedRows(Shot("end"), 1, 5, 13, "end");
}

TEST_F(HelpViewRun, DownFromThirteenScrollsByOneAndBackUpScrollsOnlyAtTheTop) {
  WriteFile("phelp.hlp", NumberedText(50));
  std::string script = Keys("Down", 12) + "shot on13\nkey Down\nshot on14\n";
  for (int line = 13; line >= 1; --line) script += "key Up\nshot up" + std::to_string(line) + "\n";
  Run(script);
  EXPECT_EQ(At("on13").currentLine, 13);
  EXPECT_EQ(At("on13").topLine, 1);
  EXPECT_EQ(At("on14").currentLine, 14);
  EXPECT_EQ(At("on14").topLine, 2);
  ExpectNumberedRows(Shot("on14"), 2, 14, 50, "on 14");  // rows show lines 2 to 14
  for (int line = 13; line >= 2; --line) {
    EXPECT_EQ(At("up" + std::to_string(line)).currentLine, line);
    EXPECT_EQ(At("up" + std::to_string(line)).topLine, 2) << "up to " << line;
  }
  ExpectNumberedRows(Shot("up2"), 2, 2, 50, "up to 2");
  EXPECT_EQ(At("up1").topLine, 1);
  ExpectNumberedRows(Shot("up1"), 1, 1, 50, "up to 1");
}

TEST_F(HelpViewRun, TheButtonsMoveByTwentyFourAndByTwo) {
  struct Case {
    const char* name;
    int lines;
    int startDowns;  // Down keys before the click
    const char* button;
    int16_t line;
    int16_t top;
  };
  const Case cases[] = {
      {"след on 40 of 50", 50, 39, kNext, 50, 38},
      {"след on 1 of 50", 50, 0, kNext, 25, 13},
      {"пред on 10", 50, 9, kPrev, 1, 1},
      {"пред on 30", 50, 29, kPrev, 6, 6},
      {"down arrow on 49 of 50", 50, 48, kDown, 50, 38},
      {"down arrow on 1", 50, 0, kDown, 3, 1},
      {"up arrow on 2", 50, 1, kUp, 1, 1},
      {"up arrow on 20", 50, 19, kUp, 18, 8},
      {"след on a short text", 5, 0, kNext, 5, 1},
  };
  for (const Case& c : cases) {
    moments_.clear();
    WriteFile("phelp.hlp", NumberedText(c.lines));
    Run(Keys("Down", c.startDowns) + "shot before\n" + Click(c.button) + "shot after\n");
    EXPECT_EQ(At("before").currentLine, c.startDowns + 1) << c.name;
    EXPECT_EQ(List().CurrentLine(), c.line) << c.name;
    EXPECT_EQ(List().TopLine(), c.top) << c.name;
    ExpectNumberedRows(Shot("after"), c.top, c.line, c.lines, c.name);
    ExpectThumb(Shot("after"), int(std::lround(c.line * 160.0 / c.lines)), c.name);
  }
}

TEST_F(HelpViewRun, TheThumbFollowsTheCursor) {
  struct Case {
    const char* name;
    int lines;
    int downs;
    int t;
  };
  const Case cases[] = {
      {"50 lines, line 1: top edge on 44", 50, 0, 3},        // 160 / 50 = 3.2
      {"50 lines, line 50: bottom edge on 215", 50, 49, 160},
      {"one line: at the bottom", 1, 0, 160},
      {"3 lines, line 1", 3, 0, 53},                          // 53.33
      {"3 lines, line 2", 3, 1, 107},                         // 106.67
      {"32 lines, line 1", 32, 0, 5},
      {"64 lines keep 50, line 1", 64, 0, 3},
      {"13 lines, line 1", 13, 0, 12},                        // 12.31
      {"16 lines, line 3", 16, 2, 30},
  };
  for (const Case& c : cases) {
    WriteFile("phelp.hlp", NumberedText(c.lines));
    Run(Keys("Down", c.downs) + "shot thumb\n");
    ExpectThumb(Shot("thumb"), c.t, c.name);
  }
}

TEST_F(HelpViewRun, UpAndEscBothWaitingMoveTheCursorThenEnd) {
  WriteFile("phelp.hlp", NumberedText(50));
  // While the button is held, PollButtons waits for its release and the keys
  // pile up in the buffer; "след" then runs and the next turn finds both.
  const RunOutcome outcome = Run(std::string("move ") + kNext + "\npress\nkey Up\nkey Esc\nrelease\n");
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(List().CurrentLine(), 24);  // 1 + 24, then Up
  EXPECT_EQ(List().RememberedKey(), keys::Esc.ascii);
}

TEST_F(HelpViewRun, TheLastOfTheWaitingKeysIsRemembered) {
  WriteFile("phelp.hlp", NumberedText(50));
  // Esc and then Down waiting: the Esc moves nothing, and the Down read after
  // it is what the loop remembers, so the window stays.
  const RunOutcome outcome = Run(std::string("move ") + kUp + "\npress\nkey Esc\nkey Down\nrelease\n");
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Running);
  EXPECT_EQ(List().CurrentLine(), 1);
  EXPECT_EQ(List().RememberedKey(), keys::Down.scan);
}

TEST_F(HelpViewRun, EscXAndClosingTheWindowEndWithStatusZeroAndGiveTheLineStoreBack) {
  struct Case {
    const char* name;
    std::string script;
  };
  const Case cases[] = {
      {"Esc", "key Down\nshot running\nkey Esc\n"},
      {"X", "key Down\nshot running\n" + Click(kQuit)},
      {"closing the window", "key Down\nshot running\nshot close-window\n"},
  };
  for (const Case& c : cases) {
    moments_.clear();
    WriteFile("phelp.hlp", NumberedText(20));
    const RunOutcome outcome = Run(c.script);
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited) << c.name;
    EXPECT_EQ(outcome.exitCode, 0) << c.name;
    EXPECT_EQ(At("running").heapFree, Heap::kDefaultBytes - HelpView::kLineStoreBytes) << c.name;
    EXPECT_EQ(dos_->heap.MaxAvail(), Heap::kDefaultBytes) << c.name;
    EXPECT_FALSE(dos_->graph.GraphicsOn()) << c.name;
    EXPECT_EQ(out_.str(), "") << c.name;
  }
}

TEST_F(HelpViewRun, AFileItCannotReadEndsItWithTheErrorNumber) {
  struct Case {
    const char* name;
    std::string arg;
    int code;
  };
  const Case cases[] = {
      {"missing file", "none.hlp", 2},
      {"missing folder", "nofolder/phelp.hlp", 3},
  };
  for (const Case& c : cases) {
    out_.str("");
    const RunOutcome outcome = Run("key Esc\n", {c.arg});
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited) << c.name;
    EXPECT_EQ(outcome.exitCode, c.code) << c.name;
    const std::string report = out_.str();
    EXPECT_NE(report.find(c.arg), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_EQ(report.back(), '\n');
    EXPECT_EQ(List().LineCount(), 0) << c.name;
    EXPECT_FALSE(dos_->graph.GraphicsOn()) << c.name;
  }
  // Without a parameter and without phelp.hlp, the default name is missing.
  EXPECT_EQ(Run("").exitCode, 2);
}

TEST_F(HelpViewRun, WithTooLittleHeapForTheLineStoreItEndsAtOnce) {
  WriteFile("phelp.hlp", NumberedText(3));
  const RunOutcome outcome = Run("", {}, HelpView::kLineStoreBytes - 1);
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
  EXPECT_EQ(outcome.exitCode, HelpView::kHeapOverflowExit);
  EXPECT_NE(out_.str(), "");
  EXPECT_FALSE(dos_->graph.GraphicsOn());
  EXPECT_EQ(Run("key Esc\n", {}, HelpView::kLineStoreBytes).exitCode, 0);
}

TEST_F(HelpViewRun, AnEmptyTextRunsUntilEscOrX) {
  WriteFile("phelp.hlp", "");
  const std::string everything = Keys("Down", 2) + Keys("Up", 3) + Click(kNext) + Click(kPrev) + Click(kDown) +
                                 Click(kUp) + Keys("Down", 1) + "shot end\n";
  EXPECT_EQ(Run(everything).kind, RunOutcome::Kind::Running);
  EXPECT_EQ(List().LineCount(), 0);
  EXPECT_EQ(List().CurrentLine(), 1);
  EXPECT_EQ(List().TopLine(), 1);
  const ShotImage& end = Shot("end");
  for (int y = 29; y <= 230; ++y)  // the list stays empty: no row, no cursor
    for (int x = 19; x <= 441; ++x) ASSERT_EQ(end.At(x, y), 7) << x << "," << y;
  ExpectThumb(end, 3, "empty text");

  EXPECT_EQ(Run(everything + "key Esc\n").exitCode, 0);
  const RunOutcome quit = Run(everything + Click(kQuit));
  EXPECT_EQ(quit.kind, RunOutcome::Kind::Exited);
  EXPECT_EQ(quit.exitCode, 0);
}

TEST_F(HelpViewRun, LongLinesAndLongTextsAreCut) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += std::string(40, char('A' + i % 26)) + "\r\n";
  WriteFile("phelp.hlp", text);
  Run("shot start\n");
  EXPECT_EQ(List().LineCount(), 50);
  ExpectRow(Shot("start"), 0, std::string(30, 'B'), true, "40 characters show 30");
  ExpectRow(Shot("start"), 1, std::string(30, 'C'), false, "40 characters show 30");
}

TEST_F(HelpViewRun, ShowsTheProjectsHelpTextCutTo30) {
  std::filesystem::copy_file(GRANI_DATA_DIR "/phelp.hlp", dir_ / "phelp.hlp");
  Run("shot start\n");
  const auto whole = ParseHelpText(
      [&] {
        std::ifstream in(dir_ / "phelp.hlp", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }(),
      {50, 52});
  ASSERT_EQ(List().LineCount(), int16_t(whole.size()));
  for (int i = 1; i <= List().LineCount(); ++i) EXPECT_EQ(List().HelpLine(i), whole[size_t(i - 1)].substr(0, 30));
  for (int r = 0; r < 13; ++r) ExpectRow(Shot("start"), r, List().HelpLine(r + 1), r == 0, "phelp.hlp");
}

}  // namespace
}  // namespace grani
