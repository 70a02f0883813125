#pragma once
// An object list that records the drops it delivers and the files it is
// asked to import.

#include <string>
#include <vector>

#include "gui/views/object_list_view.h"

class DropRecordingList : public ObjectListView {
 public:
  struct Import {
    DatabaseObject* target;
    std::wstring path;
    bool copy;
  };

  int OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) override {
    const int effect = ObjectListView::OnDragOver(event, drop, allowedEffects);
    if (drop) drops.push_back(effect);
    return effect;
  }
  void ImportDroppedFile(LockToken&, DatabaseObject*, DatabaseObject* target, const std::wstring& path,
                         bool copy) override {
    imports.push_back({target, path, copy});
  }

  std::vector<int> drops;
  std::vector<Import> imports;
};
