// When the imported channels play devices that return audio, the tracks are
// framed by an output track and a master group above them, and an extra
// track plays the audio device.


#include "actions/midiimport/midi_file_import.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/preset.h"

namespace {


// The first mono and first stereo audio output mapping found; either may be null.
struct OutputMaps {
  DeviceMap* mono = nullptr;
  DeviceMap* stereo = nullptr;
};

OutputMaps FindOutputMaps(const DatabaseObject& root) {
  OutputMaps maps;
  for (DatabaseObject* o = root.FindFirst(ObjectType::DeviceMap); o != nullptr; o = DatabaseObject::FindNext(&root, o)) {
    auto* map = static_cast<DeviceMap*>(o);
    if (!map->IsAudioOutputMap()) continue;
    if (maps.mono == nullptr && map->GetOutputLayout() == channel_layout::kMono) maps.mono = map;
    if (maps.stereo == nullptr && map->GetOutputLayout() == channel_layout::kStereo) maps.stereo = map;
  }
  return maps;
}

}  // namespace

// Tracks go in before the one passed to AddTrack, which gives the order output, master, audio
// device track, channel tracks. The arrangement must already hold its imported tracks, because
// only those present get indented under the master.
void MidiFileImport::BuildMasterFrame(LockToken& token, const DatabaseObject& deviceRoot) {
  Arrangement& arrangement = *state_.arrangement;
  const OutputMaps outputs = FindOutputMaps(deviceRoot);
  // Pan controls appear on the device track and the master only when there is a stereo output to
  // pan across.
  const bool pan = outputs.stereo != nullptr;
  const float height = arrangement.GetDefaultTrackHeight();
  if (DeviceMap* device = state_.audioDeviceMap) {
    auto* track = new Track(token);
    track->SetName(token, device->GetName());
    track->SetHeight(token, height);
    track->SetFaderControls(token, true, pan, 0, kMinLevel, 0);
    track->SetMeters(token, true, false);
    track->SetDeviceMap(token, device);
    if (device->IsPluginOrReWire())
      if (Preset* bank = device->FindLocalBankPreset()) track->SetPreset(token, bank);
    arrangement.AddTrack(token, track, arrangement.FirstListedTrack());
  }
  // Read after the device track is added, so that track is the first one and is indented with the
  // rest. It is null when the arrangement has no tracks.
  Track* first = arrangement.FirstListedTrack();

  auto* output = new Track(token);
  output->SetName(token, GetText(text_id::text_track_masteroutput));
  output->SetUseDeviceName(token, true);
  output->SetLevel(token, 0);
  output->SetLaneHidden(token, true);
  output->SetHeight(token, height);
  output->SetFaderControls(token, false, false, 0, kMinLevel, 0);
  output->SetMeters(token, true, true);
  // Stereo is preferred, mono is second choice, and with neither the output track gets a null
  // mapping.
  output->SetDeviceMap(token, outputs.stereo != nullptr ? outputs.stereo : outputs.mono);
  arrangement.AddTrack(token, output, first);

  auto* master = new Track(token);
  master->SetName(token, GetText(text_id::text_track_master));
  master->SetGroupTrack(token, true);
  master->SetLevel(token, 1);
  master->SetHeight(token, height);
  master->SetFaderControls(token, true, pan, 0, kMinLevel, 0);
  master->SetMeters(token, false, false);
  arrangement.AddTrack(token, master, first);
  arrangement.SetFocusTrack(token, master);

  // Starting at first leaves out the output and master tracks, which were put before it and keep
  // levels 0 and 1. The others move below the master with their nesting intact: a Parameters track
  // at level 1 goes to 3.
  for (Track* t = first; t != nullptr; t = arrangement.TrackAfter(t))
    t->SetLevel(token, t->GetLevel() + 2);  // held at the top level by the track
}
