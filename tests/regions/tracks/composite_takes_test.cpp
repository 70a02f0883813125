// The takes of composite events: which are offered, which one plays, and
// the "Set composite take" step with its carry-over by name.
#include "regions/tracks/composite_takes.h"

#include <string>
#include <vector>

#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/regions/tracks/tracks_pane_fixture.h"

using namespace tracks_test;

namespace {

// Runs the take functions on an arrangement that SetUp builds anew for each test, then compares
// the events and the undo history with it. Takes and Choose lock the project themselves, so the
// tests call them while holding no lock. The menu test goes through the pane instead: it places
// the pointer over a composite event and reads the menu from a recording sink.
class CompositeTakesTest : public TracksRegionTest {
 protected:
  // Two composite tracks, each with three take lanes and a parameter
  // track; takes A, B and C of the same names on both, and one composite
  // event on each playing take A.
  void SetUp() override {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // By index, the composite tracks are 0 and 5, their take lanes 1 to 3 and 6 to 8, and the
    // parameter tracks 4 and 9.
    AddTracks(token, {1, 2, 2, 2, 2, 1, 2, 2, 2, 2});
    for (int c : {0, 5}) {
      Track* composite = tracks[std::size_t(c)];
      composite->SetCompositeTrack(token, true);
      tracks[std::size_t(c) + 4]->SetParameterTrack(token, true);
      for (int t = 0; t < 3; ++t) {
        auto* source = new Sequence(token);
        // The sources are A0, B0, C0 and A5, B5, C5; only the event names set below match across
        // the two tracks.
        source->SetName(token, std::wstring(1, wchar_t(L'A' + t)) + std::to_wstring(c));
        source->AttachChild(token, *arrangement, nullptr);
        SourceEvent* take = AddSeq(token, tracks[std::size_t(c + 1 + t)], 0, 4 * kBar, false);
        take->Set(0, 4 * kBar, 0, 1.0, source, tracks[std::size_t(c + 1 + t)]);
        take->SetName((std::wstring(L"Take ") + wchar_t(L'A' + t)).c_str());
        takes[c == 0 ? 0 : 1].push_back(take);
      }
      // A take that starts after the composite event is no take of it.
      AddSeq(token, tracks[std::size_t(c + 1)], 5 * kBar, kBar, false);
      SourceEvent* played = AddSeq(token, composite, kBar, kBar, true);
      // The take starts at 0 with offset 0, so at bar 1, where this event starts, it has reached
      // bar 1 of its source. Hence the offset of one bar.
      played->Set(kBar, kBar, kBar, 1.0, takes[c == 0 ? 0 : 1][0]->Source(), composite);
      played->SetName(L"Take A");
      composites.push_back(played);
    }
  }
  std::vector<SourceEvent*> Takes(const SourceEvent& composite) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    std::vector<SourceEvent*> found;
    CollectTakeEvents(token, composite, found);
    return found;
  }
  bool Choose(SourceEvent& composite, std::size_t index) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // Takes locks Shared while the Exclusive lock above is still held, so the lock has to allow
    // that nesting on one thread. The index counts within this list.
    return SetCompositeTake(token, *arrangement, composite, index, Takes(composite));
  }

  std::vector<SourceEvent*> takes[2];
  std::vector<SourceEvent*> composites;
};

TEST_F(CompositeTakesTest, TheTakesCoverTheStartAndTheCurrentOneIsKnown) {
  // The order counts too: A, B, C as their lanes follow, without the late event that SetUp kept
  // out of the list.
  EXPECT_EQ(Takes(*composites[0]), takes[0]);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  std::vector<bool> current;
  for (const SourceEvent* take : takes[0]) current.push_back(IsCurrentTake(token, *arrangement, *composites[0], *take));
  EXPECT_EQ(current, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(TakeName(*takes[0][1]), L"Take B");
}

TEST_F(CompositeTakesTest, ChoosingATakeSwitchesTheSelectedCompositesByNameInOneStep) {
  const int steps = arrangement->History().Count();
  EXPECT_FALSE(Choose(*composites[0], 0)) << "the take it plays already";
  EXPECT_EQ(arrangement->History().Count(), steps);

  ASSERT_TRUE(Choose(*composites[0], 2));
  EXPECT_EQ(arrangement->History().Count(), steps + 1);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Set composite take");
  // Choose was given only the first composite; the second has to follow to the take C of its own
  // track.
  for (int c : {0, 1}) {
    EXPECT_EQ(composites[std::size_t(c)]->Source(), takes[c][2]->Source()) << c;
    EXPECT_EQ(composites[std::size_t(c)]->sourceOffset, kBar) << c;  // the take's position at the start
    EXPECT_EQ(std::wstring(composites[std::size_t(c)]->name), L"Take C") << c;
  }
  arrangement->History().Undo();
  EXPECT_EQ(composites[1]->Source(), takes[1][0]->Source());
}

TEST_F(CompositeTakesTest, TheNextTakeStepSkipsWhatChangesNothingAndWraps) {
  std::vector<DatabaseObject*> played;
  for (int i = 0; i < 4; ++i) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    SelectNextTake(token, *arrangement, *composites[0]);
    played.push_back(composites[0]->Source());
  }
  // From A the steps give B, C, A and B; the fourth shows that the wrap carries on past A.
  EXPECT_EQ(played, (std::vector<DatabaseObject*>{takes[0][1]->Source(), takes[0][2]->Source(),
                                                  takes[0][0]->Source(), takes[0][1]->Source()}));
}

TEST_F(CompositeTakesTest, TheTakeMenuChecksThePlayedTake) {
  Show(600);
  RecordingMenuSink sink;
  MenuBuilder menu(sink);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const TracksRegion::Row& row = *Pane().RowOfTrack(tracks[0]);
  // This point lies just inside the composite event's start. AddTakeMenuItems is passed no event,
  // so the hover has to be set first.
  Pane().UpdateHover(token, {view.ObjectTimeToX(token, kBar) + 4, row.rect.y + row.rect.height - 4}, false);
  ASSERT_EQ(Pane().AddTakeMenuItems(token, menu, TracksRegion::kFirstTakeItem), 3);
  std::wstring log;
  for (const std::wstring& line : sink.log) log += line + L"\n";
  // Ids count up from the first take item: 33456 is take A, which plays, and 33457 the take after
  // it.
  EXPECT_NE(log.find(L"33456 Take A"), std::wstring::npos) << log;
  EXPECT_NE(log.find(L"check 33456"), std::wstring::npos) << log;
  EXPECT_EQ(log.find(L"check 33457"), std::wstring::npos) << log;

  // A right click on the name bar offers this menu.
  const Rect bar = Pane().HoverHandles().rects[kNameBar];
  ASSERT_GT(bar.width, 0);
  const Point onBar{bar.x + 1, bar.y + 1};
  Pane().UpdateHover(token, onBar, false);
  bool unselected = true;
  EXPECT_EQ(Pane().ChooseContextMenu(token, onBar, unselected), TracksRegion::ContextMenu::Take);
}

}  // namespace
