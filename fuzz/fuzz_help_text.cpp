// The help text reader on a file of any bytes, with both readers' limits:
// helpview's 50 lines of 30 characters and the modeler's help window's 50 of
// 52. Each window is then run on the file with a few keys and a click, as
// the user would move through it.
#include <memory>
#include <sstream>

#include "backends/headless/run_headless.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "toolkit/help_list.h"
#include "toolkit/help_text.h"
#include "toolkit/mouse_state.h"
#include "toolkit/push_buttons.h"

namespace grani::fuzz {
namespace {

void CheckLines(std::string_view bytes, const std::vector<std::string>& lines, const HelpTextLimits& limits) {
  FUZZ_CHECK(int(lines.size()) <= limits.maxLines);
  for (const std::string& line : lines) {
    FUZZ_CHECK(int(line.size()) <= limits.lineWidth);
    FUZZ_CHECK(line.find('\r') == std::string::npos);
    FUZZ_CHECK(line.find('\x1a') == std::string::npos);
  }
  // Only an empty text (or one that ends at once with Ctrl-Z) has no lines.
  if (lines.empty()) FUZZ_CHECK(bytes.empty() || bytes[0] == '\x1a');
}

// "след" lies 80 right of and 70 below helpview's in the modeler's window.
void RunWindow(const HelpListSetup& setup, const std::string& name) {
  const int dx = setup.left - 15, dy = setup.top - 10;
  const std::string script = "key Down\nkey 'P'\nclick " + std::to_string(30 + dx) + " " + std::to_string(243 + dy) +
                             "\nkey Up\nclick " + std::to_string(452 + dx) + " " + std::to_string(222 + dy) +
                             "\nkey Esc\n";
  HeadlessBackend backend(script);
  std::ostringstream out;
  Dos dos(backend, DosOptions{.currentDir = ScratchFolder(), .out = &out});
  MouseState mouse(dos);
  PushButtons buttons(dos, mouse);
  HelpList list(dos, mouse, buttons, setup);
  const RunOutcome outcome = RunScript(backend, [&] {
    dos.graph.InitGraph();
    list.Run(name);
  });
  FUZZ_CHECK(outcome.kind == RunOutcome::Kind::Exited);
  FUZZ_CHECK(list.RememberedKey() == keys::Esc.ascii);
  const int count = list.LineCount();
  FUZZ_CHECK(list.CurrentLine() >= 1 && list.CurrentLine() <= std::max(1, count));
  FUZZ_CHECK(list.TopLine() >= 1 && list.TopLine() <= list.CurrentLine() &&
             list.CurrentLine() <= list.TopLine() + HelpList::kRows - 1);
}

}  // namespace
}  // namespace grani::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace grani;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const HelpListSetup helpview = HelpviewWindow();
  const HelpListSetup modeler = ModelerHelpWindow();
  const auto narrow = ParseHelpText(bytes, helpview.limits);
  const auto wide = ParseHelpText(bytes, modeler.limits);
  fuzz::CheckLines(bytes, narrow, helpview.limits);
  fuzz::CheckLines(bytes, wide, modeler.limits);
  // The same lines, each cut narrower.
  FUZZ_CHECK(narrow.size() == wide.size());
  for (size_t i = 0; i < narrow.size(); ++i) FUZZ_CHECK(narrow[i] == wide[i].substr(0, 30));

  fuzz::PutFile("help.hlp", bytes);
  fuzz::RunWindow(helpview, "help.hlp");
  fuzz::RunWindow(modeler, "help.hlp");
  return 0;
}
