// The rack's plug-in editors: the editor button beside a plug-in row's
// selector, the editor it embeds below the selector (in the mixer layout
// always), the room the editor takes, and editors ended when they are no
// longer wanted; with a double editor that reports a fixed height. Also
// the status bubble over a selector whose track does not work.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/catalogue/text_ids.h"
#include "core/signals/signal_queue.h"
#include "devices/hosting/dialogs/effect_editor_factory.h"
#include "devices/hosting/hosted_device.h"
#include "editor/tracks/track_status_text.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/tracks/track.h"
#include "regions/rack/rack_view.h"
#include "tests/support/arrangement_fixtures.h"

namespace {

using namespace tarvik_test;

constexpr std::uint32_t kStereoOut = 0x2000003;

// A plug-in with a number of parameters.
class ParameterDevice final : public HostedDevice {
 public:
  ParameterDevice() : HostedDevice(kHostedVstPlugin) {}
  void Process(const AudioBlock&) override {}
  std::int32_t GetParameterCount() override { return parameters; }
  std::int32_t parameters = 30;
};

// An editor that is as high as it is told and counts its kind.
class SizedEditor final : public EffectEditor {
 public:
  SizedEditor(HostedDevice* instance, Track* track, EffectEditorMode mode, int height)
      : EffectEditor(instance, track, mode), height_(height) {
    ++alive;
  }
  ~SizedEditor() override { --alive; }
  void Layout(PixelSize available, bool /*fill*/, PixelSize /*fallback*/) override {
    askedWidth = available.width;
    askedHeight = available.height;
    ApplySize({available.width, height_});
  }
  static inline int alive = 0;
  int askedWidth = 0;
  int askedHeight = 0;

 private:
  int height_;
};

class RackEditorTest : public ArrangementTest {
 protected:
  RackEditorTest() {
    output = MakeObject<DeviceMap>();
    output->SetName(token, L"Speakers");
    output->EnableAudio(token);
    output->SetAudioOutputChannels(token, kStereoOut, 0);
    plugin = MakeObject<DeviceMap>();
    plugin->SetName(token, L"Equaliser");
    plugin->SetPluginFile(token, L"C:\\Fx.dll", 0x66456e01, 0);
    // "Out" plays into the speakers and hosts "Fx" on the plug-in.
    tracks = AddLevels({0, 1});
    tracks[0]->SetDeviceMap(token, output);
    tracks[1]->SetDeviceMap(token, plugin);
    arrangement->RebuildTrackStructure(token);
    TheEffectInstanceLookup() = [this](LockToken&, const Track& track) -> HostedDevice* {
      return &track == tracks[1] && loaded ? &device : nullptr;
    };
    TheEffectEditorChooser() = [this](LockToken&, Track& track, EffectEditorMode mode) -> EffectEditor* {
      made = mode;
      return new SizedEditor(&device, &track, mode, editorHeight);
    };
    rack.SetView(&view);
    RackOptions& o = rack.Options();
    o.inspectorLayout = true;
    o.showEditors = true;
    o.ownFader = true;
    rack.BindTracks(token, &arrangement->MasterTrack(), tracks[1]);
  }
  ~RackEditorTest() override {
    rack.SetRowCount(0);
    SignalQueue::DeliverPending();
    TheEffectInstanceLookup() = {};
    TheEffectEditorChooser() = {};
  }
  static std::string Text(const Rect& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d %dx%d", r.x, r.y, r.width, r.height);
    return text;
  }
  const RackRow& Fx() const { return rack.Row(1); }
  SizedEditor* FxEditor() const { return static_cast<SizedEditor*>(Fx().editor.get()); }

  DeviceMap* output = nullptr;
  DeviceMap* plugin = nullptr;
  std::vector<Track*> tracks;
  ParameterDevice device;
  bool loaded = true;
  int editorHeight = 80;
  EffectEditorMode made = EffectEditorMode::PluginWindow;
  EditorView view{false};
  RackView rack;
};

TEST_F(RackEditorTest, APluginRowHasAnEditorButtonThatEmbedsItsEditorBelowTheSelector) {
  rack.Layout(token, 300);
  // l 21, k 21, m 5, G 5, c 24: x0 5, M 290, S 290 - 22 - 25 = 243; the
  // selector S + k + 1 wide, the editor button at x0 + S + k + 2 up to the
  // content's right edge.
  ASSERT_TRUE(Fx().Shows(RackRow::kEditorButton));
  EXPECT_EQ(Text(Fx().selector.GetRect()), Text({5, 27, 265, 21}));
  EXPECT_EQ(Text(Fx().editorButton.GetRect()), Text({271, 27, 24, 21}));
  EXPECT_EQ(Fx().editorButton.id, static_cast<std::int32_t>(text_id::track_embeddededitor));
  EXPECT_FALSE(rack.Row(0).Shows(RackRow::kEditorButton)) << "the output is no plug-in";
  EXPECT_EQ(Fx().editor, nullptr) << "hidden until the button is clicked";
  const int closedHeight = rack.ContentHeight();

  // A click sets the track's flag; the change brings the layout.
  rack.SetShown(true);
  WidgetEvent click{kEventControlClicked, 0, 0, 0};
  click.data1 = reinterpret_cast<std::uintptr_t>(&Fx().editorButton);
  EXPECT_TRUE(rack.HandleEvent(click));
  EXPECT_TRUE(tracks[1]->EmbeddedEditorShown());
  SignalQueue::DeliverPending();
  ASSERT_NE(FxEditor(), nullptr);
  EXPECT_EQ(made, EffectEditorMode::Rack);
  EXPECT_EQ(FxEditor()->Parent(), &rack);
  // Asked for W + 2G - 2m, placed at (m - G, y - G + 2) below the selector
  // (whose line ends at y 49); the rows below move down by its height less
  // G - 2.
  EXPECT_EQ(FxEditor()->askedWidth, 300);
  // Practically unbounded: twice the spacing unit and 2000.
  EXPECT_EQ(FxEditor()->askedHeight, 2 * 5 + 2000);
  EXPECT_EQ(Text(FxEditor()->RectRef()), Text({0, 46, 300, 80}));
  EXPECT_EQ(rack.ContentHeight(), closedHeight + 80 - 3);

  // A second click takes the editor away again.
  EXPECT_TRUE(rack.HandleEvent(click));
  SignalQueue::DeliverPending();
  EXPECT_EQ(Fx().editor, nullptr);
  EXPECT_EQ(SizedEditor::alive, 0);
  EXPECT_EQ(rack.ContentHeight(), closedHeight);
}

TEST_F(RackEditorTest, EditorsFollowTheLayoutTheInstanceAndTheRows) {
  struct Case {
    const char* what;
    bool mixer, flag, loaded;
    int parameters, height;
    bool button, editor, attached;
  } cases[] = {
      {"flag on", false, true, true, 30, 80, true, true, true},
      {"mixer: always, no button", true, false, true, 30, 80, false, true, true},
      {"no parameters", false, true, true, 0, 80, false, false, false},
      {"no instance loaded", true, false, false, 30, 80, false, false, false},
      {"an editor of 2G or less takes no room", false, true, true, 30, 10, true, true, false},
  };
  for (const Case& c : cases) {
    rack.Options().mixerLayout = c.mixer;
    tracks[1]->SetEmbeddedEditorShown(token, c.flag);
    loaded = c.loaded;
    device.parameters = c.parameters;
    editorHeight = c.height;
    rack.SetRowCount(0);
    rack.BindTracks(token, &arrangement->MasterTrack(), tracks[1]);
    rack.Layout(token, 200);
    EXPECT_EQ(Fx().Shows(RackRow::kEditorButton), c.button) << c.what;
    EXPECT_EQ(Fx().editor != nullptr, c.editor) << c.what;
    EXPECT_EQ(Fx().editor != nullptr && Fx().editor->Parent() == &rack, c.attached) << c.what;
    if (c.editor) {
      EXPECT_EQ(made, c.mixer ? EffectEditorMode::MixerRack : EffectEditorMode::Rack) << c.what;
    }
  }
  // No rows, no editors.
  rack.BindTracks(token, nullptr, nullptr);
  EXPECT_EQ(SizedEditor::alive, 0);
}

TEST_F(RackEditorTest, ARefreshThatFindsTheEditorNeedChangedAsksForALayout) {
  rack.Layout(token, 300);
  ASSERT_TRUE(Fx().Shows(RackRow::kEditorButton));
  rack.SetShown(true);
  // The instance goes (a reload): the button must go with it.
  loaded = false;
  rack.Refresh(token);
  SignalQueue::DeliverPending();
  EXPECT_FALSE(Fx().Shows(RackRow::kEditorButton));
  loaded = true;
  rack.Refresh(token);
  SignalQueue::DeliverPending();
  EXPECT_TRUE(Fx().Shows(RackRow::kEditorButton));
}

TEST_F(RackEditorTest, AnInstanceThatLoadsWhileTheRackIsHiddenShowsItsButtonWhenTheRackShows) {
  // Laid out before the instance came, as a hidden Inspector page is.
  loaded = false;
  rack.Layout(token, 300);
  ASSERT_FALSE(Fx().Shows(RackRow::kEditorButton));
  loaded = true;
  rack.Refresh(token);
  SignalQueue::DeliverPending();
  EXPECT_FALSE(Fx().Shows(RackRow::kEditorButton)) << "no layout while hidden";
  rack.SetShown(true);
  SignalQueue::DeliverPending();
  EXPECT_TRUE(Fx().Shows(RackRow::kEditorButton));
}

TEST_F(RackEditorTest, HoveringASelectorOfATrackInTroubleShowsItsStatus) {
  rack.Layout(token, 300);
  InstanceSlotFlags slot;
  TheInstanceSlotFlags() = [&](LockToken&, const Track& track) {
    return &track == tracks[1] ? slot : InstanceSlotFlags{};
  };
  auto hover = [&](int row, bool on) {
    WidgetEvent event{on ? kEventHoverEntered : kEventHoverLeft, 0, 0, 0};
    event.data1 = reinterpret_cast<std::uintptr_t>(&rack.Row(row).selector);
    return rack.HandleEvent(event);
  };
  const struct {
    const char* what;
    int row;
    bool couldNotLoad, illegalAction;
    const wchar_t* heading;  // none: no bubble
  } cases[] = {
      {"a working output", 0, false, false, nullptr},
      {"a plug-in without a preset to keep its settings", 1, false, false, L"Warning:"},
      {"a plug-in that did not load", 1, true, false, L"Error:"},
      {"a plug-in that failed", 1, false, true, L"Error:"},
      {"the output of a working chain", 0, true, false, nullptr},
  };
  for (const auto& c : cases) {
    slot = {c.couldNotLoad, c.illegalAction};
    EXPECT_TRUE(hover(c.row, true)) << c.what;
    EXPECT_EQ(rack.ShowsStatusHint(), c.heading != nullptr) << c.what;
    if (c.heading != nullptr) {
      ASSERT_FALSE(rack.StatusHint()->Lines().empty()) << c.what;
      EXPECT_EQ(rack.StatusHint()->Lines().front(), c.heading) << c.what;
    }
    EXPECT_TRUE(hover(c.row, false));
    EXPECT_FALSE(rack.ShowsStatusHint()) << c.what << ": the bubble goes with the pointer";
  }
  TheInstanceSlotFlags() = {};
}

}  // namespace
