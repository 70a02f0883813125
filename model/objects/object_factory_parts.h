#pragma once
// The parts of ObjectFactory, one per family of object types; each gives
// none for the types it does not know.

#include <memory>

#include "model/objects/database_object.h"

std::unique_ptr<DatabaseObject> CreateProjectOrDeviceObject(ObjectType type);
std::unique_ptr<DatabaseObject> CopyProjectOrDeviceObject(const DatabaseObject& object);
std::unique_ptr<DatabaseObject> CreateToolObject(ObjectType type);
std::unique_ptr<DatabaseObject> CopyToolObject(const DatabaseObject& object);
