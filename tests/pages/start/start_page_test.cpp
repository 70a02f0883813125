// The Start page inside a project window frame over a temporary project
// root: its sections, tiles and labels, tiles kept by path across
// refreshes, the tile-size buttons, the View menu and the tile clicks.
#include "pages/start/start_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/files/path_utils.h"
#include "core/signals/signal_queue.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/windows/menu_builder.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "pages/frame/project_window_frame.h"
#include "pages/start/start_page_layout.h"
#include "tests/gui/widgets/widget_fixtures.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/pages/start/project_tree_files.h"

namespace {

// A frame over a root with A.tvk, Solo/One.tvk (shown inline) and
// Band/S1.tvk, Band/S2.tvk (a section of their own); A is open.
class StartPageTest : public ::testing::Test {
 protected:
  StartPageTest() {
    for (const wchar_t* file : {L"A.tvk", L"Solo/One.tvk", L"Band/S1.tvk", L"Band/S2.tvk"}) Make(file);
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      open_ = new Project();
      open_->SetFilePath(hold, Path(L"A.tvk"));
      projects_.Add(hold, open_);
    }
    FrameEnvironment env;
    env.textWidth = [](std::wstring_view text) { return static_cast<std::int32_t>(text.size()) * 7; };
    env.openProjects = &projects_;
    env.start.projectRoot = [this] { return root_.Path(L""); };
    env.start.recentProjects = [this] { return recent_; };
    env.start.openProjectFile = [this](const std::wstring& path) -> Project* {
      opened_.push_back(path);
      return nullptr;
    };
    env.start.openNewProject = [this]() -> Project* {
      opened_.push_back(L"(new)");
      return nullptr;
    };
    env.start.closeProject = [this](Project& project) { closed_.push_back(&project); };
    env.start.recentProjectsChanged = &recentChanged_;
    frame_ = std::make_unique<ProjectWindowFrame>(std::move(env));
    frame_->AttachToWindow(&window_);
    frame_->SetShown(true);
    frame_->SetRect({0, 0, 1200, 700});
    SignalQueue::DeliverPending();
  }
  ~StartPageTest() override {
    frame_.reset();
    projects_.CloseAll();
  }

  void Make(const std::wstring& relative) { tarvik_test::MakeFileBelow(root_, relative); }
  // The path as the scan joins it, folder by folder.
  std::wstring Path(const std::wstring& relative) {
    std::wstring path = ProjectRootFolder(root_.Path(L""));
    for (std::size_t start = 0;;) {
      const std::size_t slash = relative.find(L'/', start);
      path = JoinPath(path, relative.substr(start, slash - start));
      if (slash == std::wstring::npos) return path;
      start = slash + 1;
    }
  }
  class StartPage& Page() { return frame_->Start(); }

  static std::vector<std::wstring> Names(const std::vector<ProjectTile*>& tiles) {
    std::vector<std::wstring> names;
    for (const ProjectTile* tile : tiles) names.push_back(tile->name);
    std::sort(names.begin(), names.end());
    return names;
  }
  ProjectTile* FolderTile(const std::wstring& name) {
    for (const auto& tiles : Page().SectionTiles())
      for (ProjectTile* tile : tiles)
        if (tile->name == name) return tile;
    return nullptr;
  }
  // A press and release inside the tile's picture, then the idle step.
  void Click(ProjectTile& tile, bool left, std::uint32_t flags) {
    const Rect picture = tile.PictureRect();
    WidgetEvent down{left ? kEventLeftButton : kEventRightButton, flags, picture.x + 5, picture.y + 5};
    WidgetEvent up = down;
    up.flags |= kEventReleased;
    if (left) {
      tile.OnLeftDown(down);
      tile.OnLeftUp(up);
    } else {
      tile.OnRightDown(down);
      tile.OnRightUp(up);
    }
    SignalQueue::DeliverPending();
  }

  tarvik_test::TempFolder root_;
  OpenProjectList projects_;
  Project* open_ = nullptr;
  std::vector<std::wstring> recent_;
  Signal recentChanged_;
  std::vector<std::wstring> opened_;
  std::vector<Project*> closed_;
  FakeWindow window_;
  std::unique_ptr<ProjectWindowFrame> frame_;
};

}  // namespace

TEST_F(StartPageTest, SectionsTilesAndLabelsFollowTheProjectRoot) {
  recent_ = {Path(L"Band/S1.tvk")};
  Page().Refresh();
  ASSERT_EQ(Page().RecentTiles().size(), 2u);
  EXPECT_EQ(Page().RecentTiles()[0]->name, L"New Project");
  EXPECT_TRUE(Page().RecentTiles()[0]->path.empty());
  EXPECT_FALSE(Page().RecentTiles()[0]->open) << "no project without a file is open";
  EXPECT_EQ(Page().RecentTiles()[1]->path, Path(L"Band/S1.tvk"));

  // The root's section with Solo's single project inline, then Band's.
  ASSERT_EQ(Page().SectionTiles().size(), 2u);
  EXPECT_EQ(Names(Page().SectionTiles()[0]), (std::vector<std::wstring>{L"A", L"One"}));
  EXPECT_EQ(Names(Page().SectionTiles()[1]), (std::vector<std::wstring>{L"S1", L"S2"}));
  ASSERT_NE(Page().SectionLabels()[1], nullptr);
  EXPECT_EQ(Page().SectionLabels()[1]->text, L"Band");
  EXPECT_EQ(Page().SectionLabels()[1]->Parent(), &Page().TileList());
  EXPECT_TRUE(FolderTile(L"A")->open);
  EXPECT_FALSE(FolderTile(L"One")->open);

  // The strip: sections side by side, labels above their tiles.
  const Rect recentLabel = Page().RecentLabel().RectRef();
  const Rect bandLabel = Page().SectionLabels()[1]->RectRef();
  EXPECT_EQ(recentLabel.y, 0);
  EXPECT_GT(bandLabel.x, FolderTile(L"A")->GetRect().x);
  EXPECT_GE(FolderTile(L"S1")->GetRect().height, kMinimumTileHeight);
}

TEST_F(StartPageTest, ARefreshKeepsTheTilesOfThePathsStillListed) {
  Page().Refresh();
  const std::size_t made = Page().TilesMade();
  ProjectTile* a = FolderTile(L"A");
  Page().Refresh();
  EXPECT_EQ(Page().TilesMade(), made) << "no tile made for the same paths";
  EXPECT_EQ(FolderTile(L"A"), a);

  // A new project in Solo gives Solo a section of its own: one tile more.
  Make(L"Solo/Two.tvk");
  recent_ = {Path(L"A.tvk")};
  recentChanged_.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(Page().TilesMade(), made + 2) << "Two's tile and A's recent tile";
  EXPECT_EQ(FolderTile(L"A"), a);
  EXPECT_EQ(Page().SectionTiles().size(), 3u);

  // A rebuild drops every tile.
  Page().Rebuild();
  EXPECT_EQ(Page().TilesMade(), made + 2 + 7);
}

TEST_F(StartPageTest, TheSizeButtonsGiveOneRowFewerOrMoreAndStopAtTheLimits) {
  const std::int32_t gap = 2 * (21 * 5 / 18);
  const std::int32_t usable = Page().TileList().RectRef().height - 4 * LineHeightOf(nullptr);
  const auto rows = [&] { return PlanTileGrid(usable, frame_->Settings().tileHeight, gap, 1.0).rows; };
  const std::int32_t before = rows();
  ASSERT_GE(before, 2);
  Page().OnHeaderClick(StartPageHeader::kDecreaseTileSizeId);
  EXPECT_EQ(rows(), before + 1);
  Page().OnHeaderClick(StartPageHeader::kIncreaseTileSizeId);
  EXPECT_EQ(rows(), before);
  for (int i = 0; i < 10; ++i) Page().OnHeaderClick(StartPageHeader::kIncreaseTileSizeId);
  EXPECT_EQ(rows(), 1) << "no fewer than one row";
  for (int i = 0; i < 20; ++i) Page().OnHeaderClick(StartPageHeader::kDecreaseTileSizeId);
  EXPECT_GE(frame_->Settings().tileHeight, kMinimumTileHeight);
  const std::int32_t smallest = frame_->Settings().tileHeight;
  Page().OnHeaderClick(StartPageHeader::kDecreaseTileSizeId);
  EXPECT_EQ(frame_->Settings().tileHeight, smallest);
}

TEST_F(StartPageTest, TheViewMenuOffersTheSectionsAndTheDetailsOption) {
  RecordingMenuSink sink;
  {
    MenuBuilder menu(sink);
    Page().BuildViewMenu(menu);
  }
  const std::wstring root = GetFileNamePart(root_.Path(L""));
  const std::vector<std::wstring> expected{L"1:32917 ",           L"1:check 32917", L"1:---",
                                           L"1:32918 ",           L"1:grey 32918",  L"1:33456 Recent Projects",
                                           L"1:33457 " + root,    L"1:33458 Band"};
  EXPECT_EQ(sink.log, expected);

  // Show File Modification Date toggles the option and refreshes.
  EXPECT_TRUE(Page().HandleCommand(StartPage::kShowDetailsCommand));
  EXPECT_FALSE(frame_->Settings().showFileDetails);
  // A jump to a section that has tiles is taken; ids past the list do nothing.
  EXPECT_TRUE(Page().JumpToSection(StartPage::kFirstSectionCommand + 2));
  EXPECT_TRUE(Page().JumpToSection(StartPage::kFirstSectionCommand + 9));
  EXPECT_FALSE(Page().JumpToSection(StartPage::kShowDetailsCommand));
}

TEST_F(StartPageTest, ClicksOpenOrSwitchAndRightClicksCloseOrOpenInTheBackground) {
  Page().Refresh();
  struct Case {
    const wchar_t* tile;  // a folder tile's name, or null for New Project
    bool left;
    std::uint32_t flags;
    const wchar_t* opened;  // the path opened, relative; "(new)" for a new project
    bool closed;
  };
  const Case cases[] = {
      {L"One", true, 0, L"Solo/One.tvk", false},
      {L"One", false, 0, L"Solo/One.tvk", false},  // in the background
      {nullptr, true, 0, L"(new)", false},
      {L"A", false, 0, nullptr, true},            // open: closed
      {L"A", true, kEventCtrl, nullptr, true},   // Ctrl as the right button
      {L"A", true, 0, nullptr, false},            // open: switched to
  };
  for (const Case& c : cases) {
    opened_.clear();
    closed_.clear();
    ProjectTile* tile = c.tile != nullptr ? FolderTile(c.tile) : Page().RecentTiles()[0];
    ASSERT_NE(tile, nullptr);
    Click(*tile, c.left, c.flags);
    const std::wstring want = c.opened == nullptr ? L"" : std::wstring(c.opened) == L"(new)" ? L"(new)" : Path(c.opened);
    EXPECT_EQ(opened_, want.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{want})
        << (c.tile ? c.tile : L"New Project") << " " << c.left;
    EXPECT_EQ(closed_.size(), c.closed ? 1u : 0u) << (c.tile ? c.tile : L"New Project") << " " << c.left;
  }
  // The last click made A's page current.
  ASSERT_NE(frame_->CurrentPage(), nullptr);
  EXPECT_EQ(frame_->CurrentPage()->GetProject(), open_);

  // A project never saved stands behind the New Project tile: it is framed
  // as open and a click switches to it instead of making another.
  Project* unsaved = nullptr;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    unsaved = new Project();
    projects_.Add(hold, unsaved);
  }
  frame_->ShowStartPage();  // refreshes
  SignalQueue::DeliverPending();
  ProjectTile& newProject = *Page().RecentTiles()[0];
  EXPECT_TRUE(newProject.open);
  opened_.clear();
  Click(newProject, true, 0);
  EXPECT_TRUE(opened_.empty());
  ASSERT_NE(frame_->CurrentPage(), nullptr);
  EXPECT_EQ(frame_->CurrentPage()->GetProject(), unsaved);
}

TEST(StartPageFlow, SectionsFlowInColumnsWithTheirLabels) {
  const TileGrid grid{160, 100, 2};
  const std::int32_t gap = 10;
  const std::int32_t line = 16;  // 4L = 64, 2L = 32
  // Three tiles: a full column and a partly filled one; then an empty
  // section, then one tile.
  const TileFlow flow = FlowTileSections({3, 0, 1}, grid, gap, line);
  ASSERT_EQ(flow.sections.size(), 3u);
  const std::vector<Rect> first{{64, 32, 160, 100}, {64, 142, 160, 100}, {234, 32, 160, 100}};
  EXPECT_EQ(flow.sections[0].tiles, first);
  EXPECT_EQ(flow.sections[0].label, (Rect{64, 0, 234 + 160 + 64 - 64, 32}));
  EXPECT_TRUE(flow.sections[1].tiles.empty());
  EXPECT_TRUE(flow.sections[1].label.IsEmpty());
  EXPECT_EQ(flow.sections[2].tiles, (std::vector<Rect>{{458, 32, 160, 100}}));
  EXPECT_EQ(flow.contentWidth, 458 + 160 + 64);

  // A full last column closes without its trailing gap.
  const TileFlow full = FlowTileSections({2}, grid, gap, line);
  EXPECT_EQ(full.contentWidth, 64 + 160 + 64);
}

TEST(StartPageFlow, WheelAndJumpsStayInsideTheStrip) {
  struct Wheel {
    std::int32_t x;
    double notches;
    std::int32_t want;
  };
  // Visible 800 of 2000: x runs from -1200 to 0; a notch is 50 pixels.
  for (const Wheel& w : {Wheel{0, -1, -50}, Wheel{0, 1, 0}, Wheel{-1180, -1, -1200}, Wheel{-100, 3, 0}})
    EXPECT_EQ(WheelScrolledX(w.x, w.notches, 800, 2000), w.want) << w.x << " " << w.notches;

  struct Jump {
    std::int32_t left, right;
    std::int32_t want;
  };
  // Page 800, strip 2000, L = 16: narrow sections are centred, wide ones
  // start 2L before their left edge; never outside 0..1200.
  for (const Jump& j : {Jump{1000, 1200, 700}, Jump{100, 300, 0}, Jump{1000, 1900, 968}, Jump{1800, 1990, 1200}})
    EXPECT_EQ(SectionJumpOffset(j.left, j.right, 800, 2000, 16), j.want) << j.left;
}

TEST_F(StartPageTest, TheWheelScrollsAWideStripAndAJumpToRecentGoesBackToTheStart) {
  for (int i = 0; i < 30; ++i) Make(L"Many/Song " + std::to_wstring(i) + L".tvk");
  Page().Refresh();
  ProjectTileList& strip = Page().TileList();
  ASSERT_GT(strip.ContentWidth(), strip.VisibleWidth());
  EXPECT_EQ(strip.TargetX(), 0);
  WidgetEvent wheel{kEventWheel, 0, 10, 10, 0, -2.0};  // two notches toward the user
  EXPECT_TRUE(strip.OnWheel(wheel));
  EXPECT_EQ(strip.TargetX(), -static_cast<std::int32_t>(strip.VisibleWidth() * 2 * 0.0625));
  EXPECT_GT(strip.ScrollFraction(), 0.0);
  // Far past the end stops at the end; the fraction is kept by a new layout.
  wheel.data2 = -1000;
  strip.OnWheel(wheel);
  EXPECT_EQ(strip.TargetX(), strip.VisibleWidth() - strip.ContentWidth());
  EXPECT_DOUBLE_EQ(strip.ScrollFraction(), 1.0);
  Page().Refresh();
  EXPECT_EQ(strip.TargetX(), strip.VisibleWidth() - strip.ContentWidth());
  // The horizontal wheel turns the other way.
  WidgetEvent sideways{kEventWheel, 0, 10, 10, 0, -1.0};
  strip.OnHWheel(sideways);
  EXPECT_GT(strip.TargetX(), strip.VisibleWidth() - strip.ContentWidth());

  EXPECT_TRUE(Page().JumpToSection(StartPage::kFirstSectionCommand));
  EXPECT_EQ(strip.TargetX(), 0);
  EXPECT_DOUBLE_EQ(strip.ScrollFraction(), 0.0);
}
