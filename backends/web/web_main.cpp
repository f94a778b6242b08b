// RunInBrowser: the program on the page's canvas, or played headless against
// the page's script (its test mode).
#include "backends/web/web_main.h"

#include <emscripten.h>

#include <optional>
#include <sstream>
#include <string>

#include "backends/headless/run_headless.h"
#include "backends/web/web_backend.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/program_exit.h"

// --- The page's side (Module.grani, web/grani-page.js) -----------------------

// Texts of the page: which one (0 the folder the program runs in, 1 the test
// mode's playback script), its length in UTF-8 bytes (-1: none), and a copy.
EM_JS(int, grani_text_length, (int which), {
  const text = which === 0 ? Module.grani.folder() : Module.grani.playbackScript();
  return text === null ? -1 : lengthBytesUTF8(text);
});
EM_JS(void, grani_text_copy, (int which, char* buffer, int size), {
  stringToUTF8(which === 0 ? Module.grani.folder() : Module.grani.playbackScript(), buffer, size);
});
// Keeps the file just written in the browser's storage; sleeps (ASYNCIFY)
// until it is stored. 1 when it is.
EM_JS(int, grani_store_file, (const char* path), {
  return Asyncify.handleSleep(function(wakeUp) {
    Module.grani.storeFile(UTF8ToString(path)).then(function() { wakeUp(1); }, function(error) {
      err("grani: " + UTF8ToString(path) + " was not stored: " + error);
      wakeUp(0);
    });
  });
});
EM_JS(void, grani_ended, (int code), { Module.grani.ended(code); });
// A shot of the test mode: width x height colour numbers.
EM_JS(void, grani_shot, (const char* name, const uint8_t* pixels, int width, int height), {
  Module.grani.shot(UTF8ToString(name), HEAPU8.slice(pixels, pixels + width * height), width, height);
});
// How the test mode's run ended: "exit N", "running", or a reason; its output.
EM_JS(void, grani_playback_done, (const char* outcome, const char* output), {
  Module.grani.playbackDone(UTF8ToString(outcome), UTF8ToString(output));
});

namespace grani {

namespace {

enum PageText { kFolder = 0, kPlaybackScript = 1 };

std::optional<std::string> PageTextOf(PageText which) {
  const int length = grani_text_length(which);
  if (length < 0) return std::nullopt;
  std::string text(size_t(length) + 1, '\0');
  grani_text_copy(which, text.data(), length + 1);
  text.resize(size_t(length));
  return text;
}

std::vector<std::string> Parameters(int argc, char** argv) {
  std::vector<std::string> args;
  // The page's URL gives them as UTF-8; the programs see CP866.
  for (int i = 1; i < argc; ++i) args.push_back(cp866::FromUtf8(argv[i]));
  return args;
}

int RunOnCanvas(int argc, char** argv, void (*program)(Dos&)) {
  WebBackend backend;
  Dos dos(backend, {.currentDir = PageTextOf(kFolder).value_or("."), .args = Parameters(argc, argv)});
  dos.disk.SetWrittenHook(
      [](const std::filesystem::path& written) { return grani_store_file(written.c_str()) == 1; });
  int code = 0;
  try {
    program(dos);
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  grani_ended(code);
  return code;
}

int RunPlayback(const std::string& script, int argc, char** argv, void (*program)(Dos&)) {
  std::ostringstream out;
  std::string outcome;
  try {
    HeadlessBackend backend(script, {.onShot = [](const ShotImage& shot) {
                                       grani_shot(shot.name.c_str(), shot.pixels.data(), shot.width, shot.height);
                                     }});
    Dos dos(backend, {.currentDir = PageTextOf(kFolder).value_or("."), .args = Parameters(argc, argv), .out = &out});
    const RunOutcome result = RunScript(backend, [&] { program(dos); });
    switch (result.kind) {
      case RunOutcome::Kind::Exited: outcome = "exit " + std::to_string(result.exitCode); break;
      case RunOutcome::Kind::Running: outcome = "running"; break;
      case RunOutcome::Kind::Timeout: outcome = "timeout"; break;
      case RunOutcome::Kind::ShotFailed: outcome = "shot failed: " + result.message; break;
    }
  } catch (const ScriptError& error) {
    outcome = std::string("bad script: ") + error.what();
  }
  grani_playback_done(outcome.c_str(), out.str().c_str());
  return 0;
}

}  // namespace

int RunInBrowser(int argc, char** argv, void (*program)(Dos&)) {
  if (const auto script = PageTextOf(kPlaybackScript)) return RunPlayback(*script, argc, argv, program);
  return RunOnCanvas(argc, argv, program);
}

}  // namespace grani
