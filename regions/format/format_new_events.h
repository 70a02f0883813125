#pragma once
// Markers and tempo events made or opened from the Format pane: a new one
// at a time goes through its properties dialog (the editor's command
// services) and is inserted as one undo step on OK, else freed; an
// existing one opens its dialog. Without the dialog nothing is made.
// GUI thread; each takes the lock itself and runs the dialog without it.

#include <cstdint>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"

class EditorView;
class Sequence;
struct Event;
struct TempoEvent;

// Whether the object has an event of the kind (markers or tempo events)
// exactly at the time.
bool HasFormatEventAt(const Sequence& object, bool tempo, std::int64_t time);

// A new tempo event at the time that keeps the signature, tempo and scale
// of the last tempo event at or before it (4/4 and 120 bpm without one).
TempoEvent* MakeTempoEventAt(const Sequence& object, std::int64_t time);

// A marker named with its position inserted at once as one step (the
// transport's "marker at the cursor"); nothing before time 0 or where a
// marker lies already. Under the exclusive lock.
bool InsertMarkerAt(LockToken& token, Sequence& object, std::int64_t time);

// A new marker named with its position (an arrangement or a sound), or a
// new tempo event (a tick-based arrangement), at the object time; nothing
// before time 0 or where one of its kind lies already. True when one was
// inserted.
bool NewMarkerAt(EditorView& view, std::int64_t time);
bool NewTempoEventAt(EditorView& view, std::int64_t time);

// The properties dialog of one of the object's markers or tempo events
// (which of the two the caller read under the lock).
void EditEventProperties(EditorView& view, const ObjectRef& object, Event* event, bool tempo);
