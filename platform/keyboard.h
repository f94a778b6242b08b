// The BIOS keyboard buffer: 15 keys wait at most, further keys are lost. A key
// is a character and a scan code; ReadKey gives an extended key (character 0)
// as 0 and then its scan code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/keys.h"
#include "platform/backend.h"

namespace grani {

class Keyboard {
 public:
  static constexpr int kCapacity = 15;

  explicit Keyboard(Backend& backend) : backend_(backend) {}

  // True when a key (or the second half of an extended key) is waiting.
  bool KeyPressed() {
    backend_.Poll(ServiceCall::KeyPressed);
    return pendingScan_.has_value() || count_ > 0;
  }
  // Waits for a key; an extended key reads as 0, then its scan code.
  uint8_t ReadKey() {
    backend_.Poll(ServiceCall::ReadKey);
    if (pendingScan_) {
      const uint8_t scan = *pendingScan_;
      pendingScan_.reset();
      return scan;
    }
    while (count_ == 0) {
      backend_.WaitForInput();
      backend_.Poll(ServiceCall::ReadKey);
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

 private:
  Backend& backend_;
  std::array<KeyCode, kCapacity> buffer_{};
  int head_ = 0;
  int count_ = 0;
  std::optional<uint8_t> pendingScan_;
};

}  // namespace grani
