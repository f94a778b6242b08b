// window_e2e: runs one case of the window tests. A case is a playback script
// with a few header lines; it is played twice: headless by playback, which
// writes the shots, and in a real window under a private Xvfb, driven with
// xdotool, where each `shot` waits until the window shows that shot (apart
// from the mouse cursor) or fails after a time limit.
//
//   window_e2e --case FILE --program BIN --playback BIN --out DIR [--data DIR] [--window-data DIR]
//              [--program-arg ARG]...
//
// Both runs start in a folder filled from --data; --window-data fills the
// window run's from another (an empty one: a program run away from its data).
// Each --program-arg goes on the window program's command line, before the
// case's argument.
//
// Header lines (comments at the top of the case):
//   # program: NAME        the program, as playback names it (and the window's title)
//   # arg: TEXT            its one parameter
//   # screen: WxH          Xvfb's screen (default 640x480)
//   # mode: 350|480        the mode at the start, for placing the pointer (default 480)
//   # exit: N              the exit status after the window is closed at the end
//   # env: NAME=VALUE ...  set for the program (e.g. SDL_RENDER_DRIVER=opengl)
//   # output: REGEX        the program's output must contain a match
// Lines among the commands, read only here:
//   #window mode 350|480   the program changed its mode
//   #window cursor shown|hidden   checked at the next shot
//   #window ignore X1 Y1 X2 Y2    mode pixels that move with real time, for the shots after it
//   #window resize W H     resizes the window (as a window manager would)
//   #window fullscreen     Alt+Enter, and waits for the window to fill the screen
//   #window windowed W H   Alt+Enter, and waits for the window to be W x H again
//   #window xdotool ARGS   any other xdotool command (%window: the window's id)
//   #window title TEXT     waits (5 s at most) for the window's title to be TEXT
//
// Exit status: 0 when every shot matched (and the exit status, if given);
// 1 on a failure, with what differed; 77 when Xvfb is not installed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/headless/palette_png.h"
#include "backends/headless/script.h"
#include "backends/common/picture_layout.h"
#include "platform/cp866.h"
#include "platform/mouse.h"
#include "tests/sdl/e2e/child_process.h"
#include "tests/sdl/e2e/window_compare.h"
#include "tests/sdl/e2e/x_display.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace grani::e2e {
namespace {

constexpr int kSkipped = 77;
constexpr auto kShotLimit = 10s;     // for the window to show a shot
constexpr auto kWindowLimit = 15s;   // for the window to appear
constexpr auto kExitLimit = 10s;     // for the program to end once closed
constexpr const char* kTypeDelayMs = "80";

struct Directive {
  int line;
  std::vector<std::string> words;
};

struct Case {
  std::map<std::string, std::string> header;
  std::vector<Directive> directives;
  std::string text;
};

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool ReadCase(const fs::path& file, Case& c, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  c.text = all.str();
  std::istringstream lines(c.text);
  bool inHeader = true;
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (line.rfind("#window", 0) == 0) {
      c.directives.push_back({number, Words(line.substr(7))});
      continue;
    }
    if (inHeader && line.rfind("# ", 0) == 0) {
      const size_t colon = line.find(':');
      if (colon != std::string::npos && line.find(' ', 2) > colon) {
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        c.header[line.substr(2, colon - 2)] = value;
      }
      continue;
    }
    if (!line.empty() && line[0] != '#') inHeader = false;
  }
  return true;
}

class WindowRun {
 public:
  WindowRun(XDisplay& x, XDisplay::Window window, int modeH, fs::path expected, fs::path actual)
      : x_(x), window_(window), modeH_(modeH), expected_(std::move(expected)), actual_(std::move(actual)) {}

  bool failed() const { return failed_; }

  void Directive(const std::vector<std::string>& w) {
    if (w.size() == 2 && w[0] == "mode") {
      modeH_ = std::atoi(w[1].c_str());
    } else if (w.size() == 2 && w[0] == "cursor") {
      expectCursor_ = w[1] == "shown" ? 1 : 0;
    } else if (w.size() == 5 && w[0] == "ignore") {
      ignored_.push_back({std::atoi(w[1].c_str()), std::atoi(w[2].c_str()), std::atoi(w[3].c_str()),
                          std::atoi(w[4].c_str())});
    } else if (w.size() == 3 && w[0] == "resize") {
      FlushText();
      Xdotool({"windowsize", std::to_string(window_), w[1], w[2]});
      AwaitSize(std::atoi(w[1].c_str()), std::atoi(w[2].c_str()));
    } else if (w.size() == 1 && w[0] == "fullscreen") {
      Xdotool({"key", "alt+Return"});
      AwaitSize(screenW_, screenH_);
    } else if (w.size() == 3 && w[0] == "windowed") {
      Xdotool({"key", "alt+Return"});
      AwaitSize(std::atoi(w[1].c_str()), std::atoi(w[2].c_str()));
    } else if (w.size() >= 2 && w[0] == "title") {
      FlushText();
      std::string want = w[1];
      for (size_t i = 2; i < w.size(); ++i) want += " " + w[i];
      AwaitTitle(want);
    } else if (w.size() >= 2 && w[0] == "xdotool") {
      std::vector<std::string> args(w.begin() + 1, w.end());
      for (std::string& a : args)
        if (a == "%window") a = std::to_string(window_);
      Xdotool(args);
    } else {
      Fail("unknown #window line");
    }
  }

  void SetScreen(int w, int h) {
    screenW_ = w;
    screenH_ = h;
  }

  void Step(const ScriptStep& s) {
    switch (s.kind) {
      case ScriptStep::Kind::Move: {
        const auto p = ScreenPoint(s.x, s.y);
        Xdotool({"mousemove", std::to_string(p.first), std::to_string(p.second)});
        break;
      }
      case ScriptStep::Kind::Press:
        for (uint16_t b : {Mouse::Left, Mouse::Right, Mouse::Middle})
          if (s.buttons & b) {
            Xdotool({"mousedown", XButton(b)});
            held_ |= b;
          }
        break;
      case ScriptStep::Kind::Release:
        for (uint16_t b : {Mouse::Left, Mouse::Right, Mouse::Middle})
          if ((s.buttons & b) && (held_ & b)) {
            Xdotool({"mouseup", XButton(b)});
            held_ &= uint16_t(~b);
          }
        break;
      case ScriptStep::Kind::Key: Key(s.key); break;
      case ScriptStep::Kind::Wait: std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(s.ms, 5000))); break;
      case ScriptStep::Kind::Shot: Shot(s.name); break;
    }
  }

  // Characters typed in a row go to one `xdotool type`.
  void FlushText() {
    if (text_.empty()) return;
    Xdotool({"type", "--delay", kTypeDelayMs, "--", text_});
    text_.clear();
  }

 private:
  void Fail(const std::string& what) {
    std::cout << "FAIL: " << what << "\n";
    failed_ = true;
  }

  std::optional<common::PictureLayout> Layout() {
    const auto g = x_.GetGeometry(window_);
    if (!g) return std::nullopt;
    return common::LayoutPicture(g->width, g->height, modeH_);
  }

  std::pair<int, int> ScreenPoint(int mx, int my) {
    const auto g = x_.GetGeometry(window_);
    const auto layout = Layout();
    if (!g || !layout) return {mx, my};
    const common::OutputPoint p = common::ModeToOutput(*layout, modeH_, mx, my);
    return {g->x + int(p.x), g->y + int(p.y)};
  }

  static std::string XButton(uint16_t b) { return b == Mouse::Left ? "1" : b == Mouse::Right ? "3" : "2"; }

  void Key(KeyCode k) {
    if (k.ascii >= 32) {
      const char32_t u = cp866::kToUnicode[k.ascii];
      std::string utf8;
      // U+0080 and above as UTF-8 (the CP866 range needs at most three bytes).
      if (u < 0x80) {
        utf8 += char(u);
      } else if (u < 0x800) {
        utf8 += char(0xC0 | (u >> 6));
        utf8 += char(0x80 | (u & 0x3F));
      } else {
        utf8 += char(0xE0 | (u >> 12));
        utf8 += char(0x80 | ((u >> 6) & 0x3F));
        utf8 += char(0x80 | (u & 0x3F));
      }
      text_ += utf8;
      return;
    }
    FlushText();
    std::string name;
    switch (k.ascii) {
      case 13: name = "Return"; break;
      case 27: name = "Escape"; break;
      case 8: name = "BackSpace"; break;
      case 9: name = "Tab"; break;
      case 0: {
        static const std::map<int, std::string> kExtended = {
            {72, "Up"},    {80, "Down"},  {75, "Left"},   {77, "Right"},  {71, "Home"},      {79, "End"},
            {73, "Prior"}, {81, "Next"},  {82, "Insert"}, {83, "Delete"}, {15, "shift+Tab"}};
        if (k.scan >= 59 && k.scan <= 68) name = "F" + std::to_string(k.scan - 58);
        else if (auto it = kExtended.find(k.scan); it != kExtended.end()) name = it->second;
        break;
      }
      default: break;
    }
    if (name.empty()) {
      Fail("key " + std::to_string(k.ascii) + "/" + std::to_string(k.scan) + " cannot be typed in a window");
      return;
    }
    Xdotool({"key", "--delay", kTypeDelayMs, name});
  }

  void Xdotool(std::vector<std::string> args) {
    if (args[0] != "type") FlushText();
    args.insert(args.begin(), "xdotool");
    std::string error;
    const auto status = RunToEnd(args, {}, 20s, error);
    if (!status || *status != 0) Fail("xdotool " + args[1] + ": " + (error.empty() ? "failed" : error));
  }

  void AwaitTitle(const std::string& want) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::optional<std::string> title;
    while ((title = x_.Title(window_)) != want) {
      if (std::chrono::steady_clock::now() >= deadline) {
        Fail("the window's title is \"" + title.value_or("") + "\", not \"" + want + "\"");
        return;
      }
      std::this_thread::sleep_for(20ms);
    }
  }

  void AwaitSize(int w, int h) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (;;) {
      const auto g = x_.GetGeometry(window_);
      if (g && g->width == w && g->height == h) return;
      if (std::chrono::steady_clock::now() >= deadline) {
        Fail("the window did not become " + std::to_string(w) + "x" + std::to_string(h));
        return;
      }
      std::this_thread::sleep_for(20ms);
    }
  }

  std::optional<common::ModePoint> CursorSpot() {
    const auto layout = Layout();
    const auto p = x_.Pointer(window_);
    if (!layout || !p) return std::nullopt;
    return common::OutputToMode(*layout, modeH_, p->first + 0.5, p->second + 0.5);
  }

  void Shot(const std::string& name) {
    FlushText();
    std::string error;
    const auto shot = ReadPalettePng(expected_ / (name + ".png"), &error);
    if (!shot) {
      Fail("shot " + name + ": playback wrote none (" + error + ")");
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + kShotLimit;
    CompareResult result;
    std::optional<RgbImage> image;
    for (;;) {
      image = x_.Capture(window_);
      if (image) {
        result = CompareWindow(*image, *shot, {CursorSpot(), ignored_});
        const bool cursorAsExpected = expectCursor_ < 0 || (expectCursor_ == 1) == result.CursorShown();
        if (result.Same() && cursorAsExpected) break;
      }
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(20ms);
    }
    const bool cursorAsExpected = expectCursor_ < 0 || (expectCursor_ == 1) == result.CursorShown();
    if (image && result.Same() && cursorAsExpected) {
      std::cout << "shot " << name << ": " << result.Describe() << "\n";
    } else {
      std::string why = image ? result.Describe() : "the window could not be read";
      if (image && result.Same()) why += expectCursor_ == 1 ? "; the cursor is not shown" : "; the cursor is shown";
      Fail("shot " + name + ": " + why);
      if (image) {
        const fs::path file = actual_ / (name + "-ACTUAL.png");
        const std::vector<uint8_t> colours = PictureAsColours(*image, shot->height);
        WritePalettePng(file, shot->width, shot->height, colours.data());
        std::cout << "  the window's picture: " << file.string() << "\n";
      }
    }
    expectCursor_ = -1;
  }

  XDisplay& x_;
  XDisplay::Window window_;
  int modeH_;
  fs::path expected_;
  fs::path actual_;
  uint16_t held_ = 0;
  std::string text_;
  int expectCursor_ = -1;
  int screenW_ = 0;
  int screenH_ = 0;
  std::vector<ModeRect> ignored_;
  bool failed_ = false;
};

struct Options {
  fs::path casePath, program, playback, out, data;
  std::optional<fs::path> windowData;
  std::vector<std::string> programArgs;
};

void CopyData(const fs::path& data, const fs::path& to) {
  fs::create_directories(to);
  if (data.empty() || !fs::is_directory(data)) return;
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), to / entry.path().filename());
}

int Run(const Options& o) {
  Case c;
  std::string error;
  if (!ReadCase(o.casePath, c, error)) {
    std::cout << "FAIL: " << error << "\n";
    return 1;
  }
  PlaybackScript script;
  try {
    script = ParseScript(c.text);
  } catch (const ScriptError& e) {
    std::cout << "FAIL: script line " << e.line() << ": " << e.reason() << "\n";
    return 1;
  }
  if (!FindInPath("Xvfb")) {
    std::cout << "Xvfb is not installed: the window test is skipped\n";
    return kSkipped;
  }
  if (!FindInPath("xdotool")) {
    std::cout << "FAIL: xdotool is not installed (Debian package xdotool)\n";
    return 1;
  }
  const std::string program = c.header["program"];
  const std::string arg = c.header["arg"];
  int screenW = 640, screenH = 480;
  if (c.header.count("screen")) std::sscanf(c.header["screen"].c_str(), "%dx%d", &screenW, &screenH);
  const int modeH = c.header.count("mode") ? std::atoi(c.header["mode"].c_str()) : 480;

  fs::remove_all(o.out);
  const fs::path expected = o.out / "expected", actual = o.out / "actual";
  fs::create_directories(expected);
  fs::create_directories(actual);
  CopyData(o.data, o.out / "work-headless");
  CopyData(o.windowData.value_or(o.data), o.out / "work-window");

  // 1. Headless: the shots to compare with.
  std::vector<std::string> playback = {o.playback.string(), program, fs::absolute(o.casePath).string(), "--dir",
                                       (o.out / "work-headless").string(), "--shots", expected.string()};
  if (!arg.empty()) playback.insert(playback.end(), {"--arg", arg});
  ChildProcess::Options playbackOptions;
  playbackOptions.output = o.out / "playback.txt";
  const auto playbackStatus = RunToEnd(playback, playbackOptions, 120s, error);
  if (!playbackStatus || *playbackStatus != 0) {
    std::cout << "FAIL: playback did not run the case (see " << (o.out / "playback.txt").string() << ")\n";
    return 1;
  }

  // 2. The same in a window.
  auto xvfb = XvfbServer::Start(screenW, screenH, error);
  if (!xvfb) {
    std::cout << "FAIL: " << error << "\n";
    return 1;
  }
  ::setenv("DISPLAY", xvfb->display().c_str(), 1);
  for (const std::string& setting : Words(c.header["env"]))
    if (const size_t eq = setting.find('='); eq != std::string::npos)
      ::setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
  auto x = XDisplay::Open(xvfb->display(), error);
  if (!x) {
    std::cout << "FAIL: " << error << "\n";
    return 1;
  }
  std::vector<std::string> argv = {fs::absolute(o.program).string()};
  argv.insert(argv.end(), o.programArgs.begin(), o.programArgs.end());
  if (!arg.empty()) argv.push_back(arg);
  ChildProcess::Options programOptions;
  programOptions.workDir = o.out / "work-window";
  programOptions.output = o.out / "window.txt";
  auto child = ChildProcess::Start(argv, programOptions, error);
  if (!child) {
    std::cout << "FAIL: " << error << "\n";
    return 1;
  }
  std::optional<XDisplay::Window> window;
  const auto windowDeadline = std::chrono::steady_clock::now() + kWindowLimit;
  while (!(window = x->FindWindow(program)) && child->Running() && std::chrono::steady_clock::now() < windowDeadline)
    std::this_thread::sleep_for(20ms);
  if (!window) {
    std::cout << "FAIL: no window titled " << program << " appeared (see " << (o.out / "window.txt").string() << ")\n";
    return 1;
  }
  // Input from here on goes to a program that has drawn its first picture.
  while (std::chrono::steady_clock::now() < windowDeadline) {
    const auto image = x->Capture(*window);
    if (image && std::any_of(image->rgb.begin(), image->rgb.end(), [](uint8_t b) { return b != 0; })) break;
    std::this_thread::sleep_for(20ms);
  }
  x->Focus(*window);
  WindowRun run(*x, *window, modeH, expected, actual);
  run.SetScreen(screenW, screenH);
  // The pointer starts at the screen's centre, as headless.
  ScriptStep centre;
  centre.kind = ScriptStep::Kind::Move;
  centre.x = 320;
  centre.y = int16_t(modeH / 2);
  run.Step(centre);
  size_t next = 0;
  for (const ScriptStep& step : script.steps) {
    while (next < c.directives.size() && c.directives[next].line < step.line) run.Directive(c.directives[next++].words);
    run.Step(step);
  }
  run.FlushText();
  bool failed = run.failed();

  // 3. Close it as the window manager's close button would.
  if (child->Running()) x->RequestClose(*window);
  const auto status = child->Wait(kExitLimit);
  if (!status) {
    std::cout << "FAIL: the program did not end when its window was closed\n";
    failed = true;
  } else if (c.header.count("exit") && *status != std::atoi(c.header["exit"].c_str())) {
    std::cout << "FAIL: the program ended with " << *status << ", not " << c.header["exit"] << "\n";
    failed = true;
  } else {
    std::cout << "program ended with " << *status << "\n";
  }
  std::ifstream outputFile(o.out / "window.txt");
  std::ostringstream output;
  output << outputFile.rdbuf();
  std::cout << "program output:\n" << output.str();
  if (c.header.count("output") && !std::regex_search(output.str(), std::regex(c.header["output"]))) {
    std::cout << "FAIL: the output has nothing like " << c.header["output"] << "\n";
    failed = true;
  }
  std::cout << (failed ? "FAILED" : "PASSED") << "\n";
  return failed ? 1 : 0;
}

}  // namespace
}  // namespace grani::e2e

int main(int argc, char** argv) {
  grani::e2e::Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const fs::path value = argv[i + 1];
    if (flag == "--case") o.casePath = value;
    else if (flag == "--program") o.program = value;
    else if (flag == "--playback") o.playback = value;
    else if (flag == "--out") o.out = value;
    else if (flag == "--data") o.data = value;
    else if (flag == "--window-data") o.windowData = value;
    else if (flag == "--program-arg") o.programArgs.push_back(argv[i + 1]);
    else {
      std::cerr << "window_e2e: unknown option " << flag << "\n";
      return 2;
    }
  }
  if (o.casePath.empty() || o.program.empty() || o.playback.empty() || o.out.empty()) {
    std::cerr << "usage: window_e2e --case FILE --program BIN --playback BIN --out DIR [--data DIR] [--window-data DIR]\n";
    return 2;
  }
  return grani::e2e::Run(o);
}
