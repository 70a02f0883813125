#include "pages/browser/favorite_folder_button.h"

#include "app/lists/favorite_folders.h"
#include "gui/controls/theme_palette.h"

namespace {

constexpr std::int32_t kHintWidth = 600;

}  // namespace

FavoriteFolderButton::FavoriteFolderButton() {
  id = kElementId;
  toolHint.hintSide = kHintBelow;
  receiver_.SetPriority(0);
}

FavoriteFolderButton::~FavoriteFolderButton() { receiver_.Close(); }

void FavoriteFolderButton::SetUp(int index, const FavoriteFolderServices* services, const Font* font,
                                 std::int32_t margin) {
  index_ = index;
  services_ = services;
  font_ = font;
  margin_ = margin;
}

std::wstring FavoriteFolderButton::Folder() const {
  if (services_ == nullptr || services_->list == nullptr) return {};
  const auto& paths = services_->list->Paths();
  return index_ >= 0 && std::size_t(index_) < paths.size() ? paths[std::size_t(index_)] : std::wstring();
}

void FavoriteFolderButton::UpdateHint() {
  const std::wstring path = Folder();
  if (path.empty()) {
    toolHint.hint.Clear();
  } else {
    toolHint.hint.SetLayout(kHintWidth, margin_, ThemeColorRef(ThemePalette::kText),
                            ThemeColorRef(ThemePalette::kListBackground));
    toolHint.hint.SetText(path, font_);
  }
  toolHint.ShowHint();
}

void FavoriteFolderButton::OnFavoritesChanged() {
  if (Hovered() == this) UpdateHint();
}

void FavoriteFolderButton::OnShown(bool shown) {
  if (shown) {
    if (services_ != nullptr && services_->changed != nullptr) receiver_.ConnectTo(*services_->changed);
    if (Hovered() == this) UpdateHint();
  } else {
    receiver_.DisconnectFromAll();
    receiver_.CancelPending();
  }
  ToolButton::OnShown(shown);
}

void FavoriteFolderButton::OnHoverChanged(bool hovered) {
  if (hovered) UpdateHint();
  ToolButton::OnHoverChanged(hovered);
}
