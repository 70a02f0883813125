/*
 * Builds events directly in the arrangement's list, so that the action under test is the first
 * thing a test performs. The makers for notes, markers, sequences and sounds fill in an event and
 * hand it to Put, which links it inside one edit scope. Events and Spans then read the list back
 * in its own order, for comparison after a step, an undo or a redo.
 */
#pragma once
// An arrangement with two tracks on which the action tests build small
// event lists, perform actions through the history and read the list back.

#include <memory>
#include <utility>
#include <vector>

#include "actions/edit_action.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "tests/support/arrangement_fixtures.h"

namespace tarvik_test {

// A sound object: a sample-based sequence of type Sound.
class TestSound : public Sequence {
 public:
  explicit TestSound(LockToken& token) : Sequence(token) {
    SetType(ObjectType::Sound);
    SetKind(SequenceKind::Sound);
  }
};

class ActionTest : public ArrangementTest {
 protected:
  // The levels must exist before the structure is rebuilt from them. Tests reach the tracks by
  // index, as tracks[0] and tracks[1].
  ActionTest() {
    tracks = AddLevels({0, 0, 0});
    arrangement->RebuildTrackStructure(token);
  }

  // Returns the pointer it was given, so a test can go on checking that very event. The selected
  // flag is set before the insert, while the event is not yet in the list; Select is for events
  // already linked.
  template <class T>
  T* Put(T* event, bool selected = false) {
    if (selected) event->flags |= event_flags::kSelected;
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
    return event;
  }
  NoteEvent* Note(std::int64_t position, std::int64_t length, bool selected = false, std::uint8_t pitch = 60) {
    auto* e = CreateEventOf<NoteEvent>();
    e->position = position;
    e->length = length;
    e->note = pitch;
    e->velocity = 100;
    return Put(e, selected);
  }
  MarkerEvent* Marker(std::int64_t position, std::int64_t length = 0) {
    auto* e = CreateEventOf<MarkerEvent>();
    e->position = position;
    e->length = length;
    // The flag goes only with a marker that has a length; one of length 0 stays a plain position.
    if (length > 0) e->flags |= 0x01;
    return Put(e);
  }
  SourceEvent* Seq(std::int64_t position, std::int64_t length, DatabaseObject* source, Track* track,
                   bool selected = false) {
    auto* e = CreateEventOf<SourceEvent>();
    e->Set(position, length, 0, 1.0, source, track);
    return Put(e, selected);
  }
  SoundEvent* SoundOn(std::int64_t position, std::int64_t length, DatabaseObject* source, Track* track) {
    auto* e = CreateEventOf<SoundEvent>();
    e->Init(position, length, 0, source, track);
    return Put(e);
  }
  // T needs a constructor that takes just the lock token, as TestSound has. The object becomes a
  // child of the arrangement before it is returned.
  template <class T>
  T* NewChild() {
    auto* o = new T(token);
    o->AttachChild(token, *arrangement, nullptr);
    return o;
  }
  // Removes and frees every event of the list.
  void ClearEvents() {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    // Takes the first event again each time instead of stepping on from the current one, which has
    // just been freed. An event has to leave the list before it is deleted.
    while (Event* e = arrangement->FirstEvent()) {
      scope.Remove(e);
      Event::Delete(e, true);
    }
    scope.Commit();
  }
  void Select(Event* e, bool on = true) {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.SetSelected(e, on);
    scope.Commit();
  }


  // The pointers stay good only while their events live, so a list taken before ClearEvents must
  // not be read after it.
  std::vector<Event*> Events() const {
    std::vector<Event*> events;
    for (Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e)) events.push_back(e);
    return events;
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> Spans() const {
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    for (Event* e : Events()) spans.push_back({e->position, e->length});
    return spans;
  }

  std::vector<Track*> tracks;
};

using SpanList = std::vector<std::pair<std::int64_t, std::int64_t>>;

}  // namespace tarvik_test
