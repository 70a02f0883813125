// The Tracks pane's right click by place, its curve menus and the fade
// commands they run.
#include <string>
#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "gui/widgets/widget_event.h"
#include "model/sounds/sound.h"
#include "regions/tracks/fade_shapes.h"
#include "samples/sample_block_cache.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/regions/tracks/tracks_pane_fixture.h"

using namespace tracks_test;

namespace {

struct MenuCache {
  SampleBlockCache cache;
};

class TracksMenuTest : protected MenuCache, public TracksRegionTest {
 protected:
  void SetUp() override {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {1, 1});
    sound = new Sound(token);
    sound->SetFormat(token, channel_layout::kMono, 16, 44100 * 60);
    sound->AttachChild(token, *arrangement, nullptr);
    // Two overlapping sound events on the first track, one on the second.
    early = AddSound(token, tracks[0], 0, 2 * kBar);
    late = AddSound(token, tracks[0], kBar + kBar / 2, 2 * kBar);
    alone = AddSound(token, tracks[1], 4 * kBar, kBar);
    arrangement->SetFocusTrack(token, tracks[0]);
  }
  SoundEvent* AddSound(LockToken& token, Track* track, std::int64_t start, std::int64_t length) {
    auto* event = CreateEventOf<SoundEvent>();
    event->Init(start, length, 0, sound, track);
    event->fadeIn = event->fadeOut = 44100 / 4;  // handles inside the box
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
    return event;
  }
  // Hovers the point and asks which menu it offers.
  TracksRegion::ContextMenu Choose(Point point, bool* unselected = nullptr) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Pane().UpdateHover(token, point, false);
    bool away = false;
    const TracksRegion::ContextMenu kind = Pane().ChooseContextMenu(token, point, away);
    if (unselected != nullptr) *unselected = away;
    return kind;
  }
  Rect Handle(Point inBox, int part) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Pane().UpdateHover(token, inBox, false);
    return Pane().HoverHandles().rects[std::size_t(part)];
  }
  // A point of the event's box, `dx` from its left edge.
  Point InEvent(const SoundEvent& event, int dx) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const TracksRegion::Row& row = *Pane().RowOfTrack(static_cast<const Track*>(event.track));
    return {view.ObjectTimeToX(token, event.position) + dx, row.rect.y + row.rect.height - 6};
  }
  std::wstring NewestStep() {
    const UndoItem* last = arrangement->History().Last();
    return last != nullptr ? last->GetName() : L"";
  }

  Sound* sound = nullptr;
  SoundEvent* early = nullptr;
  SoundEvent* late = nullptr;
  SoundEvent* alone = nullptr;
};

TEST_F(TracksMenuTest, TheRightClickChoosesTheMenuByPlace) {
  Show(300);
  using Menu = TracksRegion::ContextMenu;
  const TracksRegion::Row& first = *Pane().Rows()[0];
  const TracksRegion::Row& second = *Pane().Rows()[1];
  EXPECT_EQ(Choose({first.rect.x + 2, first.rect.y + 5}), Menu::Track) << "the focus track's header";
  EXPECT_EQ(Choose({second.rect.x + 2, second.rect.y + 5}), Menu::None) << "another track's header";
  EXPECT_EQ(Choose({10, second.rect.Bottom() + 20}), Menu::AddTrack) << "below the rows";
  bool unselected = false;
  EXPECT_EQ(Choose({590, second.rect.Bottom() + 20}, &unselected), Menu::Edit) << "below the rows in the lanes";
  EXPECT_TRUE(unselected);

  const Rect fadeIn = Handle(InEvent(*alone, 30), kFadeInHandle);
  const Rect fadeOut = Handle(InEvent(*alone, 30), kFadeOutHandle);
  ASSERT_GT(fadeIn.width, 0);
  EXPECT_EQ(Choose({fadeIn.x + 1, fadeIn.y + 1}), Menu::FadeIn) << "the fade-in handle";
  EXPECT_EQ(Choose({fadeOut.x + 1, fadeOut.y + 1}), Menu::FadeOut) << "the fade-out handle";
  EXPECT_EQ(Choose(InEvent(*alone, 2)), Menu::FadeIn) << "the start without a partner";
  EXPECT_EQ(Choose(InEvent(*late, 2)), Menu::Crossfade) << "the start over the end of the event before";
  EXPECT_EQ(Choose({fadeIn.Right() + 4, fadeIn.y + 20}), Menu::Edit) << "between the handles";
}

// The right press picks what the menu on its release is for: another
// track's header becomes the focus track (so its track menu follows), an
// unselected event the focus event, and empty lanes deselect.
TEST_F(TracksMenuTest, TheRightPressChoosesTheTrackOrEventTheMenuIsFor) {
  Show(300);
  using Menu = TracksRegion::ContextMenu;
  const TracksRegion::Row& second = *Pane().Rows()[1];
  WidgetEvent onHeader{kEventRightButton, 0, second.rect.x + 2, second.rect.y + 5};
  EXPECT_TRUE(Pane().OnRightDown(onHeader));
  EXPECT_EQ(arrangement->GetFocusTrack(), tracks[1]);
  EXPECT_EQ(Choose({onHeader.x, onHeader.y}), Menu::Track);

  const Point inAlone = InEvent(*alone, 40);
  WidgetEvent onEvent{kEventRightButton, 0, inAlone.x, inAlone.y};
  EXPECT_TRUE(Pane().OnRightDown(onEvent));
  EXPECT_TRUE(alone->IsSelected());
  EXPECT_FALSE(early->IsSelected());

  WidgetEvent onEmpty{kEventRightButton, 0, 300, second.rect.Bottom() + 20};
  EXPECT_TRUE(Pane().OnRightDown(onEmpty));
  EXPECT_FALSE(alone->IsSelected());
}

TEST_F(TracksMenuTest, CurveMenusListTheElevenShapesByCommand) {
  Show(300);
  for (auto [kind, first] : {std::pair{TracksRegion::ContextMenu::FadeIn, 33375},
                             std::pair{TracksRegion::ContextMenu::FadeOut, 33386},
                             std::pair{TracksRegion::ContextMenu::Crossfade, 33397}}) {
    RecordingMenuSink sink;
    MenuBuilder menu(sink);
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    ASSERT_TRUE(Pane().BuildContextMenu(token, kind, false, menu));
    std::vector<std::wstring> ids;
    for (const auto& record : menu.Records())
      if (record->id != 0) ids.push_back(std::to_wstring(record->id));
    ASSERT_EQ(ids.size(), 11u);
    EXPECT_EQ(ids.front(), std::to_wstring(first));
    EXPECT_EQ(ids.back(), std::to_wstring(first + 10));
  }
}

TEST_F(TracksMenuTest, FadeCommandsWriteTheShapeOfTheirRow) {
  Show(300);
  struct Case {
    int command;
    std::uint8_t in[2];
    std::uint8_t out[2];
  } cases[] = {
      {33377, {0, 47}, {0, 0}},    // -3 dB fade-in
      {33391, {0, 47}, {0, 0}},    // -6 dB fade-out: (0, 0) either way
      {33393, {0, 47}, {0, 56}},   // -12 dB fade-out: (second, first)
      {33384, {50, 50}, {0, 56}},  // soft S fade-in
  };
  Choose(InEvent(*alone, 2));
  for (const Case& c : cases) {
    EXPECT_TRUE(Pane().HandleCommand(c.command));
    EXPECT_EQ(alone->fadeInCurve[0], c.in[0]) << c.command;
    EXPECT_EQ(alone->fadeInCurve[1], c.in[1]) << c.command;
    EXPECT_EQ(alone->fadeOutCurve[0], c.out[0]) << c.command;
    EXPECT_EQ(alone->fadeOutCurve[1], c.out[1]) << c.command;
  }
  EXPECT_EQ(NewestStep(), GetText(text_id::edit_EditFadeInCurve));
  EXPECT_FALSE(Pane().HandleCommand(33374));
  EXPECT_FALSE(Pane().HandleCommand(33408));
}

TEST_F(TracksMenuTest, CrossfadeCommandsPairTheEventWithItsPartner) {
  // The earlier event's fade-out begins before the later one starts, so
  // that its end side can be clicked outside the later box.
  early->fadeOut = 44100 * 3 / 2;
  Show(300);
  // At the later event's start: it fades in, the earlier one out.
  Choose(InEvent(*late, 2));
  EXPECT_TRUE(Pane().HandleCommand(33397 + 7));  // -12 dB
  EXPECT_EQ(NewestStep(), GetText(text_id::edit_EditCrossfadeCurves));
  EXPECT_EQ((std::vector<int>{late->fadeInCurve[0], late->fadeInCurve[1]}), (std::vector<int>{56, 0}));
  EXPECT_EQ((std::vector<int>{early->fadeOutCurve[0], early->fadeOutCurve[1]}), (std::vector<int>{0, 56}));

  // At the earlier event's end: it is the outgoing one.
  const Rect fadeOut = Handle(InEvent(*early, 30), kFadeOutHandle);
  ASSERT_EQ(Choose({fadeOut.Right() + 2, fadeOut.y + 20}), TracksRegion::ContextMenu::Crossfade);
  EXPECT_TRUE(Pane().HandleCommand(33397 + 1));  // -2 dB
  EXPECT_EQ((std::vector<int>{early->fadeOutCurve[0], early->fadeOutCurve[1]}), (std::vector<int>{67, 0}));
  EXPECT_EQ((std::vector<int>{late->fadeInCurve[0], late->fadeInCurve[1]}), (std::vector<int>{0, 67}));

  // Without a partner nothing happens, and the id still counts as handled.
  const int steps = arrangement->History().Count();
  Choose(InEvent(*alone, 2));
  EXPECT_TRUE(Pane().HandleCommand(33397));
  EXPECT_EQ(arrangement->History().Count(), steps);
}

}  // namespace
