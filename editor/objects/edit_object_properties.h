#pragma once
// The properties command of an object: its dialog run with the lock
// released, and, when a folder's name changed, the offer to rename the
// child device mappings whose names begin with the old name.

#include <functional>

#include "editor/objects/object_commands.h"

class DatabaseObject;
class ObjectRef;

// Runs the object's properties dialog; true for OK.
using PropertiesDialogRun = std::function<bool(DatabaseObject& object)>;

// True when the dialog ended with OK; nothing happens for an object that
// is gone.
bool EditObjectProperties(const ObjectRef& object, const PropertiesDialogRun& runDialog, const ObjectQuestion& ask);
