// Keys in the track inspector: Tab gives the attached editor's first
// region that takes the focus the focus (Shift+Tab: the last one); without
// an editor the frame's current page takes it back. Other keys go to the
// editor's focused region, then up to the editor.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/view/editor_view.h"
#include "editor/view/region.h"
#include "editor/view/region_factories.h"
#include "gui/widgets/widget_event.h"
#include "pages/inspector/track_inspector.h"
#include "tests/editor/view/named_pane.h"
#include "tests/editor/view/pane_profiles.h"

namespace {

class InspectorTabTest : public ::testing::Test {
 protected:
  InspectorTabTest() {
    for (const auto& [kind, name] : kPanes)
      RegisterRegionView(kind, [this, name = name](RegionType& descriptor) {
        return std::make_unique<NamedPane>(descriptor, taken, refusing, name);
      });
    AddPanes(profile, {{RegionKind::kToolbar, 10, 500, 30},
                       {RegionKind::kTracks, 10, 500, 100},
                       {RegionKind::kCurve, 10, 500, 100}});
    view.SetSize(400, 400);
    view.SetProfile(&profile);
    view.SetShown(true);
    SignalQueue::DeliverPending();
  }
  ~InspectorTabTest() override {
    inspector.SetEditor(nullptr);
    view.SetProfile(nullptr);
    for (const auto& [kind, name] : kPanes) RegisterRegionView(kind, nullptr);
  }

  static constexpr std::pair<RegionKind, const char*> kPanes[] = {
      {RegionKind::kToolbar, "toolbar"}, {RegionKind::kTracks, "tracks"}, {RegionKind::kCurve, "curve"}};
  std::string taken;
  std::set<std::string> refusing{"toolbar"};
  EditorProfile profile;
  EditorView view{false};
  TrackInspector inspector{TrackInspectorServices{[] { return 21; }}};
};

}  // namespace

TEST_F(InspectorTabTest, TabGivesTheFocusToTheEditorsFirstOrLastRegionThatTakesIt) {
  inspector.SetEditor(&view);
  EXPECT_TRUE(inspector.OnKey(0x09, 0));
  EXPECT_EQ(taken, "tracks");  // the toolbar passed over
  EXPECT_TRUE(inspector.OnKey(0x09, kKeyShift));
  EXPECT_EQ(taken, "curve");
  taken.clear();
  EXPECT_FALSE(inspector.OnKey(0x09, kKeyCtrl));  // not the inspector's
  EXPECT_TRUE(taken.empty());
}

TEST_F(InspectorTabTest, WithoutAnEditorTheFramesPageTakesTheFocus) {
  Widget frame, page, field;
  page.SetParent(&frame);
  field.SetParent(&page);
  TrackInspectorServices services;
  services.buttonSize = [] { return 21; };
  services.currentPage = [&page]() -> Widget* { return &page; };
  TrackInspector side(std::move(services));
  side.SetParent(&frame);
  frame.SetChainFocused(true);
  field.SetFocus();
  side.SetFocus();
  ASSERT_FALSE(field.IsFocused());
  EXPECT_TRUE(side.OnKey(0x09, 0));
  EXPECT_TRUE(field.IsFocused()) << "the page's remembered field";
  side.Detach();
}

TEST_F(InspectorTabTest, OtherKeysGoToTheEditorsFocusedRegionThenToTheEditor) {
  EXPECT_FALSE(inspector.OnKey('M', 0)) << "no editor: not handled";
  inspector.SetEditor(&view);
  Region& tracks = *view.GetRegions()[1];
  for (Widget* w = &tracks; w != &view && w->Parent() != nullptr; w = w->Parent()) w->Parent()->SetFocusChild(w);
  auto& pane = static_cast<NamedPane&>(tracks);

  EXPECT_TRUE(inspector.OnKey('M', 0));
  EXPECT_EQ(pane.offered, "tracks:M ") << "the focused region handles it";
  // L is not the region's: the editor's own keys toggle the loop (nothing
  // to toggle here, but handled).
  EXPECT_TRUE(inspector.OnKey('L', 0));
  EXPECT_EQ(pane.offered, "tracks:M tracks:L ");
  EXPECT_FALSE(inspector.OnKey('Z', 0)) << "nobody's key";
  EXPECT_EQ(static_cast<NamedPane&>(*view.GetRegions()[2]).offered, "") << "only the focused region is asked";
}
