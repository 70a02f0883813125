#pragma once
// What a running bounce reports to and waits on: a progress record for the
// render's fraction, and the GUI thread's messages handled for a while,
// answering whether the user asked to stop.

#include <cstdint>

class ProgressTask;

class BounceProgress {
 public:
  virtual ~BounceProgress() = default;
  virtual ProgressTask& Task() = 0;
  virtual bool PumpMessages(std::uint32_t milliseconds) = 0;
};
