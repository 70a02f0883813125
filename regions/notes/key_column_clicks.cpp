/*
 * Chooses the header click action and computes the velocity for a press on the key column, both
 * from plain values without touching any state.
 */
#include "regions/notes/key_column_clicks.h"

#include <algorithm>

#include "gui/widgets/widget_event.h"
#include "regions/notes/notes_mouse_edit.h"

NotesHeaderAction HeaderActionFor(const NotesRegionType& settings, int tool, std::uint32_t modifiers) noexcept {
  const bool pencil = tool == edit_tool::kPencil;
  if (!pencil && tool != edit_tool::kSelect) return NotesHeaderAction::kNone;
  switch (modifiers & (kEventShift | kEventCtrl | kEventAlt)) {
    case 0: return pencil ? settings.pencilClick : settings.selectClick;
    case kEventShift: return pencil ? settings.pencilShiftClick : settings.selectShiftClick;
    case kEventCtrl: return pencil ? settings.pencilCtrlClick : settings.selectCtrlClick;
    case kEventAlt: return pencil ? settings.pencilAltClick : settings.selectAltClick;
    default: return NotesHeaderAction::kNone;
  }
}

int KeyColumnVelocity(int offset, int width) noexcept {
  if (width <= 1 || offset >= width) return 127;
  offset = std::max(0, offset);
  // Keys under 128 pixels wide divide by width - 1 so that the last pixel still gives 127: at
  // width 64, offset 63 gives 1 + 126, where the formula below would give 126.
  if (width - 1 < 127) return 1 + offset * 126 / (width - 1);
  return 1 + offset * 127 / width;
}
