// The Tracks pane after one change of the arrangement's events: only that
// event's zone changes, and only its rectangle, enlarged by its frame, is
// repainted; a change of many events refreshes the zones in view.
#include <gtest/gtest.h>

#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "tests/gui/widgets/widget_fixtures.h"
#include "tests/regions/tracks/tracks_pane_fixture.h"

namespace {

using namespace tracks_test;

class ZoneUpdateTest : public TracksRegionTest {
 protected:
  void SetUp() override {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      AddTracks(token, {0, 0});
      first = AddSeq(token, tracks[0], kBar, kBar, false);
    }
    Show();
    view.AttachToWindow(&window);
    SignalQueue::DeliverPending();
    window.invalidated.clear();
  }
  void TearDown() override { view.SetWindow(nullptr); }
  // A zone's rectangle grown by its frame (2 left, 1 up, 4 wider and
  // higher), in window coordinates, clipped to the time area.
  Rect Enlarged(const EventZone& zone) {
    Rect r{zone.rect.x - 2, zone.rect.y - 1, zone.rect.width + 4, zone.rect.height + 4};
    const Rect area{view.FirstColumn(), 0, view.TimeAreaWidth(), Pane().RectRef().height};
    IntersectRect(r, area);
    r.x += Pane().RectRef().x;
    r.y += Pane().RectRef().y;
    return r;
  }
  template <class Edit>
  void EditEvents(Edit edit) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    edit(scope);
    scope.Commit();
  }

  FakeWindow window;
  SourceEvent* first = nullptr;
};

TEST_F(ZoneUpdateTest, OneEventChangeRepaintsOnlyItsEnlargedZone) {
  TracksRegion& pane = Pane();
  const auto& upper = pane.Rows()[0]->zones;
  const auto& lower = pane.Rows()[1]->zones;
  ASSERT_EQ(upper.size(), 1u);

  // A new event gets its zone at its place in time, at once.
  auto* later = CreateEventOf<SourceEvent>();
  later->Set(4 * kBar, 2 * kBar, 0, 1.0, source, tracks[0]);
  auto* earlier = CreateEventOf<SourceEvent>();
  earlier->Set(0, kBar / 2, 0, 1.0, source, tracks[0]);
  EditEvents([&](EventEditScope& scope) { scope.Insert(later, nullptr); });
  ASSERT_EQ(upper.size(), 2u);
  EXPECT_EQ(upper[1]->GetEvent(), later);
  EXPECT_EQ(upper[1]->rect.x, view.TimeToX(4 * kBar));
  ASSERT_EQ(window.invalidated.size(), 1u);
  EXPECT_EQ(window.invalidated[0], Enlarged(*upper[1]));
  EditEvents([&](EventEditScope& scope) { scope.Insert(earlier, nullptr); });
  ASSERT_EQ(upper.size(), 3u);
  EXPECT_EQ(upper[0]->GetEvent(), earlier);
  EXPECT_EQ(upper[1]->GetEvent(), first);

  // A selection repaints the zone with its new flag, and the header
  // column, which shows whether the arrangement has a selection.
  window.invalidated.clear();
  EditEvents([&](EventEditScope& scope) { scope.SetSelected(first, true); });
  EXPECT_TRUE(upper[1]->selected);
  const Rect headers{pane.RectRef().x, pane.RectRef().y, pane.HeaderWidth(), pane.RectRef().height};
  EXPECT_EQ(window.invalidated, (std::vector<Rect>{headers, Enlarged(*upper[1])}));

  // A removed event's zone goes back to the pool.
  window.invalidated.clear();
  const Rect removed = Enlarged(*upper[2]);
  EditEvents([&](EventEditScope& scope) { scope.Remove(later); });
  Event::Delete(later, true);
  ASSERT_EQ(upper.size(), 2u);
  EXPECT_EQ(upper[1]->GetEvent(), first);
  ASSERT_EQ(window.invalidated.size(), 1u);
  EXPECT_EQ(window.invalidated[0], removed);

  // A longer event is taken out and put back with its new width.
  window.invalidated.clear();
  EditEvents([&](EventEditScope& scope) { scope.SetLength(first, 3 * kBar, true); });
  ASSERT_EQ(upper.size(), 2u);
  EXPECT_EQ(upper[1]->rect.width, view.TimeToX(4 * kBar) - view.TimeToX(kBar) + 1);
  EXPECT_EQ(window.invalidated.back(), Enlarged(*upper[1]));

  // Nothing else is repainted once the queued signals are delivered.
  window.invalidated.clear();
  SignalQueue::DeliverPending();
  EXPECT_TRUE(window.invalidated.empty());
  EXPECT_TRUE(lower.empty());

  // A change of the track's note map repaints its row's band of the time
  // area, where every box of the track draws its notes.
  window.invalidated.clear();
  tracks[0]->NoteMapChanged.Emit();
  SignalQueue::DeliverPending();
  const TracksRegion::Row& row = *pane.Rows()[0];
  const Rect band{pane.RectRef().x + view.FirstColumn(), pane.RectRef().y + row.rect.y - pane.ScrollTop(),
                  view.TimeAreaWidth(), row.rect.height};
  EXPECT_EQ(window.invalidated, (std::vector<Rect>{band}));

  // Many events at once refresh the zones in view.
  EditEvents([&](EventEditScope& scope) { scope.DeselectAll(); });
  SignalQueue::DeliverPending();
  ASSERT_EQ(upper.size(), 2u);
  EXPECT_FALSE(upper[1]->selected);
}

// Another pane selects one event only: the batch that deselects the others
// is followed at once by the single selection, and the boxes the batch
// deselected are still repainted unselected.
TEST_F(ZoneUpdateTest, SelectingOneEventElsewhereRepaintsTheDeselectedBox) {
  TracksRegion& pane = Pane();
  auto* second = CreateEventOf<SourceEvent>();
  second->Set(3 * kBar, kBar, 0, 1.0, source, tracks[0]);
  EditEvents([&](EventEditScope& scope) {
    scope.Insert(second, nullptr);
    scope.SetSelected(first, true);
  });
  SignalQueue::DeliverPending();
  const auto& zones = pane.Rows()[0]->zones;
  ASSERT_EQ(zones.size(), 2u);
  ASSERT_TRUE(zones[0]->selected);
  const Rect firstBox = Enlarged(*zones[0]);
  window.invalidated.clear();

  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    view.SelectSingleEvent(token, second);
  }
  SignalQueue::DeliverPending();
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_FALSE(zones[0]->selected);
  EXPECT_TRUE(zones[1]->selected);
  bool repainted = false;
  for (const Rect& r : window.invalidated) {
    Rect meet = r;
    repainted |= IntersectRect(meet, firstBox) && meet == firstBox;
  }
  EXPECT_TRUE(repainted) << "the deselected box is repainted";
}

TEST_F(ZoneUpdateTest, EventsOutOfViewGetNoZone) {
  TracksRegion& pane = Pane();
  auto* beyond = CreateEventOf<SourceEvent>();
  beyond->Set(9 * kBar, kBar, 0, 1.0, source, tracks[1]);
  EditEvents([&](EventEditScope& scope) { scope.Insert(beyond, nullptr); });
  EXPECT_TRUE(pane.Rows()[1]->zones.empty());
  EXPECT_TRUE(window.invalidated.empty());
  // Scrolled out of view, a row's track gets no zone either.
  pane.SetScrollTop(90);
  SignalQueue::DeliverPending();
  auto* hidden = CreateEventOf<SourceEvent>();
  hidden->Set(kBar, kBar, 0, 1.0, source, tracks[0]);
  EditEvents([&](EventEditScope& scope) { scope.Insert(hidden, nullptr); });
  EXPECT_TRUE(pane.Rows()[0]->zones.empty());
}

// Sounds need a block cache before the arrangement that holds them.
struct SoundCache {
  SampleBlockCache cache;
};

class SoundZoneUpdateTest : protected SoundCache, public ZoneUpdateTest {};

// A linked file's overview arrives from a background pass after its box was
// first painted (without a waveform): the box is painted again then.
TEST_F(SoundZoneUpdateTest, ASoundsChangeRepaintsTheBoxesInView) {
  Sound* sound = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    sound = new Sound(token);
    sound->SetFormat(token, channel_layout::kMono, 16, 44100 * 10);
    sound->AttachChild(token, *arrangement, nullptr);
  }
  auto* event = CreateEventOf<SoundEvent>();
  event->Init(2 * kBar, kBar, 0, sound, tracks[1]);
  EditEvents([&](EventEditScope& scope) { scope.Insert(event, nullptr); });
  SignalQueue::DeliverPending();
  ASSERT_EQ(Pane().Rows()[1]->zones.size(), 1u);
  window.invalidated.clear();

  sound->NotifyDataChanged(nullptr, 0, 44100);
  SignalQueue::DeliverPending();
  ASSERT_FALSE(window.invalidated.empty());
  const EventZone& box = *Pane().Rows()[1]->zones[0];
  const Rect inside{box.rect.x + Pane().RectRef().x + 1, box.rect.y + Pane().RectRef().y + 1, 1, 1};
  bool covered = false;
  for (const Rect& r : window.invalidated) {
    Rect meet = r;
    covered |= IntersectRect(meet, inside);
  }
  EXPECT_TRUE(covered) << "the box is repainted";

  // Hidden, the pane no longer listens.
  view.SetShown(false);
  window.invalidated.clear();
  sound->NotifyDataChanged(nullptr, 0, 44100);
  SignalQueue::DeliverPending();
  EXPECT_TRUE(window.invalidated.empty());
}

}  // namespace
