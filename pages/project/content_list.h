#pragma once
// The content panel's list: the folders, arrangements and sounds of the
// page's project as a tree, in the project's own order. A double click or
// Enter opens an arrangement or a sound in the frame's editor; the keys and
// the context menu run the object commands.

#include "editor/objects/arrangement_copies.h"
#include "pages/project/project_panel.h"

class ContentList : public ProjectPanelList {
 public:
  // Folders, arrangements and sounds.
  static constexpr std::uint32_t kTypeMask = 26;

  ContentList();

  // Shown: anything holding an arrangement or a sound, and folders that
  // hold nothing but folders.
  bool IncludeObject(const LockToken& token, DatabaseObject* object) override;
  bool OnRowDoubleClick(ObjectRef& object, std::int32_t contentX) override;
  bool ShowContextMenu(Point point) override;
  bool OnKey(int virtualKey, int keyFlags) override;

  // The object-list commands on the selection (none: from a key); false
  // for other ids.
  bool ExecuteCommand(int commandId, const SelectedObjectList* selection);

 private:
  void OpenEditor(DatabaseObject* object);
  void OpenFocusObjectInWindow();
  // A copy of the focus arrangement named in its properties, placed after
  // it and selected; nothing when the dialog is cancelled or the source
  // vanished meanwhile.
  void NewArrangementCopy(ArrangementCopyKind kind);
  void SearchMissingSounds(const SelectedObjectList& selection);
};
