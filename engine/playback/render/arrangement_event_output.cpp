// What an arrangement player hands to the outputs: the parameter and SysEx
// events it plays, and the parameter values it chased at its start, sent
// at its first due position.

#include "engine/midi/midi_port_queue.h"
#include "engine/players/engine_time.h"
#include "engine/players/event_player.h"
#include "engine/playback/render/parameter_value_output.h"
#include "engine/playback/render/render_core.h"
#include "model/devices/device_object_casts.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/tracks/track.h"

namespace {

const Track* TrackOfArrangementEvent(const Event& event) noexcept {
  return dynamic_cast<const Track*>(event.GetTrack());
}

// The track whose mapping plays a SysEx event: the first one up the event
// track's chain with a mapping; else the first one up the player's track's
// chain, when it sits in an effect chain and its mapping is not disabled.
const Track* SysExTargetTrack(const Track& eventTrack, const Track* playerTrack) noexcept {
  if (const Track* t = eventTrack.FindDeviceTrack()) return t;
  const Track* t = playerTrack != nullptr ? playerTrack->FindDeviceTrack() : nullptr;
  if (t == nullptr || t->GetChainHost() == nullptr || (t->Derived().warnings & 0xFF) != 0) return nullptr;
  return t;
}

// The delay a chased value is sent ahead by: the fader or send point of the
// first track up the chain with an audio path for levels, pans and sends
// (none when that track is not in an effect chain), else the event path of
// the value's track. In frames of the engine's rate.
std::int32_t ChaseDelayFrames(const Track& track, const Parameter& parameter, std::int32_t engineIndex) noexcept {
  if (parameter.IsLevel() || parameter.IsPan() || parameter.IsSend()) {
    for (const Track* t = &track; t != nullptr; t = t->GetChainHost()) {
      if (!t->Derived().audioTrack) continue;
      if (t->GetChainHost() == nullptr) return 0;
      const int which = parameter.IsSend() ? Track::kDelaySendPoint : Track::kDelayFaderPoint;
      return t->delayValues[engineIndex][which].load(std::memory_order_acquire);
    }
    return 0;
  }
  return track.delayValues[engineIndex][Track::kDelayEventPath].load(std::memory_order_acquire);
}

}  // namespace

void RenderCore::PlayArrangementEvent(LockToken& token, EventPlayer& player, const Event& event) {
  const Track* track = TrackOfArrangementEvent(event);
  // Nothing from a muted player or event, nor from a track silenced by mute
  // or solo or inactive (unloaded).
  if (track == nullptr || player.muted || event.IsMuted() || track->silent || track->Derived().unloaded) return;
  const std::int64_t now = CurrentTime();
  if (event.IsParam()) {
    // The raw value goes out as a MIDI controller; fraction-valued
    // parameters reach their targets through curves and the chase.
    const auto& param = static_cast<const ParamEvent&>(event);
    const Parameter* parameter = AsParameter(param.GetParameter());
    if (parameter == nullptr || parameter->IsContinuous()) return;
    SendController(token, now, &player, track, AsDeviceMap(track->FindDeviceMap()), AsPreset(track->FindPreset()),
                   parameter, param.value, track->GetId());
    return;
  }
  if (event.Kind() != EventKind::SysEx) return;
  const auto& sysEx = static_cast<const SysExEvent&>(event);
  const Track* target = SysExTargetTrack(*track, static_cast<const Track*>(player.track.Get()));
  const DeviceMap* mapping = target != nullptr ? AsDeviceMap(target->GetDeviceMap()) : nullptr;
  if (mapping == nullptr || sysEx.data == nullptr || sysEx.size == 0) return;
  const std::int32_t port = FindOutputPort(*mapping);
  MidiPortQueue* queue = OutputQueue(port);
  if (queue == nullptr) return;
  RecordPortMessage(now, &player, port, track->GetId());
  queue->PushSysEx(now, sysEx.data, std::int64_t(sysEx.size));
}

void RenderCore::SendChasedValue(LockToken& token, EventPlayer& player, const ChaseRecord& record) {
  const auto* track = static_cast<const Track*>(record.track.Get());
  const Parameter* parameter = dynamic_cast<const Parameter*>(record.parameter.Get());
  if (track == nullptr || parameter == nullptr) return;
  std::int64_t time = CurrentTime();
  const std::int32_t rate = EngineRate();
  if (player.parent == nullptr && GetAudioEngine() != nullptr && rate > 0)
    time -= engine_time::FramesToMicroseconds(ChaseDelayFrames(*track, *parameter, EngineIndex()), rate);
  const ParameterTarget target{track, dynamic_cast<const DeviceMap*>(record.deviceMap.Get()),
                               dynamic_cast<const Preset*>(record.preset.Get()), parameter, track->GetId()};
  const std::int64_t rampTime = record.rampTargetTime;
  SendParameterFraction(*this, token, time, player, target, record.value, rampTime != 0 ? &rampTime : nullptr,
                        std::uint32_t(record.rampTargetValue));
}
