// Every input or clock service call passes through one ServicePoint, which
// lets the backend pump its input and keep the display current (and, headless,
// advance the virtual clock by 1 ms).
#pragma once

#include "platform/backend.h"

namespace grani {

class ServicePoint {
 public:
  explicit ServicePoint(Backend& backend) : backend_(backend) {}
  void Call() { backend_.Poll(); }
  void WaitForInput() { backend_.WaitForInput(); }
  Backend& backend() { return backend_; }

 private:
  Backend& backend_;
};

}  // namespace grani
