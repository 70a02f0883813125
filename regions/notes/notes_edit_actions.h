#pragma once
// The edit actions the Notes pane makes of several notes at once: copies
// of the selected notes moved in time and across the pane's rows, and new
// notes added in one step.

#include <cstdint>
#include <memory>
#include <vector>

#include "actions/edit_action.h"
#include "core/project_lock.h"

class EditAction;
class Sequence;
struct Event;
struct NoteRows;

// Selected copies of the selected events, moved by timeDelta; a copied
// note with a row moves by the rows' delta, one without keeps its number.
// The copies are taken now, so the caller may clear the selection before
// performing the action. Named "Copy events".
std::unique_ptr<EditAction> MakeCopyNotesAction(LockToken& token, Sequence& owner, std::int64_t timeDelta,
                                                const NoteRows& rows);
// The events (in no list) added in one step, selected as they are: "New
// event" for one, "New events" for more.
std::unique_ptr<EditAction> MakeNewEventsAction(std::vector<Event*> events);
