// The bottom row of the editor screen: the status line ("послание : " and a
// one-line message) and the hint, a text that bounces along the same pixels,
// one step per BIOS timer tick, while the main loop turns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace grani {

class Dos;

class StatusLine {
 public:
  // Build-time settings of the hint: it bounces between the label and the
  // right edge; the wrapping motion is off.
  static constexpr int16_t kHintStartX = 478;
  static constexpr int16_t kHintStartDir = -2;
  static constexpr int16_t kHintStep = 2;
  static constexpr bool kHintOn = true;
  static constexpr bool kHintWrap = false;
  static constexpr bool kHintBounce = true;
  // How long a report the user must read (a file that could not be read or
  // written, or was read in part) stands before the hint runs over it again:
  // about three seconds.
  static constexpr uint32_t kReportTicks = 55;

  explicit StatusLine(Dos& dos);

  // Takes the timer reference; done once at start-up, before graphics open.
  void start();

  // The groove and the label with the message (CP866), replacing the last one.
  void showStatus(std::string_view message);
  // Repaints the message area with the text at x, and the label over any part
  // of the text that ran into it.
  void drawHint(std::string_view text, int16_t x);
  // One step of the hint, at most once per timer tick.
  void tickHint();
  // A report the user must get to read (a file that could not be read or
  // written): the hint stands still for this many ticks, so its next step
  // does not paint over the message at once.
  void holdHint(uint32_t ticks);

  // The About command puts its credit in place of the initial hint; position
  // and direction carry on.
  void setHintText(std::string cp866Text) { hintText_ = std::move(cp866Text); }
  const std::string& hintText() const { return hintText_; }
  void setHintX(int16_t x) { hintX_ = x; }
  int16_t hintX() const { return hintX_; }
  int16_t hintDir() const { return hintDir_; }
  uint32_t lastTick() const { return lastTick_; }

 private:
  Dos& dos_;
  std::string hintText_;
  int16_t hintX_ = kHintStartX;
  int16_t hintDir_ = kHintStartDir;
  uint32_t lastTick_ = 0;
  uint32_t holdStart_ = 0;
  uint32_t holdTicks_ = 0;
};

}  // namespace grani
