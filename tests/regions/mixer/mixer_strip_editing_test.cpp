// A strip's texts, its gain fader under the mouse and its meter refresh
// on the heartbeat, with real level meters driven block by block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "actions/tracks/track_value_actions.h"
#include "editor/view/timeline_services.h"
#include "engine/meters/level_meter.h"
#include "engine/meters/meter_reader.h"
#include "engine/streams/audio_block.h"
#include "gui/views/drag_helper.h"
#include "gui/widgets/widget_event.h"
#include "gui/windows/drag_image.h"
#include "model/devices/channel_layout.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/sequences/undo_history.h"
#include "model/sequences/undo_item.h"
#include "regions/mixer/mixer_strip_panel.h"
#include "regions/mixer/mixer_strip_texts.h"
#include "regions/rack/rack_hint_text.h"
#include "tests/support/arrangement_fixtures.h"

namespace {

TEST(MixerStripTexts, GainPanAndPeakHoldReadAsTheStripWritesThem) {
  struct Gain {
    int gain;
    bool two;
    const wchar_t* text;
  };
  for (const Gain& c : {Gain{0, true, L"0.00"}, Gain{0, false, L"0.0"}, Gain{-4800, true, L"Off"},
                        Gain{150, true, L"+1.50"}, Gain{150, false, L"+1.5"}, Gain{-602, true, L"-6.02"}})
    EXPECT_EQ(MixerGainText(c.gain, c.two), c.text) << c.gain;
  struct Pan {
    int pan;
    const wchar_t* text;
  };
  for (const Pan& c : {Pan{-100, L"L"}, Pan{-5, L"L05"}, Pan{0, L"C"}, Pan{7, L"R07"}, Pan{100, L"R"}, Pan{-63, L"L63"}})
    EXPECT_EQ(MixerPanText(c.pan), c.text) << c.pan;
  struct Hold {
    float level;
    bool two;
    const wchar_t* text;
  };
  for (const Hold& c : {Hold{1e-7f, true, L"-Inf"}, Hold{0.0f, true, L"-Inf"}, Hold{0.5f, true, L"-6.02"},
                        Hold{0.5f, false, L"-6.0"}, Hold{2.0f, true, L"+6.02"}, Hold{NAN, true, L"-Inf"}})
    EXPECT_EQ(MixerPeakHoldText(c.level, c.two), c.text) << c.level;
}

TEST(MixerStripTexts, WheelStepsAndScaleLevelsStayInTheGainRange) {
  struct Step {
    int gain, steps;
    bool fine;
    int after;
  };
  for (const Step& c : {Step{0, 1, false, 100}, Step{0, -3, true, -30}, Step{1190, 1, false, 1200},
                        Step{1190, 1, true, 1200}, Step{-4800, -1, false, -4800}, Step{-4750, -1, false, -4800}})
    EXPECT_EQ(MixerGainAfterWheel(c.gain, c.steps, c.fine), c.after) << c.gain << " " << c.steps;
  EXPECT_EQ(MixerGainForDecibels(-6.0206f), -602);
  EXPECT_EQ(MixerGainForDecibels(40.0f), 1200);
  EXPECT_EQ(MixerGainForDecibels(-INFINITY), -4800);
  EXPECT_EQ(MixerGainForDecibels(NAN), -4800);
  EXPECT_FLOAT_EQ(MixerGainLevel(0), 1.0f);
  EXPECT_EQ(MixerGainLevel(-4800), 0.0f);
}

class MixerStripEditingTest : public tarvik_test::ArrangementTest {
 protected:
  MixerStripEditingTest() {
    tracks = AddLevels({0, 0});
    arrangement->RebuildTrackStructure(token);
    for (Track* t : tracks) {
      t->SetFaderControls(token, true, true, 0, -4800, 0);
      t->SetMeters(token, true, false);
    }
    for (Track* t : tracks) {  // after the setters, which rebuild the structure
      t->MutableDerived().outputLayout = channel_layout::kStereo;
      t->MutableDerived().pannable = true;
    }
    panel.SetArrangement(arrangement);
    panel.LayoutStrips(token, 400, 100, {});
  }
  ~MixerStripEditingTest() override { panel.SetArrangement(nullptr); }

  MixerStrip& First() { return panel.Strip(0); }
  static WidgetEvent Mouse(Point at, std::uint32_t flags = 0) {
    WidgetEvent event;
    event.x = at.x;
    event.y = at.y;
    event.flags = flags;
    return event;
  }
  // The middle of the fader cap at the track's gain.
  Point Cap() {
    const Rect f = First().FaderRect();
    return {f.x + f.width / 2, panel.LevelToY(MixerGainLevel(tracks[0]->GetGain()))};
  }
  void Drag(std::initializer_list<int> rises, std::uint32_t flags = 0) {
    const Point from = Cap();
    WidgetEvent press = Mouse(from, flags);
    ASSERT_TRUE(First().OnLeftDown(press));
    for (int rise : rises) {
      WidgetEvent move = Mouse({from.x, from.y - rise}, flags);
      First().OnMouseMove(move);
    }
  }

  std::vector<Track*> tracks;
  MixerStripPanel panel;
};

TEST_F(MixerStripEditingTest, AGainDragIsOneUndoStepAndARightPressTakesItBack) {
  ASSERT_EQ(panel.StripCount(), 2u);
  ASSERT_TRUE(First().ShowsGainFader());
  EXPECT_EQ(First().ZoneAt(Cap()), MixerStrip::kFaderZone);
  UndoHistory& history = arrangement->History();
  const std::int32_t before = history.Count();

  Drag({4, 10, 20});
  WidgetEvent release = Mouse(Cap());
  First().OnLeftUp(release);
  const int raised = tracks[0]->GetGain();
  EXPECT_GT(raised, 0);
  EXPECT_EQ(history.Count(), before + 1) << "the drag's steps amend one action";
  EXPECT_EQ(First().DragMode(), 0);
  EXPECT_EQ(tracks[0]->valueHoldOwner, nullptr) << "the value edit ended";
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(tracks[0]->GetGain(), 0);

  // Down and back up in fine mode, then a right press: nothing is left.
  Drag({-40, 20}, kEventShift);
  EXPECT_EQ(tracks[0]->GetGain(), 10) << "half a hundredth per pixel";
  WidgetEvent right = Mouse(Cap());
  First().OnRightDown(right);
  EXPECT_EQ(tracks[0]->GetGain(), 0);
  EXPECT_EQ(First().DragMode(), 0);
}

TEST_F(MixerStripEditingTest, AMeterClickSwitchesRmsOrHandsTheRmsMeterAloneToThePeakMeterInOneStep) {
  // A chain: the second track hosts a track without a layout of its own,
  // whose strip shows the host's meter and takes meter clicks.
  Track* inner = Add(1);
  UndoHistory& history = arrangement->History();
  struct Case {
    bool peak, rms;
    bool peakAfter, rmsAfter;
    const wchar_t* step;
  };
  for (const Case& c : {Case{true, false, true, true, L"Enable RMS meter"},
                        Case{true, true, true, false, L"Disable RMS meter"},
                        Case{false, true, true, false, L"Enable peak meter"}}) {
    tracks[1]->SetMeters(token, c.peak, c.rms);
    arrangement->RebuildTrackStructure(token);
    tracks[1]->MutableDerived().outputLayout = channel_layout::kStereo;
    panel.LayoutStrips(token, 400, 100, {});
    MixerStrip* strip = panel.StripOf(*inner);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetMeterTrack(), tracks[1]);
    // A point of the meter that the fader does not cover.
    const Rect meter = strip->MeterRect();
    Point inside{meter.x, meter.y + meter.height / 2};
    while (inside.x < meter.x + meter.width && strip->ZoneAt(inside) != MixerStrip::kMeterZone) ++inside.x;
    ASSERT_EQ(strip->ZoneAt(inside), MixerStrip::kMeterZone);

    const UndoItem* before = history.LastDone();
    WidgetEvent click = Mouse(inside);
    EXPECT_TRUE(strip->OnLeftDown(click));
    EXPECT_EQ(tracks[1]->Properties().peakMeter, c.peakAfter) << c.step;
    EXPECT_EQ(tracks[1]->Properties().rmsMeter, c.rmsAfter) << c.step;
    ASSERT_NE(history.LastDone(), before);
    EXPECT_EQ(history.LastDone()->GetName(), c.step);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(history.LastDone(), before) << c.step << ": one step";
    EXPECT_EQ(tracks[1]->Properties().peakMeter, c.peak) << c.step << ": one undo takes it all back";
    EXPECT_EQ(tracks[1]->Properties().rmsMeter, c.rms) << c.step;
  }
}

TEST_F(MixerStripEditingTest, WheelStepsAmendOneActionUntilTheTopAndCtrlClickResets) {
  UndoHistory& history = arrangement->History();
  const std::int32_t before = history.Count();
  for (int i = 0; i < 14; ++i) {
    WidgetEvent wheel = Mouse(Cap());
    wheel.data2 = 1.0;
    EXPECT_TRUE(First().OnWheel(wheel));
  }
  EXPECT_EQ(tracks[0]->GetGain(), 1200);
  EXPECT_EQ(history.Count(), before + 1);
  WidgetEvent withCtrl = Mouse(Cap());
  withCtrl.data2 = 1.0;
  withCtrl.flags = kEventCtrl;
  EXPECT_FALSE(First().OnWheel(withCtrl)) << "Ctrl and Alt leave the wheel to the pane";

  WidgetEvent reset = Mouse(Cap(), kEventCtrl);
  First().OnLeftDown(reset);
  EXPECT_EQ(tracks[0]->GetGain(), 0);
  EXPECT_EQ(history.Count(), before + 2);
  First().OnLeftDown(reset);
  EXPECT_EQ(history.Count(), before + 2) << "a gain already at 0 makes no action";
}

// The second strip shows the group's child C, then, with the group's
// children hidden, the track O after the group: a wheel edits the track
// the strip shows, and its first turn after a rebinding is a step of its
// own.
TEST_F(MixerStripEditingTest, AWheelAfterTheStripIsReboundEditsTheShownTrackAsANewStep) {
  Track* group = tracks[0];
  Track* other = tracks[1];
  group->SetGroupTrack(token, true);
  Track* child = Add(1, other);
  child->SetFaderControls(token, true, true, -600, -4800, 0);
  other->SetFaderControls(token, true, true, -900, -4800, 0);
  UndoHistory& history = arrangement->History();
  const std::int32_t before = history.Count();
  const auto showChildren = [&](bool on) {
    group->SetChildTracksHidden(token, !on);
    arrangement->RebuildTrackStructure(token);
    for (Track* t : {group, child, other}) {
      t->MutableDerived().outputLayout = channel_layout::kStereo;
      t->MutableDerived().pannable = true;
    }
    panel.LayoutStrips(token, 400, 100, {});
  };
  const auto wheel = [&](const Track& shown) {
    MixerStrip& strip = panel.Strip(1);
    ASSERT_EQ(strip.GetTrack(), &shown);
    const Rect f = strip.FaderRect();
    WidgetEvent event = Mouse({f.x + f.width / 2, panel.LevelToY(MixerGainLevel(shown.GetGain()))});
    event.data2 = 1.0;
    EXPECT_TRUE(strip.OnWheel(event));
  };
  showChildren(true);
  wheel(*child);
  EXPECT_EQ(child->GetGain(), -500);
  showChildren(false);
  showChildren(true);
  wheel(*child);
  EXPECT_EQ(child->GetGain(), -400);
  EXPECT_EQ(history.Count(), before + 2) << "the rebinding forgot the open step";
  showChildren(false);
  wheel(*other);
  EXPECT_EQ(other->GetGain(), -800);
  EXPECT_EQ(child->GetGain(), -400);
  EXPECT_EQ(history.Count(), before + 3);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(other->GetGain(), -900);
  EXPECT_EQ(child->GetGain(), -400);
}

// Level meters of two tracks, read as the engine's meter read does; the
// reads of their channels are counted.
struct Meters {
  LevelMeter meter[2];
  std::vector<Track*> tracks;
  int reads = 0;

  static bool Read(void* self, LockToken&, const Track& track, std::int32_t channel, ChannelMeterReading& reading) {
    auto& m = *static_cast<Meters*>(self);
    for (std::size_t i = 0; i < m.tracks.size(); ++i)
      if (m.tracks[i] == &track) {
        ++m.reads;
        return MeterReader::ReadChannel(&m.meter[i], channel, reading);
      }
    reading = {};
    return false;
  }
  static void Reset(void* self, const Track& track) {
    auto& m = *static_cast<Meters*>(self);
    for (std::size_t i = 0; i < m.tracks.size(); ++i)
      if (m.tracks[i] == &track) MeterReader::ResetHolds(m.meter[i], 2);
  }
};

// A stereo float block with a sine of the given peak on both channels.
void MeasureSine(LevelMeter& meter, float peak) {
  constexpr std::int32_t kFrames = 256;
  std::vector<float> samples(2 * kFrames);
  for (std::int32_t i = 0; i < kFrames; ++i)
    samples[std::size_t(i)] = samples[std::size_t(kFrames + i)] = peak * std::sin(float(i) * 0.25f);
  samples[8] = samples[kFrames + 8] = peak;
  AudioBlock block;
  block.position = 0;
  block.silent = 0;
  block.frames = kFrames;
  block.data = reinterpret_cast<std::uint8_t*>(samples.data());
  block.channels = 2;
  block.format = kFloat32;
  block.bytesPerSample = 4;
  block.channelStride = 4 * kFrames;
  meter.Measure(block);
}

TEST_F(MixerStripEditingTest, TheHeartbeatRepaintsOnlyTheBarsThatMoved) {
  Meters meters;
  meters.tracks = tracks;
  for (LevelMeter& m : meters.meter) m.Configure(2, 44100, 256);
  const MixerMeterSource source{&Meters::Read, &meters};
  const Rect all{0, 0, panel.RectRef().width, panel.RectRef().height};

  MeasureSine(meters.meter[0], 0.5f);
  EXPECT_EQ(panel.RefreshMeters(token, source, all), 2) << "the first strip's two bars";
  EXPECT_EQ(panel.RefreshMeters(token, source, all), 0) << "nothing moved";
  EXPECT_FLOAT_EQ(First().ShownReading(0).held, 0.5f);
  EXPECT_EQ(MixerPeakHoldText(First().ShownReading(1).held, true), L"-6.02");

  // The first meter's peaks stay held over one block of decay; the second
  // strip's two bars rise.
  meters.meter[0].Decay();
  MeasureSine(meters.meter[1], 0.25f);
  EXPECT_EQ(panel.RefreshMeters(token, source, all), 2);
  EXPECT_FLOAT_EQ(panel.Strip(1).ShownReading(0).peak, 0.25f);

  // A strip outside the visible part takes its values without a repaint;
  // a minimized strip reads nothing.
  const Rect firstOnly{0, 0, First().RectRef().x + First().RectRef().width, all.height};
  meters.reads = 0;
  MeasureSine(meters.meter[1], 0.75f);
  EXPECT_EQ(panel.RefreshMeters(token, source, firstOnly), 0);
  EXPECT_EQ(meters.reads, 4);
  EXPECT_FLOAT_EQ(panel.Strip(1).ShownReading(0).peak, 0.75f);
  MixerSettings settings;
  settings.stripFlags[kMinimizeAudioTracks] = true;
  panel.SetSettings(settings);
  panel.LayoutStrips(token, 400, 100, {});
  ASSERT_TRUE(First().IsMinimized());
  meters.reads = 0;
  EXPECT_EQ(panel.RefreshMeters(token, source, all), 0);
  EXPECT_EQ(meters.reads, 0);
}

}  // namespace

namespace {

TEST_F(MixerStripEditingTest, APeakHoldClickClearsItsTracksHoldsAndADoubleClickEveryTracks) {
  Meters meters;
  meters.tracks = tracks;
  for (LevelMeter& m : meters.meter) m.Configure(2, 44100, 256);
  const MixerMeterSource source{&Meters::Read, &meters, &Meters::Reset};
  panel.SetMeterSource(source);
  const Rect all{0, 0, panel.RectRef().width, panel.RectRef().height};
  const auto holds = [&] {
    panel.RefreshMeters(token, source, all);
    return std::vector<std::wstring>{MixerPeakHoldText(First().ShownReading(0).held, true),
                                     MixerPeakHoldText(panel.Strip(1).ShownReading(0).held, true)};
  };
  const auto click = [&](std::uint32_t flags) {
    const Rect box = First().PeakHoldRect();
    ASSERT_EQ(First().ZoneAt({box.x + 1, box.y + 1}), MixerStrip::kPeakHoldZone);
    WidgetEvent press = Mouse({box.x + 1, box.y + 1}, flags);
    EXPECT_TRUE(First().OnLeftDown(press));
  };
  MeasureSine(meters.meter[0], 0.5f);
  MeasureSine(meters.meter[1], 0.5f);
  ASSERT_EQ(holds(), (std::vector<std::wstring>{L"-6.02", L"-6.02"}));
  click(0);
  EXPECT_EQ(holds(), (std::vector<std::wstring>{L"-Inf", L"-6.02"})) << "a click clears its own track's";
  MeasureSine(meters.meter[0], 0.5f);
  click(kEventDoubleClick);
  EXPECT_EQ(holds(), (std::vector<std::wstring>{L"-Inf", L"-Inf"})) << "a double click clears every track's";
}

// The device inputs' meter, four channels each with its own level, beside
// the tracks' meters (one context serves both reads).
struct Inputs {
  Meters tracks;
  LevelMeter meter;
  std::vector<std::int32_t> resets;
  Inputs() {
    meter.Configure(4, 44100, 256);
    for (std::int32_t c = 0; c < 4; ++c) {
      LevelMeterChannel& r = meter.MutableChannel(c);
      r.peak = r.maximum = 0.1f * float(c + 1);
      for (float& w : r.rmsWindows) w = 0.25f;
    }
  }
  static bool Read(void* self, std::int32_t channel, ChannelMeterReading& reading) {
    return MeterReader::ReadChannel(&static_cast<Inputs*>(self)->meter, channel, reading);
  }
  static void Reset(void* self, std::int32_t channel) { static_cast<Inputs*>(self)->resets.push_back(channel); }
  static bool ReadTrack(void* self, LockToken& token, const Track& track, std::int32_t channel,
                        ChannelMeterReading& reading) {
    return Meters::Read(&static_cast<Inputs*>(self)->tracks, token, track, channel, reading);
  }
};

// An armed track monitoring a device input meters that input: from its
// input map's first channel, peaks only, no meter clicks; a peak-hold click
// clears the holds of the inputs that feed it, a double click every input's.
TEST_F(MixerStripEditingTest, AnArmedTracksMeterShowsTheDeviceInputsThatFeedIt) {
  auto* input = MakeObject<DeviceMap>();
  input->EnableAudio(token);
  input->SetAudioInputChannels(token, channel_layout::kStereo, 2);
  ASSERT_TRUE(input->IsAudioInputMap());
  tracks[0]->SetInputMap(token, input);
  tracks[0]->SetMeters(token, true, true);
  tracks[0]->SetRecordArm(token, true);
  arrangement->RebuildTrackStructure(token);
  for (Track* t : tracks) t->MutableDerived().outputLayout = channel_layout::kStereo;
  panel.LayoutStrips(token, 400, 100, {});
  ASSERT_TRUE(First().HasOwnLayout());
  EXPECT_FALSE(panel.Strip(1).HasOwnLayout());
  EXPECT_EQ(First().FirstInputChannel(), 2);
  EXPECT_EQ(First().MeterLayout(), channel_layout::kStereo);

  Inputs inputs;
  inputs.tracks.tracks = tracks;
  const MixerMeterSource source{&Inputs::ReadTrack, &inputs, nullptr, &Inputs::Read, &Inputs::Reset};
  panel.SetMeterSource(source);
  panel.RefreshMeters(token, source, {0, 0, panel.RectRef().width, panel.RectRef().height});
  EXPECT_FLOAT_EQ(First().ShownReading(0).peak, 0.3f);
  EXPECT_FLOAT_EQ(First().ShownReading(1).peak, 0.4f);
  EXPECT_EQ(First().ShownReading(0).rms, 0.0f) << "inputs show no RMS";
  EXPECT_EQ(inputs.tracks.reads, 2) << "only the second strip reads a track meter";

  const Rect meter = First().MeterRect();
  for (int x = meter.x; x < meter.x + meter.width; ++x)
    EXPECT_NE(First().ZoneAt({x, meter.y + meter.height / 2}), MixerStrip::kMeterZone) << x;
  const Rect box = First().PeakHoldRect();
  ASSERT_EQ(First().ZoneAt({box.x + 1, box.y + 1}), MixerStrip::kPeakHoldZone);
  WidgetEvent click = Mouse({box.x + 1, box.y + 1});
  First().OnLeftDown(click);
  EXPECT_EQ(inputs.resets, (std::vector<std::int32_t>{2, 3}));
  inputs.resets.clear();
  WidgetEvent twice = Mouse({box.x + 1, box.y + 1}, kEventDoubleClick);
  First().OnLeftDown(twice);
  EXPECT_EQ(inputs.resets, (std::vector<std::int32_t>{-1}));
}

TEST_F(MixerStripEditingTest, AWideMeterReadsAtMostThirtyTwoChannels) {
  tracks[1]->MutableDerived().outputLayout = 0x40000000;  // 64 channels, no speakers named
  panel.LayoutStrips(token, 400, 100, {});
  Meters meters;
  meters.tracks = {tracks[1]};
  const Rect secondOnly{panel.Strip(1).RectRef().x, 0, panel.Strip(1).RectRef().width, 400};
  panel.RefreshMeters(token, {&Meters::Read, &meters}, secondOnly);
  EXPECT_EQ(meters.reads, MixerStrip::kMaxMeterChannels);
}

}  // namespace

namespace {

// The pan control, as a slider with its value in the value row and as a
// dial: a drag to the right is one step that pans right, Ctrl+click
// centres it in one more, the wheel turns it, and a right press ends the
// drag keeping its value.
TEST_F(MixerStripEditingTest, APanDragIsOneStepCtrlClickCentresAndTheWheelTurns) {
  UndoHistory& history = arrangement->History();
  for (const MixerControlType type : {MixerControlType::kSliderPopup, MixerControlType::kDial}) {
    MixerSettings settings;
    settings.controlType = type;
    panel.SetSettings(settings);
    panel.LayoutStrips(token, 400, 100, {});
    const Rect pan = First().PanRect();
    ASSERT_FALSE(pan.IsEmpty());
    EXPECT_EQ(First().PanIsDial(), type == MixerControlType::kDial);
    ASSERT_NE(First().PanIsDial() ? static_cast<const void*>(First().PanControl().knob.get())
                                  : static_cast<const void*>(First().PanControl().slider.get()),
              nullptr);
    // The knob of a centred pan, where a press grabs it.
    const Point knob = First().PanIsDial() ? First().DialCentre()
                                           : Point{First().PanControl().slider->KnobRect(0).x + 2, pan.y + pan.height / 2};
    ASSERT_EQ(First().ZoneAt(knob), MixerStrip::kPanZone);
    // The slider with a value popup shows the pan over the slider while
    // hovered and dragged; the dial shows none.
    const bool popup = type == MixerControlType::kSliderPopup;
    WidgetEvent hover = Mouse(knob);
    First().OnMouseMove(hover);
    EXPECT_EQ(First().PanHintText(), popup ? L"Pan:  C" : L"");

    const std::int32_t before = history.Count();
    WidgetEvent press = Mouse(knob);
    ASSERT_TRUE(First().OnLeftDown(press));
    EXPECT_EQ(First().DragMode(), MixerStrip::kPanDrag);
    EXPECT_EQ(tracks[0]->panEditOwner, &panel) << "the panel owns the pan edit";
    for (int dx : {6, 12, 24}) {
      WidgetEvent move = Mouse({knob.x + dx, knob.y});
      First().OnMouseMove(move);
    }
    EXPECT_EQ(First().PanHintText(), popup ? ReadoutHintText(ReadoutKind::kPan, tracks[0]->GetPan(), L"") : L"");
    EXPECT_NE(First().PanHintText(), popup ? L"Pan:  C" : L"x") << "the bubble follows the drag";
    WidgetEvent up = Mouse({knob.x + 24, knob.y});
    First().OnLeftUp(up);
    const int panned = tracks[0]->GetPan();
    EXPECT_GT(panned, 0);
    EXPECT_EQ(history.Count(), before + 1) << "one step for the drag";
    EXPECT_NE(dynamic_cast<SetPanValueAction*>(history.LastDone()), nullptr);
    EXPECT_EQ(tracks[0]->panEditOwner, nullptr);
    EXPECT_EQ(First().DragMode(), 0);

    // Another view editing the pan keeps the strip's drag and Ctrl+click out.
    tracks[0]->panEditOwner = &history;
    WidgetEvent blocked = Mouse(knob);
    First().OnLeftDown(blocked);
    EXPECT_EQ(First().DragMode(), 0);
    WidgetEvent blockedReset = Mouse(knob, kEventCtrl);
    First().OnLeftDown(blockedReset);
    EXPECT_EQ(tracks[0]->GetPan(), panned);
    tracks[0]->panEditOwner = nullptr;

    WidgetEvent reset = Mouse(knob, kEventCtrl);
    First().OnLeftDown(reset);
    EXPECT_EQ(tracks[0]->GetPan(), 0);
    EXPECT_EQ(history.Count(), before + 2);
    First().OnLeftDown(reset);
    EXPECT_EQ(history.Count(), before + 2) << "a centred pan makes no step";

    // Three wheel notches down pan left by ten each, as one step.
    for (int i = 0; i < 3; ++i) {
      WidgetEvent wheel = Mouse(knob);
      wheel.data2 = -1.0;
      EXPECT_TRUE(First().OnWheel(wheel));
    }
    EXPECT_EQ(tracks[0]->GetPan(), -30);
    EXPECT_EQ(history.Count(), before + 3);

    // A right press during a drag ends it and keeps the pan.
    WidgetEvent again = Mouse(knob);
    First().OnLeftDown(again);
    WidgetEvent further = Mouse({knob.x + 30, knob.y});
    First().OnMouseMove(further);
    const int kept = tracks[0]->GetPan();
    EXPECT_NE(kept, -30);
    WidgetEvent right = Mouse({knob.x + 30, knob.y});
    EXPECT_TRUE(First().OnRightDown(right));
    EXPECT_EQ(tracks[0]->GetPan(), kept);
    EXPECT_EQ(First().DragMode(), 0);
    EXPECT_EQ(tracks[0]->panEditOwner, nullptr);
    tracks[0]->SetPan(token, 0);
  }
}

}  // namespace

namespace {

// A parameter track's strip: its fader drag writes the curve as one step
// that the strip then shows, a right press during a drag takes it back,
// Ctrl+click writes the default, and wheel notches step by 0.05.
TEST_F(MixerStripEditingTest, AParameterFaderWritesItsCurveAsOneStepAndShowsIt) {
  Track* lane = Add(1);
  lane->SetName(token, L"Volume");
  lane->SetParameterTrack(token, true);
  auto* parameter = MakeObject<Parameter>();
  parameter->SetRange(token, 0, 127, 64, 0);
  lane->SetParameter(token, parameter);
  arrangement->RebuildTrackStructure(token);
  arrangement->SetTickBased(token, true);
  panel.LayoutStrips(token, 400, 100, {});
  MixerStrip* strip = panel.StripOf(*lane);
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(strip->ShowsParameter());
  EXPECT_FALSE(strip->ShowsGainFader());
  strip->UpdateParameterDisplay(token, 0);
  EXPECT_FALSE(strip->HadParameterValue()) << "no curve yet";
  EXPECT_NEAR(strip->ShownParameterValue(), 64.0 / 127.0, 1e-3) << "the default shows";

  const Rect rect = strip->ShownParameterRect();
  const Point middle{rect.x + rect.width / 2, rect.y + rect.height / 2};
  ASSERT_EQ(strip->ZoneAt(middle), MixerStrip::kFaderZone);
  UndoHistory& history = arrangement->History();
  const std::int32_t before = history.Count();
  const auto drag = [&](int rise) {
    WidgetEvent press = Mouse(middle);
    ASSERT_TRUE(strip->OnLeftDown(press));
    ASSERT_EQ(strip->DragMode(), MixerStrip::kParameterDrag);
    EXPECT_EQ(lane->valueHoldOwner, &panel) << "the panel holds the value during the drag";
    for (int step = 5; step <= rise; step += 5) {
      WidgetEvent move = Mouse({middle.x, middle.y - step});
      strip->OnMouseMove(move);
    }
    EXPECT_NEAR(lane->heldValue, strip->ShownParameterValue(), 1e-6) << "the engine plays the dragged value";
  };
  // From the default (64 of 127) up by a quarter of the travel.
  const int travel = rect.height - panel.Metrics().knobHeight;
  drag(travel / 4);
  WidgetEvent up = Mouse(middle);
  strip->OnLeftUp(up);
  EXPECT_EQ(lane->valueHoldOwner, nullptr);
  EXPECT_GT(history.Count(), before) << "the drag makes the curve event and writes it";
  const std::int32_t afterFirst = history.Count();
  strip->UpdateParameterDisplay(token, 0);
  const double written = strip->ShownParameterValue();
  EXPECT_NEAR(written, 64.0 / 127.0 + 0.25, 0.03);
  EXPECT_TRUE(strip->HadParameterValue());

  // A right press takes a second drag back.
  const UndoItem* afterDrag = history.LastDone();
  drag(travel / 8);
  EXPECT_NE(history.LastDone(), afterDrag);
  WidgetEvent right = Mouse(middle);
  EXPECT_TRUE(strip->OnRightDown(right));
  EXPECT_EQ(strip->DragMode(), 0);
  EXPECT_EQ(history.LastDone(), afterDrag);
  EXPECT_NEAR(strip->ShownParameterValue(), written, 1e-6);

  // Two wheel notches down: 0.1 less, one more step.
  for (int i = 0; i < 2; ++i) {
    WidgetEvent wheel = Mouse(middle);
    wheel.data2 = -1.0;
    EXPECT_TRUE(strip->OnWheel(wheel));
  }
  EXPECT_NEAR(strip->ShownParameterValue(), written - 0.1, 0.01);
  EXPECT_EQ(history.Count(), afterFirst + 1) << "the wheel notches are one step";

  // Ctrl+click writes the default.
  WidgetEvent reset = Mouse(middle, kEventCtrl);
  strip->OnLeftDown(reset);
  EXPECT_NEAR(strip->ShownParameterValue(), parameter->GetDefaultFraction(nullptr), 0.01);
  EXPECT_EQ(strip->DragMode(), 0);
  EXPECT_EQ(lane->valueHoldOwner, nullptr);
}

TEST(MixerStripTexts, LatencyShortensWithTheZoom) {
  EXPECT_EQ(MixerLatencyText(529, 44100, 1.0), L"11 ms (529)");
  EXPECT_EQ(MixerLatencyText(529, 44100, 0.6), L"11 ms");
  EXPECT_EQ(MixerLatencyText(529, 44100, 0.59), L"11");
  EXPECT_EQ(MixerLatencyText(529, 0, 1.0), L"0 ms (529)") << "no rate: no milliseconds";
}

TEST(MixerStripTexts, ParameterWheelStepsFollowTheLevelLawOrTheRange) {
  // Level kinds: 1 dB a notch along the cube law (0.1 dB fine).
  const double level = std::cbrt(std::pow(10.0, -6.0 / 20.0));
  const double up = MixerParameterAfterWheel(level, 1, false, true);
  EXPECT_NEAR(20.0 * std::log10(up * up * up), -5.0, 1e-9);
  const double fine = MixerParameterAfterWheel(level, -1, true, true);
  EXPECT_NEAR(20.0 * std::log10(fine * fine * fine), -6.1, 1e-9);
  EXPECT_EQ(MixerParameterAfterWheel(1.0, 3, false, true), 1.0);
  EXPECT_EQ(MixerParameterAfterWheel(0.0, -1, false, true), 0.0);
  // Other kinds: a twentieth (a two-hundredth fine), within 0..1.
  EXPECT_NEAR(MixerParameterAfterWheel(0.5, 2, false, false), 0.6, 1e-12);
  EXPECT_NEAR(MixerParameterAfterWheel(0.5, -2, true, false), 0.49, 1e-12);
  EXPECT_EQ(MixerParameterAfterWheel(0.98, 1, false, false), 1.0);
  EXPECT_EQ(MixerParameterAfterWheel(0.02, -1, false, false), 0.0);
}

}  // namespace

namespace {

// The grid box of a strip at the end of a chain: a click moves the meter
// between the host (pre-fader) and the strip's own track, Shift+click in
// the fader column puts the fader at the clicked row's track.
TEST_F(MixerStripEditingTest, TheGridBoxMovesTheMeterAndWithShiftTheFader) {
  Track* inner = Add(1);
  inner->SetName(token, L"Synth");
  arrangement->RebuildTrackStructure(token);
  inner->SetFaderControls(token, false, false, 0, -4800, 0);
  inner->SetMeters(token, false, false);
  tracks[1]->SetMeters(token, true, false);
  MixerSettings settings;
  settings.stripFlags[SectionFlag(kShowGrid)] = true;
  panel.SetSettings(settings);
  const auto layOut = [&] {
    tracks[1]->MutableDerived().outputLayout = channel_layout::kStereo;
    tracks[1]->MutableDerived().audioTrack = true;
    panel.LayoutStrips(token, 500, 200, {});
    return panel.StripOf(*inner);
  };
  MixerStrip* strip = layOut();
  ASSERT_NE(strip, nullptr);
  ASSERT_FALSE(strip->GridRect().IsEmpty());
  EXPECT_EQ(strip->GridRect().height, 6 * 2 + 3) << "two chain levels";
  // A click in a column (0 fader, 1 meter) and a row (0 the top) of the
  // box where it lies now: the strip's width follows its meter.
  const auto click = [&](int column, int row, std::uint32_t flags) {
    const Rect box = strip->GridRect();
    const Point p{column == 0 ? box.x + 3 : box.x + box.width - 3, row == 0 ? box.y + 4 : box.y + box.height - 4};
    ASSERT_EQ(strip->ZoneAt(p), MixerStrip::kGridZone);
    WidgetEvent press = Mouse(p, flags);
    EXPECT_TRUE(strip->OnLeftDown(press));
    strip = layOut();
    ASSERT_NE(strip, nullptr);
  };

  click(1, 1, 0);
  EXPECT_EQ(strip->GetMeterTrack(), inner) << "to the strip's own track";
  EXPECT_FALSE(tracks[1]->HasMeter());
  click(1, 1, 0);
  EXPECT_EQ(strip->GetMeterTrack(), tracks[1]) << "back to the fader's track";

  click(0, 1, kEventShift);
  EXPECT_EQ(strip->GetFaderTrack(), inner);
  EXPECT_FALSE(tracks[1]->HasFaderControl());
  click(0, 0, kEventShift);
  EXPECT_EQ(strip->GetFaderTrack(), tracks[1]);

  // Over the box a hint tells where both sit and what a click does there.
  const Rect box = strip->GridRect();
  WidgetEvent over = Mouse({box.x + box.width - 3, box.y + 4});
  strip->OnMouseMove(over);
  ASSERT_NE(strip->GridHint(), nullptr);
  // A host without a mapping shows no name of its own.
  const std::wstring host = L"1: " + tracks[1]->GetDisplayName();
  EXPECT_EQ(strip->GridHintLines(),
            (std::vector<std::wstring>{L"Fader is set at:", host, L"", L"Meter is set post-fader at:", host, L"",
                                       L"Click to toggle meter pre/post-fader.", L"", L"Shift+Click to set meter at:",
                                       host}));
  WidgetEvent lower = Mouse({box.x + 3, box.y + box.height - 4});
  strip->OnMouseMove(lower);
  EXPECT_EQ(strip->GridHintLines().back(), L"2: Synth") << "the fader column's bottom row";
  WidgetEvent away = Mouse({1, 1});
  strip->OnMouseMove(away);
  EXPECT_EQ(strip->GridHint(), nullptr);
}

}  // namespace

namespace {

// What the buttons, or a minimized strip's cells, show: lit, at full
// strength for the track's own flag, marked while that flag is on.
TEST_F(MixerStripEditingTest, TheButtonStatesFollowTheOwnFlagsAndTheStructure) {
  struct Case {
    const char* what;
    bool ownSolo, automaticSolo, ownMute, otherSolo;
    MixerStrip::ButtonRole role;
    bool lit, full, mark;
  };
  for (const Case& c : {Case{"own solo", true, false, false, false, MixerStrip::kSolo, true, true, true},
                        Case{"automatic solo", false, true, false, false, MixerStrip::kSolo, true, false, true},
                        Case{"own mute", false, false, true, false, MixerStrip::kMute, true, true, true},
                        Case{"silenced by another's solo", false, false, false, true, MixerStrip::kMute, true, false,
                             false},
                        Case{"nothing on", false, false, false, false, MixerStrip::kMute, false, false, false}}) {
    tracks[0]->SetSolo(token, c.ownSolo);
    tracks[0]->SetAutomaticSolo(token, c.automaticSolo);
    tracks[0]->SetMute(token, c.ownMute);
    tracks[1]->SetSolo(token, c.otherSolo);
    arrangement->RebuildTrackStructure(token);
    panel.LayoutStrips(token, 400, 100, {});
    const MixerStrip::ButtonState state = First().ButtonStates()[c.role];
    EXPECT_EQ(state.lit, c.lit) << c.what;
    EXPECT_EQ(state.full, c.full) << c.what;
    EXPECT_EQ(state.mark, c.mark) << c.what;
    EXPECT_EQ(First().Button(c.role).IsHighlighted(), c.lit) << c.what;
  }
}

// The strip hands a dragged object to its rack wherever the pointer is on
// it: an output mapping over the fader goes to the rack's top row.
TEST_F(MixerStripEditingTest, AnObjectDraggedOverTheFaderIsTheRacksToDrop) {
  DragHelper drag;
  TimelineServices services;
  services.drag = &drag;
  SetTimelineServices(std::move(services));
  auto* out = MakeObject<DeviceMap>();
  out->SetName(token, L"Out");
  out->EnableAudio(token);
  out->SetAudioOutputChannels(token, 0x2000003, 0);
  ASSERT_EQ(First().ZoneAt(Cap()), MixerStrip::kFaderZone);
  drag.BeginObjectDrag(out, nullptr, {});
  WidgetEvent over = Mouse(Cap());
  EXPECT_EQ(First().OnDragOver(over, false, kDragMove), kDragMove);
  EXPECT_EQ(First().Rack().DropState(), 3);
  First().OnDragLeave();
  EXPECT_EQ(First().Rack().DropState(), 0);
  WidgetEvent drop = Mouse(Cap());
  EXPECT_EQ(First().OnDragOver(drop, true, kDragMove), kDragMove);
  EXPECT_EQ(tracks[0]->GetDeviceMap(), out);
  SetTimelineServices({});
}

}  // namespace
