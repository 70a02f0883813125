#include "app/lists/favorite_folders.h"

bool FavoriteFolderList::Insert(std::wstring path, int index) {
  if (Holds(index))
    paths_.insert(paths_.begin() + index, std::move(path));
  else
    paths_.push_back(std::move(path));
  return true;
}

bool FavoriteFolderList::Set(int index, std::wstring path) {
  if (Holds(index))
    paths_[std::size_t(index)] = std::move(path);
  else
    paths_.push_back(std::move(path));
  return true;
}

bool FavoriteFolderList::Remove(int index) {
  if (!Holds(index)) return false;
  paths_.erase(paths_.begin() + index);
  return true;
}
