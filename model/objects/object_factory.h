#pragma once
// Makes empty objects by type number and copies objects by class. Types
// whose classes do not exist yet give none.

#include <memory>

#include "core/project_lock.h"
#include "model/objects/database_object.h"

struct ObjectFactory {
  static std::unique_ptr<DatabaseObject> Create(LockToken& token, int type);
  static std::unique_ptr<DatabaseObject> Copy(LockToken& token, const DatabaseObject* object);
};
