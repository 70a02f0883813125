// Matching device mappings: the same device instance, the same kind of
// device, and the same mapping (a project's own mapping for one of another
// project).
#include "core/text/text_compare.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/preset.h"

namespace {

bool SameDefinition(const DeviceMap& a, const DeviceMap& b) {
  return a.GetDeviceDefinition() != nullptr && a.GetDeviceDefinition() == b.GetDeviceDefinition();
}

// Shared by the instance and the type test; the type test ignores which
// instance (index) a mapping names.
bool SameDevice(const DeviceMap& a, const DeviceMap& b, bool sameInstance) {
  if (a.GetKind() != b.GetKind()) return false;
  switch (a.GetKind()) {
    case DeviceMapKind::PluginFile:
    case DeviceMapKind::ReWire:
      if (a.GetIndex() < 0) return false;
      if (&a == &b) return true;
      if (a.GetKind() == DeviceMapKind::ReWire) return a.GetDevicePath() == b.GetDevicePath();
      return b.GetIndex() >= 0 && a.GetPluginId() == b.GetPluginId() && a.GetDevicePath() == b.GetDevicePath() &&
             (!sameInstance || a.GetIndex() == b.GetIndex());
    case DeviceMapKind::Bus: return !sameInstance || a.GetIndex() == b.GetIndex();
    case DeviceMapKind::Interface:
      if (&a == &b) return true;
      if (!sameInstance) return SameDefinition(a, b);
      return a.GetIndex() >= 0 && b.GetIndex() >= 0 && SameDefinition(a, b) && a.GetIndex() == b.GetIndex();
  }
  return false;
}

}  // namespace

bool DeviceMap::IsSameDevice(const DeviceMap& other) const { return SameDevice(*this, other, true); }

bool DeviceMap::IsSameDeviceType(const DeviceMap& other) const { return SameDevice(*this, other, false); }

bool DeviceMap::SameChannels(const DeviceMap& o) const noexcept {
  return inputLayout_ == o.inputLayout_ && firstInputChannel_ == o.firstInputChannel_ &&
         outputLayout_ == o.outputLayout_ && firstOutputChannel_ == o.firstOutputChannel_;
}

bool DeviceMap::IsSameMapping(const DeviceMap& o) const {
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case DeviceMapKind::Interface:
      if (audioOutputMap_)
        return o.audioOutputMap_ && outputLayout_ == o.outputLayout_ && firstOutputChannel_ == o.firstOutputChannel_;
      if (audioInputMap_)
        return o.audioInputMap_ && inputLayout_ == o.inputLayout_ && firstInputChannel_ == o.firstInputChannel_;
      if (midiInputMap_)
        return o.midiInputMap_ && anyMidiInput_ == o.anyMidiInput_ && midiInputPort_ == o.midiInputPort_ &&
               filterOnChannel_ == o.filterOnChannel_ && inputChannel_ == o.inputChannel_ &&
               inputTranspose_ == o.inputTranspose_;
      return index_ == o.index_ && SameChannels(o) && instrument_ == o.instrument_ &&
             anyMidiInput_ == o.anyMidiInput_ && anyMidiOutput_ == o.anyMidiOutput_ &&
             audioInterface_ == o.audioInterface_ && midiInputPort_ == o.midiInputPort_ &&
             midiOutputPort_ == o.midiOutputPort_ && filterOnChannel_ == o.filterOnChannel_ && thru_ == o.thru_ &&
             inputChannel_ == o.inputChannel_ && inputTranspose_ == o.inputTranspose_ &&
             outputChannel_ == o.outputChannel_ && sysExDeviceId == o.sysExDeviceId &&
             sysExVariable1 == o.sysExVariable1 && sysExVariable2 == o.sysExVariable2;
    case DeviceMapKind::Bus: return index_ == o.index_ && SameChannels(o);
    case DeviceMapKind::PluginFile:
      return pluginId_ == o.pluginId_ && index_ == o.index_ && SameChannels(o) && instrument_ == o.instrument_ &&
             filterOnChannel_ == o.filterOnChannel_ && inputChannel_ == o.inputChannel_ &&
             outputChannel_ == o.outputChannel_ && useGenericEditor == o.useGenericEditor &&
             EqualsIgnoringCase(pluginFileName_, o.pluginFileName_);
    case DeviceMapKind::ReWire:
      return SameChannels(o) && filterOnChannel_ == o.filterOnChannel_ && inputChannel_ == o.inputChannel_ &&
             reWireBus_ == o.reWireBus_ && outputChannel_ == o.outputChannel_ &&
             EqualsIgnoringCase(devicePath_, o.devicePath_);
  }
  return false;
}

Preset* DeviceMap::FindLocalBankPreset() const {
  const DeviceDefinition* definition = GetDeviceDefinition();
  if ((kind_ != DeviceMapKind::PluginFile && kind_ != DeviceMapKind::ReWire) || definition == nullptr) return nullptr;
  for (DatabaseObject* p = definition->FindFirst(ObjectType::Preset); p != nullptr;
       p = DatabaseObject::FindNext(definition, p)) {
    auto* bank = static_cast<Preset*>(p);
    if (bank->GetKind() != preset_kind::kLocalBank) continue;
    auto* first = static_cast<Preset*>(bank->FindFirst(ObjectType::Preset));
    return first != nullptr && first->GetKind() == preset_kind::kPluginProgram ? first : bank;
  }
  return nullptr;
}
