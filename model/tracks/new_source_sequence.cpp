#include "model/tracks/new_source_sequence.h"

#include <algorithm>
#include <cmath>

#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/devices/device_map.h"
#include "model/sounds/sound.h"
#include "model/sounds/sound_settings.h"
#include "model/tracks/track.h"

namespace {

void AddStartPoint(LockToken& token, Sequence& sequence, const Track& track) {
  if (AsParameter(track.GetParameter()) == nullptr) return;
  auto* point = CreateEventOf<PointEvent>();
  point->position = 0;
  point->flags = 0;  // step shape
  point->value = StartValueOf(token, track);
  EventEditScope scope(token, sequence);
  scope.Begin();
  scope.Insert(point, nullptr);
  scope.Commit();
}

}  // namespace

PluginValueReader& ThePluginValueReader() noexcept {
  static PluginValueReader reader;
  return reader;
}

std::uint32_t StartValueOf(LockToken& token, const Track& track) {
  const Parameter* parameter = AsParameter(track.GetParameter());
  if (parameter == nullptr) return 0;
  const Track* device = track.GetParent();
  if (parameter->GetKind() == parameter_kind::kPlugin && device != nullptr && ThePluginValueReader()) {
    const std::int32_t index = parameter->GetPluginParameterIndex();
    if (const std::optional<double> value = ThePluginValueReader()(token, *device, index))
      return static_cast<std::uint32_t>(std::llround(std::clamp(*value, 0.0, 1.0) * kFractionOne));
  }
  return parameter->GetDefaultValue(AsDeviceMap(track.FindDeviceMap()));
}

Sequence* MakeSourceSequence(LockToken& token, Arrangement& arrangement, const Track& track, SequenceKind kind) {
  if (kind == SequenceKind::Sound || kind == SequenceKind::Arrangement) return nullptr;
  auto* sequence = new Sequence(token);
  sequence->SetKind(kind);
  sequence->SetTickBased(token, arrangement.IsTickBased());
  sequence->SetSampleRate(token, arrangement.GetSampleRate());
  sequence->SetTicksPerMicrosecond(arrangement.GetTicksPerMicrosecond());
  sequence->SetName(token, track.MakeRecordName());
  sequence->AttachChild(token, arrangement, nullptr);
  if (kind == SequenceKind::Curve) AddStartPoint(token, *sequence, track);
  return sequence;
}

Sound* MakeSourceSound(LockToken& token, Arrangement& arrangement, const Track& track) {
  const DatabaseObject* object = track.FindDeviceMap();
  if (object == nullptr || object->GetType() != ObjectType::DeviceMap) return nullptr;
  const auto& map = static_cast<const DeviceMap&>(*object);
  const ChannelLayout layout = map.GetInputLayout() != 0 ? map.GetInputLayout() : map.GetOutputLayout();
  auto* sound = new Sound(token);
  sound->SetSampleRate(token, arrangement.EffectiveSampleRate());
  sound->SetFormat(token, layout, track.IsBounceEnabled() ? BounceSoundBits() : sound->GetBits(), 0);
  sound->SetName(token, track.MakeRecordName());
  sound->AttachChild(token, arrangement, nullptr);
  return sound;
}
