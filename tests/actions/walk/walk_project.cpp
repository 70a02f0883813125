/*
 * Builds the starting project straight through the model, with sizes, positions and choices drawn
 * from the walk's random source. Tracks, sequences and sounds are made before the events that
 * refer to them. Adding, dropping or reordering a draw changes everything built after it, and the
 * walk that follows, for the same seed.
 */
#include "tests/actions/walk/walk_project.h"

#include "model/devices/channel_layout.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/events/event_edit_scope.h"
#include "tests/actions/walk/fresh_events.h"
#include "tests/support/channel_samples.h"

namespace tarvik_test {
namespace {

// Adds one event in an edit scope of its own. The selection flag is set beforehand, so the event
// enters the list already selected.
void Insert(WalkContext& walk, Sequence& owner, Event* e) {
  if (walk.OneIn(3)) e->flags |= event_flags::kSelected;
  EventEditScope scope(walk.token, owner);
  scope.Begin();
  scope.Insert(e, nullptr);
  scope.Commit();
}

template <class T>
void AddDeviceObjects(WalkContext& walk, const wchar_t* name) {
  for (int i = 0; i < 2; ++i) {
    auto* o = new T();
    o->SetName(walk.token, std::wstring(name) + L" " + std::to_wstring(i + 1));
    o->AttachChild(walk.token, walk.project, nullptr);
  }
}

Sequence* AddSequence(WalkContext& walk, SequenceKind kind, const wchar_t* name) {
  auto* s = new Sequence(walk.token);
  s->SetKind(kind);
  s->SetName(walk.token, name);
  s->AttachChild(walk.token, walk.arrangement, nullptr);
  return s;
}

Sound* AddSound(WalkContext& walk, ChannelLayout layout, std::int64_t frames, const wchar_t* name) {
  auto* sound = new Sound(walk.token);
  // The format comes first, because the channels filled below follow from it.
  sound->SetFormat(walk.token, layout, 16, frames);
  for (std::int32_t c = 0; c < sound->GetChannelCount(); ++c) {
    std::vector<std::int16_t> values(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Every third run of 4000 frames is silent, beginning with the second: in 20000 frames those
      // are 4000 to 7999 and 16000 to 19999.
      const bool silent = (i / 4000) % 3 == 1;  // stretches for strip silence and slicing
      // Gives -30000 to 30000, which fits 16 bits.
      values[i] = silent ? 0 : static_cast<std::int16_t>(walk.Pick(60001) - 30000);
    }
    WriteSamples16(walk.token, walk.cache, *sound->GetChannel(c), values);
  }
  sound->SetName(walk.token, name);
  sound->AttachChild(walk.token, walk.arrangement, nullptr);
  return sound;
}

}  // namespace

void BuildWalkProject(WalkContext& walk) {
  AddDeviceObjects<DeviceMap>(walk, L"Map");
  AddDeviceObjects<Preset>(walk, L"Preset");
  AddDeviceObjects<Parameter>(walk, L"Parameter");
  // The third and fourth tracks lie one level below the second, which is made the group track
  // after the loop.
  const int levels[] = {0, 0, 1, 1, 0};
  for (int level : levels) {
    auto* t = new Track(walk.token);
    t->SetLevel(walk.token, level);
    // Counted before the track is added, so the names run from Track 1 to Track 5.
    t->SetName(walk.token, L"Track " + std::to_wstring(walk.Tracks().size() + 1));
    walk.arrangement.AddTrack(walk.token, t, nullptr);
  }
  walk.Tracks()[1]->SetGroupTrack(walk.token, true);
  // Done once the levels and the group flag are all in place.
  walk.arrangement.RebuildTrackStructure(walk.token);

  auto* tempo = CreateEventOf<TempoEvent>();
  tempo->Set(0, 4, 4, 1200000);
  Insert(walk, walk.arrangement, tempo);
  auto* later = CreateEventOf<TempoEvent>();
  later->Set(8 * kTicksPerWholeNote, 3, 4, 900000);
  Insert(walk, walk.arrangement, later);

  std::vector<Sequence*> notes;
  for (const wchar_t* name : {L"Riff", L"Bass", L"Drums"}) {
    Sequence* s = AddSequence(walk, SequenceKind::Notes, name);
    for (std::int64_t n = walk.Between(6, 12); n > 0; --n) {
      NoteEvent* note = FreshNote(walk, walk.Pick(32) * 2048);
      // A quarter of the notes get an adjustment from -200 to 199 beside their grid position.
      if (walk.OneIn(4)) note->positionAdjust = walk.Pick(400) - 200;
      Insert(walk, *s, note);
    }
    notes.push_back(s);
  }
  Sequence* curve = AddSequence(walk, SequenceKind::Curve, L"Curve");
  for (std::int64_t n = walk.Between(6, 12); n > 0; --n) Insert(walk, *curve, FreshPoint(walk, walk.Pick(16) * 4096));
  Sound* mono = AddSound(walk, channel_layout::kMono, 20000, L"Take");
  Sound* stereo = AddSound(walk, channel_layout::kStereo, 70000, L"Room");

  const std::vector<Track*> tracks = walk.Tracks();
  for (std::int64_t n = walk.Between(14, 24); n > 0; --n) {
    Track* track = walk.PickFrom(tracks);
    const std::int64_t at = walk.Pick(48) * 8192;
    // Of five equal draws one places a notes sequence, one the curve, two a sound, and one leaves
    // the kind of event to FreshEventFor.
    switch (walk.Pick(5)) {
      case 0: {
        auto* e = CreateEventOf<SourceEvent>();
        e->Set(at, walk.Between(1, 8) * 8192, walk.Pick(3) * 4096, 1.0, walk.PickFrom(notes), track);
        Insert(walk, walk.arrangement, e);
        break;
      }
      case 1: {
        auto* e = CreateEventOf<SourceEvent>();
        e->Set(at, walk.Between(1, 8) * 8192, 0, 1.0, curve, track);
        Insert(walk, walk.arrangement, e);
        break;
      }
      case 2: case 3: {
        Sound* sound = walk.OneIn(2) ? mono : stereo;
        auto* e = CreateEventOf<SoundEvent>();
        const std::int64_t offset = walk.Pick(sound->GetEndPosition() / 2);
        // The offset lies in the first half of the sound and the length is capped by what is left
        // after it, so the event never reads past the end. With an end of 20000 and an offset of
        // 9999, the length is 500 to 10001.
        e->InitFromSampleLength(at, walk.Between(500, sound->GetEndPosition() - offset), sound, track);
        // Set separately, as the call above takes no offset.
        e->sourceOffset = offset;
        Insert(walk, walk.arrangement, e);
        break;
      }
      default: {
        Event* e = FreshEventFor(walk, walk.arrangement);
        // A null event is skipped, so the arrangement can get fewer events than the drawn count.
        if (e != nullptr) Insert(walk, walk.arrangement, e);
        break;
      }
    }
  }
}

}  // namespace tarvik_test
