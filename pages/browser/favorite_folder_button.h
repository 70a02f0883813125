#pragma once
// One button of the browser page's row of favourite folders: it stands for
// the entry at its index of the favourite-folders list, and its hint shows
// that folder's path.

#include <cstdint>
#include <functional>
#include <string>

#include "app/lists/favorite_folder_edits.h"
#include "core/signals/signal.h"
#include "gui/controls/tool_button.h"

class FavoriteFolderList;
class Font;

// What the favourite buttons reach of the program: the list and its edits,
// and the signal each change emits.
struct FavoriteFolderServices : FavoriteFolderEdits {
  Signal* changed = nullptr;
};

// How the path's hint looks: its font, the interface's font scale that
// widens the bubble (none: 1) and the layout's gap, its margin (none: 5).
struct FavoriteHintLook {
  const Font* font = nullptr;
  std::function<double()> scale;
  std::function<std::int32_t()> gap;
};

class FavoriteFolderButton : public ToolButton {
 public:
  static constexpr std::int32_t kElementId = 65559;  // browser.favorite
  static constexpr std::int32_t kHintBelow = 8;

  FavoriteFolderButton();
  ~FavoriteFolderButton() override;

  void SetUp(int index, const FavoriteFolderServices* services, FavoriteHintLook look);
  int Index() const { return index_; }
  // The folder of the button's entry; empty when there is none.
  std::wstring Folder() const;
  // The hint shows the folder's path in a bubble 600 × the font scale wide,
  // with half a line of room below it; none for an empty or missing entry.
  void UpdateHint();
  void OnFavoritesChanged();

  void OnShown(bool shown) override;
  void OnHoverChanged(bool hovered) override;

 private:
  static void ChangedThunk(void* self) { static_cast<FavoriteFolderButton*>(self)->OnFavoritesChanged(); }

  int index_ = 0;
  const FavoriteFolderServices* services_ = nullptr;
  FavoriteHintLook look_;
  SignalCallback receiver_{this, &ChangedThunk};
};
