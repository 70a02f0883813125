#pragma once
// The toolbar's local menu bar (65733): flat File, Track, Edit and View
// buttons that open the menus of the editor they sit in. The Track button
// shows only where it serves an arrangement: in an arrangement editor, or
// in an editor embedded in one whose own profile has no menu bar. The
// editor's Alt+F, Alt+T, Alt+E and Alt+V open the same menus.

#include <array>
#include <cstdint>

#include "gui/controls/button_control.h"
#include "gui/widgets/widget.h"

class EditorView;

class LocalMenuBarElement final : public Widget {
 public:
  static constexpr std::int32_t kElementId = 65733;
  static constexpr std::int32_t kFileMenu = 65642;
  static constexpr std::int32_t kTrackMenu = 65644;
  static constexpr std::int32_t kEditMenu = 65646;
  static constexpr std::int32_t kViewMenu = 65648;

  LocalMenuBarElement();

  // The shown buttons' width for a height h; attaches or detaches the
  // Track button.
  std::int32_t Measure(std::int32_t h);
  // The slot rectangle grown by the spacing unit; the buttons inside.
  void SetRect(const Rect& slot) override;
  bool HandleEvent(WidgetEvent& event) override;
  // Opens the menu of a button's id below it and carries out the choice;
  // other ids do nothing.
  void ShowMenu(std::int32_t menuId);

  bool ShowsTrackButton() const noexcept { return trackShown_; }
  ButtonControl& Button(std::int32_t menuId) noexcept;

  // Whether the editor's bar serves its arrangement with a Track button.
  static bool OffersTrackMenu(const EditorView* editor);

 private:
  void ShowFileMenu(EditorView& editor);
  void ShowTrackMenu(EditorView& editor);
  void ShowEditMenu(EditorView& editor);
  void ShowViewMenu(EditorView& editor);

  // File, Track, Edit, View.
  std::array<ButtonControl, 4> buttons_;
  std::array<std::int32_t, 4> widths_{};
  bool trackShown_ = false;
};
