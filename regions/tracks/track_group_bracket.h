#pragma once
// The bar left of a track header in the Tracks pane's group column: in the
// track's colour, spanning the track's row and the rows of its shown
// descendants, with the Collapse button for a track that holds child
// tracks. A press makes the track the focus track (a double click then
// opens its properties); a right click on the focus track opens its menu.
//
// GUI thread; it reads the model under the shared project lock and acts
// under the exclusive lock.

#include <functional>
#include <vector>

#include "core/refs/object_ref.h"
#include "gui/controls/button_control.h"
#include "gui/widgets/widget.h"

class Track;

class TrackGroupBracket final : public Widget {
 public:
  static constexpr std::int32_t kCollapseId = 65676;

  TrackGroupBracket();
  ~TrackGroupBracket() override;

  void SetTrack(Track* track);
  Track* GetTrack() const noexcept;
  // After the pane sized the bracket: the Collapse button's colour, place,
  // image and whether it shows (the row higher than 4 pixels).
  void Layout(LockToken& token, int buttonSize, int rowHeight);

  void Paint(Painter& painter, const Rect& clip) override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnRightUp(WidgetEvent& event) override;
  bool HandleEvent(WidgetEvent& event) override;

  ButtonControl& CollapseButton() noexcept { return collapse_; }

  // A shown descendant's place on this bracket, in bracket coordinates: its
  // bracket's left edge, the top and bottom of the rows it spans, whether
  // its strip shows (rows higher than 4 pixels get a pointer), and its
  // bracket, whose track gives the pointer's colour.
  struct DescendantMark {
    int x = 0;
    int top = 0;
    int bottom = 0;
    bool pointer = false;
    const TrackGroupBracket* bracket = nullptr;
  };
  // Set by the pane at every layout; the marks' brackets live as long.
  void SetDescendants(std::vector<DescendantMark> marks);

  // Called after a click changed the track's child tracks.
  std::function<void()> changed;
  // Opens the track's menu at a point of the bracket.
  std::function<void(ObjectRef& track, Point point)> showMenu;
  // Opens the track's properties; the caller holds no lock.
  std::function<void(ObjectRef& track)> editProperties;

 private:
  bool MakeFocusTrack();

  void PaintDescendant(Painter& painter, const DescendantMark& mark, int above, ColorValue color, const Rect& clip);

  ObjectRef track_;
  ButtonControl collapse_;
  ColorValue color_ = 0xFFFFFFFF;
  int buttonSize_ = 0;
  std::vector<DescendantMark> descendants_;
};

// Whether a track shows the Collapse button: a group or composite track,
// or one without a merged child that holds a track that is no parameter
// track.
bool HoldsChildTracks(const Track& track) noexcept;
