#pragma once
// The browser page of a project window's Browser page and of the floating
// browser windows: a header row above the object browser, which lists the
// objects of a project folder, and the file browser, which lists the files
// on disk and auditions sounds, with a splitter between them. It keeps its
// keys in the page's section.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/controls/button_control.h"
#include "gui/knobs/slider_image.h"
#include "gui/widgets/widget.h"
#include "pages/browser/browser_settings.h"
#include "pages/browser/file_browser_panel.h"
#include "pages/browser/object_browser_list.h"

class IniFile;
class MenuBuilder;

class BrowserPage : public Widget {
 public:
  static constexpr std::int32_t kElementId = 65555;  // browser.page
  static constexpr std::int32_t kOptionsId = 65556;        // browser.menu
  static constexpr std::int32_t kRefreshId = 65557;        // browser.refresh
  static constexpr std::int32_t kAddFavoriteId = 65558;    // browser.addfavorite
  static constexpr std::int32_t kAutoAuditionId = 65560;   // browser.autoaudition
  static constexpr int kFavoriteButtons = 9;
  static constexpr int kEscape = 0x1B;
  static constexpr int kTab = 0x09;
  // The options menu's switches.
  static constexpr int kShowObjectBrowser = 32800;
  static constexpr int kShowFileBrowser = 32801;
  static constexpr int kShowFavoriteButtons = 32804;
  static constexpr int kShowAuditionControls = 32805;
  static constexpr int kAuditionOnFocusTrack = 32806;
  static constexpr int kAuditionOnBarStart = 32807;
  static constexpr int kShowAllFiles = 32808;
  // The options menu's two captions.
  static constexpr int kCaptionIds = 0xEF00;
  // A favourite button's menu.
  static constexpr int kInsertFavorite = 32853;
  static constexpr int kOverwriteFavorite = 32854;
  static constexpr int kDeleteFavorite = 32855;
  static constexpr int kMoveFavoriteLeft = 32856;
  static constexpr int kMoveFavoriteRight = 32857;

  explicit BrowserPage(FileBrowserServices services = {}, ObjectBrowserServices objects = {});
  ~BrowserPage() override;

  // Reads the keys present in the section, then lays the page out.
  bool LoadSettings(IniFile& setup, std::string_view section);
  // Writes every key of the section.
  bool SaveSettings(IniFile& setup, std::string_view section);

  const BrowserSettings& Settings() const { return settings_; }
  FileBrowserPanel& FilePanel() { return files_; }
  ObjectBrowserList& ObjectPanel() { return objects_; }
  ButtonControl& OptionsButton() { return options_; }
  const Rect& Splitter() const { return splitter_; }
  // Two pixels around the list of the panel with the keyboard focus; empty
  // while neither has it.
  Rect FocusFrameRect() const;
  const SliderImage& GainSlider() const { return gain_; }
  // The options menu, each switch checked while on.
  void BuildOptionsMenu(MenuBuilder& menu);
  // The menu of favourite button index, and its commands.
  void BuildFavoriteMenu(MenuBuilder& menu, int index);
  void RunFavoriteCommand(int commandId, int index);

  void OnShown(bool shown) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool OnKey(int key, int flags) override;
  // The splitter between the panels: a left press drags it, a right press
  // during the drag puts the width back.
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  void OnCaptureLost() override;
  bool UpdateCursor(Point point) override;
  bool HandleEvent(WidgetEvent& event) override;
  bool HandleCommand(int commandId) override;

  ButtonControl& RefreshButton() { return refresh_; }
  ButtonControl& AutoAuditionButton() { return autoAudition_; }
  FavoriteFolderButton& FavoriteButton(int index) { return favorites_[std::size_t(index)]; }
  ButtonControl& AddFavoriteButton() { return addFavorite_; }
  // Each button is highlighted while its folder is shown; the add button
  // dims while the shown folder is a favourite already.
  void UpdateFavoriteButtons();
  // Moving the caret onto a file, or clicking one, auditions it; turned
  // off the audition stops, turned on the caret's file plays.
  void SetAuditionAuto(bool on);

 private:
  static void FavoritesThunk(void* self) { static_cast<BrowserPage*>(self)->UpdateFavoriteButtons(); }
  static void RelayoutThunk(void* self) { static_cast<BrowserPage*>(self)->OnResized(); }
  static void AppearanceThunk(void* self) { static_cast<BrowserPage*>(self)->DropRefreshFaces(); }

  // The layout's gap g, B × 5 / 18.
  std::int32_t Gap() const;
  // The buttons' corner roundness in percent.
  std::int32_t ButtonRoundness() const;
  // The refresh button's faces are made anew at its next paint.
  void DropRefreshFaces();

  // The settings the file browser and its audition hold themselves.
  void ApplyToFilePanel();
  std::int32_t FavoriteCount() const;
  // Lays out the favourite row from x; the x after it.
  std::int32_t LayOutFavorites(std::int32_t x, std::int32_t B, std::int32_t g, std::int32_t radius);
  void OnFavoriteClick(const FavoriteFolderButton& button, std::uint32_t flags);
  bool InSplitter(const WidgetEvent& event) const;
  bool InGainSlider(const WidgetEvent& event) const;
  void SetGain(std::int32_t gain);
  void ShowOptionsMenu();
  // One switch of the options menu; false for other ids.
  bool ToggleOption(int commandId);
  // Tab and Shift+Tab between the two panels.
  void MoveFocusBetweenPanels(bool forward);
  // The focus leaving the page: the first region of the frame's current
  // editor that takes it (Shift+Tab: the last), or the current page's
  // deepest focus child when it shows no editor; false when none took it.
  // In a floating window the frame is the main window's.
  bool FocusFramePage(bool forward);
  // Import into Project: the selected files the project does not use yet,
  // into the object browser's folder.
  void ImportSelectedFiles();
  void ShowFavoriteMenu(int index);

  FileBrowserServices services_;
  BrowserSettings settings_;
  ButtonControl options_;
  ButtonControl refresh_;
  std::array<FavoriteFolderButton, kFavoriteButtons> favorites_;
  ButtonControl addFavorite_;
  ButtonControl autoAudition_;
  ObjectBrowserList objects_;
  FileBrowserPanel files_;
  std::int32_t headerHeight_ = 0;
  // The x after the favourite row (and its add button).
  std::int32_t favoritesEnd_ = 0;
  SliderImage gain_;
  Rect splitter_;
  bool draggingSplitter_ = false;
  std::int32_t dragPressX_ = 0;
  std::int32_t dragStartWidth_ = 0;
  std::int32_t savedWidth_ = 0;
  bool favoriteMatch_ = false;
  // The folder shown before a favourite was chosen, to return to.
  std::wstring previousFolder_;
  SignalCallback favoritesListener_{this, &FavoritesThunk};
  SignalCallback relayoutListener_{this, &RelayoutThunk};
  SignalCallback appearanceListener_{this, &AppearanceThunk};
};
