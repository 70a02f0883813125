// The Format pane's context menu by place, recorded through the menu
// builder: the marker's range commands and their greying, the new-event
// items refused where one lies already, the alignment greyed on the grid;
// and what the chosen commands do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/windows/menu_builder.h"
#include "model/sequences/undo_history.h"
#include "model/tracks/track.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/regions/format/format_pane_fixture.h"

namespace {

using namespace format_test;
using namespace format_menu;

class FormatMenuTest : public FormatRegionTest {
 protected:
  // The menu at the point as "id" items, "id-" greyed, "|" separators;
  // then the command chosen in it runs.
  std::wstring Menu(Point point, int choose = 0) {
    RecordingMenuSink sink;
    std::wstring shown;
    Pane().RunContextMenu(point, [&](const std::function<bool(MenuBuilder&)>& build) {
      MenuBuilder menu(sink);
      if (!build(menu)) return 0;
      for (const auto& record : menu.Records()) {
        if (!shown.empty()) shown += L" ";
        shown += std::to_wstring(record->id);
      }
      return choose;
    });
    for (const std::wstring& line : sink.log) {
      if (const std::size_t at = line.find(L":grey "); at != std::wstring::npos) {
        const std::wstring id = line.substr(at + 6);
        const std::size_t where = (L" " + shown + L" ").find(L" " + id + L" ");
        if (where != std::wstring::npos) shown.insert(where + id.size(), L"-");
      }
    }
    SignalQueue::DeliverPending();
    return shown;
  }
  Point Strip(const Event* event) {
    for (const FormatLabel& label : Pane().Labels())
      if (label.event == event) return {label.rect.x + 2, 2};
    ADD_FAILURE() << "no label";
    return {};
  }
  int X(std::int64_t time) const { return view.TimeToX(time); }
  void Select(Event* event) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.SetFocusEvent(event);
    scope.Commit();
    SignalQueue::DeliverPending();
  }
};

TEST_F(FormatMenuTest, OverASelectedMarkerItsRangeCommandsGreyWhatTheRangesHoldAlready) {
  Event* verse = AddMarker(kFormatBar, L"Verse");
  Event* chorus = AddMarker(3 * kFormatBar, L"Chorus");
  Show(FormatShow::kMarker, 0, 8 * kFormatBar);
  // Over an unselected label: the new-event items, the one at the pointer
  // snapped onto Verse refused.
  EXPECT_EQ(Menu(Strip(verse)), L"33286 33293- 33294");
  Select(verse);
  EXPECT_EQ(Menu(Strip(verse)), L"33286 33287 33288 33289 33290 33291 33206 33292");
  // Set Loop Range: the span up to the next marker; then the loop holds it.
  Menu(Strip(verse), kSetLoop);
  EXPECT_EQ(arrangement->GetLoopStart(), kFormatBar);
  EXPECT_EQ(arrangement->GetLoopEnd(), 3 * kFormatBar);
  EXPECT_EQ(Menu(Strip(verse)), L"33286 33287 33288 33289- 33290 33291- 33206 33292");
  // The last marker's span ends at the arrangement's end.
  Select(chorus);
  Menu(Strip(chorus), kSetPunch);
  EXPECT_EQ(arrangement->GetPunchStart(), 3 * kFormatBar);
  EXPECT_EQ(arrangement->GetPunchEnd(), 16 * kFormatBar);
  Menu(Strip(chorus), kSetSegment);
  EXPECT_EQ(arrangement->GetSelectionStart(), 3 * kFormatBar);
  EXPECT_EQ(arrangement->GetSelectionEnd(), 16 * kFormatBar);
}

TEST_F(FormatMenuTest, AMarkerOfANestedObjectSetsTheShownObjectsRangesInItsTime) {
  Show(FormatShow::kMarker, 0, 16 * kFormatBar);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  // A sequence of markers at bars 1 and 2, played from bar 4 and edited there.
  auto* inner = new Sequence(token);
  inner->AttachChild(token, *arrangement, nullptr);
  inner->SetEndPosition(token, 4 * kFormatBar);
  auto* track = new Track(token);
  arrangement->AddTrack(token, track, nullptr);
  arrangement->RebuildTrackStructure(token);
  auto* play = CreateEventOf<SourceEvent>();
  play->Set(4 * kFormatBar, 4 * kFormatBar, 0, 1.0, inner, track);
  Insert(token, play);
  Event* markers[2];
  for (int k = 0; k < 2; ++k) {
    auto* marker = CreateEventOf<MarkerEvent>();
    marker->position = (k + 1) * kFormatBar;
    EventEditScope scope(token, *inner);
    scope.Begin();
    scope.Insert(marker, nullptr);
    scope.Commit();
    markers[k] = marker;
  }
  view.SetEditedObject(token, arrangement.get(), play);
  ASSERT_TRUE(view.IsNested());
  ASSERT_TRUE(Pane().ExecuteMarkerRangeCommand(kSetLoop, token, *inner, *markers[0]));
  EXPECT_EQ(arrangement->GetLoopStart(), 5 * kFormatBar);
  EXPECT_EQ(arrangement->GetLoopEnd(), 6 * kFormatBar);
  // The last marker's span ends where the shown arrangement ends.
  ASSERT_TRUE(Pane().ExecuteMarkerRangeCommand(kSetPunch, token, *inner, *markers[1]));
  EXPECT_EQ(arrangement->GetPunchStart(), 6 * kFormatBar);
  EXPECT_EQ(arrangement->GetPunchEnd(), 16 * kFormatBar);
  EXPECT_EQ(inner->GetLoopEnd(), inner->GetLoopStart()) << "the inner object's ranges stay";
}

TEST_F(FormatMenuTest, NewMarkerAtTheCursorIsInsertedAndRefusedWhereOneLies) {
  Show(FormatShow::kMarker, 0, 8 * kFormatBar);
  arrangement->playPosition = 2 * kFormatBar;
  const Point empty{X(5 * kFormatBar) + 1, 12};
  EXPECT_EQ(Menu(empty, kNewMarkerAtCursor), L"33286 33293 33294");
  EXPECT_EQ(Pane().Labels().size(), 1u);
  EXPECT_EQ(Pane().Labels()[0].event->position, 2 * kFormatBar);
  EXPECT_EQ(Menu(empty), L"33286 33293 33294-");
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  EXPECT_EQ(arrangement->History().Count(), 1);
}

TEST_F(FormatMenuTest, TheTempoLaneAlignsTheGridAtTheCursorUnlessItStandsOnALine) {
  Event* tempo = AddTempo(0, 1200000);
  Show(FormatShow::kTempo, 0, 8 * kFormatBar);
  view.SetGrid(0x12);
  view.SetSnapEnabled(false);
  const Point empty{X(5 * kFormatBar) + 1, 12};
  arrangement->playPosition = 16384;
  EXPECT_EQ(Menu(empty), L"33295 33297 33298 33299- 33300-");
  arrangement->playPosition = 20000;
  EXPECT_EQ(Menu(empty, kAlignTempo), L"33295 33297 33298 33299 33300");
  EXPECT_EQ(static_cast<const TempoEvent*>(tempo)->tempo, 983040u);
  EXPECT_EQ(arrangement->playPosition.load(), 16384);
  Select(tempo);
  EXPECT_EQ(Menu(Strip(tempo)), L"33295 33206 33296");
}

}  // namespace
