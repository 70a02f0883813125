/*
 * Builds the model and the pane that the curve tests work on. One type makes the arrangement, the
 * curve and the event that plays it, and its methods insert further events through an edit scope,
 * taking the exclusive project lock themselves. The test base puts that model into an EditorView:
 * a test adds its content, calls Show, and then sends pointer events straight to the pane's
 * handlers. Model changes reach the view through a signal queue, so the code drains it before
 * relying on the layout and again before the objects go away.
 */
#pragma once
// A Curve pane in a shown editor view editing a curve sequence in place
// through a level track, with points added at beats and pointer presses,
// moves and releases sent to the pane.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/curve_region_type.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/curve/curve_region.h"
#include "regions/curve/curve_regions.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {

// The model: an arrangement whose track carries a parameter of the kind
// and plays the curve sequence from time 0 for eight beats.
struct CurveOnTrack {
  // Positions and lengths are counted in these units: beat 5.5 is 90112.
  static constexpr std::int64_t kBeat = 16384;

  explicit CurveOnTrack(std::uint8_t kind) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    // Twice the curve's eight beats, which leaves room to play something out of view, such as two
    // beats of notes from beat 12.
    arrangement->SetEndPosition(token, 16 * kBeat);
    curve = new Sequence(token);
    curve->SetKind(SequenceKind::Curve);
    curve->AttachChild(token, *arrangement, nullptr);
    curve->SetEndPosition(token, 8 * kBeat);
    parameter = new Parameter();
    parameter->AttachChild(token, *arrangement, nullptr);
    parameter->SetKind(token, kind);
    track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    track->SetParameterTrack(token, true);
    track->SetParameter(token, parameter);
    arrangement->RebuildTrackStructure(token);
    play = CreateEventOf<SourceEvent>();
    // The event starts at 0 and is as long as the curve, so a beat in the curve falls on the same
    // beat of the arrangement.
    play->Set(0, 8 * kBeat, 0, 1.0, curve, track);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(play, nullptr);
    scope.Commit();
  }

  // Beats may be fractional: 2.5 becomes position 40960. Full scale of the value is 0x80000000, so
  // 0x20000000 is a quarter. Shape 1 gives a line point and 2 a spline point.
  PointEvent* AddPoint(double beats, std::uint32_t value, std::uint8_t shape = 1, bool selected = false) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* point = CreateEventOf<PointEvent>();
    point->position = static_cast<std::int64_t>(beats * kBeat);
    point->value = value;
    // The shape replaces the whole flags field, so the selected bit has to be added afterwards.
    point->flags = shape;
    if (selected) point->flags |= event_flags::kSelected;
    // Handles start at zero; a test that wants tangents sets them on the returned point.
    point->handleAngle = 0;
    point->outHandle = point->inHandle = 0;
    EventEditScope scope(token, *curve);
    scope.Begin();
    scope.Insert(point, nullptr);
    scope.Commit();
    return point;
  }
  // Makes the curve's track a lane of a new track above it, whose events
  // the pane shows behind the curve; returns that track.
  Track* NestUnderParent() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    parent = new Track(token);
    // Placing the parent ahead of the curve's track and then setting that track to level 1 is what
    // nests it. The rebuild has to follow both steps, so that GetParent on the curve's track gives
    // the new one.
    arrangement->AddTrack(token, parent, track);
    track->SetLevel(token, 1);
    arrangement->RebuildTrackStructure(token);
    return parent;
  }
  // A note sequence with one note a beat for `beats` beats, rising from
  // the pitch, played on a track from a beat.
  Sequence* PlayNotes(Track* on, double at, int beats, int pitch) {
    Sequence* notes = nullptr;
    {
      // This lock ends with the block because AddNoteTo below takes the exclusive lock itself.
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      notes = new Sequence(token);
      notes->AttachChild(token, *arrangement, nullptr);
      notes->SetEndPosition(token, beats * kBeat);
    }
    // Pitches go up by two and note positions count from the sequence's start: two beats from
    // pitch 60 give 60 at beat 0 and 62 at beat 1. Played from beat 1, they sound at beats 1 and
    // 2.
    for (int i = 0; i < beats; ++i) AddNoteTo(*notes, pitch + 2 * i, i);
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* event = CreateEventOf<SourceEvent>();
    event->Set(static_cast<std::int64_t>(at * kBeat), beats * kBeat, 0, 1.0, notes, on);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
    return notes;
  }
  // The beat counts from the start of the target sequence, not of the arrangement. The pitch is
  // narrowed to eight bits without a range check.
  static NoteEvent* AddNoteTo(Sequence& target, int pitch, double beats) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* note = CreateEventOf<NoteEvent>();
    note->position = static_cast<std::int64_t>(beats * kBeat);
    note->length = kBeat / 2;
    note->note = static_cast<std::uint8_t>(pitch);
    note->velocity = 100;
    note->releaseVelocity = 64;
    EventEditScope scope(token, target);
    scope.Begin();
    scope.Insert(note, nullptr);
    scope.Commit();
    return note;
  }
  // The view edits the curve in place through the track.
  void EditIn(EditorView& view) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    view.SetObject(token, arrangement.get());
    // Naming the playing event, not just the curve, is what makes this editing in place: the view
    // keeps the arrangement as its object.
    view.SetEditedObject(token, arrangement.get(), play);
  }

  // The raw pointers below refer to objects attached to or inserted in this arrangement, so they
  // must not be used after it is gone.
  tarvik_test::Owned<Arrangement> arrangement;
  Sequence* curve = nullptr;
  Parameter* parameter = nullptr;
  Track* track = nullptr;
  // Null until NestUnderParent is called.
  Track* parent = nullptr;
  SourceEvent* play = nullptr;
};

class CurvePaneTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kBeat = CurveOnTrack::kBeat;
  static constexpr int kLeftPane = 100;
  static constexpr int kWidth = 900;  // 800 columns: 100 per beat

  CurvePaneTest() { RegisterCurveRegion(); }
  // Runs before the members are destroyed, so signals still queued are delivered while the view
  // and the model exist.
  ~CurvePaneTest() override { SignalQueue::DeliverPending(); }

  PointEvent* AddPoint(double beats, std::uint32_t value, std::uint8_t shape = 1, bool selected = false) {
    return model.AddPoint(beats, value, shape, selected);
  }
  // Entry i here, in Selection and in Points describes the same point, as long as the curve does
  // not change between the calls.
  std::vector<std::int64_t> Positions() {
    std::vector<std::int64_t> positions;
    for (const PointEvent* point : Points()) positions.push_back(point->position);
    return positions;
  }
  std::vector<bool> Selection() {
    std::vector<bool> on;
    for (const PointEvent* point : Points()) on.push_back(point->IsSelected());
    return on;
  }
  // Collected anew on each call, in the sequence's own order, leaving out events of other kinds.
  std::vector<const PointEvent*> Points() {
    std::vector<const PointEvent*> points;
    for (const Event* e = curve->FirstEvent(); e != nullptr; e = curve->NextEvent(e))
      if (e->Kind() == EventKind::Point) points.push_back(static_cast<const PointEvent*>(e));
    return points;
  }

  void Show(int paneHeight, bool nested = true) {
    profile.lastLeftPaneWidth = kLeftPane;
    auto descriptor = RegionTypeFactoryById(static_cast<int>(RegionKind::kCurve));
    // Equal limits pin the pane to exactly the height asked for, which lets tests reckon values
    // from pixel rows.
    descriptor->minHeight = descriptor->maxHeight = descriptor->lastHeight = paneHeight;
    profile.InsertRegion(std::move(descriptor), nullptr, true);
    // The scroll bar's width is added on top so that it takes nothing from the 800 time columns.
    view.SetSize(kWidth + view.ScrollBarSize(), paneHeight);
    view.SetProfile(&profile);
    view.SetShown(true);
    if (nested) {
      model.EditIn(view);
    } else {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      view.SetObject(token, curve);
    }
    SignalQueue::DeliverPending();
    view.SetTimeRange(0, 8 * kBeat);
    // With snapping on, pointer positions could be rounded to a grid; without it one column of a
    // drag stands for about 164 units.
    view.SetSnapEnabled(false);
    SignalQueue::DeliverPending();
    Pane().Rebuild();
  }
  // The profile gets a single region in Show, so it is the first one. The reference cast throws if
  // that region is of another type.
  CurveRegion& Pane() { return dynamic_cast<CurveRegion&>(*view.GetRegions().at(0)); }
  CurveRegionType& Settings() { return static_cast<CurveRegionType&>(*Pane().Descriptor()); }
  // Where the pane shows a spline point's handles.
  CurveHandlePositions Handles(const PointEvent& point) {
    // The lane is filled from the view's current range and the pane's height, so the result
    // follows any zoom or scroll made since Show.
    CurvePainter lane;
    lane.left = view.FirstColumn();
    lane.width = view.TimeAreaWidth();
    lane.timeOrigin = view.GetObjectVisibleStart();
    lane.timeSpan = view.GetObjectVisibleLength();
    lane.height = static_cast<std::uint32_t>(Pane().RectRef().height);
    return lane.GetHandlePositions(point);
  }
  int X(double beats) { return view.TimeToX(static_cast<std::int64_t>(beats * kBeat)); }
  std::int32_t Steps() { return curve->History().Count(); }

  void Press(int x, int y, std::uint32_t flags = 0) {
    WidgetEvent event{kEventLeftButton, flags, x, y};
    Pane().OnLeftDown(event);
  }
  void Move(int x, int y, std::uint32_t flags = 0) {
    // The held flag is added here, so each move counts as part of a drag.
    WidgetEvent event{kEventMouseMove, kEventLeftHeld | flags, x, y};
    Pane().OnMouseMove(event);
  }
  void Release(int x, int y, std::uint32_t flags = 0) {
    WidgetEvent event{kEventLeftButton, kEventReleased | flags, x, y};
    Pane().OnLeftUp(event);
  }
  // A press, moves in ten steps to the end and the release there.
  void Drag(Point from, Point to, std::uint32_t pressFlags = 0, std::uint32_t releaseFlags = 0) {
    Press(from.x, from.y, pressFlags);
    // Multiplying before dividing makes the tenth step land exactly on the end: a distance of 35
    // gives offsets 3, 7, 10 and so on up to 35. Of the press flags just Alt is passed on to the
    // moves.
    for (int i = 1; i <= 10; ++i)
      Move(from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10, pressFlags & kEventAlt);
    Release(to.x, to.y, releaseFlags);
  }
  void Click(int x, int y, std::uint32_t flags = 0) {
    Press(x, y, flags);
    Release(x, y);
  }
  // Sent without a release; during a left drag it takes the drag back.
  void RightPress(int x, int y) {
    WidgetEvent event{kEventRightButton, 0, x, y};
    Pane().OnRightDown(event);
  }
  // A pen stroke from one beat to another along a row.
  void Stroke(double from, double to, int row) {
    // The tool stays chosen after the stroke.
    view.SetTool(3);
    Press(X(from), row);
    for (int i = 1; i <= 10; ++i) Move(X(from + (to - from) * i / 10), row);
    Release(X(to), row);
  }

  // Order matters: curve is initialised from model, and the view, declared last, is destroyed
  // before the profile and the model it uses.
  CurveOnTrack model{parameter_kind::kLevel};
  Sequence* curve = model.curve;
  EditorProfile profile;
  EditorView view{false};
};

}  // namespace tarvik_test
