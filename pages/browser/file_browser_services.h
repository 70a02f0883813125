#pragma once
// What the file browser reaches of the program around it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pages/browser/favorite_folder_button.h"
#include "pages/browser/file_audition.h"

class Bitmap;
class DragHelper;
class Font;
struct ColorSetup;
struct CursorRecord;
class Project;
class ProjectWindowFrame;

struct FileBrowserServices {
  AuditionServices audition;
  // The user's Documents folder: the folder shown first, and where a
  // stored folder that is no absolute path falls back to.
  std::function<std::wstring()> documentsFolder;
  // The files and folders go to the recycle bin (the shell may ask first).
  std::function<void(const std::vector<std::wstring>& paths)> deleteToRecycleBin;
  // The folder opens in the system's file explorer.
  std::function<void(const std::wstring& folder)> exploreFolder;
  // A listed project file opens (none: it did not).
  std::function<Project*(const std::wstring& path)> openProject;
  // The folder dialog: the chosen folder, empty when cancelled.
  std::function<std::wstring(const std::wstring& title, const std::wstring& start)> browseFolder;
  // Whether the favourites are listed by their full paths.
  std::function<bool()> favoritesShowFullPath;
  // The favourite folders the browser page's buttons stand for.
  FavoriteFolderServices favorites;
  // The program's drag of files and objects (none: files are not dragged).
  DragHelper* drag = nullptr;
  // The button size B of the layout.
  std::function<std::int32_t()> buttonSize;
  // The buttons' corner roundness in percent (none: 20).
  std::function<std::int32_t()> buttonRoundness;
  // Emitted after the layout metrics were recomputed and when the button
  // roundness changed: shown, the page and its panels lay themselves out
  // again. The appearance signal: the refresh button's faces are made anew.
  Signal* buttonStyleChanged = nullptr;
  Signal* appearanceChanged = nullptr;
  // Emitted when the program becomes the active one again: a shown browser
  // lists its folder anew (files may have come or gone meanwhile).
  Signal* programActivated = nullptr;
  // The list font (none: the toolkit's default).
  const Font* font = nullptr;
  // Text widths in the page's font (the list's and the gain knob's), the
  // interface scale, and the colour setup the gain slider is drawn in
  // (none: no gain slider).
  std::function<std::int32_t(std::wstring_view text)> textWidth;
  std::function<double()> scale;
  // The application's text height: the gain knob's height (none: B).
  std::function<std::int32_t()> textHeight;
  const ColorSetup* colors = nullptr;
  // The texture the page's header row is tiled with (none or empty: the
  // panel colour).
  Bitmap* headerTexture = nullptr;
  // The west-east sizing cursor over the splitter (none: the default).
  CursorRecord* sizingCursor = nullptr;
  // The frame of a page that floats in a window of its own, where no frame
  // is among its ancestors: the main window's (none: no frame there).
  std::function<ProjectWindowFrame*()> mainFrame;
};
