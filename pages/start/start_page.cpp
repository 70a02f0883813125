/*
 * Builds the page's tiles from the project root and the recent list, lays them out and carries out
 * clicks and menu commands. Refresh is the centre: it collects the open paths, rebuilds the folder
 * sections and then the recent one, and ends in OnResized, which gives tiles, labels and strip
 * their places. Signals and settings changes post a refresh or rebuild, and tile clicks are posted
 * too, so that work runs outside the event that caused it. Tiles are held in two maps by path,
 * while the section lists only point at them, so the lists have to be renewed together with the
 * maps.
 */
#include "pages/start/start_page.h"

#include <algorithm>

#include "app/setup/screen_size.h"
#include "core/refs/object_ref.h"
#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/painter/painter.h"
#include "gui/views/file_menu_items.h"
#include "gui/windows/popup_menu.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "pages/frame/project_window_frame.h"
#include "pages/project/page_menu.h"
#include "pages/start/start_page_layout.h"
#include "pages/start/start_page_services.h"

namespace {

constexpr int kStartHeaderLineDarkening = 96;
constexpr wchar_t kRecentProjectsName[] = L"Recent Projects";

// The facts the File menu's grey rules know without the program.
class NoProgramFacts final : public FileMenuFacts {
 public:
  bool AnyProjectOpen() override { return false; }
  bool EngineHoldsArrangement() override { return false; }
  bool HasTimeSelection(const Sound&) override { return false; }
};

double MeasureScreenAspect() {
  const ScreenSize screen = PrimaryScreenSize();
  // The cast keeps the division from being cut to an integer: 1920 by 1080 gives about 1.78, not
  // 1. A screen size that is not positive falls back to 16:9.
  return screen.width > 0 && screen.height > 0 ? static_cast<double>(screen.width) / screen.height : 16.0 / 9.0;
}

void SetUpSectionLabel(TextLabel& label, const Font* font) {
  label.font = font;
  label.textColor = ThemeColorRef(ThemePalette::kText);
  label.textFlags = kTextCenterVertically;
}

}  // namespace

StartPage::StartPage() {
  id = kElementId;
  refresh_.SetPriority(24);
  header_.SetParent(this);
  header_.onClick = [this](std::int32_t buttonId) { OnHeaderClick(buttonId); };
  tiles_.SetParent(this);
  SetFocusChild(&tiles_);
  // The label has no font yet; OnResized sets it once the services can be reached through the
  // frame.
  SetUpSectionLabel(recentLabel_, nullptr);
  recentLabel_.text = kRecentProjectsName;
  screenAspect_ = MeasureScreenAspect();
}

StartPage::~StartPage() {
  // The callbacks are closed first so that no signal or posted call reaches a page that is being
  // taken apart. The tiles and labels then go before the strip that is their parent.
  for (SignalCallback* callback : {&refresh_, &rebuild_, &click_}) callback->Close();
  recentMap_.clear();
  folderMap_.clear();
  sectionLabels_.clear();
  recentLabel_.Detach();
  tiles_.Detach();
  header_.Detach();
}

ProjectWindowFrame* StartPage::Frame() { return FindProjectWindowFrame(this); }

const StartPageServices* StartPage::Services() {
  ProjectWindowFrame* frame = Frame();
  return frame != nullptr ? &frame->Environment().start : nullptr;
}

std::int32_t StartPage::ButtonSize() {
  ProjectWindowFrame* frame = Frame();
  // Without a frame, or without a function for it, a size of 21 applies; the spacings of the page
  // are derived from this value.
  return frame != nullptr && frame->Environment().buttonSize ? frame->Environment().buttonSize() : 21;
}

std::int32_t StartPage::LineHeight() {
  const StartPageServices* services = Services();
  return LineHeightOf(services != nullptr ? services->largeFont : nullptr);
}

void StartPage::OnShown(bool shown) {
  // Both callbacks are cut off in either case: a hidden page must not rescan, and a page shown
  // again must not be connected twice. Signals missed while hidden are made up for by the Refresh
  // at the end.
  for (SignalCallback* callback : {&refresh_, &rebuild_}) {
    callback->DisconnectFromAll();
    callback->CancelPending();
  }
  if (!shown) return;
  if (const StartPageServices* services = Services()) {
    if (services->projectRootChanged != nullptr) rebuild_.ConnectTo(*services->projectRootChanged);
    if (services->recentProjectsChanged != nullptr) refresh_.ConnectTo(*services->recentProjectsChanged);
  }
  if (ProjectWindowFrame* frame = Frame(); frame != nullptr && frame->Environment().openProjects != nullptr)
    refresh_.ConnectTo(frame->Environment().openProjects->Changed);
  Refresh();
}

void StartPage::CollectOpenPaths() {
  openPaths_.clear();
  ProjectWindowFrame* frame = Frame();
  OpenProjectList* open = frame != nullptr ? frame->Environment().openProjects : nullptr;
  if (open == nullptr) return;
  // The shared lock is held while the projects are walked and their paths read.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  for (const Project* project : open->Projects()) openPaths_.insert(project->GetFilePath());
}

TileFacts StartPage::Facts() {
  TileFacts facts;
  // The facts point at the page's own set, so CollectOpenPaths has to run before they are used, as
  // Refresh does.
  facts.openPaths = &openPaths_;
  ProjectWindowFrame* frame = Frame();
  facts.showFileDetails = frame == nullptr || frame->Settings().showFileDetails;
  // The spacing is 5/18 of the button size in whole numbers: 21 * 5 / 18 gives 5. OnResized and
  // ChangeTileSize use the same formula, and the three must agree.
  const std::int32_t spacing = ButtonSize() * 5 / 18;
  facts.makeTile = [this, spacing] {
    ++tilesMade_;
    auto tile = std::make_unique<ProjectTile>(spacing);
    tile->onClick = [this](ProjectTile& clicked, const WidgetEvent& event) { OnTileClick(clicked, event); };
    return tile;
  };
  return facts;
}

void StartPage::AddTile(ProjectTile* tile, std::vector<ProjectTile*>& section) {
  if (tile == nullptr) return;
  // A tile kept from the last refresh already has the strip as its parent and is not attached
  // again.
  if (tile->Parent() != &tiles_) tile->SetParent(&tiles_);
  section.push_back(tile);
}

void StartPage::BuildRecentSection(const TileFacts& facts) {
  const StartPageServices* services = Services();
  const std::vector<std::wstring> recent =
      services != nullptr && services->recentProjects ? services->recentProjects() : std::vector<std::wstring>();
  const std::wstring root = services != nullptr && services->projectRoot ? services->projectRoot() : std::wstring();
  recentEntries_ = BuildRecentEntries(recent, root);
  // A recent project shows the picture found for it in its folder.
  for (const auto& entry : recentEntries_)
    if (auto found = folderMap_.find(entry->path); found != folderMap_.end() && !found->second->Path().empty())
      entry->picturePaths = {found->second->Path()};
  recentTiles_.clear();
  ProjectTileMap fresh;
  for (const auto& entry : recentEntries_) AddTile(TakeTileFor(*entry, recentMap_, fresh, facts), recentTiles_);
  // After the swap, whatever is still in the old map is destroyed with fresh at the end of the
  // function. The section list was refilled before that, so it holds just the tiles of this round.
  recentMap_.swap(fresh);
}

void StartPage::BuildFolderSections(const TileFacts& facts) {
  sectionLabels_.clear();
  sectionTiles_.clear();
  const StartPageServices* services = Services();
  const std::wstring root = services != nullptr && services->projectRoot ? services->projectRoot() : std::wstring();
  std::unique_ptr<ProjectFolderEntry> scanned = ScanProjectRoot(root);
  // The sections point into the scanned tree. They are replaced before root_ lets go of the old
  // tree, and moving the owner leaves the new entries at their addresses.
  sections_ = ::BuildFolderSections(*scanned);
  root_ = std::move(scanned);
  ProjectTileMap fresh;
  for (const FolderSection& section : sections_) {
    // Every section gets one entry in sectionTiles_ and one in sectionLabels_, even when it has no
    // tiles. That keeps one index valid for all three vectors; an empty section just has a null
    // label.
    std::vector<ProjectTile*>& tiles = sectionTiles_.emplace_back();
    for (const ProjectFolderEntry* project : section.projects)
      AddTile(TakeTileFor(*project, folderMap_, fresh, facts), tiles);
    std::unique_ptr<TextLabel>& label = sectionLabels_.emplace_back();
    if (tiles.empty()) continue;
    label = std::make_unique<TextLabel>();
    SetUpSectionLabel(*label, services != nullptr ? services->largeFont : nullptr);
    label->text = section.folder->name;
    label->SetParent(&tiles_);
  }
  folderMap_.swap(fresh);
}

void StartPage::Refresh() {
  // This run covers a refresh that is still waiting, so the posted one is dropped.
  refresh_.CancelPending();
  InvalidateAll();
  CollectOpenPaths();
  const TileFacts facts = Facts();
  // The folders first: the recent tiles take their pictures from them.
  BuildFolderSections(facts);
  BuildRecentSection(facts);
  OnResized();
  tiles_.Show();
}

void StartPage::Rebuild() {
  rebuild_.CancelPending();
  // The lists hold plain pointers to the tiles, so they are emptied before the maps give up the
  // tiles. With empty maps, Refresh has no old tile to reuse.
  recentTiles_.clear();
  sectionTiles_.clear();
  recentMap_.clear();
  folderMap_.clear();
  Refresh();
}

void StartPage::Place(Widget& widget, const Rect& rect) {
  // A widget that was placed before glides to its new rect. A new one would grow out of an empty
  // rect, so it is set at once.
  if (widget.Parent() != nullptr && widget.RectRef().width > 0 && widget.RectRef().height > 0)
    widget.AnimateRect(rect, ProjectTileList::kMoveMs);
  else
    widget.SetRect(rect);
}

void StartPage::OnResized() {
  const std::int32_t b = ButtonSize();
  const std::int32_t s = b * 5 / 18;
  // A button size of 21 gives a spacing of 5 and a header 31 high. The strip starts at 32, because
  // Paint draws a line of one pixel between them.
  const std::int32_t headerHeight = b + 2 * s;
  ProjectWindowFrame* frame = Frame();
  if (frame != nullptr) {
    const FrameEnvironment& env = frame->Environment();
    header_.SetMetrics(b, env.textPadding ? env.textPadding() : s, env.font);
    const StartPageServices& services = env.start;
    recentLabel_.font = services.largeFont;
  }
  const Rect& page = RectRef();
  header_.SetRect({0, 0, page.width, headerHeight});
  const std::int32_t top = headerHeight + 1;
  const std::int32_t area = page.height - top;
  // The header is placed even when no room is left for tiles; without a frame there is no tile
  // height to plan with.
  if (area <= 0 || frame == nullptr) return;
  for (std::int32_t* inset : {&tiles_.insetTop, &tiles_.insetBottom}) *inset = s;
  const std::int32_t line = LineHeight();
  const std::int32_t gap = 2 * s;
  // Four text lines of the height are kept back from the tiles: an area of 800 with lines of 25
  // leaves 700 for the grid.
  const TileGrid grid = PlanTileGrid(area - 4 * line, frame->Settings().tileHeight, gap, screenAspect_);
  // The recent section is counted first, so folder section i is found at flow.sections[i + 1]
  // below.
  std::vector<std::size_t> counts{recentTiles_.size()};
  for (const auto& tiles : sectionTiles_) counts.push_back(tiles.size());
  const TileFlow flow = FlowTileSections(counts, grid, gap, line);
  const auto placeSection = [&](const std::vector<ProjectTile*>& tiles, const SectionFlow& where, TextLabel* label) {
    for (std::size_t i = 0; i < tiles.size(); ++i) Place(*tiles[i], where.tiles[i]);
    if (label == nullptr) return;
    // The recent label gets its parent here on the first layout; the folder labels already have
    // theirs.
    if (label->Parent() != &tiles_) label->SetParent(&tiles_);
    Place(*label, where.label);
    label->InvalidateAll();
  };
  placeSection(recentTiles_, flow.sections[0], &recentLabel_);
  for (std::size_t i = 0; i < sectionTiles_.size(); ++i)
    placeSection(sectionTiles_[i], flow.sections[i + 1], sectionLabels_[i].get());
  // The strip comes last, since its width is known only after the flow, and it keeps its scroll
  // fraction across the new width.
  tiles_.Place({0, top, page.width, area}, flow.contentWidth);
}

void StartPage::Paint(Painter& painter, const Rect& clip) {
  const Rect& r = RectRef();
  const ColorValue panel = ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground));
  const std::int32_t below = header_.RectRef().height;
  painter.FillSolidRect({0, below, r.width, 1}, DarkenColor(panel, kStartHeaderLineDarkening), clip);
  // The area starts below the separator line, hence the extra pixel in both its top and its
  // height.
  const Rect area{0, below + 1, r.width, r.height - below - 1};
  const StartPageServices* services = Services();
  Bitmap* wallpaper = services != nullptr ? services->wallpaper : nullptr;
  if (wallpaper == nullptr || wallpaper->IsEmpty()) {
    painter.FillSolidRect(area, panel, clip);
    return;
  }
  PaintWallpaper(painter, area, *wallpaper, clip);
}

bool StartPage::HandleCommand(int commandId) {
  switch (commandId) {
    case kShowDetailsCommand:
      if (ProjectWindowFrame* frame = Frame()) {
        frame->SetShowFileDetails(!frame->Settings().showFileDetails);
        // The new setting reaches the tiles through the facts of the next refresh, not through a
        // repaint alone.
        PostRefresh();
      }
      return true;
    case StartPageHeader::kFileMenuId:
    case StartPageHeader::kViewMenuId: OnHeaderClick(commandId); return true;
    default: return false;
  }
}

void StartPage::OnHeaderClick(std::int32_t buttonId) {
  switch (buttonId) {
    case StartPageHeader::kFileMenuId: {
      const int chosen = ShowPageMenu(header_.FileButton(), [this](PopupMenu& menu) { BuildFileMenu(menu); });
      // A result of 0 means that nothing was chosen.
      if (chosen != 0) RouteCommand(chosen);
      break;
    }
    case StartPageHeader::kViewMenuId: {
      const int chosen = ShowPageMenu(header_.ViewButton(), [this](PopupMenu& menu) { BuildViewMenu(menu); });
      // Section ids are handled by the page itself; just the other commands are routed on.
      if (chosen != 0 && !JumpToSection(chosen)) RouteCommand(chosen);
      break;
    }
    case StartPageHeader::kIncreaseTileSizeId: ChangeTileSize(true); break;
    case StartPageHeader::kDecreaseTileSizeId: ChangeTileSize(false); break;
    default: break;
  }
}

void StartPage::BuildFileMenu(MenuBuilder& menu) {
  NoProgramFacts none;
  ProjectWindowFrame* frame = Frame();
  // Without facts from the frame, the menu is built as if no project were open.
  FileMenuFacts* facts = frame != nullptr && frame->Environment().pages.fileMenuFacts != nullptr
                             ? frame->Environment().pages.fileMenuFacts
                             : &none;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  AddFileMenuItems(menu, hold, nullptr, *facts);
}

void StartPage::BuildViewMenu(MenuBuilder& menu) {
  ProjectWindowFrame* frame = Frame();
  menu.AddItem(kShowDetailsCommand);
  menu.CheckItem(kShowDetailsCommand, frame == nullptr || frame->Settings().showFileDetails);
  menu.AddSeparator();
  menu.AddItem(kFolderCaptionCommand);
  menu.EnableItem(kFolderCaptionCommand, false);
  int id = kFirstSectionCommand;
  // Ids are given out in order: 33456 for the recent section, 33457 for the first folder offered,
  // and so on. JumpToSection turns them back into positions, so both have to use the order of
  // ViewMenuSections.
  menu.AddItemLiteral(id++, kRecentProjectsName);
  for (const FolderSection* section : ViewMenuSections(sections_)) {
    if (id > kLastSectionCommand) break;
    menu.AddItemLiteral(id++, section->folder->name);
  }
}

bool StartPage::JumpToSection(int commandId) {
  if (commandId < kFirstSectionCommand || commandId > kLastSectionCommand) return false;
  const std::vector<ProjectTile*>* tiles = &recentTiles_;
  if (commandId > kFirstSectionCommand) {
    const std::vector<const FolderSection*> offered = ViewMenuSections(sections_);
    // Id 33458 gives 33458 - 33456 - 1 = 1, the second folder offered. An index past the end can
    // come from a list that shrank; the id still counts as handled, so it is not routed on.
    const std::size_t index = static_cast<std::size_t>(commandId - kFirstSectionCommand - 1);
    if (index >= offered.size()) return true;
    // A position in the offered list need not be the one in sections_, so the section is looked up
    // by its address to get the index that sectionTiles_ shares.
    const auto at = std::find_if(sections_.begin(), sections_.end(),
                                 [&](const FolderSection& s) { return &s == offered[index]; });
    tiles = &sectionTiles_[static_cast<std::size_t>(at - sections_.begin())];
  }
  if (tiles->empty()) return true;
  // The tiles' targets, not where a running move has them now.
  std::int32_t left = tiles->front()->GetRect().x;
  std::int32_t right = tiles->front()->GetRect().Right();
  // The section's extent is taken over all its tiles instead of relying on the first and last one.
  for (const ProjectTile* tile : *tiles) {
    left = std::min(left, tile->GetRect().x);
    right = std::max(right, tile->GetRect().Right());
  }
  // The recent section counts from the very start of the strip, so the space before its first tile
  // comes into view as well.
  if (tiles == &recentTiles_) left = 0;
  tiles_.ScrollToOffset(
      SectionJumpOffset(left, right, RectRef().width, tiles_.ContentWidth(), LineHeight()));
  return true;
}

void StartPage::ChangeTileSize(bool larger) {
  ProjectWindowFrame* frame = Frame();
  if (frame == nullptr) return;
  const std::int32_t gap = 2 * (ButtonSize() * 5 / 18);
  // The strip's height less four lines, and the gap, match what OnResized passes to PlanTileGrid.
  // If they differed, a step could choose a height that the grid does not fit.
  const std::int32_t usable = tiles_.RectRef().height - 4 * LineHeight();
  const std::int32_t now = frame->Settings().tileHeight;
  const std::optional<std::int32_t> changed =
      larger ? IncreasedTileHeight(usable, now, gap) : DecreasedTileHeight(usable, now, gap);
  // No value means that there is no further step in this direction, and the setting stays as it
  // is.
  if (!changed) return;
  frame->SetTileHeight(*changed);
  OnResized();
  tiles_.Show();
}

Project* StartPage::FindOpenProject(const std::wstring& path) {
  ProjectWindowFrame* frame = Frame();
  OpenProjectList* open = frame != nullptr ? frame->Environment().openProjects : nullptr;
  if (open == nullptr) return nullptr;
  // Takes no lock itself: OnClickPosted calls it under a shared lock. Paths have to match exactly,
  // and the first match wins.
  for (Project* project : open->Projects())
    if (project->GetFilePath() == path) return project;
  return nullptr;
}

void StartPage::OpenAndShow(const std::wstring& path, bool show) {
  const StartPageServices* services = Services();
  if (services == nullptr) return;
  Project* project = nullptr;
  // An empty path belongs to the "New Project" tile and asks for a new project instead of a file.
  if (path.empty())
    project = services->openNewProject ? services->openNewProject() : nullptr;
  else
    project = services->openProjectFile ? services->openProjectFile(path) : nullptr;
  // The frame is looked up after the opening, which may have run a dialog in between.
  ProjectWindowFrame* frame = Frame();
  if (project == nullptr || !show || frame == nullptr) return;
  DatabaseObject* shown = nullptr;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    shown = ObjectToShowOnOpening(hold, *project);
  }
  frame->RequestShow(shown, false);
}

void StartPage::OnTileClick(ProjectTile& tile, const WidgetEvent& event) {
  // Presses are ignored. The path is copied because the tile may be gone by the time the click is
  // carried out, and a second click before then replaces the first.
  if ((event.flags & kEventReleased) == 0) return;
  // Opening may ask or report in a dialog whose wait lets a refresh drop
  // this tile: the click is carried out at the next idle step.
  clickedPath_ = tile.path;
  clickedInBackground_ = event.code == kEventRightButton || (event.flags & kEventCtrl) != 0;
  click_.Post();
}

void StartPage::OnClickPosted() {
  click_.CancelPending();
  // A local copy is used because opening may run a dialog in which another click overwrites the
  // member.
  const std::wstring path = clickedPath_;
  // Whether the project counts as open is taken from the last refresh, the same state that the
  // tiles show.
  const bool open = openPaths_.count(path) != 0;
  if (!open) {
    OpenAndShow(path, !clickedInBackground_);
    return;
  }
  ProjectWindowFrame* frame = Frame();
  const StartPageServices* services = Services();
  ObjectRef project;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    // The project is looked up again, since it may have closed after that refresh. In that case
    // the reference stays empty and the click does nothing.
    project.SetTarget(hold, FindOpenProject(path));
  }
  auto* found = static_cast<Project*>(project.Get());
  if (found == nullptr || frame == nullptr) return;
  if (!clickedInBackground_)
    frame->RequestShow(found, true);
  else if (services != nullptr && services->closeProject)
    services->closeProject(*found);
}
