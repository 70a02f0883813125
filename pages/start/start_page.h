#pragma once
// The Start page of a project window frame: the centre page while no
// project page is current. Below its header row it shows one scrolling
// strip of project tiles in sections: "Recent Projects" (a "New Project"
// tile, then the recent files), the project root folder and each of its
// folders that holds several projects. A click opens a project or switches
// to it; a right click (or Ctrl) closes an open one or opens a closed one
// in the background. While shown it follows the open projects, the recent
// list and the project root, and every refresh rescans the root; tiles are
// kept by path, so loaded pictures stay. It reads its services and the
// tile settings from its frame.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/signals/signal.h"
#include "gui/controls/text_label.h"
#include "gui/dropdown/drop_down_selector.h"
#include "pages/start/project_tile_list.h"
#include "pages/start/start_page_header.h"
#include "pages/start/start_sections.h"
#include "pages/start/start_tile_map.h"

class Bitmap;
class MenuBuilder;
class Project;
class ProjectWindowFrame;
struct StartPageServices;

class StartPage : public DropDownSelector {
 public:
  static constexpr std::int32_t kElementId = 65593;  // start.page
  static constexpr int kShowDetailsCommand = 32917;  // cmd.start.view.showdetails
  static constexpr int kFolderCaptionCommand = 32918;
  // The View menu's sections: "Recent Projects", then the folders.
  static constexpr int kFirstSectionCommand = 33456;
  static constexpr int kLastSectionCommand = 61439;
  static constexpr std::uint32_t kIndicatorSpacingMs = 500;

  StartPage();
  ~StartPage() override;

  // Rescans the project root and the recent list and lays the tiles out.
  void Refresh();
  // Drops every tile, then refreshes.
  void Rebuild();
  // Refreshes at the next idle step.
  void PostRefresh() { refresh_.Post(); }

  void OnShown(bool shown) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool HandleCommand(int commandId) override;

  // The header's buttons: the menus below their buttons, the tile size.
  void OnHeaderClick(std::int32_t buttonId);
  void BuildFileMenu(MenuBuilder& menu);
  void BuildViewMenu(MenuBuilder& menu);
  // Scrolls the section of a View-menu id into view; false for other ids.
  bool JumpToSection(int commandId);
  // One row fewer (larger tiles) or one more (smaller); nothing when that
  // does not fit or goes below the lowest tile.
  void ChangeTileSize(bool larger);
  // Acts on releases: open or switch, or with the right button or Ctrl
  // close or open in the background.
  void OnTileClick(ProjectTile& tile, const WidgetEvent& event);

  StartPageHeader& Header() { return header_; }
  ProjectTileList& TileList() { return tiles_; }
  const std::vector<ProjectTile*>& RecentTiles() const { return recentTiles_; }
  // The folder sections in strip order, and the tiles of each.
  const std::vector<FolderSection>& Sections() const { return sections_; }
  const std::vector<std::vector<ProjectTile*>>& SectionTiles() const { return sectionTiles_; }
  // The label of each folder section (none for one without tiles).
  const std::vector<std::unique_ptr<TextLabel>>& SectionLabels() const { return sectionLabels_; }
  const TextLabel& RecentLabel() const { return recentLabel_; }
  // How many tiles were made so far (a refresh over the same paths makes none).
  std::size_t TilesMade() const { return tilesMade_; }

 private:
  static void RefreshThunk(void* self) { static_cast<StartPage*>(self)->Refresh(); }
  static void RebuildThunk(void* self) { static_cast<StartPage*>(self)->Rebuild(); }
  static void ClickThunk(void* self) { static_cast<StartPage*>(self)->OnClickPosted(); }

  ProjectWindowFrame* Frame();
  const StartPageServices* Services();
  std::int32_t ButtonSize();
  std::int32_t LineHeight();
  TileFacts Facts();
  void CollectOpenPaths();
  void BuildRecentSection(const TileFacts& facts);
  void BuildFolderSections(const TileFacts& facts);
  void AddTile(ProjectTile* tile, std::vector<ProjectTile*>& section);
  void PlaceSectionLabel(TextLabel& label, const std::wstring& text);
  static void Place(Widget& widget, const Rect& rect);
  // Tiles the picture unscaled over the area from the page's corner, a
  // picture larger than the page centred on it (nothing in the host tree).
  void PaintWallpaper(Painter& painter, const Rect& area, Bitmap& wallpaper, const Rect& clip);
  Project* FindOpenProject(const std::wstring& path);
  void OpenAndShow(const std::wstring& path, bool show);
  void OnClickPosted();

  StartPageHeader header_;
  ProjectTileList tiles_;
  TextLabel recentLabel_;
  double screenAspect_ = 16.0 / 9.0;
  std::set<std::wstring> openPaths_;
  std::vector<std::unique_ptr<ProjectFolderEntry>> recentEntries_;
  std::vector<ProjectTile*> recentTiles_;
  std::unique_ptr<ProjectFolderEntry> root_;
  std::vector<FolderSection> sections_;
  std::vector<std::vector<ProjectTile*>> sectionTiles_;
  std::vector<std::unique_ptr<TextLabel>> sectionLabels_;
  // The tiles go before the strip that holds them.
  ProjectTileMap recentMap_;
  ProjectTileMap folderMap_;
  std::size_t tilesMade_ = 0;
  SignalCallback refresh_{this, &RefreshThunk};
  SignalCallback rebuild_{this, &RebuildThunk};
  std::wstring clickedPath_;
  bool clickedInBackground_ = false;
  SignalCallback click_{this, &ClickThunk};
};
