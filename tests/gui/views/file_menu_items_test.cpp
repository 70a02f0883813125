// The File menu's items per object kind with their grey states, and a menu
// shown from a button.
#include "gui/views/file_menu_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/controls/button_control.h"
#include "gui/views/menu_button.h"
#include "model/arrangement/arrangement.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"
#include "tests/gui/scrolling/scrolling_fixtures.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

struct StubFileMenuFacts : FileMenuFacts {
  bool AnyProjectOpen() override { return projectOpen; }
  bool EngineHoldsArrangement() override { return engineArrangement; }
  bool HasTimeSelection(const Sound&) override { return timeSelection; }
  bool projectOpen = false;
  bool engineArrangement = false;
  bool timeSelection = false;
};

class FileMenuItemsTest : public ModelTest {
 protected:
  // The item ids in order ("-" for a separator) and the greyed ids.
  struct Built {
    std::vector<std::wstring> items;
    std::vector<std::wstring> greyed;
  };
  Built Build(DatabaseObject* object) {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      AddFileMenuItems(menu, token, object, facts);
    }
    Built built;
    for (const std::wstring& line : sink.log) {
      const std::wstring what = line.substr(line.find(L':') + 1);
      if (what.starts_with(L"grey "))
        built.greyed.push_back(what.substr(5));
      else
        built.items.push_back(what == L"---" ? L"-" : what.substr(0, what.find(L' ')));
    }
    return built;
  }

  // Holds the sample blocks of the sounds' channels (declared first: the
  // project and its sounds go before it).
  SampleBlockCache cache;
  StubFileMenuFacts facts;
  Owned<Project> project{new Project};
};

using Ids = std::vector<std::wstring>;

TEST_F(FileMenuItemsTest, NoProjectGivesTheStartPageListAndOtherObjectsNothing) {
  Built start = Build(nullptr);
  EXPECT_EQ(start.items, (Ids{L"32910", L"32911", L"-", L"32912", L"-", L"32913", L"32914", L"32915", L"-", L"32916"}));
  EXPECT_EQ(start.greyed, (Ids{L"32916"}));
  facts.projectOpen = true;
  EXPECT_TRUE(Build(nullptr).greyed.empty());
  // An object outside every project counts as none.
  Folder loose;
  EXPECT_EQ(Build(&loose).items.size(), 10u);
  auto* folder = new Folder();
  folder->AttachChild(token, *project, nullptr);
  EXPECT_TRUE(Build(folder).items.empty());
}

TEST_F(FileMenuItemsTest, AProjectNeverSavedCanBeSavedButNotDeletedOrExplored) {
  Built built = Build(project.get());
  EXPECT_EQ(built.items, (Ids{L"32919", L"-", L"32920", L"-", L"32921", L"32922", L"32923", L"-", L"32924", L"-",
                              L"32925", L"-", L"32926"}));
  EXPECT_EQ(built.greyed, (Ids{L"32924", L"32925"}));
  // Saved and unchanged: nothing to save, unless the engine holds an arrangement.
  project->SetFilePath(token, L"C:\\Songs\\a.tvk");
  project->MarkModified(token, false);
  EXPECT_EQ(Build(project.get()).greyed, (Ids{L"32921"}));
  facts.engineArrangement = true;
  EXPECT_TRUE(Build(project.get()).greyed.empty());
}

TEST_F(FileMenuItemsTest, ArrangementAndSoundListsGreyWhatCannotApply) {
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  Built built = Build(arrangement);
  EXPECT_EQ(built.items, (Ids{L"32944", L"-", L"32945", L"32946", L"-", L"32947", L"32948", L"-", L"32949", L"-",
                              L"32921", L"32922", L"32926"}));
  // No first track, no bounce tracks.
  EXPECT_EQ(built.greyed, (Ids{L"32945", L"32947", L"32948"}));
  // A playing bounce track never counts as one to render; an offline one
  // that is not playing does, unless it is silenced.
  auto* playing = new Track(token);
  auto* offline = new Track(token);
  for (Track* t : {playing, offline}) {
    arrangement->AddTrack(token, t, nullptr);
    t->SetBounceEnabled(token, true);
  }
  playing->SetBouncePlayback(token, true);
  playing->MutableDerived().masterChainMember = true;
  EXPECT_TRUE(Build(arrangement).greyed.empty());
  offline->silent = true;
  EXPECT_EQ(Build(arrangement).greyed, (Ids{L"32948"}));
  offline->SetRealtimeBounce(token, true);
  offline->silent = false;
  EXPECT_EQ(Build(arrangement).greyed, (Ids{L"32948"}));

  auto* sound = new Sound(token);
  sound->AttachChild(token, *project, nullptr);
  ASSERT_TRUE(sound->SetFormat(token, 0x02000003, 16, 100));
  for (SoundChannel* channel : sound->Channels()) channel->SetSelected(true);
  built = Build(sound);
  EXPECT_EQ(built.items, (Ids{L"32950", L"-", L"32951", L"32952", L"-", L"32953", L"32954", L"-", L"32955"}));
  // New sound data is unsaved; the selection is the whole sound.
  EXPECT_EQ(built.greyed, (Ids{L"32954"}));
  facts.timeSelection = true;
  EXPECT_TRUE(Build(sound).greyed.empty());
  facts.timeSelection = false;
  sound->Channels()[0]->SetSelected(false);
  EXPECT_TRUE(Build(sound).greyed.empty());
}

TEST(MenuButtonTest, TheButtonIsHighlightedOnlyWhileTheMenuIsOpen) {
  SteppedScrollInput input;
  FakeWindow window;
  Widget root;
  root.SetRect({0, 0, 300, 200});
  root.AttachToWindow(&window);
  ButtonControl button;
  button.SetParent(&root);
  button.SetFaceRect({40, 30, 60, 20}, {0, 0, 300, 200});
  bool highlightedInMenu = false;
  Rect shownBelow;
  const int chosen = MenuButton::ShowMenuWith(button, [&](const Rect& face) {
    highlightedInMenu = button.IsHighlighted();
    shownBelow = face;
    return 0;  // cancelled
  });
  EXPECT_EQ(chosen, 0);
  EXPECT_TRUE(highlightedInMenu);
  EXPECT_FALSE(button.IsHighlighted());
  EXPECT_EQ(shownBelow, (Rect{40, 30, 60, 20}));
  EXPECT_EQ(window.discarded.size(), 1u);
  EXPECT_EQ(input.rightPressesForgotten, 1);
  EXPECT_EQ(MenuButton::ShowMenuWith(button, [](const Rect&) { return 32910; }), 32910);
}

}  // namespace
