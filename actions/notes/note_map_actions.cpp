/*
 * Two undoable changes to a track's drum map: switching the mode, and editing the note sets and
 * key entries. Both hold the track by reference and look it up again at each step, and a step
 * whose track is gone changes nothing but still succeeds. For the second action, the caller stages
 * entries and new sets before DoRedo writes them.
 */
#include "actions/notes/note_map_actions.h"

#include "model/tracks/track.h"

namespace {
Track* TrackIn(const ObjectRef& ref) {
  // A track that belongs to no arrangement counts as gone, even if the object still exists.
  auto* track = static_cast<Track*>(ref.Get());
  return track != nullptr && track->GetArrangement() != nullptr ? track : nullptr;
}
}  // namespace

// The target mode is fixed here as the opposite of the current one, so redo and undo set a
// definite state and do not toggle.
DrumMapModeAction::DrumMapModeAction(Track& track) : mode_(!track.Properties().drumMapMode) {
  track_.Set(&track);
  SetName(mode_ ? L"Enable drum map mode" : L"Disable drum map mode");
}

void DrumMapModeAction::Set(LockToken& token, bool on) {
  if (Track* track = TrackIn(track_)) track->SetDrumMapMode(token, on);
}

bool DrumMapModeAction::DoRedo(LockToken& token, Sequence&) {
  Set(token, mode_);
  return true;
}

bool DrumMapModeAction::DoUndo(LockToken& token, Sequence&) {
  Set(token, !mode_);
  return true;
}

SetDrumMapPropertiesAction::SetDrumMapPropertiesAction(LockToken&, Track& track) {
  SetName(L"Set drum map properties");
  track_.Set(&track);
  // A track without a note map gets one only when the action is done: the
  // old sets are those of a fresh map.
  const NoteMap fresh;
  hadNoteMap_ = track.GetNoteMap() != nullptr;
  const NoteMap& map = hadNoteMap_ ? *track.GetNoteMap() : fresh;
  oldEnabled_ = map.EnabledNotes();
  oldSolo_ = map.SoloNotes();
  oldMuted_ = map.MutedNotes();
}

Track* SetDrumMapPropertiesAction::LiveTrack() const noexcept { return TrackIn(track_); }

// Stages an entry without touching the track. The old entry is saved only the first time a key is
// staged: staging key 36 three times keeps the entry from before the first call and the new one
// from the last. Keys outside 0 to 127 are ignored, and the table is made on first use.
void SetDrumMapPropertiesAction::SetKeyEntry(LockToken&, int key, const NoteMapEntry& entry) {
  if (key < 0 || key > 127) return;
  if (staged_ == nullptr) staged_ = std::make_unique<std::array<std::unique_ptr<Staged>, 128>>();
  std::unique_ptr<Staged>& slot = (*staged_)[static_cast<std::size_t>(key)];
  if (slot == nullptr) {
    slot = std::make_unique<Staged>();
    auto* track = static_cast<Track*>(track_.Get());
    const NoteMap* map = track != nullptr ? track->GetNoteMap() : nullptr;
    const NoteMapEntry* current = map != nullptr ? map->Entry(key) : nullptr;
    // For a missing or empty entry, before keeps its default state, and undo writes that back.
    if (current != nullptr && !current->IsEmpty()) slot->before = *current;
  }
  slot->after = entry;
}

// Visits staged keys only, so other entries of the map stay as they are.
void SetDrumMapPropertiesAction::WriteEntries(LockToken& token, Track& track, bool redo) {
  if (staged_ == nullptr) return;
  for (int key = 0; key < 128; ++key)
    if (const Staged* s = (*staged_)[static_cast<std::size_t>(key)].get()) {
      const NoteMapEntry& entry = redo ? s->after : s->before;
      track.SetNoteMapEntry(token, key, entry.mapping, entry.name);
    }
}

bool SetDrumMapPropertiesAction::DoRedo(LockToken& token, Sequence&) {
  Track* track = LiveTrack();
  if (track == nullptr) return true;
  // Only sets whose flag is on are written; the others keep what the track has.
  if (setEnabled) track->SetEnabledNotes(token, newEnabled);
  if (setSolo) track->SetSoloNotes(token, newSolo);
  if (setMuted) track->SetMutedNotes(token, newMuted);
  WriteEntries(token, *track, true);
  return true;
}

bool SetDrumMapPropertiesAction::DoUndo(LockToken& token, Sequence&) {
  Track* track = LiveTrack();
  if (track == nullptr) return true;
  // The map came into being with this action, so removing it takes back sets and entries together.
  if (!hadNoteMap_) {
    track->RemoveNoteMap(token);
    return true;
  }
  // All three sets go back to their state at construction, whichever flags were on.
  track->SetEnabledNotes(token, oldEnabled_);
  track->SetSoloNotes(token, oldSolo_);
  track->SetMutedNotes(token, oldMuted_);
  WriteEntries(token, *track, false);
  return true;
}

std::unique_ptr<DrumMapModeAction> MakeDrumMapModeAction(Track& track) {
  return std::make_unique<DrumMapModeAction>(track);
}

std::unique_ptr<SetDrumMapPropertiesAction> MakeSetDrumMapPropertiesAction(LockToken& token, Track& track) {
  return std::make_unique<SetDrumMapPropertiesAction>(token, track);
}
