// The generic editor's rows from the device definition's tree, their
// layout and their editing against a fake plug-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "fxeditors/generic_effect_editor.h"
#include "gui/scrolling/scroll_input.h"
#include "gui/widgets/widget_event.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/objects/folder.h"
#include "tests/fxeditors/editor_test_support.h"

namespace {

using namespace tarvik_test;
using M = EffectEditorMode;

// Builds a small tree of folders and plug-in parameters under a device definition, links it to a
// track through a device map, and checks the rows an editor makes from it. Each test shapes the
// tree first and then calls Make, since the mode is fixed at construction; it then compares row
// names, rectangles or the calls recorded by the fake device. RowEditTest adds mouse gestures
// passed straight to a row. Tree changes reach a living editor only through the signal queue, so
// the rebuild test delivers pending signals before it looks at the rows.
class GenericEffectEditorTest : public EditorTest {
 protected:
  // The signals are created before the first model object and destroyed after the last. The names
  // and values run in parallel, so index 1 is Resonance at 0.25. The definition is reachable by
  // the editor only through the track's map, which is why that link is made as well as the tree.
  GenericEffectEditorTest() : device(2, 2), root(new Folder()) {
    ModelSignals::Create();
    device.parameters = {L"Cutoff", L"Resonance", L"Mode", L"Drive"};
    device.values = {0.5f, 0.25f, 0.0f, 1.0f};
    definition = new DeviceDefinition();
    definition->AttachChild(token, *root, nullptr);
    map = new DeviceMap();
    map->AttachChild(token, *root, nullptr);
    map->SetDeviceDefinition(token, definition);
    track->SetDeviceMap(token, map);
  }
  // The order matters: the editor goes first because it was given the device and the track, then
  // the track lets go of the map before the tree holding the map is released. Signals still queued
  // by these steps are delivered while ModelSignals exists.
  ~GenericEffectEditorTest() override {
    if (editor != nullptr) editor->Destroy();
    track->SetDeviceMap(token, nullptr);
    root.reset();
    SignalQueue::DeliverPending();
    ModelSignals::Destroy();
  }

  Folder* AddFolder(DatabaseObject& parent, const wchar_t* name) {
    auto* folder = new Folder();
    folder->SetName(token, name);
    folder->AttachChild(token, parent, nullptr);
    return folder;
  }
  // The index serves twice, as the plug-in parameter index and as the position of the name in
  // device.parameters, where at() throws for anything outside 0 to 3. The parameter is fully set
  // up before it is attached. By default it shows in both racks.
  Parameter* AddParameter(DatabaseObject& parent, std::int32_t index, bool rack = true, bool mixer = true) {
    auto* parameter = new Parameter();
    parameter->SetKind(token, parameter_kind::kPlugin);
    parameter->SetPluginParameterIndex(token, index);
    parameter->SetName(token, device.parameters.at(std::size_t(index)));
    parameter->SetShowInRack(token, rack, false);
    parameter->SetShowInMixer(token, mixer, false);
    parameter->AttachChild(token, parent, nullptr);
    return parameter;
  }
  // Only one editor lives at a time. A second call destroys the first, so references to it or to
  // its rows must not be used afterwards.
  GenericEffectEditor& Make(M mode) {
    if (editor != nullptr) editor->Destroy();
    editor = new GenericEffectEditor(token, &device, *track, mode);
    return *editor;
  }
  // The rows as names, headers in brackets.
  std::vector<std::wstring> Rows() const {
    std::vector<std::wstring> names;
    for (std::size_t i = 0; i < editor->RowCount(); ++i) {
      GenericParameterRow& row = editor->Row(i);
      names.push_back(row.IsHeader() ? L"[" + row.Object()->GetName() + L"]" : row.Object()->GetName());
    }
    return names;
  }

  FakePluginDevice device;
  Owned<Folder> root;
  DeviceDefinition* definition = nullptr;
  DeviceMap* map = nullptr;
  GenericEffectEditor* editor = nullptr;
};

using Names = std::vector<std::wstring>;

// Cutoff is flagged for the rack only, Resonance for the mixer only and Mode for both, so each
// mode gives a different list. The plug-in window ignores both flags. No list holds a bracketed
// name, because the one folder with plug-in parameters stands in for the root.
TEST_F(GenericEffectEditorTest, ALoneFolderOfPluginParametersIsTheRootAndTheModesFilterTheRows) {
  Folder* vst = AddFolder(*definition, L"VST Parameters");
  AddParameter(*vst, 0, true, false);
  AddParameter(*vst, 1, false, true);
  AddParameter(*vst, 2, true, true);
  // MIDI parameters of another kind make no rows and no second root.
  Folder* midi = AddFolder(*definition, L"MIDI Parameters");
  auto* bend = new Parameter();
  bend->SetMidiMessage(token, 0xE0, 0);
  bend->AttachChild(token, *midi, nullptr);
  struct Case {
    M mode;
    Names rows;
  } cases[] = {{M::PluginWindow, {L"Cutoff", L"Resonance", L"Mode"}},
               {M::Rack, {L"Cutoff", L"Mode"}},
               {M::MixerRack, {L"Resonance", L"Mode"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    Make(c.mode);
    EXPECT_EQ(Rows(), c.rows);
  }
}

// Rows follow the order of attachment, depth first: Deep was attached to Amp before Mode, so Drive
// precedes Mode. In the rack neither Drive nor Mode is flagged, which leaves Amp and Deep empty
// and drops their headers as well. The mixer rack keeps Cutoff and Drive without any header.
TEST_F(GenericEffectEditorTest, TwoFoldersGetHeadersExceptInMixerRacksAndEmptyOnesNone) {
  Folder* filter = AddFolder(*definition, L"Filter");
  AddParameter(*filter, 0);
  AddParameter(*filter, 1, true, false);
  Folder* amp = AddFolder(*definition, L"Amp");
  Folder* deep = AddFolder(*amp, L"Deep");
  AddParameter(*deep, 3, false, true);
  AddParameter(*amp, 2, false, false);
  AddFolder(*definition, L"Nothing");
  Make(M::PluginWindow);
  EXPECT_EQ(Rows(), (Names{L"[Filter]", L"Cutoff", L"Resonance", L"[Amp]", L"[Deep]", L"Drive", L"Mode"}));
  Make(M::Rack);
  EXPECT_EQ(Rows(), (Names{L"[Filter]", L"Cutoff", L"Resonance"}));
  Make(M::MixerRack);
  EXPECT_EQ(Rows(), (Names{L"Cutoff", L"Drive"}));
}

// The parameter stays in the tree throughout; only the path from the track to it is cut, first
// between map and definition and then between track and map. Either gap has to give an empty
// editor, not a failure.
TEST_F(GenericEffectEditorTest, WithoutAMappingOrDefinitionThereAreNoRows) {
  AddParameter(*definition, 0);
  map->SetDeviceDefinition(token, nullptr);
  EXPECT_EQ(Make(M::PluginWindow).RowCount(), 0u);
  track->SetDeviceMap(token, nullptr);
  EXPECT_EQ(Make(M::Rack).RowCount(), 0u);
}

// In the racks the first row lies 6 pixels in, one spacing of 5 plus 1, which leaves 300 - 12 =
// 288 for its width. The compact height is 1 + 30 + 1 + 30 + 1 = 63, and two spacings make it 73.
TEST_F(GenericEffectEditorTest, LayoutPlacesRowsByModeAndWidth) {
  // The button size belongs to services shared by the editors, so it is set before any layout that
  // should depend on it.
  TheEffectEditorServices().buttonSize = 21;  // spacing 5, row height 19
  AddParameter(*definition, 0);
  AddParameter(*definition, 1);
  struct Case {
    M mode;
    std::int32_t width;
    Rect first;
    std::int32_t height;
  } cases[] = {
      {M::PluginWindow, 300, {0, 1, 300, 19}, 41},  // 1 + 19 + 1 + 19, +2 - 1
      {M::Rack, 300, {6, 6, 288, 19}, 51},          // the same plus two spacing units
      {M::Rack, 140, {6, 6, 128, 30}, 73},          // narrower than 150: two lines of 15
      {M::MixerRack, 300, {6, 6, 288, 30}, 73},     // always compact
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.width);
    GenericEffectEditor& e = Make(c.mode);
    e.Layout({c.width, 0}, false, {c.width, 0});
    EXPECT_EQ(e.Row(0).RectRef(), c.first);
    EXPECT_EQ(e.Row(1).RectRef().y, c.first.y + c.first.height + 1);
    EXPECT_EQ(e.RectRef().height, c.height);
    EXPECT_EQ(e.RectRef().width, c.width);
  }
  // A window fills the height it is given, and takes the available width
  // when the rows fit.
  GenericEffectEditor& window = Make(M::PluginWindow);
  window.Layout({400, 300}, true, {250, 300});
  EXPECT_EQ(window.RectRef().width, 400);
  EXPECT_EQ(window.RectRef().height, 300);
  // The rows take the available 400 pixels too, not the 250 passed as the last size.
  EXPECT_EQ(window.Row(1).RectRef().width, 400);
}

// An empty rack keeps the height of one row plus 2 and two spacings of 5, 31 pixels in all, which
// leaves an area that can be clicked. The other two modes shrink to nothing.
TEST_F(GenericEffectEditorTest, AnEmptyEditorTakesRoomOnlyInARack) {
  TheEffectEditorServices().buttonSize = 21;
  for (M mode : {M::PluginWindow, M::Rack, M::MixerRack}) {
    GenericEffectEditor& e = Make(mode);
    e.Layout({200, 0}, false, {200, 0});
    EXPECT_EQ(e.RectRef().height, mode == M::Rack ? 19 + 2 + 10 : 0) << int(mode);
  }
}

// The same editor is kept throughout, so the rows have to change in place. Each delivery is
// expected to raise Changed once: first for the rack flag, then for the added parameter, which
// makes two.
TEST_F(GenericEffectEditorTest, ARebuildFollowsTheTreeAndRackFlagsAndAsksForALayout) {
  Parameter* cutoff = AddParameter(*definition, 0, false, false);
  GenericEffectEditor& e = Make(M::Rack);
  EXPECT_EQ(e.RowCount(), 0u);
  int changes = 0;
  SignalCallback changed{&changes, [](void* n) { ++*static_cast<int*>(n); }};
  changed.ConnectTo(e.Changed);
  cutoff->SetShowInRack(token, true, true);
  SignalQueue::DeliverPending();
  EXPECT_EQ(Rows(), (Names{L"Cutoff"}));
  AddParameter(*definition, 1);
  SignalQueue::DeliverPending();
  EXPECT_EQ(Rows(), (Names{L"Cutoff", L"Resonance"}));
  EXPECT_EQ(changes, 2);
  // The callback writes to a local counter and is connected to the editor, so it is closed while
  // both still exist.
  changed.Close();
}

class RowEditTest : public GenericEffectEditorTest {
 protected:
  // The result is row 0 whatever parameter is passed, so the parameter must be the first row of
  // the tree. Taking it as an argument lets a caller add it in the same expression, before the
  // editor is built.
  GenericParameterRow& RowFor(Parameter* parameter) {
    (void)parameter;
    GenericEffectEditor& e = Make(M::PluginWindow);
    e.Layout({300, 0}, false, {300, 0});
    return e.Row(0);
  }
  static void Press(GenericParameterRow& row, Point at, std::uint32_t flags = 0) {
    WidgetEvent e{kEventLeftButton, flags, at.x, at.y};
    row.OnLeftDown(e);
  }
  // The move carries no modifier flags, so a fine drag depends on the Shift seen at the press.
  static void Move(GenericParameterRow& row, Point at) {
    WidgetEvent e{kEventMouseMove, 0, at.x, at.y};
    row.OnMouseMove(e);
  }
  static void Release(GenericParameterRow& row) {
    WidgetEvent e{kEventLeftButton, kEventReleased};
    row.OnLeftUp(e);
  }
};

// The stepped case from -64 to 63 starts at 0.5, which is 63.5 of 127 steps and rounds to 64; two
// pixels to the left take one step off, giving 63 / 127. In the continuous case 40 pixels are 20
// pairs of 50 steps, 1000 of 10000, so 0.25 becomes 0.35.
TEST_F(RowEditTest, AContinuousParameterMovesInHundredthsAndASteppedOneAStepPerTwoPixels) {
  struct Case {
    std::int32_t from, to;  // equal: continuous
    float start;
    Point to_;
    std::uint32_t flags;
    float value;
  } cases[] = {
      {0, 0, 0.25f, {4, 0}, 0, 0.26f},           // 10001 steps over 200: 50 per pixel pair, held to 100
      {0, 0, 0.25f, {40, 0}, 0, 0.35f},
      {0, 0, 0.25f, {2, 0}, kEventShift, 0.2501f},
      {0, 127, 0.0f, {20, 0}, 0, 10.0f / 127.0f},  // 128 steps: one per two pixels
      {0, 127, 1.0f, {40, 0}, 0, 1.0f},            // held at the top
      {-64, 63, 0.5f, {-2, 0}, 0, 63.0f / 127.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " to " << c.to_.x);
    Parameter* parameter = AddParameter(*definition, 1);
    parameter->SetRange(token, c.from, c.to, c.from, 0);
    GenericParameterRow& row = RowFor(parameter);
    // The start value is written after the row exists, so the press has to read it from the
    // device. Clearing the calls makes the opening of the gesture the first one recorded.
    device.values[1] = c.start;
    device.calls.clear();
    Press(row, {0, 0}, c.flags);
    EXPECT_TRUE(row.IsDragging());
    Move(row, c.to_);
    Release(row);
    EXPECT_FALSE(row.IsDragging());
    EXPECT_NEAR(device.values[1], c.value, 1e-5f);
    // Two calls are the minimum, the bracket itself, as a drag already held at the top has no new
    // value to send.
    ASSERT_GE(device.calls.size(), 2u);
    EXPECT_EQ(device.calls.front(), "begin 1");
    EXPECT_EQ(device.calls.back(), "end 1");
    // The editor is destroyed before the parameter its row shows, and the pointer is cleared so
    // that neither Make nor the destructor destroys it again. With the parameter deleted, the next
    // case again finds its own at row 0.
    editor->Destroy();
    editor = nullptr;
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    parameter->Delete(hold);
  }
}

// The drag raises 0.25 to 0.35; the right press puts 0.25 back and closes the bracket while the
// left button is still down. The Ctrl-click sends a single set without a bracket, and the second
// one sends nothing because the value is already 0.
TEST_F(RowEditTest, ARightPressRestoresAndCtrlClickSetsTheTableDefault) {
  GenericParameterRow& row = RowFor(AddParameter(*definition, 1));
  device.values[1] = 0.25f;
  Press(row, {0, 0});
  Move(row, {40, 0});
  WidgetEvent right{kEventRightButton, 0, 40, 0};
  row.OnRightDown(right);
  EXPECT_FALSE(row.IsDragging());
  EXPECT_FLOAT_EQ(device.values[1], 0.25f);
  EXPECT_EQ(device.calls.back(), "end 1");
  // A plug-in the program knows nothing of has 0 as every default.
  device.calls.clear();
  Press(row, {5, 5}, kEventCtrl);
  EXPECT_FALSE(row.IsDragging());
  EXPECT_EQ(device.calls, (std::vector<std::string>{"set 1 0"}));
  Press(row, {5, 5}, kEventCtrl);
  EXPECT_EQ(device.calls.size(), 1u);
}

TEST_F(RowEditTest, ASteppedDialShowsItsZeroOffsetAsOriginAndRoundsTheValue) {
  Parameter* parameter = AddParameter(*definition, 1);
  // The last argument, 64, is the offset expected back as the dial's origin, while the dial's ends
  // stay at 0 and 127.
  parameter->SetRange(token, 0, 127, 0, 64);
  GenericParameterRow& row = RowFor(parameter);
  // 64 / 127 in single precision comes back as step 64, not 63.
  EXPECT_EQ(row.SetDialRange(*parameter, 64.0f / 127.0f), 64);
  EXPECT_EQ(row.Dial().origin, 64);
  EXPECT_EQ(row.Dial().minimum, 0);
  EXPECT_EQ(row.Dial().maximum, 127);
}

// A left press counter the test advances.
class CountedPresses : public ScrollInputSource {
 public:
  bool LastInputFromTouch() override { return false; }
  std::int32_t LeftPressCount() override { return presses; }
  std::int32_t GestureSequence() override { return 1; }
  void ForgetRightPressWindow() override {}
  std::int32_t ScrollBarThickness(bool) override { return 16; }
  // Raising this between a press and its release makes the editor see that another press came in
  // between; the gesture number stays fixed, so the count is all that differs.
  std::int32_t presses = 1;
};

// The empty rack is 31 pixels high with a margin of 5, so (2, 2) falls outside the frame and (50,
// 10) inside.
TEST_F(GenericEffectEditorTest, TheEmptyRackTakesAPressInsideItsFrameAndOnlyAnUninterruptedClick) {
  TheEffectEditorServices().buttonSize = 21;
  CountedPresses presses;
  SetScrollInputSource(&presses);
  GenericEffectEditor& e = Make(M::Rack);
  e.Layout({200, 0}, false, {200, 0});
  WidgetEvent outside{kEventLeftButton, 0, 2, 2};
  EXPECT_FALSE(e.OnLeftDown(outside));
  WidgetEvent inside{kEventLeftButton, 0, 50, 10};
  EXPECT_TRUE(e.OnLeftDown(inside));
  presses.presses = 2;  // another press came first: the release is only taken
  WidgetEvent release{kEventLeftButton, kEventReleased, 50, 10};
  EXPECT_TRUE(e.OnLeftUp(release));
  // Outside an inspector a click does nothing either; no other mode takes it.
  EXPECT_TRUE(e.OnLeftDown(inside));
  EXPECT_TRUE(e.OnLeftUp(release));
  EXPECT_FALSE(Make(M::PluginWindow).OnLeftDown(inside));
  // The source is a local object behind a global pointer, so it is withdrawn before the test
  // returns.
  SetScrollInputSource(nullptr);
}

}  // namespace
