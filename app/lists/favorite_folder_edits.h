#pragma once
// What the views of the favourite folders (the browser's buttons and menus,
// the Favorite Folders dialog) reach of the application: the list and its
// edits, each of which emits the application's signal of the change.

#include <functional>
#include <string>

class FavoriteFolderList;

struct FavoriteFolderEdits {
  const FavoriteFolderList* list = nullptr;
  std::function<void(const std::wstring& path, int index)> insert;
  std::function<void(int index, const std::wstring& path)> set;
  std::function<void(int index)> remove;
};
