#include "pages/browser/browser_page.h"

#include <algorithm>

#include "core/files/path_utils.h"
#include "core/setup/ini_file.h"
#include "app/lists/favorite_folders.h"
#include "core/text/text_compare.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget_event.h"

namespace {

constexpr std::int32_t kRoundedFace = 0;
constexpr std::int32_t kLeftRoundedFace = 1;
constexpr std::int32_t kRightRoundedFace = 2;
constexpr std::int32_t kSquareFace = 5;
constexpr std::uint8_t kDimmedIcon = 64;

void Place(ButtonControl& button, bool shown, const Rect& face, const Rect& bound, std::int32_t kind) {
  button.SetVisible(shown);
  if (!shown) return;
  if (button.faceKind != kind) button.SetFaceKind(kind);
  button.SetFaceRect(face, bound);
}

}  // namespace

BrowserPage::BrowserPage(FileBrowserServices services) : services_(services), files_(std::move(services)) {
  id = kElementId;
  SkinBitmaps& skin = ProgramSkin();
  refresh_.id = kRefreshId;
  refresh_.SetFaceKind(kRoundedFace);
  refresh_.image = &skin.refreshIcon;
  refresh_.acceptsRightClick = true;
  refresh_.SetParent(this);
  for (int i = 0; i < kFavoriteButtons; ++i) {
    FavoriteFolderButton& button = favorites_[std::size_t(i)];
    button.SetUp(i, &services_.favorites, services_.font, 5);
    button.label = std::to_wstring(i + 1);
    button.font = services_.font;
    button.acceptsRightClick = true;
    button.SetParent(this);
  }
  addFavorite_.id = kAddFavoriteId;
  addFavorite_.image = &skin.plusIcon[0];
  addFavorite_.acceptsRightClick = true;
  addFavorite_.SetParent(this);
  autoAudition_.id = kAutoAuditionId;
  autoAudition_.SetFaceKind(kRoundedFace);
  autoAudition_.image = &skin.headphones[0];
  autoAudition_.highlightImage = &skin.headphones[1];
  autoAudition_.acceptsRightClick = true;
  autoAudition_.SetParent(this);
  files_.SetParent(this);
  SetFocusChild(&files_);
  ApplyToFilePanel();
}

BrowserPage::~BrowserPage() {
  favoritesListener_.Close();
  files_.Detach();
  autoAudition_.Detach();
  addFavorite_.Detach();
  for (FavoriteFolderButton& button : favorites_) button.Detach();
  refresh_.Detach();
}

void BrowserPage::ApplyToFilePanel() {
  FileAudition& audition = files_.Audition();
  audition.SetAuditionControls(settings_.auditionControls);
  audition.SetAuditionGain(settings_.auditionGainValue);
  audition.auditionOnFocusTrack = settings_.auditionOnFocusTrack;
  audition.auditionOnBarStart = settings_.auditionOnBarStart;
  files_.auditionAuto = settings_.auditionAuto;
  autoAudition_.SetHighlighted(settings_.auditionAuto);
  if (files_.Tree().allFiles != settings_.allFiles) files_.SetAllFiles(settings_.allFiles);
}

bool BrowserPage::LoadSettings(IniFile& setup, std::string_view section) {
  const std::optional<std::wstring> folder = ReadBrowserSettings(setup, section, settings_);
  ApplyToFilePanel();
  if (folder) {
    // A stored folder that is no absolute path would be read against the
    // program's working folder: the Documents folder is shown instead.
    const bool usable = IsAbsolutePath(*folder) && IsValidPath(*folder);
    files_.SetFolder(usable ? *folder : (services_.documentsFolder ? services_.documentsFolder() : std::wstring()));
  }
  OnResized();
  return true;
}

bool BrowserPage::SaveSettings(IniFile& setup, std::string_view section) {
  settings_.auditionGainValue = files_.Audition().Gain();
  WriteBrowserSettings(setup, section, settings_, files_.Folder());
  return true;
}

void BrowserPage::OnResized() {
  const std::int32_t B = services_.buttonSize ? services_.buttonSize() : 21;
  const std::int32_t g = B * 5 / 18;
  headerHeight_ = B + 2 * g;
  const Rect& r = RectRef();
  const std::int32_t radius = B / 7;
  const std::int32_t buttonWidth = B + B / 7 + 2 * radius;
  const Rect bound{0, 0, r.width, headerHeight_};
  Place(refresh_, true, {g, g, buttonWidth, B}, bound, kRoundedFace);
  LayOutFavorites(g + buttonWidth + g, B, g, radius);
  // The audition controls keep to the right end.
  Place(autoAudition_, settings_.auditionControls, {std::max(g, r.width - g - buttonWidth), g, buttonWidth, B}, bound,
        kRoundedFace);
  const std::int32_t top = headerHeight_ + 1;
  files_.SetRect({0, top, r.width, std::max(0, r.height - top)});
  InvalidateAll();
}

bool BrowserPage::OnKey(int key, int flags) {
  if ((flags & (kKeyRepeat | kKeyReleased)) != 0 || key != kEscape) return false;
  files_.Audition().StopAudition();
  return true;
}

std::int32_t BrowserPage::FavoriteCount() const {
  const FavoriteFolderList* list = services_.favorites.list;
  return list != nullptr ? std::min<std::int32_t>(std::int32_t(list->Count()), kFavoriteButtons) : 0;
}

std::int32_t BrowserPage::LayOutFavorites(std::int32_t x, std::int32_t B, std::int32_t g, std::int32_t radius) {
  const Rect bound{0, 0, RectRef().width, headerHeight_};
  const bool row = settings_.favoriteButtons && services_.favorites.list != nullptr;
  const std::int32_t n = row ? FavoriteCount() : 0;
  const std::int32_t inner = B + B / 7;
  for (std::int32_t i = 0; i < kFavoriteButtons; ++i) {
    const bool first = i == 0;
    const bool ninth = i == kFavoriteButtons - 1;
    const std::int32_t width = inner + (first || ninth ? radius : 0);
    const std::int32_t kind = first ? kLeftRoundedFace : ninth ? kRightRoundedFace : kSquareFace;
    Place(favorites_[std::size_t(i)], i < n, {x, g, width, B}, bound, kind);
    if (i < n) x += width + 1;
  }
  const bool adds = row && n < kFavoriteButtons;
  const std::int32_t addWidth = n > 0 ? inner + radius : inner + 2 * radius;
  Place(addFavorite_, adds, {x, g, addWidth, B}, bound, n > 0 ? kRightRoundedFace : kRoundedFace);
  return adds ? x + addWidth + g : x + g;
}

void BrowserPage::UpdateFavoriteButtons() {
  const std::int32_t n = FavoriteCount();
  const std::wstring& shown = files_.Folder();
  bool match = false;
  for (std::int32_t i = 0; i < n; ++i) {
    FavoriteFolderButton& button = favorites_[std::size_t(i)];
    const bool on = EqualsIgnoringCase(button.Folder(), shown);
    if (button.IsHighlighted() != on) button.SetHighlighted(on);
    match = match || on;
  }
  favoriteMatch_ = match;
  const std::uint8_t alpha = match ? kDimmedIcon : 255;
  if (addFavorite_.imageAlpha != alpha) {
    addFavorite_.imageAlpha = alpha;
    addFavorite_.InvalidateAll();
  }
  // A changed count of favourites changes the row.
  const bool attachedMatch = (n == 0 || favorites_[std::size_t(n - 1)].IsVisible()) &&
                             (n == kFavoriteButtons || !favorites_[std::size_t(n)].IsVisible());
  if (settings_.favoriteButtons && !attachedMatch) OnResized();
}

void BrowserPage::OnFavoriteClick(const FavoriteFolderButton& button, std::uint32_t flags) {
  const FavoriteFolderServices& favorites = services_.favorites;
  const int i = button.Index();
  const std::wstring folder = button.Folder();
  if (i >= FavoriteCount()) return;
  switch (flags & (kEventShift | kEventCtrl | kEventAlt)) {
    case 0:
      if (button.IsHighlighted()) {
        if (previousFolder_.empty()) return;
        const std::wstring back = std::move(previousFolder_);
        previousFolder_.clear();
        files_.SetFolder(back);
      } else {
        previousFolder_ = files_.Folder();
        files_.SetFolder(folder);
      }
      return;
    case kEventCtrl:
      if (favorites.set) favorites.set(i, files_.Folder());
      return;
    case kEventAlt:
      if (favorites.remove) favorites.remove(i);
      return;
    default: return;
  }
}

void BrowserPage::OnShown(bool shown) {
  if (!shown) {
    favoritesListener_.DisconnectFromAll();
    favoritesListener_.CancelPending();
    return;
  }
  if (services_.favorites.changed != nullptr) favoritesListener_.ConnectTo(*services_.favorites.changed);
  favoritesListener_.ConnectTo(files_.FolderChanged);
  UpdateFavoriteButtons();
  OnResized();
}

void BrowserPage::SetAuditionAuto(bool on) {
  settings_.auditionAuto = on;
  files_.auditionAuto = on;
  autoAudition_.SetHighlighted(on);
  if (!on) {
    files_.Audition().StopAudition();
  } else if (FileEntry* caret = files_.CaretEntry()) {
    files_.Audition().Audition(*caret);
  }
}

bool BrowserPage::HandleEvent(WidgetEvent& event) {
  const bool click = event.code == kEventControlClicked || event.code == kEventControlRightClicked;
  const bool press = event.code == kEventControlPressed || event.code == kEventControlRightPressed;
  if (!press && !click) return false;
  // Only the header's buttons; data1 names the sender of these events.
  const auto* sender = reinterpret_cast<const Widget*>(event.data1);
  if (sender == nullptr || sender->Parent() != this || sender == &files_) return false;
  if (press) return true;
  if (sender == &refresh_) {
    files_.HandleCommand(FileBrowserPanel::kRefresh);
  } else if (sender == &autoAudition_) {
    SetAuditionAuto(!settings_.auditionAuto);
  } else if (sender == &addFavorite_) {
    if (!favoriteMatch_ && services_.favorites.insert) services_.favorites.insert(files_.Folder(), -1);
  } else if (event.code == kEventControlClicked) {
    OnFavoriteClick(*static_cast<const FavoriteFolderButton*>(sender), event.flags);
  }
  return true;
}

bool BrowserPage::HandleCommand(int commandId) { return files_.HandleCommand(commandId); }
