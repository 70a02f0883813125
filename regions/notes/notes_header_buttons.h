#pragma once
// The button column at the left of the Notes pane's header: the note-map
// menu button and, as one joined group below it, the four mode buttons
// (audition, wide notes, ghost notes, note enable) that show their mode as
// pressed. It also holds the grid button panel. Clicks reach the pane.

#include <array>
#include <cstddef>
#include <cstdint>

#include "gui/controls/button_control.h"
#include "gui/widgets/widget.h"

enum class NotesHeaderButton : std::uint8_t { kNoteMapMenu, kAudition, kWide, kGhost, kEnable };
inline constexpr std::size_t kNotesHeaderButtonCount = 5;

class NotesHeaderButtons final : public Widget {
 public:
  static constexpr std::int32_t kFirstButtonId = 65703;

  NotesHeaderButtons();
  ~NotesHeaderButtons() override;

  // Lays the buttons out for the program's button size; returns the y
  // below the group and its margin.
  int Layout(int buttonSize);
  // The pressed look of the four mode buttons.
  void ShowModes(bool audition, bool wide, bool ghost, bool enable);
  // The button that sent an event (its data1), or -1.
  int ButtonOf(std::uintptr_t sender) const noexcept;

  ButtonControl& Button(NotesHeaderButton which) { return buttons_[static_cast<std::size_t>(which)]; }
  const ButtonControl& Button(NotesHeaderButton which) const { return buttons_[static_cast<std::size_t>(which)]; }

 private:
  std::array<ButtonControl, kNotesHeaderButtonCount> buttons_;
};
