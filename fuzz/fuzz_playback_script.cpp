// A playback script of any bytes: the parser either gives steps or names the
// first bad line; a script that parses is then played to its end against a
// program that reads every key and the mouse.
#include <algorithm>
#include <chrono>
#include <sstream>

#include "backends/headless/run_headless.h"
#include "backends/headless/script.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace grani;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  PlaybackScript script;
  try {
    script = ParseScript(text);
  } catch (const ScriptError& error) {
    FUZZ_CHECK(error.line() >= 1);
    FUZZ_CHECK(size_t(error.line()) <= size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    return 0;
  }
  int lastLine = 0;
  for (const ScriptStep& step : script.steps) {
    FUZZ_CHECK(step.line >= lastLine);
    lastLine = step.line;
    if (step.kind == ScriptStep::Kind::Press || step.kind == ScriptStep::Kind::Release)
      FUZZ_CHECK(step.buttons != 0 && (step.buttons & ~7u) == 0);
  }
  // Every shot keeps a copy of the page in memory: a script of hundreds is
  // fine for playback but not for a fuzzer's memory limit.
  const auto shots = std::count_if(script.steps.begin(), script.steps.end(),
                                   [](const ScriptStep& s) { return s.kind == ScriptStep::Kind::Shot; });
  if (shots > 16) return 0;

  HeadlessBackend backend(std::move(script), HeadlessOptions{.timeout = std::chrono::seconds(20)});
  std::ostringstream out;
  Dos dos(backend, DosOptions{.currentDir = fuzz::ScratchFolder(), .out = &out});
  const RunOutcome outcome = RunScript(backend, [&] {
    dos.graph.InitGraph();
    for (;;) {
      dos.keyboard.ReadKey();
      const MouseReading m = dos.mouse.Read();
      FUZZ_CHECK(m.x >= 0 && m.x <= dos.graph.GetMaxX() && m.y >= 0 && m.y <= dos.graph.GetMaxY());
    }
  });
  FUZZ_CHECK(outcome.kind == RunOutcome::Kind::Running);
  FUZZ_CHECK(backend.NowMicros() >= backend.GraceEndMicros());
  return 0;
}
