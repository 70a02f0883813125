/*
 * Builds the five header buttons, places them in a column and maps a click's sender back to its
 * button. Array position, NotesHeaderButton value and id offset are the same number throughout, so
 * the enum, the face kinds and the mode order must change together.
 */
#include "regions/notes/notes_header_buttons.h"

#include "gui/skin/skin_bitmaps.h"

namespace {

// Face kinds of the menu button and the four mode buttons: the group's
// first and last buttons carry its rounded ends.
constexpr std::int32_t kFaceKinds[kNotesHeaderButtonCount] = {0, 3, 5, 5, 4};

Bitmap* IconOf(std::size_t button) {
  SkinBitmaps& skin = ProgramSkin();
  switch (static_cast<NotesHeaderButton>(button)) {
    case NotesHeaderButton::kNoteMapMenu: return &skin.dropArrow[0];
    case NotesHeaderButton::kAudition: return &skin.headphones[0];
    case NotesHeaderButton::kWide: return &skin.barIcon;
    case NotesHeaderButton::kGhost: return &skin.eyeIcon;
    case NotesHeaderButton::kEnable: return &skin.plusCircle[0];
  }
  return nullptr;
}

}  // namespace

NotesHeaderButtons::NotesHeaderButtons() {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    ButtonControl& button = buttons_[i];
    button.id = kFirstButtonId + static_cast<std::int32_t>(i);
    button.SetFaceKind(kFaceKinds[i]);
    button.image = IconOf(i);
    button.highlightImage = button.image;
    button.SetParent(this);
  }
  // Both mouse buttons open the note-map menu.
  Button(NotesHeaderButton::kNoteMapMenu).acceptsRightClick = true;
}

NotesHeaderButtons::~NotesHeaderButtons() = default;

int NotesHeaderButtons::Layout(int buttonSize) {
  const int b = buttonSize;
  // The margin and the taller mode buttons scale with the button size: 18 gives m = 5 and t = 20.
  // The mode faces then start at y 28, 49, 70 and 91, and the result is 116.
  const int m = 5 * b / 18;
  const int t = b + b / 7;
  Button(NotesHeaderButton::kNoteMapMenu).SetFaceRect({m, m, b, b}, {0, 0, b + 2 * m, b + 2 * m});
  int y = m + b + m;
  for (std::size_t i = 1; i < buttons_.size(); ++i) {
    const bool first = i == 1;
    const bool last = i + 1 == buttons_.size();
    // The outer rects of the first and last mode buttons take in the full margin, while inner
    // edges reach just one pixel past the face, over the gap between neighbours.
    const int top = first ? y - m : y - 1;
    const int bottom = last ? y + t + m : y + t + 1;
    buttons_[i].SetFaceRect({m, y, b, t}, {0, top, b + 2 * m, bottom - top});
    y += t + 1;
  }
  return y - 1 + m;
}

void NotesHeaderButtons::ShowModes(bool audition, bool wide, bool ghost, bool enable) {
  // The order follows NotesHeaderButton after the menu button, hence the i + 1 below.
  const bool modes[4] = {audition, wide, ghost, enable};
  for (std::size_t i = 0; i < 4; ++i)
    if (buttons_[i + 1].IsHighlighted() != modes[i]) buttons_[i + 1].SetHighlighted(modes[i]);
}

int NotesHeaderButtons::ButtonOf(std::uintptr_t sender) const noexcept {
  // The sender is compared as an address and never dereferenced, so any value may be passed.
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (sender == reinterpret_cast<std::uintptr_t>(&buttons_[i])) return static_cast<int>(i);
  return -1;
}
