// The monkey script generator: a small seeded generator of our own (so the
// scripts do not depend on the standard library's distributions), and one
// action table per program.
#include "tests/monkey/monkey_script.h"

#include <algorithm>
#include <array>

namespace grani::monkey {

namespace {

// SplitMix64: small, fast and the same everywhere.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1
  int Below(int n) { return int(Next() % uint64_t(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T, size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[size_t(Below(int(N)))];
  }
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[size_t(Below(int(items.size())))];
  }

 private:
  uint64_t state_;
};

struct Point {
  int x, y;
};

class Writer {
 public:
  Writer(uint32_t seed, const Folder& folder) : dice(seed), folder_(folder) {}

  // The way out of a program ends the run: it is taken only in the last
  // tenth of the actions, so runs go deep.
  bool Late() const { return action * 10 >= actions * 9; }

  void Line(const std::string& s) { out += s + "\n"; }
  void Move(int x, int y) { Line("move " + std::to_string(x) + " " + std::to_string(y)); }
  void Click(int x, int y, const char* button = "") {
    Line("click " + std::to_string(x) + " " + std::to_string(y) + (*button ? std::string(" ") + button : ""));
  }
  void Click(Point p, const char* button = "") { Click(p.x, p.y, button); }
  void Key(const std::string& k) { Line("key " + k); }
  void Type(const std::string& text) {
    if (!text.empty()) Line("type " + text);
  }
  void Wait(int ms) { Line("wait " + std::to_string(ms)); }

  // Anywhere, now and then a little off the screen (the pointer is kept on it).
  Point Anywhere(int maxY) {
    if (dice.Chance(10)) return {dice.Between(-60, 700), dice.Between(-60, maxY + 60)};
    return {dice.Between(0, 639), dice.Between(0, maxY)};
  }
  // A point inside (or just beside) a rectangle.
  Point In(int x1, int y1, int x2, int y2) {
    if (dice.Chance(8)) return {dice.Between(x1 - 3, x2 + 3), dice.Between(y1 - 3, y2 + 3)};
    return {dice.Between(x1, x2), dice.Between(y1, y2)};
  }

  // A press, a few moves, a release: on and off buttons and views.
  // True when it was the right button.
  bool Drag(int maxY) {
    const Point from = Anywhere(maxY);
    const bool right = dice.Chance(20);
    const char* button = right ? " right" : "";
    Move(from.x, from.y);
    Line(std::string("press") + button);
    for (int i = dice.Between(1, 5); i > 0; --i) {
      const Point p = Anywhere(maxY);
      Move(p.x, p.y);
    }
    Line(dice.Chance(90) ? std::string("release") + button : std::string("release"));
    return right;
  }

  // A key of the kinds every program meets. Esc only when allowed.
  void SomeKey(int escPercent) {
    static constexpr std::array<const char*, 22> kKeys{
        "Enter", "Backspace", "Tab",  "ShiftTab", "Up",  "Down", "Left", "Right", "Home", "End", "PgUp",
        "PgDn",  "Del",       "F1",   "F10",      "'1'", "'6'",  "'x'",  "'H'",   "'P'",  "0",   "255"};
    if (dice.Below(1000) < escPercent * 10) {
      Key("Esc");
      return;
    }
    if (dice.Chance(25)) {
      Key("'" + std::string(1, char('0' + dice.Below(10))) + "'");
      return;
    }
    Key(dice.Pick(kKeys));
  }

  // Printable text, now and then long; Cyrillic too.
  std::string Text(int minLength, int maxLength) {
    static constexpr std::array<const char*, 12> kPieces{"a", "z", "Q", "7", ".", "-", " ", "(", ")", "ж", "Я", "x"};
    std::string s;
    for (int n = dice.Between(minLength, maxLength); n > 0; --n) s += dice.Pick(kPieces);
    // A line that ends in a blank would lose it to the script's layout.
    if (!s.empty() && s.back() == ' ') s.back() = '_';
    if (!s.empty() && s.front() == ' ') s.front() = '_';
    return s;
  }

  // What to type into a file-name prompt: an existing file, a new name, a
  // name too long for the field, or junk; with Backspace and extended keys
  // now and then; ends with Enter, and an Esc follows in case the name was
  // refused and the prompt asks again.
  void FileName(bool wantExisting) {
    const int kind = dice.Below(10);
    std::string name;
    if (kind < 5) {
      name = wantExisting ? dice.Pick(folder_.models) : "new" + std::to_string(dice.Below(50)) + ".pln";
    } else if (kind < 7) {
      name = wantExisting ? "new" + std::to_string(dice.Below(50)) + ".pln" : dice.Pick(folder_.models);
    } else if (kind < 8) {
      name = "averyveryverylongname.pln";
    } else {
      name = Text(0, 14);
    }
    if (dice.Chance(15)) {
      Type("zz");
      Key("Backspace");
      Key("Backspace");
    }
    if (dice.Chance(10)) Key("Left");
    Type(name);
    Key("Enter");
    if (spareEsc) {
      if (dice.Chance(50)) {
        Type(dice.Chance(50) ? dice.Pick(folder_.models) : "new" + std::to_string(dice.Below(50)) + ".pln");
        Key("Enter");
      }
      Key("Esc");
      return;
    }
    // The viewer's save prompt: a name refused (it exists, or is empty) is
    // followed by one never used, which ends the prompt.
    const bool exists = name.empty() || std::find(folder_.models.begin(), folder_.models.end(), name) !=
                                            folder_.models.end() ||
                        std::find(saved.begin(), saved.end(), name) != saved.end();
    if (exists) {
      name = "v" + std::to_string(saved.size()) + ".pln";
      Type(name);
      Key("Enter");
    }
    saved.push_back(name);
  }

  Dice dice;
  std::string out;
  int action = 0;
  int actions = 0;
  // The viewer's prompt must not end with a spare Esc: it would end the
  // program. Names saved so far exist from then on.
  bool spareEsc = true;
  std::vector<std::string> saved;

 private:
  const Folder& folder_;
};

// --- modeler ------------------------------------------------------------------

struct Title {
  int x;       // the title's left edge; the click goes a little right of it
  int width;   // of its pull-down's items
  int items;
};
constexpr std::array<Title, 7> kTitles{{{10, 184, 6}, {62, 200, 6}, {124, 200, 2}, {184, 0, 0},
                                        {250, 0, 0},  {334, 168, 2}, {404, 0, 0}}};

// The projection views: (left, top), each 200 pixels square.
constexpr std::array<Point, 3> kViews{{{50, 25}, {50, 248}, {290, 25}}};
// The panel of Move and Add: X+, -, Y+, -, Z+, -, 000, O`K.
constexpr std::array<Point, 8> kPanel{{{608, 236}, {630, 236}, {608, 251}, {630, 251}, {608, 266}, {630, 266},
                                       {612, 281}, {612, 296}}};
// View mode: + - for each axis, "авто", "назад".
constexpr std::array<Point, 8> kViewModeButtons{
    {{9, 11}, {24, 11}, {9, 26}, {24, 26}, {9, 41}, {24, 41}, {14, 56}, {14, 71}}};
constexpr std::array<Point, 6> kZoom{{{244, 236}, {259, 236}, {244, 459}, {259, 459}, {484, 236}, {499, 236}}};

void OpenTitle(Writer& w, int t) { w.Click(kTitles[size_t(t)].x + w.dice.Between(3, 30), w.dice.Between(4, 13)); }

// Item i (1-based) of the open pull-down of title t.
void ChooseItem(Writer& w, int t, int i) {
  const Title& title = kTitles[size_t(t)];
  w.Click(title.x + w.dice.Between(2, title.width - 2), 20 + 16 * (i - 1) + w.dice.Between(2, 14));
}

void Placement(Writer& w, bool add) {
  if (add) w.FileName(true);
  for (int n = w.dice.Between(0, 8); n > 0; --n) {
    if (w.dice.Chance(85))
      w.Click(kPanel[size_t(w.dice.Below(7))]);
    else
      w.Click(w.Anywhere(479));
  }
  w.Click(kPanel[7]);
}

void HelpWindow(Writer& w) {
  // helpview's buttons, 80 pixels right and 70 down.
  static constexpr std::array<Point, 4> kButtons{{{110, 313}, {150, 313}, {532, 105}, {532, 292}}};
  for (int n = w.dice.Between(1, 10); n > 0; --n) {
    if (w.dice.Chance(50))
      w.Click(w.dice.Pick(kButtons));
    else
      w.Key(w.dice.Chance(50) ? "Up" : "Down");
  }
  if (w.dice.Chance(70))
    w.Key("Esc");
  else
    w.Click(532, 88);  // "X"
}

void ViewMode(Writer& w) {
  for (int n = w.dice.Between(0, 8); n > 0; --n) {
    const int b = w.dice.Below(10);
    if (b < 6) {
      w.Click(kViewModeButtons[size_t(b)]);
    } else if (b < 7) {
      w.Click(kViewModeButtons[6]);  // "авто": runs until a key or a button
      w.Wait(w.dice.Between(20, 300));
      if (w.dice.Chance(50))
        w.Key(w.dice.Chance(50) ? "'g'" : "Esc");
      else
        w.Click(w.Anywhere(349));
    } else if (b < 8) {
      w.SomeKey(10);
    } else {
      w.Click(w.Anywhere(349));
    }
  }
  w.Click(kViewModeButtons[7]);  // "назад"
}

void MenuCommand(Writer& w) {
  const int r = w.dice.Below(100);
  const int t = r < 35 ? 0 : r < 50 ? 1 : r < 70 ? 2 : r < 80 ? 5 : r < 85 ? 3 + w.dice.Below(2) : 6;
  OpenTitle(w, t);
  if (kTitles[size_t(t)].items == 0) {
    if (t == 6) ViewMode(w);
    return;
  }
  if (w.dice.Chance(8)) {  // the pointer leaves the pull-down: it closes
    const Point p = w.Anywhere(479);
    w.Move(p.x, p.y);
    return;
  }
  switch (t) {
    case 0: {  // Файл
      static constexpr std::array<int, 10> kItems{1, 2, 2, 2, 3, 4, 4, 5, 5, 6};
      int item = w.dice.Pick(kItems);
      if (item == 6 && !(w.Late() && w.dice.Chance(30))) item = 4;  // Exit ends the run
      ChooseItem(w, t, item);
      if (item == 2) w.FileName(true);
      if (item == 4 && w.dice.Chance(60)) w.FileName(false);
      if (item == 5) w.FileName(false);
      break;
    }
    case 1: ChooseItem(w, t, w.dice.Chance(60) ? 1 : w.dice.Between(2, 6)); break;
    case 2: {
      const int item = w.dice.Between(1, 2);
      ChooseItem(w, t, item);
      Placement(w, item == 2);
      break;
    }
    case 5: {
      const int item = w.dice.Between(1, 2);
      ChooseItem(w, t, item);
      if (item == 1) HelpWindow(w);
      break;
    }
  }
}

Point InView(Writer& w, int v) {
  const Point c = kViews[size_t(v)];
  return w.In(c.x, c.y, c.x + 200, c.y + 200);
}

int ViewAt(Point p) {
  for (int v = 0; v < 3; ++v)
    if (kViews[size_t(v)].x <= p.x && p.x <= kViews[size_t(v)].x + 200 && kViews[size_t(v)].y <= p.y &&
        p.y <= kViews[size_t(v)].y + 200)
      return v;
  return -1;
}

// A click of the editor's main loop and what it starts: a left click in a
// view begins vertex adding, which a click in another view completes; a
// right click begins face capture, which picks and a right click end.
void EditorClick(Writer& w, Point p, bool right) {
  w.Click(p, right ? "right" : "");
  if (right) {
    for (int n = w.dice.Between(0, 6); n > 0; --n) w.Click(InView(w, w.dice.Below(3)));
    w.Click(w.dice.Chance(80) ? InView(w, w.dice.Below(3)) : w.Anywhere(479), "right");
  } else if (const int v = ViewAt(p); v >= 0 && w.dice.Chance(95)) {
    w.Click(InView(w, (v + 1 + w.dice.Below(2)) % 3));
  }
}

void ModelerAction(Writer& w) {
  const int r = w.dice.Below(100);
  if (r < 28) {
    MenuCommand(w);
  } else if (r < 43) {  // a vertex: one click in a view, one in another
    EditorClick(w, InView(w, w.dice.Below(3)), false);
  } else if (r < 50) {  // face capture
    EditorClick(w, InView(w, w.dice.Below(3)), true);
  } else if (r < 55) {
    w.Click(w.dice.Pick(kZoom));
  } else if (r < 63) {
    EditorClick(w, w.Anywhere(479), w.dice.Chance(15));
  } else if (r < 70) {
    const Point p = w.Anywhere(479);
    w.Move(p.x, p.y);
  } else if (r < 76) {
    // Whatever the drag began (face capture, vertex adding), a right click or
    // a click in a view ends it.
    if (w.Drag(479))
      w.Click(InView(w, w.dice.Below(3)), "right");
    else if (w.dice.Chance(70))
      w.Click(InView(w, w.dice.Below(3)));
  } else if (r < 94) {
    w.SomeKey(5);
  } else if (r < 97) {
    w.Type(w.Text(5, 60));
  } else {
    w.Wait(w.dice.Between(50, 2000));  // the hint line runs on
  }
}

// --- viewer ---------------------------------------------------------------------

// The panel buttons' faces: (x, y, label length).
struct PanelButton {
  int x, y, length;
};
constexpr std::array<PanelButton, 19> kViewerPanel{{
    {10, 0, 4},  {10, 15, 4}, {10, 30, 4},  {10, 45, 4},  {10, 60, 4},  {10, 80, 2},  {33, 80, 1},
    {10, 95, 2}, {33, 95, 1}, {10, 110, 2}, {33, 110, 1}, {10, 125, 4}, {10, 145, 2}, {33, 145, 1},
    {10, 160, 2}, {33, 160, 1}, {10, 175, 2}, {33, 175, 1}, {10, 200, 7},
}};
enum ViewerButton { kSave = 0, kNow = 1, kAuto = 2, kFunc = 3, kRotbody = 18 };

void ClickPanel(Writer& w, int b) {
  const PanelButton& p = kViewerPanel[size_t(b)];
  w.Click(w.dice.Between(p.x, p.x + 8 * p.length + 4), w.dice.Between(p.y, p.y + 12));
}

std::string Formula(Writer& w) {
  static constexpr std::array<const char*, 24> kGood{
      "x",        "10",          "x*x/50",         "sin(x/20)*40", "abs(x)",     "ln(x)",
      "2^3^2",    "(0-2)^3",     "x^5",            "1/(x-x)",      "tan(x/x-1)", "cos(x)*sin(x)*90",
      "x^100",    "((((x))))",   "ln(0-x)+50",     "0^2",          "5.",         ".5*x",
      "1.2.3",    "sin x",       "x+",             "-x",           "SIN(x)",     "x)"};
  const int kind = w.dice.Below(10);
  if (kind < 5) return w.dice.Pick(kGood);
  if (kind < 7) return w.Text(1, 40);
  if (kind < 8) {  // deep parentheses
    const int depth = w.dice.Between(50, 130);
    return std::string(size_t(depth), '(') + "x" + std::string(size_t(depth), ')');
  }
  // A long chain, up to past the 253 characters the line keeps.
  std::string s = "x";
  for (int n = w.dice.Between(20, 140); n > 0; --n) s += w.dice.Chance(50) ? "+x" : "*1";
  return s;
}

void ViewerAction(Writer& w) {
  const int r = w.dice.Below(100);
  if (r < 40) {
    const int b = w.dice.Below(19);
    ClickPanel(w, b);
    if (b == kSave || b == kNow) {
      w.FileName(false);
    } else if (b == kAuto) {  // spins until a key is waiting, then acts on it
      w.Wait(w.dice.Between(20, 200));
      w.Key(w.dice.Chance(50) ? "'5'" : "Tab");
    } else if (b == kFunc) {
      if (w.dice.Chance(10)) {
        w.Key("Esc");
      } else {
        w.Type(Formula(w));
        if (w.dice.Chance(10)) w.Key("Backspace");
        w.Key("Enter");
      }
    } else if (b == kRotbody) {
      for (int n = w.dice.Between(0, 16); n > 0; --n) {
        const Point p = w.Anywhere(349);
        w.Click(p.x, p.y);
      }
      w.Click(w.Anywhere(349).x, w.Anywhere(349).y, "right");
    }
  } else if (r < 55) {  // near the picture's vertices: selects one
    const Point p = w.In(200, 40, 440, 240);
    w.Click(p.x, p.y);
  } else if (r < 62) {
    w.Drag(349);
  } else if (r < 67) {
    const Point p = w.Anywhere(349);
    w.Click(p.x, p.y, w.dice.Chance(50) ? "right" : "middle");
  } else if (r < 95) {
    w.SomeKey(0);  // Esc ends the viewer: only the rare one below
  } else if (r < 99 || !w.Late()) {
    w.Type(w.Text(3, 30));
  } else {
    w.Key("Esc");
  }
}

// --- helpview ---------------------------------------------------------------------

void HelpviewAction(Writer& w) {
  static constexpr std::array<Point, 4> kButtons{{{30, 243}, {70, 243}, {452, 35}, {452, 222}}};
  const int r = w.dice.Below(100);
  if (r < 35) {
    w.Click(w.dice.Pick(kButtons));
  } else if (r < 45) {
    const Point p = w.Anywhere(479);
    w.Click(p.x, p.y, w.dice.Chance(70) ? "" : "right");
  } else if (r < 50) {
    w.Drag(479);
  } else if (r < 85) {
    static constexpr std::array<const char*, 6> kMoves{"Up", "Down", "'H'", "'P'", "PgDn", "Home"};
    w.Key(w.dice.Pick(kMoves));
  } else if (r < 98) {
    w.SomeKey(0);
  } else if (r < 99 || !w.Late()) {
    w.Type(w.Text(2, 20));
  } else {
    if (w.dice.Chance(50))
      w.Key("Esc");
    else
      w.Click(452, 18);  // "X"
  }
}

}  // namespace

std::string_view ProgramName(Program program) {
  switch (program) {
    case Program::Modeler: return "modeler";
    case Program::Viewer: return "viewer";
    case Program::Helpview: return "helpview";
  }
  return "";
}

std::string MonkeyScript(Program program, uint32_t seed, int actions, const Folder& folder) {
  Writer w(seed * 3u + uint32_t(program), folder);
  w.actions = actions;
  w.spareEsc = program != Program::Viewer;
  w.Line("# monkey " + std::string(ProgramName(program)) + " seed " + std::to_string(seed));
  // The editor's rotating view takes keys that come while it starts.
  w.Wait(300);
  for (w.action = 0; w.action < actions; ++w.action) {
    switch (program) {
      case Program::Modeler: ModelerAction(w); break;
      case Program::Viewer: ViewerAction(w); break;
      case Program::Helpview: HelpviewAction(w); break;
    }
  }
  return w.out;
}

}  // namespace grani::monkey
