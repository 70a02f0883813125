/*
 * Builds a 16-bar arrangement and an editor view, and gives tests short calls to edit the one and
 * look at the other. A test adds events, calls Show() to put a Format pane over a time range, then
 * reads the pane through Pane() or LabelEvents(). The editing helpers take the exclusive project
 * lock themselves, except Insert(), which works under its caller's. Changes reach the view as
 * signals, so a test delivers the pending ones before it relies on a new layout.
 */
#pragma once
// A shown editor view with one Format pane on a real arrangement of 16
// bars, and the edits the pane's tests make on it.

#include <gtest/gtest.h>

#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/format_region_type.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "regions/format/format_region.h"
#include "regions/format/format_regions.h"
#include "tests/support/model_fixtures.h"

namespace format_test {

constexpr std::int64_t kFormatBar = 65536;

class FormatRegionTest : public ::testing::Test {
 protected:
  FormatRegionTest() {
    RegisterFormatRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 16 * kFormatBar);
  }
  ~FormatRegionTest() override {
    // Pending signals are delivered while the view and the arrangement still exist.
    SignalQueue::DeliverPending();
    RegisterRegionView(RegionKind::kFormat, nullptr);
  }

  void Insert(LockToken& token, Event* event) {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
  }
  Event* AddMarker(std::int64_t position, const wchar_t* name = nullptr) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* marker = CreateEventOf<MarkerEvent>();
    marker->position = position;
    // Without a name the marker's text is left unset, which is not the same as setting an empty
    // one.
    if (name != nullptr) marker->SetText(name);
    Insert(token, marker);
    return marker;
  }
  // The tempo is in ten-thousandths of a bpm: 1234567 is shown as 123.4567 bpm.
  Event* AddTempo(std::int64_t position, std::uint32_t tempo) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* event = CreateEventOf<TempoEvent>();
    event->Set(position, 0, 0, tempo);
    Insert(token, event);
    return event;
  }
  void RemoveEvent(Event* event) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Remove(event);
    scope.Commit();
    // Deleted only after the commit has taken it out of the arrangement.
    Event::Delete(event, true);
  }
  void Show(FormatShow show, std::int64_t start, std::int64_t end) {
    auto descriptor = RegionTypeFactoryById(static_cast<int>(RegionKind::kFormat));
    static_cast<FormatRegionType&>(*descriptor).show = show;
    // Every call inserts another region while Pane() reads the first, so call Show() once per test
    // and SetRange() after that.
    profile.InsertRegion(std::move(descriptor), nullptr, true);
    view.SetSize(600, 200);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement.get());
    }
    SignalQueue::DeliverPending();
    SetRange(start, end);
  }
  void SetRange(std::int64_t start, std::int64_t end) {
    view.SetTimeRange(start, end);
    SignalQueue::DeliverPending();
  }
  FormatRegion& Pane() { return dynamic_cast<FormatRegion&>(*view.GetRegions().at(0)); }
  std::vector<const Event*> LabelEvents() {
    std::vector<const Event*> events;
    for (const FormatLabel& label : Pane().Labels()) events.push_back(label.event);
    return events;
  }

  // Members are destroyed in reverse order, so the view goes before the profile and the
  // arrangement it was given.
  tarvik_test::Owned<Arrangement> arrangement;
  EditorProfile profile;
  EditorView view{false};
};

}  // namespace format_test
