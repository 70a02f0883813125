/*
 * Turns a track's warning bits, its plug-in slot flags and its place in the track tree into a
 * heading and paragraphs of text. HasTrackStatus tells whether there is anything to report,
 * DescribeTrackStatus builds the text, and TrackStatusText puts it into a hint bubble. The slot
 * flags are passed in; InstanceSlotFlagsOf obtains them through the lookup function held by
 * TheInstanceSlotFlags. Several paragraphs can appear together, in the fixed order of the tests.
 */
#include "editor/tracks/track_status_text.h"

#include <cmath>

#include "editor/tracks/bus_return_tracks.h"
#include "gui/hints/hint_bubble.h"
#include "model/arrangement/arrangement.h"
#include "model/arrangement/track_structure_builder.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

namespace {

namespace w = track_warning;

// With no other bit set and no slot flag, these leave the heading at "Warning:"; a bit outside
// them makes it "Error:".
constexpr std::uint32_t kWarningBits = w::kNoInstanceOrPreset | w::kBounceWithAudioInput;

// Starts at the parent, so the track's own map does not count; the nearest ancestor with a map
// wins.
const DatabaseObject* ParentDevice(const Track& track) {
  for (const Track* t = track.GetParent(); t != nullptr; t = t->GetParent())
    if (DatabaseObject* map = t->GetDeviceMap()) return map;
  return nullptr;
}

const wchar_t* PresetConflictText(const Track& track) {
  const Preset* preset = AsPreset(track.GetPreset());
  // Null adds no paragraph, because `add` in DescribeTrackStatus skips it.
  if (preset == nullptr) return nullptr;
  switch (preset->GetKind()) {
    case preset_kind::kPluginProgram:
      return L"A program preset is already active on a previous track mapped to this plugin instance.";
    case preset_kind::kPluginState:
    case preset_kind::kPluginBankState:
    case preset_kind::kLocalBank:
      return L"A library preset is already active on a previous track mapped to this plugin instance.";
    case preset_kind::kSysEx: return L"A library preset is already active on a previous track mapped to this device.";
    // Kinds not named above are described as channel programs.
    default: return L"A channel program preset is already active on a previous track mapped to this channel.";
  }
}

// The tests are ranked and the first that holds supplies the one preset paragraph: with both a
// foreign preset and a conflict flagged, the conflict goes unmentioned.
const wchar_t* PresetText(const Track& track, std::uint32_t status, bool hasDevice) {
  if ((status & w::kPresetOfOtherDevice) != 0)
    return hasDevice ? L"The preset does not belong to the device definition of the assigned device."
                     : L"The preset is not assigned to any device.";
  if ((status & w::kPresetWithoutOwnMapping) != 0)
    return L"The preset must be placed on the parent track with the device assigned.";
  if ((status & w::kPresetConflict) != 0) return PresetConflictText(track);
  if ((status & w::kNoInstanceOrPreset) != 0)
    return L"A preset must be assigned to store changes made in the plugin editor.";
  return nullptr;
}

const wchar_t* NoAudioText(const Track& track, bool parentDevice) {
  const DeviceMap* own = AsDeviceMap(track.GetDeviceMap());
  // A device with audio channels and a non-zero input layout is named as the source of the audio;
  // otherwise the text points to the track's configuration.
  if (own != nullptr && own->HasAudioChannels() && own->GetInputLayout() != 0)
    return parentDevice ? L"The device produces audio but the device on the parent track does not process audio."
                        : L"The device produces audio but there is no parent track device that processes audio.";
  return parentDevice
             ? L"The track is configured to produce audio but the device on the parent track does not process audio."
             : L"The track is configured to produce audio but there is no parent track device that processes audio.";
}

// A track at the top level with no device of its own: nothing above it
// plays it, and effects go only between a track and the output it plays
// through.
bool PlaysNowhere(const Track& track) {
  if (track.IsParameterTrack() || track.GetDeviceMap() != nullptr) return false;
  const Arrangement* arrangement = track.GetArrangement();
  const Track* parent = track.GetParent();
  // The master track as parent counts as top level, the same as no parent.
  return parent == nullptr || (arrangement != nullptr && parent == &arrangement->MasterTrack());
}

}  // namespace

InstanceSlotFlagsLookup& TheInstanceSlotFlags() {
  // One lookup shared by the program, created empty at the first call; it is installed by
  // assigning through the returned reference.
  static InstanceSlotFlagsLookup lookup;
  return lookup;
}

InstanceSlotFlags InstanceSlotFlagsOf(LockToken& token, const Track& track) {
  const InstanceSlotFlagsLookup& lookup = TheInstanceSlotFlags();
  // An empty lookup gives flags that are both false.
  return lookup ? lookup(token, track) : InstanceSlotFlags{};
}

bool HasTrackStatus(const Track& track, InstanceSlotFlags slot) {
  // PlaysNowhere looks at the track tree and not at the warning bits, so it needs its own test
  // here.
  return track.Derived().warnings != 0 || slot.couldNotLoad || slot.illegalAction || PlaysNowhere(track);
}

TrackStatus DescribeTrackStatus(const Track& track, InstanceSlotFlags slot) {
  const std::uint32_t status = track.Derived().warnings;
  const bool parentDevice = ParentDevice(track) != nullptr;
  const bool hasDevice = track.GetDeviceMap() != nullptr || parentDevice;
  TrackStatus out;
  // PlaysNowhere has no say here, so a track whose sole trouble is a missing output gets
  // "Warning:". A bounce with audio input together with a routing loop gives "Error:".
  const bool error = (status & ~kWarningBits) != 0 || slot.couldNotLoad || slot.illegalAction;
  out.heading = error ? L"Error:" : L"Warning:";
  auto add = [&out](const wchar_t* text) {
    if (text != nullptr) out.paragraphs.emplace_back(text);
  };
  if ((status & w::kBounceWithAudioInput) != 0)
    add(L"The track is bounce enabled and has an audio input assigned. Bounce tracks are not designed to record "
        L"audio inputs. Please disable the bounce mode.");
  // A routing loop takes precedence over a shared mapping, so one of the two explanations appears,
  // not both.
  if ((status & w::kRoutingLoop) != 0) {
    if (IsBusSend(track.GetDeviceMap())) {
      add(L"The bus send is disabled as it could cause feedback elsewhere in the signal chain.");
      add(L"Bus send instances must be placed in the same order on all tracks.");
    } else {
      add(L"The device mapping is disabled as it could cause feedback elsewhere in the signal chain.");
      add(L"Mappings belonging to the same device instance must be placed on separate tracks.");
    }
  } else if ((status & w::kSharedMapping) != 0) {
    add(L"The device is active on a previous track.");
  }
  if (slot.couldNotLoad) add(L"The plugin could not be loaded.");
  if (slot.illegalAction) add(L"The plugin has performed an illegal action and has been disabled.");
  add(PresetText(track, status, hasDevice));
  if ((status & w::kParameterOfOtherDevice) != 0)
    add(hasDevice ? L"The parameter does not belong to the device definition of the assigned device."
                  : L"The parameter is not assigned to any device.");
  if ((status & w::kParameterConflict) != 0) add(L"The parameter is active on a previous track.");
  if ((status & w::kNoAudioOutput) != 0) add(NoAudioText(track, parentDevice));
  if (PlaysNowhere(track))
    add(L"The track has no output: it is not inside a track that plays through an output device, so it plays "
        L"nothing and cannot take effects. Choose an output in its Output selector, or move it into the Master "
        L"group.");
  return out;
}

void TrackStatusText(const Track& track, InstanceSlotFlags slot, HintBubble& bubble, double scale,
                     const HintFonts& fonts) {
  const TrackStatus status = DescribeTrackStatus(track, slot);
  // At a scale of 1.5 the bubble is 450 pixels wide; lround rounds fractions instead of cutting
  // them off.
  bubble.SetLayout(static_cast<std::int32_t>(std::lround(300.0 * scale)), bubble.Margin(), ThemeColorRef(3),
                   0xFFFFFFFF);
  bubble.SetText(status.heading, fonts.bold);
  for (const std::wstring& paragraph : status.paragraphs) bubble.SetText(paragraph, fonts.text);
}
