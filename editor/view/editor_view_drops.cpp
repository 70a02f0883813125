// What dropped objects and files become in the edited arrangement: tracks
// for dropped device mappings and folders of them, sequence, sound and
// parameter events for dropped objects, and sequence, sound and
// SysEx events (on new tracks when no track was hit) for dropped MIDI,
// sound and .syx files.
#include <memory>
#include <vector>

#include "actions/compound_action.h"
#include "actions/events/new_event_action.h"
#include "actions/midiimport/midi_file_import.h"
#include "actions/tracks/new_track_actions.h"
#include "core/files/file_handle.h"
#include "core/files/path_utils.h"
#include "editor/tracks/device_map_tracks.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/sysex_messages.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "model/timeline/grid.h"
#include "model/tracks/track.h"
#include "storage/midifiles/midi_file.h"
#include "storage/midifiles/midi_file_header.h"

namespace {

// Files of this size or more are not read as SysEx.
constexpr std::uint64_t kMaxDroppedSysExSize = 16u << 20;
// The time a byte takes on a MIDI cable.
constexpr std::int64_t kMicrosecondsPerMidiByte = 640;

// A drop without a compound counts as empty. When several files share one compound, only the drop
// that finds it empty clears the selection, so the events of the later ones join those already
// selected.
bool IsStillEmpty(const CompoundAction* compound) { return compound == nullptr || compound->Count() == 0; }

// Run before new events are added. These come with the selected flag set, so the dropped events
// end up as the selection.
void Deselect(LockToken& token, Arrangement& arrangement) {
  EventEditScope scope(token, arrangement);
  scope.Begin();
  scope.DeselectAll();
  scope.Commit();
}

// A new track named after what it plays, placed as new tracks are (after
// the focus track); an audio track gets its fader and the peak meter.
std::unique_ptr<NewTrackAction> MakeSourceTrack(LockToken& token, Arrangement& arrangement, const std::wstring& name,
                                                bool audio) {
  // CreateTrack works out the place for the track; before is then passed on to the action along
  // with the track.
  Track* parent = nullptr;
  Track* before = nullptr;
  Track* track = arrangement.CreateTrack(token, parent, before, nullptr);
  if (!name.empty()) track->SetName(token, name);
  if (audio) {
    track->SetFaderControls(token, true, true, 0, -4800, 0);
    track->SetMeters(token, true, false);
  }
  return std::make_unique<NewTrackAction>(track, before);
}

// Performs the new track (into the compound) and makes it the focus track.
Track* AppendSourceTrack(LockToken& token, Arrangement& arrangement, CompoundAction* compound,
                         const std::wstring& name, bool audio) {
  std::unique_ptr<NewTrackAction> action = MakeSourceTrack(token, arrangement, name, audio);
  // Fetched before the action is moved away, since action is empty afterwards. The focus moves
  // only once the action has succeeded.
  Track* track = action->NewTrack();
  if (!CompoundAction::PerformAndAppendTo(compound, token, arrangement, std::move(action))) return nullptr;
  arrangement.SetFocusTrack(token, track);
  return track;
}

// The same as an undo step of its own.
Track* PerformSourceTrack(LockToken& token, Arrangement& arrangement, const std::wstring& name, bool audio) {
  std::unique_ptr<NewTrackAction> action = MakeSourceTrack(token, arrangement, name, audio);
  Track* track = action->NewTrack();
  if (!arrangement.PerformAction(token, std::move(action))) return nullptr;
  arrangement.SetFocusTrack(token, track);
  return track;
}

// keepSource is true when the drop itself created the sequence or sound that the event plays. It
// is false for a sound the project already had and for SysEx events, which carry their own data.
bool AppendNewEvent(LockToken& token, Arrangement& arrangement, CompoundAction* compound, Event* event,
                    bool keepSource) {
  return CompoundAction::PerformAndAppendTo(compound, token, arrangement,
                                            std::make_unique<NewEventAction>(event, keepSource, true));
}

// A selected event playing the sequence from the time on, as long as the
// sequence (its end snapped up to the grid when snapping is on).
SourceEvent* MakeSequenceEvent(LockToken& token, const EditorView& view, Arrangement& arrangement,
                               Sequence& sequence, Track& track, std::int64_t time) {
  std::int64_t end = time + sequence.GetEndPosition();
  if (view.SnapEnabled()) end = SnapToGridCeil(&arrangement, end, view.Grid());
  auto* event = CreateEventOf<SourceEvent>();
  // An empty sequence still gets an event of length 1.
  event->Set(time, std::max<std::int64_t>(end - time, 1), 0, 1.0, &sequence, &track);
  event->flags |= event_flags::kSelected;
  (void)token;
  return event;
}

// The length follows from the sound's sample count and, unlike that of a sequence event, is not
// snapped to the grid.
SoundEvent* MakeSoundEvent(Sound& sound, Track& track, std::int64_t time) {
  auto* event = CreateEventOf<SoundEvent>();
  event->InitFromSampleLength(time, sound.GetLength(), &sound, &track);
  event->flags |= event_flags::kSelected;
  return event;
}

// Checked before a sound event is made, so a sound without samples or channels adds neither a
// track nor an event.
bool HasSampleData(const Sound& sound) { return sound.GetLength() > 0 && sound.GetChannelCount() > 0; }

// Null when the arrangement has no project or its project is of another class; the file drops then
// return an empty name.
Project* ProjectOf(Arrangement& arrangement) { return dynamic_cast<Project*>(arrangement.GetProject()); }

// The first sequence of the kind in the tree, none without one.
Sequence* FirstSequenceOfKind(const DatabaseObject& root, SequenceKind kind) {
  // The cast below relies on this walk yielding nothing but sequences.
  for (DatabaseObject* o = root.FindFirst(ObjectType::Sequence); o != nullptr; o = DatabaseObject::FindNext(&root, o))
    if (auto* sequence = static_cast<Sequence*>(o); sequence->GetKind() == kind) return sequence;
  return nullptr;
}

// The whole file, none when it cannot be read or is too large.
bool ReadSmallFile(const std::wstring& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes) {
  FileHandle file(path);
  if (!Succeeded(file.Open(kFileReadOnly))) return false;
  std::uint64_t size = 0;
  FileStatus status = file.GetSize(&size);
  // Tested before the buffer is sized, so an oversized file is never loaded into memory. The limit
  // itself is already too large: with 16777216, a file of 16777215 bytes is the largest one read.
  if (Succeeded(status) && size >= limit) status = kFileUnsupported;
  if (Succeeded(status)) {
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file skips the read and succeeds with no bytes.
    if (size > 0) status = file.Read(bytes.data(), static_cast<std::uint32_t>(size));
  }
  // Each path after a successful Open ends here, so the file is closed even when getting its size
  // or reading it failed.
  return Succeeded(file.Close(status));
}

}  // namespace

// Drops an object that already exists. The copy flag matters for folders and device mappings
// alone; the events made here refer to the dropped object itself. Types without a case are
// ignored.
void EditorView::DropObject(LockToken& token, DatabaseObject* object, Track* target, std::int64_t time, bool copy,
                            ObjectRef* busReturnTrack) {
  Arrangement* arrangement = GetEditedArrangement(token);
  if (arrangement == nullptr || object == nullptr) return;
  switch (object->GetType()) {
    case ObjectType::Folder:
      NewFolderTracks(token, *arrangement, *object, copy);
      return;
    case ObjectType::DeviceMap: {
      Track* send = NewDeviceMapTrack(token, *arrangement, *object, copy);
      // Written only in this case; for other object types the caller's reference stays as it was.
      if (busReturnTrack != nullptr) busReturnTrack->Set(send);
      return;
    }
    case ObjectType::Sequence: {
      auto& sequence = static_cast<Sequence&>(*object);
      // The new track is performed as an action apart from the event's, so dropping outside the
      // tracks takes two undo steps. If it fails, the selection has not been touched yet.
      if (target == nullptr) target = PerformSourceTrack(token, *arrangement, sequence.GetName(), false);
      if (target == nullptr) return;
      Deselect(token, *arrangement);
      Event* event = MakeSequenceEvent(token, *this, *arrangement, sequence, *target, time);
      arrangement->PerformAction(token, std::make_unique<NewEventAction>(event, false, true));
      return;
    }
    case ObjectType::Sound: {
      auto& sound = static_cast<Sound&>(*object);
      if (!HasSampleData(sound)) return;
      if (target == nullptr) target = PerformSourceTrack(token, *arrangement, sound.GetName(), true);
      if (target == nullptr) return;
      Deselect(token, *arrangement);
      arrangement->PerformAction(token, std::make_unique<NewEventAction>(MakeSoundEvent(sound, *target, time), false,
                                                                         true));
      return;
    }
    case ObjectType::Parameter: {
      // A parameter needs a track that was hit; none is made for it.
      if (target == nullptr) return;
      auto& parameter = static_cast<Parameter&>(*object);
      Deselect(token, *arrangement);
      auto* event = CreateEventOf<ParamEvent>();
      // The event starts with the parameter's default value.
      event->Set(time, parameter.GetDefault(), &parameter, target);
      event->flags |= event_flags::kSelected;
      arrangement->PerformAction(token, std::make_unique<NewEventAction>(event, false, true));
      return;
    }
    default:
      return;
  }
}

// Returns the name of the sequence that was placed, or an empty string when nothing was. The
// actions go into the compound when there is one.
std::wstring EditorView::DropMidiFile(LockToken& token, const std::wstring& path, Track* target, std::int64_t time,
                                      CompoundAction* compound) {
  Arrangement* arrangement = GetEditedArrangement(token);
  Project* project = arrangement != nullptr ? ProjectOf(*arrangement) : nullptr;
  if (project == nullptr) return {};
  MidiFile file(path);
  // The header is tested first, so a file of another format is turned down before anything is
  // built.
  if (!IsStandardMidiFile(file)) return {};
  // The import builds a whole arrangement; one of its sequences is kept and
  // the rest goes with the folder.
  std::unique_ptr<Folder> folder = std::make_unique<Folder>();
  std::wstring name;
  if (Succeeded(MidiFileImport(file).Import(token, *project, *folder, true))) {
    // A parameter track takes the first curve sequence of the import, other tracks and a new track
    // the first one with notes. If the file has none of that kind, nothing is dropped.
    const SequenceKind kind =
        target != nullptr && target->IsParameterTrack() ? SequenceKind::Curve : SequenceKind::Notes;
    if (Sequence* sequence = FirstSequenceOfKind(*folder, kind)) {
      // Moves the sequence out of the folder and into the arrangement. This must happen before the
      // folder is deleted below, or the event would refer to a deleted sequence.
      sequence->AttachChild(token, *arrangement, nullptr);
      if (IsStillEmpty(compound)) Deselect(token, *arrangement);
      if (target == nullptr) target = AppendSourceTrack(token, *arrangement, compound, sequence->GetName(), false);
      if (target != nullptr &&
          AppendNewEvent(token, *arrangement, compound,
                         MakeSequenceEvent(token, *this, *arrangement, *sequence, *target, time), true))
        name = sequence->GetName();
    }
  }
  // Reached whether or not the import worked. The pointer is released because the object is
  // disposed of through Delete, which needs the lock token.
  folder.release()->Delete(token);
  return name;
}

std::wstring EditorView::DropSoundFile(LockToken& token, const std::wstring& path, Track* target, std::int64_t time,
                                       bool copy, CompoundAction* compound) {
  Arrangement* arrangement = GetEditedArrangement(token);
  Project* project = arrangement != nullptr ? ProjectOf(*arrangement) : nullptr;
  if (project == nullptr) return {};
  // Without copying, a sound the project already has for this path is used again, so dropping a
  // file twice doesn't load it twice. With copying, a new sound is made each time.
  Sound* sound = copy ? nullptr : project->FindSoundByFilePath(path);
  const bool made = sound == nullptr;
  if (made) {
    // A local variable because the copy step works on it; the sound gets its path from here and
    // not from the dropped path.
    std::wstring file = path;
    if (copy && !Succeeded(project->CopyFileIntoFolder(token, file, arrangement))) return {};
    auto owned = std::make_unique<Sound>(token);
    owned->SetFilePath(token, file);
    if (!Succeeded(owned->LoadFile(token))) {
      // A sound that failed to load was never attached, so it is deleted here and the drop leaves
      // no event or track.
      owned.release()->Delete(token);
      return {};
    }
    sound = owned.release();
    sound->AttachChild(token, *arrangement, nullptr);
  }
  if (!HasSampleData(*sound)) return {};
  if (IsStillEmpty(compound)) Deselect(token, *arrangement);
  if (target == nullptr) target = AppendSourceTrack(token, *arrangement, compound, sound->GetName(), true);
  // Passing made tells the action whether this drop created the sound or found it in the project.
  if (target == nullptr || !AppendNewEvent(token, *arrangement, compound, MakeSoundEvent(*sound, *target, time), made))
    return {};
  return sound->GetName();
}

std::wstring EditorView::DropSysExFile(LockToken& token, const std::wstring& path, Track* target, std::int64_t time,
                                       CompoundAction* compound) {
  Arrangement* arrangement = GetEditedArrangement(token);
  std::vector<std::uint8_t> bytes;
  if (arrangement == nullptr || !ReadSmallFile(path, kMaxDroppedSysExSize, bytes)) return {};
  const std::wstring name = GetFileNamePart(path);
  // The read position, carried from one NextSysExMessage call to the next; an empty message ends
  // the loop.
  std::size_t at = 0;
  bool first = true;
  for (std::span<const std::uint8_t> message = NextSysExMessage(bytes, at); !message.empty();
       message = NextSysExMessage(bytes, at)) {
    // The selection and the new track wait for the first message, so a file without any changes
    // nothing. Later messages go to the same track.
    if (first) {
      if (IsStillEmpty(compound)) Deselect(token, *arrangement);
      if (target == nullptr) target = AppendSourceTrack(token, *arrangement, compound, name, false);
      if (target == nullptr) return {};
      first = false;
    }
    auto* event = CreateEventOf<SysExEvent>();
    event->position = time;
    // SysEx events have no duration; the time they take on the cable shows only in the distance to
    // the next one.
    event->length = 0;
    event->track = target;
    event->SetData(message.data(), static_cast<std::uint32_t>(message.size()));
    event->flags |= event_flags::kSelected;
    AppendNewEvent(token, *arrangement, compound, event, false);
    // The next message starts when this one would have left the cable: 100 bytes move it on by
    // 64000 microseconds. The sum is done in microseconds and converted back because the byte time
    // is fixed in real time, not in the arrangement's units.
    const std::int64_t micros = arrangement->ToMicroseconds(token, time);
    time = arrangement->FromMicroseconds(
        token, micros + kMicrosecondsPerMidiByte * static_cast<std::int64_t>(message.size()));
  }
  // Still set when no message was found, which gives the caller an empty name.
  return first ? std::wstring() : name;
}
