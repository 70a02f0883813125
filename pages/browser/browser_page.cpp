#include "pages/browser/browser_page.h"

#include "core/files/path_utils.h"
#include "core/setup/ini_file.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget_event.h"

namespace {

// Both sides of the faces rounded.
constexpr std::int32_t kRoundedFace = 5;

}  // namespace

BrowserPage::BrowserPage(FileBrowserServices services) : services_(services), files_(std::move(services)) {
  id = kElementId;
  SkinBitmaps& skin = ProgramSkin();
  refresh_.id = kRefreshId;
  refresh_.SetFaceKind(kRoundedFace);
  refresh_.image = &skin.refreshIcon;
  refresh_.acceptsRightClick = true;
  refresh_.SetParent(this);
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
  files_.Detach();
  autoAudition_.Detach();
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
  refresh_.SetFaceRect({g, g, buttonWidth, B}, {0, 0, r.width, headerHeight_});
  // The audition controls keep to the right end.
  autoAudition_.SetVisible(settings_.auditionControls);
  autoAudition_.SetFaceRect({std::max(g, r.width - g - buttonWidth), g, buttonWidth, B}, {0, 0, r.width, headerHeight_});
  const std::int32_t top = headerHeight_ + 1;
  files_.SetRect({0, top, r.width, std::max(0, r.height - top)});
  InvalidateAll();
}

bool BrowserPage::OnKey(int key, int flags) {
  if ((flags & (kKeyRepeat | kKeyReleased)) != 0 || key != kEscape) return false;
  files_.Audition().StopAudition();
  return true;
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
  const auto* sender = reinterpret_cast<const Widget*>(event.data1);
  if (sender != &refresh_ && sender != &autoAudition_) return false;
  if (press) return true;
  if (!click) return false;
  if (sender == &refresh_)
    files_.HandleCommand(FileBrowserPanel::kRefresh);
  else
    SetAuditionAuto(!settings_.auditionAuto);
  return true;
}

bool BrowserPage::HandleCommand(int commandId) { return files_.HandleCommand(commandId); }
