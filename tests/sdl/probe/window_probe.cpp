// The window probe (see window_probe.h).
#include "tests/sdl/probe/window_probe.h"

#include <cstdio>
#include <string>

#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/program_exit.h"

namespace grani {

namespace {

void DrawScreen(Graph& g, int page) {
  g.SetActivePage(int16_t(page));
  g.ClearDevice();
  const int maxY = g.GetMaxY();
  for (int c = 0; c < 16; ++c) {
    g.SetFillStyle(SolidFill, c);
    g.Bar(c * 40, 0, c * 40 + 39, 31);
  }
  // One-pixel checks and lines: a blurred or shifted picture fails on them.
  for (int y = 40; y < 104; ++y)
    for (int x = 8; x < 72; ++x) g.PutPixel(x, y, ((x + y) & 1) ? 15 : 1);
  g.SetColor(14);
  g.Line(80, 40, 143, 103);
  g.Line(80, 103, 143, 40);
  g.SetColor(10);
  g.Circle(200, 72, 30);
  g.SetColor(15);
  g.OutTextXY(240, 44, "окно: проба ☺ ABC abc 0123"_cp);
  g.OutTextXY(240, 60, page == 1 ? "страница 1"_cp : "страница 0"_cp);
  g.SetColor(7);
  g.Line(0, 112, 639, 112);
  // The last row and column, so the picture's edges are checked too.
  g.SetColor(12);
  g.Line(0, maxY, 639, maxY);
  g.Line(639, 0, 639, maxY);
}

// A line of text in a cleared band of its own.
void ShowLine(Graph& g, int y, const std::string& cp866Text) {
  g.SetFillStyle(SolidFill, 0);
  g.Bar(0, y, 638, y + 9);
  g.SetColor(11);
  g.OutTextXY(4, y + 1, cp866Text);
}

void Spin(Dos& dos) {
  Graph& g = dos.graph;
  g.SetGraphMode(VGAMed);
  constexpr int kFrames = 120;
  const uint64_t start = dos.clock.TimeOfDayMicros();
  for (int frame = 0; frame < kFrames; ++frame) {
    const int hidden = 1 - g.GetVisualPage();
    g.SetActivePage(int16_t(hidden));
    g.ClearDevice();
    g.SetFillStyle(SolidFill, 1 + frame % 15);
    g.Bar(frame * 5, 100, frame * 5 + 40, 200);
    g.SetVisualPage(int16_t(hidden));
    dos.keyboard.KeyPressed();  // as a spinning program polls for its stop key
  }
  const double seconds = double(dos.clock.TimeOfDayMicros() - start) / 1e6;
  char line[80];
  std::snprintf(line, sizeof line, "frames per second: %.1f", kFrames / seconds);
  dos.console.WriteLine(line);
}

}  // namespace

void RunWindowProbe(Dos& dos) {
  Graph& g = dos.graph;
  Mouse& mouse = dos.mouse;
  dos.SetCloseHandler([&dos] {
    dos.console.WriteLine("closed");
    throw ProgramExit{kProbeClosedCode};
  });
  g.InitGraph();
  if (dos.ParamStr(1) == "spin") return Spin(dos);
  const bool twoPages = dos.ParamStr(1) == "350";
  if (twoPages) {
    g.SetGraphMode(VGAMed);
    DrawScreen(g, 0);
    DrawScreen(g, 1);  // shown by a flip; the cursor follows to page 1
    g.SetVisualPage(1);
    mouse.SetCursorPage(1);
  } else {
    DrawScreen(g, 0);
  }
  const int statusY = g.GetMaxY() - 20;
  mouse.Show();

  uint16_t held = 0;
  int clicks = 0;
  std::string typed;
  std::string codes;  // the last keys as character/scan code pairs
  for (;;) {
    const MouseReading m = mouse.Read();
    if (m.buttons) held |= m.buttons;
    if (!m.buttons && held) {
      // A click: a mark where it was released, yellow for left, red for others.
      ++clicks;
      dos.console.WriteLine("click " + std::to_string(clicks) + " at " + std::to_string(m.x) + "," +
                            std::to_string(m.y) + " buttons " + std::to_string(held));
      mouse.Hide();
      g.SetFillStyle(SolidFill, held == Mouse::Left ? 14 : 12);
      g.Bar(m.x - 2, m.y - 2, m.x + 2, m.y + 2);
      ShowLine(g, statusY, "щелчок "_cp.str() + std::to_string(clicks) + ": " + std::to_string(m.x) + "," +
                               std::to_string(m.y) + " кнопки "_cp.str() + std::to_string(held));
      mouse.Show();
      held = 0;
    }
    if (dos.keyboard.KeyPressed()) {
      const uint8_t c = dos.keyboard.ReadKey();
      const uint8_t scan = c == 0 ? dos.keyboard.ReadKey() : 0;
      if (c == 27) return;
      if (c == 'w') {
        // A read that waits: the window's input must wake it.
        mouse.Hide();
        ShowLine(g, statusY - 36, "жду клавишу"_cp.str());
        mouse.Show();
        const uint8_t waited = dos.keyboard.ReadKey();
        mouse.Hide();
        ShowLine(g, statusY - 36, "дождался "_cp.str() + std::to_string(waited));
        mouse.Show();
        continue;
      }
      if (c >= 32) typed += char(c);
      codes += " " + std::to_string(c) + "/" + std::to_string(scan);
      if (codes.size() > 60) codes.erase(0, codes.find(' ', codes.size() - 60));
      mouse.Hide();
      ShowLine(g, statusY - 24, "клавиши:"_cp.str() + codes);
      ShowLine(g, statusY - 12, typed);
      mouse.Show();
    }
  }
}

}  // namespace grani
