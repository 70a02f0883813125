#pragma once
// One drum row of the Notes pane's key column: the enable (shown only in
// the enable mode), solo and mute buttons of its note. A click changes the
// outer track's note map through one undoable action; Shift makes the
// change exclusive (the note alone, or nothing when it had the property).
// The row's name is painted by the pane.

#include <array>
#include <cstdint>
#include <string_view>

#include "gui/controls/button_control.h"
#include "gui/widgets/widget.h"
#include "model/tracks/note_map.h"

class NotesRegion;

enum class KeyRowButton : std::uint8_t { kEnable, kSolo, kMute };

// The note set a click makes and the name of its undo step, from the set
// before it.
struct DrumMapToggle {
  NoteSet after;
  std::wstring_view name;
};
DrumMapToggle ToggleNote(KeyRowButton button, const NoteSet& before, int note, bool exclusive);

// How a row's mute button shows its note: muted itself, silenced by
// another note's solo, or neither.
enum class KeyRowMuteLook : std::uint8_t { kNeither, kMuted, kSilenced };
KeyRowMuteLook MuteLookOf(const NoteMap* map, int note);

class KeyRow final : public Widget {
 public:
  static constexpr std::int32_t kEnableButtonId = 65708;
  static constexpr std::int32_t kSoloButtonId = 65709;
  static constexpr std::int32_t kMuteButtonId = 65710;

  explicit KeyRow(NotesRegion& owner);
  ~KeyRow() override;

  void SetIndex(int index) noexcept { index_ = index; }
  int Index() const noexcept { return index_; }
  // The buttons from the note map: pressed states, colours and icons.
  void Update();
  void OnResized() override;
  bool HandleEvent(WidgetEvent& event) override;

  const ButtonControl& Button(KeyRowButton which) const { return buttons_[static_cast<std::size_t>(which)]; }
  // Whether the solo and mute buttons fit the row.
  bool ShowsSoloAndMute() const noexcept { return buttons_[1].Parent() == this; }

 private:
  int Note() const noexcept;
  void Toggle(KeyRowButton which, bool exclusive);
  ButtonControl& ButtonOf(KeyRowButton which) { return buttons_[static_cast<std::size_t>(which)]; }

  NotesRegion& owner_;
  int index_ = 0;
  std::array<ButtonControl, 3> buttons_;
};
