#pragma once
// An editor view on an arrangement of eight bars with a profile of one
// toolbar of the elements a test names, shown; the toolbar's engine link is
// a recording one and texts measure 6 pixels a character.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/toolbar_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "gui/controls/button_control.h"
#include "model/arrangement/arrangement.h"
#include "regions/toolbar/toolbar_region.h"
#include "regions/toolbar/toolbar_regions.h"
#include "regions/toolbar/toolbar_services.h"
#include "tests/devices/surfaces/recording_engine_link.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {

// The element ids the tests name.
namespace toolbar_id {
constexpr std::int32_t kSeparator = 65723, kSpace = 65724, kSlice = 65725, kStretch = 65726;
constexpr std::int32_t kCenter = 65727, kRight = 65728, kMarkerToggle = 65730, kMenuBar = 65733;
constexpr std::int32_t kUndo = 65734, kRedo = 65735, kSelect = 65736, kPencil = 65738, kZoomY = 65744;
constexpr std::int32_t kSnap = 65746, kMouse = 65749, kNewTrack = 65751, kSolo = 65752, kMute = 65753;
constexpr std::int32_t kPower = 65759, kStop = 65760, kPlay = 65761, kLoop = 65762, kLoopTime = 65763;
constexpr std::int32_t kRecord = 65764, kMetronome = 65765, kPunchIn = 65766, kPunchOut = 65767;
constexpr std::int32_t kPunchTime = 65768, kPlayCursor = 65769, kTempo = 65770, kPerformance = 65771;
constexpr std::int32_t kMidiIndicator = 65772;
}  // namespace toolbar_id

// An editor view that records the menus and track commands it is asked for.
class RecordingEditorView final : public EditorView {
 public:
  RecordingEditorView() : EditorView(false) {}
  void ShowUndoMenu(Widget&) override { calls.push_back("undo menu"); }
  void ShowRedoMenu(Widget&) override { calls.push_back("redo menu"); }
  void ShowAddTrackMenu(Widget&) override { calls.push_back("add track menu"); }
  void ExecuteTrackCommand(int command, Track*) override { calls.push_back("track " + std::to_string(command)); }
  std::vector<std::string> calls;
};

class ToolbarTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kBar = 65536;

  ToolbarTest() {
    RegisterToolbarRegion();
    ToolbarServices services;
    services.engine = [this]() -> SurfaceEngineLink* { return &link; };
    services.textWidth = [](std::wstring_view text) { return 6 * static_cast<int>(text.size()); };
    services.engineActivity = [this](EngineActivity& out) {
      out = activity;
      return engineRuns;
    };
    SetToolbarServices(std::move(services));
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 8 * kBar);
    link.objects = {arrangement.get()};
  }
  ~ToolbarTest() override {
    view.SetShown(false);
    SetToolbarServices({});
    RegisterRegionView(RegionKind::kToolbar, {});
    SignalQueue::DeliverPending();
  }

  // A toolbar of the ids, fixed at the height (0: the least height).
  ToolbarRegion& Show(std::vector<std::int32_t> ids, int width = 800, int height = 0) {
    auto descriptor = std::make_unique<ToolbarRegionType>();
    descriptor->elementIds = std::move(ids);
    descriptor->minHeight = descriptor->maxHeight = descriptor->lastHeight = height;
    toolbar = descriptor.get();
    profile.InsertRegion(std::move(descriptor), nullptr, true);
    view.SetSize(width, 300);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement.get());
    }
    SignalQueue::DeliverPending();
    return Region();
  }
  ToolbarRegion& Region() { return dynamic_cast<ToolbarRegion&>(*view.GetRegions().at(0)); }

  // The element of the n-th slot with the id.
  template <class Element = Widget>
  Element& ElementOf(std::int32_t id, int nth = 0) {
    for (const ToolbarSlot& slot : Region().Slots())
      if (slot.id == id && slot.element != nullptr && nth-- == 0) return dynamic_cast<Element&>(*slot.element);
    ADD_FAILURE() << "no element " << id;
    throw std::runtime_error("no element");
  }
  const ToolbarSlot& SlotOf(std::int32_t id, int nth = 0) {
    for (const ToolbarSlot& slot : Region().Slots())
      if (slot.id == id && nth-- == 0) return slot;
    ADD_FAILURE() << "no slot " << id;
    throw std::runtime_error("no slot");
  }

  // A click (or another button event) on the button, reported by it.
  static bool Press(ButtonControl& button, std::uint32_t code = kEventControlClicked, std::uint32_t flags = 0) {
    WidgetEvent event{code, flags, 0, 0, reinterpret_cast<std::uintptr_t>(&button), 0.0};
    return button.SendEvent(event);
  }

  RecordingEngineLink link;
  // What the engine indicators read.
  EngineActivity activity;
  bool engineRuns = true;
  Owned<Arrangement> arrangement;
  EditorProfile profile;
  ToolbarRegionType* toolbar = nullptr;
  RecordingEditorView view;
};

}  // namespace tarvik_test
