#pragma once
// Undoable changes of a track's note map and drum map mode. Both hold the
// track through a watched reference: once the track is deleted, or no
// longer in an arrangement, their steps do nothing.

#include <array>
#include <memory>

#include "actions/edit_action.h"
#include "core/refs/object_ref.h"
#include "model/tracks/note_map.h"

class Track;

class DrumMapModeAction : public EditAction {
 public:
  explicit DrumMapModeAction(Track& track);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  void Set(LockToken& token, bool on);

  ObjectRef track_;
  bool mode_;
};

class SetDrumMapPropertiesAction : public EditAction {
 public:
  SetDrumMapPropertiesAction(LockToken& token, Track& track);

  // The caller fills the sets it changes and raises their flags.
  NoteSet newEnabled, newSolo, newMuted;
  bool setEnabled = false, setSolo = false, setMuted = false;

  // Stages the entry of a note (0..127); the entry from before the first
  // staging of the note is the one undo writes back.
  void SetKeyEntry(LockToken& token, int key, const NoteMapEntry& entry);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  struct Staged {
    NoteMapEntry before;
    NoteMapEntry after;
  };
  Track* LiveTrack() const noexcept;
  void WriteEntries(LockToken& token, Track& track, bool redo);

  ObjectRef track_;
  NoteSet oldEnabled_, oldSolo_, oldMuted_;
  bool hadNoteMap_ = false;  // undo takes away a map the redo brought
  std::unique_ptr<std::array<std::unique_ptr<Staged>, 128>> staged_;
};

// The switch of the track's drum map mode to the other one, named "Enable
// drum map mode" or "Disable drum map mode".
std::unique_ptr<DrumMapModeAction> MakeDrumMapModeAction(Track& track);
// A change of the track's note map, which its caller fills.
std::unique_ptr<SetDrumMapPropertiesAction> MakeSetDrumMapPropertiesAction(LockToken& token, Track& track);
