// The BIOS keyboard buffer: 15 keys wait at most, further keys are lost. A key
// is a character and a scan code; ReadKey gives an extended key (character 0)
// as 0 and then its scan code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/keys.h"
#include "platform/service_point.h"

namespace grani {

class Keyboard {
 public:
  static constexpr int kCapacity = 15;

  explicit Keyboard(ServicePoint& service) : service_(service) {}

  // True when a key (or the second half of an extended key) is waiting.
  bool KeyPressed() {
    service_.Call();
    const bool waiting = pendingScan_.has_value() || count_ > 0;
    if (waiting) ++served_;
    return waiting;
  }
  // Waits for a key; an extended key reads as 0, then its scan code.
  uint8_t ReadKey() {
    service_.Call();
    ++served_;
    if (pendingScan_) {
      const uint8_t scan = *pendingScan_;
      pendingScan_.reset();
      return scan;
    }
    while (count_ == 0) {
      service_.WaitForInput();
      service_.Call();
    }
    const KeyCode key = buffer_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    if (key.ascii == 0) pendingScan_ = key.scan;
    return key.ascii;
  }

  // --- For the machine and the backends ------------------------------
  // False when the buffer was full and the key is lost.
  bool Push(KeyCode key) {
    if (count_ == kCapacity) return false;
    buffer_[(head_ + count_) % kCapacity] = key;
    ++count_;
    return true;
  }
  int Waiting() const { return count_ + (pendingScan_ ? 1 : 0); }
  // How often the program was told of a waiting key or read one: a program
  // busy with its keys is not idle, though it draws nothing.
  uint32_t Served() const { return served_; }

 private:
  ServicePoint& service_;
  std::array<KeyCode, kCapacity> buffer_{};
  int head_ = 0;
  int count_ = 0;
  std::optional<uint8_t> pendingScan_;
  uint32_t served_ = 0;
};

}  // namespace grani
