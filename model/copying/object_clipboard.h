#pragma once
// The copy buffer behind copying and pasting events, tracks and time
// ranges. It owns private copies (in no tree) and remembers the project
// they came from and the range they span. Copied events do not point at
// tracks: each keeps the row index of its track instead, so the content
// does not depend on the source arrangement. The content survives its
// source project; only the source reference is cleared then.
//
// Copies and Clear run under the caller's exclusive hold of the project
// lock; destruction takes the lock itself.

#include <cstdint>
#include <vector>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"

class DatabaseObject;
class Sequence;
class SoundChannel;
class Track;
struct Event;
class ProgressTask;

// A copied event and the row index of its track (-1 for kinds without one).
struct ClipboardEvent {
  Event* event;
  std::int32_t trackRow;
};

class ObjectClipboard {
 public:
  ObjectClipboard() = default;
  ~ObjectClipboard();
  ObjectClipboard(const ObjectClipboard&) = delete;
  ObjectClipboard& operator=(const ObjectClipboard&) = delete;

  void Clear(LockToken& token);

  // The selected events of a sequence; nothing changes without a selection.
  void CopySelectedEvents(LockToken& token, Sequence& sequence, std::int32_t anchor);
  // A track, with its child tracks and the events on them on request.
  void CopyTracks(LockToken& token, Track& track, bool withChildren, bool withEvents);
  // As CopyTracks without clearing first (template code).
  void AppendTracks(LockToken& token, Track& track, bool withChildren, bool withEvents);
  // A copy of a track that belongs to no arrangement (a template's
  // placeholder source track); the source project stays as it is.
  void AppendLooseTrack(LockToken& token, const Track& track);
  // The events of [start, start + length), cut at the range's edges, and
  // for a sound the samples of each channel there. False, with the
  // clipboard empty and the sound shown as missing, when samples of the
  // range could not be read from the sound's file.
  bool CopySoundRange(LockToken& token, Sequence& sequence, std::int64_t start, std::int64_t length,
                      std::int32_t anchor, ProgressTask* progress);

  DatabaseObject* GetSourceProject() const noexcept;
  bool IsRangeCopy() const noexcept { return rangeCopy_; }
  std::int64_t GetStart() const noexcept { return start_; }
  std::int64_t GetLength() const noexcept { return length_; }
  std::int32_t GetMarkerCount() const noexcept { return markerCount_; }
  std::int32_t GetAnchor() const noexcept { return anchor_; }
  std::int32_t GetTrackDepth() const noexcept { return trackDepth_; }
  const std::vector<ClipboardEvent>& Events() const noexcept { return events_; }
  const std::vector<Track*>& Tracks() const noexcept { return tracks_; }
  // One channel of copied samples per channel of the sound, in order.
  const std::vector<SoundChannel*>& SoundData() const noexcept { return soundData_; }
  bool IsEmpty() const noexcept { return events_.empty() && tracks_.empty() && soundData_.empty(); }

 private:
  void SetSource(const DatabaseObject* object);
  void Append(Event* copy, const Event& original);
  void AppendTrackCopy(LockToken& token, Track& track);
  // The samples of a sound's channels over the copied range; false when
  // some could not be read.
  bool CopySoundChannels(LockToken& token, Sequence& sequence, ProgressTask* progress);
  void ReleaseSoundData(LockToken& token);

  ObjectRef source_;  // not counted
  bool rangeCopy_ = false;
  std::int64_t start_ = 0;
  std::int64_t length_ = 0;
  std::int32_t markerCount_ = 0;
  std::int32_t anchor_ = 0;
  std::int32_t trackDepth_ = 0;
  std::vector<ClipboardEvent> events_;
  std::vector<Track*> tracks_;  // owned, in row order
  std::vector<SoundChannel*> soundData_;  // owned
};
