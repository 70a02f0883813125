#pragma once
// The properties dialog of an object by its type (windows tree). The
// caller holds the project lock; the dialog watches the object and runs
// with the lock released.

#include <memory>

#include "core/project_lock.h"
#include "dialogs/properties/property_dialog.h"

class DatabaseObject;

// None for a type without a properties dialog here: so far projects,
// folders, sequences, arrangements, sounds, device definitions and presets
// have one. The project root is what the dialogs of the other types work within
// (a new arrangement, one not yet in the tree, gets its tracks made in it).
std::unique_ptr<PropertyDialog> CreatePropertiesDialog(LockToken& token, DatabaseObject* root, DatabaseObject& object);
