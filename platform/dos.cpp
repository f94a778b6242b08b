// Dos: wiring of one run's services, and input delivery from the backend.
#include "platform/dos.h"

namespace grani {

Dos::Dos(Backend& backend, DosOptions options)
    : backend_(backend),
      service_(backend),
      args_(std::move(options.args)),
      mouse(service_),
      keyboard(service_),
      clock(service_),
      heap(options.heapBytes),
      disk(std::move(options.currentDir)),
      console(*options.out) {
  graph.AttachBackend(&backend_);
  graph.SetModeListener([this](int maxX, int maxY) { mouse.SetScreen(maxX, maxY); });
  backend_.Attach(*this);
}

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
      throw ProgramExit{0};
  }
}

}  // namespace grani
