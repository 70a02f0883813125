#pragma once
// ObjectFactory's entries for arrangements: none for any other type.

#include <memory>

#include "core/project_lock.h"

class DatabaseObject;

std::unique_ptr<DatabaseObject> CreateArrangementObject(LockToken& token, int type);
std::unique_ptr<DatabaseObject> CopyArrangementObject(LockToken& token, const DatabaseObject& object);
