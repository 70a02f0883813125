#pragma once
// The file browser: one disk folder as a tree in a list, below a header
// that shows the folder's path. From it the user walks the folders, opens
// projects, auditions sound files and sends files to the recycle bin.

#include <cstdint>
#include <string>
#include <vector>

#include "core/signals/signal.h"
#include "gui/controls/button_control.h"
#include "gui/scrolling/list_control.h"
#include "gui/widgets/widget.h"
#include "pages/browser/file_audition.h"
#include "pages/browser/file_browser_services.h"
#include "pages/browser/file_tree.h"

class FileBrowserPanel;
class MenuBuilder;

// The panel's list: rows of file entries; a row's selection travels with
// its entry.
class FileList : public ListControl {
 public:
  static constexpr std::int32_t kElementId = 65566;  // browser.filepanel.list

  explicit FileList(FileBrowserPanel& panel);

  bool OnLeftDown(WidgetEvent& event) override;
  // A right click on a row opens the list menu.
  bool OnRightDown(WidgetEvent& event) override;
  bool OnRightUp(WidgetEvent& event) override;
  void OnRowStateChanged(std::int32_t row, bool selected, bool notify) override;
  // The list's own press handling (the click selection rules).
  bool DefaultLeftDown(WidgetEvent& event) { return ListControl::OnLeftDown(event); }
  void PaintRow(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect, const Rect& clip) override;

 private:
  FileBrowserPanel& panel_;
};

class FileBrowserPanel : public Widget {
 public:
  static constexpr std::int32_t kElementId = 65564;  // browser.filepanel

  static constexpr std::int32_t kMenuButtonId = 65565;  // browser.filepanel.menu
  // Commands of the panel's menus.
  static constexpr int kGoToProject = 32845;  // cmd.filebrowser.gotoproject
  static constexpr int kGoToParent = 32846;   // cmd.filebrowser.gotoparent
  static constexpr int kAddFavorite = 32848;  // cmd.filebrowser.addfavorite
  static constexpr int kOrganizeFavorites = 32849;  // cmd.filebrowser.organizefavorites
  static constexpr int kBrowse = 32850;       // cmd.filebrowser.browse
  static constexpr int kExplore = 32851;      // cmd.filebrowser.explore
  static constexpr int kRefresh = 32852;      // cmd.filebrowser.refresh
  static constexpr int kStartPlay = 32858;    // cmd.filelist.startplay
  static constexpr int kStopPlay = 32859;     // cmd.filelist.stopplay
  static constexpr int kGoToFolder = 32860;   // cmd.filelist.gotofolder
  static constexpr int kOpenProject = 32861;  // cmd.filelist.openproject
  static constexpr int kImport = 32862;       // cmd.filelist.import
  static constexpr int kDelete = 32863;       // cmd.filelist.delete
  // The favourite folders of the folder menu, from this id on.
  static constexpr int kFirstFavorite = 33456;

  explicit FileBrowserPanel(FileBrowserServices services);
  ~FileBrowserPanel() override;

  // Moving the caret onto a file, or clicking one, auditions it (with the
  // audition controls shown).
  bool auditionAuto = false;

  FileTree& Tree() { return tree_; }
  FileList& List() { return list_; }
  const FileList& List() const { return list_; }
  FileAudition& Audition() { return audition_; }
  const std::wstring& Folder() const { return tree_.ShownPath(); }
  bool FolderExists() const { return folderExists_; }
  // Where each ancestor's part of the header's path ends (the parent
  // first), and the one under the pointer (-1: none).
  const std::vector<std::int32_t>& PathBarWidths() const { return pathWidths_; }
  std::int32_t HoveredSegment() const { return hoveredSegment_; }
  // The files' size column at the rows' right, shown in a wide enough list.
  bool SizeColumnShown() const { return sizeColumnShown_; }
  std::int32_t SizeColumnWidth() const { return sizeColumnWidth_; }

  void SetFolder(const std::wstring& path);
  void EnterFolder(FileEntry& entry);
  // True, with nothing done, when the shown folder cannot go up.
  bool GoUp();
  // Rescans the shown folder keeping what still exists.
  void Refresh();
  void SetAllFiles(bool on);
  // A folder expands or collapses; a project opens; a sound plays.
  void OpenEntry(FileEntry& entry);
  void RememberCaret();
  // Rebuilds the rows; the keep-visible entry's rows are scrolled into view.
  void RebuildRows(const FileEntry* keepVisible = nullptr);
  // The marks of the files the frame's current project uses.
  void UpdateUsedMarks();
  // The entry of the caret row, the first selected entry (none without).
  FileEntry* CaretEntry() const;
  FileEntry* FirstSelectedEntry() const;

  // Emitted after every change of the shown folder.
  Signal FolderChanged;

  void OnShown(bool shown) override;
  // The page draws the focus frame around the list.
  void OnFocusChanged(bool focused) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  // Pointing at an ancestor's part of the path lights it; a click goes up
  // to that folder, a double click elsewhere in the header browses.
  bool OnMouseMove(WidgetEvent& event) override;
  void OnMouseEnter(Point point) override;
  void OnMouseLeave() override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnKey(int key, int flags) override;
  // A right click on the header opens the folder menu.
  bool OnRightDown(WidgetEvent& event) override;
  bool OnRightUp(WidgetEvent& event) override;
  bool HandleEvent(WidgetEvent& event) override;
  bool HandleCommand(int commandId) override;

  // The menus of the header (and its menu button) and of the list's rows.
  void BuildFolderMenu(MenuBuilder& menu);
  void BuildListMenu(MenuBuilder& menu);
  // The folder menu's choice: a favourite, else the panel's command, else
  // the window's.
  void RunFolderMenuChoice(int chosen);
  void ShowListMenu(Point listPoint);
  ButtonControl& MenuButton() { return menuButton_; }
  bool FolderMenuOpen() const { return folderMenuOpen_; }

  // A press on the list: the expander box toggles, a double click opens,
  // a click selects and prepares a drag of the files; false beyond the rows.
  bool OnListLeftDown(WidgetEvent& event);
  bool OnListRightDown(WidgetEvent& event);
  bool OnListRightUp(WidgetEvent& event);
  // The width of the in-project marker column at the rows' left.
  static std::int32_t MarkerWidth();

  // Painting one row of the list.
  void PaintEntryRow(Painter& painter, const FileEntry& entry, std::int32_t row, bool selected, const Rect& rowRect,
                     const Rect& clip);

 private:
  static void UsedMarksThunk(void* self) { static_cast<FileBrowserPanel*>(self)->UpdateUsedMarks(); }
  static void RelayoutThunk(void* self) { static_cast<FileBrowserPanel*>(self)->OnResized(); }
  static void ActivatedThunk(void* self) { static_cast<FileBrowserPanel*>(self)->Refresh(); }

  void AfterFolderChange();
  // The project opens and shows in the frame.
  void OpenProject(const std::wstring& path);
  void Expand(FileEntry& folder, bool expand);
  void DeleteSelected();
  void PrepareFileDrag(const FileEntry& pressed, Point point);
  FileEntry* EntryAt(std::int32_t row) const;
  void InvalidateEntry(const FileEntry& entry);
  // The folder of the frame's current project (empty without one).
  std::wstring ProjectFolder() const;
  void ShowFolderMenuAt(Point point);
  // The folder menu's own commands; false for other ids.
  bool HandleMenuCommand(int commandId);
  bool InHeader(const WidgetEvent& event) const;
  bool InHeader(Point point) const;
  void MeasurePathBar();
  void SetHoveredSegment(std::int32_t segment);
  // The header's path text ends before the menu button.
  Rect PathTextRect() const;

  FileBrowserServices services_;
  FileTree tree_;
  FileAudition audition_;
  FileList list_;
  ButtonControl menuButton_;
  Rect header_;
  bool folderExists_ = false;
  bool folderMenuOpen_ = false;
  std::vector<std::int32_t> pathWidths_;
  std::int32_t hoveredSegment_ = -1;
  bool sizeColumnShown_ = false;
  std::int32_t sizeColumnWidth_ = 0;
  std::int32_t headerRightPress_ = 0;
  std::int32_t listRightPress_ = 0;
  std::int32_t listRightRow_ = -1;
  SignalCallback usedMarks_{this, &UsedMarksThunk};
  SignalCallback relayout_{this, &RelayoutThunk};
  SignalCallback activated_{this, &ActivatedThunk};
  // Shown once already: each further show lists the folder anew.
  bool shownBefore_ = false;
};
