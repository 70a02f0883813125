// The equaliser editor's layouts, its band buttons and the dimming of its
// knobs, against a fake equaliser.
#include <gtest/gtest.h>

#include "fxeditors/eq_band_commands.h"
#include "fxeditors/eq_editor.h"
#include "gui/widgets/widget_event.h"
#include "tests/fxeditors/editor_test_support.h"

namespace {

using namespace tarvik_test;

// Runs a real EqEditor against a fake equaliser and checks its layout, band buttons, dimming and
// highlights. A test calls Make once, changes device.values or sends events, then syncs or
// refreshes so that the editor takes up the new values. Each band owns five consecutive
// parameters, so band index b is switched by parameter 5 * b. The editor points at the device and
// the track, so the destructor destroys it before either goes.
class EqEditorTest : public EditorTest {
 protected:
  EqEditorTest() : device(2, 2) { MakeEqualizer(device); }

  EqEditor& Make(EffectEditorMode mode) {
    editor_ = new EqEditor(&device, *track, mode);
    return *editor_;
  }
  ~EqEditorTest() override {
    if (editor_ != nullptr) editor_->Destroy();
  }
  void Click(EqEditor& editor, std::int32_t band, std::uint32_t flags) {
    WidgetEvent e{kEventControlClicked, flags};
    // The event names its sender by address, which is how the editor can tell which band's button
    // was clicked.
    e.data1 = reinterpret_cast<std::uintptr_t>(&editor.EnableButton(band));
    EXPECT_TRUE(editor.HandleEvent(e));
  }

  FakePluginDevice device;
  EqEditor* editor_ = nullptr;
};

TEST_F(EqEditorTest, WindowsLargeEnoughShowTheStripsAndEverythingElseOnlyTheCurve) {
  EqEditor& editor = Make(EffectEditorMode::PluginWindow);
  editor.Layout({1000, 700}, true, {1000, 700});
  const PixelSize minimum = editor.MinimumFullSize();
  // The strips appear only from the minimum width up, so the checks below mean something only if
  // 1000 exceeds it.
  ASSERT_LT(minimum.width, 1000);
  EXPECT_TRUE(editor.StripsShown());
  EXPECT_EQ(editor.RectRef().height, 700);
  const std::int32_t sp = TheEffectEditorServices().Spacing();
  const std::int32_t h = TheEffectEditorServices().buttonSize + 4;
  // The curve gets what six button rows, three gaps and 7 pixels leave. With a button size of 16
  // and a spacing of 4, h is 20 and the view is 700 - 120 - 12 - 7 = 561 high.
  EXPECT_EQ(editor.View().RectRef().height, 700 - 6 * h - 3 * sp - 7);
  EXPECT_TRUE(editor.View().fineGrid);

  // Not filling: the minimum height.
  editor.Layout({1000, 700}, false, {1000, 700});
  EXPECT_EQ(editor.RectRef().height, minimum.height);

  // Narrower than the minimum: only the curve, at the window's size.
  editor.Layout({minimum.width - 1, 700}, true, {minimum.width - 1, 700});
  EXPECT_FALSE(editor.StripsShown());
  EXPECT_EQ(editor.RectRef().height, 700);
  EXPECT_EQ(editor.View().RectRef().width, minimum.width - 1 - 2 * sp);
}

TEST_F(EqEditorTest, ARackRowShowsTheCurveAtHalfItsWidthWithAnOddHeight) {
  EqEditor& editor = Make(EffectEditorMode::Rack);
  const std::int32_t sp = TheEffectEditorServices().Spacing();
  for (std::int32_t width : {200, 201, 330}) {
    editor.Layout({width, 2000 + 2 * sp}, false, {width, 2000 + 2 * sp});
    EXPECT_FALSE(editor.StripsShown());
    // Setting the lowest bit makes an even height odd. With a spacing of 4, a width of 200 gives
    // 192 / 2 + 8 = 104, which becomes 105.
    EXPECT_EQ(editor.RectRef().height, ((width - 2 * sp) / 2 + 2 * sp) | 1) << width;
    EXPECT_EQ(editor.RectRef().height % 2, 1);
    EXPECT_EQ(editor.View().fineGrid, width - 2 * sp >= 300);
  }
}

TEST_F(EqEditorTest, ShiftClickSolosABandAndAPlainClickToggles) {
  EqEditor& editor = Make(EffectEditorMode::PluginWindow);
  editor.OnShown(true);
  Click(editor, 2, kEventShift);
  // A solo writes the switch of all six bands: 1 to the clicked one, parameter 2 * 5 = 10, and 0
  // to the rest.
  EXPECT_EQ(device.calls, (std::vector<std::string>{"set 0 0", "set 5 0", "set 10 1", "set 15 0", "set 20 0",
                                                    "set 25 0"}));
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    // Brings the soloed state into the editor, so the plain click that follows finds the band on
    // and writes 0.
    editor.SyncFromParameters();
  }
  device.calls.clear();
  Click(editor, 2, 0);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"set 10 0"}));
}

TEST_F(EqEditorTest, TheGainIsDimmedUnlessTheBandIsOnWithAShelfOrParametricType) {
  EqEditor& editor = Make(EffectEditorMode::PluginWindow);
  const auto sync = [&] {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    editor.SyncFromParameters();
  };
  sync();  // every control at first: the cache starts empty
  EXPECT_TRUE(editor.GainKnob(1).IsDimmed()) << "band 2 is off";
  EXPECT_TRUE(editor.TypeSelector(1).IsDimmed());
  device.values[5] = 1.0f;
  sync();
  EXPECT_FALSE(editor.TypeSelector(1).IsDimmed());
  struct Case {
    std::int32_t type;
    bool dimmed;
  } cases[] = {{4, true}, {1, false}, {3, true}, {0, false}, {6, true}, {2, false}, {5, true}};
  // The expected dimming flips from each row to the next, so a state left over from the row before
  // cannot pass. Types 0 to 2 keep the gain lit and 3 to 6 dim it.
  for (const Case& c : cases) {
    device.values[6] = EqBandTypeValue(c.type);
    sync();
    EXPECT_EQ(editor.GainKnob(1).IsDimmed(), c.dimmed) << "type " << c.type;
  }
  device.values[5] = 0.0f;
  sync();
  EXPECT_TRUE(editor.FreqKnob(1).IsDimmed());
  EXPECT_TRUE(editor.QKnob(1).IsDimmed());
  EXPECT_TRUE(editor.GainKnob(1).IsDimmed());
}

TEST_F(EqEditorTest, DraggingAHandleHighlightsItsFreqAndGainKnobs) {
  EqEditor& editor = Make(EffectEditorMode::PluginWindow);
  editor.Layout({1000, 700}, true, {1000, 700});
  device.values[10] = 1.0f;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    // Handles are placed by a refresh, so the band must be switched on before it and Handle read
    // after it.
    editor.View().Refresh();
  }
  const Point h = editor.View().Handle(2);
  WidgetEvent press{kEventLeftButton, 0, h.x, h.y};
  editor.View().OnLeftDown(press);
  editor.UpdateHighlights();
  EXPECT_TRUE(editor.FreqKnob(2).IsActive());
  EXPECT_TRUE(editor.GainKnob(2).IsActive());
  // A plain drag moves frequency and gain only, so the Q knob stays inactive.
  EXPECT_FALSE(editor.QKnob(2).IsActive());
  EXPECT_FALSE(editor.FreqKnob(1).IsActive());
  WidgetEvent up{kEventLeftButton, kEventReleased};
  editor.View().OnLeftUp(up);
  editor.UpdateHighlights();
  EXPECT_FALSE(editor.FreqKnob(2).IsActive());
}

}  // namespace
