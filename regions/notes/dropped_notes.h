#pragma once
// The notes a drop on the Notes pane adds: selected copies of a note
// sequence's notes from the drop time on, the lowest of them moved to the
// note under the pointer (the others by as much, kept within 0..127).

#include <cstdint>
#include <vector>

class Sequence;
struct Event;

// targetNote < 0 keeps the note numbers (Alt held, or a pane without
// rows). The copies are in no list; the caller owns them.
std::vector<Event*> DroppedNoteCopies(const Sequence& source, std::int64_t time, int targetNote);
