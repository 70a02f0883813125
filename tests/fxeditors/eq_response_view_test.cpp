// The response view's mouse edits and its reading of the plug-in's record,
// against a fake equaliser.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "fxeditors/eq_curve_plot.h"
#include "fxeditors/eq_editor.h"
#include "fxeditors/eq_response_reader.h"
#include "fxeditors/eq_response_view.h"
#include "gui/widgets/widget_event.h"
#include "tests/fxeditors/editor_test_support.h"

namespace {

using namespace tarvik_test;

// Sends mouse events to the response view of a rack editor and checks the parameter writes, hints
// and data requests that follow. The fake device answers the curve request with the address of the
// fixture's own record, and logs each request and parameter call. Handles and hover texts come
// from device.values, so tests set these and call Refresh before they read a handle. Band index b
// uses parameters 5 * b to 5 * b + 4: switch, type, frequency, gain and Q. The reader tests at the
// end check which records are accepted at all.
class EqResponseViewTest : public EditorTest {
 protected:
  EqResponseViewTest() : device(2, 2) {
    MakeEqualizer(device);
    // Only the curve request returns a pointer; any other request is answered with 1. The lambda
    // holds `this`, so the record it hands out lives as long as the fixture.
    device.vendor = [this](VstInt32 index, VstIntPtr, void*) -> VstIntPtr {
      requests.push_back(index);
      return index == kEqRequestResponseCurve ? reinterpret_cast<VstIntPtr>(&record) : 1;
    };
    // The record is filled before the editor exists, so that no read can find it without arrays.
    // Of the 512 entries 128 are used; the arrays also have room for the larger accepted counts,
    // 256 and 512.
    record.magnitude = magnitudes.data();
    record.phase = phases.data();
    record.pointCount = 128;
    editor = new EqEditor(&device, *track, EffectEditorMode::Rack);
    editor->Layout({420, 2000}, false, {420, 2000});
    // Drops what construction and layout may have logged, so a test's first entry comes from its
    // own edit.
    device.calls.clear();
  }
  ~EqResponseViewTest() override { editor->Destroy(); }

  EqResponseView& View() { return editor->View(); }
  void Left(Point at, std::uint32_t flags = 0) {
    WidgetEvent e{kEventLeftButton, flags, at.x, at.y};
    View().OnLeftDown(e);
  }
  void Move(Point at) {
    WidgetEvent e{kEventMouseMove, 0, at.x, at.y};
    View().OnMouseMove(e);
  }
  void Up() {
    WidgetEvent e{kEventLeftButton, kEventReleased};
    View().OnLeftUp(e);
  }
  void Refresh() {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    View().Refresh();
  }

  FakePluginDevice device;
  EqResponseCurve record;
  std::array<float, 512> magnitudes{};
  std::array<float, 512> phases{};
  std::vector<VstInt32> requests;
  EqEditor* editor = nullptr;
};

TEST_F(EqResponseViewTest, HandlesSitAtTheEnabledBandsFrequencyAndGain) {
  device.values[5] = 1.0f;     // band 2 on
  device.values[8] = 0.75f;    // +9 dB
  Refresh();
  const EqCurvePlot& plot = View().Plot();
  EXPECT_EQ(View().Handle(1).x, plot.ColumnOfFrequency(EqFrequencyOfValue(device.values[7])));
  // The value 0.75 on the -18 to +18 dB scale is -18 + 36 * 0.75 = 9 dB.
  EXPECT_EQ(View().Handle(1).y, plot.RowOfLevel(9.0f));
  EXPECT_EQ(View().Handle(0).x, -1) << "a band that is off has no handle";
}

TEST_F(EqResponseViewTest, ADragMovesTheNearestBandKeepingTheGripAndEndsItsBrackets) {
  device.values[5] = 1.0f;
  Refresh();
  const Point handle = View().Handle(1);
  Left({handle.x + 30, handle.y + 20});  // no distance limit, no jump
  EXPECT_EQ(View().FirstDragParameter(), 7);
  EXPECT_EQ(View().SecondDragParameter(), 8);
  // The press alone changes nothing, although it lies 30 pixels right of the handle and 20 below
  // it.
  EXPECT_NEAR(device.values[7], GetParameterDefault(kOwnEqualizerId, 7), 1e-6f);
  // The grip offset of (30, 20) is taken off again: the pointer at (+70, +10) puts the handle at
  // (+40, -10), the position the next checks convert to values.
  Move({handle.x + 30 + 40, handle.y + 20 - 10});
  const EqCurvePlot& plot = View().Plot();
  EXPECT_NEAR(device.values[7], EqValueOfFrequency(plot.FrequencyOfColumn(float(handle.x + 40))), 1e-5f);
  EXPECT_NEAR(device.values[8], EqValueOfGain(plot.LevelOfRow(float(handle.y - 10))), 1e-5f);
  Up();
  EXPECT_EQ(View().FirstDragParameter(), -1);
  // Both parameters are opened before the first write and closed after the last, in the same
  // order, so the writes lie inside the brackets.
  EXPECT_EQ(device.calls.front(), "begin 7");
  EXPECT_EQ(device.calls[1], "begin 8");
  EXPECT_EQ(device.calls[device.calls.size() - 2], "end 7");
  EXPECT_EQ(device.calls.back(), "end 8");
}

TEST_F(EqResponseViewTest, AnAltDragMovesQByTheDiagonalOver400Pixels) {
  device.values[5] = 1.0f;
  device.values[9] = 0.5f;
  Refresh();
  const Point h = View().Handle(1);
  struct Case {
    Point by;
    float q;
  } cases[] = {{{100, 100}, 0.5f}, {{100, 0}, 0.75f}, {{0, -40}, 0.6f}, {{-400, 400}, 0.0f}, {{800, 0}, 1.0f}};
  for (const Case& c : cases) {
    // Each case starts from 0.5 again. Q does not move the handle, so `h` stays valid without a
    // refresh.
    device.values[9] = 0.5f;
    Left(h, kEventAlt);
    EXPECT_EQ(View().FirstDragParameter(), 9);
    EXPECT_EQ(View().SecondDragParameter(), -1);
    Move({h.x + c.by.x, h.y + c.by.y});
    Up();
    EXPECT_NEAR(device.values[9], c.q, 1e-6f) << c.by.x << "," << c.by.y;
  }
}

TEST_F(EqResponseViewTest, ARightPressDuringADragRestoresThePressValues) {
  device.values[5] = 1.0f;
  Refresh();
  const float frequency = device.values[7];
  const float gain = device.values[8];
  const Point h = View().Handle(1);
  Left(h);
  Move({h.x + 50, h.y - 30});
  WidgetEvent right{kEventRightButton, 0, h.x + 50, h.y - 30};
  View().OnRightDown(right);
  // The comparison is exact on purpose: a value worked out again from a pixel position could
  // differ in its last digits from the one held at the press.
  EXPECT_EQ(device.values[7], frequency);
  EXPECT_EQ(device.values[8], gain);
  EXPECT_EQ(View().FirstDragParameter(), -1);
}

TEST_F(EqResponseViewTest, ADoubleClickOnAHandleRemovesItsBandAndElsewhereAddsTheFirstFreeBand) {
  device.values[5] = 1.0f;  // band 2 on; bands 1 and 3 .. 6 off
  Refresh();
  const Point h = View().Handle(1);
  View().OnMouseEnter(h);
  // The click lands 3 pixels right of the handle and 4 above it, so a removal does not need an
  // exact hit.
  Left({h.x + 3, h.y - 4}, kEventDoubleClick);
  EXPECT_EQ(device.values[5], 0.0f);
  EXPECT_EQ(View().FirstDragParameter(), -1) << "a removal starts no drag";

  const Point at{60, 30};
  // The removal left all bands off, so the first free one is band index 0. Its frequency and gain,
  // parameters 2 and 3, are taken from the clicked column and row.
  Left(at, kEventDoubleClick);
  EXPECT_EQ(device.values[0], 1.0f) << "band 1 is the first free one";
  const EqCurvePlot& plot = View().Plot();
  EXPECT_NEAR(device.values[2], EqValueOfFrequency(plot.FrequencyOfColumn(60.0f)), 1e-5f);
  EXPECT_NEAR(device.values[3], EqValueOfGain(plot.LevelOfRow(30.0f)), 1e-5f);
  EXPECT_EQ(View().FirstDragParameter(), 2) << "the new band is dragged on";
  Up();
}

TEST_F(EqResponseViewTest, CtrlTogglesThePhaseAndAsksForItAtOnce) {
  record.magnitudeDirty = 0;
  record.phaseDirty = 1;
  Refresh();
  // Forgets the requests of the refresh above, so those counted next come from the click itself.
  requests.clear();
  Left({10, 10}, kEventCtrl);
  EXPECT_TRUE(View().IsPhaseShown());
  ASSERT_GE(requests.size(), 2u);
  // The second request is the one that tells what is wanted: phase as well after the first toggle,
  // magnitude alone after the second.
  EXPECT_EQ(requests[1], kEqRequestMagnitudeAndPhase);
  requests.clear();
  record.magnitudeDirty = 1;
  Left({10, 10}, kEventCtrl);
  EXPECT_FALSE(View().IsPhaseShown());
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[1], kEqRequestMagnitude);
}

TEST_F(EqResponseViewTest, HoveringAHandleInARackShowsTheBandsValuesBesideTheWholeView) {
  device.units.assign(kEqParameterCount, L"");
  device.units[7] = L"Hz";
  device.units[9] = L" oct ";
  device.values[5] = 1.0f;
  Widget root;
  root.SetSize(600, 700);
  // The hint goes above the view where there is room for it, else below.
  struct Case {
    std::int32_t editorTop;
    // With the editor at 400 there is room above the view; at 0 there is none, so the hint has to
    // go below.
    std::int32_t side;
  } cases[] = {{400, kHintAbove}, {0, kHintBelow}};
  for (const Case& c : cases) {
    editor->SetParent(&root);
    editor->SetPosition(40, c.editorTop);
    Refresh();
    const Point h = View().Handle(1);
    View().OnMouseEnter({h.x + 2, h.y + 1});
    ASSERT_NE(View().Hint(), nullptr) << c.editorTop;
    // Parameter 8 has an empty unit yet is shown in dB, so an empty unit is filled in for the
    // gain. The blanks around " oct " are trimmed to a single one.
    EXPECT_EQ(View().HintText(), L"Band 2:  v6,  v7 Hz,  v8 dB,  v9 oct");
    const HintBubble& hint = *View().Hint();
    EXPECT_EQ(hint.Parent(), &root);
    EXPECT_EQ(hint.Side(), c.side) << c.editorTop;
    const Point view = View().AbsolutePosition();
    // Bubble and arrow offsets add up to a position in the root. A view at x 44 that is 412 wide
    // would have the arrow at 44 + 206 - 8 = 242.
    EXPECT_EQ(hint.RectRef().x + hint.ArrowPosition().x, view.x + View().RectRef().width / 2 - 8)
        << "the arrow points at the middle of the view, not at the handle";
    View().OnMouseLeave();
    EXPECT_EQ(View().Hint(), nullptr);
  }
  // The root is local to this test while the editor lives until the fixture's destructor, so it
  // has to be detached before the root goes.
  editor->Detach();
}

TEST_F(EqResponseViewTest, TheHintFollowsTheHoveredBandsValuesAndGoesWithTheBand) {
  device.values[5] = 1.0f;
  Refresh();
  View().OnMouseEnter(View().Handle(1));
  ASSERT_NE(View().Hint(), nullptr);
  device.units.assign(kEqParameterCount, L"");
  device.units[9] = L"x";  // the plug-in now gives Q a unit
  Refresh();
  EXPECT_EQ(View().HintText(), L"Band 2:  v6,  v7 Hz,  v8 dB,  v9 x") << "a refresh renews the text";
  device.values[5] = 0.0f;  // the band switched off: no handle is left to hover
  Refresh();
  // The pointer enters again at a spot that would have to find the nearest handle; with no band
  // on, no hint may appear.
  View().OnMouseEnter({10, 10});
  EXPECT_EQ(View().Hint(), nullptr);
}

TEST_F(EqResponseViewTest, APluginWindowsViewShowsNoHintSinceItsStripsShowTheValues) {
  EqEditor* window = new EqEditor(&device, *track, EffectEditorMode::PluginWindow);
  window->Layout({600, 409}, true, {600, 409});
  device.values[5] = 1.0f;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    window->View().Refresh();
  }
  window->View().OnMouseEnter(window->View().Handle(1));
  // Shows that the hover was registered, so the missing hint is due to the editor's mode and not
  // to a missed handle.
  EXPECT_EQ(window->View().HoveredBand(), 1);
  EXPECT_EQ(window->View().Hint(), nullptr);
  window->Destroy();
}

TEST(EqResponseReader, OnlyAnAlignedRecordWithAKnownPointCountAndArraysIsAccepted) {
  // The explicit alignment makes the base address acceptable and bytes.data() + 4 reliably
  // misaligned for an 8-byte boundary. The phase array may be null, the magnitude array may not.
  alignas(8) std::array<unsigned char, 64> bytes{};
  float floats[4] = {};
  const void* record = bytes.data();
  struct Case {
    const void* record;
    std::int32_t count;
    const float* magnitude;
    const float* phase;
    bool accepted;
  } cases[] = {
      {record, 128, floats, nullptr, true},       {record, 256, floats, floats, true},
      {record, 512, floats, nullptr, true},       {nullptr, 128, floats, nullptr, false},
      {bytes.data() + 4, 128, floats, nullptr, false}, {record, 100, floats, nullptr, false},
      {record, 1024, floats, nullptr, false},     {record, 0, floats, nullptr, false},
      {record, 128, nullptr, nullptr, false},
      {record, 128, reinterpret_cast<const float*>(bytes.data() + 1), nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsAcceptableEqRecord(c.record, c.count, c.magnitude, c.phase), c.accepted)
        << c.record << " " << c.count;
}

TEST(EqResponseReader, ARefusedAnswerLeavesTheSnapshotAlone) {
  FakePluginDevice device(2, 2);
  // Static, so that the lambda below can use the array without capturing it.
  alignas(8) static unsigned char bytes[48] = {};
  device.vendor = [](VstInt32, VstIntPtr, void*) -> VstIntPtr { return reinterpret_cast<VstIntPtr>(bytes + 4); };
  EqResponseSnapshot snapshot;
  // An arbitrary mark: if it is still 77 after the refusal, the snapshot's serial was not touched.
  snapshot.serial = 77;
  EXPECT_FALSE(ReadEqResponse(device, false, snapshot));
  EXPECT_EQ(snapshot.serial, 77);
  // A plug-in that answers 0 offers no record, which is refused as well.
  device.vendor = [](VstInt32, VstIntPtr, void*) -> VstIntPtr { return 0; };
  EXPECT_FALSE(ReadEqResponse(device, false, snapshot));
}

}  // namespace
