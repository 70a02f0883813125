#pragma once
// The floating Inspector and Browser windows (windows tree): a plain root
// widget with the page as its only child, filling the client area. Their
// settings are the page's, in the window's section.

#include <cstdint>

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

// The pages are made before the window that holds them and go after it.
struct InspectorWindowPage {
  TrackInspector inspector;
};
struct BrowserWindowPage {
  BrowserPage browser;
};

class InspectorWindow : private InspectorWindowPage, public PageWindow {
 public:
  static constexpr Rect kInitialFrame{50, 50, 300, 600};
  explicit InspectorWindow(WindowClassRecord* cls) : PageWindow(cls, inspector, 65547, kInitialFrame) {}
  TrackInspector& Inspector() { return inspector; }
};

class BrowserWindow : private BrowserWindowPage, public PageWindow {
 public:
  static constexpr Rect kInitialFrame{50, 50, 800, 600};
  explicit BrowserWindow(WindowClassRecord* cls) : PageWindow(cls, browser, 65548, kInitialFrame) {}
  BrowserPage& Browser() { return browser; }
};
