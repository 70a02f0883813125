#include "pages/browser/browser_page.h"

#include "core/files/path_utils.h"
#include "core/setup/ini_file.h"
#include "gui/widgets/widget_event.h"

BrowserPage::BrowserPage(FileBrowserServices services) : services_(services), files_(std::move(services)) {
  id = kElementId;
  files_.SetParent(this);
  SetFocusChild(&files_);
  ApplyToFilePanel();
}

void BrowserPage::ApplyToFilePanel() {
  FileAudition& audition = files_.Audition();
  audition.SetAuditionControls(settings_.auditionControls);
  audition.SetAuditionGain(settings_.auditionGainValue);
  audition.auditionOnFocusTrack = settings_.auditionOnFocusTrack;
  audition.auditionOnBarStart = settings_.auditionOnBarStart;
  files_.auditionAuto = settings_.auditionAuto;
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
  const std::int32_t top = headerHeight_ + 1;
  files_.SetRect({0, top, r.width, std::max(0, r.height - top)});
  InvalidateAll();
}

bool BrowserPage::OnKey(int key, int flags) {
  if ((flags & (kKeyRepeat | kKeyReleased)) != 0 || key != kEscape) return false;
  files_.Audition().StopAudition();
  return true;
}

bool BrowserPage::HandleCommand(int commandId) { return files_.HandleCommand(commandId); }
