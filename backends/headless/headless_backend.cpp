// HeadlessBackend: lays the script out on the virtual clock once, then each
// Poll moves the clock on and hands over what has come due.
#include "backends/headless/headless_backend.h"

#include <algorithm>
#include <stdexcept>

#include "backends/headless/palette_png.h"

namespace grani {

HeadlessBackend::HeadlessBackend(PlaybackScript script, HeadlessOptions options) : options_(std::move(options)) {
  uint64_t t = 0;
  const auto input = [&](InputEvent event) { inputs_.push_back({t, event}); };
  for (const ScriptStep& step : script.steps) {
    switch (step.kind) {
      case ScriptStep::Kind::Move:
        input({.kind = InputEvent::Kind::MouseMove, .x = step.x, .y = step.y});
        break;
      case ScriptStep::Kind::Press:
        input({.kind = InputEvent::Kind::ButtonDown, .button = uint8_t(step.buttons)});
        break;
      case ScriptStep::Kind::Release:
        // One event per button: the machine takes one button per event.
        for (uint16_t bit = 1; bit <= 4; bit <<= 1)
          if (step.buttons & bit) input({.kind = InputEvent::Kind::ButtonUp, .button = uint8_t(bit)});
        break;
      case ScriptStep::Kind::Key:
        input({.kind = InputEvent::Kind::Key, .ascii = step.key.ascii, .scan = step.key.scan});
        break;
      case ScriptStep::Kind::Wait: t += uint64_t(step.ms) * 1000; break;
      case ScriptStep::Kind::Shot: shotTimes_.push_back({t, step.name}); break;
    }
    if (step.IsInput()) t += kInputMicros;
  }
  scriptEnd_ = t;

  // A limit beyond a year is no limit; it must not overflow the clock.
  const double seconds = std::clamp(options_.timeout.count(), 0.0, 365.0 * 86400);
  deadline_ = std::chrono::steady_clock::now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

HeadlessBackend::HeadlessBackend(std::string_view scriptText, HeadlessOptions options)
    : HeadlessBackend(ParseScript(scriptText), std::move(options)) {}

void HeadlessBackend::Stop(PlaybackStop::Reason reason, std::string message) {
  stopped_ = PlaybackStop{reason, std::move(message)};
  throw *stopped_;
}

void HeadlessBackend::Poll(ServiceCall) {
  if (stopped_) throw *stopped_;
  if (!input_) throw std::logic_error("HeadlessBackend polled before a Dos was built on it");
  if (std::chrono::steady_clock::now() >= deadline_) Stop(PlaybackStop::Reason::Timeout, "wall-clock limit passed");
  now_ += kPollMicros;
  // The shot shows what the program drew before this call, so it comes first.
  if (auto error = TakeShots(false)) Stop(PlaybackStop::Reason::ShotFailed, *error);
  while (nextInput_ < inputs_.size() && inputs_[nextInput_].at <= now_) input_->Deliver(inputs_[nextInput_++].event);
  if (now_ >= GraceEndMicros()) Stop(PlaybackStop::Reason::ScriptDone);
}

void HeadlessBackend::WaitForInput() {
  uint64_t next = GraceEndMicros();
  if (nextInput_ < inputs_.size()) next = std::min(next, inputs_[nextInput_].at);
  if (nextShot_ < shotTimes_.size()) next = std::min(next, shotTimes_[nextShot_].at);
  // The next Poll adds its own millisecond and lands on the event exactly.
  if (next > now_ + kPollMicros) now_ = next - kPollMicros;
}

std::optional<std::string> HeadlessBackend::FinishRun() {
  if (stopped_ || !screen_) return std::nullopt;
  return TakeShots(true);
}

const ShotImage* HeadlessBackend::FindShot(std::string_view name) const {
  for (auto it = shots_.rbegin(); it != shots_.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

std::optional<std::string> HeadlessBackend::TakeShots(bool all) {
  while (nextShot_ < shotTimes_.size() && (all || shotTimes_[nextShot_].at <= now_)) {
    const std::string name = shotTimes_[nextShot_++].name;
    if (auto error = TakeShot(name)) return error;
  }
  return std::nullopt;
}

std::optional<std::string> HeadlessBackend::TakeShot(const std::string& name) {
  // With graphics closed this is the cleared page of the last mode.
  const uint8_t* page = screen_->Pixels();
  ShotImage& shot = shots_.emplace_back();
  shot.name = name;
  shot.atMicros = now_;
  shot.width = screen_->Width();
  shot.height = screen_->Height();
  shot.pixels.assign(page, page + size_t(shot.width) * size_t(shot.height));
  if (options_.shotsDir) {
    const std::filesystem::path file = *options_.shotsDir / (name + ".png");
    const std::string error = WritePalettePng(file, shot.width, shot.height, page);
    if (!error.empty()) return "shot " + name + ": cannot write " + file.string() + ": " + error;
  }
  if (options_.onShot) options_.onShot(shot);
  if (!options_.keepShots) shots_.pop_back();
  return std::nullopt;
}

}  // namespace grani
