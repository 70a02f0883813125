#pragma once
// The navigator's zoom snapshot buttons and its add button: buttons that
// take the pointer and presses in their whole area (the face grown by the
// shadow margin and cut where the neighbours begin), and the snapshot
// buttons report their hover to the navigator, which previews the
// snapshot's range in the overview.

#include <cstdint>
#include <functional>

#include "gui/controls/button_control.h"

class SnapshotAreaButton : public ButtonControl {
 public:
  bool HitTest(Point point) const override;

 protected:
  bool OnFace(const WidgetEvent& event) const override;
};

class NavigatorSnapshotButton final : public SnapshotAreaButton {
 public:
  static constexpr std::int32_t kId = 65701;
  using HoverHandler = std::function<void(int index, bool hovered)>;

  void Init(int index, HoverHandler handler);
  int Index() const noexcept { return index_; }
  void OnHoverChanged(bool hovered) override;

 private:
  int index_ = 0;
  HoverHandler handler_;
};
