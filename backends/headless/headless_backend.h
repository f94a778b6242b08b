// HeadlessBackend: a run without a window. Input comes from a playback script
// on a virtual clock, pictures leave as shots (in memory, and as PNG files
// when a folder is given), and the run is stopped by PlaybackStop once the
// script and its grace time are over or the wall-clock timeout has passed.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/script.h"
#include "platform/backend.h"
#include "platform/picture.h"
#include "platform/screen_view.h"

namespace grani {

// Thrown from Poll to end a run the program did not end itself. It is not a
// std::exception, so a program's own error handling cannot swallow it.
struct PlaybackStop {
  enum class Reason : uint8_t {
    ScriptDone,  // the script and the grace time after it are over
    Timeout,     // the wall-clock limit passed
    ShotFailed,  // a shot could not be written; message says why
  };
  Reason reason;
  std::string message;
};

// The visual page at the moment of a shot: its picture, named and timed. A
// shot is a picture wherever one is asked for.
struct ShotImage : Picture {
  std::string name;
  uint64_t atMicros = 0;  // virtual time it was taken
};

struct HeadlessOptions {
  // Where `shot NAME` writes NAME.png; without one, shots stay in memory.
  std::optional<std::filesystem::path> shotsDir = std::nullopt;
  // False: a shot is written (and handed to onShot) and then let go, so a
  // run of many shots holds none of them; Shots() and FindShot() stay empty.
  bool keepShots = true;
  // Called at each shot, after it is kept in memory (and written).
  std::function<void(const ShotImage& shot)> onShot = nullptr;
  // Wall-clock limit of the run, counted from the backend's construction.
  std::chrono::duration<double> timeout = std::chrono::seconds(60);
};

class HeadlessBackend : public Backend {
 public:
  static constexpr uint64_t kPollMicros = 1'000;     // each service call
  static constexpr uint64_t kInputMicros = 20'000;   // after each input step
  static constexpr uint64_t kGraceMicros = 1'000'000;  // after the last command

  explicit HeadlessBackend(PlaybackScript script, HeadlessOptions options = {});
  // Parses the script text; throws ScriptError for a bad line.
  explicit HeadlessBackend(std::string_view scriptText, HeadlessOptions options = {});

  // --- Backend ---------------------------------------------------------
  void Attach(const ScreenView& screen, InputSink& input) override {
    screen_ = &screen;
    input_ = &input;
  }
  // Advances the clock by 1 ms, takes the shots due, delivers the input due;
  // throws PlaybackStop once the run is over.
  void Poll(ServiceCall call) override;
  // Jumps the clock to the next scripted event, or to the end of the grace
  // time when none is left; the next Poll then finds it due.
  void WaitForInput() override;
  void PresentNow() override {}
  uint64_t NowMicros() override { return now_; }

  // --- For the harness and tests ---------------------------------------
  // The program ended by itself: shots not yet due are taken now, from the
  // picture it left. Returns the reason when one could not be written.
  std::optional<std::string> FinishRun();

  const std::vector<ShotImage>& Shots() const { return shots_; }
  // The last shot of that name, or null.
  const ShotImage* FindShot(std::string_view name) const;
  // When the last command's time is over, and when the grace time ends.
  uint64_t ScriptEndMicros() const { return scriptEnd_; }
  uint64_t GraceEndMicros() const { return scriptEnd_ + kGraceMicros; }

 private:
  struct TimedInput {
    uint64_t at;
    InputEvent event;
  };
  struct TimedShot {
    uint64_t at;
    std::string name;
  };

  [[noreturn]] void Stop(PlaybackStop::Reason reason, std::string message = {});
  // Takes every shot due at now_ (all of them when `all`); the reason on failure.
  std::optional<std::string> TakeShots(bool all);
  std::optional<std::string> TakeShot(const std::string& name);

  HeadlessOptions options_;
  const ScreenView* screen_ = nullptr;
  InputSink* input_ = nullptr;
  std::vector<TimedInput> inputs_;
  std::vector<TimedShot> shotTimes_;
  size_t nextInput_ = 0;
  size_t nextShot_ = 0;
  uint64_t scriptEnd_ = 0;
  uint64_t now_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  std::optional<PlaybackStop> stopped_;
  std::vector<ShotImage> shots_;
};

}  // namespace grani
