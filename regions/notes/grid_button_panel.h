#pragma once
// The column of grid buttons in the Notes pane's header: "Bar", the
// divisions "1" to "128", triplet "(3)" and dotted "(.)". It shows the
// editor's grid and sets it with a click; with Ctrl alone a division
// quantizes the starts of the selected events to it instead, with Alt
// alone it sets their length to one step of it.

#include <array>
#include <cstdint>

#include "core/signals/signal.h"
#include "gui/controls/button_control.h"
#include "gui/widgets/widget.h"

class EditorView;

inline constexpr std::size_t kGridButtonCount = 11;
// Button places: 0 "Bar", 1..8 the divisions "1" .. "128", 9 "(3)", 10 "(.)".
inline constexpr std::size_t kGridTripletButton = 9;
inline constexpr std::size_t kGridDottedButton = 10;

// Which buttons a grid code presses; a code whose division lies beyond
// "128" presses none of the division buttons.
std::array<bool, kGridButtonCount> GridButtonStates(std::int32_t code) noexcept;
// The grid code a click on the button gives from the code.
std::int32_t GridCodeAfterClick(std::int32_t code, std::size_t button) noexcept;

class GridButtonPanel final : public Widget {
 public:
  static constexpr std::int32_t kElementId = 65652;
  static constexpr std::int32_t kFirstButtonId = 65653;

  GridButtonPanel();
  ~GridButtonPanel() override;

  // The width and height the panel wants for a button size.
  static int WidthFor(int buttonSize) noexcept;
  static int HeightFor(int buttonSize) noexcept;

  void OnShown(bool shown) override;
  void OnResized() override;
  bool HandleEvent(WidgetEvent& event) override;
  void OnGridChanged();

  const ButtonControl& Button(std::size_t place) const { return buttons_[place]; }

 private:
  EditorView* Editor() const;
  // A Ctrl or Alt click on "Bar" or a division: one quantize or length
  // action on the selected events of the edited object.
  void EditSelection(EditorView& editor, std::int32_t code, bool length);

  static void GridThunk(void* self) { static_cast<GridButtonPanel*>(self)->OnGridChanged(); }

  std::array<ButtonControl, kGridButtonCount> buttons_;
  SignalCallback gridListener_{this, &GridButtonPanel::GridThunk};
};
