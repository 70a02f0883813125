// One track chunk: its bytes read whole, its events converted, then each
// channel's sequence, tracks, preset and curves put in place.

#include <vector>

#include "actions/midiimport/midi_file_import.h"
#include "actions/midiimport/midi_track_converter.h"
#include "core/colour/hsl_to_rgb.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/preset.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/timeline/grid.h"

namespace {

inline constexpr wchar_t kParametersTrackName[] = L"Parameters";

// A chunk that claims more bytes than the file still holds is cut short;
// it is refused before anything is allocated for it.
FileStatus ReadChunkData(MidiFile& file, std::uint32_t length, std::vector<std::uint8_t>& data) {
  std::uint64_t position = 0;
  std::uint64_t size = 0;
  FileStatus status = file.GetPosition(&position);
  if (Succeeded(status)) status = file.GetSize(&size);
  if (!Succeeded(status)) return status;
  // The position is compared first because size - position is unsigned and would wrap. With 1000
  // bytes in the file and the position at 900, a length of 200 exceeds the remaining 100 and is
  // refused.
  if (position > size || length > size - position) return kFileFailed;
  data.resize(length);
  // An empty chunk is valid and skips the read, as an empty vector may have no buffer to pass.
  return length == 0 ? kFileOk : file.Read(data.data(), length);
}

// Spreads the hue evenly over the channels with integer division: channel 0 gets 32, channel 1
// gets 32 + 12 = 44 and channel 15 gets 223.
std::uint32_t ChannelColour(int channel) { return HslToRgb(32 + channel * 191 / 15, 127, 127); }

}  // namespace

// Channel state is reset for each chunk, so a channel used in two chunks is gathered separately
// for each. The data is read whole before conversion, so a read failure adds nothing from this
// chunk.
FileStatus MidiFileImport::ConvertTrack(LockToken& token, int trackIndex, std::uint32_t length) {
  for (MidiChannelState& channel : state_.channels) channel.ResetForChunk();
  file_.trackName.clear();
  std::vector<std::uint8_t> data;
  const FileStatus status = ReadChunkData(file_, length, data);
  if (!Succeeded(status)) return status;
  MidiTrackConverter converter(token, file_, *this);
  converter.Run(data.data(), data.size());
  // Must come before FinishTrack, which names sequences and tracks after trackName. If the name
  // stays empty, tracks are called after their channel.
  if (file_.trackName.empty() && state_.nameUnnamedTracks) file_.trackName = state_.arrangement->GetName();
  if (converter.MadeTempo()) state_.arrangement->RebuildTempoMap(*state_.scope);
  FinishTrack(token, trackIndex);
  return kFileOk;
}

void MidiFileImport::FinishTrack(LockToken& token, int trackIndex) {
  bool madeTrack = false;
  for (int channel = 0; channel < kMidiChannels; ++channel) {
    FinishChannel(token, channel);
    madeTrack = madeTrack || state_.channels[static_cast<std::size_t>(channel)].track != nullptr;
  }
  // The first chunk gets no empty track, since ReadChunks uses its name for the arrangement. A
  // later chunk that borrowed the arrangement's name counts as named here.
  if (madeTrack || trackIndex == 0 || file_.trackName.empty()) return;
  // A chunk with only a name keeps its place as an empty track.
  Arrangement& arrangement = *state_.arrangement;
  auto* track = new Track(token);
  track->SetName(token, file_.trackName);
  track->SetLaneMinimized(token, true);
  track->SetHeight(token, arrangement.GetDefaultTrackHeight());
  arrangement.AddTrack(token, track, nullptr);
}

// Places what one channel gathered. The order matters: the preset is chosen first because it
// decides which curves are dropped, curves come before the Parameters track because placing them
// may create it, and the channel's track is dressed last because any earlier step may have made
// it.
void MidiFileImport::FinishChannel(LockToken& token, int channel) {
  Arrangement& arrangement = *state_.arrangement;
  MidiChannelState& state = state_.channels[static_cast<std::size_t>(channel)];
  Preset* preset = nullptr;
  if (state.initialProgram != kUnsetMidiByte)
    preset = FindProgramPreset(channel, state.bankMsbAtProgram, state.bankLsbAtProgram, state.initialProgram);
  if (preset != nullptr || state.notes != nullptr) {
    Track& track = EnsureChannelTrack(token, channel);
    if (preset != nullptr) track.SetPreset(token, preset);
  }
  if (state.notes != nullptr) {
    Sequence& notes = *state.notes;
    if (!file_.trackName.empty()) notes.SetName(token, file_.trackName);
    // The scope is committed before the change it works in is ended, and the sequence is complete
    // before it is attached.
    state.notesScope->Commit();
    state.notesScope.reset();
    notes.EndChange(token);
    notes.AttachChild(token, arrangement, nullptr);
    auto* event = CreateEventOf<SourceEvent>();
    // The event runs to a bar line: notes ending in the middle of the fifth bar give an event that
    // lasts to the end of that bar.
    event->Set(0, SnapToGridCeil(&arrangement, notes.GetEndPosition(), grid_code::kBar), 0, 1.0, &notes, state.track);
    InsertIntoArrangement(event);
  }

  const std::int32_t presetKind = preset != nullptr ? preset->GetKind() : preset_kind::kNone;
  // Drops a curve whose messages the preset already stands for, so the track does not carry them
  // twice. A kProgramBankMsb preset drops controller 0 and the program changes but keeps
  // controller 32. Either way the slot ends up without a curve.
  const auto place = [&](MidiCurveSlot& slot, bool dropped) {
    if (slot.curve == nullptr) return;
    if (!dropped) return PlaceControllerCurve(token, slot, channel);
    slot.curve->Delete(token);
    slot.curve = nullptr;
  };
  place(state.controlChange[0],
        presetKind == preset_kind::kProgramBankMsb || presetKind == preset_kind::kProgramBankBoth);
  place(state.controlChange[32],
        presetKind == preset_kind::kProgramBankLsb || presetKind == preset_kind::kProgramBankBoth);
  place(state.programChange, preset != nullptr);
  place(state.pitchBend, false);
  place(state.channelPressure, false);
  for (MidiCurveSlot& slot : state.polyPressure) place(slot, false);
  // Controllers 0 and 32 come round again here, but their curves are already null, so place
  // returns at once.
  for (MidiCurveSlot& slot : state.controlChange) place(slot, false);

  if (state.parametersTrack != nullptr) {
    // A System Exclusive message or a curve may be all the channel had, so its own track may first
    // have to be made. The Parameters track then goes directly behind it.
    Track& owner = EnsureChannelTrack(token, channel);
    Track& parameters = *state.parametersTrack;
    parameters.SetName(token, kParametersTrackName);
    parameters.SetParameterTrack(token, true);
    parameters.SetLevel(token, 1);
    parameters.SetHeight(token, arrangement.GetDefaultLaneHeight());
    arrangement.AddTrack(token, &parameters, arrangement.TrackAfter(&owner));
  }
  // Without a track the channel had no notes, preset, curves or parameter events, and nothing is
  // set up for it.
  if (state.track != nullptr) {
    Track& track = *state.track;
    track.SetName(token, file_.trackName.empty() ? MidiChannelName(channel) : file_.trackName);
    track.SetColor(token, true, ChannelColour(channel));
    track.SetChildTracksCollapsed(token, true);
    track.SetLaneHidden(token, false);
    track.SetHeight(token, arrangement.GetDefaultTrackHeight());
    DeviceMap* map = state_.channelMaps[static_cast<std::size_t>(channel)];
    track.SetDeviceMap(token, map);
    // Set after the program preset above, so a local bank preset takes its place on a plug-in or
    // ReWire mapping without an interface index.
    if (map != nullptr && map->IsPluginOrReWire() && map->GetIndex() < 0)
      if (Preset* bank = map->FindLocalBankPreset()) track.SetPreset(token, bank);
  }
  // Notes that never got a note-off are still pending here; they were never inserted into the
  // sequence and are released.
  state.FreePendingNotes();
}
