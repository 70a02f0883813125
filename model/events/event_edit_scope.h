#pragma once
// Every change of a sequence-class object's event list happens inside a
// scope: Begin, the primitives, Commit. The primitives keep the list in
// position order, the counts, the end position, the current event, the
// selection, the tracks' lists and the sources' user lists in step, mark
// the object modified and notify at once (or, inside a change batch,
// through the change word).

#include <cstdint>
#include <vector>

#include "core/project_lock.h"
#include "model/events/event_place_index.h"

struct Event;

class Sequence;
class TrackEventList;

class EventEditScope {
 public:
  EventEditScope(LockToken& token, Sequence& object);
  // A scope destroyed while active commits itself.
  ~EventEditScope();
  EventEditScope(const EventEditScope&) = delete;
  EventEditScope& operator=(const EventEditScope&) = delete;

  void Begin();
  // Leaves without notification (unwinding paths).
  void End() noexcept {
    active_ = false;
    placeIndex_.Clear();
  }
  void Commit();

  // Links event at its place by position; hint is a neighbour (usually the
  // previously inserted event) from which the place is searched.
  void Insert(Event* event, Event* hint);
  // Links an event that lies at or after every event of the list, as when a
  // stored list is read in order: at the end of the object's list and, with
  // a track, of the track's list, and into its source's users. Lengths are
  // kept as they are and nothing is notified per event; the caller sets the
  // end position (ComputeEnd) before Commit.
  void Append(Event* event);
  // Unlinks event from the list and from its track and source lists; the
  // caller owns it afterwards.
  void Remove(Event* event);
  void SetLength(Event* event, std::int64_t length, bool updateEnd);
  void EventChanged(Event* event);
  void RelinkSource(Event* event);

  std::int64_t ComputeEnd() const;
  Event* PickCurrentEvent() const;
  // The event before event in the object's list; none at the head.
  Event* PreviousEvent(const Event* event) const noexcept;

  // Selection.
  void SetSelected(Event* event, bool on);
  void SelectAll();
  void SelectFrom(std::int64_t position);
  void SelectOnTracks(const std::vector<TrackEventList*>& tracks);
  void SelectShorterThan(std::int64_t length);
  void SelectLongerThan(std::int64_t length);
  void SelectOverlapping();
  void DeselectAll();
  void InvertSelection();
  void SelectRange(std::int64_t start, std::int64_t end);
  void SelectBundle(std::int32_t bundle, bool on);
  void SetFocusEvent(Event* event);

  bool IsActive() const noexcept { return active_; }
  bool TempoChanged() const noexcept { return tempoChanged_; }
  // While set, Insert links directly before the hint where that keeps the
  // list in position order (kept places, tempo-map upkeep).
  void SetKeepOrder(bool on) noexcept { keepOrder_ = on; }
  LockToken& Token() const noexcept { return token_; }
  Sequence& Object() const noexcept { return object_; }

 private:
  void Notify(std::int32_t code, bool moved, const Event* event, bool advanceCounter, bool selection);
  bool LinkIntoObject(Event* event, Event* hint, bool keepPlace);
  // The place of event in the object's list, searched from the hint.
  Event* FindObjectPlace(const Event* event, Event* hint);
  void LinkIntoTrack(Event* event, Event* hint, bool keepPlace);
  void UnlinkFromTrack(Event* event);
  void DeriveSoundLengths(Event* event);
  void NoteEdited();
  void ClearSelectionRange();
  void SetCurrent(Event* event);
  void PickCurrentIfNone();
  template <class Pick>
  void SelectWhere(Pick pick);

  LockToken& token_;
  Sequence& object_;
  // Finds places in long lists for inserts without a near hint.
  EventPlaceIndex placeIndex_;
  bool active_ = false;
  bool begun_ = false;
  std::uint32_t savedCounter_ = 0;
  bool tempoChanged_ = false;
  bool keepOrder_ = false;
};

// Queries over the scope's object.
Event* FirstSelectedEvent(const EventEditScope& scope);
Event* NextSelectedEvent(const EventEditScope& scope, const Event* event);
Event* FirstPointEvent(const EventEditScope& scope);
Event* PreviousPointEvent(const EventEditScope& scope, const Event* event);
std::vector<Event*> CollectEventsFrom(const EventEditScope& scope, std::int64_t position);
Event* FindLastEventAtOrBefore(const EventEditScope& scope, std::int64_t position);

// The smallest bundle number at or after from (at least 1) that no event of
// the object carries.
std::int32_t FindFreeBundle(const Sequence& object, std::int32_t from);

// Gives the bundles among freshly copied events numbers that no event of
// the scope's object uses; a bundle of one is dissolved.
void RenumberBundles(EventEditScope& scope, const std::vector<Event*>& events);
