// Tab between the regions of an editor: the region's own parts first, then
// the next (previous) region that takes the focus, the page's side panel
// past the last (first) region, else round to the first (last) one.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/region.h"
#include "editor/view/region_factories.h"
#include "tests/editor/view/pane_profiles.h"

namespace {

// A pane that takes the focus when asked unless its name is among the
// refusing ones, with a number of parts it moves the focus through before
// letting it go.
class FocusPane final : public Region {
 public:
  FocusPane(RegionType& descriptor, std::string& taken, const std::set<std::string>& refusing, std::string name,
            int parts)
      : Region(descriptor), taken_(taken), refusing_(refusing), name_(std::move(name)), parts_(parts) {}
  bool TakeFocus() override {
    if (refusing_.count(name_) != 0) return false;
    taken_ = name_;
    return true;
  }
  bool MoveFocusWithin(bool forward) override {
    const int next = part_ + (forward ? 1 : -1);
    if (next < 0 || next >= parts_) return false;
    part_ = next;
    taken_ = name_ + std::to_string(part_);
    return true;
  }

 private:
  std::string& taken_;
  const std::set<std::string>& refusing_;
  std::string name_;
  int parts_;
  int part_ = 0;
};

class RegionFocusTest : public ::testing::Test {
 protected:
  RegionFocusTest() {
    // Tracks with two parts, a toolbar that never takes the focus, notes
    // and a curve pane.
    Register(RegionKind::kTracks, "tracks", 2);
    Register(RegionKind::kToolbar, "toolbar", 0);
    Register(RegionKind::kNotes, "notes", 0);
    Register(RegionKind::kCurve, "curve", 0);
    AddPanes(profile, {{RegionKind::kTracks, 10, 500, 100},
                       {RegionKind::kToolbar, 10, 500, 30},
                       {RegionKind::kNotes, 10, 500, 100},
                       {RegionKind::kCurve, 10, 500, 100}});
    view.SetSize(400, 400);
    view.SetProfile(&profile);
    view.SetShown(true);
    SignalQueue::DeliverPending();
    // The side panel remembers its inner field as its focus child.
    panel.SetParent(&panelRoot);
    elsewhere.SetParent(&panelRoot);
    field.SetParent(&panel);
    panelRoot.SetChainFocused(true);
    field.SetFocus();
    elsewhere.SetFocus();
  }
  ~RegionFocusTest() override {
    view.SetProfile(nullptr);
    for (RegionKind kind : {RegionKind::kTracks, RegionKind::kToolbar, RegionKind::kNotes, RegionKind::kCurve})
      RegisterRegionView(kind, nullptr);
    SetEditorViewServices({});
  }

  void Register(RegionKind kind, const char* name, int parts) {
    RegisterRegionView(kind, [this, name, parts](RegionType& descriptor) {
      return std::make_unique<FocusPane>(descriptor, taken, refusing, name, parts);
    });
  }
  void ShowSidePanel(bool shown) {
    EditorViewServices services;
    if (shown) services.shownSidePanel = [this](const Widget&) { return &panel; };
    SetEditorViewServices(std::move(services));
  }
  Region& At(std::size_t i) { return *view.GetRegions().at(i); }

  std::string taken;
  std::set<std::string> refusing{"toolbar"};
  EditorProfile profile;
  EditorView view{false};
  Widget panelRoot, panel, elsewhere, field;
};

TEST_F(RegionFocusTest, TabWalksTheRegionsThatTakeTheFocusAndWrapsOrGoesToTheSidePanel) {
  ASSERT_EQ(view.GetRegions().size(), 4u);
  struct Case {
    const char* what;
    std::size_t from;
    bool forward;
    bool sidePanel;
    const char* taken;
  };
  const Case cases[] = {
      {"the toolbar is passed over", 0, true, false, "tracks1"},  // first its own second part
      {"the tracks pane's last part lets go", 0, true, false, "notes"},
      {"back past the toolbar", 2, false, false, "tracks"},
      {"past the last region round to the first", 3, true, false, "tracks"},
      {"past the first region round to the last", 0, false, false, "curve"},
      {"past the last region into the side panel", 3, true, true, "panel"},
      {"past the first region into the side panel", 0, false, true, "panel"},
  };
  for (const Case& c : cases) {
    ShowSidePanel(c.sidePanel);
    // Backwards from the tracks pane starts at its first part.
    if (c.from == 0 && !c.forward) At(0).MoveFocusWithin(false);
    taken.clear();
    elsewhere.SetFocus();
    EXPECT_TRUE(view.CycleRegionFocus(At(c.from), c.forward)) << c.what;
    if (std::string(c.taken) == "panel") {
      EXPECT_TRUE(taken.empty()) << c.what;
      EXPECT_TRUE(field.IsFocused()) << c.what << ": the panel's remembered field has the focus";
    } else {
      EXPECT_EQ(taken, c.taken) << c.what;
      EXPECT_FALSE(field.IsFocused()) << c.what;
    }
  }
}

TEST_F(RegionFocusTest, AWalkBackAtItsStartEndsWithoutTheFocusMoving) {
  refusing = {"toolbar", "notes", "curve"};
  EXPECT_TRUE(view.CycleRegionFocus(At(2), true));
  EXPECT_EQ(taken, "tracks") << "the one region that takes it";
  At(0).MoveFocusWithin(true);
  taken.clear();
  EXPECT_FALSE(view.CycleRegionFocus(At(0), true)) << "nothing but the start takes it";
  EXPECT_TRUE(taken.empty());
}

}  // namespace
