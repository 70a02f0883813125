#pragma once
// A Notes pane in a shown editor view on a real sequence, alone or edited
// in place inside an arrangement through a track, with helpers that add
// notes, set the track's note map and click the pane's buttons.

#include <gtest/gtest.h>

#include <memory>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/notes_region_type.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/tracks/note_map.h"
#include "model/tracks/track.h"
#include "regions/notes/notes_region.h"
#include "regions/notes/notes_regions.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {


constexpr std::int64_t kBeat = 16384;
constexpr int kPaneHeight = 200;

class NotesRegionTest : public ::testing::Test {
 protected:
  NotesRegionTest() {
    RegisterNotesRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 16 * kBeat);
    sequence = new Sequence(token);
    sequence->AttachChild(token, *arrangement, nullptr);
    sequence->SetEndPosition(token, 8 * kBeat);
    track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    arrangement->RebuildTrackStructure(token);
  }
  ~NotesRegionTest() override { SignalQueue::DeliverPending(); }

  NoteEvent* AddNote(int note, std::int64_t start, int velocity, bool selected = false) {
    return AddNoteTo(*sequence, note, start, velocity, selected);
  }
  static NoteEvent* AddNoteTo(Sequence& target, int note, std::int64_t start, int velocity, bool selected = false) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* event = CreateEventOf<NoteEvent>();
    event->position = start;
    event->length = kBeat;
    event->note = static_cast<std::uint8_t>(note);
    event->velocity = static_cast<std::uint8_t>(velocity);
    event->releaseVelocity = 64;
    if (selected) event->flags |= event_flags::kSelected;
    EventEditScope scope(token, target);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
    return event;
  }
  // Another sequence of the arrangement, 8 beats long, and another track.
  Sequence* AddSequence() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* made = new Sequence(token);
    made->AttachChild(token, *arrangement, nullptr);
    made->SetEndPosition(token, 8 * kBeat);
    return made;
  }
  Track* AddTrack(bool drum) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* made = new Track(token);
    arrangement->AddTrack(token, made, nullptr);
    arrangement->RebuildTrackStructure(token);
    made->SetDrumMapMode(token, drum);
    return made;
  }
  // A sequence event of the arrangement playing the source on the track.
  SourceEvent* AddPlay(Sequence& source, Track& on, std::int64_t start, std::int64_t length) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* event = CreateEventOf<SourceEvent>();
    event->Set(start, length, 0, 1.0, &source, &on);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
    return event;
  }
  // The view edits the sequence in place, played on the track from start
  // for 8 beats.
  void EditNested(std::int64_t start) {
    play = AddPlay(*sequence, *track, start, 8 * kBeat);
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    view.SetObject(token, arrangement.get());
    view.SetEditedObject(token, arrangement.get(), play);
  }
  // The pane on the sequence alone, or nested through the track.
  void Show(bool nested) {
    profile.lastLeftPaneWidth = 160;
    profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kNotes)), nullptr, true);
    view.SetSize(600, kPaneHeight);
    view.SetProfile(&profile);
    view.SetShown(true);
    if (nested) {
      EditNested(4 * kBeat);
    } else {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      view.SetObject(token, sequence);
    }
    SignalQueue::DeliverPending();
    Pane().Rebuild();
    SignalQueue::DeliverPending();
  }
  void SetNoteMap(const NoteSet& enabled, bool drum) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    track->EnsureNoteMap().SetEnabledNotes(enabled);
    track->SetDrumMapMode(token, drum);
  }
  NotesRegion& Pane() { return dynamic_cast<NotesRegion&>(*view.GetRegions().at(0)); }
  // A click as the button reports it to its parents, then the posted
  // rebuild.
  static void Click(ButtonControl& button, std::uint32_t flags = 0) {
    WidgetEvent event;
    event.code = kEventControlClicked;
    event.flags = flags;
    event.data1 = reinterpret_cast<std::uintptr_t>(&button);
    button.SendEvent(event);
    SignalQueue::DeliverPending();
  }
  void ClickHeaderButton(NotesHeaderButton which) { Click(Pane().HeaderButtons().Button(which)); }
  NotesRegionType& Settings() { return Pane().Settings(); }

  tarvik_test::Owned<Arrangement> arrangement;
  Sequence* sequence = nullptr;
  SourceEvent* play = nullptr;  // the edited event when nested
  Track* track = nullptr;
  EditorProfile profile;
  EditorView view{false};
};

}  // namespace tarvik_test

using tarvik_test::kBeat;
using tarvik_test::kPaneHeight;
using tarvik_test::NotesRegionTest;
