#pragma once
// One event's timing as a timing action records it: the values to apply
// (or, once applied, the ones it replaced).

#include <cstdint>

struct Event;

struct TimingEntry {
  Event* event;
  std::int64_t position;
  std::int64_t length;
  std::int64_t positionAdjust;
  std::int64_t lengthAdjust;
};
