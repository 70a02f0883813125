// The navigator's cached overview pictures on real objects: the pixels each
// kind of object draws (an arrangement's track rows, a sequence's pitch bars
// and drum rows, a curve, a sound's channel lanes), the dimmed copy, and when
// the pictures are drawn again.
#include "regions/navigator/navigator_overview.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/controls/color_arithmetic.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/channel_layout.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "model/tracks/note_map.h"
#include "model/tracks/track.h"
#include "tests/support/channel_samples.h"
#include "tests/support/model_fixtures.h"

namespace {

constexpr ColorValue kOverviewBackground = 0x202020;
constexpr ColorValue kOverviewText = 0xF0F0F0;
constexpr ColorValue kOverviewDim = 0x000000;
// Four bars over 64 columns make 16 columns a bar, so the expected edges fall on whole columns.
constexpr std::int64_t kOverviewTestBar = 65536;

// The bitmap stores four bytes a pixel with blue first, while a ColorValue has red in its lowest
// byte, so the bytes are put together in reverse.
ColorValue OverviewPixel(Bitmap& bitmap, int x, int y) {
  const std::uint8_t* p = bitmap.GetRows()[y] + 4 * x;
  return static_cast<ColorValue>(p[2]) | static_cast<ColorValue>(p[1]) << 8 | static_cast<ColorValue>(p[0]) << 16;
}

NavigatorOverviewColors OverviewTestColors() {
  NavigatorOverviewColors colors;
  colors.background = kOverviewBackground;
  colors.loop = 0x404040;
  colors.dim = kOverviewDim;
  colors.text = kOverviewText;
  return colors;
}

class NavigatorOverviewTest : public ::testing::Test {
 protected:
  // The total length is spread over the width. Row height and outer track keep their defaults
  // unless a test sets them.
  NavigatorOverviewScene SceneOf(const Sequence* object, std::int64_t total, int width, int height) const {
    NavigatorOverviewScene scene;
    scene.object = object;
    scene.total = total;
    scene.size = {width, height};
    scene.colors = OverviewTestColors();
    return scene;
  }
  // Takes its own shared lock, which is why the tests release their exclusive token before calling
  // it.
  void Build(const NavigatorOverviewScene& scene) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    overview.Build(token, scene);
  }
  bool NeedsBuild(const NavigatorOverviewScene& scene) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    return overview.NeedsBuild(token, scene);
  }
  // Each call is a complete edit under its own exclusive lock: the scope is begun, filled and
  // committed before the lock goes.
  static void Insert(Sequence& object, Event* event) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, object);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
  }
  static NoteEvent* Note(std::int64_t at, std::int64_t length, int pitch, int velocity = 127) {
    auto* n = CreateEventOf<NoteEvent>();
    n->position = at;
    n->length = length;
    n->note = static_cast<std::uint8_t>(pitch);
    n->velocity = static_cast<std::uint8_t>(velocity);
    n->releaseVelocity = 64;
    return n;
  }

  NavigatorOverview overview;
};

TEST_F(NavigatorOverviewTest, AnArrangementDrawsEachShownTracksEventsInItsRowAndColour) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  tarvik_test::Owned<Arrangement> arrangement(new Arrangement(token));
  arrangement->SetEndPosition(token, 8 * kOverviewTestBar);
  auto* source = new Sequence(token);
  source->AttachChild(token, *arrangement, nullptr);
  const ColorValue colours[] = {0x0000C0, 0x00C000, 0xC00000};
  std::vector<Track*> tracks;
  // One edit scope covers all three tracks, so their events arrive with a single commit.
  EventEditScope scope(token, *arrangement);
  scope.Begin();
  for (int t = 0; t < 3; ++t) {
    auto* track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    auto* event = CreateEventOf<SourceEvent>();
    // Bars 2 to 4 of 8 over 80 columns: columns 20 to 40.
    event->Set(2 * kOverviewTestBar, 2 * kOverviewTestBar, 0, 1.0, source, track);
    scope.Insert(event, nullptr);
    tracks.push_back(track);
  }
  scope.Commit();
  // The colour is a derived field and is written directly, so the expected pixels don't depend on
  // how a track gets its colour.
  for (std::size_t t = 0; t < tracks.size(); ++t) tracks[t]->MutableDerived().displayColour = colours[t];
  tracks[1]->hidden = true;
  token.Release();

  NavigatorOverviewScene scene = SceneOf(arrangement.get(), 8 * kOverviewTestBar, 80, 20);
  // With rows of five pixels the two shown tracks fill y 0 to 4 and 5 to 9.
  scene.rowPixels = 5;
  Build(scene);
  // This reference is read again after the second build, so a rebuild must draw into the same
  // bitmap object.
  Bitmap& normal = overview.Normal();
  struct Case {
    int x, y;
    ColorValue colour;
  };
  // Bar 2 of 8 over 80 columns starts at column 20. Bar 4 gives column 40, and at this row height
  // the right edge is drawn on that column itself.
  const Case cases[] = {
      {30, 1, colours[0]},                     // the first track's body
      {20, 1, DarkenColor(colours[0], 32)},    // its left edge
      {30, 4, DarkenColor(colours[0], 32)},    // its bottom line
      {40, 1, DarkenColor(colours[0], 32)},    // its right edge
      {30, 6, colours[2]},                     // the hidden track gives its row to the third
      {10, 1, kOverviewBackground},                    // before the event
      {30, 12, kOverviewBackground},                   // below the shown tracks
  };
  for (const Case& c : cases) EXPECT_EQ(OverviewPixel(normal, c.x, c.y), c.colour) << c.x << "," << c.y;
  // The dimmed copy: black laid over at alpha 160.
  EXPECT_NEAR(static_cast<int>(OverviewPixel(overview.Dimmed(), 30, 1)), 0xC0 * (255 - 160) / 255, 1);
  // The build remembers what it drew, so an unchanged scene asks for nothing.
  EXPECT_FALSE(NeedsBuild(scene));
  // One-pixel rows: a line per event in the track's colour.
  scene.rowPixels = 1;
  // The row height is part of what is remembered.
  ASSERT_TRUE(NeedsBuild(scene));
  Build(scene);
  EXPECT_EQ(OverviewPixel(normal, 20, 0), colours[0]);
  EXPECT_EQ(OverviewPixel(normal, 39, 1), colours[2]);
  // A one-pixel line stops before its end column, unlike the framed body above, which reaches
  // column 40.
  EXPECT_EQ(OverviewPixel(normal, 40, 0), kOverviewBackground);
  EXPECT_EQ(OverviewPixel(normal, 30, 2), kOverviewBackground);
  // A shown track's new colour draws the rows again.
  tracks[2]->MutableDerived().displayColour = 0x808080;
  // The scene is the same as before; the change is found by looking at the tracks themselves.
  EXPECT_TRUE(NeedsBuild(scene));
}

TEST_F(NavigatorOverviewTest, ASequencesNotesSitInTheRowsOfTheirPitchesAndMerge) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  tarvik_test::Owned<Sequence> notes(new Sequence(token));
  token.Release();
  // Empty: nothing but the background.
  Build(SceneOf(notes.get(), 4 * kOverviewTestBar, 64, 60));
  EXPECT_EQ(OverviewPixel(overview.Normal(), 10, 35), kOverviewBackground);
  // Average pitch 60 in 60 rows: pitches 36 to 96, pitch 60 on row 35.
  Insert(*notes, Note(0, kOverviewTestBar / 4, 60));
  // Starts where the first note ends, at the same pitch, so both must read as one unbroken bar
  // over columns 0 to 7.
  Insert(*notes, Note(kOverviewTestBar / 4, kOverviewTestBar / 4, 60));
  Insert(*notes, Note(2 * kOverviewTestBar, kOverviewTestBar / 4, 48));
  Insert(*notes, Note(3 * kOverviewTestBar, kOverviewTestBar / 4, 72));
  // Drops the pictures drawn while the sequence was empty.
  overview.Invalidate();
  Build(SceneOf(notes.get(), 4 * kOverviewTestBar, 64, 60));
  struct Case {
    int x, y;
    ColorValue colour;
  };
  // The row is 95 less the pitch: 60 lands on 35, 48 on 47 and 72 on 23. A quarter bar is 4
  // columns, so the notes at bars 2 and 3 start at columns 32 and 48.
  const Case cases[] = {
      {0, 35, kOverviewText},  {4, 35, kOverviewText},  {7, 35, kOverviewText},  {8, 35, kOverviewBackground},
      {33, 47, kOverviewText}, {49, 23, kOverviewText}, {49, 35, kOverviewBackground},
  };
  for (const Case& c : cases) EXPECT_EQ(OverviewPixel(overview.Normal(), c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(NavigatorOverviewTest, ADrumTracksNoteMapGivesTheRows) {
  // Ten rows fit 60 pixels at a stride of 5, of which 4 are drawn and 1 is the gap. Row 3 starts
  // at 3 x 5 + 2 = 17.
  const NavigatorDrumRows ten = DrumRowsFor(60, 10);
  EXPECT_EQ(ten.stride, 5);
  EXPECT_EQ(ten.drawn, 4);
  EXPECT_EQ(ten.YOf(0), 2);
  EXPECT_EQ(ten.YOf(3), 17);
  const NavigatorDrumRows all = DrumRowsFor(60, 128);
  EXPECT_TRUE(all.proportional);
  // 128 rows cannot have a whole pixel each in 60, so positions are scaled: 64 x 57 / 128 is 28 in
  // whole numbers, and the margin of 2 makes 30.
  EXPECT_EQ(all.YOf(64), 64 * 57 / 128 + 2);
  // 200 / 4 would allow 50 pixels a row; the stride stops at 10.
  EXPECT_EQ(DrumRowsFor(200, 4).stride, 10);

  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  tarvik_test::Owned<Sequence> notes(new Sequence(token));
  tarvik_test::Owned<Arrangement> arrangement(new Arrangement(token));
  auto* track = new Track(token);
  arrangement->AddTrack(token, track, nullptr);
  // The highest enabled note takes the top row, so the rows run down from 45 to 36.
  track->SetEnabledNotes(token, NoteSet::Of({36, 37, 38, 39, 40, 41, 42, 43, 44, 45}));
  track->SetDrumMapMode(token, true);
  token.Release();
  // Note 45 is row 0, note 42 row 3; note 50 has no row.
  Insert(*notes, Note(0, kOverviewTestBar, 45, 127));
  Insert(*notes, Note(kOverviewTestBar, kOverviewTestBar, 42, 1));
  Insert(*notes, Note(2 * kOverviewTestBar, kOverviewTestBar, 50));
  NavigatorOverviewScene scene = SceneOf(notes.get(), 4 * kOverviewTestBar, 64, 60);
  // The sequence itself has no drum rows; the note map comes from the track given here.
  scene.outerTrack = track;
  Build(scene);
  Bitmap& normal = overview.Normal();
  EXPECT_EQ(OverviewPixel(normal, 0, 2), kOverviewText);   // the strike's column
  EXPECT_EQ(OverviewPixel(normal, 0, 5), kOverviewText);   // four rows drawn
  EXPECT_EQ(OverviewPixel(normal, 0, 6), kOverviewBackground);  // the gap
  EXPECT_EQ(OverviewPixel(normal, 8, 2), BlendColors(kOverviewBackground, kOverviewText, 192));  // full velocity's tail
  EXPECT_EQ(OverviewPixel(normal, 16, 17), kOverviewText);
  // The tail fades with the velocity: 126 x 128 / 127 is 126 in whole numbers, so velocity 1
  // blends at 192 - 126 = 66, against 192 for velocity 127.
  EXPECT_EQ(OverviewPixel(normal, 20, 17), BlendColors(kOverviewBackground, kOverviewText, 192 - 126 * 128 / 127));
  // Note 50 would cover columns 32 to 47, so one column inside it is searched over the full
  // height.
  for (int y = 0; y < 60; ++y) EXPECT_EQ(OverviewPixel(normal, 36, y), kOverviewBackground) << y;
}

TEST_F(NavigatorOverviewTest, ACurveIsDrawnOverItsWholeLength) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  tarvik_test::Owned<Sequence> curve(new Sequence(token));
  curve->SetKind(SequenceKind::Curve);
  token.Release();
  // One point at each end of the shown length, from zero to the largest 32-bit value, so the line
  // crosses the whole picture.
  for (const auto& [at, value] : {std::pair<std::int64_t, std::int32_t>{0, 0}, {4 * kOverviewTestBar, 0x7FFFFFFF}}) {
    auto* p = CreateEventOf<PointEvent>();
    p->position = at;
    p->value = value;
    p->flags = 1;
    p->handleAngle = 0.0f;
    p->inHandle = p->outHandle = 0;
    Insert(*curve, p);
  }
  Build(SceneOf(curve.get(), 4 * kOverviewTestBar, 64, 40));
  // A rising line: low at the left, high at the right, inside the inset.
  const auto rowOfLine = [&](int x) {
    // Searches from the top, so a smaller result means a higher value.
    for (int y = 0; y < 40; ++y)
      if (OverviewPixel(overview.Normal(), x, y) != kOverviewBackground) return y;
    return -1;
  };
  EXPECT_GT(rowOfLine(2), 30);
  EXPECT_LT(rowOfLine(61), 10);
  // Also catches an empty column: its -1 would pass the check for less than 10.
  EXPECT_GT(rowOfLine(61), 0);
}

class NavigatorSoundOverviewTest : public NavigatorOverviewTest {
 protected:
  SampleBlockCache cache;
};

TEST_F(NavigatorSoundOverviewTest, ASoundsChannelsTakeOneLaneEachAndItsDataDrawsThemAgain) {
  constexpr std::int64_t kFrames = 4000;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  tarvik_test::Owned<Sound> sound(new Sound(token));
  sound->SetFormat(token, channel_layout::kStereo, 16, kFrames);
  // The left channel silent, the right one at full swing in its second half.
  std::vector<std::int16_t> left(kFrames, 0);
  std::vector<std::int16_t> right(kFrames, 0);
  // Neighbouring samples jump between the two extremes, so any column over this half, at 100
  // frames a column, spans the full swing.
  for (std::int64_t i = kFrames / 2; i < kFrames; ++i) right[std::size_t(i)] = i % 2 ? 32767 : -32768;
  tarvik_test::WriteSamples16(token, cache, *sound->GetChannel(0), left);
  tarvik_test::WriteSamples16(token, cache, *sound->GetChannel(1), right);
  token.Release();
  // 41 rows are two lanes of 20 and the one-pixel gap. The loud half begins at frame 2000, which
  // is column 20.
  const NavigatorOverviewScene scene = SceneOf(sound.get(), kFrames, 40, 41);
  Build(scene);
  Bitmap& normal = overview.Normal();
  // Two 20-row lanes with a gap at row 20: a centre line, then a full bar.
  EXPECT_EQ(OverviewPixel(normal, 5, 9), kOverviewText);
  EXPECT_EQ(OverviewPixel(normal, 5, 1), kOverviewBackground);
  EXPECT_EQ(OverviewPixel(normal, 5, 20), kOverviewBackground);
  EXPECT_EQ(OverviewPixel(normal, 30, 21), kOverviewText);
  // The last row of the second lane, so the bar fills it from 21 to 40.
  EXPECT_EQ(OverviewPixel(normal, 30, 40), kOverviewText);
  EXPECT_EQ(OverviewPixel(normal, 30, 20), kOverviewBackground);
  EXPECT_FALSE(NeedsBuild(scene));
  {
    // The block ends this exclusive lock before NeedsBuild takes its shared one.
    ProjectLockGuard writer(ProjectLockGuard::Mode::Exclusive);
    tarvik_test::WriteSamples16(writer, cache, *sound->GetChannel(0), right);
    // Reports the changed frames after the samples are written; the scene is unchanged, so the
    // redraw comes from the sound's data alone.
    sound->OverviewDataChanged(0, kFrames);
  }
  EXPECT_TRUE(NeedsBuild(scene));
}

}  // namespace
