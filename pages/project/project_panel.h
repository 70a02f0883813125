#pragma once
// The panels of a project page beside each other in panel mode: a menu
// button above an object list, with the place of the object's info below.
// ProjectPanelList is their list: it tells of every change of its current
// object and leaves dragged files to the page.

#include <cstdint>
#include <memory>

#include "core/signals/signal.h"
#include "gui/controls/button_control.h"
#include "gui/views/object_list_view.h"
#include "gui/widgets/widget.h"
#include "pages/project/object_info_panel.h"

struct ProjectPageEnvironment;
struct ObjectListServices;

// The keys and flags the lists read.
namespace panel_key {
inline constexpr int kReturnKey = 0x0D;
inline constexpr int kDeleteKey = 0x2E;
inline constexpr int kNKey = 0x4E;
inline constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kRepeat = 8, kKeypad = 0x10, kRelease = 0x20;
}  // namespace panel_key

class ProjectPanelList : public ObjectListView {
 public:
  // The types listed; stickie marks, drag reordering and multiple
  // selection on.
  explicit ProjectPanelList(std::uint32_t types);
  ~ProjectPanelList() override;

  // Files dragged over the list go to the parent (the project page).
  int OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) override;
  void OnCurrentObjectChanged() override;

  // The object of the focus row, none past the last row.
  DatabaseObject* FocusObject() const;
  // The object shown (the project or its Devices folder), none before the
  // first; and the project above it.
  DatabaseObject* SubjectObject() const { return static_cast<DatabaseObject*>(subject.Get()); }
  DatabaseObject* SubjectProject() const;

  // The commands both lists share on the selection (none: from a key):
  // Delete, Move to New Folder, Sort Alphabetically, Properties and Stickie
  // Note; false for other ids.
  bool ExecuteObjectCommand(int commandId, const SelectedObjectList* selection);
  // The Delete key: the selected rows, after the question.
  void DeleteSelectedRows();
  // Delete on a selection: the question, then the removal.
  virtual void DeleteSelection(const SelectedObjectList& selection);

  Signal selectionChanged;

 protected:
  const ObjectListServices* Services() const;
  void EditProperties(DatabaseObject* object);
};

// Where a panel's parts lie in a panel of that size.
struct ProjectPanelPlan {
  Rect button;
  Rect list;
  Rect info;
};
ProjectPanelPlan PlanProjectPanel(std::int32_t width, std::int32_t height, std::int32_t buttonSize, double scale);

class ProjectPanel : public Widget {
 public:
  ProjectPanel(const ProjectPageEnvironment& environment, std::unique_ptr<ProjectPanelList> list,
               std::int32_t buttonId, const std::wstring& label);
  ~ProjectPanel() override;

  ProjectPanelList& List() { return *list_; }
  ButtonControl& MenuButton() { return menuButton_; }
  ObjectInfoPanel& InfoPanel() { return infoPanel_; }
  const ObjectListServices* Services() const;

  void OnFocusChanged(bool focused) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  // A click on the menu button shows the panel's menu.
  bool HandleEvent(WidgetEvent& event) override;
  virtual void ShowMenu() = 0;

 protected:
  // After the list's current object changed (through the signal queue):
  // keeps one row selected and shows the focus row's object in the info
  // panel.
  virtual void OnListSelectionChanged();
  // The keyboard focus to the list, before a menu.
  void FocusList();
  // Opens the folders between the root and each object of the type below it
  // that is missing its file.
  void ExpandFoldersOfMissing(DatabaseObject& root, ObjectType type);
  // A new object made by the maker and set up in its property dialog,
  // attached as the last child of what the callback gives in the project,
  // and selected; nothing when the dialog is cancelled or the project
  // vanished.
  using ObjectMaker = DatabaseObject* (*)(LockToken& token);
  using FolderParent = DatabaseObject* (*)(LockToken& token, DatabaseObject& project);
  void AddNewObject(ObjectMaker make, FolderParent parentOf);
  // A new folder "New folder", added as AddNewObject says.
  void NewFolder(FolderParent parentOf);
  // Keeps one row selected in a list with rows, and shows the focus row's
  // object in the info panel.
  void SelectFocusRowWhenNoneIs();
  // Shows the page's project in the list; false without one. A project
  // shown already has its rows rebuilt.
  bool ShowPageProject(LockToken& token, bool& newSubject);

  const ProjectPageEnvironment& env_;

 private:
  static void SelectionThunk(void* self) { static_cast<ProjectPanel*>(self)->OnListSelectionChanged(); }

  ButtonControl menuButton_;
  std::unique_ptr<ProjectPanelList> list_;
  ObjectInfoPanel infoPanel_;
  SignalCallback selectionListener_{this, &SelectionThunk};
};
