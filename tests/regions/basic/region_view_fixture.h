#pragma once
// An editor view on an arrangement of eight bars, shown, with a profile of
// the panes a test names; the Space and Scrollbar kinds registered, and a
// plain timeline pane in the Time Ruler's place.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "editor/view/timeline_region.h"
#include "model/arrangement/arrangement.h"
#include "regions/basic/basic_regions.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {

class TestTimelinePane final : public TimelineRegion {
 public:
  using TimelineRegion::TimelineRegion;
  bool SetVerticalPosition(int value, std::uint32_t /*durationMs*/) override {
    vertical = value;
    return true;
  }
  int vertical = 0;
};

class RegionViewTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kBar = 65536;

  RegionViewTest() {
    RegisterBasicRegions();
    RegisterRegionView(RegionKind::kTimeRuler, [](RegionType& descriptor) -> std::unique_ptr<Region> {
      return std::make_unique<TestTimelinePane>(descriptor);
    });
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 8 * kBar);
  }
  ~RegionViewTest() override {
    RegisterRegionView(RegionKind::kTimeRuler, {});
    SignalQueue::DeliverPending();
  }

  // The panes by kind, top to bottom, each descriptor adjusted by the
  // caller when it wants.
  void Build(std::initializer_list<RegionKind> kinds, int width = 600, int height = 200) {
    for (RegionKind kind : kinds)
      profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(kind)), nullptr, true);
    view.SetSize(width, height);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement.get());
    }
    SignalQueue::DeliverPending();
  }
  template <class Pane>
  Pane& PaneAt(std::size_t index) {
    return dynamic_cast<Pane&>(*view.GetRegions().at(index));
  }

  Owned<Arrangement> arrangement;
  EditorProfile profile;
  EditorView view{false};
};

}  // namespace tarvik_test
