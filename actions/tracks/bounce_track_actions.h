#pragma once
// Undoable changes of a track's bounce state: arming the bounce recording
// and playing the bounced audio (which exclude each other on a track and,
// in the exclusive form, among tracks), the realtime or offline mode, the
// unload option, moving the bounce role along a chain, switching bounce
// mode off (which deletes the bounced audio) and activating rendered
// bounces.

#include <cstdint>
#include <vector>

#include "actions/events/event_places.h"
#include "actions/object_list_action.h"
#include "actions/tracks/track_value_actions.h"
#include "model/tracks/track.h"

struct Event;

// The bounce flags of a track apart from the mode itself.
struct BounceFlags {
  bool realtime = false;
  bool unload = false;
  bool playback = false;
  bool record = false;

  static BounceFlags Of(const Track& track);
  // Bounce mode on (the flags applied) or off (everything cleared).
  static void Apply(LockToken& token, Track& track, bool mode, const BounceFlags& flags);
};

// The whole bounce state of a track as it was, for undo: the flags can be
// set while the mode is off, and switching the mode off clears some of them.
struct BounceState {
  bool mode = false;
  BounceFlags flags;

  static BounceState Of(const Track& track);
  void Restore(LockToken& token, Track& track) const;
};

// Recording the bounce and playing it exclude each other on a track:
// switching one on switches the other off. The exclusive form switches the
// state off on the other tracks that have it, and on again when undone.
class BounceStateToggle : public EditAction {
 public:
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 protected:
  using Field = bool TrackProperties::*;
  using Setter = void (Track::*)(LockToken&, bool);
  BounceStateToggle(Track* track, bool exclusive, Field field, Setter setter, Field other, Setter otherSetter,
                    const wchar_t* name);

 private:
  Track* track_;
  Setter setter_;
  Setter otherSetter_;
  bool on_;
  bool oldOther_;
  std::vector<Track*> others_;
};

class ToggleTrackBounceRecordAction : public BounceStateToggle {
 public:
  ToggleTrackBounceRecordAction(Track* track, bool exclusive);
};

class ToggleTrackBouncePlaybackAction : public BounceStateToggle {
 public:
  ToggleTrackBouncePlaybackAction(Track* track, bool exclusive);
};

// Switches between realtime recording and offline rendering.
class SetBounceModeAction : public EditAction {
 public:
  explicit SetBounceModeAction(Track* track);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  Track* track_;
  bool oldRecord_;
};

class ToggleUnloadPluginsAction : public TrackSwitchAction {
 public:
  explicit ToggleUnloadPluginsAction(Track* track);
};

// Moves the bounce role and the bounced sound events from one track of a
// chain to another.
class SetBounceTrackAction : public EditAction {
 public:
  SetBounceTrackAction(LockToken& token, Track* track, Track* oldTrack, bool realtime);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  void MoveEvents(LockToken& token, Sequence& owner, Track* to);
  std::vector<Event*> events_;
  Track* track_;
  Track* old_;
  bool realtime_;
  BounceState newBefore_;  // of track_, given back by undo
  BounceState oldBefore_;  // of old_: its flags pass on, undo gives it back
};

// Bounce mode off with the bounced audio: the track's sound events leave
// the list, and sounds that only they played leave the project.
class DisableBounceModeAction : public ObjectListAction {
 public:
  DisableBounceModeAction(LockToken& token, Track* track);
  ~DisableBounceModeAction() override;
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  std::vector<Event*> events_;
  EventPlaces places_;  // where the events stood, for undo
  Track* track_;
  BounceState old_;
};

class ActivateRenderedBounceTrackAction : public EditAction {
 public:
  ActivateRenderedBounceTrackAction();
  // Takes the track's current playback and record flags.
  void AddTrack(LockToken& token, Track* track);
  std::size_t TrackCount() const noexcept { return entries_.size(); }
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  struct Entry {
    Track* track;
    std::uint8_t flags;  // bit 0 playback was on, bit 1 record was on
  };
  std::vector<Entry> entries_;
};
