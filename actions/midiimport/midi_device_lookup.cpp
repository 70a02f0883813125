// What the device definition of a channel's mapping knows about a message:
// System Exclusive parameters and program presets.

#include <optional>
#include <span>

#include "actions/midiimport/midi_file_import.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/events/event.h"
#include "model/tracks/track.h"

namespace {

const DeviceDefinition* DefinitionOf(const DeviceMap* map) {
  return map != nullptr ? map->GetDeviceDefinition() : nullptr;
}

// The channel the message names through the template's channel variables,
// or fallback when it names none below 16.
int ChannelInMessage(const Parameter& parameter, std::span<const std::uint8_t> message, int fallback) {
  const std::optional<std::uint32_t> channel = parameter.ExtractSysExSource(message, SysExSource::Channel);
  return channel && *channel < 16 ? static_cast<int>(*channel) : fallback;
}

// A bank byte that was never sent matches like a sent 0. PreferredPresetKind looks at the raw
// bytes instead, so the difference still decides between several matches.
std::uint8_t BankByte(std::uint8_t byte) { return byte == kUnsetMidiByte ? 0 : byte; }

// The number packs the program in bits 0 to 6, the bank LSB in bits 7 to 13 and the MSB in bits 14
// to 20: MSB 1, LSB 2 and program 5 give 16384 + 256 + 5 = 16645. A kind that leaves out a bank
// byte matches only when that byte is 0, so a preset without a bank never stands in for another
// bank.
bool PresetMatches(const Preset& preset, std::uint8_t msb, std::uint8_t lsb, std::uint8_t program) {
  const std::int32_t number = preset.GetProgramNumber();
  if ((number & 0x7F) != program) return false;
  const int presetLsb = (number >> 7) & 0x7F;
  const int presetMsb = (number >> 14) & 0x7F;
  switch (preset.GetKind()) {
    case preset_kind::kProgramChange: return msb == 0 && lsb == 0;
    case preset_kind::kProgramBankMsb: return msb == presetMsb && lsb == 0;
    case preset_kind::kProgramBankLsb: return msb == 0 && lsb == presetLsb;
    case preset_kind::kProgramBankBoth: return msb == presetMsb && lsb == presetLsb;
    default: return false;
  }
}

std::int32_t PreferredPresetKind(std::uint8_t bankMsb, std::uint8_t bankLsb) {
  const bool msb = bankMsb != kUnsetMidiByte;
  const bool lsb = bankLsb != kUnsetMidiByte;
  if (msb && lsb) return preset_kind::kProgramBankBoth;
  if (msb) return preset_kind::kProgramBankMsb;
  if (lsb) return preset_kind::kProgramBankLsb;
  return preset_kind::kProgramChange;
}

}  // namespace

// Nothing is created until a parameter has been found, so a false return leaves the import state
// as it was and the message is still the caller's to handle.
bool MidiFileImport::TakeDeviceSysEx(LockToken& token, int channel, std::int64_t position, const std::uint8_t* bytes,
                                     std::uint32_t length) {
  const DeviceDefinition* definition = DefinitionOf(state_.channelMaps[static_cast<std::size_t>(channel)]);
  if (definition == nullptr) return false;
  const std::span<const std::uint8_t> message(bytes, length);
  Parameter* parameter = FindSysExParameter(*definition, message);
  if (parameter == nullptr) return false;
  // The device is looked up by the caller's channel, but the event goes to the channel the message
  // names: one read on channel 0 that names channel 3 lands on channel 3's Parameters track. That
  // works in either direction, because channels are finished only after the whole chunk has been
  // converted.
  const int target = ChannelInMessage(*parameter, message, channel);
  auto* event = CreateEventOf<ParamEvent>();
  event->Set(position, parameter->ExtractSysExValue(message), parameter, &EnsureParametersTrack(token, target));
  InsertIntoArrangement(event);
  return true;
}

// Returns the first match of the preferred kind at once, else the first match of another kind.
// With only bank MSB 0 sent and program 5, a plain program preset numbered 5 matches, but a
// kProgramBankMsb preset numbered 5 wins even if it comes later. On null, FinishChannel keeps the
// program and bank messages as curves.
Preset* MidiFileImport::FindProgramPreset(int channel, std::uint8_t bankMsb, std::uint8_t bankLsb,
                                          std::uint8_t program) const {
  const DeviceDefinition* definition = DefinitionOf(state_.channelMaps[static_cast<std::size_t>(channel)]);
  if (definition == nullptr) return nullptr;
  const std::int32_t preferred = PreferredPresetKind(bankMsb, bankLsb);
  const std::uint8_t msb = BankByte(bankMsb);
  const std::uint8_t lsb = BankByte(bankLsb);
  Preset* any = nullptr;
  for (DatabaseObject* o = definition->FindFirst(ObjectType::Preset); o != nullptr;
       o = DatabaseObject::FindNext(definition, o)) {
    auto* preset = static_cast<Preset*>(o);
    if (!PresetMatches(*preset, msb, lsb, program)) continue;
    if (preset->GetKind() == preferred) return preset;
    if (any == nullptr) any = preset;
  }
  return any;
}
