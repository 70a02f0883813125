#pragma once
// Undoable assignments of project objects to a track (input mapping, device
// mapping with its preset and parameter, preset, parameter) and of the
// arrangement's automatic input mappings. An input mapping feeds one track
// at a time. The objects are held through watched references, so an undo
// after one was deleted assigns none.

#include <utility>
#include <vector>

#include "actions/edit_action.h"
#include "core/refs/object_ref.h"

class Arrangement;
class DatabaseObject;
class Track;

// A watched reference to a database object.
class WatchedObject {
 public:
  explicit WatchedObject(DatabaseObject* object = nullptr);
  DatabaseObject* Get() const noexcept;

 private:
  ObjectRef ref_;
};

// Tracks that give up an input mapping, each with its bypass switch
// (clearing a mapping clears its bypass; undo gives both back).
using InputHolders = std::vector<std::pair<Track*, bool>>;

class AssignInputMapAction : public EditAction {
 public:
  // With takeFromOthers the mapping leaves the other tracks and the
  // automatic assignment that had it.
  AssignInputMapAction(LockToken& token, Track* track, DatabaseObject* map, bool takeFromOthers);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  Track* track_;
  WatchedObject old_;
  WatchedObject new_;
  InputHolders others_;
  bool wasAutoMidi_ = false;
  bool wasAutoAudio_ = false;
  bool oldBypass_;
};

class SelectAutoInputMapAction : public EditAction {
 public:
  SelectAutoInputMapAction(LockToken& token, Arrangement& arrangement, DatabaseObject* map);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  InputHolders tracks_;
  bool isMidi_;
  WatchedObject old_;
  WatchedObject new_;
};

class DeselectAutoInputMapAction : public EditAction {
 public:
  DeselectAutoInputMapAction(Arrangement& arrangement, DatabaseObject* map);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  bool wasAutoMidi_;
  bool wasAutoAudio_;
  WatchedObject map_;
};

// A mapping of the same device definition keeps the track's preset and
// parameter; one of another definition clears them and, for a plug-in or
// ReWire mapping, picks its initial preset.
class AssignDeviceMapAction : public EditAction {
 public:
  AssignDeviceMapAction(Track* track, DatabaseObject* map);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  Track* track_;
  WatchedObject oldMap_;
  WatchedObject newMap_;
  WatchedObject oldPreset_;
  WatchedObject newPreset_;
  WatchedObject oldParameter_;
  WatchedObject newParameter_;
  bool oldBypass_;
};

class AssignPresetAction : public EditAction {
 public:
  AssignPresetAction(Track* track, DatabaseObject* preset);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  Track* track_;
  WatchedObject old_;
  WatchedObject new_;
};

// Makes the track a parameter track, also when the parameter is none.
class AssignParameterAction : public EditAction {
 public:
  AssignParameterAction(Track* track, DatabaseObject* parameter);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  Track* track_;
  bool oldParameterTrack_;
  WatchedObject old_;
  WatchedObject new_;
};
