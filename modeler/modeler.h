// Modeler: the editor program of one run. It owns every piece of the editor
// (push buttons and mouse, the model store, the projection views, the
// rotating view, the status and hint lines, the shared screen state, the
// commands, the menu bar, face capture and vertex adding), builds each from
// what it uses, and runs the start-up sequence, the one polling main loop
// with its rebuild of the screen, the zoom buttons and the shutdown.
#pragma once

#include <cstdint>

#include "modeler/core/editor_screen.h"
#include "modeler/core/face_capture.h"
#include "modeler/core/model_store.h"
#include "modeler/core/projection_views.h"
#include "modeler/core/rotating_view.h"
#include "modeler/core/vertex_adding.h"
#include "modeler/menus/edit_commands.h"
#include "modeler/menus/file_commands.h"
#include "modeler/menus/file_prompt.h"
#include "modeler/menus/help_window.h"
#include "modeler/menus/menu_bar.h"
#include "modeler/menus/menu_desk.h"
#include "modeler/menus/object_placement.h"
#include "modeler/menus/status_line.h"
#include "modeler/menus/view_mode.h"
#include "platform/dos.h"
#include "toolkit/mouse_state.h"
#include "toolkit/push_buttons.h"

namespace grani {

class Modeler {
 public:
  explicit Modeler(Dos& dos);
  Modeler(const Modeler&) = delete;
  Modeler& operator=(const Modeler&) = delete;

  // Start-up, then the main loop; ends only by ProgramExit (Exit, closing
  // the window, a fatal memory shortage).
  void run();
  void startUp();
  void mainLoopTurn();

  // The six "+"/"-" buttons under the projection views (registered, not drawn).
  void createZoomButtons();
  // A zoom button's handler: the view's scale by one (never below 1), that
  // view dirty, redrawViews.
  void zoom(int view, int step);
  // Exit's shutdown: menus destroyed, store released, graphics closed, exit 1.
  [[noreturn]] void shutdown();

  Dos& dos;
  MouseState mouse{dos};
  PushButtons buttons{dos, mouse};
  ModelStore store;
  ProjectionViews views{dos.graph, mouse, store};
  RotatingView rotation{dos.graph, dos.keyboard, store};
  StatusLine status{dos};
  EditorScreen screen{mouse, views, rotation};
  FilePrompt prompt{dos, mouse};
  FileCommands files{dos.disk, store, prompt, status, screen};
  EditCommands edit{store, screen};
  ObjectPlacement placement{dos, mouse, buttons, store, views, prompt, status, screen};
  FaceCapture capture{dos.graph, mouse, store, views, status, screen};
  VertexAdding vertexAdding{dos.graph, mouse, store, views, status, screen};
  MenuDesk desk{dos.graph};
  HelpWindow help{dos, mouse, buttons, status, desk, screen};
  ViewMode viewMode{dos, mouse, buttons, rotation, desk, screen};
  MenuBar menus{dos, mouse, desk, MenuCommands{files, edit, placement, help, viewMode, [this] { shutdown(); }}};
};

}  // namespace grani
