// One control at a time edits each of a track's gain, pan and send: a rack
// readout's drag takes the value from its press to its end, however the
// drag ends, and a rack or a mixer strip that finds the value taken leaves
// it alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "core/signals/signal_queue.h"
#include "editor/tracks/track_structure_commands.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/sequences/undo_history.h"
#include "model/tracks/track.h"
#include "model/tracks/track_edit_owner.h"
#include "regions/mixer/mixer_strip_panel.h"
#include "regions/rack/rack_view.h"
#include "tests/support/arrangement_fixtures.h"

namespace {

using namespace tarvik_test;

constexpr TrackEditedValue kValues[] = {TrackEditedValue::kGain, TrackEditedValue::kPan, TrackEditedValue::kSend};

const char* NameOf(TrackEditedValue value) {
  return value == TrackEditedValue::kGain ? "gain" : value == TrackEditedValue::kPan ? "pan" : "send";
}

// "Tone" at the top with gain, pan and a send to bus 1 (at -6 dB), shown
// in two track-header racks; the panel stands for the mixer strips, whose
// faders take gain and pan through it (their sends are their racks').
class RackReadoutOwnerTest : public ArrangementTest {
 protected:
  RackReadoutOwnerTest() {
    auto* bus = MakeObject<DeviceMap>();
    bus->SetBusIndex(token, 1);
    tone = Add(0);
    tone->SetDeviceMap(token, bus);
    tone->SetFaderControls(token, true, true, 0, -4800, 0);
    tone->SetSend(token, -600);
    arrangement->RebuildTrackStructure(token);
    tone->MutableDerived().pannable = true;
    for (auto* rack : {&first, &second}) {
      *rack = std::make_unique<RackView>();
      Show(**rack);
    }
  }
  ~RackReadoutOwnerTest() override {
    first.reset();
    second.reset();
    SignalQueue::DeliverPending();
  }

  void Show(RackView& rack) {
    rack.SetView(&view);
    rack.Options().smallSize = true;
    rack.Options().ownFader = true;
    rack.BindTracks(token, tone->GetParent(), tone);
    rack.Layout(token, 241);
  }
  static int IndexOf(TrackEditedValue value) { return static_cast<int>(value); }
  // A press on (or a move to) the middle of the rack's readout for the value.
  static WidgetEvent At(RackView& rack, TrackEditedValue value, std::uint32_t code, int dx = 0,
                        std::uint32_t flags = 0) {
    const Rect r = rack.Row(0).readouts[static_cast<std::size_t>(IndexOf(value))]->rect;
    return {code, flags, r.x + r.width / 2 + dx, r.y + r.height / 2};
  }
  // Presses the readout and drags it 30 pixels right.
  bool Drag(RackView& rack, TrackEditedValue value) {
    WidgetEvent hover = At(rack, value, kEventMouseMove);
    rack.OnMouseMove(hover);
    WidgetEvent press = At(rack, value, kEventLeftButton);
    if (!rack.OnLeftDown(press)) return false;
    for (int dx : {10, 20, 30}) {
      WidgetEvent move = At(rack, value, kEventMouseMove, dx);
      rack.OnMouseMove(move);
    }
    return rack.IsDraggingReadout();
  }
  void Release(RackView& rack, TrackEditedValue value) {
    WidgetEvent up = At(rack, value, kEventLeftButton, 30);
    rack.OnLeftUp(up);
  }
  int ValueOf(TrackEditedValue value) const {
    return value == TrackEditedValue::kGain ? tone->GetGain()
           : value == TrackEditedValue::kPan ? tone->GetPan()
                                              : tone->GetSend();
  }
  // The mixer's own take of the value: the panel for gain and pan, the
  // strip's rack for the send.
  bool MixerTakes(TrackEditedValue value) {
    if (value == TrackEditedValue::kGain) return panel.BeginValueEdit(token, *tone);
    if (value == TrackEditedValue::kPan) return panel.BeginPanEdit(token, *tone);
    return Drag(*second, value);
  }
  void MixerReleases(TrackEditedValue value) {
    if (value == TrackEditedValue::kSend)
      Release(*second, value);
    else
      panel.EndValueEdit(token);
  }
  const void* MixerOwner(TrackEditedValue value) const {
    return value == TrackEditedValue::kSend ? static_cast<const void*>(second.get()) : &panel;
  }

  EditorView view{false};
  Track* tone = nullptr;
  MixerStripPanel panel;
  std::unique_ptr<RackView> first;
  std::unique_ptr<RackView> second;
};

TEST_F(RackReadoutOwnerTest, TheSecondControlOnAValueCannotStartWhileTheFirstEditsIt) {
  for (TrackEditedValue value : kValues) {
    for (bool rackFirst : {true, false}) {
      SCOPED_TRACE(std::string(NameOf(value)) + (rackFirst ? ", rack first" : ", mixer first"));
      const int before = ValueOf(value);
      if (rackFirst) {
        ASSERT_TRUE(Drag(*first, value));
        EXPECT_EQ(EditOwnerOf(*tone, value), first.get());
        const int dragged = ValueOf(value);
        EXPECT_NE(dragged, before);
        EXPECT_FALSE(MixerTakes(value)) << "the mixer leaves the rack's value alone";
        EXPECT_EQ(ValueOf(value), dragged);
        EXPECT_EQ(EditOwnerOf(*tone, value), first.get());
        Release(*first, value);
        EXPECT_EQ(EditOwnerOf(*tone, value), nullptr);
        ASSERT_TRUE(MixerTakes(value)) << "free again after the release";
        MixerReleases(value);
      } else {
        ASSERT_TRUE(MixerTakes(value));
        EXPECT_EQ(EditOwnerOf(*tone, value), MixerOwner(value));
        const int held = ValueOf(value);
        const std::int32_t steps = arrangement->History().Count();
        // A plain press, a Ctrl+press and a double click are all consumed
        // and change nothing.
        int pages = 0;
        first->editProperties = [&](ObjectRef&, int) { ++pages; };
        for (std::uint32_t flags : {0u, std::uint32_t{kEventCtrl}, std::uint32_t{kEventDoubleClick}}) {
          WidgetEvent press = At(*first, value, kEventLeftButton, 0, flags);
          first->OnMouseMove(press);
          EXPECT_TRUE(first->OnLeftDown(press));
          EXPECT_FALSE(first->IsDraggingReadout());
          WidgetEvent move = At(*first, value, kEventMouseMove, 30);
          first->OnMouseMove(move);
          first->OnLeftUp(move);
        }
        EXPECT_EQ(pages, 0);
        EXPECT_EQ(ValueOf(value), held);
        EXPECT_EQ(arrangement->History().Count(), steps);
        EXPECT_EQ(EditOwnerOf(*tone, value), MixerOwner(value));
        MixerReleases(value);
        EXPECT_EQ(EditOwnerOf(*tone, value), nullptr);
        ASSERT_TRUE(Drag(*first, value)) << "the rack takes it once the mixer let go";
        Release(*first, value);
      }
      while (arrangement->History().Undo()) {
      }
      EXPECT_EQ(ValueOf(value), before);
    }
  }
}

TEST_F(RackReadoutOwnerTest, TheRackGivesTheValueBackHoweverTheDragEnds) {
  const std::pair<const char*, std::function<void(TrackEditedValue)>> endings[] = {
      {"release", [&](TrackEditedValue v) { Release(*first, v); }},
      {"right press",
       [&](TrackEditedValue v) {
         WidgetEvent right = At(*first, v, kEventRightButton, 30);
         EXPECT_TRUE(first->OnRightDown(right));
       }},
      {"capture lost", [&](TrackEditedValue) { first->OnCaptureLost(); }},
      {"hidden", [&](TrackEditedValue) { first->OnShown(false); }},
      {"destroyed", [&](TrackEditedValue) { first.reset(); }},
      {"track deleted", [&](TrackEditedValue) {
         DeleteTrack(token, *tone, true, false);
         first->BindTracks(token, nullptr, nullptr);  // as its owner does on the new structure
         ASSERT_TRUE(arrangement->History().Undo());
       }},
  };
  for (TrackEditedValue value : kValues) {
    for (const auto& [name, end] : endings) {
      SCOPED_TRACE(std::string(NameOf(value)) + ", " + name);
      if (!first) {
        first = std::make_unique<RackView>();
        Show(*first);
      }
      ASSERT_TRUE(Drag(*first, value));
      ASSERT_EQ(EditOwnerOf(*tone, value), first.get());
      end(value);
      EXPECT_EQ(EditOwnerOf(*tone, value), nullptr);
      ASSERT_TRUE(MixerTakes(value)) << "another control takes it now";
      MixerReleases(value);
      while (arrangement->History().Undo()) {
      }
      if (first) Show(*first);
    }
  }
}

// Presses, releases and right presses in any order on the two racks'
// readouts and the panel, against "each value has at most one owner, the
// first control that pressed it until that control lets go".
TEST_F(RackReadoutOwnerTest, AnyRunOfPressesLeavesEachValueWithAtMostOneOwner) {
  std::mt19937 random(77);
  const void* owner[3] = {};
  // Each rack drags one readout at a time; the panel holds one value.
  int dragging[2] = {-1, -1};
  int panelValue = -1;
  for (int step = 0; step < 400; ++step) {
    const int control = static_cast<int>(random() % 3);
    const int act = static_cast<int>(random() % 3);  // 0 press, 1 release, 2 right press
    const int index = static_cast<int>(random() % 3);
    const TrackEditedValue value = kValues[index];
    SCOPED_TRACE("step " + std::to_string(step));
    if (control < 2) {
      RackView& rack = control == 0 ? *first : *second;
      if (act == 0 && dragging[control] < 0) {
        const bool started = Drag(rack, value);
        EXPECT_EQ(started, owner[index] == nullptr);
        if (started) {
          owner[index] = &rack;
          dragging[control] = index;
        }
      } else if (dragging[control] >= 0) {
        const TrackEditedValue dragged = kValues[dragging[control]];
        if (act == 2) {
          WidgetEvent right = At(rack, dragged, kEventRightButton, 30);
          rack.OnRightDown(right);
        } else {
          Release(rack, dragged);
        }
        owner[dragging[control]] = nullptr;
        dragging[control] = -1;
      }
    } else if (index < 2) {
      if (act == 0) {
        if (panelValue >= 0) owner[panelValue] = nullptr;  // a new take gives back the old one
        panelValue = -1;
        const bool taken = index == 0 ? panel.BeginValueEdit(token, *tone) : panel.BeginPanEdit(token, *tone);
        EXPECT_EQ(taken, owner[index] == nullptr);
        if (taken) {
          owner[index] = &panel;
          panelValue = index;
        }
      } else {
        panel.EndValueEdit(token);
        if (panelValue >= 0) owner[panelValue] = nullptr;
        panelValue = -1;
      }
    }
    for (int i = 0; i < 3; ++i) ASSERT_EQ(EditOwnerOf(*tone, kValues[i]), owner[i]) << NameOf(kValues[i]);
  }
}

}  // namespace
