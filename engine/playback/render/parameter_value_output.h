#pragma once
// A parameter value held as a fraction of 2^31 goes out the way its
// parameter takes it: integer parameters as MIDI controllers with the value
// scaled into their range, fraction-valued ones as float values (with a
// ramp towards a later value when a ramp time is given); a parameter that
// is neither sends nothing.

#include <cstdint>

#include "core/project_lock.h"

class DeviceMap;
class EventPlayer;
class Parameter;
class Preset;
class RenderCore;
class Track;

struct ParameterTarget {
  const Track* track = nullptr;
  const DeviceMap* mapping = nullptr;
  const Preset* preset = nullptr;
  const Parameter* parameter = nullptr;
  std::uint32_t trackTag = 0xFFFFFFFFu;
};

void SendParameterFraction(RenderCore& core, LockToken& token, std::int64_t time, EventPlayer& player,
                           const ParameterTarget& target, std::uint32_t value, const std::int64_t* rampTime,
                           std::uint32_t rampValue);
