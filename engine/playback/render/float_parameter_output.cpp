// Fraction-valued parameters: plug-in parameter values posted to a track's
// hosted device, levels, pans and sends posted to its route's nodes (with
// ramps towards a later value), and the curve players' values, which go out
// as these or as MIDI controllers.

#include "devices/hosting/device_port.h"
#include "devices/hosting/hosted_device.h"
#include "engine/players/event_player.h"
#include "engine/playback/render/chain_targets.h"
#include "engine/playback/render/device_messages.h"
#include "engine/playback/render/parameter_value_output.h"
#include "engine/playback/render/render_core.h"
#include "engine/playback/routing/route_queries.h"
#include "engine/playback/routing/track_route.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/tracks/track.h"

namespace {

// The node a level, pan or send of the route goes to (null: none).
StreamBuffer* RouteNodeFor(const TrackRoute& route, std::uint8_t kind) {
  if (kind == parameter_kind::kSend) return route.SendNode() != nullptr ? route.SendNode() : route.PreDeviceNode();
  return route.FaderNode() != nullptr ? route.FaderNode() : route.MixNode();
}

}  // namespace

bool RenderCore::SendFloatParameter(LockToken& token, std::int64_t time, EventPlayer* player, const Track* track,
                                    const DeviceMap* mapping, const Preset* preset, const Parameter* parameter,
                                    double value, const std::int64_t* rampTime, double rampValue) {
  if (mapping == nullptr || parameter == nullptr || track == nullptr) return false;
  const std::uint8_t kind = parameter->GetKind();
  const void* owner = player != nullptr ? static_cast<const void*>(player) : this;
  if (kind == parameter_kind::kPlugin) {
    if (!mapping->IsPluginOrReWire()) return false;
    HostedDevice* device = FindDeviceInstance(token, *track);
    if (device == nullptr) return false;
    if (preset != nullptr) ChasePresetOnDevice(token, *device, *track, *mapping, preset);
    EngineMessage* message = messagePool_.Allocate();
    message->kind = kMessageParameter;
    message->ramp = 0;
    message->increment = 0.0;
    message->parameterIndex = parameter->GetPluginParameterIndex();
    message->sampleTime = DeviceSampleTime(device->SampleRate(), time, player);
    message->payload.value = value;
    device->Port()->Post(message, owner);
    return false;
  }
  if (kind != parameter_kind::kLevel && kind != parameter_kind::kPan && kind != parameter_kind::kSend) return false;

  const Track* routed = track;
  while (routed != nullptr && RouteOf(*routed) == nullptr) routed = routed->GetChainHost();
  if (routed == nullptr || routed->GetChainHost() == nullptr) return false;
  if (kind == parameter_kind::kSend && !route_queries::HasSend(*routed)) return false;
  StreamBuffer* node = RouteNodeFor(*RouteOf(*routed), kind);
  if (node == nullptr) return false;

  const std::int32_t rate = EngineRate();
  EngineMessage* message = messagePool_.Allocate();
  message->parameterIndex = 0;
  message->sampleTime = DeviceSampleTime(rate, time, player);
  // The value it starts from and the change per frame; none without a ramp,
  // the target at once when the target is not later than the send.
  double start = value, perFrame = 0.0;
  if (player != nullptr && rampTime != nullptr && *rampTime != 0) {
    const std::int64_t frames = DeviceSampleTime(rate, *rampTime, player) - message->sampleTime;
    if (time < *rampTime && frames > 0)
      perFrame = (rampValue - value) / double(frames);
    else
      start = rampValue;
  }
  if (kind == parameter_kind::kPan) {
    message->SetPan(start, perFrame);
  } else {
    message->kind = kMessageLevel;
    message->payload.value = start;
    message->increment = perFrame;
    message->ramp = perFrame != 0.0 ? 1 : 0;
  }
  node->Post(message, owner);
  if (player != nullptr) player->lastFaderKind = std::int8_t(kind);
  return false;
}

void RenderCore::PlayCurveStep(LockToken& token, EventPlayer& player, std::uint32_t value, std::int64_t rampTime,
                               std::uint32_t rampValue) {
  const auto* track = static_cast<const Track*>(player.track.Get());
  const auto* parameter = track != nullptr ? dynamic_cast<const Parameter*>(track->GetParameter()) : nullptr;
  if (parameter == nullptr) return;
  const bool ramps = rampTime != EventPlayer::kNever;
  const ParameterTarget target{track, ChainDeviceMap(*track), ChainPreset(*track), parameter};
  SendParameterFraction(*this, token, CurrentTime(), player, target, value, ramps ? &rampTime : nullptr, rampValue);
}
