// What repaints the Curve pane's background, the events of the parent
// track of the curve's track: a change of what a visible event there
// plays, or of the events on that track; changes of what other tracks
// play, or of what plays out of view, do not.
#include <gtest/gtest.h>

#include <functional>

#include "tests/gui/widgets/widget_fixtures.h"
#include "tests/regions/curve/curve_pane_fixture.h"

namespace {

using tarvik_test::CurvePaneTest;

class CurveBackgroundTest : public CurvePaneTest {
 protected:
  void SetUp() override {
    parent = model.NestUnderParent();
    visible = model.PlayNotes(parent, 1, 2, 60);
    // Beyond the eight beats in view.
    hidden = model.PlayNotes(parent, 12, 2, 60);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      other = new Track(token);
      model.arrangement->AddTrack(token, other, nullptr);
      model.arrangement->RebuildTrackStructure(token);
    }
    elsewhere = model.PlayNotes(other, 1, 2, 60);
    Show(100);
    view.AttachToWindow(&window);
    SignalQueue::DeliverPending();
  }
  void TearDown() override { view.SetWindow(nullptr); }
  // Whether the change repainted the pane's whole time area.
  template <class Change>
  bool Repaints(Change change) {
    SignalQueue::DeliverPending();
    window.invalidated.clear();
    change();
    SignalQueue::DeliverPending();
    const Rect area{Pane().RectRef().x + view.FirstColumn(), Pane().RectRef().y, view.TimeAreaWidth(),
                    Pane().RectRef().height};
    for (const Rect& rect : window.invalidated)
      if (rect == area) return true;
    return false;
  }

  FakeWindow window;
  Track* parent = nullptr;
  Track* other = nullptr;
  Sequence* visible = nullptr;
  Sequence* hidden = nullptr;
  Sequence* elsewhere = nullptr;
};

TEST_F(CurveBackgroundTest, ChangesOfTheParentTracksVisibleContentRepaintIt) {
  ASSERT_EQ(model.track->GetParent(), parent);
  struct Case {
    const char* name;
    std::function<void()> change;
    bool repaints;
  } cases[] = {
      {"a note of a sequence a visible event plays", [&] { model.AddNoteTo(*visible, 72, 0); }, true},
      {"a note of a sequence played only out of view", [&] { model.AddNoteTo(*hidden, 72, 0); }, false},
      {"a new event on the parent track", [&] { model.PlayNotes(parent, 5, 1, 50); }, true},
      {"a note of a sequence only another track plays", [&] { model.AddNoteTo(*elsewhere, 72, 0); }, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Repaints(c.change), c.repaints) << c.name;
  // The new event on the parent track is listened to from now on.
  Sequence* later = nullptr;
  for (const Event* e = parent->events.First(); e != nullptr; e = parent->events.Next(e))
    if (e->position == 5 * kBeat) later = static_cast<Sequence*>(static_cast<const SourceEvent*>(e)->Source());
  ASSERT_NE(later, nullptr);
  EXPECT_TRUE(Repaints([&] { model.AddNoteTo(*later, 40, 0); }));
}

}  // namespace
