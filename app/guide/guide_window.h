#pragma once
// The help window (windows tree): a resizable top-level window whose root
// widget holds the guide view over the whole client area. It keeps no setup
// keys of its own.

#include <cstdint>

#include "app/guide/guide_view.h"
#include "gui/widgets/widget.h"
#include "gui/windows/window_base.h"

class GuideWindow : public WindowBase {
 public:
  static constexpr std::uint32_t kFlags = kWindowResizable | kWindowAcceptsFiles | kWindowGestures;
  static constexpr Rect kInitialFrame{50, 50, 640, 600};

  GuideWindow(WindowClassRecord* cls, GuideLook& look, GuidePageSources& sources);
  ~GuideWindow() override;

  void OnResized() override;

  GuideView& View() { return view_; }
  Widget& Root() { return root_; }

 private:
  Widget root_;
  GuideView view_;
};
