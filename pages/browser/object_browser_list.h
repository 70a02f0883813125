#pragma once
// The object half of the Browser page: the objects of one folder of the
// project at a time (any object can be the current folder, every type is
// listed), below a path header naming that folder with its menu button. It
// follows the project the frame shows, browses into and out of folders,
// takes objects and files dropped on its rows or its header, and offers the
// clipboard and the creation of every kind of project object.

#include <cstdint>
#include <functional>
#include <string_view>

#include "gui/controls/button_control.h"
#include "gui/views/object_list_view.h"
#include "pages/project/object_command_ids.h"
#include "pages/project/object_list_services.h"

class MenuBuilder;
class ProjectWindowFrame;

struct ObjectBrowserServices {
  // Dialogs, editor windows and stickie notes, as the project page's lists
  // reach them.
  ObjectListServices objects;
  // The application's object clipboard folder (none: no clipboard).
  std::function<DatabaseObject*()> clipboardFolder;
  // The button size B, which sets the margins (none: 21).
  std::function<std::int32_t()> buttonSize;
  // The menu button's corner roundness in percent (none: 20), and the
  // signal after which the list lays itself out again while shown.
  std::function<std::int32_t()> buttonRoundness;
  Signal* buttonStyleChanged = nullptr;
  // Text widths in the list's font, which place the header's stickie-note
  // mark after the folder's name (none: no press finds the mark).
  std::function<std::int32_t(std::wstring_view text)> textWidth;
  // The frame of a list that floats in a window of its own, where no frame
  // is among its ancestors: the main window's (none: no frame there).
  std::function<ProjectWindowFrame*()> mainFrame;
};

namespace object_browser_command {
inline constexpr int kAddNewObject = 32811;
inline constexpr int kSelectAll = 32812;
inline constexpr int kPasteIntoFolder = 32813;
inline constexpr int kFolderProperties = 32814;
inline constexpr int kFolderStickieNote = 32815;
inline constexpr int kGoToFolder = 32816;
inline constexpr int kCut = 32817;
inline constexpr int kCopy = 32818;
inline constexpr int kPaste = 32819;
using object_command::kDelete;
using object_command::kSortAlphabetically;
inline constexpr int kInsertNewObject = 32833;
inline constexpr int kNewFolder = 32834;
inline constexpr int kNewParameter = 32840;
inline constexpr int kOpenEditorWindow = 32842;
using object_command::kProperties;
using object_command::kStickieNote;
}  // namespace object_browser_command

class ObjectBrowserList : public ObjectListView {
 public:
  static constexpr std::int32_t kElementId = 65561;     // browser.objectpanel
  static constexpr std::int32_t kMenuButtonId = 65562;  // browser.objectpanel.menu
  static constexpr std::int32_t kListId = 65563;        // browser.objectpanel.list

  explicit ObjectBrowserList(ObjectBrowserServices services = {});
  ~ObjectBrowserList() override;

  // The current folder; none before the frame shows a project.
  DatabaseObject* Subject() const { return static_cast<DatabaseObject*>(subject.Get()); }
  const Rect& PathHeader() const { return header_; }
  // Where the header shows the folder's stickie-note mark (empty while the
  // marks are hidden or the folder has no note), and the name's room,
  // which ends before the menu button.
  Rect NoteMarkRect(const LockToken& token) const;
  Rect HeaderTextRect(const DatabaseObject& folder) const;
  ButtonControl& MenuButton() { return menuButton_; }
  bool HeaderDropHighlighted() const { return headerDrop_; }

  // Shows the top level of the project of the frame's current page, unless
  // the current folder already belongs to it.
  void FollowFrameProject();
  void BuildBrowserMenu(MenuBuilder& menu);
  // The rows' menu for the selection (empty: no menu).
  void BuildContextMenu(MenuBuilder& menu, const SelectedObjectList& selection);
  // The commands of both menus on the first selected object (none: the
  // current folder); false for other ids.
  bool ExecuteObjectCommand(int commandId, const SelectedObjectList* selection);
  // A new object of the type, set up in its property dialog and attached as
  // the last child of the first selected object (none: the current folder).
  void InsertNewObject(const SelectedObjectList* selection, ObjectType type);

  void OnShown(bool shown) override;
  void OnFocusChanged(bool focused) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnRightUp(WidgetEvent& event) override;
  int OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) override;
  void OnDragLeave() override;
  bool OnKey(int virtualKey, int keyFlags) override;
  bool HandleEvent(WidgetEvent& event) override;
  bool HandleCommand(int commandId) override;
  void OnSubjectDestroyed() override;
  void OnSubjectModifiedChanged() override;
  bool OnRowDoubleClick(ObjectRef& object, std::int32_t contentX) override;
  bool ShowContextMenu(Point point) override;
  void OpenNoteWindow(DatabaseObject* object) override;

 private:
  static void LayoutThunk(void* self) { static_cast<ObjectBrowserList*>(self)->OnResized(); }
  static void FrameThunk(void* self) { static_cast<ObjectBrowserList*>(self)->FollowFrameProject(); }

  DatabaseObject* FocusObject() const;
  DatabaseObject* FrameProject(const LockToken& token);
  void FocusInnermost();
  void Browse(DatabaseObject* object);
  void EditProperties(DatabaseObject* object);
  // An arrangement, sequence or sound in an editor window of its kind.
  void OpenInEditorWindow(DatabaseObject* object);
  // The selection's commands from a key: taken and released under the
  // shared lock around the command.
  void RunOnSelection(int commandId);
  void SelectAllRows();
  void PasteInto(DatabaseObject& parent, DatabaseObject* before);
  bool ClipboardHoldsObjects() const;
  // The menu's choice: the list's commands first, then the window's.
  void RunChosen(int chosen, const SelectedObjectList* selection);
  int HeaderDrop(WidgetEvent& event, bool drop, int allowedEffects);
  void SetHeaderDrop(bool on);
  void InvalidateHeader() { Invalidate(header_); }
  bool InHeader(const WidgetEvent& event) const;

  ObjectBrowserServices services_;
  ButtonControl menuButton_;
  SignalCallback layoutListener_{this, &LayoutThunk};
  SignalCallback frameListener_{this, &FrameThunk};
  Rect header_;
  bool headerMenuOpen_ = false;
  std::int32_t rightPress_ = 0;
  bool headerDrop_ = false;
};
