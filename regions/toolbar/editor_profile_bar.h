#pragma once
// The toolbar's editor profile bar (65722): one button per editor profile
// that suits the editor it sits in, the profile in use highlighted. A click
// switches the editor to that profile; a right click offers to customize,
// duplicate, delete or move it. Adding, removing or moving profiles, or
// renaming a shown one, makes the toolbar measure the bar again.

#include <array>
#include <cstdint>
#include <memory>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/controls/button_control.h"
#include "gui/widgets/widget.h"

class EditorProfile;
class EditorView;
class MenuBuilder;

class EditorProfileBar final : public Widget {
 public:
  static constexpr std::int32_t kElementId = 65722;
  static constexpr int kMaxButtons = 32;
  static constexpr int kCustomize = 33429;
  static constexpr int kDuplicate = 33430;
  static constexpr int kDelete = 33431;
  static constexpr int kMoveLeft = 33432;
  static constexpr int kMoveRight = 33433;

  EditorProfileBar();
  ~EditorProfileBar() override;

  // The buttons' width for a height h; shows a button per suiting profile.
  std::int32_t Measure(std::int32_t h);
  // The slot rectangle grown by the spacing unit; the buttons inside.
  void SetRect(const Rect& slot) override;
  void OnShown(bool shown) override;
  bool HandleEvent(WidgetEvent& event) override;

  int ShownCount() const noexcept { return count_; }
  ButtonControl& Button(int index) noexcept { return *buttons_[static_cast<std::size_t>(index)]; }
  EditorProfile* ProfileAt(int index) const;

  // The menu of button `index`, and what its command does.
  void BuildMenu(MenuBuilder& menu, int index) const;
  void RunCommand(EditorView& editor, int index, int command);

 private:
  void ShowMenu(int index);

  std::array<std::unique_ptr<ButtonControl>, kMaxButtons> buttons_;
  std::array<ObjectRef, kMaxButtons> profiles_;
  std::array<std::int32_t, kMaxButtons> widths_{};
  int count_ = 0;
  // Listens to the profile list and the shown profiles; the toolbar's
  // descriptor listens to it while the bar is shown.
  Signal relay_;
};
