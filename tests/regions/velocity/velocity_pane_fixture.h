/*
 * Builds the model that a pane test edits and drives the pane as a pointer would. The constructor
 * makes an arrangement with an empty sequence, AddNote fills it, and Show then gives the sequence
 * to a view with one region. Pane, Settings and X read that view, so they are of use only after
 * Show. Press, Move and Release call the pane's handlers directly, and the outcome is read from
 * the notes and the history count.
 */
#pragma once
// A Velocity pane of a given height in a shown editor view on a real note
// sequence of eight beats that shows whole across the time area, with notes
// added at beats and pointer presses, moves and releases sent to the pane.

#include <gtest/gtest.h>

#include <cstdint>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/profiles/velocity_region_type.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "regions/velocity/velocity_region.h"
#include "regions/velocity/velocity_regions.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {

class VelocityPaneTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kBeat = 16384;
  static constexpr int kLeftPane = 100;
  static constexpr int kWidth = 900;  // 800 columns: 100 per beat

  VelocityPaneTest() {
    RegisterVelocityRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    sequence = new Sequence(token);
    sequence->AttachChild(token, *arrangement, nullptr);
    sequence->SetEndPosition(token, 8 * kBeat);
  }
  ~VelocityPaneTest() override { SignalQueue::DeliverPending(); }

  // A note a beat long at a beat.
  NoteEvent* AddNote(int beat, int velocity, bool selected = false, int release = 64) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* event = CreateEventOf<NoteEvent>();
    event->position = beat * kBeat;
    event->length = kBeat;
    event->note = 60;
    event->velocity = static_cast<std::uint8_t>(velocity);
    event->releaseVelocity = static_cast<std::uint8_t>(release);
    if (selected) event->flags |= event_flags::kSelected;
    // Declared after the lock, so the scope is destroyed first, while the lock is still held.
    EventEditScope scope(token, *sequence);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
    return event;
  }

  void Show(int paneHeight) {
    profile.lastLeftPaneWidth = kLeftPane;
    auto descriptor = RegionTypeFactoryById(static_cast<int>(RegionKind::kVelocity));
    // Equal minimum, maximum and last heights pin the pane, so a test can count on the rows it
    // asked for.
    descriptor->minHeight = descriptor->maxHeight = descriptor->lastHeight = paneHeight;
    profile.InsertRegion(std::move(descriptor), nullptr, true);
    // The scroll bar is added on top, so that 900 columns remain: 100 for the left pane and 800
    // for the eight beats.
    view.SetSize(kWidth + view.ScrollBarSize(), paneHeight);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      view.SetObject(token, sequence);
    }
    SignalQueue::DeliverPending();
    // X depends on this range: from here on X(2.5) lies 250 columns to the right of X(0).
    view.SetTimeRange(0, 8 * kBeat);
    SignalQueue::DeliverPending();
  }
  VelocityRegion& Pane() { return dynamic_cast<VelocityRegion&>(*view.GetRegions().at(0)); }
  VelocityRegionType& Settings() { return static_cast<VelocityRegionType&>(*Pane().Descriptor()); }
  // The column of a time in beats.
  int X(double beats) { return view.TimeToX(static_cast<std::int64_t>(beats * kBeat)); }
  std::int32_t Steps() { return sequence->History().Count(); }

  void Press(int x, int y, std::uint32_t flags = 0) {
    WidgetEvent event{kEventLeftButton, flags, x, y};
    Pane().OnLeftDown(event);
  }
  // The left button is marked as held without being asked for; flags adds only modifiers, which a
  // test may leave out after the press.
  void Move(int x, int y, std::uint32_t flags = 0) {
    WidgetEvent event{kEventMouseMove, kEventLeftHeld | flags, x, y};
    Pane().OnMouseMove(event);
  }
  void Release(int x, int y, std::uint32_t flags = 0) {
    WidgetEvent event{kEventLeftButton, kEventReleased | flags, x, y};
    Pane().OnLeftUp(event);
  }
  void RightPress(int x, int y) {
    WidgetEvent event{kEventRightButton, 0, x, y};
    Pane().OnRightDown(event);
  }

  // The order matters: members are destroyed from the last up, so the view goes before the profile
  // it points to and before the arrangement whose sequence it shows.
  tarvik_test::Owned<Arrangement> arrangement;
  Sequence* sequence = nullptr;
  EditorProfile profile;
  EditorView view{false};
};

}  // namespace tarvik_test
