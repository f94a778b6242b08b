// Dos: wiring of one run's services, and input delivery from the backend.
#include "platform/dos.h"

namespace grani {

// Connects the services of one run. The backend is attached last, when the screen view and every
// service it refers to exist. From then on input comes in through Deliver to the mouse or
// keyboard, and mode and page changes go out from graph to the backend.
Dos::Dos(Backend& backend, DosOptions options)
    : backend_(backend),
      args_(std::move(options.args)),
      mouse(backend),
      keyboard(backend),
      clock(backend),
      heap(options.heapBytes),
      disk(std::move(options.currentDir)),
      console(*options.out) {
  graph.SetDisplayListener(this);
  backend_.Attach(screen_, *this);
}

void Dos::ModeChanged() {
  mouse.SetScreen(graph.GetMaxX(), graph.GetMaxY());
  backend_.ModeChanged();
}

void Dos::VisualPageSet() { backend_.PresentNow(); }

void Dos::Deliver(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::MouseMove:
      mouse.MoveTo(event.x, event.y);
      break;
    case InputEvent::Kind::ButtonDown: mouse.SetButton(event.button, true); break;
    case InputEvent::Kind::ButtonUp: mouse.SetButton(event.button, false); break;
    case InputEvent::Kind::Key: keyboard.Push(KeyCode{event.ascii, event.scan}); break;
    case InputEvent::Kind::Close:
      if (closeHandler_) closeHandler_();
      // Reached without a handler, or when the handler returns instead of throwing.
      throw ProgramExit{0};
  }
}

}  // namespace grani
