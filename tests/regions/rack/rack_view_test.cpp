// The rack: rows bound to a chain, the places of their parts at B = 21 in
// the track header's and the inspector's options, labels, the features
// shed under a maximum height, readout edits as one undo step, and the
// inspector's chain for the focus track.
#include "regions/rack/rack_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "core/catalogue/text_ids.h"
#include "core/signals/signal_queue.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/views/skin_object_icons.h"
#include "gui/widgets/widget_event.h"
#include "model/devices/parameter.h"
#include "model/objects/object_icon.h"
#include "model/sequences/undo_history.h"
#include "model/tracks/track.h"
#include "regions/rack/inspector_rack_view.h"
#include "regions/rack/rack_chain.h"
#include "regions/rack/rack_hint_text.h"
#include "tests/support/arrangement_fixtures.h"

namespace {

using namespace tarvik_test;

// Builds small track trees in a test arrangement, binds a rack to one chain of them and checks
// what its rows show and what input to them changes in the model. Tests add tracks by level and
// call RebuildTrackStructure before reading parents or binding. They then set the options, call
// BindTracks with a stop track and the last track, and call Layout before reading rectangles or
// sending events. Results are read on two sides: from the rows, and from the tracks and the undo
// history. The hint text tests at the end need no arrangement and call the formatting function
// directly.
constexpr std::uint32_t kStereo = 0x2000003;

// Shares one editor view, one rack and one speaker device among the helpers. The rack starts
// without rows, so a test has to bind it before it reads a row.
class RackViewTest : public ArrangementTest {
 protected:
  // The device gets its name here because an output row shows it as the selector's label, which
  // the inspector test compares with "Speakers".
  RackViewTest() {
    output = MakeObject<DeviceMap>();
    output->SetName(token, L"Speakers");
    output->EnableAudio(token);
    output->SetAudioOutputChannels(token, kStereo, 0);
    rack.SetView(&view);
  }
  // Signals still queued are delivered here because a destructor's body runs before the members
  // are destroyed, so the view and the rack still exist while the delivery runs.
  ~RackViewTest() override { SignalQueue::DeliverPending(); }

  // The group "Out" playing into the speakers, "Tone" inside it with gain
  // and pan, as the program's tone project has them.
  Track* ToneInGroup() {
    // The level passed to Add is the nesting depth. "Out" at 0 and "Tone" directly after it at 1
    // become parent and child in RebuildTrackStructure, so GetParent is of use only after that
    // call.
    Track* out = Add(0);
    out->SetName(token, L"Out");
    out->SetGroupTrack(token, true);
    out->SetDeviceMap(token, output);
    Track* tone = Add(1);
    tone->SetName(token, L"Tone");
    // Gain and pan are both switched on, with the gain at 0. The -4800 is the value that the hint
    // texts show as "Off".
    tone->SetFaderControls(token, true, true, 0, -4800, 0);
    arrangement->RebuildTrackStructure(token);
    tone->MutableDerived().pannable = true;  // as for a stereo audio track (the tone's sound)
    return tone;
  }
  // The track header's options (small rows, new-effect buttons, the
  // track's own fader).
  void HeaderOptions() {
    // Options is changed in place through the reference, and the tests call Layout afterwards so
    // that the new settings reach the rows.
    RackOptions& o = rack.Options();
    o.smallSize = true;
    o.showNewEffectButtons = true;
    o.ownFader = true;
  }
  // Comparing one string covers all four numbers and makes a failed check print both places. Four
  // ints of at most 11 characters, three separators and the terminator need 48 bytes, so 64 are
  // enough.
  static std::string Text(const Rect& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d %dx%d", r.x, r.y, r.width, r.height);
    return text;
  }
  // The flags carry modifiers and button states, such as kEventCtrl, kEventDoubleClick or
  // kEventReleased. Left at 0 they mean a plain move or press.
  static WidgetEvent Mouse(std::uint32_t code, int x, int y, std::uint32_t flags = 0) { return {code, flags, x, y}; }

  DeviceMap* output = nullptr;
  // Declared before the rack, which holds its address. Members are destroyed in reverse order, so
  // the rack goes first and does not outlive the view.
  EditorView view{false};
  RackView rack;
};

// Checks one header row part by part. Under the readouts the three buttons are 16 high with one
// pixel between them, so they start at 21, 38 and 55. The last one ends at 71, and the row closes
// at 81.
TEST_F(RackViewTest, AHeaderRackOfATrackInAGroupPlacesReadoutsNewEffectSourceAndInput) {
  Track* tone = ToneInGroup();
  HeaderOptions();
  // The first track is the stop and gets no row itself, the second is the last row. With the group
  // as the stop, only "Tone" is left, hence one row.
  rack.BindTracks(token, tone->GetParent(), tone);
  ASSERT_EQ(rack.RowCount(), 1);
  rack.Layout(token, 241);
  // l 16, h 15, G 5, k 21, m 5: x0 5, M 231, S 209; pan M / 3 = 77 wide at
  // 241 - 77 - 5, gain 231 - 77 - 2 wide beside it.
  const RackRow& row = rack.Row(0);
  // A readout that was not created gives an empty rectangle, which fails as "0,0 0x0" in the
  // comparison instead of dereferencing a null pointer. That is why gain and pan can have a
  // constant true for shown.
  const struct {
    const char* part;
    Rect rect;
    bool shown;
  } cases[] = {
      {"gain", row.readouts[kRackGain] ? row.readouts[kRackGain]->rect : Rect{}, true},
      {"pan", row.readouts[kRackPan] ? row.readouts[kRackPan]->rect : Rect{}, true},
      {"new effect", row.newEffect.GetRect(), row.Shows(RackRow::kNewEffect)},
      {"source", row.selector.GetRect(), row.Shows(RackRow::kSelector)},
      {"input", row.inputSelector.GetRect(), row.Shows(RackRow::kInputSelector)},
      {"row", row.rect, true},
  };
  // In the same order as the cases above, since the loop pairs the two arrays by index. A part
  // added to one needs its entry in the other.
  const Rect expected[] = {{5, 5, 152, 15}, {159, 5, 77, 15}, {5, 21, 231, 16},
                           {5, 38, 231, 16}, {5, 55, 231, 16}, {0, 0, 241, 81}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_TRUE(cases[i].shown) << cases[i].part;
    EXPECT_EQ(Text(cases[i].rect), Text(expected[i])) << cases[i].part;
  }
  EXPECT_FALSE(row.Shows(RackRow::kSelect));
  EXPECT_FALSE(row.Shows(RackRow::kDeviceBypass));
  EXPECT_EQ(rack.ContentHeight(), 81);
  EXPECT_EQ(row.selector.id, static_cast<std::int32_t>(text_id::track_sourceselector));
  EXPECT_EQ(row.selector.label, L"Source");
  EXPECT_EQ(row.inputSelector.label, L"Input");
  // 64 is the faint alpha of a role's placeholder label. A selector that names an assigned device
  // has 255, as the inspector test shows.
  EXPECT_EQ(row.selector.textAlpha, 64) << "nothing assigned";
}

// A header's rack keeps the header's colour: when an inserted effect adds
// a row, the new row is painted in it too, not left black.
TEST_F(RackViewTest, ARowAddedLaterTakesTheRacksColour) {
  auto tracks = AddLevels({0, 1, 2});
  tracks[0]->SetDeviceMap(token, output);
  arrangement->RebuildTrackStructure(token);
  const ColorValue header = ThemeColorRef(7);
  // Stops at the parent of tracks[1], so tracks[0] has no row yet when the colours are set.
  rack.BindTracks(token, tracks[1]->GetParent(), tracks[2]);
  rack.SetColors(header, ThemeColorRef(3));
  // Moving the stop above tracks[0] brings the chain to three rows. SetColors is not called again,
  // so the added row can only have its colour from the rack.
  rack.BindTracks(token, tracks[0]->GetParent(), tracks[2]);
  ASSERT_EQ(rack.RowCount(), 3);
  // Goes through all the rows, because the new track comes in at the top and moves the others down
  // by one. The light colour is compared with row 0's, as the test does not know its value.
  for (int i = 0; i < rack.RowCount(); ++i) {
    EXPECT_EQ(rack.Row(i).color, header) << "row " << i;
    EXPECT_EQ(rack.Row(i).lightColor, rack.Row(0).lightColor) << "row " << i;
  }
}

// The slider with a readout writes the value on its knob: the knob takes
// the owner's size for the kind at once, and a plain knob again without it.
TEST_F(RackViewTest, TheReadoutSlidersKnobsTakeTheKnobTextSizes) {
  Track* tone = ToneInGroup();
  HeaderOptions();
  rack.BindTracks(token, tone->GetParent(), tone);
  rack.Layout(token, 241);
  RackOptions& options = rack.Options();
  // Fetches the row and its readouts anew at each call, so that the sizes are those of the latest
  // Layout and no reference is kept across it.
  const auto knobs = [&] {
    const RackRow& row = rack.Row(0);
    return std::pair{row.readouts[kRackGain]->slider->knobSize, row.readouts[kRackPan]->slider->knobSize};
  };
  // Measured before the options change, so the end of the test can compare with the real plain
  // size and not with a fixed number.
  const PixelSize plain = knobs().first;
  // Gain and pan get different widths, 40 and 24, so a mix-up of the two sizes would be seen.
  options.controlType = 4;
  options.gainKnobText = {40, 13};
  options.panKnobText = {24, 13};
  rack.Layout(token, 241);
  EXPECT_EQ(knobs().first, (PixelSize{40, 13}));
  EXPECT_EQ(knobs().second, (PixelSize{24, 13}));
  // The type and the sizes go back together. A further Layout must then return the gain knob to
  // the size measured at the start.
  options.controlType = 3;
  options.gainKnobText = options.panKnobText = {};
  rack.Layout(token, 241);
  EXPECT_EQ(knobs().first, plain);
}

// Works out the columns at width 300: 5 margin, 24 select column and 1 gap give 30, and 300 - 30 -
// 5 leaves 265. The bypass button takes 21 and a gap of 1, so the selector is 243 wide. The button
// stands at 274 and ends at 295, the right margin.
TEST_F(RackViewTest, AnInspectorRackOfAChainShowsOutputEffectAndSourceRows) {
  // "Out" plays into the speakers and hosts "Fx", which hosts "Src".
  auto tracks = AddLevels({0, 1, 2});
  tracks[0]->SetDeviceMap(token, output);
  tracks[2]->SetName(token, L"Src");
  arrangement->RebuildTrackStructure(token);
  RackOptions& o = rack.Options();
  o.inspectorLayout = true;
  o.showHeaders = true;
  o.showSelectColumn = true;
  o.showNewEffectButtons = true;
  o.showBypassButtons = true;
  o.ownFader = true;
  // The master track is the stop, so the top-level track "Out" has a row of its own and heads the
  // chain.
  rack.BindTracks(token, &arrangement->MasterTrack(), tracks[2]);
  ASSERT_EQ(rack.RowCount(), 3);
  EXPECT_EQ(rack.Row(0).track.Get(), tracks[0]) << "the upper track first";
  rack.Layout(token, 300);
  // l 21, k 21, m 5, c 24: x0 30, M 265, S 243, bypass at 274.
  const RackRow& out = rack.Row(0);
  EXPECT_EQ(Text(out.header), Text({0, 0, 300, 19}));
  // The selector's id and label follow the role of the row. This track plays into a device, so it
  // has the output selector and shows the device's name.
  EXPECT_EQ(out.selector.id, static_cast<std::int32_t>(text_id::track_outputselector));
  EXPECT_EQ(out.selector.label, L"Speakers");
  EXPECT_EQ(out.selector.textAlpha, 255);
  EXPECT_EQ(Text(out.selector.GetRect()), Text({30, 19, 243, 21}));
  EXPECT_EQ(Text(out.deviceBypass.GetRect()), Text({274, 19, 21, 21}));
  EXPECT_EQ(Text(out.select.GetRect()), Text({5, 19, 24, 21}));
  EXPECT_FALSE(out.Shows(RackRow::kNewEffect)) << "a top-level track has none";
  const RackRow& fx = rack.Row(1);
  // Only "Out" has a header of 19 pixels here. Its selector ends at 19 + 21 = 40, and after one
  // pixel the effect's row starts at 41.
  EXPECT_EQ(fx.header.height, 0);
  EXPECT_EQ(fx.selector.label, L"Effect");
  // A hosted effect under a top-level host: its new-effect button comes first.
  ASSERT_TRUE(fx.Shows(RackRow::kNewEffect));
  // The button takes the whole 265 because no bypass button stands beside it. It ends at 62, which
  // puts the selector below it at 63.
  EXPECT_EQ(Text(fx.newEffect.GetRect()), Text({30, 41, 265, 21}));
  EXPECT_EQ(Text(fx.selector.GetRect()), Text({30, 63, 243, 21}));
  const RackRow& src = rack.Row(2);
  EXPECT_EQ(src.selector.label, L"Source");
  EXPECT_FALSE(src.Shows(RackRow::kNewEffect)) << "one per chain";
  EXPECT_TRUE(src.Shows(RackRow::kInputSelector));
  EXPECT_EQ(rack.ContentHeight(), src.rect.Bottom());
}

// Lowers the maximum height step by step and checks which features are left. The features fall in
// a fixed order, and one that was shed stays shed in the tighter steps after it.
TEST_F(RackViewTest, AMaximumHeightShedsChainLinesThenReadoutsThenSourcesThenInputs) {
  // "Out" plays into the speakers and hosts "Src"; both have gain.
  auto tracks = AddLevels({0, 1});
  tracks[0]->SetDeviceMap(token, output);
  // Gain is on and pan is off, so the gain readout alone tells whether the readouts were shed.
  for (Track* t : tracks) t->SetFaderControls(token, true, false, 0, -4800, 0);
  arrangement->RebuildTrackStructure(token);
  rack.Options().ownFader = true;
  rack.BindTracks(token, &arrangement->MasterTrack(), tracks[1]);
  // Each step sheds one more feature when the rack is one pixel too tall
  // for it; the last keeps what is left.
  struct Step {
    // A set of bits that grows from step to step: 1 for the output row's selector, 2 for the
    // readouts, 4 for the source selector and 8 for the input selector. So 7 means that only the
    // input selector is left of these.
    int shed;
    bool outSelector, gain, srcSelector, input;
  } steps[] = {{0, true, true, true, true},    {1, false, true, true, true},   {3, false, false, true, true},
               {7, false, false, false, true}, {15, false, false, false, false}};
  int height = 0;
  for (const Step& step : steps) {
    // A maximum of 0 means no limit. The middle steps allow one pixel less than the height just
    // measured, which is enough to force the next feature out. The last step allows a single
    // pixel, which no row can meet.
    rack.Options().maximumHeight = step.shed == 0 ? 0 : step.shed == 15 ? 1 : height - 1;
    rack.Layout(token, 200);
    EXPECT_EQ(rack.ShedFeatures(), step.shed);
    EXPECT_EQ(rack.Row(0).Shows(RackRow::kSelector), step.outSelector) << step.shed;
    EXPECT_EQ(rack.Row(0).readouts[kRackGain] != nullptr, step.gain) << step.shed;
    EXPECT_EQ(rack.Row(1).Shows(RackRow::kSelector), step.srcSelector) << step.shed;
    EXPECT_EQ(rack.Row(1).Shows(RackRow::kInputSelector), step.input) << step.shed;
    // The first step has no earlier height to compare with, as the variable still holds 0.
    if (step.shed != 0) {
      EXPECT_LT(rack.ContentHeight(), height) << step.shed;
    }
    height = rack.ContentHeight();
  }
  EXPECT_GT(height, 1) << "a rack that still does not fit keeps its height";
}

// Sets the options against the result. Gain and pan are on and the source selector is off, yet a
// parameter track keeps its selector, labelled "Parameter", and shows no gain readout and no input
// selector.
TEST_F(RackViewTest, ALoneParameterTrackShowsOnlyItsParameterSelector) {
  Track* lane = Add(0);
  lane->SetParameterTrack(token, true);
  lane->SetFaderControls(token, true, true, 0, -4800, 0);
  arrangement->RebuildTrackStructure(token);
  rack.Options().showSourceSelector = false;
  rack.BindTracks(token, &arrangement->MasterTrack(), lane);
  rack.Layout(token, 200);
  const RackRow& row = rack.Row(0);
  EXPECT_TRUE(row.Shows(RackRow::kSelector));
  EXPECT_EQ(row.selector.label, L"Parameter");
  EXPECT_FALSE(row.readouts[kRackGain]);
  EXPECT_FALSE(row.Shows(RackRow::kInputSelector));
}

// Covers both ends of the row count: a chain at the limit and requests above it, then no track at
// all.
TEST_F(RackViewTest, BindingKeepsAtMost64RowsAndNoTrackGivesNone) {
  std::vector<Track*> deep;
  // Levels run from 0 to 63, and the six tracks after that stay at 63 as siblings. So deep[63] is
  // the innermost of 64 nested tracks, and with a null stop its chain fills the rack.
  for (int level = 0; level < 70; ++level) deep.push_back(Add(std::min(level, 63)));
  arrangement->RebuildTrackStructure(token);
  rack.BindTracks(token, nullptr, deep[63]);
  EXPECT_EQ(rack.RowCount(), RackView::kMaxRows);
  // A direct request for 200 rows is cut to the same limit as a binding.
  rack.SetRowCount(200);
  EXPECT_EQ(rack.RowCount(), RackView::kMaxRows);
  // A null last track empties the rack. The Layout that follows has to cope with no rows and
  // report a height of 0, not the one from before.
  rack.BindTracks(token, nullptr, nullptr);
  EXPECT_EQ(rack.RowCount(), 0);
  rack.Layout(token, 200);
  EXPECT_EQ(rack.ContentHeight(), 0);
  // Without an editor view nothing is laid out.
  RackView alone;
  alone.BindTracks(token, nullptr, deep[0]);
  alone.Layout(token, 200);
  EXPECT_FALSE(alone.Row(0).Shows(RackRow::kSelector));
}

// Follows a gain value through a drag, its cancellation and the two special presses. The track's
// getter gives the value and the history gives the number of steps.
TEST_F(RackViewTest, AGainDragIsOneStepARightPressRestoresAndCtrlResetsTheSend) {
  Track* tone = ToneInGroup();
  auto* bus = MakeObject<DeviceMap>();  // a send goes to a bus
  // The send readout exists only for a track that plays into a bus, so the device has to become
  // one before the rack is bound.
  bus->SetBusIndex(token, 1);
  tone->SetDeviceMap(token, bus);
  tone->SetSend(token, -600);
  arrangement->RebuildTrackStructure(token);
  HeaderOptions();
  rack.BindTracks(token, tone->GetParent(), tone);
  rack.Layout(token, 241);
  const RackRow& row = rack.Row(0);
  ASSERT_TRUE(row.readouts[kRackGain]);
  ASSERT_TRUE(row.readouts[kRackSend]);
  const Rect gain = row.readouts[kRackGain]->rect;
  // Starts 20 pixels inside the right edge at half height. The last drag move adds 30 and so ends
  // 10 pixels beyond the readout, which checks that a drag goes on outside it.
  const int x = gain.x + gain.width - 20;
  const int y = gain.y + gain.height / 2;
  // The count and the last item are both taken before the press. The count shows that the drag
  // adds one step, the item that the cancelled step is gone again.
  const std::int32_t steps = arrangement->History().Count();
  const UndoItem* before = arrangement->History().LastDone();

  // A move to the same point comes before the press, as from a real pointer, and sets the readout
  // that is hovered and named in the hint.
  WidgetEvent move = Mouse(kEventMouseMove, x, y);
  rack.OnMouseMove(move);
  EXPECT_EQ(rack.HoverReadout(), 1);
  EXPECT_EQ(rack.ValueHintText(), L"Gain:  0.00");
  WidgetEvent press = Mouse(kEventLeftButton, x, y);
  ASSERT_TRUE(rack.OnLeftDown(press));
  EXPECT_TRUE(rack.IsDraggingReadout());
  // Three moves, not one, since an edit that opened a step per move would add three to the
  // history.
  for (int dx : {10, 20, 30}) {
    WidgetEvent drag = Mouse(kEventMouseMove, x + dx, y);
    rack.OnMouseMove(drag);
  }
  // Only the direction is checked, because the gain per pixel depends on the slider's width.
  const int dragged = tone->GetGain();
  EXPECT_GT(dragged, 0);
  EXPECT_EQ(arrangement->History().Count(), steps + 1) << "one step for the whole drag";
  WidgetEvent right = Mouse(kEventRightButton, x + 30, y);
  ASSERT_TRUE(rack.OnRightDown(right));
  EXPECT_EQ(tone->GetGain(), 0) << "the right press restores the value";
  EXPECT_FALSE(rack.IsDraggingReadout());
  // The same item is on top as before the press, so the cancel takes the drag's step back and does
  // not add a second one that reverses it.
  EXPECT_EQ(arrangement->History().LastDone(), before);

  const Rect send = row.readouts[kRackSend]->rect;
  // One event serves for both the hover and the press. The send goes from -600 to -4800 at once,
  // and no drag begins, so later moves leave it alone.
  WidgetEvent ctrl = Mouse(kEventLeftButton, send.x + send.width - 5, send.y + send.height / 2, kEventCtrl);
  rack.OnMouseMove(ctrl);
  ASSERT_TRUE(rack.OnLeftDown(ctrl));
  EXPECT_EQ(tone->GetSend(), -4800) << "Ctrl resets a send to off";
  EXPECT_FALSE(rack.IsDraggingReadout());

  int page = 0;
  // Takes the place of the properties dialog and notes the page asked for. The variable starts at
  // 0, so a callback that is not called fails the check below.
  rack.editProperties = [&](ObjectRef&, int p) { page = p; };
  WidgetEvent twice = Mouse(kEventLeftButton, x, y, kEventDoubleClick);
  rack.OnMouseMove(twice);
  rack.OnLeftDown(twice);
  EXPECT_EQ(page, 3) << "the gain page";
}

// A mixer strip's rack rebound to another track (the strip now shows it):
// the wheel edits the row's new track, and a turn after a rebinding is a
// step of its own.
TEST_F(RackViewTest, AWheelOverARowReboundToAnotherTrackEditsThatTrackAsANewStep) {
  // The two tracks are siblings in "Out" and get different gains, so a turn that reached the wrong
  // track would show in the numbers.
  Track* tone = ToneInGroup();
  Track* other = Add(1);
  other->SetFaderControls(token, true, true, 0, -4800, 0);
  arrangement->RebuildTrackStructure(token);
  tone->SetGain(token, -600);
  other->SetGain(token, -900);
  HeaderOptions();
  rack.Options().mixerLayout = true;
  UndoHistory& history = arrangement->History();
  // Counted after the gains are set, so only the wheel's own steps are in the differences below.
  const std::int32_t steps = history.Count();
  // Binds, lays out and hovers anew for each turn, then reuses the move event as a wheel event at
  // the same point. One notch up adds 100 to the gain, so -600 becomes -500.
  const auto wheel = [&](Track& bound) {
    rack.BindTracks(token, bound.GetParent(), &bound);
    rack.Layout(token, 241);
    ASSERT_TRUE(rack.Row(0).readouts[kRackGain]);
    const Rect gain = rack.Row(0).readouts[kRackGain]->rect;
    WidgetEvent event = Mouse(kEventMouseMove, gain.x + gain.width - 20, gain.y + gain.height / 2);
    rack.OnMouseMove(event);
    event.code = kEventWheel;
    event.data2 = 1.0;
    EXPECT_TRUE(rack.OnWheel(event));
  };
  wheel(*tone);
  EXPECT_EQ(tone->GetGain(), -500);
  wheel(*other);
  EXPECT_EQ(other->GetGain(), -800);
  EXPECT_EQ(tone->GetGain(), -500);
  // Two turns on two tracks are two steps, although both went through row 0 of the same rack.
  EXPECT_EQ(history.Count(), steps + 2);
  // These two turns take the gain from -500 over -400 to -300. Binding the same track again
  // between them does not split the step, while the change from the other track begins a new one.
  wheel(*tone);
  wheel(*tone);
  EXPECT_EQ(tone->GetGain(), -300);
  EXPECT_EQ(history.Count(), steps + 3) << "turns in a row on one row are one step";
  // Takes back both turns at once, to -500 and not to -400, and leaves the other track's own step
  // standing.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(tone->GetGain(), -500);
  EXPECT_EQ(other->GetGain(), -800);
}

TEST_F(RackViewTest, TheRowButtonsFocusAndBypass) {
  auto tracks = AddLevels({0, 1});
  tracks[0]->SetDeviceMap(token, output);
  arrangement->RebuildTrackStructure(token);
  rack.Options().showSelectColumn = true;
  rack.Options().showBypassButtons = true;
  rack.BindTracks(token, &arrangement->MasterTrack(), tracks[1]);
  rack.Layout(token, 240);
  // A click reaches the rack as an event with the button's address in data1. The rack finds the
  // row and the part by that address, so the button passed must be the row's own object and not a
  // copy.
  auto click = [&](ButtonControl& button) {
    WidgetEvent e{kEventControlClicked, 0, 0, 0};
    e.data1 = reinterpret_cast<std::uintptr_t>(&button);
    return rack.HandleEvent(e);
  };
  ASSERT_TRUE(click(rack.Row(1).select));
  EXPECT_EQ(arrangement->GetFocusTrack(), tracks[1]);
  // The highlight is checked straight after the click, without another Layout or Refresh from the
  // test.
  EXPECT_TRUE(rack.Row(1).select.IsHighlighted());
  ASSERT_TRUE(click(rack.Row(0).deviceBypass));
  EXPECT_TRUE(tracks[0]->Properties().deviceMapBypass);
  EXPECT_TRUE(rack.Row(0).deviceBypass.IsHighlighted());
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(tracks[0]->Properties().deviceMapBypass);
}

// The bypass buttons light in the colour setup's mute colour, a bounce
// track's bounce button in its bounce colour, and follow a new setup.
TEST_F(RackViewTest, TheBypassButtonsLightInTheColourSetupsMuteAndBounceColours) {
  ColorSetup colors;
  colors.SetStartupDefaults();
  // Writes the base shade of one set in the setup that is already installed, so the later calls
  // change the colours behind the same pointer.
  auto give = [&](int set, ColorValue color) {
    colors.shadeSets[static_cast<std::size_t>(set)][ColorSetup::kBaseShade] = color;
  };
  give(ColorSetup::kMuteShades, 0x0000A0);
  give(ColorSetup::kBounceShades, 0x00A000);
  TimelineServices services;
  services.colors = &colors;
  SetTimelineServices(services);
  auto tracks = AddLevels({0, 1});
  tracks[0]->SetDeviceMap(token, output);
  tracks[1]->SetBounceEnabled(token, true);
  arrangement->RebuildTrackStructure(token);
  rack.Options().showBypassButtons = true;
  rack.BindTracks(token, &arrangement->MasterTrack(), tracks[1]);
  rack.Layout(token, 240);
  // On a bounced track the device bypass button becomes the bounce button, so its id changes and
  // it takes the bounce colour while row 0 keeps the mute colour.
  EXPECT_EQ(rack.Row(1).deviceBypass.id, static_cast<std::int32_t>(text_id::track_bounce));
  EXPECT_EQ(rack.Row(0).deviceBypass.highlightFaceColor, 0x0000A0u);
  EXPECT_EQ(rack.Row(0).inputBypass.highlightFaceColor, 0x0000A0u);
  EXPECT_EQ(rack.Row(1).deviceBypass.highlightFaceColor, 0x00A000u);
  give(ColorSetup::kMuteShades, 0x0000C0);
  give(ColorSetup::kBounceShades, 0x00C000);
  // Refresh alone has to pick up the new colours. There is no new binding and no new Layout.
  rack.Refresh(token);
  EXPECT_EQ(rack.Row(0).deviceBypass.highlightFaceColor, 0x0000C0u);
  EXPECT_EQ(rack.Row(1).deviceBypass.highlightFaceColor, 0x00C000u);
  // The services point to the colour setup, which is local to this test, so they are cleared
  // before it is destroyed. Only EXPECT checks come before this line, and those do not return
  // early.
  SetTimelineServices({});
}

// Each button shows its role's skin pair in the rack's size: an output
// selector the empty pair, a plug-in its own (another while its editor is
// open), a bounce track its bounce pair, the input selector its input pair
// only without bypass buttons, and nothing without placeholder labels.
TEST_F(RackViewTest, TheButtonsShowTheirRolesSkinImages) {
  SkinBitmaps& skin = ProgramSkin();
  auto tracks = AddLevels({0, 1, 2});
  tracks[0]->SetDeviceMap(token, output);
  DeviceMap* plugin = MakeObject<DeviceMap>();
  plugin->SetName(token, L"Delay");
  plugin->SetPluginFile(token, L"C:\\Plug-ins\\delay.dll", 0x64656c79, -1);
  tracks[1]->SetDeviceMap(token, plugin);
  DeviceMap* keys = MakeObject<DeviceMap>();
  keys->SetName(token, L"Keys");
  keys->EnableMidiInput(token);
  tracks[2]->SetInputMap(token, keys);
  tracks[2]->SetBounceEnabled(token, true);
  arrangement->RebuildTrackStructure(token);
  RackOptions& o = rack.Options();
  o.showSelectColumn = true;
  o.showBypassButtons = true;
  rack.BindTracks(token, &arrangement->MasterTrack(), tracks[2]);
  rack.Layout(token, 240);
  ASSERT_EQ(rack.RowCount(), 3);
  // The first of a pair is the normal image and the second the highlighted one. The size is passed
  // separately because the same role has another pair in a small rack.
  const auto pairOf = [&](SkinBitmaps::RackRole role, bool small) {
    return std::pair<Bitmap*, Bitmap*>{&skin.RackImage(role, small, false), &skin.RackImage(role, small, true)};
  };
  const auto shown = [](const ButtonControl& b) { return std::pair<Bitmap*, Bitmap*>{b.image, b.highlightImage}; };
  const std::pair<Bitmap*, Bitmap*> empty{&skin.dropArrow[0], &skin.dropArrow[1]};
  const std::pair<Bitmap*, Bitmap*> none{nullptr, nullptr};
  struct Case {
    const char* name;
    const ButtonControl& button;
    std::pair<Bitmap*, Bitmap*> wanted;
  };
  // Compares the addresses of the bitmaps, not their pixels, so a copy of the right image would
  // not pass.
  const auto check = [&](std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(shown(c.button), c.wanted);
    }
  };
  // These references are used to the end of the test. The later steps change options and call
  // Layout or Refresh but do not bind again, so the rows stay the same objects.
  RackRow& out = rack.Row(0);
  RackRow& fx = rack.Row(1);
  RackRow& src = rack.Row(2);
  check({{"output selector", out.selector, empty},
         {"select", out.select, pairOf(SkinBitmaps::kRackSelect, false)},
         {"device bypass", out.deviceBypass, pairOf(SkinBitmaps::kRackBypass, false)},
         {"plug-in selector", fx.selector, pairOf(SkinBitmaps::kRackPlugin, false)},
         {"bounce button", src.deviceBypass, pairOf(SkinBitmaps::kRackBounce, false)},
         {"input bypass", src.inputBypass, pairOf(SkinBitmaps::kRackBypass, false)},
         {"input selector beside its bypass button", src.inputSelector, empty}});

  // Changes the state and the options together before one Layout. With the bypass buttons gone,
  // the input selector has to show the bypass itself.
  tracks[1]->SetEditorOpen(true);
  tracks[2]->SetInputMapBypass(token, true);
  o.showBypassButtons = false;
  o.smallSize = true;
  rack.Layout(token, 240);
  check({{"open editor", fx.selector, pairOf(SkinBitmaps::kRackPluginEditorOpen, true)},
         {"small select", src.select, pairOf(SkinBitmaps::kRackSelect, true)},
         {"bypassed input", src.inputSelector, pairOf(SkinBitmaps::kRackInputBypassed, true)}});
  tracks[2]->SetInputMapBypass(token, false);
  // The cleared bypass needs only a Refresh, since the place of the button does not change.
  rack.Refresh(token);
  check({{"input", src.inputSelector, pairOf(SkinBitmaps::kRackInput, true)}});

  // Both buttons have something assigned, the speakers and the keys map, yet the images go, so
  // this option does not depend on an empty selector.
  o.noPlaceholderLabels = true;
  rack.Layout(token, 240);
  check({{"no placeholders: selector", out.selector, none}, {"no placeholders: input", src.inputSelector, none}});
}

// The selectors carry their objects' skin icons (normal and lit); an input
// map the row only inherits from its chain's effect shows faintly.
TEST_F(RackViewTest, TheSelectorsShowTheirObjectsIconsAndAnInheritedInputFaintly) {
  // Takes the icon source away again in its destructor, which also runs when a failed ASSERT
  // leaves the test early. It is declared first and so is destroyed after the second rack below.
  struct SkinIcons {
    SkinIcons() { UseSkinObjectIcons(); }
    ~SkinIcons() { SetObjectIconSource(nullptr); }
  } installed;
  // The first three tracks form one chain. The fourth is back at level 0 and stands alone as the
  // parameter lane.
  auto tracks = AddLevels({0, 1, 2, 0});
  tracks[0]->SetDeviceMap(token, output);
  DeviceMap* plugin = MakeObject<DeviceMap>();
  plugin->SetPluginFile(token, L"C:\\Plug-ins\\delay.dll", 0x64656c79, -1);
  tracks[1]->SetDeviceMap(token, plugin);
  DeviceMap* keys = MakeObject<DeviceMap>();
  keys->EnableMidiInput(token);
  // The input map is set on the effect only. The source hosted in it has none of its own, which
  // makes its input selector the inherited case with alpha 64.
  tracks[1]->SetInputMap(token, keys);
  Parameter* cutoff = MakeObject<Parameter>();
  cutoff->SetKind(token, parameter_kind::kPlugin);
  tracks[3]->SetParameterTrack(token, true);
  tracks[3]->SetParameter(token, cutoff);
  arrangement->RebuildTrackStructure(token);
  rack.BindTracks(token, &arrangement->MasterTrack(), tracks[2]);
  rack.Layout(token, 240);
  ASSERT_EQ(rack.RowCount(), 3);
  // The lane is not part of the chain bound above, so it gets a rack of its own on the same view.
  RackView lane;
  lane.SetView(&view);
  lane.BindTracks(token, &arrangement->MasterTrack(), tracks[3]);
  lane.Layout(token, 240);

  SkinBitmaps& skin = ProgramSkin();
  // Index 1 is the normal icon and index 2 the lit one, matching the button's icon and
  // checkedIcon.
  const auto icons = [&](ObjectIcon icon) {
    return std::pair<Bitmap*, Bitmap*>{&skin.ObjectIcon(static_cast<int>(icon), 1),
                                       &skin.ObjectIcon(static_cast<int>(icon), 2)};
  };
  const std::pair<Bitmap*, Bitmap*> none{nullptr, nullptr};
  const struct {
    const char* name;
    const RackIconButton& button;
    std::pair<Bitmap*, Bitmap*> wanted;
    std::uint8_t alpha;
  } cases[] = {
      {"output", rack.Row(0).selector, icons(ObjectIcon::AudioOutputMap), 255},
      {"effect not loaded", rack.Row(1).selector, icons(ObjectIcon::MissingEffect), 255},
      {"effect's own input", rack.Row(1).inputSelector, icons(ObjectIcon::MidiInputMap), 255},
      {"source without a device", rack.Row(2).selector, none, 255},
      {"source's inherited input", rack.Row(2).inputSelector, icons(ObjectIcon::MidiInputMap), 64},
      {"parameter lane", lane.Row(0).selector, icons(ObjectIcon::PluginParameter), 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((std::pair<Bitmap*, Bitmap*>{c.button.icon, c.button.checkedIcon}), c.wanted);
    // The alpha is compared only where an icon is expected, so the 255 in the source row without a
    // device is not checked.
    if (c.wanted.first != nullptr) EXPECT_EQ(c.button.iconAlpha, c.alpha);
  }
}

// Drags rows by their selectors and checks three things for each drop: the target row, the mark
// drawn meanwhile and the chain in the model. Rows 0 to 3 are "Out", "A", "B" and "S" at the start
// of each case.
TEST_F(RackViewTest, ADragFromAnEffectsSelectorMovesTheEffectBeforeTheRowUnderThePointer) {
  // "Out" plays into the speakers and hosts "A", which hosts "B", which
  // hosts the source "S".
  auto tracks = AddLevels({0, 1, 2, 3});
  tracks[0]->SetDeviceMap(token, output);
  const wchar_t* names[] = {L"Out", L"A", L"B", L"S"};
  for (int i = 0; i < 4; ++i) tracks[std::size_t(i)]->SetName(token, names[i]);
  arrangement->RebuildTrackStructure(token);
  rack.Options().inspectorLayout = true;
  // Reads the order from the tracks themselves, from "Out" down through the chain's children, so
  // it does not rely on the rack's rows being up to date.
  const auto chain = [&] {
    std::wstring order;
    for (Track* t = tracks[0]; t != nullptr; t = t->GetChainChild()) order += t->GetName();
    return order;
  };
  // Binds and lays out again each time, because the case before may have moved a track and undone
  // it. The result tells whether the rack accepted the drag.
  const auto dragFrom = [&](int row) {
    rack.BindTracks(token, &arrangement->MasterTrack(), tracks[3]);
    rack.Layout(token, 300);
    WidgetEvent begins{kEventDragBegins, 0, 0, 0};
    begins.data1 = reinterpret_cast<std::uintptr_t>(&rack.Row(row).selector);
    return rack.HandleEvent(begins);
  };
  struct Case {
    const char* what;
    int from, overRow;  // the row whose top the pointer is just below (-1: above all)
    // The row that the effect would go before, counted in the order before the move. A dragged
    // down over row 2 gives 3, just past B, while B dragged up over row 1 gives 1. B over the
    // source gives -1, no place to go.
    int target;
    const wchar_t* chain;
  } cases[] = {
      {"A below B", 1, 2, 3, L"OutBAS"},
      {"A onto itself", 1, 1, 1, L"OutABS"},
      {"above the first row: A's own place", 1, -1, 1, L"OutABS"},
      {"B above A", 2, 1, 1, L"OutBAS"},
      {"B onto the source: its own place", 2, 3, -1, L"OutABS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(dragFrom(c.from));
    EXPECT_TRUE(rack.IsMovingRow());
    EXPECT_TRUE(rack.Row(c.from).selector.IsHighlighted());
    // One pixel below the top of the row, so the point is inside it and not on the border with the
    // row above. At -1 the pointer is at y 0.
    WidgetEvent move = Mouse(kEventMouseMove, 100, c.overRow < 0 ? 0 : rack.Row(c.overRow).rect.y + 1);
    EXPECT_TRUE(rack.OnMouseMove(move));
    EXPECT_EQ(rack.MoveTarget(), c.target);
    Rect band, line;
    ASSERT_TRUE(rack.RowMoveMark(band, line));
    // The mark exists during the whole move, but its line has no height when a drop would leave
    // the order as it is.
    EXPECT_EQ(line.height, std::wstring(c.chain) == L"OutABS" ? 0 : 1) << "a line only where the row would go";
    WidgetEvent up = Mouse(kEventLeftButton, 100, move.y, kEventReleased);
    EXPECT_TRUE(rack.OnLeftUp(up));
    EXPECT_FALSE(rack.IsMovingRow());
    EXPECT_FALSE(rack.Row(c.from).selector.IsHighlighted());
    EXPECT_EQ(chain(), c.chain);
    // Only a drop that changed the chain is undone. The undo also brings back "OutABS", which the
    // next case starts from.
    if (std::wstring(c.chain) != L"OutABS") {
      ASSERT_TRUE(Undo());
      EXPECT_EQ(chain(), L"OutABS") << "one step";
    }
  }

  // A right press ends the move where it is; the source's selector moves
  // nothing.
  ASSERT_TRUE(dragFrom(1));
  WidgetEvent move = Mouse(kEventMouseMove, 100, rack.Row(2).rect.y + 1);
  // Over row 2 a release would have put A after B, as in the first case above. The order staying
  // "OutABS" thus shows that the right press drops the move.
  rack.OnMouseMove(move);
  WidgetEvent right = Mouse(kEventRightButton, 100, move.y);
  EXPECT_TRUE(rack.OnRightDown(right));
  EXPECT_FALSE(rack.IsMovingRow());
  EXPECT_EQ(chain(), L"OutABS");
  EXPECT_FALSE(dragFrom(3)) << "the source hosts nothing";
  EXPECT_FALSE(rack.IsMovingRow());
}

// Checks the choice of the chain on its own first, then the inspector that uses it. The focus
// track decides which chain is shown but not where it starts: focus on "A" or "B" gives the same
// rows down to "C".
TEST_F(RackViewTest, TheInspectorFollowsTheFocusTrackDownToItsChainsSource) {
  // 0 "A" hosts 1 "B" hosting 2 "C"; 3 "G" a group holding 4 "D".
  auto t = AddLevels({0, 1, 2, 0, 1});
  t[3]->SetGroupTrack(token, true);
  arrangement->RebuildTrackStructure(token);
  Track* master = &arrangement->MasterTrack();
  struct Case {
    Track* focus;
    Track* stop;
    // For a focused group the chain goes on into the track it holds, so focus on "G" and on "D"
    // both end at "D".
    Track* last;
  } cases[] = {{t[0], master, t[2]}, {t[1], master, t[2]}, {t[3], master, t[4]}, {t[4], master, t[4]}};
  for (const Case& c : cases) {
    const InspectorChain chain = ChooseInspectorChain(c.focus, false, nullptr, 0);
    EXPECT_EQ(chain.stop, c.stop) << c.focus->GetIndex();
    EXPECT_EQ(chain.last, c.last) << c.focus->GetIndex();
  }
  // Without a focus track there is no last track either, and binding that gives a rack without
  // rows.
  EXPECT_EQ(ChooseInspectorChain(nullptr, false, nullptr, 0).last, nullptr);

  InspectorRackView inspector;
  inspector.SetView(&view);
  inspector.SetSize(260, 400);
  // The arrangement has to be in the view and the focus set before Rebind, which starts from the
  // focus track.
  view.SetObject(token, arrangement);
  arrangement->SetFocusTrack(token, t[1]);
  inspector.Rebind();
  // The focus is on the middle track, yet there are three rows, from its host "A" down to "C".
  ASSERT_EQ(inspector.RowCount(), 3);
  EXPECT_EQ(inspector.Row(2).track.Get(), t[2]);
  EXPECT_GT(inspector.ContentHeight(), 0);
}

}  // namespace

namespace {

// Gain and send are in hundredths: 350 reads "+3.50" and -1225 reads "-12.25". At -4800 both read
// "Off", and 0 has no sign. Pan has a side and two digits, so -5 is "L05", but at the ends of -100
// and 100 only the letter is left. A send takes the bus's name as its label, or "Send" when the
// name is empty.
TEST(RackHintText, ReadoutValuesAsTheValueBubbleShowsThem) {
  const struct {
    ReadoutKind kind;
    int value;
    const wchar_t* bus;
    const wchar_t* text;
  } cases[] = {
      {ReadoutKind::kGain, 350, L"", L"Gain:  +3.50"},   {ReadoutKind::kGain, 0, L"", L"Gain:  0.00"},
      {ReadoutKind::kGain, -4800, L"", L"Gain:  Off"},   {ReadoutKind::kGain, -1225, L"", L"Gain:  -12.25"},
      {ReadoutKind::kPan, -5, L"", L"Pan:  L05"},        {ReadoutKind::kPan, 37, L"", L"Pan:  R37"},
      {ReadoutKind::kPan, 0, L"", L"Pan:  C"},           {ReadoutKind::kPan, -100, L"", L"Pan:  L"},
      {ReadoutKind::kPan, 100, L"", L"Pan:  R"},         {ReadoutKind::kSend, -4800, L"Reverb", L"Reverb:  Off"},
      {ReadoutKind::kSend, -4800, L"", L"Send:  Off"},   {ReadoutKind::kSend, 120, L"Bus 2", L"Bus 2:  +1.20"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadoutHintText(c.kind, c.value, c.bus), c.text) << c.value;
}

}  // namespace
