#pragma once
// Deletion upkeep of objects that events use: a sequence played by Seq
// events, a parameter set by Param events.

#include "core/project_lock.h"
#include "model/events/event_kind.h"

class DatabaseObject;

// While `used` still has uses, removes and frees the events of `kind` that
// refer to it from every arrangement of the project. An arrangement's undo
// history is emptied before its first such event goes, since its actions
// could hold the removed events.
void RemoveUsesFromArrangements(LockToken& token, DatabaseObject* projectRoot, DatabaseObject& used, EventKind kind);
