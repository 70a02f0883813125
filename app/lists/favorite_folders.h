#pragma once
// The user's favourite folders, in the order the user gave them. Each edit
// answers whether the list changed, so that the owner announces only real
// changes. A negative index counts as past the end for insert and set,
// and as missing for remove.

#include <string>
#include <vector>

class FavoriteFolderList {
 public:
  // Before position index, or appended when index is not below the count.
  bool Insert(std::wstring path, int index);
  // Replaces entry index, or appends when there is no such entry.
  bool Set(int index, std::wstring path);
  // False (and nothing happens) when there is no such entry.
  bool Remove(int index);

  const std::vector<std::wstring>& Paths() const noexcept { return paths_; }
  void Clear() noexcept { paths_.clear(); }
  std::size_t Count() const noexcept { return paths_.size(); }

  // Whether the browser shows the folders' full paths rather than names.
  bool showFullPath = false;

 private:
  bool Holds(int index) const noexcept { return index >= 0 && std::size_t(index) < paths_.size(); }

  std::vector<std::wstring> paths_;
};
