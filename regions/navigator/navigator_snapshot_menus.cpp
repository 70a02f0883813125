/*
 * Fills the two snapshot context menus from state the caller passes in, and maps their part items
 * to snapshot flags. Both builders walk runs of consecutive command ids, so the id order in the
 * header must stay that of the flag bits.
 */
#include "regions/navigator/navigator_snapshot_menus.h"

#include "gui/windows/menu_builder.h"
#include "regions/navigator/snapshot_button_layout.h"

using namespace snapshot_menu;

std::uint32_t SnapshotPartOfCommand(int id) noexcept {
  if (id >= kNewTimelineOffset && id <= kNewVerticalZoom) return 1u << (id - kNewTimelineOffset);
  // Item 33325 gives 1 << 2 = 4, the vertical offset flag; reordering the ids would tick the wrong
  // parts.
  if (id >= kTimelineOffset && id <= kVerticalZoom) return 1u << (id - kTimelineOffset);
  return 0;
}

void BuildAddSnapshotMenu(MenuBuilder& menu, int shown) {
  const bool full = shown >= kMaxSnapshotButtons;
  for (int id = kNewTimelineOffset; id <= kNewVerticalZoom; ++id) {
    menu.AddItem(id);
    if (full) menu.EnableItem(id, false);
  }
  menu.AddSeparator();
  menu.AddItem(kLoadDefaults);
  menu.AddItem(kSaveAsDefaults);
}

void BuildSnapshotMenu(MenuBuilder& menu, const SnapshotMenuState& s) {
  for (int id = kTimelineOffset; id <= kVerticalZoom; ++id) {
    menu.AddItem(id);
    menu.CheckItem(id, (s.flags & SnapshotPartOfCommand(id)) != 0);
  }
  menu.AddSeparator();
  menu.AddItem(kInsertNew);
  menu.EnableItem(kInsertNew, s.shown < kMaxSnapshotButtons);
  menu.AddItem(kOverwrite);
  menu.EnableItem(kOverwrite, !s.matches);
  menu.AddItem(kDelete);
  menu.AddItem(kMoveLeft);
  menu.EnableItem(kMoveLeft, s.button > 0);
  menu.AddItem(kMoveRight);
  // With three buttons shown, button 2 is the last and cannot move right, since 2 < 2 fails.
  menu.EnableItem(kMoveRight, s.button < s.shown - 1);
}
