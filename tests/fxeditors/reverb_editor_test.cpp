// The reverb editor's layouts, buttons, dimming, highlights and tuning pad
// against a fake reverb plug-in.
#include <gtest/gtest.h>

#include <algorithm>

#include "fxeditors/reverb_editor.h"
#include "gui/widgets/widget_event.h"
#include "tests/fxeditors/editor_test_support.h"

namespace {

using namespace tarvik_test;

// Runs the reverb editor against a fake stereo or mono plug-in that starts with the default value
// of every parameter. Tests change the device's values directly and call Refresh to make the
// editor read them, or they send mouse and click events and read the values and recorded calls
// back. Knob numbers match parameter indices, so a test can name a knob and its value by the same
// number. The clipboard is shared by all editors, so the fixture empties it before each test.
class FakeReverb : public FakePluginDevice {
 public:
  explicit FakeReverb(std::int32_t inputs) : FakePluginDevice(inputs, 2) {
    uniqueId = kOwnReverbId;
    version = 1000;
    parameters.assign(kReverbParameterCount, L"p");
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kReverbParameterCount); ++i)
      values.push_back(GetParameterDefault(kOwnReverbId, i));
    sampleRate_ = 44100;
  }
};

// Gives the expected set afresh, because the tests overwrite the values the device started with.
std::vector<float> Defaults() {
  std::vector<float> v;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(kReverbParameterCount); ++i)
    v.push_back(GetParameterDefault(kOwnReverbId, i));
  return v;
}

class ReverbEditorTest : public EditorTest {
 protected:
  // A negative first entry marks the clipboard as empty. Without this reset, a copy made in one
  // test would be pasted in the next. The number of inputs is a parameter so that a derived
  // fixture can run the same editor on a mono device.
  explicit ReverbEditorTest(std::int32_t inputs = 2) : device(inputs) {
    TheReverbClipboard()[0] = -1.0f;  // as at program start
    TheEffectEditorServices().buttonSize = 21;  // spacing 5, rows 19
  }
  ~ReverbEditorTest() override {
    if (editor_ != nullptr) editor_->Destroy();
  }

  // Call this once per test: the pointer is replaced and the destructor destroys only the editor
  // it holds last. Other widths are reached by laying the same editor out again.
  ReverbEditor& Make(std::int32_t width = 600) {
    editor_ = new ReverbEditor(&device, *track, EffectEditorMode::PluginWindow);
    editor_->Layout({width, 0}, false, {width, 0});
    editor_->OnShown(true);
    return *editor_;
  }
  // The editor is refreshed under the shared project lock, held only for this call.
  void Refresh() {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    editor_->Refresh();
  }
  // A click is told apart by the button's address carried in data1, as the editor handles the
  // clicks of all its buttons in one place. The refresh afterwards makes it read the values the
  // click has changed.
  void Click(ButtonControl& button) {
    WidgetEvent e{kEventControlClicked, 0};
    e.data1 = reinterpret_cast<std::uintptr_t>(&button);
    EXPECT_TRUE(editor_->HandleEvent(e));
    Refresh();
  }

  FakeReverb device;
  ReverbEditor* editor_ = nullptr;
};

// The limits come to 20 + 320 + 180 = 520 for two columns and 15 + 160 + 180 = 355 for one, and
// each is tested at the limit and one pixel below. The heights are 476 with buttons and 466
// without. Going from wide to narrow on one editor also checks that the tuning pad loses its
// parent when the delays are hidden.
TEST_F(ReverbEditorTest, TheWidthChoosesBetweenTheThreeLayouts) {
  // T2 = 4 × 5 + 2 × 160 + 180, T1 = 3 × 5 + 160 + 180.
  struct Case {
    std::int32_t width;
    std::int32_t layout;
    bool delays;
    bool buttons;
    std::int32_t height;
  } cases[] = {
      {520, 2, true, true, 21 * 20 + 21 + 35},
      {519, 1, false, true, 21 * 20 + 21 + 35},
      {355, 1, false, true, 21 * 20 + 21 + 35},
      {354, 0, false, false, 16 * 19 + 135 + 17 + 10},
  };
  ReverbEditor& editor = Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    editor.Layout({c.width, 0}, false, {c.width, 0});
    EXPECT_EQ(editor.LayoutMode(), c.layout);
    EXPECT_EQ(editor.DelaysShown(), c.delays);
    EXPECT_EQ(editor.TuningPad().Parent() != nullptr, c.delays);
    EXPECT_EQ(editor.ButtonsShown(), c.buttons);
    EXPECT_EQ(editor.RectRef().height, c.height);
    EXPECT_LT(editor.Knob(18).RectRef().Bottom(), editor.RectRef().height);
  }
}

// The columns are 160 wide with a pixel free on each side, so the knob column at 270 gives x = 271
// and a width of 158. Rows repeat every 20 pixels, 19 plus a gap of 1, which puts Delay 16 at 25 +
// 300 = 325. The X knob ends at 379 and the Y knob starts at 380.
TEST_F(ReverbEditorTest, TheWidestLayoutPlacesTheColumnsTheButtonsAndThePad) {
  ReverbEditor& editor = Make(600);
  // The knob column at 600 − 10 − 320, the delays at 600 − 5 − 160.
  EXPECT_EQ(editor.Knob(0).RectRef(), (Rect{271, 25, 158, 19}));
  EXPECT_EQ(editor.Knob(19).RectRef(), (Rect{436, 25, 158, 19}));
  EXPECT_EQ(editor.Knob(34).RectRef().y, 25 + 15 * 20);
  // The X and Y knobs share a row: 158 − 50 and 49 wide.
  EXPECT_EQ(editor.Knob(4).RectRef(), (Rect{271, 25 + 4 * 20 + 25, 108, 19}));
  EXPECT_EQ(editor.Knob(5).RectRef(), (Rect{271 + 158 - 49, 25 + 4 * 20 + 25, 49, 19}));
  EXPECT_FALSE(editor.Knob(5).showLabel);
  EXPECT_EQ(editor.Knob(0).Label(), L"Size");
  EXPECT_EQ(editor.Knob(19).Label(), L"Delay 1");
  EXPECT_EQ(editor.Knob(34).Label(), L"Delay 16");
  EXPECT_EQ(editor.Knob(10).id, 65807);
  EXPECT_EQ(editor.Display().RectRef(), (Rect{5, 5, 600 - 20 - 320, 476 - 10}));
  const Rect pad = editor.TuningPad().RectRef();
  EXPECT_EQ(pad.y, editor.Knob(34).RectRef().Bottom() + 19 + 5 + 2);
  EXPECT_EQ(pad.Bottom(), editor.Knob(18).RectRef().Bottom());
  const Rect copy = editor.CopyButton().RectRef();
  // Faces below the knobs, the row centred in the delay column (435..595).
  EXPECT_EQ(copy.y + ButtonControl::kShadowMargin, editor.Knob(18).RectRef().Bottom() + 1 + 5);
  // The space left and right of the buttons may differ by one pixel, as an odd remainder cannot be
  // halved.
  EXPECT_NEAR(copy.x - 435, 595 - editor.SwapButton().RectRef().Right(), 1);
}

// The height comes to 304 + 135 + 17 + 10 + 5 = 471 although 2000 is offered, so a rack editor
// does not fill the space. The knobs then start from y0 = 471 - 304 - 29 - 5 = 133, which leaves
// the display 123 pixels.
TEST_F(ReverbEditorTest, InARackTheNarrowLayoutPutsTheKnobsAcrossTheEditorBelowTheDisplay) {
  editor_ = new ReverbEditor(&device, *track, EffectEditorMode::Rack);
  editor_->Layout({300, 2000}, false, {300, 2000});
  ASSERT_EQ(editor_->LayoutMode(), 0);
  const std::int32_t h = editor_->RectRef().height;
  EXPECT_EQ(h, 16 * 19 + 135 + 17 + 10 + 5);
  const std::int32_t y0 = h - 16 * 19 - 29 - 5;
  EXPECT_EQ(editor_->Display().RectRef(), (Rect{5, 5, 290, y0 - 10}));
  EXPECT_EQ(editor_->Knob(0).RectRef(), (Rect{6, y0 + 1, 288, 19}));
  // Sixteen rows, groups 3 pixels apart, ending a spacing unit above the
  // bottom.
  EXPECT_EQ(h - editor_->Knob(18).RectRef().Bottom(), 5 + 1);
  EXPECT_FALSE(editor_->ButtonsShown());
}

// All values are moved to 0.3 first, so that finding the defaults afterwards proves the paste
// wrote them. The count of calls shows one change sent per parameter.
TEST_F(ReverbEditorTest, PasteBeforeAnyCopyAppliesTheDefaults) {
  ReverbEditor& editor = Make();
  std::fill(device.values.begin(), device.values.end(), 0.3f);
  Refresh();
  Click(editor.PasteButton());
  EXPECT_EQ(device.values, Defaults());
  EXPECT_EQ(device.calls.size(), kReverbParameterCount);
}

// The copied set has 0.9 at index 0, the later one 0.1 there and 0.2 at index 16. The first swap
// puts the copied set in the device and the later one in the clipboard; the second reverses both.
// The clipboard thus ends with the copied set, which the second editor then pastes.
TEST_F(ReverbEditorTest, CopyAndPasteCarryTheSetBetweenEditorsAndSwapTwiceRestoresBoth) {
  ReverbEditor& editor = Make();
  device.values[0] = 0.9f;
  Refresh();
  Click(editor.CopyButton());
  EXPECT_FLOAT_EQ(TheReverbClipboard()[0], 0.9f);
  const std::vector<float> copied = device.values;
  device.values[0] = 0.1f;
  device.values[16] = 0.2f;
  Refresh();
  const std::vector<float> own = device.values;
  Click(editor.SwapButton());
  EXPECT_EQ(device.values, copied);
  EXPECT_FLOAT_EQ(TheReverbClipboard()[0], 0.1f);
  Click(editor.SwapButton());
  EXPECT_EQ(device.values, own);
  EXPECT_FLOAT_EQ(TheReverbClipboard()[0], 0.9f);
  // A second editor pastes what the first copied.
  FakeReverb other(2);
  ReverbEditor& second = *new ReverbEditor(&other, *track, EffectEditorMode::PluginWindow);
  second.Layout({600, 0}, false, {600, 0});
  WidgetEvent e{kEventControlClicked, 0};
  e.data1 = reinterpret_cast<std::uintptr_t>(&second.PasteButton());
  second.HandleEvent(e);
  EXPECT_EQ(other.values, copied);
  // Another widget's click changes nothing.
  other.calls.clear();
  // The display's address stands where a button's would. The editor still takes the event but
  // sends the device nothing.
  e.data1 = reinterpret_cast<std::uintptr_t>(&second.Display());
  EXPECT_TRUE(second.HandleEvent(e));
  EXPECT_TRUE(other.calls.empty());
  // The second editor is destroyed here because the device it edits is a local of this test.
  second.Destroy();
}

// Indices 16 and 17 are the levels of reflections and diffusion. Without reflections knobs 4 to 10
// have no effect, and without diffusion knobs 12 and 13 and the sixteen delays have none. Knobs 0
// to 3 and 11 serve both parts and dim only when both levels are 0. Knobs 14 to 18 are not dimmed
// in any of these cases.
TEST_F(ReverbEditorTest, KnobsWithoutAudibleEffectAreDimmed) {
  ReverbEditor& editor = Make();
  const auto dimmed = [&] {
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < ReverbEditor::kKnobCount; ++i)
      if (editor.Knob(i).IsDimmed()) out.push_back(i);
    return out;
  };
  EXPECT_TRUE(dimmed().empty());
  device.values[16] = 0.0f;
  device.values[17] = 0.0f;
  Refresh();
  std::vector<std::int32_t> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  for (std::int32_t i = 19; i < 35; ++i) all.push_back(i);
  EXPECT_EQ(dimmed(), all);
  device.values[17] = 0.5f;  // diffusion only
  Refresh();
  EXPECT_EQ(dimmed(), (std::vector<std::int32_t>{4, 5, 6, 7, 8, 9, 10}));
  device.values[16] = 0.5f;  // reflections only
  device.values[17] = 0.0f;
  Refresh();
  std::vector<std::int32_t> diffusion{12, 13};
  for (std::int32_t i = 19; i < 35; ++i) diffusion.push_back(i);
  EXPECT_EQ(dimmed(), diffusion);
}

class MonoReverbEditorTest : public ReverbEditorTest {
 protected:
  MonoReverbEditorTest() : ReverbEditorTest(1) {}
};

// Knobs 6 and 7 place the second source. They are dimmed here with both levels at their defaults,
// where a stereo device has no dimmed knob, so the single input alone is the reason.
TEST_F(MonoReverbEditorTest, AMonoInputHidesTheSecondSourceAndDimsItsKnobs) {
  ReverbEditor& editor = Make();
  EXPECT_TRUE(editor.Display().IsSource2Hidden());
  EXPECT_TRUE(editor.Knob(6).IsDimmed());
  EXPECT_TRUE(editor.Knob(7).IsDimmed());
  EXPECT_FALSE(editor.Knob(4).IsDimmed());
  // The hidden marker cannot be grabbed where it would be.
  const Rect& plan = editor.Display().Plan().plan;
  // The point is worked out from the values of the hidden source, as if it were drawn. Another
  // marker may lie close enough to be taken instead, so the check only rules out index 6.
  const Point where = RoomMarkerPoint(plan, device.values[6], device.values[7]);
  WidgetEvent press{kEventLeftButton, 0, where.x, where.y};
  editor.Display().OnLeftDown(press);
  EXPECT_NE(editor.Display().DragXIndex(), 6);
}

// The microphone's position is held in parameters 8 and 9, so a drag opens two brackets, 8 before
// 9, and closes 9 last. The top edge of the plan gives 1 for the second value, so it grows upwards
// while screen coordinates grow downwards. The right press restores the position and ends the
// drag.
TEST_F(ReverbEditorTest, DraggingAMarkerSetsBothValuesAndHighlightsItsKnobs) {
  ReverbEditor& editor = Make();
  ReverbRoomDisplay& display = editor.Display();
  EXPECT_NEAR(display.Measures().height, 16.38, 0.005);
  const Point mic = display.MarkerPoint(ReverbRoomDisplay::kMic);
  WidgetEvent press{kEventLeftButton, 0, mic.x + 1, mic.y};
  display.OnLeftDown(press);
  // Highlights follow the drag state only when this is called, so the test calls it after the
  // press and again after the drag ends.
  editor.UpdateHighlights();
  EXPECT_EQ(display.DragXIndex(), 8);
  EXPECT_TRUE(editor.Knob(8).IsActive());
  EXPECT_TRUE(editor.Knob(9).IsActive());
  EXPECT_FALSE(editor.Knob(10).IsActive());
  EXPECT_FALSE(editor.Knob(4).IsActive());
  const Rect& plan = display.Plan().plan;
  WidgetEvent move{kEventMouseMove, 0, plan.x + 1, plan.y};
  display.OnMouseMove(move);
  EXPECT_FLOAT_EQ(device.values[8], 0.0f);
  EXPECT_FLOAT_EQ(device.values[9], 1.0f);
  WidgetEvent right{kEventRightButton, 0, 0, 0};
  display.OnRightDown(right);
  editor.UpdateHighlights();
  EXPECT_FLOAT_EQ(device.values[8], GetParameterDefault(kOwnReverbId, 8));
  EXPECT_FALSE(display.IsDragging());
  EXPECT_FALSE(editor.Knob(8).IsActive());
  EXPECT_EQ(device.calls.front(), "begin 8");
  EXPECT_EQ(device.calls[1], "begin 9");
  EXPECT_EQ(device.calls.back(), "end 9");
}

// Alt turns the drag into one of direction: the press at the plan's top edge, straight above the
// microphone, sets 0.5 at once, and a point straight below gives 0. Only parameter 10 is edited,
// so the position knobs 4 to 9 stay unlit.
TEST_F(ReverbEditorTest, AnAltPressTurnsTheMicrophoneAndHighlightsOnlyMicAngle) {
  ReverbEditor& editor = Make();
  ReverbRoomDisplay& display = editor.Display();
  const Point mic = display.MarkerPoint(ReverbRoomDisplay::kMic);
  WidgetEvent press{kEventLeftButton, kEventAlt, mic.x, display.Plan().plan.y};
  display.OnLeftDown(press);
  editor.UpdateHighlights();
  EXPECT_FLOAT_EQ(device.values[10], 0.5f);  // straight above
  EXPECT_TRUE(display.IsAngleDrag());
  for (std::int32_t i = 4; i <= 9; ++i) EXPECT_FALSE(editor.Knob(i).IsActive()) << i;
  EXPECT_TRUE(editor.Knob(10).IsActive());
  WidgetEvent below{kEventMouseMove, 0, mic.x, mic.y + 10};
  display.OnMouseMove(below);
  EXPECT_FLOAT_EQ(device.values[10], 0.0f);
  WidgetEvent up{kEventLeftButton, kEventReleased, 0, 0};
  display.OnLeftUp(up);
  editor.UpdateHighlights();
  EXPECT_FALSE(editor.Knob(10).IsActive());
  EXPECT_EQ(device.calls.back(), "end 10");
}

// The press goes to the editor, not to the pad, and is finished at once, so no pressed state
// remains. The delays start at index 19 and must come out in rising order. Each recorded call has
// to begin with set, which rules out any begin or end bracket. A press 30 pixels above the pad is
// left untaken.
TEST_F(ReverbEditorTest, APadPressSendsSortedDelaysAsPlainChanges) {
  ReverbEditor& editor = Make();
  const Rect pad = editor.TuningPad().RectRef();
  // Left of the pad's inner area: no randomness; bottom: one pass.
  WidgetEvent press{kEventLeftButton, 0, pad.x, pad.Bottom() - 1};
  EXPECT_TRUE(editor.OnLeftDown(press));
  EXPECT_FALSE(editor.IsPadPressed());
  EXPECT_TRUE(std::is_sorted(device.values.begin() + 19, device.values.end()));
  for (const std::string& call : device.calls) EXPECT_EQ(call.rfind("set ", 0), 0u) << call;
  WidgetEvent elsewhere{kEventLeftButton, 0, pad.x, pad.y - 30};
  EXPECT_FALSE(editor.OnLeftDown(elsewhere));
}

}  // namespace
