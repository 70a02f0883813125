/*
 * Fills an arrangement from a scan of the project's device maps. ScanDevices picks the output, the
 * MIDI input and the buses that have both directions; tags, ranges and tempo are set next, and
 * AddTracks then lays out the tracks through TrackAppender, in order and with the nesting given by
 * their levels. The track part is skipped when the project has no audio output map. Rebuilds are
 * held back while tracks are added, and the history is cleared at both ends.
 */
#include "editor/tracks/new_arrangement_content.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include <fmt/xchar.h>

#include "actions/events/new_event_action.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/channel_layout.h"
#include "model/devices/device_object_casts.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/tracks/track.h"

namespace {

// 262144 ticks, which makes 65536 to a bar.
constexpr std::int64_t kFourBars = 0x40000;
// The tempo in ten-thousandths: 1200000 / 10000 = 120.
constexpr std::uint32_t kTempo120 = 1200000;

struct Bus {
  DatabaseObject* send = nullptr;
  DatabaseObject* ret = nullptr;
};

struct ProjectDevices {
  DatabaseObject* output = nullptr;
  DatabaseObject* midiInput = nullptr;
  std::vector<Bus> completeBuses;  // in bus index order
};

// The first mapping found wins for the output, the MIDI input and each side of a bus; later ones
// are ignored.
ProjectDevices ScanDevices(DatabaseObject& root) {
  ProjectDevices found;
  std::array<Bus, kBusTableSize> buses{};
  for (DatabaseObject* o = root.FindFirst(ObjectType::DeviceMap); o != nullptr;
       o = DatabaseObject::FindNext(&root, o)) {
    const DeviceMap* map = AsDeviceMap(o);
    if (map->IsAudioOutputMap()) {
      if (found.output == nullptr) found.output = o;
    } else if (map->IsMidiInputMap()) {
      if (found.midiInput == nullptr) found.midiInput = o;
    } else if (map->IsBus() && map->GetIndex() >= 0 && map->GetIndex() < kBusTableSize && map->HasAudioChannels()) {
      // The index lies within 0 to 98 here, as tested above, so it can address the table directly.
      Bus& bus = buses[static_cast<std::size_t>(map->GetIndex())];
      // The output layout is tested first, so a map with both layouts counts as a send and never
      // as a return.
      if (map->GetOutputLayout() != 0) {
        if (bus.send == nullptr) bus.send = o;
      } else if (map->GetInputLayout() != 0 && bus.ret == nullptr) {
        bus.ret = o;
      }
    }
  }
  // Walking the table sorts the result: with buses 5 and 2 complete, the list holds 2 and then 5,
  // whichever was found first.
  for (const Bus& bus : buses)
    if (bus.send != nullptr && bus.ret != nullptr) found.completeBuses.push_back(bus);
  return found;
}

void SetDefaultTags(LockToken& token, Arrangement& arrangement) {
  if (arrangement.GetTagCount() != 3) arrangement.SetTagCount(token, 3);
  arrangement.SetTagDefinition(token, 0, TagDefinition{GetText(text_id::text_track_tagmaster), true, false});
  arrangement.SetTagDefinition(token, 1, TagDefinition{GetText(text_id::text_track_tagbusses), true, true});
  arrangement.SetTagDefinition(token, 2, TagDefinition{GetText(text_id::text_track_tagtracks), true, true});
}

void SetFourBarRanges(LockToken& token, Arrangement& arrangement) {
  // Without ticks the length is four seconds in samples, for example 4 * 44100 = 176400.
  const std::int64_t length = arrangement.IsTickBased() ? kFourBars : 4LL * arrangement.GetSampleRate();
  arrangement.SetPunchEnd(token, length);
  // The loop start is kept unless it lies beyond the new end: a start of 300000 ticks is pulled
  // back to 262144, so that it never falls behind the end.
  arrangement.SetLoopRange(token, std::min(arrangement.GetLoopStart(), length), length);
}

void AddTempo(LockToken& token, Arrangement& arrangement) {
  if (!arrangement.IsTickBased()) return;
  auto* tempo = static_cast<TempoEvent*>(CreateEvent(EventKind::Tempo));
  tempo->Set(0, 4, 4, kTempo120);
  tempo->scaleNotes = -1;
  // Performed as an action, but the history is cleared after the content is made, so no undo step
  // remains.
  arrangement.PerformAction(token, std::make_unique<NewEventAction>(tempo, false, false));
}

// Appends tracks with the arrangement's default height.
class TrackAppender {
 public:
  TrackAppender(LockToken& token, Arrangement& arrangement) : token_(token), arrangement_(arrangement) {}
  Track& Add(int level, const std::wstring* name, DatabaseObject* map) {
    auto* t = new Track(token_);
    if (name != nullptr) t->SetName(token_, *name);
    t->SetLevel(token_, level);
    t->SetHeight(token_, arrangement_.GetDefaultTrackHeight());
    t->SetDeviceMap(token_, map);
    arrangement_.AddTrack(token_, t, nullptr);
    return *t;
  }
  // A track of the chain: the device's name, no lane.
  Track& AddChainTrack(int level, const std::wstring* name, DatabaseObject* map) {
    Track& t = Add(level, name, map);
    t.SetUseDeviceName(token_, true);
    t.SetLaneHidden(token_, true);
    return t;
  }
  // The tags are a bit set over the indices of SetDefaultTags: 1 is the master tag, 2 the busses
  // tag and 4 the tracks tag.
  void MixerTrack(Track& t, bool pan, std::uint32_t tags) {
    t.SetFaderControls(token_, true, pan, 0, kMinLevel, 0);
    t.SetMeters(token_, true, false);
    t.SetTags(token_, tags);
  }

 private:
  // Held by reference, so the token and the arrangement must outlive the appender.
  LockToken& token_;
  Arrangement& arrangement_;
};

// Needs devices.output, whose layout decides on the master's pan. With two buses and one audio
// track the levels run 0 for the output, 1 for the master, 2 and 3 for the effect and return track
// of each bus, then 2 and 3 for the two sends and 4 for the audio track.
void AddTracks(LockToken& token, Arrangement& arrangement, const ProjectDevices& devices, int audioTracks,
               int busSends) {
  TrackAppender add(token, arrangement);
  const std::wstring masterOutput = GetText(text_id::text_track_masteroutput);
  Track& output = add.AddChainTrack(0, &masterOutput, devices.output);
  output.SetFaderControls(token, false, false, 0, kMinLevel, 0);
  output.SetMeters(token, true, true);

  const std::wstring masterName = GetText(text_id::text_track_master);
  Track& master = add.Add(1, &masterName, nullptr);
  master.SetGroupTrack(token, true);
  master.SetTags(token, 1);
  master.SetFaderControls(token, true, AsDeviceMap(devices.output)->GetOutputLayout() == channel_layout::kStereo, 0,
                          kMinLevel, 0);
  if (audioTracks <= 0) arrangement.SetFocusTrack(token, &master);
  if (devices.midiInput != nullptr) arrangement.SetAutoMidiInputMap(token, devices.midiInput);

  // A negative count is raised to 0 before the cast, since -1 would turn into a huge unsigned
  // number and select all the buses.
  const std::size_t sends = std::min(devices.completeBuses.size(), static_cast<std::size_t>(std::max(busSends, 0)));
  const std::wstring busFx = GetText(text_id::text_track_busfx);
  for (std::size_t b = 0; b < sends; ++b) {
    add.AddChainTrack(2, &busFx, nullptr);
    Track& ret = add.Add(3, nullptr, devices.completeBuses[b].ret);
    ret.SetUseDeviceName(token, true);
    add.MixerTrack(ret, true, 2);
    ret.SetAutomaticSolo(token, true);
  }
  const std::wstring trackWord = GetText(text_id::text_track_track);
  for (int j = 1; j <= audioTracks; ++j) {
    // Each send goes one level deeper than the one before, so the sends and the audio track form a
    // single chain.
    for (std::size_t k = 0; k < sends; ++k)
      add.AddChainTrack(2 + static_cast<int>(k), nullptr, devices.completeBuses[k].send);
    const std::wstring name = fmt::format(L"{} {}", trackWord, j);
    Track& audio = add.Add(2 + static_cast<int>(sends), &name, nullptr);
    add.MixerTrack(audio, true, 4);
    if (j == 1) arrangement.SetFocusTrack(token, &audio);
  }
}

}  // namespace

void CreateDefaultArrangementContent(LockToken& token, DatabaseObject& projectRoot, Arrangement& arrangement,
                                     int audioTracks, int busSendsPerTrack) {
  const ProjectDevices devices = ScanDevices(projectRoot);
  arrangement.History().Clear();
  SetDefaultTags(token, arrangement);
  SetFourBarRanges(token, arrangement);
  AddTempo(token, arrangement);
  if (devices.output != nullptr) {
    // The caller's state is put back afterwards. If rebuilds were already suspended they stay so,
    // and the rebuild is left out here.
    const bool suspended = arrangement.AreRebuildsSuspended();
    arrangement.SetRebuildsSuspended(true);
    AddTracks(token, arrangement, devices, audioTracks, busSendsPerTrack);
    arrangement.SetRebuildsSuspended(suspended);
    if (!suspended) arrangement.RebuildTrackStructure(token);
  }
  {
    EventEditScope scope(token, arrangement);
    scope.Begin();
    scope.DeselectAll();
    scope.Commit();
  }
  arrangement.History().Clear();
}
