#pragma once
// The objects the engine plays on their own, and the database object an
// engine command's reference holds.

#include "core/refs/object_ref.h"
#include "model/objects/database_object.h"

// Arrangements and sounds play without a target.
inline bool PlaysAlone(const DatabaseObject* object) noexcept {
  return object != nullptr &&
         (object->GetType() == ObjectType::Arrangement || object->GetType() == ObjectType::Sound);
}

inline DatabaseObject* ObjectOf(const ObjectRef& ref) noexcept { return dynamic_cast<DatabaseObject*>(ref.Get()); }
