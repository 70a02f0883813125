#pragma once
// The toolbar's track tag bar (65755): the Tags button, which opens the
// Track Tags dialog, then a button per tag of the edited arrangement,
// grouped as the tags are. A lit tag button is an active tag (only tracks
// with it show); a click makes it the only active tag of its group, a
// Ctrl+click switches it alone. The small assign button at the left end of
// a tag button shows whether the focus track's top-level track has the tag
// and flips it. A right click offers to give the tag to the tracks with
// events at the edit cursor or in the loop range, to solo, mute or
// record-arm the tagged tracks, or to customize the tags. Tags added,
// removed or renamed make the toolbar measure the bar again.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/signals/signal.h"
#include "gui/controls/button_control.h"
#include "gui/widgets/widget.h"

class Arrangement;
class MenuBuilder;

class TrackTagBar final : public Widget {
 public:
  static constexpr std::int32_t kElementId = 65755;
  static constexpr std::int32_t kTagsButtonId = 65756;
  static constexpr std::int32_t kTagButtonId = 65757;
  static constexpr std::int32_t kAssignButtonId = 65758;
  static constexpr int kSolo = 33434;
  static constexpr int kMute = 33435;
  static constexpr int kRecordArm = 33436;
  static constexpr int kCustomize = 33437;
  static constexpr int kAssignAtCursor = 33438;
  static constexpr int kAssignInLoopRange = 33439;

  TrackTagBar();
  ~TrackTagBar() override;

  // The width for a height h; makes a tag and assign button per tag.
  std::int32_t Measure(std::int32_t h);
  // The slot rectangle grown by the spacing unit; the buttons inside.
  void SetRect(const Rect& slot) override;
  void OnShown(bool shown) override;
  bool HandleEvent(WidgetEvent& event) override;
  // The lit states of the tag and assign buttons from the arrangement.
  void RefreshStates();

  int PairCount() const noexcept { return static_cast<int>(pairs_.size()); }
  ButtonControl& TagsButton() noexcept { return tags_; }
  ButtonControl& TagButton(int index) noexcept { return *pairs_[static_cast<std::size_t>(index)].tag; }
  ButtonControl& AssignButton(int index) noexcept { return *pairs_[static_cast<std::size_t>(index)].assign; }

  // The menu of tag button `index`, and what its command does.
  void BuildMenu(MenuBuilder& menu, int index) const;
  void RunCommand(int index, int command);

 private:
  struct Pair {
    std::unique_ptr<ButtonControl> tag;
    std::unique_ptr<ButtonControl> assign;
    std::int32_t width = 0;
  };

  static void RefreshThunk(void* self) { static_cast<TrackTagBar*>(self)->RefreshStates(); }
  void FitPairs(int count);
  void ShapeTagsButton(std::int32_t h, std::int32_t r, bool round);
  void ShapeTagButtons(const Arrangement* arrangement, std::int32_t h, std::int32_t r);
  int IndexOfSender(const WidgetEvent& event, bool assign) const;
  void OnTagClick(int index, std::uint32_t flags);
  void OnAssignClick(int index);
  void ShowMenu(int index);
  void OpenTrackTags(int startTag);

  ButtonControl tags_;
  std::vector<Pair> pairs_;
  std::int32_t tagsWidth_ = 0;
  // Listens to the arrangement's tag list; the toolbar's descriptor listens
  // to it while the bar is shown.
  Signal relay_;
  SignalCallback stateCallback_{this, &TrackTagBar::RefreshThunk};
};
