// The editor profiles of a new user's setup open as working views on an
// arrangement: every pane a profile lists is made (the kinds without a pane
// of their own as blank panes of their height), the Space, Scrollbar,
// Tracks, Format and Embedded Editor kinds as theirs, and the view's time
// axis follows a zoom.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/setup/default_setup_text.h"
#include "app/setup/editor_profile_list.h"
#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/blank_region.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "regions/basic/basic_regions.h"
#include "regions/basic/scrollbar_region.h"
#include "regions/basic/space_region.h"
#include "regions/embedded/embedded_editor_region.h"
#include "regions/embedded/embedded_regions.h"
#include "regions/format/format_region.h"
#include "regions/format/format_regions.h"
#include "regions/tracks/tracks_region.h"
#include "regions/tracks/tracks_regions.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

namespace {

// Writes the default setup text to a temporary ini file, loads the profiles from it and opens
// those of the arrangement kind in turn, each in its own EditorView on one shared arrangement. The
// region kinds are registered first, because the view's panes are made for them. Signals are
// queued, so the test delivers them before it looks at the panes and once more after it has taken
// the profile away.
constexpr std::int64_t kBarLength = 65536;

TEST(DefaultProfiles, EachOpensAsAViewOfAllItsPanesOnAnArrangement) {
  RegisterBasicRegions();
  RegisterTracksRegion();
  RegisterFormatRegion();
  RegisterEmbeddedEditorRegion(nullptr);
  tarvik_test::TempFolder folder;
  const std::wstring path = folder.Path(L"Tarvik.ini");
  {
    // The inner scope closes the stream, so the whole text is on disk before IniFile opens it.
    // Binary mode keeps the line ends as the text has them.
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out << DefaultSetupText();
  }
  IniFile setup(path);
  EditorProfileList profiles([] { return std::make_unique<EditorProfile>(); });
  ASSERT_TRUE(LoadEditorProfiles(setup, profiles));
  ASSERT_GT(profiles.Count(), 0u);

  tarvik_test::Owned<Arrangement> arrangement;
  {
    // Building and changing the arrangement takes the exclusive lock. The scope releases it before
    // the loop asks for shared locks.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 16 * kBarLength);
  }
  int arrangementProfiles = 0;
  for (std::size_t i = 0; i < profiles.Count(); ++i) {
    EditorProfile& profile = profiles.At(i);
    // Profiles of other kinds are skipped, and the count checked at the end keeps the test from
    // passing with no profile opened.
    if (profile.Kind() != EditorProfileKind::kArrangement) continue;
    ++arrangementProfiles;
    SCOPED_TRACE(::testing::Message() << "profile " << i);
    EditorView view(false);
    // The height of 4000 leaves room for all panes of a profile, which the check of
    // ShownRegionCount relies on.
    view.SetSize(1200, 4000);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement.get());
    }
    SignalQueue::DeliverPending();

    const auto& panes = view.GetRegions();
    // The counts must agree before the loop below, which walks panes and descriptors in step and
    // reads a descriptor for every pane.
    ASSERT_EQ(panes.size(), profile.Regions().Count());
    EXPECT_EQ(view.ShownRegionCount(), static_cast<int>(panes.size())) << "a tall view shows every pane";
    const RegionType* descriptor = profile.Regions().First();
    for (std::size_t p = 0; p < panes.size(); ++p, descriptor = profile.Regions().Next(descriptor)) {
      const RegionKind kind = descriptor->TypeId();
      const Region* pane = panes[p].get();
      if (kind == RegionKind::kScrollbar) {
        EXPECT_NE(dynamic_cast<const ScrollbarRegion*>(pane), nullptr) << "pane " << p;
      } else if (kind == RegionKind::kTracks) {
        EXPECT_NE(dynamic_cast<const TracksRegion*>(pane), nullptr) << "pane " << p;
      } else if (kind == RegionKind::kFormat) {
        EXPECT_NE(dynamic_cast<const FormatRegion*>(pane), nullptr) << "pane " << p;
      } else if (kind == RegionKind::kSpace) {
        EXPECT_NE(dynamic_cast<const SpaceRegion*>(pane), nullptr) << "pane " << p;
      } else if (kind == RegionKind::kEmbeddedEditor) {
        EXPECT_NE(dynamic_cast<const EmbeddedEditorRegion*>(pane), nullptr) << "pane " << p;
      } else {
        // Any kind other than the five above has to come out as a blank pane, so a kind that gets
        // a pane of its own needs a branch here.
        EXPECT_NE(dynamic_cast<const BlankRegion*>(pane), nullptr) << "pane " << p;
      }
    }

    // Bars 2 to 6 are 4 * 65536 = 262144 ticks, well inside the arrangement's 16 bars. The zoom is
    // centred on the middle of the time area and has room to go either way.
    ASSERT_TRUE(view.SetTimeRange(2 * kBarLength, 6 * kBarLength));
    const std::int64_t length = view.GetVisibleLength();
    view.ZoomByWheel(1.0, view.TimeAreaWidth() / 2);
    EXPECT_NE(view.GetVisibleLength(), length) << "the wheel zooms the view";
    // The profile belongs to the list and outlives this view, so the view lets go of it before it
    // is destroyed. The signals still queued are delivered while the view exists.
    view.SetShown(false);
    view.SetProfile(nullptr);
    SignalQueue::DeliverPending();
  }
  EXPECT_GT(arrangementProfiles, 0) << "the new user's setup has an arrangement editor";
}

}  // namespace
