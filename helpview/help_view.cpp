// HelpView: start-up, the help list window, and the ways out.
#include "helpview/help_view.h"

#include "helpview/helpview_program.h"
#include "platform/cp866.h"
#include "platform/dos.h"

namespace grani {

HelpView::HelpView(Dos& dos)
    : dos_(dos),
      mouse_(dos),
      buttons_(dos, mouse_),
      list_(dos, mouse_, buttons_, WindowSetup()),
      helpFileName_("phelp.hlp"_cp.str()) {}

HelpListSetup HelpView::WindowSetup() {
  HelpListSetup setup = HelpviewWindow();
  setup.limits = {kMaxLines, kLineWidth};
  setup.onUnreadable = [this](int ioError) { EndOnFileError(ioError); };
  setup.onClose = [this] { Finish(); };
  return setup;
}

void HelpView::Run() {
  if (!dos_.heap.Obtain(kLineStoreBytes)) {
    dos_.console.WriteLine("not enough memory for the help text"_cp);
    dos_.console.Exit(kHeapOverflowExit);
  }
  lineStoreHeld_ = true;
  dos_.SetCloseHandler([this] { Finish(); });
  dos_.graph.InitGraph();
  // The name is a text of at most 255 characters.
  if (const std::string param = dos_.ParamStr(1); !param.empty()) helpFileName_ = param.substr(0, kMaxFileName);
  list_.Run(helpFileName_);  // ends through Finish or EndOnFileError
  Finish();
}

void HelpView::ReleaseLineStore() {
  if (!lineStoreHeld_) return;
  dos_.heap.Release(kLineStoreBytes);
  lineStoreHeld_ = false;
}

void HelpView::Finish() {
  ReleaseLineStore();
  dos_.graph.CloseGraph();
  dos_.console.Exit(0);
}

// The report goes to standard output in text mode, so graphics close first.
void HelpView::EndOnFileError(int ioError) {
  ReleaseLineStore();
  dos_.graph.CloseGraph();
  dos_.console.WriteLine("cannot read help file "_cp.str() + helpFileName_ + " (I/O error " +
                         std::to_string(ioError) + ")");
  dos_.console.Exit(ioError);
}

void RunHelpView(Dos& dos) {
  HelpView program(dos);
  RunProgram(program);
}

void RunProgram(HelpView& helpView) { helpView.Run(); }

}  // namespace grani
