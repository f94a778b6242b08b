// The window backend's Poll: pump the window's events, deliver what is due,
// present if a picture is due, and idle when the program is only polling.
#include "backends/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "backends/common/time_of_day.h"
#include "backends/sdl/screenshot.h"
#include "platform/cp866.h"
#include "platform/screen_view.h"

namespace grani {

namespace {

// A poll that finds nothing to do waits up to this long for window events, so
// a program that busy-polls while idle costs next to nothing. Input ends the
// wait at once; only the clock is seen up to this much later.
constexpr uint64_t kIdleWaitMicros = 8000;
// ReadKey with an empty buffer waits at most this long at a time.
constexpr uint64_t kKeyWaitMicros = 100000;
// How long a notice (a screenshot saved) stands in the window's title.
constexpr uint64_t kNoticeMicros = 2000000;

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(const char* title, std::string& error) {
  std::unique_ptr<sdl::SdlWindow> window = sdl::SdlWindow::Open(title, error);
  if (!window) return nullptr;
  std::unique_ptr<SdlBackend> backend(new SdlBackend(std::move(window)));
  if (!backend->presenter_.Usable()) {
    error = SDL_GetError();
    return nullptr;
  }
  return backend;
}

SdlBackend::SdlBackend(std::unique_ptr<sdl::SdlWindow> window)
    : window_(std::move(window)),
      in_(*window_),
      presenter_(*window_),
      start_(std::chrono::steady_clock::now()),
      startTimeOfDay_(TimeOfDayMicrosNow()),
      program_(window_ ? SDL_GetWindowTitle(window_->window()) : ""),
      title_(program_) {}

void SdlBackend::Attach(const ScreenView& screen, InputSink& input) {
  screen_ = &screen;
  input_ = &input;
  in_.Attach(screen);
  presenter_.Attach(screen);
  presenter_.PresentNow(RealMicros());  // black until graphics open
  lastActivity_ = CurrentActivity();
}

uint64_t SdlBackend::RealMicros() const {
  return uint64_t(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count());
}

uint64_t SdlBackend::NowMicros() { return recorder_ ? recorder_->NowMicros() : RealMicros(); }

void SdlBackend::StartRecording(std::ostream& out, std::string_view program) {
  recorder_ = std::make_unique<common::SessionRecorder>(out, program);
}

void SdlBackend::SetTitle(std::string title) {
  title_ = std::move(title);
  noticeUntil_.reset();
  SDL_SetWindowTitle(window_->window(), title_.c_str());
}

void SdlBackend::SetFileName(std::string_view utf8Name) {
  SetTitle(utf8Name.empty() ? program_ : program_ + " - " + std::string(utf8Name));
}

void SdlBackend::FileNamed(std::string_view cp866Name) {
  const std::string name = cp866::ToUtf8(cp866Name);
  if (title_ != (name.empty() ? program_ : program_ + " - " + name)) SetFileName(name);
}

void SdlBackend::Notice(const std::string& text) {
  SDL_SetWindowTitle(window_->window(), (title_ + " - " + text).c_str());
  noticeUntil_ = RealMicros() + kNoticeMicros;
}

void SdlBackend::TakeScreenshot() {
  screenshotAsked_ = false;
  const sdl::Screenshot shot = sdl::SaveScreenshot(".", *screen_);
  Notice(shot.error.empty() ? "saved " + shot.name : "no screenshot: " + shot.error);
  // In the recording too, so the replay saves the same picture.
  if (recorder_ && shot.error.empty()) recorder_->RecordShot(std::filesystem::path(shot.name).stem().string());
}

SdlBackend::Activity SdlBackend::CurrentActivity() const {
  const uint32_t visual = screen_->Stamp().version;
  return {screen_->DrawingCount() - visual, visual, presenter_.PresentCount()};
}

void SdlBackend::Poll(ServiceCall call) {
  if (recorder_) recorder_->Poll();
  in_.NotePoll();
  if (noticeUntil_ && RealMicros() >= *noticeUntil_) SetTitle(title_);
  // A screenshot shows what the program drew before this call, as playback's
  // shots do (and, while recording, comes where a script can put it).
  if (screenshotAsked_ && (!recorder_ || recorder_->MayDeliver())) TakeScreenshot();
  const bool events = in_.Pump(news_);
  if (in_.TakeScreenshotRequest()) screenshotAsked_ = true;
  presenter_.Take(news_);
  const bool delivered = in_.DeliverDue(*input_, RealMicros(), recorder_.get());
  const uint64_t now = RealMicros();
  const sdl::SdlPresenter::Outcome shown = presenter_.Update(now);
  // A program taking its keys, or told one waits, is not idle, though it
  // draws nothing: a key that came during a wait would be taken for one
  // typed ahead and dropped.
  const bool takingKeys =
      call == ServiceCall::ReadKey || (call == ServiceCall::KeyPressed && screen_->KeysWaiting() > 0);
  // Drawing on the visual page that left its pixels as they were (a marker
  // redrawn every turn) is no work to wait for.
  const Activity a = CurrentActivity(), last = lastActivity_;
  lastActivity_ = a;
  const bool drew = a.offscreenDrawing != last.offscreenDrawing || a.presents != last.presents ||
                    (a.visualDrawing != last.visualDrawing && shown != sdl::SdlPresenter::Outcome::Current);
  const bool idle = !events && !delivered && !takingKeys && !drew;
  if (recorder_ && PaceRecording()) return;
  if (!idle) return;
  uint64_t until = now + kIdleWaitMicros;
  if (shown == sdl::SdlPresenter::Outcome::Deferred) until = std::min(until, presenter_.NextPresentAt(now));
  WaitUntil(now, until);
}

bool SdlBackend::PaceRecording() {
  const uint64_t real = RealMicros();
  const auto held = in_.HeldUntil(real);
  // Input the recorder holds back goes after enough service calls, not after
  // a time: those come fastest without a wait.
  if (screenshotAsked_ || (in_.Queued() && !held)) return true;
  // The counted clock runs as fast as the program calls; kept from running
  // ahead of real time, what moves with it (the modeler's hint, "auto")
  // moves no faster than it would.
  const uint64_t counted = recorder_->NowMicros();
  if (counted <= real) return false;
  in_.WaitForEvent(int((std::min(counted, held.value_or(counted)) - real + 999) / 1000), news_);
  return true;
}

void SdlBackend::WaitUntil(uint64_t now, uint64_t until) {
  if (const auto held = in_.HeldUntil(now)) until = std::min(until, *held);
  if (until <= now) return;
  in_.WaitForEvent(int((until - now + 999) / 1000), news_);
}

void SdlBackend::WaitForInput() {
  const uint64_t now = RealMicros();
  if (in_.Ready(now)) return;  // input is there already
  // The next poll takes the screenshot, or hands over what the recorder held.
  if (screenshotAsked_ || (recorder_ && in_.Queued() && !in_.HeldUntil(now))) return;
  uint64_t until = now + kKeyWaitMicros;
  if (presenter_.OutOfDate()) until = std::min(until, presenter_.NextPresentAt(now));
  WaitUntil(now, std::max(until, now + 1));
}

void SdlBackend::PresentNow() {
  presenter_.Take(news_);
  presenter_.PresentNow(RealMicros());
}

void SdlBackend::WarpPointer(int16_t x, int16_t y) { in_.WarpPointer(x, y, news_); }

void SdlBackend::ModeChanged() {
  presenter_.ModeChanged();
  in_.ModeChanged();
}

}  // namespace grani
