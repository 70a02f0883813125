// A mixer strip panel of eight strips laid out in a real window under
// Wine: mono, stereo, 5.1 and 64-channel tracks, a bus return, an effect
// chain, a MIDI track and a stereo master-chain track; every strip's
// rectangle and its buttons against the table the layout rules give. And
// a picture of strips with fixed meter levels: a panned stereo track on a
// control-surface channel, a 5.1 track with its speaker icons, a parameter
// track's fader, and a group whose header frames its members'.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/controls/theme_palette.h"
#include "gui/images/image_registry.h"
#include "model/devices/channel_layout.h"
#include "model/devices/parameter.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "regions/mixer/mixer_strip_panel.h"
#include "tests/regions/pane_look_win32.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "tests/support/model_fixtures.h"

namespace {

class MixerStripWindowTest : public WindowTestBase {
 protected:
  MixerStripWindowTest() { tarvik_test::UsePaneLook(colors, images); }
  ~MixerStripWindowTest() override {
    window.SetRootWidget(nullptr);
    SetCurrentImageRegistry(nullptr);
    SignalQueue::DeliverPending();
  }

  ColorSetup colors;
  ImageRegistry images;
  PlainWindowType cls{"TarvikTestMixerStrips"};
  WindowBase window{&cls, 0, kWindowResizable};
};

struct Row {
  const char* what;
  ChannelLayout layout;
  std::int32_t x, width;
};

TEST_F(MixerStripWindowTest, EightStripsTakeTheWidthsTheirMetersAsk) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  tarvik_test::Owned<Arrangement> arrangement(new Arrangement(token));
  // Levels: mono, stereo, 5.1, bus, chain host + its end, MIDI, master, 64.
  std::vector<Track*> t;
  for (int level : {0, 0, 0, 0, 0, 1, 0, 0, 0}) {
    t.push_back(new Track(token));
    arrangement->AddTrack(token, t.back(), nullptr);
    t.back()->SetLevel(token, level);
  }
  arrangement->RebuildTrackStructure(token);
  const ChannelLayout layouts[] = {channel_layout::kMono, channel_layout::kStereo, 0x600003F, channel_layout::kStereo,
                                   0, channel_layout::kStereo, 0, channel_layout::kStereo, 0x40000000};
  for (std::size_t i = 0; i < t.size(); ++i) t[i]->MutableDerived().outputLayout = layouts[i];
  t[3]->MutableDerived().busChain = true;
  t[7]->MutableDerived().masterChainMember = true;

  MixerStripPanel panel;
  panel.SetSettings(MixerSettings{});
  panel.SetArrangement(arrangement.get());
  ShowRootInWindow(window, panel, {40, 40, 1400, 520});
  panel.LayoutStrips(token, 440, 130, {});
  SettleWindow(window);

  // Width: meter + two value texts + 18 (44 each by default), odd when
  // that is; without a meter a button, a value text, a spacing and 10.
  const Row table[] = {
      {"mono", channel_layout::kMono, 3, 121},     {"stereo", channel_layout::kStereo, 127, 121},
      {"5.1", 0x600003F, 251, 159},                {"bus", channel_layout::kStereo, 413, 121},
      {"chain", channel_layout::kStereo, 537, 121}, {"MIDI", 0, 661, 80},
      {"master", channel_layout::kStereo, 744, 129}, {"64 channels", 0x40000000, 876, 361},
  };
  ASSERT_EQ(panel.StripCount(), std::size(table));
  EXPECT_EQ(panel.Strip(4).GetTrack(), t[5]);  // the chain's end carries its strip
  const MixerStripRows& rows = panel.Rows();
  for (std::size_t i = 0; i < std::size(table); ++i) {
    const MixerStrip& strip = panel.Strip(i);
    const Rect r = strip.RectRef();
    EXPECT_EQ(strip.MeterLayout(), table[i].layout) << table[i].what;
    EXPECT_EQ(r.x, table[i].x) << table[i].what;
    EXPECT_EQ(r.width, table[i].width) << table[i].what;
    EXPECT_EQ(r.y, rows.groupHeaderHeight) << table[i].what;
    EXPECT_EQ(r.height, rows.stripHeight) << table[i].what;
    // The solo, mute and record-arm buttons stack at the right edge.
    const Rect solo = strip.Button(MixerStrip::kSolo).GetRect();
    EXPECT_EQ(solo.x, r.width - 21 - 3) << table[i].what;
    EXPECT_EQ(strip.Button(MixerStrip::kMute).GetRect().y, solo.y + 22) << table[i].what;
    EXPECT_FALSE(strip.Button(MixerStrip::kBounce).IsVisible()) << table[i].what;
  }
  EXPECT_EQ(panel.RectRef().width, 876 + 361 + 3);
  panel.SetArrangement(nullptr);
  panel.LayoutStrips(token, 440, 130, {});
}

// Fixed levels: channel c peaks at 0.1 (c + 2), held there.
bool FixedLevels(void*, LockToken&, const Track&, std::int32_t channel, ChannelMeterReading& reading) {
  reading = {};
  reading.peak = reading.held = 0.1f * float(channel + 2);
  return true;
}

TEST_F(MixerStripWindowTest, PanControlSpeakerIconsSurfaceBadgeAndParameterFaderArePainted) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  tarvik_test::Owned<Arrangement> arrangement(new Arrangement(token));
  tarvik_test::Owned<Parameter> parameter(new Parameter());
  parameter->SetRange(token, 0, 127, 96, 0);
  std::vector<Track*> t;
  // Keys, Surround and Volume; then a group of two tracks, whose header
  // frames its members' headers.
  for (const wchar_t* name : {L"Keys", L"Surround", L"Volume", L"Band", L"Bass", L"Drums"}) {
    t.push_back(new Track(token));
    arrangement->AddTrack(token, t.back(), nullptr);
    t.back()->SetName(token, name);
  }
  t[3]->SetGroupTrack(token, true);
  t[4]->SetLevel(token, 1);
  t[5]->SetLevel(token, 1);
  t[2]->SetParameterTrack(token, true);
  t[2]->SetParameter(token, parameter.get());
  for (Track* track : {t[0], t[1], t[4], t[5]}) {
    track->SetFaderControls(token, true, true, 0, -4800, 0);
    track->SetMeters(token, true, false);
  }
  t[0]->SetPan(token, -37);
  arrangement->RebuildTrackStructure(token);
  t[0]->MutableDerived().outputLayout = channel_layout::kStereo;
  t[1]->MutableDerived().outputLayout = 0x600003F;
  t[4]->MutableDerived().outputLayout = t[5]->MutableDerived().outputLayout = channel_layout::kMono;
  for (Track* track : {t[0], t[1], t[4], t[5]})
    track->MutableDerived().pannable = track->MutableDerived().audioTrack = true;
  t[0]->surfaceStrip = 2;

  MixerStripPanel panel;
  MixerSettings settings;
  settings.stripFlags[SectionFlag(kShowGrid)] = true;
  panel.SetSettings(settings);
  panel.SetArrangement(arrangement.get());
  ShowRootInWindow(window, panel, {40, 40, 960, 520});
  panel.LayoutStrips(token, 440, 130, {});
  ASSERT_EQ(panel.StripCount(), 6u);
  EXPECT_LT(panel.Strip(3).Header().RectRef().y, panel.Strip(4).Header().RectRef().y) << "the members' headers lie lower";
  ASSERT_FALSE(panel.Strip(0).PanRect().IsEmpty());
  ASSERT_TRUE(panel.Strip(2).ShowsParameter());
  const MixerMeterSource source{&FixedLevels, nullptr};
  panel.RefreshMeters(token, source, {0, 0, panel.RectRef().width, panel.RectRef().height});
  panel.Strip(2).UpdateParameterDisplay(token, 0);
  SettleWindow(window);
  window.UpdateNow();

  const Rect area{0, 0, panel.RectRef().width, panel.RectRef().height};
  const ShotComparison shot = CheckReferenceShot(CaptureRect(H(window), area), {area.width, area.height}, "mixer_strip_pictures");
  ASSERT_TRUE(shot.referenceMatchesSize) << area.width << " x " << area.height;
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
  panel.SetArrangement(nullptr);
  panel.LayoutStrips(token, 440, 130, {});
  t[2]->SetParameter(token, nullptr);
}

}  // namespace

namespace {

// A minimized strip paints four cells where its buttons would be: a muted
// track's mute cell in the mute colour with the black mark of its own
// flag.
TEST_F(MixerStripWindowTest, AMinimizedStripShowsItsButtonsAsCells) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  tarvik_test::Owned<Arrangement> arrangement(new Arrangement(token));
  Track* muted = new Track(token);
  arrangement->AddTrack(token, muted, nullptr);
  muted->SetFaderControls(token, true, true, 0, -4800, 0);
  muted->SetMute(token, true);
  arrangement->RebuildTrackStructure(token);
  muted->MutableDerived().outputLayout = channel_layout::kStereo;

  MixerStripPanel panel;
  MixerSettings settings;
  settings.stripFlags[kMinimizeAudioTracks] = true;
  panel.SetSettings(settings);
  panel.SetArrangement(arrangement.get());
  ShowRootInWindow(window, panel, {40, 40, 400, 520});
  panel.LayoutStrips(token, 440, 130, {});
  ASSERT_EQ(panel.StripCount(), 1u);
  ASSERT_TRUE(panel.Strip(0).IsMinimized());
  SettleWindow(window);
  window.UpdateNow();

  const MixerStrip& strip = panel.Strip(0);
  const Rect area = strip.RectRef();
  const std::vector<std::uint8_t> shot = CaptureRect(H(window), area);
  const auto pixel = [&](int x, int y) {
    const std::uint8_t* p = shot.data() + y * ShotStride(area.width) + x * 3;
    return ColorValue(p[2] | (p[1] << 8) | (p[0] << 16));
  };
  const MixerMetrics& m = panel.Metrics();
  const int cell = panel.Rows().buttonsTop + m.spacing + 2 * (m.buttonSize + 1);
  EXPECT_EQ(pixel(0, cell + 1), ResolveThemeColor(ShadeOf(ColorSetup::kMuteShades, 0))) << "the mute colour";
  EXPECT_EQ(pixel(1, cell + m.buttonSize / 2), ColorValue(0)) << "the mark of the own flag";
  const int solo = panel.Rows().buttonsTop + m.spacing + (m.buttonSize + 1);
  EXPECT_EQ(pixel(1, solo + m.buttonSize / 2), ResolveThemeColor(strip.Background())) << "no solo";
  panel.SetArrangement(nullptr);
  panel.LayoutStrips(token, 440, 130, {});
}

}  // namespace
