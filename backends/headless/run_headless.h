// The scenario harness: runs a program headless against a script and says how
// the run ended. A scenario test reads like this:
//
//   grani::HeadlessBackend backend(R"(
//     click 100 200        # press and release the left button there
//     key Esc
//     shot after_esc       # kept in memory; a PNG too with options.shotsDir
//   )");
//   grani::Dos dos(backend, {.currentDir = tempDir, .args = {"spiral.pln"}});
//   auto viewer = std::make_unique<grani::Viewer>(dos);  // big: keep it off the stack
//   grani::RunOutcome outcome = grani::RunScript(backend, [&] { viewer->Run(); });
//   EXPECT_EQ(outcome.kind, grani::RunOutcome::Kind::Exited);     // or Running
//   EXPECT_EQ(outcome.exitCode, 0);
//   EXPECT_EQ(dos.graph.GetPixel(5, 5), 7);                       // pixels at the end
//   const grani::ShotImage* shot = backend.FindShot("after_esc");  // null if never taken
//   ASSERT_NE(shot, nullptr);
//   EXPECT_EQ(shot->At(5, 5), 7);
//   ... then the program object's state and the files in tempDir.
//
// Virtual time: each input or clock service call (mouse function 3,
// KeyPressed, ReadKey, the tick count) takes 1 ms; each move, press, release
// and key (each character of `type`) is followed by 20 ms; ReadKey on an empty
// buffer jumps to the next event. A shot shows what was drawn before the
// first service call at or after its time. After the last command the
// program runs 1000 ms more and is stopped (Running). backend.NowMicros() is
// the virtual time. A bad script line throws ScriptError (line(), text())
// from the backend's constructor. Reference images: palette_png.h reads and
// writes the same PNGs that shots are.
#pragma once

#include <functional>
#include <string>

#include "backends/headless/headless_backend.h"

namespace grani {

struct RunOutcome {
  enum class Kind {
    Exited,      // the program returned (exitCode 0) or threw ProgramExit{exitCode}
    Running,     // still running when the script and its grace time were over
    Timeout,     // the wall-clock limit passed
    ShotFailed,  // a shot could not be written (message says why)
  };
  Kind kind = Kind::Exited;
  int exitCode = 0;
  std::string message;
};

// Runs program() (which builds nothing: the Dos and the program object are
// the caller's, so it can look at them afterwards) until it ends or is
// stopped. Shots still due when the program ends are taken from the picture
// it left.
RunOutcome RunScript(HeadlessBackend& backend, const std::function<void()>& program);

}  // namespace grani
