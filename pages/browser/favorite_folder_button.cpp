/*
 * Ties a button to a position in the favourite-folders list, not to a path. The path is looked up
 * afresh whenever it is needed, so edits to the list need no copying into the buttons. While
 * shown, the button listens for list changes and renews its hint if the pointer is over it.
 */
#include "pages/browser/favorite_folder_button.h"

#include <utility>

#include "app/lists/favorite_folders.h"
#include "gui/controls/theme_palette.h"
#include "gui/hints/hint_text_metrics.h"

namespace {

constexpr std::int32_t kHintWidth = 600;
constexpr std::int32_t kDefaultMargin = 5;

}  // namespace

FavoriteFolderButton::FavoriteFolderButton() {
  id = kElementId;
  toolHint.hintSide = kHintBelow;
  receiver_.SetPriority(0);
}

// Closes the receiver before the members it calls back into are destroyed.
FavoriteFolderButton::~FavoriteFolderButton() { receiver_.Close(); }

void FavoriteFolderButton::SetUp(int index, const FavoriteFolderServices* services, FavoriteHintLook look) {
  index_ = index;
  services_ = services;
  look_ = std::move(look);
}

std::wstring FavoriteFolderButton::Folder() const {
  if (services_ == nullptr || services_->list == nullptr) return {};
  const auto& paths = services_->list->Paths();
  // The list can be shorter than the row of buttons, so an index past its end yields an empty
  // path.
  return index_ >= 0 && std::size_t(index_) < paths.size() ? paths[std::size_t(index_)] : std::wstring();
}

void FavoriteFolderButton::UpdateHint() {
  const std::wstring path = Folder();
  if (path.empty()) {
    toolHint.hint.Clear();
  } else {
    const double scale = look_.scale ? look_.scale() : 1.0;
    // A scale of 1.5 gives a bubble 900 wide.
    toolHint.hint.SetLayout(static_cast<std::int32_t>(kHintWidth * scale), look_.gap ? look_.gap() : kDefaultMargin,
                            ThemeColorRef(ThemePalette::kText), ThemeColorRef(ThemePalette::kListBackground));
    toolHint.hint.AddLine(path, look_.font);
    toolHint.hint.AddHeight(LineHeightOf(look_.font) / 2);
  }
  toolHint.ShowHint();
}

void FavoriteFolderButton::OnFavoritesChanged() {
  // Other buttons can wait, as OnHoverChanged rebuilds the hint when the pointer arrives.
  if (Hovered() == this) UpdateHint();
}

void FavoriteFolderButton::OnShown(bool shown) {
  if (shown) {
    if (services_ != nullptr && services_->changed != nullptr) receiver_.ConnectTo(*services_->changed);
    if (Hovered() == this) UpdateHint();
  } else {
    receiver_.DisconnectFromAll();
    // Disconnecting stops new signals; this drops one already queued, which would otherwise still
    // reach the hidden button.
    receiver_.CancelPending();
  }
  ToolButton::OnShown(shown);
}

void FavoriteFolderButton::OnHoverChanged(bool hovered) {
  // The hint is filled before the base class handles the hover.
  if (hovered) UpdateHint();
  ToolButton::OnHoverChanged(hovered);
}
