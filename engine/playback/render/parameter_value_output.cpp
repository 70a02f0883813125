/*
 * Hands a 2^31-based fraction to one of two render core calls, chosen by whether the parameter is
 * continuous.
 */
#include "engine/playback/render/parameter_value_output.h"

#include <cmath>

#include "engine/playback/command_values.h"
#include "engine/playback/render/render_core.h"
#include "model/devices/parameter.h"

void SendParameterFraction(RenderCore& core, LockToken& token, std::int64_t time, EventPlayer& player,
                           const ParameterTarget& target, std::uint32_t value, const std::int64_t* rampTime,
                           std::uint32_t rampValue) {
  const Parameter* parameter = target.parameter;
  if (parameter == nullptr) return;
  // A parameter that is not continuous gets the value mapped by its count and start value; the
  // ramp is dropped.
  if (!parameter->IsContinuous()) {
    core.SendController(token, time, &player, target.track, target.mapping, target.preset, parameter,
                        IntegerParameterValue(parameter->GetCount(), parameter->GetFrom(), value), target.trackTag);
    return;
  }
  // 0x40000000 becomes 0.5. A null rampTime is passed on as it is, with rampValue still converted.
  core.SendFloatParameter(token, time, &player, target.track, target.mapping, target.preset, parameter,
                          std::ldexp(double(value), -31), rampTime, std::ldexp(double(rampValue), -31));
}
