#pragma once
// A dock of the Mixer pane: the master chain's or the bus returns' strips
// beside the main strips, in a scroll pane of their own at one side of the
// content, at most a third of its width, at zoom 1.0 whatever the main
// strips' zoom. The dock exists while its dock mode asks for it, a third of
// the content is at least 101 pixels wide and it has strips; otherwise
// those strips stay in the main panel.

#include <cstdint>
#include <functional>
#include <memory>

#include "editor/profiles/mixer_region_type.h"
#include "gui/scrolling/scroll_pane.h"
#include "regions/mixer/mixer_strip_panel.h"

// What a dock is laid out with: the pane's settings and metrics, the
// edited arrangement, the region that holds the dock and the callback that
// lays the region out again when the dock's strips change.
struct MixerDockContext {
  Widget* region = nullptr;
  EditorView* view = nullptr;
  Arrangement* arrangement = nullptr;
  const MixerSettings* settings = nullptr;
  MixerMetrics metrics;
  MixerMeterSource meters;
  SignalCallback* relayout = nullptr;
  // Gives the pane its scroll bars (the ScrollPane direction bits) and
  // edge shading; true when that changed anything.
  std::function<bool(ScrollPane&, std::uint32_t)> configure;
  // Scrolls a strip rectangle of the dock's panel into view.
  std::function<void(MixerStripPanel&, const Rect&)> scrollIntoView;
};

class MixerDock {
 public:
  static constexpr std::int32_t kSmallestThird = 101;

  explicit MixerDock(const MixerStripPanel::Filter& filter) : filter_(filter) {}
  ~MixerDock();

  // Lays the dock out at its side of the content rectangle, which loses the
  // dock's width and the spacing; removes it when it should not show.
  // True when it shows.
  bool Layout(LockToken& token, const MixerDockContext& context, MixerDockMode mode, std::int32_t third, Rect& content);
  void Remove();

  bool Shown() const noexcept { return pane_ != nullptr; }
  MixerStripPanel* Panel() const noexcept { return panel_.get(); }
  ScrollPane* Pane() const noexcept { return pane_.get(); }

 private:
  void LayoutStrips(LockToken& token, std::int32_t height);

  MixerStripPanel::Filter filter_;
  std::unique_ptr<MixerStripPanel> panel_;
  std::unique_ptr<ScrollPane> pane_;
};

// The main panel's share: the master chain and the bus returns go to their
// docks while those show.
MixerStripPanel::Filter MainPanelFilter(const MixerDock& master, const MixerDock& bus) noexcept;
