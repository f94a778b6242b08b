// Modeler: the editor program of one run. It owns every piece of the editor
// (push buttons and mouse, the model store, the projection views, the
// rotating view, the status and hint lines, the menu bar, face capture) and
// runs the start-up sequence and the one polling main loop. Commands never
// redraw the screen themselves: they set reloadRequested, or mark views dirty
// and call redrawViews.
#pragma once

#include <cstdint>
#include <string_view>

#include "modeler/core/face_capture.h"
#include "modeler/core/model_store.h"
#include "modeler/core/projection_views.h"
#include "modeler/core/rotating_view.h"
#include "modeler/menus/file_commands.h"
#include "modeler/menus/file_prompt.h"
#include "modeler/menus/help_window.h"
#include "modeler/menus/menu_bar.h"
#include "modeler/menus/object_placement.h"
#include "modeler/menus/status_line.h"
#include "modeler/menus/view_mode.h"
#include "toolkit/push_buttons.h"

namespace grani {

class Dos;

class Modeler {
 public:
  // What undo may take back.
  enum LastEdit : uint8_t { kVertexAdded = 0, kFaceAdded = 1, kNothingToUndo = 2 };

  explicit Modeler(Dos& dos);
  Modeler(const Modeler&) = delete;
  Modeler& operator=(const Modeler&) = delete;

  // Start-up, then the main loop; ends only by ProgramExit (Exit, closing
  // the window, a fatal memory shortage).
  void run();
  void startUp();
  void mainLoopTurn();

  // Turns the dirty flags into drawing: dirty projection views' backgrounds,
  // the rotating view if rotatedViewDirty, then the dirty views' models; the
  // cursor hidden throughout.
  void redrawViews();
  // The six "+"/"-" buttons under the projection views (registered, not drawn).
  void createZoomButtons();
  // A zoom button's handler: the view's scale by one (never below 1), that
  // view dirty, redrawViews.
  void zoom(int view, int step);
  // One attempt at vertex adding (modal after the first click).
  void addVertexByClicks();
  // The rotating view, if rotatedViewDirty.
  void drawRotatingView() { rotation.drawRotatingView(rotatedViewDirty); }
  // Exit's shutdown: menus destroyed, store released, graphics closed, exit 1.
  [[noreturn]] void shutdown();

  // --- Pieces of the menus and status line ------------------------------
  // Each forwards to its piece (status, menus, capture).
  void startHintTimer();                   // start-up step 2
  void buildMenuBar();                     // start-up step 4 (paints the desk)
  void pollMenuBar();                      // main loop step 1
  void captureFace();                      // main loop step 3
  void tickHint();                         // main loop step 6
  void showStatus(std::string_view text);  // start-up step 10, rebuild, messages
  void destroyMenuBar();                   // shutdown

  // --- Commands of the menu items -----------------------------------------
  // Each forwards to its piece (menus/file_commands.cpp, edit_commands.cpp,
  // object_placement.cpp, help_window.cpp, view_mode.cpp).
  void newModel();
  void openModel();
  void saveModel();
  void saveModelAs();
  void exitProgram();  // sets menus.exitRequested
  void undoLastEdit();
  void requestMove();
  void requestAdd();
  void runPlacement();  // run by pollMenuBar when menus.objectModeRequested
  void openHelpWindow();
  void showAbout();
  void enterViewMode();

  Dos& dos;
  PushButtons buttons;
  ModelStore store;
  ProjectionViews views;
  RotatingView rotation;
  StatusLine status;
  MenuBar menus;
  FaceCapture capture;
  FilePrompt prompt{*this};
  FileCommands files{*this};
  ObjectPlacement placement{*this};
  HelpWindow help{*this};
  ViewMode viewMode{*this};

  int16_t reloadRequested = 0;  // 1: the next loop turn rebuilds the screen
  uint8_t rotatedViewDirty = 1;
  uint8_t lastEdit = kNothingToUndo;
};

}  // namespace grani
