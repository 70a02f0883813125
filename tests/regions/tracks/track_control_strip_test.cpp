// The Tracks pane's header strips: the meter's scale and places, the bar
// colours, the levels read from real level meters, the buttons' places,
// lit states and actions, and the strips of the pane's rows.
#include "regions/tracks/track_control_strip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/sequences/undo_history.h"
#include "editor/view/editor_view.h"
#include "engine/meters/level_meter.h"
#include "engine/meters/meter_reader.h"
#include "model/devices/device_map.h"
#include "engine/streams/audio_block.h"
#include "gui/controls/color_setup.h"
#include "core/signals/signal_queue.h"
#include "editor/view/timeline_services.h"
#include "regions/rack/rack_view.h"
#include "regions/tracks/track_meter_scale.h"
#include "tests/regions/tracks/tracks_pane_fixture.h"

namespace {

using namespace tracks_test;

// In these layout words the top byte holds the channel count, which the level test shifts out for
// its failure message. The low bits number as many as the channels: 3 has two set, 4 has one and
// 3F has six.
constexpr std::uint32_t kStereo = 0x2000003;
constexpr std::uint32_t kMono = 0x1000004;
constexpr std::uint32_t kFivePointOne = 0x600003F;

TEST(TrackMeterScale, TicksAndRectanglesOfBothMeterKinds) {
  // Tick places are measured from the loud end on a cube root scale. The first is (1 -
  // cbrt(0.501)) / 0.9 * 100 = 22.8, cut to 22.
  EXPECT_EQ(VerticalMeterTicks(100), (std::array<int, 3>{22, 41, 66}));
  // Pane 300 wide, B 21 (margin 5), no reserve: E = 300 - 105 - 5 - 13 = 177,
  // D = 172, L = max(177 - 40 - 24, 27) = 113.
  const Rect wide = HorizontalMeterRect(300, 0, 21, 0);
  EXPECT_EQ(wide, (Rect{113, 5, 64, 10}));
  // The same scale runs leftward from the bar's last pixel, 113 + 64 - 1 = 176. The tick lies 14.6
  // pixels before it, so the result truncates to 161.
  EXPECT_EQ(HorizontalMeterTicks(wide)[0], int(176 - (1 - std::cbrt(0.50118723f)) / 0.9f * 64));
  struct Case {
    int pane, reserve, stripX;
    Rect expected;
  } cases[] = {
      {200, 0, 0, {37, 5, 40, 10}},    // D 72: the last 40 pixels
      {160, 0, 0, {5, 5, 32, 10}},     // D 32: from the margin
      {128, 0, 0, {}},                 // E 5: no room
      {300, 8, 0, {108, 5, 61, 10}},   // the vertical reserve shortens it
      {200, 0, 60, {5, 5, 12, 10}},    // an indented strip keeps its margin
      {200, 0, 74, {}},                // and shows none when 5 pixels or fewer are left
  };
  // Each rectangle that is not empty ends at pane - reserve - 105 - 5 - 13 - stripX. For example,
  // 300 wide with a reserve of 8 ends at 169 = 108 + 61, and 200 wide with the strip at 60 ends at
  // 17 = 5 + 12.
  for (const Case& c : cases)
    EXPECT_EQ(HorizontalMeterRect(c.pane, c.reserve, 21, c.stripX), c.expected) << c.pane << " " << c.stripX;
}

// A bar's colour depends on both the level and the position along the bar. The position picks the
// gradient entry, while the level, or a recent clip, can replace the gradient by the overload
// colour.
TEST(TrackMeterScale, BarColoursFromTheGradientTheOverloadAndTheMeterZones) {
  std::vector<ColorValue> gradient(256);
  // Entry i has red value i, so no two entries are equal and a wrong index shows up as a wrong
  // colour.
  for (int i = 0; i < 256; ++i) gradient[std::size_t(i)] = MakeColor(i, 0, 0);
  const ColorValue overload = MakeColor(0, 0, 255);
  const MeterColors colors{gradient, overload};
  // Full scale itself is not yet an overload; the level has to exceed 1.0, as the next case does.
  EXPECT_EQ(PeakBarColor(colors, 1.0f, 0.0f, 100, 100), gradient[255]);
  EXPECT_EQ(PeakBarColor(colors, 1.001f, 0.0f, 100, 100), overload);
  // Halfway along the bar the index is 50 * 255 / 100 = 127.5, cut to 127. The low level of 0.1
  // plays no part in it.
  EXPECT_EQ(PeakBarColor(colors, 0.1f, 0.0f, 50, 100), gradient[127]);
  EXPECT_EQ(PeakBarColor(colors, 0.1f, 1.0f, 50, 100), overload) << "just after a clip";
  // K-14: -12 dB raised by 3 dB lies above the red level of -10 dB.
  const float k14Low = std::pow(10.0f, -14.0f / 20.0f), k14High = std::pow(10.0f, -10.0f / 20.0f);
  const float raised = ScaledRmsLevel(0.25f, 3);
  EXPECT_NEAR(20 * std::log10(raised), 20 * std::log10(0.25f) + 3, 1e-3);
  // 0.25 is about -12.04 dB, so 3 dB more gives about -9.04 dB, above the upper limit of -10 dB.
  // Without the raise the level would fall between the two limits instead.
  EXPECT_EQ(RmsBarColor(colors, raised, k14Low, k14High, 80, 100), overload);
  EXPECT_EQ(ScaledRmsLevel(0.25f, 0), 0.25f) << "the plain peak scale";
  // The floor stands for no signal and must not be raised with the scale, or a silent channel
  // would seem to carry a level.
  EXPECT_EQ(ScaledRmsLevel(kMeterFloor, 3), kMeterFloor);
  // Between the zones the top colour goes toward the overload colour.
  const float between = (k14Low + k14High) / 2;
  // The level halfway between the limits gives a blend weight of about 127 of 255. The weight
  // grows linearly with the amplitude, not with the decibels.
  EXPECT_EQ(RmsBarColor(colors, between, k14Low, k14High, 80, 100),
            BlendColors(gradient[255], overload, int((between - k14Low) / (k14High - k14Low) * 255)));
  // Below the low zone the gradient reaches its top at the zone's level.
  const int reach = int(MeterFraction(k14Low) * 100);
  EXPECT_EQ(RmsBarColor(colors, 0.01f, k14Low, k14High, reach, 100), gradient[255]);
  // With both limits at 1.0 there is no zone to blend in. A level above them has to be recognised
  // as an overload before the blend formula, which would divide by their difference of zero.
  EXPECT_EQ(RmsBarColor(colors, 1.5f, 1.0f, 1.0f, 100, 100), overload);
}

// Channels of `frames` float samples, each of its own value.
struct ChannelBlock {
  // Backing store of the block, which holds a bare pointer into it. The vector must not grow once
  // that pointer is taken, and a copied ChannelBlock would still point at the samples of its
  // source.
  std::vector<float> samples;
  AudioBlock block{};
  ChannelBlock(std::int32_t frames, const std::vector<float>& values) {
    // The channels lie one after another, not interleaved: with 256 frames, channel 1 starts at
    // sample 256. The data pointer is taken after this loop because each insert may reallocate.
    for (float v : values) samples.insert(samples.end(), std::size_t(frames), v);
    block.frames = frames;
    block.data = reinterpret_cast<std::uint8_t*>(samples.data());
    block.channels = std::int32_t(values.size());
    block.format = kFloat32;
    block.bytesPerSample = 4;
    block.silent = 0;
    // The stride is in bytes, from the start of one channel to the start of the next: 4 * 256 =
    // 1024 for the blocks used here.
    block.channelStride = 4 * std::uint32_t(frames);
  }
};

// Drives a strip of its own, apart from the pane's rows, against one track and two real level
// meters. A test sets the track up, feeds a meter with Measure, then calls Layout to choose the
// meter's source and place, and Refresh to read the levels.
class TrackControlStripTest : public TracksRegionTest {
 protected:
  TrackControlStripTest() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0});
    track = tracks[0];
    strip.SetSize(300, 60);
    strip.SetTrack(track);
  }
  // Mode 2 stands the meter upright in 8 pixels at the strip's right edge; mode 1 lays it flat
  // among the header's contents. The mode stays in the shared frame, but each call without an
  // argument goes back to 2.
  void Layout(int meterMode = 2) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    frame.meterMode = meterMode;
    strip.Layout(token, frame);
  }
  void Refresh() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // The strip decides which reader it calls. The first serves track outputs and offers a meter
    // for this test's track alone; the second serves device inputs and logs each channel asked
    // for, so a test can tell which source was used.
    strip.RefreshMeter(
        token,
        [this](LockToken&, const Track& t, std::int32_t channel, ChannelMeterReading& reading) {
          return MeterReader::ReadChannel(&t == track ? &meter : nullptr, channel, reading);
        },
        [this](std::int32_t channel, ChannelMeterReading& reading) {
          inputReads.push_back(channel);
          return MeterReader::ReadChannel(&inputMeter, channel, reading);
        });
  }
  // The event goes straight to the strip with the button's address as its payload, which is how
  // the strip tells its buttons apart. No mouse position is involved. A failed ASSERT ends this
  // helper, not the calling test.
  void Click(int role, std::uint32_t flags) {
    WidgetEvent click{kEventControlClicked, flags, 0, 0, reinterpret_cast<std::uintptr_t>(&strip.Button(role))};
    ASSERT_TRUE(strip.HandleEvent(click));
  }

  Track* track = nullptr;
  TrackControlStrip strip;
  // The 21 is the button size that the expected rectangles use, and 300 is the pane's width. Tests
  // change fields in place, so a changed field holds for later layouts until it is set back.
  TrackControlStrip::Frame frame{21, 2, 300, 0};
  LevelMeter meter{kMeterPeakAndRms};
  LevelMeter inputMeter{kMeterPeakAndRms};
  std::vector<std::int32_t> inputReads;
};

// An armed track fed by a device input meters that input: from its input
// mapping's first channel on, peaks only, and not its own output.
TEST_F(TrackControlStripTest, AnArmedTracksMeterReadsTheDeviceInputsThatFeedIt) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* input = new DeviceMap();
    input->AttachChild(token, *arrangement, nullptr);
    input->EnableAudio(token);
    // Stereo starting at device channel 2 means channels 2 and 3, the ones that must appear in the
    // read log.
    input->SetAudioInputChannels(token, channel_layout::kStereo, 2);
    track->SetInputMap(token, input);
    track->SetMeters(token, true, true);
    track->SetRecordArm(token, true);
    arrangement->RebuildTrackStructure(token);
  }
  track->MutableDerived().outputLayout = channel_layout::kStereo;
  inputMeter.Configure(4, 44100, 256);
  // Each input channel has its own level and the output below has 0.9 on both sides, so the peaks
  // read back show exactly which meter and which channels they came from.
  ChannelBlock inputs(256, {0.1f, 0.2f, 0.3f, 0.4f});
  inputMeter.Measure(inputs.block);
  meter.Configure(2, 44100, 256);
  ChannelBlock output(256, {0.9f, 0.9f});
  meter.Measure(output.block);
  Layout();
  ASSERT_TRUE(strip.InputMonitoring());
  Refresh();
  EXPECT_EQ(inputReads, (std::vector<std::int32_t>{2, 3}));
  EXPECT_FLOAT_EQ(strip.Levels().peak[0], 0.3f);
  EXPECT_FLOAT_EQ(strip.Levels().peak[1], 0.4f);
  EXPECT_EQ(strip.Levels().rms, (std::array<float, 2>{kMeterFloor, kMeterFloor})) << "inputs show no RMS";
}

TEST_F(TrackControlStripTest, ButtonsLieRightToLeftFromTheMeterReserve) {
  Layout();
  // The places step by 22, a button of 21 and a gap of 1. The last ends at 266 + 21 = 287, which
  // is the width of 300 less the meter's 8 and a margin of 5.
  const int vertical[] = {178, 200, 222, 244, 266};  // bounce, solo, mute, record arm, minimize lane
  for (int role = 0; role < TrackControlStrip::kButtonCount; ++role) {
    EXPECT_EQ(strip.Button(role).GetRect(), (Rect{vertical[role], 0, 21, 21})) << role;
    EXPECT_EQ(strip.Button(role).id, 65677 + role);
  }
  Layout(1);
  // Without the upright meter's 8 pixels the row of buttons moves right by 8, from 266 to 274, and
  // keeps its margin of 5.
  EXPECT_EQ(strip.Button(TrackControlStrip::kMinimizeLane).GetRect().x, 274) << "no reserve";
  // Without a bounce track the bounce button is no child of the strip.
  EXPECT_EQ(strip.Button(TrackControlStrip::kBounce).Parent(), nullptr);
  EXPECT_EQ(strip.Button(TrackControlStrip::kSolo).Parent(), &strip);
}

TEST_F(TrackControlStripTest, TheRackFillsTheRoomBelowTheButtonsOrGrowsTheStripToFit) {
  EditorView view{false};
  strip.Rack().SetView(&view);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    track->SetFaderControls(token, true, false, 0, -4800, 0);
  }
  Layout();
  RackView& rack = strip.Rack();
  EXPECT_EQ(rack.Parent(), &strip);
  EXPECT_EQ(rack.RectRef(), (Rect{1, 21, 291, 39})) << "x 1, y B, W - 8 - 1 wide, H - B high";
  ASSERT_EQ(rack.RowCount(), 1);
  EXPECT_EQ(rack.Row(0).track.Get(), track);
  EXPECT_EQ(rack.Options().maximumHeight, 39);
  EXPECT_LE(rack.ContentHeight(), 39) << "features are shed to fit";
  EXPECT_EQ(strip.RectRef().height, 60);
  // A fitted strip gives the rack no height limit, which the option expresses as 0. The rack then
  // sheds nothing, and the strip takes the rack's height plus the 21 pixels of the button row.
  frame.minimumFit = true;
  Layout();
  EXPECT_EQ(rack.Options().maximumHeight, 0);
  EXPECT_EQ(rack.ShedFeatures(), 0);
  EXPECT_GT(rack.ContentHeight(), 39);
  EXPECT_EQ(strip.RectRef().height, rack.ContentHeight() + 21) << "MinimumFit grows the strip";
  // No room and no fit: no rack.
  frame.minimumFit = false;
  // The button row alone needs 21 pixels, so nothing is left for the rack. The fit has to be off
  // here, or the strip would grow again.
  strip.SetSize(300, 21);
  Layout();
  EXPECT_EQ(rack.Parent(), nullptr);
  EXPECT_EQ(rack.RowCount(), 0);
}

TEST_F(TrackControlStripTest, ButtonsLightByTheEffectiveStateInTheStateColours) {
  struct Case {
    const char* name;
    bool TrackProperties::*field;
    int role;
    int shades;
    bool blended;
  } cases[] = {
      {"solo", &TrackProperties::solo, TrackControlStrip::kSolo, ColorSetup::kSoloShades, false},
      {"automatic solo", &TrackProperties::automaticSolo, TrackControlStrip::kSolo, ColorSetup::kSoloShades, true},
      {"mute", &TrackProperties::mute, TrackControlStrip::kMute, ColorSetup::kMuteShades, false},
  };
  for (const Case& c : cases) {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      // All three properties are written in every round, which also clears the one lit by the
      // round before. The rebuild must come before the layout because the buttons show the
      // effective state.
      track->SetSolo(token, c.field == &TrackProperties::solo);
      track->SetAutomaticSolo(token, c.field == &TrackProperties::automaticSolo);
      track->SetMute(token, c.field == &TrackProperties::mute);
      arrangement->RebuildTrackStructure(token);
    }
    Layout();
    ButtonControl& button = strip.Button(c.role);
    EXPECT_TRUE(button.IsHighlighted()) << c.name;
    const ColorValue own = ShadeOf(c.shades, 0);
    // Automatic solo shares the solo button and is told apart by its paler look: the solo shade
    // mixed with a theme colour at weight 128.
    EXPECT_EQ(button.highlightFaceColor,
              c.blended ? BlendColors(own, ResolveThemeColor(ThemeColorRef(2)), 128) : own) << c.name;
  }
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // The last case left the mute on, so this checks that a lit button goes dark again.
    track->SetMute(token, false);
    arrangement->RebuildTrackStructure(token);
  }
  Layout();
  EXPECT_FALSE(strip.Button(TrackControlStrip::kMute).IsHighlighted());
}

// A change of the track reaches the strip through its own receiver: the
// buttons light and the rack takes the track's new row colour without a
// rebuild of the pane, its note map's changes repaint its band of the pane;
// a strip without a track no longer listens.
TEST_F(TrackControlStripTest, ATrackChangeLaysTheStripOutAgainInItsNewColours) {
  ColorSetup colors;
  colors.SetStartupDefaults();
  colors.TrackHeaderColorOpacity = 50;
  const TimelineServices plain = GetTimelineServices();  // the fixture's
  TimelineServices services = plain;
  // The services are a copy with just the colours replaced, so everything else the fixture set up
  // keeps working.
  services.colors = &colors;
  SetTimelineServices(services);
  EditorView view{false};
  strip.Rack().SetView(&view);
  Layout();
  ASSERT_EQ(strip.Rack().RowCount(), 1);
  const ColorValue before = strip.Rack().Row(0).color;
  // Changes the track without calling Layout, so whatever the strip shows afterwards came through
  // the signals. The lock's scope closes before the delivery, so the receivers do not run under
  // this exclusive lock.
  const auto change = [&](bool mute, std::uint32_t colour) {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      track->SetMute(token, mute);
      track->SetColor(token, true, colour);
      arrangement->RebuildTrackStructure(token);
    }
    SignalQueue::DeliverPending();
  };
  change(true, 0x0000C0);
  EXPECT_TRUE(strip.Button(TrackControlStrip::kMute).IsHighlighted());
  EXPECT_NE(strip.Rack().Row(0).color, before);
  EXPECT_EQ(strip.Rack().Row(0).color, TrackRowColor(*track, *track));
  // Its note map's changes ask the pane to repaint its band; its events'
  // changes are left to the pane's zones.
  int repaints = 0;
  strip.contentChanged = [&] { ++repaints; };
  track->EventListChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(repaints, 0);
  track->NoteMapChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(repaints, 1);

  strip.SetTrack(nullptr);
  change(false, 0x00C000);
  // The track is no longer muted, yet the button stays lit. That stale state is the proof that the
  // strip did not react.
  EXPECT_TRUE(strip.Button(TrackControlStrip::kMute).IsHighlighted()) << "no longer listening";
  track->NoteMapChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(repaints, 1);
  // The fixture's services go back in place before the local colours are destroyed, since the
  // replaced set points at them.
  SetTimelineServices(plain);
}

TEST_F(TrackControlStripTest, ClicksToggleThroughTheTrackCommands) {
  Click(TrackControlStrip::kMute, 0);
  EXPECT_TRUE(track->Properties().mute);
  EXPECT_EQ(arrangement->History().Count(), 1) << "one undo step";
  Click(TrackControlStrip::kSolo, 0);
  EXPECT_TRUE(track->Properties().solo);
  // The plain click before this one already set the ordinary solo; with Alt the same button acts
  // on a separate property.
  Click(TrackControlStrip::kSolo, kEventAlt);
  EXPECT_TRUE(track->Properties().automaticSolo) << "Alt: automatic solo";
  Click(TrackControlStrip::kRecordArm, 0);
  EXPECT_TRUE(track->Properties().recordArm);
  // Counted just before the minimize click, so the steps of the earlier clicks do not matter.
  const int steps = arrangement->History().Count();
  Click(TrackControlStrip::kMinimizeLane, 0);
  EXPECT_TRUE(track->Properties().laneMinimized);
  EXPECT_EQ(arrangement->History().Count(), steps) << "minimizing is no undo step";
  // A press is taken; other events are not.
  WidgetEvent press{kEventControlPressed};
  EXPECT_TRUE(strip.HandleEvent(press));
  WidgetEvent other{kEventHoverEntered};
  EXPECT_FALSE(strip.HandleEvent(other));
}

// One or two channels get a bar each, while the six of 5.1 share a single bar showing the loudest,
// 0.7. A channel without signal reads kMeterFloor, but a bar that does not exist reads 0, so the
// expected values keep the two apart.
TEST_F(TrackControlStripTest, TheMeterShowsTheMeterTracksLevelsChannelByChannel) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    track->SetMeters(token, true, false);
    arrangement->RebuildTrackStructure(token);
  }
  struct Case {
    std::uint32_t layout;
    std::vector<float> values;
    StripLevels expected;
  } cases[] = {
      {kMono, {0.5f}, {{0.5f, 0.0f}, {}, {kMeterFloor, 0.0f}}},
      {kStereo, {0.25f, 0.0f}, {{0.25f, kMeterFloor}, {}, {kMeterFloor, kMeterFloor}}},
      {kFivePointOne, {0.1f, 0.2f, 0.7f, 0.0f, 0.3f, 0.0f}, {{0.7f, 0.0f}, {}, {kMeterFloor, 0.0f}}},
  };
  for (const Case& c : cases) {
    track->MutableDerived().outputLayout = c.layout;
    // The meter's channel count has to agree with the layout word set above, as the strip derives
    // the channels it reads from the track's layout.
    meter.Configure(std::int32_t(c.values.size()), 44100, 256);
    ChannelBlock block(256, c.values);
    meter.Measure(block.block);
    Layout();
    ASSERT_EQ(strip.LevelSource(), track);
    ASSERT_EQ(strip.MeterRect(), (Rect{292, 0, 8, 60}));
    EXPECT_EQ(strip.MeterTicks(), VerticalMeterTicks(60));
    Refresh();
    EXPECT_EQ(strip.Levels(), c.expected) << (c.layout >> 24) << " channels";
  }
  // Once the hold ran out, the decay lowers the peak at the next refresh.
  for (int i = 0; i < meter.HoldBlocks() + 2; ++i) meter.Decay();
  Refresh();
  // The 0.7 is the loudest channel of the last case in the table, so that case must stay last for
  // this comparison to mean anything.
  EXPECT_LT(strip.Levels().peak[0], 0.7f);
  // With the meters switched off the strip has no meter.
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    track->SetMeters(token, false, false);
    arrangement->RebuildTrackStructure(token);
  }
  Layout();
  EXPECT_EQ(strip.MeterRect(), Rect{});
}

TEST_F(TrackControlStripTest, AnRmsMeterReadsTheWindowsAndOverload) {
  // The short window lets a single block of 256 frames fill it. The RMS of a constant signal is
  // its own value, hence the 1.5 expected below.
  SetRmsWindowLength(16);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    track->SetMeters(token, true, true);
    arrangement->RebuildTrackStructure(token);
  }
  track->MutableDerived().outputLayout = kMono;
  meter.Configure(1, 44100, 256);
  ChannelBlock hot(256, {1.5f});
  meter.Measure(hot.block);
  Layout(1);
  EXPECT_EQ(strip.MeterRect(), HorizontalMeterRect(300, 0, 21, 0));
  Refresh();
  EXPECT_NEAR(strip.Levels().rms[0], 1.5f, 1e-4f);
  EXPECT_GT(strip.Levels().overload[0], 0.0f);
  // The window length is set through a free function and outlives the test, so it is set again
  // here for the tests that follow.
  SetRmsWindowLength(2756);
}

TEST_F(TracksRegionTest, EveryRowInViewGetsItsStripOverItsHeader) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0, 1, 0, 0, 0, 0});
  }
  Show(100);
  TracksRegion& pane = Pane();
  for (const auto& row : pane.Rows()) {
    ASSERT_TRUE(row->strip);
    EXPECT_EQ(row->strip->GetTrack(), row->GetTrack());
    const bool inView = row->rect.y - pane.ScrollTop() < 100;
    EXPECT_EQ(row->strip->IsVisible(), inView);
    // At scroll top 0 the row's place in the content and the strip's place in the pane coincide,
    // so the rectangles compare directly. Strips out of view are not checked for their place.
    if (inView) EXPECT_EQ(row->strip->RectRef(), (Rect{row->rect.x, row->rect.y, row->rect.width, row->rect.height}));
    EXPECT_EQ(row->strip->Parent(), &pane);
  }
  pane.SetScrollTop(46);
  SignalQueue::DeliverPending();
  const auto& second = *pane.Rows()[1];
  // Row rectangles stay in content coordinates when the pane scrolls; the strips are moved up by
  // the scroll top instead.
  EXPECT_EQ(second.strip->RectRef().y, second.rect.y - 46);
  EXPECT_FALSE(pane.Rows()[0]->strip->IsVisible()) << "scrolled out of view";
  // A click on a strip's mute button mutes its track and the pane lays out again.
  auto& strip = *second.strip;
  WidgetEvent click{kEventControlClicked, 0, 0, 0,
                    reinterpret_cast<std::uintptr_t>(&strip.Button(TrackControlStrip::kMute))};
  ASSERT_TRUE(strip.HandleEvent(click));
  SignalQueue::DeliverPending();
  EXPECT_TRUE(tracks[1]->Properties().mute);
  EXPECT_TRUE(strip.Button(TrackControlStrip::kMute).IsHighlighted());
  // A change made elsewhere (the undo of the mute) reaches the button too.
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    ASSERT_TRUE(arrangement->History().Undo());
  }
  SignalQueue::DeliverPending();
  EXPECT_FALSE(tracks[1]->Properties().mute);
  EXPECT_FALSE(strip.Button(TrackControlStrip::kMute).IsHighlighted());
}

}  // namespace

namespace {

TEST_F(TracksRegionTest, AGroupsBracketSpansItsChildrenAndItsCollapseButtonActs) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0, 1, 1, 0});
    tracks[0]->SetGroupTrack(token, true);
    arrangement->RebuildTrackStructure(token);
  }
  Show(300);
  TracksRegion& pane = Pane();
  struct Case {
    std::size_t row;
    bool collapse;
  } cases[] = {{0, true}, {1, false}, {3, false}};
  for (const Case& c : cases) {
    const auto& row = *pane.Rows()[c.row];
    TrackGroupBracket& bracket = row.strip->Bracket();
    EXPECT_EQ(bracket.Parent(), &pane);
    EXPECT_EQ(bracket.RectRef(), (Rect{row.bracketX, row.rect.y, row.rect.x - row.bracketX, row.bracketHeight}))
        << c.row;
    EXPECT_EQ(bracket.CollapseButton().IsVisible(), c.collapse) << c.row;
  }
  // B 20: T 10, S 14, centred 3 pixels in from the bracket's right and top.
  TrackGroupBracket& group = pane.Rows()[0]->strip->Bracket();
  // The x is the bracket's width less the button's 14 and the 3 pixels of inset, which makes 17.
  EXPECT_EQ(group.CollapseButton().GetRect(), (Rect{group.RectRef().width - 17, 3, 14, 14}));
  // The group's bracket runs from its own top to the bottom of its second child in row 2. This has
  // to be checked before the click below collapses the children.
  EXPECT_EQ(group.RectRef().height, pane.Rows()[2]->rect.Bottom() - pane.Rows()[0]->rect.y);

  WidgetEvent click{kEventControlClicked, 0, 0, 0, reinterpret_cast<std::uintptr_t>(&group.CollapseButton())};
  ASSERT_TRUE(group.HandleEvent(click));
  SignalQueue::DeliverPending();
  EXPECT_TRUE(tracks[0]->Properties().childTracksCollapsed);
  EXPECT_EQ(arrangement->History().Count(), 0) << "collapsing is no undo step";
  click.flags = kEventCtrl;
  ASSERT_TRUE(group.HandleEvent(click));
  SignalQueue::DeliverPending();
  EXPECT_TRUE(tracks[0]->Properties().childTracksHidden) << "Ctrl hides the children";

  // A press on a bracket makes its track the focus track.
  TrackGroupBracket& last = pane.Rows().back()->strip->Bracket();
  WidgetEvent press{kEventLeftButton, 0, 1, 1};
  EXPECT_TRUE(last.OnLeftDown(press));
  EXPECT_EQ(arrangement->GetFocusTrack(), tracks[3]);
}

}  // namespace
