#include "model/devices/parameter.h"

#include <algorithm>
#include <cmath>

#include "model/devices/own_effect_parameters.h"
#include "model/sequences/arrangement_uses.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/objects/object_icon.h"

namespace {
bool IsContinuousKind(std::uint8_t kind) { return kind >= parameter_kind::kPlugin && kind <= parameter_kind::kSend; }
}  // namespace

Parameter::Parameter() {
  SetType(ObjectType::Parameter);
  InitName(GetText(text_id::text_param_newparameter));
}

void Parameter::OnDelete(LockToken& token, DatabaseObject* projectRoot) {
  RemoveUsesFromArrangements(token, projectRoot, *this, EventKind::Param);
  DatabaseObject::OnDelete(token, projectRoot);
}

void Parameter::UpdateDerived() noexcept {
  count_ = static_cast<std::int64_t>(to_) - from_ + 1;
  continuous_ = IsContinuousKind(kind_);
  stepped_ = !continuous_ && count_ > 1;
}

template <class T>
void Parameter::SetField(LockToken& token, T& field, T value) {
  if (field == value) return;
  field = value;
  MarkModified(token, true);
  Changed.Emit();
}

void Parameter::SetKind(LockToken& token, std::uint8_t kind) {
  if (kind == kind_) return;
  kind_ = kind;
  ClampRange(kind_, from_, to_, default_, zeroOffset_);
  UpdateDerived();
  MarkModified(token, true);
  Changed.Emit();
}

void Parameter::SetNoteNumber(LockToken& token, std::uint8_t value) { SetField(token, noteNumber_, value); }
void Parameter::SetControllerNumber(LockToken& token, std::uint8_t value) { SetField(token, controllerNumber_, value); }
void Parameter::SetNumberMsb(LockToken& token, std::uint8_t value) { SetField(token, numberMsb_, value); }
void Parameter::SetNumberLsb(LockToken& token, std::uint8_t value) { SetField(token, numberLsb_, value); }
void Parameter::SetPluginParameterIndex(LockToken& token, std::int32_t index) { SetField(token, pluginIndex_, index); }
void Parameter::SetRecordAsCurve(LockToken& token, bool on) { SetField(token, recordAsCurve_, on); }

void Parameter::SetShowFlag(LockToken& token, bool& flag, bool on, bool notify) {
  if (flag == on) return;
  flag = on;
  MarkModified(token, true);
  if (!notify) return;
  Changed.Emit();
  ModifiedChanged.Emit();
  if (DatabaseObject* definition = FindEnclosingDeviceDefinition())
    static_cast<DeviceDefinition*>(definition)->ParametersChanged.Emit();
}

void Parameter::SetShowInRack(LockToken& token, bool on, bool notify) { SetShowFlag(token, showInRack_, on, notify); }
void Parameter::SetShowInMixer(LockToken& token, bool on, bool notify) { SetShowFlag(token, showInMixer_, on, notify); }

void Parameter::SetRange(LockToken& token, std::int32_t from, std::int32_t to, std::int32_t defaultValue,
                         std::int32_t zeroOffset) {
  ClampRange(kind_, from, to, defaultValue, zeroOffset);
  if (from == from_ && to == to_ && defaultValue == default_ && zeroOffset == zeroOffset_) return;
  from_ = from;
  to_ = to;
  default_ = defaultValue;
  zeroOffset_ = zeroOffset;
  UpdateDerived();
  MarkModified(token, true);
  Changed.Emit();
}

std::int32_t Parameter::ClampRange(std::uint8_t kind, std::int32_t& from, std::int32_t& to, std::int32_t& defaultValue,
                                   std::int32_t& zeroOffset) {
  using namespace parameter_kind;
  switch (kind) {
    case kLevel:
    case kPan:
    case kSend: from = to = defaultValue = zeroOffset = 0; break;
    case kPitchBend:
      from = std::clamp(from, -8192, 8191);
      to = std::clamp(to, -8192, 8191);
      break;
    default:
      if (const std::int32_t max = MaxValueOf(kind); max > 0) {
        from = std::clamp(from, 0, max);
        to = std::clamp(to, 0, max);
      }
      break;
  }
  if (to < from) to = from;
  defaultValue = std::clamp(defaultValue, from, to);
  return to;
}

std::int32_t Parameter::MaxValueOf(std::uint8_t kind) {
  using namespace parameter_kind;
  switch (kind) {
    case kController14Bit:
    case kRpn:
    case kNrpn: return 0x3FFF;
    case kPolyPressure:
    case kControlChange:
    case kProgramChange:
    case kChannelPressure: return 127;
    case kPitchBend: return 8191;
    default: return 0;
  }
}

std::int32_t Parameter::IntegerOf(std::uint32_t fraction) const {
  // Unsigned: a fraction of 2^31 times a count of 2^32 needs all 64 bits.
  const std::uint64_t steps = std::uint64_t{fraction} * static_cast<std::uint64_t>(count_) / 0x80000001ULL;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(steps) + from_);
}

std::uint32_t Parameter::FractionOf(std::int32_t value) const {
  if (count_ <= 1) return 0;
  return static_cast<std::uint32_t>((static_cast<std::int64_t>(value) - from_) * kFractionOne / (count_ - 1));
}

std::int32_t Parameter::OwnPluginIdFor(const DeviceMap* device) const {
  if (kind_ != parameter_kind::kPlugin || device == nullptr || device->GetKind() != DeviceMapKind::PluginFile) return 0;
  return device->GetPluginId();
}

std::uint32_t Parameter::GetDefaultValue(const DeviceMap* device) const {
  if (IsLevel() || IsSend()) return kFractionOne;
  if (IsPan()) return kFractionHalf;
  if (count_ > 1) return FractionOf(default_);
  if (const std::int32_t id = OwnPluginIdFor(device); id != 0)
    return static_cast<std::uint32_t>(static_cast<double>(GetParameterDefault(id, pluginIndex_)) * kFractionOne);
  return 0;
}

std::uint32_t Parameter::GetOriginValue(const DeviceMap* device) const {
  if (IsLevel() || IsSend()) return 0;
  if (IsPan()) return kFractionHalf;
  if (count_ > 1) return FractionOf(std::clamp(zeroOffset_, from_, to_));
  if (const std::int32_t id = OwnPluginIdFor(device); id != 0)
    return static_cast<std::uint32_t>(static_cast<double>(GetParameterOrigin(id, pluginIndex_)) * kFractionOne);
  return 0;
}

double Parameter::GetDefaultFraction(const DeviceMap* device) const {
  if (IsLevel() || IsSend()) return 1.0;
  if (IsPan()) return 0.5;
  if (count_ > 1) return static_cast<double>(std::int64_t{default_} - from_) / static_cast<double>(count_ - 1);
  if (const std::int32_t id = OwnPluginIdFor(device); id != 0) return GetParameterDefault(id, pluginIndex_);
  return 0.0;
}

double Parameter::GetOriginFraction(const DeviceMap* device) const {
  if (IsLevel() || IsSend()) return 0.0;
  if (IsPan()) return 0.5;
  if (count_ > 1)
    return static_cast<double>(std::int64_t{std::clamp(zeroOffset_, from_, to_)} - from_) /
           static_cast<double>(count_ - 1);
  if (const std::int32_t id = OwnPluginIdFor(device); id != 0) return GetParameterOrigin(id, pluginIndex_);
  return 0.0;
}

bool Parameter::IsSameParameter(const Parameter& other) const {
  if (kind_ != other.kind_ || from_ != other.from_ || to_ != other.to_ || default_ != other.default_ ||
      zeroOffset_ != other.zeroOffset_ || recordAsCurve_ != other.recordAsCurve_)
    return false;
  using namespace parameter_kind;
  switch (kind_) {
    case kController14Bit:
    case kControlChange: return controllerNumber_ == other.controllerNumber_;
    case kRpn:
    case kNrpn:
      return numberMsb_ == other.numberMsb_ && numberLsb_ == other.numberLsb_ &&
             useNoteForLsb_ == other.useNoteForLsb_ && dataMsbOnly_ == other.dataMsbOnly_;
    case kPlugin: return pluginIndex_ == other.pluginIndex_;
    case kPolyPressure: return noteNumber_ == other.noteNumber_;
    case kSysEx: return sysExTemplate_ == other.sysExTemplate_;
    default: return true;
  }
}

double AmplitudeToDecibels(double x) { return 20.0 * std::log10(x); }

const Bitmap* Parameter::GetIcon(int variant) const {
  ObjectIcon icon = ObjectIcon::MidiParameter;
  if (IsLevel() || IsPan() || IsSend()) icon = ObjectIcon::MixerParameter;
  if (IsPluginParameter()) icon = ObjectIcon::PluginParameter;
  return ObjectIconBitmap(icon, variant);
}
