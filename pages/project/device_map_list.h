#pragma once
// The device panel's list: the folders and device mappings below the
// project's Devices folder (or the project itself without one), in the
// tree's own order. A double click or Enter opens the object's property
// dialog; the keys and the context menu run the object commands, New Copy,
// the multitimbral and multichannel copies and the search for missing
// plug-ins in a folder.

#include "pages/project/project_panel.h"

class DeviceMapList : public ProjectPanelList {
 public:
  // Folders and device mappings.
  static constexpr std::uint32_t kTypeMask = 34;

  DeviceMapList();

  // Shown: anything holding a device mapping, and folders that hold
  // nothing but folders.
  bool IncludeObject(const LockToken& token, DatabaseObject* object) override;
  bool OnRowDoubleClick(ObjectRef& object, std::int32_t contentX) override;
  bool ShowContextMenu(Point point) override;
  bool OnKey(int virtualKey, int keyFlags) override;
  void OnSubjectDestroyed() override;
  // The question also names the device definitions no mapping uses once
  // the selection is gone; on Yes they are removed with it.
  void DeleteSelection(const SelectedObjectList& selection) override;

  bool ExecuteCommand(int commandId, const SelectedObjectList* selection);
  // New Copy: a copy of the focus mapping named after it with " Copy",
  // edited in its properties first; OK puts it directly below the mapping,
  // Cancel drops it.
  void NewCopyOfFocusMapping();

 private:
  // Under the exclusive lock: what the maker adds for the focus object,
  // selected.
  void AddForFocusObject(DatabaseObject* (*add)(LockToken& token, DatabaseObject& project, DatabaseObject& focus));
  // The missing plug-ins of the selection looked for in a folder the user
  // picks.
  void SearchMissingPlugins(const SelectedObjectList& selection);

 public:

  // Posted when the object shown was destroyed: the panel roots the list
  // again.
  Signal subjectLost;
};
