#pragma once
// The floating Inspector and Browser windows (windows tree): a plain root
// widget with the page as its only child, filling the client area. Their
// settings are the page's, in the window's section.

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "gui/widgets/widget.h"
#include "gui/windows/window_base.h"
#include "pages/browser/browser_page.h"
#include "pages/inspector/track_inspector.h"

class PageWindow : public WindowBase {
 public:
  static constexpr std::uint32_t kFlags = kWindowGestures | kWindowAcceptsFiles | kWindowResizable;

  PageWindow(WindowClassRecord* cls, Widget& page, std::uint32_t titleId, const Rect& frame);
  ~PageWindow() override;

  void OnResized() override;

 private:
  Widget root_;
  Widget& page_;
};

class EditorView;

// What a floating inspector follows: the editor of the project page the
// main window shows, and the signal before such an editor goes (none: the
// inspector stays unlinked).
struct InspectorWindowLink {
  TrackInspectorServices services;
  std::function<EditorView*()> shownEditor;
  Signal* editorLeaving = nullptr;
  std::function<EditorView*()> leavingEditor;
};

// The pages are made before the window that holds them and go after it.
struct InspectorWindowPage {
  explicit InspectorWindowPage(TrackInspectorServices services) : inspector(std::move(services)) {}
  TrackInspector inspector;
};
struct BrowserWindowPage {
  BrowserWindowPage(FileBrowserServices files, ObjectBrowserServices objects)
      : browser(std::move(files), std::move(objects)) {}
  BrowserPage browser;
};

// Shown, it links its inspector to the editor of the main window's current
// project page; hidden, it unlinks it.
class InspectorWindow : private InspectorWindowPage, public PageWindow {
 public:
  static constexpr Rect kInitialFrame{50, 50, 300, 600};
  explicit InspectorWindow(WindowClassRecord* cls, InspectorWindowLink link = {});
  ~InspectorWindow() override;
  TrackInspector& Inspector() { return inspector; }

  bool Show() override;
  bool Hide() override;

 private:
  static void LeavingThunk(void* self) { static_cast<InspectorWindow*>(self)->OnEditorLeaving(); }
  void OnEditorLeaving();

  InspectorWindowLink link_;
  SignalCallback leaving_{this, &LeavingThunk};
};

class BrowserWindow : private BrowserWindowPage, public PageWindow {
 public:
  static constexpr Rect kInitialFrame{50, 50, 800, 600};
  explicit BrowserWindow(WindowClassRecord* cls, FileBrowserServices files = {}, ObjectBrowserServices objects = {})
      : BrowserWindowPage(std::move(files), std::move(objects)), PageWindow(cls, browser, 65548, kInitialFrame) {}
  BrowserPage& Browser() { return browser; }

  // The page's keys, in the window's own section.
  bool LoadSettings(IniFile& setup, std::string_view section) override { return browser.LoadSettings(setup, section); }
  bool SaveSettings(IniFile& setup, std::string_view section) override { return browser.SaveSettings(setup, section); }
};
