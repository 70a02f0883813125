// What the Notes pane asks of its program window: the newest queued mouse
// move, and a hover and cursor update after a move's direction lock
// changed.
#include "gui/windows/window_base.h"
#include "regions/notes/notes_region.h"

bool NotesRegion::TakeNewestMove(bool leftHeld, Point& point) {
  auto* window = dynamic_cast<WindowBase*>(Window());
  Point client;
  if (window == nullptr || !window->CoalesceMouseMoves(leftHeld, client)) return false;
  const Point origin = AbsolutePosition();
  point = {client.x - origin.x, client.y - origin.y};
  return true;
}

void NotesRegion::RehoverWindow() {
  if (auto* window = dynamic_cast<WindowBase*>(Window())) window->UpdateHoverAtCursor();
}
